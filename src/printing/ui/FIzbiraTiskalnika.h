#pragma once
// The printer dialog "Printer": the installed printers by device name, the one in use
// preselected; OK (Enter, or a double click on a printer) answers the selected name, Cancel
// (Esc, or the close box) answers nothing. The window sees every key first and compares it
// with the key codes of its two keys, OK first (shell::DialogKeys); the other keys move the
// selection. The status line of the dialog base stays hidden.
//
// The dialog only answers; making the answer the current printer is SelectPrinter's job, so
// the dialog is the Qt dialog back end's printer choice and tests can script it away.

#include <optional>

#include "platform/gui/DialogBackend.h"
#include "shell/ModalDialog.h"

class QListWidget;

namespace dd::controls {
class VoTipka;
}

namespace dd::printing {

class FIzbiraTiskalnika : public shell::ModalDialog {
    Q_OBJECT
  public:
    explicit FIzbiraTiskalnika(const gui::PrinterRequest& request, QWidget* parent = nullptr);

    // The name chosen with OK; nothing after Cancel or while nothing was selected.
    std::optional<QString> chosen() const { return chosen_; }

    QListWidget* PrintersLB() const { return printers_; }

    // Shows the dialog modally over the main window and returns its answer.
    static std::optional<QString> Choose(const gui::PrinterRequest& request);

    // OK: answers the selected printer and closes.
    void Press() override;

  private:
    QListWidget* printers_;
    std::optional<QString> chosen_;
};

// Makes the dialog the printer choice of the Qt dialog back end (start-up).
void InstallPrinterDialog();

}  // namespace dd::printing
