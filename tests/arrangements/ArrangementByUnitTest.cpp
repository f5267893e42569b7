// The arrangement by unit without a window: the unit list, a unit's rows with their markers,
// order and turn filter, the turns, the teachers a row may take, the two period sums, and the
// save and delete of a row's record with their tests, questions and single transaction.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "arrangements/ArrangementByUnit.h"
#include "arrangements/ArrangementByUnitSeed.h"
#include "core/MGlavni.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

using namespace dd;
using namespace dd::arrangements;

namespace {

// Walks the recordset from the first row and leaves it past the last one, so a test that reads
// single values afterwards has to position it again. A null comes out as an empty text; where the
// difference matters, isNull is asked separately.
QStringList column(db::Recordset& rs, const QString& name) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name).toString();
    return out;
}

// GoogleTest builds a new fixture for each test, so the project and its seed start afresh and the
// counts of whole tables below hold. The members stand in a needed order: the seed fills the
// project and must follow it, and the rows are destroyed before the database they were opened on.
class ArrangementByUnitTest : public ::testing::Test {
  protected:
    test::SeededProject project;
    test::ArrangementByUnitSeed seed{project};
    db::Recordset rows;

    // The row of the subject among 1A's rows (every turn).
    UnitRow row(const QString& subject, int unit = 0) {
        // Unit 0 stands for 1A. The shared recordset is reopened on each call, so the row reflects
        // the records written so far, and any earlier position in it is lost. A UnitRow read
        // before a save still holds the old values; tests that go on after a write call row()
        // again.
        OpenUnitRows(rows, project.db(), unit ? unit : seed.u1A, seed.arrangement, 0);
        EXPECT_TRUE(rows.find("OZNAKA = '" + subject + "'")) << subject.toStdString();
        return ReadUnitRow(rows);
    }
    // The editor as the planner leaves it: the texts and the entries they name.
    static UnitRowEdit edit(const UnitRow& r, const QString& teacher, const QVariant& teacherId,
                            const QString& room = {}, const QVariant& roomId = {}) {
        // The values are positional. The last two are the ids the row had when it was read, beside
        // the texts and ids now in the editor. A test that leaves out teacherId or roomId passes a
        // null, as for a text typed without choosing an entry.
        return {teacher, teacherId, room, roomId, r.teacherId, r.roomGroupId};
    }
    // Without confirmed this is the planner's first attempt, which may come back as a question;
    // with it, the same save after a yes. Tests make both calls with the same row and edit.
    core::Outcome save(const UnitRow& r, const UnitRowEdit& e, bool confirmed = false) {
        return SaveUnitRow(project.db(), r, e, seed.arrangement, confirmed);
    }
    core::Outcome erase(const UnitRow& r, bool confirmed = false) {
        return DeleteUnitRow(project.db(), r, confirmed);
    }
    // Counts the whole table, whatever the unit; seed.lessons() counts the lessons of one record.
    int records() { return project.count("RAZPORED"); }
    int lessons() { return project.count("TERMINI"); }
    QVariant recordValue(const QString& column, int id) {
        // A column name cannot be bound as a parameter, so it is joined into the statement; the id
        // is bound.
        return project.db().scalar("SELECT " + column + " FROM RAZPORED WHERE ID = ?", {id});
    }
    // Makes every statement of the kind on RAZPORED fail, as a broken file would.
    void failOn(const QString& kind) {
        // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open, so
        // lessons deleted earlier in it come back only if the tested code rolls back. The trigger
        // fires per affected row and stays for the rest of the test; the kind in its name lets
        // several stand side by side.
        project.db().execute("CREATE TEMP TRIGGER fail_" + kind + " BEFORE " + kind +
                             " ON RAZPORED BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    }
};

using Kind = core::Outcome::Kind;

// --- Lists ------------------------------------------------------------------------------------

TEST_F(ArrangementByUnitTest, UnitListHoldsTheArrangementsUnitsWithTheirMentor) {
    db::Recordset rs;
    OpenUnitList(rs, project.db(), seed.arrangement);
    // 2A is missing because the seed never enrols it in the arrangement.
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"1A", "1B"}));
    EXPECT_EQ(column(rs, "RAZREDNIK"), (QStringList{"T1", ""}));
    rs.moveFirst();
    EXPECT_EQ(rs.value("Id").toInt(), seed.u1A);
    EXPECT_EQ(rs.value("IME").toString(), "First A");
    rs.moveLast();
    // The unit without a mentor stays in the list with a null, which column() above could not tell
    // from an empty label.
    EXPECT_TRUE(rs.value("RAZREDNIK").isNull());
}

