#include "controls/VoComndBar.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {
constexpr int kStatusHeightTwips = 300;
}

VoComndBar::VoComndBar(QWidget* parent) : QWidget(parent), statusArea_(new QWidget(this)) {
    setFocusPolicy(Qt::NoFocus);
}

void VoComndBar::ResetAllKeys(bool& cancel, bool& someActionDone) {
    cancel = false;
    someActionDone = false;
    Q_EMIT PendingEditCheck(cancel, someActionDone);
}

void VoComndBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    int height = gui::twipsToPixels(kStatusHeightTwips);
    statusArea_->setGeometry(0, this->height() - height, width(), height);
    for (QWidget* child : statusArea_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setGeometry(0, 0, width(), height);
}

void VoComndBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, 0, 0, -statusArea_->height());
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

}  // namespace dd::controls
