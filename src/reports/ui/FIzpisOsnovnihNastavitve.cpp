/*
 * Drives one reusable report window: it shows the inputs a chosen report page needs, then turns
 * those inputs into a printed or exported report. PrikaziForm stores directions still being typed,
 * reads the turn list, hides the inputs and lets preparePage show those the page table asks for.
 * Picker and box handlers write their values straight to program-wide dates and print options,
 * which later pages and the output code read back. ButtonClick leads to runOutput, which asks for
 * a file if needed, runs the builders and then writes the file or previews and prints. pageId_
 * must be set before boxes or dates are filled, because their handlers decide by it where to
 * store.
 */
#include "reports/ui/FIzpisOsnovnihNastavitve.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <initializer_list>
#include <optional>

#include "controls/VoCheckBox.h"
#include "controls/VoFrame.h"
#include "controls/VoKoledar.h"
#include "controls/VoLabel.h"
#include "controls/VoNapis.h"
#include "controls/VoTextMov.h"
#include "core/CommandIds.h"
#include "core/Context.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "core/WorkingDates.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "platform/sys/Clock.h"
#include "printing/ReportDocument.h"
#include "printing/ReportExport.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "reports/ArrangementReports.h"
#include "reports/BasicLists.h"
#include "reports/CalendarReports.h"
#include "reports/PrintOptions.h"
#include "reports/RealizationReports.h"
#include "reports/ReportPages.h"
#include "shell/Guarded.h"
#include "shell/PageRegistry.h"
#include "shell/PrintingService.h"
#include "shell/WindowHelpers.h"

namespace dd::reports::ui {
namespace {

using core::CommandId;
using core::ToInt;

// Geometry in twips, inside Frame unless said otherwise.
constexpr int kBackgroundTop = 45;
constexpr int kFrameLeft = 30;
constexpr int kPrinterLeft = 60;
constexpr int kPrinterTop = 410;
constexpr int kPrinterHeight = 360;
constexpr int kListTop = 840;
constexpr int kPickerTop = 2350;
constexpr int kFromLeft = 480;
constexpr int kToLeft = 3555;
constexpr int kLabelTop = 2040;
// The To caption starts 45 twips right of its picker (3600 against 3555) on school-year pages; the
// realization pages pass kToLeft instead, which lines the caption up with the picker's edge.
constexpr int kToLabelLeft = 3600;
constexpr int kLabelWidth = 2000;
constexpr int kLabelHeight = 300;
constexpr int kBoxLeft = 480;
constexpr int kBoxWidth = 3735;
constexpr int kBoxHeight = 255;
constexpr int kWholeTimetableTop = 840;
constexpr int kDetailsTop = 1200;
constexpr int kSeparateGroupsTop = 1560;
constexpr int kStudentsBoxWidth = 3495;
constexpr int kFontTypeOptions = 2;
constexpr int kFontTypeDateLabels = 4;

constexpr const char* kNothingChosen = "Nothing was selected for output.";
constexpr const char* kNoPrinter = "There is no printer installed.";
constexpr const char* kExportTitle = "Export data to ...";

// Takes twips and sets pixels. Callers subtract margins from the frame's size, so a small window
// can give a negative extent, which becomes 0 here: a list in a frame 600 twips high would get 600
// - 840 - 90 = -330. Left and top are passed on as they are.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top),
                   gui::twipsToPixels(std::max(width, 0)), gui::twipsToPixels(std::max(height, 0)));
}

int twipsOf(int pixels) {
    return gui::pixelsToTwips(pixels);
}

struct ExportKind {
    const char* extension;
    const char* filter;
};

// An empty result means the button does not write a file, and runOutput then skips the file
// question. The general "To file" button proposes ".csv" but offers the three kinds together; its
// real kind is settled after the choice by exportTypeOfFile.
std::optional<ExportKind> exportKind(int buttonType) {
    switch (buttonType) {
        case core::kBtnCsv:
            return ExportKind{".csv", "Comma delimited files (*.csv)|*.csv|All files (*.*)|*.*"};
        case core::kBtnHtml:
            return ExportKind{".html", "Html files (*.html)|*.html|All files (*.*)|*.*"};
        case core::kBtnXml:
            return ExportKind{".xml", "XML files (*.xml)|*.xml|All files (*.*)|*.*"};
        case core::kBtnToFile:
            return ExportKind{".csv",
                              "Comma delimited files (*.csv)|*.csv|Html files (*.html)|*.html|"
                              "XML files (*.xml)|*.xml|All files (*.*)|*.*"};
        default:
            return std::nullopt;
    }
}

