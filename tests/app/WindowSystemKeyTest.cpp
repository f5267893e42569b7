// The keys that the window system hands the program's rule of its input, as the X11 side
// hands it the keys Qt would drop: they wait in the one queue with every other key, each in its
// place, are sent again when their turn comes and act where the focus is then. A stand-in
// for the window system sends them back as Qt's key events, as the X server does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "core/InputRule.h"
#include "platform/gui/ModalBlock.h"
#include "platform/gui/WindowSystemKey.h"
#include "shell/LongRun.h"

using namespace dd;

namespace {

// The window system's side: each key it hands the rule has a mark of its own; sent again, it
// comes back a moment later, is offered to the rule once more and, taken, reaches the window
// as Qt's key event. refused: how many times it comes back to a window that does not take it
// yet (the window with the keyboard is blocked), and waits again.
class WindowSystem {
  public:
    bool hand(char letter, gui::KeyTaken taken, int refused = 0) {
        const bool pressKept = hand(letter, true, taken, refused);
        const bool releaseKept = hand(letter, false, taken, 0);
        return pressKept && releaseKept;
    }
    bool canSend = true;           // whether the window the rule names can take a key now
    QObject* typedInto = nullptr;  // the window the keys are typed in

  private:
    bool hand(char letter, bool press, gui::KeyTaken taken, int refused) {
        const quint32 mark = ++marks_;
        gui::WindowSystemKey key;
        key.scanCode = mark;
        key.time = mark;
        key.press = press;
        key.typedInto = typedInto;
        key.isIt = gui::KeyEventOf(mark, mark, press);
        auto refusals = std::make_shared<int>(refused);
        key.sendTo = [this, key, letter, refusals](QObject* target) {
            QPointer<QWindow> window = gui::WindowOf(target);
            if (!canSend || !window) return false;
            QTimer::singleShot(1, [this, key, letter, refusals, window] {
                if (*refusals > 0) {
                    --*refusals;
                    EXPECT_TRUE(core::HoldWindowSystemKey(key, gui::KeyTaken::Dropped));
                    return;
                }
                if (core::HoldWindowSystemKey(key, gui::KeyTaken::Yes) || !window) return;
                const auto type = key.press ? QEvent::KeyPress : QEvent::KeyRelease;
                QKeyEvent event(type, Qt::Key_A + (letter - 'a'), Qt::NoModifier, key.scanCode, 0,
                                0, QString(QChar(letter)));
                event.setTimestamp(key.time);
                QCoreApplication::sendEvent(window, &event);
            });
            return true;
        };
        return core::HoldWindowSystemKey(key, taken);
    }
    quint32 marks_ = 0;
};

class WindowSystemKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::LongRun::InstallInputWindows();
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        system.typedInto = window.windowHandle();
    }
    static bool settled() {
        return QTest::qWaitFor([] { return !core::InputWaiting(); }, 5000);
    }

    QWidget window;
    QLineEdit* edit = nullptr;
    WindowSystem system;
};

// A key the window system kept from Qt waits in its place: the key typed after it, which Qt
// handed on, waits behind it, and so does the next of the window system's, even one Qt would
// take. The first comes back once to a window that does not take it yet, and waits again,
// still first.
TEST_F(WindowSystemKeyTest, KeysOfTheWindowSystemKeepTheirPlaceAmongTheOthers) {
    EXPECT_TRUE(system.hand('a', gui::KeyTaken::Dropped, 1));
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_TRUE(system.hand('c', gui::KeyTaken::Yes)) << "a key of the window system's waits";
    EXPECT_TRUE(edit->text().isEmpty());
    ASSERT_TRUE(settled());
    EXPECT_EQ(edit->text(), "abc");
    // With nothing waiting, Qt takes the window system's key at once.
    EXPECT_FALSE(system.hand('d', gui::KeyTaken::Yes));
}

// A dialog that closes itself (Qt hands its window the close as the window system's) closes
// at once, though a key of the window system's waits for a window to take it; the key then
// acts where the focus is.
TEST_F(WindowSystemKeyTest, ADialogClosesItselfWhileAKeyWaitsForAWindow) {
    QDialog dialog(&window);
    bool accepted = false;
    // Once the dialog's own loop runs.
    QTimer::singleShot(100, &dialog, [&] {
        system.canSend = false;
        EXPECT_TRUE(system.hand('x', gui::KeyTaken::NotYet));
        dialog.accept();
    });
    QTimer::singleShot(3000, &dialog, [&] { dialog.reject(); });
    accepted = dialog.exec() == QDialog::Accepted;
    EXPECT_TRUE(accepted) << "the dialog's own close waited behind the key";
    system.canSend = true;
    ASSERT_TRUE(settled());
    EXPECT_EQ(edit->text(), "x");
}

}  // namespace
