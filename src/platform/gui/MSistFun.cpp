/*
 * Maps desktop services the program expects in Windows terms (virtual keys, twips, system colour
 * numbers, folder numbers) onto Qt. Most functions act at once on the widget they are given. Three
 * pieces of state outlive a call, each in a function-local static: the beep observer, the one
 * floating drop-down list, and the list of wheel-hooked windows in the order they were hooked. A
 * wheel turn runs from the hooked window through its WheelHook filter to the MouseWheelTarget, and
 * then on to the window itself.
 */
#include "platform/gui/MSistFun.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>
#include <vector>

#include "platform/gui/Twips.h"

namespace dd::gui {
namespace {

struct KeyPair {
    int vk;
    int qt;
};

// Searched in both directions, so one entry serves both conversions. Function keys, letters and
// digits are converted by range instead.
constexpr KeyPair kKeys[] = {
    {kVkBack, Qt::Key_Backspace}, {kVkTab, Qt::Key_Tab},         {kVkReturn, Qt::Key_Return},
    {kVkShift, Qt::Key_Shift},    {kVkControl, Qt::Key_Control}, {kVkMenu, Qt::Key_Alt},
    {kVkEscape, Qt::Key_Escape},  {kVkSpace, Qt::Key_Space},     {kVkPrior, Qt::Key_PageUp},
    {kVkNext, Qt::Key_PageDown},  {kVkEnd, Qt::Key_End},         {kVkHome, Qt::Key_Home},
    {kVkLeft, Qt::Key_Left},      {kVkUp, Qt::Key_Up},           {kVkRight, Qt::Key_Right},
    {kVkDown, Qt::Key_Down},      {kVkInsert, Qt::Key_Insert},   {kVkDelete, Qt::Key_Delete},
};

std::function<void(int)>& beepObserver() {
    static std::function<void(int)> observer;
    return observer;
}

struct DropDownState {
    // Both pointers turn null by themselves when their widget is destroyed; attached does not, and
    // stays true until DetachDropDown.
    QPointer<QWidget> list, owner;
    bool attached = false;
};

DropDownState& dropDown() {
    static DropDownState s;
    return s;
}

// The per-window hook: an event filter owned by the hooked window.
class WheelHook : public QObject {
  public:
    WheelHook(QWidget* form, MouseWheelTarget* target) : QObject(form), target_(target) {
        // hookOf finds the filter by this name, so the two strings must match.
        setObjectName("dd_wheel_hook");
        form->installEventFilter(this);
    }
    void setTarget(MouseWheelTarget* t) { target_ = t; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A null target keeps the hook in place but forwards nothing.
        if (event->type() != QEvent::Wheel || watched != parent() || !target_) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        int keys = wheelKeys(wheel);
        int delta = wheel->angleDelta().y();
        const QPoint pos = wheel->globalPosition().toPoint();
        int x = pos.x(), y = pos.y();
        // The receiver gets references to local copies, so what it changes in them does not reach
        // the event.
        target_->MouseWheel(keys, delta, x, y);
        return false;  // the window's own handling still runs
    }

