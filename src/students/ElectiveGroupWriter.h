#pragma once
// Elective groups in the project database: writing the groups of an assignment run, and
// finding and deleting the arrangement's elective groups.
//
// An elective group is an ordinary program of the arrangement, so that the arrangement,
// the construction, the board and the reports treat it like any other:
//   PROGRAMI            one row, ID_IZBIRNEGA_NABORA -1 (what marks a program as elective);
//   SKUPINE_PREDMETOV   one subject group a cycle, named "Elective", tied to the program by
//                       ID_IZBIRNEGA_PROGRAMA;
//   PREDMETI_V_SKUPINI  one row a member and cycle it runs in; a later cycle's row points
//                       to the member's first-cycle row (ID_NADREJENEGA_PREDMETA_V_SKUPINI);
//   SKUPINE_ODDELKOV    one unit group "Elective" (ID_IZBIRNEGA_PROGRAMA) with its units;
//   PROGRAM_SKUPINE     the program and its unit group;
//   PREDMETI_V_PROGRAMU one line a cycle: its periods, block length 1, difficulty 2;
//   KSV_UCENCI_PREDMETA one row a student, member attended and cycle of that member.
// The program, its unit group and every cycle's subject group carry one label, "$" and four
// digits. A cycle is a part of the group's week in which a fixed set of members runs:
// pass by pass, the smallest number of periods a member still has left makes a cycle of
// every member with periods left. Members of 1, 3 and 3 periods give a cycle of 1 period
// with all three and a cycle of 2 with the two others.
//
// Deleting a program is enough to remove a whole group: the database's cascades take its
// lines, its pairing, its subject and unit groups, their members and the student rows.
//
// Every write is one transaction (a savepoint inside a caller's): a failing statement rolls
// all of it back and its DbError reaches the caller, which reports it. Values are bound.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dd::db {
class Connection;
}

namespace dd::students {

class ElectiveAssignment;

// What a write-out stored.
struct ElectiveWriteSummary {
    int Groups = 0;        // programs
    int Cycles = 0;        // subject groups with their program lines
    int MemberRows = 0;    // PREDMETI_V_SKUPINI
    int UnitRows = 0;      // ODDELKI_V_SKUPINI
    int StudentRows = 0;   // KSV_UCENCI_PREDMETA
    QStringList Labels;    // in the order written
};

// The arrangement's elective groups and how far they are used.
struct ElectiveGroupUse {
    int Groups = 0;     // elective programs of the arrangement
    int Scheduled = 0;  // their lessons in timetables with a validity interval
    int Arranged = 0;   // their arrangement rows
};

// The next free label from counter on: "$" and the number with at least four digits. A
// label is free when no program, subject group or unit group of the arrangement has it;
// counter becomes the number after the one used. Past 9999 the numbers go on ("$10000").
QString FindFreeGroupLabel(db::Connection& conn, int arrangementId, int& counter);

// Writes every group of the run that has a member with periods, then the students' rows.
ElectiveWriteSummary WriteElectiveGroups(db::Connection& conn, int arrangementId,
                                         const ElectiveAssignment& run);

ElectiveGroupUse ElectiveGroupsInUse(db::Connection& conn, int arrangementId);
// Deletes every elective group of the arrangement; the number of programs deleted.
int DeleteElectiveGroups(db::Connection& conn, int arrangementId);
// The arrangement's elective groups replaced by those of the run, in one transaction.
ElectiveWriteSummary ReplaceElectiveGroups(db::Connection& conn, int arrangementId,
                                           const ElectiveAssignment& run);

// --- The rows of one group, as every writer of groups stores them ---------------------------
// Each inserts its rows and nothing else; the caller holds the transaction.

// One cycle: its periods and, for every member in member order, whether it runs in it.
struct ElectiveCycle {
    int Periods = 0;
    std::vector<bool> Runs;
};
// The cycles of members with these periods (0 or less: the member has none), pass by pass by
// the smallest positive number of periods left; none when no member has periods.
std::vector<ElectiveCycle> ElectiveCycles(const std::vector<int>& periods);

// PROGRAMI: the group's program marked elective; its id.
int InsertElectiveProgram(db::Connection& conn, int arrangementId, const QString& label);
// SKUPINE_PREDMETOV: one cycle's subject group "Elective" (next free id); its id.
int InsertCycleSubjectGroup(db::Connection& conn, int arrangementId, int programId,
                            const QString& label);
// PREDMETI_V_SKUPINI: a member of the cycle (parent: its first-cycle row, Null in the first
// cycle); its id.
qint64 InsertGroupMember(db::Connection& conn, int subjectGroupId, const QVariant& subjectId,
                         const QVariant& electiveSubjectId, const QVariant& parent);
// SKUPINE_ODDELKOV "Elective" (next free id) with its units and its PROGRAM_SKUPINE pairing;
// the unit group's id.
int InsertElectiveUnitGroup(db::Connection& conn, int arrangementId, int programId,
                            const QString& label, const std::vector<int>& unitIds);
// PREDMETI_V_PROGRAMU: the program line of one cycle.
struct ElectiveLine {
    QVariant turnId;
    int periods = 0;
    int length = 1;      // DOLZINA_TERMINA
    int difficulty = 2;  // ZAHTEVNOST
};
void InsertProgramLine(db::Connection& conn, int programId, int subjectGroupId,
                       const ElectiveLine& line);

}  // namespace dd::students
