#include "substitutions/ui/FOdsotnosti.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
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
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"
#include "substitutions/ui/DayPanel.h"
#include "substitutions/ui/FPotrdiOdsotnosti.h"

namespace dd::substitutions::ui {
namespace {

constexpr int kFrameColour = 7;
constexpr int kGridColour = 23;
constexpr int kFrameHeight = 7480;
constexpr int kTop = 120;
constexpr int kCalendarLeft = 120;
constexpr int kColumnGap = 120;  // between the calendar and the frame, and under the calendar
constexpr int kGridTop = 450;
constexpr int kNameWidth = 2650;
constexpr int kPeriodWidth = 355;
constexpr int kTypeAdd = 15;
constexpr int kTypeDelete = 16;
const QColor kAbsent(176, 255, 176);
const QColor kLesson(255, 255, 128);
const QColor kAbsentLesson(255, 176, 176);
const QColor kAbsentLessonUnit(0, 255, 0);
const QColor kSelection(170, 170, 255);
// The frame round the chosen periods, deep enough to stand out on every colour of a state.
const QColor kSelectionFrame(48, 48, 200);
constexpr int kSelectionFrameWidth = 2;

const char* ObjectWord(AbsenceKind kind) {
    switch (kind) {
        case AbsenceKind::Teachers:
            return "Teacher";
        case AbsenceKind::Rooms:
            return "Room";
        case AbsenceKind::Units:
            break;
    }
    return "Unit";
}

QTableWidgetItem* HeaderItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// A chosen period keeps the colour of its state, so that the planner sees what Ins or F9 has
// left there; the choice is the frame round the chosen cells, and a chosen cell without a
// state (a free period, a name) is filled in the selection colour as well.
class ChosenCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool chosen = option.state & QStyle::State_Selected;
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_Selected;
        const auto state = index.data(Qt::BackgroundRole).value<QBrush>();
        if (chosen && state.style() == Qt::NoBrush) painter->fillRect(option.rect, kSelection);
        QStyledItemDelegate::paint(painter, plain, index);
        if (chosen) paintFrame(painter, option, index);
    }

  private:
    // The frame's sides where the neighbour is not chosen: one frame round a range.
    static void paintFrame(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
        const auto chosen = [&](int row, int col) {
            const QModelIndex next = index.siblingAtRow(row).siblingAtColumn(col);
            return selection && next.isValid() && selection->isSelected(next);
        };
        const QRect r = option.rect;
        const int w = kSelectionFrameWidth;
        if (!chosen(index.row() - 1, index.column()))
            painter->fillRect(r.left(), r.top(), r.width(), w, kSelectionFrame);
        if (!chosen(index.row() + 1, index.column()))
            painter->fillRect(r.left(), r.bottom() + 1 - w, r.width(), w, kSelectionFrame);
        if (!chosen(index.row(), index.column() - 1))
            painter->fillRect(r.left(), r.top(), w, r.height(), kSelectionFrame);
        if (!chosen(index.row(), index.column() + 1))
            painter->fillRect(r.right() + 1 - w, r.top(), w, r.height(), kSelectionFrame);
    }
};

}  // namespace

void RegisterAbsencesPage() {
    shell::RegisterPageWindow(core::window::kFOdsotnosti,
                              [](QWidget* parent) { return new FOdsotnosti(parent); });
}

FOdsotnosti::FOdsotnosti(QWidget* parent)
    : shell::ToolPage(parent),
      kol_(new controls::VoKoledar(this)),
      frame_(new controls::VoFrame(this)),
      ureFG_(new QTableWidget(frame_)),
      informacijaL_(MakeInformationLabel(this)) {
    setObjectName(core::window::kFOdsotnosti);
    kol_->setObjectName(QStringLiteral("Kol"));
    frame_->setObjectName(QStringLiteral("Frame"));
    frame_->setFrameColor(kFrameColour);
    ureFG_->setObjectName(QStringLiteral("UreFG"));
    ureFG_->setColumnCount(1 + kPeriodCount);
    ureFG_->verticalHeader()->hide();
    ureFG_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ureFG_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ureFG_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ureFG_->setTabKeyNavigation(false);
    ureFG_->setWordWrap(false);
    ureFG_->setColumnWidth(0, gui::twipsToPixels(kNameWidth));
    for (int c = 1; c <= kPeriodCount; ++c) {
        ureFG_->setHorizontalHeaderItem(c, HeaderItem(QString::number(c - 1)));
        ureFG_->setColumnWidth(c, gui::twipsToPixels(kPeriodWidth));
    }
    QPalette p = ureFG_->palette();
    p.setColor(QPalette::Base, controls::GetColour(kGridColour));
    p.setColor(QPalette::Highlight, kSelection);
    p.setColor(QPalette::HighlightedText, Qt::black);
    ureFG_->setPalette(p);
    ureFG_->setItemDelegate(new ChosenCellDelegate(ureFG_));
    // The light focus rectangle shows on a single selected cell only. The frame round the
    // chosen cells is drawn again whole, and what the status line said of the last key no
    // longer applies.
    connect(ureFG_, &QTableWidget::itemSelectionChanged, this, [this] {
        const auto ranges = ureFG_->selectedRanges();
        const bool single = ranges.size() == 1 && ranges[0].rowCount() == 1 &&
                            ranges[0].columnCount() == 1;
        ureFG_->setProperty("FocusRect", single ? 1 : 0);
        ureFG_->viewport()->update();
        core::ClearStatusText();
    });
    connect(kol_, &controls::VoKoledar::DateChanged, this, &FOdsotnosti::dateChanged);
}

