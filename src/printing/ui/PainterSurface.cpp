#include "printing/ui/PainterSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/gui/FontText.h"
#include "printing/ReportStyles.h"

namespace dd::printing {

QFont ReportFont(const SurfaceFont& font) {
    QFont f(font.name);
    // A zoomed preview may ask for tiny sizes; Qt refuses sizes of zero.
    f.setPointSizeF(std::max(font.size, 0.25));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QColor ReportColor(int color) {
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

void PainterSurface::setFont(const SurfaceFont& font) {
    font_ = ReportFont(font);
}

// Small pixel sizes get advances fitted to the pixel grid, so a text measured at 5 points
// is not half as wide as at 10. Measuring and writing at a large size scaled down keeps
// widths proportional to the size on every device and at every zoom of the preview. A font
// resolves to whole pixels (5 points at 1200 dots an inch would be drawn at 4.99), so the
// large size is a whole number of pixels and the factor is what brings it back to the size
// asked for, exactly.
PainterSurface::Scaled PainterSurface::scaled() {
    const double pixels = font_.pointSizeF() * device()->logicalDpiY() / 72.0;
    const double whole = std::ceil(std::max(pixels, kReferencePixels));
    QFont big = font_;
    big.setPixelSize(static_cast<int>(whole));
    return Scaled{big, whole / pixels};
}

double PainterSurface::textWidth(const QString& text) {
    if (text.isEmpty()) return 0.0;
    const Scaled s = scaled();
    return gui::TextAdvance(text, s.font, device()) / s.factor / pixelsPerTwip();
}

double PainterSurface::textHeight(const QString&) {
    const Scaled s = scaled();
    return QFontMetricsF(s.font, device()).height() / s.factor / pixelsPerTwip();
}

void PainterSurface::drawText(double x, double y, const QString& text) {
    const Scaled s = scaled();
    const double ascent = QFontMetricsF(s.font, device()).ascent();
    QPainter* p = beginDrawing();
    if (!p) return;
    const double scale = pixelsPerTwip();
    p->save();
    p->translate(x * scale, y * scale);
    p->scale(1.0 / s.factor, 1.0 / s.factor);
    p->setFont(s.font);
    p->setPen(color_);
    p->drawText(QPointF(0, ascent), text);
    p->restore();
    endDrawing();
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, int color, PenStyle style,
                              int widthPixels) {
    QPainter* p = beginDrawing();
    if (!p) return;
    const double scale = pixelsPerTwip();
    QPen pen(ReportColor(color), std::max(widthPixels, 1));
    pen.setCosmetic(true);
    pen.setStyle(style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    p->setPen(pen);
    p->drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
    endDrawing();
}

void PainterSurface::drawBox(double x1, double y1, double x2, double y2, int borderColor,
                             int fillColor, int widthPixels) {
    QPainter* p = beginDrawing();
    if (!p) return;
    const double scale = pixelsPerTwip();
    const QRectF box(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
    if (fillColor != kNoFill) p->fillRect(box, ReportColor(fillColor));
    QPen pen(ReportColor(borderColor), std::max(widthPixels, 1));
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawRect(box);
    endDrawing();
}

}  // namespace dd::printing
