#pragma once
// The window that stands for a page whose window is not built yet: it names the window and
// the page it is showing, takes part in navigation like any page and passes Ctrl+digit on
// to the tab strip.

#include "shell/PageWindow.h"

class QLabel;

namespace dd::shell {

class PlaceholderPage : public PageWindow {
    Q_OBJECT
  public:
    PlaceholderPage(const QString& windowName, QWidget* parent = nullptr);

    void PrikaziForm(int pageId) override;
    int ShownPageId() const { return pageId_; }
    QString Text() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString windowName_;
    QLabel* label_;
    int pageId_ = -1;
};

}  // namespace dd::shell
