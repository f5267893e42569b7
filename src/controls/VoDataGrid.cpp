/*
 * Shows a recordset as a read-only list inside a captioned frame, with four navigator buttons
 * below and covers over the unused area. The recordset's own position is the current row: clicks
 * and buttons move the recordset, subject to the record move gate, and its events come back
 * through the listener, which redraws the list and tells the page with RowColChange. The last
 * reported bookmark stops repeated reports, and three flags steer the listener while the grid
 * itself adds, requeries or moves. Sizes are reckoned in twips and converted to pixels when a
 * widget is placed.
 */
#include "controls/VoDataGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolButton>
#include <cmath>

#include "controls/Appearance.h"
#include "controls/FindService.h"
#include "controls/RecordsetModel.h"
#include "controls/VoCover.h"
#include "controls/VoFrame.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "platform/gui/FontText.h"

namespace dd::controls {

using dd::gui::kTwipsPerPixel;
using dd::gui::pixelsToTwips;
using dd::gui::twipsToPixels;

namespace {

// Twips, like the sums in layoutParts. The navigator sizes are for one button; four of them stand
// side by side with a pixel between.
constexpr int kNavWidth = 330;
constexpr int kNavHeight = 255;
constexpr int kSelectorWidth = 330;  // the record selectors and the grid's border
constexpr int kFrameMargin = 570;
constexpr int kDesignWidth = 15000;

// A reference to the static pointer, so that the setter can assign through it. It is null until a
// gate is set, and a null gate lets moves go ahead unasked.
RecordMoveGate*& defaultGate() {
    static RecordMoveGate* gate = nullptr;
    return gate;
}

// "\\" of the layouts: both operands rounded (a half to the even neighbour), the division
// truncating toward zero.
int intDiv(double a, double b) {
    const int ia = int(dd::core::RoundHalfEven(a));
    const int ib = int(dd::core::RoundHalfEven(b));
    // Truncation matters for negative sums: -7 by 2 gives -3, not -4. A divisor that rounds to
    // zero gives 0 instead of an undefined division.
    return ib == 0 ? 0 : ia / ib;
}

// The navigator's pictures: bars and triangles pointing to the first, previous, next and
// last record.
QIcon navigatorIcon(int index) {
    QPixmap pm(16, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    // Index 0 is first, 1 previous, 2 next and 3 last, the order navigatorClicked uses. For 0 the
    // tip is at x 4 and the bar starts at x 2, just before it; for 3 both the tip and the bar's
    // left edge are at x 12.
    const bool left = index < 2;
    const bool bar = index == 0 || index == 3;
    const int mid = 8;
    QPolygon tri;
    if (left)
        tri << QPoint(mid - 4, 5) << QPoint(mid + 3, 0) << QPoint(mid + 3, 10);
    else
        tri << QPoint(mid + 4, 5) << QPoint(mid - 3, 0) << QPoint(mid - 3, 10);
    p.drawPolygon(tri);
    if (bar) p.drawRect(left ? mid - 6 : mid + 4, 0, 2, 11);
    return QIcon(pm);
}

// The first index is the key set chosen by setSecondKeySet, the second the navigator button from
// first to last.
const char* const kTips[2][4] = {
    {"Key Ctrl+PgUp", "Key PgUp", "Key PgDn", "Key Ctrl+PgDn"},
    {"Key Ctrl+Shift+PgUp", "Key Shift+PgUp", "Key Shift+PgDn", "Key Ctrl+Shift+PgDn"},
};

// The focus holder: takes the focus away from the grid and lets every key go on to the page.
// The head of the columns: one line of text high, as the grid's layout counts it. The
// platform's header draws its caption inside margins that cut such a line at the bottom, so
// the caption is drawn over the whole height of its section.
class GridHeader : public QHeaderView {
  public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        // CE_HeaderSection draws the section's background without its label, so the style's label
        // margins do not come into play and the text can be drawn separately below.
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const QString text =
            model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        painter->save();
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::ButtonText));
        // The text keeps one pixel free at the left and right and is centred whatever the
        // alignment of the column's cells.
        painter->drawText(rect.adjusted(1, 0, -1, 0), Qt::AlignCenter | Qt::TextSingleLine,
                          text);
        painter->restore();
    }
};

class FocusSink : public QWidget {
  public:
    // Click focus keeps the widget out of the Tab order, so tabbing through a page does not stop
    // here.
    explicit FocusSink(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }

  protected:
    // Qt passes an ignored key event to the parent widget, first the grid and then the widgets
    // around it.
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
    void keyReleaseEvent(QKeyEvent* e) override { e->ignore(); }
};

}  // namespace

// The gate serves every grid that has none of its own. The bare pointer is kept, so its owner must
// keep it alive or set nullptr before it goes.
void VoDataGrid::SetDefaultRecordMoveGate(RecordMoveGate* gate) {
    defaultGate() = gate;
}

