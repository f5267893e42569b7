// The realization reports on a generated school, and the school-day counting under them.
//
// bench_realization [--scale N] [--runs N] [--objects N] [--check] [--plans]
//   The reports as the report window builds them (BuildRealizationReports: the day counts of
//   the period, the report table and the document, in one read transaction)
//   over one school year (1 September 2026 to 24 June 2027) of a school of 300 teachers,
//   120 units, 60 rooms and 10,000 lessons a week, with 15 teachers, 2 units and 3 rooms
//   absent on every school day and the substitutions of four in five of the absent
//   teachers' lessons stored; --scale N makes it N times the school (teachers, units, rooms,
//   lessons, absences and substitutions). Prints one line per report, the median of --runs
//   runs (3) in milliseconds:
//     page 112 teachers 300 <ms>
//     page 113 units 120 plain|less-detailed|most-detailed <ms>
//     page 114 <ms>, page 115 <ms>, page 116 <ms>
//   --objects N chooses only the first N teachers, units and rooms; --check also prints the
//   sum of every count of each report, to compare two builds; --plans prints, after the
//   reports, every statement they ran whose query plan scans a whole table.
//   Targets: page 112 under 1 s, page 113 under 3 s in each degree of detail, pages 114 to
//   116 under 0.5 s; twice the school at most 2.3 times as long.
//
// bench_realization --school-days [Google Benchmark options]
//   The school-day counting (SchoolDayCounter::CountSchoolDays) on a generated project: two
//   arrangements with 8 timetables, each with 3 validity intervals in every school year
//   (1 September to 30 June, the 24 intervals of a year following each other), 3 turns
//   rotating by 1 to 3 weeks, 25 holiday intervals and 10 changed days a year. Arg: the
//   number of school years the project holds and the period spans (1 September of the first
//   to 30 June of the last); the cost should grow with the days, about linearly.
//     BM_CountSchoolDays/1   one school year  (target under 50 ms)
//     BM_CountSchoolDays/10  ten school years (target under 500 ms)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "calendar/DayResolution.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "PlanWatch.h"
#include "reports/RealizationReports.h"
#include "reports/ReportPages.h"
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

// --- The realization reports -------------------------------------------------------------

const QDate kYearFrom(2026, 9, 1);
const QDate kYearTo(2027, 6, 24);

