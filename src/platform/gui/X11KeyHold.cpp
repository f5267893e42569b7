#include "platform/gui/X11KeyHold.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <deque>

namespace dd::gui {

namespace {

// Whether Qt hands window no key for the modal window shown last: it is neither that window
// nor one of its own, and no pop-up (a list, a menu, a completer) is open, as Qt hands those
// their keys whatever window is modal.
bool blocked(const QWindow* window) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!window || !modal || QApplication::activePopupWidget()) return false;
    const Qt::WindowType type = window->type();
    if (type == Qt::Popup || type == Qt::ToolTip) return false;
    for (const QWindow* w = window; w;
         w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == modal) return false;
    return true;
}

class X11KeyHold : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit X11KeyHold(xcb_connection_t* connection) : QObject(qApp), connection_(connection) {
        retry_.setInterval(20);
        connect(&retry_, &QTimer::timeout, this, &X11KeyHold::sendAgain);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &X11KeyHold::sendAgain);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        if ((event->response_type & 0x80) && away_ > 0) {
            // One of the keys sent again: it goes on, ahead of those typed after it.
            if (--away_ == 0) QTimer::singleShot(0, this, &X11KeyHold::sendAgain);
            return false;
        }
        if (held_.empty() && away_ == 0 && !blocked(QGuiApplication::focusWindow())) return false;
        held_.push_back(*reinterpret_cast<xcb_key_press_event_t*>(event));
        if (!retry_.isActive()) retry_.start();
        return true;
    }

  private:
    void sendAgain() {
        // A key sent again that never came back (the window went meanwhile) holds no key long.
        if (away_ > 0 && sent_.isValid() && sent_.elapsed() > 1000) away_ = 0;
        if (held_.empty()) {
            if (away_ == 0) retry_.stop();
            return;
        }
        const QWindow* focus = QGuiApplication::focusWindow();
        if (away_ > 0 || !focus || blocked(focus)) return;
        const auto target = xcb_window_t(focus->winId());
        for (xcb_key_press_event_t key : held_) {
            key.event = target;
            // No event mask: the event goes to the client that made the window, this one.
            xcb_send_event(connection_, 0, target, 0, reinterpret_cast<const char*>(&key));
            ++away_;
        }
        held_.clear();
        xcb_flush(connection_);
        sent_.start();
    }

    xcb_connection_t* connection_;
    std::deque<xcb_key_press_event_t> held_;
    int away_ = 0;  // keys sent again that have not come back yet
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
