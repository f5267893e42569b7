#pragma once
// A one-line caption on a coloured background with an optional raised or sunken border.
// The building block of the status line, the header line and the caption strip of a frame.
// Layout unit: pixels. Setting FontType measures the line height again but leaves the
// caption's place to the next resize, as the layouts that use it expect.

#include "controls/Appearance.h"
#include "controls/LabelBase.h"

namespace dd::controls {

class VoLabel : public LabelBase {
    Q_OBJECT
  public:
    enum Style { kFlat = 0, kRaised = 1, kSunken = 2 };
    enum Align { kLeft = 0, kRight = 1, kCentre = 2 };

    explicit VoLabel(QWidget* parent = nullptr);

    int ShadowWidth() const { return shadowWidth_; }
    void setShadowWidth(int width);
    int LabelStyle() const { return labelStyle_; }
    void setLabelStyle(int style);

    // The four border lines (top, right, bottom, left).
    const LineSegment& line(int i) const { return lines_[i]; }
    QColor backColour() const { return GetColour(backColorType_); }
    QColor foreColour() const { return GetColour(foreColorType_); }

  Q_SIGNALS:
    void MouseMove();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void layoutCaption();
    void drawBorder();

    int shadowWidth_ = 1;
    int labelStyle_ = kFlat;
    LineSegment lines_[4];
    bool pressedOnCaption_ = false;
};

}  // namespace dd::controls
