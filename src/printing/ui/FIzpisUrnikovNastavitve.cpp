/*
 * Prepares one shared window for each kind of timetable printout and runs the printout from it.
 * PrikaziForm stores the page id first, because placement, stored options and box rules all depend
 * on it, then hides every control and lets one prepare method show what the page needs. Changes to
 * boxes and period fields go straight to the page's stored options, while Options() takes a
 * snapshot of the controls for the builder. A run goes from ButtonClick through the chosen ids to
 * the built document, then either to an HTML file or to preview, print and marking.
 */
#include "printing/ui/FIzpisUrnikovNastavitve.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "controls/MoverList.h"
#include "controls/VoCheckBox.h"
#include "controls/VoFGPrepovedi.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoNapis.h"
#include "controls/VoText.h"
#include "controls/VoTextMov.h"
#include "core/CommandIds.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/FontText.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "platform/sys/Clock.h"
#include "printing/PrintoutDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetableSite.h"
#include "printing/ui/PrintoutOptionBoxes.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/Guarded.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"

namespace dd::printing {
namespace {

using core::CommandId;
using core::ToInt;

// Geometry in twips.
constexpr int kFrameLeft = 120;
constexpr int kFrameHeight = 7590;
constexpr int kListLeft = 120;
constexpr int kListTop = 1020;  // T: every option is placed from the list's top
constexpr int kListWidth = 4605;
constexpr int kStudentListWidth = 7200;
constexpr int kBoxWidth = 3900;
constexpr int kBoxHeight = 390;
constexpr int kPeriodLabelWidth = 690;
constexpr int kPeriodLabelHeight = 500;
constexpr int kPeriodFieldWidth = 650;
constexpr int kFontTypeOptions = 2;
constexpr int kHtmlFolder = 5;  // Folders element of the HTML export

constexpr const char* kNothingChosen = "Nothing was selected for output.";
constexpr const char* kWaitText = "Wait, it may take some time ...";
// Pairs of label and pattern divided by bars; ChooseExportFile converts them with QtFileFilter
// before use.
constexpr const char* kHtmlFilter = "Html files (*.html)|*.html|All files (*.*)|*.*";

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

// Students get the find key where units, teachers and rooms get the unprinted key. The remaining
// pages, reservations among them, have neither of these and no HTML key.
std::vector<int> toolbarEntries(int page) {
    if (page == kPageStudents)
        return {ToInt(CommandId::FindPassThrough), ToInt(CommandId::ToPrinter),
                ToInt(CommandId::Html), ToInt(CommandId::SelectivePrint)};
    if (page == kPageUnits || page == kPageTeachers || page == kPageRooms)
        return {ToInt(CommandId::Unprinted), ToInt(CommandId::ToPrinter), ToInt(CommandId::Html),
                ToInt(CommandId::SelectivePrint)};
    return {ToInt(CommandId::ToPrinter), ToInt(CommandId::SelectivePrint)};
}

// A stored period value shows as its number; anything else as an empty field.
QString storedPeriodText(const QString& stored) {
    // The "N" stored for an empty field fails the conversion and so comes back as an empty field,
    // while "3" and " 3.0 " both show as 3.
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    if (!ok) return QString();
    return QString::number(value);
}

}  // namespace

void RegisterTimetablePrintoutPages() {
    shell::RegisterPageWindow(core::window::kFIzpisUrnikovNastavitve,
                              [](QWidget* parent) { return new FIzpisUrnikovNastavitve(parent); });
}

FIzpisUrnikovNastavitve::FIzpisUrnikovNastavitve(QWidget* parent, controls::VoComndBar* bar)
    : PrintoutWindow(parent, bar) {
    setObjectName(core::window::kFIzpisUrnikovNastavitve);
    build();
}

FIzpisUrnikovNastavitve::~FIzpisUrnikovNastavitve() {
    core::CloseRecordset(objectList_);
}

void FIzpisUrnikovNastavitve::build() {
    frame_ = new controls::VoFrame(this);
    frame_->setObjectName("Frame");
    printerLabel_ = new controls::VoLabel(frame_);
    printerLabel_->setObjectName("TiskalnikL");
    chooser_ = new controls::VoTextMov(frame_);
    chooser_->setObjectName("IzborMTB");
    // Box numbers run from 1 to 8 and serve directly as indexes. Element 0 of the array stays
    // null, so a loop over the boxes must start at 1.
    for (int n = 1; n <= 8; ++n) {
        auto* box = new controls::VoCheckBox(frame_);
        box->setObjectName(QString("Check%1").arg(n));
        box->setBackColor(core::kColourControlBack);
        box->setShowChange(false);
        box->setLocked(false);
        connect(box, &controls::VoCheckBox::Click, this, [this, n] { onBoxChange(n); });
        checks_[n] = box;
    }
    fromLabel_ = new controls::VoNapis(frame_);
    fromLabel_->setObjectName("StUrL");
    toLabel_ = new controls::VoNapis(frame_);
    toLabel_->setObjectName("ZadnjaUraL");
    fromField_ = new controls::VoText(frame_);
    fromField_->setObjectName("SturE");
    toField_ = new controls::VoText(frame_);
    toField_->setObjectName("ZadnjaUraE");
    for (controls::VoText* field : {fromField_, toField_}) {
        field->setShowChange(false);
        // Captured by value, so one handler can tell the two fields apart: false is the first
        // period, true the last.
        const bool last = field == toField_;
        connect(field, &controls::VoText::Change, this, [this, last] { onPeriodChange(last); });
    }
    grid_ = new controls::VoFGPrepovedi(frame_);
    grid_->setObjectName("IzbiraTerminovFG");
    grid_->setSmallsize(true);
    grid_->setLocked(false);
}

// --- Preparing a page ------------------------------------------------------------------------

void FIzpisUrnikovNastavitve::PrikaziForm(int pageId) {
    // The page id has to be set before any helper runs, and the controls of the page shown before
    // must be hidden before the new ones are placed. The window itself stays hidden until
    // everything is in place.
    handInConnection();
    gui::HookMouseWheel(this, this);
    hide();
    core::DoEvents();
    pageId_ = pageId;
    // A failure is reported and the page stays: the planner may choose another page or try
    // again.
    shell::reported([&] {
        HideOptionControls();
        placeFrame();
        ReadPeriodTexts(connection(), periodNames_, periodLabels_);
        fromLabel_->setFontType(kFontTypeOptions);
        toLabel_->setFontType(kFontTypeOptions);
        fromLabel_->setCaption(QStringLiteral("At least from"));
        toLabel_->setCaption(QStringLiteral("At least to"));
        UseNormalFont();
        if (IsReservationsPage(pageId))
            prepareReservations();
        else if (IsIndividualPage(pageId))
            prepareIndividual();
        else if (pageId == kPageFreeStudents)
            prepareFreeStudents();
        else if (IsTabularPage(pageId))
            prepareTabular();
        // This has to follow the prepare methods, since it reads the final positions and the
        // hidden state of the controls.
        orderTabsByPlace();
    });
    // These last steps stand outside the reported block, so the busy state ends and the window
    // appears after a failure as well.
    core::SetBusy(false);
    shell::ui::ShowAndActivate(this);
    chooser_->SetInnerFocus(1);
}

void FIzpisUrnikovNastavitve::HideOptionControls() {
    // Hiding leaves the ticks as they were, so a prepare method has to load its own page's values
    // over them.
    for (int n = 1; n <= 8; ++n) checks_[n]->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{fromField_, fromLabel_, toField_, toLabel_,
                                                      chooser_, frame_, grid_})
        w->hide();
}

