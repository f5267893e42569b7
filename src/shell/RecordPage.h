#pragma once
// The window of the record pages: a page window whose tabs are editing areas (RecordTab)
// driven by the shared command bar. Read shell/RecordTab.h first; this is the window around
// the tabs.
//
// How a page uses it
// ------------------
//   class FUcitelji : public RecordPage {
//       FUcitelji(QWidget* parent) : RecordPage(parent) { new TeachersTab(this); ... }
//   };
// Each tab registers itself with the page when it is constructed (addTab) and serves the page
// ids it names in pageIds(); a window with other kinds of tab overrides showPage. The page
// registers its window name with RegisterPageWindow (shell/PageRegistry.h) in its subsystem's
// registration function, which app/Pages.cpp calls at start-up.
//
// What the window does for every page
// -----------------------------------
//   PrikaziForm(pageId)  hooks the wheel, busy on, hides the window and every tab, shows the
//                        tab of pageId (showPage), UpdateStatus(false) on the bar, shows and
//                        activates the window, busy off; a failure is reported in mode 5;
//   key preview          every key of the window goes first through HandleFormKeyDown with
//                        the window's last shift state (KeyPreview);
//   MouseWheel           a positive delta is PgUp, any other PgDn, with the last shift state;
//   RefuseUnload         CanUnloadChild: the bar must accept or drop what is pending;
//   "Past"               the hidden box that holds the focus while the fields are locked.
// The bar is the program's shared one (controls::CommandBar()) unless one is given, as tests
// and windows outside the main window do.

#include <QPointer>
#include <map>

#include "shell/PageWindow.h"

namespace dd::controls {
class VoComndBar;
}

namespace dd::shell {

class KeyPreview;
class RecordTab;

class RecordPage : public PageWindow {
    Q_OBJECT
  public:
    explicit RecordPage(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);
    ~RecordPage() override;

    void PrikaziForm(int pageId) override;
    void MouseWheel(int& keys, int& delta, int& x, int& y) override;

    controls::VoComndBar* Bar() const;
    KeyPreview* Keys() const { return keyPreview_; }
    QWidget* Past() const { return past_; }
    // The page id shown last (-1 before the first).
    int ShownPageId() const { return shownPageId_; }
    // The tab that serves pageId, if any.
    RecordTab* TabOf(int pageId) const;

    // A tab serves pageId; called by the page's constructor.
    void setTabPage(int pageId, RecordTab* tab) { tabs_[pageId] = tab; }
    // Every tab of the window, for hiding (RecordTab's constructor calls it).
    void addTab(QWidget* tab);

  protected:
    // Shows the tab of pageId; a page with tabs of other kinds overrides it.
    virtual void showPage(int pageId);

  private:
    QPointer<controls::VoComndBar> bar_;
    QWidget* past_;
    KeyPreview* keyPreview_;
    std::map<int, RecordTab*> tabs_;
    std::vector<QPointer<QWidget>> allTabs_;
    int shownPageId_ = -1;
};

}  // namespace dd::shell
