/*
 * Shows a YearCalendar as a grid of day cells beside a panel of dates, and turns mouse and arrow
 * keys into selections. The nested grid keeps a current cell and an opposite corner and reports
 * each planner's move to the view, which passes it to the calendar and repaints when the calendar
 * asks for it. NapolniKoledar is the full painting: the calendar computes its cells, they are
 * copied into the grid's items, then the grid is placed and the captions are written. Changing the
 * calendar alone shows nothing until that painting runs. The selection's dates live in the
 * calendar, while the grid holds the cells and the highlight's state.
 */
#include "calendar/ui/YearCalendarView.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "controls/Appearance.h"
#include "controls/FittingLabel.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelSunken.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "platform/sys/Clock.h"

namespace dd::calendar::ui {
namespace {

// Sizes are in twips, 1440 to the inch; at 96 dots per inch 15 twips make one pixel, so a day
// column of 280 is about 19 pixels wide.
constexpr int kRowTwips = 250;
constexpr int kColumnTwips = 280;
constexpr int kMonthColumnTwips = 1000;
constexpr int kFrameColour = 7;
constexpr int kInfoFont = 1;
constexpr int kInfoBackColour = 1;
constexpr int kSunkenTextColour = 8;

QColor ToColor(Rgb rgb) {
    // The top byte is the alpha value, set here to opaque; 0x0000ff becomes 0xff0000ff, a solid
    // blue.
    return QColor::fromRgb(QRgb(0xff000000u | rgb));
}

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType direction) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(controls::TriangleIcon(direction, 16, 19));
    b->setIconSize(QSize(16, 19));
    // A button takes the focus by the Tab key but not by a click.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLabel* PanelLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(64, 64, 64));
    l->setPalette(p);
    return l;
}

controls::VoLabelSunken* DateLabel(QWidget* parent, const char* name) {
    auto* l = new controls::VoLabelSunken(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFontType(kInfoFont);
    l->setBackColorType(kInfoBackColour);
    l->setForeColorType(kSunkenTextColour);
    return l;
}

}  // namespace

// The grid: its cells show the calendar's colours, its own highlight marks one selected day
// (light while the mouse button is down), and it turns the planner's mouse and keys into the
// view's grid events. Moves made by code raise none.
class YearCalendarView::Grid : public QTableWidget {
  public:
    // The grid is a child of the calendar frame, so that frame must exist before the grid is made.
    explicit Grid(YearCalendarView* view)
        : QTableWidget(YearCalendar::kRows, YearCalendar::kCols, view->koledarFrame_),
          view_(view) {}

    // The fixed end of a selection; the delegate also compares it with each cell to find the
    // highlighted one.
    CellPos current;
    // The moving end of a selection, equal to current when one day is selected.
    CellPos corner;
    QColor highlight = ToColor(colours::kSelection);
    bool highlightShown = true;

    // Sets both ends without calling the view back, so NapolniKoledar can use it without starting
    // a new selection. The viewport is updated because the delegate reads current while painting.
    void place(const CellPos& start, const CellPos& stop) {
        current = start;
        corner = stop;
        if (QTableWidgetItem* it = item(start.row, start.col)) scrollToItem(it);
        viewport()->update();
    }

