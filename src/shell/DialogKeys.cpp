#include "shell/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "controls/FocusChain.h"
#include "controls/VoTipka.h"
#include "platform/gui/MSistFun.h"

namespace dd::shell {
namespace {

// The control of the dialog whose drop-down list floats, reached through the interface every
// such control offers, as the page's key route reaches it; null while no list is open. The
// key's own widget is asked first: a key sent to a field reaches it whichever window the
// system counts as active.
controls::DropDownOwner* openList(QWidget* at) {
    if (!gui::DropDownAttached()) return nullptr;
    for (QWidget* w = at; w; w = w->parentWidget()) {
        if (auto* owner = dynamic_cast<controls::DropDownOwner*>(w)) return owner;
    }
    return dynamic_cast<controls::DropDownOwner*>(controls::ActiveControl());
}

}  // namespace

DialogKeys::DialogKeys(QWidget* dialog, std::vector<controls::VoTipka*> buttons)
    : QObject(dialog), dialog_(dialog), buttons_(std::move(buttons)) {
    qApp->installEventFilter(this);
}

DialogKeys::~DialogKeys() {
    qApp->removeEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !dialog_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != dialog_) return false;
    const int code = controls::KeyCodeOf(static_cast<QKeyEvent*>(event));
    if (code == 0) return false;
    controls::DropDownOwner* list = openList(widget);
    // An open list takes Esc and Enter as on a page: Esc closes the list, not the dialog, and
    // Enter chooses its row.
    if (list && (code == gui::kVkEscape || code == gui::kVkReturn)) {
        int key = code;
        list->ProcessKeyDown(key,
                             controls::ShiftMaskOf(static_cast<QKeyEvent*>(event)->modifiers()));
        return true;
    }
    for (controls::VoTipka* button : buttons_) {
        if (button->KeyCode() != code) continue;
        // As with a key of the page's bar: the list takes its highlighted row first, so that
        // the button acts on what the field shows.
        if (list) list->AcceptDropDown();
        bool cancel = false;
        Q_EMIT button->Click(cancel);
        return true;
    }
    if (code != gui::kVkReturn || !enterMovesOn_) return false;
    if (QWidget* focus = QApplication::focusWidget()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &tab);
    }
    return true;
}

}  // namespace dd::shell
