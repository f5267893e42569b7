/*
 * Runs the calendar page: a year grid above, and below it the frames for the schedule, the
 * holidays or the changed days, chosen by pageMode_. Each list pairs a recordset with a table
 * view, and the recordset's current record is what the keys, the dialogs and the grid's highlight
 * go by. In schedule mode a change runs down a chain, from arrangement to timetable to validity
 * rows to a repaint. Three flags, binding_, suppressRepaint_ and reactToDayList_, keep changes
 * made by the code from setting off that chain again. After a dialog the affected list is read
 * again and the grid repainted.
 */
#include "calendar/ui/FKoledar.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

#include "calendar/CalendarLists.h"
#include "calendar/DateEntry.h"
#include "calendar/DayResolution.h"
#include "calendar/ui/FBrisiProsteDni.h"
#include "calendar/ui/FBrisiVeljavnost.h"
#include "calendar/ui/FBrisiVeljavnostBloka.h"
#include "calendar/ui/FDodajProsteDni.h"
#include "calendar/ui/FDodajVeljavnost.h"
#include "calendar/ui/FSpremeniDan.h"
#include "calendar/ui/YearCalendarView.h"
#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/RecordsetModel.h"
#include "controls/VoFrame.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/ModalDialog.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"

namespace dd::calendar::ui {
namespace {

constexpr int kFrameColour = 7;
constexpr int kListColour = 1;
constexpr int kRowTwips = 250;
constexpr int kButtonWidth = 1450;
constexpr int kButtonHeight = 570;
// Also serves as a mark: layOutLowerHalf measures a column against sample dates when its width
// equals this value, so a text column must not be given the same number.
constexpr int kDateColumnTwips = 1100;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

// Frames start hidden, and InitForm shows those of the chosen mode.
controls::VoFrame* LowerFrame(QWidget* parent, const char* name, const QString& caption) {
    auto* frame = new controls::VoFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameType(controls::VoFrame::kClassic);
    frame->setFrameColor(kFrameColour);
    frame->setCaption(caption);
    frame->hide();
    return frame;
}

// The command id decides what the key shows and which key code it answers to; the action is
// connected separately in the constructor.
controls::VoTipka* Key(QWidget* parent, const char* name, core::CommandId entry) {
    auto* key = new controls::VoTipka(parent);
    key->setObjectName(QString::fromLatin1(name));
    key->SetNormalButton(core::ToInt(entry));
    return key;
}

// The keys of a frame in a column at its right.
// The keys of a frame stand one above the other at its right edge, all as wide as the widest
// caption needs in its font (at least the layout's width).
void PlaceKeys(controls::VoFrame* frame, std::initializer_list<controls::VoTipka*> keys) {
    int width = gui::twipsToPixels(kButtonWidth);
    // From here the width is in pixels, while top stays in twips until it is placed.
    for (const controls::VoTipka* key : keys) width = std::max(width, key->WidthToShow());
    const int right = frame->width() - gui::twipsToPixels(120);
    int top = 510;
    for (controls::VoTipka* key : keys) {
        key->setGeometry(right - width, gui::twipsToPixels(top), width,
                         gui::twipsToPixels(kButtonHeight));
        // One key height plus a gap of 120 twips: the keys stand at 510, 1200 and 1890.
        top += kButtonHeight + 120;
    }
}

// Dates of the lists in the system's short date form.
class DateDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A value that does not convert to a valid date is tried as ISO text, such as "2024-03-05".
    // What is still no date, for example a holiday's reason, falls through to the normal display,
    // so one delegate can serve both text and date columns.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        QDate date = value.toDate();
        if (!date.isValid() && value.typeId() == QMetaType::QString)
            date = QDate::fromString(value.toString(), Qt::ISODate);
        return date.isValid() ? DateText(date) : QStyledItemDelegate::displayText(value, locale);
    }
};

}  // namespace