TEST_F(ArrangementByUnitTest, RowsComeWithoutTeacherFirstWithTheirMarkers) {
    // With a teacher, MAT moves from among the single subjects to the very end; the seven other
    // rows have none.
    seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    OpenUnitRows(rows, project.db(), seed.u1A, seed.arrangement, 0);
    EXPECT_EQ(column(rows, "OZNAKA"),
              (QStringList{"FIZ", "SLO", "ANG", "FRA", "NEM", "IZ1", "IZ2", "MAT"}));
    // The star marks a row that has no teacher yet, so only MAT lacks it.
    EXPECT_EQ(column(rows, "Dod"), (QStringList{"*", "*", "*", "*", "*", "*", "*", ""}));
    // The S marks the rows that reach 1A through the elective unit group EL, and the plus marks
    // IZ2, the member that has a parent in its group.
    EXPECT_EQ(column(rows, "TipI"), (QStringList{"", "", "", "", "", "  S", "  S+", ""}));
    EXPECT_EQ(column(rows, "SKUPINA"),
              (QStringList{"", "", "$JEZ", "$JEZ", "$JEZ", "$IZB", "$IZB", ""}));
    rows.moveLast();
    EXPECT_EQ(rows.value("OZNAKA_UCITELJA").toString(), "T2");
    EXPECT_EQ(rows.value("PROSTOR").toString(), "R1");
    EXPECT_EQ(rows.value("Oboje").toString(), "4/1");
    EXPECT_EQ(rows.value("TURNUS").toString(), "0");
    // MAT comes from program P, which the unit follows itself, so the unit group of the row is the
    // unit's own id.
    EXPECT_EQ(rows.value("ID_SKUPAJZ").toInt(), seed.u1A);
    // 1B has no elective group; 2A is in no program.
    OpenUnitRows(rows, project.db(), seed.u1B, seed.arrangement, 0);
    // Three single subjects and the three members of $JEZ.
    EXPECT_EQ(rows.recordCount(), 6);
    OpenUnitRows(rows, project.db(), seed.u2A, seed.arrangement, 0);
    EXPECT_EQ(rows.recordCount(), 0);
}

TEST_F(ArrangementByUnitTest, TurnFilterKeepsTheTurnAndTurnZero) {
    const struct {
        int turn;
        QStringList subjects;
    } cases[] = {
        {0, {"FIZ", "MAT", "SLO", "ANG", "FRA", "NEM", "IZ1", "IZ2"}},
        {1, {"MAT", "SLO", "ANG", "FRA", "NEM", "IZ1", "IZ2"}},
        {2, {"FIZ", "MAT", "ANG", "FRA", "NEM", "IZ1", "IZ2"}},
    };
    for (const auto& c : cases) {
        OpenUnitRows(rows, project.db(), seed.u1A, seed.arrangement, c.turn);
        EXPECT_EQ(column(rows, "OZNAKA"), c.subjects) << "turn " << c.turn;
    }
}

