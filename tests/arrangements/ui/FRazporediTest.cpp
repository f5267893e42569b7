// The arrangement window, page 31 (the arrangement by teacher), driven from the keyboard: the
// rows of the selected teacher with the turn chooser, the total and the mentor's caption;
// new rows through the chained choosers with their refusals and the continuous adding; the
// delete with its refusal and question; and the window's own keys.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/ui/ArrangementPages.h"
#include "arrangements/ui/FRazporedi.h"
#include "arrangements/ui/TeacherArrangementTab.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "shell/PageRegistry.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::FRazporedi;
using arrangements::TeacherArrangementTab;
using controls::VoComboBox;
using controls::VoComndBar;

namespace {

// A school of one unit 5A following program P1 (MAT every week, PHY in turn I, CHE in turn
// II) and the unit group 5AB following P2 (MAT); teacher MS mentors 5A and teaches MAT, PHY
// and CHE, teacher JK teaches MAT.
class FRazporediTest : public ::testing::Test {
  protected:
    // The ids were created by the member initialisers, which run before SetUp; here they are
    // linked into programs, units and teachers. The current arrangement must be set before a test
    // opens the page.
    void SetUp() override {
        core::ClearTabLoaded();
        core::current().arrangementId = plan;
        // A project-wide setting that hides the turn chooser when true; TearDown puts it back for
        // the tests that follow.
        core::Project().singleTurn = false;
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        // The last two arguments are the turn and the number of lessons: MAT 4 in turn 0, PHY 2 in
        // turn 1, CHE 3 in turn 2. The totals in the tests are sums of these numbers.
        test::line(project, p1, math, 0, 4);
        test::line(project, p1, physics, 1, 2);
        test::line(project, p1, chemistry, 2, 3);
        test::line(project, p2, math, 0, 1);
        test::follows(project, plan, p1, u5a);
        test::follows(project, plan, p2, g5ab);
        for (int s : {math, physics, chemistry}) teaches(ms, s);
        teaches(jk, math);
        // Makes MS the mentor of 5A, which shows up as "( 5A )" in the caption over the teacher's
        // rows.
        project.insert("ODDELKI_V_PREDMETNIKU",
                       {{"ID_ODDELKA", u5a}, {"ID_PREDMETNIKA", plan}, {"ID_RAZREDNIKA", ms}});
    }
    void TearDown() override {
        core::ClearTabLoaded();
        core::Project().singleTurn = true;
    }

