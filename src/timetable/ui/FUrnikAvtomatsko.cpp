#include "timetable/ui/FUrnikAvtomatsko.h"

#include <QAction>
#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QTimer>

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoFrame.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "core/PageMap.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/Twips.h"
#include "shell/FGlavna.h"
#include "shell/LongRun.h"
#include "shell/Navigation.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"
#include "timetable/ConstructionPage.h"
#include "timetable/ui/FAvtomatskoTretjiKrog.h"
#include "timetable/ui/Melody.h"

namespace dd::timetable::ui {
namespace {

constexpr int kKeyConstruct = core::ToInt(core::CommandId::Construct);
constexpr int kKeyContinue = core::ToInt(core::CommandId::Continue);
constexpr int kTimerMs = 200;
constexpr int kProgressTop = 6400;     // twips
constexpr int kProgressHeight = 3150;  // twips
constexpr int kOptionWidth = 9000;     // twips
// ConstructionOptions entries of the three boxes.
constexpr int kOptionBrake = 1;
constexpr int kOptionGeneralRooms = 2;
constexpr int kOptionThirdRound = 3;

const char* const kMenus[] = {"MenuDatoteka", "MenuUrejanje", "MenuPrikaziInIzpisi", "MenuPomoc"};

QString& Option(int index) {
    QStringList& options = core::Settings().constructionOptions;
    while (options.size() <= index) options << QStringLiteral("N");
    return options[index];
}

void EnableMainWindow(bool enabled) {
    if (QWidget* main = shell::ui::MainWindow()) main->setEnabled(enabled);
}

}  // namespace

void RegisterConstructionPage() {
    shell::RegisterPageWindow(core::window::kFUrnikAvtomatsko,
                              [](QWidget* parent) { return new FUrnikAvtomatsko(parent); });
}

FUrnikAvtomatsko::FUrnikAvtomatsko(QWidget* parent)
    : shell::ToolPage(parent, {.bar = true, .enterMovesOn = true}),
      avtoFrame_(new QWidget(this)),
      avtoCon_(new controls::VoFrame(avtoFrame_)),
      selitev_(new controls::VoCheckBox(avtoCon_)),
      kabineti_(new controls::VoCheckBox(avtoCon_)),
      tretjiKrog_(new controls::VoCheckBox(avtoCon_)),
      sestavljenoL_(new QLabel(avtoFrame_)),
      timer1_(new QTimer(this)),
      melody_(new Melody(this)) {
    setObjectName(core::window::kFUrnikAvtomatsko);
    build();
}

FUrnikAvtomatsko::~FUrnikAvtomatsko() {
    delete progress_;
}

void FUrnikAvtomatsko::build() {
    avtoFrame_->setObjectName(QStringLiteral("AvtoFrame"));
    avtoCon_->setObjectName(QStringLiteral("AvtoCon"));
    int index = 0;
    for (controls::VoCheckBox* box : {selitev_, kabineti_, tretjiKrog_}) {
        box->setShowChange(false);
        box->setTag(index == 0 ? QStringLiteral("F") : QStringLiteral("M"));
        box->setTabIndex(index++);
        box->resize(gui::twipsToPixels(kOptionWidth), box->height());
    }
    selitev_->setObjectName(QStringLiteral("Selitev"));
    kabineti_->setObjectName(QStringLiteral("Kabineti"));
    tretjiKrog_->setObjectName(QStringLiteral("TretjiKrog"));
    connect(selitev_, &controls::VoCheckBox::Click, this,
            [this] { onOptionClick(kOptionBrake, selitev_); });
    connect(kabineti_, &controls::VoCheckBox::Click, this,
            [this] { onOptionClick(kOptionGeneralRooms, kabineti_); });
    connect(tretjiKrog_, &controls::VoCheckBox::Click, this,
            [this] { onOptionClick(kOptionThirdRound, tretjiKrog_); });

    sestavljenoL_->setObjectName(QStringLiteral("SestavljenoL"));
    QFont big(QStringLiteral("MS Sans Serif"));
    big.setPointSizeF(17.25);
    big.setBold(true);
    sestavljenoL_->setFont(big);
    sestavljenoL_->setAlignment(Qt::AlignCenter);
    QPalette palette = sestavljenoL_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    sestavljenoL_->setPalette(palette);
    sestavljenoL_->hide();

    timer1_->setInterval(kTimerMs);
    connect(timer1_, &QTimer::timeout, this, &FUrnikAvtomatsko::timerTick);
}

// ---- showing -------------------------------------------------------------------------------

void FUrnikAvtomatsko::showPage(int) {
    timer1_->stop();
    PokaziDaDelam(true);
    hide();
    shell::FCommandBar* barWindow =
        shell::Navigation::Current() ? shell::Navigation::Current()->CommandBarWindow() : nullptr;
    if (barWindow) barWindow->hide();
    if (!core::TabLoaded(core::page::kAutomatic, true)) layoutPage();
    avtoFrame_->show();
    showKey(kKeyConstruct);
    pressCount_ = 0;
    sestavljenoL_->hide();
    step([this] {
        showOptions();
        if (core::TimetableHasValidity()) {
            if (controls::VoStatusLine* line = statusLine())
                line->setEmphasisedText(QString::fromLatin1(kTextScheduled));
            activateKeys(false, {core::CommandId::Construct});
        }
    });
    shell::ui::ShowAndActivate(this);
    if (barWindow) barWindow->show();
    controls::SetChainEditable(avtoCon_, true, true);
    pageReady_ = true;
}

void FUrnikAvtomatsko::layoutPage() {
    shell::ui::PageLayout layout(this, avtoFrame_);
    layout.LayoutControl(avtoCon_, 0, 0);
    shell::ui::SetEditorCaption(avtoCon_, controls::VoComndBar::kBrowse, {}, {},
                                QStringLiteral("Automatic"), {});
    layout.BeginFieldLayout(0, 650, 1600);
    const auto option = [&layout](controls::VoCheckBox* box, const char* caption) {
        shell::ui::FieldArgs args;
        args.caption = QString::fromLatin1(caption);
        layout.LayoutField(nullptr, box, args);
    };
    option(selitev_, "Insert a brake when the building is changed");
    option(kabineti_, "Use free general purpose rooms");
    option(tretjiKrog_, "At the end of the first cycle continue until stopped.");
    controls::InitControlChain(avtoCon_);
    sestavljenoL_->setText(QString::fromLatin1(kTextFinished));
    sestavljenoL_->adjustSize();
    const int labelHeight = sestavljenoL_->height();
    sestavljenoL_->setGeometry(0, avtoCon_->height() - 2 * labelHeight, avtoFrame_->width(),
                               labelHeight);
}

void FUrnikAvtomatsko::showKey(int keyId) {
    shownKey_ = keyId;
    attachBar(avtoCon_, std::vector<int>{keyId});
}

void FUrnikAvtomatsko::barKey(int, bool&) {
    Press();
}

void FUrnikAvtomatsko::showOptions() {
    if (BuildingCount(connection()) > 1) {
        selitev_->show();
        selitev_->setValue(Option(kOptionBrake) == QLatin1String("Y") ? 1 : 0);
    } else {
        selitev_->setValue(0);
        selitev_->hide();
    }
    kabineti_->setValue(Option(kOptionGeneralRooms) == QLatin1String("Y") ? 1 : 0);
    tretjiKrog_->setValue(Option(kOptionThirdRound) == QLatin1String("Y") ? 1 : 0);
    tretjiKrog_->show();
}

void FUrnikAvtomatsko::onOptionClick(int option, controls::VoCheckBox* box) {
    Option(option) = box->Value() == 1 ? QStringLiteral("Y") : QStringLiteral("N");
}

// ---- one press -----------------------------------------------------------------------------

void FUrnikAvtomatsko::Press() {
    if (running_) return;
    running_ = true;
    UstaviGlasbo();
    sestavljenoL_->hide();
    // Held over the whole press, until finishPress has let the window catch up.
    PokaziDaDelam(true);
    EnableMainWindow(false);
    ++pressCount_;
    const bool done = step([this] {
        if (pressCount_ == 1 && !prepare()) {
            pressCount_ = 0;
        } else if (pressCount_ == 2) {
            construct();
        }
    });
    if (!done) {
        // A failed load or save leaves the stored timetable as it was, and the status line
        // says nothing of a run that is over ("Saving data ..." or its progress).
        pressCount_ = 0;
        showKey(kKeyConstruct);
        core::ClearStatusText();
    }
    running_ = false;
    finishPress();
}

// The checks of a Construct press; true when construction may go on (at once, with
// PressCount 2, or at the next press after the overbooked rooms were shown).
bool FUrnikAvtomatsko::prepare() {
    if (!PripraviZaSestavljanje()) return false;
    if (engine_->HoursToPlace() <= 0) {
        core::ShowStatusText(QString::fromLatin1(kTextNothingToPlace), true);
        return false;
    }
    const QStringList overbooked = engine_->Overbooked();
    if (overbooked.isEmpty()) {
        pressCount_ = 2;
        return true;
    }
    showKey(kKeyContinue);
    core::ShowStatusText(PreparationText(Preparation::Overbooked, overbooked), true);
    return true;
}

bool FUrnikAvtomatsko::PripraviZaSestavljanje() {
    const core::CurrentContext& context = core::current();
    engine_ = std::make_unique<Construction>(
        connection(), model_, context.arrangementId, context.timetableId, context.turnId,
        ConstructionOptions{}, static_cast<ConstructionSink*>(this));
    const Preparation preparation = engine_->Prepare([](const QString& report) {
        gui::MessageRequest request;
        request.title = QApplication::applicationName();
        request.text = report;
        gui::dialogs().message(request);
    });
    if (preparation != Preparation::NoTimetable && preparation != Preparation::NotEnoughData)
        return true;
    core::ShowStatusText(PreparationText(preparation, {}), true);
    return false;
}

void FUrnikAvtomatsko::construct() {
    // Esc ends the third round, also when it was pressed before the round began.
    shell::LongRun::StopOnEsc();
    shell::LongRun::OnStop([this] { heedStopKeys(); });
    ConstructionOptions options = engine_->Options();
    options.BuildingBrake = selitev_->Value() == 1;
    options.UseGeneralRooms = kabineti_->Value() == 1;
    options.ContinueUntilStopped = tretjiKrog_->Value() == 1;
    engine_->SetOptions(options);
    engine_->Begin();
    showKey(kKeyConstruct);
    engine_->SestaviUrnik();
    if (options.UseGeneralRooms) engine_->UseGeneralRooms();
    if (options.ContinueUntilStopped) engine_->RunThirdRound();
    core::ShowStatusText(QString::fromLatin1(kTextSaving), false);
    ZaigrajGlasbo();
    engine_->ZapisiVBazo();
    sestavljenoL_->show();
    pressCount_ = 0;
    core::ShowStatusText(engine_->ConstructedText(), false);
}

void FUrnikAvtomatsko::finishPress() {
    pageReady_ = false;
    EnableMainWindow(true);
    core::DoEvents();
    pageReady_ = true;
    PokaziDaDelam(false);
}

// ---- what the engine reports ---------------------------------------------------------------

controls::VoStatusLine* FUrnikAvtomatsko::statusLine() {
    controls::VoComndBar* bar = controls::CommandBar();
    return bar ? bar->StatusLine() : nullptr;
}

// The rounds report after every lesson, far more often than the eye can follow: the bar
// takes the last figures when the event loop is about to run and can draw them.
void FUrnikAvtomatsko::ShowProgress(int value, int total) {
    shownProgress_ = {value, total};
    progressPending_ = true;
}

void FUrnikAvtomatsko::showPendingProgress() {
    if (!progressPending_) return;
    progressPending_ = false;
    if (controls::VoStatusLine* line = statusLine())
        line->ShowProgress(shownProgress_.first, shownProgress_.second, true);
}

void FUrnikAvtomatsko::Yield() {
    if (!core::DoEventsDue()) return;
    showPendingProgress();
    if (thirdRoundDue_) showThirdRound();
    core::DoEventsNow();
    heedStopKeys();
}

// Esc, or Finish's key pressed anywhere in the main window, ends the round as a click on
// Finish does; the keys typed meanwhile wait for the run's end.
void FUrnikAvtomatsko::heedStopKeys() {
    if (!engine_ || !engine_->ThirdRoundRunning() || !shell::LongRun::EscPressed()) return;
    core::SetThirdRoundRunning(false);
    engine_->Stop();
}

// Round three's window, made on the first run and kept beside the page for the next ones.
FAvtomatskoTretjiKrog& FUrnikAvtomatsko::progressWindow() {
    if (progress_ && progress_->parentWidget() != parentWidget()) delete progress_;
    if (!progress_) {
        progress_ = new FAvtomatskoTretjiKrog(parentWidget());
        progress_->hide();
        connect(progress_, &FAvtomatskoTretjiKrog::FinishPressed, this, [this] {
            if (engine_) engine_->Stop();
        });
    }
    return *progress_;
}

FAvtomatskoTretjiKrog* FUrnikAvtomatsko::ProgressWindow() const {
    return progress_ && !progress_->isHidden() ? progress_.data() : nullptr;
}

// Round three runs, and the main window refuses to close, from the round's first moment.
// What the planner sees of it (its window, the main window enabled but for the page, the
// focus on Finish) is put up just before the event loop first runs in the round, at most
// 10 ms after its start: nothing can be seen or pressed sooner, and a round that ends
// before then has nothing to take down.
void FUrnikAvtomatsko::ThirdRoundStarted() {
    wheelCell_ = 0;
    timer1_->start();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    core::SetThirdRoundRunning(true);
    thirdRoundDue_ = true;
}

void FUrnikAvtomatsko::showThirdRound() {
    thirdRoundDue_ = false;
    thirdRoundShown_ = true;
    FAvtomatskoTretjiKrog& window = progressWindow();
    window.Clear();
    const QRect page = shell::ui::TwipsGeometry(this);
    const QRect frame = shell::ui::TwipsGeometry(avtoCon_);
    window.setGeometry(gui::twipsToPixels(page.left() + frame.left()),
                       gui::twipsToPixels(kProgressTop), gui::twipsToPixels(frame.width()),
                       gui::twipsToPixels(kProgressHeight));
    window.show();
    window.raise();
    // Its Finish is the one key of the run besides Esc, from wherever it is pressed.
    shell::LongRun::Allow(&window);
    shell::LongRun::StopOnKey(window.Gumb()->KeyCode());
    // The page, its menus and the tab strip stay as the disabled main window showed them:
    // kept disabled before the main window is enabled, they need no drawing again.
    EnableConstructionControls(false);
    EnableMainWindow(true);
    window.setFocus();
}

void FUrnikAvtomatsko::ThirdRoundEnded() {
    thirdRoundDue_ = false;
    if (thirdRoundShown_) {
        thirdRoundShown_ = false;
        EnableMainWindow(false);
        EnableConstructionControls(true);
        if (progress_) progress_->hide();
    }
    timer1_->stop();
    core::SetThirdRoundRunning(false);
    QApplication::restoreOverrideCursor();
}

void FUrnikAvtomatsko::EnableConstructionControls(bool enabled) {
    setEnabled(enabled);
    if (auto* main = qobject_cast<shell::FGlavna*>(shell::ui::MainWindow())) {
        for (const char* menu : kMenus) {
            if (QAction* item = main->MenuItem(QString::fromLatin1(menu)))
                item->setEnabled(enabled);
        }
    }
    shell::ui::EnableTabStrip(enabled);
}

void FUrnikAvtomatsko::timerTick() {
    wheelCell_ = (wheelCell_ + 1) % FAvtomatskoTretjiKrog::kWheelCells;
    if (controls::VoStatusLine* line = statusLine()) line->ShowDelam();
    if (FAvtomatskoTretjiKrog* progress = ProgressWindow()) {
        progress->ShowCell(wheelCell_);
        if (engine_) progress->ShowProgress(engine_->ShowThirdRoundProgress());
    }
    core::DoEvents();
    heedStopKeys();
}

// ---- melody, keys and closing --------------------------------------------------------------

void FUrnikAvtomatsko::ZaigrajGlasbo() {
    melody_->Play();
    core::DoEvents();
}

void FUrnikAvtomatsko::UstaviGlasbo() {
    melody_->Stop();
}

void FUrnikAvtomatsko::hideEvent(QHideEvent* event) {
    if (pageReady_) UstaviGlasbo();
    shell::ToolPage::hideEvent(event);
}

bool FUrnikAvtomatsko::RefuseUnload() {
    // Closing the page ends a running third round; the run then finishes and saves, and
    // the page closes only after it.
    if (engine_ && engine_->ThirdRoundRunning()) engine_->Stop();
    core::SetThirdRoundRunning(false);
    if (running_) return true;
    if (shell::ToolPage::RefuseUnload()) return true;
    core::ScopedBusy busy;
    UstaviGlasbo();
    return false;
}

}  // namespace dd::timetable::ui
