#pragma once
// A one-line caption inside a sunken box (the date boxes of the calendar). Click comes on a
// click of the caption and on every mouse move over the control. Layout unit: twips.

#include "controls/LabelBase.h"

namespace dd::controls {

class VoLabelSunken : public LabelBase {
    Q_OBJECT
  public:
    explicit VoLabelSunken(QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace dd::controls
