#include "core/InputRule.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace dd::core {

namespace {

using EventClock = std::chrono::steady_clock;
bool eventsRunning = false;
EventClock::time_point lastEvents{};  // when the last pass of the event loop ended

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

// The rule of the planner's input while the program is busy (see the header): one application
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
void readInput();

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

class InputHold : public QObject {
  public:
    static InputHold* instance() {
        static QPointer<InputHold> hold;
        if (!hold && QCoreApplication::instance()) hold = new InputHold;
        return hold;
    }

    void passBegins() {
        passLevel_ = loopLevel();
        ++begun_;
        placeFirst();
        onItsWay();
    }
    void passEnds() {
        passLevel_ = -1;
        onItsWay();
        schedule();
    }
    void setRun(RunInput* run) {
        run_ = run;
        onItsWay();
        if (run) {
            runLevel_ = loopLevel();
            ++begun_;
            placeFirst();
        }
        schedule();
    }
    void setWindows(const InputWindows* windows) { windows_ = windows; }
    bool waiting() const { return !queue_.empty(); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (passesThrough(event)) return false;
        const QEvent::Type type = event->type();
        const InputKind kind = InputKindOf(event);
        const bool key = kind == InputKind::Key || kind == InputKind::Text;
        const bool close = type == QEvent::Close;
        if (kind == InputKind::None && !close) {
            noteLoopWindow(receiver, event);
            if (windowOnItsWay(receiver, type)) onItsWay();
            // Whatever a window does (shows, hides, takes or loses the keyboard) may be what
            // the input that waits waits for.
            if (!queue_.empty() && canTake()) schedule();
            return false;
        }
        // The window system's own key or close, handed to Qt by the rule now: it is judged as
        // input typed now, and, handed from its place in the queue, in that place. The rest
        // of a key let through from its place (its press, after its question to the shortcuts)
        // goes on as it.
        if (kind == InputKind::Key && passing_ && passing_(event)) return false;
        const bool windowSystems = (kind == InputKind::Key || close) && handedNow(event);
        const bool back = windowSystems && handedPlace() != queue_.end();
        const auto place = [&] { return back ? handedPlace() : queue_.end(); };
        const bool keysBefore = back ? place() != queue_.begin() : !queue_.empty();
        // What acts now: input handed from its place leaves it.
        const auto acts = [&] {
            if (back) {
                queue_.erase(place());
                passing_ = handing_.input->isIt;
                schedule();
            }
            return false;
        };
        const auto held = [&](bool asKey) { return hold(receiver, event, asKey, back); };

        const bool typed = receiver->isWidgetType() || receiver->isWindowType();
        // The release of a key that the window which has closed took (its Esc, its Enter)
        // ends with it: it starts nothing, and waiting it would hold back the keys after it.
        if (type == QEvent::KeyRelease && inClosedLoop() && !keysBefore &&
            !(busy() && atLevel(busyLevel())))
            return acts();
        const bool busyHere = (busy() && atLevel(busyLevel())) || inClosedLoop();
        if (!typed) {
            if (close) return false;
            // In a long run the window system's input is read and judged where it arrives.
            if (busyHere && !run_) return held(false);
            return acts();
        }
        if (key && windows_ && !windows_->shown(receiver)) return held(true);
        RunInput::Verdict verdict = RunInput::Verdict::Waits;
        if (run_ && atLevel(runLevel_)) verdict = run_->judge(receiver, event);
        switch (verdict) {
            case RunInput::Verdict::Stops:
                if (type == QEvent::ShortcutOverride)
                    event->accept();
                else
                    acts();  // stopped: it leaves its place
                return true;
            case RunInput::Verdict::Refused:
                return true;
            case RunInput::Verdict::Acts:
                if (!keysBefore || !key) return acts();
                break;
            case RunInput::Verdict::Waits:
                break;
        }
        if (close) {
            // A window closed by the program itself closes as it likes (QWidget::close(),
            // QWindow::close(), a dialog's accept). The window system's close is the planner's
            // input, in its place: after what was typed before it, before what comes after.
            if (!windowSystems) return false;
            return (busyHere || keysBefore) ? held(false) : acts();
        }
        if (!busyHere && !keysBefore) return acts();
        // What moves the pointer alone keeps no order with the keys.
        if (type == QEvent::MouseMove && !keysBefore) return false;
        return held(key);
    }

