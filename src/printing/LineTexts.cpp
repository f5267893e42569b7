#include "printing/LineTexts.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/text/TextFit.h"
#include "printing/ColumnRoom.h"
#include "printing/PreviewView.h"
#include "printing/ReportPageState.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

using text::FittedText;
using text::FitText;
using text::LeastTextSize;

// The preview draws fonts at its zoom while positions stay in printer twips.
double fontScale() {
    if (PageState().PreviewMode != 1) return 1.0;
    PreviewView* view = PreviewWindow();
    return view ? view->zoom() : 1.0;
}

DrawingSurface* target() {
    return PageState().OutputTarget;
}

constexpr double kUnbounded = 1e12;

SurfaceFont styleFont(int textStyle, double size) {
    const TextStyle& style = TextStyles(textStyle);
    SurfaceFont font;
    font.name = style.FontName;
    font.bold = style.Bold;
    font.italic = style.Italic;
    font.size = size * fontScale();
    return font;
}
}  // namespace

// One text of a line as it would stand at its style's size, and then as it is drawn.
struct PlacedText {
    const ReportItem* item = nullptr;
    PrintedText text;
    int alignment = kAlignLeft;
    int x = 0;  // the item's box
    int w = 0;
    double top = 0;     // before a smaller text is lowered
    double height = 0;  // the span it takes below top
    double size = 0;    // the style's size, unscaled
    double width = 0;   // at that size
    double left = 0;    // where its alignment puts it at that size
    // A text in a cell with a box stays in the part of its line that its item and the empty
    // items beside it own; any other text keeps clear of its neighbours' texts and, where its
    // cell ends on the page, of the page's edge.
    bool boxed = false;
    int cell = 0;  // which placed cell of the row it stands in
    double runLeft = 0;
    double runRight = 0;
    double pageLeft = -kUnbounded;
    double pageRight = kUnbounded;
    // The texts of its line: [lineBegin, lineEnd) of the band's texts.
    size_t lineBegin = 0;
    size_t lineEnd = 0;
    // How far a boxed text may be moved aside for a neighbour that needs its unused room.
    double floorLeft = -kUnbounded;
    double ceilRight = kUnbounded;
    // As drawn.
    FittedText fitted;
    double drawnLeft = 0;
    double drawnWidth = 0;
    double drawnTop = 0;

    bool empty() const { return text.measured.trimmed().isEmpty(); }
    double right() const { return left + width; }
    double drawnRight() const { return drawnLeft + drawnWidth; }
    bool besideVertically(const PlacedText& other) const {
        return top < other.top + other.height && other.top < top + height;
    }
};

