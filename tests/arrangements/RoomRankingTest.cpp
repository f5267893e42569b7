// The room groups offered for an arrangement row: the three flags, the load of the shown
// turn, the order of the offer, and where each page takes its keys from.

#include <gtest/gtest.h>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/RoomRanking.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"

using namespace dd;
using namespace dd::arrangements;

namespace {

// "label:USTR:OBR" of every row, in the order offered.
QStringList offer(db::Recordset& rs) {
    // Starts from the first row whatever the current position, so a test can read the same
    // recordset again. A null would also turn into an empty text in the joined string, so the two
    // expectations check that missing flags and an empty load come as values.
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        EXPECT_FALSE(rs.value("USTR").isNull());
        EXPECT_FALSE(rs.value("OBR").isNull());
        out << QString("%1:%2:%3")
                   .arg(rs.value("OZNAKA").toString(), rs.value("USTR").toString(),
                        rs.value("OBR").toString());
    }
    return out;
}

// A one-row list whose current row holds column = value.
void oneRow(db::Recordset& rs, const QString& column, const QVariant& value) {
    // The column name is joined into the SQL because a placeholder can bind a value but not an
    // alias.
    core::OpenRecordset(rs, "SELECT ? AS " + column, QVariantList{value});
}

// Each test gets a new project with one teacher, unit and subject to rank for. The helpers write
// one table per flag, T from prefers, U from unitRoom and S from needs, while arranged supplies
// the load.
class RoomRankingTest : public ::testing::Test {
  protected:
    RoomRankingTest() {
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        arrangement = project.arrangement("2026");
        // The page loaders take lists but no arrangement, so the current one is set here before a
        // test calls them.
        core::current().arrangementId = arrangement;
        teacher = project.teacher("JS");
        unit = project.unit("1A");
        subject = project.subject("MAT");
        program = test::program(project, arrangement, "P1");
    }

    int room(const QString& label) { return project.room(label); }
    int dollarGroup(const QString& label) {
        // Takes an id free in both tables, so a group without a room of its own does not share a
        // number with a room.
        const int id = core::NextFreeId(project.db(), "PROSTORI", "ID", "SKUPINE_PROSTOROV", "ID");
        project.insert("SKUPINE_PROSTOROV", {{"ID", id}, {"OZNAKA", label}});
        return id;
    }
    void prefers(int teacherId, int group) {
        project.insert("UCITELJ_PROSTOR",
                       {{"ID_UCITELJA", teacherId}, {"ID_SKUPINE_PROSTOROV", group}});
    }
    void unitRoom(int unitKey, int group) {
        // ID_PROSTORA gets the same number that the other two tables hold as a group id. The flags
        // of one row meet only because a room and its own group share their id.
        project.insert("ODDELEK_PROSTOR", {{"ID_ODDELKA", unitKey}, {"ID_PROSTORA", group}});
    }
    void needs(int subjectKey, int group) {
        project.insert("PREDMET_PROSTOR",
                       {{"ID_PREDMETA", subjectKey}, {"ID_SKUPINE_PROSTOROV", group}});
    }
    // A subject group with its line in the program and a row of the arrangement in the room.
    void arranged(int arrangementId, const QString& label, int turn, int periods,
                  const QVariant& roomGroup) {
        // The new subject's id serves both as the subject group and as the subject. The periods go
        // into the program line and not into the arrangement row, so a load has to be found
        // through the line.
        const int group = project.subject(label);
        test::line(project, program, group, turn, periods);
        project.insert("RAZPORED", {{"ID_PREDMETNIKA", arrangementId},
                                    {"ID_PROGRAMA", program},
                                    {"ID_SKUPINE_PREDMETOV", group},
                                    {"ID_PREDMETA", group},
                                    {"ID_TURNUSA", turn},
                                    {"ID_UCITELJA", teacher},
                                    {"ID_SKUPINE_ODDELKOV", unit},
                                    {"ID_SKUPINE_PROSTOROV", roomGroup}});
    }
    RoomRankingKeys keys(int turn = 0) { return {arrangement, teacher, unit, subject, turn}; }

    test::SeededProject project;
    int arrangement, teacher, unit, subject, program;
};

TEST_F(RoomRankingTest, FlagsComeInLetterOrderAndDollarGroupsLastWithinAFlag) {
    const int r1 = room("R1"), r2 = room("R2"), r3 = room("R3"), r5 = room("R5"), r6 = room("R6");
    room("R4");
    const int lab = dollarGroup("$LAB");
    dollarGroup("$GYM");
    const int other = project.teacher("XY");
    prefers(teacher, r1);
    prefers(teacher, r3);
    prefers(other, r2);  // another teacher's preference flags nothing
    // R1 is in all three lists and becomes TUS, while R5 is missing from the teacher's and becomes
    // US.
    for (int g : {r1, r2, r5}) unitRoom(unit, g);
    for (int g : {r1, r3, r5, r6, lab}) needs(subject, g);

    db::Recordset rs;
    OpenRoomRanking(rs, project.db(), keys());
    // The flag texts run in descending order: US, U, TUS, TS, S, then none. $LAB stays among the S
    // rows, but behind R6.
    EXPECT_EQ(offer(rs), QStringList({"R5:US:0", "R2:U:0", "R1:TUS:0", "R3:TS:0", "R6:S:0",
                                      "$LAB:S:0", "R4::0", "$GYM::0"}));
}

