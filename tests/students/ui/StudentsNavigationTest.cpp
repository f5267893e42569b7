// The students window inside the program's navigation: no tab leads to the register, so it
// is reached as a tab click would reach it, by its page id, and then driven by its keys
// through the navigation's shared command bar.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "controls/MoverList.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "students/StudentsSeed.h"
#include "students/ui/AssignmentPerStudentTab.h"
#include "students/ui/AssignmentPerSubjectTab.h"
#include "students/ui/AvtomatskoFrame.h"
#include "students/ui/ElectiveGroupTab.h"
#include "students/ui/FIzbirni.h"
#include "students/ui/FUcenci.h"
#include "students/ui/StudentRegisterTab.h"
#include "students/ui/StudentSelectionsTab.h"
#include "students/ui/StudentsInUnitsTab.h"
#include "students/ui/StudentsOfSubjectsTab.h"
#include "support/NavigationFixture.h"

using namespace dd;
using students::ui::FUcenci;

namespace {

// Opens pages of two windows by page id through the navigation and checks that the expected window
// and tab come up and that the shared command bar serves them. The fixture registers the pages,
// opens the navigation and shows a tab group. A test then calls onTabClick with a page id, casts
// the current child form to the window class it expects, and goes on from there, in several tests
// with key presses. Results are read from the tab's fields, the state of the command bar or the
// project database.
class StudentsNavigationTest : public test::NavigationFixture {
  protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        students::ui::RegisterStudentPages();
        students::ui::RegisterElectivePages();
        // Handed over before the ASSERT below, because a failed ASSERT leaves SetUp at once and
        // the two windows would then stay registered.
        unregisterAfterwards({core::window::kFUcenci, core::window::kFIzbirni});
        // When this fails, googletest skips the test body, so no test goes on to use a navigation
        // that did not open.
        ASSERT_TRUE(openNavigation(1000, 667));
        nav->ShowTabGroup(2, "&Elementary data");
    }
};

TEST_F(StudentsNavigationTest, TheRegisterIsReachedByItsPageIdAndKeepsStudentsByKeys) {
    const core::PageRow* row = core::PageRowOf(core::page::kStudentRegister);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->window, core::window::kFUcenci);

    // Stored before the page is opened, so that the register already finds its one record when it
    // reads the table.
    project.insert("KSV_UCENEC", {{"OZNAKA", "S1"}, {"PRIIMEK", "Kos"}, {"SPOL", "M"}});
    nav->onTabClick(core::page::kStudentRegister);
    // The cast gives null both when no child form is open and when the page id opened a window of
    // another class, so the ASSERT below covers both.
    auto* page = qobject_cast<FUcenci*>(nav->CurrentChildForm());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Register()->isVisible());
    EXPECT_EQ(page->Register()->Records().recordCount(), 1);
    controls::VoComndBar* bar = nav->CommandBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->KeyCount(), 8);

    key(Qt::Key_F5);
    // An ASSERT, since typing and saving mean nothing unless F5 has put the bar into its edit
    // state.
    ASSERT_EQ(bar->State(), controls::VoComndBar::kEdit);
    QLineEdit* name = page->Register()->UcenciImeE()->textBox();
    name->setFocus();
    QTest::keyClicks(name, "ana");
    key(Qt::Key_F12);
    // The typed "ana" is stored as "Ana", so the register capitalises the first letter. Asking for
    // OZNAKA 'S1' as well proves that the existing record was changed and no second one was added.
    EXPECT_EQ(project.count("KSV_UCENEC", "OZNAKA = 'S1' AND IME = 'Ana'"), 1);
}

TEST_F(StudentsNavigationTest, TheAutomaticAssignmentIsReachedByItsPageIdAndStartsAtNoLimit) {
    const core::PageRow* row = core::PageRowOf(core::page::kAutomaticAssignment);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->window, core::window::kFIzbirni);

    nav->onTabClick(core::page::kAutomaticAssignment);
    auto* page = qobject_cast<students::ui::FIzbirni*>(nav->CurrentChildForm());
    ASSERT_NE(page, nullptr);
    students::ui::AvtomatskoFrame* tab = page->Avtomatsko();
    EXPECT_TRUE(tab->isVisible());
    EXPECT_EQ(nav->CommandBar()->KeyCount(), 2);

    QLineEdit* limit = tab->AvtomatskoSteviloPredmetovE()->textBox();
    limit->setFocus();
    // Selects the present text so that the typed 5 replaces it. Without this the digit would join
    // the "0" already there.
    limit->selectAll();
    QTest::keyClicks(limit, "5");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(),
              static_cast<QWidget*>(tab->UpostevajUciteljeCB()->check()));
    // Clicking the page that is already open starts it afresh: the 5 typed above is gone and the
    // field shows "0" again. The tab pointer is read again afterwards, so the frame has to survive
    // the second click.
    nav->onTabClick(core::page::kAutomaticAssignment);
    EXPECT_EQ(tab->AvtomatskoSteviloPredmetovE()->Text(), "0");
}

}  // namespace