    // Decides which subjects the teacher can be given in a new row; without any such entry F6
    // stays disabled.
    void teaches(int teacher, int subject) {
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teacher}, {"ID_PREDMETA", subject}});
    }
    // An arrangement row of 5A in P1 for the subject (its own group) and turn.
    int row(int teacher, int subject, int turn, const QVariant& roomGroup = {}) {
        // A single unit or subject serves as a group of its own under the same id, so for MAT both
        // the subject and the subject group column hold math. The row goes straight into the
        // database: call this before open(), or show the page again afterwards. Without roomGroup
        // the room stays NULL.
        return int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", plan},
                                               {"ID_SKUPINE_ODDELKOV", u5a},
                                               {"ID_PROGRAMA", p1},
                                               {"ID_SKUPINE_PREDMETOV", subject},
                                               {"ID_PREDMETA", subject},
                                               {"ID_PREDMETI_V_SKUPINI", member(subject)},
                                               {"ID_TURNUSA", turn},
                                               {"ID_UCITELJA", teacher},
                                               {"ID_SKUPINE_PROSTOROV", roomGroup}}));
    }
    // Takes the first match, which is exact only for a group with one member, such as a subject
    // standing for itself. The test with $SCI, which has two members, keeps the member id on its
    // own.
    int member(int subject) {
        return project.db()
            .scalar("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?", {subject})
            .toInt();
    }

    TeacherArrangementTab* open() {
        page = driver.place(new FRazporedi);
        driver.show(core::page::kArrangementByTeacher);
        return tab();
    }
    TeacherArrangementTab* tab() { return page->RazpUciFrame(); }
    // Replaces whatever stands in the chooser and picks the entry with Return. The window is then
    // made active again, because the later focus checks and keys depend on
    // QApplication::focusWidget(), which needs an active window.
    void choose(VoComboBox* combo, const QString& text) {
        QLineEdit* edit = combo->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);  // the choice from the dropped list
        driver.regainActivation();
    }
    // Goes up to the first row and then down until the label matches. The five steps are a limit,
    // ample for two teachers, so that a label not in the list ends in the assertion instead of an
    // endless loop. That assertion leaves only this helper, not the calling test.
    void selectTeacher(const QString& label) {
        tab()->RazpUciUciteljiDG()->setFocus();
        for (int i = 0; i < 5 && tab()->TeacherList().absolutePosition() > 1; ++i)
            driver.key(Qt::Key_PageUp);
        for (int i = 0; i < 5 && tab()->TeacherList().value("OZNAKA").toString() != label; ++i)
            driver.key(Qt::Key_PageDown);
        ASSERT_EQ(tab()->TeacherList().value("OZNAKA").toString(), label);
    }
    // The rows shown: unit, subject, room and turn of each.
    QStringList shown() {
        QStringList out;
        // Walks a clone, so that the tab's own cursor stays on its row.
        db::Recordset rs = tab()->TeacherRows().clone();
        // The four values are joined with single spaces, so a row without a room shows two in a
        // row: "5A PHY  I".
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringList{rs.value("ODDELEK").toString(), rs.value("PREDMET").toString(),
                               rs.value("PROSTOR").toString(), rs.value("TURNUS").toString()}
                       .join(' ');
        return out;
    }
    QString total() { return tab()->RazpUciSkupajUrD()->Caption(); }
    // The default condition "1" is true for every row, so rows() alone counts the whole table.
    int rows(const QString& where = "1", const QVariantList& params = {}) {
        return project.count("RAZPORED", where, params);
    }

    // Declared first because the initialisers below insert into it, and they build on each other
    // in turn: the group 5AB and the programs need plan. Keep this order.
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int ms = project.teacher("MS", "Mary", "", "Smith");
    const int jk = project.teacher("JK", "John", "", "King");
    const int math = project.subject("MAT", "Mathematics");
    const int physics = project.subject("PHY", "Physics");
    const int chemistry = project.subject("CHE", "Chemistry");
    const int u5a = project.unit("5A");
    const int g5ab = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "5AB");
    const int p1 = test::program(project, plan, "P1");
    const int p2 = test::program(project, plan, "P2");
    const int r1 = project.room("R1");
    // Declared after the project, so the driver is destroyed while the database still exists.
    test::PageDriver driver;
    FRazporedi* page = nullptr;
};

// Both page ids must lead, through the window name in the page map, to the same window class.
TEST_F(FRazporediTest, TheProgramShowsTheWindowForPages31And32) {
    arrangements::RegisterArrangementPages();
    for (int pageId : {core::page::kArrangementByTeacher, core::page::kArrangementByUnit}) {
        const core::PageRow* row = core::PageRowOf(pageId);
        ASSERT_NE(row, nullptr) << pageId;
        // Created without a parent, so the test has to own the window itself.
        std::unique_ptr<QWidget> window(shell::CreatePageWindow(row->window, nullptr));
        EXPECT_NE(qobject_cast<FRazporedi*>(window.get()), nullptr) << pageId;
    }
}

