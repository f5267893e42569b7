/*
 * Tries the window helpers on live Qt widgets, so a QApplication must exist before the tests run.
 * Wheel hooks, the floating drop-down and the beep observer outlive a single call, so each test
 * undoes what it set before its widgets and targets go out of scope. Events are handled before the
 * sending call returns, except for the posted key, which waits for processEvents().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWheelEvent>
#include <QWidget>

#include "platform/gui/MSistFun.h"

using namespace dd::gui;

namespace {

struct WheelCounter : MouseWheelTarget {
    std::vector<int> deltas;
    // -1 means no turn has arrived, since 0 is what a turn without keys could give.
    int lastKeys = -1;
    void MouseWheel(int& keys, int& delta, int&, int&) override {
        deltas.push_back(delta);
        lastKeys = keys;
    }
};

// Only the vertical angle is filled in; 120 is one notch of a common wheel. sendEvent() delivers
// at once, so the counters can be read straight after.
void turnWheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

struct KeyCatcher : QWidget {
    std::vector<int> keys;
    void keyPressEvent(QKeyEvent* e) override {
        keys.push_back(e->key());
        e->accept();
    }
};

}  // namespace

TEST(WindowServices, WheelHooksPerWindow) {
    UnhookMouseWheel();  // nothing hooked: no effect
    QWidget page, preview;
    WheelCounter pageTarget, previewTarget;
    HookMouseWheel(&page, &pageTarget);
    HookMouseWheel(&preview, &previewTarget);

    turnWheel(&page, 120);
    turnWheel(&preview, -120, Qt::ControlModifier);
    turnWheel(&page, 240);
    EXPECT_EQ(pageTarget.deltas, (std::vector<int>{120, 240}));
    EXPECT_EQ(previewTarget.deltas, (std::vector<int>{-120}));
    // The Ctrl modifier reaches the target as 8.
    EXPECT_EQ(previewTarget.lastKeys, 8);

    UnhookMouseWheel(&preview);  // closing the preview leaves the page hooked
    turnWheel(&preview, 120);
    turnWheel(&page, -120);
    EXPECT_EQ(previewTarget.deltas.size(), 1u);
    EXPECT_EQ(pageTarget.deltas.back(), -120);

    HookMouseWheel(&page, &pageTarget);  // hooked again: still one call per turn
    turnWheel(&page, 120);
    // The page has had 120, 240, -120 and 120. A second hook added beside the first would have
    // made it five.
    EXPECT_EQ(pageTarget.deltas.size(), 4u);
    UnhookMouseWheel();
    EXPECT_FALSE(IsMouseWheelHooked(&page));
}

TEST(WindowServices, DropDownStaysOnScreen) {
    EXPECT_EQ(DropDownLeft(830, 200, 1024), 820);  // right edge 1030 becomes 1020
    // The right edge would be at 300, well inside 1024, so the position stands.
    EXPECT_EQ(DropDownLeft(100, 200, 1024), 100);

    QWidget owner;
    owner.resize(300, 300);
    owner.show();
    auto* list = new QWidget(&owner);
    list->setGeometry(10, 10, 100, 80);
    AttachDropDown(list, &owner);
    EXPECT_TRUE(DropDownAttached());
    EXPECT_TRUE(list->isWindow());
    QWidget other;
    AttachDropDown(&other, &owner);  // one floats already: nothing changes
    EXPECT_FALSE(other.isVisible());
    list->hide();
    DetachDropDown();
    EXPECT_FALSE(DropDownAttached());
    // Detaching makes the list a child of its owner again, and the owner then deletes it.
    EXPECT_EQ(list->parentWidget(), &owner);
    DetachDropDown();  // no effect
}

TEST(WindowServices, ColoursBeepsKeysAndFolders) {
    // With the high bit set, the value is looked up in the palette instead of being read as colour
    // bytes.
    EXPECT_EQ(ResolveColour(0x80000005), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ResolveColour(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(ResolveColour(0x0000FF), QColor(255, 0, 0));  // red in the low byte

    std::vector<int> beeps;
    // The observer holds a reference to the local vector, so the previous one must be put back
    // before the vector goes.
    auto previous = setBeepObserver([&beeps](int t) { beeps.push_back(t); });
    PlayBeep(1);
    PlayBeep(3);
    setBeepObserver(previous);
    EXPECT_EQ(beeps, (std::vector<int>{1, 3}));

    KeyCatcher catcher;
    EXPECT_EQ(SendKeyToWindow(&catcher, kVkF1, false), 1);
    EXPECT_EQ(catcher.keys, std::vector<int>{Qt::Key_F1});
    // The last argument chooses posting over sending, so the catcher must stay alive until the
    // loop has run.
    SendKeyToWindow(&catcher, kVkEscape, true);
    EXPECT_EQ(catcher.keys.size(), 1u);  // posted: handled by the loop later
    QCoreApplication::processEvents();
    EXPECT_EQ(catcher.keys.back(), Qt::Key_Escape);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_F12), 123);
    // Qt::Key_Enter is the keypad's key; it gets the code 13 of Return.
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Enter), 13);
    EXPECT_EQ(QtKeyFromVirtualKey(45), Qt::Key_Insert);

    const QString documents = SpecialFolder(2);
    EXPECT_FALSE(documents.endsWith('/'));
    EXPECT_FALSE(documents.contains(QChar(0)));
    EXPECT_EQ(SpecialFolder(9), SpecialFolder(0));
    EXPECT_EQ(SpecialFolder(1), "");
}
