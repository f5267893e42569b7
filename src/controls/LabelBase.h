#pragma once
// What the one-line caption controls share: the caption, its horizontal alignment
// (0 left, 1 right, 2 centred), its font and colour types, and the place of the caption
// text element, which each control sets on resize. A caption wider than its element is
// drawn by the one text rule (platform/gui/FontText.h): smaller, then cut at its end, never
// clipped at its start as a centred or right-aligned text would be.

#include <QFont>
#include <QRect>
#include <QWidget>

class QPainter;

#include "platform/gui/FontText.h"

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
    // The caption as it is drawn in the caption element: its text, font and width.
    gui::FittedFontText drawnCaption() const;

  Q_SIGNALS:
    void Click();

  protected:
    explicit LabelBase(QWidget* parent);
    Qt::Alignment horizAlignment() const;
    // Draws the fitted caption in the caption element with pen colour.
    void paintCaption(QPainter& painter, const QColor& colour) const;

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
