// The timetable printouts of the large school (50 units, 80 teachers, 2,000 lessons): the
// individual timetables of every unit and of every teacher, and the tabular timetable of all
// teachers, each built from the database and laid out to its page count on the recording
// surface (an A4 sheet's printable area).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "LargeSchool.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"

namespace {

using namespace dd::printing;

struct School {
    QTemporaryDir dir;
    dd::bench::LargeSchoolIds ids;
    RecordingSurface printer{11000, 15800, "A4"};
    ChosenIds units{0};
    ChosenIds teachers{0};
    PrintoutOptions options;

    School() {
        const QString path = QDir(dir.path()).filePath("large.plr");
        ids = dd::bench::WriteLargeSchool(path);
        dd::core::OpenConnection(dd::core::ProjectConnection(), path, true);
        dd::core::CurrentContext& c = dd::core::current();
        c.arrangementId = ids.ArrangementId;
        c.arrangementName = "Large";
        c.timetableId = ids.TimetableId;
        c.timetableName = "Main";
        c.turnId = ids.TurnId;
        c.turnLabel = "I";
        InitReportStyles();
        SetReportPrinter(&printer);
        dd::db::Recordset rs;
        dd::core::OpenRecordset(rs, "SELECT ID FROM ODDELKI ORDER BY ID");
        for (; !rs.eof(); rs.moveNext()) units << rs.value("ID").toInt();
        dd::core::OpenRecordset(rs, "SELECT ID FROM UCITELJI ORDER BY ID");
        for (; !rs.eof(); rs.moveNext()) teachers << rs.value("ID").toInt();
        for (int p = 0; p <= 15; ++p) {
            options.periodNames << QString::number(p);
            options.periodLabels << QString::number(p);
        }
        options.box[1] = true;  // truncate empty periods
        options.box[4] = true;  // teachers / rooms / subjects
        std::printf("school: %d lesson rows, %d units, %d teachers\n", ids.LessonRows,
                    int(units.size()) - 1, int(teachers.size()) - 1);
    }
};

School& TheSchool() {
    static School school;
    return school;
}

void report(benchmark::State& state, int pages) {
    state.counters["pages"] = pages;
    state.counters["blocks"] = double(CurrentReport().Blocks.size());
}

void BM_UnitTimetables(benchmark::State& state) {
    School& s = TheSchool();
    int pages = 0;
    for (auto _ : state) {
        PrintUnitTimetables(s.options, s.units);
        pages = CountPages();
    }
    report(state, pages);
}
BENCHMARK(BM_UnitTimetables)->Unit(benchmark::kMillisecond);

void BM_TeacherTimetables(benchmark::State& state) {
    School& s = TheSchool();
    int pages = 0;
    for (auto _ : state) {
        PrintTeacherTimetables(s.options, s.teachers);
        pages = CountPages();
    }
    report(state, pages);
}
BENCHMARK(BM_TeacherTimetables)->Unit(benchmark::kMillisecond);

void BM_TabularTeachers(benchmark::State& state) {
    School& s = TheSchool();
    int pages = 0;
    for (auto _ : state) {
        bool cancel = false;
        PrintTabularTeachers(s.options, s.teachers, cancel);
        if (cancel) state.SkipWithError("nothing chosen");
        pages = CountPages();
    }
    report(state, pages);
}
BENCHMARK(BM_TabularTeachers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
