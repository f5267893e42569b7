#include "shell/PrintoutWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>

#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "core/IniFile.h"
#include "core/MGlavni.h"
#include "shell/Guarded.h"
#include "shell/KeyDispatch.h"
#include "shell/LongRun.h"
#include "shell/PrintingService.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {

QString ProposedFileName(const QString& name, const QDate& from, const QDate& to,
                         const QString& extension) {
    QString file = name;
    if (from.isValid()) {
        file += '-' + from.toString(Qt::ISODate);
        if (to.isValid() && to != from) file += '_' + to.toString(Qt::ISODate);
    }
    return file + extension;
}

QString ProposedFolder(const QString& kept) {
    return kept.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          : kept;
}

// A run of one of the window's commands (a print, an export, the printer's choice): a long
// run, as it lets events run and none of them may close the window under it, that gives the
// document it built back when it leaves, on every way out, a failure's too.
class PrintoutWindow::Run {
  public:
    explicit Run(PrintoutWindow& window) : window_(window) {}
    ~Run() { window_.endRun(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

  private:
    const LongRun guard_;
    PrintoutWindow& window_;
};

PrintoutWindow::PrintoutWindow(QWidget* parent, controls::VoComndBar* bar)
    : PageWindow(parent), ownBar_(bar) {
    toolBar_ = new controls::VoComndBarClient(this);
    connect(toolBar_, &controls::VoComndBarClient::ButtonClick, this,
            [this](int type, bool& cancel) {
                const Run run(*this);
                try {
                    // A query or file that failed: reported, nothing shown or printed.
                    if (!reported([&] { ButtonClick(type, cancel); })) core::SetBusy(false);
                } catch (const PrintStopped&) {
                    runStopped();
                }
                cancel = true;
            });
    qApp->installEventFilter(this);
}

PrintoutWindow::~PrintoutWindow() {
    qApp->removeEventFilter(this);
}

controls::VoComndBar* PrintoutWindow::bar() const {
    return ownBar_ ? ownBar_ : controls::CommandBar();
}

void PrintoutWindow::attachCommandBar(const std::vector<int>& keys) {
    controls::VoComndBar* commandBar = bar();
    if (!commandBar) return;
    std::vector<controls::VoComndBar::Param> params(keys.begin(), keys.end());
    commandBar->Init(toolBar_, nullptr, params);
    commandBar->setShowChangeDisabled(true);
    for (int key : keys) commandBar->ButtonActivate(true, std::vector<int>{key});
}

void PrintoutWindow::showProgress(int value, int total) const {
    if (controls::VoComndBar* commandBar = bar())
        if (controls::VoStatusLine* line = commandBar->StatusLine())
            line->ShowProgress(value, total, true);
    CheckPrintRun();
}

bool PrintoutWindow::preview(int zoomSlot) {
    if (preview_) return preview_(zoomSlot);
    // The preview prints the page shown on request: the PDF printer proposes the same file.
    proposeOutputFile();
    // Its first page is laid out busy, as the document was built, so that the events the
    // layout lets run to hear Esc start nothing; the preview's activation ends it.
    core::SetBusy(true);
    const bool printRequested = PreviewPrintout(zoomSlot);
    keepChosenFolder();
    // Closed without printing (Esc, its close box): the run's print is stopped, and the status
    // line says so as it does for an Esc before the preview showed.
    if (!printRequested) core::ShowStatusText(QString::fromLatin1(kPrintStoppedText), true);
    return printRequested;
}

bool PrintoutWindow::print() {
    if (print_) return print_();
    proposeOutputFile();
    const bool printed = PrintPrintout();
    keepChosenFolder();
    return printed;
}

void PrintoutWindow::endRun() {
    ReleasePrintout();
    // The build's progress is over, however the run ended: no bar or percentage of it stays
    // beside what the run said last.
    if (controls::VoComndBar* commandBar = bar())
        if (controls::VoStatusLine* line = commandBar->StatusLine()) line->endProgress();
}

void PrintoutWindow::watchPrintRun() {
    runFocus_ = QApplication::focusWidget();
    WatchPrintRun();
}

// The run has ended (its document given back, no file written): the page as before it.
void PrintoutWindow::runStopped() {
    core::SetBusy(false);
    core::ShowStatusText(QString::fromLatin1(kPrintStoppedText), true);
    if (runFocus_) ui::SafeSetFocus(runFocus_);
}

void PrintoutWindow::proposeOutputFile() {
    const OutputFile output = outputFile();
    const auto& folders = core::Settings().folders;
    const bool kept = output.folderSlot >= 0 && output.folderSlot < int(folders.size());
    ProposePrinterFile(ProposedFolder(kept ? folders[output.folderSlot] : QString()),
                       output.name.isEmpty() ? QString()
                                             : ProposedFileName(output.name, output.from, output.to,
                                                                QStringLiteral(".pdf")));
}

void PrintoutWindow::keepChosenFolder() {
    const OutputFile output = outputFile();
    auto& folders = core::Settings().folders;
    const QString chosen = ChosenPrinterFile();
    if (output.folderSlot < 0 || output.folderSlot >= int(folders.size()) || chosen.isEmpty())
        return;
    QString folder = QFileInfo(chosen).absolutePath();
    if (!folder.endsWith('/')) folder += '/';
    folders[output.folderSlot] = folder;
}

void PrintoutWindow::ShowPrinterName() {
    printerLabel_->setCaption(QStringLiteral("Printer") + ":   " + CurrentPrinterName());
}

bool PrintoutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (enterBreaksLine()) return false;
        focusNextChild();
        return true;
    }
    int keyCode = controls::KeyCodeOf(key);
    if (keyCode == 0) return false;
    controls::VoComndBar* commandBar = bar();
    if (!commandBar) return false;
    const int shift = controls::ShiftMaskOf(key->modifiers().toInt());
    if (TakenBeforeBar(keyCode, shift, focus)) return true;
    if (!reported([&] { commandBar->ProcessKey(keyCode, shift); })) return true;
    return keyCode == 0;
}

}  // namespace dd::shell
