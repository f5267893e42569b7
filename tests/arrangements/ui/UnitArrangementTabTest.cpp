// Page 32, the arrangement by unit, driven from the keyboard: the rows of a unit with their
// markers, sums and caption, the turn chooser, F5 with the teacher and room choosers, F12 and
// Enter with the rows they write, the questions and refusals, and F9.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "arrangements/ArrangementByUnit.h"
#include "arrangements/ArrangementByUnitSeed.h"
#include "arrangements/ui/FRazporedi.h"
#include "arrangements/ui/UnitArrangementTab.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::FRazporedi;
using arrangements::UnitArrangementTab;
using controls::VoComboBox;
using controls::VoComndBar;

namespace {

// Each test seeds records first, then calls open(), which builds the window and shows the page,
// and afterwards drives it by keys alone. Results are checked twice where it matters: in the
// controls and the rows shown, and in the RAZPORED and TERMINI tables, since a save can look right
// on the page and still write the wrong record.
class UnitArrangementTabTest : public ::testing::Test {
  protected:
    // Both values are program-wide, not part of the window, so they are set before each test. With
    // several turns the turn chooser is visible and the unit's caption carries its turn.
    void SetUp() override {
        core::ClearTabLoaded();
        core::Project().singleTurn = false;
    }
    // Runs while the window still exists, because the fixture's members are destroyed only
    // afterwards. The turn setting ends as true whatever the test did with it.
    void TearDown() override {
        core::ClearTabLoaded();
        core::Project().singleTurn = true;
    }

    // Call it after the seeding that the first display must show. window has to be set before
    // tab() is used, as tab() reads the page through it.
    UnitArrangementTab* open() {
        window = driver->place(new FRazporedi);
        driver->show(core::page::kArrangementByUnit);
        return tab();
    }
    UnitArrangementTab* tab() { return qobject_cast<UnitArrangementTab*>(window->RazpOddFrame()); }
    // The rows shown: subject, teacher and room of each.
    QStringList shown() {
        // Walks a clone, so reaching the end leaves the page's own current row alone; tests call
        // current() right after this. A row without teacher and room trims down to its marker and
        // subject, such as "*FIZ", a full one reads "MAT T2 R1".
        QStringList rows;
        db::Recordset rs = tab()->UnitRows().clone();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rows << (rs.value("Dod").toString() + rs.value("OZNAKA").toString() + " " +
                     rs.value("OZNAKA_UCITELJA").toString() + " " + rs.value("PROSTOR").toString())
                        .trimmed();
        return rows;
    }
    // The subject under the cursor of the page's own recordset, hence the row that F5 and F9 act
    // on.
    QString current() { return tab()->UnitRows().value("OZNAKA").toString(); }
    // Moves the rows grid down to the subject with PgDn.
    void goTo(const QString& subject) {
        // Only goes down: a subject above the current row is never found, so tests press PgUp ten
        // times first, more than the seven steps that eight rows need. The limit of 20 ends the
        // search for a subject that is not listed. A failed assertion leaves only this helper; the
        // test itself runs on.
        for (int i = 0; i < 20 && current() != subject; ++i) driver->key(Qt::Key_PageDown);
        ASSERT_EQ(current(), subject);
    }
    // Types into a chooser (everything in it replaced); an entry of its dropped list is taken
    // with Enter, which moves on along the chain.
    void type(VoComboBox* combo, const QString& text, bool choose = true) {
        QLineEdit* edit = combo->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
            return;
        }
        QTest::keyClicks(edit, text);
        // Without a dropped list Enter would not pick an entry but act on the page, where it can
        // save the row.
        if (!choose || !combo->ListDropped()) return;
        QTest::keyClick(edit, Qt::Key_Return);
        // The dropped list may have taken the activation with it; the keys that follow need the
        // page's window active again.
        driver->regainActivation();
    }
    // A key pressed as the program receives it: on the focused control. A window in which no
    // control holds the focus gets no keys at all.
    void press(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no control holds the focus: the keys are lost";
        ASSERT_TRUE(window->isAncestorOf(focused)) << focused->objectName().toStdString();
        QTest::keyClick(focused, key);
    }
    // Finds the button by its command, so the order of the keys on the bar does not matter. A bar
    // without that key counts as disabled.
    bool deleteEnabled() {
        VoComndBar& bar = driver->bar();
        for (int p = 0; p < bar.KeyCount(); ++p)
            if (bar.KeyId(p) == int(core::CommandId::DeleteAlt)) return bar.Button(p)->Enabled();
        return false;
    }
    // The column name becomes part of the SQL text because only values can be bound. A subject
    // without a record gives 0 after toInt(), which differs from the seeded ids compared here.
    QVariant stored(const QString& column, int subject) {
        return project.db().scalar("SELECT " + column + " FROM RAZPORED WHERE ID_PREDMETA = ?",
                                   {subject});
    }

