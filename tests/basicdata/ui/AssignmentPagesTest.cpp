// The teacher's assignment tabs driven from the keyboard: captions, what is offered, the
// pairs written by F12 (the bar staying in edit state), the moves that cancel out, Undo, and
// a failed save that leaves nothing and keeps the edit state.

#include <gtest/gtest.h>

#include <QLabel>

#include "basicdata/ui/AssignmentTab.h"
#include "basicdata/ui/FUcitelji.h"
#include "controls/MoverList.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::AssignmentTab;
using basicdata::FUcitelji;
using controls::VoComndBar;

namespace {

class AssignmentPagesTest : public ::testing::Test {
  protected:
    void SetUp() override { core::ClearTabLoaded(); }
    void TearDown() override { core::ClearTabLoaded(); }

    AssignmentTab* open(int pageId) {
        page = driver.place(new FUcitelji);
        driver.show(pageId);
        return pageId == basicdata::kPreferredRoomsPage ? page->PreferredRooms() : page->Teaches();
    }
    // The texts of a list without the ids that follow them.
    static QStringList texts(controls::MoverList* list) {
        QStringList out;
        for (const QString& text : list->ItemTexts()) out << text.trimmed().section(' ', 0, 0);
        return out;
    }
    // Insert on the list's row moves that item across; Shift+Insert moves them all.
    void move(controls::MoverList* list, const QString& label,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        list->setFocus();
        if (!label.isEmpty()) list->setListIndex(int(texts(list).indexOf(label)));
        QTest::keyClick(list, Qt::Key_Insert, mods);
    }

    test::SeededProject project;
    test::PageDriver driver;
    FUcitelji* page = nullptr;
};

TEST_F(AssignmentPagesTest, PreferredRoomsAreMovedAndSavedInEditState) {
    const int teacher = project.teacher("JS", "John", "", "Smith");
    const int r1 = project.room("R1");
    project.room("R2");
    project.insert("SKUPINE_PROSTOROV", {{"ID", 500}, {"OZNAKA", "$LABS"}});
    AssignmentTab* tab = open(basicdata::kPreferredRoomsPage);
    controls::VoMoverBox* mover = tab->Mover();

    EXPECT_EQ(tab->Grid()->Caption(), "Teachers");
    EXPECT_EQ(tab->Editor()->Caption(), "Teacher:  JS - John  Smith");
    driver.grab("preferred-rooms");
    EXPECT_EQ(mover->CaptionLabel(0)->text(), "Rooms for:  John  Smith");
    EXPECT_EQ(mover->CaptionLabel(1)->text(), "Preferred");
    EXPECT_EQ(mover->CaptionLabel(2)->text(), "Available");
    EXPECT_EQ(texts(mover->ListRight()), QStringList({"R1", "R2"}));

    driver.key(Qt::Key_F5);
    move(mover->ListRight(), "R1");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR", "ID_UCITELJA = ? AND ID_SKUPINE_PROSTOROV = ?",
                            {teacher, r1}),
              1);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR"), 1);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(texts(mover->ListLeft()), QStringList({"R1"}));

    // "<<" then Save: one row per available item.
    move(mover->ListRight(), {}, Qt::ShiftModifier);
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR", "ID_UCITELJA = ?", {teacher}), 2);

    // An item moved across and back writes nothing; Undo shows the stored lists.
    move(mover->ListLeft(), "R2");
    move(mover->ListRight(), "R2");
    move(mover->ListLeft(), "R1");
    driver.key(Qt::Key_F11);
    EXPECT_EQ(texts(mover->ListLeft()), QStringList({"R1", "R2"}));
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR"), 2);

    // ">>" then Save: every pair of the teacher goes.
    move(mover->ListLeft(), {}, Qt::ShiftModifier);
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR"), 0);
    EXPECT_EQ(texts(mover->ListRight()), QStringList({"R1", "R2"}));
}

// Two teachers labelled alike are told apart by their ids on the subject side as well.
TEST_F(AssignmentPagesTest, TeachesStoresTheSubjectOfTheTeacherShown) {
    project.teacher("AB", "Ann", "", "Brown");
    const int second = project.teacher("AB", "Alan", "", "Black");
    const int mat = project.subject("MAT", "Maths");
    core::RememberedTeacherId() = second;
    AssignmentTab* tab = open(basicdata::kTeachesPage);
    EXPECT_EQ(tab->Mover()->CaptionLabel(0)->text(), "Subjects for:  Alan  Black");
    EXPECT_EQ(tab->Mover()->CaptionLabel(1)->text(), "Teaches");

    driver.key(Qt::Key_F5);
    move(tab->Mover()->ListRight(), "MAT");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(
        project.count("UCITELJ_PREDMET", "ID_UCITELJA = ? AND ID_PREDMETA = ?", {second, mat}), 1);
    EXPECT_EQ(project.count("UCITELJ_PREDMET"), 1);
}

TEST_F(AssignmentPagesTest, AFailedSaveIsReportedAndLeavesNothing) {
    project.teacher("JS", "John", "", "Smith");
    project.room("R1");
    const int r3 = project.room("R3");
    AssignmentTab* tab = open(basicdata::kPreferredRoomsPage);
    driver.key(Qt::Key_F5);
    move(tab->Mover()->ListRight(), "R1");
    move(tab->Mover()->ListRight(), "R3");
    // R3 goes after the lists were read: its insert fails after that of R1.
    project.db().execute("DELETE FROM PROSTORI_V_SKUPINI WHERE ID_SKUPINE = ?", {r3});
    project.db().execute("DELETE FROM SKUPINE_PROSTOROV WHERE ID = ?", {r3});
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.messages().size(), 1);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR"), 0);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
}

}  // namespace
