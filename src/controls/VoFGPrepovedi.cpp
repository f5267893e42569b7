/*
 * Keeps a matrix of set and clear cells and shows it as the background colours of a table.
 * eventFilter takes the mouse and key events, which move an anchor and a corner; toggleSelection
 * then writes the rectangle between them through SetCell and reports the change to the command
 * bar. cells_ holds the state and the colours follow it only through paintCell, so code that
 * changes a cell has to paint it too. build must run before any painting, because it creates the
 * items that paintCell dereferences.
 */
#include "controls/VoFGPrepovedi.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <algorithm>

#include "controls/Appearance.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {

// Sizes in twips: normal, small.
constexpr int kHeadingRow = 360;
constexpr int kPeriodRow[2] = {360, 180};
constexpr int kHeadingCol[2] = {2100, 420};
constexpr int kDayCol[2] = {1200, 600};

// Colour types: the grid's own beside the shared ones of the input fields.
constexpr int kOutside = core::kColourControlBack;
constexpr int kLockedClear = core::kColourLocked, kLockedSet = 21;
constexpr int kEditableClear = core::kColourEditable, kNormalSet = 18, kSmallSet = 19;
constexpr int kHighlightNormal = 21, kHighlightSmall = 20;
// Font types.
constexpr int kCellFont = 9;
constexpr int kHeadingFont = 18;

constexpr int kFirst = 1;
constexpr int kLastRow = VoFGPrepovedi::kRows - 1;
constexpr int kLastCol = VoFGPrepovedi::kCols - 1;

// Updates off for the lifetime, on again at the end unless told otherwise.
class UpdatesOff {
  public:
    explicit UpdatesOff(QWidget* w, bool restore = true) : w_(w), restore_(restore) {
        w_->setUpdatesEnabled(false);
    }
    // Switches updates on without looking at the earlier state, so a nested guard that restores
    // would end the outer one's effect early; inside another guard pass restore = false.
    ~UpdatesOff() {
        if (restore_) w_->setUpdatesEnabled(true);
    }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

  private:
    QWidget* w_;
    bool restore_;
};

}  // namespace

VoFGPrepovedi::VoFGPrepovedi(QWidget* parent) : QWidget(parent), fg_(new QTableWidget(this)) {
    fg_->setObjectName("FG");
    fg_->horizontalHeader()->hide();
    fg_->verticalHeader()->hide();
    // Lets the sections be as narrow as the size table asks: a small period row of 180 twips is
    // only 12 pixels at 96 dots an inch.
    fg_->horizontalHeader()->setMinimumSectionSize(1);
    fg_->verticalHeader()->setMinimumSectionSize(1);
    fg_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fg_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fg_->setFrameShape(QFrame::NoFrame);
    fg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg_->setSelectionMode(QAbstractItemView::MultiSelection);
    fg_->setTabKeyNavigation(false);
    fg_->viewport()->installEventFilter(this);
    fg_->installEventFilter(this);
    setFocusProxy(fg_);
    build();
    ClearCells(true);
    setLocked(true);
}

// Recreates every item in the current size. clear() deletes the old items together with the
// heading texts, so the host has to write the headings again after a change of size.
void VoFGPrepovedi::build() {
    const int s = small_ ? 1 : 0;
    UpdatesOff off(fg_);
    fg_->clear();
    fg_->setRowCount(kRows);
    fg_->setColumnCount(kCols);
    QPalette palette = fg_->palette();
    palette.setColor(QPalette::Base, GetColour(kOutside));
    palette.setColor(QPalette::Highlight, GetColour(small_ ? kHighlightSmall : kHighlightNormal));
    palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
    // A locked grid is disabled but keeps its look: the cells' colours tell the state.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    fg_->setPalette(palette);
    fg_->setRowHeight(0, gui::twipsToPixels(kHeadingRow));
    for (int r = kFirst; r < kRows; ++r) fg_->setRowHeight(r, gui::twipsToPixels(kPeriodRow[s]));
    fg_->setColumnWidth(0, gui::twipsToPixels(kHeadingCol[s]));
    for (int c = kFirst; c < kCols; ++c) fg_->setColumnWidth(c, gui::twipsToPixels(kDayCol[s]));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            auto* item = new QTableWidgetItem;
            const bool heading = r == 0 || c == 0;
            item->setFont(FontOfType(heading ? kHeadingFont : kCellFont));
            item->setFlags(heading ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(GetColour(heading ? kOutside : kLockedClear));
            fg_->setItem(r, c, item);
        }
    }
    cells_ = CellArray{};
    fitSize();
}

// Sums the size table. Normal: 2100 + 5 x 1200 = 8100 wide and 360 + 16 x 360 = 6120 high, in
// twips. Small: 420 + 5 x 600 = 3420 wide and 360 + 16 x 180 = 3240 high.
void VoFGPrepovedi::fitSize() {
    const int s = small_ ? 1 : 0;
    const int width = kHeadingCol[s] + (kCols - 1) * kDayCol[s];
    const int height = kHeadingRow + (kRows - 1) * kPeriodRow[s];
    setFixedSize(gui::twipsToPixels(width), gui::twipsToPixels(height));
    fg_->setGeometry(0, 0, gui::twipsToPixels(width), gui::twipsToPixels(height));
}

