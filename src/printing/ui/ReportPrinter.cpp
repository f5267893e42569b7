#include "printing/ui/ReportPrinter.h"

#include <QApplication>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <utility>

#include "core/MGlavni.h"
#include "platform/gui/Fonts.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ui/CurrentPrinter.h"
#include "printing/ui/FIzbiraTiskalnika.h"
#include "printing/ui/Fpreview.h"
#include "printing/ui/PrinterSurface.h"
#include "shell/LongRun.h"
#include "shell/PrintingService.h"

namespace dd::printing {
namespace {

// Whether Esc has stopped the run: heard by the guard of the long run (shell/LongRun.h), the
// one place that listens for it. A modal window of the run (the preview turning a page) is no
// place to stop: the stop waits for the print.
bool stopAsked() {
    return shell::LongRun::StopsOnEsc() && shell::LongRun::EscPressed() &&
           !QApplication::activeModalWidget();
}

// The watch of a window's print run, from its start to its release: waiting events run, so
// that an Esc pressed meanwhile is heard.
void checkRun() {
    if (!shell::LongRun::StopsOnEsc()) return;
    core::DoEvents();
    if (stopAsked()) throw shell::PrintStopped{};
}

void watchRun() {
    shell::LongRun::StopOnEsc();
    SetPrintWatch([](int, int) { checkRun(); });
}

// In a window's print run, the moment before its preview shows: the events that wait run now,
// whenever they last ran, and an Esc among them (or heard before) stops the run instead of
// reaching the preview. The layout looks for Esc only now and then: an Esc still waiting would
// otherwise reach the preview once it shows, and close it instead of stopping the print.
void checkRunBeforePreview() {
    if (!shell::LongRun::StopsOnEsc()) return;
    core::DoEventsNow();
    checkRun();
}

// The watch of a print, the one before it back when the print ends.
class ScopedPrintWatch {
  public:
    explicit ScopedPrintWatch(PrintWatch watch) : previous_(SetPrintWatch(std::move(watch))) {}
    ~ScopedPrintWatch() { SetPrintWatch(std::move(previous_)); }
    ScopedPrintWatch(const ScopedPrintWatch&) = delete;
    ScopedPrintWatch& operator=(const ScopedPrintWatch&) = delete;

  private:
    PrintWatch previous_;
};

QString pageOf(const char* text, int page, int pages) {
    return QString::fromLatin1(text).arg(page).arg(pages);
}

}  // namespace

// Busy and watching for Esc from the job's first moment, as it lays the document out and then
// sheet by sheet: the question for a PDF file before it keeps its normal pointer and its own
// Esc. The window's print run hears Esc from the run's start; a print outside one is a long
// run of its own from the job's first moment, begun before the busy pointer, so that an Esc
// that waits while the pointer turns busy is heard.
bool PrintWithProgress() {
    std::optional<shell::LongRun> own;
    std::optional<core::ScopedBusy> busy;
    int shown = 0;         // the sheet the status line names
    bool counted = false;  // the sheets were counted on the status line
    int stoppedOn = 0;
    int sheetCount = 0;
    int total = 0;  // the sheets of the printout, as the watch last counted them
    const ScopedPrintWatch watch([&](int sheet, int sheets) {
        if (!busy) {
            if (!shell::LongRun::StopsOnEsc()) {
                own.emplace();
                shell::LongRun::StopOnEsc();
            }
            busy.emplace();
        }
        // The layout lets the events run as it plans; the sheets do so below, as the status
        // line names each sheet.
        if (sheet == 0) core::DoEvents();
        if (stopAsked()) {
            stoppedOn = sheet;
            sheetCount = sheets;
            throw shell::PrintStopped{};
        }
        if (sheet == 0) return;
        counted = true;
        total = sheets;
        if (sheet == shown) return;
        const bool first = shown == 0;
        shown = sheet;
        core::ShowStatusText(pageOf(kPrintingPageText, sheet, sheets), false);
        // The count shows as the first sheet begins, however soon after the preview, and
        // the events run then, so that Esc is heard before the second sheet.
        if (first) core::DoEventsNow();
    });
    // The last stretch, the PDF written whole, still hears Esc until the file is in place.
    PrinterSurface& surface = CurrentPrinter();
    surface.setLastLook([&] {
        core::DoEventsNow();
        if (!stopAsked()) return;
        stoppedOn = shown;
        sheetCount = total;
        throw shell::PrintStopped{};
    });
    const struct LookEnds {
        PrinterSurface& surface;
        ~LookEnds() { surface.setLastLook({}); }
    } lookEnds{surface};
    bool printed = false;
    try {
        printed = PrintDocument();
        // In place: an Esc typed from now on waits as a key typed after the print.
        if (printed) shell::LongRun::StopOnEsc(false);
    } catch (const shell::PrintStopped&) {
        // The job has left nothing; stopped on a sheet, the status line says which.
        core::ShowStatusText(stoppedOn == 0 ? QString::fromLatin1(shell::kPrintStoppedText)
                                            : pageOf(kPrintingStoppedText, stoppedOn, sheetCount),
                             true);
        return false;
    }
    if (counted) core::ClearStatusText();
    return printed;
}

void ReleasePrintedReport() {
    SetPrintWatch({});
    ReleaseReport();
    // The plan of the empty document replaces the released one's.
    CountPages();
#if defined(__GLIBC__)
    // The many small blocks of a document of thousands of pages stay with the allocator
    // otherwise, and the next document grows the process beside them.
    malloc_trim(0);
#endif
}

void InstallReportPrinter() {
    gui::installFontSubstitutions();
    SetReportPrinter(&CurrentPrinter());
    InstallPrinterDialog();
    InstallPreviewWindow();
    shell::RegisterPrintingService(
        {[](int zoomSlot) { return PreviewReport(zoomSlot, checkRunBeforePreview); },
         PrintWithProgress, CurrentPrinterName, InstalledPrinters, SelectPrinter,
         [](const QString& folder, const QString& fileName) {
             CurrentPrinter().setProposedFile(folder, fileName);
         },
         [] { return CurrentPrinter().ChosenFile(); }, ReleasePrintedReport, watchRun, checkRun});
}

}  // namespace dd::printing
