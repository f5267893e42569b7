#pragma once
// The frame around the page area under the tab strip: an outer frame, and an inner one
// while the selected main tab shows a row of sub tabs. It takes no input.

#include <QWidget>

namespace dd::shell {

class Navigation;

class FOzadjeTabStrip : public QWidget {
    Q_OBJECT
  public:
    FOzadjeTabStrip(Navigation* navigation, QWidget* parent);

    // Moves the window and its inner frame for a page with or without the command bar.
    void Nastavi(bool withBar);
    void SetInnerFrameVisible(bool visible);
    bool InnerFrameVisible() const { return innerVisible_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Navigation* navigation_;
    bool withBar_ = true;
    bool innerVisible_ = false;
};

}  // namespace dd::shell
