#include "platform/gui/X11Keyboard.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <cstdlib>
#include <cstring>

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

bool takesNoKeyboard(const QWindow* window) {
    return window->type() == Qt::Popup || window->type() == Qt::ToolTip;
}

// A window of the program's that is shown and takes keys, not a pop-up: where the keyboard
// goes when the window it would go to has gone too (the main window, in practice).
QWindow* anyShown() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (shown(window) && !takesNoKeyboard(window) && !BlockedByModal(window)) return window;
    return nullptr;
}

// Where the keyboard goes once closing (if any) has gone, as a window manager gives it: to the
// modal window still open, else to over, else to any window shown.
QWindow* keyboardGoesTo(QWindow* closing, QWindow* over) {
    QWindow* target = shown(QGuiApplication::modalWindow());
    if (!target || target == closing) target = shown(over);
    if (target && (target == closing || takesNoKeyboard(target))) target = nullptr;
    if (!target) target = anyShown();
    return target == closing ? nullptr : target;
}

QWindow* outermost(QWindow* window) {
    while (window && window->transientParent()) window = window->transientParent();
    return window;
}

class X11Keyboard;
QPointer<X11Keyboard> installed;

class X11Keyboard : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit X11Keyboard(xcb_connection_t* connection)
        : QObject(qApp),
          connection_(connection),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (focus) {
                letGoOfTheKeyboard();
                lastOver_ = outermost(focus);
                asked_ = nullptr;
                return;
            }
            // Once the events that took the focus away have all been read.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (anotherProgramHasTheKeyboard()) turnedAway_ = true;
                    giveTheFocusBack();
                },
                Qt::QueuedConnection);
        });
        qApp->installEventFilter(this);
    }

    // The server's word on the keyboard: its input focus is in a window of the program's.
    bool focusIsTheProgramsNow() {
        const xcb_window_t focus = serverFocus();
        return focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT && focus != root_ &&
               (windowOf(focus) != nullptr || holds(focus));
    }
    // ... or no window has the focus (it is the root's, as on a bare display once a window with
    // it has closed) and the keys go to the window under the pointer, which is the program's.
    bool keysReachTheProgramUnfocused() {
        const xcb_window_t focus = serverFocus();
        if (holds(focus)) return true;
        if (focus != XCB_INPUT_FOCUS_POINTER_ROOT && focus != root_) return false;
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        const xcb_window_t under = pointer ? pointer->child : xcb_window_t(XCB_NONE);
        free(pointer);
        return under != XCB_NONE && windowOf(under) != nullptr;
    }

    // The server's word: its keyboard is in a window of another program's, which the planner has
    // turned to: on a desktop, the window the window manager names active, or one inside it
    // (the window manager's own window, which holds the keyboard while no window has it, is
    // nobody's, and so is a window that has gone); on a bare display, any window that is
    // neither the program's nor the root.
    bool anotherProgramHasTheKeyboard() {
        xcb_window_t focus = serverFocus();
        if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root_ ||
            ours(focus))
            return false;
        if (!managed()) return true;
        const xcb_window_t active = activeWindow();
        if (active == XCB_NONE || ours(active)) return false;
        while (focus != active && focus != XCB_NONE && focus != root_) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, focus), nullptr);
            focus = tree ? tree->parent : xcb_window_t(XCB_NONE);
            free(tree);
        }
        return focus == active;
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::Close) ||
            !object->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(object);
        if (takesNoKeyboard(window)) return false;
        if (type == QEvent::Show) {
            // Before it maps: a window that opens while the planner works in another program
            // is shown without the keyboard.
            if (window->isTopLevel() && userTime_ && anotherProgramHasTheKeyboard())
                holdBack(window);
            return false;
        }
        if (type == QEvent::Hide) letGo(window);
        const bool hasIt = QGuiApplication::focusWindow() == window;
        if (type == QEvent::Close) {
            // Asked to close, the window unmaps next: the keyboard goes on now, while the
            // program has it, and comes back if the window stays.
            if (hasIt && handOver(window)) {
                QMetaObject::invokeMethod(
                    this, [this, stays = QPointer<QWindow>(window)] { takeBack(stays); },
                    Qt::QueuedConnection);
            }
            return false;
        }
        // Hidden without a close (already unmapping): the keyboard goes on all the same.
        if (hasIt)
            handOver(window);
        else if (window->modality() != Qt::NonModal)
            giveTheFocusBack(window);
        return false;
    }

    // A key the server sent to a window of the program's that has gone meanwhile goes to the
    // window the keyboard goes to, where Qt would drop it. The time of the planner's last key
    // or click is noted.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_MAP_NOTIFY && !held_.isEmpty()) {
            // Qt asks for a modal window's activation as it reads the window's map; the
            // window takes the keyboard again once that has been asked, for the planner to
            // come back to it.
            QWindow* mapped = windowOf(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            if (mapped && held_.contains(mapped))
                QMetaObject::invokeMethod(
                    this, [this, mapped = QPointer<QWindow>(mapped)] { letGo(mapped); },
                    Qt::QueuedConnection);
        }
        // A key or a click the program has: the planner is back.
        if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE) {
            noteUserTime(reinterpret_cast<xcb_button_press_event_t*>(event)->time);
            turnedAway_ = false;
        }
        if (kind == XCB_FOCUS_OUT) {
            const auto& out = *reinterpret_cast<xcb_focus_out_event_t*>(event);
            if (out.event == holder_ && out.mode != XCB_NOTIFY_MODE_GRAB &&
                out.detail != XCB_NOTIFY_DETAIL_INFERIOR)
                letGoOfTheKeyboard();
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto& key = *reinterpret_cast<xcb_key_press_event_t*>(event);
        noteUserTime(key.time);
        turnedAway_ = false;
        if (windowOf(key.event)) return false;
        QWindow* focus = QGuiApplication::focusWindow();
        QWindow* target = shown(focus) ? focus : keyboardGoesTo(nullptr, lastOver_);
        if (!target && key.event == holder_) target = carrier();
        if (target) key.event = xcb_window_t(target->winId());
        return false;
    }

  private:
    // A window that opens while the planner works in another program accepts no keyboard
    // until it has mapped: Qt asks the window manager to activate a modal window as it reads
    // the window's map, with the time of the last event it read, and a window manager that
    // cannot tell when the planner turned away grants that, so that the keys typed into the
    // other program would go to this one. Once that has been asked the window accepts the
    // keyboard again, for the planner to come back to it. The keys typed ahead for it reach
    // it through the rule.
    void holdBack(QWindow* window) {
        if (held_.contains(window)) return;
        held_.insert(window, window->flags());
        connect(window, &QObject::destroyed, this, [this, window] { held_.remove(window); });
        window->setFlags(window->flags() | Qt::WindowDoesNotAcceptFocus);
    }
    void letGo(QWindow* window) {
        const auto it = held_.find(window);
        if (it == held_.end()) return;
        const Qt::WindowFlags before = it.value();
        held_.erase(it);
        window->setFlags(before);
    }
    bool ours(xcb_window_t window) const {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        return (window & ~setup->resource_id_mask) == setup->resource_id_base;
    }
    xcb_window_t activeWindow() {
        if (!active_) active_ = atom("_NET_ACTIVE_WINDOW");
        return windowProperty(root_, active_);
    }
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 1, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
        free(reply);
        return found;
    }

    // Moves the keyboard to the window closing leaves, where the server says the program
    // has it, checked and moved as one step (no other client acts in between). The move bears
    // the time of the planner's last key or click, which closed the window: where the planner
    // has turned to another program since, that program's window manager moves the keyboard
    // with a later time, and the server keeps that move whichever comes last.
    bool handOver(QWindow* closing) {
        if (turnedAway_) return false;
        QWindow* target = keyboardGoesTo(closing, closing->transientParent());
        if (!target && closing->modality() != Qt::NonModal) return holdTheKeyboard();
        return giveKeyboard(target);
    }
    bool giveKeyboard(QWindow* target) {
        return target && giveKeyboard(xcb_window_t(target->winId()));
    }
    bool giveKeyboard(xcb_window_t target) {
        xcb_grab_server(connection_);
        const bool ours = focusIsTheProgramsNow();
        if (ours)
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, target,
                                userTime_ ? userTime_ : xcb_timestamp_t(XCB_CURRENT_TIME));
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
        return ours;
    }
    // A modal window with the keyboard that closes while no other window of the program's is
    // shown (a question asked as the program starts, before its main window) hands back to
    // the code that asked it, which shows a window next. Until a window of the program's has
    // the keyboard again, the program keeps it in a window of its own that shows nothing (an
    // input-only window off the screen): the keys typed meanwhile reach the program, which
    // hands them to Qt as keys of a window not shown (carrier()), for the rule of its input to
    // keep until that window has the keyboard, instead of reaching no window at all.
    bool holdTheKeyboard() {
        if (holder_ == XCB_NONE) {
            holder_ = xcb_generate_id(connection_);
            const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                              XCB_EVENT_MASK_FOCUS_CHANGE};
            xcb_create_window(connection_, 0, holder_, root_, -10, -10, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                              XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        }
        xcb_map_window(connection_, holder_);
        holding_ = true;
        return giveKeyboard(holder_);
    }
    // Once a window of the program's has the keyboard, or another program's has taken it.
    void letGoOfTheKeyboard() {
        if (!holding_) return;
        holding_ = false;
        xcb_unmap_window(connection_, holder_);
        xcb_flush(connection_);
    }
    bool holds(xcb_window_t window) const { return holding_ && window == holder_; }
    // A window of the program's that is never shown, for Qt to make its key events of the keys
    // the holder is given.
    QWindow* carrier() {
        static QWindow* window = nullptr;
        if (!window) {
            window = new QWindow;
            window->create();
            qAddPostRoutine([] {
                delete window;
                window = nullptr;
            });
        }
        return window;
    }

    // A window that refused its close has the keyboard back, unless a window it opened (a
    // question about the close) stands over it.
    void takeBack(QWindow* window) {
        if (shown(window) && !BlockedByModal(window) && QGuiApplication::focusWindow() != window)
            giveKeyboard(window);
    }

    // A desktop's window manager gives the keyboard back to the window a closed dialog stood
    // over; without one, X leaves it with no window, and Qt then has no focus widget to take
    // the keys typed next. The modal window still open, else the window the focus was last
    // in, is asked to take the keyboard, once each time the program loses it, and only while
    // the keys go to a window of the program's that has no focus (a window of its own that
    // has the focus tells Qt so itself; another program's keeps it).
    void giveTheFocusBack(QWindow* closing = nullptr) {
        const QWindow* focus = QGuiApplication::focusWindow();
        if ((focus && focus != closing && focus->isVisible()) || managed()) return;
        QWindow* target = keyboardGoesTo(closing, lastOver_);
        if (!target || asked_ == target || !keysReachTheProgramUnfocused()) return;
        asked_ = target;
        target->requestActivate();
    }

    // Whether a window manager runs on the display: the root window names its check window,
    // and that window names itself.
    bool managed() {
        if (!check_) check_ = atom("_NET_SUPPORTING_WM_CHECK");
        if (!check_) return false;
        const xcb_window_t named = windowProperty(root_, check_);
        return named != XCB_NONE && windowProperty(named, check_) == named;
    }
    void noteUserTime(xcb_timestamp_t time) {
        // The server's clock runs on in milliseconds and wraps after some 49 days.
        if (!userTime_ || xcb_timestamp_t(time - userTime_) < 0x80000000u) userTime_ = time;
    }
    xcb_window_t serverFocus() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
        free(reply);
        return focus;
    }
    xcb_window_t windowProperty(xcb_window_t window, xcb_atom_t property) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t named = XCB_NONE;
        if (reply && xcb_get_property_value_length(reply) == sizeof(xcb_window_t))
            named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        free(reply);
        return named;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t check_ = XCB_ATOM_NONE;
    xcb_atom_t active_ = XCB_ATOM_NONE;
    QHash<QWindow*, Qt::WindowFlags> held_;  // held back from the keyboard, with their own flags
    // The planner has turned to another program since the last key or click the program had.
    bool turnedAway_ = false;
    xcb_timestamp_t userTime_ = 0;  // the server's time of the planner's last key or click
    QPointer<QWindow> asked_;       // the window last asked to take the keyboard
    QPointer<QWindow> lastOver_;    // the outermost window over the last one with the focus
    xcb_window_t holder_ = XCB_NONE;  // holds the keyboard while no window of the program's can
    bool holding_ = false;
};

}  // namespace

void InstallX11Keyboard() {
    if (installed) return;
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    installed = new X11Keyboard(x11->connection());
    qApp->installNativeEventFilter(installed);
}

bool MayAskForTheKeyboard() {
    return !installed || installed->keysReachTheProgramUnfocused();
}

bool AnotherProgramHasTheKeyboard() {
    return installed && installed->anotherProgramHasTheKeyboard();
}

}  // namespace dd::gui
