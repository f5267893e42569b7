#pragma once
// The smallest school the construction places: building A with room R, arrangement Main with
// program P, units 1A and 1B (each with its own group of the arrangement), teacher T1 and
// timetable T; the subjects are the caller's (ConstructionSubject). The current arrangement and
// timetable are set to them.
//
//   test::SeedConstructionSchool(*project);
//   test::ConstructionSubject(*project, 100, 1, 3);   // S100, three hours a week in 1A

#include "core/Context.h"
#include "support/ProjectFixture.h"

namespace dd::test {

// A subject of program P taught by T1 in the unit's group, hours a week in lessons of one period.
inline void ConstructionSubject(ProjectFixture& project, int id, int unit, int hours) {
    const QString label = QString("S%1").arg(id);
    project.insert("PREDMETI", {{"ID", id}, {"OZNAKA", label}});
    project.insert("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}});
    project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", 1},
                                          {"ID_SKUPINE_PREDMETOV", id},
                                          {"ID_TURNUSA", 0},
                                          {"STEVILO_UR", hours},
                                          {"DOLZINA_TERMINA", 1},
                                          {"ZAHTEVNOST", 2}});
    project.insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                               {"ID_SKUPINE_ODDELKOV", 30 + unit},
                               {"ID_PROGRAMA", 1},
                               {"ID_SKUPINE_PREDMETOV", id},
                               {"ID_PREDMETA", id},
                               {"ID_UCITELJA", 1},
                               {"ID_TURNUSA", 0}});
}

inline void SeedConstructionSchool(ProjectFixture& project) {
    project.insert("STAVBE", {{"ID", 1}, {"OZNAKA", "A"}});
    project.insert("PROSTORI", {{"ID", 10}, {"OZNAKA", "R"}, {"KABINET", 0}, {"ID_STAVBE", 1}});
    project.insert("SKUPINE_PROSTOROV", {{"ID", 10}, {"OZNAKA", "R"}});
    project.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
    project.insert("PROGRAMI", {{"ID", 1}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 1}});
    for (int unit : {1, 2}) {
        const QString label = unit == 1 ? "1A" : "1B";
        project.insert("ODDELKI", {{"ID", unit}, {"OZNAKA", label}});
        project.insert("SKUPINE_ODDELKOV", {{"ID", unit}, {"OZNAKA", label}});
        project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", unit}});
        project.insert("SKUPINE_ODDELKOV",
                       {{"ID", 30 + unit}, {"OZNAKA", "$" + label}, {"ID_RAZ_PREDMETNIKA", 1}});
        project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", 30 + unit}});
        project.insert("ODDELKI_V_PREDMETNIKU",
                       {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", 1}, {"ID_IZMENE", 1}});
    }
    project.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}});
    project.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T"}});
    core::current() = {1, "Main", 1, "T", 1, "I"};
}

}  // namespace dd::test