void FIzpisUrnikovNastavitve::placeFrame() {
    const core::CurrentContext& c = core::current();
    frame_->setCaption(IsReservationsPage(pageId_) ? QStringLiteral("Reservations")
                                                   : c.arrangementName + " - " + c.timetableName +
                                                         " - Turnus " + c.turnLabel);
    const int innerWidth = gui::pixelsToTwips(width());
    place(frame_, kFrameLeft, kFrameLeft, std::max(innerWidth - 240, 0), kFrameHeight);
    place(chooser_, kListLeft, kListTop, listWidth(), kFrameHeight - 1140);
    place(printerLabel_, 60, 410, std::max(innerWidth - 240 - 90, 0), 360);
    frame_->show();
    ShowPrinterName();
}

shell::PrintoutWindow::OutputFile FIzpisUrnikovNastavitve::outputFile() const {
    OutputFile output;
    QString name = core::PageTitle(pageId_);
    // Reservations do not belong to a timetable, so their file name is the page title alone.
    if (!IsReservationsPage(pageId_)) name += " - " + core::current().timetableName;
    output.name = core::SafeFileName(name);
    output.from = sys::today();
    return output;
}

void FIzpisUrnikovNastavitve::resizeEvent(QResizeEvent* event) {
    PageWindow::resizeEvent(event);
    // Until PrikaziForm has set a page there is no layout to keep. Afterwards only the frame and
    // the printer line follow the window; the chooser and the options have widths of their own.
    if (pageId_ < 0) return;
    const int innerWidth = gui::pixelsToTwips(width());
    place(frame_, kFrameLeft, kFrameLeft, std::max(innerWidth - 240, 0), kFrameHeight);
    place(printerLabel_, 60, 410, std::max(innerWidth - 240 - 90, 0), 360);
}

