#include "shell/KeyDispatch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/KeyBeforeBar.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "shell/Navigation.h"

namespace dd::shell {

namespace {

// A key that one of the bar's keys answers to (F12 Save and the like).
bool IsBarKey(int keyCode, int shift) {
    const controls::VoComndBar* bar = controls::CommandBar();
    if (!bar) return false;
    for (int p = 0; p < bar->KeyCount(); ++p)
        if (controls::IsCommandKey(keyCode, shift, bar->KeyId(p))) return true;
    return false;
}

}  // namespace

void HandleFormKeyDown(int& keyCode, int shift, int& lastShift) {
    if (gui::DropDownAttached()) {
        auto* owner = dynamic_cast<controls::DropDownOwner*>(controls::ActiveControl());
        if (keyCode == gui::kVkReturn || keyCode == gui::kVkEscape) {
            int key = keyCode;
            keyCode = 0;
            if (owner) owner->ProcessKeyDown(key, shift);
            return;
        }
        // A key of the bar is the window's, list or not: the list takes its row first, so
        // that Save stores what the field shows.
        if (!owner || !IsBarKey(keyCode, shift)) return;
        owner->AcceptDropDown();
        if (gui::DropDownAttached()) return;
    }
    if (controls::HandleFormEnterKey(keyCode, shift, controls::ActiveControl())) return;
    if ((lastShift & 2) && CheckTabSelect(keyCode, lastShift)) return;
    lastShift = shift;
    if (TakenBeforeBar(keyCode, shift, QApplication::focusWidget())) return;
    if (controls::VoComndBar* bar = controls::CommandBar()) bar->ProcessKey(keyCode, shift);
}

bool TakenBeforeBar(int& keyCode, int shift, QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        auto* control = dynamic_cast<controls::KeyBeforeBar*>(w);
        if (!control) continue;
        if (!control->TakeKeyBeforeBar(keyCode, shift, focus)) return false;
        keyCode = 0;
        return true;
    }
    return false;
}

int DigitKeyOf(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    // Under X11 and Wayland the scan code is the key's place whatever the layout: the row
    // of digits runs from 10 ("1") to 19 ("0").
    const QString platform = QGuiApplication::platformName();
    if (platform == "xcb" || platform.startsWith("wayland")) {
        const quint32 scan = event->nativeScanCode();
        if (scan >= 10 && scan <= 19) return Qt::Key_0 + int((scan - 9) % 10);
    }
    // Elsewhere the symbols above the digits on the US layout.
    static const QString shifted = ")!@#$%^&*(";
    if (key < 0x20 || key > 0x7e) return 0;
    const int index = shifted.indexOf(QChar(key));
    return index < 0 ? 0 : Qt::Key_0 + index;
}

KeyPreview::KeyPreview(QWidget* page) : QObject(page), page_(page) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

namespace {

// Runs the page's key handling for a key event: a failure of the page's answer (a record
// that cannot be stored, a field that cannot be read) is reported here and never leaves the
// event handler. True when the key was consumed.
bool dispatchKey(int& keyCode, int shift, int& lastShift) {
    try {
        HandleFormKeyDown(keyCode, shift, lastShift);
    } catch (const std::exception& error) {
        core::ReportError(error, QString());
        keyCode = 0;
    }
    return keyCode == 0;
}

}  // namespace

void KeyPreview::MouseWheel(int delta) {
    int keyCode = delta > 0 ? gui::kVkPrior : gui::kVkNext;
    // Ctrl held while the wheel turns goes to the first or the last record.
    dispatchKey(keyCode, lastShift_, lastShift_);
}

bool KeyPreview::restsOnHolder(const QWidget* focus) const {
    if (!focus) return false;
    if (focus == holder_) return true;
    const auto* grid = qobject_cast<const controls::VoDataGrid*>(focus->parentWidget());
    return grid && grid->Past() == focus;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!page_ || !widget) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus && widget == page_->window() && page_->isVisible()) {
        // Nothing has the focus (a window disabled for a long operation loses it), so the
        // window receives the keys: the page shown in it takes them, and a click no longer
        // has to find a field first.
    } else {
        if (widget != page_ && !page_->isAncestorOf(widget)) return false;
        // A key that no widget took travels up to the parents; the page sees it once, at
        // the widget it was meant for.
        if (focus ? widget != focus : widget != page_) return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const int shift = controls::ShiftMaskOf(key->modifiers().toInt());
    if (type == QEvent::KeyRelease) {
        lastShift_ = shift;
        return false;
    }
    int keyCode = controls::KeyCodeOf(key);
    // Ctrl+Shift+digit chooses a sub tab; Shift makes the digit key report its symbol.
    if (keyCode == 0 && (shift & 2)) keyCode = DigitKeyOf(key);
    if (keyCode == 0) return false;
    if ((keyCode == gui::kVkUp || keyCode == gui::kVkDown) && (shift & ~1) == 0 &&
        restsOnHolder(focus))
        keyCode = keyCode == gui::kVkUp ? gui::kVkPrior : gui::kVkNext;
    if (keyDownObserver_) keyDownObserver_(keyCode, shift);
    return dispatchKey(keyCode, shift, lastShift_);
}

}  // namespace dd::shell