TEST_F(ArrangementByUnitTest, SumsCountARunOfGroupMembersOnce) {
    // The cases build on each other: records given in one remain for the next, so their order
    // matters. After ANG gets a teacher, $JEZ counts 4 as arranged and, through FRA and NEM, 4
    // again as unarranged, which leaves the second sum at 15.
    const struct {
        const char* what;
        std::function<void()> given;
        int turnFilter;
        int arranged, unarranged;
    } cases[] = {
        // MAT 4 + SLO 3 + FIZ 2 + $JEZ 4 (three members) + $IZB 2 (two members).
        {"nothing arranged", [] {}, 0, 0, 15},
        {"one member of $JEZ arranged: the group counts in both sums",
         [&] { seed.record(seed.u1A, seed.ang, 0, seed.t1, 0, seed.mAng); }, 0, 4, 15},
        {"turn I: FIZ of turn II left out", [] {}, 1, 4, 13},
        {"two singles arranged",
         [&] {
             // ANG is still arranged from the second case: MAT 4 + SLO 3 + $JEZ 4 = 11. Without a
             // teacher remain FIZ 2 + $JEZ 4 + $IZB 2 = 8.
             seed.record(seed.u1A, seed.mat, 0, seed.t2);
             seed.record(seed.u1A, seed.slo, 1, seed.t2);
         },
         0, 11, 8},
    };
    for (const auto& c : cases) {
        c.given();
        OpenUnitRows(rows, project.db(), seed.u1A, seed.arrangement, c.turnFilter);
        // A position other than the first row shows that the sums walk all the rows and still
        // leave the caller's current row as it was.
        rows.moveLast();
        const int position = rows.absolutePosition();
        const UnitPeriodSums sums = SumUnitPeriods(rows);
        EXPECT_EQ(sums.arranged, c.arranged) << c.what;
        EXPECT_EQ(sums.unarranged, c.unarranged) << c.what;
        EXPECT_EQ(rows.absolutePosition(), position) << "the walk does not move the rows";
    }
    // A closed recordset gives zero sums instead of an error.
    rows.close();
    EXPECT_EQ(SumUnitPeriods(rows).unarranged, 0);
}

// The sums over rows as the query orders them (rows without a teacher first): a run of one
// group's rows counts once in each sum it reaches, whatever stands before it.
TEST(UnitPeriodSumsTest, AGroupCountsOnceInEachSumItsMembersReach) {
    struct Row {
        const char* group;
        int periods;
        bool teacher;
    };
    // Single subjects have an empty group and must not merge into one run: 3 + 2 gives 5. In the
    // mixed case the rows without a teacher give 3 + 4 = 7 and those with one 2 + 4 = 6. With two
    // groups, $A 2 + $B 3 makes 5 on each side, the second $B row with a teacher adding nothing.
    const struct {
        const char* what;
        std::vector<Row> rows;
        int arranged, unarranged;
    } cases[] = {
        {"$SG, no member with a teacher",
         {{"$SG", 4, false}, {"$SG", 4, false}, {"$SG", 4, false}},
         0,
         4},
        {"$SG, CHE with a teacher", {{"$SG", 4, false}, {"$SG", 4, false}, {"$SG", 4, true}}, 4, 4},
        {"$SG, every member with a teacher",
         {{"$SG", 4, true}, {"$SG", 4, true}, {"$SG", 4, true}},
         4,
         0},
        {"two single subjects", {{"", 3, false}, {"", 2, false}}, 0, 5},
        {"a group beside single subjects",
         {{"", 3, false}, {"$SG", 4, false}, {"$SG", 4, false}, {"", 2, true}, {"$SG", 4, true}},
         6,
         7},
        {"two groups, each partly arranged",
         {{"$A", 2, false}, {"$B", 3, false}, {"$A", 2, true}, {"$B", 3, true}, {"$B", 3, true}},
         5,
         5},
    };
    for (const auto& c : cases) {
        // The three fields are all the sums need, so no database takes part. Each case gets its
        // own recordset.
        db::Recordset rs;
        rs.appendField("SKUPINA", db::FieldType::VarWChar, 10);
        rs.appendField("ST_UR", db::FieldType::Integer);
        rs.appendField("ID_UCITELJA", db::FieldType::Integer);
        rs.openInMemory();
        for (const Row& r : c.rows) {
            rs.addNew();
            rs.setValue("SKUPINA", QString::fromLatin1(r.group));
            rs.setValue("ST_UR", r.periods);
            // Any id would do; what counts is that the field is filled. Rows without a teacher
            // leave it unset.
            if (r.teacher) rs.setValue("ID_UCITELJA", 7);
            rs.update();
        }
        const UnitPeriodSums sums = SumUnitPeriods(rs);
        EXPECT_EQ(sums.arranged, c.arranged) << c.what;
        EXPECT_EQ(sums.unarranged, c.unarranged) << c.what;
    }
}