VoDataGrid::VoDataGrid(QWidget* parent)
    : QWidget(parent),
      frame_(new VoFrame(this)),
      view_(new QTableView(this)),
      model_(new RecordsetModel(this)),
      past_(new FocusSink(this)) {
    // Lies left of the control's own area, where it is clipped from sight, but it is not hidden: a
    // hidden widget could not take the focus.
    past_->setGeometry(-2000 / kTwipsPerPixel, 0, 1, 1);
    const int heightClass = dd::core::CaptionHeightClass();
    // Room in twips for the vertical scroll bar, wider for the higher caption classes.
    scrollAllowance_ = heightClass == 2 ? 300 : heightClass == 1 ? 270 : 240;

    SetBackground(this, GetColour(core::kColourControlBack));
    // Replaces the view's header, so the font, resize mode, height and hiding of the header must
    // all be set after this line.
    view_->setHorizontalHeader(new GridHeader(view_));
    view_->setModel(model_);
    view_->setFocusPolicy(Qt::NoFocus);
    // The view selects nothing itself, since the current row is the recordset's position and not a
    // selection of the view.
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by whole rows makes the scroll bar's value the number of the top row, counted from
    // 0. FirstVisibleRow and scrollToFirst depend on this.
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    view_->setFrameShape(QFrame::Box);
    view_->setFrameShadow(QFrame::Plain);
    view_->setLineWidth(1);
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, GetColour(core::kColourLocked));
    view_->setPalette(pal);
    view_->setFont(FontOfType(core::kFontGridRows));
    view_->horizontalHeader()->setFont(FontOfType(core::kFontGridHeader));
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setHighlightSections(false);
    view_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Two pixels less, for the one-pixel frame line on each side of the view.
    view_->verticalHeader()->setFixedWidth(twipsToPixels(kSelectorWidth) - 2);
    // Mouse events go to the viewports, not to the view or the header, so the filter has to sit
    // there to take them before the view does.
    view_->viewport()->installEventFilter(this);
    view_->verticalHeader()->viewport()->installEventFilter(this);
    // Stays hidden until setDataFieldCaption supplies captions.
    view_->horizontalHeader()->hide();
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { view_->viewport()->update(); });

    const QFont measuring = FontOfType(core::kFontGridHeader);
    const QFontMetrics fm(measuring);
    headerHeight_ = pixelsToTwips(TextHeight(measuring)) - kTwipsPerPixel;
    // Twips reckoned for one character of a column width: the width of an m and 30 percent more.
    charWidth_ = pixelsToTwips(fm.horizontalAdvance(QLatin1Char('m'))) * 1.3;
    const int bodyLine = TextHeight(FontOfType(core::kFontGridRows));
    // A body line of 15 pixels gives a row of 18 (15 × 1.2). rowHeight_ adds one pixel and is the
    // step from row to row that layoutParts counts with.
    gridRowHeight_ = pixelsToTwips(int(std::lround(bodyLine * 1.2)));
    rowHeight_ = gridRowHeight_ + kTwipsPerPixel;
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->verticalHeader()->setDefaultSectionSize(twipsToPixels(rowHeight_));
    view_->horizontalHeader()->setFixedHeight(twipsToPixels(headerHeight_));

    for (int i = 0; i < 2; ++i) {
        cover_[i] = new VoCover(this);
        // A press on a cover lands beside the rows, so it counts as a click on the current record,
        // as a press on the empty part of the view does. With no records it is ignored.
        connect(cover_[i], &VoCover::MouseDown, this, [this] {
            if (recordCountNow() > 0) Q_EMIT SameRecordClick();
        });
    }
    for (int i = 0; i < 4; ++i) {
        nav_[i] = new QToolButton(this);
        nav_[i]->setIcon(navigatorIcon(i));
        nav_[i]->setFocusPolicy(Qt::NoFocus);
        // Disabled until navigatorUpdate finds an open recordset with a record to move to.
        nav_[i]->setEnabled(false);
        // The filter notes in mouseDown_ when a button is held; the event still reaches the
        // button, so clicked works as usual.
        nav_[i]->installEventFilter(this);
        connect(nav_[i], &QToolButton::clicked, this, [this, i] { navigatorClicked(i); });
    }
    updateTooltips();
    setFocusPolicy(Qt::NoFocus);
    // Like a grid drawn on a form, the control starts wider than any list needs: its layout
    // narrows it to its columns and the scroll bar's room, and never widens it.
    resize(twipsToPixels(kDesignWidth), height());
    buildColumns();
}

VoDataGrid::~VoDataGrid() {
    // The listener checks a guarded pointer, so the recordset may outlive the grid or die
    // first (pages destroy their recordsets before their child windows).
}

RecordMoveGate* VoDataGrid::gate() const {
    return gate_ ? gate_ : defaultGate();
}

QString VoDataGrid::Caption() const {
    return frame_->Caption();
}

void VoDataGrid::setCaption(const QString& caption) {
    frame_->setCaption(caption);
    // The grid hangs below the frame's label, so its place has to be worked out again after the
    // caption changes.
    layoutParts();
}

void VoDataGrid::setIzbran(bool selected) {
    frame_->setLabelColorType(selected ? 2 : 14);
}

void VoDataGrid::setSecondKeySet(bool on) {
    secondKeySet_ = on;
    updateTooltips();
}

