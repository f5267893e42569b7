#include "controls/VoCover.h"

#include <QMouseEvent>

#include "controls/Appearance.h"

namespace dd::controls {

VoCover::VoCover(QWidget* parent) : QWidget(parent) {
    SetBackground(this, GetColour(6));
}

void VoCover::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT MouseDown();
}

}  // namespace dd::controls
