#pragma once
// The two-level tab strip of the main window: a row of main tabs and, under the selected
// main tab, a row of its sub tabs. Every tab stands for one page id.
//
// The host fills the strip once per menu group (SetTabs per main tab), shows the group's
// remembered tab (ShowTab) and answers two signals: BeforeTabClick, emitted before the
// planner's change of tab and able to cancel it (the host lets the command bar accept or
// refuse a pending edit), and TabClick with the page id of the newly selected tab. Both
// signals must be connected directly: their arguments are answered by reference.
//
// The strip draws the rows itself and never takes the keyboard focus; Ctrl and a digit
// reach it through CheckTabSelect, called by the key handling of the pages.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/PageMap.h"

class QTabBar;

namespace dd::controls {

class VoTabStrip : public QWidget {
    Q_OBJECT
  public:
    // Shift masks of the key handling: the Shift state passed to CheckTabSelect.
    static constexpr int kShiftMask = 1;
    static constexpr int kCtrlMask = 2;

    explicit VoTabStrip(QWidget* parent = nullptr);

    // Removes every tab of both rows and restores the fonts and the hidden sub row.
    void Initialize();
    // A main tab that stands for one page.
    void SetTabs(const QString& caption, int pageId);
    // A main tab with its sub tabs in order; with a single sub tab no sub row is shown and
    // its caption never displayed.
    void SetTabs(const QString& caption, const std::vector<core::SubTabDef>& subs);
    void SetTabs(const core::MainTabDef& tab) { SetTabs(tab.caption, tab.subs); }
    // Selects the main tab remembered for group (the first when that index is gone) with its
    // remembered sub tab and emits TabClick with its page id.
    void ShowTab(int group);
    // Ctrl and a digit select a main tab, Ctrl, Shift and a digit a sub tab. True when the
    // key was used; keyCode is then 0. While the strip is disabled no key is used.
    bool CheckTabSelect(int& keyCode, int shift);

    // A planner's selection of a tab of either row, as by a mouse click.
    void ClickMainTab(int index);
    void ClickSubTab(int index);

    int MainTabCount() const;
    int SubTabCount() const;  // tabs of the visible sub row; 0 while it is hidden
    bool SubRowVisible() const;
    int CurrentMainTab() const { return currentMain_; }
    int CurrentSubTab() const;
    int CurrentPageId() const;
    // What the rows show: the numbered, padded captions and the tool tips.
    QString MainTabText(int index) const;
    QString SubTabText(int index) const;
    QString MainTabToolTip(int index) const;
    QString SubTabToolTip(int index) const;

    struct PaddedRow {
        int tabWidth = 0;
        QStringList captions;
    };
    // Numbers the captions and pads them with blanks so that all are centred in tabs of one
    // width; widthOf measures a text in the row's font.
    static PaddedRow PadTabCaptions(const QStringList& captions,
                                    const std::function<int(const QString&)>& widthOf);

  Q_SIGNALS:
    void BeforeTabClick(bool& cancel, bool& someActionDone);
    void TabClick(int pageId);
    // A mouse button went down on a row.
    void ActivatedWithMouse();
    // A selection that changed nothing: the focus belongs back to the page.
    void ReturnFocus();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct MainTabEntry {
        std::vector<core::SubTabDef> subs;
        int rememberedSub = 0;
    };
    class Row;

    bool askBeforeChange();
    void applyMain(int main);
    void rebuildSubRow(const MainTabEntry& entry);
    void padRow(Row* row, const QStringList& captions, const QFont& font);
    void layoutRows();
    int pageIdOf(int main) const;

    Row* mainRow_;
    Row* subRow_;
    std::vector<MainTabEntry> entries_;
    QStringList mainCaptions_;
    bool initialized_ = false;
    int group_ = 0;
    int currentMain_ = -1;
};

}  // namespace dd::controls
