#pragma once
// A window manager on the test's own X display, as every planner's desktop has one: it maps a
// new window and gives it the keyboard in its own time, and it closes a window by asking it
// (WM_DELETE_WINDOW). openbox (or metacity) from the distribution, started by the test against
// its DISPLAY when the argument --x11-wm=openbox (or DADA_X11_WM) asks for it (CTest runs each
// X11 test so once more, and the keyboard's tests once under metacity), and ended when the
// test ends.
//
//   test::X11WindowManager wm;           // nothing when none is asked for
//   ASSERT_TRUE(wm.start());             // running: it has claimed the root window
//   if (wm.running()) ...

#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace dd::test {

class X11WindowManager {
  public:
    X11WindowManager() = default;
    ~X11WindowManager() { stop(); }
    X11WindowManager(const X11WindowManager&) = delete;
    X11WindowManager& operator=(const X11WindowManager&) = delete;

    // The window manager the run asks for (--x11-wm=NAME, else DADA_X11_WM), empty for a bare
    // display.
    static QString wanted() {
        for (const QString& argument : QCoreApplication::arguments())
            if (argument.startsWith(QLatin1String("--x11-wm=")))
                return argument.mid(int(std::strlen("--x11-wm=")));
        return qEnvironmentVariable("DADA_X11_WM");
    }

    // Starts the window manager asked for and waits until it manages the display; true also
    // when none is asked for.
    bool start() {
        if (wanted().isEmpty()) return true;
        if (wanted() != QLatin1String("openbox") && wanted() != QLatin1String("metacity"))
            return false;
        const QString program = QStandardPaths::findExecutable(wanted());
        if (program.isEmpty()) return false;
        process_.emplace();
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_->setStandardOutputFile(QProcess::nullDevice());
        // No session manager, and the distribution's own configuration: Alt+F4 closes.
        process_->start(program, {QStringLiteral("--sm-disable")});
        if (!process_->waitForStarted(5000)) return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            if (process_->state() != QProcess::Running) return false;
            if (managed()) return running_ = true;
            QThread::msleep(20);
        }
        return false;
    }

    bool running() const { return running_; }

    void stop() {
        running_ = false;
        if (!process_ || process_->state() == QProcess::NotRunning) return;
        process_->terminate();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }

  private:
    // Whether a window manager has claimed the display: the root window names its check
    // window, and that window names itself (a claim left by one that ended does not).
    static bool managed() {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        bool yes = false;
        if (!xcb_connection_has_error(c)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
            const std::optional<xcb_window_t> named = windowProperty(c, root, check);
            yes = named && windowProperty(c, *named, check) == named;
        }
        xcb_disconnect(c);
        return yes;
    }

    static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return a;
    }

    static std::optional<xcb_window_t> windowProperty(xcb_connection_t* c, xcb_window_t window,
                                                      xcb_atom_t property) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
        std::optional<xcb_window_t> value;
        if (reply && xcb_get_property_value_length(reply) == sizeof(xcb_window_t))
            value = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

    std::optional<QProcess> process_;
    bool running_ = false;
};

}  // namespace dd::test