FOdsotnosti::~FOdsotnosti() = default;

void FOdsotnosti::showPage(int pageId) {
    hide();
    kind_ = KindOfPage(pageId);
    layOut();
    attachBar(frame_, {core::CommandId::AddNewIns, core::CommandId::DeletePassThrough});
    ureFG_->setHorizontalHeaderItem(0, HeaderItem(QString::fromLatin1(ObjectWord(kind_))));
    WorkingDate();
    ResolveDay();
    kol_->SetDate(core::CurrentDate(), true);
    ShowDayCaptions();
    kol_->show();
    shell::ui::ShowAndActivate(this);
    kol_->Refresh();
    kol_->SetFocus1();
}

void FOdsotnosti::barKey(int type, bool&) {
    if (type == kTypeAdd) AddAbsences();
    if (type == kTypeDelete) RemoveAbsences();
}

void FOdsotnosti::resizeEvent(QResizeEvent* event) {
    shell::ToolPage::resizeEvent(event);
    layOut();
}

void FOdsotnosti::layOut() {
    const int calendarWidth = controls::VoKoledar::kWidthTwips;
    PlaceTwips(kol_, kCalendarLeft, kTop, calendarWidth, controls::VoKoledar::kHeightTwips);
    const int frameLeft = kCalendarLeft + calendarWidth + kColumnGap;
    // The frame keeps on the right the margin of every page, so its border stands on the page.
    const int frameRight = gui::pixelsToTwips(width()) - shell::ui::kFirstColumnX;
    const int frameWidth = std::max(2000, frameRight - frameLeft);
    PlaceTwips(frame_, frameLeft, kTop, frameWidth, kFrameHeight);
    const int labelTop = kTop + controls::VoKoledar::kHeightTwips + kColumnGap;
    PlaceTwips(informacijaL_, kCalendarLeft, labelTop, calendarWidth, kTop + kFrameHeight - labelTop);
    // The grid fills the frame below its caption, inside the frame's lines: over them it would
    // hide the frame's border.
    const QRect room = frame_->contentsRect();
    const int gridTop = gui::twipsToPixels(kGridTop);
    ureFG_->setGeometry(room.left(), gridTop, room.width(), room.bottom() + 1 - gridTop);
}

void FOdsotnosti::dateChanged() {
    core::CurrentDate() = kol_->GetDate();
    ResolveDay();
    ShowDayCaptions();
    RefreshAbsenceGrid();
}

void FOdsotnosti::ResolveDay() {
    const DayContext before = day_;
    if (!step([&] { day_ = substitutions::ResolveDay(connection(), WorkingDate(), before); }))
        day_.DayTimetableId = -1;
    activateKeys(day_.timetableInForce(),
                 {core::CommandId::AddNewIns, core::CommandId::DeletePassThrough});
}

void FOdsotnosti::ShowDayCaptions() {
    frame_->setCaption(LongDateText(WorkingDate()));
    informacijaL_->setText(QString(day_.DayInfoText).replace(QStringLiteral("\r\n"), "\n"));
}

