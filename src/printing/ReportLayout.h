#pragma once
// Putting the current report document on paper: vertical pagination with repeated header
// rows and kept-together blocks, the page footer, printing the whole document or one page,
// and drawing one page into the preview with its zoom and navigation.
//
// Nothing of a layout is kept: every page wanted is found by laying the whole document out
// again from its first block, drawing only what falls on that page and band and measuring
// everything else. The pass leaves the page count behind in the page state, which the
// preview shows and printing uses. Coordinates are twips of the current printer's printable
// area, also when the preview is drawn, whose paper has the same scale.

#include "printing/DrawingSurface.h"

namespace dd::printing {

inline constexpr int kPageMargin = 400;     // left margin and top of every page
inline constexpr int kBottomReserve = 90;   // free space at the bottom without a footer
inline constexpr int kFooterReserve = 310;  // the same with the footer on
inline constexpr int kFooterLineGap = 90;   // the footer texts end this far above the bottom
inline constexpr int kSheetWhite = 16777215;
inline constexpr int kSheetTinted = 15790335;  // the paper of a report wider than a page

// The page state shared by the engine, the preview window and the pages that print.
struct ReportPageState {
    int PageNumber = 1;
    int HorizontalPage = 1;
    int PageCount = 0;
    int HorizontalPageCount = 1;
    int PreviewMode = 0;  // 1: drawing goes to the preview, 0: to the printer
    DrawingSurface* OutputTarget = nullptr;
    int ZoomSlot = 0;
    bool PrintRequested = false;
};
ReportPageState& PageState();

// The printer the layout measures on and prints to; the window library installs the current
// printer at start-up (tests install a recording surface). Not owned.
void SetReportPrinter(DrawingSurface* printer);
DrawingSurface* ReportPrinter();
// The printable area of the current printer in twips (0 without a printer).
double PrinterScaleWidth();
double PrinterScaleHeight();

// The zoom factors of the two preview slots (0: single reports, 1: tabular and wide ones),
// kept in the settings file's "[magnification]".
float Magnification(int slot);
void SetMagnification(int slot, float factor);

// One layout pass for PageNumber and HorizontalPage onto OutputTarget: counts the pages,
// draws the rows of that page and its footer, and starts a new sheet when printing.
void RenderPage();
void DrawPageFooter(int page, int horizontalPage);
// The number of pages of the current document, without drawing.
int CountPages();
void SetPageCount(int count);
void UpdatePreviewNavigation();
void DrawPreviewBackground();

// Prints the whole document, every page and band a sheet. False when nothing or not all
// was printed: the user cancelled the job, or the printer failed, which is reported.
bool PrintDocument();
// Prints the page and band shown in the preview; printer errors are reported.
bool PrintCurrentPage();
void DrawPreviewPage();
void GoToPage(int page, int horizontalPage, bool force);
void SetPreviewZoom(int slot, bool redraw);

}  // namespace dd::printing
