#pragma once
// The guard of a long run: a print (built, laid out, previewed, printed), an export, a
// construction, a step of a tool page. Such a run lets waiting events run (core::DoEvents), so
// that Esc is heard and the windows paint; unguarded, those events would hand the planner's
// every key and click to the program, and a menu group, a tab or another command chosen
// meanwhile would close the page, its command bar and its window while the run that they
// started is still on the stack.
//
// While a LongRun lives, an application event filter lets through only:
//   - Esc, wherever it is pressed. One pressed outside a modal window is noted (EscPressed):
//     a run that looks for Esc only later (a print's watch, the moment before its preview
//     shows) still hears it. A run that Esc stops (StopOnEsc: a print) keeps that Esc from
//     the windows as well, whose keys wait while it works; a modal window of the run (the
//     preview, the question for a file, a message) keeps its own Esc. This filter is the one
//     place where the program hears the Esc that stops a run;
//   - the input of a window the run itself opened: a window that was not shown when the
//     outermost run began (the preview, a question, the file dialog, their lists);
//   - the input of the widgets the run names (Allow: the construction's progress window);
//   - the release of a key or a button pressed before the run began, so that no control is
//     left thinking it is held.
// Everything else the planner does (keys, the shortcuts and the menu bar's Alt letters,
// clicks, the wheel, context menus, closing a window) is swallowed, a key, a click or a
// close answered with kWaitForRunText on the status line. A swallowed press swallows its
// release too. Runs nest; the outermost decides when the guard ends, and then the page takes
// its keys again.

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
    // Whether Esc was pressed outside a modal window since the outermost run began.
    static bool EscPressed();
    // Esc stops the run from now on, until the outermost run ends: see above. Nothing
    // outside a run.
    static void StopOnEsc();
    static bool StopsOnEsc();
    // Lets the input of widget and its children through until the outermost run ends.
    static void Allow(QWidget* widget);
    // Whether the wait text was shown a moment ago: a run's own texts on the status line
    // (its page counter, its progress) leave it standing meanwhile, so that it can be read.
    static bool WaitTextShowing();
};

}  // namespace dd::shell