void VoDataGrid::updateTooltips() {
    for (int i = 0; i < 4; ++i)
        nav_[i]->setToolTip(QString::fromLatin1(kTips[secondKeySet_ ? 1 : 0][i]));
}

void VoDataGrid::setLocked(bool on) {
    // Kept in a member besides the enabled state, because rowChanged disables the grid for a while
    // and must know not to enable a locked one afterwards.
    locked_ = on;
    setEnabled(!on);
    navigatorUpdate();
}

// --- Columns ------------------------------------------------------------------------------

void VoDataGrid::setDataField(const QString& fields) {
    dataField_ = fields;
    buildColumns();
    layoutParts();
}

void VoDataGrid::buildColumns() {
    fields_ = dd::core::SplitList(dataField_);
    columnCount_ = int(fields_.size());
    // The model's columns and the width list grow but do not shrink here; columns beyond
    // columnCount_ are left out of the width sums.
    if (model_->columnCount() < columnCount_) model_->setColumnCount(columnCount_);
    columnWidths_.resize(std::max<int>(columnWidths_.size(), columnCount_));
    for (int i = 0; i < columnCount_; ++i) {
        model_->setField(i, fields_[i]);
        model_->setAlignment(i, Qt::AlignLeft);
        // Without a width in characters the first column takes 1280 twips and the others 500.
        // Otherwise it is the characters times charWidth_ plus 12 pixels.
        int w = i == 0 ? 1280 : 500;
        if (i < widthsChars_.size())
            w = int(std::lround(widthsChars_[i] * charWidth_)) + 12 * kTwipsPerPixel;
        setColumnPixels(i, twipsToPixels(w));
    }
    // Has to follow the loop, which set each column to the left; this step only centres some of
    // them.
    applyDefaultAlignments();
}

// The view works in whole pixels; the layout sums what it shows. A column is never narrower
// than its caption: the widths in characters were made for a smaller header font.
void VoDataGrid::setColumnPixels(int column, int pixels) {
    // A column asked to be 40 pixels wide under a caption of 60 becomes 60. Captions not measured
    // yet set no minimum.
    if (column < captionPixels_.size()) pixels = std::max(pixels, captionPixels_[column]);
    columnWidths_[column] = pixelsToTwips(pixels);
    view_->setColumnWidth(column, pixels);
}

// The width at which every column, the scroll bar and the margin fit. Columns summing to 2280
// twips with an allowance of 240 give 2280 + 240 + 570 = 3090. Move raises a smaller width to this
// and layoutParts cuts a larger one down to it.
int VoDataGrid::widestTwips() const {
    int sum = 0;
    for (int i = 0; i < columnCount_ && i < columnWidths_.size(); ++i) sum += columnWidths_[i];
    return sum + scrollAllowance_ + kFrameMargin;
}

void VoDataGrid::applyDefaultAlignments() {
    auto centre = [this](int i) {
        if (i < columnCount_) model_->setAlignment(i, Qt::AlignHCenter);
    };
    // A given alignment list replaces the table below altogether: a C, in either case, centres the
    // column at its position, and the columns without one stay left.
    if (!DatafielAligments.isEmpty()) {
        for (int i = 0; i < columnCount_ && i < DatafielAligments.size(); ++i)
            if (DatafielAligments[i].toUpper() == QLatin1Char('C')) centre(i);
        return;
    }
    // Without a list the number of columns decides. The indexes count from 0, so three columns
    // centre the second and third; counts not named here leave all columns left.
    QVector<int> centred;
    switch (columnCount_) {
        case 3:
            centred = {1, 2};
            break;
        case 4:
            centred = {1, 2, 3};
            break;
        case 7:
            centred = {4, 5, 6};
            break;
        case 8:
            // Two layouts have eight columns, and the name of the fifth field tells them apart.
            // Reading fields_[4] is in range because columnCount_ is the size of fields_.
            if (fields_[4].compare(QLatin1String("TURNUS"), Qt::CaseInsensitive) == 0)
                centred = {4, 5, 6, 7};
            else
                centred = {5, 6, 7};
            break;
        case 9:
            centred = {5, 6, 7, 8};
            break;
        default:
            break;
    }
    for (int i : centred) centre(i);
}

