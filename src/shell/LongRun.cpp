#include "shell/LongRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "controls/FocusChain.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "core/InputRule.h"
#include "core/MGlavni.h"
#include "platform/gui/ModalBlock.h"
#include "platform/gui/X11Keyboard.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {
namespace {

// How long the wait text stands before a run's own texts may replace it.
constexpr int kWaitTextMs = 2000;

// The window whose widget a window-system event reaches first, else the widget itself.
QWidget* widgetOf(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object)) return widget;
    auto* window = qobject_cast<QWindow*>(object);
    if (!window) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

// The windows' side of the rule of the program's input (core::InputWindows).
class Windows : public core::InputWindows {
  public:
    // Where the window system would hand a key typed now: an open menu, else the control with
    // the focus of the modal window or the active window. With no window active (a modal one
    // has just closed, and the window system has not given the focus back yet), the window
    // the key was typed in, else the one that window stood over, where the focus returns,
    // else the main window. That window takes the key once it has been given the keyboard, and
    // the key waits meanwhile.
    QObject* keyTarget(QObject* typedInto, bool waited) const override {
        // The window system's word on who has the keyboard, told to Qt where Qt has lost it.
        QWindow* keyboard = gui::KeyboardWindow();
        if (keyboard && !keyboard->isVisible()) keyboard = nullptr;
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        QWidget* window = QApplication::activeModalWidget();
        if (!window) window = QApplication::activeWindow();
        if (!window || !window->isVisible()) window = widgetOf(typedInto);
        while (window && !(window->isWindow() && window->isVisible()))
            window = window->isWindow() ? window->parentWidget() : window->window();
        if (!window) window = ui::MainWindow();
        if (!window || !window->isVisible()) return nullptr;

        // Where the planner has turned to another program, no window of the program's is
        // given the keyboard: the keys typed ahead act in the window they were typed for now.
        if (window->windowHandle() != keyboard && !waited &&
            !(!keyboard && gui::AnotherProgramHasTheKeyboard())) {
            // Where no window has the keyboard (a display without a window manager, a dialog
            // just closed), the window is asked to take it, as a window manager would give it,
            // while the keys typed go to a window of the program's that has no focus (else a
            // window that has it tells Qt so in a moment, or it is another program's); else
            // the window manager gives it in its own time.
            if (!keyboard && asked_ != window && gui::MayAskForTheKeyboard()) {
                asked_ = window;
                window->activateWindow();
            }
            return nullptr;
        }
        asked_ = nullptr;
        QWidget* focus = window->focusWidget();
        return focus && focus->isVisible() && focus->isEnabled() ? focus : window;
    }

    int loopWindowChange(QObject* receiver, const QEvent* event) const override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !receiver->isWidgetType()) return 0;
        const auto* widget = static_cast<QWidget*>(receiver);
        if (!widget->isWindow() || !widget->isModal()) return 0;
        return type == QEvent::Show ? 1 : -1;
    }

    bool blocked(QObject* receiver) const override {
        return gui::BlockedByModal(gui::WindowOf(receiver));
    }

    // Only the window system hands a key to a window: a key sent to a widget is the program's.
    bool shown(QObject* receiver) const override {
        auto* window = qobject_cast<QWindow*>(receiver);
        return !window || window->isVisible();
    }

  private:
    mutable QPointer<QWidget> asked_;  // the window last asked to take the keyboard
};

// A run may leave the page without the focus: the construction disables the main window while
// it works, which takes the focus from the page's box, and a window of the run that closes
// hands it on where Tab would. The page shown takes it back (SetPageFocus) before the keys that
// waited act, so that they and the next key typed reach its control.
void (*pageFocus)() = nullptr;

void giveThePageItsFocus() {
    if (QApplication::activeModalWidget() || !pageFocus) return;
    pageFocus();
}

