// The substitution planner's costs:
//   BM_RankCandidates  the ranking over day lists of 400 teachers, 2,500 held and 2,500
//                      planned lessons, 1,200 teacher-subject pairs, 150 absences, 300
//                      substitutions and 3,000 teacher-unit rows (Arg: a multiple of all of
//                      them, to show that the cost grows with the rows);
//   BM_DateRefresh     a date change on a school of 120 units, 300 teachers and 10,000
//                      lessons: the day resolved, the affected units, the day lists, the first
//                      unit's periods, the candidates and the free rooms;
//   BM_StoreAndRefresh Ins on that school: the substitution stored (in turn inserted and
//                      deleted) and the page read again.
// With --plans (and no benchmark) it runs a date change and two stores on that school once
// and prints every statement they ran whose query plan scans a whole table.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

#include "PlanWatch.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "substitutions/CandidateRanking.h"
#include "substitutions/SubstitutionPlanner.h"

namespace {

using namespace dd::substitutions;

template <typename Row>
void ByTeacher(std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.teacherId < b.teacherId; });
}

struct Lists {
    TeacherLists teachers;
    DayLists day;
};

Lists MakeLists(int scale) {
    std::mt19937 random(7);
    const int teachers = 400 * scale;
    auto teacher = [&] { return int(random() % unsigned(teachers)) + 1; };
    auto period = [&] { return int(random() % 10u); };
    Lists l;
    for (int t = 1; t <= teachers; ++t) l.teachers.TeacherList.push_back({t, QString("T%1").arg(t)});
    for (int i = 0; i < 1200 * scale; ++i) l.teachers.TeacherSubjects.push_back({teacher(), i % 40});
    for (int i = 0; i < 2500 * scale; ++i) l.day.EffectiveLessons.push_back({teacher(), period()});
    for (int i = 0; i < 2500 * scale; ++i) l.day.PlannedLessons.push_back({teacher(), period()});
    for (int i = 0; i < 150 * scale; ++i) {
        const int from = period();
        l.day.DayTeacherAbsences.push_back({teacher(), from, from + 2});
    }
    for (int i = 0; i < 300 * scale; ++i) l.day.DaySubstitutions.push_back({teacher(), period(), i + 1});
    for (int i = 0; i < 3000 * scale; ++i) l.day.TeacherUnits.push_back({teacher(), i % 120});
    ByTeacher(l.teachers.TeacherSubjects);
    ByTeacher(l.day.EffectiveLessons);
    ByTeacher(l.day.PlannedLessons);
    ByTeacher(l.day.DayTeacherAbsences);
    ByTeacher(l.day.DaySubstitutions);
    ByTeacher(l.day.TeacherUnits);
    return l;
}

