/*
 * Paints the planner page and passes the user's moves to SubstitutionPlanner, which holds the
 * selection and the data; the grids are only a picture of it. A date change resolves the day and
 * refreshes the units, and from there each painter calls the next one down: units, periods, then
 * lessons, candidates and rooms. A move in a grid enters through currentCellChanged, asks the
 * planner first and repaints only what hangs on that choice. The flag painting_ keeps the
 * painters' own cell changes from coming back as user moves. The planner is made at the first
 * showing, so the handlers and the store check for it before they use it.
 */
#include "substitutions/ui/FSestavljanjeSuplenc.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <algorithm>

#include "controls/Appearance.h"
#include "controls/VoFrame.h"
#include "controls/VoKoledar.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/WorkingDates.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"
#include "substitutions/SubstitutionPlanner.h"
#include "substitutions/ui/DayPanel.h"

namespace dd::substitutions::ui {
namespace {

// Sizes here are in twips and are turned into pixels only where a widget gets them. A grid of 6480
// holds 27 rows of 240, so the header and the sixteen periods (17 * 240 = 4080) fit without
// scrolling.
constexpr int kFrameColour = 7;
constexpr int kGroupFont = 4;
constexpr int kFrameHeight = 7640;
constexpr int kTop = 120;
constexpr int kGap = 120;  // between the calendar and the frame, and between the groups
constexpr int kGridTop = 280;
constexpr int kGridHeight = 6480;
constexpr int kRowTwips = 240;
const QColor kRed(224, 80, 80);
const QColor kSoftGreen(96, 208, 96);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kPink(244, 168, 170);
const QColor kLightGreen(176, 255, 176);
const QColor kGrey(85, 85, 85);
const QColor kFocusBlue(74, 115, 159);

// The neutral marker colour. It is read from the palette at each call, unlike the fixed colours
// above, so a repaint follows a change of palette.
QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// Mark::None leaves the switch and takes the neutral colour, so a row without a mark looks like
// the plain marker column.
QColor MarkColour(Mark mark) {
    switch (mark) {
        case Mark::Red:
            return kRed;
        case Mark::Green:
            return kGreen;
        case Mark::None:
            break;
    }
    return ButtonFace();
}

// Makes the common two-column grid: column 0 for the marker, column 1 for the text. The painters,
// setRow and eventFilter count on these two positions.
QTableWidget* Grid(QWidget* parent, const char* name, int markerTwips, int textTwips,
                   const QString& header) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumnCount(2);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(gui::twipsToPixels(kRowTwips));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The marker column holds no caption: it keeps its narrow width, not a header's least.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->setColumnWidth(0, gui::twipsToPixels(markerTwips));
    grid->setColumnWidth(1, gui::twipsToPixels(textTwips));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the grid for the next control instead of walking through its cells.
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    // An empty header item is needed: without one QTableWidget writes the column's number, here
    // "1", as its caption.
    grid->setHorizontalHeaderItem(0, new QTableWidgetItem);
    auto* item = new QTableWidgetItem(header);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setTextAlignment(Qt::AlignCenter);
    grid->setHorizontalHeaderItem(1, item);
    return grid;
}

// Puts a new item into the cell; the grid owns it and deletes the one that stood there, so no
// pointer to an item may be kept across a call. An invalid background leaves the cell in the
// grid's own colour.
void SetCell(QTableWidget* grid, int row, int column, const QString& text,
             const QColor& background = QColor(), bool bold = false) {
    auto* item = new QTableWidgetItem(text);
    if (background.isValid()) item->setBackground(background);
    if (bold) {
        // The grid's own face, as its columns are measured in.
        QFont f = grid->font();
        f.setBold(true);
        item->setFont(f);
    }
    grid->setItem(row, column, item);
}

// A list grid: row 0 holds the fixed first entry ("free", "engag.", "no room").
void FillList(QTableWidget* grid, const QString& first, const QStringList& texts) {
    // Going through zero rows drops the old items with their colours, and the current cell with
    // them. Callers therefore set the markers and the chosen row again afterwards. Entry k of the
    // texts stands in row k + 1: with three candidates the grid has four rows, and the second
    // candidate (k = 1) is in row 2.
    grid->setRowCount(0);
    grid->setRowCount(int(texts.size()) + 1);
    SetCell(grid, 0, 0, {}, ButtonFace());
    SetCell(grid, 0, 1, first, QColor(), true);
    for (int k = 0; k < texts.size(); ++k) {
        SetCell(grid, k + 1, 0, {}, ButtonFace());
        SetCell(grid, k + 1, 1, texts[k]);
    }
}

// Colours the marker of one row. A row outside the grid, such as -1, is passed over, so callers
// may hand on a row that marks nothing without testing it.
void Mark0(QTableWidget* grid, int row, const QColor& colour) {
    if (row >= 0 && row < grid->rowCount() && grid->item(row, 0))
        grid->item(row, 0)->setBackground(colour);
}

}  // namespace