TEST_F(FRazporediTest, TheRowsOfTheTeacherFollowTheShownTurnWithTheirTotal) {
    row(ms, math, 0, r1);
    row(ms, physics, 1);
    row(ms, chemistry, 2);
    open();
    selectTeacher("MS");
    EXPECT_EQ(tab()->RazpUciUciteljiDG()->Caption(), "Teachers");
    // The empty middle name leaves its separator behind, hence the two spaces between Mary and
    // Smith.
    EXPECT_EQ(tab()->RazpUciPredmetiDG()->Caption(), "MS - Mary  Smith  ( 5A )");
    EXPECT_EQ(tab()->RazpUciPredmetiDG()->ColumnCaption(0).trimmed(), "Unit");
    EXPECT_EQ(tab()->RazpUciCon()->Caption(), "Subject / Unit / Room");
    EXPECT_TRUE(tab()->RazpUciVTurnDC()->isVisible());
    // Sorted by subject within the unit, not in the order of insertion: CHE, MAT, PHY.
    EXPECT_EQ(shown(), QStringList({"5A CHE  II", "5A MAT R1 0", "5A PHY  I"}));
    // CHE 3, MAT 4 and PHY 2 make 9.
    EXPECT_EQ(total(), "9");
    driver.grab("arrangement-by-teacher");

    choose(tab()->RazpUciVTurnDC(), "I");
    EXPECT_EQ(shown(), QStringList({"5A MAT R1 0", "5A PHY  I"}));
    EXPECT_EQ(total(), "6");
    // "0" does not narrow the list to the weekly rows; it shows the rows of all turns.
    choose(tab()->RazpUciVTurnDC(), "0");
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(total(), "9");

    // A teacher without rows: nothing listed, no mentor, the turn chooser locked.
    selectTeacher("JK");
    // JK mentors no unit, so the caption ends without the part in brackets.
    EXPECT_EQ(tab()->RazpUciPredmetiDG()->Caption(), "JK - John  King");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(total(), "0");
    EXPECT_TRUE(tab()->RazpUciVTurnDC()->Locked());

    // The setting is changed behind the page's back and takes effect when the page is shown again.
    core::Project().singleTurn = true;
    driver.show(core::page::kArrangementByTeacher);
    EXPECT_FALSE(tab()->RazpUciVTurnDC()->isVisible());
    EXPECT_FALSE(tab()->RazpUciVTurnL()->isVisible());
}

// JK teaches MAT, open to 5A (P1) and 5AB (P2): two rows from the keyboard, then adding ends
// by itself and F6 is disabled.
TEST_F(FRazporediTest, NewRowsAreAddedFromTheKeyboardUntilNoSubjectIsLeft) {
    open();
    selectTeacher("JK");
    ASSERT_TRUE(driver.bar().Button(1)->isEnabled());
    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    // The choosers open one after the other: a unit can be picked once a subject is chosen, and a
    // room once a unit is chosen.
    EXPECT_EQ(QApplication::focusWidget(), tab()->RazpUciPredmetDC()->inner()->textBox());
    EXPECT_TRUE(tab()->RazpUciOddelekDC()->Locked());
    choose(tab()->RazpUciPredmetDC(), "MAT");
    // MAT stands for itself, so no group name is shown; a subject taken from a real group shows
    // the group here.
    EXPECT_EQ(tab()->RazpUciSkupinaE()->Text(), "");
    // One entry for 5A through P1 and one for 5AB through P2.
    EXPECT_EQ(tab()->UnitGroupEntries().recordCount(), 2);
    EXPECT_FALSE(tab()->RazpUciOddelekDC()->Locked());
    EXPECT_TRUE(tab()->RazpUciProstorDC()->Locked());
    choose(tab()->RazpUciOddelekDC(), "5A");
    EXPECT_FALSE(tab()->RazpUciProstorDC()->Locked());
    // R1 is the only room seeded.
    EXPECT_EQ(tab()->TeacherRoomRanking().recordCount(), 1);
    choose(tab()->RazpUciProstorDC(), "R1");
    driver.grab("arrangement-by-teacher-adding");
    driver.key(Qt::Key_F12);
    // Only three texts were typed. The program, the subject group, its member and the turn must
    // come from the chosen entries, so all the key columns are checked.
    EXPECT_EQ(rows("ID_UCITELJA = ? AND ID_SKUPINE_ODDELKOV = ? AND ID_PROGRAMA = ? AND "
                   "ID_PREDMETA = ? AND ID_SKUPINE_PREDMETOV = ? AND ID_PREDMETI_V_SKUPINI = ? "
                   "AND ID_SKUPINE_PROSTOROV = ? AND ID_TURNUSA = 0",
                   {jk, u5a, p1, math, math, member(math), r1}),
              1);
    EXPECT_EQ(shown(), QStringList({"5A MAT R1 0"}));
    // MAT has 4 lessons in P1.
    EXPECT_EQ(total(), "4");

    // The next row begins at once; a room text that names no group leaves the row without.
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    // MAT can be chosen a second time because 5AB is still without a row.
    choose(tab()->RazpUciPredmetDC(), "MAT");
    choose(tab()->RazpUciOddelekDC(), "5AB");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(rows("ID_UCITELJA = ? AND ID_SKUPINE_ODDELKOV = ? AND ID_PROGRAMA = ? AND "
                   "ID_SKUPINE_PROSTOROV IS NULL",
                   {jk, g5ab, p2}),
              1);
    // Both units have their row now, so adding stops without Escape and New is switched off.
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_FALSE(driver.bar().Button(1)->isEnabled());
    // The 4 lessons from P1 and the 1 from P2.
    EXPECT_EQ(total(), "5");
    EXPECT_EQ(shown().size(), 2);

    // Another teacher with entries offers F6 again.
    selectTeacher("MS");
    EXPECT_TRUE(driver.bar().Button(1)->isEnabled());
}

