/*
 * Turns type numbers of the core tables into fonts and colours, and paints or measures with them.
 * DrawFrameLines only fills in four segments; nothing shows until a control hands them to
 * PaintLine in its own painting. Type numbers outside the tables are tolerated: a font stays as it
 * was, a colour becomes black. The width functions read the view's current style, fonts and
 * columns, so their results hold until one of these changes. No state is kept between calls.
 */
#include "controls/Appearance.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QPolygonF>
#include <QWidget>
#include <algorithm>

#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/FontText.h"

namespace dd::controls {

// A type outside the table leaves font untouched, so the caller's font serves as the fallback.
void ApplyFont(QFont& font, int type) {
    if (type < 0 || type >= dd::core::kFontTypes) return;
    const dd::core::FontEntry& e = dd::core::FontTable()[type];
    font.setFamily(e.name);
    font.setPointSize(e.size);
    font.setBold(e.bold);
    SetDefaultCharset(font);
}

// Starts from the application's default font, which is therefore the result for a type outside the
// table.
QFont FontOfType(int type) {
    QFont font;
    ApplyFont(font, type);
    return font;
}

// The option is taken by value, so emptying its text below changes this copy and not the caller's
// option.
void PaintTightCell(QPainter* painter, QStyleOptionViewItem option) {
    const QString text = option.text;
    option.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // With the text empty the style draws all the rest of the cell, and the text then goes over it
    // without the style's margins.
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(option.rect, int(option.displayAlignment), text);
    painter->restore();
}

// Takes the largest of minPixels, the widest text and the caption. With a focus margin of 2 the
// cell margin is 2 * (2 + 1) + 1 = 7, so a bold text of 40 pixels asks for 47.
int FittedColumnWidth(const QTableView* view, int column, const QStringList& texts,
                      int minPixels) {
    const QStyle* style = view->style();
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    // A cell may be bold (a list's fixed first entry, today): the bold face is the wider.
    QFont bold = view->font();
    bold.setBold(true);
    int width = minPixels;
    for (const QString& text : texts)
        width = std::max(width, gui::TextPixels(text, bold) + cellMargin);
    // isHidden tells whether the header was hidden on purpose, so its caption counts even before
    // the view is first shown. Without a model there is no caption to measure.
    const QHeaderView* header = view->horizontalHeader();
    if (view->model() && !header->isHidden()) {
        const QString caption =
            view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        width = std::max(width,
                         gui::TextPixels(caption, header->font()) + headerMargin + 2);
    }
    return width;
}

// With a frame of 1, no row header, columns of 60 and 40 and a scroll bar of 17 the result is 2 +
// 100 + 17 = 119. The scroll bar's room is added whether or not it is showing, so the columns must
// have their final widths before this is called.
int TableWidthBesideScrollBar(const QTableView* view) {
    int width = 2 * view->frameWidth();
    if (!view->verticalHeader()->isHidden()) width += view->verticalHeader()->width();
    for (int c = 0; c < view->horizontalHeader()->count(); ++c)
        if (!view->isColumnHidden(c)) width += view->columnWidth(c);
    return width + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
}

QColor GetColour(int type) {
    if (type < 0 || type >= dd::core::kColourTypes) return QColor(Qt::black);
    return dd::gui::ResolveColour(dd::core::ColourTable()[type]);
}

// Goes through the core's packed colour and back, which carries red, green and blue only; the
// result is opaque whatever the alpha of colour.
QColor ShadeColour(const QColor& colour, int percent) {
    const std::uint32_t shaded =
        dd::core::ShadeColour(dd::core::Rgb(colour.red(), colour.green(), colour.blue()), percent);
    return QColor(dd::core::RedOf(shaded), dd::core::GreenOf(shaded), dd::core::BlueOf(shaded));
}

void DrawFrameLines(int left, int top, int right, int bottom, LineSegment& topLine,
                    LineSegment& rightLine, LineSegment& bottomLine, LineSegment& leftLine,
                    int width, int style) {
    LineSegment* all[] = {&topLine, &rightLine, &bottomLine, &leftLine};
    // Hiding leaves position, colour and width as they were; only visible changes.
    if (style == 0) {
        for (LineSegment* l : all) l->visible = false;
        return;
    }
    const QColor light = GetColour(core::kColourLightEdge), dark = GetColour(core::kColourDarkEdge);
    const QColor first = style == 1 ? light : dark, second = style == 1 ? dark : light;
    for (LineSegment* l : all) {
        l->visible = true;
        l->width = width;
    }
    topLine.colour = leftLine.colour = first;
    rightLine.colour = bottomLine.colour = second;
    // The right and bottom lines are moved in by their own thickness, because PaintLine thickens
    // to the right and downwards. With right 110, bottom 60 and width 2 they start at 108 and 58
    // and end exactly at the frame's edge.
    const int r = right - width, b = bottom - width;
    topLine.from = {left - 2, top};
    topLine.to = {r, top};
    rightLine.from = {r, top};
    rightLine.to = {r, b};
    // The bottom line runs to right, not r, and so fills the lower right corner, where the right
    // line stops at b.
    bottomLine.from = {left, b};
    bottomLine.to = {right, b};
    leftLine.from = {left, top};
    leftLine.to = {left, b};
}

// The ends may come in either order. A segment from (10, 59) to (110, 59) of width 1 fills 100
// pixels of row 59, from 10 to 109. A segment that is not vertical is filled as a horizontal bar
// at its upper end, so only straight lines across or down are meant here.
void PaintLine(QPainter& painter, const LineSegment& line) {
    if (!line.visible) return;
    // A width of zero or less still paints one pixel.
    const int w = std::max(1, line.width);
    // A line from a to b covers the pixels from a up to, not including, b, w pixels thick.
    const int x1 = std::min(line.from.x(), line.to.x()), x2 = std::max(line.from.x(), line.to.x());
    const int y1 = std::min(line.from.y(), line.to.y()), y2 = std::max(line.from.y(), line.to.y());
    QRect r =
        x1 == x2 ? QRect(x1, y1, w, std::max(1, y2 - y1)) : QRect(x1, y1, std::max(1, x2 - x1), w);
    painter.fillRect(r, line.colour);
}

// Works on a copy of the widget's palette, so its other colours stay.
void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    // A button (the check boxes and options) fills its background from the Button role.
    p.setColor(widget->backgroundRole(), colour);
    widget->setPalette(p);
    // A child widget does not fill its own background unless this is set, and the palette colour
    // would then not show.
    widget->setAutoFillBackground(true);
}

int TextHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

// The points lie a quarter of the smaller side in from the edges. For 16 x 16 the inset is 4, and
// the up arrow runs (4, 12), (8, 4), (12, 12).
QIcon TriangleIcon(Qt::ArrowType direction, int width, int height) {
    QPixmap picture(width, height);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width, h = height;
    const qreal inset = std::min(w, h) / 4.0;
    QPolygonF triangle;
    switch (direction) {
        case Qt::LeftArrow:
            triangle << QPointF(w - inset, inset) << QPointF(inset, h / 2) << QPointF(w - inset, h - inset);
            break;
        case Qt::RightArrow:
            triangle << QPointF(inset, inset) << QPointF(w - inset, h / 2) << QPointF(inset, h - inset);
            break;
        case Qt::UpArrow:
            triangle << QPointF(inset, h - inset) << QPointF(w / 2, inset) << QPointF(w - inset, h - inset);
            break;
        // Down, and also NoArrow, which has no case of its own.
        default:
            triangle << QPointF(inset, inset) << QPointF(w / 2, h - inset) << QPointF(w - inset, inset);
            break;
    }
    // An outline would make the triangle larger than its points.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(triangle);
    return QIcon(picture);
}

}  // namespace dd::controls
