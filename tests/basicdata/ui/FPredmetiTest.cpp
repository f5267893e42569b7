// The Subjects page driven from the keyboard: a new subject with its type in lower case, the
// check box and its own group, Undo while adding, the refusal of a scheduled subject, the
// delete question, the tab kept as it is when shown again, and the wheel let go on close.

#include <gtest/gtest.h>

#include <QCheckBox>

#include "basicdata/ui/FPredmeti.h"
#include "controls/VoCheckBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "platform/gui/MSistFun.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::FPredmeti;
using controls::VoComndBar;

namespace {

// Works on a seeded project and a page driver: open() shows the Subjects tab of a new page, keys
// and clicks change it, and the results are read from the fields, the current record and the
// tables. The loaded flags are shared by the process and are cleared before and after each test,
// since a tab that counts as loaded keeps its old rows when shown.
class FPredmetiTest : public ::testing::Test {
  protected:
    void SetUp() override { core::ClearTabLoaded(); }
    void TearDown() override { core::ClearTabLoaded(); }

    FPredmeti* open() {
        page = driver.place(new FPredmeti);
        driver.show(core::page::kSubjects);
        return page;
    }
    basicdata::SubjectsTab* tab() { return page->Subjects(); }
    controls::VoText* label() { return tab()->PredmetiOznakaE(); }
    controls::VoText* name() { return tab()->PredmetiImeE(); }
    controls::VoText* type() { return tab()->PredmetiTipE(); }
    controls::VoCheckBox* box() { return tab()->PredmetiKabinetCB(); }
    // Gives the label of the current record, which may differ from an unsaved text in the label
    // field.
    QString currentLabel() { return tab()->Records().value("OZNAKA").toString(); }
    // An arrangement row of the subject in its own group, with one lesson in the timetable.
    void lessonOf(int subject, int timetable, int arrangement) {
        // The subject's id serves as the group id too, because a subject's own group has the same
        // id. The id of the new row is what ties the lesson to it.
        const int row = int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", arrangement},
                                                        {"ID_SKUPINE_PREDMETOV", subject},
                                                        {"ID_PREDMETA", subject},
                                                        {"ID_TURNUSA", 0}}));
        project.lesson(timetable, row);
    }

    // Comes before the driver so that it is destroyed after it.
    test::SeededProject project;
    test::PageDriver driver;
    FPredmeti* page = nullptr;
};

TEST_F(FPredmetiTest, ANewSubjectStoresItsTypeInLowerCaseTheBoxAndItsOwnGroup) {
    open();
    EXPECT_EQ(tab()->Grid()->Caption(), "Subjects");
    EXPECT_EQ(box()->Caption(), "Requires specialized room");
    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->Editor()->Caption(), "New subject");
    // The label is turned into upper case and, on leaving the field, copied into the empty name.
    driver.type(label(), "mat");
    driver.key(Qt::Key_Tab);
    EXPECT_EQ(name()->Text(), "MAT");
    driver.type(type(), "LAB");
    EXPECT_EQ(type()->Text(), "lab");
    driver.key(Qt::Key_Tab);
    // The cast gives both sides the same pointer type for the comparison. The focus matters
    // because Tab has to lead from the type to the box within the group.
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(box()->check()));
    QTest::keyClick(box()->check(), Qt::Key_Space);
    EXPECT_EQ(box()->Value(), 1);
    driver.grab("subjects-new");
    driver.key(Qt::Key_F12);
    // Any value but 0 counts as ticked, so the test does not depend on how true is stored.
    EXPECT_EQ(project.count("PREDMETI",
                            "ID = 2 AND OZNAKA = 'MAT' AND IME = 'MAT' AND "
                            "TIP = 'lab' AND KABINETNI <> 0"),
              1);
    // The own group has the subject's id, label and name, and the row checked next makes the
    // subject its member.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV",
                            "ID = 2 AND OZNAKA = 'MAT' AND IME = 'MAT' AND "
                            "ID_RAZ_PREDMETNIKA IS NULL"),
              1);
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = 2 AND ID_PREDMETA = 2"), 1);

    // The next one: New left every field empty, the box included; no type is "".
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    // If the tick stayed, the next subject would silently be stored as needing a special room.
    EXPECT_EQ(box()->Value(), 0);
    driver.type(label(), "eng");
    driver.type(name(), "English");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("PREDMETI", "OZNAKA = 'ENG' AND TIP = '' AND KABINETNI = 0"), 1);
}

