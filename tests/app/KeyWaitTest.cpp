// A key of the window system's that waits for a window to be given the keyboard waits no
// longer than the bound allows: signs of windows on their way that never give one the
// keyboard (here brought about by the rule's own asking where the key goes) do not keep it
// waiting for ever; and a key that reaches no window at all is said on the status line, not
// dropped without a word. On the offscreen platform, the keys handed to Qt as the window
// system hands them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "core/InputRule.h"
#include "core/MGlavni.h"
#include "platform/gui/WindowSystemEvents.h"
#include "shell/LongRun.h"
#include "support/StatusTexts.h"

using namespace dd;

namespace {

// The windows' side of the rule as a window manager that never gives a window the keyboard
// would leave it: no window takes a key until the key has waited its bound, then the field.
// Asked where a key goes, it sets off what looks like a window on its way: a focus event now
// and then, that never comes to a window with the keyboard.
class NoWindowGetsTheKeyboard : public core::InputWindows {
  public:
    QPointer<QWidget> field;  // where a key goes once it has waited; none: nowhere
    bool setsOffSigns = true;
    QWidget signs;  // receives the focus events
    mutable QTimer signing;
    mutable int asked = 0;

    NoWindowGetsTheKeyboard() {
        signing.setTimerType(Qt::PreciseTimer);
        signing.callOnTimeout([this] {
            QFocusEvent in(QEvent::FocusIn);
            QCoreApplication::sendEvent(&signs, &in);
        });
    }
    QObject* keyTarget(QObject*, bool waited) const override {
        ++asked;
        if (waited) return field.data();
        if (setsOffSigns && !signing.isActive()) signing.start(300);
        return nullptr;
    }
    int loopWindowChange(QObject*, const QEvent*) const override { return 0; }
    bool blocked(QObject*) const override { return false; }
    bool shown(QObject* receiver) const override {
        auto* window = qobject_cast<QWindow*>(receiver);
        return !window || window->isVisible();
    }
};

class KeyWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool installed = gui::InstallWindowSystemInput(core::HoldWindowSystemInput);
        ASSERT_TRUE(installed);
        core::SetInputWindows(&windows);
        core::SetStatusLine(&status);
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        windows.signing.stop();
        core::SetStatusLine(nullptr);
        shell::LongRun::InstallInputWindows();
    }

    // The letter x as the window system hands it to Qt, for to.
    void typeX(QWindow* to) {
        ++time_;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            gui::QueueWindowSystemKey(to, time_, type, Qt::Key_X, Qt::NoModifier, 53,
                                      QStringLiteral("x"));
    }

    NoWindowGetsTheKeyboard windows;
    test::StatusTexts status;
    QWidget window;
    QLineEdit* edit = nullptr;
    ulong time_ = 0;
};

// A key typed into the window while a dialog blocks it waits; the dialog closes and no window
// is given the keyboard, while signs of a window on its way keep coming, each set off by the
// rule's asking: the key acts in the field once the ceiling has passed, and the program is
// idle after it.
TEST_F(KeyWaitTest, SignsThatTheRulesOwnAskingSetsOffEndTheWaitAtTheCeiling) {
    windows.field = edit;
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    typeX(window.windowHandle());
    QCoreApplication::processEvents();
    ASSERT_TRUE(core::InputWaiting());
    dialog.hide();

    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !core::InputWaiting(); }, core::kWindowWaitCeilingMs + 4000))
        << "signs set off by the rule itself kept the key waiting";
    EXPECT_GE(waited.elapsed(), core::kWindowWaitMs);
    EXPECT_EQ(edit->text(), "x");
    EXPECT_TRUE(status.texts.isEmpty()) << status.texts.join('\n').toStdString();
    windows.signing.stop();
    const int asked = windows.asked;
    QTest::qWait(300);
    EXPECT_EQ(windows.asked, asked) << "the rule still asks with nothing waiting";
}

// A key for a window that is hidden before the program reads it, while no window has the
// keyboard: it waits its bound, finds no window, and the status line says so.
TEST_F(KeyWaitTest, AKeyThatReachesNoWindowIsSaidOnTheStatusLine) {
    windows.field = nullptr;
    windows.setsOffSigns = false;
    typeX(window.windowHandle());
    window.hide();
    QCoreApplication::processEvents();
    ASSERT_TRUE(core::InputWaiting());
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !core::InputWaiting(); }, core::kWindowWaitCeilingMs + 4000));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(status.texts, QStringList{QString::fromLatin1(core::kKeyReachedNoWindowText)});
}

// A key's release alone (its press acted before its window went) that finds no window ends
// with it, unsaid: no key was lost.
TEST_F(KeyWaitTest, AReleaseWhoseWindowHasGoneEndsUnsaid) {
    windows.field = nullptr;
    windows.setsOffSigns = false;
    gui::QueueWindowSystemKey(window.windowHandle(), ++time_, QEvent::KeyRelease, Qt::Key_X,
                              Qt::NoModifier, 53, QStringLiteral("x"));
    window.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !core::InputWaiting(); }, core::kWindowWaitCeilingMs + 4000));
    EXPECT_TRUE(status.texts.isEmpty()) << status.texts.join('\n').toStdString();
}

}  // namespace