TEST_F(ArrangementByUnitTest, TeacherChoicesLeaveOutTheTeachersAlreadyGivenToTheGroup) {
    db::Recordset rs;
    OpenTeacherChoices(rs, project.db(), row("MAT"), seed.arrangement);
    // Only teachers linked to the subject are offered, so T3 and T4 are absent.
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"T1", "T2"}));
    rs.moveFirst();
    // The two blanks are expected: T1's middle name part is empty and the blanks on both of its
    // sides remain.
    EXPECT_EQ(rs.value("UCITELJ").toString(), "Ana  Novak");

    // A single subject: its own teacher is no choice (the chooser still shows his label).
    seed.record(seed.u1A, seed.mat, 0, seed.t2);
    OpenTeacherChoices(rs, project.db(), row("MAT"), seed.arrangement);
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"T1"}));

    // A member of $JEZ: the teacher of another member is left out, a member keeps its own.
    seed.record(seed.u1A, seed.nem, 0, seed.t3, 0, seed.mNem);
    // T1 and T3 teach ANG, but T3 already has NEM in the same group of 1A, which leaves T1. For
    // the NEM row itself T3 is its own teacher and stays, unlike the teacher of a single subject.
    OpenTeacherChoices(rs, project.db(), row("ANG"), seed.arrangement);
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"T1"}));
    OpenTeacherChoices(rs, project.db(), row("NEM"), seed.arrangement);
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"T1", "T3"}));
    // The same group for another unit is another matter.
    OpenTeacherChoices(rs, project.db(), row("ANG", seed.u1B), seed.arrangement);
    // T3's record belongs to 1A, so for 1B both teachers of ANG are free.
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"T1", "T3"}));
}

TEST_F(ArrangementByUnitTest, RoomGroupsAreFoundByLabelWithoutRegardToCase) {
    EXPECT_EQ(RoomGroupIdByLabel(project.db(), "r2").toInt(), seed.r2);
    // An unknown label gives a null, not an id of 0.
    EXPECT_TRUE(RoomGroupIdByLabel(project.db(), "R9").isNull());
}

// --- Save -------------------------------------------------------------------------------------

TEST_F(ArrangementByUnitTest, UnchangedOrEmptyRowsWriteNothing) {
    seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    const int before = records();
    const struct {
        const char* subject;
        QString teacher, room;
    } cases[] = {
        {"MAT", "T2", "R1"},
        {"MAT", "t2", "r1 "},  // labels compare as the database does
        {"SLO", "", ""},
    };
    for (const auto& c : cases) {
        const UnitRow r = row(c.subject);
        // No ids are passed: a text that equals the row's own label counts as unchanged without
        // one. SLO has no record and both texts are empty, so there is nothing to insert or delete
        // either.
        const core::Outcome result = save(r, edit(r, c.teacher, {}, c.room));
        EXPECT_EQ(result.kind, Kind::Unchanged) << c.subject;
        EXPECT_FALSE(result.keepsEditing());
    }
    EXPECT_EQ(records(), before);
}