void RegisterSubstitutionPlannerPage() {
    shell::RegisterPageWindow(core::window::kFSestavljanjeSuplenc,
                              [](QWidget* parent) { return new FSestavljanjeSuplenc(parent); });
}

// Members are initialised in the order the class declares them, whatever the order here. The
// frames must stay declared before the grids, which take them as parents. No query runs here: the
// planner waits for showPage.
FSestavljanjeSuplenc::FSestavljanjeSuplenc(QWidget* parent)
    : shell::ToolPage(parent, {.bar = true, .enterMovesOn = true}),
      kol_(new controls::VoKoledar(this)),
      informacijaL_(MakeInformationLabel(this)),
      frame_(new controls::VoFrame(this)),
      oddelekFrame_(new controls::VoFrame(frame_)),
      uciteljFrame_(new controls::VoFrame(frame_)),
      prostorFrame_(new controls::VoFrame(frame_)),
      oddelkiFG_(Grid(oddelekFrame_, "OddelkiFG", 150, 1000, QStringLiteral("Label"))),
      oddUreFg_(Grid(oddelekFrame_, "OddUreFg", 250, 1000, QStringLiteral("T.tab"))),
      preSkuFG_(Grid(oddelekFrame_, "PreSkuFG", 150, 1000, QStringLiteral("Subject"))),
      uciteljiFG_(Grid(uciteljFrame_, "UciteljiFG", 150, 1000, QStringLiteral("Label"))),
      uciteljUreFG_(Grid(uciteljFrame_, "UciteljUreFG", 250, 1000, QStringLiteral("T.tab"))),
      predmetiUciteljaFG_(
          Grid(uciteljFrame_, "PredmetiUciteljaFG", 150, 1000, QStringLiteral("Subject"))),
      tockeFG_(new QTableWidget(uciteljFrame_)),
      prostoriFG_(Grid(prostorFrame_, "ProstoriFG", 150, 850, QStringLiteral("Label"))) {
    setObjectName(core::window::kFSestavljanjeSuplenc);
    build();
}

// Defined here and not in the header, where SubstitutionPlanner is only declared: unique_ptr needs
// the complete type to delete it.
FSestavljanjeSuplenc::~FSestavljanjeSuplenc() = default;