// Assigning the size it already has rebuilds and clears the grid as well. The signal goes out
// last, so listeners find the new grid in place.
void VoFGPrepovedi::setSmallsize(bool small) {
    small_ = small;
    build();
    ClearCells(true);
    Q_EMIT PropertyChanged(QStringLiteral("SmalSize"));
}

void VoFGPrepovedi::setLocked(bool locked) {
    locked_ = locked;
    setEnabled(!locked);
    {
        UpdatesOff off(fg_);
        // Holds for this loop only: here a small grid gets the small, unlocked colours even when
        // locked, while a later SetCell on a locked grid paints in the locked ones.
        smallRepaint_ = small_;
        for (int r = kFirst; r < kRows; ++r)
            for (int c = kFirst; c < kCols; ++c) paintCell(r, c);
        smallRepaint_ = false;
        setCurrent(kFirst, kFirst);
    }
    // Drops a drag in progress, so a release that arrives later toggles nothing.
    pressed_ = shiftHeld_ = false;
}

int VoFGPrepovedi::clearColour() const {
    return locked_ && !smallRepaint_ ? kLockedClear : kEditableClear;
}

int VoFGPrepovedi::setColour() const {
    if (smallRepaint_) return kSmallSet;
    if (locked_) return kLockedSet;
    return small_ ? kSmallSet : kNormalSet;
}

void VoFGPrepovedi::paintCell(int row, int col) {
    fg_->item(row, col)->setBackground(GetColour(cells_[row][col] ? setColour() : clearColour()));
}

// Works back from the painted colour, not from cells_. Types that share a colour are reported as
// the first match in this list, and a colour outside it gives -1.
int VoFGPrepovedi::cellColourType(int row, int col) const {
    const QColor shown = fg_->item(row, col)->background().color();
    for (int type : {kLockedClear, kLockedSet, kEditableClear, kNormalSet, kSmallSet})
        if (GetColour(type) == shown) return type;
    return -1;
}

// With predraw false the updates are still off on return and the caller must switch them on;
// toggleSelection uses this to clear and refill in one repaint. The heading texts stay.
void VoFGPrepovedi::ClearCells(bool predraw) {
    UpdatesOff off(fg_, predraw);
    for (int c = kFirst; c < kCols; ++c) fg_->item(0, c)->setTextAlignment(Qt::AlignCenter);
    for (int r = kFirst; r < kRows; ++r)
        fg_->item(r, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int r = kFirst; r < kRows; ++r) {
        for (int c = kFirst; c < kCols; ++c) {
            cells_[r][c] = false;
            paintCell(r, c);
        }
    }
    setCurrent(kFirst, kFirst);
}

// Also makes the cell current, so a loop over cells moves the anchor and the corner. Positions on
// a heading or outside the grid are ignored.
void VoFGPrepovedi::SetCell(int pRow, int pCol, bool pSelected) {
    if (pRow < kFirst || pRow > kLastRow || pCol < kFirst || pCol > kLastCol) return;
    setCurrent(pRow, pCol);
    cells_[pRow][pCol] = pSelected;
    paintCell(pRow, pCol);
}

void VoFGPrepovedi::SetCurrentCell(int row, int col) {
    setCurrent(std::clamp(row, kFirst, kLastRow), std::clamp(col, kFirst, kLastCol));
}

void VoFGPrepovedi::setHeading(int row, int col, const QString& text) {
    if (QTableWidgetItem* item = fg_->item(row, col)) item->setText(text);
}

QString VoFGPrepovedi::heading(int row, int col) const {
    const QTableWidgetItem* item = fg_->item(row, col);
    return item ? item->text() : QString();
}

void VoFGPrepovedi::Validate(bool&) {}

void VoFGPrepovedi::ReadProperties(const QVariantMap& bag) {
    setLocked(bag.value(QStringLiteral("Locked"), true).toBool());
    setSmallsize(bag.value(QStringLiteral("SmalSize"), false).toBool());
}

QVariantMap VoFGPrepovedi::WriteProperties() const {
    return {{QStringLiteral("Locked"), locked_}, {QStringLiteral("SmalSize"), small_}};
}

QRect VoFGPrepovedi::cellRect(int row, int col) const {
    return fg_->visualItemRect(fg_->item(row, col));
}

// The current cell collapses the selection to itself.
void VoFGPrepovedi::setCurrent(int row, int col) {
    anchorRow_ = selRow_ = row;
    anchorCol_ = selCol_ = col;
    fg_->clearSelection();
    // NoUpdate moves the table's current cell without selecting it; the highlight comes from
    // showSelection alone.
    fg_->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
}