TEST_F(ArrangementByUnitTest, ARoomWithoutTeacherIsRefusedAtTheRoomChooser) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    // SLO has no record and MAT has one, so the rule is tried both where a save would insert and
    // where emptying the teacher would otherwise delete.
    for (const char* subject : {"SLO", "MAT"}) {
        const UnitRow r = row(subject);
        // Confirmed or not: a refusal is no question.
        for (bool confirmed : {false, true}) {
            const core::Outcome result = save(r, edit(r, "", {}, "R2", seed.r2), confirmed);
            EXPECT_EQ(result.kind, Kind::Refused) << subject;
            EXPECT_EQ(result.field, int(UnitRowField::Room));
            EXPECT_EQ(result.text, kTeacherForRoomText);
            EXPECT_TRUE(result.keepsEditing());
        }
    }
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(recordValue("ID_SKUPINE_PROSTOROV", mat).toInt(), seed.r1);
}

TEST_F(ArrangementByUnitTest, TextsThatNameNoEntryAreRefusedAndWriteNothing) {
    // The lesson matters: with valid texts, a new teacher for FRA or a first one for ANG would
    // bring up the question about lessons. The expected refusals show that the texts are checked
    // before that.
    const int fra = seed.record(seed.u1A, seed.fra, 0, seed.t1, 0, seed.mFra);
    project.lesson(project.timetable(seed.arrangement, "Autumn"), fra);
    const struct {
        const char* subject;
        QString teacher;
        QVariant teacherId;
        QString room;
        UnitRowField field;
        const char* text;
    } cases[] = {
        {"ANG", "XX", {}, "", UnitRowField::Teacher, kChooseTeacherText},
        {"FRA", "T9", {}, "", UnitRowField::Teacher, kChooseTeacherText},
        {"ANG", "T3", seed.t3, "R9", UnitRowField::Room, kChooseRoomText},
    };
    for (const auto& c : cases) {
        const UnitRow r = row(c.subject);
        const core::Outcome result = save(r, edit(r, c.teacher, c.teacherId, c.room));
        EXPECT_EQ(result.kind, Kind::Refused) << c.subject;
        EXPECT_EQ(result.field, int(c.field));
        EXPECT_EQ(result.text, c.text);
    }
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(recordValue("ID_UCITELJA", fra).toInt(), seed.t1);
    EXPECT_EQ(lessons(), 1);
}

TEST_F(ArrangementByUnitTest, FirstTeacherInsertsTheRecordWithAllItsKeys) {
    // SLO is used because its turn is I, so a turn that was not carried over from the row would
    // show up as a wrong value below.
    const UnitRow r = row("SLO");
    const core::Outcome result = save(r, edit(r, "T2", seed.t2, "R2", seed.r2));
    EXPECT_EQ(result.kind, Kind::Saved);
    const QVariantMap stored = db::selectRows(project.db(), "SELECT * FROM RAZPORED", {}).value(0);
    EXPECT_EQ(stored.value("ID_PREDMETNIKA").toInt(), seed.arrangement);
    EXPECT_EQ(stored.value("ID_SKUPINE_ODDELKOV").toInt(), seed.u1A);
    EXPECT_EQ(stored.value("ID_PROGRAMA").toInt(), seed.programP);
    // A single subject is its own group, so the group id and the subject id are the same; a member
    // of $JEZ would have the group's id here.
    EXPECT_EQ(stored.value("ID_SKUPINE_PREDMETOV").toInt(), seed.slo);
    EXPECT_EQ(stored.value("ID_PREDMETA").toInt(), seed.slo);
    EXPECT_EQ(stored.value("ID_UCITELJA").toInt(), seed.t2);
    EXPECT_EQ(stored.value("ID_SKUPINE_PROSTOROV").toInt(), seed.r2);
    EXPECT_EQ(stored.value("ID_TURNUSA").toInt(), 1);
    EXPECT_EQ(stored.value("ID_PREDMETI_V_SKUPINI").toInt(), r.memberId.toInt());
    // Without a room the record has no room group; the row now shows its teacher.
    const UnitRow mat = row("MAT");
    EXPECT_EQ(save(mat, edit(mat, "T1", seed.t1)).kind, Kind::Saved);
    EXPECT_EQ(row("MAT").teacherLabel.toString(), "T1");
    EXPECT_TRUE(row("MAT").roomGroupId.isNull());
}

