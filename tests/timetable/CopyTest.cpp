// The timetable copy and the turn copy on a small project.

#include <gtest/gtest.h>

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"
#include "timetable/TimetableCopy.h"
#include "timetable/TurnCopy.h"

namespace dd::timetable {
namespace {

// Turns 0, I, II (shift row: Monday 2, other days 1) and III (no shift row); units 1A (id 1)
// and 1B (id 2), each its own unit group, and $1AB (30) with both; subjects MAT and SLO and
// the arrangement's subject group $X of two rows; teachers T1..T3; rooms R1 (10) and R2 (11);
// timetables 1 "T" and 2 "Other" of arrangement 1, timetable 3 "T" of arrangement 2.
class CopyProject : public ::testing::Test {
  protected:
    CopyProject() {
        f.seedTimeStructure();
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("TURNUSI", {{"ID", 3}, {"OZNAKA", "III"}});
        // These first periods stand in for missing frame rows of turn II. Friday starts at 3, so
        // against a start of 1 a Friday lesson moves by +2.
        f.insert("IZMENA_TURNUS", {{"ID_TURNUSA", 2},
                                   {"ID_IZMENE", 1},
                                   {"PRVA_URA_PON", 2},
                                   {"PRVA_URA_TOR", 1},
                                   {"PRVA_URA_SRE", 1},
                                   {"PRVA_URA_CET", 1},
                                   {"PRVA_URA_PET", 3}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("PREDMETNIKI", {{"ID", 2}, {"IME", "Second"}});
        f.insert("SKUPINE_ODDELKOV", {{"ID", 30}, {"OZNAKA", "$1AB"}, {"ID_RAZ_PREDMETNIKA", 1}});
        for (int id : {1, 2}) {
            const QString label = id == 1 ? "1A" : "1B";
            f.insert("ODDELKI", {{"ID", id}, {"OZNAKA", label}});
            f.insert("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}});
            f.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", id}, {"ID_SKUPINE", id}});
            f.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", id}, {"ID_SKUPINE", 30}});
        }
        // A subject and its own subject group share one id, so Row(1, 100, 100, 1) passes 100
        // first for the group and then for the subject MAT.
        for (int id : {100, 101}) {
            const QString label = id == 100 ? "MAT" : "SLO";
            f.insert("PREDMETI", {{"ID", id}, {"OZNAKA", label}});
            f.insert("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}});
        }
        f.insert("SKUPINE_PREDMETOV", {{"ID", 102}, {"OZNAKA", "$X"}, {"ID_RAZ_PREDMETNIKA", 1}});
        for (int id : {1, 2, 3})
            f.insert("UCITELJI", {{"ID", id}, {"OZNAKA", QString("T%1").arg(id)}});
        f.insert("PROSTORI", {{"ID", 10}, {"OZNAKA", "R1"}});
        f.insert("PROSTORI", {{"ID", 11}, {"OZNAKA", "R2"}});
        f.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T"}});
        f.insert("URNIKI", {{"ID", 2}, {"ID_PREDMETNIKA", 1}, {"IME", "Other"}});
        f.insert("URNIKI", {{"ID", 3}, {"ID_PREDMETNIKA", 2}, {"IME", "T"}});
    }

    int Row(int unitGroup, int subjectGroup, int subject, int teacher, int turn = 0) {
        return static_cast<int>(f.insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                                                      {"ID_SKUPINE_ODDELKOV", unitGroup},
                                                      {"ID_SKUPINE_PREDMETOV", subjectGroup},
                                                      {"ID_PREDMETA", subject},
                                                      {"ID_UCITELJA", teacher},
                                                      {"ID_TURNUSA", turn}}));
    }
    // The defaults give a lesson of timetable 1 in turn I, without a room and of type "a". An
    // empty QVariant stores NULL, so {} for the type is not the same as an empty text.
    int Lesson(int row, int day, int period, int turn = 1, const QVariant& room = {},
               const QVariant& type = "a", int timetable = 1) {
        return static_cast<int>(f.insert("TERMINI", {{"ID_URNIKA", timetable},
                                                     {"ID_RAZPOREDA", row},
                                                     {"ID_PROSTORA", room},
                                                     {"DAN", day},
                                                     {"URA", period},
                                                     {"TIP", type},
                                                     {"ID_TURNUSA", turn}}));
    }
    // Writes one frame row per day, Monday first. firstPeriods must hold five entries, since the
    // loop reads index 0 to 4 without looking at the size.
    void Frame(int unit, int turn, const QList<int>& firstPeriods, int timetable = 1) {
        for (int day = 1; day <= 5; ++day) {
            f.insert("ODDELKI_OKVIR", {{"ID_URNIKA", timetable},
                                       {"ID_ODDELKA", unit},
                                       {"DAN", day},
                                       {"ID_TURNUSA", turn},
                                       {"PRVA_URA", firstPeriods[day - 1]}});
        }
    }
    // Lessons of timetable 1 in the turn: "row@day.period" in cell order.
    QStringList Lessons(int turn, int timetable = 1) {
        // Sorting by row id last fixes the order of lessons that share a cell, so the lists can be
        // compared exactly.
        QStringList out;
        for (const QVariantMap& r :
             db::selectRows(f.db(),
                            "SELECT ID_RAZPOREDA, DAN, URA FROM TERMINI WHERE ID_URNIKA = ? AND "
                            "ID_TURNUSA = ? ORDER BY DAN, URA, ID_RAZPOREDA",
                            {timetable, turn})) {
            out << QString("%1@%2.%3")
                       .arg(r["ID_RAZPOREDA"].toInt())
                       .arg(r["DAN"].toInt())
                       .arg(r["URA"].toInt());
        }
        return out;
    }
    TurnCopyResult CopyTurn(int from, int to) {
        return CopyTurnTimetable(
            f.db(),
            {.TimetableId = 1, .ArrangementId = 1, .SourceTurnId = from, .TargetTurnId = to});
    }

    test::ProjectFixture f;
};

// ---- timetable copy ----------------------------------------------------------------------

TEST_F(CopyProject, CopyNameIsTrimmedAndComparedWithoutCase) {
    const struct {
        const char* name;
        int arrangement;
        const char* expected;  // the refusal; empty: the copy may go on
    } cases[] = {
        {"t", 1, kTextNameDuplicate},
        {" OTHER ", 1, kTextNameDuplicate},
        {"", 1, kTextNameEmpty},
        {"   ", 1, kTextNameEmpty},
        {" New ", 1, ""},
        {"Other", 2, ""},
        {"x' OR '1'='1", 1, ""},
    };
    // *c.expected is the first character of the text: zero for an empty text, which means no
    // refusal. The name with quotes and OR has to be compared as plain text and so pass as new.
    for (const auto& c : cases) {
        const core::Outcome out = CheckCopyName(f.db(), c.arrangement, c.name);
        EXPECT_EQ(out.refused(), *c.expected != 0) << c.name;
        EXPECT_EQ(out.text, c.expected) << c.name;
    }
}

TEST_F(CopyProject, TimetableCopyTakesLessonsOfEveryTurnAndFirstPeriodsButNoValidity) {
    const int mat = Row(1, 100, 100, 1);
    const int slo = Row(2, 101, 101, 2, 2);
    Lesson(mat, 1, 3, 1, 10, "s");
    Lesson(slo, 2, 4, 2, {}, {});
    Lesson(mat, 3, 1, 1, {}, "a", 2);  // another timetable
    // Both flags are set in the source, so the zeros checked in the copy show a reset and not
    // values that were zero all along.
    f.db().execute("UPDATE TERMINI SET ODDELEK_NASTISNJEN = 1, UCITELJ_NATISNJEN = 1");
    // A lesson whose arrangement row is gone.
    f.db().execute("PRAGMA foreign_keys = OFF");
    // With foreign keys on, SQLite would reject row id 999, as RAZPORED has no such row.
    Lesson(999, 4, 4);
    f.db().execute("PRAGMA foreign_keys = ON");
    Frame(1, 1, {1, 2, 3, 4, 5});
    f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 1}, {"VELJA_OD", "2026-09-01"}});

