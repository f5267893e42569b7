#include "platform/gui/WindowSystemEvents.h"

#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtDebug>
#include <memory>
#include <utility>

#include "platform/gui/ModalBlock.h"
#include "platform/gui/X11Keyboard.h"

namespace dd::gui {

namespace {

using Events = QWindowSystemInterfacePrivate;

// What Qt would do with a key for window now: it drops a key for a window that a modal window
// blocks (a window hidden meanwhile has the keyboard no longer either), and hands a key that
// comes while no window has the keyboard to no control; a modal window shown is given the
// keyboard in a moment, and so is a window that a closed dialog leaves.
sys::InputTaken keyTaken(const QWindow* window) {
    if (!window || !window->isVisible() || BlockedByModal(window)) return sys::InputTaken::Dropped;
    if (!QGuiApplication::focusWindow() &&
        (QGuiApplication::modalWindow() || window->type() != Qt::Popup))
        return sys::InputTaken::NotYet;
    return sys::InputTaken::Yes;
}

QWindow* shownWindowOf(QObject* target) {
    QWindow* window = WindowOf(target);
    return window && window->handle() && window->isVisible() ? window : nullptr;
}

// Qt's handler of the window system's events, in front of its own processing.
class Hook : public QWindowSystemEventHandler {
  public:
    explicit Hook(sys::InputRuleHook rule) : rule_(std::move(rule)) {}

    bool sendEvent(Events::WindowSystemEvent* event) override {
        if (event->type == Events::Key) return key(*static_cast<Events::KeyEvent*>(event));
        if (event->type == Events::Close) return close(*static_cast<Events::CloseEvent*>(event));
        return QWindowSystemEventHandler::sendEvent(event);
    }

  private:
    bool key(const Events::KeyEvent& event) {
        QWindow* window = event.nullWindow() ? QGuiApplication::focusWindow() : event.window.data();
        // Alt+F4 is the planner's close of the window with the keyboard. A window manager takes
        // it before the program sees it; one that reaches the program (a bare display, or a
        // window manager that let it through while it was moving the keyboard from a window
        // just closed) is that close all the same, in the key's place. Its release and its
        // repeats end with it.
        if (event.key == Qt::Key_F4 && event.modifiers == Qt::AltModifier) {
            if (event.keyType != QEvent::KeyPress || event.repeat) return true;
            return closeOf(window);
        }
        const auto kept = std::make_shared<const Events::KeyEvent>(event);
        sys::WindowSystemInput input;
        input.typedInto = window;
        input.release = event.keyType == QEvent::KeyRelease;
        input.isIt = [scanCode = event.nativeScanCode, time = event.timestamp,
                      press = event.keyType != QEvent::KeyRelease](const QEvent* e) {
            const QEvent::Type type = e->type();
            if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
                type != QEvent::ShortcutOverride)
                return false;
            const auto* key = static_cast<const QKeyEvent*>(e);
            return key->nativeScanCode() == scanCode && key->timestamp() == time &&
                   (type != QEvent::KeyRelease) == press;
        };
        input.deliverTo = [this, kept](QObject* target) {
            QWindow* to = shownWindowOf(target);
            if (!to) return false;
            Events::KeyEvent handed(*kept);
            handed.window = to;
            handed.flags &= ~Events::WindowSystemEvent::NullWindow;
            process(&handed);
            return true;
        };
        return hand(std::move(input), keyTaken(window));
    }

    // A close of the window system's that Qt would refuse (its window blocked by a modal one)
    // is refused when it is handed over, as Qt refuses it. But a window manager closes the
    // window that has the keyboard when the planner types the close: a close for a window that
    // has closed or gone since (the keys before it closed it), or for one that still has the
    // keyboard while a modal window just shown over it has not been given it yet, is the
    // planner's close of the window that is to have the keyboard.
    bool close(const Events::CloseEvent& event) { return closeOf(event.window.data()); }
    bool closeOf(QWindow* window) {
        sys::WindowSystemInput input;
        input.close = true;
        input.typedInto = window;
        input.isIt = [](const QEvent* e) { return e->type() == QEvent::Close; };
        input.deliverTo = [this](QObject* target) {
            QWindow* to = WindowOf(target);
            if (!to || !to->handle()) return false;
            Events::CloseEvent handed(to);
            process(&handed);
            return true;
        };
        return hand(std::move(input), closeTaken(window));
    }
    static sys::InputTaken closeTaken(const QWindow* window) {
        if (!window || !window->isVisible()) return sys::InputTaken::NotYet;
        if (!BlockedByModal(window)) return sys::InputTaken::Yes;
        return QGuiApplication::focusWindow() == window ? sys::InputTaken::NotYet
                                                        : sys::InputTaken::Dropped;
    }

    // The rule hands the input over itself, now or later; the event Qt queued is done with.
    bool hand(sys::WindowSystemInput input, sys::InputTaken taken) {
        rule_(std::move(input), taken);
        return true;
    }

    void process(Events::WindowSystemEvent* event) {
        QWindowSystemEventHandler::sendEvent(event);
    }

    sys::InputRuleHook rule_;
};

}  // namespace

bool InstallWindowSystemInput(sys::InputRuleHook rule) {
    if (!QGuiApplication::instance()) return false;
    static Hook* hook = nullptr;
    if (hook) Events::removeWindowSystemEventhandler(hook);
    delete hook;
    hook = new Hook(std::move(rule));
    Events::installWindowSystemEventHandler(hook);
    InstallX11Keyboard();
    // Qt ignores a second handler without a word.
    if (Events::eventHandler == hook) return true;
    delete hook;
    hook = nullptr;
    qWarning(
        "The window system's keys and closes bypass the program's rule of its input: "
        "another handler holds Qt's one hook in front of them.");
    return false;
}

void QueueWindowSystemKey(QWindow* window, ulong timestamp, QEvent::Type type, int key,
                          Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                          const QString& text) {
    QWindowSystemInterface::handleExtendedKeyEvent(window, timestamp, type, key, modifiers,
                                                   nativeScanCode, 0, 0, text);
}

void WindowActivatedInQt(QWindow* window) {
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        window, Qt::ActiveWindowFocusReason);
}

void QueueWindowSystemClose(QWindow* window) {
    QWindowSystemInterface::handleCloseEvent(window);
}

}  // namespace dd::gui
