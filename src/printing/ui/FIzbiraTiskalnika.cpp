#include "printing/ui/FIzbiraTiskalnika.h"

#include <QKeyEvent>
#include <QListWidget>

#include "controls/VoTipka.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"

namespace dd::printing {
namespace {

constexpr int kOkEntry = 32;      // catalogue: Enter "OK"
constexpr int kCancelEntry = 31;  // catalogue: Esc "Cancel"

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(QRect(left, top, width, height)));
}

}  // namespace

FIzbiraTiskalnika::FIzbiraTiskalnika(const gui::PrinterRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      printers_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Printer"));
    setFixedSize(gui::twipsToPixels(QSize(3825, 5565)));
    placeTwips(printers_, 120, 240, 3495, 4350);
    const int entries[2] = {kOkEntry, kCancelEntry};
    const int lefts[2] = {1200, 120};
    for (int i = 0; i < 2; ++i) {
        gumb_[i] = new controls::VoTipka(this);
        gumb_[i]->SetNormalButton(entries[i]);
        placeTwips(gumb_[i], lefts[i], 4800, 975, 570);
        connect(gumb_[i], &controls::VoTipka::Click, this, [this, i](bool&) { press(i); });
    }
    shell::ui::CenterOnMainWindow(this);

    // The last entry of the current printer's name wins; without one the first is selected.
    int selected = request.printers.isEmpty() ? -1 : 0;
    for (int i = 0; i < request.printers.size(); ++i) {
        printers_->addItem(request.printers[i]);
        if (request.printers[i] == request.current) selected = i;
    }
    if (selected >= 0) printers_->setCurrentRow(selected);
    connect(printers_, &QListWidget::itemDoubleClicked, this, [this] { press(kOk); });
    printers_->installEventFilter(this);
    printers_->setFocus();
}

std::optional<QString> FIzbiraTiskalnika::Choose(const gui::PrinterRequest& request) {
    FIzbiraTiskalnika dialog(request, shell::ui::MainWindow());
    dialog.exec();
    return dialog.chosen();
}

void FIzbiraTiskalnika::press(int index) {
    if (index == kCancel) {
        reject();
        return;
    }
    if (const QListWidgetItem* item = printers_->currentItem(); item && item->isSelected())
        chosen_ = item->text();
    QDialog::accept();
}

// QDialog's own Enter handling lands here too; it is the OK key.
void FIzbiraTiskalnika::accept() {
    press(kOk);
}

bool FIzbiraTiskalnika::handleKey(QKeyEvent* event) {
    const int vk = gui::VirtualKeyFromQt(event->key());
    for (int i : {kOk, kCancel}) {
        if (vk != 0 && gumb_[i]->KeyCode() == vk) {
            press(i);
            return true;
        }
    }
    return false;
}

void FIzbiraTiskalnika::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event)) QDialog::keyPressEvent(event);
}

bool FIzbiraTiskalnika::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void InstallPrinterDialog() {
    if (auto* qt = dynamic_cast<gui::QtDialogBackend*>(&gui::dialogs()))
        qt->setPrinterPresenter(&FIzbiraTiskalnika::Choose);
}

}  // namespace dd::printing