    const int id = CopyTimetable(f.db(), 1, 1, "  Copy ");

    EXPECT_EQ(f.db()
                  .scalar("SELECT IME FROM URNIKI WHERE ID = ? AND ID_PREDMETNIKA = 1", {id})
                  .toString(),
              "Copy");
    const auto copied = db::selectRows(
        f.db(),
        "SELECT ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP, ID_TURNUSA, ODDELEK_NASTISNJEN, "
        "UCITELJ_NATISNJEN FROM TERMINI WHERE ID_URNIKA = ? ORDER BY ID",
        {id});
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0]["ID_RAZPOREDA"].toInt(), mat);
    EXPECT_EQ(copied[0]["ID_PROSTORA"].toInt(), 10);
    EXPECT_EQ(copied[0]["TIP"].toString(), "s");
    EXPECT_EQ(copied[1]["ID_TURNUSA"].toInt(), 2);
    // A missing type stays NULL in a timetable copy; the turn copy treats it differently.
    EXPECT_TRUE(copied[1]["TIP"].isNull());
    for (const auto& row : copied) {
        EXPECT_EQ(row["ODDELEK_NASTISNJEN"].toInt(), 0);
        EXPECT_EQ(row["UCITELJ_NATISNJEN"].toInt(), 0);
    }
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = ?", {id}), 5);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = ? AND DAN = 5 AND PRVA_URA = 5", {id}), 1);
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA", "ID_URNIKA = ?", {id}), 0);
    EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = 1"), 3);
}

