#pragma once
// What the one-line caption controls share: the caption, its horizontal alignment
// (0 left, 1 right, 2 centred), its font and colour types, and the place of the caption
// text element, which each control sets on resize.

#include <QFont>
#include <QRect>
#include <QWidget>

namespace dd::controls {

class LabelBase : public QWidget {
    Q_OBJECT
  public:
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int CaptionHorizAlign() const { return align_; }
    void setCaptionHorizAlign(int align);
    // Measures the line height again; the caption keeps its place until the next resize.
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
    explicit LabelBase(QWidget* parent);
    Qt::Alignment horizAlignment() const;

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