// Does the work needed once per window: names, captions, fixed rows and connections. Positions are
// left to layOut, which runs at every showing.
void FSestavljanjeSuplenc::build() {
    kol_->setObjectName(QStringLiteral("Kol"));
    frame_->setObjectName(QStringLiteral("Frame"));
    frame_->setFrameColor(kFrameColour);
    const std::pair<controls::VoFrame*, const char*> groups[] = {
        {oddelekFrame_, "Unit"}, {uciteljFrame_, "Teacher"}, {prostorFrame_, "Room"}};
    for (const auto& [group, caption] : groups) {
        group->setFrameType(controls::VoFrame::kClassic);
        group->setFont(controls::FontOfType(kGroupFont));
        group->setCaption(QString::fromLatin1(caption));
    }
    oddelekFrame_->setObjectName(QStringLiteral("OddelekFrame"));
    uciteljFrame_->setObjectName(QStringLiteral("UciteljFrame"));
    prostorFrame_->setObjectName(QStringLiteral("ProstorFrame"));
    // The two day grids get all their items now and keep them. showPeriods, ShowCandidateDetails
    // and fitColumns write into these items without a null check, so the rows must never be
    // cleared as the list grids are. The row number is the period number, counted from 0.
    for (QTableWidget* grid : {oddUreFg_, uciteljUreFG_}) {
        grid->setRowCount(kPeriodCount);
        for (int p = 0; p < kPeriodCount; ++p) {
            SetCell(grid, p, 0, QString::number(p), ButtonFace());
            grid->item(p, 0)->setTextAlignment(Qt::AlignCenter);
            SetCell(grid, p, 1, {});
        }
    }
    tockeFG_->setObjectName(QStringLiteral("TockeFG"));
    tockeFG_->setColumnCount(1);
    tockeFG_->setRowCount(4);
    tockeFG_->horizontalHeader()->hide();
    tockeFG_->verticalHeader()->hide();
    tockeFG_->verticalHeader()->setDefaultSectionSize(gui::twipsToPixels(kRowTwips));
    tockeFG_->setColumnWidth(0, gui::twipsToPixels(1200));
    // The legend is only read: it takes no focus, so keyboard moves between the controls pass over
    // it.
    tockeFG_->setFocusPolicy(Qt::NoFocus);
    tockeFG_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tockeFG_->setSelectionMode(QAbstractItemView::NoSelection);
    // The order of these lines is the order of Legend::colours. The last caption is only a start
    // value; ShowCandidateDetails replaces it for each candidate.
    const char* legend[] = {"Teaches unit", "Teaches subj.", "Elsewhere", "Occupied"};
    for (int r = 0; r < 4; ++r) {
        SetCell(tockeFG_, r, 0, QString::fromLatin1(legend[r]));
        tockeFG_->item(r, 0)->setTextAlignment(Qt::AlignCenter);
    }
    for (QTableWidget* grid : {oddelkiFG_, oddUreFg_, preSkuFG_, uciteljiFG_, uciteljUreFG_,
                               predmetiUciteljaFG_, prostoriFG_})
        grid->installEventFilter(this);
    for (QTableWidget* grid : {oddUreFg_, preSkuFG_}) keepHighlightOnCurrentRow(grid);

    connect(kol_, &controls::VoKoledar::DateChanged, this, &FSestavljanjeSuplenc::dateChanged);
    // The signal also carries the column and the former cell, but only the new row matters. A row
    // below 0 comes when a grid loses its rows, and the planner's own row needs no new query.
    connect(oddelkiFG_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (painting_ || !planner_ || row < 0 || row == planner_->SelectedUnitRow()) return;
        step([this, row] {
            planner_->SelectUnit(row);
            showPeriods();
        });
    });
    connect(oddUreFg_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (painting_ || !planner_ || row < 0) return;
        step([this, row] {
            // The planner may settle on another row than the one asked for, so both branches end
            // by setting the grid to SelectedPeriod: showPeriods does it while repainting, the
            // other branch directly. A refused move thus costs no repaint.
            if (planner_->MoveToPeriod(row))
                showPeriods();
            else
                setRow(oddUreFg_, planner_->SelectedPeriod());
        });
    });
    connect(preSkuFG_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (painting_ || !planner_ || row < 0) return;
        step([this, row] {
            // The period stays the same here, so only the lessons, the candidates and the rooms
            // are painted again, not the periods.
            if (planner_->MoveToLesson(row)) {
                showLessons();
                showCandidates();
                showRooms();
            } else {
                setRow(preSkuFG_, planner_->SelectedLesson());
            }
        });
    });
    // A new candidate changes the day, subjects and legend beside the list. The list itself is not
    // filled again, so the row under the cursor stays put, and the rooms are left as they are.
    connect(uciteljiFG_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (painting_ || !planner_ || row < 0 || row == planner_->CandidateRowChosen()) return;
        step([this, row] {
            planner_->ChooseCandidate(row);
            ShowCandidateDetails();
        });
    });
}

