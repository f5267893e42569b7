#pragma once
// Placing and writing the texts of a report's lines: the items of a cell's lines side by
// side and the loose items of a page's footer. The texts are measured as the builders
// measure them (printing/TextMeasure, which this header brings to its callers).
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
#include "printing/TextMeasure.h"

namespace dd::printing {

inline constexpr int kTextGap = 60;  // between neighbouring texts outside boxes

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

}  // namespace dd::printing