// The export "To file" writes the kind its file's extension names: ".html" or ".htm" an HTML
// page, ".xml" XML, any other CSV; a name without an extension gets ".csv".
int exportTypeOfFile(QString& path) {
    // The suffix is what follows the last dot, in lower case, so "plan.v2.XML" counts as XML. A
    // foreign ending such as "plan.txt" gives CSV under the name as typed. The path is changed in
    // place because the caller passes exportFileName_, which the export then writes to.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "html" || suffix == "htm") return core::kBtnHtml;
    if (suffix == "xml") return core::kBtnXml;
    if (suffix.isEmpty()) path += QStringLiteral(".csv");
    return core::kBtnCsv;
}

}  // namespace

void RegisterReportPages() {
    shell::RegisterPageWindow(core::window::kFIzpisOsnovnihNastavitve,
                              [](QWidget* parent) { return new FIzpisOsnovnihNastavitve(parent); });
}

FIzpisOsnovnihNastavitve::FIzpisOsnovnihNastavitve(QWidget* parent, controls::VoComndBar* bar)
    : PrintoutWindow(parent, bar) {
    setObjectName(core::window::kFIzpisOsnovnihNastavitve);
    build();
}

FIzpisOsnovnihNastavitve::~FIzpisOsnovnihNastavitve() {
    // RefuseUnload closes this recordset too; the destructor covers a window destroyed without
    // that call. CloseRecordset therefore has to accept a recordset that is already closed or was
    // never opened.
    core::CloseRecordset(objectList_);
}

controls::VoCheckBox* FIzpisOsnovnihNastavitve::addBox(const char* name, const QString& caption) {
    auto* box = new controls::VoCheckBox(frame_);
    box->setObjectName(QString::fromLatin1(name));
    shell::ui::SetFontCaption(box, caption, kFontTypeOptions);
    box->setCaption(caption);
    box->setBackColor(core::kColourControlBack);
    box->setShowChange(false);
    box->setLocked(false);
    // The boxes share one handler, which tells them apart by comparing the pointer with the
    // members, so a new box also needs a branch in onBoxClick before its ticks are stored.
    connect(box, &controls::VoCheckBox::Click, this, [this, box] { onBoxClick(box); });
    return box;
}

// Creates the controls and connects their signals once, from the constructor. Positions and
// visibility are left to PrikaziForm, which reuses the same controls for page after page;
// connecting there instead would run a handler once more after each page shown.
void FIzpisOsnovnihNastavitve::build() {
    background_ = new QWidget(this);
    background_->setObjectName("FrameOzadje");
    frame_ = new controls::VoFrame(background_);
    frame_->setObjectName("Frame");
    printerLabel_ = new controls::VoLabel(frame_);
    printerLabel_->setObjectName("TiskalnikL");
    printerLabel_->setLabelStyle(controls::VoLabel::kRaised);
    printerLabel_->setBackColorType(core::kColourControlBack);
    printerLabel_->setForeColorType(core::kColourControlText);
    chooser_ = new controls::VoTextMov(frame_);
    chooser_->setObjectName("IzborMTB");
    fromLabel_ = new controls::VoNapis(frame_);
    fromLabel_->setObjectName("OdL");
    toLabel_ = new controls::VoNapis(frame_);
    toLabel_->setObjectName("DoL");
    for (controls::VoNapis* label : {fromLabel_, toLabel_}) label->setFontType(kFontTypeDateLabels);
    fromPicker_ = new controls::VoKoledar(frame_);
    fromPicker_->setObjectName("Koledar");
    toPicker_ = new controls::VoKoledar(frame_);
    toPicker_->setObjectName("KoledarDo");
    connect(fromPicker_, &controls::VoKoledar::DateChanged, this, [this] { onFromDateChanged(); });
    connect(toPicker_, &controls::VoKoledar::DateChanged, this, [this] { onToDateChanged(); });
    details_ = addBox("PodrobnoCB", QStringLiteral("Details"));
    separateGroups_ = addBox("LoceneSkupineCB", QStringLiteral("Separate subject in groups"));
    wholeTimetable_ = addBox("CelUrnikCB", QStringLiteral("Print whole timetable"));
    individualStudents_ =
        addBox("IzpisiPosamezneUcenceCB", QStringLiteral("Print individual students"));
    memoLabel_ = new controls::VoNapis(frame_);
    memoLabel_->setObjectName("MemoL");
    memoLabel_->setFontType(kFontTypeDateLabels);
    memo_ = new QPlainTextEdit(frame_);
    memo_->setObjectName("MemoE");
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setTabChangesFocus(true);
}

// --- Showing a page ----------------------------------------------------------------------------

