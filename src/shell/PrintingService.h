#pragma once
// What the windows that print ask of the printing windows, which live in a subsystem above
// the shell: the preview of the built document, its printing, its release at the end of a
// run, the watch that lets Esc stop a print run and the current printer. The printing windows register the one service at start-up
// (app/ calls their installation), so a window of another subsystem prints through the shell
// and never links the printing windows. Until a service is registered nothing is shown,
// printed or released and there is no printer.

#include <QString>
#include <QStringList>
#include <functional>

namespace dd::shell {

// Esc stopped a window's print run while its document was built or laid out: thrown where the
// run looks for Esc (CheckPrintRun, the layout's planning) and caught by the window that runs
// it, which ends the run as a cancelled print. It is no failure, so nothing that reports
// failures (std::exception) takes it on the way.
struct PrintStopped {};
inline constexpr const char* kPrintStoppedText = "Printing was stopped.";

struct PrintingService {
    // Shows the built document at the zoom of slot (0 single reports, 1 tabular and wide
    // ones); true when the planner asked for the whole document to be printed.
    std::function<bool(int zoomSlot)> preview;
    // Prints the whole document on the current printer; false when nothing was printed.
    std::function<bool()> print;
    // The current printer's name and the printers to choose from.
    std::function<QString()> printerName;
    std::function<QStringList()> printers;
    // Asks the planner for the printer, the current one preselected.
    std::function<void()> choosePrinter;
    // The folder and name the current printer proposes where it prints to a file (an empty
    // name: its own proposal), and the path of the file the planner chose there last.
    std::function<void(const QString& folder, const QString& fileName)> proposeFile;
    std::function<QString()> chosenFile;
    // Gives the document of the run that ended back, with its page plan and the heap they
    // held: what a run leaves behind would otherwise stay until the next run replaces it.
    // It also ends the watch of a print run.
    std::function<void()> release;
    // Esc stops the print run that begins: from now on, while its document is built, laid
    // out and printed, until release. A modal window of the run (the preview, the question
    // for a file, a message) keeps its own Esc.
    std::function<void()> watchRun;
    // Lets waiting events run and throws PrintStopped once Esc has stopped the run; nothing
    // outside a print run.
    std::function<void()> checkRun;
};

// Registers (or replaces) the service.
void RegisterPrintingService(PrintingService service);

// The registered service's steps; without one they do nothing and answer false or empty.
bool PreviewPrintout(int zoomSlot);
bool PrintPrintout();
QString CurrentPrinterName();
QStringList InstalledPrinters();
void ChoosePrinter();
void ProposePrinterFile(const QString& folder, const QString& fileName);
QString ChosenPrinterFile();
void ReleasePrintout();
void WatchPrintRun();
void CheckPrintRun();

}  // namespace dd::shell