  public:
    // The window system's side hands its input over (HoldWindowSystemInput). Qt has a key at
    // once where nothing of the window system's waits and Qt would take it; else it waits in
    // its place, and so does all of it that comes meanwhile. A close is typed ahead where
    // anything typed before it waits, or the program cannot take it yet (a pass, a closed
    // dialog's loop handing back), or the window it was sent to has closed or is covered by a
    // window still to be given the keyboard: it waits in its place. Else Qt has it at once: a
    // close that comes while a long run works, nothing before it, is the run's to judge as it
    // comes; one that Qt refuses (its window blocked) is refused.
    void takeWindowSystemInput(sys::WindowSystemInput input, sys::InputTaken taken) {
        auto shared = std::make_shared<const sys::WindowSystemInput>(std::move(input));
        const bool outsideWaiting = std::any_of(queue_.begin(), queue_.end(),
                                                [](const Waiting& w) { return bool(w.outside); });
        const bool closeNow = queue_.empty() && taken != sys::InputTaken::NotYet &&
                              (taken == sys::InputTaken::Dropped || canTake() ||
                               (run_ && atLevel(runLevel_)));
        const bool now = shared->close ? closeNow
                                       : !outsideWaiting && taken == sys::InputTaken::Yes;
        if (now && hand(shared, shared->typedInto.data())) return;
        auto outside = std::make_unique<Outside>();
        outside->input = std::move(shared);
        outside->followsTheKeyboard = outside->input->close && taken != sys::InputTaken::Dropped;
        QObject* typedInto = outside->input->typedInto.data();
        queue_.push_back({typedInto, nullptr, true, std::move(outside)});
        placeFirst();
        schedule();
    }

  protected:
    void customEvent(QEvent* event) override {
        if (event->type() == releaseType()) releaseNext();
    }

  private:
    InputHold() : QObject(QCoreApplication::instance()) {
        placeFirst();
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
            connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { loopWaits(); });
        windowBound_.setSingleShot(true);
        windowBound_.callOnTimeout(this, [this] { schedule(); });
    }

    static QEvent::Type releaseType() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // Placed again, the filter is the first one asked, before every page's own.
    void placeFirst() { QCoreApplication::instance()->installEventFilter(this); }

    bool busy() const { return passLevel_ >= 0 || run_; }
    int busyLevel() const { return std::max(passLevel_, run_ ? runLevel_ : -1); }
    bool canTake() const { return !inClosedLoop() && (!busy() || !atLevel(busyLevel())); }

    // Whether input read now counts as read at level: in its own loop or below it, or in the
    // loop of a modal window that has closed and is handing control back.
    bool atLevel(int level) const { return loopLevel() <= level || inClosedLoop(); }

    // A modal window's own loop runs one level above the one that showed it. Closed from
    // within that loop, the window is gone, but the command that opened it goes on only once
    // the loop has handed back: what reaches the loop meanwhile waits for it.
    void noteLoopWindow(QObject* receiver, const QEvent* event) {
        const int change = windows_ ? windows_->loopWindowChange(receiver, event) : 0;
        if (change > 0) {
            // The loops above this level have returned, the closed ones among them too.
            closedLoops_.erase(closedLoops_.upper_bound(loopLevel()), closedLoops_.end());
            shownAt_[receiver] = loopLevel();
            // The window system hands a window behind a modal one no key: the keys it holds
            // are read now, for the rule to keep.
            readInput();
        } else if (change < 0) {
            const auto shown = shownAt_.find(receiver);
            if (shown == shownAt_.end()) return;
            if (loopLevel() == shown->second + 1) closedLoops_.insert(loopLevel());
            shownAt_.erase(shown);
        }
    }
    // The event loop is about to wait for events, at the level it runs at. A modal window's
    // loop that has closed never waits again: it returns once its pass is over. So every
    // closed loop at this level or above has handed back (one at this very level is another
    // loop begun since: the main loop, after a question asked before it began), and the
    // input that waited for it may act. Its end is told by the loop, never assumed from a
    // level alone: the main loop runs at the level of a question's loop closed before it.
    void loopWaits() {
        if (closedLoops_.empty()) return;
        closedLoops_.erase(closedLoops_.lower_bound(loopLevel()), closedLoops_.end());
        if (!queue_.empty() && canTake()) schedule();
    }
    // Whether input read now reaches the loop of a modal window that has closed (or a loop
    // run from it), and no modal window shown since runs a loop of its own above it. Input
    // read below that loop's level says it has returned.
    bool inClosedLoop() const {
        while (!closedLoops_.empty() && *closedLoops_.rbegin() > loopLevel())
            closedLoops_.erase(std::prev(closedLoops_.end()));
        if (closedLoops_.empty()) return false;
        const int closed = *closedLoops_.rbegin();
        for (const auto& [window, level] : shownAt_)
            if (level + 1 > closed && level + 1 <= loopLevel()) return false;
        return true;
    }