// Shows the header, widens columns that are too narrow for their captions and pads the captions.
// Widths are not reduced, and the control grows along only if it fitted its columns exactly
// before.
void VoDataGrid::setDataFieldCaption(const QString& captions) {
    headerShown_ = true;
    view_->horizontalHeader()->show();
    const QStringList list = dd::core::SplitList(captions);
    // The captions are padded to the column width in the face and size of the body font.
    QFont measuring = FontOfType(core::kFontGridHeader);
    const QFont body = view_->font();
    measuring.setFamily(body.family());
    measuring.setPointSizeF(body.pointSizeF());
    const QFontMetrics fm(measuring);
    // A control its layout narrowed to its columns follows them when a caption widens one.
    const bool fitted = width() == twipsToPixels(widestTwips());
    const QHeaderView* header = view_->horizontalHeader();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    captionPixels_.resize(std::max<int>(captionPixels_.size(), list.size()));
    for (int i = 0; i < list.size(); ++i) {
        // Measured in the header's own font, since this is the minimum for the text as drawn; the
        // padding below is measured in another font.
        captionPixels_[i] = gui::TextPixels(list[i].trimmed(), header->font()) + margins;
        // A caption beyond the known columns gets the default width. The list is extended first
        // because setColumnPixels writes into it.
        if (i >= columnWidths_.size()) {
            columnWidths_.resize(i + 1);
            setColumnPixels(i, twipsToPixels(500));
        } else {
            // Sets the width the column already has, so that the new caption minimum takes effect
            // on it.
            setColumnPixels(i, view_->columnWidth(i));
        }
        QString text = list[i];
        const int limit = columnWidths_[i] - 150;
        // Each pass adds a space at both ends until the text reaches the limit. With a limit of
        // 900 twips, a text of 600 and two spaces making 120, the widths run 600, 720, 840, 960
        // and the loop ends. A text already at the limit is left alone.
        while (limit > pixelsToTwips(fm.horizontalAdvance(text)))
            text = QLatin1Char(' ') + text + QLatin1Char(' ');
        model_->setCaption(i, text);
    }
    if (fitted) resize(twipsToPixels(widestTwips()), height());
    layoutParts();
}

// Only stores the widths. buildColumns applies them, so this call belongs before setDataField; a
// later one waits for the next setDataField. Columns past the end of the list take the default
// widths.
void VoDataGrid::setDataFieldLenChrs(const QString& widths) {
    widthsChars_.clear();
    for (const QString& item : dd::core::SplitList(widths))
        widthsChars_ << dd::core::LeadingNumber(item);
}

// Acts on the model at once, and setDataField resets the alignments, so this belongs after it.
// Entries other than C, L and R leave their column as it is, as do missing ones.
void VoDataGrid::setDataFieldAlign(const QString& aligns) {
    const QStringList list = dd::core::SplitList(aligns);
    for (int i = 0; i < list.size() && i < model_->columnCount(); ++i) {
        const QString a = list[i].toUpper();
        if (a == QLatin1String("C"))
            model_->setAlignment(i, Qt::AlignHCenter);
        else if (a == QLatin1String("L"))
            model_->setAlignment(i, Qt::AlignLeft);
        else if (a == QLatin1String("R"))
            model_->setAlignment(i, Qt::AlignRight);
    }
}

int VoDataGrid::ColumnWidth(int column) const {
    // Twips; 0 for a column that does not exist.
    return column >= 0 && column < columnWidths_.size() ? columnWidths_[column] : 0;
}

QString VoDataGrid::ColumnCaption(int column) const {
    return model_->caption(column);
}

Qt::Alignment VoDataGrid::ColumnAlignment(int column) const {
    return model_->alignment(column) & Qt::AlignHorizontal_Mask;
}

// --- Layout -------------------------------------------------------------------------------

// A page's width never cuts the grid's columns: the control takes at least their room, with
// the record selectors, the scroll bar and the frame's margin.
void VoDataGrid::Move(int left, int top, int width, int height) {
    width = std::max(width, widestTwips());
    setGeometry(twipsToPixels(QRect(left, top, width, height)));
    // Called directly too, because Qt sends no resize event when the size is unchanged and delays
    // it while the widget is hidden.
    layoutParts();
}

void VoDataGrid::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void VoDataGrid::AdjustHeight() {
    // The control's height stays as it is. What changes is the stored count, from which
    // layoutParts decides the scroll bar and how many rows the cover leaves free.
    recordCount_ = recordCountNow();
    layoutParts();
}

// A record being added counts as a row, as it does in the grid's model: its row is shown,
// not hidden under the cover below the stored rows.
int VoDataGrid::recordCountNow() const {
    // Zero also stands for no recordset or a closed one. RecordMove and the mouse handlers test
    // for it before they use rs_.
    if (!rs_ || !rs_->isOpen()) return 0;
    return rs_->recordCount() + (rs_->editMode() == db::EditMode::Add ? 1 : 0);
}

