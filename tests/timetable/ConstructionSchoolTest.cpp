// The construction on generated example schools, through the database: saving, the checks
// a constructed timetable must pass after a reload, and the undo log against copying.

#include <gtest/gtest.h>

#include <QLocale>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"
#include "timetable/Construction.h"

namespace dd::timetable {
namespace {

using examples::SchoolSize;

// Open must run first in a test: it sets the path, the ids and the connection that Engine, Count
// and the permanent lessons work on.
class SchoolFixture : public ::testing::Test {
  protected:
    // Only the seed goes into the file name, so two sizes opened with one seed in the same test
    // would share one path.
    void Open(SchoolSize size, std::uint64_t seed) {
        path = dir.file(QString("school-%1.plr").arg(seed));
        ids = examples::CreateExampleProject(path, size, seed);
        conn.open(path);
    }
    // Replaces the engine of an earlier call, which leaves a reference returned by that call
    // dangling. The model is not reset here: a new engine is handed the model as the last one left
    // it.
    Construction& Engine(ConstructionOptions options) {
        engine = std::make_unique<Construction>(conn, model, ids.ArrangementId, ids.TimetableId,
                                                ids.TurnId, options);
        return *engine;
    }
    // The condition is pasted into the SQL as it stands, so values belong in params, one for each
    // question mark.
    int Count(const QString& where = "1 = 1", const QVariantList& params = {}) {
        return conn.scalar("SELECT COUNT(*) FROM TERMINI WHERE " + where, params).toInt();
    }
    // Permanent lessons for the first block of a few units, as the board would store them.
    void AddPermanentLessons() {
        // MIN(ID) with GROUP BY takes one arrangement row for each of the three unit groups, so at
        // most three lessons are stored.
        const auto rows = db::selectRows(
            conn,
            "SELECT MIN(ID) AS ID FROM RAZPORED WHERE ID_SKUPINE_ODDELKOV IN (1, 3, 5) "
            "GROUP BY ID_SKUPINE_ODDELKOV");
        // The lessons fall on days 1, 2 and 3, each at period 1, so they cannot clash even if they
        // share a teacher.
        int day = 1;
        for (const auto& row : rows) {
            conn.execute(
                "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, DAN, URA, TIP, ID_TURNUSA, "
                "ODDELEK_NASTISNJEN, PROSTOR_NATISNJEN, UCITELJ_NATISNJEN) "
                "VALUES (?, ?, ?, 1, 's', ?, 0, 0, 0)",
                {ids.TimetableId, row.value("ID"), day++, ids.TurnId});
        }
    }
    // The order by ID lets the lists read before and after a save be compared directly. With the
    // ID among the columns, a lesson deleted and stored again under a new ID would show as a
    // change.
    QList<QVariantMap> Permanent() {
        return db::selectRows(conn,
                              "SELECT ID, ID_RAZPOREDA, ID_PROSTORA, DAN, URA FROM TERMINI "
                              "WHERE TIP = 's' ORDER BY ID");
    }

