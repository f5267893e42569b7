#pragma once
// Placing and writing the texts of a report's lines: the items of a cell's lines side by
// side, the loose items of a page's footer, and the widths of texts for callers that wrap
// text themselves.
//
// The items of a cell's line whose width is 0 share the cell. Each gets an equal share while
// every text fits its own; in a cell with a box, where one does not, the items are the columns
// of the line and share it by the column rule of the tables (printing/ColumnRoom.h): every
// text whole where the line holds them all (a long subject takes what its short room label
// does not need), else all made smaller evenly, down to their least size, before any is cut;
// no text is made smaller while another of its line keeps room it does not need. An empty
// item needs nothing: it keeps only what the texts leave, so the line still ends where the
// cell ends and a right-aligned text stays at its part's right end. The builders, which
// measure a line's need as the sum of its texts' (MeasureBoxedItemWidth), so get every text
// of such a line whole.
//
// No text is written over another. In a cell with a box, a text stays in its part of the
// line: its own item and the empty items beside it, within the box; one too wide for it first
// takes what a neighbour written whole leaves unused in its part, and that neighbour stands
// aside within its own part (items of their own widths). A text outside boxes
// (headers, titles, forms) may run over empty neighbours, but stops short of the next text
// of its row and, where its cell ends on the page, of the page's edge. A text wider than its
// room is written in a size that fits, never below its least size (dd::text::FitText); one
// that would need less is cut with an ellipsis. Nothing changes for a text that fits.

#include <QString>
#include <QVariant>
#include <vector>

#include "printing/DrawingSurface.h"
#include "printing/ReportDocument.h"

namespace dd::printing {

inline constexpr int kRightTextGap = 30;  // unpadded right-aligned text keeps this gap
inline constexpr int kTextGap = 60;       // between neighbouring texts outside boxes

struct PlacedText;

// The texts of a row's cells on the page being drawn, placed cell by cell and then fitted
// together, so that each text knows its neighbours on its line, and written at once. The
// cells must live until draw().
class RowTexts {
  public:
    explicit RowTexts(DrawingSurface& out);
    ~RowTexts();
    RowTexts(const RowTexts&) = delete;
    RowTexts& operator=(const RowTexts&) = delete;

    // The texts of a cell placed at x, its first line at y; draws the lines' rules on the way.
    void addCell(const ReportColumn& cell, int x, int y);
    void draw();

  private:
    DrawingSurface& out_;
    std::vector<PlacedText> texts_;
};

void DrawCell(const ReportColumn& cell, int x, int& y, bool measureOnly);
void DrawCellLine(const ReportColumn& cell, const ReportLine& line, int x, int& y,
                  bool measureOnly);
// x grows by the width the item takes. With shareWidth 0 the item's own width counts.
void DrawItem(const ReportItem& item, int& x, int y, int shareWidth, bool raiseByTextHeight);
// Items outside any box on one line (the page footer), each as DrawItem writes it, with the
// same care not to reach the next text.
struct LooseItem {
    const ReportItem* item = nullptr;
    int x = 0;
    int width = 0;
};
void DrawLooseItems(const std::vector<LooseItem>& items, int y, bool raiseByTextHeight);
void SetItemFont(int textStyle);
// The width of text in a text style on the printer (never the preview), whole twips.
int MeasureTextWidth(const QString& text, int textStyle);
// The width of text on the printer at the least size the fit rule draws its style at, in
// whole twips rounded up: a room this wide (and its padding) holds the text whole.
int MeasureLeastTextWidth(const QString& text, int textStyle);
// The width of a cell with a box whose item holds text whole at its style's size on the
// printer: the text and the gaps it keeps from the cell's edges, in whole twips rounded up.
int MeasureBoxedItemWidth(const QString& text, int textStyle, bool padding);
// The same at the least size the fit rule draws its style at: the narrowest such a cell can
// be and still hold text whole.
int MeasureLeastBoxedItemWidth(const QString& text, int textStyle, bool padding);

// A value as it is written and as it is measured: numbers are written with a blank in front
// of a value that is not negative and a blank after, and measured without them.
struct PrintedText {
    QString written;
    QString measured;
};
PrintedText PrintForm(const QVariant& value);

}  // namespace dd::printing