void FOdsotnosti::RefreshAbsenceGrid() {
    std::vector<AbsenceGridRow> rows;
    shell::reported([&] { rows = ReadAbsenceGrid(connection(), kind_, day_); });
    ureFG_->setUpdatesEnabled(false);
    ureFG_->clearSelection();
    ureFG_->setRowCount(0);
    objectRowIds_ = {-1};
    ureFG_->setRowCount(int(rows.size()));
    const QColor absentLesson = kind_ == AbsenceKind::Units ? kAbsentLessonUnit : kAbsentLesson;
    for (int r = 0; r < int(rows.size()); ++r) {
        const AbsenceGridRow& row = rows[std::size_t(r)];
        objectRowIds_ << row.objectId;
        auto* name = new QTableWidgetItem(row.name);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ureFG_->setItem(r, 0, name);
        for (int p = 0; p < kPeriodCount; ++p) {
            auto* cell = new QTableWidgetItem;
            switch (row.periods[std::size_t(p)]) {
                case PeriodState::Absent:
                    cell->setBackground(kAbsent);
                    break;
                case PeriodState::Lesson:
                    cell->setBackground(kLesson);
                    break;
                case PeriodState::AbsentLesson:
                    cell->setBackground(absentLesson);
                    break;
                case PeriodState::Free:
                    break;
            }
            ureFG_->setItem(r, p + 1, cell);
        }
    }
    ureFG_->setVisible(!rows.empty());
    if (!rows.empty()) ureFG_->setCurrentCell(0, 0, QItemSelectionModel::Current);
    ureFG_->setUpdatesEnabled(true);
    kol_->SetFocus1();
}

bool FOdsotnosti::selection(AbsenceChange& change) const {
    const int col = ureFG_->currentColumn();
    const int row = ureFG_->currentRow();
    if (col < 0 || row < 0) return false;
    int top = row, bottom = row, left = col, right = col;
    for (const QTableWidgetSelectionRange& range : ureFG_->selectedRanges()) {
        if (range.topRow() <= row && row <= range.bottomRow() && range.leftColumn() <= col &&
            col <= range.rightColumn()) {
            top = range.topRow();
            bottom = range.bottomRow();
            left = range.leftColumn();
            right = range.rightColumn();
        }
    }
    // The names are no period: a choice that takes them in (Shift+Home from a period, a drag
    // from a name) acts on the periods it covers, and one of names alone chooses none.
    left = std::max(1, left);
    if (right < left) return false;
    change.kind = kind_;
    change.date = WorkingDate();
    change.od = left - 1;
    change.to = right - 1;
    change.objectIds.clear();
    for (int r = top; r <= bottom; ++r) change.objectIds.push_back(objectRowIds_.value(r + 1, -1));
    return true;
}

void FOdsotnosti::AddAbsences() {
    change(true);
}

void FOdsotnosti::RemoveAbsences() {
    change(false);
}

void FOdsotnosti::change(bool adding) {
    if (!day_.timetableInForce()) return;
    AbsenceChange c;
    c.adding = adding;
    if (!selection(c)) {
        core::ShowStatusText(QString::fromLatin1(kTextNoPeriodChosen), true);
        return;
    }
    const int topRow = ureFG_->rowAt(0);
    const QTableWidgetItem* nameItem = ureFG_->item(ureFG_->currentRow(), 0);
    const QString name = nameItem ? nameItem->text() : QString();
    // The planner goes on from where he was: Down and Ins record the next object's absence.
    const QPointer<QWidget> focus = focusedControl();
    bool confirmed = true;
    bool voided = false;
    const bool done = shell::reported([&] {
        voided = ChangeVoidsSubstitutions(connection(), c);
        if (voided) confirmed = ConfirmAbsenceChange(ConfirmationOf(c), c.date, c.od, c.to);
        if (confirmed) {
            core::ScopedBusy busy;
            ApplyAbsenceChange(connection(), c, voided);
        }
    });
    const int row = ureFG_->currentRow();
    const int col = ureFG_->currentColumn();
    if (confirmed) RefreshAbsenceGrid();
    if (ureFG_->rowCount() > 0 && row >= 0) {
        // The selection shrinks to the current cell, which stays where it was, period
        // included, although the refresh made column 0 current.
        ureFG_->setCurrentCell(std::min(row, ureFG_->rowCount() - 1), col);
        if (QTableWidgetItem* item = ureFG_->item(std::max(0, topRow), 0))
            ureFG_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    shrinkSelection();
    // The refresh gave the focus to the month picker: it goes back to the control that had it.
    giveFocusBack(focus);
    if (!done) return;
    core::ShowStatusText(
        confirmed ? AbsenceChangeText(c, name) : QString::fromLatin1(kTextNothingChanged), false);
}

void FOdsotnosti::shrinkSelection() {
    const int row = ureFG_->currentRow();
    const int col = ureFG_->currentColumn();
    ureFG_->clearSelection();
    if (row >= 0 && col >= 0)
        ureFG_->setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
}

}  // namespace dd::substitutions::ui
