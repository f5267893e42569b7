#include "core/InputHold.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QString>
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/MGlavni.h"

namespace dd::core {

InputHold* InputHold::instance() {
    static QPointer<InputHold> hold;
    if (!hold && QCoreApplication::instance()) hold = new InputHold;
    return hold;
}

void InputHold::passBegins() {
    passLevel_ = LoopLevel();
    ++begun_;
    placeFirst();
    workOnItsWay();
}

void InputHold::passEnds() {
    passLevel_ = -1;
    workOnItsWay();
    schedule();
}

void InputHold::setRun(RunInput* run) {
    run_ = run;
    workOnItsWay();
    if (run) {
        runLevel_ = LoopLevel();
        ++begun_;
        placeFirst();
    }
    schedule();
}

void InputHold::setWindows(const InputWindows* windows) {
    windows_ = windows;
}

bool InputHold::waiting() const {
    return !queue_.empty();
}

bool InputHold::eventFilter(QObject* receiver, QEvent* event) {
    if (passesThrough(event)) return false;
    const QEvent::Type type = event->type();
    const InputKind kind = InputKindOf(event);
    const bool key = kind == InputKind::Key || kind == InputKind::Text;
    const bool close = type == QEvent::Close;
    if (kind == InputKind::None && !close) {
        noteLoopWindow(receiver, event);
        if (windowOnItsWay(receiver, type) && !polling_) onItsWay();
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

void InputHold::takeWindowSystemInput(sys::WindowSystemInput input, sys::InputTaken taken) {
    auto shared = std::make_shared<const sys::WindowSystemInput>(std::move(input));
    const bool outsideWaiting =
        std::any_of(queue_.begin(), queue_.end(), [](const Waiting& w) { return bool(w.outside); });
    const bool closeNow =
        queue_.empty() && taken != sys::InputTaken::NotYet &&
        (taken == sys::InputTaken::Dropped || canTake() || (run_ && atLevel(runLevel_)));
    const bool now = shared->close ? closeNow : !outsideWaiting && taken == sys::InputTaken::Yes;
    if (now && hand(shared, shared->typedInto.data())) return;
    auto outside = std::make_unique<Outside>();
    outside->input = std::move(shared);
    outside->followsTheKeyboard = outside->input->close && taken != sys::InputTaken::Dropped;
    QObject* typedInto = outside->input->typedInto.data();
    queueBack({typedInto, nullptr, true, std::move(outside)});
    placeFirst();
    schedule();
}

void InputHold::customEvent(QEvent* event) {
    if (event->type() == releaseType()) releaseNext();
}

InputHold::InputHold() : QObject(QCoreApplication::instance()) {
    placeFirst();
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { loopWaits(); });
    windowBound_.setSingleShot(true);
    windowBound_.callOnTimeout(this, [this] { schedule(); });
}

QEvent::Type InputHold::releaseType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void InputHold::placeFirst() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool InputHold::busy() const {
    return passLevel_ >= 0 || run_;
}

int InputHold::busyLevel() const {
    return std::max(passLevel_, run_ ? runLevel_ : -1);
}

bool InputHold::canTake() const {
    return !inClosedLoop() && (!busy() || !atLevel(busyLevel()));
}

bool InputHold::atLevel(int level) const {
    return LoopLevel() <= level || inClosedLoop();
}

void InputHold::noteLoopWindow(QObject* receiver, const QEvent* event) {
    const int change = windows_ ? windows_->loopWindowChange(receiver, event) : 0;
    if (change > 0) {
        // The loops above this level have returned, the closed ones among them too.
        closedLoops_.erase(closedLoops_.upper_bound(LoopLevel()), closedLoops_.end());
        shownAt_[receiver] = LoopLevel();
        // The window system hands a window behind a modal one no key: the keys it holds
        // are read now, for the rule to keep.
        ReadWindowSystemInput();
    } else if (change < 0) {
        const auto shown = shownAt_.find(receiver);
        if (shown == shownAt_.end()) return;
        if (LoopLevel() == shown->second + 1) closedLoops_.insert(LoopLevel());
        shownAt_.erase(shown);
    }
}

void InputHold::loopWaits() {
    if (closedLoops_.empty()) return;
    closedLoops_.erase(closedLoops_.lower_bound(LoopLevel()), closedLoops_.end());
    if (!queue_.empty() && canTake()) schedule();
}

bool InputHold::inClosedLoop() const {
    while (!closedLoops_.empty() && *closedLoops_.rbegin() > LoopLevel())
        closedLoops_.erase(std::prev(closedLoops_.end()));
    if (closedLoops_.empty()) return false;
    const int closed = *closedLoops_.rbegin();
    for (const auto& [window, level] : shownAt_)
        if (level + 1 > closed && level + 1 <= LoopLevel()) return false;
    return true;
}

bool InputHold::passesThrough(const QEvent* event) const {
    if (!delivering_) return false;
    return event == delivering_ || (LoopLevel() == deliveryLevel_ && begun_ == deliveryBegun_);
}

bool InputHold::hold(QObject* receiver, QEvent* event, bool key, bool back) {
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
        queueBack(std::move(waiting));
    placeFirst();
    schedule();
    return true;
}

bool InputHold::hand(std::shared_ptr<const sys::WindowSystemInput> input, QObject* target) {
    const Handing was = handing_;
    handing_ = {input, LoopLevel(), begun_};
    const bool handed = input->deliverTo(target);
    handing_ = was;
    return handed;
}

bool InputHold::handedNow(const QEvent* event) const {
    return handing_.input && LoopLevel() == handing_.level && begun_ == handing_.begun &&
           handing_.input->isIt(event);
}

std::deque<Waiting>::iterator InputHold::handedPlace() {
    return placeOf(handing_.input.get());
}

std::deque<Waiting>::iterator InputHold::placeOf(const sys::WindowSystemInput* input) {
    return std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) {
        return input && w.outside && w.outside->input.get() == input;
    });
}

