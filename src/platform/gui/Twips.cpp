/*
 * Converts geometry between twips and pixels, each component on its own through the scalar
 * functions.
 */
#include "platform/gui/Twips.h"

#include <cmath>

namespace dd::gui {

int twipsToPixels(int twips) {
    // Divided as double to keep the fraction: 22 twips give 1 pixel, 23 give 2.
    return static_cast<int>(std::nearbyint(static_cast<double>(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QRect twipsToPixels(const QRect& r) {
    // Position and size round separately: x 7 and width 7 each give 0, though 14 twips give 1.
    return QRect(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()),
                 twipsToPixels(r.height()));
}

QSize twipsToPixels(const QSize& s) {
    return QSize(twipsToPixels(s.width()), twipsToPixels(s.height()));
}

QPoint twipsToPixels(const QPoint& p) { return QPoint(twipsToPixels(p.x()), twipsToPixels(p.y())); }

QRect pixelsToTwips(const QRect& r) {
    return QRect(pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()),
                 pixelsToTwips(r.height()));
}

}  // namespace dd::gui
