#pragma once
// What the page "Students of subjects" reads and writes: the subject rows of the current
// arrangement outside the elective groups (QPredmetiUcenci with each row's teachers), the
// students attending one of them, the students of the row's unit group offered for it
// (narrowed by sex, field, unit, the students of another subject row and "unassigned only"),
// the choices of the three filter lists, and the save, which gives each listed student this
// subject and takes from them any other subject of the same subject group for the same unit
// group, program and turn.
//
// Filter texts reach the statements as bound values. Helpers do not catch.

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

// A subject row: unit group, program, member, turn, and the member's subject group.
struct SubjectRowKey {
    QVariant unitGroupId;     // ID_SkuOdd
    QVariant programId;       // ID_PROGRAMA
    QVariant memberId;        // ID_PreVSku
    QVariant turnId;          // ID_Turnusa
    QVariant subjectGroupId;  // ID_SkuPre
};
// The key of the current row of PredmetiR or OtherMembersR (no subject group in the latter).
SubjectRowKey SubjectRowOf(const db::Recordset& rs);

// PredmetiR: one row per subject row of the arrangement outside the elective groups and per
// teacher that RAZPORED gives it (Ucitelj Null for none): JeOddelek, NiIzbirni, OznakaSkuOdd,
// OznakaSkuPre, OznakaPre, OznakaTurnusa, Ucitelj, ID_PreVSku, ID_SkuOdd, ID_PROGRAMA,
// ID_PREDMETNIKA, ID_Turnusa, ID_SkuPre; by subject group, subject and turn label.
void OpenSubjectRows(db::Connection& conn, db::Recordset& rs, int arrangementId);
// GroupUnitsR: OZNAKA of the units of the unit group, in the database's order.
void OpenGroupUnits(db::Connection& conn, db::Recordset& rs, const QVariant& unitGroupId);
// OtherMembersR: Skupina ("group subject - turn"), ID_PreVSku, ID_SkuOdd, ID_PROGRAMA,
// ID_PREDMETNIKA, ID_Turnusa: the arrangement's subject rows (elective groups included) whose
// unit group holds no unit outside the row's, less the row's own subject group in its turn.
void OpenOtherMembers(db::Connection& conn, db::Recordset& rs, int arrangementId,
                      const SubjectRowKey& row);
// FieldChoicesR: the distinct fields (USMERITEV) of the students.
void OpenFieldChoices(db::Connection& conn, db::Recordset& rs);
// SubjectStudentsR: UCENEC (unit, " - ", StudentName), ID_PROGRAMA, ID_PREDMETI_V_SKUPINI,
// ID_TURNUSA, ID of the students attending the row who have a unit in the arrangement.
void OpenSubjectStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                         const SubjectRowKey& row);

enum class SexFilter { All, Male, Female };
struct SubjectOffer {
    SexFilter sex = SexFilter::All;
    QString field;                           // USMERITEV, "" for any
    QString unit;                            // the unit's label, "" for any
    bool unassignedOnly = true;              // no subject of the row's group yet
    std::optional<SubjectRowKey> attending;  // only the students of that subject row
};
// AvailableStudentsR: UCENEC, ID of the students whose unit in the arrangement belongs to the
// row's unit group, under the offer's conditions, by UCENEC.
void OpenSubjectOffer(db::Connection& conn, db::Recordset& rs, int arrangementId,
                      const SubjectRowKey& row, const SubjectOffer& offer);

// The save of a subject row, in one transaction: each listed student loses every subject of
// the row's subject group for the row's unit group, program and turn; nobody attends the row
// any more; then each listed student attends it.
void SaveSubjectStudents(db::Connection& conn, int arrangementId, const SubjectRowKey& row,
                         const std::vector<int>& studentIds);

}  // namespace dd::students