// Sets every position from the constants again, which also undoes the widening of an earlier
// showing. fitColumns must come last, because it measures the placed grids and widens from there.
void FSestavljanjeSuplenc::layOut() {
    const int calendarWidth = controls::VoKoledar::kWidthTwips;
    PlaceTwips(kol_, 0, kTop, calendarWidth, controls::VoKoledar::kHeightTwips);
    const int frameLeft = calendarWidth + kGap;
    // The frame keeps on the right the margin of every page, so its light border stands on
    // the page.
    const int frameRight = gui::pixelsToTwips(width()) - shell::ui::kFirstColumnX;
    // The least width of 11000 holds the three groups: the units end at 120 + 4280 = 4400, the
    // teachers at 4520 + 4620 = 9140 and the rooms at 9260 + 1390 = 10650, which leaves 350 at the
    // right. A change to a group's width must be checked against it.
    PlaceTwips(frame_, frameLeft, kTop, std::max(11000, frameRight - frameLeft), kFrameHeight);
    const int labelTop = kTop + controls::VoKoledar::kHeightTwips + kGap;
    // The label fills the space under the calendar and ends level with the frame's foot, at 120 +
    // 7640 = 7760.
    PlaceTwips(informacijaL_, 0, labelTop, calendarWidth, kTop + kFrameHeight - labelTop);
    // The three groups side by side in the frame, a gap before each.
    const int groupTop = 400;
    // 280 + 6480 + 150 = 6910, so a group placed at 400 ends at 7310, inside the frame's 7640.
    const int groupHeight = kGridTop + kGridHeight + 150;
    // The sums repeat the places of the grids inside the group, margins included. A grid that gets
    // wider or moves below must be changed here too, or it runs out of its group.
    const int unitWidth = 120 + 1450 + 30 + 1280 + 1280 + 120;
    const int teacherWidth = 120 + 1450 + 80 + 1280 + 120 + 1450 + 120;
    const int unitLeft = kGap;
    const int teacherLeft = unitLeft + unitWidth + kGap;
    const int roomLeft = teacherLeft + teacherWidth + kGap;
    PlaceTwips(oddelekFrame_, unitLeft, groupTop, unitWidth, groupHeight);
    PlaceTwips(uciteljFrame_, teacherLeft, groupTop, teacherWidth, groupHeight);
    PlaceTwips(prostorFrame_, roomLeft, groupTop, 1390, groupHeight);
    PlaceTwips(oddelkiFG_, 120, kGridTop, 1450, kGridHeight);
    PlaceTwips(oddUreFg_, 120 + 1450 + 30, kGridTop, 1280, kGridHeight);
    PlaceTwips(preSkuFG_, 120 + 1450 + 30 + 1280, kGridTop, 1280, kGridHeight);
    PlaceTwips(uciteljiFG_, 120, kGridTop, 1450, kGridHeight);
    PlaceTwips(uciteljUreFG_, 120 + 1450 + 80, kGridTop, 1280, kGridHeight);
    PlaceTwips(predmetiUciteljaFG_, 120 + 1450 + 80 + 1280 + 120, kGridTop, 1450, 3000);
    // Four rows and 60 for the border make 1020, so the legend starts at 280 + 6480 - 1020 = 5740
    // and ends level with the lists beside it. The subjects above it end at 3280.
    const int legendHeight = 4 * kRowTwips + 60;
    PlaceTwips(tockeFG_, 120 + 1450 + 80 + 1280 + 120, kGridTop + kGridHeight - legendHeight, 1280,
               legendHeight);
    PlaceTwips(prostoriFG_, 120, kGridTop, 1150, kGridHeight);
    fitColumns();
}

// The twips of the columns were made for a smaller font: the period numbers take from the
// lessons' column what they need, and the lessons' column takes the rest of the grid inside
// its border (its twips, rounded apart from the grid's, would overflow it by a pixel and
// bring a scroll bar over nothing; the sixteen periods never need one up and down). The room
// list widens, with its group, as far as its "no room" and its caption need beside the
// scroll bar that a school's rooms bring.
void FSestavljanjeSuplenc::fitColumns() {
    for (QTableWidget* grid : {oddUreFg_, uciteljUreFG_}) {
        // The numbers in the grid's face as the page has it now, as their column is measured.
        QStringList numbers;
        for (int p = 0; p < kPeriodCount; ++p) {
            grid->item(p, 0)->setFont(grid->font());
            numbers << grid->item(p, 0)->text();
        }
        const int fitted = controls::FittedColumnWidth(grid, 0, numbers, gui::twipsToPixels(250));
        grid->setColumnWidth(0, fitted);
        grid->setColumnWidth(1, grid->width() - 2 * grid->frameWidth() - fitted);
    }
    const int text = gui::twipsToPixels(850);
    const int fitted =
        controls::FittedColumnWidth(prostoriFG_, 1, {QStringLiteral("no room")}, text);
    prostoriFG_->setColumnWidth(1, fitted);
    // Zero when the room list is already wide enough. Grid and group grow by the same amount,
    // which keeps the margin between them.
    const int extra =
        std::max(0, controls::TableWidthBesideScrollBar(prostoriFG_) - prostoriFG_->width());
    prostoriFG_->resize(prostoriFG_->width() + extra, prostoriFG_->height());
    prostorFrame_->resize(prostorFrame_->width() + extra, prostorFrame_->height());
    fitLegend();
}