// The keys are created as children of the frames within the initialiser list. Members are
// initialised in the order of their declaration, so the frames must be declared before the key
// arrays.
FKoledar::FKoledar(QWidget* parent)
    : shell::ToolPage(parent, {.bar = false, .enterMovesOn = false}),
      view_(new YearCalendarView(connection(), this)),
      urnikiFrame_(LowerFrame(this, "UrnikiFrame", QStringLiteral("Time table selection"))),
      veljavnostFrame_(LowerFrame(this, "VeljavnostFrame", QStringLiteral("Schedule"))),
      prostiFrame_(LowerFrame(this, "ProstiFrame", QString())),
      spremembaDneFrame_(LowerFrame(this, "SpremembaDneFrame", QString())),
      gumbVeljavnost_{Key(veljavnostFrame_, "GumbVeljavnost0", core::CommandId::AddMarked),
                      Key(veljavnostFrame_, "GumbVeljavnost1", core::CommandId::DeleteMarked),
                      Key(veljavnostFrame_, "GumbVeljavnost2", core::CommandId::DeleteSelected)},
      gumbProsto_{Key(prostiFrame_, "GumbProsto0", core::CommandId::AddMarked),
                  Key(prostiFrame_, "GumbProsto1", core::CommandId::DeleteSelected)},
      gumbSpremeniDan_(Key(spremembaDneFrame_, "GumbSpremeniDan", core::CommandId::ChangeDay)) {
    setObjectName(core::window::kFKoledar);
    buildList(kArrangements, urnikiFrame_, "PredmetnikiDG", {{"IME", "Arrangements"}});
    buildList(kTimetables, urnikiFrame_, "UrnikiDG", {{"Ime", "Time tables"}});
    buildList(kValidity, veljavnostFrame_, "VeljavnostDG",
              {{"VELJA_OD", "Valid from"}, {"VELJA_DO", "Valid to"}});
    buildList(kHolidays, prostiFrame_, "ProstiDG",
              {{"RAZLOG", "Reason"}, {"DATUM_OD", "From"}, {"DATUM_DO", "To"}});
    buildList(kChangedDays, spremembaDneFrame_, "SprememenjeniDneviDg",
              {{"DATUM", "Date"}, {"NovDan", "New day"}});

    // Ties a key's Click to a member function without parameters; the signal's bool reference is
    // left untouched.
    const auto click = [this](controls::VoTipka* key, void (FKoledar::*action)()) {
        connect(key, &controls::VoTipka::Click, this, [this, action](bool&) { (this->*action)(); });
    };
    click(gumbVeljavnost_[0], &FKoledar::DodajVeljavnost);
    click(gumbVeljavnost_[1], &FKoledar::BrisiVeljavnostBloka);
    click(gumbVeljavnost_[2], &FKoledar::BrisiVeljavnost);
    click(gumbProsto_[0], &FKoledar::DodajProsteDni);
    click(gumbProsto_[1], &FKoledar::BrisiProsteDni);
    click(gumbSpremeniDan_, &FKoledar::SpremeniDan);

    // The view gets a function rather than fixed ids, so a call to it reads the records that are
    // current at that moment.
    view_->setHighlightSource([this] { return highlight(); });
    // The shown period moved, so the lists that depend on its first day are read again. Repainting
    // is held back because timetablesChanged would otherwise refill the grid from inside the
    // grid's own signal.
    connect(view_, &YearCalendarView::windowMoved, this, [this] {
        suppressRepaint_ = true;
        ReloadModeList();
        suppressRepaint_ = false;
    });
    // The key for deleting a marked interval depends on what the last painting found, so it is set
    // after a painting and not when the list changes. Outside schedule mode it is disabled.
    connect(view_, &YearCalendarView::painted, this, [this] {
        gumbVeljavnost_[1]->setEnabled(pageMode_ == core::page::kSchedule &&
                                       view_->calendar().scheduledDayShown);
    });
    connect(view_, &YearCalendarView::changedDaySelected, this,
            [this](const QDate& date) { moveChangedDaysTo(date); });
}

FKoledar::~FKoledar() = default;