// Enter chooses and walks the chain and, on the last chooser, saves; F11 empties the new row.
TEST_F(FRazporediTest, TheKeyboardAloneAddsARowAndUndoEmptiesIt) {
    open();
    selectTeacher("JK");
    driver.key(Qt::Key_F6);
    // Types into whichever widget has the focus and never sets it, so a break in the walk from
    // chooser to chooser makes the test fail.
    auto typeAndEnter = [&](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        driver.key(Qt::Key_Return);  // the choice, and on along the chain
    };
    typeAndEnter("MAT");
    EXPECT_EQ(QApplication::focusWidget(), tab()->RazpUciOddelekDC()->inner()->textBox());
    typeAndEnter("5AB");
    EXPECT_EQ(QApplication::focusWidget(), tab()->RazpUciProstorDC()->inner()->textBox());
    driver.key(Qt::Key_F11);
    // Undo empties the choosers but does not leave the add state. The unit chooser is locked
    // again, since no subject is chosen any more.
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->RazpUciPredmetDC()->Text(), "");
    EXPECT_EQ(tab()->RazpUciOddelekDC()->Text(), "");
    EXPECT_TRUE(tab()->RazpUciOddelekDC()->Locked());

    // The focus is placed by hand, so the second round does not depend on where F11 leaves it.
    tab()->RazpUciPredmetDC()->inner()->textBox()->setFocus();
    typeAndEnter("MAT");
    typeAndEnter("5AB");
    typeAndEnter("R1");
    // The Enter after "R1" has only made the choice; nothing is stored until the next one.
    EXPECT_EQ(rows(), 0);
    driver.key(Qt::Key_Return);  // the last chooser keeps Enter: it saves
    EXPECT_EQ(rows("ID_UCITELJA = ? AND ID_SKUPINE_ODDELKOV = ? AND ID_SKUPINE_PROSTOROV = ?",
                   {jk, g5ab, r1}),
              1);
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    // 5A is still open for MAT, so adding went on after the save and has to be ended with Escape.
    driver.key(Qt::Key_Escape);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_EQ(shown(), QStringList({"5AB MAT R1 0"}));
}

// JK teaches nothing: F6 is not offered to him, also not when the page shows him first.
TEST_F(FRazporediTest, F6IsOfferedOnlyToATeacherWithSubjectsLeftToAdd) {
    // Removed before open(), so the page already meets a first teacher with nothing to add.
    project.db().execute("DELETE FROM UCITELJ_PREDMET WHERE ID_UCITELJA = ?", {jk});
    open();
    // A condition of the test: JK is listed before MS although MS was seeded first, and the checks
    // below are about the teacher shown on opening.
    ASSERT_EQ(tab()->TeacherList().value("OZNAKA").toString(), "JK");
    EXPECT_FALSE(driver.bar().Button(1)->isEnabled());
    // The key has to be refused as well, not only the button shown as disabled.
    driver.key(Qt::Key_F6);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    selectTeacher("MS");
    EXPECT_TRUE(driver.bar().Button(1)->isEnabled());
    selectTeacher("JK");
    // Showing the page again must work out the button anew for JK.
    driver.show(core::page::kArrangementByTeacher);
    EXPECT_FALSE(driver.bar().Button(1)->isEnabled());

    // JK now teaches CHE, open in turn II only: F6 follows the turn shown.
    teaches(jk, chemistry);
    // This row is there for the turn chooser, which is locked for a teacher without rows. It is in
    // turn I, where JK has nothing to add.
    row(jk, physics, 1);
    driver.show(core::page::kArrangementByTeacher);
    EXPECT_TRUE(driver.bar().Button(1)->isEnabled());
    choose(tab()->RazpUciVTurnDC(), "I");
    EXPECT_FALSE(driver.bar().Button(1)->isEnabled());
    choose(tab()->RazpUciVTurnDC(), "0");
    EXPECT_TRUE(driver.bar().Button(1)->isEnabled());
}

