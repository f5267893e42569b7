#include "controls/VoComndBar.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include "controls/VoStatusLine.h"
#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {
constexpr int kStatusHeightTwips = 300;
}

VoComndBar::VoComndBar(QWidget* parent) : QWidget(parent), statusLine_(new VoStatusLine(this)) {
    setFocusPolicy(Qt::NoFocus);
    statusLine_->setObjectName("StatusLine");
}

// The message interface must never reach a bar that is gone.
VoComndBar::~VoComndBar() {
    if (core::StatusLine() == statusLine_) core::SetStatusLine(nullptr);
    if (core::CommandBar() == this) core::SetCommandBar(nullptr);
}

void VoComndBar::ResetAllKeys(bool& cancel, bool& someActionDone) {
    cancel = false;
    someActionDone = false;
    Q_EMIT PendingEditCheck(cancel, someActionDone);
}

void VoComndBar::SetDataChanged() {
    statusLine_->setDataChanged(true);
}

void VoComndBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    int height = gui::twipsToPixels(kStatusHeightTwips);
    statusLine_->setGeometry(0, this->height() - height, width(), height);
}

void VoComndBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, 0, 0, -statusLine_->height());
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

}  // namespace dd::controls