// Sets up the view and model of one list without opening data. The pairs give a field name and its
// caption, and their order becomes the column order. Model and delegate are children of the view
// and are destroyed with it.
void FKoledar::buildList(ListIndex index, QWidget* frame, const char* name,
                         std::initializer_list<std::pair<const char*, const char*>> columns) {
    List& list = lists_[index];
    list.view = new QTableView(frame);
    list.view->setObjectName(QString::fromLatin1(name));
    list.model = new controls::RecordsetModel(list.view);
    int column = 0;
    for (const auto& [field, caption] : columns) {
        list.model->setField(column, QString::fromLatin1(field));
        list.model->setCaption(column, QString::fromLatin1(caption));
        ++column;
    }
    list.view->setModel(list.model);
    list.view->setItemDelegate(new DateDelegate(list.view));
    list.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    list.view->setSelectionMode(QAbstractItemView::SingleSelection);
    list.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.view->setTabKeyNavigation(false);
    list.view->verticalHeader()->setDefaultSectionSize(gui::twipsToPixels(kRowTwips));
    list.view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.view->verticalHeader()->setFixedWidth(gui::twipsToPixels(240));
    list.view->horizontalHeader()->setHighlightSections(false);
    list.view->setWordWrap(false);
    QPalette p = list.view->palette();
    p.setColor(QPalette::Base, controls::GetColour(kListColour));
    list.view->setPalette(p);
    // The selection model exists only after setModel, so this connection must come later. Setting
    // another model on the view would replace the selection model and lose the reaction.
    connect(list.view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, index](const QModelIndex& current, const QModelIndex&) {
                rowChanged(index, current.row());
            });
}

// Shows the list's recordset and puts the view on its current record; raises no reaction.
void FKoledar::bind(ListIndex index) {
    List& list = lists_[index];
    // Resetting the model and moving the selection can both emit currentRowChanged. While this
    // flag is set rowChanged returns at once, so callers of bind must start the follow-up
    // themselves.
    binding_ = true;
    list.model->setRecordset(&list.rs);
    const int row = list.model->currentRow();
    // A negative row means there is no current record, and then the view is left without a new
    // selection.
    if (row >= 0) {
        list.view->setCurrentIndex(list.model->index(row, 0));
        list.view->selectRow(row);
    }
    binding_ = false;
}

// Answers a row chosen in a view: moves the recordset to that row first, then lets the dependent
// parts react, as they read their data from the current record.
void FKoledar::rowChanged(ListIndex index, int row) {
    if (binding_) return;
    List& list = lists_[index];
    if (!list.rs.isOpen() || row < 0 || row >= list.rs.recordCount()) return;
    // View rows count from 0 and recordset positions from 1, so row 0 becomes position 1.
    list.rs.setAbsolutePosition(row + 1);
    switch (index) {
        case kArrangements:
            arrangementsChanged();
            break;
        case kTimetables:
            timetablesChanged();
            break;
        case kValidity:
        // No other list hangs on a validity row or a holiday; only the highlight in the grid
        // changes.
        case kHolidays:
            repaint();
            break;
        case kChangedDays:
            changedDaysChanged();
            break;
        default:
            break;
    }
}

// Returns -1 when there is no current record or its ID is null. Callers test for a negative value,
// so -1 is the page's mark for "nothing chosen".
int FKoledar::currentId(ListIndex index) const {
    const db::Recordset& rs = lists_[index].rs;
    if (!core::HasRecords(rs) || !rs.hasCurrentRow()) return -1;
    const QVariant id = rs.value("ID");
    return id.isNull() ? -1 : id.toInt();
}

// Without a current record the result is an invalid QDate, which callers can test with isValid.
QDate FKoledar::currentDate(ListIndex index, const char* field) const {
    const db::Recordset& rs = lists_[index].rs;
    if (!core::HasRecords(rs) || !rs.hasCurrentRow()) return {};
    return rs.value(QString::fromLatin1(field)).toDate();
}

QDate FKoledar::startdate() const {
    return view_->calendar().startdate;
}

QDate FKoledar::StopDate() const {
    return view_->calendar().StopDate;
}

