#pragma once
// What the elective-groups page reads and writes: the elective groups of an arrangement with
// their label, difficulty, period length and turn, the elective subjects a group teaches and
// the units it serves (each beside what may still be moved in), the guard of a move, the
// checks and the two saves (a new group, an edited one) and the deletion of a group.
//
// The rows follow the layout of students/ElectiveGroupWriter.h. A group's cycles come from
// the periods of its subjects; a save that changes what a group teaches rebuilds every cycle
// after the first from the first cycle's members, copies the students of each first-cycle
// member to its new later-cycle members, drops the group's arrangement rows and the subject
// rows of the students whose unit has left the group. A group used in the arrangement keeps
// all that while the planner has not agreed to a move: only its label, turn, period length
// and difficulty change then, on every cycle.
//
// Rules answer with a core::Outcome (core/Outcome.h): a refusal names the field that takes
// the focus (ElectiveGroupField), a question is asked by the page, which calls again with
// confirmed set. Every save and deletion is one transaction: a failing statement rolls all of
// it back and its error reaches the page's handler. Labels and every other value are bound.

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

inline constexpr const char* kTextGroupLabelEmpty = "Label should not be empty.";
inline constexpr const char* kTextGroupLabelUsed = "This label is already used.";
inline constexpr const char* kTextGroupNoSubject = "At least one subject must be in a group.";
inline constexpr const char* kTextGroupNoUnit = "At least one unit must be in a group.";
inline constexpr const char* kTextGroupNoPeriods =
    "At least one subject of a group must have periods.";
inline constexpr const char* kTextGroupSubjectsScheduled =
    "The subject group cannot be edited. It appears in a scheduled timetable.";
inline constexpr const char* kTextGroupUnitsScheduled =
    "The unit group cannot be edited or deleted. It appears in a scheduled timetable.";
inline constexpr const char* kTextGroupMoveQuestion =
    "This change will delete the group from arrangements and timetables.";

// The field a refusal sends the focus to.
enum ElectiveGroupField { kGroupLabelField = 1, kGroupSubjectsField, kGroupUnitsField };

// The elective groups of the arrangement (every column of PROGRAMI) by label.
void OpenElectiveGroups(db::Connection& conn, db::Recordset& rs, int arrangementId);

// What a group's first program line says (a group without one reads 0, 0 and turn "0").
struct ElectiveGroupLine {
    int difficulty = 0;
    int length = 0;
    QString turnLabel = QStringLiteral("0");
};
ElectiveGroupLine ReadElectiveGroupLine(db::Connection& conn, const QVariant& groupId);

// The text of a subject in the subject lists: the set's prefix and "-" (none without one),
// the label padded to 11 characters, the periods, blanks so that the periods, the blanks and
// the selections take 10 characters, then the selections "/" the reserves.
QString GroupSubjectEntry(const QVariant& prefix, const QString& label, int periods, int chosen,
                          int reserves);
// The widest entry the subject lists may have to show: a prefix and a label as long as the
// project's columns allow (the label is not cut at 11), two-digit periods and reserves and
// three-digit selections.
QString WidestGroupSubjectEntry(db::Connection& conn);
// The subject lists (ID of IZBIRNI_PREDMETI, Vnos the entry), by periods, prefix and label;
// only subjects that some student chose or holds as a reserve. The group's first-cycle
// members, once per member; the subjects of the arrangement's sets of the turn.
void OpenGroupSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& groupId);
void OpenAvailableSubjects(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const QVariant& turnId);
// The unit lists (ID, OZNAKA) by label: the group's units; the units of the arrangement's sets.
void OpenElectiveGroupUnits(db::Connection& conn, db::Recordset& rs, const QVariant& groupId);
void OpenElectiveUnits(db::Connection& conn, db::Recordset& rs, int arrangementId);

// An arrangement row of the group has a lesson in a timetable with a validity interval.
bool ElectiveGroupScheduled(db::Connection& conn, const QVariant& groupId);
// The group has arrangement rows.
bool ElectiveGroupInArrangement(db::Connection& conn, const QVariant& groupId);

// The guard of a move in either list of the group: Unchanged lets it go. Free while adding;
// refused while the group is scheduled; asked once the group is in the arrangement, unless
// the planner agreed already (confirmed).
enum class GroupList { Subjects, Units };
core::Outcome CheckGroupMove(db::Connection& conn, const QVariant& groupId, bool adding,
                             bool confirmed, GroupList list);

// The label as it is stored: trimmed, upper case, "$" put first (cut to 10 characters then);
// a label typed with "$" first cut to its column (core::kGroupLabelSize); none when empty.
std::optional<QString> GroupLabelOf(const QString& text);

// What the page holds when it saves.
struct ElectiveGroupInput {
    QString label;       // the label field's text
    QString difficulty;  // "0" to "3"; anything else counts as 2
    QString length;      // the period length; no number counts as 1, below 1 as 1
    QVariant turnId;
    std::vector<int> addedSubjects;  // IZBIRNI_PREDMETI ids moved in (twice: two members)
    std::vector<int> removedSubjects;
    std::vector<int> addedUnits;
    std::vector<int> removedUnits;
    int subjectCount = 0;  // entries of the group's subject list
    int unitCount = 0;     // entries of the group's unit list
    bool changeConfirmed = false;  // the planner agreed to drop the group from the arrangement
};
// Saves a new group (groupId invalid or Null) or the edited one; Saved with the group's id.
core::Outcome SaveElectiveGroup(db::Connection& conn, int arrangementId, const QVariant& groupId,
                                const ElectiveGroupInput& input);

// Deletes the group with everything that hangs from it; refused while scheduled, asked first
// (with a second line while it is in the arrangement).
core::Outcome DeleteElectiveGroup(db::Connection& conn, const QVariant& groupId,
                                  const QString& label, bool confirmed);

}  // namespace dd::students
