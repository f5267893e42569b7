// The lookup combo inside a modal dialog, driven as the planner drives it: its floating list
// takes a click through the window system (where a modal dialog blocks every window that is
// not its own), and a dialog closed in any way while the list floats closes the list and the
// program goes on, with the next combo's list floating again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"
#include "support/ComboDriver.h"
#include "support/ProjectFixture.h"

using namespace dd;
using controls::VoComboBox;

namespace {

class ComboInDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main.resize(500, 400);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        for (const char* l : {"MATH", "MUSIC", "ART"})
            project.insert("PREDMETI", {{"OZNAKA", l}, {"IME", QString(l) + " lessons"}});
        core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME FROM PREDMETI ORDER BY ID");
    }

    // A modal dialog over the main window with a combo and a Cancel key.
    void openDialog() {
        dialog = new QDialog(&main);
        dialog->setModal(true);
        dialog->resize(300, 200);
        combo = new VoComboBox(dialog);
        combo->setGeometry(10, 10, 150, 26);
        combo->setListFields("OZNAKA;IME");
        combo->setRowSource(&rs);
        combo->setLocked(false);
        cancel = new QPushButton("Cancel", dialog);
        cancel->setGeometry(10, 150, 80, 30);
        cancel->setFocusPolicy(Qt::NoFocus);  // as the dialogs' keys: a click leaves the focus
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        combo->setFocus();
    }
    QLineEdit* box() const { return combo->inner()->textBox(); }
    QListWidget* list() const { return combo->inner()->dropList(); }
    void clickRow(int row) { test::clickListRow(combo, row); }

    test::ProjectFixture project;
    db::Recordset rs;
    QWidget main;
    QPointer<QDialog> dialog;
    VoComboBox* combo = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(ComboInDialogTest, AClickOnARowChoosesIt) {
    openDialog();
    QTest::keyClicks(box(), "m");
    ASSERT_TRUE(combo->ListDropped());
    ASSERT_TRUE(list()->isWindow()) << "the list floats above the dialog";
    clickRow(2);
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_EQ(combo->Text(), "ART");
    EXPECT_EQ(rs.value("OZNAKA").toString(), "ART");

    // Opened by its button, the same.
    combo->inner()->dropButton()->click();
    ASSERT_TRUE(combo->ListDropped());
    clickRow(1);
    EXPECT_EQ(combo->Text(), "MUSIC");
    delete dialog;
}

// Every way a dialog ends while its list floats: the list closes with it, nothing floats
// over nothing, and a combo of the next dialog floats its own list.
TEST_F(ComboInDialogTest, ADialogClosedWithItsListOpenClosesTheList) {
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"Cancel clicked", [this] { QTest::mouseClick(cancel, Qt::LeftButton); }},
        {"rejected by code", [this] { dialog->reject(); }},
        {"window closed", [this] { dialog->close(); }},
        {"deleted while shown", [this] { delete dialog; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        openDialog();
        QTest::keyClicks(box(), "a");
        ASSERT_TRUE(combo->ListDropped());
        QPointer<QListWidget> floating = list();
        way.close();
        if (dialog) {
            EXPECT_FALSE(combo->ListDropped());
            EXPECT_FALSE(floating->isVisible());
            delete dialog;
        }
        EXPECT_FALSE(gui::DropDownAttached());
        EXPECT_TRUE(floating.isNull()) << "the list went with its dialog";
    }
    openDialog();
    QTest::keyClicks(box(), "m");
    EXPECT_TRUE(list()->isWindow() && list()->isVisible());
    delete dialog;
}

}  // namespace
