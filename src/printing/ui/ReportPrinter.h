#pragma once
// Printing as the program runs it: the whole document printed with its progress and Esc, and
// the wiring of the current printer (printing/ui/CurrentPrinter.h), the printer dialog and the
// preview window into the engine and the shell at start-up.

#include "printing/ui/CurrentPrinter.h"

namespace dd::printing {

// Prints the whole document as the planner's print runs it: from the job's first moment on
// busy (also while it lays the document out), the status line naming the page being printed,
// and stopped by Esc, which abandons the job (a PDF's earlier file stays as it was) and says
// on which page it stopped (the question for a PDF file before it keeps its own Esc). False
// when not all was printed. Both texts count sheets, as the printer puts them out: the sheet
// reached and the sheets of the printout, every band of a report's page one sheet.
//
// The print run of a window (shell::PrintingService::watchRun) is watched for Esc from its
// start, heard by the guard of the long run (shell/LongRun.h): while its document is built
// (the builders' progress), laid out (the layout's watch) and just before its preview shows,
// where a stop throws shell::PrintStopped to the window, and then by the print.
inline constexpr const char* kPrintingPageText = "Printing page %1 of %2 (Esc stops)";
inline constexpr const char* kPrintingStoppedText = "Printing was stopped on page %1 of %2.";
bool PrintWithProgress();

// The end of a printout run, however it ended (the shell's release of the printing service):
// the document, its page plan and the heap they held go back, so that the next run of the same
// size needs no more than this one did, and the run's watch for Esc ends. The preview window
// has taken its pictures with it when it closed.
void ReleasePrintedReport();

// Hands the current printer to the engine, maps the report faces, makes the printer dialog
// and the preview window the ones the program uses and registers them as the shell's
// printing service (shell/PrintingService.h); called at start-up.
void InstallReportPrinter();

}  // namespace dd::printing
