#pragma once
// A tool page: a page that is not a list of records but a tool of its own (the absence
// register, the substitution planner, the calendar, the board, the construction). What such
// a page shares with the others lives here; what it shows and does is its own. Read
// shell/PageWindow.h first.
//
// How a page uses it
// ------------------
// The smallest page on it is the absence register (substitutions/ui/FOdsotnosti): copy it.
// Derive, pass the key settings to the constructor, and state what is the page's own:
//   - showPage(pageId)   prepares and shows the page. The base has handed the page its
//                        project connection and put the busy count back at 0 before, and
//                        ends the busy state after it;
//   - barKey(type, cancel)  a key of the shared command bar pressed. A page with keys on the
//                        bar hands them over in showPage with attachBar(frame, keys): the bar
//                        then shows those keys (enabled) and raises them through Client();
//   - keyButtons()       the page's own key buttons (VoTipka), when it has them instead of the
//                        bar's: a key press equal to the key code of one of them (an enabled
//                        one; a disabled key answers no key) clicks it;
//   - keyDown / keyUp    keys the page handles itself, after the above (the board).
// A change that refreshes what the page shows may move the focus (a refresh that gives it to
// the month picker); the planner goes on from the control he worked in: focusedControl() before
// the change, giveFocusBack() after it.
// Work a key, a click or a row change starts runs through step(): busy meanwhile (counted,
// so steps nest), a failure reported in mode 5 and the busy state ended, and false
// returned so the page can show what is stored. Rules of the page's logic that answer with
// a core::Outcome are shown with shell::settle (shell/Guarded.h).
//
// Keys
// ----
// The page sees a key before its controls do, as long as it is visible and the key is meant
// for the focused control inside it (or for the page itself while nothing has the focus).
// Nothing happens while the program is busy, except that releases still reach keyUp. In
// this order:
//   1. Enter moves to the next control (Keys::enterMovesOn), whatever control has the focus;
//   2. a key of keyButtons() clicks that button;
//   3. keyDown(): true consumes the key;
//   4. the data pages' key dispatch (shell/KeyDispatch.h) with the shared bar
//      (Keys::bar): Esc, Ctrl+digit, the function keys of the bar.
// A page without the bar's keys (the calendar's own buttons, the board's keys) sets
// Keys::bar false.

#include <QPointer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "core/CommandIds.h"
#include "shell/LongRun.h"
#include "shell/PageWindow.h"

class QKeyEvent;

namespace dd::controls {
class VoComndBarClient;
class VoFrame;
class VoTipka;
}  // namespace dd::controls

namespace dd::shell {

class KeyPreview;

// The nested busy state of a tool: each level on raises it, the last level off ends it, and
// every change lets the window paint. A failed step ends it whatever the depth. A frame that
// is not a page of its own (a page of a window with tabs) may hold one by itself. While it is
// on, the work is a long run (shell/LongRun.h): the events it lets run act only on what the
// run opened, so no menu, tab or other key closes the page under its own step.
class BusyCount {
  public:
    // One level on or off; the program is busy while the depth is above 0.
    void PokaziDaDelam(bool on);
    int Depth() const { return depth_; }
    // Back at 0, the busy state left as it is (a page being shown).
    void reset() {
        depth_ = 0;
        run_.reset();
    }
    // Runs step one level deeper; a failure ends the busy state, is reported in mode 5 and
    // answers false.
    bool step(const std::function<void()>& work);

  private:
    int depth_ = 0;
    std::optional<LongRun> run_;
};

class ToolPage : public PageWindow {
    Q_OBJECT
  public:
    struct Keys {
        bool bar = true;            // the data pages' dispatch with the shared bar
        bool enterMovesOn = false;  // Enter moves to the next control
    };

    // The bar's keys, Enter left to the controls.
    explicit ToolPage(QWidget* parent = nullptr);
    ToolPage(QWidget* parent, Keys keys);
    ~ToolPage() override;

    // The connection handed in, the busy count at 0, showPage, the busy state ended.
    void PrikaziForm(int pageId) final;

    // The page's end of the shared command bar.
    controls::VoComndBarClient* Client() const { return client_; }
    // PokaziDaDelam: one level of the page's nested busy state on or off.
    void PokaziDaDelam(bool on) { busy_.PokaziDaDelam(on); }
    int BusyDepth() const { return busy_.Depth(); }

  protected:
    // --- What each page states --------------------------------------------------------------
    virtual void showPage(int pageId) = 0;

    // --- Where a page may differ ------------------------------------------------------------
    virtual void barKey(int /*type*/, bool& /*cancel*/) {}
    virtual std::vector<controls::VoTipka*> keyButtons() const { return {}; }
    // keyCode a virtual-key code (0 for a key without one), shift 1 Shift, 2 Ctrl, 4 Alt.
    virtual bool keyDown(int /*keyCode*/, int /*shift*/, const QKeyEvent& /*event*/) {
        return false;
    }
    virtual void keyUp(int /*keyCode*/, int /*shift*/, const QKeyEvent& /*event*/) {}

    // --- What the base offers ---------------------------------------------------------------
    // Hands the shared bar (when there is one) the client, the input frame and the keys, all
    // enabled; the bar shows no change mark for a tool.
    void attachBar(controls::VoFrame* frame, const std::vector<int>& keys);
    void attachBar(controls::VoFrame* frame, std::initializer_list<core::CommandId> keys);
    // Enables or disables keys of the shared bar.
    void activateKeys(bool on, std::initializer_list<core::CommandId> keys);
    // A step of the page (see above); false when it failed.
    bool step(const std::function<void()>& work) { return busy_.step(work); }
    // The page's control that has the focus: the page's own focus, which outlives a window
    // that a dialog has left inactive.
    QPointer<QWidget> focusedControl() const { return focusWidget(); }
    // Gives the focus back to control while it is still a shown control of the page.
    void giveFocusBack(const QPointer<QWidget>& control);
    // The key dispatch with the shared bar (null with Keys::bar false).
    KeyPreview* BarKeys() const { return barKeys_.get(); }

  private:
    class KeyRouter;
    bool routeKey(QObject* watched, QEvent* event);

    Keys keys_;
    BusyCount busy_;
    controls::VoComndBarClient* client_;
    std::unique_ptr<KeyPreview> barKeys_;
    std::unique_ptr<KeyRouter> router_;
};

}  // namespace dd::shell
