#pragma once
// The drawing surface on a QPainter: the common part of the printer and the preview's
// paper. Positions arrive in twips of the printable area and are turned into device pixels
// by one factor; fonts are set in points and resolved against the device's resolution, so
// a text measured on a device is measured in the units it is drawn in.

#include <QColor>
#include <QFont>

#include "printing/DrawingSurface.h"

class QPainter;
class QPaintDevice;

namespace dd::printing {

// The font of the drawing surface: the program's face names (mapped to the installed
// metric-compatible faces), fractional point sizes, no hinting so that widths scale with
// the size.
QFont ReportFont(const SurfaceFont& font);
// A colour stored as red + 256 x green + 65536 x blue.
QColor ReportColor(int color);

class PainterSurface : public DrawingSurface {
  public:
    void setFont(const SurfaceFont& font) override;
    void setForeColor(int color) override { color_ = ReportColor(color); }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int color, PenStyle style,
                  int widthPixels) override;
    void drawBox(double x1, double y1, double x2, double y2, int borderColor, int fillColor,
                 int widthPixels) override;

  protected:
    // The device measured and drawn on, and device pixels per twip of the printable area.
    virtual QPaintDevice* device() = 0;
    virtual double pixelsPerTwip() const = 0;
    // The painter to draw with, or nullptr when nothing can be drawn now.
    virtual QPainter* beginDrawing() = 0;
    virtual void endDrawing() {}

  private:
    static constexpr double kReferencePixels = 256.0;
    struct Scaled {
        QFont font;
        double factor;
    };
    Scaled scaled();

    QFont font_;
    QColor color_ = Qt::black;
};

}  // namespace dd::printing