void FIzpisOsnovnihNastavitve::PrikaziForm(int pageId) {
    handInConnection();
    gui::HookMouseWheel(this, this);
    // Directions still being typed belong to the page shown until now.
    if (memoHasFocus_) {
        // Cleared before the store and before hide(): both can take the focus from the box, and
        // onMemoFocus would otherwise store a second time. The store has to come before
        // preparePage, since showDirections replaces the text in the box.
        memoHasFocus_ = false;
        storeDirections();
    }
    core::SetBusy(true);
    hide();
    // A failure is reported and the page stays: the planner may choose another page or try
    // again.
    shell::reported([&] {
        // The order matters: a one-date page resolves its date against turns_, the inputs are
        // sized from the frame, and preparePage and the handlers it sets off read pageId_. If
        // reading the turns fails, pageId_ still names the former page, and the steps after this
        // block work with that one.
        turns_ = calendar::ReadTurnList(connection());
        placeFrame();
        pageId_ = pageId;
        attachCommandBar({ToInt(CommandId::ToPrinter), ToInt(CommandId::ToFile),
                          ToInt(CommandId::SelectivePrint)});
        hideInputs();
        preparePage();
    });
    const bool withList = ObjectListOf(pageId_).has_value();
    ShowPrinterName();
    // The window is shown before the focus is chosen, because isVisible() is false for a control
    // whose window is still hidden and the date picker would then be passed over.
    shell::ui::ShowAndActivate(this);
    // The first selection control takes the focus: the offer of the list, else the date.
    if (withList)
        chooser_->SetInnerFocus(1);
    else if (fromPicker_->isVisible())
        fromPicker_->SetFocus1();
    core::SetBusy(false);
}

void FIzpisOsnovnihNastavitve::placeFrame() {
    const int width = twipsOf(this->width());
    const int height = twipsOf(this->height());
    place(background_, 0, kBackgroundTop, width, height - kBackgroundTop);
    // The frame is inset by kFrameLeft on both sides: a window 9000 twips wide gives a frame of
    // 9000 - 60 = 8940.
    place(frame_, kFrameLeft, 0, width - 2 * kFrameLeft, height - kBackgroundTop);
    background_->show();
    frame_->show();
}

void FIzpisOsnovnihNastavitve::resizeEvent(QResizeEvent* event) {
    PageWindow::resizeEvent(event);
    placeFrame();
    // The printer line starts 60 twips inside the frame and is 90 narrower, which leaves 30 on the
    // right. A resize moves just the frame and this line; the object list and the directions text
    // keep the size worked out when the page was prepared.
    place(printerLabel_, kPrinterLeft, kPrinterTop, twipsOf(frame_->width()) - 90, kPrinterHeight);
}

// Puts the inputs in a known state before a page shows its own. Hiding toLabel_ matters beyond
// looks: onFromDateChanged takes a hidden To caption as the sign of a single date, so one left
// over from a period page would keep a new date from being stored.
void FIzpisOsnovnihNastavitve::hideInputs() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             chooser_, fromPicker_, toPicker_, fromLabel_, toLabel_, details_, wholeTimetable_,
             separateGroups_, individualStudents_, memo_, memoLabel_})
        w->hide();
    place(printerLabel_, kPrinterLeft, kPrinterTop, twipsOf(frame_->width()) - 90, kPrinterHeight);
}

void FIzpisOsnovnihNastavitve::preparePage() {
    const ReportPageDef* page = ReportPageOf(pageId_);
    // For a page id without a table entry the inputs stay hidden, and the caption, export name and
    // folder slot keep their former values.
    if (!page) return;
    const core::CurrentContext& c = core::current();
    const QString title = QString::fromLatin1(page->title);
    if (page->withArrangement)
        SetReportCaption(title, QStringLiteral("Arrangement"), c.arrangementName);
    else
        SetReportCaption(title, QString(), QString());
    exportFolderSlot_ = page->exportFolder;

    if (pageId_ == kPageStudentsOfGroup)
        setBox(individualStudents_, PrintOption(kIndividualStudents));
    // The list is placed first because the students box and the directions text take their
    // positions from the chooser's geometry.
    if (ObjectListOf(pageId_)) showObjectList();
    if (pageId_ == kPageStudentsOfGroup) {
        place(individualStudents_, twipsOf(chooser_->x() + chooser_->width()) + 150,
              twipsOf(chooser_->y()), kStudentsBoxWidth, kBoxHeight);
        individualStudents_->show();
    }
    if (IsDirectionsPage(pageId_)) showDirections();

    switch (page->dates) {
        case DateInput::OneDate:
            ShowOneDate();
            break;
        case DateInput::SchoolYear:
            ShowSchoolYearRange();
            break;
        case DateInput::Realization:
            ShowRealizationRange();
            break;
        case DateInput::None:
            break;
    }

    if (pageId_ == kPageReplacementTeachers) {
        place(details_, kBoxLeft, kDetailsTop, kBoxWidth, kBoxHeight);
        place(wholeTimetable_, kBoxLeft, kWholeTimetableTop, kBoxWidth, kBoxHeight);
        // details_ is one control serving several pages, each with its own option slot. setBox
        // runs the click rule, which picks the slot from pageId_; with the former page's id still
        // in place, the tick loaded here would be written to that page's slot.
        setBox(details_, PrintOption(kDetails108));
        setBox(wholeTimetable_, PrintOption(kWholeTimetable));
        details_->show();
        wholeTimetable_->show();
    } else if (pageId_ == kPageReplacementUnits) {
        place(details_, kBoxLeft, kDetailsTop, kBoxWidth, kBoxHeight);
        setBox(details_, PrintOption(kDetails109));
        details_->show();
    } else if (pageId_ == kPageRealizationUnits) {
        place(details_, kBoxLeft, kDetailsTop, kBoxWidth, kBoxHeight);
        place(separateGroups_, kBoxLeft, kSeparateGroupsTop, kBoxWidth, kBoxHeight);
        // Details comes first, and the rule between the two boxes may change the second. If
        // details is stored as off and separate groups as on while both boxes are unticked, the
        // first call changes nothing and the second ticks separate groups, which ticks details as
        // well, so both end ticked and stored.
        setBox(details_, PrintOption(kDetails113));
        setBox(separateGroups_, PrintOption(kSeparateGroups));
        details_->show();
        separateGroups_->show();
    }
}