// The school of the report timings (see the top of the file).
class School {
  public:
    explicit School(int scale) {
        path_ = dir_.filePath("school.plr");
        dd::core::createSchemaFile(path_);
        conn.open(path_);
        std::mt19937 random(17);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        teachers = 300 * scale;
        units = 120 * scale;
        rooms = 60 * scale;
        const int subjects = 20;
        const int realGroups = 10;
        dd::db::Transaction t(conn);
        conn.execute("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I')");
        conn.execute("INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'Year')");
        conn.execute("INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'Year')");
        conn.execute("INSERT INTO VELJAVNOST_URNIKA (ID_URNIKA, VELJA_OD, VELJA_DO, "
                     "STEVILO_TURNUSOV, ZACETNI_TURNUS_IZMENE_A) VALUES (1, ?, ?, 1, 1)",
                     {kYearFrom, kYearTo});
        const QList<QPair<QDate, QDate>> holidays = {
            {QDate(2026, 10, 26), QDate(2026, 10, 30)}, {QDate(2026, 12, 24), QDate(2027, 1, 1)},
            {QDate(2027, 2, 15), QDate(2027, 2, 19)}, {QDate(2027, 4, 5), QDate(2027, 4, 5)},
            {QDate(2027, 4, 27), QDate(2027, 5, 2)}};
        for (const auto& [from, to] : holidays)
            conn.execute("INSERT INTO PROSTI_DNEVI (DATUM_OD, DATUM_DO, RAZLOG) VALUES (?, ?, 'H')",
                         {from, to});
        conn.execute("INSERT INTO URNIK_DAN (DATUM, DAN) VALUES ('2026-11-14', 1)");
        for (int u = 1; u <= units; ++u) {
            conn.execute("INSERT INTO ODDELKI (ID, OZNAKA) VALUES (?, ?)", {u, QString("U%1").arg(u)});
            conn.execute("INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (?, ?)",
                         {u, QString("U%1").arg(u)});
            conn.execute("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)", {u, u});
        }
        // Pairs of units taught together now and then.
        for (int u = 1; u + 1 <= units; u += 2) {
            const int group = 100000 + u;
            conn.execute("INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, ID_RAZ_PREDMETNIKA) "
                         "VALUES (?, ?, 1)",
                         {group, QString("$P%1").arg(u)});
            conn.execute("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?), (?, ?)",
                         {u, group, u + 1, group});
        }
        for (int i = 1; i <= teachers; ++i)
            conn.execute("INSERT INTO UCITELJI (ID, OZNAKA, PRIIMEK, IME) VALUES (?, ?, ?, 'Ana')",
                         {i, QString("T%1").arg(i), QString("Teacher%1").arg(i, 5, 10, QChar('0'))});
        for (int r = 1; r <= rooms; ++r)
            conn.execute("INSERT INTO PROSTORI (ID, OZNAKA) VALUES (?, ?)", {r, QString("R%1").arg(r)});
        for (int s = 1; s <= subjects; ++s) {
            conn.execute("INSERT INTO PREDMETI (ID, OZNAKA) VALUES (?, ?)", {s, QString("S%1").arg(s)});
            conn.execute("INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (?, ?)",
                         {s, QString("S%1").arg(s)});
            conn.execute("INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) "
                         "VALUES (?, ?, ?)",
                         {s, s, s});
        }
        // Real groups of two subjects each, the planner's "$" groups.
        for (int g = 0; g < realGroups; ++g) {
            conn.execute("INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, ID_RAZ_PREDMETNIKA) "
                         "VALUES (?, ?, 1)",
                         {1000 + g, QString("$G%1").arg(g)});
            for (int m = 0; m < 2; ++m)
                conn.execute("INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) "
                             "VALUES (?, ?, ?)",
                             {2000 + 2 * g + m, 1000 + g, (2 * g + m) % subjects + 1});
        }
        // Lesson i: unit i % units, a slot from i / units (84 a unit: 5 days of up to 16
        // periods), a teacher and a room that do not meet themselves at one period.
        const int lessons = 10000 * scale;
        for (int i = 0; i < lessons; ++i) {
            const int unit = i % units + 1;
            const int slot = i / units;
            const int day = slot % 5 + 1;
            const int period = slot / 5 % 16;
            const int teacher = (unit * 7 + slot) % teachers + 1;
            int group = unit;
            if (slot % 7 == 3 && unit % 2 == 1 && unit < units) group = 100000 + unit;
            int subjectGroup = slot % subjects + 1, member = subjectGroup, subject = subjectGroup;
            if (slot % 4 == 0) {
                const int g = (unit + slot) % realGroups;
                subjectGroup = 1000 + g;
                member = 2000 + 2 * g + slot / 4 % 2;
                subject = (2 * g + slot / 4 % 2) % subjects + 1;
            }
            const QVariant room = slot % 9 == 0 ? QVariant() : QVariant(unit % rooms + 1);
            conn.execute("INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, "
                         "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_TURNUSA, "
                         "ID_PREDMETI_V_SKUPINI) VALUES (?, 1, ?, ?, ?, ?, 1, ?)",
                         {i + 1, group, subjectGroup, subject, teacher, member});
            conn.execute("INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, "
                         "URA, TIP, ID_TURNUSA) VALUES (?, 1, ?, ?, ?, ?, 'a', 1)",
                         {i + 1, i + 1, room, day, period});
            lessonsOf_[teacher - 1].push_back({i + 1, day, period, subject, group, room});
        }
        // Every school day: absent teachers with the substitutions of four in five of their
        // lessons (now and then stored twice), absent units and rooms.
        for (QDate d = kYearFrom; d <= kYearTo; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5) continue;
            bool holiday = false;
            for (const auto& [from, to] : holidays) holiday = holiday || (d >= from && d <= to);
            if (holiday) continue;
            for (int k = 0; k < 15 * scale; ++k) {
                const int teacher = pick(teachers) + 1;
                const bool wholeDay = k % 3 != 0;
                const int from = wholeDay ? 0 : 2, to = wholeDay ? 15 : 5;
                conn.execute("INSERT INTO ODSOTNOSTI_UCITELJEV (ID_UCITELJA, OD_DNE, OD_URE, "
                             "DO_URE) VALUES (?, ?, ?, ?)",
                             {teacher, d, from, to});
                for (const Lesson& l : lessonsOf_[teacher - 1]) {
                    if (l.day != d.dayOfWeek() || l.period < from || l.period > to) continue;
                    if (pick(100) >= 80) continue;
                    const int copies = pick(100) == 0 ? 2 : 1;
                    for (int c = 0; c < copies; ++c)
                        conn.execute(
                            "INSERT INTO SUPLENCE (VELJA_OD, DAN, URA, ID_TERMINA, ID_UCITELJA, "
                            "ID_PREDMETA, ID_PROSTORA, ID_SKUPINE_ODDELKOV, ZASEDEN, SPROSCEN) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                            {d, l.day, l.period, l.id, pick(teachers) + 1,
                             pick(4) == 0 ? pick(subjects) + 1 : l.subject, l.room, l.group,
                             pick(5) == 0 ? -1 : 0});
                }
            }
            for (int k = 0; k < 2 * scale; ++k)
                conn.execute("INSERT INTO ODSOTNOSTI_ODDELKOV (ID_ODDELKA, OD_DNE, OD_URE, DO_URE) "
                             "VALUES (?, ?, 0, 3)",
                             {pick(units) + 1, d});
            for (int k = 0; k < 3 * scale; ++k)
                conn.execute("INSERT INTO ODSOTNOSTI_PROSTOROV (ID_PROSTORA, OD_DNE, OD_URE, "
                             "DO_URE) VALUES (?, ?, 2, 5)",
                             {pick(rooms) + 1, d});
        }
        t.commit();
        substitutions = conn.scalar("SELECT COUNT(*) FROM SUPLENCE").toInt();
    }

    dd::db::Connection conn;
    int teachers = 0, units = 0, rooms = 0, substitutions = 0;

  private:
    struct Lesson {
        int id, day, period, subject, group;
        QVariant room;
    };
    QTemporaryDir dir_;
    QString path_;
    std::map<int, std::vector<Lesson>> lessonsOf_;
};

