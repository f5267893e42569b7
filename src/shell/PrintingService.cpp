/*
 * Holds one set of printing callbacks for the program and forwards each call to the matching one.
 * Where a callback is not set, the call does nothing or returns false, an empty string or an empty
 * list, so callers need no check of their own.
 */
#include "shell/PrintingService.h"

#include <utility>

namespace dd::shell {
namespace {

PrintingService& service() {
    static PrintingService registered;
    return registered;
}

}  // namespace

void RegisterPrintingService(PrintingService printing) {
    // Replaces the whole set: a callback left empty in the new one is not kept from the old.
    service() = std::move(printing);
}

bool PreviewPrintout(int zoomSlot) {
    // False means either that no preview is set or that the preview itself returned false.
    return service().preview ? service().preview(zoomSlot) : false;
}

bool PrintPrintout() {
    return service().print ? service().print() : false;
}

QString CurrentPrinterName() {
    return service().printerName ? service().printerName() : QString();
}

QStringList InstalledPrinters() {
    return service().printers ? service().printers() : QStringList();
}

void ChoosePrinter() {
    if (service().choosePrinter) service().choosePrinter();
}

void ProposePrinterFile(const QString& folder, const QString& fileName) {
    if (service().proposeFile) service().proposeFile(folder, fileName);
}

QString ChosenPrinterFile() {
    return service().chosenFile ? service().chosenFile() : QString();
}

void ReleasePrintout() {
    if (service().release) service().release();
}

void WatchPrintRun() {
    if (service().watchRun) service().watchRun();
}

void CheckPrintRun() {
    if (service().checkRun) service().checkRun();
}

}  // namespace dd::shell