TEST_F(ArrangementByUnitTest, FirstTeacherOfAMemberTakesTheGroupsLessonsAfterTheQuestion) {
    // ANG has no record of its own; the two lessons belong to NEM. They are at stake because the
    // members of a group are scheduled together for the unit.
    const int nem = seed.record(seed.u1A, seed.nem, 0, seed.t3, 0, seed.mNem);
    const int autumn = project.timetable(seed.arrangement, "Autumn");
    project.lesson(autumn, nem, 1, 1);
    project.lesson(autumn, nem, 2, 1);
    const UnitRow ang = row("ANG");

    const core::Outcome question = save(ang, edit(ang, "T1", seed.t1));
    EXPECT_EQ(question.kind, Kind::Ask);
    EXPECT_TRUE(question.keepsEditing());
    EXPECT_EQ(question.text, kConfirmChangeText);
    EXPECT_EQ(question.extraLine, kGroupLessonsGoText);
    // A question writes nothing: the new record and the loss of the lessons wait for the confirmed
    // call.
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(lessons(), 2);

    EXPECT_EQ(save(ang, edit(ang, "T1", seed.t1), true).kind, Kind::Saved);
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(lessons(), 0);
    // A single subject asks nothing, whatever lies in the timetables.
    project.lesson(autumn, nem);
    const UnitRow mat = row("MAT");
    EXPECT_EQ(save(mat, edit(mat, "T1", seed.t1)).kind, Kind::Saved);
    EXPECT_EQ(lessons(), 1);
}

TEST_F(ArrangementByUnitTest, FirstTeacherOfAMemberIsRefusedWhileTheGroupIsScheduled) {
    const int nem = seed.record(seed.u1A, seed.nem, 0, seed.t3, 0, seed.mNem);
    // The last argument makes the timetable a scheduled one; without it the same save would end in
    // a question.
    project.lesson(project.timetable(seed.arrangement, "Autumn", true), nem);
    const UnitRow ang = row("ANG");
    // Confirmed from the start, because a yes must not get past the refusal. No chooser is to
    // blame, hence the field None.
    const core::Outcome result = save(ang, edit(ang, "T1", seed.t1), true);
    EXPECT_EQ(result.kind, Kind::Refused);
    EXPECT_EQ(result.field, int(UnitRowField::None));
    EXPECT_EQ(result.text, kScheduledChangeText);
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(lessons(), 1);
    // The same group of another unit is free.
    const UnitRow other = row("ANG", seed.u1B);
    EXPECT_EQ(save(other, edit(other, "T1", seed.t1)).kind, Kind::Saved);
}

TEST_F(ArrangementByUnitTest, NewTeacherOfARecordWithLessonsAsksAndTakesTheGroupsLessons) {
    const int ang = seed.record(seed.u1A, seed.ang, 0, seed.t1, 0, seed.mAng);
    const int nem = seed.record(seed.u1A, seed.nem, 0, seed.t3, 0, seed.mNem);
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2);
    const int autumn = project.timetable(seed.arrangement, "Autumn");
    // One lesson each for the changed row, for another member of its group and for a subject
    // outside it, to show how far the deletion reaches.
    project.lesson(autumn, ang);
    project.lesson(autumn, nem);
    project.lesson(autumn, mat);
    const UnitRow r = row("ANG");

    const core::Outcome question = save(r, edit(r, "T3", seed.t3));
    EXPECT_EQ(question.kind, Kind::Ask);
    EXPECT_EQ(question.text, kConfirmChangeText);
    EXPECT_EQ(question.extraLine, kRowLessonsGoText);
    EXPECT_EQ(recordValue("ID_UCITELJA", ang).toInt(), seed.t1);
    EXPECT_EQ(lessons(), 3);

    // Teacher and room are stored by the same confirmed save. The lessons of ANG and NEM both go,
    // while MAT keeps its own.
    EXPECT_EQ(save(r, edit(r, "T3", seed.t3, "R1", seed.r1), true).kind, Kind::Saved);
    EXPECT_EQ(recordValue("ID_UCITELJA", ang).toInt(), seed.t3);
    EXPECT_EQ(recordValue("ID_SKUPINE_PROSTOROV", ang).toInt(), seed.r1);
    EXPECT_EQ(seed.lessons(ang) + seed.lessons(nem), 0);
    EXPECT_EQ(seed.lessons(mat), 1);
}