int FIzpisUrnikovNastavitve::listWidth() const {
    // The option column starts 210 twips right of the list, so the wider student list moves it
    // from 4815 to 7410.
    return pageId_ == kPageStudents ? kStudentListWidth : kListWidth;
}

int FIzpisUrnikovNastavitve::listTop() const {
    // Read back from the widget instead of taken from the constant, so the options line up with
    // the chooser after rounding to pixels. The chooser must therefore have been placed by
    // placeFrame before this is used.
    return gui::pixelsToTwips(chooser_->y());
}

// Fills "Available" from the recordset opened into ObjectListRecordset.
void FIzpisUrnikovNastavitve::bindList(bool rebind) {
    chooser_->setListField(QStringLiteral("Oznaka"));
    chooser_->setIdField(QStringLiteral("id"));
    // The chooser is given the address of the page's own recordset, so the list must be opened
    // before this call.
    if (rebind) chooser_->setRowSource(&objectList_);
    chooser_->SetCaptions(ObjectListTitle(pageId_), QStringLiteral("for printing"),
                          QStringLiteral("Available"));
    chooser_->VoTabIndexLeft = 0;
    chooser_->VoTabIndexRight = 1;
    chooser_->show();
}

void FIzpisUrnikovNastavitve::prepareReservations() {
    // No option box or period field belongs to these pages, so those stay hidden as
    // HideOptionControls left them.
    attachCommandBar(toolbarEntries(pageId_));
    OpenObjectList(connection(), objectList_, pageId_);
    bindList(true);
}

// Places and shows the boxes that the table lists for this page. With all false, boxes 1 and 2 are
// left out, which lets prepareIndividual bring them in only after its list is bound.
void FIzpisUrnikovNastavitve::showBoxes(bool all) {
    const int left = listWidth() + 210;
    const int top = listTop();
    for (const BoxPlace& p : optionBoxes()) {
        if (p.page != pageId_) continue;
        if (!all && (p.box == 1 || p.box == 2)) continue;
        controls::VoCheckBox* box = checks_[p.box];
        shell::ui::SetFontCaption(box, QString::fromLatin1(p.caption), kFontTypeOptions);
        box->setCaption(QString::fromLatin1(p.caption));
        place(box, left, top + p.top, kBoxWidth, kBoxHeight);
        box->show();
    }
}

namespace {

// A period label keeps its caption on one line: at least its own width, wider when the
// caption's font needs it.
int periodLabelWidth(const controls::VoNapis* label) {
    // A caption of 800 twips gives 860; one of 500 would give 560 and so gets the minimum of 690.
    return std::max(
        kPeriodLabelWidth,
        gui::pixelsToTwips(gui::TextPixels(label->Caption(), label->textElement()->font())) + 60);
}

}  // namespace

