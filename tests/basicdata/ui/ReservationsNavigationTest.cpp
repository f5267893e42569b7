// The reservations page inside the program's navigation: reached through the tab strip of
// the elementary-data group, it opens on the teacher last selected on the Teachers page and
// stores a reservation through the shared command bar.

#include <gtest/gtest.h>

#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "basicdata/ui/BasicDataPages.h"
#include "basicdata/ui/FPrepovedi.h"
#include "basicdata/ui/FUcitelji.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFGPrepovedi.h"
#include "core/PageMap.h"
#include "shell/PageWindow.h"
#include "support/NavigationFixture.h"

using namespace dd;

namespace {

class ReservationsNavigationTest : public test::NavigationFixture {
  protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        basicdata::RegisterBasicDataPages();
        unregisterAfterwards({core::window::kFUcitelji, core::window::kFPrepovedi});
        ASSERT_TRUE(openNavigation(1000, 667));
        nav->ShowTabGroup(2, "&Elementary data");
    }
    // What the tab strip does when the planner picks the tab.
    QWidget* Pick(int pageId) {
        if (!nav->ShowPageWindow(pageId)) return nullptr;
        auto* page = qobject_cast<shell::PageWindow*>(nav->CurrentChildForm());
        if (page) page->PrikaziForm(pageId);
        return page;
    }
};

TEST_F(ReservationsNavigationTest, OpensOnTheTeacherOfTheTeachersPageAndStores) {
    project.teacher("AA", "Ann");
    const int bob = project.teacher("BB", "Bob");
    auto* teachers = qobject_cast<basicdata::FUcitelji*>(Pick(core::page::kTeachers));
    ASSERT_NE(teachers, nullptr);
    QTableView* view = teachers->Teachers()->Grid()->View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 0)).center());

    auto* page = qobject_cast<basicdata::FPrepovedi*>(Pick(core::page::kTeacherReservations));
    ASSERT_NE(page, nullptr);
    basicdata::ReservationsTab* tab = page->Tab(core::page::kTeacherReservations);
    EXPECT_EQ(tab->Records().value("OZNAKA").toString(), "BB");
    EXPECT_EQ(nav->CommandBar()->KeyCount(), 5);

    key(Qt::Key_F5);
    controls::VoFGPrepovedi* grid = tab->TabelaFG();
    const QPoint cell = grid->cellRect(1, 1).center();
    QTest::mousePress(grid->FG()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(grid->FG()->viewport(), Qt::LeftButton, {}, cell);
    key(Qt::Key_F12);
    EXPECT_EQ(
        project.count("PREPOVEDI_UCITELJEV", "ID_UCITELJA = ? AND DAN = 1 AND URA = 0", {bob}), 1);
    EXPECT_EQ(tab->Records().value("SWITCH").toString(), "R");
}

}  // namespace
