#include "shell/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "controls/FocusChain.h"
#include "controls/VoTipka.h"
#include "platform/gui/MSistFun.h"

namespace dd::shell {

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