void VoFGPrepovedi::showSelection() {
    fg_->clearSelection();
    if (selRow_ == anchorRow_ && selCol_ == anchorCol_) return;
    const QTableWidgetSelectionRange range(
        std::min(anchorRow_, selRow_), std::min(anchorCol_, selCol_), std::max(anchorRow_, selRow_),
        std::max(anchorCol_, selCol_));
    fg_->setRangeSelected(range, true);
}

// Gives the whole rectangle the opposite of the anchor's value instead of flipping each cell: with
// a set anchor at row 3, column 2 and the corner at row 5, column 3, all six cells become clear.
// In the small size the old area is cleared first and the rectangle is always set.
void VoFGPrepovedi::toggleSelection() {
    UpdatesOff off(fg_);
    // Copied first, because ClearCells and SetCell below move both the anchor and the corner.
    const int cornerRow = selRow_, cornerCol = selCol_;
    const int top = std::min(anchorRow_, selRow_), bottom = std::max(anchorRow_, selRow_);
    const int left = std::min(anchorCol_, selCol_), right = std::max(anchorCol_, selCol_);
    bool value = !cells_[anchorRow_][anchorCol_];
    if (small_) {
        ClearCells(false);
        value = true;
    }
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) SetCell(r, c, value);
    // The corner becomes the new anchor. With the two equal, releasing Shift after Space does not
    // toggle a second time.
    setCurrent(cornerRow, cornerCol);
    core::SetCommandBarDataChanged();
}

// rowAt and columnAt give -1 beyond the cells and 0 on a heading, so one comparison rejects both.
// row and col are written even when the result is false.
bool VoFGPrepovedi::cellAt(const QPoint& pos, int& row, int& col) const {
    row = fg_->rowAt(pos.y());
    col = fg_->columnAt(pos.x());
    return row >= kFirst && col >= kFirst;
}

// Returning true keeps an event from the table, whose own selection would otherwise compete with
// the anchor and the corner.
bool VoFGPrepovedi::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::MouseButtonDblClick:
                return onMouse(event);
            default:
                return false;
        }
    }
    if (watched != fg_) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return onKeyPress(key->key(), key->modifiers(), key->isAutoRepeat());
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        return onKeyRelease(key->key(), key->isAutoRepeat());
    }
    return false;
}

// A press anchors the selection at its cell, a move drags the corner, the release toggles.
// A double click counts as a second press.
bool VoFGPrepovedi::onMouse(QEvent* event) {
    if (locked_) return true;
    auto* mouse = static_cast<QMouseEvent*>(event);
    int row = 0, col = 0;
    const bool onCell = cellAt(mouse->position().toPoint(), row, col);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt reports a double click as press, release, double click, release, so in the normal
        // size a clear cell is set by the first release and cleared again by the second.
        case QEvent::MouseButtonDblClick:
            if (!onCell) return true;
            setCurrent(row, col);
            pressed_ = true;
            break;
        case QEvent::MouseMove:
            // Off the cells the corner stays where it last was, and a release there toggles the
            // rectangle as last shown.
            if (!pressed_ || !onCell) return true;
            selRow_ = row;
            selCol_ = col;
            showSelection();
            break;
        default:  // release
            if (!pressed_) return true;
            pressed_ = false;
            if (onCell) {
                selRow_ = row;
                selCol_ = col;
            }
            toggleSelection();
            fg_->setFocus();
            break;
    }
    return true;
}

bool VoFGPrepovedi::onKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    if (locked_) return true;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            gui::SendKeyToWindow(window(), gui::VirtualKeyFromQt(key), false);
            return true;
        case Qt::Key_Shift:
            if (!autoRepeat) shiftHeld_ = true;
            return true;
        case Qt::Key_Space:
            toggleSelection();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int dr = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
            const int dc = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
            if (modifiers & Qt::ShiftModifier) {
                // Only the corner moves, so the rectangle can grow and shrink again around a fixed
                // anchor. At column 5, Right leaves it at 5.
                selRow_ = std::clamp(selRow_ + dr, kFirst, kLastRow);
                selCol_ = std::clamp(selCol_ + dc, kFirst, kLastCol);
                fg_->setCurrentCell(anchorRow_, anchorCol_, QItemSelectionModel::NoUpdate);
                showSelection();
            } else {
                setCurrent(std::clamp(anchorRow_ + dr, kFirst, kLastRow),
                           std::clamp(anchorCol_ + dc, kFirst, kLastCol));
            }
            return true;
        }
        default:
            return false;
    }
}

// Shift released after extending the selection toggles it; released alone it changes nothing.
bool VoFGPrepovedi::onKeyRelease(int key, bool autoRepeat) {
    // Auto-repeat releases come while the key is still held, so they must not end the selection.
    if (key != Qt::Key_Shift || autoRepeat) return false;
    shiftHeld_ = false;
    if (locked_) return true;
    if (selRow_ != anchorRow_ || selCol_ != anchorCol_) toggleSelection();
    return true;
}

}  // namespace dd::controls
