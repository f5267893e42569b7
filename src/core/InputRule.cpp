#include "core/InputRule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <utility>
#include <vector>

#include "core/InputHold.h"

namespace dd::core {

int LoopLevel() {
    return QThread::currentThread()->loopLevel();
}

namespace {

using EventClock = std::chrono::steady_clock;
bool eventsRunning = false;
EventClock::time_point lastEvents{};  // when the last pass of the event loop ended

// One pass: the rule holds the input at the pass's level, and a deferred deletion handled in
// the pass becomes a new one made from the caller's level, which the event loop carries out
// only once the caller has returned.
class PassHold : public QObject {
  public:
    PassHold() : loopLevel_(LoopLevel()) {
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
        if (event->type() != QEvent::DeferredDelete || LoopLevel() != loopLevel_) return false;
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

// Only the window system's events run, and what they leave for later waits for the modal loop.
void ReadWindowSystemInput() {
    if (eventsRunning || !QCoreApplication::instance()) return;
    eventsRunning = true;
    {
        PassHold hold;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
    }
    eventsRunning = false;
}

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
