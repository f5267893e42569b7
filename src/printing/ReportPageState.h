#pragma once
// Where the report engine draws: the page state it shares with the preview window and the
// pages that print (the page and band being drawn, the counts, the surface drawn on), and the
// printer the layout measures on and prints to.
//
// It stands below every other part of the engine (the row drawing, the texts of a line, the
// bands and the page layout), so each of them reads where it draws without reaching the
// layout that calls it.

#include "printing/DrawingSurface.h"

namespace dd::printing {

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

}  // namespace dd::printing
