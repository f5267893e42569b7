#pragma once
// The queue and the event filter of the rule of the planner's input while the program is busy
// (core/InputRule.h says what the rule is). Inside the core only: InputRule.cpp holds the
// passes of the event loop (DoEvents), the one list of what counts as input and the functions
// the rest of the program reaches the rule by.

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "core/InputRule.h"

namespace dd::core {

// The loop level input read now is read at.
int LoopLevel();
// Reads what the window system holds, for the rule to keep, before a modal window shows: the
// window system hands a window behind a modal one no key. Only the window system's events
// run, and what they leave for later (a timer, a posted event) waits for the modal loop.
void ReadWindowSystemInput();

// Input of the window system's that Qt has not made its events of yet. It is shared with the
// call that hands it over, which it outlives when it leaves its place meanwhile.
struct Outside {
    std::shared_ptr<const sys::WindowSystemInput> input;
    // A close sent to the window that had the keyboard as it was typed (not one that a modal
    // window covered then): where the keys before it close or cover that window, it closes
    // the window that has the keyboard when its turn comes, as typed slowly.
    bool followsTheKeyboard = false;
};
// What waits in the rule's queue: a copy of an event, or a key of the window system's.
struct Waiting {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    bool key;
    std::unique_ptr<Outside> outside;
};

// The rule of the planner's input while the program is busy (core/InputRule.h): one application
// event filter, made on first use as a child of the application, that keeps what waits in one
// queue.
//
// Each waiting event is a copy; a key goes, when its turn comes, where a key typed then would
// go (InputWindows::keyTarget), anything else to the object it was meant for. The events go
// one at a time, each from an event of its own posted to the holder, so that what one key
// starts (a focus moved, a field selected, a dialog opened) is done before the next one
// acts, as between the keys of a planner typing slowly; a key that opens a modal window hands
// the next ones to its loop. An object that is neither a widget nor a window (a test's typist)
// stands for the window system's queue: what it is sent waits at a pass's level and reaches
// widgets only when it has been let through.
class InputHold : public QObject {
  public:
    static InputHold* instance();

    // A pass of the event loop (DoEvents) begins or ends at the level it runs at.
    void passBegins();
    void passEnds();
    void setRun(RunInput* run);
    void setWindows(const InputWindows* windows);
    bool waiting() const;

    // The window system's side hands its input over (HoldWindowSystemInput). Qt has a key at
    // once where nothing of the window system's waits and Qt would take it; else it waits in
    // its place, and so does all of it that comes meanwhile. A close is typed ahead where
    // anything typed before it waits, or the program cannot take it yet (a pass, a closed
    // dialog's loop handing back), or the window it was sent to has closed or is covered by a
    // window still to be given the keyboard: it waits in its place. Else Qt has it at once: a
    // close that comes while a long run works, nothing before it, is the run's to judge as it
    // comes; one that Qt refuses (its window blocked) is refused.
    void takeWindowSystemInput(sys::WindowSystemInput input, sys::InputTaken taken);

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void customEvent(QEvent* event) override;

  private:
    InputHold();

    static QEvent::Type releaseType();

    // Placed again, the filter is the first one asked, before every page's own.
    void placeFirst();

    bool busy() const;
    int busyLevel() const;
    bool canTake() const;

    // Whether input read now counts as read at level: in its own loop or below it, or in the
    // loop of a modal window that has closed and is handing control back.
    bool atLevel(int level) const;

    // A modal window's own loop runs one level above the one that showed it. Closed from
    // within that loop, the window is gone, but the command that opened it goes on only once
    // the loop has handed back: what reaches the loop meanwhile waits for it.
    void noteLoopWindow(QObject* receiver, const QEvent* event);
    // The event loop is about to wait for events, at the level it runs at. A modal window's
    // loop that has closed never waits again: it returns once its pass is over. So every
    // closed loop at this level or above has handed back (one at this very level is another
    // loop begun since: the main loop, after a question asked before it began), and the
    // input that waited for it may act. Its end is told by the loop, never assumed from a
    // level alone: the main loop runs at the level of a question's loop closed before it.
    void loopWaits();
    // Whether input read now reaches the loop of a modal window that has closed (or a loop
    // run from it), and no modal window shown since runs a loop of its own above it. Input
    // read below that loop's level says it has returned.
    bool inClosedLoop() const;

    // The event that is being delivered, and what its delivery sends on the way (the key's
    // question to the shortcuts, a test typist's key), until a pass or a run begins.
    bool passesThrough(const QEvent* event) const;