// The legend of the criteria shows its four lines whole, each of its captions included, and
// keeps its foot where it stood; the teacher's group, and the room group beside it, widen as
// far as it needs.
void FSestavljanjeSuplenc::fitLegend() {
    QStringList captions;
    for (int r = 0; r < tockeFG_->rowCount(); ++r) captions << tockeFG_->item(r, 0)->text();
    // The last row's caption changes with the candidate, so its captions are measured here
    // whichever one stands in the grid now. The column then need not change when another candidate
    // is chosen.
    captions << QStringLiteral("Occupied") << QStringLiteral("Released")
             << QStringLiteral("Replacing");
    const int column = controls::FittedColumnWidth(tockeFG_, 0, captions, gui::twipsToPixels(1200));
    tockeFG_->setColumnWidth(0, column);
    const int row = std::max(gui::twipsToPixels(kRowTwips), tockeFG_->fontMetrics().height() + 2);
    // Lets the row take the height just worked out even where the style's least height is larger.
    tockeFG_->verticalHeader()->setMinimumSectionSize(1);
    tockeFG_->verticalHeader()->setDefaultSectionSize(row);
    for (int r = 0; r < tockeFG_->rowCount(); ++r) tockeFG_->setRowHeight(r, row);
    const int frame = 2 * tockeFG_->frameWidth();
    const QRect placed = tockeFG_->geometry();
    // QRect::bottom() is the last pixel inside, so the foot is bottom() + 1. With rows of 16 and a
    // border of 1 on each side the height is 4 * 16 + 2 = 66; a foot at 450 puts the top at 384.
    const QRect fitted(placed.left(), placed.bottom() + 1 - (4 * row + frame), column + frame,
                       4 * row + frame);
    tockeFG_->setGeometry(fitted);
    // The place up to which the legend may reach, leaving the group's right margin of 120 twips.
    // If that is pixel 300 and the legend ends at 320, the group widens by 20 and the room group
    // moves right by 20. A legend that fits changes nothing.
    const int room = uciteljFrame_->width() - gui::twipsToPixels(120);
    const int extra = fitted.right() + 1 - room;
    if (extra <= 0) return;
    uciteljFrame_->resize(uciteljFrame_->width() + extra, uciteljFrame_->height());
    prostorFrame_->move(prostorFrame_->x() + extra, prostorFrame_->y());
}

// The page is hidden while it is placed and filled. The planner is made before the calendar gets
// its date, because dateChanged without a planner stores the date and does no more.
void FSestavljanjeSuplenc::showPage(int) {
    hide();
    layOut();
    attachBar(frame_, {core::CommandId::AddNewIns});
    // If the planner's constructor throws, planner_ stays null: the grid handlers and the store
    // then do nothing, and the next showing tries again.
    shell::reported([&] {
        // The teachers and the prepared statements live as long as the window.
        if (!planner_) planner_ = std::make_unique<SubstitutionPlanner>(connection());
    });
    WorkingDate();
    kol_->SetDate(core::CurrentDate(), true);
    ShowDayCaptions();
    kol_->show();
    shell::ui::ShowAndActivate(this);
    kol_->SetFocus1();
}

// The bar carries a single command, AddNewIns, so the type need not be looked at.
void FSestavljanjeSuplenc::barKey(int, bool&) {
    StoreSubstitution();
}

// CurrentDate() gives a reference, and the new date is written through it before the planner is
// asked for, so it holds even without one. The day is resolved first, since the caption text is
// read from it. The refresh then starts at the first unit with -1 for period and lesson, as the
// old choice belonged to the other day.
void FSestavljanjeSuplenc::dateChanged() {
    core::CurrentDate() = kol_->GetDate();
    if (!planner_) return;
    step([this] {
        planner_->ResolveDay(core::CurrentDate());
        ShowDayCaptions();
        RefreshAffectedUnits(0, -1, -1);
    });
}

// Works without a planner too: the date is shown, and the day's text is left as it was. The text
// is copied first because replace() changes the string it is called on.
void FSestavljanjeSuplenc::ShowDayCaptions() {
    frame_->setCaption(LongDateText(WorkingDate()));
    if (planner_)
        informacijaL_->setText(
            QString(planner_->day().DayInfoText).replace(QStringLiteral("\r\n"), "\n"));
}

// Reads the units again and asks for the given unit, period and lesson. planner_ must exist;
// dateChanged and StoreSubstitution test it beforehand. When the query throws, the grids are
// hidden, so no half-read state stays on show, and the exception goes on to step.
void FSestavljanjeSuplenc::RefreshAffectedUnits(int unitRow, int period, int lesson) {
    step([&] {
        try {
            planner_->RefreshAffectedUnits(unitRow, period, lesson);
        } catch (...) {
            hideAll();
            throw;
        }
        showAll();
    });
}