    // Members are destroyed from the last to the first: the engine goes before the model and
    // connection it was built on, and the connection before the directory that holds its file.
    // Keep this order when adding members.
    test::TempDir dir;
    QString path;
    examples::ExampleIds ids;
    db::Connection conn;
    TimetableModel model;
    std::unique_ptr<Construction> engine;
};

// What every constructed timetable must satisfy after it was saved and loaded again.
void CheckTimetable(db::Connection& conn, const examples::ExampleIds& ids, const char* what) {
    SCOPED_TRACE(what);
    TimetableModel m;
    LoadContext context{ids.ArrangementId, ids.TimetableId, ids.TurnId, {}};
    // Loaded as the construction loads it, so that the frames are the ones it worked in.
    const LoadResult loaded = LoadTimetable(conn, m, context, true);
    EXPECT_TRUE(loaded.OverlapReport.isEmpty()) << loaded.OverlapReport.toStdString();
    EXPECT_EQ(loaded.Passes, 1);

    // This engine is never asked to construct. It only works out the frames of the timetable just
    // loaded, which the check of automatic lessons reads below.
    Construction frames(conn, m, ids.ArrangementId, ids.TimetableId, ids.TurnId);
    frames.PrepareLoaded();
    // Both maps are keyed by (block or teacher, day). A teacher standing in two rows of one lesson
    // enters that period twice, which does not disturb the span check, as it looks only at the
    // first and last period.
    std::map<std::pair<int, int>, std::vector<int>> periodsOfBlockDay;
    std::map<std::pair<int, int>, std::vector<int>> periodsOfTeacherDay;
    // Lessons, blocks, rows and members all count from 1; position 0 is not a real entry.
    for (int i = 1; i <= m.ModelTermini.Last(); ++i) {
        const ModelTermin& t = m.ModelTermini[i];
        const ModelBlock& b = m.ModelBlocks[t.Block];
        periodsOfBlockDay[{t.Block, t.Day}].push_back(t.Period);
        for (int k = 1; k <= LastPosition(t.Rows); ++k) {
            // The teacher belongs to the block, the room to the lesson: BlockRow leads from the
            // lesson's row to the block's row that names the teacher.
            const int teacher = b.Rows[t.Rows[k].BlockRow].Teacher;
            periodsOfTeacherDay[{teacher, t.Day}].push_back(t.Period);
            EXPECT_FALSE(m.ModelTeachers[teacher].Prohibited(t.Day, t.Period));
            // A row may have no room, and then there are no room reservations to check.
            if (t.Rows[k].Room > 0)
                EXPECT_FALSE(m.ModelRooms[t.Rows[k].Room].Prohibited(t.Day, t.Period));
        }
        const IndexList& units = m.ModelUnitGroups[b.UnitGroup].Members;
        for (int k = 1; k <= LastPosition(units); ++k) {
            EXPECT_FALSE(m.ModelUnits[units[k]].Prohibited(t.Day, t.Period));
        }
        // Permanent lessons are exempt, because the test put them at period 1 without asking
        // whether the frame allows it.
        if (t.Type == kTypeAutomatic) {
            EXPECT_EQ(frames.Frames().UnitGroupFrames[b.UnitGroup].Cells(t.Day, t.Period),
                      kFrameUsable)
                << "lesson " << i << " outside its frame";
        }
    }
    for (auto& [key, periods] : periodsOfBlockDay) {
        std::sort(periods.begin(), periods.end());
        // Periods 3, 4, 5 give 5 - 3 + 1 = 3, equal to their number. Periods 3 and 5 give 3
        // against 2, and period 3 stored twice gives 1 against 2, so both fail.
        EXPECT_EQ(periods.back() - periods.front() + 1, static_cast<int>(periods.size()))
            << "block " << key.first << " has one run of consecutive periods on day " << key.second;
        // Two lessons of a block side by side also make one run: no run may be longer than
        // the block's longest lesson.
        const ModelBlock& b = m.ModelBlocks[key.first];
        EXPECT_LE(static_cast<int>(periods.size()), LessonLength(b.Hours, b.Hours, b.BlockLength))
            << "block " << key.first << " has one lesson on day " << key.second;
    }
    for (auto& [key, periods] : periodsOfTeacherDay) {
        std::sort(periods.begin(), periods.end());
        // A teacher's day may span seven periods at most: first 1 and last 7 differ by 6 and pass,
        // 1 and 8 differ by 7 and fail.
        EXPECT_LT(periods.back() - periods.front(), 7)
            << "teacher " << key.first << " on day " << key.second;
    }
    for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
        // Hours left below zero would mean more lessons than the block has periods. Blocks without
        // a difficulty are not held to this.
        if (m.ModelBlocks[b].Difficulty > 0) EXPECT_GE(m.ModelBlocks[b].HoursLeft, 0);
    }
}

// The flags two and three are passed by position as the second and third construction options, so
// their order must follow that struct.
struct RoundsCase {
    const char* name;
    SchoolSize size;
    std::uint64_t seed;
    bool two;
    bool three;
};
void PrintTo(const RoundsCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface is used rather than TestWithParam because SchoolFixture already derives from
// Test, and a second Test base would be ambiguous.
class ConstructionChecks : public SchoolFixture,
                           public ::testing::WithParamInterface<RoundsCase> {};

TEST_P(ConstructionChecks, HoldAfterTheRounds) {
    const RoundsCase& k = GetParam();
    Open(k.size, k.seed);
    // Stored before Prepare, so that the engine finds these lessons in the timetable and has to
    // build around them.
    AddPermanentLessons();
    const auto permanent = Permanent();
    ASSERT_EQ(permanent.size(), 3);
    Construction& c = Engine({false, k.two, k.three, k.seed});
    const Preparation prepared = c.Prepare();
    // Overbooked rooms do not prevent a construction; they only mean that some periods may stay
    // unplaced.
    ASSERT_TRUE(prepared == Preparation::Ready || prepared == Preparation::Overbooked);
    c.Construct();
    c.ZapisiVBazo();
    CheckTimetable(conn, ids, k.name);
    EXPECT_EQ(Permanent(), permanent);
    // The counts agree only if each automatic row carries this turn and timetable and has all
    // three flags at 0. A single row that differs makes the second count smaller.
    EXPECT_EQ(Count("TIP = 'a'"), Count("TIP = 'a' AND ID_TURNUSA = ? AND ID_URNIKA = ? AND "
                                        "ODDELEK_NASTISNJEN = 0 AND PROSTOR_NATISNJEN = 0 AND "
                                        "UCITELJ_NATISNJEN = 0",
                                        {ids.TurnId, ids.TimetableId}));
    EXPECT_GT(c.Placed(), 0);
    EXPECT_FALSE(c.ConstructedText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Schools, ConstructionChecks,
    ::testing::Values(RoundsCase{"SmallRoundOne", SchoolSize::Small, 1, false, false},
                      RoundsCase{"SmallRoundTwo", SchoolSize::Small, 2, true, false},
                      RoundsCase{"SmallRoundThree", SchoolSize::Small, 3, true, true},
                      RoundsCase{"MediumRoundOne", SchoolSize::Medium, 4, false, false},
                      RoundsCase{"MediumRoundThree", SchoolSize::Medium, 2, true, true},
                      RoundsCase{"LargeRoundThree", SchoolSize::Large, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchoolFixture, ExampleSchoolsAreRepeatableBySeed) {
    Open(SchoolSize::Small, 5);
    const auto first = db::selectRows(conn, "SELECT * FROM RAZPORED ORDER BY ID");
    const auto reserved =
        db::selectRows(conn, "SELECT * FROM PREPOVEDI_UCITELJEV ORDER BY 1, 2, 3");
    // A second file from the same size and seed, so that equal rows can come only from the
    // generator repeating itself.
    const QString again = dir.file("again.plr");
    examples::CreateExampleProject(again, SchoolSize::Small, 5);
    db::Connection other;
    other.open(again);
    EXPECT_EQ(db::selectRows(other, "SELECT * FROM RAZPORED ORDER BY ID"), first);
    EXPECT_EQ(db::selectRows(other, "SELECT * FROM PREPOVEDI_UCITELJEV ORDER BY 1, 2, 3"),
              reserved);
    EXPECT_EQ(examples::UnitCount(SchoolSize::Medium), 24);
    EXPECT_EQ(examples::UnitCount(SchoolSize::Large), 48);
}

TEST_F(SchoolFixture, UndoLogAndCopyingGiveTheSameTimetable) {
    std::map<ThirdRoundRestore, std::vector<std::tuple<int, int, int, std::vector<int>>>> result;
    int passes = 0;
    for (auto restore : {ThirdRoundRestore::UndoLog, ThirdRoundRestore::CopyModel}) {
        // Each run starts afresh: the connection is closed before the school is created again at
        // the same path, and the model is emptied because both engines share it.
        conn.close();
        model = TimetableModel();
        Open(SchoolSize::Large, 1);
        // 9 seeds the construction and 1 the school. Both stay the same in the two runs, so only
        // the way of restoring differs.
        Construction& c = Engine({false, true, true, 9, restore});
        ASSERT_NE(c.Prepare(), Preparation::NothingToPlace);
        c.Construct();
        passes = c.Passes();
        auto& lessons = result[restore];
        for (int i = 1; i <= model.ModelTermini.Last(); ++i) {
            const ModelTermin& t = model.ModelTermini[i];
            // An entry with day 0 stands on no day of the timetable, so it is left out of the
            // comparison.
            if (t.Day == 0) continue;
            std::vector<int> rooms;
            for (const auto& row : t.Rows) rooms.push_back(row.Room);
            lessons.emplace_back(t.Block, t.Day, t.Period, rooms);
        }
    }
    // Without a pass of round three neither way of restoring would have been used, and equal
    // results would prove nothing.
    EXPECT_GE(passes, 1) << "the third round had work to do";
    EXPECT_EQ(result[ThirdRoundRestore::UndoLog], result[ThirdRoundRestore::CopyModel]);
}

TEST_F(SchoolFixture, SavingWritesRowsOfTypeAutomaticAndDeletesLessonsTakenOff) {
    Open(SchoolSize::Small, 1);
    Construction& c = Engine({false, false, false, 1});
    ASSERT_EQ(c.Prepare(), Preparation::Ready);
    // Nothing placed and nothing taken off: nothing is written.
    c.ZapisiVBazo();
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(c.Saved());

    // The split sport of the top grade: two rows in the gyms, made a lesson of three periods
    // on Monday with no gym free at period 2.
    int split = 0;
    // The search needs the model that Prepare has filled, and stops at the first block that fits.
    for (int b = 1; b <= LastPosition(model.ModelBlocks) && !split; ++b) {
        if (LastPosition(model.ModelBlocks[b].Rows) == 2 &&
            model.ModelRooms[model.ModelBlocks[b].Rows[1].Room].Label == "$GYM")
            split = b;
    }
    ASSERT_GT(split, 0);
    // A reference into the shared model, so the new length is what the engine sees when it places
    // the lesson.
    ModelBlock& block = model.ModelBlocks[split];
    block.BlockLength = 3;
    const int gyms = block.Rows[1].Room;
    for (int m : model.ModelRooms[gyms].Members) {
        if (m > 0) model.ModelRooms[m].Prohibited(1, 2) = true;
    }
    // The arguments are block, day and period: three periods from Monday's period 1, with two rows
    // each, become six stored rows.
    c.VpisiNovTermin(split, 1, 1);
    c.ZapisiVBazo();
    const auto rows = db::selectRows(
        conn, "SELECT ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP FROM TERMINI ORDER BY ID");
    ASSERT_EQ(rows.size(), 6);
    std::set<int> arrangementRows;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].value("TIP").toString(), "a");
        EXPECT_EQ(rows[i].value("DAN").toInt(), 1);
        // Rows 0 and 1 are period 1, rows 2 and 3 period 2, rows 4 and 5 period 3. Only the middle
        // pair has no room, yet it is still stored, with a null.
        EXPECT_EQ(rows[i].value("URA").toInt(), 1 + i / 2);
        EXPECT_EQ(rows[i].value("ID_PROSTORA").isNull(), i / 2 == 1) << "row " << i;
        arrangementRows.insert(rows[i].value("ID_RAZPOREDA").toInt());
    }
    EXPECT_EQ(arrangementRows,
              (std::set<int>{block.Rows[1].ArrangementRowId, block.Rows[2].ArrangementRowId}));
    // Saved once, the lessons are not written again.
    c.ZapisiVBazo();
    EXPECT_EQ(Count(), 6);

    // A lesson taken off loses its stored rows; one placed and taken off within the run
    // matches no stored row.
    IndexList removed = EmptyIndexList();
    block.BlockLength = 1;
    c.VpisiNovTermin(split, 2, 1);
    // The index is read straight after placing, while the new lesson is still the last one.
    const int fresh = model.ModelTermini.Last();
    EXPECT_TRUE(c.RemoveLesson(fresh, removed));
    // The model keeps one entry for each period, so taking off entry 1 removes only period 1 with
    // its two rows: 6 - 2 = 4 remain.
    EXPECT_TRUE(c.RemoveLesson(1, removed));
    c.ZapisiVBazo();
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Count("URA = 1"), 0);
}

TEST_F(SchoolFixture, FailedSaveLeavesTheTimetableAsItWasAndShowsNoShare) {
    Open(SchoolSize::Small, 1);
    AddPermanentLessons();
    const int before = Count();
    Construction& c = Engine({false, true, true, 1});
    ASSERT_EQ(c.Prepare(), Preparation::Ready);
    c.Construct();
    // Every period must be placed here, or the second run at the end would still find work.
    ASSERT_EQ(c.HoursToPlace(), 0);
    // The trigger counts the rows already there. With three permanent lessons, 17 inserts succeed
    // and the eighteenth fails, so the save breaks off half way and the unchanged count shows that
    // the rows already written were taken back.
    conn.execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON TERMINI WHEN (SELECT COUNT(*) FROM TERMINI) >= 20 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(c.ZapisiVBazo(), db::DbError);
    EXPECT_EQ(Count(), before);
    EXPECT_FALSE(c.Saved());
    EXPECT_TRUE(c.ConstructedText().isEmpty());

    // The constructed lessons wait in the model; once the cause is gone they are saved.
    conn.execute("DROP TRIGGER refuse");
    c.ZapisiVBazo();
    // Before the save there were only permanent lessons, so the total must be those plus the
    // automatic ones.
    EXPECT_EQ(Count(), before + Count("TIP = 'a'"));
    EXPECT_GT(Count("TIP = 'a'"), 20);
    // The default locale holds for the whole process and stays set after this test. It is set
    // before the text is read, so that the machine's own locale does not matter.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(c.ConstructedText().startsWith("Constructed: "));
    // A second run finds nothing left to place.
    EXPECT_EQ(Engine({}).Prepare(), Preparation::NothingToPlace);
}

TEST(ConstructionPreparation, FirstPeriodsOfTheCurrentTimetableAndTurnOnly) {
    test::ProjectFixture project;
    project.seedTimeStructure();
    project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
    project.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "A"}});
    project.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T1"}});
    project.insert("URNIKI", {{"ID", 2}, {"ID_PREDMETNIKA", 1}, {"IME", "T2"}});
    // The period is a QVariant so that a row without a first period can be stored too.
    const auto first = [&](int timetable, int unit, int day, int turn, const QVariant& period) {
        project.insert("ODDELKI_OKVIR", {{"ID_URNIKA", timetable},
                                         {"ID_ODDELKA", unit},
                                         {"DAN", day},
                                         {"ID_TURNUSA", turn},
                                         {"PRVA_URA", period}});
    };
    first(1, 10, 1, 1, 3);
    first(1, 10, 2, 1, 4);
    first(1, 10, 2, 1, 5);   // a later row overrides an earlier one
    first(1, 10, 3, 0, 6);   // turn 0 does not count
    first(1, 10, 4, 2, 7);   // nor does another turn
    first(2, 10, 5, 1, 8);   // nor another timetable
    first(1, 10, 5, 1, 16);  // a period outside 0..15 is ignored
    first(1, 10, 6, 1, 2);   // so is a day outside the week
    // The empty period leaves day 3 at its default of 1.
    first(1, 10, 3, 1, QVariant());
    TimetableModel m;
    // The units take positions 1 and 2 in the model, and the result follows these positions, not
    // the ids.
    for (int id : {10, 20}) {
        ModelUnit u;
        u.Id = id;
        m.ModelUnits.push_back(u);
    }
    const FirstPeriods f = ReadFirstPeriods(project.db(), m, 1, 1);
    ASSERT_EQ(f.size(), 3u);
    // Day 0 is skipped. Day 1 has 3, day 2 has 5 from the later row, and days 3 to 5 keep 1
    // because none of their rows counts.
    EXPECT_EQ(std::vector<int>(f[1].begin() + 1, f[1].end()), (std::vector<int>{3, 5, 1, 1, 1}));
    // Unit 20 has no rows at all, so each of its days starts at period 1.
    EXPECT_EQ(std::vector<int>(f[2].begin() + 1, f[2].end()), (std::vector<int>{1, 1, 1, 1, 1}));
}

// The arrangement and its timetable exist, but no subject is assigned in them; this must be told
// apart from a timetable that is already complete.
TEST(ConstructionPreparation, EmptyArrangementIsNotEnoughData) {
    test::ProjectFixture project;
    project.seedTimeStructure();
    project.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Empty"}});
    project.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T"}});
    TimetableModel m;
    Construction c(project.db(), m, 1, 1, 1);
    const Preparation p = c.Prepare();
    EXPECT_EQ(p, Preparation::NotEnoughData);
    EXPECT_EQ(PreparationText(p, {}),
              "Not enough data was entered in the arrangement to construct timetable.");
    EXPECT_EQ(PreparationText(Preparation::Overbooked, {"GYM1", "LAB"}),
              "Overbooked rooms: GYM1, LAB");
    EXPECT_EQ(PreparationText(Preparation::NothingToPlace, {}),
              "There is no unassigned subjects in the timetable");
    // Ready is the one outcome with nothing to tell the user, so its text is empty.
    EXPECT_TRUE(PreparationText(Preparation::Ready, {}).isEmpty());
}

}  // namespace
}  // namespace dd::timetable
