// The frame of a fixed dialog as the window manager reads it: a title and a border, moving
// and nothing else, so no manager draws a minimise, maximise or close button or lets the
// planner resize it.

#include <gtest/gtest.h>

#include "platform/gui/FixedDialogFrame.h"

namespace dd::gui {
namespace {

TEST(FixedDialogFrame, NamesTitleAndBorderAndAllowsOnlyMoving) {
    const Qt::WindowFlags flags = FixedDialogFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    for (const Qt::WindowType button : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                        Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags & button) << button;

    // Both parts stated: a manager left to its defaults draws every button it has.
    const MotifHints hints = FixedDialogMotifHints();
    EXPECT_EQ(hints[0], kMwmHintsFunctions | kMwmHintsDecorations);
    EXPECT_EQ(hints[1], kMwmFuncMove);
    EXPECT_EQ(hints[2], kMwmDecorBorder | kMwmDecorTitle);
}

// Openbox draws minimise and maximise on a dialog whatever its Motif hints say, and none on a
// toolbar; the managers that honour the hints keep the dialog type Qt states.
TEST(FixedDialogFrame, TypedAsToolbarOnlyUnderOpenbox) {
    const struct {
        QByteArray manager;
        QByteArray type;
    } cases[] = {
        {"Openbox", "_NET_WM_WINDOW_TYPE_TOOLBAR"},
        {"openbox", "_NET_WM_WINDOW_TYPE_TOOLBAR"},
        {"GNOME Shell", ""},  // the type Qt states stands
        {"KWin", ""},
        {"Openbox-like", ""},
        {"", ""},  // no manager names itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedDialogWindowType(c.manager), c.type) << c.manager.constData();
}

}  // namespace
}  // namespace dd::gui