void FIzpisOsnovnihNastavitve::showObjectList() {
    // The result is used without a test, so the caller must have made sure that the page has a
    // list, as preparePage does.
    const auto list = ObjectListOf(pageId_);
    core::CloseRecordset(objectList_);
    // The chooser is detached before the recordset is reopened for another page, and attached
    // again after the field names are set, so it is not bound to the new rows while it still holds
    // the old page's field names.
    chooser_->setRowSource(nullptr);
    OpenObjectList(connection(), objectList_, pageId_, core::current().arrangementId);
    const int frameHeight = twipsOf(frame_->height());
    // The list fills the frame down to a margin of 90 twips: a frame 6000 high gives 6000 - 840 -
    // 90 = 5070.
    place(chooser_, list->left, kListTop, list->width, frameHeight - kListTop - 90);
    chooser_->setListField(QString::fromLatin1(list->listField));
    chooser_->setIdField(QString::fromLatin1(list->idField));
    chooser_->SetCaptions(QString::fromLatin1(list->title), QStringLiteral("Selected"),
                          QStringLiteral("Available"));
    chooser_->VoTabIndexLeft = 0;
    chooser_->VoTabIndexRight = 1;
    chooser_->setRowSource(&objectList_);
    chooser_->show();
}

void FIzpisOsnovnihNastavitve::showDirections() {
    const int listLeft = twipsOf(chooser_->x());
    const int listRight = listLeft + twipsOf(chooser_->width());
    const int listTop = twipsOf(chooser_->y());
    const int listBottom = listTop + twipsOf(chooser_->height());
    memoLabel_->setCaption(QStringLiteral("Directions"));
    place(memoLabel_, listRight + 300, listTop + 345, kLabelWidth, kLabelHeight);
    // With the list at 840, the caption stands at 1185 and the text begins at 840 + 345 + 300 + 90
    // = 1575. It ends 180 above the list's bottom, and 300 twips are left free on either side of
    // it, which makes up the 600 taken from the width.
    const int memoTop = listTop + 345 + kLabelHeight + 90;
    place(memo_, listRight + 300, memoTop, twipsOf(frame_->width()) - listRight - 600,
          listBottom - 180 - memoTop);
    const int arrangementId = core::current().arrangementId;
    // Replaces whatever the box held, including a text whose store was refused. The box may also
    // change the form of a text: line ends read as CR LF come back from toPlainText as LF.
    memo_->setPlainText(ReadDirections(connection(), pageId_, arrangementId));
    // As the box holds it: a stored text is compared with what the box gives back.
    directionsShown_ = memo_->toPlainText();
    refusedDirections_.reset();
    // The page and arrangement are kept with the text, since the current ones can change before it
    // is stored. SaveDirections uses these two, so the text goes back to where it was read from.
    // They are set after the read has succeeded.
    directionsPage_ = pageId_;
    directionsArrangement_ = arrangementId;
    memoLabel_->show();
    memo_->show();
}

void FIzpisOsnovnihNastavitve::SetReportCaption(const QString& title, const QString& label,
                                                const QString& value) {
    frame_->setCaption(ReportCaption(title, label, value));
    // The value becomes part of the proposed file name as well as of the caption, while the label
    // appears in the caption alone.
    defaultExportName_ = ReportExportName(title, value);
}

// --- Dates -------------------------------------------------------------------------------------