// The trigger fires on the first frame row of the new timetable, when the URNIKI row that gives
// its id already exists. RAISE(ABORT) undoes just the failing statement, so the old counts hold
// only if the whole copy is one transaction that is rolled back.
TEST_F(CopyProject, FailedTimetableCopyLeavesNothing) {
    Lesson(Row(1, 100, 100, 1), 1, 3);
    Frame(1, 1, {1, 1, 1, 1, 1});
    f.db().execute(
        "CREATE TRIGGER fail AFTER INSERT ON ODDELKI_OKVIR WHEN NEW.ID_URNIKA <> 1 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(CopyTimetable(f.db(), 1, 1, "Copy"), db::DbError);
    EXPECT_EQ(f.count("URNIKI"), 3);
    EXPECT_EQ(f.count("TERMINI"), 1);
    EXPECT_FALSE(f.db().inTransaction());
    // The unique index stands behind the check: a duplicate is refused whole as well.
    f.db().execute("DROP TRIGGER fail");
    // CheckCopyName is not called here, so the name reaches the insert, where "OTHER" collides
    // with "Other" of the same arrangement.
    EXPECT_THROW(CopyTimetable(f.db(), 1, 1, "OTHER"), db::DbError);
    EXPECT_EQ(f.count("TERMINI"), 1);
}

// ---- turn copy -----------------------------------------------------------------------------

TEST_F(CopyProject, LessonsMoveByTheDifferenceOfFirstPeriods) {
    // The new period is the old one plus the target's first period minus the source's, taken for
    // the unit and day. Monday gives 3 + 2 - 1 = 4; Tuesday gives 1 + 1 - 3 = -1, before the day
    // begins, and 5 + 1 - 3 = 3.
    const int mat = Row(1, 100, 100, 1);
    Frame(1, 1, {1, 3, 1, 1, 1});
    Frame(1, 2, {2, 1, 1, 1, 1});
    Lesson(mat, 1, 3);   // 1 -> 2: period 4
    Lesson(mat, 2, 1);   // 3 -> 1: period -1, left out
    Lesson(mat, 2, 5);   // 3 -> 1: period 3
    Lesson(mat, 3, 15);  // unchanged
    const TurnCopyResult result = CopyTurn(1, 2);
    EXPECT_EQ(Lessons(2), QStringList({"1@1.4", "1@2.3", "1@3.15"}));
    // Lessons counts what the source turn offered, the dropped lesson included, so LeftOut is 4 -
    // 3 = 1.
    EXPECT_EQ(result.Lessons, 4);
    EXPECT_EQ(result.LeftOut(), 1);
    EXPECT_EQ(Lessons(1).size(), 4);
}

// The copy writes the frame rows missing in either turn, for each unit and not only for those with
// lessons: 2 units times 5 days make the 10 rows checked per turn.
TEST_F(CopyProject, MissingFramesComeFromTheTurnsFirstShiftRowOrStartAtOne) {
    const int mat = Row(1, 100, 100, 1);
    Lesson(mat, 1, 3);
    Lesson(mat, 5, 14);
    // Turn II has a shift row (Monday 2, Friday 3); neither turn has frame rows yet.
    CopyTurn(1, 2);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = 1 AND ID_TURNUSA = 2"), 10);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = 1 AND ID_TURNUSA = 1"), 10);
    EXPECT_EQ(f.count("ODDELKI_OKVIR",
                      "ID_URNIKA = 1 AND ID_TURNUSA = 2 AND ID_ODDELKA = 2 AND DAN = 1 AND "
                      "PRVA_URA = 2"),
              1);
    EXPECT_EQ(Lessons(2), QStringList({"1@1.4"}));  // Friday 14 + 2 is past the day

    // Turn III has no shift row: every day starts at period 1.
    CopyTurn(1, 3);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = 1 AND ID_TURNUSA = 3 AND PRVA_URA = 1"), 10);
    EXPECT_EQ(Lessons(3), QStringList({"1@1.3", "1@5.14"}));
}

