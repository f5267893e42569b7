#pragma once
// The preview's paper: a picture of the printer's printable area at the preview's zoom.
// One printer twip covers zoom screen twips, 15 screen twips to a pixel at the usual 96
// dots per inch; the engine scales the font sizes by the zoom, so text keeps its place
// relative to the cells at every zoom.

#include <QPainter>
#include <QPixmap>

#include "printing/ui/PainterSurface.h"

namespace dd::printing {

class PixmapSurface : public PainterSurface {
  public:
    PixmapSurface();

    // The printable area in printer twips and the zoom factor; resizes the picture.
    void setArea(double scaleWidth, double scaleHeight, double zoom);
    double zoom() const { return zoom_; }
    const QPixmap& pixmap() const { return pixmap_; }

    double scaleWidth() const override { return width_; }
    double scaleHeight() const override { return height_; }
    QString deviceName() const override { return QStringLiteral("Preview"); }
    void clear() override;

  protected:
    QPaintDevice* device() override { return &pixmap_; }
    double pixelsPerTwip() const override;
    QPainter* beginDrawing() override;
    void endDrawing() override;

  private:
    QPixmap pixmap_;
    QPainter painter_;
    double width_ = 0;
    double height_ = 0;
    double zoom_ = 1.0;
};

}  // namespace dd::printing
