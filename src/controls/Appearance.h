#pragma once
// Fonts and colours by type number, and the flat line segments from which the controls
// draw their raised and sunken edges.
//
// The tables themselves are data of the core; this is the half that needs the widget
// toolkit: a font type becomes a QFont, a colour type a QColor (system colours resolved at
// the moment of use, so the look follows the desktop's colour scheme).

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QString>
#include <QStringList>

class QPainter;
class QStyleOptionViewItem;
class QTableView;
class QWidget;

namespace dd::controls {

// Sets name, size and bold from entry type of the font table.
void ApplyFont(QFont& font, int type);
QFont FontOfType(int type);
// The desktop's default character set; fonts here are Unicode, so there is nothing to set.
inline void SetDefaultCharset(QFont&) {}
// Entry type of the colour table as the colour to paint now.
QColor GetColour(int type);
// See dd::core::ShadeColour.
QColor ShadeColour(const QColor& colour, int percent);

// A line segment drawn by a control (the stand-in for a line control on a form).
struct LineSegment {
    QPoint from, to;
    QColor colour;
    int width = 1;
    bool visible = false;
};
// Style 0 hides the four lines; otherwise they show with the given width, top and left in
// colour type 12 and right and bottom in 13 for style 1 (raised), swapped for any other.
void DrawFrameLines(int left, int top, int right, int bottom, LineSegment& topLine,
                    LineSegment& rightLine, LineSegment& bottomLine, LineSegment& leftLine,
                    int width, int style);
// Paints a visible segment; the pen widens to the right and below of the line, as the
// desktop draws wide lines in the controls' layouts.
void PaintLine(QPainter& painter, const LineSegment& line);

// Fills the widget's background with a colour (autoFillBackground and its palette).
void SetBackground(QWidget* widget, const QColor& colour);

// The picture of a graphical arrow button: a black triangle pointing left, right, up or down
// on a transparent ground (the white mask colour of the old pictures), width x height pixels.
QIcon TriangleIcon(Qt::ArrowType direction, int width, int height);

// Paints a cell of an item view from its prepared option (initStyleOption done): the
// background as the style draws it, the text in the option's alignment across the whole
// cell. The style's text margins would elide a short text ("15", "31") in the narrow day
// cells of the calendars, whose sizes leave room for the text alone.
void PaintTightCell(QPainter* painter, QStyleOptionViewItem option);

// The width in pixels of a table's column that shows its header caption and every one of
// texts whole (also in bold), in the fonts the view and its header paint with and with the
// style's margins;
// at least minPixels. The twips of the layouts were made for a smaller font than a desktop's
// usual one.
int FittedColumnWidth(const QTableView* view, int column, const QStringList& texts,
                      int minPixels);

// The width in pixels of a table that shows all its columns whole beside its vertical scroll
// bar, frame included: a list whose rows outgrow it keeps its columns in view.
int TableWidthBesideScrollBar(const QTableView* view);

// The height of one line of text (a single blank) in a font, in pixels.
int TextHeight(const QFont& font);

}  // namespace dd::controls
