#pragma once
// Geometry in twips (1/1440 inch). Windows lays out at 96 dpi, 15 twips to a pixel; the
// port keeps that ratio everywhere, so layouts written in twips place as designed.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dd::gui {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel, a half to the even neighbour (banker's rounding).
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QRect twipsToPixels(const QRect& r);
QSize twipsToPixels(const QSize& s);
QPoint twipsToPixels(const QPoint& p);
QRect pixelsToTwips(const QRect& r);

}  // namespace dd::gui
