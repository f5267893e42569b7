/*
 * Gives a dialog its fixed frame in two layers: window flags set through Qt and, on X11,
 * properties written to the native window over xcb. UseFixedDialogFrame sets the flags once and
 * installs a FrameHints filter, which calls WriteFixedDialogHints at each show the program makes.
 * That call writes the Motif hints, then follows the root window to the manager's own window,
 * reads its name there and replaces the window type if FixedDialogWindowType gives one.
 */
#include "platform/gui/FixedDialogFrame.h"

#include <xcb/xcb.h>
#include <QEvent>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace dd::gui {

Qt::WindowFlags FixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

// The first word says which of the others count: 1 | 2 = 3 makes functions and decorations valid.
// With move (4) and border plus title (2 | 8 = 10) the array is {3, 4, 10, 0, 0}.
MotifHints FixedDialogMotifHints() {
    return {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove,
            kMwmDecorBorder | kMwmDecorTitle, 0, 0};
}

QByteArray FixedDialogWindowType(const QByteArray& managerName) {
    if (managerName.compare("Openbox", Qt::CaseInsensitive) == 0)
        return QByteArrayLiteral("_NET_WM_WINDOW_TYPE_TOOLBAR");
    return {};
}

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const QByteArray& name) {
    // The 0 (only_if_exists) lets the server create an atom it does not know yet, so XCB_ATOM_NONE
    // comes back only when the request itself fails.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, name.size(), name.constData());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The value of a window's property as bytes, empty when the window has none.
QByteArray Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                    xcb_atom_t type) {
    // The length 256 counts 32-bit units, so at most 1024 bytes come back and a longer value is
    // cut there. A property of another type than asked for yields no bytes.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 256);
    // A window gone meanwhile (a manager replaced) answers an error, taken here so that it
    // never reaches the event loop as a warning.
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, &error);
    std::free(error);
    if (!reply) return {};
    const int length = xcb_get_property_value_length(reply);
    // The value lies inside the reply, so it is copied before the reply is freed.
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)),
                           length > 0 ? length : 0);
    std::free(reply);
    return value;
}

// The name the running window manager gives itself (EWMH), empty when none says.
QByteArray ManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const QByteArray check =
        Property(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // Fewer than four bytes cannot hold a window id; that is also the case when the root lacks the
    // property.
    if (check.size() < int(sizeof(xcb_window_t))) return {};
    xcb_window_t manager = 0;
    // Copied rather than cast, since a byte buffer promises no alignment for a window id.
    std::memcpy(&manager, check.constData(), sizeof manager);
    return Property(connection, manager, Atom(connection, "_NET_WM_NAME"),
                    Atom(connection, "UTF8_STRING"));
}

}  // namespace

void WriteFixedDialogHints(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->isWindow()) return;
    xcb_connection_t* connection = x11->connection();
    if (!connection) return;
    // winId() makes the native window if there is none yet, so the properties have something to
    // stand on.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE) return;
    const MotifHints hints = FixedDialogMotifHints();
    // The property's type is the same atom as its name, and format 32 makes the count of five mean
    // 32-bit words.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, hints.size(),
                        hints.data());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray typeName = FixedDialogWindowType(ManagerName(connection, root));
    const xcb_atom_t type = typeName.isEmpty() ? XCB_ATOM_NONE : Atom(connection, typeName);
    if (type != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                            Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    xcb_flush(connection);
}

namespace {

// Writes the hints when the dialog is shown by the program, before its window is mapped.
class FrameHints : public QObject {
  public:
    explicit FrameHints(QWidget* dialog) : QObject(dialog), dialog_(dialog) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous show comes from the window system, for a window that is mapped already;
        // only the program's own show comes early enough for the hints.
        if (watched == dialog_ && event->type() == QEvent::Show && !event->spontaneous())
            WriteFixedDialogHints(dialog_);
        // The event is only observed: the dialog still gets it.
        return false;
    }

  private:
    QWidget* dialog_;
};

}  // namespace

// Changing the flags hides a visible widget, so this belongs before the first show. The filter is
// the dialog's child and goes with it.
void UseFixedDialogFrame(QWidget* dialog) {
    dialog->setWindowFlags(FixedDialogFlags());
    dialog->installEventFilter(new FrameHints(dialog));
}

}  // namespace dd::gui
