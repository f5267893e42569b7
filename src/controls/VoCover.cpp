/*
 * Gives a plain widget the control background colour and turns each mouse press on it into a
 * signal.
 */
#include "controls/VoCover.h"

#include <QMouseEvent>

#include "controls/Appearance.h"
#include "core/Tables.h"

namespace dd::controls {

VoCover::VoCover(QWidget* parent) : QWidget(parent) {
    SetBackground(this, GetColour(core::kColourControlBack));
}

void VoCover::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT MouseDown();
}

}  // namespace dd::controls
