/*
 * Checks how a stored timetable is read into a TimetableModel, by writing rows into a project
 * database, loading them and comparing the model, the report texts and the rows left in the
 * tables. Each loader test builds its own School, adds arrangement rows with Row and lessons with
 * Lesson, and then calls Load, which may itself delete overlapping lessons from the database. Rows
 * must exist before their lessons, because Lesson takes the id that Row returned. The model, the
 * result and the database live on between loads of one School, so a second Load works on what the
 * first one left. The last test needs no database and checks the two id lookups on plain vectors.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "HandModel.h"
#include "support/ProjectFixture.h"
#include "timetable/TimetableLoader.h"

namespace dd::timetable {
namespace {

// A small school: rooms R10 (general), R11 (specialised), R12 (flag unknown) and the group
// $LAB = {R12, R11}; units 5A and 5B with the arrangement's group $5AB, a group of another
// arrangement and one without members; subjects MAT and SLO, the arrangement's subject
// group $X; teachers T1..T3; timetables 1 and 2 of arrangement 1; turns 0, I and II.
class School {
  public:
    ::dd::test::ProjectFixture f;
    // Reused by every Load of this School, so a second load also shows whether the contents of the
    // first were properly replaced.
    TimetableModel m;
    LoadResult result;

    // The rows go in out of id order on purpose: room 12 before 11, unit 2 before 1, and the
    // members of $LAB and $5AB reversed. The tests expect ascending ids, so an order that merely
    // followed insertion would fail them.
    School() {
        f.seedTimeStructure();
        Insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        Insert("STAVBE", {{"ID", 1}, {"OZNAKA", "A"}, {"IME", "Main"}});
        Room(10, "R10", 0, 1);
        Room(12, "R12", QVariant(), QVariant());
        Room(11, "R11", -1, 1);
        Insert("SKUPINE_PROSTOROV", {{"ID", 20}, {"OZNAKA", "$LAB"}});
        Insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PROSTORA", 12}});
        Insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PROSTORA", 11}});
        Insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        Insert("PREDMETNIKI", {{"ID", 2}, {"IME", "Other"}});
        Unit(2, "5B");
        Unit(1, "5A");
        UnitGroup(30, "$5AB", 1, {2, 1});
        UnitGroup(31, "$OTH", 2, {1});
        UnitGroup(32, "$EMPTY", 1, {});
        // Only 5A gets a shift. 5B has no row here, so its ShiftLabel has to come out empty
        // instead of the unit being dropped.
        Insert("ODDELKI_V_PREDMETNIKU",
               {{"ID_ODDELKA", 1}, {"ID_PREDMETNIKA", 1}, {"ID_IZMENE", 1}});
        Subject(100, "MAT");
        Subject(101, "SLO");
        Insert("SKUPINE_PREDMETOV", {{"ID", 102}, {"OZNAKA", "$X"}, {"ID_RAZ_PREDMETNIKA", 1}});
        // $Y belongs to arrangement 2 and exists only to be left out: the expected subject groups
        // end with $X.
        Insert("SKUPINE_PREDMETOV", {{"ID", 103}, {"OZNAKA", "$Y"}, {"ID_RAZ_PREDMETNIKA", 2}});
        Insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}, {"IME", "Ana"}, {"PRIIMEK", "Novak"}});
        // T2 and T3 have no first or last name, which is the case where FullName falls back to the
        // label.
        Insert("UCITELJI", {{"ID", 2}, {"OZNAKA", "T2"}});
        Insert("UCITELJI", {{"ID", 3}, {"OZNAKA", "T3"}});
        Insert("PROGRAMI", {{"ID", 1}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 1}});
        Program(100, 0, 4, 2);
        Program(101, 1, 3, QVariant());
        Program(101, 2, 5, 1);
        Program(102, 0, 2, 0);
        Insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "Autumn"}});
        Insert("URNIKI", {{"ID", 2}, {"ID_PREDMETNIKA", 1}, {"IME", "Spring"}});
    }

    qint64 Insert(const QString& table, const QVariantMap& values) {
        return f.insert(table, values);
    }
    // A room is stored twice, as itself and as a room group with the same id and label, because
    // arrangement rows refer to room groups while lessons refer to rooms. The model must show the
    // pair as one entry, so R10 appears once in the expected labels.
    void Room(int id, const QString& label, const QVariant& specialised, const QVariant& building) {
        Insert("PROSTORI",
               {{"ID", id}, {"OZNAKA", label}, {"KABINET", specialised}, {"ID_STAVBE", building}});
        Insert("SKUPINE_PROSTOROV", {{"ID", id}, {"OZNAKA", label}});
    }
    // Like a room, a unit has a group of its own with the same id, and here the membership row is
    // stored too. Row takes a group id, so Row(1, ...) means 5A alone and Row(30, ...) means $5AB.
    void Unit(int id, const QString& label) {
        Insert("ODDELKI", {{"ID", id}, {"OZNAKA", label}});
        Insert("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}});
        Insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", id}, {"ID_SKUPINE", id}});
    }
    void UnitGroup(int id, const QString& label, int arrangement, const QList<int>& units) {
        Insert("SKUPINE_ODDELKOV",
               {{"ID", id}, {"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", arrangement}});
        for (int u : units) Insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u}, {"ID_SKUPINE", id}});
    }
    // The subject's own group carries no arrangement id, unlike $X and $Y.
    void Subject(int id, const QString& label) {
        Insert("PREDMETI", {{"ID", id}, {"OZNAKA", label}});
        Insert("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}});
    }
    void Program(int subjectGroup, int turn, int hours, const QVariant& difficulty) {
        Insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", 1},
                                       {"ID_SKUPINE_PREDMETOV", subjectGroup},
                                       {"ID_TURNUSA", turn},
                                       {"STEVILO_UR", hours},
                                       {"DOLZINA_TERMINA", 1},
                                       {"ZAHTEVNOST", difficulty}});
    }
    // An arrangement row of arrangement 1, program 1.
    int Row(int unitGroup, int subjectGroup, int subject, const QVariant& teacher,
            const QVariant& room, int turn) {
        // Returns the id of the new row, which Lesson needs. Rows with the same unit group,
        // subject group and turn end up in one block, even when their subjects or teachers differ.
        return static_cast<int>(Insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                                                    {"ID_SKUPINE_ODDELKOV", unitGroup},
                                                    {"ID_PROGRAMA", 1},
                                                    {"ID_SKUPINE_PREDMETOV", subjectGroup},
                                                    {"ID_PREDMETA", subject},
                                                    {"ID_UCITELJA", teacher},
                                                    {"ID_SKUPINE_PROSTOROV", room},
                                                    {"ID_TURNUSA", turn}}));
    }
    int Lesson(int row, const QVariant& room, const QVariant& day, const QVariant& period,
               int timetable = 1, int turn = 1, const QString& type = "a") {
        // The turn stored here is the lesson's own and is independent of the turn of its
        // arrangement row. A lesson of turn 1 can therefore hang on a row of turn 2, which the
        // overlap test uses.
        return static_cast<int>(Insert("TERMINI", {{"ID_URNIKA", timetable},
                                                   {"ID_RAZPOREDA", row},
                                                   {"ID_PROSTORA", room},
                                                   {"DAN", day},
                                                   {"URA", period},
                                                   {"TIP", type},
                                                   {"ID_TURNUSA", turn}}));
    }
    // Loads arrangement 1 into the shared model. The result is replaced each time, but report
    // texts are appended, so a test that loads again clears the reports first if it wants to count
    // only the new ones.
    void Load(bool skipWeight0 = false, int timetable = 1, int turn = 1) {
        LoadContext ctx;
        ctx.ArrangementId = 1;
        ctx.TimetableId = timetable;
        ctx.TurnId = turn;
        result = LoadTimetable(f.db(), m, ctx, skipWeight0,
                               [this](const QString& text) { reports << text; });
    }
    // Counts stored lesson rows of every timetable and turn, not lessons in the model: two
    // teachers in parallel make two rows but one termin.
    int Lessons() { return f.count("TERMINI"); }

    // The search starts at 1 because position 0 is a placeholder. A missing label gives -1, which
    // can't be confused with 0, the value that stands for no room.
    int RoomIndex(const QString& label) const {
        for (int i = 1; i <= LastPosition(m.ModelRooms); ++i) {
            if (m.ModelRooms[i].Label == label) return i;
        }
        return -1;
    }
    QStringList RoomLabels(const IndexList& list) const {
        QStringList out;
        for (int k = 1; k <= LastPosition(list); ++k) out << m.ModelRooms[list[k]].Label;
        return out;
    }
    // One entry per call of the loader's report callback; it stays empty when a load finds no
    // overlap.
    QStringList reports;
};

TEST(LoadTimetable, RoomsAndTheirGroups) {
    School s;
    s.Load();
    const auto& rooms = s.m.ModelRooms;
    // Ascending id, then "--C--" last.
    QStringList labels;
    for (int i = 1; i <= LastPosition(rooms); ++i) labels << rooms[i].Label;
    EXPECT_EQ(labels, (QStringList{"R10", "R11", "R12", "$LAB", "--C--"}));
    EXPECT_EQ(rooms[1].BuildingId, 1);
    // The stored flag is 0 for R10 and -1 for R11, so any reading that accepts only 1 as true
    // would get R11 wrong.
    EXPECT_FALSE(rooms[1].Specialized);
    EXPECT_TRUE(rooms[2].Specialized);
    EXPECT_TRUE(rooms[3].Specialized);  // Null reads as specialised
    EXPECT_EQ(rooms[3].BuildingId, 0);
    EXPECT_EQ(s.RoomLabels(rooms[1].Members), QStringList{"R10"});
    EXPECT_TRUE(rooms[4].IsGroup);
    EXPECT_EQ(s.RoomLabels(rooms[4].Members), (QStringList{"R11", "R12"}));  // by room id
    EXPECT_EQ(s.m.CommonRoomsGroupIndex, 5);
    EXPECT_TRUE(s.m.CommonRoomsGroupHasMembers);
    // Only R10 is a member: R11 is specialised, and R12, whose flag is unknown, is treated the
    // same way. An unknown room is thus kept out of general use.
    EXPECT_EQ(s.RoomLabels(rooms[5].Members), QStringList{"R10"});
    EXPECT_EQ(rooms[5].Id, 0);
    EXPECT_EQ(s.RoomLabels(s.m.ModelSingleRooms), (QStringList{"R10", "R11", "R12"}));
}

TEST(LoadTimetable, UnitsGroupsSubjectsAndTeachers) {
    School s;
    s.Load();
    QStringList groups;
    for (int g = 1; g <= LastPosition(s.m.ModelUnitGroups); ++g)
        groups << s.m.ModelUnitGroups[g].Label;
    // Groups of other arrangements and groups without members are not in the model.
    EXPECT_EQ(groups, (QStringList{"5A", "5B", "$5AB"}));
    ASSERT_EQ(LastPosition(s.m.ModelUnits), 2);
    EXPECT_EQ(s.m.ModelUnits[1].Label, "5A");
    EXPECT_EQ(s.m.ModelUnits[1].Id, 1);
    // These are positions in ModelUnitGroups, not ids: 5A is in its own group at 1 and in $5AB at
    // 3, whose stored id is 30.
    EXPECT_EQ(s.m.ModelUnits[1].UnitGroups, (IndexList{0, 1, 3}));
    EXPECT_EQ(s.m.ModelUnits[2].UnitGroups, (IndexList{0, 2, 3}));
    EXPECT_EQ(s.m.ModelUnitGroups[3].Members, (IndexList{0, 1, 2}));
    EXPECT_EQ(s.m.ModelUnits[1].ShiftLabel, "A");
    EXPECT_EQ(s.m.ModelUnits[2].ShiftLabel, "");
    EXPECT_EQ(s.m.ModelSubjectGroups, (std::vector<QString>{"", "MAT", "SLO", "$X"}));
    ASSERT_EQ(LastPosition(s.m.ModelTeachers), 3);
    // The two spaces between the names are expected exactly as written.
    EXPECT_EQ(s.m.ModelTeachers[1].FullName, "Ana  Novak");
    EXPECT_EQ(s.m.ModelTeachers[2].FullName, "T2");
}

// Mixes the cases that decide what belongs to a load: parallel rows, a lesson without a room, and
// lessons of another timetable and another turn. The lessons are stored in a different order from
// the one expected in the model.
TEST(LoadTimetable, BlocksRowsAndLessons) {
    School s;
    const int matA = s.Row(1, 100, 100, 1, 10, 0);
    const int matB1 = s.Row(2, 100, 100, 2, 10, 0);
    const int matB2 = s.Row(2, 100, 100, 3, 20, 0);
    const int sloA = s.Row(1, 101, 101, 2, QVariant(), 1);
    s.Row(1, 101, 101, 3, QVariant(), 2);  // turn II: not in the model of turn I
    s.Row(30, 102, 100, 3, QVariant(), 0);
    // MAT of 5B taught by two teachers in parallel at Tue 3.
    const int l1 = s.Lesson(matB1, 10, 2, 3);
    const int l2 = s.Lesson(matB2, 11, 2, 3);
    s.Lesson(matA, 10, 1, 1, 1, 1, "s");
    s.Lesson(matA, 10, 1, 1, 2, 1);  // another timetable
    s.Lesson(matA, 10, 1, 2, 1, 2);  // another turn
    s.Lesson(sloA, QVariant(), 3, 0);
    s.Load();
    EXPECT_TRUE(s.reports.isEmpty());
    EXPECT_EQ(s.result.Passes, 1);
    EXPECT_TRUE(s.result.Warnings.isEmpty()) << qPrintable(s.result.Warnings.join("\n"));

    // Blocks by unit group id, subject group id, turn.
    ASSERT_EQ(LastPosition(s.m.ModelBlocks), 4);
    struct Expect {
        int unitGroup, subjectGroup, hours, hoursLeft, difficulty;
        bool allTurns;
        int rows;
    };
    // Hours left are the program's hours minus the lessons loaded. MAT of 5A has three stored
    // lessons, but one is in timetable 2 and one in turn 2, so 4 - 1 = 3. MAT of 5B has two stored
    // rows at one cell, which count as one hour, so again 4 - 1 = 3. $X has no lesson and keeps
    // its 2.
    const Expect expected[] = {{1, 1, 4, 3, 2, true, 1},
                               {1, 2, 3, 2, 2, false, 1},  // Null difficulty became 2
                               {2, 1, 4, 3, 2, true, 2},
                               {3, 3, 2, 2, 0, true, 1}};
    for (int k = 1; k <= 4; ++k) {
        const ModelBlock& b = s.m.ModelBlocks[k];
        const Expect& e = expected[k - 1];
        EXPECT_EQ(b.UnitGroup, e.unitGroup) << k;
        EXPECT_EQ(b.SubjectGroup, e.subjectGroup) << k;
        EXPECT_EQ(b.Hours, e.hours) << k;
        EXPECT_EQ(b.HoursLeft, e.hoursLeft) << k;
        EXPECT_EQ(b.Difficulty, e.difficulty) << k;
        EXPECT_EQ(b.AllTurns, e.allTurns) << k;
        EXPECT_EQ(LastPosition(b.Rows), e.rows) << k;
    }
    // The replacement for a missing difficulty is written back to the database, not only into the
    // model.
    EXPECT_EQ(s.f.count("PREDMETI_V_PROGRAMU", "ZAHTEVNOST IS NULL"), 0);
    const ModelBlock& mat5B = s.m.ModelBlocks[3];
    EXPECT_EQ(mat5B.Rows[1].Teacher, 2);
    EXPECT_EQ(mat5B.Rows[2].Teacher, 3);
    EXPECT_EQ(mat5B.Rows[2].Room, s.RoomIndex("$LAB"));
    // SLO's row names no room, and 0 is how the model says so.
    EXPECT_EQ(s.m.ModelBlocks[2].Rows[1].Room, 0);
    EXPECT_EQ(s.m.ModelUnitGroups[1].Blocks, (IndexList{0, 1, 2}));
    // Teacher 3's block rows in load order: MAT 5B row 2, $X row 1.
    const auto& rows3 = s.m.ModelTeachers[3].BlockRows;
    ASSERT_EQ(LastPosition(rows3), 2);
    EXPECT_EQ(rows3[1].Block, 3);
    EXPECT_EQ(rows3[1].Row, 2);
    EXPECT_EQ(rows3[2].Block, 4);

    // Termini in block order, then day and period.
    ASSERT_EQ(s.m.ModelTermini.Last(), 3);
    const ModelTermin& first = s.m.ModelTermini[1];
    EXPECT_EQ(first.Block, 1);
    EXPECT_EQ(first.Day, 1);
    EXPECT_EQ(first.Period, 1);
    EXPECT_EQ(first.Type, 's');
    const ModelTermin& parallel = s.m.ModelTermini[3];
    ASSERT_EQ(LastPosition(parallel.Rows), 2);
    EXPECT_EQ(parallel.Rows[1].LessonId, l1);
    EXPECT_EQ(parallel.Rows[2].LessonId, l2);
    EXPECT_EQ(parallel.Rows[2].BlockRow, 2);
    // Each teacher's and room's cell names the termin with its own row.
    EXPECT_EQ(s.m.ModelTeachers[2].Occupancy(2, 3).Termin, 3);
    EXPECT_EQ(s.m.ModelTeachers[2].Occupancy(2, 3).Row, 1);
    EXPECT_EQ(s.m.ModelTeachers[3].Occupancy(2, 3).Row, 2);
    // The occupied room is the one stored with the lesson. The second row asks for the group $LAB,
    // but its lesson stands in R11, so R11's cell is the one marked.
    EXPECT_EQ(s.m.ModelRooms[s.RoomIndex("R11")].Occupancy(2, 3).Row, 2);
    EXPECT_EQ(s.m.ModelUnits[2].Occupancy(2, 3), 3);
    EXPECT_EQ(s.m.ModelUnitGroups[2].Occupancy(2, 3), 3);
    EXPECT_EQ(s.m.ModelUnits[2].Occupancy(1, 1), 0);
    // Placeholders stay empty: the scratch termin and index 0 of rooms and teachers.
    EXPECT_EQ(s.m.ModelTermini[kScratchTermin].Block, 0);
    EXPECT_EQ(LastPosition(s.m.ModelTermini[kScratchTermin].Rows), 0);
    // Wed 0 is the cell of the SLO lesson without a room. Its room index is 0, so writing the
    // occupancy without testing for that would mark the placeholder.
    EXPECT_EQ(s.m.ModelTeachers[0].Occupancy(3, 0).Termin, 0);
    EXPECT_EQ(s.m.ModelRooms[0].Occupancy(3, 0).Termin, 0);
}

// Within a block, the rows read without a lesson come first: a row without lessons here, or
// with lessons in another timetable as well, precedes rows met only at their lessons.
TEST(LoadTimetable, RowsWithLessonsElsewhereComeFirstInTheirBlock) {
    for (bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "second row also in timetable 2" : "both rows only here");
        School s;
        const int first = s.Row(2, 100, 100, 2, 10, 0);
        const int second = s.Row(2, 100, 100, 3, 10, 0);
        s.Lesson(first, 10, 1, 1);
        s.Lesson(second, 11, 2, 1);
        if (elsewhere) s.Lesson(second, 11, 3, 1, 2);
        s.Load();
        ASSERT_EQ(LastPosition(s.m.ModelBlocks), 1);
        const ModelBlock& b = s.m.ModelBlocks[1];
        ASSERT_EQ(LastPosition(b.Rows), 2);
        // With lessons only in this timetable, the rows come in the order their lessons are met,
        // Mon 1 before Tue 1. The extra lesson in timetable 2 moves the second row to the front.
        // Positions in Rows matter because termini and occupancy cells refer to them.
        EXPECT_EQ(b.Rows[1].ArrangementRowId, elsewhere ? second : first);
        EXPECT_EQ(b.Rows[2].ArrangementRowId, elsewhere ? first : second);
        EXPECT_EQ(s.m.ModelTermini.Last(), 2);  // the other timetable's lesson is not loaded
        EXPECT_EQ(b.HoursLeft, b.Hours - 2);
    }
}

TEST(LoadTimetable, DifficultyZeroAndSurplusLessons) {
    School s;
    const int x = s.Row(30, 102, 100, 3, QVariant(), 0);
    for (int p = 0; p < 3; ++p) s.Lesson(x, QVariant(), 4, p);  // 3 lessons, 2 asked for
    // Surplus lessons are neither cut nor clamped: 2 hours minus 3 lessons gives -1, so code that
    // reads HoursLeft must be ready for a negative number.
    s.Load(false);
    EXPECT_EQ(s.m.ModelBlocks[1].Hours, 2);
    EXPECT_EQ(s.m.ModelBlocks[1].HoursLeft, -1);
    // Now blocks of difficulty 0 are to be skipped. Both counts become 0, not 0 - 3 = -3, yet the
    // three lessons still occupy their cells.
    s.Load(true);
    // For the construction the block has nothing to place, but its lessons still stand.
    EXPECT_EQ(s.m.ModelBlocks[1].Hours, 0);
    EXPECT_EQ(s.m.ModelBlocks[1].HoursLeft, 0);
    EXPECT_EQ(s.m.ModelTermini.Last(), 3);
    EXPECT_EQ(s.m.ModelUnits[1].Occupancy(4, 2), 3);
}

TEST(LoadTimetable, OverlapDeletesTheLaterLessonAndReportsIt) {
    School s;
    const int mat = s.Row(1, 100, 100, 1, 10, 0);
    const int slo = s.Row(1, 101, 101, 2, QVariant(), 1);
    const int kept = s.Lesson(mat, 10, 1, 2);
    s.Lesson(slo, QVariant(), 1, 2);  // 5A twice at Mon 2: SLO's block comes later
    s.Load();
    ASSERT_EQ(s.reports.size(), 1);
    EXPECT_EQ(s.reports[0],
              "Odkrita so bila prekrivanja:\r\n\r\n"
              "5A  --  MON  2. uro\r\n"
              "\r\n\r\nPrekrivanja so bila zbrisana.");
    // One pass finds and deletes the overlap, and another reads the timetable again without it. A
    // load with nothing to delete reports 1, as at the end of this test.
    EXPECT_EQ(s.result.Passes, 2);
    EXPECT_EQ(s.Lessons(), 1);
    EXPECT_EQ(s.f.count("TERMINI", "ID = ?", {kept}), 1);
    // The model left behind holds no deleted lesson.
    EXPECT_EQ(s.m.ModelTermini.Last(), 1);
    // The deleted SLO lesson no longer counts as placed, so the block has its full 3 hours left
    // again.
    EXPECT_EQ(s.m.ModelBlocks[2].HoursLeft, 3);

    // $5AB's two-row lesson meets MAT in 5A and in room R10 at Wed 4: the whole lesson,
    // both rows, goes, and it is reported once.
    const int x1 = s.Row(30, 102, 100, 3, 10, 0);
    const int x2 = s.Row(30, 102, 101, QVariant(), 11, 0);
    s.Lesson(mat, 10, 3, 4);
    s.Lesson(x1, 10, 3, 4);
    s.Lesson(x2, 11, 3, 4);
    s.reports.clear();
    s.Load();
    ASSERT_EQ(s.reports.size(), 1);
    EXPECT_EQ(s.reports[0].count("uro"), 1);
    EXPECT_TRUE(s.reports[0].contains("\r\n$5AB  --  WED  4. uro\r\n"));
    // What remains is the first MAT lesson at Mon 2 and the new one at Wed 4. Deleting only the
    // row that clashes in R10 would have left 3.
    EXPECT_EQ(s.Lessons(), 2);
    EXPECT_EQ(s.m.ModelBlocks[3].HoursLeft, 2);
    // Lessons at the same cell whose arrangement rows the model leaves out (turn II, no
    // program row for the turn) are not loaded, not counted and not deleted.
    const int turn2 = s.Row(1, 101, 101, 3, QVariant(), 2);
    // The program has MAT only for turn 0, so a MAT row for turn 1 finds no program row.
    const int noProgram = s.Row(1, 100, 100, 3, QVariant(), 1);
    s.Lesson(turn2, QVariant(), 1, 2);
    s.Lesson(noProgram, QVariant(), 1, 2);
    // A further load finds nothing more.
    s.reports.clear();
    s.Load();
    EXPECT_TRUE(s.reports.isEmpty());
    EXPECT_EQ(s.result.Passes, 1);
    // The two kept lessons and the two ignored ones are all still stored, while the model holds
    // just 2.
    EXPECT_EQ(s.Lessons(), 4);
    EXPECT_EQ(s.m.ModelTermini.Last(), 2);
    EXPECT_EQ(s.m.ModelBlocks[2].HoursLeft, 3);
}

TEST(LoadTimetable, RowsOfOneLessonSharingARoomOrTeacher) {
    School s;
    // Both rows have the same unit group, subject group and turn, so they form one block, and
    // their lessons at one cell form one termin.
    const int a = s.Row(2, 100, 100, 2, 10, 0);
    const int b = s.Row(2, 100, 101, 3, 10, 0);
    // Two rows of one lesson in one room: no overlap.
    s.Lesson(a, 10, 1, 0);
    s.Lesson(b, 10, 1, 0);
    s.Load();
    EXPECT_TRUE(s.reports.isEmpty());
    EXPECT_EQ(s.Lessons(), 2);
    // Two rows of one lesson naming the same teacher: the lesson goes.
    const int c = s.Row(1, 100, 100, 1, 10, 0);
    const int d = s.Row(1, 100, 101, 1, 11, 0);
    s.Lesson(c, 10, 5, 5);
    s.Lesson(d, 11, 5, 5);
    s.Load();
    ASSERT_EQ(s.reports.size(), 1);
    EXPECT_TRUE(s.reports[0].contains("5A  --  FRI  5. uro\r\n"));
    EXPECT_EQ(s.Lessons(), 2);
}

TEST(LoadTimetable, RowsOutsideTheModelAreSkippedWithAWarning) {
    School s;
    const int mat = s.Row(1, 100, 100, 1, 10, 0);
    const int slo = s.Row(1, 101, 101, 2, QVariant(), 1);
    s.Lesson(mat, 10, 7, 1);           // day out of range
    s.Lesson(mat, 10, 2, 16);          // period out of range
    s.Lesson(mat, 10, -1, 3);          // negative day
    s.Lesson(mat, 10, QVariant(), 3);  // no day
    s.Lesson(mat, 999, 2, 2);          // a room that no longer exists
    s.Lesson(slo, 20, 2, 2);           // a room group where a room belongs
    s.Insert("PREPOVEDI_PROSTOROV", {{"ID_PROSTORA", 10}, {"DAN", 9}, {"URA", 1}});
    s.Insert("PREPOVEDI_PROSTOROV", {{"ID_PROSTORA", 999}, {"DAN", 1}, {"URA", 1}});
    s.Insert("PREPOVEDI_ODDELKOV", {{"ID_ODDELKA", 1}, {"DAN", 1}, {"URA", 99}});
    s.Insert("PREPOVEDI_ODDELKOV", {{"ID_ODDELKA", 1}, {"DAN", 2}, {"URA", 4}});
    // The teacher's prohibition needs a teacher who doesn't exist, which the foreign key would
    // refuse. The check is off for this one insert and on again before the load.
    s.f.db().execute("PRAGMA foreign_keys = OFF");
    s.Insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 77}, {"DAN", 1}, {"URA", 1}});
    s.f.db().execute("PRAGMA foreign_keys = ON");
    s.Load();
    // Six warnings come from the lessons: four bad days or periods, the missing room and the room
    // group. Four come from prohibitions: day 9, room 999, period 99 and teacher 77. The
    // prohibition at Tue 4 is valid and gives none.
    EXPECT_EQ(s.result.Warnings.size(), 10) << qPrintable(s.result.Warnings.join("\n"));
    // Only the two lessons at Tue 2 are in, both without a room, and they overlap in 5A:
    // the later block's (SLO) goes.
    EXPECT_EQ(s.m.ModelTermini.Last(), 1);
    // An unusable room costs the lesson only its room, whereas a bad day or period keeps the whole
    // lesson out of the model.
    EXPECT_EQ(s.m.ModelTermini[1].Rows[1].Room, 0);
    EXPECT_TRUE(s.m.ModelUnits[1].Prohibited(2, 4));
    // Six were stored and only the SLO lesson was deleted, as an overlap. The four with a bad day
    // or period remain.
    EXPECT_EQ(s.Lessons(), 5);  // skipped rows stay stored
}

// Everything a load builds, as text, to compare two loads.
QString Digest(const TimetableModel& m) {
    QStringList out;
    // Lists only the cells for which get returns text, each with its day and period, so a value
    // that moved to another cell changes the digest. Day 0 is scanned too, although the lessons
    // here stand on day 1 and later, so a stray entry there would also show.
    auto cells = [](auto get) {
        QStringList c;
        for (int d = 0; d < kDays; ++d)
            for (int p = 0; p < kPeriods; ++p)
                if (const QString v = get(d, p); !v.isEmpty())
                    c << QString("%1/%2=%3").arg(d).arg(p).arg(v);
        return c.join(",");
    };
    auto list = [](const IndexList& l) {
        QStringList c;
        for (int v : l) c << QString::number(v);
        return c.join(",");
    };
    // The loops over the model's lists start at position 0, so the placeholders are compared as
    // well and anything written into them by one load shows up.
    for (const auto& r : m.ModelRooms) {
        out << QString("room %1 %2 %3 %4 %5 [%6]")
                   .arg(r.Id)
                   .arg(r.Label)
                   .arg(r.IsGroup)
                   .arg(r.BuildingId)
                   .arg(r.Specialized)
                   .arg(list(r.Members));
        out << cells([&](int d, int p) { return r.Prohibited(d, p) ? QString("x") : QString(); });
        out << cells([&](int d, int p) {
            const auto& e = r.Occupancy(d, p);
            return e.Termin ? QString("%1.%2").arg(e.Termin).arg(e.Row) : QString();
        });
    }
    out << list(m.ModelSingleRooms) << QString::number(m.CommonRoomsGroupIndex);
    for (const auto& s : m.ModelSubjectGroups) out << s;
    for (const auto& g : m.ModelUnitGroups) {
        out << g.Label + list(g.Members) + "|" + list(g.Blocks);
        out << cells([&](int d, int p) {
            return g.Occupancy(d, p) ? QString::number(g.Occupancy(d, p)) : QString();
        });
    }
    for (const auto& u : m.ModelUnits) {
        out << QString("%1 %2 %3 %4").arg(u.Id).arg(u.Label, list(u.UnitGroups), u.ShiftLabel);
        out << cells([&](int d, int p) {
            return u.Occupancy(d, p) ? QString::number(u.Occupancy(d, p)) : QString();
        });
        out << cells([&](int d, int p) { return u.Prohibited(d, p) ? QString("x") : QString(); });
    }
    for (const auto& t : m.ModelTeachers) {
        out << QString("%1 %2 %3").arg(t.Id).arg(t.Label, t.FullName);
        for (const auto& br : t.BlockRows) out << QString("%1.%2").arg(br.Block).arg(br.Row);
        out << cells([&](int d, int p) {
            const auto& e = t.Occupancy(d, p);
            return e.Termin ? QString("%1.%2").arg(e.Termin).arg(e.Row) : QString();
        });
    }
    for (const auto& b : m.ModelBlocks) {
        out << QString("block %1 %2 %3 %4 %5 %6 %7")
                   .arg(b.UnitGroup)
                   .arg(b.SubjectGroup)
                   .arg(b.HoursLeft)
                   .arg(b.Hours)
                   .arg(b.BlockLength)
                   .arg(b.Difficulty)
                   .arg(b.AllTurns);
        for (const auto& r : b.Rows)
            out << QString("%1 %2 %3 %4")
                       .arg(r.ArrangementRowId)
                       .arg(r.Subject)
                       .arg(r.Teacher)
                       .arg(r.Room);
    }
    // Loaded lessons start at 1. Going from -1 also takes in the entries below them, which a load
    // must leave the same each time.
    for (int i = -1; i <= m.ModelTermini.Last(); ++i) {
        const auto& t = m.ModelTermini[i];
        // The type is written as its character code, so 's' appears as 115 and an unset type still
        // gives readable text.
        out << QString("termin %1 %2 %3 %4").arg(t.Day).arg(t.Period).arg(int(t.Type)).arg(t.Block);
        for (const auto& r : t.Rows)
            out << QString("%1 %2 %3").arg(r.LessonId).arg(r.BlockRow).arg(r.Room);
    }
    return out.join("\n");
}

// Loads twice into the same model object. Anything the second load failed to clear, such as block
// lists or occupancy, or any order that varied between loads, would make the digests differ. The
// parallel lessons are stored second row first, to give the ordering something to do.
TEST(LoadTimetable, SameTimetableTwiceGivesTheSameModel) {
    School s;
    const int mat = s.Row(2, 100, 100, 2, 10, 0);
    const int mat2 = s.Row(2, 100, 100, 3, 20, 0);
    s.Row(30, 102, 100, 1, 20, 0);
    s.Lesson(mat2, 12, 2, 2);
    s.Lesson(mat, 10, 2, 2);
    s.Lesson(mat, 10, 4, 1);
    s.Insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 2}, {"DAN", 3}, {"URA", 3}});
    s.Load();
    const QString first = Digest(s.m);
    s.Load();
    EXPECT_EQ(Digest(s.m), first);
}

// A row without lessons still makes a block with all its hours left, and Last() is 0 when there
// are no lessons.
TEST(LoadTimetable, EmptyTimetable) {
    School s;
    s.Row(1, 100, 100, 1, 10, 0);
    s.Load();
    EXPECT_EQ(s.m.ModelTermini.Last(), 0);
    EXPECT_EQ(s.m.ModelBlocks[1].HoursLeft, s.m.ModelBlocks[1].Hours);
}

// The two lookups report a miss differently: IdMapSearch gives -1 and IdMapScanFrom gives 0.
// Position 0 holds a placeholder, so 0 can't be a real find. The scan sees only positions from its
// start onward: id 3 is at position 1, so it is found from 1 but not from 4.
TEST(IdMaps, SearchAndScan) {
    const std::vector<int> map{0, 3, 5, 8, 13, 21};
    struct Case {
        int id, search, scanFrom1, scanFrom4;
    };
    for (const Case c : {Case{3, 1, 1, 0}, Case{5, 2, 2, 0}, Case{13, 4, 4, 4}, Case{21, 5, 5, 5},
                         Case{4, -1, 0, 0}, Case{99, -1, 0, 0}, Case{1, -1, 0, 0}}) {
        EXPECT_EQ(IdMapSearch(map, c.id), c.search) << c.id;
        EXPECT_EQ(IdMapScanFrom(map, c.id, 1), c.scanFrom1) << c.id;
        EXPECT_EQ(IdMapScanFrom(map, c.id, 4), c.scanFrom4) << c.id;
    }
    // A start beyond the last position, here 9 in a map that ends at 5, must count as a miss and
    // not read past the end.
    EXPECT_EQ(IdMapScanFrom(map, 3, 9), 0);
    // The ids are 2, 4, 6 and so on, so id 2k must be found at position k. Trying odd and even
    // lengths, with the first and last id each time, covers the ends where a search that halves
    // its range most easily goes wrong.
    for (int n = 1; n <= 9; ++n) {  // every length finds every id
        std::vector<int> ids{0};
        for (int k = 1; k <= n; ++k) ids.push_back(k * 2);
        for (int k = 1; k <= n; ++k) EXPECT_EQ(IdMapSearch(ids, k * 2), k) << n;
    }
}

}  // namespace
}  // namespace dd::timetable
