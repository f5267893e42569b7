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

MotifHints FixedDialogMotifHints() {
    return {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove,
            kMwmDecorBorder | kMwmDecorTitle, 0, 0};
}

void WriteFixedDialogHints(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->isWindow()) return;
    xcb_connection_t* connection = x11->connection();
    if (!connection) return;
    static const char kName[] = "_MOTIF_WM_HINTS";
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::strlen(kName), kName);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    const MotifHints hints = FixedDialogMotifHints();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom,
                        atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
}

namespace {

// Writes the hints when the dialog is shown by the program, before its window is mapped.
class FrameHints : public QObject {
  public:
    explicit FrameHints(QWidget* dialog) : QObject(dialog), dialog_(dialog) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show && !event->spontaneous())
            WriteFixedDialogHints(dialog_);
        return false;
    }

  private:
    QWidget* dialog_;
};

}  // namespace

void UseFixedDialogFrame(QWidget* dialog) {
    dialog->setWindowFlags(FixedDialogFlags());
    dialog->installEventFilter(new FrameHints(dialog));
}

}  // namespace dd::gui
