#pragma once
// Another program on the test's X display, beside the one under test: a window of its own,
// from a connection of its own, that counts the keys the server hands it, as a terminal or a
// mail program beside the timetable program would take them.
//
//   test::X11OtherProgram other;            // mapped, before the program takes the keyboard
//   other.activate(windowManager);          // the planner turns to it
//   ... keys typed ...
//   EXPECT_EQ(other.keysReceived(), 26);

#include <xcb/xcb.h>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>

namespace dd::test {

class X11OtherProgram {
  public:
    X11OtherProgram() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(connection_);
        const uint32_t mask[] = {screen->white_pixel,
                                 XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        // Beside the program's main window (1040 by 700 at the top left), not over it.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 1060, 20, 200, 150,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, mask);
        static const char title[] = "other program";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, sizeof title - 1, title);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
    }
    ~X11OtherProgram() { xcb_disconnect(connection_); }
    X11OtherProgram(const X11OtherProgram&) = delete;
    X11OtherProgram& operator=(const X11OtherProgram&) = delete;

    // Whether its window is shown (a window manager maps it in its own time).
    bool shown() {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window_), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // The planner turns to it: the window manager activates it (as a click on it or a task
    // bar asks), or on a bare display it takes the keyboard itself. With a window given, the
    // planner turns to that window instead (back to the program's, by its task bar).
    void activate(bool byWindowManager, xcb_window_t window = XCB_NONE) {
        if (window == XCB_NONE) window = window_;
        if (!byWindowManager) {
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
            xcb_flush(connection_);
            return;
        }
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2;  // asked for by the planner's own tool
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    // Whether the server's keyboard is with its window now.
    bool hasTheKeyboard() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const bool yes = reply && reply->focus == window_;
        std::free(reply);
        return yes;
    }

    // The keys pressed in its window so far.
    int keysReceived() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS) ++keys_;
            std::free(event);
        }
        return keys_;
    }

  private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return a;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE;
    int keys_ = 0;
};

}  // namespace dd::test