  private:
    // Adds up the flags: the left button held with Ctrl gives 1 | 8 = 9.
    static int wheelKeys(const QWheelEvent* e) {
        int keys = 0;
        if (e->buttons() & Qt::LeftButton) keys |= 1;
        if (e->buttons() & Qt::RightButton) keys |= 2;
        if (e->modifiers() & Qt::ShiftModifier) keys |= 4;
        if (e->modifiers() & Qt::ControlModifier) keys |= 8;
        if (e->buttons() & Qt::MiddleButton) keys |= 16;
        return keys;
    }
    // Not owned: the receiver must stay alive until it is replaced or the window is unhooked.
    MouseWheelTarget* target_;
};

// The last entry is the window hooked most recently, which UnhookMouseWheel takes when it gets no
// form.
std::vector<QPointer<QWidget>>& hookedWindows() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// Only direct children are searched, so the hook of a page nested inside form is not taken for
// form's own.
WheelHook* hookOf(const QWidget* form) {
    if (!form) return nullptr;
    return form->findChild<WheelHook*>("dd_wheel_hook", Qt::FindDirectChildrenOnly);
}

// Qt hides a visible window when its flags change, so its visibility is read first and restored
// afterwards.
void setFlag(QWidget* form, Qt::WindowType flag, bool on) {
    if (!form) return;
    const bool visible = form->isVisible();
    form->setWindowFlag(flag, on);
    if (visible) form->show();
}

}  // namespace

int VirtualKeyFromQt(int qtKey) {
    // Both ranges run without gaps, so the offset carries over: F5 becomes 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVkF1 + (qtKey - Qt::Key_F1);
    // The keypad's Enter shares the code of Return, so converting back gives Key_Return.
    if (qtKey == Qt::Key_Enter) return kVkReturn;
    // For capital letters and digits Qt's numbers and the virtual-key codes are both the ASCII
    // codes.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

int QtKeyFromVirtualKey(int vk) {
    if (vk >= kVkF1 && vk < kVkF1 + 24) return Qt::Key_F1 + (vk - kVkF1);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.qt;
    return 0;
}

// A code without a Qt key is still delivered, as key 0.
int SendKeyToWindow(QWidget* target, int keyCode, bool post) {
    if (!target) return 0;
    const int key = QtKeyFromVirtualKey(keyCode);
    if (post) {
        // The event queue takes ownership of a posted event, so it must be on the heap; the sent
        // one below can live on the stack.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        // How the key will be handled is not known yet, so a posted press counts as 1.
        return 1;
    }
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // Events start out accepted. Clearing that first means 1 is returned only when a handler
    // accepts the key explicitly.
    event.setAccepted(false);
    const bool handled = QCoreApplication::sendEvent(target, &event);
    return handled && event.isAccepted() ? 1 : 0;
}

void RedrawWindowNow(QWidget* window) {
    // update() schedules a paint for the event loop; several calls before it runs merge into one.
    if (window) window->update();
}

void TrimSystemMenu(QWidget* form) {
    if (!form) return;
    const bool visible = form->isVisible();
    form->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    if (visible) form->show();
}

void RemoveMaximizeBox(QWidget* form) {
    setFlag(form, Qt::WindowMaximizeButtonHint, false);
}

// Off pins the minimum and maximum to the present size. On lifts both limits, including any
// minimum the form had before.
void SetSizable(QWidget* form, bool on) {
    if (!form) return;
    if (on) {
        form->setMinimumSize(0, 0);
        form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        form->setFixedSize(form->size());
    }
}

void SetSystemMenu(QWidget* form, bool on) {
    if (!form) return;
    const bool visible = form->isVisible();
    // Without this hint Qt may add its default title-bar buttons, and switching the two below off
    // would not hold. It stays set when the menu is switched back on.
    form->setWindowFlag(Qt::CustomizeWindowHint, true);
    form->setWindowFlag(Qt::WindowSystemMenuHint, on);
    form->setWindowFlag(Qt::WindowCloseButtonHint, on);
    if (visible) form->show();
}

void DrawStockIcon(QPainter& painter, int iconNumber, int xTwips, int yTwips) {
    QStyle::StandardPixmap which;
    switch (iconNumber) {
        case 1:
            which = QStyle::SP_MessageBoxCritical;
            break;
        case 2:
            which = QStyle::SP_MessageBoxInformation;
            break;
        case 3:
            which = QStyle::SP_MessageBoxWarning;
            break;
        case 4:
            which = QStyle::SP_MessageBoxQuestion;
            break;
        default:
            // An unknown number draws nothing.
            return;
    }
    const QIcon icon = QApplication::style()->standardIcon(which);
    // Only the position is in twips; the size is in pixels.
    icon.paint(&painter, twipsToPixels(xTwips), twipsToPixels(yTwips), 32, 32);
}

void GetWindowPosTwips(const QWidget* window, int& left, int& top) {
    if (!window) return;
    // This is the corner of the window's contents, not of its frame. With a null window left and
    // top keep their values.
    const QPoint p = window->mapToGlobal(QPoint(0, 0));
    left = pixelsToTwips(p.x());
    top = pixelsToTwips(p.y());
}

void PlayBeep(int type) {
    if (beepObserver()) beepObserver()(type);
    QApplication::beep();
}

// Hands back the observer it replaces, so a caller can put that one in again afterwards.
std::function<void(int)> setBeepObserver(std::function<void(int)> observer) {
    std::function<void(int)> previous = std::move(beepObserver());
    beepObserver() = std::move(observer);
    return previous;
}

QColor ResolveColour(std::uint32_t colour) {
    // With the top bit clear, red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
    if (!(colour & 0x80000000u))
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QPalette palette = QApplication::palette();
    // The system colour's number is in the low 24 bits: 0x8000000F is 15, the button face. Numbers
    // not listed get the window colour.
    switch (colour & 0xFFFFFF) {
        case 0:
            return palette.color(QPalette::Mid);  // scroll bar
        case 1:
            return palette.color(QPalette::Window);  // desktop
        case 4:
            return palette.color(QPalette::Window);  // menu
        case 5:
            return palette.color(QPalette::Base);  // window
        case 6:
            return palette.color(QPalette::Shadow);  // window frame
        case 7:
            return palette.color(QPalette::WindowText);  // menu text
        case 8:
            return palette.color(QPalette::WindowText);  // window text
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 15:
            return palette.color(QPalette::Button);  // button face
        case 16:
            return palette.color(QPalette::Dark);  // button shadow
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
        case 18:
            return palette.color(QPalette::ButtonText);
        case 20:
            return palette.color(QPalette::Light);  // button highlight
        case 21:
            return palette.color(QPalette::Shadow);  // 3D dark shadow
        case 22:
            return palette.color(QPalette::Midlight);  // 3D light
        case 23:
            return palette.color(QPalette::ToolTipText);
        case 24:
            return palette.color(QPalette::ToolTipBase);
        default:
            return palette.color(QPalette::Window);
    }
}

int DropDownLeft(int left, int width, int screenWidth) {
    // A list 200 wide at 1800 on a screen of 1920 ends at 2000, which is 84 past 1916, so it moves
    // to 1716.
    const int excess = left + width - (screenWidth - 4);
    return excess > 0 ? left - excess : left;
}

void AttachDropDown(QWidget* list, QWidget* owner) {
    DropDownState& s = dropDown();
    if (s.attached || !list) return;
    // The screen place must be taken before the list is hidden and reparented, since its position
    // is then no longer relative to the old parent.
    const QRect r(list->mapToGlobal(QPoint(0, 0)), list->size());
    QScreen* screen = list->screen() ? list->screen() : QGuiApplication::primaryScreen();
    // With no screen known, this width makes the excess exactly 0, so the list stays put: left 100
    // and width 50 give right 149, and 154 - 4 = 150.
    const int screenWidth = screen ? screen->geometry().width() : r.right() + 5;
    list->hide();
    // A tool window of the owner's window, not a free one: a modal dialog blocks the input of
    // every window that is not its own, and the list of its combo must still take a click.
    list->setParent(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint);
    // Keeps the activation where it was, so the list does not take the keyboard from the window
    // below it.
    list->setAttribute(Qt::WA_ShowWithoutActivating);
    list->move(DropDownLeft(r.left(), r.width(), screenWidth), r.top());
    list->show();
    s.list = list;
    s.owner = owner;
    s.attached = true;
}

void DetachDropDown() {
    DropDownState& s = dropDown();
    if (!s.attached) return;
    // Reparenting leaves the list hidden, so placing and showing it again is up to the caller. If
    // the list was destroyed while floating, only the flag is cleared.
    if (s.list) s.list->setParent(s.owner, Qt::Widget);
    s.attached = false;
}

bool DropDownAttached() {
    return dropDown().attached;
}

void HookMouseWheel(QWidget* form, MouseWheelTarget* target) {
    if (!form) return;
    // An existing hook is given the new receiver instead of a second filter being added, which
    // would forward each turn twice.
    if (WheelHook* hook = hookOf(form)) {
        hook->setTarget(target);
    } else {
        new WheelHook(form, target);
    }
    auto& windows = hookedWindows();
    // Taking form out before adding it again keeps it in the list once and moves it to the end, as
    // the window hooked last. Destroyed windows are dropped along the way.
    std::erase_if(windows, [form](const QPointer<QWidget>& w) { return !w || w == form; });
    windows.push_back(form);
}

void UnhookMouseWheel(QWidget* form) {
    auto& windows = hookedWindows();
    // Destroyed windows go first, so that the last entry is a living one when no form is given.
    std::erase_if(windows, [](const QPointer<QWidget>& w) { return !w; });
    if (!form) {
        if (windows.empty()) return;
        form = windows.back();
    }
    // Deleting the hook also takes it off the form's event filters. For a form that was never
    // hooked the pointer is null and nothing happens.
    delete hookOf(form);
    std::erase_if(windows, [form](const QPointer<QWidget>& w) { return w == form; });
}

bool IsMouseWheelHooked(const QWidget* form) {
    return hookOf(form) != nullptr;
}

QString SpecialFolder(int n) {
    QStandardPaths::StandardLocation location;
    switch (n) {
        case 0:
            location = QStandardPaths::DesktopLocation;
            break;
        case 1:
            return QString();  // the Internet folder has no place on this platform
        case 2:
            location = QStandardPaths::DocumentsLocation;
            break;
        case 3:
            location = QStandardPaths::ApplicationsLocation;
            break;
        case 4:
            return QString();  // nor the cookies folder
        default:
            location = QStandardPaths::DesktopLocation;
            break;
    }
    // The path is not checked for existence and may be empty. The loop below strips trailing
    // slashes but stops at one character, so the root "/" survives.
    QString path = QStandardPaths::writableLocation(location);
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return QDir::toNativeSeparators(path);
}

}  // namespace dd::gui
