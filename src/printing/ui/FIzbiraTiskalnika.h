#pragma once
// The printer dialog "Printer": the installed printers by device name, the one in use
// preselected; OK (Enter, or a double click on a printer) answers the selected name, Cancel
// (Esc, or the close box) answers nothing. The window sees every key first and compares it
// with the key codes of its two keys, OK first; the other keys move the selection.
//
// The dialog only answers; making the answer the current printer is SelectPrinter's job, so
// the dialog is the Qt dialog back end's printer choice and tests can script it away.

#include <QDialog>
#include <optional>

#include "platform/gui/DialogBackend.h"

class QListWidget;

namespace dd::controls {
class VoTipka;
}

namespace dd::printing {

class FIzbiraTiskalnika : public QDialog {
    Q_OBJECT
  public:
    explicit FIzbiraTiskalnika(const gui::PrinterRequest& request, QWidget* parent = nullptr);

    // The name chosen with OK; nothing after Cancel or while nothing was selected.
    std::optional<QString> chosen() const { return chosen_; }

    QListWidget* PrintersLB() const { return printers_; }
    controls::VoTipka* Gumb(int index) const { return gumb_[index]; }

    // Shows the dialog modally over the main window and returns its answer.
    static std::optional<QString> Choose(const gui::PrinterRequest& request);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum Key { kOk = 0, kCancel = 1 };
    bool handleKey(QKeyEvent* event);
    void press(int index);
    void accept() override;

    QListWidget* printers_;
    controls::VoTipka* gumb_[2];
    std::optional<QString> chosen_;
};

// Makes the dialog the printer choice of the Qt dialog back end (start-up).
void InstallPrinterDialog();

}  // namespace dd::printing
