#pragma once
// The planner's input while the program is busy: the one rule, its one queue, its one list of
// what counts as input and its one bound on how long a key may wait; and the one place where
// the program lets window events run in the middle of its own calls (DoEvents).
//
// Where a key goes is answered in parts, each by one party:
//   - the window system's side (platform/gui/WindowSystemEvents.h) hands the rule every key
//     and every close of a window that the window system hands Qt, before Qt acts on it
//     (HoldWindowSystemInput), with what Qt would do with it now, and hands it to Qt at the
//     window the rule names;
//   - the rule, here (its queue and event filter in core/InputHold.h), answers when: at once,
//     or in its place in the one queue, after the input before it, once the program can take
//     it. What Qt makes of it reaches the rule's event filter within that call, as does every
//     other event; so events, never a clock, say where a key went and whether it was taken;
//   - the windows' side (InputWindows, which the shell installs) answers which window: the
//     one a key typed now goes to, whether a modal window blocks a window, which windows run
//     a loop of their own;
//   - on X11, platform/gui/X11Keyboard.h answers who has the keyboard, from the server's
//     focus events and the window manager's active window: it tells Qt where the server gave
//     a window of the program the keyboard that Qt missed, moves the keyboard on as a window
//     of the program closes (to a window of its own that shows nothing where none of the
//     program's is left shown, as a question before the main window closes), keeps a window
//     from the keyboard while the planner has turned away (by the server's time), and says
//     when the program may ask for it;
//   - a long run (shell/LongRun.h) judges its own run's input (RunInput).
//
// No turn of the rule is posted without something for it to do, and none that finds nothing
// posts another: what it waits for (a pass or a run that ends, a modal window's loop that the
// event loop says has returned, a window that takes the keyboard) asks again. Idle, the program
// is idle, whatever came before.
//
// One bound remains, kWindowWaitMs: how long a key waits for a window to be given the
// keyboard with nothing on its way to give it one (no window manager gives it, no window is
// left to take it). A window on its way (being shown, mapped, given the keyboard; a page
// being built) starts it afresh, never what the rule's own asking brings about, and never
// past a ceiling (kWindowWaitCeilingMs). Past it the key acts where the focus is, or where it
// was typed; a key that reaches no window is said, never dropped silently.

#include <QEvent>

#include "platform/sys/WindowSystemInput.h"

class QObject;