  protected:
    // A press on a heading or beside the cells only takes the focus. On a day, the comparison must
    // come before current is overwritten. The selection is reported even when the current cell
    // stays the same, because a press on the first day of a range has to reduce the range to that
    // day.
    void mousePressEvent(QMouseEvent* event) override {
        setFocus(Qt::MouseFocusReason);
        const std::optional<CellPos> pos = cellAt(event->position().toPoint());
        if (!pos || event->button() != Qt::LeftButton) return;
        view_->onMouseDown();
        const bool moved = *pos != current;
        current = corner = *pos;
        if (moved) view_->onCurrentCellChanged(current);
        view_->onSelectionChanged(current, corner);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        const std::optional<CellPos> pos = cellAt(event->position().toPoint());
        // Movement inside the same cell is dropped, so the calendar is not asked again for every
        // pixel of a drag. Headings and the area beyond the cells leave the last corner standing.
        if (!pos || *pos == corner) return;
        corner = *pos;
        view_->onSelectionChanged(current, corner);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) view_->onClick();
    }
    // Qt sends this event in place of the second press of a double click, so it is handled as a
    // press and the following release finds its matching start.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void keyPressEvent(QKeyEvent* event) override {
        int dr = 0, dc = 0;
        switch (event->key()) {
            case Qt::Key_Left:
                dc = -1;
                break;
            case Qt::Key_Right:
                dc = 1;
                break;
            case Qt::Key_Up:
                dr = -1;
                break;
            case Qt::Key_Down:
                dr = 1;
                break;
            default:
                // Other keys are ignored so that they travel on to the parent widgets.
                event->ignore();
                return;
        }
        const bool stretch = event->modifiers() & Qt::ShiftModifier;
        // A range grows from its moving end, a plain arrow steps from the fixed one. With current
        // in column 5 and corner in column 7, Shift and Right moves the corner to 8, while Right
        // alone selects the single day in column 6.
        const CellPos from = stretch ? corner : current;
        // Row 0 and column 0 hold headings, so the lowest reachable index is 1; Left in column 1
        // stays in column 1.
        const CellPos to{std::clamp(from.row + dr, 1, YearCalendar::kRows - 1),
                         std::clamp(from.col + dc, 1, YearCalendar::kCols - 1)};
        if (stretch) {
            if (to == corner) return;
            corner = to;
        } else {
            // At the edge a plain arrow may leave current unchanged and still have work to do: if
            // a range is stretched, it collapses to the current cell.
            if (to == current && corner == current) return;
            const bool moved = to != current;
            current = corner = to;
            if (moved) view_->onCurrentCellChanged(current);
        }
        view_->onSelectionChanged(current, corner);
        // A key has no release event to wait for, so the selection is finished at once.
        view_->onClick();
    }
    void focusInEvent(QFocusEvent* event) override {
        QTableWidget::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTableWidget::focusOutEvent(event);
        viewport()->update();
    }

  private:
    std::optional<CellPos> cellAt(const QPoint& p) const {
        const int r = rowAt(p.y()), c = columnAt(p.x());
        // rowAt and columnAt give -1 outside the cells and 0 on a heading, so one test rejects
        // both.
        if (r < 1 || c < 1) return std::nullopt;
        return CellPos{r, c};
    }
    YearCalendarView* view_;
};

namespace {

// Paints the day cells in their own colours, and the grid's highlight over the one selected
// day (none over a range, which the painting shows).
class DayDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The delegate knows the grid through these two functions. Without isHighlighted every cell is
    // painted plain; where it can return true, highlight must be set as well.
    std::function<bool(const QModelIndex&)> isHighlighted;
    std::function<QColor()> highlight;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        // Without these states the style draws no selection or focus mark of its own over the
        // cell's colours.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (!isHighlighted || !isHighlighted(index)) {
            initStyleOption(&plain, index);
            controls::PaintTightCell(painter, plain);
            return;
        }
        const QColor back = highlight();
        painter->fillRect(option.rect, back);
        // The text colour has to be set after this call, which itself writes the item's foreground
        // into the palette.
        initStyleOption(&plain, index);
        plain.backgroundBrush = QBrush(back);
        plain.palette.setColor(QPalette::Text, back.lightness() < 128 ? Qt::white : Qt::black);
        const QVariant fore = index.data(Qt::ForegroundRole);
        // On a light highlight the cell keeps its own text colour, with black as the fallback. On
        // a dark one, such as a grey of 64, the text stays white whatever the cell's colour is.
        if (back.lightness() >= 128 && fore.isValid())
            plain.palette.setColor(QPalette::Text, fore.value<QBrush>().color());
        painter->setPen(plain.palette.color(QPalette::Text));
        painter->setFont(plain.font);
        painter->drawText(option.rect, int(plain.displayAlignment), plain.text);
    }
};

}  // namespace