// The focus is on the turn chooser as soon as the page shows: a turn typed there is taken.
TEST_F(FRazporediTest, TheTurnIsChosenFromTheKeyboardAsSoonAsThePageShows) {
    // The rows go to JK because he is the teacher shown first, and without rows the turn chooser
    // would be locked.
    row(jk, math, 0);
    row(jk, physics, 1);
    open();
    ASSERT_EQ(QApplication::focusWidget(), tab()->RazpUciVTurnDC()->inner()->textBox());
    // Sent to the focused widget rather than through choose(), which would set the focus itself
    // and hide a wrong start.
    QTest::keyClicks(QApplication::focusWidget(), "I");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tab()->TurnFilter(), 1);
    // The typed letter went to the turn chooser and did not move the teacher list.
    EXPECT_EQ(tab()->TeacherList().value("OZNAKA").toString(), "JK");
}

TEST_F(FRazporediTest, AProjectWithoutTeachersShowsAnEmptyPage) {
    project.db().execute("DELETE FROM UCITELJI");
    open();
    EXPECT_EQ(tab()->TeacherList().recordCount(), 0);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(total(), "0");
    // The turn chooser still shows its starting value when there is no teacher to show rows for.
    EXPECT_EQ(tab()->RazpUciVTurnDC()->Text(), "0");
    // With no teacher to receive a row, F6 must not start one.
    driver.key(Qt::Key_F6);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_EQ(rows(), 0);
}

TEST_F(FRazporediTest, ANewRowIsRefusedWithoutAChosenSubjectOrUnitAndOnADuplicate) {
    // 5A follows P3 with MAT as well; JK has MAT in R1 for 5A through P1.
    const int p3 = test::program(project, plan, "P3");
    // 5A now gets MAT from two programs, so the same unit can be entered through P1 or P3.
    test::line(project, p3, math, 0, 2);
    test::follows(project, plan, p3, u5a);
    row(jk, math, 0, r1);
    open();
    selectTeacher("MS");
    // The count to compare with after each refusal; it already includes JK's row.
    const int before = rows();
    driver.key(Qt::Key_F6);
    QLineEdit* subjectText = tab()->RazpUciPredmetDC()->inner()->textBox();
    choose(tab()->RazpUciPredmetDC(), "MAT");
    subjectText->selectAll();
    QTest::keyClick(subjectText, Qt::Key_Delete);
    // Deleting the subject text takes the choice back, and the unit chooser is locked along with
    // it.
    EXPECT_TRUE(tab()->RazpUciOddelekDC()->Locked());
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Subject should not be empty.");
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);

    // Typed but not chosen: refused like an empty one, though the list stands on MAT.
    choose(tab()->RazpUciPredmetDC(), "MAT");
    subjectText->selectAll();
    QTest::keyClicks(subjectText, "MA");
    // The list is closed from code because Return would choose MAT, and the text is meant to stay
    // unfinished.
    tab()->RazpUciPredmetDC()->inner()->HideDropList();
    ASSERT_EQ(tab()->RazpUciPredmetDC()->Text(), "MA");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Subject should not be empty.");
    // Each refusal puts the focus on the chooser at fault: here the subject, further below the
    // unit.
    EXPECT_EQ(QApplication::focusWidget(), subjectText);
    EXPECT_EQ(rows(), before);

    choose(tab()->RazpUciPredmetDC(), "MAT");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Unit should not be empty.");
    EXPECT_EQ(QApplication::focusWidget(), tab()->RazpUciOddelekDC()->inner()->textBox());
    // "5" stands on 5A's entry but names none.
    QLineEdit* unitText = tab()->RazpUciOddelekDC()->inner()->textBox();
    QTest::keyClicks(unitText, "5");
    tab()->RazpUciOddelekDC()->inner()->HideDropList();
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Unit should not be empty.");
    EXPECT_EQ(QApplication::focusWidget(), unitText);
    EXPECT_EQ(rows(), before);

    choose(tab()->RazpUciOddelekDC(), "5A");
    // The entry chosen comes through P3, while JK's row was made through P1. The refusal below
    // therefore depends on subject, unit and room alone, whatever the program and the teacher.
    EXPECT_EQ(tab()->UnitGroupEntries().value("ID_PROGRAMA").toInt(), p3);
    choose(tab()->RazpUciProstorDC(), "R1");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "This combination of subject, unit, and room already exists.");
    EXPECT_EQ(QApplication::focusWidget(), subjectText);
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(rows(), before);
    // All these refusals used the status line; none of them opened a message.
    EXPECT_TRUE(driver.messages().isEmpty());

    driver.key(Qt::Key_Escape);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_TRUE(shown().isEmpty());
}

