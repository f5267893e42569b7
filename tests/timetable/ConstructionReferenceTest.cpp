// The engine against the reference rounds (ReferenceConstruction.h): on the example schools,
// for a range of seeds and options, both must make the same timetable lesson by lesson:
// the same lessons in the same order, cells and rooms, the same hours left and given up, the
// same occupancy and the same progress reported after every step.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "ReferenceConstruction.h"
#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"
#include "support/TempDir.h"
#include "timetable/Construction.h"

namespace dd::timetable {
namespace {

using examples::SchoolSize;

// Records the progress shown and stops round three after a fixed number of searches, the
// same point in both runs as long as they search alike (a stubborn school would otherwise
// search through all 99 passes).
class ProgressRecorder : public ConstructionSink {
  public:
    static constexpr long kSearches = 20000;
    std::vector<std::pair<int, int>> progress;
    std::function<void()> stop;
    long searches = 0;
    bool third = false;
    void ShowProgress(int value, int total) override { progress.emplace_back(value, total); }
    void ThirdRoundStarted() override { third = true; }
    void ThirdRoundEnded() override { third = false; }
    void Yield() override {
        if (third && ++searches == kSearches) stop();
    }
};

struct Case {
    SchoolSize size;
    std::uint64_t seed;
    bool brake;
    bool generalRooms;
    bool third;
    bool stressed;  // reservations added so that round one gives up more and round three digs
};

std::string Name(const Case& c) {
    std::ostringstream s;
    s << examples::SizeName(c.size).toStdString() << "_seed" << c.seed << (c.brake ? "_brake" : "")
      << (c.generalRooms ? "_general" : "") << (c.third ? "_third" : "")
      << (c.stressed ? "_stressed" : "");
    return s.str();
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(c);
}

// One school file per size and seed, written once for the whole test program.
QString SchoolFile(SchoolSize size, std::uint64_t seed) {
    static dd::test::TempDir dir;
    static std::map<std::pair<int, std::uint64_t>, QString> files;
    QString& path = files[{static_cast<int>(size), seed}];
    if (path.isEmpty()) {
        path = dir.file(QString("%1-%2.plr").arg(examples::SizeName(size)).arg(seed));
        examples::CreateExampleProject(path, size, seed);
    }
    return path;
}

// Reserves a few afternoons of teachers and single periods of rooms, the same for both runs.
void Stress(TimetableModel& m, std::uint64_t seed) {
    std::mt19937 dice(static_cast<std::uint32_t>(seed) * 7919u);
    for (int t = 1; t < static_cast<int>(m.ModelTeachers.size()); ++t) {
        const int day = 1 + static_cast<int>(dice() % 5);
        for (int p = 4 + static_cast<int>(dice() % 3); p <= 8; ++p)
            m.ModelTeachers[t].Prohibited(day, p) = true;
    }
    for (int r = 1; r < static_cast<int>(m.ModelRooms.size()); ++r) {
        if (m.ModelRooms[r].IsGroup || dice() % 3 != 0) continue;
        m.ModelRooms[r].Prohibited(1 + static_cast<int>(dice() % 5),
                                   1 + static_cast<int>(dice() % 5)) = true;
    }
}

// The first difference between the two models, or empty.
std::string Difference(const TimetableModel& a, const TimetableModel& b) {
    std::ostringstream s;
    const auto& ta = a.ModelTermini;
    const auto& tb = b.ModelTermini;
    for (int i = 1; i <= std::min(ta.Last(), tb.Last()); ++i) {
        const ModelTermin& x = ta[i];
        const ModelTermin& y = tb[i];
        bool same = x.Day == y.Day && x.Period == y.Period && x.Type == y.Type &&
                    x.Block == y.Block && x.Rows.size() == y.Rows.size();
        for (std::size_t k = 0; same && k < x.Rows.size(); ++k) {
            same = x.Rows[k].Room == y.Rows[k].Room && x.Rows[k].BlockRow == y.Rows[k].BlockRow &&
                   x.Rows[k].LessonId == y.Rows[k].LessonId;
        }
        if (!same) {
            s << "lesson " << i << ": engine block " << x.Block << " day " << x.Day << " period "
              << x.Period << ", reference block " << y.Block << " day " << y.Day << " period "
              << y.Period << " (or rooms differ)";
            return s.str();
        }
    }
    if (ta.Last() != tb.Last()) {
        s << "engine has " << ta.Last() << " lessons, reference " << tb.Last();
        return s.str();
    }
    for (std::size_t i = 1; i < a.ModelBlocks.size(); ++i) {
        const ModelBlock& x = a.ModelBlocks[i];
        const ModelBlock& y = b.ModelBlocks[i];
        bool same = x.HoursLeft == y.HoursLeft && x.HoursGivenUp == y.HoursGivenUp;
        for (std::size_t k = 1; same && k < x.Rows.size(); ++k)
            same = x.Rows[k].Room == y.Rows[k].Room;
        if (!same) {
            s << "block " << i << ": hours left " << x.HoursLeft << "/" << y.HoursLeft
              << ", given up " << x.HoursGivenUp << "/" << y.HoursGivenUp << " or rooms differ";
            return s.str();
        }
    }
    for (int d = 1; d < kDays; ++d) {
        for (int p = 0; p < kPeriods; ++p) {
            for (std::size_t r = 1; r < a.ModelRooms.size(); ++r) {
                const auto x = a.ModelRooms[r].Occupancy(d, p);
                const auto y = b.ModelRooms[r].Occupancy(d, p);
                if (x.Termin != y.Termin || x.Row != y.Row) s << "room " << r;
            }
            for (std::size_t t = 1; t < a.ModelTeachers.size(); ++t) {
                const auto x = a.ModelTeachers[t].Occupancy(d, p);
                const auto y = b.ModelTeachers[t].Occupancy(d, p);
                if (x.Termin != y.Termin || x.Row != y.Row) s << "teacher " << t;
            }
            for (std::size_t u = 1; u < a.ModelUnits.size(); ++u) {
                if (a.ModelUnits[u].Occupancy(d, p) != b.ModelUnits[u].Occupancy(d, p))
                    s << "unit " << u;
            }
            if (!s.str().empty()) {
                s << " differs at day " << d << " period " << p;
                return s.str();
            }
        }
    }
    return {};
}

class ConstructionAgainstReference : public ::testing::TestWithParam<Case> {};

TEST_P(ConstructionAgainstReference, MakesTheSameTimetableLessonByLesson) {
    const Case& k = GetParam();
    db::Connection conn;
    conn.open(SchoolFile(k.size, k.seed));
    TimetableModel model;
    ProgressRecorder engineSink;
    ConstructionOptions options;
    options.BuildingBrake = k.brake;
    options.UseGeneralRooms = k.generalRooms;
    options.ContinueUntilStopped = k.third;
    options.Seed = k.seed;
    Construction engine(conn, model, 1, 1, 1, options, &engineSink);
    const Preparation prepared = engine.Prepare();
    ASSERT_TRUE(prepared == Preparation::Ready || prepared == Preparation::Overbooked);
    if (k.stressed) Stress(model, k.seed);

    TimetableModel referenceModel = model;
    ConstructionFrames referenceFrames = engine.Frames();
    ProgressRecorder referenceSink;
    test::ReferenceConstruction reference(referenceModel, referenceFrames, k.brake, k.seed,
                                          &referenceSink);
    engineSink.stop = [&] { engine.Stop(); };
    referenceSink.stop = [&] { reference.Stop(); };

    engine.Construct();
    reference.Begin();
    reference.SestaviUrnik();
    if (k.generalRooms) reference.UseGeneralRooms();
    if (k.third) reference.RunThirdRound();

    EXPECT_EQ(Difference(model, referenceModel), "");
    EXPECT_EQ(engine.HoursToPlace(), reference.HoursToPlace());
    EXPECT_EQ(engine.ProgressLeft(), reference.ProgressLeft());
    EXPECT_EQ(engine.Passes(), reference.Passes());
    EXPECT_EQ(engineSink.progress, referenceSink.progress);
    EXPECT_EQ(engineSink.searches, referenceSink.searches);
    EXPECT_GT(engine.Placed(), 0);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Every combination of options on the small school, for several seeds.
    for (std::uint64_t seed : {1, 2, 3}) {
        for (int options = 0; options < 8; ++options) {
            cases.push_back({SchoolSize::Small, seed, (options & 1) != 0, (options & 2) != 0,
                             (options & 4) != 0, false});
        }
    }
    for (std::uint64_t seed : {4, 5})
        cases.push_back({SchoolSize::Small, seed, false, true, true, true});
    for (std::uint64_t seed : {1, 2, 3}) {
        cases.push_back({SchoolSize::Medium, seed, false, true, true, false});
        cases.push_back({SchoolSize::Medium, seed, true, true, true, false});
        cases.push_back({SchoolSize::Medium, seed, seed == 2, true, true, true});
    }
    cases.push_back({SchoolSize::Medium, 4, false, false, false, false});
    for (std::uint64_t seed : {1, 2}) {
        cases.push_back({SchoolSize::Large, seed, false, true, true, false});
        cases.push_back({SchoolSize::Large, seed, seed == 2, true, true, true});
    }
    cases.push_back({SchoolSize::Large, 3, true, true, true, false});
    // More stubborn schools, where round three gives up most of its attempts early.
    for (std::uint64_t seed : {5, 6, 7, 8})
        cases.push_back({SchoolSize::Medium, seed, seed % 2 == 0, seed != 7, true, true});
    cases.push_back({SchoolSize::Large, 4, false, true, true, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Schools, ConstructionAgainstReference, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace dd::timetable
