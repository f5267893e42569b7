#pragma once
// A one-line caption on a coloured background with an optional raised or sunken border.
// The building block of the status line, the header line and the caption strip of a frame.
// Layout unit: pixels. Setting FontType measures the line height again but leaves the
// caption's place to the next resize, as the layouts that use it expect.

#include <QWidget>

#include "controls/Appearance.h"

namespace dd::controls {

class VoLabel : public QWidget {
    Q_OBJECT
  public:
    enum Style { kFlat = 0, kRaised = 1, kSunken = 2 };
    enum Align { kLeft = 0, kRight = 1, kCentre = 2 };

    explicit VoLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int CaptionHorizAlign() const { return align_; }
    void setCaptionHorizAlign(int align);
    int ShadowWidth() const { return shadowWidth_; }
    void setShadowWidth(int width);
    int LabelStyle() const { return labelStyle_; }
    void setLabelStyle(int style);
    int FontType() const { return fontType_; }
    void setFontType(int type);
    int BackColorType() const { return backColorType_; }
    void setBackColorType(int type);
    int ForeColorType() const { return foreColorType_; }
    void setForeColorType(int type);

    // The caption text element's place and the four border lines (top, right, bottom, left).
    QRect captionRect() const { return captionRect_; }
    const LineSegment& line(int i) const { return lines_[i]; }
    int textHeight() const { return th_; }
    QColor backColour() const { return GetColour(backColorType_); }
    QColor foreColour() const { return GetColour(foreColorType_); }

  Q_SIGNALS:
    void Click();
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

    QString caption_;
    int align_ = kCentre;
    int shadowWidth_ = 1;
    int labelStyle_ = kFlat;
    int fontType_ = 4;
    int backColorType_ = 2;
    int foreColorType_ = 3;
    int th_ = 0;
    QFont captionFont_;
    QRect captionRect_;
    LineSegment lines_[4];
    bool pressedOnCaption_ = false;
};

}  // namespace dd::controls
