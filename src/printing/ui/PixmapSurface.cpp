/*
 * Keeps a pixmap as the sheet, sized by setArea, and opens the painter on it in beginDrawing until
 * endDrawing closes it.
 */
#include "printing/ui/PixmapSurface.h"

#include <algorithm>
#include <cmath>

namespace dd::printing {

PixmapSurface::PixmapSurface() : pixmap_(1, 1) {
    pixmap_.fill(Qt::white);
}

double PixmapSurface::pixelsPerTwip() const {
    return zoom_ * pixmap_.logicalDpiX() / 1440.0;
}

void PixmapSurface::setArea(double scaleWidth, double scaleHeight, double zoom) {
    width_ = scaleWidth;
    height_ = scaleHeight;
    zoom_ = zoom;
    // Must follow the assignment of zoom_, which pixelsPerTwip reads. At 96 dots per inch and zoom
    // 0.5, 11900 twips give 396.67, rounded to 397 pixels; an empty area still gets one pixel.
    const double scale = pixelsPerTwip();
    const int w = std::max(1, static_cast<int>(std::lround(scaleWidth * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(scaleHeight * scale)));
    if (pixmap_.width() != w || pixmap_.height() != h) pixmap_ = QPixmap(w, h);
    pixmap_.fill(Qt::white);
}

void PixmapSurface::clear() {
    pixmap_.fill(Qt::white);
}

QPainter* PixmapSurface::beginDrawing() {
    if (!painter_.begin(&pixmap_)) return nullptr;
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    return &painter_;
}

void PixmapSurface::endDrawing() {
    painter_.end();
}

}  // namespace dd::printing