void FIzpisOsnovnihNastavitve::ResolveReportDate(const QDate& d) {
    // Needs turns_ to be read already. The qualification is required, because the plain name would
    // find this member function and not the free one.
    reports::ResolveReportDate(connection(), turns_, d, date_);
}

void FIzpisOsnovnihNastavitve::ShowOneDate() {
    fromLabel_->setCaption(QStringLiteral("Date:"));
    place(fromLabel_, kFromLeft, kLabelTop, kLabelWidth, kLabelHeight);
    place(fromPicker_, kFromLeft, kPickerTop, controls::VoKoledar::kWidthTwips,
          controls::VoKoledar::kHeightTwips);
    fromPicker_->show();
    // A reference to the program-wide date, so assigning today below also sets it for the other
    // pages that use it.
    QDate& current = core::CurrentDate();
    if (current.isValid()) {
        fromPicker_->SetDate(current);
    } else {
        const QDate today = sys::today();
        fromPicker_->SetDate(today);
        current = today;
    }
    // Resolved explicitly, without relying on the picker to signal a change when it is given a
    // date it may already show. A failure here passes up to PrikaziForm, which reports it.
    ResolveReportDate(current);
    fromPicker_->Refresh();
    fromLabel_->show();
}

// From and To: both pickers with their captions, To's caption at toLabelLeft.
void FIzpisOsnovnihNastavitve::showPeriod(int toLabelLeft) {
    fromLabel_->setCaption(QStringLiteral("From:"));
    toLabel_->setCaption(QStringLiteral("To:"));
    place(fromLabel_, kFromLeft, kLabelTop, kLabelWidth, kLabelHeight);
    place(toLabel_, toLabelLeft, kLabelTop, kLabelWidth, kLabelHeight);
    place(fromPicker_, kFromLeft, kPickerTop, controls::VoKoledar::kWidthTwips,
          controls::VoKoledar::kHeightTwips);
    place(toPicker_, kToLeft, kPickerTop, controls::VoKoledar::kWidthTwips,
          controls::VoKoledar::kHeightTwips);
    // The To caption must be shown before showPeriodDates fills the pickers: while it is hidden,
    // onFromDateChanged treats the page as a single-date one and would not write the start of the
    // realization period.
    for (QWidget* w : std::initializer_list<QWidget*>{fromPicker_, toPicker_, fromLabel_, toLabel_})
        w->show();
}

void FIzpisOsnovnihNastavitve::showPeriodDates(const QDate& from, const QDate& to) {
    fromPicker_->SetDate(from);
    toPicker_->SetDate(to);
    fromPicker_->Refresh();
    toPicker_->Refresh();
}

void FIzpisOsnovnihNastavitve::ShowSchoolYearRange() {
    showPeriod(kToLabelLeft);
    // The period starts afresh from today whenever the page is shown. It has no program-wide store
    // as the realization period does, so the output code reads it back from the pickers.
    const auto [from, to] = SchoolYearRange(sys::today());
    showPeriodDates(from, to);
}

void FIzpisOsnovnihNastavitve::ShowRealizationRange() {
    showPeriod(kToLeft);
    const QDate today = sys::today();
    // The two ends are defaulted separately, so a valid start already chosen is kept when just the
    // end is missing.
    if (!core::RealizationStart().isValid())
        core::RealizationStart() = FirstDayOfPreviousMonth(today);
    if (!core::RealizationEnd().isValid()) core::RealizationEnd() = today;
    // The pickers write back what they show; read both before either is set.
    const QDate start = core::RealizationStart();
    const QDate end = core::RealizationEnd();
    showPeriodDates(start, end);
}

void FIzpisOsnovnihNastavitve::onFromDateChanged() {
    // isHidden() tells whether the caption itself was hidden, whatever the state of the window.
    // isVisible() would be false during PrikaziForm, when the whole window is hidden, and a period
    // page would be taken for a single-date one.
    if (toLabel_->isHidden()) {
        if (!IsOneDatePage(pageId_)) return;
        core::CurrentDate() = fromPicker_->GetDate();
        // This runs from the picker's signal, so a failed lookup is reported here. The
        // program-wide date has been changed by then and keeps the new value.
        shell::reported([&] { ResolveReportDate(core::CurrentDate()); });
        return;
    }
    if (IsRealizationPage(pageId_)) core::RealizationStart() = fromPicker_->GetDate();
}

void FIzpisOsnovnihNastavitve::onToDateChanged() {
    if (IsRealizationPage(pageId_)) core::RealizationEnd() = toPicker_->GetDate();
}

// --- Option boxes -------------------------------------------------------------------------------

