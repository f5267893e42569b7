#include "controls/VoKoledar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "controls/Appearance.h"
#include "controls/VoLabel.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "platform/sys/Clock.h"

namespace dd::controls {
namespace {

constexpr int kRowsCols = 7;
constexpr int kGridLeftTwips = 80;
constexpr int kGridTopTwips = 450;
constexpr int kGridWidthTwips = 2432;
constexpr int kGridHeightTwips = 1805;
constexpr int kSaturdayCol = 5;
constexpr int kSundayCol = 6;

const QColor kBackground(176, 189, 194);
const QColor kPlainBack(224, 224, 224);
const QColor kTodayBack(0, 255, 0);
const QColor kMarkedBack(255, 255, 0);
const QColor kSaturdayText(0, 0, 255);
const QColor kSundayText(255, 0, 0);
const QColor kFocusedHeadBack(74, 115, 159);

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

// Cells paint their own colours; the current cell gets a frame (dotted without the focus)
// instead of the selection highlight.
class DayDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        initStyleOption(&plain, index);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        PaintTightCell(painter, plain);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (!view || view->currentIndex() != index || index.row() == 0) return;
        painter->save();
        painter->setPen(QPen(Qt::black, 1, view->hasFocus() ? Qt::SolidLine : Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

QTableWidgetItem* ItemAt(QTableWidget* grid, int row, int col) {
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, col, item);
    }
    return item;
}

void SetBold(QTableWidgetItem* item, bool bold) {
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
}

}  // namespace

VoKoledar::VoKoledar(QWidget* parent)
    : QWidget(parent),
      label_(new VoLabel(this)),
      nazB_(new QToolButton(this)),
      napB_(new QToolButton(this)),
      grid_(new QTableWidget(kRowsCols, kRowsCols, this)),
      shownDate_(sys::today()),
      markedDates_(1) {
    label_->setObjectName(QStringLiteral("Label"));
    label_->setLabelStyle(VoLabel::kFlat);
    nazB_->setObjectName(QStringLiteral("NazB"));
    napB_->setObjectName(QStringLiteral("NapB"));
    // The month buttons hand the focus to the grid when clicked and are no stops of Tab:
    // Tab leads from the grid straight to the host's next control.
    for (QToolButton* b : {nazB_, napB_}) {
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(15, 21));
    }
    nazB_->setIcon(TriangleIcon(Qt::LeftArrow, 15, 21));
    napB_->setIcon(TriangleIcon(Qt::RightArrow, 15, 21));
    nazB_->setToolTip(QStringLiteral("Key PgUp"));
    napB_->setToolTip(QStringLiteral("Key PgDn"));
    connect(nazB_, &QToolButton::clicked, this, [this] {
        PreviousMonth();
        SetFocus1();
    });
    connect(napB_, &QToolButton::clicked, this, [this] {
        NextMonth();
        SetFocus1();
    });

    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // The cells are narrower than a table's usual smallest column.
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->setItemDelegate(new DayDelegate(grid_));
    grid_->installEventFilter(this);
    for (int i = 0; i < kRowsCols; ++i) {
        QTableWidgetItem* head = ItemAt(grid_, 0, i);
        head->setTextAlignment(Qt::AlignCenter);
        SetBold(head, true);
        head->setText(core::DayInitials(i + 1));
        for (int r = 1; r < kRowsCols; ++r) ItemAt(grid_, r, i)->setTextAlignment(Qt::AlignCenter);
    }
    ClearGrid();
    paintHeads(false);
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int previousRow, int previousCol) {
                currentCellChanged(row, col, previousRow, previousCol);
            });

    SetBackground(this, palette().color(QPalette::Button));
    layOut();
}

// The sizes of one column and one row that the grid's texts need in its own font: the
// widest of a two-digit day and a weekday initial, bold, with a little air on each side.
QSize VoKoledar::neededCellSize() const {
    QFont bold = grid_->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int width = metrics.horizontalAdvance(QStringLiteral("30"));
    for (int i = 0; i < kRowsCols; ++i)
        width = std::max(width, metrics.horizontalAdvance(grid_->item(0, i)->text()));
    return QSize(width + 4, metrics.height() + 2);
}