// Stores what the grids show for the chosen lesson; without a lesson it does nothing. The
// candidate is already known to the planner from the handler of its list.
void FSestavljanjeSuplenc::StoreSubstitution() {
    if (!planner_ || !planner_->Lesson()) return;
    // The subject and room lists have no handler of their own, so their rows reach the planner
    // only here. A hidden list may still hold the row of an earlier candidate and counts as 0, its
    // fixed first entry. isHidden() asks about the grid itself, while isVisible() would also
    // depend on its parents.
    planner_->ChooseSubject(!predmetiUciteljaFG_->isHidden() ? predmetiUciteljaFG_->currentRow()
                                                             : 0);
    planner_->ChooseRoom(!prostoriFG_->isHidden() ? prostoriFG_->currentRow() : 0);
    // Taken before the store, so that after a failure the page can be read again at the same
    // place.
    const int unitRow = planner_->SelectedUnitRow();
    const int period = planner_->SelectedPeriod();
    const int lesson = planner_->SelectedLesson();
    // The planner goes on from the list he stored from: Down and Ins store the next period.
    const QPointer<QWidget> focus = focusedControl();
    StoreResult result;
    // step gives false when the store failed. The page is then built from the database again,
    // because the planner's state may no longer match it, and neither message nor status text
    // follows.
    if (!step([&] { result = planner_->Store(); })) {
        RefreshAffectedUnits(unitRow, period, lesson);
        return;
    }
    if (result.change == StoreChange::LessonGone) return;
    // Painted before the answer is settled, so a warning box stands over the page as it is after
    // the store.
    showAll();
    shell::settle([&](bool) { return result.answer; }, core::CommandId::AddNewIns, {},
                  shell::RefusalShown::WarningBox);
    // The planner reads what the key stored without looking back over the lists.
    if (!result.answer.refused()) core::ShowStatusText(planner_->StoredStatusText(), false);
    // Comes last because painting may have hidden or refilled lists and a warning box takes the
    // focus. The QPointer turns null if the control is deleted meanwhile.
    giveFocusBack(focus);
}

void FSestavljanjeSuplenc::hideAll() {
    for (QTableWidget* grid : {oddelkiFG_, oddUreFg_, preSkuFG_, uciteljiFG_, uciteljUreFG_,
                               predmetiUciteljaFG_, tockeFG_, prostoriFG_})
        grid->hide();
}

// Moves the current cell without setting off the handlers. The old value of painting_ is put back
// rather than false, so a call from inside a painter does not end its protection early. A row
// outside the grid leaves the current cell where it is.
void FSestavljanjeSuplenc::setRow(QTableWidget* grid, int row) {
    const bool was = painting_;
    painting_ = true;
    if (row >= 0 && row < grid->rowCount()) grid->setCurrentCell(row, 1);
    painting_ = was;
}