void FIzpisOsnovnihNastavitve::setBox(controls::VoCheckBox* box, bool ticked) {
    // A box already in the wanted state is left alone and writes no option. A value other than 1
    // counts as not ticked.
    if ((box->Value() == 1) == ticked) return;
    box->setValue(ticked ? 1 : 0);
    onBoxClick(box);
}

void FIzpisOsnovnihNastavitve::onBoxClick(controls::VoCheckBox* box) {
    const bool ticked = box->Value() == 1;
    if (box == wholeTimetable_) {
        SetPrintOption(kWholeTimetable, ticked);
    } else if (box == individualStudents_) {
        SetPrintOption(kIndividualStudents, ticked);
    } else if (box == details_) {
        const int slot = DetailsSlot(pageId_);
        // A negative slot means the page keeps no details option, and the tick is then not stored.
        if (slot >= 0) SetPrintOption(slot, ticked);
        if (pageId_ == kPageRealizationUnits && !ticked) setBox(separateGroups_, false);
    } else if (box == separateGroups_) {
        // Details is ticked and stored before separate groups is, so the stored pair does not pass
        // through "groups without details". The two rules cannot call each other endlessly:
        // ticking groups acts on details, and it is unticking details that acts on groups.
        if (ticked) setBox(details_, true);
        SetPrintOption(kSeparateGroups, ticked);
    }
}

// --- Directions ---------------------------------------------------------------------------------

bool FIzpisOsnovnihNastavitve::DirectionsChanged() const {
    return IsDirectionsPage(directionsPage_) && memo_->toPlainText() != directionsShown_;
}

// Only a text the planner changed is stored: a box left as it was read writes nothing, so a
// project open read-only shows the page without a refusal. A text whose store failed stays in
// the box (a report still prints it) and is not stored again until the planner changes it, so
// its refusal is said once.
void FIzpisOsnovnihNastavitve::SaveDirections() {
    if (!DirectionsChanged()) return;
    const QString text = memo_->toPlainText();
    // Suppose "A" was read, "B" typed and its store failed: leaving the box again with "B" stops
    // here without a second message. Changing it to "C" tries again, and going back to "A" counts
    // as unchanged and writes nothing.
    if (refusedDirections_ && *refusedDirections_ == text) return;
    try {
        reports::SaveDirections(connection(), directionsPage_, directionsArrangement_, text);
    } catch (...) {
        // Remembered before the exception goes on to the caller, which reports it.
        // directionsShown_ is left alone, so the text still counts as changed.
        refusedDirections_ = text;
        throw;
    }
    directionsShown_ = text;
    refusedDirections_.reset();
}

// The store as the page makes it on its own, its failure reported. Its message window takes
// the focus from the box; while it is shown nothing stores again.
void FIzpisOsnovnihNastavitve::storeDirections() {
    if (storingDirections_) return;
    storingDirections_ = true;
    // Reporting a failure can show a message window, and this window may be destroyed while that
    // is open. The guarded pointer then turns null, and the flag of the destroyed object is not
    // touched.
    const QPointer<FIzpisOsnovnihNastavitve> self(this);
    shell::reported([&] { SaveDirections(); });
    if (self) storingDirections_ = false;
}

void FIzpisOsnovnihNastavitve::onMemoFocus(bool in, Qt::FocusReason reason) {
    if (in) {
        // The flag also makes Enter a line break, through enterBreaksLine(). It stays set while a
        // menu or another window has the keys.
        memoHasFocus_ = true;
        return;
    }
    // Another window made active (a message, another program), an open menu or the menu bar
    // taking the keys: the planner has not left the box, and the focus comes back to it.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    // PrikaziForm and RefuseUnload clear the flag when they store the text themselves; the focus
    // loss that follows ends here and does not store again.
    if (!memoHasFocus_) return;
    memoHasFocus_ = false;
    storeDirections();
}

// --- Keys ---------------------------------------------------------------------------------------

bool FIzpisOsnovnihNastavitve::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        onMemoFocus(event->type() == QEvent::FocusIn,
                    static_cast<QFocusEvent*>(event)->reason());
        // The event is passed on so that the box still does its own focus handling, such as
        // showing the cursor.
        return false;
    }
    if (watched == memo_ && event->type() == QEvent::KeyPress && isVisible() &&
        tabThroughDirections(static_cast<QKeyEvent*>(event)))
        return true;
    return PrintoutWindow::eventFilter(watched, event);
}

// Tab and Shift+Tab move along the page's chain from the directions as from every other
// control, and are never text: where the box is the page's only stop (no object to offer), the
// focus stays and the text is as it was. The box's own Tab handling would type them then.
bool FIzpisOsnovnihNastavitve::tabThroughDirections(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // Qt normally delivers Shift+Tab as Key_Backtab, but it can also arrive as Key_Tab with the
    // Shift modifier; both mean backwards. Ctrl and Alt combinations were left to the ordinary key
    // handling above.
    const bool back = key->key() == Qt::Key_Backtab ||
                      (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!back && key->key() != Qt::Key_Tab) return false;
    if (back)
        focusPreviousChild();
    else
        focusNextChild();
    return true;
}

