/*
 * Watches every key press of the application and keeps the ones meant for one dialog. A press that
 * matches a button's key code becomes a call of click with that button's index, Enter becomes Tab,
 * and the rest pass on untouched.
 */
#include "timetable/ui/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "controls/FocusChain.h"
#include "controls/VoTipka.h"

namespace dd::timetable::ui {
namespace {
constexpr int kKeyEnter = 13;
}

DialogKeys::DialogKeys(QWidget* dialog, std::vector<controls::VoTipka*> buttons,
                       std::function<void(int)> click)
    : QObject(dialog), dialog_(dialog), buttons_(std::move(buttons)), click_(std::move(click)) {
    qApp->installEventFilter(this);
}

DialogKeys::~DialogKeys() {
    qApp->removeEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !dialog_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Presses in other windows, such as a message box opened above the dialog, are left alone.
    if (!widget || widget->window() != dialog_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = controls::KeyCodeOf(key);
    if (code == 0) return false;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->KeyCode() == code) {
            click_(static_cast<int>(i));
            return true;
        }
    }
    if (code != kKeyEnter) return false;
    if (QWidget* focus = QApplication::focusWidget()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The sent Tab runs through this same filter before it reaches the focused control.
        QCoreApplication::sendEvent(focus, &tab);
    }
    return true;
}

}  // namespace dd::timetable::ui
