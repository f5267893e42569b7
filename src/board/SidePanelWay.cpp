#include "board/SidePanelWay.h"

#include <algorithm>
#include <limits>

namespace dd::board {

namespace {

// Narrows [lo, hi], the stretch of the ray from o along d (in steps of d) that lies between
// min and max on one axis; false when nothing is left.
bool Slab(double o, double d, double min, double max, double& lo, double& hi) {
    if (d == 0) return min <= o && o <= max;
    double enter = (min - o) / d, leave = (max - o) / d;
    if (enter > leave) std::swap(enter, leave);
    lo = std::max(lo, enter);
    hi = std::min(hi, leave);
    return lo <= hi;
}

}  // namespace

bool OnTheWayTo(const QPoint& from, const QPoint& at, const QRect& target) {
    if (target.contains(at)) return true;
    // Points of the ray from + s (at - from) with s >= 1: at itself and beyond.
    const QPoint d = at - from;
    double lo = 1.0, hi = std::numeric_limits<double>::infinity();
    return Slab(from.x(), d.x(), target.left(), target.right(), lo, hi) &&
           Slab(from.y(), d.y(), target.top(), target.bottom(), lo, hi);
}

}  // namespace dd::board