// A lesson is written only if its teacher and room are neither reserved at the new cell nor held
// by a lesson already placed there. Which of two rivals survives depends on the order in which the
// copy takes them, so the expected list pins that order too.
TEST_F(CopyProject, ReservedOrTakenTeachersAndRoomsDropALesson) {
    Frame(1, 1, {1, 1, 1, 1, 1});
    Frame(2, 1, {1, 1, 1, 1, 1});
    Frame(1, 2, {1, 1, 1, 1, 1});
    Frame(2, 2, {1, 2, 1, 1, 1});
    const int a1 = Row(1, 100, 100, 1);
    const int b1 = Row(2, 100, 100, 1);
    const int a2 = Row(1, 101, 101, 2);
    const int b3 = Row(2, 101, 101, 3);
    Lesson(a1, 2, 3);         // 1A Tuesday 3 with T1
    Lesson(b1, 2, 2);         // 1B Tuesday 2 -> 3 with T1: T1 taken by 1A, left out
    Lesson(a2, 1, 1);         // T2 reserved Monday 1: left out
    Lesson(a2, 3, 1, 1, 10);  // room R1 reserved Wednesday 1: left out
    Lesson(a2, 4, 1, 1, 11);  // R2 on Thursday 1 with T2
    Lesson(b3, 4, 1, 1, 11);  // R2 taken on Thursday 1: left out
    Lesson(b3, 5, 1, 1, 12);  // a room that is gone: copied without a room
    f.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 2}, {"DAN", 1}, {"URA", 1}});
    f.insert("PREPOVEDI_PROSTOROV", {{"ID_PROSTORA", 10}, {"DAN", 3}, {"URA", 1}});
    // Reservations of units play no part.
    f.insert("PREPOVEDI_ODDELKOV", {{"ID_ODDELKA", 1}, {"DAN", 2}, {"URA", 3}});
    const TurnCopyResult result = CopyTurn(1, 2);
    EXPECT_EQ(Lessons(2), QStringList({QString("%1@2.3").arg(a1), QString("%1@4.1").arg(a2),
                                       QString("%1@5.1").arg(b3)}));
    // The two are the lesson of a1, which had no room to begin with, and the one of b3 whose room
    // id 12 names no room.
    EXPECT_EQ(f.count("TERMINI", "ID_TURNUSA = 2 AND ID_PROSTORA IS NULL"), 2);
    // The planner learns how many were left out.
    EXPECT_EQ(result.Lessons, 7);
    EXPECT_EQ(result.Copied, 3);
    EXPECT_TRUE(TurnCopyLeftOutText(result).startsWith("4 of 7 lessons were not copied"));
    EXPECT_EQ(TurnCopyLeftOutText({.Lessons = 3, .Copied = 3}), QString());
}