    // The order of these members counts: seed is built from project, and destruction runs
    // backwards, so the driver goes before the database its page reads.
    test::SeededProject project;
    test::ArrangementByUnitSeed seed{project};
    std::unique_ptr<test::PageDriver> driver = std::make_unique<test::PageDriver>();
    // Set by open() and not deleted here; null until then, so tab() must not be called earlier.
    FRazporedi* window = nullptr;
};

TEST_F(UnitArrangementTabTest, TheUnitsRowsWithMarkersSumsAndCaption) {
    seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    open();
    EXPECT_EQ(tab()->RazpOddOddelkiDG()->Caption(), "Units");
    EXPECT_EQ(tab()->RazpOddPredmetiDG()->Caption(), "1A - First A   ( T1 )");
    // Rows without a teacher come first with their asterisk, those with one follow. MAT therefore
    // stands last, though it is listed first when no row has a teacher.
    EXPECT_EQ(shown(),
              (QStringList{"*FIZ", "*SLO", "*ANG", "*FRA", "*NEM", "*IZ1", "*IZ2", "MAT T2 R1"}));
    // MAT has 4 of the unit's 15 periods, which leaves 11 without a teacher.
    EXPECT_EQ(tab()->RazporejenoL()->Caption(), "4");
    EXPECT_EQ(tab()->NerazporejenoL()->Caption(), "11");
    EXPECT_EQ(tab()->RazpOddCon()->Caption(), "Subject / Teacher / Room");
    EXPECT_EQ(tab()->RazpOddVTurnDC()->Text(), "0");
    EXPECT_EQ(tab()->RazpOddPredmetE()->Text(), "FIZ");
    // The page opens on FIZ, which has no teacher and so nothing to delete.
    EXPECT_FALSE(deleteEnabled());
    driver->grab("arrangement-by-unit");
}

// IZ2 gets a teacher while IZ1, its fellow member of $IZB, keeps none: the two rows stand
// next to each other, and the group's 2 periods count once in each sum.
TEST_F(UnitArrangementTabTest, AGroupWithMembersWithAndWithoutATeacherCountsInBothSums) {
    // Makes T4 a teacher of IZ2 only; IZ1 stays without anyone to choose.
    project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", seed.t4}, {"ID_PREDMETA", seed.iz2}});
    open();
    EXPECT_EQ(tab()->RazporejenoL()->Caption(), "0");
    EXPECT_EQ(tab()->NerazporejenoL()->Caption(), "15");
    goTo("IZ2");
    press(Qt::Key_F5);
    type(tab()->RazpOddUciteljDC(), "T4");
    press(Qt::Key_F12);
    press(Qt::Key_Escape);
    ASSERT_EQ(stored("ID_UCITELJA", seed.iz2).toInt(), seed.t4);
    EXPECT_EQ(shown().mid(shown().size() - 2), (QStringList{"*IZ1", "IZ2 T4"}));
    // The two sums now add up to 17, not 15: the group's 2 periods are in the first because of IZ2
    // and still in the second because of IZ1.
    EXPECT_EQ(tab()->RazporejenoL()->Caption(), "2");
    EXPECT_EQ(tab()->NerazporejenoL()->Caption(), "15");
}

