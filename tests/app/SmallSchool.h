#pragma once
// The school the tests that walk every page show their pages over (ProgramPagesFixture.h).

#include <QDate>
#include <QString>
#include <QVector>

#include "core/Context.h"
#include "support/SeededProject.h"

namespace dd::test {

// A school as big as a small real one: lists longer than their grids, so that the scroll
// bars show where a school's lists have them; a teacher absent on "today" (Monday,
// 14 December 2026) with lessons in a scheduled timetable, so that the substitution planner
// lists its candidates and every free room. The arrangement "2026/27" is current; the
// timetable, "Autumn", is not.
inline void SeedSmallSchool(SeededProject& project) {
    const int arrangement = project.arrangement("2026/27");
    core::current().arrangementId = arrangement;
    core::current().arrangementName = "2026/27";
    const int timetable = project.timetable(arrangement, "Autumn", /*scheduled=*/true);
    QVector<int> units, teachers, subjects, rooms;
    for (int year = 1; year <= 4; ++year)
        for (const char* letter : {"A", "B", "C", "D"}) {
            const QString label = QString::number(year) + letter;
            units << project.unit(label, "Class " + label);
            project.insert("ODDELKI_V_PREDMETNIKU",
                           {{"ID_ODDELKA", units.last()}, {"ID_PREDMETNIKA", arrangement}});
        }
    const char* const names[] = {"Anderson", "Baker",  "Carter", "Dawson", "Evans",
                                 "Fisher",   "Graham", "Harris", "Irving", "Jensen"};
    for (int i = 0; i < 30; ++i) {
        const QString last = QString::fromLatin1(names[i % 10]);
        teachers << project.teacher(last.left(3).toUpper() + QString::number(i), "Anne", "",
                                    last);
    }
    const char* const subjectNames[] = {"Mathematics", "Physics",   "Chemistry", "Biology",
                                        "History",     "Geography", "English",   "German",
                                        "Music",       "Art",       "Sports",    "Informatics"};
    for (const char* name : subjectNames)
        subjects << project.subject(QString::fromLatin1(name).left(3).toUpper(),
                                    QString::fromLatin1(name));
    for (int i = 1; i <= 40; ++i)
        rooms << project.room(QString("R%1").arg(100 + i), QString("Classroom %1").arg(i));
    project.insert("STAVBE", {{"OZNAKA", "A"}, {"IME", "Main building"}});
    project.insert("STAVBE", {{"OZNAKA", "B"}, {"IME", "Annex"}});
    // Every unit has a lesson each period of Monday; the first teacher is absent all day.
    for (int u = 0; u < units.size(); ++u)
        for (int period = 1; period <= 6; ++period) {
            const int teacher = teachers[(u + period * 7) % teachers.size()];
            const int subject = subjects[(u + period) % subjects.size()];
            const int row = int(project.insert(
                "RAZPORED", {{"ID_PREDMETNIKA", arrangement},
                             {"ID_UCITELJA", teacher},
                             {"ID_SKUPINE_ODDELKOV", units[u]},
                             {"ID_PREDMETA", subject},
                             {"ID_SKUPINE_PREDMETOV", subject},
                             {"ID_TURNUSA", 1}}));
            project.insert("TERMINI", {{"ID_URNIKA", timetable},
                                       {"ID_RAZPOREDA", row},
                                       {"DAN", 1},
                                       {"URA", period},
                                       {"TIP", "a"},
                                       {"ID_TURNUSA", 1},
                                       {"ID_PROSTORA", rooms[u]}});
        }
    for (int t : {teachers[0], teachers[7], teachers[14]})
        project.insert("ODSOTNOSTI_UCITELJEV", {{"ID_UCITELJA", t},
                                                {"OD_DNE", QDate(2026, 12, 14)},
                                                {"OD_URE", 0},
                                                {"DO_URE", 15}});
    for (int i = 0; i < teachers.size(); ++i)
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teachers[i]},
                                           {"ID_PREDMETA", subjects[i % subjects.size()]}});
    // A program of the first two years with two subjects none of their rows gives yet:
    // the first teacher, who teaches mathematics, has entries left to add.
    const int program = int(project.insert(
        "PROGRAMI",
        {{"OZNAKA", "GEN"}, {"IME", "General"}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
    for (int u = 0; u < 8; ++u)
        project.insert("PROGRAM_SKUPINE", {{"ID_PREDMETNIKA", arrangement},
                                           {"ID_PROGRAMA", program},
                                           {"ID_SKUPINE_ODDELKOV", units[u]}});
    for (int s = 0; s < 2; ++s)
        project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", program},
                                               {"ID_SKUPINE_PREDMETOV", subjects[s]},
                                               {"ID_TURNUSA", 1},
                                               {"STEVILO_UR", 4},
                                               {"DOLZINA_TERMINA", 1}});
    // An elective set with its subjects, and students in the units.
    const int set = int(project.insert("IZBIRNI_NABORI", {{"IME", "Electives 3"},
                                                          {"ID_RAZ_PREDMETNIKA", arrangement},
                                                          {"ID_TURNUSA", 1},
                                                          {"PREDPONA", "E3"},
                                                          {"STEVILO_UR", 2}}));
    for (int s = 0; s < subjects.size(); ++s)
        project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set},
                                            {"ID_PREDMETA", subjects[s]},
                                            {"NORMATIV_MAX", 28},
                                            {"NORMATIV_MIN", 12},
                                            {"STEVILO_UCITELJEV", 2},
                                            {"STEVILO_UR", 2}});
    for (int u : {units[8], units[9]})
        project.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", u}});
    for (int i = 0; i < 60; ++i) {
        const int student = int(project.insert(
            "KSV_UCENEC", {{"OZNAKA", QString("S%1").arg(1000 + i)},
                           {"PRIIMEK", QString::fromLatin1(names[i % 10])},
                           {"IME", "Maria"},
                           {"SPOL", i % 2 ? "F" : "M"},
                           {"LETOVPISA", "2024"}}));
        project.insert("KSV_UCENCI_ODDELKA", {{"ID_UCENCA", student},
                                              {"ID_ODDELKA", units[8 + i % 4]},
                                              {"ID_PREDMETNIKA", arrangement}});
    }
}

}  // namespace dd::test
