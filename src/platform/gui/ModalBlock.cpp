/*
 * Answers whether the current modal window keeps input from another window, by walking from that
 * window up through its owners. WindowOf finds the QWindow to ask about from a widget or window
 * object.
 */
#include "platform/gui/ModalBlock.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace dd::gui {

bool BlockedByModal(const QWindow* window) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!window || !modal) return false;
    const Qt::WindowType type = window->type();
    if (type == Qt::Popup || type == Qt::ToolTip) return false;
    // The transient parent goes before the embedding parent at each step, so a message box opened
    // over the modal dialog reaches it and is not blocked.
    for (const QWindow* w = window; w;
         w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == modal) return false;
    return true;
}

QWindow* WindowOf(QObject* object) {
    if (!object) return nullptr;
    if (auto* window = qobject_cast<QWindow*>(object)) return window;
    // The handle is null until the native window exists, and BlockedByModal answers false for
    // null.
    if (auto* widget = qobject_cast<QWidget*>(object)) return widget->window()->windowHandle();
    return nullptr;
}

}  // namespace dd::gui
