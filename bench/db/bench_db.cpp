// A recordset of 10,000 teachers: opening it, finding a label, filtering and sorting it.

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QTemporaryDir>

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace {

using namespace dd::db;

constexpr int kRows = 10000;

// One database for every benchmark of the run.
struct School {
    // Declared before conn because members are destroyed in reverse order: the connection goes
    // first, then the folder holding its file is deleted.
    QTemporaryDir dir;
    Connection conn;

    School() {
        setCollationLocale(QLocale(QLocale::Slovenian, QLocale::Slovenia));
        conn.create(dir.filePath("bench.plr"));
        conn.execute(
            "CREATE TABLE UCITELJI (ID INTEGER PRIMARY KEY, OZNAKA VARCHAR(10) COLLATE NOCASE "
            "NOT NULL UNIQUE, IME VARCHAR(30), PRIIMEK VARCHAR(30), AKTIVEN BIT, ROJEN DATE, "
            "NORMA DOUBLE)");
        static const char* const surnames[] = {
            "Novak", "Horvat", "Kovačič", "Krajnc", "Zupančič", "Potočnik", "Kovač", "Mlakar",
            "Kos",   "Vidmar", "Golob",   "Turk",   "Čeh",      "Božič",    "Kralj"};
        static const char* const names[] = {"Ana",  "Marko", "Špela", "Luka", "Nina",
                                            "Žiga", "Maja",  "Jure",  "Eva",  "Črt"};
        // One transaction spans the 10,000 inserts; without it each would be committed on its own.
        Transaction tx(conn);
        for (int i = 0; i < kRows; ++i) {
            // Neither multiplier shares a factor with its list's length, so ten rows in a row use
            // every name and fifteen every surname. For i = 1 this gives ID 2, T00001, Jure (index
            // 7), Božič1 (index 13), active, norm 16. The surname index is divisible by 3 exactly
            // when i is, so Krajnc (3) and Kovač (6) are never AKTIVEN.
            conn.execute("INSERT INTO UCITELJI VALUES (?, ?, ?, ?, ?, ?, ?)",
                         {i + 1, QString("T%1").arg(i, 5, 10, QChar('0')),
                          QString::fromUtf8(names[(i * 7) % 10]),
                          QString::fromUtf8(surnames[(i * 13) % 15]) + QString::number(i % 97),
                          i % 3 != 0, QDate(1960, 1, 1).addDays(i), 15.0 + (i % 10)});
        }
        tx.commit();
    }
};

School& school() {
    // Built on the first call, which comes before a benchmark's timed loop, so filling the table
    // is not measured.
    static School s;
    return s;
}

void BM_Open(benchmark::State& state) {
    School& s = school();
    for (auto _ : state) {
        // Created inside the loop, so constructing and destroying the recordset is timed too.
        Recordset rs;
        rs.open(s.conn, "SELECT * FROM UCITELJI ORDER BY ID");
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_FindLabelText(benchmark::State& state) {
    Recordset rs;
    rs.open(school().conn, "SELECT * FROM UCITELJI ORDER BY ID");
    for (auto _ : state) {
        // Each search must start from the same row, not from where the last one ended. T09990 has
        // ID 9991, so 9,990 rows precede it.
        rs.moveFirst();
        benchmark::DoNotOptimize(rs.find("OZNAKA = 't09990'"));
    }
}
BENCHMARK(BM_FindLabelText)->Unit(benchmark::kMicrosecond);

void BM_FindLabelValue(benchmark::State& state) {
    Recordset rs;
    rs.open(school().conn, "SELECT * FROM UCITELJI ORDER BY ID");
    // Built once outside the timed loop, whereas the text variant hands over a string each time.
    const Criteria c = Criteria::eq("OZNAKA", "T09990");
    for (auto _ : state) {
        rs.moveFirst();
        benchmark::DoNotOptimize(rs.find(c));
    }
}
BENCHMARK(BM_FindLabelValue)->Unit(benchmark::kMicrosecond);

void BM_Filter(benchmark::State& state) {
    Recordset rs;
    rs.open(school().conn, "SELECT * FROM UCITELJI ORDER BY ID");
    for (auto _ : state) {
        // Of the K surnames only Kovačič, Kos and Kralj have active rows: about 2,000 rows if k
        // also matches K.
        rs.setFilter("AKTIVEN = True AND PRIIMEK like 'k*'");
        benchmark::DoNotOptimize(rs.recordCount());
        rs.clearFilter();
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    Recordset rs;
    rs.open(school().conn, "SELECT * FROM UCITELJI ORDER BY ID");
    for (auto _ : state) {
        rs.setSort("PRIIMEK, IME desc");
        benchmark::DoNotOptimize(rs.absolutePosition());
    }
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_SortNumber(benchmark::State& state) {
    Recordset rs;
    rs.open(school().conn, "SELECT * FROM UCITELJI ORDER BY ID");
    for (auto _ : state) {
        // NORMA has just ten values, 15 to 24, with 1,000 rows each, so ID decides the order
        // within each.
        rs.setSort("NORMA desc, ID");
        benchmark::DoNotOptimize(rs.absolutePosition());
    }
}
BENCHMARK(BM_SortNumber)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
