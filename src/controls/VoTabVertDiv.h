#pragma once
// A vertical divider line, 30 twips wide, that stays at the left edge of the control however
// the control is sized. It takes no input.

#include <QWidget>

namespace dd::controls {

class VoTabVertDiv : public QWidget {
    Q_OBJECT
  public:
    explicit VoTabVertDiv(QWidget* parent = nullptr);
    // The line's place inside the control, in pixels.
    QRect LineRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dd::controls
