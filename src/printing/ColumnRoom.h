#pragma once
// The one rule by which every printout that lays out columns gives them their widths.
//
// A column first takes what its texts need at their full size: from the room its neighbours'
// texts leave empty, the nearest neighbour first, and then from the page's printable width
// that the columns leave unused. No column is narrowed below what its own texts need for
// another, and the unused width is shared out evenly among the columns still short, so
// columns of equal need come out equal. Only a text that is still too wide after that is
// made smaller, down to its least size, and then cut (printing/LineTexts), as before.
//
// Widths are twips. The builders measure what their columns need (MeasureBoxedItemWidth of
// the widest text of each column, over every row that the column holds), call the rule and
// build their rows with what it gives, the same widths for every row of a table, so that
// its columns stand under each other.

#include <vector>

namespace dd::printing {

// The width a table's columns may fill on a page of the current printer: the printable
// width less the left margin of the rows and as much at the right; 0 without a printer.
int PageColumnRoom();

// The widths of columns asked as widths whose texts need needs[i]: each column short of its
// need takes first the room its neighbours leave (width - need), nearest first, and then
// what room leaves beyond the sum of the widths, until it holds its texts. A room of 0 (or
// one the columns already fill) adds nothing: together they keep their width.
std::vector<int> FitColumns(std::vector<int> widths, const std::vector<int>& needs, int room);

// The same rule for count columns of equal width that must stay equal (the periods of a day,
// spanned by the day's head): they widen from width towards need as far as room holds all
// of them, never below width.
int FitEqualColumns(int width, int need, int count, int room);

}  // namespace dd::printing
