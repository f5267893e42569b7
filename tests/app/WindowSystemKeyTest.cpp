// The keys and closes that the window system hands Qt go first to the program's rule of its
// input, through the hook in front of Qt's own processing: those Qt would drop (their window
// blocked by a modal one) wait in the one queue with every other key, each in its place, and
// act where the focus is when their turn comes; a window system's close keeps its place among
// them; a window the program closes itself closes at once. The keys are handed to Qt as the
// window system hands them (queued, then processed by the event loop), on the offscreen
// platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "core/InputRule.h"
#include "platform/gui/WindowSystemEvents.h"
#include "shell/LongRun.h"

using namespace dd;

namespace {

// A line edit whose window notes its text when the window system's close reaches it.
class Window : public QWidget {
  public:
    QString textAtClose;
    bool closed = false;
    QLineEdit* edit = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override {
        textAtClose = edit->text();
        closed = true;
        event->accept();
    }
};

// A receiver slower than the keys come, as on a machine under load.
class Slow : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) QThread::msleep(30);
        return false;
    }
};

class WindowSystemKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool installed = gui::InstallWindowSystemInput(core::HoldWindowSystemInput);
        ASSERT_TRUE(installed);
        shell::LongRun::InstallInputWindows();
        auto* layout = new QVBoxLayout(&window);
        window.edit = new QLineEdit(&window);
        layout->addWidget(window.edit);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        window.edit->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Once the window system's queue has been read and nothing waits.
    static bool settled() {
        QCoreApplication::processEvents();
        return QTest::qWaitFor([] { return !core::InputWaiting(); }, 5000);
    }

    // A letter as the window system hands it to Qt: queued for the event loop, for the window
    // that has the keyboard, or for to (a window a modal one blocks).
    void typed(char letter, QWindow* to = nullptr) {
        if (!to) to = QGuiApplication::focusWindow();
        if (!to) to = window.windowHandle();
        const int key = Qt::Key_A + (letter - 'a');
        const QString text(QChar::fromLatin1(letter));
        ++time_;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            gui::QueueWindowSystemKey(to, time_, type, key, Qt::NoModifier, quint32(key), text);
    }
    // The window manager's close of the window, as the planner asks for it.
    void closedByTheWindowManager(QWidget* widget) {
        gui::QueueWindowSystemClose(widget->windowHandle());
    }
    // Alt+F4 as the window system hands it to the program, where no window manager took it.
    void altF4(QWidget* widget) {
        ++time_;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            gui::QueueWindowSystemKey(widget->windowHandle(), time_, type, Qt::Key_F4,
                                      Qt::AltModifier, 70, QString());
    }

    Window window;
    ulong time_ = 0;
};

// A dialog open over the window blocks it: Qt would drop a key the window system hands the
// window (typed before the dialog had the keyboard). It waits instead, and so do the keys after
// it, even one Qt would take; they act one by one where the focus is (the dialog's field), in
// the order typed, also where the field takes each key slower than they came. Once the dialog
// has closed, the window takes the window system's key at once.
TEST_F(WindowSystemKeyTest, KeysTheWindowSystemHandsABlockedWindowActInOrderWhereTheFocusIs) {
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "a slow receiver" : "a quick receiver");
        window.edit->clear();
        QDialog dialog(&window);
        auto* field = new QLineEdit(&dialog);
        Slow slowness;
        if (slow) field->installEventFilter(&slowness);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        typed('a', window.windowHandle());
        typed('b', window.windowHandle());
        typed('c');
        ASSERT_TRUE(settled());
        EXPECT_EQ(field->text(), "abc");
        EXPECT_TRUE(window.edit->text().isEmpty());
        dialog.accept();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        typed('d');
        QCoreApplication::processEvents();
        EXPECT_FALSE(core::InputWaiting());
        EXPECT_EQ(window.edit->text(), "d");
    }
}

// The window manager's close of the window comes after keys that wait for a dialog to close:
// it acts after them, as when typed slowly, and the window closes with their text.
TEST_F(WindowSystemKeyTest, TheWindowManagersCloseActsAfterTheKeysTypedBeforeIt) {
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const char letter : {'x', 'y'}) typed(letter, window.windowHandle());
    closedByTheWindowManager(&window);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.closed) << "the close overtook the keys typed before it";
    dialog.accept();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.closed; }, 2000));
    EXPECT_EQ(window.textAtClose, "xy");
    EXPECT_FALSE(window.isVisible());
}

// Alt+F4 that reaches the program (no window manager took it) is the planner's close all the
// same: typed into the dialog it closes the dialog, and typed after keys that wait it closes
// the window once they have acted, as the window manager's close would.
TEST_F(WindowSystemKeyTest, AltF4ThatReachesTheProgramClosesTheWindowInItsPlace) {
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    altF4(&dialog);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000));
    EXPECT_FALSE(window.closed);

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const char letter : {'x', 'y'}) typed(letter, window.windowHandle());
    altF4(&window);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.closed) << "the close overtook the keys typed before it";
    dialog.accept();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.closed; }, 2000));
    EXPECT_EQ(window.textAtClose, "xy");
}

// A dialog that closes itself (Qt hands its window the close as the window system's would)
// closes at once, though a key of the window system's waits behind it; the key then acts where
// the focus is.
TEST_F(WindowSystemKeyTest, ADialogClosesItselfWhileAKeyWaits) {
    QDialog dialog(&window);
    bool accepted = false;
    // Once the dialog's own loop runs: a key for the window it blocks, then the dialog's accept.
    QTimer::singleShot(100, &dialog, [&] {
        typed('x', window.windowHandle());
        QCoreApplication::processEvents();
        EXPECT_TRUE(core::InputWaiting());
        dialog.accept();
    });
    QTimer::singleShot(3000, &dialog, [&] { dialog.reject(); });
    accepted = dialog.exec() == QDialog::Accepted;
    EXPECT_TRUE(accepted) << "the dialog's own close waited behind the key";
    ASSERT_TRUE(settled());
    EXPECT_EQ(window.edit->text(), "x");
}

}  // namespace
