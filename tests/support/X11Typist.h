#pragma once
// A typist at the X server's own keyboard: keys typed through the server's test extension, from
// a thread and a connection of their own, some milliseconds apart, whatever the program is
// doing meanwhile. The server hands each key to the window that has its keyboard at that
// moment, as it hands a planner's keys, so a window that opens while keys are typed takes
// the keyboard only when the server has moved it there.
//
//   test::X11Typist typist;
//   typist.type({"F6", "t", "a", "1", "period", "c", "s", "v", "Return"}, 10);
//   while (!typist.done()) QTest::qWait(10);
//
// A key is named as xdotool names it: a letter (a capital typed with Shift) or digit, "period",
// "space", "Return", "Escape", "Insert", "Down", "Up", "F1" to "F12", with "ctrl+", "shift+" or "alt+" before it.
// "close" is the planner's close of the window named by closes(): Alt+F4 where a window manager
// runs (which then asks the window to close), else the window manager's own request
// (WM_DELETE_WINDOW) sent to the window, as a desktop's close button sends it.

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace dd::test {

class X11Typist {
  public:
    X11Typist() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~X11Typist() {
        if (thread_.joinable()) thread_.join();
        xcb_disconnect(connection_);
    }
    X11Typist(const X11Typist&) = delete;
    X11Typist& operator=(const X11Typist&) = delete;

    bool connected() const { return !xcb_connection_has_error(connection_); }

    // Types keys, delayMs apart, on a thread of its own; done() once the last was typed.
    void type(std::vector<std::string> keys, int delayMs) {
        if (thread_.joinable()) thread_.join();
        done_ = false;
        thread_ = std::thread([this, keys = std::move(keys), delayMs] {
            for (const std::string& key : keys) press(key, std::chrono::milliseconds(delayMs));
            done_ = true;
        });
    }
    bool done() const { return done_; }

    // The window that "close" closes, and whether a window manager runs to do it.
    void closes(xcb_window_t window, bool byWindowManager) {
        closeTarget_ = window;
        windowManager_ = byWindowManager;
    }

  private:
    // The keysym an X keyboard gives a key of that name.
    static xcb_keysym_t keysym(const std::string& name) {
        static const std::map<std::string, xcb_keysym_t> named = {
            {"period", 0x2e},   {"Return", 0xff0d}, {"Escape", 0xff1b},
            {"Insert", 0xff63}, {"Tab", 0xff09},    {"ctrl", 0xffe3},
            {"shift", 0xffe1},  {"alt", 0xffe9},    {"space", 0x20},
            {"Down", 0xff54},   {"Up", 0xff52},
        };
        if (auto it = named.find(name); it != named.end()) return it->second;
        if (name.size() > 1 && name[0] == 'F') return 0xffbe + std::atoi(name.c_str() + 1) - 1;
        return xcb_keysym_t(static_cast<unsigned char>(name[0]));
    }

    // The key code that gives sym, from the server's keyboard mapping.
    xcb_keycode_t keycode(xcb_keysym_t sym) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        xcb_keycode_t code = 0;
        if (map) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int i = 0; i < count * map->keysyms_per_keycode && !code; ++i)
                if (syms[i] == sym)
                    code = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
            free(map);
        }
        return code;
    }

    void fake(uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    // Presses the modifiers, then the key, and lets them go in the opposite order, half the
    // delay later; the next key comes the other half later.
    void press(const std::string& combo, std::chrono::milliseconds delay) {
        if (combo == "close" && !windowManager_) {
            sendClose();
            std::this_thread::sleep_for(delay);
            return;
        }
        if (combo == "close") return press("alt+F4", delay);
        std::vector<xcb_keycode_t> codes;
        size_t from = 0;
        for (size_t plus; (plus = combo.find('+', from)) != std::string::npos; from = plus + 1)
            codes.push_back(keycode(keysym(combo.substr(from, plus - from))));
        const std::string last = combo.substr(from);
        // A capital is typed with Shift, as a planner types it.
        if (last.size() == 1 && last[0] >= 'A' && last[0] <= 'Z')
            codes.push_back(keycode(keysym("shift")));
        codes.push_back(keycode(keysym(last)));
        for (xcb_keycode_t code : codes) fake(XCB_KEY_PRESS, code);
        sync();
        std::this_thread::sleep_for(delay / 2);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) fake(XCB_KEY_RELEASE, *it);
        sync();
        std::this_thread::sleep_for(delay - delay / 2);
    }

    // Waits until the server has taken every request sent.
    void sync() {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
        free(reply);
        return a;
    }

    // What a window manager sends a window whose close the planner asked for.
    void sendClose() {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = closeTarget_;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, closeTarget_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        sync();
    }

    xcb_connection_t* connection_;
    xcb_window_t closeTarget_ = XCB_NONE;
    bool windowManager_ = false;
    std::thread thread_;
    std::atomic<bool> done_{true};
};

}  // namespace dd::test