void VoDataGrid::layoutParts() {
    // The resize below can call resizeEvent and so this method again; the flag makes that inner
    // call return.
    if (inLayout_) return;
    inLayout_ = true;
    const int p = kTwipsPerPixel;
    int sum = 0;
    for (int i = 0; i < columnCount_ && i < columnWidths_.size(); ++i) sum += columnWidths_[i];
    const int widest = widestTwips();
    if (pixelsToTwips(width()) > widest) resize(twipsToPixels(widest), height());
    const int innerW = pixelsToTwips(width());
    const int innerH = pixelsToTwips(height());

    frame_->setGeometry(0, 0, width(), height());
    const int L = frame_->LabelHeight();
    const int h = headerShown_ ? headerHeight_ : 0;
    view_->horizontalHeader()->setVisible(headerShown_);

    // Whole rows that fit between the header and the navigator. With a height of 3000, a header of
    // 200, a label of 250 and rows of 255, 3000 - 200 - 250 - 255 - 120 = 2175 gives 8 rows. A
    // control too low for any gives 0.
    visibleRows_ = std::max(0, intDiv(innerH - h - L - kNavHeight - 120, rowHeight_));
    const bool hasSource = rs_ && rs_->isOpen();
    int w = sum + kSelectorWidth;
    // The scroll bar gets room only when there are more records than visible rows: 12 records in 8
    // rows widen the grid, 8 do not.
    if (hasSource && recordCount_ > visibleRows_) w = sum + scrollAllowance_ + kSelectorWidth;
    shownRows_ = hasSource ? std::min(recordCount_, visibleRows_) : 0;
    // Covers whole rows only, plus a pixel of frame at the top and bottom.
    const int H = h + visibleRows_ * rowHeight_ + 2 * p;
    // The width used for centring. With DontSubstractSliderWidth it includes the scroll bar's room
    // in any case, so the grid keeps its left edge when the bar comes or goes.
    const int u = DontSubstractSliderWidth ? sum + scrollAllowance_ + kSelectorWidth : w;
    const int x = intDiv(innerW - u, 2);
    gridRect_ = QRect(x, L, w, H);
    view_->setGeometry(twipsToPixels(gridRect_));
    // The bar follows the width chosen above rather than the view's own judgement, so the bar and
    // the room for it appear together.
    view_->setVerticalScrollBarPolicy(w > sum + kSelectorWidth ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);

    // Height of the part that shows records; the second cover takes the rest. With 3 of 8 rows
    // filled at 255 twips, it is (8 - 3) × 255 = 1275 high.
    int A = h + shownRows_ * rowHeight_ + 2 * p;
    coverShown_[0] = !headerShown_;
    // Without a header, a one-pixel strip lies over the line above the grid, and with no records
    // the second cover starts at the top and hides the empty grid completely.
    if (!headerShown_) {
        coverRect_[0] = QRect(x, L - p, w, p);
        if (recordCount_ == 0) A = 0;
    }
    coverRect_[1] = QRect(x, L + A, w, H - A);
    for (int i = 0; i < 2; ++i) {
        cover_[i]->setGeometry(twipsToPixels(coverRect_[i]));
        // When the records fill all visible rows the cover's height is 0 and it is hidden.
        cover_[i]->setVisible(coverShown_[i] && coverRect_[i].height() > 0);
        cover_[i]->raise();
    }

    // Centres the four buttons and the three one-pixel gaps between them; they stand 60 twips
    // above the lower edge.
    const int navLeft = intDiv(innerW - (3 * p + 4 * kNavWidth), 2);
    const int navTop = innerH - kNavHeight - 60;
    for (int i = 0; i < 4; ++i) {
        navRect_[i] = QRect(navLeft + i * (kNavWidth + p), navTop, kNavWidth, kNavHeight);
        nav_[i]->setGeometry(twipsToPixels(navRect_[i]));
        nav_[i]->raise();
    }
    inLayout_ = false;
}

QRect VoDataGrid::CoverRect(int i) const {
    return coverRect_[i];
}

bool VoDataGrid::CoverVisible(int i) const {
    // The layout's flag alone: a cover without height is hidden by layoutParts while its flag
    // stays as it was.
    return coverShown_[i];
}

QRect VoDataGrid::NavigatorRect(int i) const {
    return navRect_[i];
}

// --- Binding ------------------------------------------------------------------------------

void VoDataGrid::setDataSource(db::Recordset* rs) {
    // Holds back reports while the new recordset is attached, so no RowColChange comes from this
    // call. With the last bookmark cleared, the next event on a record is reported whichever
    // record it is.
    suppress_ = true;
    lastBookmark_.reset();
    bind(rs);
    AdjustHeight();
    suppress_ = false;
    navigatorUpdate();
}

void VoDataGrid::bind(db::Recordset* rs) {
    // For the recordset already held, the listener stays and only the view is attached anew. That
    // is how a pair of unbind and bind around a requery works.
    if (rs_ != rs) {
        if (rs_ && listenerId_) rs_->removeListener(listenerId_);
        listenerId_ = 0;
        rs_ = rs;
        if (rs_) {
            QPointer<VoDataGrid> self(this);
            listenerId_ = rs_->addListener([self, rs](db::RecordsetEvent e) {
                // Drops an event that arrives after the grid is gone or has moved on to another
                // recordset.
                if (self && self->rs_ == rs) self->onRecordsetEvent(e);
            });
        }
    }
    bound_ = rs_ != nullptr;
    model_->setRecordset(rs_);
    // Goes to the top first, so the position reached does not depend on where the previous list
    // was scrolled.
    view_->verticalScrollBar()->setValue(0);
    const int row = model_->currentRow();
    if (row >= 0) view_->scrollTo(model_->index(row, 0));
}

void VoDataGrid::unbind() {
    // The listener stays registered, but onRecordsetEvent returns at once until bind is called.
    // Callers use this to keep the steps of a requery from the page.
    bound_ = false;
}

