#pragma once
// The plain caption beside an edit field: right-aligned, vertically centred. The run-time
// page layout lines fields up with its TextTopOffset. Layout unit: twips.

#include <QWidget>

#include "platform/gui/FontText.h"

namespace dd::controls {

class VoLabelNavadna : public QWidget {
    Q_OBJECT
  public:
    explicit VoLabelNavadna(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // A colour type, not a colour: the caption's background.
    int BackColor() const { return backColor_; }
    void setBackColor(int colourType);
    // The caption element's top within the control, in twips.
    int TextTopOffset() const;
    QRect captionRect() const { return captionRect_; }
    // The caption as drawn: fitted into its element by the one text rule, so that a long one
    // keeps its start, which right alignment would clip.
    gui::FittedFontText drawnCaption() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    int backColor_ = 6;
    QRect captionRect_;
};

}  // namespace dd::controls