CalendarHighlight FKoledar::highlight() const {
    CalendarHighlight h;
    // The page number is cast straight to CalendarMode, so the page ids and the values of that
    // enum must stay equal.
    h.mode = static_cast<CalendarMode>(pageMode_);
    h.validityId = currentId(kValidity);
    h.holidayId = currentId(kHolidays);
    h.changedDayId = currentId(kChangedDays);
    return h;
}

// Hides QWidget::repaint inside this class: a call here refills the year grid, and does nothing
// while suppressRepaint_ is set.
void FKoledar::repaint() {
    if (!suppressRepaint_) view_->NapolniKoledar();
}

void FKoledar::showPage(int pageId) {
    pageMode_ = pageId;
    hide();
    // InitForm clears suppressRepaint_ only at its end. If it breaks off earlier, step returns
    // false and the flag is cleared here; otherwise later choices in the lists would no longer
    // repaint the grid.
    if (!step([this] { InitForm(); })) suppressRepaint_ = false;
    show();
    raise();
    view_->KoledarFG()->setFocus(Qt::OtherFocusReason);
}

// Brings the page to a fresh state for pageMode_. Turns, school year and selection mode are set
// before the lists are opened, because the lists are read from the first day the calendar shows.
void FKoledar::InitForm() {
    reactToDayList_ = true;
    // Opening the lists runs through several reactions that would each refill the grid. They are
    // silenced until the single painting at the end.
    suppressRepaint_ = true;
    layOutLowerHalf();
    view_->setTurns(ReadTurnList(connection()));
    view_->ShowSchoolYearOfToday();
    view_->setSingleDaySelection(pageMode_ == core::page::kDayChange);
    for (controls::VoFrame* frame :
         {urnikiFrame_, veljavnostFrame_, prostiFrame_, spremembaDneFrame_})
        frame->hide();
    // Lists of the previous mode are closed and their views emptied, so no old current record can
    // feed the highlight.
    for (List& list : lists_) {
        list.rs.close();
        // The list's position in the array is its ListIndex: the distance from lists_ is 0 for the
        // first element and 1 for the second.
        bind(static_cast<ListIndex>(&list - lists_));
    }

    db::Connection& conn = connection();
    switch (pageMode_) {
        case core::page::kSchedule: {
            urnikiFrame_->show();
            veljavnostFrame_->show();
            db::Recordset& arrangements = lists_[kArrangements].rs;
            OpenArrangements(arrangements, conn);
            // The arrangement that is current in the program is looked up before binding, so that
            // the view opens on it.
            if (core::HasRecords(arrangements)) core::FindCurrentArrangement(arrangements);
            bind(kArrangements);
            // bind raises no reaction, so the chain down to timetables and validity rows is
            // started by hand.
            arrangementsChanged();
            break;
        }
        case core::page::kHolidays:
            prostiFrame_->show();
            ReloadModeList();
            break;
        case core::page::kDayChange:
            spremembaDneFrame_->show();
            ReloadModeList();
            break;
        default:
            break;
    }
    // Called directly and not through repaint, which is still suppressed at this point.
    view_->NapolniKoledar();
    suppressRepaint_ = false;
}

// Reads again what depends on the shown period. In schedule mode that is the validity list of the
// chosen timetable; arrangements and timetables stay open as they are. The other two modes reopen
// their one list and leave the painting to the caller.
void FKoledar::ReloadModeList() {
    db::Connection& conn = connection();
    const QDate first = view_->calendar().FirstShownDay();
    switch (pageMode_) {
        case core::page::kSchedule:
            timetablesChanged();
            break;
        case core::page::kHolidays:
            OpenHolidays(lists_[kHolidays].rs, conn, first);
            bind(kHolidays);
            break;
        case core::page::kDayChange:
            OpenChangedDays(lists_[kChangedDays].rs, conn, first);
            bind(kChangedDays);
            break;
        default:
            break;
    }
}

