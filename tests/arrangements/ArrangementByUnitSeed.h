#pragma once
// The school of the arrangement-by-unit tests, the current arrangement "2026" with turns 0, I
// and II:
//   units 1A (mentor T1) and 1B in the arrangement, 2A outside it;
//   program P followed by 1A and 1B: MAT 4/1 turn 0, SLO 3/1 turn I, FIZ 2/2 turn II and the
//   arrangement's subject group $JEZ 4/1 turn 0 with the members ANG, NEM, FRA;
//   program PE followed by the elective unit group EL (1A): $IZB 2/1 turn 0 with the members
//   IZ1 and IZ2 (IZ2's parent is IZ1);
//   teachers T1 (MAT, ANG, NEM, FRA), T2 (MAT, SLO), T3 (ANG, NEM, FRA, FIZ), T4 (nothing);
//   room groups R1, R2.
// No arrangement record yet: record() gives a row its teacher and room group.

#include "arrangements/ArrangementSeed.h"
#include "core/Context.h"

namespace dd::test {

struct ArrangementByUnitSeed {
    explicit ArrangementByUnitSeed(SeededProject& p) : project(p) {
        p.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        arrangement = p.arrangement("2026");
        core::current().arrangementId = arrangement;
        t1 = p.teacher("T1", "Ana", "", "Novak");
        t2 = p.teacher("T2");
        t3 = p.teacher("T3");
        t4 = p.teacher("T4");
        u1A = p.unit("1A", "First A");
        u1B = p.unit("1B");
        u2A = p.unit("2A");
        enrol(u1A, t1);
        enrol(u1B, 0);
        mat = p.subject("MAT");
        slo = p.subject("SLO");
        fiz = p.subject("FIZ");
        ang = p.subject("ANG");
        nem = p.subject("NEM");
        fra = p.subject("FRA");
        iz1 = p.subject("IZ1");
        iz2 = p.subject("IZ2");
        r1 = p.room("R1");
        r2 = p.room("R2");
        teaches(t1, {mat, ang, nem, fra});
        teaches(t2, {mat, slo});
        teaches(t3, {ang, nem, fra, fiz});

        jez = arrangementGroup(p, "SKUPINE_PREDMETOV", arrangement, "$JEZ");
        mAng = member(jez, ang);
        mNem = member(jez, nem);
        mFra = member(jez, fra);
        programP = program(p, arrangement, "P");
        line(p, programP, mat, 0, 4);
        line(p, programP, slo, 1, 3);
        line(p, programP, fiz, 2, 2, 2);
        line(p, programP, jez, 0, 4);
        follows(p, arrangement, programP, u1A);
        follows(p, arrangement, programP, u1B);

        izb = arrangementGroup(p, "SKUPINE_PREDMETOV", arrangement, "$IZB");
        mIz1 = member(izb, iz1);
        mIz2 = member(izb, iz2, mIz1);
        el = core::NextFreeId(p.db(), "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID");
        p.insert("SKUPINE_ODDELKOV", {{"ID", el},
                                      {"OZNAKA", "EL"},
                                      {"ID_RAZ_PREDMETNIKA", arrangement},
                                      {"ID_IZBIRNEGA_PROGRAMA", 1}});
        p.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u1A}, {"ID_SKUPINE", el}});
        programPE = program(p, arrangement, "PE");
        line(p, programPE, izb, 0, 2);
        follows(p, arrangement, programPE, el);
    }

    void enrol(int unit, int mentor) {
        QVariantMap row{{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", 1}};
        if (mentor) row.insert("ID_RAZREDNIKA", mentor);
        project.insert("ODDELKI_V_PREDMETNIKU", row);
    }
    void teaches(int teacher, const QList<int>& subjects) {
        for (int s : subjects)
            project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teacher}, {"ID_PREDMETA", s}});
    }
    int member(int group, int subject, int parent = 0) {
        QVariantMap row{{"ID_SKUPINE", group}, {"ID_PREDMETA", subject}};
        if (parent) row.insert("ID_NADREJENEGA_PREDMETA_V_SKUPINI", parent);
        return int(project.insert("PREDMETI_V_SKUPINI", row));
    }
    // The RAZPORED record of a subject for a unit in program P: a subject's own group and
    // member (subjectGroup 0), or a member of $JEZ.
    int record(int unit, int subject, int turn, int teacher, int room = 0, int memberId = 0) {
        const int group = memberId ? jez : subject;
        const int m = memberId ? memberId
                               : project.db()
                                     .scalar(
                                         "SELECT ID FROM PREDMETI_V_SKUPINI "
                                         "WHERE ID_SKUPINE = ? AND ID_PREDMETA = ?",
                                         {subject, subject})
                                     .toInt();
        QVariantMap row{{"ID_PREDMETNIKA", arrangement},
                        {"ID_SKUPINE_ODDELKOV", unit},
                        {"ID_PROGRAMA", programP},
                        {"ID_SKUPINE_PREDMETOV", group},
                        {"ID_PREDMETA", subject},
                        {"ID_UCITELJA", teacher},
                        {"ID_TURNUSA", turn},
                        {"ID_PREDMETI_V_SKUPINI", m}};
        if (room) row.insert("ID_SKUPINE_PROSTOROV", room);
        return int(project.insert("RAZPORED", row));
    }
    int lessons(int recordId) { return project.count("TERMINI", "ID_RAZPOREDA = ?", {recordId}); }

    SeededProject& project;
    int arrangement, t1, t2, t3, t4, u1A, u1B, u2A;
    int mat, slo, fiz, ang, nem, fra, iz1, iz2, r1, r2;
    int jez, mAng, mNem, mFra, programP, izb, mIz1, mIz2, el, programPE;
};

}  // namespace dd::test
