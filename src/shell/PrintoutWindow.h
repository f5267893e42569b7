#pragma once
// The base of the windows that print (the timetable printouts and the report window): a page
// window that runs the shared command bar in dialog mode, without an input frame, so that
// every key reaches the window and the bar never locks its inputs.
//
// The window sees every key of its controls first (an application event filter, installed
// for the window's life). Enter moves to the next control, unless enterBreaksLine() says the
// control with the focus takes it as text; every other key goes to the command bar, whose
// keys reach ButtonClick. A key the bar fails on is reported, as is a run of ButtonClick
// that fails (the busy state then ends); either way the key comes up again after the run,
// so the next press runs it again instead of only releasing the key.
//
// The preview and the printing of a run go through preview() and print(): the printing
// service the printing windows register (shell/PrintingService.h), unless a test replaces
// them (setPreviewFunction, setPrintFunction). Every run ends in endRun(), however it ends
// (shown, printed, exported, cancelled or failed): the document it built goes back there, so
// that a second run of a report needs no more memory than the first and no document waits in
// memory for the next run. Each command of the bar is one run, held by the base from the key
// to its end; a derived window says which of its commands print (watchPrintRun). Esc stops a print
// run from its first moment: while its document is built (the builders' progress, showProgress,
// looks for it), while the preview's first page is laid out and while it prints (the printing
// service watches the layout and the sheets). A run stopped before its sheets ends as a cancelled
// print: nothing written, its document given back, the status line saying so and the focus where
// the page had it; a preview closed without printing says so too. Every run of the bar's keys is a
// long run (shell/LongRun.h): while it works, no menu, tab, other key or close reaches the window,
// its bar or the page. A window names its output (outputFile): printed on the PDF printer, the
// file's question proposes that name with the report's date in the folder kept for the kind of
// report, and the folder chosen is kept for the next time; the window's own exports propose the
// same name (ProposedFileName). The derived window creates the printer line (printerLabel_) in its
// frame; ShowPrinterName writes the current printer into it.

#include <QDate>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "shell/PageWindow.h"

namespace dd::controls {
class VoComndBar;
class VoComndBarClient;
class VoLabel;
}  // namespace dd::controls

namespace dd::shell {

// The file name proposed for a report's output: its name, a "-" and its date (ISO, so that
// the files of one report sort by date), or the first and last day joined by "_" for a
// period, then the extension (with its dot). A date that is not valid is left out.
QString ProposedFileName(const QString& name, const QDate& from, const QDate& to,
                         const QString& extension);

// The folder proposed for a report's output: the one kept for its kind, the documents folder
// while none is kept.
QString ProposedFolder(const QString& kept);

class PrintoutWindow : public PageWindow {
    Q_OBJECT
  public:
    ~PrintoutWindow() override;

    // The output handler of the command bar's keys (their button type).
    virtual void ButtonClick(int type, bool& cancel) = 0;

    // The preview of the built document: shows it at the zoom slot and returns whether the
    // planner asked to print it (the printing service's preview unless a test replaces it).
    using PreviewFunction = std::function<bool(int zoomSlot)>;
    void setPreviewFunction(PreviewFunction preview) { preview_ = std::move(preview); }
    // Prints the whole document (the printing service's print unless a test replaces it).
    using PrintFunction = std::function<bool()>;
    void setPrintFunction(PrintFunction print) { print_ = std::move(print); }

    controls::VoLabel* TiskalnikL() const { return printerLabel_; }
    void ShowPrinterName();

    // What the window's output is called: the report's name (file-safe; empty: the printer's
    // own proposal), its date or period and the slot of the folders (core::Settings) kept
    // for its kind of report (-1: none).
    struct OutputFile {
        QString name;
        QDate from;
        QDate to;
        int folderSlot = -1;
    };
    virtual OutputFile outputFile() const { return {}; }

  protected:
    // bar: the command bar to attach to (the program's shared one when none is given).
    PrintoutWindow(QWidget* parent, controls::VoComndBar* bar);

    controls::VoComndBar* bar() const;
    // Hands the window's client to the bar with these keys, each active.
    void attachCommandBar(const std::vector<int>& keys);
    // The progress of a long build on the bar's status line. In a print run it also lets
    // waiting events run and throws shell::PrintStopped once Esc has stopped the run.
    void showProgress(int value, int total) const;
    bool preview(int zoomSlot);
    bool print();

    // The command that runs is a print: Esc stops it from here on, until its run ends.
    void watchPrintRun();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // True while Enter is a line break of the control with the focus.
    virtual bool enterBreaksLine() const { return false; }

    controls::VoLabel* printerLabel_ = nullptr;

  private:
    // The current printer's proposal for its PDF file, and the folder of the file chosen
    // kept for the kind of report.
    void proposeOutputFile();
    void keepChosenFolder();
    // The run of one command of the bar (see above); its end, which gives the run's document
    // and its page plan back through the printing service (nothing reads the document after
    // it); and the end of a run Esc stopped.
    class Run;
    void endRun();
    void runStopped();

    controls::VoComndBar* ownBar_ = nullptr;
    controls::VoComndBarClient* toolBar_ = nullptr;
    PreviewFunction preview_;
    PrintFunction print_;
    QPointer<QWidget> runFocus_;  // where the focus was when the print run began
};

}  // namespace dd::shell