namespace dd::core {

// Lets pending window events run, at most once in kDoEventsIntervalMs: a caller that yields
// after every step of a long loop (the construction yields after every search) pays for a
// pass of the event loop only when enough time has passed for a key, a timer or a paint to be
// waiting, and the program still answers within that interval. Guarded against re-entry.
//
// A pass is the one place where the program lets events run in the middle of its own calls,
// and the planner's input that reaches the program meanwhile follows one rule, the rule of the
// program's input while it is busy (below): what waits, acts later, in the order typed. A pass
// also keeps, always, the deletion of an object closed meanwhile (a deleteLater handled in the
// pass) to the moment control is back in the event loop below the caller, so no page or window
// goes while a call of its own is on the stack. A modal window's own loop entered from the
// pass is not a pass: it takes its input as ever.
inline constexpr int kDoEventsIntervalMs = 10;
void DoEvents();
// Whether DoEvents would run the event loop now (for work that only matters to a pass, such
// as showing a window that a quick run would close again unseen).
bool DoEventsDue();
// Runs the event loop now whatever the interval, for a step the planner must see at once (a
// window that has just opened); still guarded against re-entry.
void DoEventsNow();

// ---- The planner's input while the program is busy ----
//
// The program is busy while a pass runs (a page being shown, an edit being opened, a command
// starting its dialog or preview) and while a long run works (a print, an export, a
// construction: shell/LongRun.h). The one rule for the planner's input meanwhile:
//   - no key is thrown away. A key typed while the program cannot take it waits, and so does
//     every key typed after it while any waits; they act one by one, in the order typed, as
//     soon as the program can take them, each in the window that has the focus then (the
//     field an edit or a new record has just opened, the dialog or preview a command has
//     opened, the page once a run has ended). The program can take them once the busy call
//     has returned to the event loop, or inside a modal window that the busy call opened (its
//     own loop, while the window is shown): a file dialog takes the name typed ahead of it;
//   - a click, the wheel or a context menu during a pass waits likewise, for the control it
//     was meant for; the window system's close of a window (a window manager's, at the
//     planner's asking) too, and it keeps its place among the keys: it acts after the keys
//     typed before it and before those typed after it, as when typed slowly, once the
//     program can take it (the command on the stack has returned, a run has ended). Where the
//     keys before it have closed its window, or opened a modal window over it, it closes the
//     window that has the keyboard then, as the window manager would have. A window that the
//     program closes itself closes at once;
//   - during a long run the run decides at its own level (RunInput): its own windows take
//     their input at once, Esc (and the run's other stop key) stops it at once, ahead of the
//     keys that wait, and a click, or the close of a window that comes while the run works
//     with nothing typed before it waiting, is refused with the status line's message, as a
//     click's target may have moved by the time the run ends. Keys wait, and so does a close
//     typed ahead, behind input that waits: the run judges a close only as it comes.
// What counts as the planner's input is one list (InputKindOf). The rule is one application
// event filter, placed before every other, so no page sees a key before the rule has let it
// through.
enum class InputKind {
    None,    // not the planner's input
    Key,     // a key pressed or released, and its question to the shortcuts
    Text,    // text an input method composed
    Button,  // a mouse button pressed, released or double-clicked
    Starts,  // the wheel, a context menu, a touch or a pen put down: starts something
    Moves,   // the pointer, a touch or a pen moved or lifted: starts nothing by itself
};
InputKind InputKindOf(const QEvent* event);
inline bool IsInput(const QEvent* event) {
    return InputKindOf(event) != InputKind::None;
}

// What a long run says of the planner's input that reaches the program at the run's own level.
class RunInput {
  public:
    enum class Verdict {
        Acts,     // its own windows' input, and what changes nothing (a move of the pointer)
        Stops,    // the run's stop key (Esc): heard, and kept from every window
        Refused,  // a click or a close: answered on the status line, never acted on
        Waits,    // a key: acts once the program can take it
    };
    virtual ~RunInput() = default;
    virtual Verdict judge(QObject* receiver, QEvent* event) = 0;
};
// The outermost long run's judge while it works; nullptr when it has ended.
void SetLongRun(RunInput* run);

// What the windows above the core say for the rule: where a key typed now goes, which events
// show or hide a window with a loop of its own, and what a modal window blocks. The shell
// installs them (shell/LongRun.h); without them a key acts where it was typed.
class InputWindows {
  public:
    virtual ~InputWindows() = default;
    // The object a key typed now goes to (typedInto: where it was typed), or null while the
    // window that is to take it has not been given the keyboard yet (a window manager gives a
    // new window the keyboard in its own time, and what a window does on getting it, a field
    // selecting its text, must come before the keys typed into it). waited: the key has
    // waited its bound for a window (kWindowWaitMs with nothing on its way, or the ceiling),
    // and goes where the focus is now.
    virtual QObject* keyTarget(QObject* typedInto, bool waited) const = 0;
    // +1 when event shows a modal window (a window with a loop of its own), -1 when it hides
    // one, else 0. The window system hands a window behind a modal one no key, so the
    // keys it holds are read before the modal window shows; and once the window has closed,
    // what reaches its loop as it hands control back waits for the command that opened it.
    virtual int loopWindowChange(QObject* receiver, const QEvent* event) const = 0;
    // Whether a modal window shown now blocks the window of receiver (Qt hands such a window
    // no input): a click or a close held for it is refused when its turn comes, as Qt would
    // refuse it then, and never acts inside the modal window's loop.
    virtual bool blocked(QObject* receiver) const = 0;
    // Whether receiver, if a window, is shown. A key that the window system hands a window just
    // closed (its focus has not followed yet) waits, for the window with the focus then.
    virtual bool shown(QObject* receiver) const = 0;
};
void SetInputWindows(const InputWindows* windows);

// How long a key waits for a window to be given the keyboard (one has closed, the next is still
// opening or has not been given it yet) with nothing on its way to answer: counted from the
// wait's start or the last window shown, mapped or given the keyboard, never while the
// program works where the key is read (a pass, a run). What the rule's own asking brings about
// renews nothing, and signs of windows that never give one the keyboard renew it at most up to
// kWindowWaitCeilingMs from the wait's start or the program's last work (a pass, a run). Past
// either it acts where the focus is, or where it was typed; a key that finds no window at all
// is said on the status line and in the log (kKeyReachedNoWindowText). Every other wait of a
// key ends on an event.
inline constexpr int kWindowWaitMs = 2000;
inline constexpr int kWindowWaitCeilingMs = 3 * kWindowWaitMs;
inline constexpr const char* kKeyReachedNoWindowText =
    "A key typed reached no window and did nothing.";

// Whether keys typed ahead are waiting.
bool InputWaiting();

// Input of the window system's, before Qt acts on it, with what Qt would do with it now. Where
// nothing of the window system's waits and Qt would take it, the rule hands a key to Qt at
// once, and a close where nothing at all waits and the program can take it (or a run judges it
// as it comes, or Qt refuses it); else it keeps it in its place in the one queue, and so all
// of it that comes meanwhile. When its turn comes the rule hands it to Qt at the window that
// is to take it (a key: once that window has the keyboard; a close: once the program can take
// it, its own window, or the window with the keyboard where its own has closed or is covered
// since; refused where a modal window already covered its window), one at a time; either way
// its events are judged as input typed at that moment, still in its place ahead of what came
// after it.
void HoldWindowSystemInput(sys::WindowSystemInput input, sys::InputTaken taken);

}  // namespace dd::core
