/*
 * Measures report rows, draws them on the current output target and splits rows by the height
 * available. Both DrawRow overloads move y to the row's bottom whether or not they draw, so
 * measuring and drawing passes reach the same positions. Drawing needs a page counter equal to the
 * page state's PageNumber; the band plan then decides which cells, or parts of cells, appear on
 * the current HorizontalPage.
 */
#include "printing/ReportRowDrawing.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "printing/LineTexts.h"
#include "printing/ReportPageState.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

DrawingSurface* target() {
    return PageState().OutputTarget;
}

int innerGap(const ReportRow& row) {
    return row.RunningText ? 0 : kRowInnerGap;
}

// The tallest cell sets the height, with the gap above and below it: at y 1000 with TopOffset 50,
// no gap and cells of 200 and 300, the bottom is 1350. A row without columns gets the gap once.
int rowBottom(const ReportRow& row, int y) {
    const int contentTop = y + row.TopOffset;
    int bottom = contentTop;
    for (const ReportColumn& cell : row.Columns) {
        int height = 0;
        for (const ReportLine& line : cell.Lines) height += line.Height;
        bottom = std::max(bottom, contentTop + innerGap(row) + height);
    }
    return bottom + innerGap(row);
}

}  // namespace

void DrawRow(const ReportRow& row, int& y, int pageCounter, bool measureOnly) {
    // Returning here spares a row that is only measured the cost of a band plan.
    if (measureOnly || pageCounter != PageState().PageNumber) {
        y = rowBottom(row, y);
        return;
    }
    DrawRow(row, PlanBands({&row}), y, pageCounter, measureOnly);
}

void DrawRow(const ReportRow& row, const BandPlan& plan, int& y, int pageCounter,
             bool measureOnly) {
    const int bottom = rowBottom(row, y);
    DrawingSurface* out = target();
    if (measureOnly || pageCounter != PageState().PageNumber || !out || row.Columns.empty()) {
        y = bottom;
        return;
    }
    const std::vector<BandPlacement> places = PlaceOnBand(row, plan, PageState().HorizontalPage);
    // All boxes go before the texts, so no fill covers a neighbour's text; each reaches the row's
    // common bottom, however short its own cell.
    for (const BandPlacement& p : places) {
        const ReportColumn& cell = row.Columns[static_cast<size_t>(p.cell)];
        if (cell.BoxStyle != 0) DrawCellBox(p.x, y, p.x + p.width, bottom, cell.BoxStyle);
    }
    RowTexts texts(*out);
    // The placed texts point at their items, so a part lives until the texts are drawn; a
    // deque keeps the parts where they are as more are added.
    std::deque<ReportColumn> parts;
    const int contentTop = y + row.TopOffset + innerGap(row);
    for (const BandPlacement& p : places) {
        const ReportColumn& cell = row.Columns[static_cast<size_t>(p.cell)];
        if (p.width == cell.Width) {
            texts.addCell(cell, p.x, contentTop);
            continue;
        }
        // The part of a cell a band shows holds the cell's texts, fitted to that part.
        ReportColumn& part = parts.emplace_back(cell);
        part.Width = p.width;
        texts.addCell(part, p.x, contentTop);
    }
    texts.draw();
    y = bottom;
}

std::vector<ReportRow> SplitRow(const ReportRow& row, int firstRoom, int laterRoom) {
    // Each column's first line not yet placed; columns break independently of each other.
    std::vector<size_t> next(row.Columns.size(), 0);
    const auto linesLeft = [&] {
        for (size_t c = 0; c < row.Columns.size(); ++c)
            if (next[c] < row.Columns[c].Lines.size()) return true;
        return false;
    };
    std::vector<ReportRow> parts;
    while (parts.empty() || linesLeft()) {
        ReportRow& part = parts.emplace_back(row);
        if (parts.size() > 1) part.TopOffset = 0;
        const int room =
            (parts.size() == 1 ? firstRoom : laterRoom) - part.TopOffset - 2 * innerGap(row);
        for (size_t c = 0; c < row.Columns.size(); ++c) {
            const std::vector<ReportLine>& lines = row.Columns[c].Lines;
            std::vector<ReportLine>& taken = part.Columns[c].Lines;
            taken.clear();
            int height = 0;
            while (next[c] < lines.size()) {
                const int lineHeight = lines[next[c]].Height;
                // A part's first line is taken even when it exceeds the room, so the outer loop
                // always ends. With room 500 and lines of 200, two fit (400) and the third,
                // reaching 600, waits for the next part.
                if (!taken.empty() && height + lineHeight > room) break;
                taken.push_back(lines[next[c]]);
                height += lineHeight;
                ++next[c];
            }
        }
    }
    return parts;
}

void DrawCellBox(int x1, int y1, int x2, int y2, int boxStyle) {
    DrawingSurface* out = target();
    if (!out || boxStyle <= 0 || boxStyle >= kBoxStyleCount) return;
    const CellBoxStyle& style = BoxStyles(boxStyle);
    out->drawBox(x1, y1, x2, y2, style.BorderColor, style.FillColor, style.DrawWidth);
}

}  // namespace dd::printing
