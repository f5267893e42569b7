#include "shell/LongRun.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QWindow>
#include <memory>
#include <set>
#include <vector>

#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "core/MGlavni.h"

namespace dd::shell {
namespace {

// How long the wait text stands before a run's own texts may replace it.
constexpr int kWaitTextMs = 2000;

bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

class Guard : public QObject {
  public:
    Guard() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) shownBefore_.emplace_back(window);
        qApp->installEventFilter(this);
    }
    // The wait text has had its say once the run is over; what the run wrote after it stays.
    ~Guard() override {
        qApp->removeEventFilter(this);
        auto* line = dynamic_cast<controls::VoStatusLine*>(core::StatusLine());
        if (line && line->textBox(0)->Caption().trimmed() == QLatin1String(kWaitForRunText))
            line->setText(QString());
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    int depth = 0;
    bool esc = false;
    bool stopOnEsc = false;
    std::vector<QPointer<QWidget>> allowed;
    QElapsedTimer waitShown;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return key(watched, static_cast<QKeyEvent*>(event));
            case QEvent::Shortcut:
                return !free(shortcutOwner(watched));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                return mouse(watched, static_cast<QMouseEvent*>(event));
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                return !free(target(watched, event));
            case QEvent::Close:
                return close(watched, event);
            default:
                return false;
        }
    }

  private:
    // The widget an event of watched is meant for: a window's event goes to the widget under
    // the pointer (a mouse event) or to the window's own widget.
    static QWidget* target(QObject* watched, QEvent* event) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) return widget;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window) return nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != window) continue;
            if (event->isPointerEvent()) {
                const QPoint at = static_cast<QSinglePointEvent*>(event)->position().toPoint();
                if (QWidget* child = top->childAt(at)) return child;
            }
            return top;
        }
        return nullptr;
    }

    static QWidget* shortcutOwner(QObject* watched) {
        if (auto* shortcut = qobject_cast<QShortcut*>(watched))
            return qobject_cast<QWidget*>(shortcut->parent());
        if (auto* action = qobject_cast<QAction*>(watched)) {
            for (QObject* object : action->associatedObjects())
                if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isVisible())
                    return widget;
            return nullptr;
        }
        return qobject_cast<QWidget*>(watched);
    }

    // Input the run lets act: a window it opened (shown now, not when the run began) and the
    // widgets it named.
    bool free(const QWidget* widget) const {
        if (!widget) return false;
        for (const QPointer<QWidget>& w : allowed)
            if (w && (w == widget || w->isAncestorOf(widget))) return true;
        const QWidget* window = widget->window();
        if (!window->isVisible()) return false;
        for (const QPointer<QWidget>& before : shownBefore_)
            if (before == window) return false;
        return true;
    }

    bool key(QObject* watched, QKeyEvent* key) {
        QWidget* widget = target(watched, key);
        if (!widget && !qobject_cast<QWindow*>(watched)) return false;
        if (key->key() == Qt::Key_Escape) {
            if (key->type() != QEvent::KeyPress || free(widget) ||
                QApplication::activeModalWidget())
                return false;
            esc = true;
            return stopOnEsc;
        }
        if (key->type() == QEvent::KeyRelease) {
            if (!swallowedKeys_.count(key->key())) return false;
            if (!key->isAutoRepeat()) swallowedKeys_.erase(key->key());
            return true;
        }
        if (free(widget)) return false;
        // Taken here, a ShortcutOverride keeps every shortcut (the menu bar's Alt letters
        // too) from acting on the key.
        key->accept();
        if (key->type() == QEvent::KeyPress) {
            swallowedKeys_.insert(key->key());
            if (!isModifier(key->key())) showWaitText();
        }
        return true;
    }

    bool mouse(QObject* watched, QMouseEvent* mouse) {
        if (mouse->type() == QEvent::MouseButtonRelease) {
            if (!(swallowedButtons_ & mouse->button())) return false;
            swallowedButtons_ &= ~mouse->button();
            return true;
        }
        if (free(target(watched, mouse))) return false;
        swallowedButtons_ |= mouse->button();
        if (mouse->type() == QEvent::MouseButtonPress) showWaitText();
        return true;
    }

    bool close(QObject* watched, QEvent* event) {
        QWidget* widget = target(watched, event);
        // A window closes itself or its children as it likes; the planner's close of a
        // window that was there before the run waits.
        if (!widget || !widget->isWindow() || free(widget)) return false;
        event->ignore();
        showWaitText();
        return true;
    }

    // Written as it is, without letting events run: the filter is itself inside an event.
    void showWaitText() {
        if (core::StatusLineTarget* line = core::StatusLine())
            line->setStatusWarningText(QString::fromLatin1(kWaitForRunText));
        waitShown.start();
    }

    std::vector<QPointer<QWidget>> shownBefore_;
    std::set<int> swallowedKeys_;
    Qt::MouseButtons swallowedButtons_;
};

std::unique_ptr<Guard>& guard() {
    static std::unique_ptr<Guard> running;
    return running;
}

}  // namespace

LongRun::LongRun() {
    if (!QCoreApplication::instance()) return;
    if (!guard()) guard() = std::make_unique<Guard>();
    ++guard()->depth;
    core::SetLongRunOn(true);
}

LongRun::~LongRun() {
    if (!guard() || --guard()->depth > 0) return;
    guard().reset();
    core::SetLongRunOn(false);
}

bool LongRun::Active() {
    return guard() != nullptr;
}

bool LongRun::EscPressed() {
    return guard() && guard()->esc;
}

void LongRun::StopOnEsc() {
    if (guard()) guard()->stopOnEsc = true;
}

bool LongRun::StopsOnEsc() {
    return guard() && guard()->stopOnEsc;
}

void LongRun::Allow(QWidget* widget) {
    if (guard() && widget) guard()->allowed.emplace_back(widget);
}

bool LongRun::WaitTextShowing() {
    return guard() && guard()->waitShown.isValid() && guard()->waitShown.elapsed() < kWaitTextMs;
}

}  // namespace dd::shell