TEST_F(UnitArrangementTabTest, TheRowsGridShowsItsRecordSelectorsAndEveryColumn) {
    open();
    const controls::VoDataGrid* grid = tab()->RazpOddPredmetiDG();
    const QRect rows = grid->GridRect();
    EXPECT_GE(rows.left(), 0);
    // GridRect() measures in a finer unit than the widget, 15 to a pixel, so the pixel width is
    // multiplied before the two are compared.
    EXPECT_LE(rows.left() + rows.width(), grid->width() * 15);
    // The editor beside it keeps its room.
    EXPECT_GE(tab()->RazpOddCon()->x(), grid->x() + grid->width());
    EXPECT_GT(tab()->RazpOddCon()->width(), 0);
}

// SLO has no teacher but its own, IZ1 none at all: their teacher choosers are locked, and the
// focus stays where the keys reach the page.
TEST_F(UnitArrangementTabTest, TheKeysStillReachThePageWhenTheTeacherChooserIsLocked) {
    seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    seed.record(seed.u1A, seed.slo, 1, seed.t2, seed.r1);
    open();
    // Enter on an unchanged MAT moves on to SLO, still editing.
    goTo("MAT");
    press(Qt::Key_F5);
    // The first Enter goes from the teacher to the room, the second accepts the row. As nothing
    // changed, MAT keeps its place and the cursor steps to the next row.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(current(), "SLO");
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_TRUE(tab()->RazpOddUciteljDC()->Locked());
    press(Qt::Key_Escape);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);

    press(Qt::Key_F5);
    ASSERT_EQ(driver->state(), VoComndBar::kEdit);
    // With the teacher locked, F5 must put the focus on the room; left on a locked chooser, it
    // would not take the keys.
    EXPECT_EQ(QApplication::focusWidget(), tab()->RazpOddProstorDC()->inner()->textBox());
    press(Qt::Key_Escape);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);

    for (int i = 0; i < 10; ++i) driver->key(Qt::Key_PageUp);
    goTo("IZ1");
    press(Qt::Key_F5);
    // Here both choosers are locked, so neither can hold the focus. The Esc below passes only if
    // another control of the window has it.
    EXPECT_TRUE(tab()->RazpOddUciteljDC()->Locked());
    EXPECT_TRUE(tab()->RazpOddProstorDC()->Locked());
    press(Qt::Key_Escape);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
    // Still the two seeded records: passing through the rows and leaving by Esc wrote nothing.
    EXPECT_EQ(project.count("RAZPORED"), 2);
}

TEST_F(UnitArrangementTabTest, FirstTeacherAndRankedRoomAreWrittenWithF12) {
    // Without this preference R1 is the first offer, as the test of Enter after a teacher shows.
    project.insert("UCITELJ_PROSTOR",
                   {{"ID_UCITELJA", seed.t2}, {"ID_SKUPINE_PROSTOROV", seed.r2}});
    open();
    goTo("SLO");
    driver->key(Qt::Key_F5);
    ASSERT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_TRUE(tab()->RazpOddUciteljDC()->inner()->textBox()->hasFocus());
    EXPECT_TRUE(tab()->RazpOddProstorDC()->Locked()) << "no teacher yet: the room waits";
    // F11 gives up what was typed and keeps editing.
    type(tab()->RazpOddUciteljDC(), "T2");
    driver->key(Qt::Key_F11);
    EXPECT_EQ(tab()->RazpOddUciteljDC()->Text(), "");
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("RAZPORED"), 0);
    type(tab()->RazpOddUciteljDC(), "T2");
    EXPECT_FALSE(tab()->RazpOddProstorDC()->Locked());
    // F4 asks for the ranking: R2, which T2 prefers, comes first.
    driver->key(Qt::Key_F4);
    ASSERT_TRUE(tab()->RazpOddProstorDC()->RowSource());
    EXPECT_EQ(tab()->RazpOddProstorDC()->RowSource()->recordCount(), 2);
    driver->grab("arrangement-by-unit-room-list");
    // Both choosers, each with its list, end inside the editor: their drop buttons show.
    for (QWidget* chooser : {static_cast<QWidget*>(tab()->RazpOddUciteljDC()),
                             static_cast<QWidget*>(tab()->RazpOddProstorDC())})
        EXPECT_LE(chooser->geometry().right(), tab()->RazpOddCon()->width())
            << chooser->objectName().toStdString();
    type(tab()->RazpOddProstorDC(), "R2");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->state(), VoComndBar::kEdit) << "F12 keeps editing";
    EXPECT_EQ(stored("ID_UCITELJA", seed.slo).toInt(), seed.t2);
    EXPECT_EQ(stored("ID_SKUPINE_PROSTOROV", seed.slo).toInt(), seed.r2);
    EXPECT_EQ(stored("ID_TURNUSA", seed.slo).toInt(), 1);
    EXPECT_EQ(shown().last(), "SLO T2 R2");
    // SLO's 3 periods change sides: 0 and 15 become 3 and 12.
    EXPECT_EQ(tab()->RazporejenoL()->Caption(), "3");
    EXPECT_EQ(tab()->NerazporejenoL()->Caption(), "12");
    // The grid keeps its position: the row that followed the saved one.
    EXPECT_EQ(current(), "ANG");
    EXPECT_EQ(tab()->RazpOddUciteljDC()->Text(), "");
    driver->key(Qt::Key_Escape);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
    EXPECT_FALSE(deleteEnabled());
    EXPECT_EQ(project.count("RAZPORED"), 1);
}

