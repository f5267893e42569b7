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

}  // namespace dd::printing
