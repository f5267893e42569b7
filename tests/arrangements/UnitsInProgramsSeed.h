#pragma once
// The school of the units-in-programs tests: units 1A, 1B and 2A with their own groups, the
// general groups 1AB (1A and 1B) and NOONE (no members), a group of the arrangement and a
// group of an elective program (both with 1A, never offered), programs P1 and P2 of the
// current arrangement, and P1 followed by 2A.

#include "core/Context.h"
#include "core/MBaza.h"
#include "support/SeededProject.h"

namespace dd::test {

struct UnitsInProgramsSeed {
    explicit UnitsInProgramsSeed(SeededProject& p) : project(p) {
        arrangement = p.arrangement("2026");
        core::current().arrangementId = arrangement;
        u1A = p.unit("1A");
        u1B = p.unit("1B");
        u2A = p.unit("2A");
        g1AB = group("1AB", {u1A, u1B});
        gEmpty = group("NOONE", {});
        gOfArrangement = group("ARR1A", {u1A}, {{"ID_RAZ_PREDMETNIKA", arrangement}});
        gElective = group("EL1A", {u1A}, {{"ID_IZBIRNEGA_PROGRAMA", 1}});
        p1 = int(p.insert("PROGRAMI", {{"OZNAKA", "P1"}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
        p2 = int(p.insert("PROGRAMI", {{"OZNAKA", "P2"}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
        pair(p1, u2A);
    }
    int group(const QString& label, const QList<int>& members, QVariantMap extra = {}) {
        const int id = core::NextFreeId(project.db(), "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID");
        extra.insert("ID", id);
        extra.insert("OZNAKA", label);
        project.insert("SKUPINE_ODDELKOV", extra);
        for (int unit : members)
            project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", id}});
        return id;
    }
    void pair(int program, int group) {
        project.insert("PROGRAM_SKUPINE", {{"ID_PREDMETNIKA", arrangement},
                                           {"ID_PROGRAMA", program},
                                           {"ID_SKUPINE_ODDELKOV", group}});
    }
    // An arrangement row of the pairing; with a timetable, a lesson of it there.
    int row(int program, int group, int timetable = 0) {
        const int teacher = project.teacher("T" + QString::number(program * 100 + group));
        const int id = project.arrangementRow(arrangement, teacher, group);
        project.db().execute("UPDATE RAZPORED SET ID_PROGRAMA = ? WHERE ID = ?", {program, id});
        if (timetable) project.lesson(timetable, id);
        return id;
    }
    // A line of the program with a subject's own (general) group, so the program counts
    // among a unit's programs.
    void line(int program) {
        if (!subject) subject = project.subject("M");
        project.insert(
            "PREDMETI_V_PROGRAMU",
            {{"ID_PROGRAMA", program}, {"ID_SKUPINE_PREDMETOV", subject}, {"ID_TURNUSA", 0}});
    }
    int pairings(int program) {
        return project.count("PROGRAM_SKUPINE", "ID_PROGRAMA = ?", {program});
    }

    SeededProject& project;
    int arrangement, u1A, u1B, u2A, g1AB, gEmpty, gOfArrangement, gElective, p1, p2;
    int subject = 0;
};

}  // namespace dd::test
