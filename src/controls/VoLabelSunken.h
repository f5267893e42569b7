#pragma once
// A one-line caption inside a sunken box (the date boxes of the calendar). Click comes on a
// click of the caption and on every mouse move over the control. Layout unit: twips.

#include <QWidget>

namespace dd::controls {

class VoLabelSunken : public QWidget {
    Q_OBJECT
  public:
    explicit VoLabelSunken(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int CaptionHorizAlign() const { return align_; }
    void setCaptionHorizAlign(int align);
    int FontType() const { return fontType_; }
    void setFontType(int type);
    int BackColorType() const { return backColorType_; }
    void setBackColorType(int type);
    int ForeColorType() const { return foreColorType_; }
    void setForeColorType(int type);

    QRect captionRect() const { return captionRect_; }
    int textHeight() const { return th_; }

  Q_SIGNALS:
    void Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QString caption_;
    int align_ = 2;
    int fontType_ = 4;
    int backColorType_ = 2;
    int foreColorType_ = 3;
    int th_ = 0;
    QFont captionFont_;
    QRect captionRect_;
};

}  // namespace dd::controls