// Second link of the chain: opens the timetables of the chosen arrangement and passes on to
// timetablesChanged. The key for adding an interval is enabled only when there is a timetable to
// schedule.
void FKoledar::arrangementsChanged() {
    const int arrangementId = currentId(kArrangements);
    if (arrangementId < 0) {
        gumbVeljavnost_[0]->setEnabled(false);
        timetablesChanged();
        return;
    }
    db::Recordset& timetables = lists_[kTimetables].rs;
    OpenTimetables(timetables, connection(), arrangementId);
    const bool any = core::HasRecords(timetables);
    // Stays on the program's current timetable if this arrangement contains it, else goes to the
    // first. This must happen before timetablesChanged, which replaces the program's current
    // timetable with the chosen one.
    if (any && !timetables.find(db::Criteria::eq("ID", core::current().timetableId)))
        timetables.moveFirst();
    gumbVeljavnost_[0]->setEnabled(any);
    bind(kTimetables);
    timetablesChanged();
}

void FKoledar::timetablesChanged() {
    db::Recordset& validity = lists_[kValidity].rs;
    const int timetableId = currentId(kTimetables);
    if (timetableId < 0) {
        gumbVeljavnost_[2]->setEnabled(false);
        // Opens the list for -1, the value currentId gives for "no timetable", so that the rows of
        // an earlier timetable do not stay in view.
        OpenValidities(validity, connection(), -1);
        bind(kValidity);
        repaint();
        return;
    }
    // The chosen timetable and its arrangement become the program's current ones.
    core::SelectArrangement(lists_[kArrangements].rs);
    // The dialogs for adding and deleting an interval take the timetable's name, and the adding
    // one also its id, from core::current(), so this selection decides what they work on.
    core::SelectTimetable(lists_[kTimetables].rs);
    OpenValidities(validity, connection(), timetableId);
    bind(kValidity);
    // Deleting a selected row needs at least one row in the freshly read list.
    gumbVeljavnost_[2]->setEnabled(core::HasRecords(validity));
    repaint();
}

// Follows a row chosen in the list of changed days: the grid marks the date and moves to it. An
// invalid date still reaches RepaintChangedDays, but there is no day to show.
void FKoledar::changedDaysChanged() {
    if (!reactToDayList_) return;
    const QDate date = currentDate(kChangedDays, "DATUM");
    view_->RepaintChangedDays(date);
    if (date.isValid()) view_->ShowCurrentDay(date);
}

// The grid chose a changed day: the list follows without its own reaction.
void FKoledar::moveChangedDaysTo(const QDate& date) {
    List& list = lists_[kChangedDays];
    if (!core::HasRecords(list.rs)) return;
    // The list already stands on this date, so there is nothing to move. This also ends the round
    // trip when the choice began in the list.
    if (list.rs.hasCurrentRow() && list.rs.value("DATUM").toDate() == date) return;
    const db::Criteria atDate = db::Criteria::eq("DATUM", date);
    // A miss is tried once more from the first record, so the result does not depend on where the
    // list stood. If that misses too, the view is not rebound.
    if (!list.rs.find(atDate)) {
        list.rs.moveFirst();
        if (!list.rs.find(atDate)) return;
    }
    // bind already silences rowChanged; this flag also stops changedDaysChanged itself, which
    // would send the date back to the grid it came from.
    reactToDayList_ = false;
    bind(kChangedDays);
    reactToDayList_ = true;
}

// The marked range has served as the dialog's starting dates and is collapsed afterwards, whether
// the dialog was confirmed or cancelled.
void FKoledar::afterDialog() {
    view_->CollapseSelection();
}

void FKoledar::DodajVeljavnost() {
    // The key's enabled state carries the precondition that a timetable is chosen, so it is tested
    // here as well as by the key.
    if (!gumbVeljavnost_[0]->Enabled()) return;
    const core::CurrentContext& context = core::current();
    FDodajVeljavnost dialog(connection(), context.timetableId, context.timetableName, startdate(),
                            StopDate(), core::Project().singleTurn);
    dialog.exec();
    afterDialog();
    // Reads the validity rows again and repaints the grid. The result of exec is not examined, so
    // a cancelled dialog takes the same path.
    timetablesChanged();
    view_->KoledarFG()->setFocus();
}