namespace {

double measureIn(DrawingSurface& out, int textStyle, const QString& text, double size) {
    out.setFont(styleFont(textStyle, size));
    return out.textWidth(text);
}

// The height of the letter "X" at a size.
double heightAt(DrawingSurface& out, int textStyle, double size) {
    out.setFont(styleFont(textStyle, size));
    return out.textHeight(QStringLiteral("X"));
}

PlacedText placeText(DrawingSurface& out, const ReportItem& item, int x, int w, double top) {
    PlacedText t;
    t.item = &item;
    t.text = PrintForm(item.Value);
    t.text.measured = WithoutEndBlanks(t.text.measured);
    t.alignment = TextStyles(item.TextStyle).Alignment;
    t.x = x;
    t.w = w;
    t.size = TextStyleSize(item.TextStyle);
    SetItemFont(item.TextStyle);
    t.width = out.textWidth(t.text.measured);
    t.height = out.textHeight(t.text.written);
    t.top = top - item.VerticalOffset;
    const int padding = CurrentTextPadding();
    switch (t.alignment) {
        case kAlignRight:
            t.left = x + w - (item.Padding ? padding : kRightTextGap) - t.width;
            break;
        case kAlignCenter:
            t.left = x + (w - t.width) / 2.0;
            break;
        default:
            t.left = x + (item.Padding ? padding : 0);
            break;
    }
    t.fitted = {t.text.measured, t.size, false};
    t.drawnTop = t.top;
    t.drawnLeft = t.left;
    t.drawnWidth = t.width;
    return t;
}

// The gap an item's text keeps from the edge of its room: its padding, or the gap of an
// unpadded right-aligned text; a centred text keeps that gap on both sides of its centre.
double edgeGap(const PlacedText& t) {
    return t.item->Padding && t.alignment != kAlignCenter ? CurrentTextPadding() : kRightTextGap;
}

// The width the text may take where it stands, and the edges it must keep within.
struct Room {
    double left = -kUnbounded;
    double right = kUnbounded;
};

Room boxedRoom(const PlacedText& t) {
    const double gap = edgeGap(t);
    return {t.runLeft + gap, t.runRight - gap};
}

// Where a text's alignment holds it: its start, its centre or its end.
double anchor(const PlacedText& t) {
    switch (t.alignment) {
        case kAlignRight:
            return t.right();
        case kAlignCenter:
            return t.left + t.width / 2.0;
        default:
            return t.left;
    }
}

// What an unboxed text keeps for itself however its neighbours press on it: its width at
// its least size (or its own width, when that is less), from where its alignment anchors it.
double reservedRight(DrawingSurface& out, const PlacedText& t) {
    // A little over the width at the least size, as widths do not follow sizes exactly.
    const double least = std::min(
        t.width,
        measureIn(out, t.item->TextStyle, t.text.measured, LeastTextSize(t.size)) * 1.03 + 1);
    switch (t.alignment) {
        case kAlignRight:
            return t.right();
        case kAlignCenter:
            return t.left + t.width / 2.0 + least / 2.0;
        default:
            return t.left + least;
    }
}

// Texts outside boxes are fitted from the right: a text stops short of the texts after it
// as they are finally drawn, and a centred or right-aligned one, which would otherwise grow
// over them, also leaves the texts before it what they keep for themselves.
Room looseRoom(DrawingSurface& out, const std::vector<PlacedText>& texts, size_t i) {
    const PlacedText& t = texts[i];
    Room room;
    room.left = t.pageLeft;
    room.right = t.pageRight;
    for (size_t j = i + 1; j < texts.size(); ++j) {
        const PlacedText& next = texts[j];
        if (next.empty() || !t.besideVertically(next)) continue;
        room.right = std::min(room.right, next.drawnLeft - kTextGap);
    }
    if (t.alignment == kAlignLeft) return room;
    for (size_t j = 0; j < i; ++j) {
        const PlacedText& before = texts[j];
        if (before.empty() || !t.besideVertically(before)) continue;
        // Never more than half the way to the later text's own anchor.
        const double half = (anchor(before) + anchor(t)) / 2.0;
        room.left = std::max(room.left, std::min(reservedRight(out, before), half) + kTextGap);
    }
    return room;
}

void fitText(DrawingSurface& out, PlacedText& t, const Room& room) {
    double anchorRight = t.right();
    double width = 0;
    switch (t.alignment) {
        case kAlignRight:
            anchorRight = std::min(t.right(), room.right);
            width = anchorRight - room.left;
            break;
        case kAlignCenter: {
            const double centre = t.left + t.width / 2.0;
            width = 2.0 * std::min(centre - room.left, room.right - centre);
            break;
        }
        default:
            width = room.right - t.left;
            break;
    }
    // A boxed text too wide where its alignment holds it first moves over the empty room of
    // its line (the empty items beside it), and only what that does not hold makes it
    // smaller: a teacher's name in the right half of a line whose left half is empty.
    const bool moves = t.boxed && t.width > width;
    if (moves) width = room.right - room.left;
    if (t.width > width) {
        const int style = t.item->TextStyle;
        t.fitted = FitText(
            t.text.measured, t.size, std::max(width, 0.0),
            [&](const QString& text, double size) { return measureIn(out, style, text, size); });
        t.drawnWidth = measureIn(out, style, t.fitted.text, t.fitted.size);
        // A smaller text stands in the middle of the line its own size took.
        t.drawnTop =
            t.top + (heightAt(out, style, t.size) - heightAt(out, style, t.fitted.size)) / 2.0;
    }
    if (moves) {
        // As near to where its alignment holds it as the room allows.
        double left = t.left;
        if (t.alignment == kAlignRight) left = t.right() - t.drawnWidth;
        if (t.alignment == kAlignCenter) left = t.left + (t.width - t.drawnWidth) / 2.0;
        t.drawnLeft = std::max(room.left, std::min(left, room.right - t.drawnWidth));
        return;
    }
    switch (t.alignment) {
        case kAlignRight:
            t.drawnLeft = anchorRight - t.drawnWidth;
            break;
        case kAlignCenter:
            t.drawnLeft = t.left + (t.width - t.drawnWidth) / 2.0;
            break;
        default:
            break;
    }
}

void drawPlaced(DrawingSurface& out, const PlacedText& t) {
    const int style = t.item->TextStyle;
    SetItemFont(style);
    if (t.fitted.size != t.size) out.setFont(styleFont(style, t.fitted.size));
    const QString& written = t.fitted.cut ? t.fitted.text : t.text.written;
    out.drawText(RoundHalfEven(t.drawnLeft), t.drawnTop, written);
}

// A text taller than its line (a turn label raised over its cell) hangs into the line
// below; where a text there stands under it, it is made smaller, down to its least size, so
// that it ends where that text begins. Its top stays where it was.
void clearLineBelow(DrawingSurface& out, const std::vector<PlacedText>& texts, PlacedText& upper) {
    const int style = upper.item->TextStyle;
    const double height = heightAt(out, style, upper.fitted.size);
    double bottom = upper.drawnTop + height;
    bool below = false;
    for (const PlacedText& lower : texts) {
        if (&lower == &upper || lower.empty() || lower.cell != upper.cell) continue;
        if (lower.drawnTop <= upper.drawnTop || lower.drawnTop >= bottom) continue;
        if (lower.drawnRight() <= upper.drawnLeft || upper.drawnRight() <= lower.drawnLeft)
            continue;
        bottom = lower.drawnTop;
        below = true;
    }
    // With nothing under it the text keeps its size (bottom - top need not give back the
    // height exactly).
    if (!below) return;
    const double size =
        std::max(LeastTextSize(upper.size), upper.fitted.size * (bottom - upper.drawnTop) / height);
    if (size >= upper.fitted.size) return;
    const double right = upper.drawnRight();
    const double centre = upper.drawnLeft + upper.drawnWidth / 2.0;
    upper.fitted.size = size;
    upper.drawnWidth = measureIn(out, style, upper.fitted.text, size);
    if (upper.alignment == kAlignRight) upper.drawnLeft = right - upper.drawnWidth;
    if (upper.alignment == kAlignCenter) upper.drawnLeft = centre - upper.drawnWidth / 2.0;
}

// The nearest text with something to write beside texts[k] on its line, before or after it.
PlacedText* neighbour(std::vector<PlacedText>& texts, size_t k, bool after) {
    const PlacedText& t = texts[k];
    if (after) {
        for (size_t j = k + 1; j < t.lineEnd; ++j)
            if (!texts[j].empty()) return &texts[j];
    } else {
        for (size_t j = k; j-- > t.lineBegin;)
            if (!texts[j].empty()) return &texts[j];
    }
    return nullptr;
}

// A boxed text too wide for its part of the line first takes what its neighbours' texts
// leave unused in theirs, which then stand aside (a subject beside a short unit label), so
// that it is made smaller, and cut, only where the line has no more room. The neighbours
// keep their sizes and stay in their own parts.
void widenIntoNeighbours(DrawingSurface& out, std::vector<PlacedText>& texts, size_t k) {
    PlacedText& t = texts[k];
    if (!t.fitted.cut && t.fitted.size >= t.size) return;
    Room room = boxedRoom(t);
    PlacedText* before = neighbour(texts, k, false);
    PlacedText* after = neighbour(texts, k, true);
    // Only a neighbour written whole at its own size has room to spare.
    const auto spares = [](const PlacedText* n) {
        return n && n->boxed && !n->fitted.cut && n->fitted.size >= n->size;
    };
    if (!spares(after)) after = nullptr;
    if (!spares(before)) before = nullptr;
    if (after) room.right = std::max(room.right, after->ceilRight - after->drawnWidth - kTextGap);
    if (before) room.left = std::min(room.left, before->floorLeft + before->drawnWidth + kTextGap);
    t.fitted = {t.text.measured, t.size, false};
    t.drawnLeft = t.left;
    t.drawnWidth = t.width;
    t.drawnTop = t.top;
    fitText(out, t, room);
    if (after && after->drawnLeft < t.drawnRight() + kTextGap) {
        after->drawnLeft = t.drawnRight() + kTextGap;
        after->floorLeft = after->drawnLeft;
    }
    if (before && before->drawnRight() > t.drawnLeft - kTextGap) {
        before->drawnLeft = t.drawnLeft - kTextGap - before->drawnWidth;
        before->ceilRight = before->drawnRight();
    }
}

// Fits every text of a band, the last first, then writes them in their order.
void fitAndDraw(DrawingSurface& out, std::vector<PlacedText>& texts) {
    for (size_t k = texts.size(); k-- > 0;) {
        PlacedText& t = texts[k];
        if (t.empty()) continue;
        const Room room = t.boxed ? boxedRoom(t) : looseRoom(out, texts, k);
        fitText(out, t, room);
        t.floorLeft = room.left;
        t.ceilRight = room.right;
    }
    for (size_t k = 0; k < texts.size(); ++k)
        if (texts[k].boxed && !texts[k].empty()) widenIntoNeighbours(out, texts, k);
    for (PlacedText& t : texts)
        if (t.boxed && !t.empty()) clearLineBelow(out, texts, t);
    for (const PlacedText& t : texts) drawPlaced(out, t);
}

// A text outside boxes stays on the page, unless its cell runs past the edge: the split over
// horizontal pages then carries the cell on to the next sheet.
void keepOnPage(PlacedText& t, double cellLeft, double cellRight) {
    if (cellLeft >= 0) t.pageLeft = kRightTextGap;
    if (cellRight <= PrinterScaleWidth()) t.pageRight = PrinterScaleWidth() - kRightTextGap;
}

// The widths of the items of a line that share its cell. Each gets an equal share; in a cell
// with a box, where a text needs more than its share, the items are the columns of the line
// and take their widths by the column rule (printing/ColumnRoom.h): each text whole where the
// line holds them all, else made smaller evenly down to its least size, and where not even
// the least sizes fit, each gets an even part up to its least width, so that the cut falls on
// the longest. An empty item needs nothing: the room the texts leave goes to it, and on a
// line too short for its texts it has none.
std::vector<int> sharedWidths(const ReportColumn& cell, const ReportLine& line) {
    const size_t count = line.Items.size();
    const int share = RoundHalfEven(static_cast<double>(cell.Width) / static_cast<double>(count));
    // A share of nothing leaves every item its own width, as the line always did.
    if (share == 0) return {};
    std::vector<int> widths(count, share);
    if (cell.BoxStyle <= 0) return widths;
    // Where every text fits its share the line stays as it always was (measured first at
    // full size alone, as most lines are drawn so).
    const auto fitsShare = [&](const ReportItem& item) {
        return MeasureBoxedItemWidth(PrintForm(item.Value).measured, item.TextStyle,
                                     item.Padding) <= share;
    };
    if (std::all_of(line.Items.begin(), line.Items.end(), fitsShare)) return widths;
    std::vector<ColumnDemand> items(count);
    int least = 0;
    for (size_t i = 0; i < count; ++i) {
        const ReportItem& item = line.Items[i];
        ColumnDemand& demand = items[i];
        AddColumnText(demand, PrintForm(item.Value).measured, item.TextStyle, item.Padding);
        demand.want = share;
        if (demand.content) least += std::min(demand.least, demand.need);
    }
    if (least > cell.Width) {
        for (ColumnDemand& demand : items) {
            demand.need = std::min(demand.least, demand.need);
            demand.least = 0;
            demand.want = 0;
        }
    }
    widths = LayOutColumns(items, cell.Width);
    int left = cell.Width;
    std::vector<size_t> empty;
    for (size_t i = 0; i < count; ++i) {
        left -= widths[i];
        if (!items[i].content) empty.push_back(i);
    }
    // What is left ends the line where the cell ends, so that a right-aligned text keeps its
    // place: it goes to the empty items, or to the last item where there is none.
    if (left <= 0) return widths;
    if (empty.empty()) empty.push_back(count - 1);
    const int each = left / static_cast<int>(empty.size());
    for (size_t k = 0; k < empty.size(); ++k)
        widths[empty[k]] +=
            each + (static_cast<int>(k) < left % static_cast<int>(empty.size()) ? 1 : 0);
    return widths;
}

// The texts of one line of a cell placed at x; draws the line's rule on the way.
void placeLine(DrawingSurface& out, const ReportColumn& cell, const ReportLine& line, int x, int y,
               std::vector<PlacedText>& texts, int cellId = 0) {
    const LineStyle& style = LineStyles(line.LineStyle);
    if (line.LineStyle > 0 && line.LineStyle < kLineStyleCount && style.Visible)
        out.drawLine(x, y, x + cell.Width, y, style.Color, PenStyle::Dotted, 1);
    std::vector<int> shared;
    if (!line.Items.empty() && line.Items[0].Width == 0) shared = sharedWidths(cell, line);
    const size_t first = texts.size();
    const int cellRight = x + cell.Width;
    int itemX = x;
    for (size_t i = 0; i < line.Items.size(); ++i) {
        const ReportItem& item = line.Items[i];
        const int w = shared.empty() ? item.Width : shared[i];
        texts.push_back(placeText(out, item, itemX, w, y));
        itemX += w;
    }
    for (size_t k = first; k < texts.size(); ++k) {
        PlacedText& t = texts[k];
        t.boxed = cell.BoxStyle > 0;
        t.cell = cellId;
        keepOnPage(t, x, cellRight);
        // The run of a boxed item: its own box and the empty items' beside it, within the cell.
        t.runLeft = x;
        for (size_t j = k; j-- > first;)
            if (!texts[j].empty()) {
                t.runLeft = texts[j].x + texts[j].w;
                break;
            }
        t.runRight = cellRight;
        for (size_t j = k + 1; j < texts.size(); ++j)
            if (!texts[j].empty()) {
                t.runRight = texts[j].x;
                break;
            }
        t.runLeft = std::max<double>(t.runLeft, x);
        t.runRight = std::min<double>(t.runRight, cellRight);
        t.lineBegin = first;
        t.lineEnd = texts.size();
    }
}

void placeCell(DrawingSurface& out, const ReportColumn& cell, int x, int y,
               std::vector<PlacedText>& texts) {
    for (const ReportLine& line : cell.Lines) {
        placeLine(out, cell, line, x, y, texts);
        y += line.Height;
    }
}

}  // namespace