TEST_F(ArrangementByUnitTest, NewTeacherIsRefusedWhileAnyTimetableOfTheArrangementIsScheduled) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2);
    project.lesson(project.timetable(seed.arrangement, "Autumn"), mat);
    // MAT's only lesson lies in the unscheduled Autumn, yet the scheduled Spring is enough to
    // refuse: the test covers the arrangement's timetables, not just those that hold the record.
    project.timetable(seed.arrangement, "Spring", true);  // holds no lesson of MAT
    const UnitRow r = row("MAT");
    const core::Outcome result = save(r, edit(r, "T1", seed.t1), true);
    EXPECT_EQ(result.kind, Kind::Refused);
    EXPECT_EQ(result.text, kScheduledChangeText);
    EXPECT_EQ(recordValue("ID_UCITELJA", mat).toInt(), seed.t2);
    EXPECT_EQ(lessons(), 1);
}

TEST_F(ArrangementByUnitTest, RoomChangeAloneOrNewTeacherWithoutLessonsIsWrittenAtOnce) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    const int slo = seed.record(seed.u1A, seed.slo, 1, seed.t2);
    // The timetable is scheduled and holds a lesson of MAT, which would block a new teacher but
    // not a change of room.
    const int autumn = project.timetable(seed.arrangement, "Autumn", true);
    const int lesson = project.lesson(autumn, mat);
    // Gives the lesson a room of its own, so that the check below can tell it from the room group
    // of the record.
    project.db().execute("UPDATE TERMINI SET ID_PROSTORA = ? WHERE ID = ?", {seed.r1, lesson});

    UnitRow r = row("MAT");
    EXPECT_EQ(save(r, edit(r, "T2", {}, "R2", seed.r2)).kind, Kind::Saved);
    EXPECT_EQ(recordValue("ID_SKUPINE_PROSTOROV", mat).toInt(), seed.r2);
    r = row("MAT");
    // An emptied room text clears the room group to null while the teacher and the record stay.
    EXPECT_EQ(save(r, edit(r, "T2", {}, "")).kind, Kind::Saved);
    EXPECT_TRUE(recordValue("ID_SKUPINE_PROSTOROV", mat).isNull());
    // The lesson keeps its room through both changes; only the record is rewritten.
    EXPECT_EQ(project.db().scalar("SELECT ID_PROSTORA FROM TERMINI").toInt(), seed.r1);

    r = row("SLO");
    EXPECT_EQ(save(r, edit(r, "T2", {}, "R2", seed.r2)).kind, Kind::Saved);
    EXPECT_EQ(recordValue("ID_SKUPINE_PROSTOROV", slo).toInt(), seed.r2);
}

TEST_F(ArrangementByUnitTest, EmptiedRowDeletesTheRecordAndItsLessonsWithoutAsking) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2, seed.r1);
    // Even a scheduled timetable does not stop this way of deleting, and no question comes. The
    // delete command is stricter: it asks first and refuses while the record's lessons are
    // scheduled.
    project.lesson(project.timetable(seed.arrangement, "Autumn", true), mat);
    const UnitRow r = row("MAT");
    EXPECT_EQ(save(r, edit(r, "", {}, "")).kind, Kind::Saved);
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(lessons(), 0);
}

