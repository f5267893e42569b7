#pragma once
// What the page "Students in units" reads and writes: the units of the current arrangement,
// the students placed in one of them, the students offered for it (narrowed by enrolment year
// and class, or by a placement in some arrangement), the choices of the two source lists, and
// the save, which keeps at most one unit per student and arrangement and drops the subject
// assignments that no longer fit a student's unit.
//
// Every text the planner chose (a year, a class) reaches the statements as a bound value;
// an arrangement or unit named in a source list is looked up in that list (ChoiceId), never
// put into SQL. Helpers do not catch: a failure travels to the window's handler.

#include <QString>
#include <QVariant>
#include <vector>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

// ArrangementUnitsR: OZNAKA, IME, ID_PREDMETNIKA, ID_ODDELKA of the arrangement's units by
// label.
void OpenArrangementUnits(db::Connection& conn, db::Recordset& rs, int arrangementId);
// UnitStudentsR: UCENEC (StudentName), ID of the students placed in the unit in the
// arrangement, by name.
void OpenUnitStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                      const QVariant& unitId);

// The two source lists. By enrolment year: the years (letovpisa) and the classes (Paralelka),
// all of them or those of one year. From arrangement: the arrangements (IME, ID) and the units
// (Oznaka, ID), all of them or those holding a placement of one arrangement.
void OpenYearChoices(db::Connection& conn, db::Recordset& rs);
void OpenClassChoices(db::Connection& conn, db::Recordset& rs, const QString& year = {});
void OpenArrangementChoices(db::Connection& conn, db::Recordset& rs);
void OpenUnitChoices(db::Connection& conn, db::Recordset& rs, const QVariant& arrangementId = {});
// The value of idColumn of the first row of choices whose column equals text (case
// ignored); Null when none does. The list's cursor stays where it is.
QVariant ChoiceId(const db::Recordset& choices, const QString& column, const QString& text,
                  const QString& idColumn = QStringLiteral("ID"));

// What narrows the offer of a unit.
struct UnitOffer {
    bool unassignedOnly = true;  // only students without a unit in the current arrangement
    bool byYear = true;          // by enrolment year and class; else from an arrangement
    QString year, className;     // by year: the chosen texts ("" for none)
    QVariant sourceArrangementId, sourceUnitId;  // from arrangement: found in the lists, or Null
    QString sourceArrangementName, sourceUnitLabel;  // their texts for the caption
};
// AvailableStudentsR: UCENEC, ID of the students offered, by name.
void OpenUnitOffer(db::Connection& conn, db::Recordset& rs, int arrangementId,
                   const UnitOffer& offer);
// The caption of the offered list: "Available", then " - " and the year (or arrangement),
// then the class (or unit) after " - " or, following a year, a blank.
QString UnitOfferCaption(const UnitOffer& offer);

// The save of a unit's students, in one transaction: the removed and the added students lose
// their unit in the arrangement, the added ones get unitId, and every subject assignment (of
// any arrangement) whose student has no unit of that arrangement in its unit group goes.
void SaveUnitStudents(db::Connection& conn, int arrangementId, const QVariant& unitId,
                      const std::vector<int>& removed, const std::vector<int>& added);

}  // namespace dd::students