RowTexts::RowTexts(DrawingSurface& out) : out_(out) {}

RowTexts::~RowTexts() = default;

void RowTexts::addCell(const ReportColumn& cell, int x, int y) {
    placeCell(out_, cell, x, y, texts_);
}

void RowTexts::draw() {
    fitAndDraw(out_, texts_);
}

void DrawCell(const ReportColumn& cell, int x, int& y, bool measureOnly) {
    DrawingSurface* out = target();
    if (measureOnly || !out) {
        for (const ReportLine& line : cell.Lines) y += line.Height;
        return;
    }
    std::vector<PlacedText> texts;
    placeCell(*out, cell, x, y, texts);
    fitAndDraw(*out, texts);
    for (const ReportLine& line : cell.Lines) y += line.Height;
}

void DrawCellLine(const ReportColumn& cell, const ReportLine& line, int x, int& y,
                  bool measureOnly) {
    DrawingSurface* out = target();
    if (!measureOnly && out) {
        std::vector<PlacedText> texts;
        placeLine(*out, cell, line, x, y, texts);
        fitAndDraw(*out, texts);
    }
    y += line.Height;
}

void SetItemFont(int textStyle) {
    DrawingSurface* out = target();
    if (!out) return;
    out->setFont(styleFont(textStyle, TextStyleSize(textStyle)));
    out->setForeColor(TextStyles(textStyle).ForeColor);
}

void DrawItem(const ReportItem& item, int& x, int y, int shareWidth, bool raiseByTextHeight) {
    const int w = shareWidth != 0 ? shareWidth : item.Width;
    DrawLooseItems({{&item, x, w}}, y, raiseByTextHeight);
    x += w;
}

void DrawLooseItems(const std::vector<LooseItem>& items, int y, bool raiseByTextHeight) {
    DrawingSurface* out = target();
    if (!out) return;
    std::vector<PlacedText> texts;
    for (const LooseItem& loose : items) {
        double top = y;
        if (raiseByTextHeight) {
            SetItemFont(loose.item->TextStyle);
            top -= out->textHeight(QStringLiteral("X"));
        }
        PlacedText t = placeText(*out, *loose.item, loose.x, loose.width, top);
        keepOnPage(t, loose.x, loose.x + loose.width);
        texts.push_back(std::move(t));
    }
    fitAndDraw(*out, texts);
}

}  // namespace dd::printing
