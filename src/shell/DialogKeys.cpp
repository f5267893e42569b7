#include "shell/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "controls/FocusChain.h"
#include "controls/VoCBText.h"
#include "controls/VoTipka.h"
#include "platform/gui/MSistFun.h"

namespace dd::shell {
namespace {

// The combo whose field has the focus holds an open list.
bool listOpenAt(QObject* focus) {
    for (QObject* o = focus; o; o = o->parent()) {
        if (auto* combo = qobject_cast<controls::VoCBText*>(o)) return combo->ListDropped();
    }
    return false;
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
    // An open list takes Esc and Enter as on a page: Esc closes the list, not the dialog, and
    // Enter chooses its row.
    if ((code == gui::kVkEscape || code == gui::kVkReturn) && listOpenAt(watched)) return false;
    for (controls::VoTipka* button : buttons_) {
        if (button->KeyCode() != code) continue;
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
