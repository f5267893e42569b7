#pragma once
// Drives a lookup combo by the mouse as the window system delivers it: a click on a row of
// its floating list goes to the window the list floats in, where a modal dialog that blocked
// that window would keep it from the list (a click sent straight to the list's widget would
// pass unseen). Header only, for the window tests of every subsystem.

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWindow>

#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"

namespace dd::test {

// The row of the open list whose first column is text; -1 when none is.
inline int listRowOf(const controls::VoComboBox* combo, const QString& text) {
    const auto& values = combo->inner()->rowValues();
    for (int i = 0; i < int(values.size()); ++i)
        if (values[i] == text) return i;
    return -1;
}

// A left click on that row of the combo's open list.
inline void clickListRow(const controls::VoComboBox* combo, int row) {
    QListWidget* list = combo->inner()->dropList();
    QWidget* top = list->window();
    const QRect r = list->visualItemRect(list->item(row));
    const QPoint at = list->viewport()->mapTo(top, r.center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
}

// Text typed into the combo of an open dialog drops its list; the first Esc closes the list
// only, the second the dialog.
inline void escClosesTheListThenTheDialog(const QWidget& dialog,
                                          const controls::VoComboBox* combo, const QString& typed) {
    QLineEdit* edit = combo->inner()->textBox();
    QTest::keyClicks(edit, typed);
    ASSERT_TRUE(combo->ListDropped());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_TRUE(dialog.isVisible()) << "the first Esc closes the list only";
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace dd::test
