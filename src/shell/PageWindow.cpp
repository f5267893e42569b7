/*
 * Gives pages their shared focus, connection and closing behaviour. A listener notes which control
 * of the page was focused last; focusInEvent and SettleFocus both ask FocusTarget for it and pass
 * the focus on. Closing turns on RefuseUnload.
 */
#include "shell/PageWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>

#include "core/MBaza.h"
#include "shell/Navigation.h"

namespace dd::shell {

namespace {

bool canTakeFocus(const QWidget* control) {
    return control && control->isVisible() && control->isEnabled();
}

}  // namespace

PageWindow::PageWindow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    // The signal covers the whole application, so other windows' controls are filtered out. A null
    // widget, as when the application loses the focus, leaves the remembered control in place for
    // the return.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && isAncestorOf(now)) lastFocus_ = now;
    });
}

// Else the first control of the page in the window's focus chain (creation order, or as
// setTabOrder set it) that the Tab key can reach.
QWidget* PageWindow::FocusTarget() const {
    // The QPointer reads null once the control is deleted, and the ancestor test drops one moved
    // to another parent.
    if (canTakeFocus(lastFocus_) && isAncestorOf(lastFocus_)) return lastFocus_;
    // The chain is a ring through the whole top-level window, so it also passes controls outside
    // this page and ends on coming back to it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && canTakeFocus(w)) return w;
    }
    return nullptr;
}

void PageWindow::SettleFocus() {
    if (!isVisible()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus)) return;
    if (QWidget* target = FocusTarget())
        target->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void PageWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (QWidget* target = FocusTarget()) target->setFocus(event->reason());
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
    // An ignored event keeps the window open; an accepted one lets WA_DeleteOnClose delete it.
    if (RefuseUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace dd::shell
