#pragma once
// The school of the tests of students in units and in subjects, arrangement "2026" current
// beside arrangement "2025":
//   units 1A ("First A") and 1B in 2026, 2A in 2026 and 2025; the arrangement's unit group
//   $G12 of 1A and 1B;
//   subject group $JEZ of 2026 with the members ANG and NEM; program P carries it in turns 0
//   and I and is followed by 1A, 1B and $G12; program Q carries it in turn 0 for 1A;
//   the elective unit group EL (1A) follows program PE with $IZB (member IZ1): never a row of
//   the page; teachers T1 (Ana Novak) and T2 teach $JEZ ANG to 1A in P, turn 0;
//   students S1 (1A, female, NAT), S2 (1A, male, NAT), S3 (1B, female, TEC), S4 (no unit,
//   2009 class B), S5 (2A in 2026 and in 2025).

#include "arrangements/ArrangementSeed.h"
#include "core/Context.h"

namespace dd::test {

struct StudentsSeed {
    explicit StudentsSeed(SeededProject& p) : project(p) {
        arrangement = p.arrangement("2026");
        older = p.arrangement("2025");
        core::current().arrangementId = arrangement;
        u1A = p.unit("1A", "First A");
        u1B = p.unit("1B");
        u2A = p.unit("2A");
        for (int unit : {u1A, u1B, u2A}) enrol(unit, arrangement);
        enrol(u2A, older);
        g12 = arrangementGroup(p, "SKUPINE_ODDELKOV", arrangement, "$G12");
        for (int unit : {u1A, u1B})
            p.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", g12}});

        ang = p.subject("ANG");
        nem = p.subject("NEM");
        iz1 = p.subject("IZ1");
        jez = arrangementGroup(p, "SKUPINE_PREDMETOV", arrangement, "$JEZ");
        mAng = member(jez, ang);
        mNem = member(jez, nem);
        programP = program(p, arrangement, "P");
        line(p, programP, jez, 0, 2);
        line(p, programP, jez, 1, 2);
        for (int group : {u1A, u1B, g12}) follows(p, arrangement, programP, group);
        programQ = program(p, arrangement, "Q");
        line(p, programQ, jez, 0, 2);
        follows(p, arrangement, programQ, u1A);

        izb = arrangementGroup(p, "SKUPINE_PREDMETOV", arrangement, "$IZB");
        member(izb, iz1);
        el = core::NextFreeId(p.db(), "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID");
        p.insert("SKUPINE_ODDELKOV", {{"ID", el},
                                      {"OZNAKA", "EL"},
                                      {"ID_RAZ_PREDMETNIKA", arrangement},
                                      {"ID_IZBIRNEGA_PROGRAMA", 1}});
        p.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u1A}, {"ID_SKUPINE", el}});
        programPE = program(p, arrangement, "PE", {}, true);
        line(p, programPE, izb, 0, 2);
        follows(p, arrangement, programPE, el);

        t1 = p.teacher("T1", "Ana", "", "Novak");
        t2 = p.teacher("T2");
        for (int teacher : {t1, t2}) {
            p.insert("RAZPORED", {{"ID_PREDMETNIKA", arrangement},
                                  {"ID_SKUPINE_ODDELKOV", u1A},
                                  {"ID_PROGRAMA", programP},
                                  {"ID_SKUPINE_PREDMETOV", jez},
                                  {"ID_PREDMETA", ang},
                                  {"ID_UCITELJA", teacher},
                                  {"ID_TURNUSA", 0},
                                  {"ID_PREDMETI_V_SKUPINI", mAng}});
        }

        s1 = student("S1", "Abel", "Z", "NAT");
        s2 = student("S2", "Bolt", "M", "NAT");
        s3 = student("S3", "Cene", "Z", "TEC");
        s4 = student("S4", "Dolenc", "M", "", "2009", "B");
        s5 = student("S5", "Erjavec", "M", "");
        place(s1, u1A);
        place(s2, u1A);
        place(s3, u1B);
        place(s5, u2A);
        place(s5, u2A, older);
    }

    void enrol(int unit, int arrangementId) {
        project.insert("ODDELKI_V_PREDMETNIKU",
                       {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangementId}, {"ID_IZMENE", 1}});
    }
    int member(int group, int subject) {
        return int(project.insert("PREDMETI_V_SKUPINI",
                                  {{"ID_SKUPINE", group}, {"ID_PREDMETA", subject}}));
    }
    int student(const QString& label, const QString& lastName, const QString& sex,
                const QString& field, const QString& year = "2010",
                const QString& className = "A") {
        return int(
            project.insert("KSV_UCENEC", {{"OZNAKA", label},
                                          {"PRIIMEK", lastName},
                                          {"SPOL", sex},
                                          {"USMERITEV", field.isEmpty() ? QVariant() : field},
                                          {"LETOVPISA", year},
                                          {"PARALELKA", className}}));
    }
    void place(int studentId, int unit, int arrangementId = 0) {
        project.insert("KSV_UCENCI_ODDELKA",
                       {{"ID_UCENCA", studentId},
                        {"ID_ODDELKA", unit},
                        {"ID_PREDMETNIKA", arrangementId ? arrangementId : arrangement}});
    }
    // A subject row of the student: member of $JEZ for a unit group in a program and turn.
    void attend(int studentId, int unitGroup, int memberId, int programId, int turn,
                int arrangementId = 0) {
        project.insert("KSV_UCENCI_PREDMETA",
                       {{"ID_UCENCA", studentId},
                        {"ID_SKUPINE_ODDELKOV", unitGroup},
                        {"ID_PREDMETNIKA", arrangementId ? arrangementId : arrangement},
                        {"ID_PROGRAMA", programId},
                        {"ID_PREDMETI_V_SKUPINI", memberId},
                        {"ID_TURNUSA", turn}});
    }
    int units(int studentId, int arrangementId = 0) {
        return project.count("KSV_UCENCI_ODDELKA", "ID_UCENCA = ? AND ID_PREDMETNIKA = ?",
                             {studentId, arrangementId ? arrangementId : arrangement});
    }

    SeededProject& project;
    int arrangement, older, u1A, u1B, u2A, g12;
    int ang, nem, iz1, jez, mAng, mNem, programP, programQ, izb, el, programPE, t1, t2;
    int s1, s2, s3, s4, s5;
};

}  // namespace dd::test
