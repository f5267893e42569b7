#pragma once
// Whether every control a window shows lies whole in the room its holder gives it: inside the
// holder's contents rect (a frame's border, a group box's frame and title, a panel's lines
// and caption strip) and inside the window. A control that reaches past it is cut there: a
// field's text, a combo's drop-down arrow, a key's edge. Only the outermost cut control is
// named.
//
// No fault: what lies in a scroll area's viewport (a scroll area's widget, an editor over a
// grid's cells), or in a view a window scrolls by hand, scrolls with its content, and the
// viewport shows the part in view; a frame's caption strip and group box are the frame
// itself; a control moved wholly out of sight to the left or above (a focus holder) is not
// shown, so not cut.

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "controls/VoFrame.h"
#include "controls/VoLabel.h"

namespace dd::test {

// The class and name of w and of each of its holders up to top.
inline QString describe(const QWidget* w, const QWidget* top) {
    QStringList names;
    for (; w && w != top; w = w->parentWidget())
        names << QString("%1 '%2'").arg(w->metaObject()->className(), w->objectName());
    return names.join(" in ");
}

inline QRect rectIn(const QWidget* w, const QWidget* top) {
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

inline bool scrollAreaViewport(const QWidget* holder) {
    const auto* area = holder->parentWidget()
                           ? qobject_cast<const QAbstractScrollArea*>(holder->parentWidget())
                           : nullptr;
    return area && area->viewport() == holder;
}

// Adds to faults each visible control inside holder (top or a window below it) that reaches
// past its own holder's contents rect or past top's rectangle; coordinates are top's.
// viewports names the views a window scrolls by hand (a preview's backdrop under its sheet).
inline void checkControlsInside(const QWidget* holder, const QWidget* top, QStringList& faults,
                                const QList<const QWidget*>& viewports = {}) {
    if (scrollAreaViewport(holder) || viewports.contains(holder)) return;
    const QRect room =
        top->rect() & holder->contentsRect().translated(holder->mapTo(top, QPoint(0, 0)));
    for (QWidget* w : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->isWindow() || w->width() <= 0 || w->height() <= 0) continue;
        if (const auto* frame = qobject_cast<const controls::VoFrame*>(holder))
            if (w == static_cast<QWidget*>(frame->captionStrip()) ||
                w == static_cast<QWidget*>(frame->classicFrame()))
                continue;
        const QRect r = rectIn(w, top);
        if (room.contains(r)) {
            checkControlsInside(w, top, faults, viewports);
            continue;
        }
        if (r.right() < room.left() || r.bottom() < room.top()) continue;
        faults << QString("%1 at %2,%3 %4x%5 reaches past %6,%7 %8x%9")
                      .arg(describe(w, top))
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height())
                      .arg(room.x())
                      .arg(room.y())
                      .arg(room.width())
                      .arg(room.height());
    }
}

}  // namespace dd::test
