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
#include <deque>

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

// Whether Qt would hand a key the server sent to id to a window that takes it, as the window
// with the keyboard. Qt hands it to the window with the focus, if any, else to id's own; a
// key sent to a window that has gone (a menu just closed, which still held the keyboard), or
// for one that a modal window blocks, it drops. With no window focused, a window takes a key
// but not as the window with the keyboard: Qt has no focus widget then, and the key would
// miss the page's own keys; a modal window shown is given the keyboard in a moment (by Qt
// itself, or by the window manager), and a window that a closed dialog leaves is given it
// back (by the window manager, else by the holder).
bool taken(xcb_window_t id) {
    QWindow* source = windowOf(id);
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!focus && shown(QGuiApplication::modalWindow())) return false;
    if (!focus && source && source->type() != Qt::Popup) return false;
    return source && !BlockedByModal(focus ? focus : source);
}

// A window of the program's that is shown and takes keys, not a pop-up: where a key goes whose
// own window has gone with every window it stood over (the main window, in practice).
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
    X11KeyHold(xcb_connection_t* connection, int waitMs)
        : QObject(qApp), connection_(connection), waitMs_(waitMs) {
        retry_.setInterval(20);
        connect(&retry_, &QTimer::timeout, this, &X11KeyHold::sendAgain);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (focus) {
                lastOver_ = outermost(focus);
                noFocus_.invalidate();
            } else {
                noFocus_.start();
                QTimer::singleShot(0, this, [this] { giveTheFocusBack(); });
            }
            sendAgain();
        });
        qApp->installEventFilter(this);
    }

    // A modal window has closed: on a display without a window manager the keyboard is given
    // back at once, as the keys typed meanwhile are already on their way. (What reaches the
    // closed window's loop as it hands back waits by the program's own rule.)
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Hide || !object->isWindowType()) return false;
        auto* window = static_cast<QWindow*>(object);
        if (window->modality() != Qt::NonModal) giveTheFocusBack(window);
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        const auto& key = *reinterpret_cast<xcb_key_press_event_t*>(event);
        if (!away_.empty() && (event->response_type & 0x80) && same(away_.front().key, key)) {
            // One of the keys sent again. It goes on, ahead of those typed after it, unless
            // its window has gone or been blocked meanwhile (it closed, or opened a modal
            // window of its own): then it waits again, still ahead of them, and so do the
            // keys sent with it.
            Waiting back = away_.front();
            away_.pop_front();
            if (back_ == 0 && taken(key.event)) {
                if (away_.empty()) later();
                return false;
            }
            held_.insert(held_.begin() + back_++, back);
            if (away_.empty()) later();
            return true;
        }
        if (held_.empty() && away_.empty() && taken(key.event)) return false;
        if (!QGuiApplication::focusWindow() && !noFocus_.isValid()) noFocus_.start();
        held_.push_back(waiting(key));
        later();
        return true;
    }

  private:
    struct Waiting {
        xcb_key_press_event_t key;
        QPointer<QWindow> typedIn;  // the window the key was typed or last sent to
        QPointer<QWindow> over;     // the outermost window that one stands over
    };

    // Whether key is the one sent again as sent; another client's key sent to the program
    // (a tool that types into a window of its own choosing) is a key typed.
    static bool same(const xcb_key_press_event_t& sent, const xcb_key_press_event_t& key) {
        return (sent.response_type & 0x7f) == (key.response_type & 0x7f) &&
               sent.detail == key.detail && sent.time == key.time && sent.state == key.state &&
               sent.event == key.event;
    }

    static QWindow* outermost(QWindow* window) {
        while (window && window->transientParent()) window = window->transientParent();
        return window;
    }

    static Waiting waiting(const xcb_key_press_event_t& key) {
        QWindow* window = windowOf(key.event);
        return {key, window, outermost(window)};
    }

    void later() {
        if (!retry_.isActive()) retry_.start();
        QTimer::singleShot(0, this, &X11KeyHold::sendAgain);
    }

    void sendAgain() {
        // Keys sent again that never came back hold no key long.
        if (!away_.empty() && sent_.isValid() && sent_.elapsed() > waitMs_) away_.clear();
        if (held_.empty()) {
            if (away_.empty()) retry_.stop();
            return;
        }
        // Qt hands every key to the window with the focus: while that one is blocked, the keys
        // wait for the focus to move to the modal window. With no window focused (a modal one
        // has just closed, or the next has not taken the keyboard yet), a key reaches the
        // window it is sent to: the modal window, else the one it was typed in, else, that one
        // gone, the window it stood over, or the one the focus was last in stood over, or any
        // window still shown. There the program's own rule takes it.
        QWindow* focus = QGuiApplication::focusWindow();
        if (!away_.empty() || (focus && BlockedByModal(focus))) return;
        if (!focus && waitsForTheFocus()) return;
        QWindow* modal = QGuiApplication::modalWindow();
        for (Waiting& waiting : held_) {
            QWindow* target = focus ? focus : modal ? modal : shown(waiting.typedIn);
            if (!target) target = shown(waiting.over);
            if (!target) target = shown(lastOver_);
            if (!target) target = anyShown();
            if (!target) continue;  // no window of the program is left to take it
            waiting.typedIn = target;
            waiting.key.event = xcb_window_t(target->winId());
            // No event mask: the event goes to the client that made the window, this one.
            xcb_send_event(connection_, 0, waiting.key.event, 0,
                           reinterpret_cast<const char*>(&waiting.key));
            away_.push_back(waiting);
        }
        held_.clear();
        back_ = 0;
        xcb_flush(connection_);
        sent_.start();
    }

    // Whether keys wait for a window to be given the keyboard: for a moment, never for good
    // (a window shown without the focus, on a display without a window manager, gets none).
    bool waitsForTheFocus() {
        if (!noFocus_.isValid()) noFocus_.start();
        if (noFocus_.elapsed() >= waitMs_) return false;
        giveTheFocusBack();
        return shown(QGuiApplication::modalWindow()) || anyShown();
    }

    // A desktop's window manager gives the keyboard back to the window a closed dialog stood
    // over; without one, X leaves it with no window, and Qt then has no focus widget to take
    // the keys typed next. The holder does what the window manager would: the modal window
    // still open, else the window the focus was last in, takes the keyboard.
    void giveTheFocusBack(QWindow* closing = nullptr) {
        const QWindow* focus = QGuiApplication::focusWindow();
        if ((focus && focus != closing && focus->isVisible()) || managed()) return;
        QWindow* target = shown(QGuiApplication::modalWindow());
        if (target == closing) target = nullptr;
        if (!target) target = shown(lastOver_);
        if (!target) target = anyShown();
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
    xcb_atom_t check_ = XCB_ATOM_NONE;
    QElapsedTimer noFocus_;    // since when no window of the program has the keyboard
    int waitMs_;               // the longest a key waits for a window to take it
    QPointer<QWindow> asked_;  // the window last asked to take the keyboard, and when
    QElapsedTimer askedAt_;
    std::deque<Waiting> held_;
    std::deque<Waiting> away_;  // keys sent again that have not come back yet, in order
    int back_ = 0;  // keys that came back to a window that no longer takes them, waiting again
    QPointer<QWindow> lastOver_;  // the outermost window over the last one with the focus
    QElapsedTimer sent_;
    QTimer retry_;
};

}  // namespace

void InstallX11KeyHold(int waitMs) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    qApp->installNativeEventFilter(new X11KeyHold(x11->connection(), waitMs));
}

}  // namespace dd::gui