    // The event that is being delivered, and what its delivery sends on the way (the key's
    // question to the shortcuts, a test typist's key), until a pass or a run begins.
    bool passesThrough(const QEvent* event) const {
        if (!delivering_) return false;
        return event == delivering_ || (loopLevel() == deliveryLevel_ && begun_ == deliveryBegun_);
    }

    // Keeps a copy of event, at the back of the queue, or in the place of the key of the
    // window system's that it is (back).
    bool hold(QObject* receiver, QEvent* event, bool key, bool back) {
        // A key that waits asks the shortcuts nothing now: taken, the question keeps every
        // shortcut from acting on it. The key asks again when it comes back.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        Waiting waiting{receiver, std::unique_ptr<QEvent>(event->clone()), key, nullptr};
        const auto place = back ? handedPlace() : queue_.end();
        if (place != queue_.end())
            *place = std::move(waiting);
        else
            queue_.push_back(std::move(waiting));
        placeFirst();
        schedule();
        return true;
    }

    // Hands input of the window system's to Qt at the window of target, within this call:
    // Qt makes its events of it and delivers them, and the rule judges them as they come
    // (handedNow). false where that window cannot take it.
    bool hand(std::shared_ptr<const sys::WindowSystemInput> input, QObject* target) {
        const Handing was = handing_;
        handing_ = {input, loopLevel(), begun_};
        const bool handed = input->deliverTo(target);
        handing_ = was;
        return handed;
    }
    // Whether event is of the input being handed to Qt now (and not of what it started).
    bool handedNow(const QEvent* event) const {
        return handing_.input && loopLevel() == handing_.level && begun_ == handing_.begun &&
               handing_.input->isIt(event);
    }
    // The place of the input being handed to Qt now, if it is handed from the queue.
    std::deque<Waiting>::iterator handedPlace() {
        return placeOf(handing_.input.get());
    }
    std::deque<Waiting>::iterator placeOf(const sys::WindowSystemInput* input) {
        return std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) {
            return input && w.outside && w.outside->input.get() == input;
        });
    }

    // Hands the first input of the window system's that waits to Qt, at the window that is to
    // take it once that window has the keyboard (a close: the window it closes), one at a time.
    // Whatever is busy: its events are judged in its place as they come.
    void handWindowSystemInput() {
        const auto first = std::find_if(queue_.begin(), queue_.end(),
                                        [](const Waiting& w) { return bool(w.outside); });
        if (first == queue_.end()) return;
        Outside& outside = *first->outside;
        const std::shared_ptr<const sys::WindowSystemInput> input = outside.input;
        if (handing_.input == input) return;  // its events are on their way
        const bool waited = waitedForAWindow();
        QObject* target = first->receiver.data();
        if (input->close) {
            // A close typed ahead waits, like a key, for what was typed before it and for the
            // program to be able to take it (the command on the stack has returned, a run that
            // works has ended). It closes its window then; where the keys before it have
            // closed that window, or opened a modal window over it, it closes the window that
            // has the keyboard then, as the window manager's close typed slowly would. Sent to
            // a window that a modal window already covered, it is refused, as Qt refuses it:
            // never acted inside the modal window's loop.
            if (first != queue_.begin() || !canTake()) return;
            const bool itsWindow =
                target && (!windows_ || (windows_->shown(target) && !windows_->blocked(target)));
            const bool follows = !itsWindow && outside.followsTheKeyboard && windows_;
            if (!itsWindow) target = follows ? windows_->keyTarget(target, waited) : nullptr;
            // Refused, or no window has been given the keyboard within the bound.
            if (!target && (!follows || waited)) {
                queue_.erase(first);
                windowWaitEnds();
                schedule();
                return;
            }
        } else if (windows_) {
            target = windows_->keyTarget(target, waited);
            if (!target && waited) target = first->receiver.data();
        }
        if (!target && !waited) {
            waitForAWindow();
            return;
        }
        const bool handed = target && hand(input, target);
        // Handed, it has left its place as its events came; still there, Qt kept it to itself
        // (a part of a shortcut of several keys). Not handed, its window could not take it.
        const auto still = placeOf(input.get());
        if (still != queue_.end()) {
            if (!handed && !waited) {
                waitForAWindow();
                return;
            }
            if (!handed) qWarning("A key typed found no window to take it.");
            queue_.erase(still);
        }
        windowWaitEnds();
        schedule();
    }

    // Input waits for a window to take it (one has closed, the next is being shown, or has
    // not been given the keyboard yet): what a window does next (shows, is mapped, takes the
    // keyboard) asks again. The bound, kWindowWaitMs, counts only while nothing is on its way
    // to answer: from the wait's start, or from the last sign of a window on its way (below),
    // and not at all while the program works at the level the input is read at (a page
    // being built in a pass, a run). Past it the input acts where the focus is.
    void waitForAWindow() {
        if (!windowWait_.isValid()) windowWait_.start();
        // While the program works at this level, the end of that work asks again.
        if (!canTake() || windowBound_.isActive()) return;
        windowBound_.start(int(std::max<qint64>(kWindowWaitMs - windowWait_.elapsed(), 0)) + 1);
    }
    bool waitedForAWindow() const {
        return windowWait_.isValid() && windowWait_.elapsed() >= kWindowWaitMs && canTake();
    }
    void windowWaitEnds() {
        windowWait_.invalidate();
        windowBound_.stop();
    }
    // A window on its way: shown, mapped, given the keyboard, or a pass or a run that begins
    // or ends (a page being built, a command that opens a dialog). The bound counts afresh;
    // its end, when it comes, asks again how long nothing has come.
    void onItsWay() {
        if (windowWait_.isValid()) windowWait_.restart();
    }
    // A window shown or hidden, mapped, or given the keyboard; a control given the focus.
    static bool windowOnItsWay(const QObject* receiver, QEvent::Type type) {
        switch (type) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Expose:
                return receiver->isWindowType();
            case QEvent::FocusIn:
                return true;
            default:
                return false;
        }
    }

    // Every turn of the rule is posted for something to do: input that waits, once an event
    // may have changed what becomes of it. A turn that finds nothing to do now posts none:
    // what it waits for (a pass or a run that ends, a closed loop that hands back, a window
    // that takes the keyboard, the bound's end) asks again. So the program, idle, is idle.
    void schedule() {
        if (posted_ || queue_.empty()) return;
        posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(releaseType()));
    }

    void releaseNext() {
        posted_ = false;
        if (queue_.empty()) return;
        handWindowSystemInput();
        if (queue_.empty() || queue_.front().outside) return;
        // A modal window's loop that has closed hands back at its pass's end (loopWaits).
        if (!canTake()) return;
        Waiting& front = queue_.front();
        QObject* target = front.receiver.data();
        const bool waited = waitedForAWindow();
        if (front.key && windows_) target = windows_->keyTarget(target, waited);
        if (!target && front.key && !waited) {
            // No window has the keyboard yet (one has closed, the next is still opening or
            // has not been given it): the key waits for it, at the head of the queue.
            waitForAWindow();
            return;
        }
        windowWaitEnds();
        Waiting next = std::move(queue_.front());
        queue_.pop_front();
        if (!target && next.key) {
            target = next.receiver.data();
            if (!target) qWarning("A key typed found no window to take it.");
        }
        // A click or a close held for a window that a modal window blocks now is refused, as
        // Qt refuses it: a close of the main window never acts inside a question's loop while
        // the command that asked is still on the stack.
        if (!next.key && windows_ && windows_->blocked(target)) target = nullptr;
        if (target) deliver(target, next.event.get());
        schedule();
    }

    void deliver(QObject* target, QEvent* event) {
        placeFirst();
        QEvent* const wasDelivering = delivering_;
        const int wasLevel = deliveryLevel_;
        const int wasBegun = deliveryBegun_;
        delivering_ = event;
        deliveryLevel_ = loopLevel();
        deliveryBegun_ = begun_;
        QCoreApplication::sendEvent(target, event);
        delivering_ = wasDelivering;
        deliveryLevel_ = wasLevel;
        deliveryBegun_ = wasBegun;
    }

    // Since when input has waited for a window with nothing on its way, and the bound's end.
    QElapsedTimer windowWait_;
    QTimer windowBound_;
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

