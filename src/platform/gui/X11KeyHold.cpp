#include "platform/gui/X11KeyHold.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <deque>

namespace dd::gui {

namespace {

// Whether Qt hands window no key for the modal window shown last: it is neither that window
// nor one of its own, nor a pop-up (a list, a menu, a completer), which takes its keys whatever
// window is modal. A pop-up open over the modal window does not make the windows behind it
// take keys.
bool blocked(const QWindow* window) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!window || !modal) return false;
    const Qt::WindowType type = window->type();
    if (type == Qt::Popup || type == Qt::ToolTip) return false;
    for (const QWindow* w = window; w;
         w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == modal) return false;
    return true;
}

// The window of this program that an X window stands for, if it is still there.
QWindow* windowOf(xcb_window_t id) {
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && xcb_window_t(window->winId()) == id) return window;
    return nullptr;
}

// Whether Qt would hand a key the server sent to id to a window that takes it. Qt hands it to
// the window with the focus, if any, else to id's own; a key sent to a window that has gone
// (a menu just closed, which still held the keyboard), or for one that a modal window
// blocks, it drops.
bool taken(xcb_window_t id) {
    QWindow* source = windowOf(id);
    const QWindow* focus = QGuiApplication::focusWindow();
    return source && !blocked(focus ? focus : source);
}

QWindow* shown(QWindow* window) {
    return window && window->handle() && window->isVisible() ? window : nullptr;
}

// A window of the program's that is shown and takes keys, not a pop-up: where a key goes whose
// own window has gone with every window it stood over (the main window, in practice).
QWindow* anyShown() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        if (shown(window) && type != Qt::Popup && type != Qt::ToolTip && !blocked(window))
            return window;
    }
    return nullptr;
}

class X11KeyHold : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit X11KeyHold(xcb_connection_t* connection) : QObject(qApp), connection_(connection) {
        retry_.setInterval(20);
        connect(&retry_, &QTimer::timeout, this, &X11KeyHold::sendAgain);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (focus) lastOver_ = outermost(focus);
            sendAgain();
        });
        qApp->installEventFilter(this);
    }

    // A modal window's own loop runs one level above the one that showed it. Closed from
    // within that loop, the window is gone, but the command that opened it goes on only once
    // the loop has handed back; the server's keys read meanwhile would reach a window whose
    // command is not done. They wait until then (and never for long).
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !object->isWindowType()) return false;
        auto* window = static_cast<QWindow*>(object);
        if (window->modality() == Qt::NonModal) return false;
        if (type == QEvent::Show) {
            shownAt_.insert(window, loopLevel());
        } else if (shownAt_.contains(window) && loopLevel() == shownAt_.take(window) + 1) {
            closingLevel_ = loopLevel();
            closingSince_.start();
        }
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
        if (held_.empty() && away_.empty() && !closing() && taken(key.event)) return false;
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

    static int loopLevel() { return QThread::currentThread()->loopLevel(); }

    // Whether the loop of a modal window that has closed still runs.
    bool closing() {
        if (closingLevel_ < 0) return false;
        if (loopLevel() >= closingLevel_ && closingSince_.elapsed() < kClosingMaxMs) return true;
        closingLevel_ = -1;
        return false;
    }

    void later() {
        if (!retry_.isActive()) retry_.start();
        QTimer::singleShot(0, this, &X11KeyHold::sendAgain);
    }

    void sendAgain() {
        // Keys sent again that never came back hold no key long.
        if (!away_.empty() && sent_.isValid() && sent_.elapsed() > 1000) away_.clear();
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
        if (!away_.empty() || closing() || (focus && blocked(focus))) return;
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

    xcb_connection_t* connection_;
    std::deque<Waiting> held_;
    std::deque<Waiting> away_;  // keys sent again that have not come back yet, in order
    int back_ = 0;  // keys that came back to a window that no longer takes them, waiting again
    QPointer<QWindow> lastOver_;    // the outermost window over the last one with the focus
    QHash<QWindow*, int> shownAt_;  // the loop level that showed each modal window shown
    static constexpr int kClosingMaxMs = 1000;
    int closingLevel_ = -1;  // the level of the loop of a modal window that has closed
    QElapsedTimer closingSince_;
    QElapsedTimer sent_;
    QTimer retry_;
};

}  // namespace

void InstallX11KeyHold() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    qApp->installNativeEventFilter(new X11KeyHold(x11->connection()));
}

}  // namespace dd::gui
