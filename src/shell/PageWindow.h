#pragma once
// What every page window offers the navigation. A page is a child window of the main
// window's client area that serves one or more page ids; the navigation makes it current,
// places it and then asks it to show one of its pages.
//
// The calls the navigation and the main window make "by name" are the virtual functions
// below; a page overrides what it serves and leaves the rest alone:
//   PrikaziForm(pageId)  prepare and show the page of that id, leaving the window visible,
//                        enabled and focused with the busy state off;
//   MouseWheel(...)      the wheel of the pointer while the page is hooked: a page hooks
//                        itself (HookMouseWheel(this, this)) each time it shows a page, and
//                        the navigation unhooks it before another page is shown;
//   PopUpMenu(command)   a command of the main window's pop-up menu (only the board);
//   RefuseUnload()       the page's unload handler: true keeps it open. By default a page
//                        answers CanUnloadChild, so a pending edit that the command bar
//                        cannot accept keeps the page; pages without the record-editing
//                        protocol override it.
// Closing a page (close()) runs RefuseUnload; an accepted close deletes the window.
//
// The focus: a page that is given the focus itself (the navigation after PrikaziForm, a
// tab chosen again by its key, ShowAndActivate, the window activated again) hands it on to
// its control, so that the first key acts: the control the page gave the focus to while it
// was shown (the one the page names: the year grid, the month picker, the selection list),
// else the first control of its focus chain (the page's focus holder "Past" on the record
// pages, which stands for their grid). The navigation makes the page forget its control
// before each showing, so a page that names none starts on its first control.
//
// The project: a page and its tabs work on connection(), never on the core's global. The
// base hands the open project's connection in when the page is shown (handInConnection, the
// first step of every PrikaziForm); work that runs before the first showing gets it then.
// The project's connection object lives as long as the program (a project opened later
// opens on the same object), so the page keeps it across projects.
//
// A subsystem makes its windows reachable with RegisterPageWindow (shell/PageRegistry.h)
// under the window name of the page map (core/PageMap.h); the program calls each
// subsystem's registration at start-up. While a page prepares itself it may ask
// TabLoaded(pageId, true) (one-time preparation), SetHeaderText and CurrentChildForm
// (shell/Navigation.h).

#include <QPointer>
#include <QWidget>

#include "platform/gui/MSistFun.h"

namespace dd::db {
class Connection;
}

namespace dd::shell {

// The commands of the main window's pop-up menu, forwarded to the board.
enum class PopUpCommand {
    NovProstor,         // New room (F2)
    Najdi,              // Find (F3)
    Menjava,            // Find replacement (F4)
    StalenVnos,         // Permanent (F5)
    PreklopUrnikov,     // Show teacher's timetable (F6)
    PreklopOznak,       // Show subjects/teachers/rooms (F7)
    BrisiUrnikOddelka,  // Unschedule all subjects (F10)
    KorakNazaj,         // Step back (Esc)
    PrekliciVse,        // Cancel all (F11)
};

class PageWindow : public QWidget, public gui::MouseWheelTarget {
    Q_OBJECT
  public:
    explicit PageWindow(QWidget* parent = nullptr);

    virtual void PrikaziForm(int pageId) = 0;
    void MouseWheel(int& keys, int& delta, int& x, int& y) override;
    virtual void PopUpMenu(PopUpCommand command);
    // The project's connection of the page (see above).
    db::Connection& connection() const;

    // The control the page hands its focus to (see above); null when it has none.
    QWidget* FocusTarget() const;
    // Gives FocusTarget() the focus unless a control of the page has it already.
    void SettleFocus();
    // Forgets the control focused while the page was shown last.
    void ForgetFocus() { lastFocus_ = nullptr; }

  protected:
    // Takes the open project's connection; PrikaziForm's first step.
    void handInConnection();
    virtual bool RefuseUnload();
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    mutable db::Connection* connection_ = nullptr;
    QPointer<QWidget> lastFocus_;
};

}  // namespace dd::shell