// The two Monday lessons would rule each other out if a missing teacher counted as one shared
// teacher. The Tuesday pair meets in room 10, which the first lesson takes.
TEST_F(CopyProject, LessonsOfARowWithoutTeacherAreCopiedAndTestedOnlyForTheirRoom) {
    Frame(1, 1, {1, 1, 1, 1, 1});
    Frame(1, 2, {1, 1, 1, 1, 1});
    Frame(2, 1, {1, 1, 1, 1, 1});
    Frame(2, 2, {1, 1, 1, 1, 1});
    // Inserted directly because Row always writes ID_UCITELJA, which has to be left out here.
    const int open1 = static_cast<int>(f.insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                                                             {"ID_SKUPINE_ODDELKOV", 1},
                                                             {"ID_SKUPINE_PREDMETOV", 100},
                                                             {"ID_PREDMETA", 100},
                                                             {"ID_TURNUSA", 0}}));
    const int open2 = static_cast<int>(f.insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                                                             {"ID_SKUPINE_ODDELKOV", 2},
                                                             {"ID_SKUPINE_PREDMETOV", 101},
                                                             {"ID_PREDMETA", 101},
                                                             {"ID_TURNUSA", 0}}));
    Lesson(open1, 1, 1);
    Lesson(open1, 2, 1, 1, 10);
    Lesson(open2, 1, 1);         // two lessons without a teacher share a cell
    Lesson(open2, 2, 1, 1, 10);  // but not a room: left out
    const TurnCopyResult result = CopyTurn(1, 2);
    EXPECT_EQ(Lessons(2), QStringList({QString("%1@1.1").arg(open1), QString("%1@1.1").arg(open2),
                                       QString("%1@2.1").arg(open1)}));
    EXPECT_EQ(result.LeftOut(), 1);
}

// Rows of one subject group in the same cell stand or fall together. T2 is reserved on Wednesday
// 4, so the row of T1 is dropped there as well, though T1 is free; on Tuesday 4 both rows arrive.
TEST_F(CopyProject, SubjectGroupLessonsAndUnitGroupLessonsAreCopiedWhole) {
    Frame(1, 1, {1, 1, 1, 1, 1});
    Frame(2, 1, {1, 1, 1, 1, 1});
    Frame(1, 2, {1, 1, 1, 1, 1});
    Frame(2, 2, {2, 1, 1, 1, 1});
    // $X of 1A: two rows taught by T1 and T2 in one lesson.
    const int x1 = Row(1, 102, 100, 1);
    const int x2 = Row(1, 102, 101, 2);
    Lesson(x1, 2, 4);
    Lesson(x2, 2, 4);
    Lesson(x1, 3, 4);
    Lesson(x2, 3, 4);
    f.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 2}, {"DAN", 3}, {"URA", 4}});
    // A lesson of $1AB: met for 1A and 1B, whose Monday starts later in turn II.
    const int ab = Row(30, 100, 100, 3);
    // 1A has the same Monday start in both turns and keeps period 2, while 1B alone would give 2 +
    // 2 - 1 = 3. The lesson is expected once, at 1A's period, and not again for 1B.
    Lesson(ab, 1, 2);
    CopyTurn(1, 2);
    EXPECT_EQ(Lessons(2), QStringList({QString("%1@1.2").arg(ab), QString("%1@2.4").arg(x1),
                                       QString("%1@2.4").arg(x2)}));
}