TEST_F(FPredmetiTest, UndoWhileAddingEmptiesAllFourFields) {
    open();
    driver.key(Qt::Key_F6);
    driver.type(label(), "bio");
    driver.type(name(), "Biology");
    driver.type(type(), "lab");
    // All four fields must differ from their empty state before F11, or the checks after it would
    // prove nothing for the one left out.
    QTest::mouseClick(box()->check(), Qt::LeftButton);
    ASSERT_EQ(box()->Value(), 1);
    // There is no stored record to go back to while adding, so Undo goes back to empty fields and
    // the bar stays in add state.
    driver.key(Qt::Key_F11);
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    for (controls::VoText* field : {label(), name(), type()}) EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(box()->Value(), 0);
    EXPECT_EQ(project.count("PREDMETI"), 0);
}

TEST_F(FPredmetiTest, DeleteRefusesAScheduledSubjectAndOtherwiseAsks) {
    const int mat = project.subject("MAT", "Mathematics");
    const int phy = project.subject("PHY", "Physics");
    const int arrangement = project.arrangement("2026");
    // One lesson each, but only the timetable marked true is scheduled: MAT is blocked by it, PHY
    // in the draft is not.
    lessonOf(mat, project.timetable(arrangement, "Autumn", true), arrangement);
    lessonOf(phy, project.timetable(arrangement, "Draft"), arrangement);
    open();
    ASSERT_EQ(currentLabel(), "MAT");
    // The refusal is a status text and no question comes up; both subjects and both lessons stay.
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.status(),
              "Subject  'MAT' cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(project.count("PREDMETI"), 2);
    EXPECT_EQ(project.count("TERMINI"), 2);

    driver.key(Qt::Key_PageDown);
    ASSERT_EQ(currentLabel(), "PHY");
    // Set before F9, because the question is answered while the key is handled.
    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.messages().last(),
              "Confirm deletion of subject  'PHY - Physics'.\r\n"
              "The subject will be deleted from all programs, arrangements and timetables.");
    // The subject, its own group and its draft lesson go together. Of the two lessons only that of
    // MAT is left.
    EXPECT_EQ(project.count("PREDMETI", "ID = ?", {phy}), 0);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ?", {phy}), 0);
    EXPECT_EQ(project.count("TERMINI"), 1);
    // The last row went: the new last row is current.
    EXPECT_EQ(currentLabel(), "MAT");
}

TEST_F(FPredmetiTest, ShownAgainInTheSameVisitTheTabKeepsItsRows) {
    project.subject("MAT");
    open();
    // Stored behind the page's back after it has loaded. A new query would give two records; the
    // tab still counts as loaded, so the second show leaves the one it has.
    project.subject("ENG");
    driver.show(core::page::kSubjects);
    EXPECT_EQ(tab()->Records().recordCount(), 1);
    EXPECT_EQ(currentLabel(), "MAT");
}

TEST_F(FPredmetiTest, ClosingTheWindowLetsGoOfTheWheel) {
    open();
    // Without a hook at this point the check after closing would pass for the wrong reason.
    ASSERT_TRUE(gui::IsMouseWheelHooked(page));
    // The window is deleted only later: the hook must be gone at once.
    ASSERT_TRUE(page->close());
    // No event loop runs between the close and this line, so the page object still exists and its
    // pointer can be asked about.
    EXPECT_FALSE(gui::IsMouseWheelHooked(page));
}

}  // namespace