std::optional<db::Bookmark> VoDataGrid::currentBookmark() const {
    // Empty means there is no stored record to report: none bound, closed, a record being added,
    // off either end, or a failed read.
    if (!rs_ || !rs_->isOpen() || rs_->editMode() == db::EditMode::Add) return std::nullopt;
    if (!rs_->hasCurrentRow() || rs_->bof() || rs_->eof()) return std::nullopt;
    try {
        return rs_->bookmark();
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

void VoDataGrid::onRecordsetEvent(db::RecordsetEvent event) {
    if (!bound_) return;
    model_->refresh();
    // A write leaves the position where it was, so the refreshed rows are enough and the page is
    // not told.
    if (event == db::RecordsetEvent::Written) return;
    const int row = model_->currentRow();
    if (row >= 0) view_->scrollTo(model_->index(row, 0));
    view_->viewport()->update();
    view_->verticalHeader()->viewport()->update();
    // A record being added has no bookmark, so the test further down would drop it. While AddNew
    // runs, events are passed on regardless.
    if (adding_) {
        rowChanged();
        return;
    }
    // No current row (before the first, after the last, or where a deleted row stood):
    // nothing to report until the recordset stands on a record again.
    if (suppress_ || !currentBookmark()) return;
    mouseAllowed_ = false;
    rowChanged();
}

void VoDataGrid::rowChanged() {
    try {
        dd::core::ClearStatusText();
        const std::optional<db::Bookmark> now = currentBookmark();
        // Several events can arrive for one record; only the first is reported. During an add
        // there is no bookmark, so this does not hold then.
        if (now && lastBookmark_ && *now == *lastBookmark_) return;
        lastBookmark_ = now;
        const bool wasEnabled = isEnabled();
        // DoEvents and the page's handler may run the event loop. A disabled grid takes no clicks
        // meanwhile, which could otherwise start another move inside this one.
        setEnabled(false);
        if (recordCountNow() != recordCount_) AdjustHeight();
        dd::core::DoEvents();
        Q_EMIT RowColChange();
        // The handler may have called setLocked, so a grid that was enabled comes back only if it
        // is not locked now.
        setEnabled(wasEnabled && !locked_);
        navigatorUpdate();
    } catch (const std::exception&) {
        // A page's handler reports its own errors; the grid goes on as if nothing happened.
    }
}

// --- Navigator ----------------------------------------------------------------------------

void VoDataGrid::navigatorUpdate() {
    if (!rs_ || !rs_->isOpen()) return;
    const int count = rs_->recordCount();
    const int pos = rs_->absolutePosition();
    // Positions count from 1. Of 5 records, position 1 enables next and last, position 5 first and
    // previous, and a position below 1 none. A single record or a locked grid disables all four.
    const bool some = count > 1 && !locked_;
    nav_[0]->setEnabled(some && pos > 1);
    nav_[1]->setEnabled(some && pos > 1);
    nav_[2]->setEnabled(some && pos >= 1 && pos < count);
    nav_[3]->setEnabled(some && pos >= 1 && pos < count);
}

void VoDataGrid::navigatorClicked(int index) {
    bool addCanceled = false;
    // Asked before any move, and a refusal leaves the position alone. If the gate reports a
    // cancelled add, the previous button makes no further move.
    if (RecordMoveGate* g = gate(); g && !g->RecordMoveAllowed(&addCanceled)) return;
    switch (index) {
        case 0:
            RecordMove(kMoveFirst);
            break;
        case 1:
            if (!addCanceled) RecordMove(kMovePrevious);
            break;
        case 2:
            RecordMove(kMoveNext);
            break;
        default:
            RecordMove(kMoveLast);
            break;
    }
    // The grid never keeps the focus; a field of the page that holds it keeps it.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) past_->setFocus();
}

// Returns true only after a move that raised no error; at the end it would move towards, it
// returns false without touching the recordset. The page learns of the move through the listener,
// not from here.
bool VoDataGrid::RecordMove(int move) {
    const int count = recordCountNow();
    if (count == 0) return false;
    const int pos = rs_->absolutePosition();
    try {
        switch (move) {
            case kMoveNext:
                if (pos == count) return false;
                rs_->moveNext();
                break;
            case kMovePrevious:
                if (pos == 1) return false;
                rs_->movePrevious();
                break;
            case kMoveLast:
                if (pos == count) return false;
                rs_->moveLast();
                break;
            case kMoveFirst:
                if (pos == 1) return false;
                rs_->moveFirst();
                break;
            default:
                return false;
        }
    } catch (const db::DbError&) {
        return false;
    }
    return true;
}

// --- Mouse and focus ----------------------------------------------------------------------

int VoDataGrid::RowAt(int y) const {
    // Takes y in the viewport's coordinates. The record selectors share them, so presses on either
    // part are looked up the same way.
    const int row = view_->rowAt(y);
    return row >= 0 && row < model_->rowCount() ? row : -1;
}

bool VoDataGrid::eventFilter(QObject* watched, QEvent* event) {
    const bool onRows =
        watched == view_->viewport() || watched == view_->verticalHeader()->viewport();
    if (onRows) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto* me = static_cast<QMouseEvent*>(event);
                // The press is consumed, so the view does not set a current cell of its own beside
                // the recordset's position.
                return mousePressed(me->position().toPoint());
            }
            case QEvent::MouseButtonRelease: {
                auto* me = static_cast<QMouseEvent*>(event);
                mouseReleased(me->position().toPoint());
                return true;
            }
            case QEvent::MouseMove:
                return true;  // no drag selection
            default:
                break;
        }
        return QWidget::eventFilter(watched, event);
    }
    for (QToolButton* b : nav_) {
        if (watched != b) continue;
        if (event->type() == QEvent::MouseButtonPress) mouseDown_ = true;
        if (event->type() == QEvent::MouseButtonRelease) mouseDown_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

bool VoDataGrid::mousePressed(const QPoint& pos) {
    pressedOnCurrent_ = false;
    if (recordCountNow() == 0) return true;
    mouseDown_ = true;
    const int row = RowAt(pos.y());
    // Remembered for mouseReleased. The area below the rows counts as the current record.
    pressedOnCurrent_ = row < 0 || row == model_->currentRow();
    // A row at or past the stored count is that of the record being added; it has no bookmark to
    // go to.
    if (row < 0 || row == model_->currentRow() || row >= rs_->recordCount()) return true;
    // Rows count from 0 and positions from 1, so the fifth row, 4, is position 5. The bookmark is
    // taken before the gate is asked, while the row still shows the clicked record.
    const db::Bookmark target = rs_->bookmarkAt(row + 1);
    RecordMoveGate* g = gate();
    if (g && g->EditPending() && !g->RecordMoveAllowed(nullptr)) {
        mouseDown_ = false;
        return true;  // refused: the row stays where it was
    }
    mouseAllowed_ = true;
    try {
        // Accepting the changes may have read the rows again; the clicked record is looked up
        // by its bookmark, and where it is gone the row under the pointer is taken.
        if (rs_->isBookmarkVisible(target))
            rs_->setBookmark(target);
        else if (row < rs_->recordCount())
            rs_->setAbsolutePosition(row + 1);
    } catch (const db::DbError&) {
    }
    mouseAllowed_ = false;
    past_->setFocus();
    return true;
}

void VoDataGrid::mouseReleased(const QPoint& pos) {
    mouseDown_ = false;
    if (recordCountNow() == 0) return;
    const int row = RowAt(pos.y());
    // A press on another row has already made it current, yet pressedOnCurrent_ is false, so that
    // click counts as a row change and not as SameRecordClick. A release below the rows counts as
    // the same record.
    const bool same = row < 0 || (pressedOnCurrent_ && row == model_->currentRow());
    pressedOnCurrent_ = false;
    if (same) Q_EMIT SameRecordClick();
}

// --- Positions ----------------------------------------------------------------------------

int VoDataGrid::FirstVisibleRow() const {
    return view_->verticalScrollBar()->value();
}

int VoDataGrid::CurrentRowIndex() const {
    const int row = model_->currentRow();
    if (row < 0) return -1;
    // The row's place on the screen, from 0: current row 12 under top row 10 gives 2. A row
    // scrolled out of view gives -1, like no row at all.
    const int index = row - FirstVisibleRow();
    return index >= 0 && index < std::max(visibleRows_, 1) ? index : -1;
}

void VoDataGrid::scrollToFirst(int firstRow) {
    view_->verticalScrollBar()->setValue(std::max(firstRow, 0));
}

void VoDataGrid::RefreshDG() {
    model_->refresh();
    // repaint draws at once, where update would wait for the event loop.
    view_->viewport()->repaint();
    view_->verticalHeader()->viewport()->repaint();
}

void VoDataGrid::SaveRowPos() {
    if (!rs_ || !rs_->isOpen()) return;
    try {
        // An edit still in progress is discarded before the position is read.
        if (rs_->editMode() == db::EditMode::InProgress) rs_->cancelUpdate();
        savedPosition_ = rs_->absolutePosition();
        // On the last record the one before it is saved: at 5 of 5, position 4, which still exists
        // if the last row is removed before RestoreRowPos.
        if (savedPosition_ == rs_->recordCount()) --savedPosition_;
        // Position 12 shown in the third row, index 2, gives top row 12 - 2 - 1 = 9, counted from
        // 0. A negative result is raised to 0 by scrollToFirst.
        savedFirstRow_ = savedPosition_ - CurrentRowIndex() - 1;
    } catch (const db::DbError&) {
    }
}

void VoDataGrid::RestoreRowPos(bool resetData) {
    if (!rs_) return;
    suppress_ = true;
    bool raiseNow = false;
    try {
        // With resetData the rows are only bound anew; otherwise the recordset is read again.
        if (resetData)
            bind(rs_);
        else
            rs_->requery();
        model_->refresh();
        scrollToFirst(savedFirstRow_);
        const int count = recordCountNow();
        // Already in place, or nothing left: no move will be made, so the page has to be told
        // explicitly below.
        if (rs_->absolutePosition() == savedPosition_ || count == 0) {
            raiseNow = true;
        } else {
            lastBookmark_.reset();
            if (savedPosition_ > 0 && savedPosition_ <= count)
                rs_->setAbsolutePosition(savedPosition_);
            if (rs_->absolutePosition() <= 0) lastBookmark_.reset();
        }
    } catch (const db::DbError&) {
    }
    navigatorUpdate();
    AdjustHeight();
    suppress_ = false;
    // Raised without comparing bookmarks, so the page reloads even when the same record is current
    // or the list is empty.
    if (raiseNow) {
        dd::core::ClearStatusText();
        lastBookmark_ = currentBookmark();
        Q_EMIT RowColChange();
        navigatorUpdate();
        return;
    }
    // The move made above was not reported while suppressed; with the last bookmark
    // emptied it is reported now.
    if (model_->currentRow() >= 0) rowChanged();
}

// --- Adding -------------------------------------------------------------------------------

void VoDataGrid::AddNew() {
    if (!rs_ || !rs_->isOpen()) return;
    // Set around addNew alone, so that the events it raises reach the page through rowChanged.
    adding_ = true;
    try {
        rs_->addNew();
    } catch (const db::DbError&) {
    }
    adding_ = false;
}

void VoDataGrid::AddNewCancel() {
    if (!rs_) return;
    suppress_ = true;
    // Cancelling, reading again and moving each raise events. Detached, the grid ignores them and
    // rowChanged reports the final record once.
    unbind();
    try {
        if (rs_->isOpen()) {
            rs_->cancelUpdate();
            rs_->requery();
            if (rs_->recordCount() > 0) rs_->moveLast();
        }
    } catch (const db::DbError&) {
    }
    bind(rs_);
    suppress_ = false;
    rowChanged();
}

// --- Requery ------------------------------------------------------------------------------

void VoDataGrid::Requery(const QString& key1, const QString& key2, const QString& key3) {
    if (!rs_ || !rs_->isOpen()) return;
    // Without a key the list is read again and ends on its last record. The page gets no
    // RowColChange from this branch.
    if (key1.isEmpty()) {
        unbind();
        try {
            rs_->requery();
            if (rs_->recordCount() > 0) rs_->moveLast();
        } catch (const db::DbError&) {
        }
        bind(rs_);
        AdjustHeight();
        navigatorUpdate();
        return;
    }
    int row = CurrentRowIndex();
    if (row < 0) row = 1;
    int position = rs_->absolutePosition();
    // The top row as a position from 1: position 12 at index 2 gives 10, and scrollToFirst later
    // receives 9.
    const int first = position - row;
    const int count = rs_->recordCount();
    unbind();
    // The current record's keys go to the search as values, never into criteria text, so
    // labels with quotes or wildcards are found like any other.
    db::Criteria criteria;
    if (count != 0) {
        try {
            // The values must be read before the requery, while the recordset still stands on the
            // record to be found again.
            criteria = db::Criteria::eq(key1, rs_->value(key1));
            for (const QString& key : {key2, key3})
                if (!key.isEmpty()) criteria = criteria && db::Criteria::eq(key, rs_->value(key));
        } catch (const db::DbError&) {
        }
    }
    bool found = false;
    try {
        rs_->requery();
        if (rs_->recordCount() > 0) {
            rs_->moveFirst();
            found = rs_->find(criteria);
            if (!found) {
                // The record is gone, so its neighbour is taken: from position 5 with 4 records
                // left, position 4. Clearing the last bookmark makes sure rowChanged reports it.
                if (position > rs_->recordCount()) --position;
                rs_->setAbsolutePosition(std::max(position, 1));
                lastBookmark_.reset();
            }
        }
    } catch (const db::DbError&) {
    }
    bind(rs_);
    if (recordCountNow() != count) AdjustHeight();
    // The old scroll position fits only if the record kept its position; otherwise the one that
    // bind scrolled to remains.
    if (rs_->absolutePosition() == position) scrollToFirst(first - 1);
    navigatorUpdate();
    // The same record is still current, so its bookmark is stored and no RowColChange is raised.
    if (found)
        lastBookmark_ = currentBookmark();
    else if (model_->currentRow() >= 0)
        rowChanged();  // another record stands in the row: the page shows it
}

// --- Find ---------------------------------------------------------------------------------

void VoDataGrid::Find(const QString& prompt, bool byName) {
    if (!rs_ || !rs_->isOpen()) return;
    FindRequest request;
    const QPoint screen = mapToGlobal(QPoint(0, 0));
    // The popup goes 150 twips beyond the grid's width, measured from the control's left edge on
    // the screen.
    request.left = pixelsToTwips(screen.x()) + gridRect_.width() + 150;
    request.bottom = pixelsToTwips(screen.y()) + gridRect_.height();
    request.width = byName ? 5220 : 2820;
    request.fieldWidth = byName ? 3600 : 1200;
    request.upperCase = !byName;
    request.prompt = prompt;
    request.recordset = rs_;
    // The search runs on the first column's field; value(0) gives an empty name if no fields are
    // set.
    request.field = fields_.value(0);
    request.groupFlag = leadingChar_;
    // The request may be used after the grid is destroyed, so the callback checks a guarded
    // pointer.
    request.refresh = [self = QPointer<VoDataGrid>(this)] {
        if (self) self->RefreshDG();
    };
    OpenFindPopup(request);
}

}  // namespace dd::controls