TEST_F(CopyProject, TurnCopyReplacesOnlyTheTargetTurnOfTheTimetable) {
    Frame(1, 1, {1, 1, 1, 1, 1});
    Frame(1, 2, {1, 1, 1, 1, 1});
    const int mat = Row(1, 100, 100, 1);
    const int turnTwo = Row(1, 101, 101, 2, 2);  // a row of turn II only
    const int turnOne = Row(2, 101, 101, 3, 1);  // a row of turn I only
    Lesson(mat, 1, 1, 1, {}, "s");
    Lesson(mat, 1, 2, 1, {}, {});
    Lesson(turnOne, 4, 4);
    Lesson(turnTwo, 5, 5, 2);          // deleted, not made again
    Lesson(mat, 2, 2, 2, {}, "r");     // deleted
    Lesson(mat, 3, 3, 3);              // another turn
    Lesson(mat, 4, 4, 2, {}, "a", 2);  // another timetable
    CopyTurn(1, 2);
    EXPECT_EQ(db::selectRows(f.db(),
                             "SELECT TIP FROM TERMINI WHERE ID_URNIKA = 1 AND ID_TURNUSA = 2 "
                             "ORDER BY URA")
                  .size(),
              2);
    EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = 1 AND ID_TURNUSA = 2 AND URA = 1 AND TIP = 's'"), 1);
    // The source type is NULL here and the copy stores an empty text for it, so a check with IS
    // NULL would find nothing.
    EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = 1 AND ID_TURNUSA = 2 AND URA = 2 AND TIP = ''"), 1);
    EXPECT_EQ(Lessons(1).size(), 3);
    EXPECT_EQ(Lessons(3), QStringList({"1@3.3"}));
    EXPECT_EQ(Lessons(2, 2), QStringList({"1@4.4"}));
}

// The copy keeps the day of a lesson, so the source lesson on Tuesday trips the trigger. The old
// lesson at Wednesday 7 must survive and no frame row may remain, which takes one rollback over
// deleted lessons, new lessons and created frame rows.
TEST_F(CopyProject, FailedTurnCopyLeavesTheTargetTurnAsItWas) {
    const int mat = Row(1, 100, 100, 1);
    Lesson(mat, 1, 1);
    Lesson(mat, 2, 2);
    Lesson(mat, 3, 7, 2);
    f.db().execute(
        "CREATE TRIGGER fail AFTER INSERT ON TERMINI WHEN NEW.ID_TURNUSA = 2 AND NEW.DAN = 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(CopyTurn(1, 2), db::DbError);
    EXPECT_EQ(Lessons(2), QStringList({"1@3.7"}));
    EXPECT_EQ(f.count("ODDELKI_OKVIR"), 0);
    EXPECT_FALSE(f.db().inTransaction());
}

TEST_F(CopyProject, WithoutUnitsNothingIsWritten) {
    Lesson(Row(1, 100, 100, 1), 1, 1, 2);
    // Foreign keys go off so that the units can be deleted while group membership rows still name
    // them.
    f.db().execute("PRAGMA foreign_keys = OFF");
    f.db().execute("DELETE FROM ODDELKI");
    f.db().execute("PRAGMA foreign_keys = ON");
    CopyTurn(1, 2);
    EXPECT_EQ(Lessons(2).size(), 1);
    EXPECT_EQ(f.count("ODDELKI_OKVIR"), 0);
}

TEST_F(CopyProject, TargetTurnsAndTheirLessons) {
    db::Recordset turns;
    OpenTargetTurns(turns, f.db(), 2);
    QStringList labels;
    for (turns.moveFirst(); !turns.eof(); turns.moveNext())
        labels << turns.value("OZNAKA").toString();
    EXPECT_EQ(labels, QStringList({"I", "III"}));
    const int mat = Row(1, 100, 100, 1);
    Lesson(mat, 1, 1, 2, {}, "a", 2);  // only another timetable has lessons in turn II
    // The count takes no timetable: the one lesson belongs to timetable 2 and still counts for
    // turn II.
    EXPECT_EQ(CountTurnLessons(f.db(), 2), 1);
    EXPECT_EQ(CountTurnLessons(f.db(), 3), 0);
}

}  // namespace
}  // namespace dd::timetable
