/*
 * Builds a predicate that matches a Qt event to a key by captured values.
 */
#include "platform/gui/WindowSystemKey.h"

#include <QKeyEvent>

namespace dd::gui {

std::function<bool(const QEvent*)> KeyEventOf(quint32 scanCode, quint64 time, bool press) {
    return [scanCode, time, press](const QEvent* event) {
        const QEvent::Type type = event->type();
        // Only these types are QKeyEvents, so the cast below depends on this check.
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A ShortcutOverride counts as a press here.
        return key->nativeScanCode() == scanCode && key->timestamp() == time &&
               (type != QEvent::KeyRelease) == press;
    };
}

}  // namespace dd::gui
