#pragma once
// What the page "assignment per subject" reads and writes: every subject of every elective
// group of an arrangement (the group's first-cycle members, once per teacher), the students
// who attend one of them, the students of the group's units offered for it under the page's
// filters, and the save of the moves.
//
// A student's item reads the student's choice of the subject ("S" chosen, "R" reserve, a
// blank for none), "-", the unit, "-" and the name, so that a list sorted by its text shows
// the unchosen first. The save takes a removed student out of the group (every subject, every
// cycle); an added student leaves the group's other subject and the same elective subject in
// any other group, has room made among their assignments (students/StudentElectiveRows.h) and
// receives the first-cycle row; then the later-cycle rows of the whole group are rebuilt from
// its first-cycle rows. One transaction; values are bound; helpers do not catch.

#include <QString>
#include <QVariant>
#include <vector>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

// A subject of an elective group: its first-cycle member and what it belongs to.
struct ElectiveSubjectRow {
    QVariant unitGroupId;        // ID_SkuOdd
    QVariant programId;          // ID_PROGRAMA
    QVariant memberId;           // ID_PreVSku
    QVariant turnId;             // ID_Turnusa
    QVariant subjectGroupId;     // ID_SkuPre, the first cycle
    QVariant electiveSubjectId;  // ID_IZBIRNEGA_PREDMETA
    QVariant subjectId;          // ID_PREDMETA
};
// The row the list stands on (every id invalid without one).
ElectiveSubjectRow ElectiveSubjectRowOf(const db::Recordset& rs);

// ElectiveSubjectList: OznakaPre (prefix, "-", label), OznakaSkuPre, OznakaSkuOdd,
// OznakaTurnusa, Ucitelj (Null without a teacher) and the ids of ElectiveSubjectRow, by
// OznakaPre and the unit group's label.
void OpenElectiveSubjectList(db::Connection& conn, db::Recordset& rs, int arrangementId);
// "Students of subjects: " with the group and subject, the turn and the teacher in brackets.
QString ElectiveSubjectTitle(const db::Recordset& rs);

// The students attending the subject in its group (UCENEC, ID), by UCENEC.
void OpenAttendingStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const ElectiveSubjectRow& row);

// The filters of the offer.
struct ElectiveOffer {
    enum class Choice { Selected, SelectedOrReserve, All };
    Choice choice = Choice::Selected;
    bool freeOnly = true;        // not attending the subject anywhere nor this subject group
    bool moreThanMin = true;     // (without freeOnly) not in a member at or below its minimum
    bool unassignedOnly = true;  // fewer assignments than chosen subjects
};
// The students of the group's units in the arrangement offered for the subject (UCENEC, ID).
void OpenOfferedStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                         const ElectiveSubjectRow& row, const ElectiveOffer& offer);

// Writes the moves of the subject's students in one transaction.
void SaveSubjectAssignment(db::Connection& conn, int arrangementId, const ElectiveSubjectRow& row,
                           const std::vector<int>& added, const std::vector<int>& removed);

}  // namespace dd::students