// One pass: the rule holds the input at the pass's level, and a deferred deletion handled in
// the pass becomes a new one made from the caller's level, which the event loop carries out
// only once the caller has returned.
class PassHold : public QObject {
  public:
    PassHold() : loopLevel_(loopLevel()) {
        if (InputHold* input = InputHold::instance()) input->passBegins();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PassHold() override {
        QCoreApplication::instance()->removeEventFilter(this);
        if (InputHold* input = InputHold::instance()) input->passEnds();
        for (const QPointer<QObject>& object : deletions_)
            if (object) object->deleteLater();
    }
    PassHold(const PassHold&) = delete;
    PassHold& operator=(const PassHold&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // A modal window's loop, entered from the pass, runs as it would anywhere.
        if (event->type() != QEvent::DeferredDelete || loopLevel() != loopLevel_) return false;
        deletions_.emplace_back(receiver);
        return true;
    }

  private:
    int loopLevel_;
    std::vector<QPointer<QObject>> deletions_;
};

}  // namespace

// The one list of what carries the planner's input. A shortcut or a menu choice arrives as one
// of these, so holding them holds those too.
InputKind InputKindOf(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return InputKind::Key;
        case QEvent::InputMethod:
            return InputKind::Text;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return InputKind::Button;
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return InputKind::Starts;
        case QEvent::MouseMove:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return InputKind::Moves;
        default:
            return InputKind::None;
    }
}