// Ids 1 to n as the object list gives them (position 0 empty).
QStringList Chosen(int n) {
    QStringList ids{QString()};
    for (int i = 1; i <= n; ++i) ids << QString::number(i);
    return ids;
}

// The sum of every number of a report table (row 0 holds the captions).
long long CellSum(const dd::printing::ReportArray& table) {
    long long sum = 0;
    for (const auto& column : table)
        for (size_t row = 1; row < column.size(); ++row) {
            bool ok = false;
            const qlonglong v = column[row].toLongLong(&ok);
            if (ok) sum += v;
        }
    return sum;
}

struct Options {
    int scale = 1;
    int runs = 3;
    int objects = 0;
    bool check = false;
    bool plans = false;
};

void RunReports(const Options& o) {
    QElapsedTimer built;
    built.start();
    School school(o.scale);
    std::printf("school: %d teachers, %d units, %d rooms, %d lessons, %d substitutions "
                "(written in %lld ms)\n",
                school.teachers, school.units, school.rooms, 10000 * o.scale,
                school.substitutions, built.elapsed());
    const dd::calendar::TurnList turns = dd::calendar::ReadTurnList(school.conn);
    std::optional<dd::bench::PlanWatch> watch;
    if (o.plans) watch.emplace(school.conn);
    const int teachers = o.objects > 0 ? std::min(o.objects, school.teachers) : school.teachers;
    const int units = o.objects > 0 ? std::min(o.objects, school.units) : school.units;
    const int rooms = o.objects > 0 ? std::min(o.objects, school.rooms) : school.rooms;
    const auto time = [&](const QString& line, const std::function<dd::printing::ReportArray()>& report) {
        std::vector<double> ms;
        long long sum = 0;
        for (int r = 0; r < o.runs; ++r) {
            QElapsedTimer timer;
            timer.start();
            sum = CellSum(report());
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%s %.1f\n", qPrintable(line), ms[ms.size() / 2]);
        if (o.check) std::printf("  counts sum %lld\n", sum);
        std::fflush(stdout);
    };
    using namespace dd::reports;
    // As the report window builds a page: its day counts, its report table and the document.
    const auto page = [&](int pageId, int objects, bool details = false, bool separate = false) {
        return [&school, &turns, pageId, objects, details, separate] {
            RealizationInput in;
            in.pageId = pageId;
            in.from = kYearFrom;
            in.to = kYearTo;
            in.turns = turns;
            in.chosenIds = Chosen(objects);
            in.details = details;
            in.separateGroups = separate;
            dd::printing::ReportArray table;
            BuildRealizationReports(school.conn, in, table);
            return table;
        };
    };
    time(QString("page 112 teachers %1").arg(teachers), page(kPageRealizationTeachers, teachers));
    time(QString("page 113 units %1 plain").arg(units), page(kPageRealizationUnits, units));
    time(QString("page 113 units %1 less-detailed").arg(units),
         page(kPageRealizationUnits, units, true));
    time(QString("page 113 units %1 most-detailed").arg(units),
         page(kPageRealizationUnits, units, true, true));
    time("page 114", page(kPageAbsencesTeachers, teachers));
    time("page 115", page(kPageAbsencesUnits, units));
    time("page 116", page(kPageAbsencesRooms, rooms));
    if (watch) {
        std::printf("statements whose plan scans a table:\n");
        for (const QString& line : watch->Scans()) std::printf("%s\n", qPrintable(line));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains("--school-days")) {
        std::vector<char*> rest;
        for (int i = 0; i < argc; ++i)
            if (QString::fromLocal8Bit(argv[i]) != "--school-days") rest.push_back(argv[i]);
        int n = int(rest.size());
        benchmark::Initialize(&n, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const auto value = [&] { return i + 1 < args.size() ? args[++i].toInt() : 0; };
        if (args[i] == "--scale") o.scale = std::max(1, value());
        else if (args[i] == "--runs") o.runs = std::max(1, value());
        else if (args[i] == "--objects") o.objects = value();
        else if (args[i] == "--check") o.check = true;
        else if (args[i] == "--plans") o.plans = true;
        else {
            std::fprintf(stderr, "usage: bench_realization [--scale N] [--runs N] [--objects N] "
                                 "[--check] [--plans] | --school-days [benchmark options]\n");
            return 2;
        }
    }
    RunReports(o);
    return 0;
}
