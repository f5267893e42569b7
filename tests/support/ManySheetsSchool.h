#pragma once
// A school whose print takes a while: a subject, a teacher and a hundred and sixty units of five
// lessons each, one a day, in the current timetable "Autumn" of "2026/27". Page 100, with a new
// page for each day (the options set here), prints the units' timetables on many sheets, so
// that a print can be stopped, and keys typed, while it works.

#include <QLatin1Char>
#include <QString>

#include "core/Context.h"
#include "core/IniFile.h"
#include "support/SeededProject.h"

namespace dd::test {

inline void SeedManySheetsSchool(SeededProject& project) {
    project.insert("STAVBE", {{"OZNAKA", "A"}, {"IME", "Main building"}});
    const int arrangement = project.arrangement("2026/27");
    const int timetable = project.timetable(arrangement, "Autumn");
    core::CurrentContext& c = core::current();
    c.arrangementId = arrangement;
    c.arrangementName = "2026/27";
    c.timetableId = timetable;
    c.timetableName = "Autumn";
    c.turnId = 0;
    c.turnLabel = "0";
    const int teacher = project.teacher("ABE", "Anne", "", "Abel");
    const int subject = project.subject("MAT", "Mathematics");
    project.db().execute("BEGIN");
    for (int i = 1; i <= 160; ++i) {
        const int unit = project.unit(QString("U%1").arg(i, 3, 10, QLatin1Char('0')));
        project.insert("ODDELKI_V_PREDMETNIKU",
                       {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}});
        const int row = project.arrangementRow(arrangement, teacher, unit, subject);
        for (int day = 1; day <= 5; ++day) project.lesson(timetable, row, day, 1 + i % 8);
    }
    // Each row teaches its subject (the subject group of one subject).
    project.db().execute("UPDATE RAZPORED SET ID_PREDMETA = ID_SKUPINE_PREDMETOV");
    project.db().execute("COMMIT");
    // New page for each day, with subjects and teachers.
    core::Settings().tabularUnitsOptions = {"Y", "N", "Y", "Y", "N", "Y", "N", "N", "N"};
}

}  // namespace dd::test