// Members are initialised in the order of their declaration, so each frame exists before the
// widgets placed in it. The widgets have Qt parents, which delete them.
YearCalendarView::YearCalendarView(db::Connection& conn, QWidget* parent)
    : QWidget(parent),
      conn_(conn),
      koledarFrame_(new controls::VoFrame(this)),
      prejsnjeLeto_(ArrowButton(koledarFrame_, "PrejsnjeLeto", Qt::LeftArrow)),
      naslednjeLeto_(ArrowButton(koledarFrame_, "NaslednjeLeto", Qt::RightArrow)),
      grid_(nullptr),
      prejsnjiMesec_(ArrowButton(koledarFrame_, "PrejsnjiMesec", Qt::UpArrow)),
      scrollShape_(new QFrame(koledarFrame_)),
      naslednjiMesec_(ArrowButton(koledarFrame_, "NaslednjiMesec", Qt::DownArrow)),
      rangeFrame_(new controls::VoFrame(this)),
      odL_(PanelLabel(rangeFrame_, "OdL")),
      startDateL_(DateLabel(rangeFrame_, "StartDateL")),
      doL_(PanelLabel(rangeFrame_, "DoL")),
      stopDateL_(DateLabel(rangeFrame_, "StopDateL")),
      novL_(PanelLabel(rangeFrame_, "NovL")),
      novDanL_(DateLabel(rangeFrame_, "NovDanL")),
      informacijaLBack_(new QLabel(rangeFrame_)),
      informacijaL_(new controls::FittingLabel(informacijaLBack_)) {
    grid_ = new Grid(this);
    koledarFrame_->setObjectName(QStringLiteral("Koledarframe"));
    koledarFrame_->setFrameType(controls::VoFrame::kClassic);
    koledarFrame_->setFrameColor(kFrameColour);
    rangeFrame_->setObjectName(QStringLiteral("RangeFrame"));
    rangeFrame_->setFrameType(controls::VoFrame::kClassic);
    rangeFrame_->setFrameColor(kFrameColour);
    rangeFrame_->setCaption(QStringLiteral("Interval"));
    // The year's caption stands between the two year buttons, which cover the frame's
    // corners.
    koledarFrame_->classicFrame()->setAlignment(Qt::AlignHCenter);

    grid_->setObjectName(QStringLiteral("KoledarFG"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->setFocusPolicy(Qt::StrongFocus);
    // The days are narrower than a table's usual smallest column.
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    QPalette gridPalette = grid_->palette();
    gridPalette.setColor(QPalette::Base, ToColor(colours::kPlainDay));
    grid_->setPalette(gridPalette);
    QFont gridFont = grid_->font();
    gridFont.setPointSizeF(7.5);
    grid_->setFont(gridFont);
    // A view does not own its delegate, so the grid is made its parent and deletes it.
    auto* delegate = new DayDelegate(grid_);
    delegate->isHighlighted = [this](const QModelIndex& index) {
        return grid_->highlightShown && index.row() == grid_->current.row &&
               index.column() == grid_->current.col;
    };
    delegate->highlight = [this] { return grid_->highlight; };
    grid_->setItemDelegate(delegate);
    // Every cell gets its item here, once. copyCells and RepaintChangedDays use the items without
    // testing for null, so none may be left out or removed.
    for (int r = 0; r < YearCalendar::kRows; ++r) {
        for (int c = 0; c < YearCalendar::kCols; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            if (r == 0 || c == 0) item->setBackground(palette().color(QPalette::Button));
            item->setTextAlignment(c == 0   ? Qt::AlignLeft | Qt::AlignVCenter
                                   : r == 0 ? Qt::AlignCenter
                                            : Qt::AlignHCenter | Qt::AlignTop);
            grid_->setItem(r, c, item);
        }
    }

    scrollShape_->setObjectName(QStringLiteral("ScrollShape"));
    scrollShape_->setAutoFillBackground(true);
    controls::SetBackground(scrollShape_, ToColor(colours::kScrollBar));

    informacijaLBack_->setObjectName(QStringLiteral("InformacijaLBack"));
    informacijaLBack_->setFrameShape(QFrame::Box);
    informacijaLBack_->setAutoFillBackground(true);
    controls::SetBackground(informacijaLBack_, QColor(224, 224, 224));
    informacijaL_->setObjectName(QStringLiteral("InformacijaL"));
    informacijaL_->setAlignment(Qt::AlignCenter);
    informacijaL_->setFont(controls::FontOfType(kInfoFont));
    informacijaL_->setAutoFillBackground(true);
    controls::SetBackground(informacijaL_, controls::GetColour(kInfoBackColour));

    connect(prejsnjeLeto_, &QToolButton::clicked, this,
            [this] { navigate(&YearCalendar::PreviousYear); });
    connect(naslednjeLeto_, &QToolButton::clicked, this,
            [this] { navigate(&YearCalendar::NextYear); });
    connect(prejsnjiMesec_, &QToolButton::clicked, this,
            [this] { navigate(&YearCalendar::PreviousMonth); });
    connect(naslednjiMesec_, &QToolButton::clicked, this,
            [this] { navigate(&YearCalendar::NextMonth); });
    // A first layout with an assumed page width gives all widgets a geometry; a later LayOut call
    // replaces it.
    LayOut(15000);
}

QTableWidget* YearCalendarView::KoledarFG() const {
    return grid_;
}

// This moves the calendar and resets the highlight colour; the grid shows the new year after the
// next NapolniKoledar.
void YearCalendarView::ShowSchoolYearOfToday() {
    grid_->highlight = ToColor(colours::kSelection);
    calendar_.ShowSchoolYear(sys::today());
}

int YearCalendarView::calendarFrameHeight() const {
    return gui::pixelsToTwips(koledarFrame_->height());
}

void YearCalendarView::LayOut(int pageWidthTwips) {
    const int rowPx = gui::twipsToPixels(kRowTwips);
    const int colPx = gui::twipsToPixels(kColumnTwips);
    for (int r = 0; r < YearCalendar::kRows; ++r) grid_->setRowHeight(r, rowPx);
    for (int c = 1; c < YearCalendar::kCols; ++c) grid_->setColumnWidth(c, colPx);
    grid_->setColumnWidth(0, gui::twipsToPixels(kMonthColumnTwips));
    // Width and height are computed back from whole pixels, not from the twips constants. A row of
    // 250 twips is 16.67 pixels at 15 twips a pixel, and that rounding, repeated over all rows,
    // would leave the frame too large or too small.
    const int h = gui::pixelsToTwips(YearCalendar::kRows * rowPx) + 10;
    const int w = gui::pixelsToTwips((YearCalendar::kCols - 1) * colPx);

    // The grid's border lies around its cells, and the frames grow by it, so that the grid
    // keeps off the frame's bottom line.
    const int border = 2 * grid_->frameWidth();
    const int frameHeight = h + 480 + gui::pixelsToTwips(border);
    // Beside the day columns there is room for the month column of 1000 and for the scroll strip,
    // which starts at w + 1090, is 220 wide and so ends 35 before the frame's edge.
    const int frameWidth = w + 1345;
    Place(koledarFrame_, 0, 120, frameWidth, frameHeight);
    Place(prejsnjeLeto_, 30, 60, 335, 335);
    Place(naslednjeLeto_, frameWidth - 355, 60, 335, 335);
    const int gridWidth = w + 1005;
    Place(grid_, 60, 450, gridWidth, h);
    grid_->resize(grid_->width() + border, grid_->height() + border);
    Place(prejsnjiMesec_, gridWidth + 85, 450, 220, 220);
    // The strip fills the space between the two month buttons: it starts at 670, where the upper
    // one ends, and reaches 230 + h, where the lower one begins.
    Place(scrollShape_, gridWidth + 85, 670, 220, h - 440);
    Place(naslednjiMesec_, gridWidth + 85, 450 + h - 220, 220, 220);

    // The panel takes what the calendar leaves of the page, but at least 1500. With a frame of
    // 11000, a page of 15000 gives 4000, while a page of 12000 gives 1500 and a minimum width of
    // 12500 for the view.
    const int rangeWidth = std::max(pageWidthTwips - frameWidth, 1500);
    const int rangeHeight = frameHeight;
    Place(rangeFrame_, frameWidth, 120, rangeWidth, rangeHeight);
    const int inner = rangeWidth - 120;
    Place(odL_, 60, 450, inner, 250);
    Place(startDateL_, 60, 700, inner, 300);
    Place(doL_, 60, 1050, inner, 250);
    Place(stopDateL_, 60, 1300, inner, 300);
    Place(novL_, 60, 1650, inner, 250);
    Place(novDanL_, 60, 1900, inner, 300);
    // The box is measured from the panel's bottom, 120 above it. The label inside is its child, so
    // the label's position counts from the box's corner.
    Place(informacijaLBack_, 60, rangeHeight - 120 - 1335, inner, 1335);
    Place(informacijaL_, 50, 100, inner - 100, 1335 - 200);
    setFixedHeight(gui::twipsToPixels(120 + frameHeight));
    setMinimumWidth(gui::twipsToPixels(frameWidth + rangeWidth));
}

// The order matters. The highlight is fetched first so that it reflects the lists as they are now;
// Paint sets the cells and the start and stop cells that the next steps read; the grid is placed
// before the caption, which depends on its current cell. The signal comes last, when the
// calendar's results are complete.
void YearCalendarView::NapolniKoledar() {
    const CalendarHighlight highlight = highlightSource_ ? highlightSource_() : CalendarHighlight{};
    calendar_.Paint(conn_, turns_, highlight);
    copyCells();
    grid_->place(calendar_.startCell, calendar_.stopCell);
    grid_->highlightShown = calendar_.startdate == calendar_.StopDate;
    NapisiCaption();
    Q_EMIT painted();
}

void YearCalendarView::copyCells() {
    // With updates off the whole grid is redrawn once, not after each changed item.
    grid_->setUpdatesEnabled(false);
    const QColor fixed = palette().color(QPalette::Button);
    for (int r = 0; r < YearCalendar::kRows; ++r) {
        for (int c = 0; c < YearCalendar::kCols; ++c) {
            const CalendarCell& cell = calendar_.cell(r, c);
            QTableWidgetItem* item = grid_->item(r, c);
            item->setText(cell.text);
            if (r == 0 || c == 0) {
                item->setBackground(fixed);
                continue;
            }
            item->setBackground(ToColor(cell.back));
            item->setForeground(ToColor(cell.fore));
        }
    }
    grid_->setUpdatesEnabled(true);
}

void YearCalendarView::NapisiCaption() {
    const CalendarCaptionTexts t = calendar_.Caption(grid_->current);
    const bool range = calendar_.startdate != calendar_.StopDate;
    odL_->setText(t.OdL);
    startDateL_->setCaption(t.StartDateL);
    doL_->setText(t.DoL);
    stopDateL_->setCaption(t.StopDateL);
    novL_->setText(t.NovL);
    novDanL_->setCaption(t.NovDanL);
    // The new day belongs to a single date, so a range hides both labels even if the caption has a
    // text for them.
    novL_->setVisible(!range && t.newDayShown);
    novDanL_->setVisible(!range && t.newDayShown);
    informacijaL_->setText(t.InformacijaL);
    koledarFrame_->setCaption(t.frameCaption);
}

// Changes the calendar's dates alone; the grid and the captions follow with the next
// NapolniKoledar.
void YearCalendarView::CollapseSelection() {
    calendar_.StopDate = calendar_.startdate;
}

void YearCalendarView::ShowCurrentDay(const QDate& date) {
    const CellPos pos = calendar_.CellOfDate(date);
    // The cell found must really hold the date; otherwise the current cell stays where it is.
    if (calendar_.cell(pos.row, pos.col).date != date) return;
    grid_->place(pos, pos);
}

// Recolours the grid's items without running the calendar's painting. The calendar's own cells
// stay untouched, so the next copyCells replaces these colours.
void YearCalendarView::RepaintChangedDays(const QDate& currentDate) {
    grid_->setUpdatesEnabled(false);
    for (int r = 1; r < YearCalendar::kRows; ++r) {
        for (int c = 1; c < YearCalendar::kCols; ++c) {
            const CalendarCell& cell = calendar_.cell(r, c);
            if (cell.newDay.isEmpty()) continue;
            QTableWidgetItem* item = grid_->item(r, c);
            item->setBackground(ToColor(cell.date == currentDate ? colours::kChangedDayCurrent
                                                                 : colours::kChangedDay));
            item->setForeground(ToColor(colours::kChangedDayText));
        }
    }
    grid_->setUpdatesEnabled(true);
}

void YearCalendarView::navigate(void (YearCalendar::*step)()) {
    (calendar_.*step)();
    // The signal precedes the painting so that a list reloaded by its receiver already supplies
    // the highlight that NapolniKoledar asks for. Afterwards the focus goes to the grid, so the
    // arrow keys move the day again.
    Q_EMIT windowMoved();
    NapolniKoledar();
    grid_->setFocus(Qt::OtherFocusReason);
}

void YearCalendarView::onMouseDown() {
    grid_->highlight = ToColor(colours::kMouseDown);
    // After a range the highlight is off; a press starts with one day, so it is turned on again.
    grid_->highlightShown = true;
    grid_->viewport()->update();
}

void YearCalendarView::onCurrentCellChanged(const CellPos& current) {
    calendar_.CurrentCellChanged(current);
}

void YearCalendarView::onSelectionChanged(const CellPos& current, const CellPos& cornerIn) {
    CellPos corner = cornerIn;
    // In single-day mode the corner is pulled back to the current cell, here and in the grid, so
    // neither dragging nor Shift leaves a range behind.
    if (singleDay_) {
        corner = current;
        grid_->corner = current;
        const CalendarCell& cell = calendar_.cell(current.row, current.col);
        if (!cell.newDay.isEmpty()) {
            // The list is told first, so that its row can already be the right one when the
            // painting asks for the highlight.
            Q_EMIT changedDaySelected(cell.date);
            NapolniKoledar();
        }
    }
    // The calendar decides whether its colours have changed; the highlight and the captions below
    // are brought up to date in either case.
    if (calendar_.SelectionChanged(current, corner)) NapolniKoledar();
    grid_->highlightShown = calendar_.startdate == calendar_.StopDate;
    grid_->viewport()->update();
    NapisiCaption();
}

// Ends a selection after a mouse release or an arrow key: the pressed colour gives way to the
// normal one, and the highlight stays for one day but not for a range.
void YearCalendarView::onClick() {
    grid_->highlight = ToColor(colours::kSelection);
    grid_->highlightShown = calendar_.startdate == calendar_.StopDate;
    grid_->viewport()->update();
}

}  // namespace dd::calendar::ui
