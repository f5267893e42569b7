#pragma once
// Whether the pointer, having left a grid cell, is on its way to the side panel.
//
// The side panel keeps the cell it shows while the pointer goes from that cell to the panel,
// so that its free rooms can be scrolled there; anywhere else the pointer clears it, as
// leaving the cells always did. "On the way" is a plain rule a planner can follow without
// thinking about it: the pointer lies on a straight line from the point where it left the
// cells towards some point of the panel, grown by a small margin for a hand that does not
// move quite straight. No time limit: a slow hand reaches the panel as surely as a quick one.
// The rule is kept apart from the window so that it is checked without one; it takes any
// one unit for all three arguments (the page gives pixels of the page).

#include <QPoint>
#include <QRect>

namespace dd::board {

// The margin around the panel, in pixels at 15 twips a pixel.
inline constexpr int kSidePanelWayMargin = 20;

// True when at is inside target, or the ray from `from` through `at` meets target beyond at.
bool OnTheWayTo(const QPoint& from, const QPoint& at, const QRect& target);

}  // namespace dd::board
