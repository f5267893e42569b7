#include "printing/ui/ReportPrinter.h"

#include <QApplication>
#include <QCoreApplication>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <QKeyEvent>
#include <optional>
#include <utility>

#include "core/MGlavni.h"
#include "platform/gui/Fonts.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ui/FIzbiraTiskalnika.h"
#include "printing/ui/Fpreview.h"
#include "shell/LongRun.h"
#include "shell/PrintingService.h"

namespace dd::printing {
namespace {

// Notes Esc pressed while a print runs and keeps it from the windows, whose keys wait while
// the program is busy. A modal window (the preview, the question for a file, a message) keeps
// its own Esc.
class EscWatch : public QObject {
  public:
    EscWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~EscWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    EscWatch(const EscWatch&) = delete;
    EscWatch& operator=(const EscWatch&) = delete;

    bool pressed() const { return pressed_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            !QApplication::activeModalWidget()) {
            pressed_ = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool pressed_ = false;
};

// Esc heard by the watch, or by the guard of the run before the watch began.
bool stopAsked(const EscWatch& watch) {
    return watch.pressed() || shell::LongRun::EscPressed();
}

// The watch of the print run of a window, from its start to its release.
std::optional<EscWatch>& runWatch() {
    static std::optional<EscWatch> watch;
    return watch;
}

// Waiting events run, so that an Esc pressed meanwhile is heard. A modal window of the run
// (the preview turning a page) is no place to stop: the stop waits for the print.
void checkWatch(const EscWatch& watch) {
    core::DoEvents();
    if (stopAsked(watch) && !QApplication::activeModalWidget()) throw shell::PrintStopped{};
}

void checkRun() {
    if (runWatch()) checkWatch(*runWatch());
}

void watchRun() {
    runWatch().emplace();
    SetLayoutWatch(checkRun);
}

// The layout watch of a print, the one before it back when the print ends.
class PrintLayoutWatch {
  public:
    explicit PrintLayoutWatch(LayoutWatch watch) : previous_(SetLayoutWatch(std::move(watch))) {}
    ~PrintLayoutWatch() { SetLayoutWatch(std::move(previous_)); }
    PrintLayoutWatch(const PrintLayoutWatch&) = delete;
    PrintLayoutWatch& operator=(const PrintLayoutWatch&) = delete;

  private:
    LayoutWatch previous_;
};

QString pageOf(const char* text, int page, int pages) {
    return QString::fromLatin1(text).arg(page).arg(pages);
}

}  // namespace

void CheckRunBeforePreview() {
    if (!runWatch()) return;
    core::DoEventsNow();
    checkWatch(*runWatch());
}

// Busy and watching for Esc from the job's first moment, as it lays the document out and then
// sheet by sheet: the question for a PDF file before it keeps its normal pointer and its own
// Esc. The watch of the window's run, where there is one, hears Esc from the run's start; a
// print of its own watches from the job's first moment, the watch before the busy pointer, so
// that an Esc that waits while the pointer turns busy is heard.
bool PrintWithProgress() {
    std::optional<EscWatch> own;
    const EscWatch* esc = runWatch() ? &*runWatch() : nullptr;
    std::optional<core::ScopedBusy> busy;
    const auto begun = [&] {
        if (!esc) esc = &own.emplace();
        if (!busy) busy.emplace();
    };
    const PrintLayoutWatch layout([&] {
        begun();
        checkWatch(*esc);
    });
    int shown = 0;
    bool counted = false;  // the sheets were counted on the status line
    int stoppedOn = 0;
    bool printed = false;
    try {
        printed = PrintDocument([&](int page, int pages) {
            begun();
            counted = true;
            if (stopAsked(*esc)) {
                stoppedOn = page;
                core::ShowStatusText(pageOf(kPrintingStoppedText, page, pages), true);
                return false;
            }
            if (page == shown) return true;
            // The guard's word to a key pressed meanwhile stands a moment before the count;
            // the events still run, so that Esc is heard and the window paints.
            if (shell::LongRun::WaitTextShowing()) {
                core::DoEvents();
                return true;
            }
            shown = page;
            core::ShowStatusText(pageOf(kPrintingPageText, page, pages), false);
            return true;
        });
    } catch (const shell::PrintStopped&) {
        // Stopped while it laid the document out: the job has left nothing.
        core::ShowStatusText(QString::fromLatin1(shell::kPrintStoppedText), true);
        return false;
    }
    if (stoppedOn == 0 && counted) core::ClearStatusText();
    return printed;
}

void ReleasePrintedReport() {
    SetLayoutWatch({});
    runWatch().reset();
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
        {PreviewReport, PrintWithProgress, CurrentPrinterName, InstalledPrinters, SelectPrinter,
         [](const QString& folder, const QString& fileName) {
             CurrentPrinter().setProposedFile(folder, fileName);
         },
         [] { return CurrentPrinter().ChosenFile(); }, ReleasePrintedReport, watchRun, checkRun});
}

}  // namespace dd::printing
