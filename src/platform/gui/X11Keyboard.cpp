#include "platform/gui/X11Keyboard.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "platform/gui/ModalBlock.h"
#include "platform/gui/WindowSystemEvents.h"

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
                    tellQt();
                    giveTheFocusBack();
                },
                Qt::QueuedConnection);
        });
        qApp->installEventFilter(this);
        watchTheActiveWindow();
    }

    // The server's and the window manager's word: the window of the program's that has the
    // server's keyboard (the outermost one, shown), where no window manager names another
    // program's window active; else null.
    QWindow* keyboardWindow() {
        QWindow* window = windowOf(serverFocus());
        while (window && window->parent()) window = window->parent();
        if (!shown(window) || takesNoKeyboard(window)) return nullptr;
        if (managed()) {
            const xcb_window_t active = activeWindow();
            if (active != XCB_NONE && !ours(active)) return nullptr;
        }
        return window;
    }

    // A window manager that gave a window the keyboard while the window accepted none (held
    // back as it mapped) gives it to the window's frame, and keeps it there once the window
    // accepts it: where the window manager names that window active and its frame has the
    // keyboard, the window takes it.
    void takeFromTheFrame() {
        if (!managed()) return;
        const xcb_window_t active = activeWindow();
        QWindow* window = windowOf(active);
        if (!shown(window) || takesNoKeyboard(window) || BlockedByModal(window)) return;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, active), nullptr);
        const xcb_window_t frame = tree ? tree->parent : xcb_window_t(XCB_NONE);
        free(tree);
        if (frame == XCB_NONE || frame == root_) return;
        xcb_grab_server(connection_);
        if (serverFocus() == frame)
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, active, XCB_CURRENT_TIME);
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
    }

    // Where the server and the window manager have given a window of the program's the
    // keyboard and Qt holds no focus window (its focus event was read while a dialog that was
    // closing still blocked the window, and went to that dialog; or it lost the focus on a
    // timer of its own and no focus event is to come, as the server has nothing new to say),
    // Qt is told. A window a modal window blocks is not: the modal window is asked to take
    // the keyboard, as Qt asks it, once. Returns Qt's focus window then.
    QWindow* tellQt() {
        if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
            return focus;
        QWindow* window = keyboardWindow();
        if (!window) {
            takeFromTheFrame();
            return nullptr;
        }
        QWindow* modal = nullptr;
        if (BlockedByModal(window)) {
            modal = shown(QGuiApplication::modalWindow());
            if (modal && asked_ != modal) {
                asked_ = modal;
                modal->requestActivate();
            }
            return nullptr;
        }
        WindowActivatedInQt(window);
        return QGuiApplication::focusWindow();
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

    // ... or no client's but the window manager's (its own window, which holds the keyboard
    // while it gives no window the keyboard), or no window's at all.
    bool focusIsNobodysNow() {
        const xcb_window_t focus = serverFocus();
        if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root_)
            return true;
        if (!managed()) return false;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const xcb_window_t check = windowProperty(root_, check_);
        return check != XCB_NONE &&
               (focus & ~setup->resource_id_mask) == (check & ~setup->resource_id_mask);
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
            // Before it maps, once the planner has typed: a window the program opens over
            // another (a dialog, a question, a preview) while the planner works in another
            // program is shown without the keyboard; under a window manager every such window
            // is, and is given the keyboard once it has mapped, unless the planner has turned
            // away by then (see holdBack).
            if (window->isTopLevel() && window->transientParent() && userTime_) {
                const bool isAway = away();
                if (isAway || (managed() && !focusesFrames())) holdBack(window, !isAway);
            }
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
        if (kind == XCB_PROPERTY_NOTIFY) {
            const auto& property = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property.window == root_ && active_ && property.atom == active_)
                noteTheActiveWindow(property.time);
        }
        if (kind == XCB_CLIENT_MESSAGE) {
            // A window manager that gives a window accepting no keyboard the keyboard (the
            // planner came back to the program, and it chose the modal window held back) asks
            // the window to take it itself, with the time of the planner's asking.
            const auto& message = *reinterpret_cast<xcb_client_message_event_t*>(event);
            QWindow* window = windowOf(message.window);
            if (message.format == 32 && takeFocus_ && message.type == protocols_ &&
                !focusesFrames() &&
                message.data.data32[0] == takeFocus_ && shown(window) &&
                !BlockedByModal(window) && asksSinceTheTurn(message.data.data32[1])) {
                letGoMapped();
                xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, message.window,
                                    message.data.data32[1]);
                xcb_flush(connection_);
            }
        }
        if (kind == XCB_FOCUS_IN) {
            // The server gives a window of the program's the keyboard (the planner came back,
            // or the program moved it): the windows held back since they mapped accept it
            // again before Qt reads this, so that Qt may pass it on to a modal one.
            const auto& focus = *reinterpret_cast<xcb_focus_in_event_t*>(event);
            if (focus.detail != XCB_NOTIFY_DETAIL_POINTER && windowOf(focus.event)) letGoMapped();
        }
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            // Once Qt has read it too: where it leaves Qt without the focus the server gave.
            QMetaObject::invokeMethod(this, [this] { tellQt(); }, Qt::QueuedConnection);
        }
        if (kind == XCB_MAP_NOTIFY) {
            // Once Qt has read the map (and asked for nothing): the window accepts the
            // keyboard again, for the planner to come back to it, and takes it where the
            // planner is still with the program.
            QWindow* mapped = windowOf(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            if (mapped && held_.contains(mapped))
                QMetaObject::invokeMethod(
                    this, [this, mapped = QPointer<QWindow>(mapped)] { mappedNow(mapped); },
                    Qt::QueuedConnection);
        }
        // A key or a click the program has, by the server's time (its press: a release that
        // follows the planner's turn to another program is no new input).
        if (kind == XCB_BUTTON_PRESS)
            noteUserTime(reinterpret_cast<xcb_button_press_event_t*>(event)->time);
        if (kind == XCB_FOCUS_OUT) {
            const auto& out = *reinterpret_cast<xcb_focus_out_event_t*>(event);
            if (out.event == holder_ && out.mode != XCB_NOTIFY_MODE_GRAB &&
                out.detail != XCB_NOTIFY_DETAIL_INFERIOR)
                letGoOfTheKeyboard();
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto& key = *reinterpret_cast<xcb_key_press_event_t*>(event);
        if (kind == XCB_KEY_PRESS) noteUserTime(key.time);
        if (windowOf(key.event)) return false;
        QWindow* focus = QGuiApplication::focusWindow();
        QWindow* target = shown(focus) ? focus : keyboardGoesTo(nullptr, lastOver_);
        if (!target && key.event == holder_) target = carrier();
        if (target) key.event = xcb_window_t(target->winId());
        return false;
    }

  private:
    // A window shown once the planner has typed accepts no keyboard, and is mapped with no
    // user time of its own: Qt would ask the window manager to activate it as it reads the map,
    // or as the window behind it loses the keyboard, with the time of the last event Qt read
    // (which may come after the planner turned to another program), and a window manager that
    // cannot tell when the planner turned away grants that, or focuses the new window on its
    // own, so that the keys typed into the other program would go to this one. Once mapped,
    // where the planner had not turned away when it was shown (give) and has not since, it
    // takes the keyboard itself, with the time of the planner's last key or click: where the
    // planner has turned to another program meanwhile, that program's window manager moves
    // the keyboard with a later time, and the server keeps that move. It accepts the keyboard
    // again once a window of the program's has it (the planner came back to the program, and
    // Qt passes the keyboard on to it where it is modal). The keys typed ahead for it reach
    // it through the rule.
    void holdBack(QWindow* window, bool give) {
        if (held_.contains(window)) return;
        held_.insert(window, {window->flags(), give, false});
        connect(window, &QObject::destroyed, this, [this, window] { held_.remove(window); });
        window->setFlags(window->flags() | Qt::WindowDoesNotAcceptFocus);
        takesFocus(window, false);
    }
    // Whether the window offers the window manager to take the keyboard itself (WM_TAKE_FOCUS
    // among its protocols): a window manager that chose, as the window mapped, to give it the
    // keyboard would ask it so after the planner turned away; held back, it offers nothing.
    void takesFocus(QWindow* window, bool offers) {
        if (!protocols_ || !takeFocus_ || focusesFrames()) return;
        const xcb_window_t id = xcb_window_t(window->winId());
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, id, protocols_, XCB_ATOM_ATOM, 0, 32),
            nullptr);
        QList<xcb_atom_t> atoms;
        if (reply && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                if (values[i] != takeFocus_) atoms << values[i];
        }
        free(reply);
        if (offers) atoms << takeFocus_;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, protocols_, XCB_ATOM_ATOM,
                            32, uint32_t(atoms.size()), atoms.constData());
        xcb_flush(connection_);
    }
    void letGo(QWindow* window) {
        const auto it = held_.find(window);
        if (it == held_.end()) return;
        const Qt::WindowFlags flags = it->flags;
        held_.erase(it);
        window->setFlags(flags);
    }
    bool letGoMapped() {
        const QList<QWindow*> windows = held_.keys();
        bool any = false;
        for (QWindow* window : windows) {
            if (!held_.value(window).mapped) continue;
            letGo(window);
            any = true;
        }
        return any;
    }
    void mappedNow(QWindow* window) {
        const auto it = window ? held_.find(window) : held_.end();
        if (it == held_.end()) return;
        // Under a window manager that focuses frames, the window accepts the keyboard again
        // once Qt has asked for its activation, for the planner to come back to it.
        if (focusesFrames()) {
            letGo(window);
            return;
        }
        it->mapped = true;
        // Mapped and managed: the window manager may ask it to take the keyboard from now on
        // (the planner coming back to it).
        takesFocus(window, true);
        if (!it->give || !shown(window) || BlockedByModal(window) || away()) return;
        giveKeyboard(window, true);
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
    // has it, checked and moved as one step (no other client acts in between), and only
    // where the planner has not turned away by the server's time (the planner's last key or
    // click the program had came after the window manager last made another program's window
    // active; keys still waiting in the rule's queue say nothing of it). The move bears the
    // time of that key or click: where the planner has turned to another program since, that
    // program's window manager moves the keyboard with a later time, and the server keeps that
    // move whichever comes last.
    bool handOver(QWindow* closing) {
        if (away()) return false;
        QWindow* target = keyboardGoesTo(closing, closing->transientParent());
        if (!target && closing->modality() != Qt::NonModal) return holdTheKeyboard();
        return giveKeyboard(target);
    }
    // fromNobody: also where no window has the keyboard, or the window manager's own window
    // holds it (a window just mapped), as long as it is not another program's.
    bool giveKeyboard(QWindow* target, bool fromNobody = false) {
        return target && giveKeyboard(xcb_window_t(target->winId()), fromNobody);
    }
    bool giveKeyboard(xcb_window_t to, bool fromNobody = false) {
        xcb_grab_server(connection_);
        const bool ours = focusIsTheProgramsNow() || (fromNobody && focusIsNobodysNow());
        if (ours)
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, to,
                                userTime_ ? userTime_ : xcb_timestamp_t(XCB_CURRENT_TIME));
        // The server keeps a later move of the keyboard: where one came after the planner's
        // last key or click and left it in a window of the program's or in none (the window
        // manager moving it among the program's windows), the move is made now.
        if (ours && fromNobody && userTime_ && serverFocus() != to &&
            (focusIsTheProgramsNow() || focusIsNobodysNow()))
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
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

    // Whether the window manager gives a window that accepts no keyboard and offers none to
    // take, as it maps, the keyboard in its frame, taking it from the program the planner
    // works in, and keeps it there (metacity, and MATE's marco, its fork). Under such a window
    // manager a window keeps its offer, and only a window shown while the planner works in
    // another program is held back; the window manager's own focus prevention does the rest.
    bool focusesFrames() {
        if (!managed()) return false;
        const xcb_window_t named = windowProperty(root_, check_);
        if (named != wmChecked_) {
            wmChecked_ = named;
            if (!wmName_) wmName_ = atom("_NET_WM_NAME");
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, named, wmName_, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                nullptr);
            const QByteArray name =
                reply ? QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply))
                            .toLower()
                      : QByteArray();
            free(reply);
            focusesFrames_ = name.startsWith("metacity") || name.startsWith("marco");
        }
        return focusesFrames_;
    }

    // Whether a window manager runs on the display: the root window names its check window,
    // and that window names itself.
    bool managed() {
        if (!check_) check_ = atom("_NET_SUPPORTING_WM_CHECK");
        if (!check_) return false;
        const xcb_window_t named = windowProperty(root_, check_);
        return named != XCB_NONE && windowProperty(named, check_) == named;
    }
    // The server's clock runs on in milliseconds and wraps after some 49 days.
    static bool later(xcb_timestamp_t time, xcb_timestamp_t than) {
        return time != than && xcb_timestamp_t(time - than) < 0x80000000u;
    }
    void noteUserTime(xcb_timestamp_t time) {
        if (!userTime_ || later(time, userTime_)) userTime_ = time;
    }

    // Whether the planner has turned to another program, by the server's time: the window
    // manager last made another program's window active after the planner's last key or
    // click that the program had (and no window of the program's was made active since).
    // ... and the window manager still names another program's window active, or the
    // server's keyboard is another program's now.
    bool away() {
        if (anotherProgramHasTheKeyboard()) return true;
        if (!turnedAway()) return false;
        if (!managed()) return false;
        const xcb_window_t active = activeWindow();
        return active != XCB_NONE && !ours(active);
    }
    // Whether the window manager's asking, at time, comes after the planner's turn to another
    // program (the planner coming back), or the planner has not turned away: a window manager
    // may still give a window the keyboard that it chose before the turn.
    bool asksSinceTheTurn(xcb_timestamp_t time) {
        if (!away()) return true;
        return time != XCB_CURRENT_TIME && awayTime_ && later(time, awayTime_);
    }
    bool turnedAway() const {
        return awayTime_ && (!userTime_ || later(awayTime_, userTime_)) &&
               (!backTime_ || later(awayTime_, backTime_));
    }

    // The window manager names the active window on the root; its changes reach the program
    // with the server's time of each.
    void watchTheActiveWindow() {
        active_ = atom("_NET_ACTIVE_WINDOW");
        protocols_ = atom("WM_PROTOCOLS");
        takeFocus_ = atom("WM_TAKE_FOCUS");
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, root_), nullptr);
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) |
                              XCB_EVENT_MASK_PROPERTY_CHANGE;
        free(attributes);
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    void noteTheActiveWindow(xcb_timestamp_t time) {
        const xcb_window_t active = activeWindow();
        if (active == XCB_NONE) return;
        if (ours(active)) {
            // A window manager that names a window held back active as it maps, while the
            // planner works in another program, takes the keyboard from that program and gives
            // it to no one: it goes back where the planner left it.
            const auto heldNow = held_.find(windowOf(active));
            if (heldNow != held_.end() && !heldNow->give && awayWindow_ && !focusesFrames() &&
                focusIsNobodysNow()) {
                xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, awayWindow_, time);
                xcb_flush(connection_);
                return;
            }
            backTime_ = time;
            // A window held back accepts the keyboard again (a window manager may name a window
            // active that it has not given the keyboard: it asks the window to take it).
            letGoMapped();
        } else {
            awayTime_ = time;
            awayWindow_ = active;
        }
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
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t wmName_ = XCB_ATOM_NONE;
    xcb_window_t wmChecked_ = XCB_NONE;  // the window manager's check window last read
    bool focusesFrames_ = false;
    xcb_atom_t takeFocus_ = XCB_ATOM_NONE;
    struct Held {
        Qt::WindowFlags flags;  // its own
        bool give;              // to be given the keyboard once mapped
        bool mapped;
    };
    QHash<QWindow*, Held> held_;  // windows held back from the keyboard while they map
    xcb_timestamp_t userTime_ = 0;  // the server's time of the planner's last key or click press
    // The server's times at which the window manager last made another program's window
    // active, and one of the program's.
    xcb_timestamp_t awayTime_ = 0;
    xcb_timestamp_t backTime_ = 0;
    xcb_window_t awayWindow_ = XCB_NONE;  // the other program's window made active then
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

QWindow* KeyboardWindow() {
    if (!installed) return QGuiApplication::focusWindow();
    return installed->tellQt();
}

}  // namespace dd::gui