// The planner's first try on the first row: F4 and Esc on the teacher chooser before typing.
// Enter after the teacher moves on to the room, as on every other row; nothing is written.
TEST_F(UnitArrangementTabTest, EnterAfterATeacherMovesToTheRoomAlsoAfterTheListWasOpenedAndClosed) {
    open();
    ASSERT_EQ(current(), "FIZ");
    press(Qt::Key_F5);
    ASSERT_EQ(driver->state(), VoComndBar::kEdit);
    press(Qt::Key_F4);
    EXPECT_TRUE(tab()->RazpOddUciteljDC()->ListDropped());
    // Esc closes only the dropped list; with no list open it would end the edit, as it does in the
    // other tests.
    press(Qt::Key_Escape);
    EXPECT_FALSE(tab()->RazpOddUciteljDC()->ListDropped());
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    type(tab()->RazpOddUciteljDC(), "T3");
    EXPECT_EQ(QApplication::focusWidget(), tab()->RazpOddProstorDC()->inner()->textBox());
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("RAZPORED"), 0);
    // F4 opens the room's ranking on its first offer, which Enter takes.
    press(Qt::Key_F4);
    ASSERT_TRUE(tab()->RazpOddProstorDC()->ListDropped());
    // Two Enters are needed: this one takes R1 from the list, the next one accepts the row and
    // writes it.
    press(Qt::Key_Return);
    EXPECT_EQ(tab()->RazpOddProstorDC()->Text(), "R1");
    press(Qt::Key_Return);
    EXPECT_EQ(stored("ID_UCITELJA", seed.fiz).toInt(), seed.t3);
    EXPECT_EQ(stored("ID_SKUPINE_PROSTOROV", seed.fiz).toInt(), seed.r1);
}

TEST_F(UnitArrangementTabTest, EnterOnARowGettingItsFirstTeacherKeepsTheGridPosition) {
    project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", seed.t4}, {"ID_PREDMETA", seed.iz2}});
    open();
    // On the last row there is no step back.
    goTo("IZ2");
    driver->key(Qt::Key_F5);
    type(tab()->RazpOddUciteljDC(), "T4");
    // The Enter inside type() has already taken the teacher; this one accepts the row with its
    // room left empty.
    driver->key(Qt::Key_Return);
    EXPECT_EQ(stored("ID_UCITELJA", seed.iz2).toInt(), seed.t4);
    EXPECT_EQ(current(), "IZ2");
    driver->key(Qt::Key_Escape);

    for (int i = 0; i < 10; ++i) driver->key(Qt::Key_PageUp);
    goTo("SLO");
    driver->key(Qt::Key_F5);
    type(tab()->RazpOddUciteljDC(), "T2");
    driver->key(Qt::Key_Return);
    EXPECT_EQ(stored("ID_UCITELJA", seed.slo).toInt(), seed.t2);
    // SLO went to the end and ANG moved up into its place. Stepping on as after an unchanged row
    // would skip ANG.
    EXPECT_EQ(current(), "ANG") << "the row now standing where SLO stood";

    // PgDn, which moves the rows, accepts as Enter does.
    driver->key(Qt::Key_Escape);
    driver->key(Qt::Key_F5);
    type(tab()->RazpOddUciteljDC(), "T1");
    driver->key(Qt::Key_PageDown);
    EXPECT_EQ(stored("ID_UCITELJA", seed.ang).toInt(), seed.t1);
    EXPECT_EQ(current(), "FRA");
}