void BM_RankCandidates(benchmark::State& state) {
    const Lists lists = MakeLists(int(state.range(0)));
    SlotLesson lesson;
    lesson.SubjectId = 3;
    lesson.TeacherAbsent = true;
    lesson.SubstitutionId = -1;
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto rows = RankCandidates(lists.teachers, lists.day, 4, lesson, 17);
        listed = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["candidates"] = double(listed);
}
BENCHMARK(BM_RankCandidates)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A school: 120 units (each its own group), 300 teachers, 60 rooms, 20 subjects, one
// timetable in force on Monday 7 September 2026 in turn I with 10,000 lessons over five days,
// 15 teachers absent on that Monday and 5 rooms absent.
class School {
  public:
    School() {
        path_ = dir_.filePath("school.plr");
        dd::core::createSchemaFile(path_);
        conn.open(path_);
        dd::db::Transaction t(conn);
        conn.execute("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I')");
        conn.execute("INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A')");
        conn.execute("INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'Autumn')");
        conn.execute("INSERT INTO VELJAVNOST_URNIKA (ID_URNIKA, VELJA_OD, VELJA_DO, "
                     "STEVILO_TURNUSOV, ZACETNI_TURNUS_IZMENE_A) VALUES (1, '2026-09-01', "
                     "'2027-06-24', 1, 1)");
        for (int u = 1; u <= 120; ++u) {
            conn.execute("INSERT INTO ODDELKI (ID, OZNAKA) VALUES (?, ?)", {u, QString("U%1").arg(u)});
            conn.execute("INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (?, ?)",
                         {u, QString("U%1").arg(u)});
            conn.execute("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)", {u, u});
        }
        for (int t = 1; t <= 300; ++t)
            conn.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (?, ?)", {t, QString("T%1").arg(t)});
        for (int r = 1; r <= 60; ++r)
            conn.execute("INSERT INTO PROSTORI (ID, OZNAKA) VALUES (?, ?)", {r, QString("R%1").arg(r)});
        for (int s = 1; s <= 20; ++s) {
            conn.execute("INSERT INTO PREDMETI (ID, OZNAKA) VALUES (?, ?)", {s, QString("S%1").arg(s)});
            conn.execute("INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (?, ?)",
                         {s, QString("S%1").arg(s)});
        }
        for (int i = 0; i < 1200; ++i)
            conn.execute("INSERT INTO UCITELJ_PREDMET (ID_UCITELJA, ID_PREDMETA) VALUES (?, ?)",
                         {i % 300 + 1, i % 20 + 1});
        // Lesson i: unit i % 120, day and period from i / 120, a teacher and a room that do
        // not meet themselves at one period.
        int id = 0;
        for (int i = 0; i < 10000; ++i) {
            const int unit = i % 120 + 1;
            const int slot = i / 120;  // 0..83
            const int day = slot % 5 + 1;
            const int period = slot / 5 % 16;
            const int teacher = (unit * 7 + slot) % 300 + 1;
            const int room = unit % 60 + 1;
            ++id;
            conn.execute("INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, "
                         "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_TURNUSA) VALUES "
                         "(?, 1, ?, ?, ?, ?, 1)",
                         {id, unit, slot % 20 + 1, slot % 20 + 1, teacher});
            conn.execute("INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, "
                         "URA, TIP, ID_TURNUSA) VALUES (?, 1, ?, ?, ?, ?, 'a', 1)",
                         {id, id, room, day, period});
        }
        for (int t = 1; t <= 15; ++t)
            conn.execute("INSERT INTO ODSOTNOSTI_UCITELJEV (ID_UCITELJA, OD_DNE, OD_URE, DO_URE) "
                         "VALUES (?, '2026-09-07', 0, 15)",
                         {t * 19});
        for (int r = 1; r <= 5; ++r)
            conn.execute("INSERT INTO ODSOTNOSTI_PROSTOROV (ID_PROSTORA, OD_DNE, OD_URE, DO_URE) "
                         "VALUES (?, '2026-09-07', 2, 5)",
                         {r * 11});
        t.commit();
    }
    dd::db::Connection conn;

  private:
    QTemporaryDir dir_;
    QString path_;
};

const QDate kMonday(2026, 9, 7);

void BM_DateRefresh(benchmark::State& state) {
    School school;
    SubstitutionPlanner planner(school.conn);
    for (auto _ : state) {
        planner.ResolveDay(kMonday);
        planner.RefreshAffectedUnits(0, -1, -1);
    }
    state.counters["units"] = double(planner.units().size());
    state.counters["candidates"] = double(planner.Candidates().size());
}
BENCHMARK(BM_DateRefresh)->Unit(benchmark::kMillisecond);

void BM_StoreAndRefresh(benchmark::State& state) {
    School school;
    SubstitutionPlanner planner(school.conn);
    planner.ResolveDay(kMonday);
    planner.RefreshAffectedUnits(0, -1, -1);
    for (auto _ : state) {
        // A candidate, then "free": each press writes and reads the page again.
        planner.ChooseCandidate(planner.CandidateRowChosen() == 0 ? 1 : 0);
        const StoreResult result = planner.Store();
        benchmark::DoNotOptimize(result.change);
    }
}
BENCHMARK(BM_StoreAndRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

// The statements of a date change and two stores whose plans scan a table.
static void PrintPlans() {
    School school;
    dd::bench::PlanWatch watch(school.conn);
    SubstitutionPlanner planner(school.conn);
    planner.ResolveDay(kMonday);
    planner.RefreshAffectedUnits(0, -1, -1);
    for (int press = 0; press < 2; ++press) {
        planner.ChooseCandidate(planner.CandidateRowChosen() == 0 ? 1 : 0);
        planner.Store();
    }
    std::printf("statements whose plan scans a table:\n");
    for (const QString& line : watch.Scans()) std::printf("%s\n", qPrintable(line));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().contains("--plans")) {
        PrintPlans();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
