#pragma once
// What the elective-sets page and the units-of-sets page read and write: the sets of an
// arrangement with their name, prefix and turn, the checks of a save (both texts given,
// each unique among the arrangement's sets, the turn one that exists), the question a turn
// change asks when the set's subjects sit in subject groups of the arrangement, the deletion
// of a set with its refusal and question, and the units a set is offered to.
//
// Rules return what the page shows: a refusal names its field and text, a question its text
// and second line; the page asks and calls again. Statements bind every value. Helpers do
// not catch: a failure travels to the page's handler, which reports it.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

inline constexpr const char* kTextTurnChange =
    "Changing the turn will cause the removal of all subjects of this elective set from "
    "elective groups.";

// The typed texts of one set.
struct ElectiveSetFields {
    QString name;       // IME
    QString prefix;     // PREDPONA
    QString turnLabel;  // the turn field's text, an OZNAKA of TURNUSI
};

enum class ElectiveSetField { Name, Prefix, Turn };
struct ElectiveSetRefusal {
    ElectiveSetField field;
    QString text;
};

// A question before a change, or none.
struct SetQuestion {
    QString text;
    QString secondLine;
    QVariant argument;  // fills the "#" of text
};

// The sets of the arrangement (every column) ordered by name.
void OpenElectiveSets(db::Connection& conn, db::Recordset& rs, int arrangementId);
// Every turn (ID, OZNAKA) ordered by label: the list of the turn field.
void OpenSetTurns(db::Connection& conn, db::Recordset& rs);
// VrniOznakoTurnusa: the label of the turn; "0" for an empty id or a turn that is gone.
QString TurnLabelOf(db::Connection& conn, const QVariant& turnId);
// The id of the turn with that label, none when no turn has it.
std::optional<int> TurnIdOf(db::Connection& conn, const QString& label);

// The checks of a save in their order: name, prefix, name used, prefix used (setId, the set
// being edited, is left out; invalid while adding), then a turn that exists.
std::optional<ElectiveSetRefusal> CheckElectiveSet(db::Connection& conn, int arrangementId,
                                                   const ElectiveSetFields& fields,
                                                   const QVariant& setId);
// The question a change of the stored turn to turnId asks: when the stored turn is set and
// differs, and members of the arrangement's subject groups take the set's subjects.
std::optional<SetQuestion> TurnChangeQuestion(db::Connection& conn, int arrangementId,
                                              const QVariant& setId, int turnId);
// Deletes the members of the arrangement's subject groups that stand for the set's subjects.
int RemoveSetFromGroups(db::Connection& conn, int arrangementId, const QVariant& setId);
// Writes the fields (trimmed, "" as Null), the arrangement and the turn into the current or
// new row of rs and updates it.
void StoreElectiveSet(db::Recordset& rs, int arrangementId, const ElectiveSetFields& fields,
                      int turnId);

// "This set is already scheduled." while a member standing for one of its subjects has a
// lesson in a timetable with a validity interval.
std::optional<QString> ElectiveSetDeletionRefusal(db::Connection& conn, const QVariant& setId);
// "Confirm deletion of elective set #." with the name, and the second line when the set's
// subjects are in arrangement rows.
SetQuestion ElectiveSetDeletionQuestion(db::Connection& conn, const QVariant& setId,
                                        const QString& name);
// Deletes the elective programs holding the set's subjects, then the set (the cascades take
// its subjects, choices and units), then the members left without an elective subject.
void DeleteElectiveSet(db::Connection& conn, const QVariant& setId);

// --- Units of the sets ----------------------------------------------------------------------

// The units of the set (ID, OZNAKA) and every unit of the project, by label.
void OpenSetUnits(db::Connection& conn, db::Recordset& rs, const QVariant& setId);
void OpenAllUnits(db::Connection& conn, db::Recordset& rs);
// Adds and removes the set's units (IZBIRNI_NABORI_ODDELKI) in one transaction.
void SaveSetUnits(db::Connection& conn, const QVariant& setId, const QList<int>& added,
                  const QList<int>& removed);

}  // namespace dd::students