bool FIzpisOsnovnihNastavitve::RefuseUnload() {
    if (memoHasFocus_) {
        memoHasFocus_ = false;
        storeDirections();
    }
    SavePrintOptions();
    core::CloseRecordset(objectList_);
    // The window does not refuse to close, even when the directions could not be stored:
    // storeDirections has reported the failure by then.
    return false;
}

// --- Selection ----------------------------------------------------------------------------------

bool FIzpisOsnovnihNastavitve::CheckSelection(QStringList& chosenIds, bool& cancel) {
    chosenIds = chooser_->GetList();
    // Position 0 of the list is a placeholder, so a size of 1 means nothing chosen and two chosen
    // objects give a size of 3. cancel is set on failure but not reset on success; ButtonClick
    // clears it at the start.
    if (chosenIds.size() <= 1) {
        core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(kNothingChosen));
        cancel = true;
        return false;
    }
    return true;
}

// --- Output -------------------------------------------------------------------------------------

bool FIzpisOsnovnihNastavitve::printerInstalled() const {
    const QStringList printers = printers_ ? printers_() : shell::InstalledPrinters();
    return !printers.isEmpty();
}

void FIzpisOsnovnihNastavitve::ButtonClick(int buttonType, bool& cancel) {
    cancel = false;
    // Tested before the button type is looked at, so file output and the choice of a printer are
    // refused as well when no printer is installed.
    if (!printerInstalled()) {
        core::ShowMessage(core::kMsgWarning, QString::fromLatin1(kNoPrinter));
        cancel = true;
        return;
    }
    if (buttonType == core::kBtnSelectivePrint) {
        shell::ChoosePrinter();
        ShowPrinterName();
        return;
    }
    runOutput(buttonType, cancel);
    // runOutput turns the busy state on and returns from many places; it is turned off here once
    // for those returns.
    core::SetBusy(false);
}

bool FIzpisOsnovnihNastavitve::AskExportFile(const QString& extension, const QString& filter) {
    gui::FileRequest request;
    request.title = QString::fromLatin1(kExportTitle);
    auto& folders = core::Settings().folders;
    request.folder = shell::ProposedFolder(folders[exportFolderSlot_]);
    const OutputFile output = outputFile();
    request.fileName = shell::ProposedFileName(output.name, output.from, output.to, extension);
    request.filter = shell::ui::QtFileFilter(filter);
    request.mustExist = false;
    std::optional<QString> chosen;
    if (!shell::reported([&] { chosen = shell::ui::ChooseFileToWrite(request); })) return false;
    // A dismissed dialog or a blank name ends here, before exportFileName_ and the remembered
    // folder are changed.
    if (!chosen || chosen->trimmed().isEmpty()) return false;
    exportFileName_ = *chosen;
    QString folder = QFileInfo(exportFileName_).absolutePath();
    // Folders are kept with a closing slash: "C:/out/list.csv" leaves "C:/out/". The test is
    // needed because a root such as "C:/" already ends in one. The folder is remembered before the
    // report is built, so it stays even if the export then fails.
    if (!folder.endsWith('/')) folder += '/';
    folders[exportFolderSlot_] = folder;
    return true;
}

// The builders of the pages, in their order; each acts only on its own pages. The
// arrangement, calendar and realization reports join them as they are built.
void FIzpisOsnovnihNastavitve::runBuilders(int buttonType, bool& cancel) {
    BuildBasicLists(connection(), pageId_, buttonType, core::Project().projectFileName);
    BuildCalendarReports(connection(), calendarInput());
    BuildArrangementReports(buttonType, cancel);
    if (!IsRealizationPage(pageId_)) return;
    RealizationInput input = realizationInput();
    // The chosen ids go straight into the input. Without a selection cancel is set, the builder is
    // not run, and runOutput stops before writing or previewing anything.
    if (NeedsSelection(pageId_) && !CheckSelection(input.chosenIds, cancel)) return;
    BuildRealizationReports(connection(), input, reportTable_);
}

RealizationInput FIzpisOsnovnihNastavitve::realizationInput() {
    RealizationInput input;
    input.pageId = pageId_;
    input.from = core::RealizationStart();
    input.to = core::RealizationEnd();
    input.turns = turns_;
    input.details = details_->Value() == 1;
    input.separateGroups = separateGroups_->Value() == 1;
    input.projectFileName = core::Project().projectFileName;
    // Handling pending events between steps keeps the window responsive during a long build and
    // lets key presses through. The callback holds this window's pointer, which suits an input
    // that lives no longer than the runBuilders call.
    input.progress = [this](int done, int total) {
        showProgress(done, total);
        core::DoEvents();
    };
    return input;
}