// $SCI of BIO and GEO in P1: JK has BIO of it for 5A; MS, who teaches GEO, is given GEO.
TEST_F(FRazporediTest, ANewRowReplacesTheLessonsOfItsSubjectGroupAfterAQuestion) {
    const int sci = test::arrangementGroup(project, "SKUPINE_PREDMETOV", plan, "$SCI");
    const int biology = project.subject("BIO");
    const int geography = project.subject("GEO");
    // The member id is kept because the row for JK below has to name BIO inside the group, not BIO
    // as a group of its own.
    const int bioMember =
        int(project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", sci}, {"ID_PREDMETA", biology}}));
    project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", sci}, {"ID_PREDMETA", geography}});
    test::line(project, p1, sci, 0, 2);
    teaches(ms, geography);
    // Inserted by hand, since row() would enter the subject as its own group.
    const int bio = int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", plan},
                                                    {"ID_SKUPINE_ODDELKOV", u5a},
                                                    {"ID_PROGRAMA", p1},
                                                    {"ID_SKUPINE_PREDMETOV", sci},
                                                    {"ID_PREDMETA", biology},
                                                    {"ID_PREDMETI_V_SKUPINI", bioMember},
                                                    {"ID_TURNUSA", 0},
                                                    {"ID_UCITELJA", jk}}));
    const int term = project.timetable(plan, "Term", true);
    const int draft = project.timetable(plan, "Draft");
    // The same row has a lesson in the scheduled timetable and one in the draft. The id of the
    // first is kept so that it can be removed later.
    const int scheduled = project.lesson(term, bio);
    project.lesson(draft, bio);
    open();
    selectTeacher("MS");
    auto fillGeography = [&] {
        choose(tab()->RazpUciPredmetDC(), "GEO");
        // Choosing GEO is enough to bring up its group.
        EXPECT_EQ(tab()->RazpUciSkupinaE()->Text(), "$SCI");
        choose(tab()->RazpUciOddelekDC(), "5A");
    };
    driver.key(Qt::Key_F6);
    fillGeography();
    driver.key(Qt::Key_F12);
    // The scheduled lesson is one of BIO and belongs to another teacher, yet it blocks GEO: the
    // check covers the whole subject group.
    EXPECT_EQ(driver.status(), "Data from a scheduled timetable cannot be changed.");
    EXPECT_EQ(project.count("TERMINI"), 2);
    EXPECT_TRUE(driver.messages().isEmpty());

    // Unscheduled: asked; Esc keeps everything, the action key replaces the lessons.
    project.db().execute("DELETE FROM TERMINI WHERE ID = ?", {scheduled});
    // The refused save left the choosers filled, so F12 can be pressed again without entering the
    // row anew.
    driver.answerConfirm(false);
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    // Only the beginning and the end of the question are compared; the text between them is left
    // open.
    EXPECT_TRUE(driver.messages().at(0).startsWith("Confirm the change."));
    EXPECT_TRUE(driver.messages().at(0).endsWith(
        "The subject group will be deleted from corresponding timetables!"));
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("TERMINI"), 1);
    EXPECT_EQ(rows("ID_UCITELJA = ?", {ms}), 0);

    driver.answerConfirm(true);
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_EQ(rows("ID_UCITELJA = ? AND ID_PREDMETA = ? AND ID_SKUPINE_PREDMETOV = ?",
                   {ms, geography, sci}),
              1);
    // The replacement removes the lessons of the group from the timetables, not the row of the
    // other teacher.
    EXPECT_EQ(rows("ID = ?", {bio}), 1);
}

