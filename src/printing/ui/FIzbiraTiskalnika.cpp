/*
 * Shows a modal list of printer names and returns the selected one, or nothing. The constructor
 * fills and preselects the list, Press() copies the selection into the answer and closes, and
 * Choose() runs the dialog and reads that answer. InstallPrinterDialog() hands Choose() to the Qt
 * back end, which is how a printer request gets here.
 */
#include "printing/ui/FIzbiraTiskalnika.h"

#include <QListWidget>

#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "shell/WindowHelpers.h"

namespace dd::printing {
namespace {

constexpr int kOkEntry = 32;      // catalogue: Enter "OK"
constexpr int kCancelEntry = 31;  // catalogue: Esc "Cancel"

}  // namespace

FIzbiraTiskalnika::FIzbiraTiskalnika(const gui::PrinterRequest& request, QWidget* parent)
    : shell::ModalDialog(parent, QStringLiteral("FIzbiraTiskalnika"), QStringLiteral("Printer"),
                         3825, 5565),
      printers_(new QListWidget(this)) {
    // The close box answers as Cancel does.
    setWindowFlags(windowFlags() | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    place(printers_, 120, 240, 3495, 4350);
    placeKeys(kOkEntry, 1200, 120, 4800, kCancelEntry);
    StatusLine()->hide();
    shell::ui::CenterOnMainWindow(this);

    // The last entry of the current printer's name wins; without one the first is selected.
    int selected = request.printers.isEmpty() ? -1 : 0;
    for (int i = 0; i < request.printers.size(); ++i) {
        printers_->addItem(request.printers[i]);
        if (request.printers[i] == request.current) selected = i;
    }
    // An empty request leaves the list without a current row, so Press() then answers nothing.
    if (selected >= 0) printers_->setCurrentRow(selected);
    connect(printers_, &QListWidget::itemDoubleClicked, this, [this] { Press(); });
    printers_->setFocus();
}

std::optional<QString> FIzbiraTiskalnika::Choose(const gui::PrinterRequest& request) {
    FIzbiraTiskalnika dialog(request, shell::ui::MainWindow());
    dialog.exec();
    return dialog.chosen();
}

void FIzbiraTiskalnika::Press() {
    // An item can be current without being selected. Then the answer stays empty, but the dialog
    // still closes.
    if (const QListWidgetItem* item = printers_->currentItem(); item && item->isSelected())
        chosen_ = item->text();
    finish();
}

void InstallPrinterDialog() {
    // With another back end the cast gives null and its own printer choice stays in place.
    if (auto* qt = dynamic_cast<gui::QtDialogBackend*>(&gui::dialogs()))
        qt->setPrinterPresenter(&FIzbiraTiskalnika::Choose);
}

}  // namespace dd::printing