class Guard : public core::RunInput {
  public:
    Guard() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) shownBefore_.emplace_back(window);
        core::SetLongRun(this);
    }
    // The wait text has had its say once the run is over and its time is up; what the run
    // wrote after it stays.
    ~Guard() override {
        giveThePageItsFocus();
        core::SetLongRun(nullptr);
        auto* line = dynamic_cast<controls::VoStatusLine*>(core::StatusLine());
        if (line && !line->keepsBack() &&
            line->textBox(0)->Caption().trimmed() == QLatin1String(kWaitForRunText))
            line->setText(QString());
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    int depth = 0;
    bool stopPressed = false;
    bool stopOnEsc = false;
    int stopKey = 0;  // the run's other stop key, a virtual-key code
    std::function<void()> onStop;
    std::vector<QPointer<QWidget>> allowed;

    Verdict judge(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) return close(watched, event);
        switch (core::InputKindOf(event)) {
            case core::InputKind::Key:
                return key(watched, static_cast<QKeyEvent*>(event));
            case core::InputKind::Text:
                return free(target(watched, event)) ? Verdict::Acts : Verdict::Waits;
            case core::InputKind::Button:
                return mouse(watched, static_cast<QMouseEvent*>(event));
            case core::InputKind::Starts:
                return free(target(watched, event)) ? Verdict::Acts : Verdict::Refused;
            case core::InputKind::Moves:
            case core::InputKind::None:
                return Verdict::Acts;
        }
        return Verdict::Acts;
    }

  private:
    // The widget an event of watched is meant for: a window's key goes to the control with
    // its focus, a window's mouse event to the widget under the pointer.
    static QWidget* target(QObject* watched, QEvent* event) {
        QWidget* widget = widgetOf(watched);
        if (!widget || !qobject_cast<QWindow*>(watched)) return widget;
        if (event->isPointerEvent()) {
            const QPoint at = static_cast<QSinglePointEvent*>(event)->position().toPoint();
            if (QWidget* child = widget->childAt(at)) return child;
            return widget;
        }
        QWidget* focus = widget->focusWidget();
        return focus ? focus : widget;
    }

    // Input the run lets act: a window it opened (shown now, not when the run began) and the
    // widgets it named.
    bool free(const QWidget* widget) const {
        if (!widget) return false;
        for (const QPointer<QWidget>& w : allowed)
            if (w && (w == widget || w->isAncestorOf(widget))) return true;
        const QWidget* window = widget->window();
        return window->isVisible() && !shownBefore(window);
    }

    bool shownBefore(const QWidget* window) const {
        for (const QPointer<QWidget>& before : shownBefore_)
            if (before == window) return true;
        return false;
    }

    bool isStopKey(const QKeyEvent* key) const {
        if (key->key() == Qt::Key_Escape) return true;
        return stopKey != 0 && key->modifiers() == Qt::NoModifier &&
               controls::KeyCodeOf(key) == stopKey;
    }

    Verdict key(QObject* watched, QKeyEvent* key) {
        QWidget* widget = target(watched, key);
        if (key->type() == QEvent::KeyRelease && stoppedKeys_.count(key->key())) {
            if (!key->isAutoRepeat()) stoppedKeys_.erase(key->key());
            return Verdict::Stops;
        }
        if (QApplication::activeModalWidget()) return Verdict::Acts;
        // The release of a key that a window of the run took before it closed ends there.
        if (key->type() == QEvent::KeyRelease && widget && !widget->window()->isVisible() &&
            !shownBefore(widget->window()))
            return Verdict::Acts;
        // Esc is noted wherever it is pressed; it stops the run, ahead of the keys that wait,
        // and no window sees it, only where the run stops on it.
        const bool stops = isStopKey(key) && (key->key() != Qt::Key_Escape || stopOnEsc);
        if (isStopKey(key) && key->type() == QEvent::KeyPress) {
            stopPressed = true;
            if (stops) stoppedKeys_.insert(key->key());
            if (stops && onStop) onStop();
        }
        if (stops) return Verdict::Stops;
        return free(widget) ? Verdict::Acts : Verdict::Waits;
    }

    Verdict mouse(QObject* watched, QMouseEvent* mouse) {
        if (mouse->type() == QEvent::MouseButtonRelease) {
            if (!(refusedButtons_ & mouse->button())) return Verdict::Acts;
            refusedButtons_ &= ~mouse->button();
            return Verdict::Refused;
        }
        if (free(target(watched, mouse))) return Verdict::Acts;
        refusedButtons_ |= mouse->button();
        if (mouse->type() == QEvent::MouseButtonPress) showWaitText();
        return Verdict::Refused;
    }

    Verdict close(QObject* watched, QEvent* event) {
        QWidget* widget = widgetOf(watched);
        // A window closes itself or its children as it likes; the planner's close of a
        // window that was there before the run is refused.
        if (!widget || !widget->isWindow() || free(widget)) return Verdict::Acts;
        event->ignore();
        showWaitText();
        return Verdict::Refused;
    }

    // Written as it is, without letting events run: the judge is itself inside an event. It
    // stands long enough to be read, whatever the run writes meanwhile.
    void showWaitText() {
        core::StatusLineTarget* target = core::StatusLine();
        if (auto* line = dynamic_cast<controls::VoStatusLine*>(target))
            line->setStandingWarningText(QString::fromLatin1(kWaitForRunText), kWaitTextMs);
        else if (target)
            target->setStatusWarningText(QString::fromLatin1(kWaitForRunText));
    }

    std::vector<QPointer<QWidget>> shownBefore_;
    std::set<int> stoppedKeys_;
    Qt::MouseButtons refusedButtons_;
};

std::unique_ptr<Guard>& guard() {
    static std::unique_ptr<Guard> running;
    return running;
}

}  // namespace

LongRun::LongRun() {
    if (!QCoreApplication::instance()) return;
    InstallInputWindows();
    if (!guard()) guard() = std::make_unique<Guard>();
    ++guard()->depth;
}

LongRun::~LongRun() {
    if (!guard() || --guard()->depth > 0) return;
    guard().reset();
}

bool LongRun::Active() {
    return guard() != nullptr;
}

bool LongRun::EscPressed() {
    return guard() && guard()->stopPressed;
}

void LongRun::StopOnEsc(bool stops) {
    if (guard()) guard()->stopOnEsc = stops;
}

bool LongRun::StopsOnEsc() {
    return guard() && guard()->stopOnEsc;
}

void LongRun::StopOnKey(int keyCode) {
    if (guard()) guard()->stopKey = keyCode;
}

void LongRun::OnStop(std::function<void()> stop) {
    if (guard()) guard()->onStop = std::move(stop);
}

void LongRun::Allow(QWidget* widget) {
    if (guard() && widget) guard()->allowed.emplace_back(widget);
}

void LongRun::SetPageFocus(void (*give)()) {
    pageFocus = give;
}

void LongRun::InstallInputWindows() {
    static const Windows windows;
    core::SetInputWindows(&windows);
}

}  // namespace dd::shell
