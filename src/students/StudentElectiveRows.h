#pragma once
// A student's rows in the elective groups of an arrangement (KSV_UCENCI_PREDMETA), as the
// assignment pages per student and per subject write them, with the two counts they compare:
//   selected  the student's choices with TIP 'I' (IZBIRNI_PREDMETI_UCENCI) on the student's
//             memberships of the arrangement (KSV_UCENCI_ODDELKA);
//   assigned  the student's rows on first-cycle members (no parent member) of the elective
//             programs (ID_IZBIRNEGA_NABORA not Null) of the arrangement; the rows of later
//             cycles are not counted.
// A student is balanced when both are equal.
//
// A student attends a subject of a group through one row on the first-cycle member and one
// on each of its child members, all with the group's unit group, the arrangement, the
// program, its turn and the student. Every function writes inside the caller's transaction
// (or as one statement on its own); values are bound; helpers do not catch.

#include <QVariant>

namespace dd::db {
class Connection;
}

namespace dd::students {

int SelectedElectiveCount(db::Connection& conn, int arrangementId, const QVariant& studentId);
int AssignedElectiveCount(db::Connection& conn, int arrangementId, const QVariant& studentId);
// The choices with TIP 'I' on one membership (a KSV_UCENCI_ODDELKA row).
int SelectedOnMembership(db::Connection& conn, const QVariant& membershipId);

// MakeRoomForAssignment: before a student is given one more elective subject, when the
// student already holds at least one assignment and at least as many as selections, one is
// given up: the counted row with the lowest ID (a fixed rule), with the student's rows on its
// member's child members. True when one was given up.
bool MakeRoomForAssignment(db::Connection& conn, int arrangementId, const QVariant& studentId);

// Where a student is placed: a first-cycle member of an elective group, with the group's
// unit group, program and turn.
struct ElectivePlace {
    QVariant unitGroupId;  // SKUPINE_ODDELKOV.ID
    QVariant programId;    // PROGRAMI.ID
    QVariant memberId;     // PREDMETI_V_SKUPINI.ID of the first cycle
    QVariant turnId;       // TURNUSI.ID
};
// The student's row on the member and one on each of its child members; the rows written.
int AddStudentToMember(db::Connection& conn, int arrangementId, const ElectivePlace& place,
                       const QVariant& studentId);
// The student leaves the group of the unit group: every subject, every cycle.
int RemoveStudentFromGroup(db::Connection& conn, int arrangementId, const QVariant& unitGroupId,
                           const QVariant& studentId);
// The elective subject leaves every group of the student in the arrangement, every cycle.
int RemoveElectiveSubjectOfStudent(db::Connection& conn, int arrangementId,
                                   const QVariant& studentId, const QVariant& electiveSubjectId);

}  // namespace dd::students
