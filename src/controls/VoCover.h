#pragma once
// A plain coloured strip that reports a mouse press (the covers inside the data grid).

#include <QWidget>

namespace dd::controls {

class VoCover : public QWidget {
    Q_OBJECT
  public:
    explicit VoCover(QWidget* parent = nullptr);

  Q_SIGNALS:
    void MouseDown();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace dd::controls
