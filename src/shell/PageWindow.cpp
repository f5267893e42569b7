#include "shell/PageWindow.h"

#include <QCloseEvent>

#include "shell/Navigation.h"

namespace dd::shell {

PageWindow::PageWindow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
}

void PageWindow::MouseWheel(int&, int&, int&, int&) {}

void PageWindow::PopUpMenu(PopUpCommand) {}

bool PageWindow::RefuseUnload() {
    return CanUnloadChild(this);
}

void PageWindow::closeEvent(QCloseEvent* event) {
    if (RefuseUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace dd::shell
