/*
 * Gives the command bar a window of its own that is deleted when closed and stretches the bar over
 * its full inner size at each resize, so only this window needs placing.
 */
#include "shell/FCommandBar.h"

#include "controls/Appearance.h"
#include "controls/VoComndBar.h"
#include "shell/Navigation.h"

namespace dd::shell {

FCommandBar::FCommandBar(QWidget* parent)
    : QWidget(parent), commandBar_(new controls::VoComndBar(this)) {
    setObjectName("FCommandBar");
    setAttribute(Qt::WA_DeleteOnClose);
    commandBar_->setObjectName("CommandBar");
    controls::SetBackground(this, controls::GetColour(kMainBackgroundColour));
}

void FCommandBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    commandBar_->setGeometry(0, 0, width(), height());
}

}  // namespace dd::shell