// Tab (and Enter) go through the options of the page as they stand, top to bottom and left to
// right: the boxes are made once in the order of their names, and each page places them in an
// order of its own, with the period fields among them.
void FIzpisUrnikovNastavitve::orderTabsByPlace() {
    std::vector<QWidget*> shown;
    // isHidden() is asked because the window is still hidden at this point: isVisible() would be
    // false for every control, while isHidden() reflects only the control's own state.
    for (int n = 1; n <= 8; ++n)
        if (!checks_[n]->isHidden()) shown.push_back(checks_[n]);
    for (QWidget* field : std::initializer_list<QWidget*>{fromField_, toField_})
        if (!field->isHidden()) shown.push_back(field);
    // The row is compared first and the column second, so a control at y 20, x 300 comes before
    // one at y 60, x 10. Controls at the same place keep their box order.
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (std::size_t i = 1; i < shown.size(); ++i) QWidget::setTabOrder(shown[i - 1], shown[i]);
}

// Lays out label, field, label, field from left to right, each starting where the one before ends.
// With the narrow list and both labels at 690, the first label is at 4815, its field at 5595, the
// second label at 6335 and its field at 7145.
void FIzpisUrnikovNastavitve::placePeriodFields(int labelTop) {
    const int left = listWidth() + 210;
    const int fromWidth = periodLabelWidth(fromLabel_);
    const int toWidth = periodLabelWidth(toLabel_);
    place(fromLabel_, left, labelTop, fromWidth, kPeriodLabelHeight);
    const int fieldLeft = left + fromWidth + 90;
    place(fromField_, fieldLeft, labelTop + 50, kPeriodFieldWidth, kBoxHeight);
    const int toLabelLeft = fieldLeft + kPeriodFieldWidth + 90;
    place(toLabel_, toLabelLeft, labelTop, toWidth, kPeriodLabelHeight);
    place(toField_, toLabelLeft + toWidth + 120, labelTop + 50, kPeriodFieldWidth, kBoxHeight);
    for (QWidget* w : std::initializer_list<QWidget*>{fromLabel_, fromField_, toLabel_, toField_})
        w->show();
    // Both fields come out unlocked whatever the truncation box says, so the box's rule has to run
    // afterwards to lock them again.
    lockPeriodFields(false);
}

// Every box of the page from its element, in box order, then both period fields.
void FIzpisUrnikovNastavitve::loadStoredValues() {
    // Each element is read only when its box's turn comes, after the rules of earlier boxes have
    // run. What such a rule has written for a later box is therefore the value loaded for it.
    for (int n = 1; n <= 8; ++n)
        if (const BoxPlace* p = boxPlace(pageId_, n))
            setBox(n, OptionValue(pageId_, p->element) == QLatin1String("Y"));
    const auto [from, to] = periodElements(pageId_);
    // A negative element means that the page has no period fields to fill.
    if (from < 0) return;
    fromField_->setText(storedPeriodText(OptionValue(pageId_, from)));
    toField_->setText(storedPeriodText(OptionValue(pageId_, to)));
}

void FIzpisUrnikovNastavitve::prepareIndividual() {
    attachCommandBar(toolbarEntries(pageId_));
    showBoxes(false);
    // Every page puts its own values in, whether its list has rows or not, so that an empty
    // list never writes the values of the page shown before into this page's options.
    loadStoredValues();
    OpenObjectList(connection(), objectList_, pageId_);
    bindList(true);
    const int top = listTop();
    showBoxes(true);
    placePeriodFields(top + 1110);
    // setBox skips the rule when a box already has its stored value, and placePeriodFields has
    // just unlocked the fields. Running the change of box 1 directly settles the locks on pages
    // where it is the truncation box.
    onBoxChange(1);
}

