#pragma once
// A fast typist's keys, typed ahead: every key is posted at once, with no event processed
// between them, and when its turn comes (one key a turn of the event loop) it reaches the
// program as the window system hands it a key: to the window that has the keyboard then (a modal
// window shown, else the window with the focus, else the main window), whose open menu or focused
// control takes it. What the program does with a key it cannot take yet is the program's own
// affair.
//
//   test::Typist typist(window.get());
//   typist.menu(Qt::Key_E, Qt::Key_E);   // Alt+E, E
//   typist.type(Qt::Key_F5);
//   typist.text("jj4");
//   ASSERT_TRUE(typist.waitDone(60000));

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "core/MGlavni.h"

namespace dd::test {

class Typist : public QObject {
  public:
    explicit Typist(QWidget* mainWindow) : main_(mainWindow) {}

    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ++waiting_;
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    }
    // Letters (typed lower case), digits and the full stop, as a US keyboard types them.
    void text(const QString& keys) {
        for (const QChar c : keys) {
            if (c == QLatin1Char('.'))
                type(Qt::Key_Period);
            else
                type(Qt::Key(c.toUpper().unicode()));
        }
    }
    // Alt and a menu's letter, then the item's letter.
    void menu(Qt::Key menuLetter, Qt::Key item) {
        type(menuLetter, Qt::AltModifier);
        type(item);
    }
    bool done() const { return waiting_ == 0; }
    // Waits until every key was typed and the program holds none of them back.
    bool waitDone(int ms) {
        QElapsedTimer clock;
        clock.start();
        while ((!done() || core::InputWaiting()) && clock.elapsed() < ms) QTest::qWait(10);
        QTest::qWait(50);
        return done() && !core::InputWaiting();
    }
    // Called after each key has been typed.
    std::function<void()> afterKey;

  protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::event(e);
        const auto* key = static_cast<QKeyEvent*>(e);
        // One key a turn of the event loop, as keys typed some milliseconds apart arrive:
        // what the program left for the loop's next turn (a timer of no interval) runs
        // between them. A key whose turn has not come goes behind the others, in order.
        if (turnTaken_) {
            QCoreApplication::postEvent(
                this, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers()));
            return true;
        }
        turnTaken_ = true;
        QTimer::singleShot(0, this, [this] { turnTaken_ = false; });
        --waiting_;
        QWindow* window = keyboardWindow();
        if (window) QTest::keyClick(window, Qt::Key(key->key()), key->modifiers());
        if (afterKey) afterKey();
        return true;
    }

  private:
    QWindow* keyboardWindow() const {
        // This platform has no window manager to give the main window back its activation
        // once a menu or a modal window has closed; the typist does it.
        QWidget* active = QApplication::activeWindow();
        if (!active || !active->isVisible()) QApplication::setActiveWindow(main_);
        if (QWindow* modal = QGuiApplication::modalWindow()) return modal;
        if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
        if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
            return focus;
        return main_->windowHandle();
    }

    QWidget* main_;
    int waiting_ = 0;
    bool turnTaken_ = false;
};

}  // namespace dd::test