void FKoledar::BrisiVeljavnostBloka() {
    if (!gumbVeljavnost_[1]->Enabled()) return;
    // Unlike the other two schedule dialogs this one gets no timetable, only the marked dates and
    // the turn list, as it works across timetables.
    FBrisiVeljavnostBloka dialog(connection(), startdate(), StopDate(), view_->turns());
    dialog.exec();
    afterDialog();
    timetablesChanged();
    view_->KoledarFG()->setFocus();
}

void FKoledar::BrisiVeljavnost() {
    // Both the key and a current row are required, since the row's id and dates are handed to the
    // dialog.
    if (!gumbVeljavnost_[2]->Enabled() || currentId(kValidity) < 0) return;
    FBrisiVeljavnost dialog(connection(), currentId(kValidity), core::current().timetableName,
                            currentDate(kValidity, "VELJA_OD"), currentDate(kValidity, "VELJA_DO"));
    dialog.exec();
    afterDialog();
    timetablesChanged();
    view_->KoledarFG()->setFocus();
}

// Works on the marked dates and needs no current row, so there is no test before the dialog opens.
void FKoledar::DodajProsteDni() {
    FDodajProsteDni dialog(connection(), startdate(), StopDate());
    dialog.exec();
    afterListDialog(kHolidays);
}

void FKoledar::BrisiProsteDni() {
    const int holidayId = currentId(kHolidays);
    // Without a current holiday no dialog opens and the focus merely returns to the grid.
    if (holidayId >= 0) {
        FBrisiProsteDni dialog(
            connection(), holidayId, lists_[kHolidays].rs.value("RAZLOG").toString(),
            currentDate(kHolidays, "DATUM_OD"), currentDate(kHolidays, "DATUM_DO"));
        dialog.exec();
        afterListDialog(kHolidays);
        return;
    }
    view_->KoledarFG()->setFocus();
}

void FKoledar::SpremeniDan() {
    // One date is enough: InitForm switches the grid to single-day selection for this page.
    FSpremeniDan dialog(connection(), startdate());
    dialog.exec();
    afterListDialog(kChangedDays);
}

// After a dialog of the holidays or the changed days: its list read again, the year painted.
void FKoledar::afterListDialog(ListIndex index) {
    afterDialog();
    // Reading again may leave the recordset on another record, so bind follows to bring the view
    // in line with it.
    shell::reported([&] { core::RequeryAtKey(lists_[index].rs, QString()); });
    bind(index);
    view_->NapolniKoledar();
    view_->KoledarFG()->setFocus();
}

