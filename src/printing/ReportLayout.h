#pragma once
// Putting the current report document on paper: vertical pagination with repeated header
// rows and kept-together blocks, the page footer, printing the whole document or one page,
// and the preview's navigation (its page texts and buttons); the preview's pages and zoom
// are printing/PreviewPages.h.
//
// The document is laid out once: one pass, measuring only, makes its page plan (where every
// page begins, and where the horizontal pages of every block end: a tabular timetable's
// sheets are planned for each page from the rows it shows, printing/SheetPlanning.h, so the
// pages may have different counts of them), and every page drawn, for
// the preview or the printer, starts from its place in that plan and stops where it ends. So
// counting, turning a page and printing cost the rows they concern, and a print of N pages
// costs N pages' rows, not N times the document. The plan is made again as soon as the
// document changes (every builder call) or the printer or its printable area does; the zoom
// changes nothing of it, as positions stay in printer twips. The page count of the plan is
// left in the page state, which the preview shows and printing uses. Coordinates are twips of
// the current printer's printable area, also when the preview is drawn, whose paper has the
// same scale.

#include <functional>

#include "printing/DrawingSurface.h"
#include "printing/ReportPageState.h"

namespace dd::printing {

inline constexpr int kPageMargin = 400;     // left margin and top of every page
inline constexpr int kBottomReserve = 90;   // free space at the bottom without a footer
inline constexpr int kFooterReserve = 310;  // the same with the footer on
inline constexpr int kFooterLineGap = 90;   // the footer texts end this far above the bottom
inline constexpr int kSheetWhite = 16777215;
inline constexpr int kSheetTinted = 15790335;  // the paper of a report wider than a page

// Page PageNumber, band HorizontalPage onto OutputTarget from its place in the plan: sets the
// page count, draws the rows of that page and its footer, and starts a new sheet when
// printing.
void RenderPage();
void DrawPageFooter(int page, int horizontalPage);
// The number of pages and of horizontal pages of the current document, without drawing.
int CountPages();
int CountDocumentHorizontalPages();
// The horizontal pages of page `page` (a table planned by its pages may need fewer on one
// page than on another); printing and the preview show only these.
int CountPageHorizontalPages(int page);
// Sets HorizontalPageCount to the greater of itself and the horizontal pages of every block.
void CountHorizontalPages();
void SetPageCount(int count);
void UpdatePreviewNavigation();
void DrawPreviewBackground();

// What a long layout or print consults between its steps, so that it can be stopped from its
// first moment (Esc in a print run): while the document's page plan is made, every so many
// rows and once more when the plan is done (sheet and sheetCount 0: none yet), and before
// every sheet a print puts on paper (the sheet it prints and the sheets of the printout,
// every band of every page counted: what the planner holds, not the report's pages). The watch
// stops the work by throwing, and whoever set the watch catches what it throws: a plan
// stopped so is not kept (the next layout starts it again), and a print's job is abandoned,
// nothing of it output. Sets the watch (an empty one: none) and gives back the one it
// replaces.
using PrintWatch = std::function<void(int sheet, int sheetCount)>;
PrintWatch SetPrintWatch(PrintWatch watch);

// Prints the whole document, every page and band a sheet. False when nothing or not all
// was printed: the user cancelled the job or the printer failed, which is reported. What the
// watch throws abandons the job as well and goes on to the caller.
bool PrintDocument();
// Prints the page and band shown in the preview; printer errors are reported.
bool PrintCurrentPage();

}  // namespace dd::printing
