#pragma once
// The program's current printer: the device the report engine lays out on and prints to,
// chosen by name from the installed printers and the PDF printer, which is always there so
// that a layout never lacks a printable area. Nothing is stored: the choice lasts until the
// program ends or the planner chooses again.

#include <QSizeF>
#include <QStringList>

#include "printing/ui/PrinterSurface.h"

namespace dd::printing {

// The installed printers in the platform's order, then the PDF printer.
QStringList InstalledPrinters();

// The current printer; the platform's default printer (else the PDF printer) until one is
// chosen.
PrinterSurface& CurrentPrinter();
QString CurrentPrinterName();

// The whole sheet of the current printer in twips (the printable area lies inside it).
QSizeF PaperSizeTwips();

// Makes the first printer of that name current; false (nothing changed) when there is none.
bool ChoosePrinter(const QString& name);

// Asks for the printer through the dialog back end, the current one preselected.
void SelectPrinter();

// Prints the whole document as the planner's print runs it: from its first sheet on busy, the
// status line naming the page being printed, and stopped by Esc, which abandons the job and
// says on which page it stopped (the question for a PDF file before it keeps its own Esc).
// False when not all was printed.
inline constexpr const char* kPrintingPageText = "Printing page %1 of %2 (Esc stops)";
inline constexpr const char* kPrintingStoppedText = "Printing was stopped on page %1 of %2.";
bool PrintWithProgress();

// Hands the current printer to the engine, maps the report faces, makes the printer dialog
// and the preview window the ones the program uses and registers them as the shell's
// printing service (shell/PrintingService.h); called at start-up.
void InstallReportPrinter();

}  // namespace dd::printing
