// The Teachers page inside the program's navigation: reached through the tab strip of its
// group, driven by the shared command bar, and kept open when a pending new teacher cannot
// be stored while the planner leaves the group.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "basicdata/ui/BasicDataPages.h"
#include "basicdata/ui/FUcitelji.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoText.h"
#include "core/PageMap.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

class TeachersNavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetTabGroups();
        core::ClearTabLoaded();
        basicdata::RegisterBasicDataPages();
        main.resize(1000, 667);
        client = new QWidget(&main);
        client->setGeometry(0, 0, 1000, 647);
        nav = new shell::Navigation(client);
        nav->RegisterLoadedWindow(&main);
        nav->RegisterLoadedWindow(new QWidget(client));  // background
        nav->RegisterLoadedWindow(new QWidget(client));  // dialog holder
        nav->PlaceCommandBar();                          // as the main window's start-up does
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        nav->ShowTabGroup(2, "&Elementary data");
        // What the tab strip does when the planner picks the tab.
        ASSERT_TRUE(nav->ShowPageWindow(core::page::kTeachers));
        page = qobject_cast<basicdata::FUcitelji*>(nav->CurrentChildForm());
        ASSERT_NE(page, nullptr);
        page->PrikaziForm(core::page::kTeachers);
    }
    void TearDown() override {
        shell::UnregisterPageWindow(core::window::kFUcitelji);
        controls::SetCommandBar(nullptr);
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    void type(controls::VoText* field, const QString& text) {
        field->textBox()->setFocus();
        QTest::keyClicks(field->textBox(), text);
    }

    test::SeededProject project;
    QWidget main;
    QWidget* client = nullptr;
    shell::Navigation* nav = nullptr;
    basicdata::FUcitelji* page = nullptr;
};

TEST_F(TeachersNavigationTest, LeavingTheGroupStoresThePendingTeacherOrStaysWhenItCannot) {
    controls::VoComndBar* bar = nav->CommandBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->KeyCount(), 6);
    key(Qt::Key_F6);
    ASSERT_EQ(bar->State(), controls::VoComndBar::kAdd);
    type(page->Teachers()->UciteljiImeE(), "ann");

    // No label: the new teacher cannot be stored, so the page and the group stay.
    nav->ShowTabGroup(3, "&Arrangements");
    EXPECT_EQ(nav->CurrentChildForm(), page);
    EXPECT_EQ(project.count("UCITELJI"), 0);

    type(page->Teachers()->UciteljiOznakaE(), "an");
    nav->ShowTabGroup(3, "&Arrangements");
    EXPECT_NE(nav->CurrentChildForm(), page);
    EXPECT_EQ(project.count("UCITELJI", "OZNAKA = 'AN' AND IME = 'Ann'"), 1);
}

TEST_F(TeachersNavigationTest, ClickingAnotherTeacherStoresTheEditFirst) {
    project.teacher("AA", "Ann");
    project.teacher("BB", "Bob");
    page->PrikaziForm(core::page::kTeachers);
    key(Qt::Key_F5);
    type(page->Teachers()->UciteljiImeE(), "ette");
    ASSERT_TRUE(nav->CommandBar()->DataChanged());
    const QString typed = page->Teachers()->UciteljiImeE()->Text();
    QTableView* view = page->Teachers()->Grid()->View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(project.count("UCITELJI", "OZNAKA = 'AA' AND IME = ?", {typed}), 1);
    EXPECT_EQ(page->Teachers()->Records().value("OZNAKA").toString(), "BB");
    EXPECT_EQ(page->Teachers()->UciteljiImeE()->Text(), "Bob");
}

}  // namespace