void SetLongRun(RunInput* run) {
    if (InputHold* input = InputHold::instance()) input->setRun(run);
}

void SetInputWindows(const InputWindows* windows) {
    if (InputHold* input = InputHold::instance()) input->setWindows(windows);
}

void HoldWindowSystemInput(sys::WindowSystemInput input, sys::InputTaken taken) {
    InputHold* hold = InputHold::instance();
    if (hold)
        hold->takeWindowSystemInput(std::move(input), taken);
    else if (input.deliverTo)
        input.deliverTo(input.typedInto.data());
}

bool InputWaiting() {
    InputHold* input = InputHold::instance();
    return input && input->waiting();
}

bool DoEventsDue() {
    if (eventsRunning || !QCoreApplication::instance()) return false;
    return lastEvents == EventClock::time_point{} ||
           EventClock::now() - lastEvents >= std::chrono::milliseconds(kDoEventsIntervalMs);
}

void DoEvents() {
    if (!DoEventsDue()) return;
    DoEventsNow();
}

namespace {

// Reads what the window system holds, for the rule to keep, before a modal window shows: the
// window system hands a window behind a modal one no key. Only the window system's events
// run, and what they leave for later (a timer, a posted event) waits for the modal loop.
void readInput() {
    if (eventsRunning || !QCoreApplication::instance()) return;
    eventsRunning = true;
    {
        PassHold hold;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
    }
    eventsRunning = false;
}

}  // namespace

// The window system's input is read in the pass as well, and the rule keeps it: a key that a
// modal window shown meanwhile would otherwise never see waits in order with the others.
void DoEventsNow() {
    if (eventsRunning || !QCoreApplication::instance()) return;
    eventsRunning = true;
    {
        PassHold hold;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Measured after the pass, so that a pass which itself takes long is not repeated at once.
    lastEvents = EventClock::now();
    eventsRunning = false;
}

}  // namespace dd::core