    // Keeps a copy of event, at the back of the queue, or in the place of the key of the
    // window system's that it is (back).
    bool hold(QObject* receiver, QEvent* event, bool key, bool back);

    // Hands input of the window system's to Qt at the window of target, within this call:
    // Qt makes its events of it and delivers them, and the rule judges them as they come
    // (handedNow). false where that window cannot take it.
    bool hand(std::shared_ptr<const sys::WindowSystemInput> input, QObject* target);
    // Whether event is of the input being handed to Qt now (and not of what it started).
    bool handedNow(const QEvent* event) const;
    // The place of the input being handed to Qt now, if it is handed from the queue.
    std::deque<Waiting>::iterator handedPlace();
    std::deque<Waiting>::iterator placeOf(const sys::WindowSystemInput* input);

    // Hands the first input of the window system's that waits to Qt, at the window that is to
    // take it once that window has the keyboard (a close: the window it closes), one at a time.
    // Whatever is busy: its events are judged in its place as they come.
    void handWindowSystemInput();

    // Input waits for a window to take it (one has closed, the next is being shown, or has
    // not been given the keyboard yet): what a window does next (shows, is mapped, takes the
    // keyboard) asks again. The bound, kWindowWaitMs, counts only while nothing is on its way
    // to answer: from the wait's start, or from the last sign of a window on its way (below),
    // and not at all while the program works at the level the input is read at (a page
    // being built in a pass, a run). Signs of windows renew it, but not past
    // kWindowWaitCeilingMs from the wait's start or the program's last work. Past either the
    // input acts where the focus is.
    void waitForAWindow();
    bool waitedForAWindow() const;
    // The wait ends: a window took the input, or the bound let it go (waitedOut).
    void windowWaitEnds(bool waitedOut = false);
    // Puts input at the back of the queue.
    void queueBack(Waiting waiting);
    // A window on its way: shown, mapped or given the keyboard. The bound counts afresh; its
    // end, when it comes, asks again how long nothing has come. A sign that comes while the
    // rule itself asks where a key goes (keyTarget) is its own doing, and counts for nothing.
    void onItsWay();
    // The program's own work on its way: a pass or a run that begins or ends (a page being
    // built, a command that opens a dialog). The ceiling counts afresh too.
    void workOnItsWay();
    // Where a key typed into typedInto goes now (InputWindows::keyTarget), asked by the rule.
    QObject* keyTarget(QObject* typedInto, bool waited);
    // A key found no window to take it, past the bound: said on the status line and the log.
    void keyReachedNoWindow();
    // A window shown or hidden, mapped, or given the keyboard; a control given the focus.
    static bool windowOnItsWay(const QObject* receiver, QEvent::Type type);

    // Every turn of the rule is posted for something to do: input that waits, once an event
    // may have changed what becomes of it. A turn that finds nothing to do now posts none:
    // what it waits for (a pass or a run that ends, a closed loop that hands back, a window
    // that takes the keyboard, the bound's end) asks again. So the program, idle, is idle.
    void schedule();

    void releaseNext();

    void deliver(QObject* target, QEvent* event);

    // Since when input has waited for a window with nothing on its way, since when it has
    // waited with no work of the program's on its way, and the bound's end.
    QElapsedTimer windowWait_;
    QElapsedTimer windowWaitCeiling_;
    QTimer windowBound_;
    bool polling_ = false;    // the rule asks where a key goes
    bool waitedOut_ = false;  // the bound let the input before go, and nothing came since
    bool lostSaid_ = false;   // a key that reached no window has been said
    // The input of the window system's being handed to Qt, at the level it is handed at.
    struct Handing {
        std::shared_ptr<const sys::WindowSystemInput> input;
        int level = -1;
        int begun = 0;
    };
    Handing handing_;

    std::deque<Waiting> queue_;
    // The key back from the window system last let through.
    std::function<bool(const QEvent*)> passing_;
    const InputWindows* windows_ = nullptr;
    RunInput* run_ = nullptr;
    int passLevel_ = -1;
    int runLevel_ = -1;
    int begun_ = 0;  // passes and runs begun so far
    bool posted_ = false;
    QEvent* delivering_ = nullptr;
    int deliveryLevel_ = -1;
    int deliveryBegun_ = 0;
    std::map<QObject*, int> shownAt_;  // the loop level that showed each modal window shown
    // The levels of the loops of modal windows that have closed, still handing back.
    mutable std::set<int> closedLoops_;
};

}  // namespace dd::core