void FIzpisUrnikovNastavitve::prepareFreeStudents() {
    attachCommandBar(toolbarEntries(pageId_));
    setBox(1, OptionValue(pageId_, 0) == QLatin1String("Y"));
    setBox(3, OptionValue(pageId_, 1) == QLatin1String("Y"));
    // Makes boxes 1 and 3 opposites even if neither call above changed anything. If both start
    // unticked and both stored values are "N", those calls do nothing, and this one ticks box 3
    // and hides the grid.
    onBoxChange(1);
    OpenObjectList(connection(), objectList_, pageId_);
    bindList(true);
    showBoxes(true);
    // Row 0 and column 0 hold the headings, so period 0 goes in row 1 and period 15 in row 16,
    // while days 1 to 5 use their own numbers as columns.
    for (int period = 0; period <= 15; ++period)
        grid_->setHeading(period + 1, 0, QString::number(period));
    for (int day = 1; day <= 5; ++day) {
        grid_->setHeading(0, day, core::DayAbbreviations(day));
        if (QTableWidgetItem* item = grid_->FG()->item(0, day))
            item->setTextAlignment(Qt::AlignCenter);
    }
    const QSize size = grid_->size();
    grid_->move(gui::twipsToPixels(listWidth() + 210), gui::twipsToPixels(listTop() + 1020));
    grid_->resize(size);
    grid_->setVisible(checks_[1]->Value() == 1);
}

void FIzpisUrnikovNastavitve::prepareTabular() {
    // The chooser still points at this recordset from the previous page, so it is detached while
    // the options are loaded and bound again once the new list is open.
    core::CloseRecordset(objectList_);
    chooser_->setRowSource(nullptr);
    const int top = listTop();
    placePeriodFields(top + 1480);
    attachCommandBar(toolbarEntries(pageId_));
    showBoxes(true);
    // This must follow showBoxes, which shows every box the page has a place for.
    checks_[8]->setVisible(pageId_ != kPageTabularRooms);
    loadStoredValues();
    OpenObjectList(connection(), objectList_, pageId_);
    // Runs the rule of box 5 even if loading left its value alone, because placePeriodFields
    // unlocked the fields. With an empty list this step is left out.
    if (core::HasRecords(objectList_)) onBoxChange(5);
    bindList(true);
}

// --- Boxes and fields --------------------------------------------------------------------------

void FIzpisUrnikovNastavitve::setBox(int n, bool on) {
    // This early return is what ends the chain of rules that call each other. On the free students
    // page, ticking box 1 unticks box 3, whose rule asks for box 1 to be ticked; it already is, so
    // the chain stops.
    if ((checks_[n]->Value() == 1) == on) return;
    checks_[n]->setValue(on ? 1 : 0);
    onBoxChange(n);
}

// Stores the box's own value first and then applies at most one rule. Boxes changed by that rule
// go through setBox and so store their values and run their rules in turn.
void FIzpisUrnikovNastavitve::onBoxChange(int n) {
    const bool ticked = checks_[n]->Value() == 1;
    if (const BoxPlace* p = boxPlace(pageId_, n))
        StoreOption(pageId_, p->element, ticked ? QStringLiteral("Y") : QStringLiteral("N"));
    const bool tabular = IsTabularPage(pageId_);
    if (n == truncationBox(pageId_) && (IsIndividualPage(pageId_) || tabular)) {
        // The first and last period can be edited only while the truncation box is ticked.
        lockPeriodFields(!ticked);
    } else if (pageId_ == kPageFreeStudents && n == 1) {
        // Exactly one of the two stays ticked, and the grid goes with box 1. Unticking box 3 by
        // hand ticks box 1 through its rule, which shows the grid.
        setBox(3, !ticked);
        grid_->setVisible(ticked);
    } else if (pageId_ == kPageFreeStudents && n == 3) {
        setBox(1, !ticked);
    } else if (tabular && n == 1 && ticked) {
        // Box 1 needs box 2, so ticking 1 ticks 2, and unticking 2 further down unticks 1. On the
        // teachers page boxes 1 and 8 also exclude each other: the one ticked last wins.
        setBox(2, true);
        if (pageId_ == kPageTabularTeachers) setBox(8, false);
    } else if (tabular && n == 2 && !ticked) {
        setBox(1, false);
    } else if (pageId_ == kPageTabularTeachers && n == 8 && ticked) {
        setBox(1, false);
    }
}