// The periods and the parallel lessons take a move onto a row that cannot be chosen back in
// their current-cell handler, but a key or a click selects the row it aimed at only after
// that handler: the highlight is put back on the current row, so it shows what Ins stores.
void FSestavljanjeSuplenc::keepHighlightOnCurrentRow(QTableWidget* grid) {
    QItemSelectionModel* selection = grid->selectionModel();
    // With row 3 current and a click on row 5, the selection arrives as row 5 and is put back to
    // 3. That select() raises the signal again, but the second pass finds only the current row
    // selected and stops, so the test is what ends the recursion. isRowSelected is needed as well,
    // since all_of is also true for an empty selection.
    connect(selection, &QItemSelectionModel::selectionChanged, this, [grid, selection] {
        const int row = grid->currentRow();
        if (row < 0) return;
        const QModelIndexList selected = selection->selectedIndexes();
        const bool onlyCurrent =
            selection->isRowSelected(row, {}) &&
            std::all_of(selected.begin(), selected.end(),
                        [row](const QModelIndex& index) { return index.row() == row; });
        if (!onlyCurrent)
            selection->select(grid->model()->index(row, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

// Each grid is shown or hidden by what it shows; one that stays is never hidden meanwhile,
// so the grid with the focus keeps it.
void FSestavljanjeSuplenc::showAll() {
    // Without units there is no slot or lesson to paint, so the painters below are not reached.
    if (planner_->units().empty()) {
        hideAll();
        return;
    }
    showUnits();
    showPeriods();
}

void FSestavljanjeSuplenc::showUnits() {
    // Emptying and filling the grid moves its current cell, which must not count as a choice of
    // unit. The flag is cleared before setRow, which guards itself.
    painting_ = true;
    oddelkiFG_->setRowCount(0);
    oddelkiFG_->setRowCount(int(planner_->units().size()));
    for (int r = 0; r < int(planner_->units().size()); ++r) {
        const AffectedUnit& unit = planner_->units()[std::size_t(r)];
        SetCell(oddelkiFG_, r, 0, {}, MarkColour(unit.mark()));
        SetCell(oddelkiFG_, r, 1, unit.label);
    }
    painting_ = false;
    setRow(oddelkiFG_, planner_->SelectedUnitRow());
    oddelkiFG_->show();
}

void FSestavljanjeSuplenc::showPeriods() {
    // The rows stay and only their colours and texts change, so the grid keeps its scroll
    // position. After a store this also turns the unit's marker green once all its slots are
    // substituted, without reading the units again.
    const PeriodSlots& slots = planner_->Slots();
    for (int p = 0; p < kPeriodCount; ++p) {
        const PeriodSlot& slot = slots[std::size_t(p)];
        oddUreFg_->item(p, 0)->setBackground(MarkColour(slot.mark()));
        oddUreFg_->item(p, 1)->setText(slot.label);
    }
    oddUreFg_->show();
    // The unit's marker follows its slots.
    if (planner_->SelectedUnitRow() >= 0)
        Mark0(oddelkiFG_, planner_->SelectedUnitRow(), AllSubstituted(slots) ? kGreen : kRed);
    // The three painters that follow read the selection from the planner, not from this grid, and
    // each hides its own grids when it has nothing to show.
    setRow(oddUreFg_, planner_->SelectedPeriod());
    showLessons();
    showCandidates();
    showRooms();
}

void FSestavljanjeSuplenc::showLessons() {
    const int period = planner_->SelectedPeriod();
    // A period with a single lesson leaves nothing to choose, so the list appears only from two
    // lessons on.
    if (period < 0 || planner_->Slots()[std::size_t(period)].LessonCount() < 2) {
        preSkuFG_->hide();
        return;
    }
    const PeriodSlot& slot = planner_->Slots()[std::size_t(period)];
    painting_ = true;
    preSkuFG_->setRowCount(0);
    preSkuFG_->setRowCount(slot.LessonCount());
    for (int i = 0; i < slot.LessonCount(); ++i) {
        const SlotLesson& lesson = slot.Lessons[std::size_t(i)];
        SetCell(preSkuFG_, i, 0, {}, MarkColour(lesson.mark()));
        SetCell(preSkuFG_, i, 1, lesson.SubjectLabel);
    }
    painting_ = false;
    // Beside the chosen period, as tall as its lessons.
    const int h = gui::twipsToPixels(kRowTwips);
    // The list starts beside the period, the header counting as one row, and is pushed up if it
    // would pass the foot of the period grid. With rows of 16 and a period grid from 20 to 452,
    // period 3 with two lessons gives top 84 and height 52, which fits. Period 15 with twelve
    // lessons gives top 276 and height 212, so it starts at 452 - 212 = 240. It never starts above
    // the period grid.
    const int top = oddUreFg_->y() + h * (period + 1);
    const int height = h * (slot.LessonCount() + 1) + 4;
    const int bottom = oddUreFg_->y() + oddUreFg_->height();
    preSkuFG_->setGeometry(preSkuFG_->x(), std::max(oddUreFg_->y(), std::min(top, bottom - height)),
                           preSkuFG_->width(), std::min(height, oddUreFg_->height()));
    setRow(preSkuFG_, planner_->SelectedLesson());
    preSkuFG_->setVisible(planner_->SelectedLesson() >= 0);
}

// Fills the ranked list and goes on to the details of the chosen candidate. When the teacher part
// is not to be shown, all four grids of the group go together.
void FSestavljanjeSuplenc::showCandidates() {
    const SlotLesson* lesson = planner_->Lesson();
    if (!lesson || !planner_->TeacherPartShown()) {
        for (QTableWidget* grid : {uciteljiFG_, uciteljUreFG_, predmetiUciteljaFG_, tockeFG_})
            grid->hide();
        return;
    }
    QStringList labels;
    for (const CandidateRow& c : planner_->Candidates()) labels << c.label;
    painting_ = true;
    FillList(uciteljiFG_, QStringLiteral("free"), labels);
    painting_ = false;
    // A SubstitutionId of -1 marks the "free" row, and one above 0 marks the candidate whose id is
    // the stored teacher's. With any other value no row turns yellow.
    if (lesson->SubstitutionId == -1) Mark0(uciteljiFG_, 0, kYellow);
    for (int k = 0; k < int(planner_->Candidates().size()); ++k) {
        if (planner_->Candidates()[std::size_t(k)].CandidateId == lesson->SubstituteTeacherId &&
            lesson->SubstitutionId > 0)
            Mark0(uciteljiFG_, k + 1, kYellow);
    }
    setRow(uciteljiFG_, planner_->CandidateRowChosen());
    uciteljiFG_->show();
    ShowCandidateDetails();
}

// Paints the day, subjects and legend of the chosen candidate. Without a teacher, shown by an id
// below 0, the three grids are hidden and only the list of candidates remains.
void FSestavljanjeSuplenc::ShowCandidateDetails() {
    if (planner_->SelectedTeacherId() < 0) {
        for (QTableWidget* grid : {uciteljUreFG_, predmetiUciteljaFG_, tockeFG_}) grid->hide();
        return;
    }
    // ShowCandidateDay
    const CandidateDay& day = planner_->CandidateDayShown();
    for (int p = 0; p < kPeriodCount; ++p) {
        const CandidatePeriod& cell = day[std::size_t(p)];
        // The later test wins: a period in another building that also holds the selected
        // substitution is yellow, not pink. The text cell works alike: a teacher both absent and
        // substituting in a period shows yellow, not light green.
        QColor marker = cell.otherBuilding ? kPink : ButtonFace();
        if (cell.selectedSubstitution) marker = kYellow;
        uciteljUreFG_->item(p, 0)->setBackground(marker);
        uciteljUreFG_->item(p, 1)->setText(cell.text);
        QColor text = uciteljUreFG_->palette().color(QPalette::Base);
        if (cell.absent) text = kLightGreen;
        if (cell.substituting) text = kYellow;
        uciteljUreFG_->item(p, 1)->setBackground(text);
    }
    // The candidate's day stands on the same period as the unit's, so the two can be compared row
    // by row.
    setRow(uciteljUreFG_, planner_->SelectedPeriod());
    uciteljUreFG_->show();
    // ShowCandidateSubjects
    const SubjectChoice& subjects = planner_->Subjects();
    QStringList labels;
    for (const auto& s : subjects.subjects) labels << s.second;
    FillList(predmetiUciteljaFG_, QStringLiteral("engag."), labels);
    if (subjects.engagedMarked) Mark0(predmetiUciteljaFG_, 0, kYellow);
    // storedRow already counts the fixed first row, unlike the list index k used for the
    // candidates, so no 1 is added.
    Mark0(predmetiUciteljaFG_, subjects.storedRow, kYellow);
    // This only proposes a subject. The user may move on in the grid, and StoreSubstitution reads
    // the row that is current then.
    setRow(predmetiUciteljaFG_, planner_->SubjectRowChosen());
    predmetiUciteljaFG_->show();
    // ShowCandidateLegend
    const Legend legend = planner_->CandidateLegendShown();
    tockeFG_->item(3, 0)->setText(legend.lastCaption);
    // Each colour is set again for every candidate, since the legend's items are kept; a line
    // without red or green goes back to neutral.
    for (int r = 0; r < 4; ++r) {
        QColor colour = ButtonFace();
        if (legend.colours[std::size_t(r)] == LegendColour::Red) colour = kRed;
        if (legend.colours[std::size_t(r)] == LegendColour::SoftGreen) colour = kSoftGreen;
        tockeFG_->item(r, 0)->setBackground(colour);
    }
    tockeFG_->show();
}

void FSestavljanjeSuplenc::showRooms() {
    if (!planner_->Lesson()) {
        prostoriFG_->hide();
        return;
    }
    const RoomChoice& rooms = planner_->Rooms();
    QStringList labels;
    for (const RoomRow& r : rooms.rooms) labels << r.label;
    FillList(prostoriFG_, QStringLiteral("no room"), labels);
    prostoriFG_->item(0, 1)->setTextAlignment(Qt::AlignCenter);
    // The marks are painted in rising order of weight, and a later one covers an earlier one: pink
    // for another building, grey for ownRow, yellow for storedRow. If ownRow and storedRow are the
    // same row, it ends yellow. Those two are grid rows already, while k needs the 1 for "no
    // room".
    for (int k = 0; k < int(rooms.rooms.size()); ++k) {
        if (rooms.rooms[std::size_t(k)].otherBuilding) Mark0(prostoriFG_, k + 1, kPink);
    }
    if (rooms.noRoomMarked) Mark0(prostoriFG_, 0, kYellow);
    Mark0(prostoriFG_, rooms.ownRow, kGrey);
    Mark0(prostoriFG_, rooms.storedRow, kYellow);
    setRow(prostoriFG_, planner_->RoomRowChosen());
    prostoriFG_->show();
}

// Colours the caption of the grid that gains the focus and takes the colour back when it loses it.
// It always returns false, so the grid still handles the event itself.
bool FSestavljanjeSuplenc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* grid = qobject_cast<QTableWidget*>(watched)) {
            if (QTableWidgetItem* header = grid->horizontalHeaderItem(1)) {
                const bool in = event->type() == QEvent::FocusIn;
                header->setBackground(in ? kFocusBlue : ButtonFace());
                header->setForeground(in ? QColor(Qt::white)
                                         : QApplication::palette().color(QPalette::ButtonText));
            }
        }
    }
    return false;
}

}  // namespace dd::substitutions::ui
