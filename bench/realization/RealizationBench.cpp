// The school-day counting of the realization reports (SchoolDayCounter::CountSchoolDays) on a
// generated project: two arrangements with 8 timetables, each with 3 validity intervals in
// every school year (1 September to 30 June, the 24 intervals of a year following each other),
// 3 turns rotating by 1 to 3 weeks, 25 holiday intervals and 10 changed days a year. Arg: the
// number of school years the project holds and the period spans (1 September of the first
// to 30 June of the last); the cost should grow with the days, about linearly.
//   BM_CountSchoolDays/1   one school year  (target under 50 ms)
//   BM_CountSchoolDays/10  ten school years (target under 500 ms)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <random>

#include "calendar/DayResolution.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "reports/SchoolDays.h"

namespace {

constexpr int kFirstYear = 2025;

class Project {
  public:
    explicit Project(int years) {
        path_ = dir_.filePath("realization.plr");
        dd::core::createSchemaFile(path_);
        conn.open(path_);
        std::mt19937 random(11);
        dd::db::Transaction t(conn);
        conn.execute("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I'), (2, 'II'), "
                     "(3, 'III')");
        conn.execute("INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'First'), (2, 'Second')");
        for (int tt = 1; tt <= 8; ++tt)
            conn.execute("INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (?, ?, ?)",
                         {tt, tt <= 4 ? 1 : 2, QString("Timetable %1").arg(tt)});
        for (int y = 0; y < years; ++y) {
            const QDate first(kFirstYear + y, 9, 1);
            const QDate last(kFirstYear + y + 1, 6, 30);
            const qint64 span = first.daysTo(last) + 1;
            for (int piece = 0; piece < 24; ++piece) {
                const QDate from = first.addDays(span * piece / 24);
                const QDate to = first.addDays(span * (piece + 1) / 24 - 1);
                conn.execute("INSERT INTO VELJAVNOST_URNIKA (ID_URNIKA, VELJA_OD, VELJA_DO, "
                             "STEVILO_TURNUSOV, ZACETNI_TURNUS_IZMENE_A) VALUES (?, ?, ?, ?, ?)",
                             {piece % 8 + 1, from, to, piece % 3 + 1, piece % 3 + 1});
            }
            for (int h = 0; h < 25; ++h) {
                const QDate from = first.addDays(random() % span);
                conn.execute("INSERT INTO PROSTI_DNEVI (DATUM_OD, DATUM_DO, RAZLOG) "
                             "VALUES (?, ?, 'Holiday')",
                             {from, from.addDays(random() % 5)});
            }
            for (int c = 0; c < 10; ++c) {
                QDate day = first.addDays(random() % span);
                day = day.addDays(6 - day.dayOfWeek());  // the Saturday of its week
                conn.execute("INSERT INTO URNIK_DAN (DATUM, DAN) VALUES (?, ?)",
                             {day, int(random() % 5) + 1});
            }
        }
        t.commit();
    }

    dd::db::Connection conn;

  private:
    QTemporaryDir dir_;
    QString path_;
};

void BM_CountSchoolDays(benchmark::State& state) {
    const int years = int(state.range(0));
    Project project(years);
    dd::reports::SchoolDayCounter counter(project.conn, dd::calendar::ReadTurnList(project.conn));
    const QDate from(kFirstYear, 9, 1);
    const QDate to(kFirstYear + years, 6, 30);
    long long days = 0;
    for (auto _ : state) {
        const dd::reports::DayCountList list = counter.CountSchoolDays(from, to);
        days = 0;
        for (const auto& e : list) days += e.Days;
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["entries_days"] = double(days);
    state.counters["period_days"] = double(from.daysTo(to) + 1);
}
BENCHMARK(BM_CountSchoolDays)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
