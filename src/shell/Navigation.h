#pragma once
// Page navigation: the menu groups, the current page and the windows around it.
//
// One Navigation object belongs to the main window and works inside its client area. It
// keeps the list of open windows in the order in which they were loaded (the first three,
// the main window, its background and the dialog holder, are never closed by it), the
// current page (CurrentChildForm), the tab strip window of the group display, the frame
// behind the pages and the shared command bar. The procedures below the class reach the
// navigation of the running main window; every page uses them.
//
// A page id goes through the page map (core/PageMap.h) to a window name and from there
// through the page registry to a window, created the first time the page is shown and kept,
// hidden, while another page of the same group display is current. A group change closes
// every page; a page that refuses (a pending edit the command bar could not accept) drops
// the group change.
//
// The keys of the tab strip (Ctrl and a digit, Ctrl, Shift and a digit) reach it from every
// page: the navigation watches the keys of the main window after the pages' own key
// handling has seen them, so a page that uses such a key for itself keeps it, and a page
// with a key handling of its own (the calendar, the absences, the report and printout
// windows) needs nothing more.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "core/PageMap.h"
#include "core/Tables.h"
#include "shell/FCommandBar.h"
#include "shell/FOzadjeTabStrip.h"
#include "shell/FTabStrip.h"
#include "shell/PageWindow.h"

class QWidget;

namespace dd::controls {
class VoComndBar;
class VoTabStrip;
}  // namespace dd::controls

namespace dd::shell {

// The colour type of the main window, its background and the navigation windows.
inline constexpr int kMainBackgroundColour = core::kColourMainBack;

class Navigation : public QObject {
    Q_OBJECT
  public:
    // clientArea holds the pages; the first windows of the open-window list are given by
    // the main window with RegisterLoadedWindow before any group is shown.
    explicit Navigation(QWidget* clientArea);
    ~Navigation() override;

    // The navigation of the running main window (the last one created and not destroyed).
    static Navigation* Current();

    void RegisterLoadedWindow(QWidget* window);
    int LoadedWindowCount();
    QWidget* ClientArea() const { return client_; }

    // CloseChildForms, then the group's tabs with its remembered tab.
    void ShowTabGroup(int group, const QString& title);
    // Closes the current page and every window loaded after the first three; false when
    // one refused (what closed before it stays closed).
    bool CloseChildForms();
    // Makes the page's window current, applies its header rule and places it the first time
    // in a group display. False for an id that belongs to no window.
    bool ShowPageWindow(int pageId);
    // The unload answer of a page: true keeps it (the command bar refused to let go).
    bool CanUnloadChild(QWidget* form);
    void ResetCommandBarKeys(bool& cancel, bool& someActionDone);

    void PlaceCommandBar();
    void ShowCommandBar();
    void PlaceChildForm(bool withBar);

    QWidget* CurrentChildForm() const { return current_; }
    void SetCurrentChildForm(QWidget* form) { current_ = form; }
    FTabStrip* TabStripWindow() const { return tabStrip_; }
    FOzadjeTabStrip* TabStripBackground() const { return background_; }
    FCommandBar* CommandBarWindow() const { return commandBarWindow_; }
    controls::VoComndBar* CommandBar() const;
    // The loaded window of a window name, if any.
    PageWindow* LoadedPage(const QString& windowName) const;

    // The header line of the main window.
    void SetHeaderSink(std::function<void(const QString&)> sink) { headerSink_ = std::move(sink); }
    void SetHeaderText(const QString& text);
    // The names a header rule writes and whether a timetable is current; the core's current
    // context once it is read (a default reads nothing).
    void SetContextSource(std::function<core::HeaderContext()> context,
                          std::function<bool()> timetableCurrent);

    // Geometry in twips of the client area (W x H) and of the windows placed in it.
    QSize InnerTwips() const;
    QRect PageRectTwips(bool withBar) const;

    // Whether the current page was placed with the command bar (tests and the frame).
    bool CurrentWithBar() const { return currentWithBar_; }

    // What a click on the tab of pageId does: the page's window becomes current and shows
    // that page, then has the focus on its control (PageWindow::SettleFocus). Pages that no
    // tab leads to are reached the same way.
    void onTabClick(int pageId);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class FTabStrip;
    void onBeforeTabClick(bool& cancel, bool& someActionDone);
    void placePageFirstTime(bool withBar);
    FOzadjeTabStrip* ensureBackground();
    PageWindow* ensurePage(const QString& windowName);
    void prune();
    bool closeLoaded(QWidget* window);
    void setGeometryTwips(QWidget* window, const QRect& twips);

    QWidget* client_;
    std::vector<QPointer<QWidget>> loaded_;
    QPointer<QWidget> current_;
    QPointer<FTabStrip> tabStrip_;
    QPointer<FOzadjeTabStrip> background_;
    QPointer<FCommandBar> commandBarWindow_;
    std::map<QString, QPointer<PageWindow>> pages_;
    std::function<void(const QString&)> headerSink_;
    std::function<core::HeaderContext()> context_;
    std::function<bool()> timetableCurrent_;
    bool currentWithBar_ = true;
};

// The procedures of the running navigation; each does nothing (or answers no) without one.
void ShowTabGroup(int group, const QString& title);
bool CloseChildForms();
bool CanUnloadChild(QWidget* form);
void SetHeaderText(const QString& text);
QWidget* CurrentChildForm();
void ResetCommandBarKeys(bool& cancel, bool& someActionDone);
// Ctrl(+Shift)+digit from the key handling of a page, offered to the tab strip.
bool CheckTabSelect(int& keyCode, int shift);

}  // namespace dd::shell
