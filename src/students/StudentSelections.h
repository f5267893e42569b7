#pragma once
// What the students' selections page reads and writes: the units whose students choose
// elective subjects, the students of a unit with their counts of chosen and reserve subjects
// (sorted three ways), one student's chosen ('I') and reserve ('R') subjects, the subjects
// still on offer to the student, the save of one student's moves and the deletion of every
// selection of an arrangement.
//
// A selection (IZBIRNI_PREDMETI_UCENCI) belongs to a student's membership in a unit for one
// arrangement (KSV_UCENCI_ODDELKA), not to the student. A subject is offered to a unit when
// its set is linked to the unit (IZBIRNI_NABORI_ODDELKI) and belongs to the arrangement.
// Values are bound; helpers do not catch: a failure travels to the window's handler.

#include <QString>
#include <QVariant>
#include <vector>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

inline constexpr const char* kTextDeleteAllSelections =
    "Do you really want to delete all selections in arrangement #.";

// The order of the student list: by name, by the number of chosen subjects, by the number
// of reserves (the other two counts and the name break the ties).
enum class SelectionOrder { Name, Chosen, Reserves };

// OznakaIzbirnegaPredmetaSql: an elective subject's label in SQL over IZBIRNI_NABORI and
// PREDMETI: the set's prefix and "-" when it has one, the subject's label, and a blank and the
// subject's type when it has one.
QString ElectiveSubjectLabelSql();

// The units (ID, OZNAKA) linked to an elective set that have a student membership in the
// arrangement, by label.
void OpenSelectionUnits(db::Connection& conn, db::Recordset& rs, int arrangementId);
// The students of the unit in the arrangement, when the unit is linked to an elective set:
// ID (the student), UCENCI_ODDELKA_ID (the membership), PriimekIme, Oznaka, Izbir (chosen)
// and Rezerv (reserves), a missing count as 0.
void OpenSelectionStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const QVariant& unitId, SelectionOrder order);
// The membership's selections of one kind ('I' or 'R'): Oznaka, ID_IZBIRNEGA_PREDMETA, by
// label.
void OpenStudentSelections(db::Connection& conn, db::Recordset& rs, const QVariant& membershipId,
                           const QString& type);
// The subjects of the unit's sets of the arrangement (ID_IZBIRNEGA_PREDMETA, Oznaka), less
// those listed in taken (the subjects the student holds in either list, saved or not), by
// label.
void OpenOfferedSelections(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const QVariant& unitId, const std::vector<int>& taken);

// The moves of one edit: the elective subjects that entered and left each list.
struct SelectionMoves {
    std::vector<int> chosenAdded, chosenRemoved;
    std::vector<int> reservesAdded, reservesRemoved;
};
// Writes the moves of the membership in one transaction: the added rows inserted, the
// removed ones deleted. Unchanged without moves.
core::Outcome SaveStudentSelections(db::Connection& conn, const QVariant& membershipId,
                                    const SelectionMoves& moves);

// Deletes the selections of every membership of the arrangement. Unconfirmed it asks
// kTextDeleteAllSelections with the arrangement's name (a yes/no question); confirmed it
// deletes in one statement.
core::Outcome DeleteAllSelections(db::Connection& conn, int arrangementId,
                                  const QString& arrangementName, bool confirmed);

}  // namespace dd::students