void InputHold::handWindowSystemInput() {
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
        if (!itsWindow) target = follows ? keyTarget(target, waited) : nullptr;
        // Refused, or no window has been given the keyboard within the bound.
        if (!target && (!follows || waited)) {
            queue_.erase(first);
            windowWaitEnds(waited);
            schedule();
            return;
        }
    } else if (windows_) {
        target = keyTarget(target, waited);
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
        // A release whose window has gone ends with it: its press has acted, or was said.
        if (!handed && !input->release) keyReachedNoWindow();
        queue_.erase(still);
    }
    windowWaitEnds(waited);
    schedule();
}

void InputHold::waitForAWindow() {
    if (!windowWait_.isValid()) windowWait_.start();
    if (!windowWaitCeiling_.isValid()) windowWaitCeiling_.start();
    // While the program works at this level, the end of that work asks again.
    if (!canTake() || windowBound_.isActive()) return;
    const qint64 left = std::min(kWindowWaitMs - windowWait_.elapsed(),
                                 kWindowWaitCeilingMs - windowWaitCeiling_.elapsed());
    windowBound_.start(int(std::max<qint64>(left, 0)) + 1);
}

bool InputHold::waitedForAWindow() const {
    if (!canTake()) return false;
    if (waitedOut_) return true;
    return windowWait_.isValid() && (windowWait_.elapsed() >= kWindowWaitMs ||
                                     windowWaitCeiling_.elapsed() >= kWindowWaitCeilingMs);
}

void InputHold::windowWaitEnds(bool waitedOut) {
    windowWait_.invalidate();
    windowBound_.stop();
    // What waits behind input that the bound let go (the key's release, the keys typed after
    // it) waits no more, until a window is on its way again, and never past the ceiling.
    waitedOut_ = waitedOut;
    if (!waitedOut) windowWaitCeiling_.invalidate();
}

void InputHold::queueBack(Waiting waiting) {
    // Input that comes while nothing waits begins a wait of its own.
    if (queue_.empty()) {
        windowWaitCeiling_.invalidate();
        waitedOut_ = false;
        lostSaid_ = false;
    }
    queue_.push_back(std::move(waiting));
}

void InputHold::onItsWay() {
    waitedOut_ = false;
    if (windowWait_.isValid()) windowWait_.restart();
}

void InputHold::workOnItsWay() {
    onItsWay();
    if (windowWaitCeiling_.isValid()) windowWaitCeiling_.restart();
}

QObject* InputHold::keyTarget(QObject* typedInto, bool waited) {
    polling_ = true;
    QObject* target = windows_->keyTarget(typedInto, waited);
    polling_ = false;
    return target;
}

void InputHold::keyReachedNoWindow() {
    // Said once for the keys that wait together (a key's press and its release).
    if (lostSaid_) return;
    lostSaid_ = true;
    qWarning("%s", kKeyReachedNoWindowText);
    if (StatusLineTarget* line = StatusLine())
        line->setStatusWarningText(QString::fromLatin1(kKeyReachedNoWindowText));
}

bool InputHold::windowOnItsWay(const QObject* receiver, QEvent::Type type) {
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

void InputHold::schedule() {
    if (posted_ || queue_.empty()) return;
    posted_ = true;
    QCoreApplication::postEvent(this, new QEvent(releaseType()));
}

void InputHold::releaseNext() {
    posted_ = false;
    if (queue_.empty()) return;
    handWindowSystemInput();
    if (queue_.empty() || queue_.front().outside) return;
    // A modal window's loop that has closed hands back at its pass's end (loopWaits).
    if (!canTake()) return;
    Waiting& front = queue_.front();
    QObject* target = front.receiver.data();
    const bool waited = waitedForAWindow();
    if (front.key && windows_) target = keyTarget(target, waited);
    if (!target && front.key && !waited) {
        // No window has the keyboard yet (one has closed, the next is still opening or
        // has not been given it): the key waits for it, at the head of the queue.
        waitForAWindow();
        return;
    }
    windowWaitEnds(waited);
    Waiting next = std::move(queue_.front());
    queue_.pop_front();
    if (!target && next.key) {
        target = next.receiver.data();
        // A release whose window has gone ends with it: its press has acted, or was said.
        if (!target && next.event->type() != QEvent::KeyRelease) keyReachedNoWindow();
    }
    // A click or a close held for a window that a modal window blocks now is refused, as
    // Qt refuses it: a close of the main window never acts inside a question's loop while
    // the command that asked is still on the stack.
    if (!next.key && windows_ && windows_->blocked(target)) target = nullptr;
    if (target) deliver(target, next.event.get());
    schedule();
}

void InputHold::deliver(QObject* target, QEvent* event) {
    placeFirst();
    QEvent* const wasDelivering = delivering_;
    const int wasLevel = deliveryLevel_;
    const int wasBegun = deliveryBegun_;
    delivering_ = event;
    deliveryLevel_ = LoopLevel();
    deliveryBegun_ = begun_;
    QCoreApplication::sendEvent(target, event);
    delivering_ = wasDelivering;
    deliveryLevel_ = wasLevel;
    deliveryBegun_ = wasBegun;
}

}  // namespace dd::core