TEST_F(RoomRankingTest, LoadCountsTurnZeroAndTheShownTurnOfThisArrangementOnly) {
    const int r1 = room("R1");
    room("R2");
    arranged(arrangement, "A0", 0, 3, r1);
    arranged(arrangement, "A1", 1, 2, r1);
    arranged(arrangement, "A2", 2, 4, r1);
    // A row without a room adds its 5 periods to no group.
    arranged(arrangement, "NOROOM", 0, 5, QVariant());
    arranged(project.arrangement("2025"), "OLD", 0, 6, r1);
    const struct {
        int turn;
        QStringList offered;
    } cases[] = {
        {0, {"R2::0", "R1::3"}},
        {1, {"R2::0", "R1::5"}},
        {2, {"R2::0", "R1::7"}},
    };
    db::Recordset rs;
    for (const auto& c : cases) {
        OpenRoomRanking(rs, project.db(), keys(c.turn));
        EXPECT_EQ(offer(rs), c.offered) << "turn " << c.turn;
    }
}

TEST_F(RoomRankingTest, WithinAFlagLowerLoadFirstThenLabelButDollarGroupsAfterAll) {
    // Made in the order BUSY, B, A, so neither the ids nor the order of insertion can give the
    // expected A, B, BUSY by chance.
    const int busy = room("BUSY"), b = room("B"), a = room("A");
    const int gym = dollarGroup("$GYM");
    arranged(arrangement, "S1", 0, 4, busy);
    arranged(arrangement, "S2", 0, 1, a);
    arranged(arrangement, "S3", 0, 1, b);
    (void)gym;
    db::Recordset rs;
    OpenRoomRanking(rs, project.db(), keys());
    // A and B tie at 1 and go by label. $GYM has the lowest load, 0, and still comes last.
    EXPECT_EQ(offer(rs), QStringList({"A::1", "B::1", "BUSY::4", "$GYM::0"}));
}

TEST_F(RoomRankingTest, NoRoomGroupsGiveAnEmptyOffer) {
    db::Recordset rs;
    OpenRoomRanking(rs, project.db(), keys());
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 0);
    // The offer without keys must still have its fields, so that code reading them by name finds
    // them.
    OpenEmptyRoomRanking(rs, project.db());
    EXPECT_TRUE(rs.hasField("USTR") && rs.hasField("OBR") && rs.hasField("IME"));
}

// The teacher page compares group ids: a unit group of several units and a subject group of
// several subjects are flagged only by rooms listed under their own ids.
TEST_F(RoomRankingTest, TeacherPageTakesItsKeysFromTheCurrentRowsOfItsLists) {
    const int r1 = room("R1"), r2 = room("R2");
    const int unitGroup = test::arrangementGroup(project, "SKUPINE_ODDELKOV", arrangement, "$1AB");
    const int subjectGroup =
        test::arrangementGroup(project, "SKUPINE_PREDMETOV", arrangement, "$SG");
    unitRoom(unit, r1);  // the member unit's room: not the group's
    needs(subject, r1);  // the member subject's room: not the group's
    unitRoom(unitGroup, r2);
    needs(subjectGroup, r2);
    prefers(teacher, r1);
    arranged(arrangement, "A1", 1, 2, r1);

    db::Recordset teachers, units, subjects, turns, rs;
    oneRow(teachers, "ID", teacher);
    oneRow(units, "ID", unitGroup);
    // The subject list names its key IDskupine, unlike the ID of the other three lists.
    oneRow(subjects, "IDskupine", subjectGroup);
    oneRow(turns, "ID", 1);
    LoadRoomRankingByTeacher(rs, project.db(), teachers, units, subjects, turns);
    // R2 is listed under both group ids. R1 keeps only the teacher's flag and the 2 periods of
    // turn 1.
    EXPECT_EQ(offer(rs), QStringList({"R2:US:0", "R1:T:2"}));

    // Own groups carry the ids of their unit and subject; no current turn counts turn 0 only.
    oneRow(units, "ID", unit);
    oneRow(subjects, "IDskupine", subject);
    // Stepping past the single row leaves the list open without a current row.
    turns.moveLast();
    turns.moveNext();
    LoadRoomRankingByTeacher(rs, project.db(), teachers, units, subjects, turns);
    // The keys are now the unit and subject themselves, so the flags move from R2 to R1, and the
    // load of turn 1 drops out.
    EXPECT_EQ(offer(rs), QStringList({"R1:TUS:0", "R2::0"}));
}

TEST_F(RoomRankingTest, UnitPageRanksForTheUnitAndSubjectAndOffersNothingWithoutSubjects) {
    const int r1 = room("R1"), r2 = room("R2");
    unitRoom(unit, r2);
    needs(subject, r1);
    arranged(arrangement, "A1", 1, 2, r2);
    db::Recordset teachers, units, rows, turns, rs;
    oneRow(teachers, "ID", QVariant());  // a row without a teacher
    oneRow(units, "ID", unit);
    oneRow(rows, "ID_PREDMETA", subject);
    oneRow(turns, "ID", 1);
    ASSERT_TRUE(LoadRoomRankingByUnit(rs, project.db(), teachers, units, rows, turns));
    // The flag decides before the load: R2 with 2 periods precedes the unused R1.
    EXPECT_EQ(offer(rs), QStringList({"R2:U:2", "R1:S:0"}));

    // The condition is false for every row, which gives an open list that has the column but no
    // subject.
    core::OpenRecordset(rows, "SELECT ID_PREDMETA FROM RAZPORED WHERE 0");
    EXPECT_FALSE(LoadRoomRankingByUnit(rs, project.db(), teachers, units, rows, turns));
    // The recordset still held the ranking of the first call, so a load that returns false must
    // also close it.
    EXPECT_FALSE(rs.isOpen());
}

}  // namespace