// The columns and rows share the grid's inner area among them, so the whole month shows and
// nothing scrolls: the twips of a column and a row, rounded to whole pixels, would give seven
// columns that are wider than the grid inside its border. Where the font needs more than
// the grid's place, the grid and the control grow to fit it.
void VoKoledar::fitGrid() {
    const QSize cell = neededCellSize();
    const int border = 2 * grid_->frameWidth();
    const int gridWidth =
        std::max(gui::twipsToPixels(kGridWidthTwips), kRowsCols * cell.width() + border);
    const int gridHeight =
        std::max(gui::twipsToPixels(kGridHeightTwips), kRowsCols * cell.height() + border);
    grid_->setGeometry(gui::twipsToPixels(kGridLeftTwips), gui::twipsToPixels(kGridTopTwips),
                       gridWidth, gridHeight);
    const int innerWidth = gridWidth - border;
    const int innerHeight = gridHeight - border;
    for (int i = 0; i < kRowsCols; ++i) {
        grid_->setColumnWidth(i, innerWidth / kRowsCols + (i < innerWidth % kRowsCols ? 1 : 0));
        grid_->setRowHeight(i, innerHeight / kRowsCols + (i < innerHeight % kRowsCols ? 1 : 0));
    }
}

void VoKoledar::layOut() {
    if (layingOut_) return;
    layingOut_ = true;
    fitGrid();
    const int margin = gui::twipsToPixels(kWidthTwips - kGridWidthTwips - kGridLeftTwips);
    const int bottom = gui::twipsToPixels(kHeightTwips - kGridHeightTwips - kGridTopTwips);
    setFixedSize(std::max(gui::twipsToPixels(kWidthTwips), grid_->geometry().right() + 1 + margin),
                 std::max(gui::twipsToPixels(kHeightTwips),
                          grid_->geometry().bottom() + 1 + bottom));
    const int width = gui::pixelsToTwips(this->width());
    Place(label_, 0, 0, width, 335);
    Place(nazB_, 0, 0, 335, 335);
    Place(napB_, width - 405, 0, 335, 335);
    nazB_->raise();
    napB_->raise();
    // Before the first month is drawn the current cell has no day to stand on; once drawn it
    // stays on the date's cell (or the planner's last choice) whatever the layout does, so
    // that the first arrow key counts from the date.
    if (!drawn_) setCurrentCell(grid_->currentRow() < 0 ? 0 : grid_->currentRow(), kSundayCol);
    SetBackground(this, kBackground);
    layingOut_ = false;
}

void VoKoledar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void VoKoledar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layOut();
}

void VoKoledar::setColor(const QColor& colour) {
    SetBackground(this, colour);
}

void VoKoledar::SetDate(const QVariant& d, bool refresh) {
    QDate date;
    if (d.typeId() == QMetaType::QDate) {
        date = d.toDate();
    } else if (d.typeId() == QMetaType::QDateTime) {
        date = d.toDateTime().date();
    } else if (d.typeId() == QMetaType::QString) {
        const QString text = d.toString().trimmed();
        date = QLocale().toDate(text, QLocale::ShortFormat);
        if (!date.isValid()) date = QDate::fromString(text, Qt::ISODate);
    }
    if (!date.isValid()) return;
    if (date.year() >= kFirstYear && date.year() <= kLastYear) shownDate_ = date;
    if (refresh) Refresh();
    core::DoEvents();
    Q_EMIT DateChanged();
}

void VoKoledar::SetDates(const QVector<QDate>& list) {
    markedDates_ = list;
    Refresh();
}

void VoKoledar::SetFocus1() {
    if (grid_->isVisible() && grid_->isEnabled()) grid_->setFocus(Qt::OtherFocusReason);
}

void VoKoledar::ClearGrid() {
    for (int r = 1; r < kRowsCols; ++r) {
        for (int c = 0; c < kRowsCols; ++c) {
            QTableWidgetItem* item = ItemAt(grid_, r, c);
            item->setText(QString());
            item->setBackground(kPlainBack);
            item->setForeground(Qt::black);
            SetBold(item, false);
        }
    }
}

void VoKoledar::Refresh() {
    grid_->setUpdatesEnabled(false);
    ClearGrid();
    const QDate today = sys::today();
    int row = 1;
    int shownRow = 0;
    int shownCol = 0;
    for (QDate day(shownDate_.year(), shownDate_.month(), 1); day.month() == shownDate_.month();
         day = day.addDays(1)) {
        const int col = day.dayOfWeek() - 1;
        QTableWidgetItem* item = ItemAt(grid_, row, col);
        if (day == today) {
            SetBold(item, true);
            item->setForeground(Qt::black);
            item->setBackground(kTodayBack);
        }
        if (day == shownDate_) {
            shownRow = row;
            shownCol = col;
        }
        if (markedDates_.indexOf(day, 1) > 0) item->setBackground(kMarkedBack);
        if (col == kSundayCol) item->setForeground(kSundayText);
        if (col == kSaturdayCol) item->setForeground(kSaturdayText);
        item->setText(QString::number(day.day()));
        if (col == kSundayCol) ++row;
    }
    setCurrentCell(shownRow, shownCol);
    drawn_ = true;
    grid_->setUpdatesEnabled(true);
    label_->setCaption(QLocale().toString(shownDate_, QStringLiteral("MMMM yyyy")));
}

