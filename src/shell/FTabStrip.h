#pragma once
// The window of the tab strip under the menu bar. It is loaded anew for every group display
// (the previous one closes with the group's pages), fills its VoTabStrip with the group's
// tabs and shows the group's remembered tab.

#include <QWidget>
#include <vector>

namespace dd::controls {
class VoTabStrip;
}

namespace dd::shell {

class Navigation;

class FTabStrip : public QWidget {
    Q_OBJECT
  public:
    FTabStrip(Navigation* navigation, QWidget* parent);

    // Fills the strip with the tabs of group and shows its remembered tab.
    void Prikazi(int group, const QString& title);

    controls::VoTabStrip* TabStrip() const { return tabStrip_; }
    QString GroupTitle() const { return groupTitle_; }
    int Group() const { return group_; }
    bool ShowBackground = false;
    bool ActivatedWithMouse = false;
    // One flag per row of the page map: placed during this group display.
    std::vector<bool> PagePlaced;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Navigation* navigation_;
    controls::VoTabStrip* tabStrip_;
    QString groupTitle_;
    int group_ = -1;
};

}  // namespace dd::shell
