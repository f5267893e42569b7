/*
 * Keeps one PrinterSurface alive in a function-local static and hands it out by reference. It is
 * built on first use from the default device, and each change of printer builds a new surface, so
 * a reference from CurrentPrinter() ends with the next successful choice.
 */
#include "printing/ui/CurrentPrinter.h"

#include <QPrinterInfo>
#include <memory>
#include <optional>

#include "platform/gui/DialogBackend.h"
#include "printing/ReportLayout.h"

namespace dd::printing {
namespace {

std::unique_ptr<PrinterSurface>& current() {
    static std::unique_ptr<PrinterSurface> printer;
    return printer;
}

QString defaultPrinterName() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? kPdfPrinterName : info.printerName();
}

// Replaces the current printer and keeps the engine pointing at the live one.
void makeCurrent(const QString& name) {
    std::unique_ptr<PrinterSurface>& slot = current();
    DrawingSurface* old = slot.get();
    // The new surface is built before the assignment destroys the previous one, so their addresses
    // differ. From here on the old pointer may only be compared, not dereferenced.
    slot = std::make_unique<PrinterSurface>(name);
    if (ReportPrinter() == old) SetReportPrinter(slot.get());
    if (old && PageState().OutputTarget == old) PageState().OutputTarget = slot.get();
}

}  // namespace

QStringList InstalledPrinters() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Removing the name before appending it keeps it single and last, even if the platform lists
    // it too.
    names.removeAll(kPdfPrinterName);
    names << kPdfPrinterName;
    return names;
}

PrinterSurface& CurrentPrinter() {
    if (!current()) makeCurrent(defaultPrinterName());
    return *current();
}

QString CurrentPrinterName() {
    return CurrentPrinter().deviceName();
}

bool ChoosePrinter(const QString& name) {
    if (!InstalledPrinters().contains(name)) return false;
    CurrentPrinter();
    makeCurrent(name);
    return true;
}

void SelectPrinter() {
    gui::PrinterRequest request;
    request.printers = InstalledPrinters();
    request.current = CurrentPrinterName();
    const std::optional<QString> chosen = gui::dialogs().choosePrinter(request);
    if (chosen) ChoosePrinter(*chosen);
}

QSizeF PaperSizeTwips() {
    // A point is 20 twips: 595 x 842 points give 11900 x 16840.
    return CurrentPrinter().printer().pageLayout().fullRectPoints().size() * 20.0;
}

}  // namespace dd::printing
