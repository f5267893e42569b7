#pragma once
// The window of the shared command bar under the pages. The bar fills the window.

#include <QWidget>

namespace dd::controls {
class VoComndBar;
}

namespace dd::shell {

class FCommandBar : public QWidget {
    Q_OBJECT
  public:
    explicit FCommandBar(QWidget* parent);
    controls::VoComndBar* CommandBar() const { return commandBar_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    controls::VoComndBar* commandBar_;
};

}  // namespace dd::shell
