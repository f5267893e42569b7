#pragma once
// A one-line caption in a label of fixed width (the bands of the movers and of the list box):
// the text is fitted by the one text rule of platform/gui/FontText.h, a smaller size down to
// the least readable one and then cut at its end with "…", so that a centred caption never
// loses its start to the label's edges. It is fitted again whenever the label is resized;
// the whole text stays in Caption() and, while it is cut, in the tooltip.

#include <QFont>
#include <QLabel>

namespace dd::controls {

class FittingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FittingLabel(QWidget* parent = nullptr);

    // The text the label is to show whole where it can.
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The font at the caption's own size; what is drawn may be smaller.
    void setCaptionFont(const QFont& font);
    // Pixels kept free at each side of the caption.
    void setSideMargin(int pixels);
    bool isCut() const { return cut_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();

    QString caption_;
    QFont captionFont_;
    int sideMargin_ = 0;
    bool cut_ = false;
};

}  // namespace dd::controls