TEST_F(ArrangementByUnitTest, AFailingSaveRollsBackItsLessonDeletionsAndThrows) {
    const int ang = seed.record(seed.u1A, seed.ang, 0, seed.t1, 0, seed.mAng);
    project.lesson(project.timetable(seed.arrangement, "Autumn"), ang);
    // The cases share one state: each expects the single ANG record with T1 and its lesson, which
    // holds only if the failure before it was rolled back in full. Earlier triggers stay active,
    // but each case needs just its own kind of statement.
    const struct {
        const char* kind;
        const char* subject;
        QString teacher;
        QVariant teacherId;
    } cases[] = {
        {"INSERT", "NEM", "T3", seed.t3},  // confirmed: the lessons, then the insert
        {"UPDATE", "ANG", "T3", seed.t3},  // confirmed: the lessons, then the update
        {"DELETE", "ANG", "", {}},
    };
    for (const auto& c : cases) {
        failOn(c.kind);
        // NEM has no record, so its save inserts; ANG has one, so a new teacher updates it and
        // empty texts delete it.
        const UnitRow r = row(c.subject);
        EXPECT_THROW(save(r, edit(r, c.teacher, c.teacherId), true), db::DbError) << c.kind;
        EXPECT_EQ(records(), 1) << c.kind;
        EXPECT_EQ(recordValue("ID_UCITELJA", ang).toInt(), seed.t1) << c.kind;
        EXPECT_EQ(lessons(), 1) << c.kind;
    }
}

// --- Delete -----------------------------------------------------------------------------------

TEST_F(ArrangementByUnitTest, DeleteAsksAndNamesTheLessonsWhenThereAreAny) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2);
    seed.record(seed.u1A, seed.slo, 1, seed.t2);
    project.lesson(project.timetable(seed.arrangement, "Autumn"), mat);

    // FIZ has no record, so there is nothing to delete and nothing to ask, even when confirmed.
    EXPECT_EQ(erase(row("FIZ"), true).kind, Kind::Unchanged);
    const core::Outcome withLessons = erase(row("MAT"));
    EXPECT_EQ(withLessons.kind, Kind::Ask);
    EXPECT_EQ(withLessons.text, kConfirmDeletionText);
    EXPECT_EQ(withLessons.extraLine, kSubjectLessonsGoText);
    // A record without lessons is still asked about, but with no extra line.
    EXPECT_EQ(erase(row("SLO")).extraLine, "");
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(erase(row("MAT"), true).kind, Kind::Saved);
    EXPECT_EQ(erase(row("SLO"), true).kind, Kind::Saved);
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(lessons(), 0);
}

TEST_F(ArrangementByUnitTest, DeleteIsRefusedWhileTheRecordsLessonsAreScheduled) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2);
    project.lesson(project.timetable(seed.arrangement, "Autumn", true), mat);
    // Confirmation does not lift the refusal, just as with a save.
    const core::Outcome result = erase(row("MAT"), true);
    EXPECT_EQ(result.kind, Kind::Refused);
    // The text and the subject label travel apart in the outcome; the label is put in only for
    // display, so the test joins them before comparing.
    EXPECT_EQ(core::SubstituteHash(result.text, result.argument),
              "Subject  'MAT' cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_EQ(records(), 1);
}

TEST_F(ArrangementByUnitTest, AFailingDeleteThrowsAndKeepsTheRecordAndItsLessons) {
    const int mat = seed.record(seed.u1A, seed.mat, 0, seed.t2);
    // The timetable must not be scheduled here, or the delete would be refused before it reached
    // the failing statement.
    project.lesson(project.timetable(seed.arrangement, "Autumn"), mat);
    failOn("DELETE");
    EXPECT_THROW(erase(row("MAT"), true), db::DbError);
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(lessons(), 1);
}

}  // namespace
