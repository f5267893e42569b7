#include "core/InputRule.h"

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

// The keys among the planner's input (IsInput).
bool isKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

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
    }
    void passEnds() {
        passLevel_ = -1;
        schedule();
    }
    void setRun(RunInput* run) {
        run_ = run;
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
        const bool key = isKey(type) || type == QEvent::ShortcutOverride;
        const bool close = type == QEvent::Close;
        if (!key && !close && !IsInput(event)) {
            noteLoopWindow(receiver, event);
            if (!queue_.empty() && canTake()) schedule();
            return false;
        }
        const bool typed = receiver->isWidgetType() || receiver->isWindowType();
        const bool keysBefore = !queue_.empty();
        // The release of a key that the window which has closed took (its Esc, its Enter)
        // ends with it: it starts nothing, and waiting it would hold back the keys after it.
        if (type == QEvent::KeyRelease && inClosedLoop() && !keysBefore &&
            !(busy() && atLevel(busyLevel())))
            return false;
        const bool busyHere = (busy() && atLevel(busyLevel())) || inClosedLoop();
        if (!typed) {
            if (close) return false;
            // In a long run the window system's input is read and judged where it arrives.
            return busyHere && !run_ && hold(receiver, event, false);
        }
        if (key && windows_ && !windows_->shown(receiver)) return hold(receiver, event, true);
        RunInput::Verdict verdict = RunInput::Verdict::Waits;
        if (run_ && atLevel(runLevel_)) verdict = run_->judge(receiver, event);
        switch (verdict) {
            case RunInput::Verdict::Stops:
                if (type == QEvent::ShortcutOverride) event->accept();
                return true;
            case RunInput::Verdict::Refused:
                return true;
            case RunInput::Verdict::Acts:
                if (!keysBefore || !key) return false;
                break;
            case RunInput::Verdict::Waits:
                break;
        }
        if (close) {
            // A window closed by the program itself closes as it likes.
            if (!event->spontaneous()) return false;
            return (busyHere || keysBefore) && hold(receiver, event, false);
        }
        if (!busyHere && !keysBefore) return false;
        // What moves the pointer alone keeps no order with the keys.
        if (type == QEvent::MouseMove && !keysBefore) return false;
        return hold(receiver, event, key);
    }

    void customEvent(QEvent* event) override {
        if (event->type() == releaseType()) releaseNext();
    }

  private:
    InputHold() : QObject(QCoreApplication::instance()) { placeFirst(); }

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
    // Whether input read now reaches the loop of a modal window that has closed (or a loop
    // run from it), and no modal window shown since runs a loop of its own above it.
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

    bool hold(QObject* receiver, QEvent* event, bool key) {
        // A key that waits asks the shortcuts nothing now: taken, the question keeps every
        // shortcut from acting on it. The key asks again when it comes back.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        queue_.push_back({receiver, std::unique_ptr<QEvent>(event->clone()), key});
        placeFirst();
        schedule();
        return true;
    }

    void schedule() {
        if (posted_ || queue_.empty()) return;
        posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(releaseType()));
    }
    void scheduleLater() {
        QTimer::singleShot(kRetryMs, this, [this] { schedule(); });
    }

    void releaseNext() {
        posted_ = false;
        if (queue_.empty()) return;
        if (inClosedLoop()) {
            scheduleLater();
            return;
        }
        if (!canTake()) return;
        Waiting& front = queue_.front();
        QObject* target = front.receiver.data();
        const bool waited = noWindow_.isValid() && noWindow_.elapsed() >= kWindowWaitMs;
        if (front.key && windows_) target = windows_->keyTarget(target, waited);
        if (!target && front.key && !waited) {
            // No window has the keyboard yet (one has closed, the next is still opening or
            // has not been given it): the key waits for it, at the head of the queue.
            if (!noWindow_.isValid()) noWindow_.start();
            scheduleLater();
            return;
        }
        noWindow_.invalidate();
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

    static constexpr int kRetryMs = 10;
    QElapsedTimer noWindow_;  // since when the key at the head has waited for a window

    struct Waiting {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        bool key;
    };
    std::deque<Waiting> queue_;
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
bool IsInput(const QEvent* event) {
    if (isKey(event->type())) return true;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

void SetLongRun(RunInput* run) {
    if (InputHold* input = InputHold::instance()) input->setRun(run);
}

void SetInputWindows(const InputWindows* windows) {
    if (InputHold* input = InputHold::instance()) input->setWindows(windows);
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