TEST_F(FRazporediTest, DeleteRefusesAScheduledRowAndAsksForTheOthers) {
    // One row for each case: CHE has a lesson in a scheduled timetable, MAT has no lessons, PHY
    // has one in a draft only.
    const int scheduledRow = row(ms, chemistry, 2);
    const int plainRow = row(ms, math, 0);
    const int taughtRow = row(ms, physics, 1);
    const int term = project.timetable(plan, "Term", true);
    const int draft = project.timetable(plan, "Draft");
    project.lesson(term, scheduledRow);
    project.lesson(draft, taughtRow);
    open();
    selectTeacher("MS");
    // Finds the row by its id, since a deletion changes the positions. The assertion makes sure
    // the next F9 hits the intended row; it ends only the lambda.
    auto goTo = [&](int id) {
        core::FindAndShow("ID_RAZPOREDA", id, tab()->TeacherRows(), tab()->RazpUciPredmetiDG());
        ASSERT_EQ(tab()->TeacherRows().value("ID_RAZPOREDA").toInt(), id);
    };
    goTo(scheduledRow);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.status(),
              "Subject  'CHE' cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_EQ(rows("ID = ?", {scheduledRow}), 1);

    goTo(plainRow);
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    // The refusal before left no message, so this question is the first. value(0) gives an empty
    // text instead of failing when there is none.
    EXPECT_EQ(driver.messages().value(0), "Confirm deletion.");
    EXPECT_EQ(rows("ID = ?", {plainRow}), 1);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(rows("ID = ?", {plainRow}), 0);
    // A successful delete also marks the timetable data as changed.
    EXPECT_TRUE(core::TimetableDataChanged());
    EXPECT_EQ(shown().size(), 2);
    // Without the 4 lessons of MAT, CHE 3 and PHY 2 remain.
    EXPECT_EQ(total(), "5");

    // A failing delete is reported and leaves the row with its lesson.
    goTo(taughtRow);
    project.db().execute(
        "CREATE TRIGGER KEEP_TERMINI BEFORE DELETE ON TERMINI BEGIN SELECT RAISE(ABORT, 'kept'); "
        "END");
    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    // Messages 0 and 1 are the two questions about MAT, 2 is the question about PHY and 3 the
    // error of its delete.
    ASSERT_GE(driver.messages().size(), 4);
    EXPECT_TRUE(driver.messages().at(2).endsWith(
        "The subject will be deleted from corresponding timetables!"));
    EXPECT_TRUE(driver.messages().at(3).contains("kept"));
    // The trigger blocks the removal of the lesson, and the row it belongs to must then stay as
    // well.
    EXPECT_EQ(rows("ID = ?", {taughtRow}), 1);
    EXPECT_EQ(project.count("TERMINI", "ID_RAZPOREDA = ?", {taughtRow}), 1);
    EXPECT_EQ(shown().size(), 2);
}

TEST_F(FRazporediTest, TheWindowRemembersWhetherTheLastKeyAccepted) {
    open();
    driver.key(Qt::Key_Return);
    EXPECT_TRUE(page->LastKeyAccepts());
    // Set by hand as a starting value, so that the false below can come only from the key press.
    page->setMoveAfterAccept(true);
    driver.key(Qt::Key_PageDown, Qt::ShiftModifier);  // not in edit state
    EXPECT_FALSE(page->LastKeyAccepts());
    EXPECT_FALSE(page->MoveAfterAccept());
    // Sends a release that still carries Shift, to see the state the window keeps afterwards. It
    // goes to the focused widget, or to the page when nothing has the focus.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : page,
                            &release);
    EXPECT_EQ(page->ShiftState(), 1);
    // Set once more, because showing the page has to clear it too, without any key.
    page->setMoveAfterAccept(true);
    driver.show(core::page::kArrangementByTeacher);
    EXPECT_FALSE(page->MoveAfterAccept());
}

}  // namespace
