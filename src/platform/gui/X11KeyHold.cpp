#include "platform/gui/X11KeyHold.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <utility>

#include "platform/gui/ModalBlock.h"

namespace dd::gui {

namespace {

// The window of this program that an X window stands for, if it is still there.
QWindow* windowOf(xcb_window_t id) {
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && xcb_window_t(window->winId()) == id) return window;
    return nullptr;
}

QWindow* shown(QWindow* window) {
    return window && window->handle() && window->isVisible() ? window : nullptr;
}

// What Qt would do with a key the server sent to id. It hands a key to the window with the
// focus, if any, else to id's own; a key sent to a window that has gone (a menu just closed,
// which still held the keyboard), or for one that a modal window blocks, it drops. With no
// window focused, a window takes a key but not as the window with the keyboard: Qt has no
// focus widget then, and the key would miss the page's own keys; a modal window shown is
// given the keyboard in a moment (by Qt itself, or by the window manager), and a window that
// a closed dialog leaves is given it back (by the window manager, else by the holder).
KeyTaken taken(xcb_window_t id) {
    QWindow* source = windowOf(id);
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!source || BlockedByModal(focus ? focus : source)) return KeyTaken::Dropped;
    if (!focus && (shown(QGuiApplication::modalWindow()) || source->type() != Qt::Popup))
        return KeyTaken::NotYet;
    return KeyTaken::Yes;
}

// A window of the program's that is shown and takes keys, not a pop-up: where the keyboard
// goes when the window it would go to has gone too (the main window, in practice).
QWindow* anyShown() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        if (shown(window) && type != Qt::Popup && type != Qt::ToolTip && !BlockedByModal(window))
            return window;
    }
    return nullptr;
}

