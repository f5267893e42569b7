// The assignment tabs of the teacher, unit and subject windows driven from the keyboard:
// captions, what is offered, the pairs written by F12 (the bar staying in edit state), the
// moves that cancel out, Undo, moves stored for the owner being left, the two sides of the
// teacher-subject table, and a failed save that leaves nothing and keeps the edit state.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include "basicdata/ui/AssignmentTab.h"
#include "basicdata/ui/FOddelki.h"
#include "basicdata/ui/FPredmeti.h"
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
using basicdata::FOddelki;
using basicdata::FPredmeti;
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
        return pageId == core::page::kPreferredRooms ? page->PreferredRooms() : page->Teaches();
    }
    // The page in its own window, in place of the one shown before.
    AssignmentTab* openOther(int pageId) {
        delete window.data();
        if (pageId == core::page::kUnitRooms) {
            auto* units = driver.place(new FOddelki);
            window = units;
            driver.show(pageId);
            return units->UnitRooms();
        }
        auto* subjects = driver.place(new FPredmeti);
        window = subjects;
        driver.show(pageId);
        return pageId == core::page::kRequiredRooms ? subjects->RequiredRooms()
                                                    : subjects->SubjectTeachers();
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
    QPointer<QWidget> window;
};

TEST_F(AssignmentPagesTest, PreferredRoomsAreMovedAndSavedInEditState) {
    const int teacher = project.teacher("JS", "John", "", "Smith");
    const int r1 = project.room("R1");
    project.room("R2");
    project.insert("SKUPINE_PROSTOROV", {{"ID", 500}, {"OZNAKA", "$LABS"}});
    AssignmentTab* tab = open(core::page::kPreferredRooms);
    controls::VoMoverBox* mover = tab->Mover();

    EXPECT_EQ(tab->OwnerGrid()->Caption(), "Teachers");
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
    AssignmentTab* tab = open(core::page::kTeaches);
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
    AssignmentTab* tab = open(core::page::kPreferredRooms);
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

// The unit's and the subject's tabs: their titles and captions, and the table each writes.
TEST_F(AssignmentPagesTest, UnitAndSubjectTabsShowTheirCaptionsAndWriteTheirTables) {
    const int unit = project.unit("1A", "First A");
    const int mat = project.subject("MAT", "Maths");
    const int teacher = project.teacher("AB", "Ann", "", "Brown");
    const int r1 = project.room("R1");
    project.insert("SKUPINE_PROSTOROV", {{"ID", 500}, {"OZNAKA", "$LABS"}});
    core::RememberedUnitId() = unit;
    core::RememberedSubjectId() = mat;
    struct Case {
        int pageId;
        const char* title;
        const char* left;
        const char* editor;
        const char* item;
        const char* table;
        QString where;
        QVariantList pair;
    };
    const Case cases[] = {
        {core::page::kUnitRooms,
         "Rooms of units 1A",
         "Selected",
         "Unit:  1A - First A",
         "R1",
         "ODDELEK_PROSTOR",
         "ID_ODDELKA = ? AND ID_PROSTORA = ?",
         {unit, r1}},
        {core::page::kRequiredRooms,
         "Rooms for MAT",
         "Required",
         "Subject:  MAT - Maths",
         "R1",
         "PREDMET_PROSTOR",
         "ID_PREDMETA = ? AND ID_SKUPINE_PROSTOROV = ?",
         {mat, r1}},
        {core::page::kSubjectTeachers,
         "Teachers for MAT",
         "Teach",
         "Subject:  MAT - Maths",
         "AB",
         "UCITELJ_PREDMET",
         "ID_PREDMETA = ? AND ID_UCITELJA = ?",
         {mat, teacher}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        core::ClearTabLoaded();
        AssignmentTab* tab = openOther(c.pageId);
        controls::VoMoverBox* mover = tab->Mover();
        EXPECT_EQ(mover->CaptionLabel(0)->text(), c.title);
        EXPECT_EQ(mover->CaptionLabel(1)->text(), c.left);
        EXPECT_EQ(mover->CaptionLabel(2)->text(), "Available");
        EXPECT_EQ(tab->Editor()->Caption(), c.editor);
        EXPECT_EQ(texts(mover->ListRight()), QStringList({c.item}));
        driver.grab(QString("assignment-%1").arg(c.pageId));

        driver.key(Qt::Key_F5);
        move(mover->ListRight(), c.item);
        driver.key(Qt::Key_F12);
        EXPECT_EQ(project.count(c.table, c.where, c.pair), 1);
        EXPECT_EQ(project.count(c.table), 1);
        EXPECT_EQ(driver.state(), VoComndBar::kEdit);
        driver.key(Qt::Key_Escape);
    }
}

// The teacher-subject table from both sides: what page 20 stores, page 13 lists.
TEST_F(AssignmentPagesTest, ASubjectTaughtOnTheTeacherSideIsListedOnTheSubjectSide) {
    const int ab = project.teacher("AB", "Ann", "", "Brown");
    project.teacher("CD", "Carl", "", "Dean");
    project.subject("MAT", "Maths");
    core::RememberedTeacherId() = ab;
    AssignmentTab* teaches = open(core::page::kTeaches);
    driver.key(Qt::Key_F5);
    move(teaches->Mover()->ListRight(), "MAT");
    driver.key(Qt::Key_F5);  // F5 again stores the moves and returns to browse
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);

    AssignmentTab* teachers = openOther(core::page::kSubjectTeachers);
    EXPECT_EQ(teachers->Mover()->CaptionLabel(1)->text(), "Teach");
    EXPECT_EQ(texts(teachers->Mover()->ListLeft()), QStringList({"AB"}));
    EXPECT_EQ(texts(teachers->Mover()->ListRight()), QStringList({"CD"}));
}

// Moves pending when the planner goes to another owner belong to the owner being left.
TEST_F(AssignmentPagesTest, MovesPendingOnAnotherOwnerAreStoredForTheOwnerLeft) {
    const int a = project.unit("1A");
    const int b = project.unit("1B");
    const int r1 = project.room("R1");
    core::RememberedUnitId() = a;
    AssignmentTab* tab = openOther(core::page::kUnitRooms);
    driver.key(Qt::Key_F5);
    move(tab->Mover()->ListRight(), "R1");
    driver.key(Qt::Key_PageDown);
    EXPECT_EQ(tab->Mover()->CaptionLabel(0)->text(), "Rooms of units 1B");
    EXPECT_EQ(core::RememberedUnitId(), b);
    EXPECT_EQ(project.count("ODDELEK_PROSTOR", "ID_ODDELKA = ? AND ID_PROSTORA = ?", {a, r1}), 1);
    EXPECT_EQ(project.count("ODDELEK_PROSTOR"), 1);
    EXPECT_EQ(texts(tab->Mover()->ListRight()), QStringList({"R1"}));
}

TEST_F(AssignmentPagesTest, WithoutOwnersBothListsAreEmpty) {
    project.room("R1");
    AssignmentTab* tab = openOther(core::page::kUnitRooms);
    EXPECT_EQ(tab->Mover()->CaptionLabel(0)->text(), "Rooms of units ");
    EXPECT_EQ(tab->Editor()->Caption(), "Unit");
    EXPECT_TRUE(tab->Mover()->ListLeft()->ItemTexts().isEmpty());
    EXPECT_TRUE(tab->Mover()->ListRight()->ItemTexts().isEmpty());
}

}  // namespace