namespace {

TEST_F(StudentsNavigationTest, TheUnitAndSubjectPagesShareTheWindowAndAreReachedByTheirIds) {
    test::StudentsSeed seed{project};
    nav->ShowTabGroup(3, "&Arrangements");
    nav->onTabClick(core::page::kStudentsInUnits);
    auto* page = qobject_cast<FUcenci*>(nav->CurrentChildForm());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->StudentsInUnits()->isVisible());
    EXPECT_EQ(nav->CommandBar()->KeyCount(), 4);
    nav->onTabClick(core::page::kStudentsOfSubjects);
    // The same pointer as before shows that the second page id switched tabs inside the open
    // window and created no second one.
    EXPECT_EQ(nav->CurrentChildForm(), page);
    EXPECT_TRUE(page->StudentsOfSubjects()->isVisible());
    EXPECT_FALSE(page->StudentsInUnits()->isVisible());
    EXPECT_EQ(page->StudentsOfSubjects()->SubjectRows().value("OznakaSkuPre").toString(), "$JEZ");
    // The window now shows its second page, so F5 has to reach that page through the same command
    // bar.
    key(Qt::Key_F5);
    EXPECT_EQ(nav->CommandBar()->State(), controls::VoComndBar::kEdit);
}

}  // namespace

namespace {

TEST_F(StudentsNavigationTest, TheSelectionAndAssignmentPagesAreReachedByTheirIds) {
    using namespace core::page;
    // The page id is added to the message because a failure inside a loop would not otherwise tell
    // which page it concerns.
    for (int pageId : {kStudentSelections, kAssignmentPerStudent, kAssignmentDifferences})
        EXPECT_EQ(core::PageRowOf(pageId)->window, core::window::kFIzbirni) << pageId;
    nav->onTabClick(kStudentSelections);
    auto* page = qobject_cast<students::ui::FIzbirni*>(nav->CurrentChildForm());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Selections()->isVisible());
    EXPECT_EQ(nav->CommandBar()->KeyCount(), 5);
    for (int pageId : {kAssignmentPerStudent, kAssignmentDifferences}) {
        nav->onTabClick(pageId);
        EXPECT_EQ(nav->CurrentChildForm(), page);
        // Both ids lead to the same AssignmentPerStudent tab, so its visibility cannot tell them
        // apart. The current page id is what shows that the second click took effect.
        EXPECT_EQ(page->CurrentPageId(), pageId);
        EXPECT_TRUE(page->AssignmentPerStudent()->isVisible());
        EXPECT_FALSE(page->Selections()->isVisible());
        EXPECT_EQ(nav->CommandBar()->KeyCount(), 5);
    }
}

TEST_F(StudentsNavigationTest, TheElectiveGroupsPageIsReachedByItsPageIdAndSavesAGroupByKeys) {
    EXPECT_EQ(core::PageRowOf(core::page::kElectiveGroups)->window, core::window::kFIzbirni);
    const int arrangement = project.arrangement("2026");
    // Set before the page opens. The elective set below belongs to this arrangement, and the saved
    // group is looked up under the same id at the end.
    core::current().arrangementId = arrangement;
    const int unit = project.unit("1A");
    const int set = int(
        project.insert("IZBIRNI_NABORI",
                       {{"IME", "Set"}, {"ID_TURNUSA", 0}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
    project.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", unit}});
    // The 2 hours given here are the value expected again in PREDMETI_V_PROGRAMU once the group is
    // saved.
    const int art = int(project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set},
                                                            {"ID_PREDMETA", project.subject("ART")},
                                                            {"STEVILO_UR", 2}}));
    project.insert("IZBIRNI_PREDMETI_UCENCI", {{"ID_IZBIRNEGA_PREDMETA", art}, {"TIP", "I"}});

    nav->onTabClick(core::page::kElectiveGroups);
    auto* page = qobject_cast<students::ui::FIzbirni*>(nav->CurrentChildForm());
    ASSERT_NE(page, nullptr);
    students::ui::ElectiveGroupTab* tab = page->ElectiveGroupsTab();
    ASSERT_TRUE(tab->isVisible());
    key(Qt::Key_F6);
    tab->OznakaSkupineE()->textBox()->setFocus();
    // Typed in lower case and without a prefix; the saved label is "$E1", so the "$" and the
    // capitals are added on the way to the database.
    QTest::keyClicks(tab->OznakaSkupineE()->textBox(), "e1");
    // The group takes one subject and one unit. In both movers the first row of the right list is
    // made current, and Insert is then sent to that list.
    for (controls::VoMoverBox* mover :
         {tab->IzbirneSkupinePredmetiMov(), tab->IzbirneSkupineOddelkiMov()}) {
        mover->ListRight()->setFocus();
        mover->ListRight()->setListIndex(0);
        QTest::keyClick(mover->ListRight(), Qt::Key_Insert);
    }
    key(Qt::Key_F12);
    EXPECT_EQ(project.count("PROGRAMI", "OZNAKA = '$E1' AND ID_RAZ_PREDMETNIKA = ?", {arrangement}),
              1);
    // The hours were never typed in this test, so the 2 can come only from the elective subject
    // stored above.
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU", "STEVILO_UR = 2"), 1);

    // The assignment per subject lists the new group's subject.
    nav->onTabClick(core::page::kAssignmentPerSubject);
    students::ui::AssignmentPerSubjectTab* perSubject = page->AssignmentPerSubject();
    ASSERT_NE(perSubject, nullptr);
    EXPECT_TRUE(perSubject->isVisible());
    EXPECT_EQ(nav->CommandBar()->KeyCount(), 4);
    // The page reads the group saved a moment ago by F12, which shows that the new label reaches
    // another tab of the same window without reopening it.
    EXPECT_EQ(perSubject->Subjects().value("OznakaSkuPre").toString(), "$E1");
}

}  // namespace