void VoKoledar::NextMonth() {
    const QDate first(shownDate_.year(), shownDate_.month(), 1);
    SetDate(first.addMonths(1), false);
    Refresh();
}

void VoKoledar::PreviousMonth() {
    const QDate first(shownDate_.year(), shownDate_.month(), 1);
    SetDate(first.addMonths(-1), false);
    Refresh();
}

bool VoKoledar::ProcessMonthKey(int keyCode, int shift) {
    if (shift != 0) return false;
    if (keyCode == gui::kVkPrior) {
        PreviousMonth();
        return true;
    }
    if (keyCode == gui::kVkNext) {
        NextMonth();
        return true;
    }
    return false;
}

bool VoKoledar::TakeKeyBeforeBar(int keyCode, int shift, const QWidget* focus) {
    return focus == grid_ && ProcessMonthKey(keyCode, shift);
}

// Moves the current cell without taking it for a choice of the planner.
void VoKoledar::setCurrentCell(int row, int col) {
    drawing_ = true;
    grid_->setCurrentCell(row, col);
    drawing_ = false;
}

void VoKoledar::currentCellChanged(int row, int col, int previousRow, int previousCol) {
    if (drawing_ || row < 0 || col < 0) return;
    bool ok = false;
    const int day = row > 0 ? grid_->item(row, col)->text().toInt(&ok) : 0;
    if (!ok || day < 1) {
        // Before the planner's first choice there is no last day to go back to (LastRow is
        // still the head row): the current cell stays on the day it left.
        if (lastRow_ < 1 && previousRow > 0 && previousCol >= 0 &&
            !ItemAt(grid_, previousRow, previousCol)->text().isEmpty())
            setCurrentCell(previousRow, previousCol);
        else
            setCurrentCell(lastRow_, lastCol_);
        return;
    }
    lastRow_ = row;
    lastCol_ = col;
    SetDate(QDate(shownDate_.year(), shownDate_.month(), day), false);
}

void VoKoledar::paintHeads(bool focused) {
    grid_->setUpdatesEnabled(false);
    const QColor back = focused ? kFocusedHeadBack : palette().color(QPalette::Button);
    const QColor text = focused ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    for (int c = 0; c < kRowsCols; ++c) {
        QTableWidgetItem* head = ItemAt(grid_, 0, c);
        head->setBackground(back);
        if (c == kSaturdayCol)
            head->setForeground(kSaturdayText);
        else if (c == kSundayCol)
            head->setForeground(kSundayText);
        else
            head->setForeground(text);
    }
    grid_->setUpdatesEnabled(true);
}

// An arrow key that would leave the grid from the first or the last day of the month steps
// into the neighbouring month as the month buttons do. Every other arrow stays inside the
// grid: a day is chosen, an empty or head cell puts the current cell back, and at the edge
// of the grid nothing moves.
bool VoKoledar::stepsOutOfMonth(int key) {
    const int row = grid_->currentRow();
    const int col = grid_->currentColumn();
    if (row < 1 || col < 0 || ItemAt(grid_, row, col)->text().isEmpty()) return false;
    const auto empty = [this](int r, int c) {
        return r < 1 || r >= kRowsCols || ItemAt(grid_, r, c)->text().isEmpty();
    };
    if (key == Qt::Key_Left && col == 0 && empty(row - 1, kSundayCol)) {
        PreviousMonth();
        return true;
    }
    if ((key == Qt::Key_Right && col == kSundayCol && empty(row + 1, 0)) ||
        (key == Qt::Key_Down && row == kRowsCols - 1)) {
        NextMonth();
        return true;
    }
    return false;
}

bool VoKoledar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_) {
        if (event->type() == QEvent::FocusIn) paintHeads(true);
        if (event->type() == QEvent::FocusOut) paintHeads(false);
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                (stepsOutOfMonth(key->key()) ||
                 ProcessMonthKey(gui::VirtualKeyFromQt(key->key()), 0)))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace dd::controls
