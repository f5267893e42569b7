#pragma once
// The one rule by which every printout that lays out columns gives them their widths, as a
// table's automatic layout does (the way browsers and spreadsheets size table columns).
//
// Each column says what it takes (ColumnDemand): its least width (every text of it, heading
// included, whole at its least size), its full need (its widest text at full size) and,
// where the printout has a width of its own for it, that width, which it keeps while the
// room holds every column at its own width. A column with nothing in the rows it lays out
// (a period without a lesson) takes its heading's width and no more. The others share the
// room fairly:
//  1. where the room holds every column at its own width (or its need, when that is more),
//     each gets that;
//  2. else, where the room holds every need, each gets its need and the rest of the room is
//     shared evenly towards the widths asked;
//  3. else a column that needs less than an even share gets its need and the others share
//     what is left evenly, up to their needs, never below their least widths. Only then are
//     the texts of a column narrower than its need made smaller, evenly (each to the width
//     its column got), down to their least size, and only then cut (printing/LineTexts).
// So no column is wider than its texts need while a text of another is made smaller, and
// columns of equal need come out equal. A room below the sum of the least widths gives each
// column its least width (LayOutColumns), or, for a table that must stay on its page, a fair
// share below it (LayOutColumnsOnOnePage).
//
// Widths are twips. The builders measure their columns over every row the columns hold
// (AddColumnText) and build every row with the widths the rule gives, so that the columns
// stand under each other. The texts of one line of a cell share that line by the same rule
// (printing/LineTexts). A timetable's sheet and a list stay on their page's width
// (LayOutColumnsOnOnePage): where even the least widths do not fit, every column is held to
// its least width and the columns share the room fairly below that, so that every text is made
// smaller before any is cut and only the texts too long for their share are cut. A list is one
// table on its page's width (LayOutList): its columns are laid out once, over all its rows, so they
// stand at the same edges on every sheet, and its bars and titles, asked for their share
// before, span them.

#include <QString>
#include <cstddef>
#include <vector>

#include "printing/ColumnDemand.h"

namespace dd::printing {

// A text of the column in a cell with a box: its heading (which gives the column no
// content) or one of its texts. An empty text changes nothing.
void AddColumnText(ColumnDemand& column, const QString& text, int textStyle, bool padding,
                   bool heading = false);

// A heading over the columns [begin, end) (a day's name over its periods, a bar over a
// table) is a text like any other: where those columns together need less than it, at full
// size or at least size, each column with content among them (every one, where none has)
// takes an even part of what they miss, the twips an even part cannot split from the left.
// So a heading is never cut or made smaller while the columns under it could have the room.
void ShareHeading(std::vector<ColumnDemand>& columns, size_t begin, size_t end,
                  const ColumnDemand& heading);

// The widths of the columns in room, by the rule above.
std::vector<int> LayOutColumns(const std::vector<ColumnDemand>& columns, int room);
// The same for columns that must stay within room, below their least widths if need be.
std::vector<int> LayOutColumnsOnOnePage(std::vector<ColumnDemand> columns, int room);

// A heading over the columns [begin, end) of a list: a bar or title over its table (end past
// the last column: over all of them), or a row of totals under some of them.
struct ColumnSpan {
    size_t begin = 0;
    size_t end = static_cast<size_t>(-1);
    ColumnDemand heading;
};
// The widths of a list's columns in room, its page's width: each span first asks the columns
// under it for its share (ShareHeading), then the columns are laid out on one page. A span is
// as wide as the columns under it (SpanWidth), so a bar ends where its table ends. Without a
// printer (room 0) the columns are laid out as by LayOutColumns.
std::vector<int> LayOutList(std::vector<ColumnDemand> columns, const std::vector<ColumnSpan>& spans,
                            int room);
// The width of the columns [begin, end) together.
int SpanWidth(const std::vector<int>& widths, size_t begin = 0,
              size_t end = static_cast<size_t>(-1));

// The width a table's columns may fill on a page of the current printer: the printable
// width less the left margin of the rows and as much at the right; 0 without a printer.
int PageColumnRoom();

}  // namespace dd::printing
