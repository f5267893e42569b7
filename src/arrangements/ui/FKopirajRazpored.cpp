#include "arrangements/ui/FKopirajRazpored.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "arrangements/ui/CopyDialogKeys.h"
#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {
namespace {

// Catalogue ids of the two keys.
constexpr int kKeyCopy = core::ToInt(core::CommandId::Copy);
constexpr int kKeyCancel = core::ToInt(core::CommandId::Cancel);

// Geometry in twips.
constexpr int kWidth = 5400;
constexpr int kMargin = 120;
constexpr int kFrameWidth = kWidth - 2 * kMargin;
constexpr int kInnerLeft = 240;
constexpr int kRowHeight = 345;
constexpr int kSourceFrameHeight = 870;
constexpr int kNameTop = 450;
constexpr int kLabelWidth = 900;
constexpr int kBoxTop = 960;
constexpr int kBoxStep = 360;
constexpr int kBoxHeight = 300;
constexpr int kButtonWidth = 975;
constexpr int kButtonHeight = 570;
constexpr int kStatusHeight = 300;

const char* const kCaptions[6] = {
    "copy mentors",     "copy students of units",   "copy programs", "copy students selections",
    "copy arrangement", "Copy relevant timetables",
};

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

bool KopirajRazpored(QWidget* parent, const QString& sourceName) {
    try {
        FKopirajRazpored dialog(parent ? parent : shell::ui::MainWindow(), sourceName);
        dialog.exec();
        return dialog.Copied();
    } catch (const std::exception& error) {
        core::ReportError(error);
        return false;
    }
}

FKopirajRazpored::FKopirajRazpored(QWidget* parent, const QString& sourceName)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      sourceId_(core::current().arrangementId) {
    setObjectName("FKopirajRazpored");
    setWindowTitle(QStringLiteral("Copy arrangement"));
    setModal(true);
    db::Connection& conn = core::ProjectConnection();
    hasTimetables_ = CountTimetables(conn, sourceId_) > 0;
    OpenArrangementList(arrangements_, conn);
    build(sourceName);
    showOptions(CopyOptions{});
    place();
}

FKopirajRazpored::~FKopirajRazpored() = default;

void FKopirajRazpored::build(const QString& sourceName) {
    izRazporedaCon_ = new controls::VoFrame(this);
    izRazporedaCon_->setObjectName("IzRazporedaCon");
    izRazporedaCon_->setCaption(QStringLiteral(" From arrangement: "));
    izRazporedaE_ = new controls::VoText(izRazporedaCon_);
    izRazporedaE_->setObjectName("IzRazporedaE");
    izRazporedaE_->setDisplayOnly(true);
    izRazporedaE_->setLocked(true);
    izRazporedaE_->setTabStop(false);
    izRazporedaE_->setText(sourceName);

    vRazporedCon_ = new controls::VoFrame(this);
    vRazporedCon_->setObjectName("VRazporedCon");
    vRazporedCon_->setCaption(QStringLiteral(" To new arrangement: "));
    imeL_ = new controls::VoLabelNavadna(vRazporedCon_);
    imeL_->setCaption(QStringLiteral("Name"));
    razporedImeE_ = new controls::VoText(vRazporedCon_);
    razporedImeE_->setObjectName("RazporedImeE");
    razporedImeE_->setDataSource(&arrangements_);
    razporedImeE_->setDataField("IME");
    razporedImeE_->setShowChange(false);
    razporedImeE_->setTag("F");
    razporedImeE_->setTabIndex(0);
    razporedImeE_->setLocked(false);
    razporedImeE_->textBox()->installEventFilter(this);
    for (int i = 0; i < 6; ++i) {
        auto* box = new controls::VoCheckBox(vRazporedCon_);
        box->setObjectName(QString("Kopiraj%1CB").arg(i));
        box->setCaption(QString::fromLatin1(kCaptions[i]));
        box->setShowChange(false);
        box->setTabIndex(i + 1);
        box->setLocked(false);
        box->check()->installEventFilter(this);
        boxes_[i] = box;
    }
    // Without timetables the arrangement rows close the chain.
    const int last = hasTimetables_ ? 5 : 4;
    for (int i = 0; i < 6; ++i) boxes_[i]->setTag(i == last ? "L" : i > last ? "" : "M");
    boxes_[5]->setVisible(hasTimetables_);

    // Two boxes follow their rule when validated, the others when clicked.
    for (CopyOption o : {CopyOption::StudentsOfUnits, CopyOption::Selections})
        connect(option(o), &controls::VoCheckBox::Validating, this,
                [this, o](bool&) { onOptionChanged(o); });
    for (CopyOption o : {CopyOption::Programs, CopyOption::Arrangement, CopyOption::Timetables})
        connect(option(o), &controls::VoCheckBox::Click, this, [this, o] { onOptionChanged(o); });

    for (int i = 0; i < 2; ++i) {
        gumb_[i] = new controls::VoTipka(this);
        gumb_[i]->SetNormalButton(i == 0 ? kKeyCopy : kKeyCancel);
    }
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { CopyClicked(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { CancelClicked(); });
    statusLine_ = new controls::VoStatusLine(this);
    statusLine_->setObjectName("StatusLine");
    statusLine_->setDataChangedShown(false);
    // Takes the focus before the copy, so that the field that had it is validated first.
    past_ = new QLineEdit(this);
    past_->setObjectName("Past");
    past_->setGeometry(-2000, 0, 10, 10);
}

void FKopirajRazpored::place() {
    Place(izRazporedaCon_, kMargin, kMargin, kFrameWidth, kSourceFrameHeight);
    Place(izRazporedaE_, kInnerLeft, 390, kFrameWidth - 2 * kInnerLeft, kRowHeight);
    const int boxes = hasTimetables_ ? 6 : 5;
    const int frameTop = kMargin * 2 + kSourceFrameHeight;
    const int frameHeight = kBoxTop + (boxes - 1) * kBoxStep + kBoxHeight + 180;
    Place(vRazporedCon_, kMargin, frameTop, kFrameWidth, frameHeight);
    Place(imeL_, kInnerLeft, kNameTop, kLabelWidth, kRowHeight);
    const int fieldLeft = kInnerLeft + kLabelWidth + 60;
    Place(razporedImeE_, fieldLeft, kNameTop, kFrameWidth - fieldLeft - kInnerLeft, kRowHeight);
    for (int i = 0; i < 6; ++i)
        Place(boxes_[i], kInnerLeft, kBoxTop + i * kBoxStep, kFrameWidth - 2 * kInnerLeft,
              kBoxHeight);
    controls::InitControlChain(vRazporedCon_);
    const int buttonTop = frameTop + frameHeight + 150;
    Place(gumb_[0], kWidth - kMargin - 2 * kButtonWidth - kMargin, buttonTop, kButtonWidth,
          kButtonHeight);
    Place(gumb_[1], kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    const int statusTop = buttonTop + kButtonHeight + 150;
    Place(statusLine_, 0, statusTop, kWidth, kStatusHeight);
    setFixedSize(gui::twipsToPixels(kWidth), gui::twipsToPixels(statusTop + kStatusHeight));
}

CopyOptions FKopirajRazpored::options() const {
    auto ticked = [this](CopyOption o) { return option(o)->Value() != 0; };
    CopyOptions o;
    o.mentors = ticked(CopyOption::Mentors);
    o.studentsOfUnits = ticked(CopyOption::StudentsOfUnits);
    o.programs = ticked(CopyOption::Programs);
    o.selections = ticked(CopyOption::Selections);
    o.arrangement = ticked(CopyOption::Arrangement);
    o.timetables = hasTimetables_ && ticked(CopyOption::Timetables);
    return o;
}

// Values set by code raise no event, so a rule never starts another.
void FKopirajRazpored::showOptions(const CopyOptions& o) {
    option(CopyOption::Mentors)->setValue(o.mentors);
    option(CopyOption::StudentsOfUnits)->setValue(o.studentsOfUnits);
    option(CopyOption::Programs)->setValue(o.programs);
    option(CopyOption::Selections)->setValue(o.selections);
    option(CopyOption::Arrangement)->setValue(o.arrangement);
    option(CopyOption::Timetables)->setValue(o.timetables);
}

void FKopirajRazpored::onOptionChanged(CopyOption which) {
    CopyOptions o = options();
    ApplyOptionRule(o, which);
    showOptions(o);
}

void FKopirajRazpored::warn(const QString& text) {
    statusLine_->setWarningText(text);
}

void FKopirajRazpored::CopyClicked() {
    const QString name = razporedImeE_->Text().trimmed();
    try {
        switch (CheckArrangementName(core::ProjectConnection(), name)) {
            case NameCheck::Empty:
                warn(QStringLiteral("Name should not be empty."));
                shell::ui::SafeSetFocus(razporedImeE_);
                return;
            case NameCheck::Used:
                warn(QStringLiteral("This name is already used."));
                shell::ui::SafeSetFocus(razporedImeE_);
                return;
            case NameCheck::Ok:
                break;
        }
        past_->setFocus();
        statusLine_->setText(QStringLiteral("Copying ..."));
        core::ScopedBusy busy;
        CopyArrangement(sourceId_, name, options());
        copied_ = true;
    } catch (const std::exception& error) {
        statusLine_->setText(QString());
        core::ReportError(error);
        return;
    }
    accept();
}

void FKopirajRazpored::CancelClicked() {
    reject();
}

void FKopirajRazpored::showEvent(QShowEvent* event) {
    shell::ui::CenterOnMainWindow(this);
    QDialog::showEvent(event);
    if (controls::VoComndBar* bar = controls::CommandBar()) {
        barTrackingWasOff_ = bar->ShowChangeDisabled();
        bar->setShowChangeDisabled(true);
    }
    razporedImeE_->setFocus();
}

void FKopirajRazpored::done(int result) {
    if (controls::VoComndBar* bar = controls::CommandBar())
        bar->setShowChangeDisabled(barTrackingWasOff_);
    QDialog::done(result);
}

bool FKopirajRazpored::handleKey(int keyCode) {
    return PressCopyDialogKey(gumb_, keyCode);
}

bool FKopirajRazpored::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return handleKey(controls::KeyCodeOf(key));
}

void FKopirajRazpored::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(controls::KeyCodeOf(event))) QDialog::keyPressEvent(event);
}

}  // namespace dd::arrangements
