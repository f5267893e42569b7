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

// Whether two keys of the window system's are one.
bool sameKey(const gui::WindowSystemKey& a, const gui::WindowSystemKey& b) {
    return a.scanCode == b.scanCode && a.time == b.time && a.press == b.press;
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

// A key of the window system's that Qt has not made its key event of yet.
struct Outside {
    gui::WindowSystemKey key;
    bool away = false;      // sent again, not back yet as Qt's key event
    QElapsedTimer sent;     // since when it is away
    QElapsedTimer handed;   // since when it is back and handed to Qt
    QElapsedTimer waiting;  // since when it waits for a window to take it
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
        const InputKind kind = InputKindOf(event);
        const bool key = kind == InputKind::Key || kind == InputKind::Text;
        const bool close = type == QEvent::Close;
        if (kind == InputKind::None && !close) {
            noteLoopWindow(receiver, event);
            if (!queue_.empty() && canTake()) schedule();
            return false;
        }
        // A key of the window system's that the rule sent again, back as Qt's key event: it is
        // judged as a key typed now, in its place in the queue. The rest of a key let through
        // (its press, after its question to the shortcuts) goes on as it.
        std::function<bool(const QEvent*)> back;
        if (kind == InputKind::Key) {
            if (passing_ && passing_(event)) return false;
            const auto away = findAway(event);
            if (away != queue_.end()) back = away->outside->key.isIt;
        }
        const auto place = [&] { return back ? findAway(event) : queue_.end(); };
        const bool keysBefore = back ? place() != queue_.begin() : !queue_.empty();
        // What acts now: a key back from the window system leaves its place.
        const auto acts = [&] {
            if (back) {
                queue_.erase(place());
                passing_ = back;
                schedule();
            }
            return false;
        };
        const auto held = [&](bool asKey) { return hold(receiver, event, asKey, bool(back)); };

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
            // A window closed by the program itself closes as it likes: by QWidget::close()
            // (an event not from the window system), or by QWindow::close(), which Qt hands
            // the window as the window system's. The keys of the window system's that the
            // program has not had yet keep no order with it; those it has, do.
            if (!event->spontaneous()) return false;
            const bool eventsBefore = std::any_of(queue_.begin(), queue_.end(),
                                                  [](const Waiting& w) { return !w.outside; });
            return (busyHere || eventsBefore) && held(false);
        }
        if (!busyHere && !keysBefore) return acts();
        // What moves the pointer alone keeps no order with the keys.
        if (type == QEvent::MouseMove && !keysBefore) return false;
        return held(key);
    }

  public:
    // The window system's side asks (HoldWindowSystemKey).
    bool takeWindowSystemKey(gui::WindowSystemKey key, gui::KeyTaken taken) {
        const auto back = std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) {
            return w.outside && w.outside->away && sameKey(w.outside->key, key);
        });
        if (back != queue_.end()) {
            // Sent again, and back: Qt makes its key event of it, which the rule judges in
            // its place; else it waits again there, for a window that takes it, for a while.
            Outside& outside = *back->outside;
            const bool waited = outside.waiting.elapsed() >= kWindowWaitMs;
            if (taken == gui::KeyTaken::Yes || (taken == gui::KeyTaken::NotYet && waited)) {
                outside.handed.start();
                return false;
            }
            if (waited) {
                qWarning("A key typed found no window to take it.");
                queue_.erase(back);
                schedule();
                return true;
            }
            outside.away = false;
            scheduleLater();
            return true;
        }
        const bool outsideWaiting = std::any_of(queue_.begin(), queue_.end(),
                                                [](const Waiting& w) { return bool(w.outside); });
        if (taken == gui::KeyTaken::Yes && !outsideWaiting) return false;
        auto outside = std::make_unique<Outside>();
        outside->key = std::move(key);
        outside->waiting.start();
        QObject* typedInto = outside->key.typedInto;
        queue_.push_back({typedInto, nullptr, true, std::move(outside)});
        placeFirst();
        schedule();
        return true;
    }

  protected:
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
        const auto place = back ? findAway(event) : queue_.end();
        if (place != queue_.end())
            *place = std::move(waiting);
        else
            queue_.push_back(std::move(waiting));
        placeFirst();
        schedule();
        return true;
    }

    // The key of the window system's that the rule has sent again and event is, back.
    std::deque<Waiting>::iterator findAway(const QEvent* event) {
        return std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) {
            return w.outside && w.outside->away && w.outside->key.isIt(event);
        });
    }

    // Sends the first key of the window system's that waits to the window that is to take it,
    // once that window has the keyboard; one at a time, each once the one before has come
    // back as Qt's key event. Whatever is busy: it comes back to be judged in its place.
    void sendWindowSystemKey() {
        const auto first = std::find_if(queue_.begin(), queue_.end(),
                                        [](const Waiting& w) { return bool(w.outside); });
        if (first == queue_.end()) return;
        Outside& outside = *first->outside;
        if (outside.away) {
            // Once handed to Qt it reaches the rule at once; a key Qt kept to itself (a part
            // of a composed letter) holds no key after it. A key on its way back for longer
            // than any key waits holds none either: the window system has it, and when it
            // comes it is a key typed then. Neither is sent twice.
            const bool kept = outside.handed.isValid() && outside.handed.elapsed() >= kRetryMs;
            if (kept || outside.sent.elapsed() >= kWindowWaitMs) {
                queue_.erase(first);
                schedule();
                return;
            }
            scheduleLater();
            return;
        }
        const bool waited = outside.waiting.elapsed() >= kWindowWaitMs;
        QObject* target = first->receiver.data();
        if (windows_) target = windows_->keyTarget(target, waited);
        if (!target && waited) target = first->receiver.data();
        if (target && outside.key.sendTo(target)) {
            outside.away = true;
            outside.sent.start();
            outside.handed.invalidate();
            scheduleLater();
            return;
        }
        if (!waited) {
            scheduleLater();
            return;
        }
        qWarning("A key typed found no window to take it.");
        queue_.erase(first);
        schedule();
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
        sendWindowSystemKey();
        if (queue_.empty() || queue_.front().outside) return;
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

bool HoldWindowSystemKey(gui::WindowSystemKey key, gui::KeyTaken taken) {
    InputHold* input = InputHold::instance();
    return input && input->takeWindowSystemKey(std::move(key), taken);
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
