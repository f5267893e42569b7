#include "printing/ui/ReportPrinter.h"

#include <QCoreApplication>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <QKeyEvent>
#include <optional>

#include "core/MGlavni.h"
#include "platform/gui/Fonts.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ui/FIzbiraTiskalnika.h"
#include "printing/ui/Fpreview.h"
#include "shell/PrintingService.h"

namespace dd::printing {
namespace {

// Notes Esc pressed while a print runs and keeps it from the windows, whose keys wait while
// the program is busy.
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
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            pressed_ = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool pressed_ = false;
};

QString pageOf(const char* text, int page, int pages) {
    return QString::fromLatin1(text).arg(page).arg(pages);
}

}  // namespace

// Busy and watching for Esc from the first sheet on: the question for a PDF file before it
// keeps its normal pointer and its own Esc.
bool PrintWithProgress() {
    std::optional<core::ScopedBusy> busy;
    std::optional<EscWatch> esc;
    int shown = 0;
    int stoppedOn = 0;
    const bool printed = PrintDocument([&](int page, int pages) {
        if (!esc) {
            busy.emplace();
            esc.emplace();
        }
        if (esc->pressed()) {
            stoppedOn = page;
            core::ShowStatusText(pageOf(kPrintingStoppedText, page, pages), true);
            return false;
        }
        if (page != shown) {
            shown = page;
            core::ShowStatusText(pageOf(kPrintingPageText, page, pages), false);
        }
        return true;
    });
    if (stoppedOn == 0 && shown > 0) core::ClearStatusText();
    return printed;
}

void ReleasePrintedReport() {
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
    shell::RegisterPrintingService({PreviewReport, PrintWithProgress, CurrentPrinterName,
                                    InstalledPrinters, SelectPrinter,
                                    [](const QString& folder, const QString& fileName) {
                                        CurrentPrinter().setProposedFile(folder, fileName);
                                    },
                                    [] { return CurrentPrinter().ChosenFile(); },
                                    ReleasePrintedReport});
}

}  // namespace dd::printing