class X11KeyHold : public QObject, public QAbstractNativeEventFilter {
  public:
    X11KeyHold(xcb_connection_t* connection, KeyRule rule)
        : QObject(qApp), connection_(connection), rule_(std::move(rule)) {
        grabbed_.setSingleShot(true);
        grabbed_.setInterval(kGrabMs);
        connect(&grabbed_, &QTimer::timeout, this, [this] { endGrab(); });
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (focus)
                lastOver_ = outermost(focus);
            else
                QTimer::singleShot(0, this, [this] { giveTheFocusBack(); });
        });
        qApp->installEventFilter(this);
    }

    // A window has closed: the keyboard goes on at once to the window that is to take it, as
    // the keys typed meanwhile are already on their way. (What reaches a closed modal
    // window's loop as it hands back waits by the program's own rule.)
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Hide && type != QEvent::Close) || !object->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(object);
        if (window->type() == Qt::Popup || window->type() == Qt::ToolTip) return false;
        if (type == QEvent::Close) {
            // Closed, the window hides next: the keys typed as it goes are kept from now on.
            if (QGuiApplication::focusWindow() == window)
                keepTheKeys(keyboardGoesTo(window, window->transientParent()));
            return false;
        }
        if (QGuiApplication::focusWindow() == window)
            handOver(window);
        else if (window->modality() != Qt::NonModal)
            giveTheFocusBack(window);
        return false;
    }

    // Every key the server sends goes by the program's rule, with what Qt would do with it.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        const auto& key = *reinterpret_cast<xcb_key_press_event_t*>(event);
        WindowSystemKey handed;
        handed.scanCode = key.detail;
        handed.time = key.time;
        handed.press = kind == XCB_KEY_PRESS;
        handed.typedInto = windowOf(key.event);
        handed.isIt = KeyEventOf(key.detail, key.time, handed.press);
        // Sent again as typed, with the window it goes to; the server hands it back to this
        // client, which made the window (no event mask). Sent means on its way back: the
        // server has taken it (the window was still there).
        handed.sendTo = [connection = connection_, sent = key](QObject* target) mutable {
            QWindow* window = WindowOf(target);
            if (!shown(window)) return false;
            sent.event = xcb_window_t(window->winId());
            xcb_generic_error_t* error = xcb_request_check(
                connection, xcb_send_event_checked(connection, 0, sent.event, 0,
                                                   reinterpret_cast<const char*>(&sent)));
            const bool onItsWay = error == nullptr;
            free(error);
            return onItsWay;
        };
        return rule_(std::move(handed), taken(key.event));
    }

  private:
    static QWindow* outermost(QWindow* window) {
        while (window && window->transientParent()) window = window->transientParent();
        return window;
    }

    // The window with the keyboard has closed. The server leaves the keyboard with no window
    // (or with the one under the pointer) until the window manager gives it to the next one,
    // and a key typed meanwhile reaches no window of the program's. So the keyboard goes at
    // once where the window manager would give it: to the modal window still open, else the
    // window the closed one stood over, else any window shown. A program may move the
    // keyboard among its own windows while one of them has it.
    void handOver(QWindow* closing) {
        QWindow* target = keyboardGoesTo(closing, closing->transientParent());
        if (!target) return;
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, xcb_window_t(target->winId()),
                            XCB_CURRENT_TIME);
        keepTheKeys(target);
    }
    // Where the keyboard goes once closing (if any) has gone, as a window manager gives it:
    // to the modal window still open, else to over, else to any window shown.
    static QWindow* keyboardGoesTo(QWindow* closing, QWindow* over) {
        QWindow* target = shown(QGuiApplication::modalWindow());
        if (!target || target == closing) target = shown(over);
        if (target && (target == closing || target->type() == Qt::Popup)) target = nullptr;
        if (!target) target = anyShown();
        return target == closing ? nullptr : target;
    }
    // A window manager moves the keyboard in steps of its own as a window closes (through a
    // window of its own, at times, or none): meanwhile the program takes every key typed, for
    // a moment, through target, a window of its own that stays.
    void keepTheKeys(QWindow* target) {
        if (!target) return;
        xcb_grab_keyboard(connection_, 1, xcb_window_t(target->winId()), XCB_CURRENT_TIME,
                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_flush(connection_);
        grabbed_.start();
    }
    // The moment is over; a pop-up's own hold on the keyboard (an open menu) stays.
    void endGrab() {
        const QWindow* focus = QGuiApplication::focusWindow();
        if (focus && focus->type() == Qt::Popup) return;
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // A desktop's window manager gives the keyboard back to the window a closed dialog stood
    // over; without one, X leaves it with no window, and Qt then has no focus widget to take
    // the keys typed next. The holder does what the window manager would: the modal window
    // still open, else the window the focus was last in, takes the keyboard.
    void giveTheFocusBack(QWindow* closing = nullptr) {
        const QWindow* focus = QGuiApplication::focusWindow();
        if ((focus && focus != closing && focus->isVisible()) || managed()) return;
        QWindow* target = keyboardGoesTo(closing, lastOver_);
        if (!target || (asked_ == target && askedAt_.isValid() && askedAt_.elapsed() < 100)) return;
        asked_ = target;
        askedAt_.start();
        target->requestActivate();
    }

    // Whether a window manager runs on the display: the root window names its check window,
    // and that window names itself.
    bool managed() {
        if (!check_) {
            static const char name[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 1, sizeof name - 1, name), nullptr);
            check_ = reply ? reply->atom : XCB_ATOM_NONE;
            free(reply);
            if (!check_) return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_window_t named = checkWindow(root);
        return named != XCB_NONE && checkWindow(named) == named;
    }
    xcb_window_t checkWindow(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, check_, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t named = XCB_NONE;
        if (reply && xcb_get_property_value_length(reply) == sizeof(xcb_window_t))
            named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        free(reply);
        return named;
    }

    xcb_connection_t* connection_;
    KeyRule rule_;
    xcb_atom_t check_ = XCB_ATOM_NONE;
    QPointer<QWindow> asked_;  // the window last asked to take the keyboard, and when
    QElapsedTimer askedAt_;
    QPointer<QWindow> lastOver_;         // the outermost window over the last one with the focus
    static constexpr int kGrabMs = 300;  // how long the keys are taken as a window closes
    QTimer grabbed_;
};

}  // namespace

void InstallX11KeyHold(KeyRule rule) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    qApp->installNativeEventFilter(new X11KeyHold(x11->connection(), std::move(rule)));
}

}  // namespace dd::gui
