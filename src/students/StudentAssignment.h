#pragma once
// What the assignment pages per student (all students, and those with differences) read and
// write: the students with elective selections and their two counts, the elective groups
// open to a student's unit with the subject the student attends in each, the subjects of a
// group to choose from, the lines of the information label, and the two changes: a subject
// saved for the student in a group, and the student removed from a group. The rows and the
// counts are those of students/StudentElectiveRows.h. Values are bound; helpers do not catch.

#include <QString>
#include <QVariant>

#include "core/Outcome.h"
#include "students/StudentElectiveRows.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

inline constexpr const char* kTextConfirmGroupRemoval =
    "Confirm deletion of the student from the elective group.";

// StudentList: one row per student and membership of the arrangement with at least one
// selected subject there: ID (student), OznakaOddelka, UCENCI_ODDELKA_ID, PriimekIme,
// SteviloIzbranih (on that membership), SteviloDodeljenih (Null without any), OZNAKA; by
// name. differencesOnly keeps the students whose counts differ or who have no assignment.
void OpenAssignmentStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                            bool differencesOnly);

// StudentGroupList: one row per elective program of the arrangement whose unit group holds a
// unit of the student in the arrangement, per turn of the program, with what the student
// attends there: IDPredmeta, IDIzbirnegaPredmeta, Tip, ID_IZBIRNEGA_PROGRAMA, IDPrograma,
// OznakaPre, OznakaSkuPre, IDSkupineOddelkov, ID_TURNUSA, IZbira ("S", "R" or empty: the
// attended subject chosen on the membership) and Mozno ("s", "r" or empty: a subject of the
// group chosen by the student). By the program's label, then OznakaPre.
void OpenStudentGroups(db::Connection& conn, db::Recordset& rs, int arrangementId,
                       const QVariant& studentId, const QVariant& membershipId);

// GroupSubjectChoices: the first-cycle members of the program's subject groups: OZNAKA,
// IDPredmeta, ID_IZBIRNEGA_PREDMETA, IDPreVSku, SteviloUcencev, TipPredmeta ("S", "R" or
// empty for the membership's choice of the subject). Chosen first, then reserves, then the
// rest, each by label.
void OpenGroupSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& programId,
                       const QVariant& membershipId);

// The information label's lines.
struct StudentAssignmentInfo {
    QString group, name, label, unit;
    int selected = 0;  // on the membership
    int assigned = 0;  // the student's
};
QString StudentAssignmentText(const StudentAssignmentInfo& info);

// The subject saved for a student in a group: the group's place (memberId invalid or -1:
// no subject, the student only leaves the group) and the chosen member's elective subject.
struct GroupAssignment {
    ElectivePlace place;
    QVariant electiveSubjectId;
    QVariant studentId;
};
// In one transaction: the student leaves the group, the chosen elective subject leaves the
// student's other groups, one assignment is given up when the student holds enough
// (MakeRoomForAssignment), and the student is added to the member in every cycle.
core::Outcome SaveGroupAssignment(db::Connection& conn, int arrangementId,
                                  const GroupAssignment& assignment);
// Unconfirmed: the question (kTextConfirmGroupRemoval); confirmed: the student's rows of the
// group deleted.
core::Outcome RemoveFromGroup(db::Connection& conn, int arrangementId, const QVariant& unitGroupId,
                              const QVariant& studentId, bool confirmed);

}  // namespace dd::students
