#pragma once
// What the page "Groups" reads and writes: the subject groups of the current arrangement.
//
// A group is one record made of several rows: a subject group whose label begins with "$",
// a unit group, a program that holds exactly that subject group in one line and that unit
// group in one link, and the line itself (periods, block length, turn, difficulty). A grid
// row is one line of a program combined with one unit group of the same program, listed when
// its subject group or its unit group belongs to the arrangement; so a row may also stand on
// rows that other records share (a general subject group, a program with several lines).
//
// Saving an edited row therefore first decides whether anything is shared
// (GroupProgramShared). When nothing is, the group's own rows are updated in place
// (UpdateGroupInPlace); otherwise the program is split: every combination of its lines and
// unit groups becomes a program of its own with copies of the groups, the edited combination
// taking the typed values, and the old program goes with its arrangement rows and lessons
// (SplitSharedProgram).
//
// The checks and questions run before anything is written; every create, save and delete is
// then one transaction. Questions go through the confirm callback the page gives (the page
// asks with ConfirmAction); refusals come back as an outcome that names the field and the
// status-line warning. Helpers do not catch: a database failure travels to the page's
// handler, which reports it. Texts reach SQL as bound values.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The stored values of the grid row an edit starts from.
struct GroupRow {
    int programId = 0;        // ID_PROGRAMA
    int subjectGroupId = -1;  // ID_SkuPre
    int unitGroupId = -1;     // ID_SkuOdd
    int turnId = 0;           // ID_TURNUSA
    int periods = 0;          // STEVILO_UR
};
// The current row of the grid's recordset (empty ids count as 0 and -1).
GroupRow GroupRowOf(const db::Recordset& rs);

// What the planner typed, chose and moved.
struct GroupInput {
    QString label;
    QString unitLabel;
    QString name;
    QString periods;
    QString block;
    QVariant turnId;      // the turn chosen in the turn field; invalid when it is empty
    QString difficulty;   // "0" to "3"; empty is stored as 2
    QList<int> subjects;  // the subjects mover's "Contains", in list order
    QList<int> units;     // the units mover's "Contains"
    QList<int> addedSubjects, removedSubjects;  // the movers' records of this edit
    QList<int> addedUnits, removedUnits;
};

enum class GroupField { None, Label, UnitLabel, Periods, Block, Turn, Subjects, Units };

// The answers of the checks and writes are core::Outcome: a refusal names its field
// (core::Outcome::field, a GroupField) and its status-line warning; a question the planner
// declined through the confirm callback answers Declined with the field to focus (none when
// the move or save is simply not done); a passed check is Unchanged and a write Saved with
// the written program's id (to find its row again). A warning that goes with a passed check
// or a write (a number of periods put back) is the outcome's text. Where a check puts the
// stored number of periods back, it does so in the input's periods, which the page shows.
// The grid rows of the arrangement (OZNAKA, OznakaSkupineEnot, IME, OznakaTurnusa,
// ID_PROGRAMA, ID_SkuPre, ID_SkuOdd, ID_TURNUSA, STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST)
// by subject group label, then turn label.
void OpenGroupRows(db::Recordset& rs, db::Connection& conn, int arrangementId);

// The four lists of the two movers (ID, OZNAKA each).
struct MemberLists {
    db::Recordset* subjectsIn;   // members of the subject group, by label
    db::Recordset* subjectsAll;  // every subject, members included, in the table's order
    db::Recordset* unitsIn;      // members of the unit group, by label
    db::Recordset* unitsOut;     // the units that are not members, by label
};
// Fills the lists for the two groups; an invalid or empty id gives empty member lists.
void FillMemberLists(db::Connection& conn, const MemberLists& lists, const QVariant& subjectGroupId,
                     const QVariant& unitGroupId);

// "$" in front of a label that lacks it, the whole cut to 10 characters; others as typed.
QString GroupLabel(const QString& typed);

class SubjectGroups {
  public:
    using Confirm = std::function<bool(const QString& question)>;

    static const QString kScheduledSubjectGroup;  // the subject group cannot be edited
    static const QString kScheduledUnitGroup;     // the unit group cannot be edited
    static const QString kChangeQuestion;         // the change deletes arrangement rows
    static const QString kReductionQuestion;      // fewer periods remove the lessons

