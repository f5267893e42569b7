/*
 * Filters key presses for the whole application and acts on those meant for one dialog. A key
 * passes the window and focus tests, is turned into a key code and is compared with the dialog's
 * own keys before Enter is considered, so a key that answers to Enter wins over the move to the
 * next control.
 */
#include "controls/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "controls/FocusChain.h"
#include "controls/VoTipka.h"
#include "platform/gui/MSistFun.h"

namespace dd::controls {

DialogKeys::DialogKeys(QWidget* dialog, std::vector<VoTipka*> keys, std::function<void(int)> press)
    : QObject(dialog), dialog_(dialog), keys_(std::move(keys)), press_(std::move(press)) {
    qApp->installEventFilter(this);
}

DialogKeys::~DialogKeys() {
    qApp->removeEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !dialog_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != dialog_) return false;
    // A key reaches the filter once for each widget it travels through; only the first counts.
    if (widget != QApplication::focusWidget() && widget != dialog_) return false;
    const int code = KeyCodeOf(static_cast<QKeyEvent*>(event));
    if (code == 0) return false;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i]->KeyCode() == code) {
            press_(static_cast<int>(i));
            return true;
        }
    }
    if (code != gui::kVkReturn) return false;
    if (QWidget* focus = QApplication::focusWidget()) {
        // This Tab is delivered at once and comes through this filter too; it passes on unless one
        // of the keys answers to Tab.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &tab);
    }
    return true;
}

}  // namespace dd::controls