void FIzpisUrnikovNastavitve::lockPeriodFields(bool locked) {
    fromField_->setLocked(locked);
    toField_->setLocked(locked);
}

void FIzpisUrnikovNastavitve::onPeriodChange(bool lastField) {
    const auto [from, to] = periodElements(pageId_);
    const int element = lastField ? to : from;
    // Pages without period fields have negative elements, so nothing may be stored for them.
    if (element < 0) return;
    const QString text = (lastField ? toField_ : fromField_)->Text();
    StoreOption(pageId_, element, text.isEmpty() ? QStringLiteral("N") : text);
}

// Copies the state of all controls, hidden ones included, so the builder has to go by the page id
// to know which values count.
PrintoutOptions FIzpisUrnikovNastavitve::Options() const {
    PrintoutOptions options;
    options.pageId = pageId_;
    for (int n = 1; n <= 8; ++n) options.box[n] = checks_[n]->Value() == 1;
    options.fromText = fromField_->Text();
    options.toText = toField_->Text();
    options.periodNames = periodNames_;
    options.periodLabels = periodLabels_;
    const controls::VoFGPrepovedi::CellArray cells = grid_->Cells();
    for (int r = 0; r < controls::VoFGPrepovedi::kRows; ++r)
        for (int c = 0; c < controls::VoFGPrepovedi::kCols; ++c) options.cells[r][c] = cells[r][c];
    // The callback holds a pointer to this window, so the options must not be used after the
    // window is gone.
    options.progress = [this](int value, int total) { showProgress(value, total); };
    return options;
}

bool FIzpisUrnikovNastavitve::RefuseUnload() {
    // Leaving the page is not refused; the object list is closed on the way out and opened again
    // by the next PrikaziForm.
    core::CloseRecordset(objectList_);
    return false;
}

// --- The printout run --------------------------------------------------------------------------

void FIzpisUrnikovNastavitve::ButtonClick(int type, bool& cancel) {
    cancel = false;
    switch (type) {
        case core::kBtnNotPrinted:
            SelectUnprinted();
            cancel = true;
            break;
        case core::kBtnFindPassThrough:
            chooser_->Find(QStringLiteral("Student"), true);
            cancel = true;
            break;
        case core::kBtnSelectivePrint:
            SelectPrinter();
            ShowPrinterName();
            cancel = true;
            break;
        default:
            // The cancel value set by the run matters only inside it, since it is overwritten
            // right after.
            runPrintout(type, cancel);
            // The key comes up again once the run is over, printed or not: the next press
            // runs the printout again instead of only releasing the key.
            cancel = true;
            break;
    }
    core::SetBusy(false);
}

void FIzpisUrnikovNastavitve::runPrintout(int type, bool& cancel) {
    // Esc stops a print from here on.
    if (type == core::kBtnPrint) watchPrintRun();
    ChosenIds ids;
    // The file is asked for only once there is something to export, and a refusal at either step
    // ends the run before anything is built.
    if (!GetChosenObjects(ids) || (type == core::kBtnHtml && !ChooseExportFile())) {
        cancel = true;
        return;
    }
    int slot = 0;
    BuildPrintout(slot, ids, cancel);
    if (cancel) return;
    if (type == core::kBtnHtml) {
        // For the export, box 5 decides whether unit and student names are written.
        const bool unitAndStudentName = checks_[5]->Value() == 1;
        shell::settle(
            [&](bool) {
                return HtmlReportUrniki(connection(), pageId_, unitAndStudentName, exportFileName_);
            },
            core::CommandId::Html);
        return;
    }
    // Printing starts only if the preview answers true, and lessons are marked only if both steps
    // do. The HTML branch has returned by now, so an export marks nothing.
    const bool printed = preview(slot) && print();
    // A job the planner cancelled or the printer refused has not printed the lessons.
    if (printed) OznaciNatisnjene(connection(), pageId_, ids);
}

