#include "shell/PageWindow.h"

#include <QCloseEvent>

#include "core/MBaza.h"
#include "shell/Navigation.h"

namespace dd::shell {

PageWindow::PageWindow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
}

void PageWindow::MouseWheel(int&, int&, int&, int&) {}

void PageWindow::PopUpMenu(PopUpCommand) {}

db::Connection& PageWindow::connection() const {
    if (!connection_) const_cast<PageWindow*>(this)->handInConnection();
    return *connection_;
}

void PageWindow::handInConnection() {
    connection_ = &core::ProjectConnection();
}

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