// Places everything below the grid from the page's present size. The view is laid out first, as
// its frame height fixes where the lower frames begin. Runs from InitForm and on every resize, so
// it must give the same result when repeated.
void FKoledar::layOutLowerHalf() {
    const int pageWidth = gui::pixelsToTwips(width());
    const int pageHeight = gui::pixelsToTwips(height());
    view_->LayOut(pageWidth);
    view_->setGeometry(0, 0, width(), view_->height());
    const int h = view_->calendarFrameHeight();
    const int top = h + 180;
    // Takes the height left under the grid, but at least 3000 twips: 9000 less 5000 and 240 gives
    // 3760, while a grid of 6000 would leave 2760 and is raised to 3000.
    const int frameHeight = std::max(pageHeight - h - 240, 3000);
    Place(urnikiFrame_, 0, top, 6960, frameHeight);
    Place(lists_[kArrangements].view, 120, 510, 3300, 2125);
    Place(lists_[kTimetables].view, 3540, 510, 3300, 2125);
    // The frames keep on the right the margin of every page.
    const int right = pageWidth - shell::ui::kFirstColumnX;
    // The schedule frame starts right of the selection frame and fills the page to the margin,
    // with a minimum of 4500 twips; a right edge at 11000 leaves 3920 and so gives 4500.
    Place(veljavnostFrame_, 7080, top, std::max(right - 7080, 4500), frameHeight);
    Place(lists_[kValidity].view, 120, 510, 2600, 2125);
    Place(prostiFrame_, 0, top, right, frameHeight);
    Place(lists_[kHolidays].view, 120, 510, 6600, 2125);
    Place(spremembaDneFrame_, 0, top, right, frameHeight);
    Place(lists_[kChangedDays].view, 120, 510, 2750, 2125);
    // Keys are aligned to the right edge of their frame, so the frames must have their final width
    // before this.
    PlaceKeys(veljavnostFrame_, {gumbVeljavnost_[0], gumbVeljavnost_[1], gumbVeljavnost_[2]});
    PlaceKeys(prostiFrame_, {gumbProsto_[0], gumbProsto_[1]});
    PlaceKeys(spremembaDneFrame_, {gumbSpremeniDan_});

    // Date columns as wide as the longest date of the system's short form needs; a list
    // grows to the right as far as its columns need.
    QStringList dates;
    // Day 28 exists in every month and has two digits; going through twelve months also covers
    // date forms that spell out the month.
    for (int month = 1; month <= 12; ++month) dates << DateText(QDate(2000, month, 28));
    const auto widths = [&dates](QTableView* v, std::initializer_list<int> twips) {
        int c = 0;
        int total = 0;
        for (int w : twips) {
            // Only columns marked with the date width are measured against the sample dates; the
            // others pass an empty list.
            const QStringList texts = w == kDateColumnTwips ? dates : QStringList();
            const int pixels = controls::FittedColumnWidth(v, c, texts, gui::twipsToPixels(w));
            v->setColumnWidth(c++, pixels);
            total += pixels;
        }
        // Adds the row header, both frame edges and room for a vertical scroll bar, whether or not
        // one is showing, so that its appearance does not cover the last column.
        const int needed = total + v->verticalHeader()->width() + 2 * v->frameWidth() +
                           v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
        // Only ever widens. Place has just reset the view to its layout width, so repeated layouts
        // do not add up.
        if (v->width() < needed) v->resize(needed, v->height());
    };
    widths(lists_[kArrangements].view, {2700});
    widths(lists_[kTimetables].view, {2700});
    widths(lists_[kValidity].view, {kDateColumnTwips, kDateColumnTwips});
    widths(lists_[kHolidays].view, {2700, kDateColumnTwips, kDateColumnTwips});
    widths(lists_[kChangedDays].view, {kDateColumnTwips, kDateColumnTwips});
}

// The base class handles the new size first, then the frames, lists and keys are placed again.
void FKoledar::resizeEvent(QResizeEvent* event) {
    shell::ToolPage::resizeEvent(event);
    layOutLowerHalf();
}

// The keys of the page shown; a key press equal to an enabled one's key code presses it.
std::vector<controls::VoTipka*> FKoledar::keyButtons() const {
    // Limiting the answer to the current mode keeps a key press from reaching keys in the hidden
    // frames of the other modes.
    switch (pageMode_) {
        case core::page::kSchedule:
            return {gumbVeljavnost_[0], gumbVeljavnost_[1], gumbVeljavnost_[2]};
        case core::page::kHolidays:
            return {gumbProsto_[0], gumbProsto_[1]};
        case core::page::kDayChange:
            return {gumbSpremeniDan_};
        default:
            break;
    }
    return {};
}

bool FKoledar::RefuseUnload() {
    for (List& list : lists_) {
        // The model lets go of the recordset before it is closed, so the view cannot ask for rows
        // of a closed one.
        list.model->setRecordset(nullptr);
        list.rs.close();
    }
    // False means the page does not object to being unloaded. InitForm opens the needed lists
    // again when the page is next shown.
    return false;
}

// Registers a factory under the window name that the constructor also sets as object name; the
// page itself is built only when the factory is called, and belongs to the parent passed in.
void RegisterCalendarPage() {
    shell::RegisterPageWindow(core::window::kFKoledar,
                              [](QWidget* parent) { return new FKoledar(parent); });
}

}  // namespace dd::calendar::ui