// Filled for whatever page is shown, since runBuilders calls it without asking. Hidden controls
// keep their state, so dates and ticks may stem from an earlier page, and pageId has to decide
// which of them count.
CalendarReportInput FIzpisOsnovnihNastavitve::calendarInput() const {
    CalendarReportInput input;
    input.pageId = pageId_;
    input.from = fromPicker_->GetDate();
    input.to = toPicker_->GetDate();
    input.reportDate = core::CurrentDate();
    input.resolution = date_;
    input.projectFileName = core::Project().projectFileName;
    input.details = details_->Value() == 1;
    input.wholeTimetable = wholeTimetable_->Value() == 1;
    return input;
}

void FIzpisOsnovnihNastavitve::BuildArrangementReports(int buttonType, bool& cancel) {
    if (!IsArrangementReportPage(pageId_)) return;
    // Runs before the selection check, so changed directions are stored even when the output is
    // then cancelled. When the store returns false the report is still built, because the request
    // takes its text from the box.
    if (DirectionsChanged() &&
        reports::SaveDirectionsBeforeOutput(connection(), directionsPage_, directionsArrangement_,
                                            memo_->toPlainText()))
        directionsShown_ = memo_->toPlainText();
    ArrangementReportRequest request;
    if (ArrangementPageNeedsSelection(pageId_) && !CheckSelection(request.chosenIds, cancel))
        return;
    request.pageId = pageId_;
    request.buttonType = buttonType;
    request.arrangementId = core::current().arrangementId;
    request.arrangementName = core::current().arrangementName;
    request.projectFileName = core::Project().projectFileName;
    request.individualStudents = individualStudents_->Value() == 1;
    request.directions = memo_->toPlainText();
    request.reportTable = &reportTable_;
    request.progress = [this](int value, int total) {
        showProgress(value, total);
        core::DoEvents();
    };
    BuildArrangementReport(connection(), request);
}

shell::PrintoutWindow::OutputFile FIzpisOsnovnihNastavitve::outputFile() const {
    OutputFile output;
    output.name = defaultExportName_;
    output.folderSlot = exportFolderSlot_;
    const ReportPageDef* page = ReportPageOf(pageId_);
    // An id without a table entry is treated like a page without dates and gets today. A single
    // date fills just the from side.
    switch (page ? page->dates : DateInput::None) {
        case DateInput::OneDate:
            output.from = core::CurrentDate();
            break;
        case DateInput::SchoolYear:
            output.from = fromPicker_->GetDate();
            output.to = toPicker_->GetDate();
            break;
        case DateInput::Realization:
            output.from = core::RealizationStart();
            output.to = core::RealizationEnd();
            break;
        case DateInput::None:
            output.from = sys::today();
            break;
    }
    return output;
}

void FIzpisOsnovnihNastavitve::runOutput(int buttonType, bool& cancel) {
    // Esc stops a print from here on.
    if (buttonType == core::kBtnPrint) watchPrintRun();
    // Printing has no export kind and goes on without asking for a file.
    const auto kind = exportKind(buttonType);
    if (kind &&
        !AskExportFile(QString::fromLatin1(kind->extension), QString::fromLatin1(kind->filter))) {
        cancel = true;
        return;
    }
    // Has to follow AskExportFile, which sets the name, and precede the builders, which receive
    // the type. Choosing "plan.html" turns the general button into the HTML one here; left as it
    // was, it would reach the default branch below and write nothing.
    if (buttonType == core::kBtnToFile) buttonType = exportTypeOfFile(exportFileName_);
    core::SetBusy(true);
    // A page whose report is not built yet shows an empty document, never the last one.
    printing::BeginReport(false, false);
    runBuilders(buttonType, cancel);
    if (cancel) return;
    const auto exported = [&](core::CommandId key, core::Outcome (*write)(const QString&)) {
        shell::settle([&](bool) { return write(exportFileName_); }, key);
    };
    switch (buttonType) {
        case core::kBtnCsv:
            exported(core::CommandId::Csv, printing::ExportCsv);
            return;
        case core::kBtnHtml:
            exported(core::CommandId::Html, printing::ExportHtmlReport);
            return;
        case core::kBtnXml:
            exported(core::CommandId::Xml, printing::ExportXml);
            return;
        case core::kBtnPrint:
            break;
        default:
            return;
    }
    printing::PageState().PreviewMode = 1;
    printing::UseNormalFont();
    // Printing works on the previewed report, so a preview that does not succeed ends the run
    // before print().
    if (!preview(0)) return;
    print();
}

}  // namespace dd::reports::ui
