/*
 * Paints the borders around the page area beneath the tab strip. Nastavi fits the widget to the
 * navigation's inner size and notes whether the command bar needs room, while SetInnerFrameVisible
 * switches the second frame. Each stores its flag and schedules a repaint, and paintEvent draws
 * from the two flags alone.
 */
#include "shell/FOzadjeTabStrip.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

#include "controls/Appearance.h"
#include "shell/Navigation.h"
#include "platform/gui/Twips.h"

namespace dd::shell {
namespace {
constexpr int kTopTwips = 800;
constexpr int kCommandBarRoomTwips = 1300;

void drawFrame(QPainter& painter, QWidget* widget, const QRect& rect) {
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(widget);
    frame.rect = rect;
    frame.shape = QTabBar::RoundedNorth;
    widget->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, widget);
}
}  // namespace

FOzadjeTabStrip::FOzadjeTabStrip(Navigation* navigation, QWidget* parent)
    : QWidget(parent), navigation_(navigation) {
    setObjectName("FOzadjeTabStrip");
    setAttribute(Qt::WA_DeleteOnClose);
    setEnabled(false);
    controls::SetBackground(this, controls::GetColour(kMainBackgroundColour));
}

void FOzadjeTabStrip::Nastavi(bool withBar) {
    withBar_ = withBar;
    QSize inner = navigation_->InnerTwips();
    // The height stops 30 twips short of the inner bottom: 800 + (height - 800 - 30) = height -
    // 30.
    setGeometry(gui::twipsToPixels(
        QRect(30, kTopTwips, inner.width() - 60, inner.height() - kTopTwips - 30)));
    update();
}

void FOzadjeTabStrip::SetInnerFrameVisible(bool visible) {
    innerVisible_ = visible;
    update();
}

// The frames' tab rows lie above the window's top edge: only their borders show.
void FOzadjeTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int overlap = gui::twipsToPixels(600);
    drawFrame(painter, this, QRect(0, -overlap, width(), height() + overlap));
    if (!innerVisible_) return;
    int left = gui::twipsToPixels(60);
    // With the bar, the inner frame ends 1300 twips higher. Adding the overlap to the height
    // offsets the start above the edge.
    int barRoom = withBar_ ? gui::twipsToPixels(kCommandBarRoomTwips) : 0;
    drawFrame(painter, this,
              QRect(left, -overlap, width() - 2 * left, height() + overlap - barRoom));
}

}  // namespace dd::shell