void FIzpisUrnikovNastavitve::SelectUnprinted() {
    db::Recordset rs;
    OpenUnprintedObjects(connection(), rs, pageId_);
    // The previous choice is dropped first, so the list ends up with the unprinted objects alone.
    // Rows without an id are passed over.
    chooser_->EmptyList(false);
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant id = rs.value(QStringLiteral("ID"));
        if (id.isNull()) continue;
        chooser_->AddItem(id.toInt());
    }
    core::CloseRecordset(rs);
}

bool FIzpisUrnikovNastavitve::GetChosenObjects(ChosenIds& ids) {
    ids = chooser_->GetListNum();
    // A single entry still counts as nothing chosen; a run needs at least two entries in the list.
    // Code that reads the ids must not take their count for the number of objects.
    if (ids.size() <= 1) {
        core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(kNothingChosen));
        return false;
    }
    return true;
}

bool FIzpisUrnikovNastavitve::ChooseExportFile() {
    const core::CurrentContext& c = core::current();
    gui::FileRequest request;
    request.folder = core::Settings().folders[kHtmlFolder];
    request.fileName =
        core::SafeFileName("Index_" + ObjectListTitle(pageId_) + "_" + c.arrangementName + "_" +
                           c.timetableName + "_" + c.turnLabel + ".html");
    request.filter = shell::ui::QtFileFilter(QString::fromLatin1(kHtmlFilter));
    request.mustExist = false;
    std::optional<QString> chosen;
    // A failure inside the dialog is reported and ends the choice just as a cancel does. The
    // remembered folder and the export name are written only at the end, so they keep their old
    // values on every early return.
    if (!shell::reported([&] { chosen = shell::ui::ChooseFileToWrite(request); })) return false;
    if (!chosen) return false;
    if (chosen->trimmed().isEmpty()) {
        // A dialog that ended without a name: never fall back on an earlier file.
        core::ShowMessage(core::kMsgWarning, QStringLiteral("No file was chosen."));
        return false;
    }
    QString path = *chosen;
    // The ending is added only to a name without any extension: "plan" becomes "plan.html", while
    // "plan.htm" and "PLAN.HTML" stay as typed.
    if (!path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) &&
        std::filesystem::path(path.toStdString()).extension().empty())
        path += QStringLiteral(".html");
    const std::filesystem::path folder = std::filesystem::path(path.toStdString()).parent_path();
    QString folderText = QString::fromStdString(folder.string());
    // The folder is remembered with a closing slash, so "/out/plan.html" leaves "/out/"; a bare
    // file name leaves an empty folder.
    if (!folderText.isEmpty() && !folderText.endsWith('/')) folderText += '/';
    core::Settings().folders[kHtmlFolder] = folderText;
    exportFileName_ = path;
    return true;
}

void FIzpisUrnikovNastavitve::BuildPrintout(int& slot, const ChosenIds& ids, bool& cancel) {
    core::ScopedBusy busy;
    slot = 0;
    if (!IsReservationsPage(pageId_)) {
        core::ShowStatusText(QString::fromLatin1(kWaitText), false);
        // Free students and tabular pages use slot 1, the others slot 0. The caller passes the
        // same number to preview, so the two must agree.
        slot = (pageId_ == kPageFreeStudents || IsTabularPage(pageId_)) ? 1 : 0;
    }
    // Taken once before the build, so the builder works from fixed values and not from the live
    // controls.
    const PrintoutOptions options = Options();
    // The document refuses only where no "Include ..." box is ticked: the page names them.
    const core::Outcome built = shell::settle(
        [&](bool) {
            core::Outcome outcome = BuildPrintoutDocument(options, ids);
            const QString include = includeBoxesText(pageId_);
            if (outcome.kind == core::Outcome::Kind::Refused && !include.isEmpty())
                outcome.text = include;
            return outcome;
        },
        core::CommandId::ToPrinter);
    // A failure was told in its own window: the wait's word must not outlive the run.
    if (built.kind == core::Outcome::Kind::Failed) core::ClearStatusText();
    // Unchanged is the one outcome that lets the run go on to preview or export; a refusal or a
    // failure stops it here.
    cancel = built.kind != core::Outcome::Kind::Unchanged;
}

}  // namespace dd::printing