TEST_F(UnitArrangementTabTest, NewTeacherOfARowWithLessonsIsAskedForAndRefusedWhileScheduled) {
    const int ang = seed.record(seed.u1A, seed.ang, 0, seed.t1, 0, seed.mAng);
    const int autumn = project.timetable(seed.arrangement, "Autumn");
    project.lesson(autumn, ang);
    open();
    goTo("ANG");
    driver->key(Qt::Key_F5);
    type(tab()->RazpOddUciteljDC(), "T3");
    driver->answerConfirm(false);
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->messages(),
              QStringList{"Confirm the change.\r\nThe data will be deleted from corresponding "
                          "timetables!"});
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(stored("ID_UCITELJA", seed.ang).toInt(), seed.t1);
    EXPECT_EQ(seed.lessons(ang), 1);

    // Added while the edit is open, so the check has to be made at the save and not when the page
    // loads. It holds although ANG's lesson is in Autumn and Spring has none.
    project.timetable(seed.arrangement, "Spring", true);
    // T3 is still in the chooser after the declined question, so F12 repeats the same change. The
    // refusal goes to the status line before any question, hence still one message.
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Data from a scheduled timetable cannot be changed.");
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(driver->messages().size(), 1);
    EXPECT_EQ(stored("ID_UCITELJA", seed.ang).toInt(), seed.t1);
    EXPECT_EQ(seed.lessons(ang), 1);
}

TEST_F(UnitArrangementTabTest, EmptyingTheTeacherDeletesTheRecordAndItsLessonsWithoutAQuestion) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    // Even in a timetable marked as scheduled, the lesson goes with its record here, whereas a
    // change of teacher is refused.
    project.lesson(project.timetable(seed.arrangement, "Autumn", true), mat);
    open();
    goTo("MAT");
    EXPECT_TRUE(deleteEnabled());
    driver->key(Qt::Key_F5);
    type(tab()->RazpOddUciteljDC(), "");
    // Emptying the teacher clears and locks the room at once, before anything is saved.
    EXPECT_TRUE(tab()->RazpOddProstorDC()->Locked());
    EXPECT_EQ(tab()->RazpOddProstorDC()->Text(), "");
    driver->key(Qt::Key_Return);
    EXPECT_EQ(project.count("RAZPORED"), 0);
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_EQ(tab()->NerazporejenoL()->Caption(), "15");
}

TEST_F(UnitArrangementTabTest, F9DeletesARowsRecordAfterTheQuestionAndOnlyOnARowWithATeacher) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2);
    project.lesson(project.timetable(seed.arrangement, "Autumn"), mat);
    open();
    EXPECT_EQ(current(), "FIZ");
    driver->key(Qt::Key_F9);
    EXPECT_TRUE(driver->messages().isEmpty());
    goTo("MAT");
    driver->answerConfirm(false);
    driver->key(Qt::Key_F9);
    const QString question =
        "Confirm deletion.\r\nThe subject will be deleted from correspondig timetables!";
    EXPECT_EQ(driver->messages(), QStringList{question});
    EXPECT_EQ(project.count("RAZPORED"), 1);
    // The refusal set above held for one question only; unless told otherwise the driver confirms.
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages(), (QStringList{question, question}));
    EXPECT_EQ(project.count("RAZPORED"), 0);
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_EQ(tab()->RazporejenoL()->Caption(), "0");
}

TEST_F(UnitArrangementTabTest, TheTurnChooserShowsATurnWithTurnZero) {
    open();
    type(tab()->RazpOddVTurnDC(), "I");
    EXPECT_EQ(tab()->UnitTurnFilter, 1);
    // FIZ drops out with its 2 periods, so the sum below falls from 15 to 13; turn 0 brings all
    // eight rows back.
    EXPECT_EQ(shown(), (QStringList{"*MAT", "*SLO", "*ANG", "*FRA", "*NEM", "*IZ1", "*IZ2"}));
    EXPECT_EQ(tab()->NerazporejenoL()->Caption(), "13");
    type(tab()->RazpOddVTurnDC(), "0");
    EXPECT_EQ(shown().size(), 8);
    // The unit list moves with Shift+PgDn: 1B has no elective rows.
    driver->key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(tab()->RazpOddPredmetiDG()->Caption(), "1B");
    // Eight rows less IZ1 and IZ2.
    EXPECT_EQ(shown().size(), 6);
    EXPECT_EQ(core::RememberedUnitId(), seed.u1B);
}

