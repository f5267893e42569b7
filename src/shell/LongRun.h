#pragma once
// The guard of a long run: a print (built, laid out, previewed, printed), an export, a
// construction, a step of a tool page. Such a run lets waiting events run (core::DoEvents), so
// that Esc is heard and the windows paint; unguarded, those events would hand the planner's
// every key and click to the program, and a menu group, a tab or another command chosen
// meanwhile would close the page, its command bar and its window while the run that they
// started is still on the stack.
//
// While a LongRun lives it is the judge of the planner's input at the run's level, under the
// one rule of the program's input while it is busy (core/InputRule.h, core::RunInput):
//   - Esc, wherever it is pressed outside a modal window, is noted (EscPressed): a run that
//     looks for Esc only later (a print's watch, the moment before its preview shows) still
//     hears it. A run that Esc stops (StopOnEsc: a print, an export, a construction) keeps that
//     Esc from the windows, at once, ahead of the keys that wait; the run's other stop key
//     (StopOnKey: the third round's Finish) likewise. This is the one place where the program
//     hears the key that stops a run; a modal window of the run (the preview, the question for
//     a file, a message) keeps its own Esc;
//   - the input of a window the run itself opened (a window that was not shown when the
//     outermost run began: the preview, a question, the file dialog, their lists) and of the
//     widgets the run names (Allow: the construction's progress window) acts;
//   - every other key waits, and acts in the order typed once the run has ended (or in a modal
//     window the run opens);
//   - a click, the wheel, a context menu and the close of a window from before the run are
//     refused, a click or a close answered with kWaitForRunText on the status line (a click's
//     target may have moved by the time the run ends). A refused press refuses its release.
//     The window system's close reaches the judge only as it comes, with nothing typed before
//     it waiting: one typed ahead, behind keys that wait (the print's keys typed before its
//     preview showed), waits in its place as a key does, and acts once the run has ended.
// Runs nest; the outermost decides when the guard ends, and then the keys that wait act.
//
// InstallInputWindows gives the rule the windows' side (where a key typed now goes: the open
// menu, the control with the focus in the modal or the active window); the navigation installs
// it when the program's windows are made.

#include <functional>

class QWidget;

namespace dd::shell {

inline constexpr const char* kWaitForRunText = "Wait until the current run ends; Esc stops it.";

class LongRun {
  public:
    LongRun();
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;

    // Whether a run is on.
    static bool Active();
    // Whether Esc, or the run's other stop key, was pressed outside a modal window since the
    // outermost run began.
    static bool EscPressed();
    // Esc stops the run from now on (stops: else no longer), until the outermost run ends: see
    // above. Nothing outside a run. A print whose file is in place stops on Esc no longer: an
    // Esc typed then waits, as a key typed once the print has ended.
    static void StopOnEsc(bool stops = true);
    static bool StopsOnEsc();
    // From now on, until the outermost run ends, keyCode (a virtual-key code) stops the run as
    // Esc does, wherever it is pressed outside a modal window.
    static void StopOnKey(int keyCode);
    // Called, from now on until the outermost run ends, as soon as a key stops the run (the
    // run need not wait for its next look at EscPressed).
    static void OnStop(std::function<void()> stop);
    // Lets the input of widget and its children through until the outermost run ends.
    static void Allow(QWidget* widget);

    // Gives the rule of the program's input the windows' side (see above); once is enough.
    static void InstallInputWindows();
    // What gives the page shown its focus back when the outermost run ends, outside a modal
    // window (the navigation's, which knows the page); nothing until it is set.
    static void SetPageFocus(void (*give)());
};

}  // namespace dd::shell