    // Statements on the project into arrangementId; questions through confirm.
    SubjectGroups(db::Connection& conn, int arrangementId, Confirm confirm);

    // --- Tests of the row's program ---------------------------------------------------------
    // Lessons of its arrangement rows in timetables that have a validity.
    bool GroupProgramScheduled(int programId);
    // Lessons of its arrangement rows in any timetable.
    bool GroupProgramHasLessons(int programId);
    // Arrangement rows of the program.
    bool GroupProgramArranged(int programId);
    // The program has another line or unit group, or a group is general or used elsewhere.
    bool GroupProgramShared(const GroupRow& row);

    // --- Checks -----------------------------------------------------------------------------
    // The label check: empty refuses; the label gets its "$" (GroupLabel).
    static core::Outcome CheckGroupLabel(QString& label);
    static core::Outcome CheckGroupUnitLabel(const QString& unitLabel);
    // The turn field (its text) must not be empty.
    static core::Outcome CheckGroupTurn(const QString& turn);
    // The periods check of the periods field: a changed number on a scheduled program goes
    // back into input.periods (with a warning, without refusing); otherwise it must be above
    // 0. row is null while adding.
    core::Outcome CheckPeriodsField(const GroupRow* row, GroupInput& input);
    // Periods, turn, block length, and the question before a reduction of the periods of a
    // program with lessons (declined: the stored number goes back).
    core::Outcome CheckGroupPeriods(const GroupRow* row, GroupInput& input);
    // At least one subject and one unit.
    static core::Outcome CheckGroupMembers(const GroupInput& input);
    // Before a move in either mover of a stored row: refused on a scheduled program, asked
    // once per edit (changeConfirmed) on a program with arrangement rows.
    core::Outcome CheckGroupMove(const GroupRow& row, bool subjectsMover, bool& changeConfirmed);

    // --- Writing ----------------------------------------------------------------------------
    // Checks, then a new program, subject group, unit group, memberships, link and line.
    core::Outcome CreateGroup(GroupInput& input);
    // Checks, then the split of a shared program or the update in place.
    core::Outcome SaveGroup(const GroupRow& row, GroupInput& input, bool& changeConfirmed);
    core::Outcome SplitSharedProgram(const GroupRow& row, const GroupInput& input,
                                     bool& changeConfirmed);
    core::Outcome UpdateGroupInPlace(const GroupRow& row, const GroupInput& input,
                                     bool& changeConfirmed);
    // Every lesson of the program's arrangement rows, in every timetable and turn; the rows
    // stay. subjectGroupId and periods do not narrow it.
    void BrisiOdvecnoSeviloUrIzUrnika(int programId, int subjectGroupId, int periods);

    // --- Deleting ---------------------------------------------------------------------------
    // Why the row's subject group cannot be deleted (a general group, or lessons of its
    // members in a scheduled timetable); nothing when it can. label names it.
    std::optional<QString> DeleteRefusal(const GroupRow& row, const QString& label);
    // Arrangement rows of the subject group with one of its member subjects.
    bool GroupHasArrangementRows(int subjectGroupId);
    // The subject group with its memberships, program lines, arrangement rows and lessons
    // (the program, its link and the unit group stay), in one transaction.
    void DeleteGroup(int subjectGroupId);

  private:
    bool exists(const QString& sql, const QVariantList& params);
    bool generalSubjectGroup(int subjectGroupId);
    // Asks unless the planner agreed during this edit; the answer is kept.
    bool confirmChange(bool& changeConfirmed);
    core::Outcome refuseWhenScheduledOrDeclined(int programId, bool& changeConfirmed);
    int insertProgram(const QString& label, const QString& name);
    int insertSubjectGroup(const QString& label, const QString& name);
    int insertUnitGroup(const QString& label, const QString& name);
    // New members of a group, in the order given.
    void addSubjects(int subjectGroupId, const QList<int>& subjects);
    void addUnits(int unitGroupId, const QList<int>& units);
    void insertLink(int programId, int unitGroupId);
    void insertLine(int programId, int subjectGroupId, const QVariant& turnId, int periods,
                    int block, const QVariant& difficulty);
    void removeSubjectMember(int subjectGroupId, int subjectId);

    db::Connection& conn_;
    int arrangementId_;
    Confirm confirm_;
};

}  // namespace dd::arrangements