TEST_F(UnitArrangementTabTest, AFailingSaveIsReportedAndKeepsTheEditAndTheLessons) {
    const int ang = seed.record(seed.u1A, seed.ang, 0, seed.t1, 0, seed.mAng);
    project.lesson(project.timetable(seed.arrangement, "Autumn"), ang);
    // Created after the seeding, which inserts into RAZPORED itself and would fail too. ABORT
    // undoes only the failing statement and leaves a transaction open, so whatever the save
    // deleted before the insert comes back only if the save rolls back.
    project.db().execute(
        "CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON RAZPORED "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    open();
    goTo("NEM");
    driver->key(Qt::Key_F5);
    type(tab()->RazpOddUciteljDC(), "T3");
    driver->key(Qt::Key_F12);  // the question (Delete), then the failing insert
    ASSERT_EQ(driver->messages().size(), 2);
    EXPECT_TRUE(driver->messages().last().contains("disk I/O error"));
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(tab()->RazpOddUciteljDC()->Text(), "T3");
    // The seeded ANG record and its lesson are both still there, so the failed save took neither
    // away.
    EXPECT_EQ(project.count("RAZPORED"), 1);
    EXPECT_EQ(seed.lessons(ang), 1);
}

TEST_F(UnitArrangementTabTest, ThePageComesBackOnTheUnitLastChosen) {
    // Has to be set before open(), since the page picks its unit when it is shown.
    core::RememberedUnitId() = seed.u1B;
    open();
    EXPECT_EQ(tab()->RazpOddPredmetiDG()->Caption(), "1B");
    EXPECT_EQ(tab()->UnitList().value("OZNAKA").toString(), "1B");
}

TEST_F(UnitArrangementTabTest, TheTwoPagesOfTheWindowTakeTurns) {
    seed.record(seed.u1A, seed.mat, 0, seed.t2);
    open();
    driver->show(core::page::kArrangementByTeacher);
    EXPECT_FALSE(tab()->isVisible());
    driver->show(core::page::kArrangementByUnit);
    ASSERT_TRUE(tab()->isVisible());
    // The command bar is shared by the pages; if it stayed with the other one, the F9 below would
    // not reach this page's row.
    EXPECT_EQ(driver->bar().Client(), tab()->RazpOddBar());
    EXPECT_EQ(shown().last(), "MAT T2");
    goTo("MAT");
    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(project.count("RAZPORED"), 0);
}

TEST_F(UnitArrangementTabTest, TheTurnIsChosenFromTheKeyboardAsSoonAsThePageShows) {
    open();
    ASSERT_EQ(QApplication::focusWidget(), tab()->RazpOddVTurnDC()->inner()->textBox());
    // Typed straight into the focused control, not through type(), which would set the focus
    // itself and hide a page that opens without it.
    QTest::keyClicks(QApplication::focusWidget(), "I");
    press(Qt::Key_Return);
    EXPECT_EQ(tab()->UnitTurnFilter, 1);
    EXPECT_EQ(tab()->RazpOddPredmetiDG()->Caption(), "1A - First A   ( T1 )");
}

TEST_F(UnitArrangementTabTest, ASingleTurnProjectHidesTheTurnChooser) {
    // Overrides SetUp and must come before open(), so that the page is already shown with this
    // setting.
    core::Project().singleTurn = true;
    open();
    EXPECT_FALSE(tab()->RazpOddVTurnDC()->isVisible());
    EXPECT_FALSE(tab()->RazpOddVTurnL()->isVisible());
    // The sums stay, so it is the chooser and its label that are hidden and not the whole area.
    EXPECT_TRUE(tab()->RazporejenoL()->isVisible());
}

}  // namespace
