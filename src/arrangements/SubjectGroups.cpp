/*
 * Creates, changes and deletes the groups of an arrangement, where one listed row joins a program
 * line, its subject group and a unit group. A save first checks the typed values and members, then
 * either updates the records in place or, when something else uses them too, splits the program
 * into separate copies. Questions to the planner go through the confirm callback before a
 * transaction is opened, and a yes to the change question is kept in the caller's changeConfirmed
 * for the rest of the edit. Each writing path puts its statements in one transaction, so a failure
 * before the commit leaves no half-built group.
 */
#include "arrangements/SubjectGroups.h"

#include "arrangements/Programs.h"

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/NextId.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

namespace {

constexpr int kLabelLength = 10;  // a "$" label made from a typed one
constexpr int kNameLength = 15;   // the composed names of a split
// Stands in for an empty difficulty only; a typed 0 is kept as 0.
constexpr int kDefaultDifficulty = 2;

const QString kNoPeriods = QStringLiteral("Number of periods should be more than 0.");
const QString kNoTurn = QStringLiteral("Turn should not be empty.");
const QString kNoBlock = QStringLiteral("The length of block should be more than 0.");
const QString kBlockTooLong =
    QStringLiteral("The length of block should be less than number of periods.");
const QString kNoLabel = QStringLiteral("Label should not be empty.");

int idOr(const QVariant& value, int none) {
    return value.isNull() || !value.isValid() ? none : int(core::NzNumber(value));
}

// The cast cuts a fraction toward zero, so 0.5 becomes 0 and the checks that want at least one
// period refuse it.
int number(const QString& text) {
    return int(core::NzNumber(text.trimmed()));
}

QVariant difficultyOf(const QString& text) {
    return text.trimmed().isEmpty() ? QVariant(kDefaultDifficulty) : QVariant(number(text));
}

core::Outcome refuse(GroupField field, const QString& warning) {
    return core::Outcome::refused(warning, int(field));
}

// Gives the single bound value of a member query. Without a group the value is -1, so the lists of
// members come out empty and the list of units outside the group shows every unit.
QVariantList idsOr(const QVariant& id) {
    return {idOr(id, -1)};
}

}  // namespace

// These texts are shared by several checks: the subject group text also answers a split or a
// change of turn, and the unit group text also explains a number of periods that was put back.
const QString SubjectGroups::kScheduledSubjectGroup =
    QStringLiteral("The subject group cannot be edited. It appears in a scheduled timetable.");
const QString SubjectGroups::kScheduledUnitGroup = QStringLiteral(
    "The unit group cannot be edited or deleted. It appears in a scheduled timetable.");
// Asked at most until the first yes of an edit, because confirmChange remembers the answer; the
// reduction question below is not remembered and comes with each check that finds fewer periods.
const QString SubjectGroups::kChangeQuestion =
    QStringLiteral("This change will delete the group from arrangements and timetables.");
const QString SubjectGroups::kReductionQuestion = QStringLiteral(
    "The reduction in number of periods will cause the removal of the group from timetables.");

// Reads the column aliases that OpenGroupRows gives, so the two must change together. Without a
// current row the result is a default GroupRow.
GroupRow GroupRowOf(const db::Recordset& rs) {
    GroupRow row;
    if (!rs.isOpen() || !rs.hasCurrentRow()) return row;
    row.programId = idOr(rs.value("ID_PROGRAMA"), 0);
    row.subjectGroupId = idOr(rs.value("ID_SkuPre"), -1);
    row.unitGroupId = idOr(rs.value("ID_SkuOdd"), -1);
    row.turnId = idOr(rs.value("ID_TURNUSA"), 0);
    row.periods = idOr(rs.value("STEVILO_UR"), 0);
    return row;
}

void OpenGroupRows(db::Recordset& rs, db::Connection& conn, int arrangementId) {
    // Every line of a program is paired with every unit group that follows it: 2 lines and 3 unit
    // groups can give 6 rows. A row is kept when either side belongs to the arrangement, so the
    // other side may be a general group. The turn is joined with LEFT JOIN, so a line whose turn
    // has no record still shows, with a Null label.
    core::OpenRecordset(
        rs,
        "SELECT SP.OZNAKA AS OZNAKA, SO.OZNAKA AS OznakaSkupineEnot, SP.IME AS IME, "
        "T.OZNAKA AS OznakaTurnusa, L.ID_PROGRAMA AS ID_PROGRAMA, SP.ID AS ID_SkuPre, "
        "SO.ID AS ID_SkuOdd, L.ID_TURNUSA AS ID_TURNUSA, L.STEVILO_UR AS STEVILO_UR, "
        "L.DOLZINA_TERMINA AS DOLZINA_TERMINA, L.ZAHTEVNOST AS ZAHTEVNOST "
        "FROM PREDMETI_V_PROGRAMU L JOIN PROGRAM_SKUPINE PS ON PS.ID_PROGRAMA = L.ID_PROGRAMA "
        "JOIN SKUPINE_PREDMETOV SP ON SP.ID = L.ID_SKUPINE_PREDMETOV "
        "JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV "
        "LEFT JOIN TURNUSI T ON T.ID = L.ID_TURNUSA "
        "WHERE SP.ID_IZBIRNEGA_PROGRAMA IS NULL "
        "AND (SP.ID_RAZ_PREDMETNIKA = ? OR SO.ID_RAZ_PREDMETNIKA = ?) "
        "ORDER BY SP.OZNAKA COLLATE LOCALE, T.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId, arrangementId}, &conn);
}

void FillMemberLists(db::Connection& conn, const MemberLists& lists, const QVariant& subjectGroupId,
                     const QVariant& unitGroupId) {
    // A subject can be in a group more than once, and each membership row gives its own entry;
    // M.ID settles the order of such equal entries.
    core::OpenRecordset(*lists.subjectsIn,
                        "SELECT P.ID AS ID, P.OZNAKA AS OZNAKA FROM PREDMETI P "
                        "JOIN PREDMETI_V_SKUPINI M ON M.ID_PREDMETA = P.ID "
                        "WHERE M.ID_SKUPINE = ? ORDER BY P.OZNAKA COLLATE LOCALE, M.ID",
                        idsOr(subjectGroupId), &conn);
    // Members are not taken out of this list, unlike the units below, because a subject that is
    // already in the group may be added again.
    core::OpenRecordset(*lists.subjectsAll, "SELECT ID, OZNAKA FROM PREDMETI ORDER BY ID", &conn);
    core::OpenRecordset(*lists.unitsIn,
                        "SELECT O.ID AS ID, O.OZNAKA AS OZNAKA FROM ODDELKI O "
                        "JOIN ODDELKI_V_SKUPINI M ON M.ID_ODDELKA = O.ID "
                        "WHERE M.ID_SKUPINE = ? ORDER BY O.OZNAKA COLLATE LOCALE",
                        idsOr(unitGroupId), &conn);
    core::OpenRecordset(*lists.unitsOut,
                        "SELECT ID, OZNAKA FROM ODDELKI WHERE ID NOT IN "
                        "(SELECT ID_ODDELKA FROM ODDELKI_V_SKUPINI WHERE ID_SKUPINE = ?) "
                        "ORDER BY OZNAKA COLLATE LOCALE",
                        idsOr(unitGroupId), &conn);
}

// A label that already has the sign is returned whole, whatever its length, so applying this twice
// changes nothing more. Otherwise the sign counts toward the ten characters: MATEMATIKA becomes
// $MATEMATIK and loses its last letter.
QString GroupLabel(const QString& typed) {
    if (typed.startsWith(QLatin1Char('$'))) return typed;
    return (QLatin1Char('$') + typed).left(kLabelLength);
}

// confirm is called in the middle of a check and must return the planner's answer directly; the
// check goes on or stops by it.
SubjectGroups::SubjectGroups(db::Connection& conn, int arrangementId, Confirm confirm)
    : conn_(conn), arrangementId_(arrangementId), confirm_(std::move(confirm)) {}

// sql is joined into the statement as text, so it must be a complete SELECT written in the code;
// typed or stored values belong in params.
bool SubjectGroups::exists(const QString& sql, const QVariantList& params) {
    return conn_.scalar("SELECT EXISTS (" + sql + ")", params).toBool();
}

// --- Tests of the row's program -------------------------------------------------------------

bool SubjectGroups::generalSubjectGroup(int subjectGroupId) {
    return exists("SELECT 1 FROM SKUPINE_PREDMETOV WHERE ID = ? AND ID_RAZ_PREDMETNIKA IS NULL",
                  {subjectGroupId});
}

// The three tests that follow widen step by step: lessons in a timetable with a validity, lessons
// in any timetable, arrangement rows with or without lessons. The first leads to a refusal or a
// number put back, the second to a question about fewer periods, the third to a question about a
// change.
bool SubjectGroups::GroupProgramScheduled(int programId) {
    return ScheduledProgramLessons(conn_, programId) > 0;
}

bool SubjectGroups::GroupProgramHasLessons(int programId) {
    return ProgramHasLessons(conn_, programId);
}

bool SubjectGroups::GroupProgramArranged(int programId) {
    return exists("SELECT 1 FROM RAZPORED WHERE ID_PROGRAMA = ?", {programId});
}

// The six tests in order; "more than one" is a count above 1.
bool SubjectGroups::GroupProgramShared(const GroupRow& row) {
    auto count = [this](const QString& sql, int id) { return conn_.scalar(sql, {id}).toInt(); };
    // True sends SaveGroup to the split. The update in place renames the program and both groups,
    // so it may run only when this row is their sole user; each test looks for another one.
    if (count("SELECT COUNT(*) FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?", row.programId) > 1)
        return true;
    if (count("SELECT COUNT(*) FROM PROGRAM_SKUPINE WHERE ID_PROGRAMA = ?", row.programId) > 1)
        return true;
    if (generalSubjectGroup(row.subjectGroupId)) return true;
    // Counts lines in all programs and turns. A subject group that follows this program once and
    // another program once gives 2 and is shared, although the first test found a single line
    // here.
    if (count("SELECT COUNT(*) FROM PREDMETI_V_PROGRAMU WHERE ID_SKUPINE_PREDMETOV = ?",
              row.subjectGroupId) > 1)
        return true;
    // A general unit group is shared even when a single program uses it, because it does not
    // belong to this arrangement.
    if (exists("SELECT 1 FROM SKUPINE_ODDELKOV WHERE ID = ? AND ID_RAZ_PREDMETNIKA IS NULL",
               {row.unitGroupId}))
        return true;
    return count("SELECT COUNT(*) FROM PROGRAM_SKUPINE WHERE ID_SKUPINE_ODDELKOV = ?",
                 row.unitGroupId) > 1;
}

// --- Checks -----------------------------------------------------------------------------------

core::Outcome SubjectGroups::CheckGroupLabel(QString& label) {
    // The empty test has to come first: GroupLabel would turn an empty text into a lone "$", which
    // is no longer empty. On success the caller's text is replaced by the label to be stored.
    if (label.trimmed().isEmpty()) return refuse(GroupField::Label, kNoLabel);
    label = GroupLabel(label);
    return core::Outcome::unchanged();
}

core::Outcome SubjectGroups::CheckGroupUnitLabel(const QString& unitLabel) {
    if (unitLabel.trimmed().isEmpty()) return refuse(GroupField::UnitLabel, kNoLabel);
    return core::Outcome::unchanged();
}

core::Outcome SubjectGroups::CheckGroupTurn(const QString& turn) {
    if (turn.trimmed().isEmpty()) return refuse(GroupField::Turn, kNoTurn);
    return core::Outcome::unchanged();
}

core::Outcome SubjectGroups::CheckPeriodsField(const GroupRow* row, GroupInput& input) {
    // A scheduled program keeps its number of periods. With 4 stored and 3 typed the field goes
    // back to 4 and the result is a warning, not a refusal, so the rest of the save can continue
    // with the stored number. A new group has no row and skips this test.
    if (row && number(input.periods) != row->periods && GroupProgramScheduled(row->programId)) {
        input.periods = QString::number(row->periods);
        return core::Outcome::warned(core::Outcome::Kind::Unchanged, kScheduledUnitGroup);
    }
    if (number(input.periods) <= 0) return refuse(GroupField::Periods, kNoPeriods);
    return core::Outcome::unchanged();
}

core::Outcome SubjectGroups::CheckGroupPeriods(const GroupRow* row, GroupInput& input) {
    // May rewrite input.periods, so the comparisons below read the text again instead of keeping
    // the number typed at first.
    core::Outcome periods = CheckPeriodsField(row, input);
    if (periods.refused()) return periods;
    if (!input.turnId.isValid() || input.turnId.isNull()) return refuse(GroupField::Turn, kNoTurn);
    // A block needs a whole number of at least one period to be compared with.
    const int block = number(input.block);
    if (block < 1) return refuse(GroupField::Block, kNoBlock);
    // A block as long as all the periods is accepted: 2 periods with a block of 2 pass, a block of
    // 3 is refused.
    if (number(input.periods) < block) return refuse(GroupField::Block, kBlockTooLong);
    // Stands last so that the planner is asked only about values that pass every other check. A
    // scheduled program does not get here with fewer periods, since its number was put back above.
    // A no restores the stored number and leaves the editor open at that field.
    if (row && number(input.periods) < row->periods && GroupProgramHasLessons(row->programId) &&
        !confirm_(kReductionQuestion)) {
        input.periods = QString::number(row->periods);
        return core::Outcome::declined(int(GroupField::Periods));
    }
    return periods;  // may carry the warning of a number put back
}

core::Outcome SubjectGroups::CheckGroupMembers(const GroupInput& input) {
    // Looks at the full lists as they would be after the save, not at what was added or removed,
    // so removing all members and adding one passes.
    if (input.subjects.isEmpty())
        return refuse(GroupField::Subjects,
                      QStringLiteral("At least one subject must be in a group."));
    if (input.units.isEmpty())
        return refuse(GroupField::Units, QStringLiteral("At least one unit must be in a group."));
    return core::Outcome::unchanged();
}

bool SubjectGroups::confirmChange(bool& changeConfirmed) {
    // A no leaves the flag false, so the next attempt asks again; a yes is written to the caller's
    // variable and spares later questions in the same edit.
    if (!changeConfirmed) changeConfirmed = confirm_(kChangeQuestion);
    return changeConfirmed;
}

core::Outcome SubjectGroups::CheckGroupMove(const GroupRow& row, bool subjectsMover,
                                            bool& changeConfirmed) {
    // Tested before the flag is looked at: an earlier yes covers the loss of arrangement rows, but
    // does not open a program that has since been scheduled.
    if (GroupProgramScheduled(row.programId))
        return refuse(subjectsMover ? GroupField::Subjects : GroupField::Units,
                      subjectsMover ? kScheduledSubjectGroup : kScheduledUnitGroup);
    if (changeConfirmed || !GroupProgramArranged(row.programId)) return core::Outcome::unchanged();
    if (!confirmChange(changeConfirmed)) return core::Outcome::declined();
    return core::Outcome::unchanged();
}

// The split and a change of turn delete arrangement rows: refused on a scheduled program,
// asked on an arranged one unless the planner agreed during this edit.
core::Outcome SubjectGroups::refuseWhenScheduledOrDeclined(int programId, bool& changeConfirmed) {
    if (GroupProgramScheduled(programId)) return refuse(GroupField::None, kScheduledSubjectGroup);
    // The order of the conditions saves work: after a yes the database is not asked, and a program
    // without arrangement rows raises no question.
    if (!changeConfirmed && GroupProgramArranged(programId) && !confirmChange(changeConfirmed))
        return core::Outcome::declined();
    return core::Outcome::unchanged();
}

// --- Rows of a group --------------------------------------------------------------------------

int SubjectGroups::insertProgram(const QString& label, const QString& name) {
    conn_.execute("INSERT INTO PROGRAMI (OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?)",
                  {label, name, arrangementId_});
    // A program's id is made by the insert and read back at once; the two kinds of group below get
    // theirs from NextId beforehand and store it themselves.
    return int(conn_.lastInsertRowId());
}

int SubjectGroups::insertSubjectGroup(const QString& label, const QString& name) {
    const int id = core::NextId(QStringLiteral("SKUPINE_PREDMETOV"), &conn_);
    conn_.execute(
        "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?, ?)",
        {id, label, name, arrangementId_});
    return id;
}

int SubjectGroups::insertUnitGroup(const QString& label, const QString& name) {
    const int id = core::NextId(QStringLiteral("SKUPINE_ODDELKOV"), &conn_);
    conn_.execute(
        "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?, ?)",
        {id, label, name, arrangementId_});
    return id;
}

void SubjectGroups::addSubjects(int subjectGroupId, const QList<int>& subjects) {
    // One membership row for each entry of the list, so a subject listed twice is stored twice;
    // removeSubjectMember later takes such rows out one at a time.
    for (int subject : subjects)
        conn_.execute("INSERT INTO PREDMETI_V_SKUPINI (ID_PREDMETA, ID_SKUPINE) VALUES (?, ?)",
                      {subject, subjectGroupId});
}

void SubjectGroups::addUnits(int unitGroupId, const QList<int>& units) {
    for (int unit : units)
        conn_.execute("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)",
                      {unit, unitGroupId});
}

void SubjectGroups::insertLink(int programId, int unitGroupId) {
    conn_.execute(
        "INSERT INTO PROGRAM_SKUPINE (ID_PROGRAMA, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV) "
        "VALUES (?, ?, ?)",
        {programId, arrangementId_, unitGroupId});
}

// Turn and difficulty stay variants so that the split can pass on stored values as they are, a
// Null difficulty included.
void SubjectGroups::insertLine(int programId, int subjectGroupId, const QVariant& turnId,
                               int periods, int block, const QVariant& difficulty) {
    conn_.execute(
        "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
        "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST) VALUES (?, ?, ?, ?, ?, ?)",
        {programId, subjectGroupId, turnId, periods, block, difficulty});
}

// --- Creating ---------------------------------------------------------------------------------

core::Outcome SubjectGroups::CreateGroup(GroupInput& input) {
    // Without a row there is no stored number to compare with, so neither the scheduled test nor
    // the reduction question can arise. The labels are not checked here; CheckGroupLabel and
    // CheckGroupUnitLabel are separate calls that come before.
    core::Outcome checked = CheckGroupPeriods(nullptr, input);
    if (checked.keepsEditing()) return checked;
    if (core::Outcome members = CheckGroupMembers(input); members.keepsEditing()) return members;
    const QString label = input.label.trimmed();
    const QString name = input.name.trimmed();
    db::Transaction transaction(conn_);
    const int program = insertProgram(label, name);
    const int subjectGroup = insertSubjectGroup(label, name);
    // The member check read input.subjects and input.units, while the writes take the added lists.
    // For a new group every member is an added one, so the caller must fill both, or the group is
    // stored without the members that were checked.
    addSubjects(subjectGroup, input.addedSubjects);
    const int unitGroup = insertUnitGroup(input.unitLabel.trimmed(), name);
    addUnits(unitGroup, input.addedUnits);
    insertLink(program, unitGroup);
    insertLine(program, subjectGroup, input.turnId, number(input.periods), number(input.block),
               difficultyOf(input.difficulty));
    transaction.commit();
    core::Outcome saved = core::Outcome::saved(program);
    saved.text = checked.text;
    return saved;
}

// --- Saving -----------------------------------------------------------------------------------

core::Outcome SubjectGroups::SaveGroup(const GroupRow& row, GroupInput& input,
                                       bool& changeConfirmed) {
    // keepsEditing covers a refusal as well as a no from the planner; either one ends the save
    // before anything is written.
    core::Outcome checked = CheckGroupPeriods(&row, input);
    if (checked.keepsEditing()) return checked;
    core::Outcome saved = CheckGroupMembers(input);
    // The choice is made on the stored row, before any write. Both ways get the same
    // changeConfirmed, so a yes given while members were moved also counts here.
    if (!saved.keepsEditing())
        saved = GroupProgramShared(row) ? SplitSharedProgram(row, input, changeConfirmed)
                                        : UpdateGroupInPlace(row, input, changeConfirmed);
    // A number of periods put back by the checks stays in input.periods even when the save
    // is refused later, so the field never shows a number that cannot be stored.
    if (!saved.keepsEditing() && saved.text.isEmpty()) saved.text = checked.text;
    return saved;
}

// Replaces the program by one program for each pair of line and unit group, each with its own
// subject group, unit group, link and line: 2 lines and 3 unit groups become 6 programs. Only the
// pair being edited takes the typed values; the others are copied as stored. Afterwards each pair
// can be changed without touching the others.
core::Outcome SubjectGroups::SplitSharedProgram(const GroupRow& row, const GroupInput& input,
                                                bool& changeConfirmed) {
    if (core::Outcome refusal = refuseWhenScheduledOrDeclined(row.programId, changeConfirmed);
        refusal.keepsEditing())
        return refusal;
    db::Recordset combinations;
    // Null joined to text gives Null, so each label is replaced by an empty text when missing;
    // otherwise one missing label would empty the whole composed name.
    core::OpenRecordset(
        combinations,
        "SELECT SP.OZNAKA AS OZNAKA, "
        "COALESCE(P.OZNAKA, '') || '-' || COALESCE(SP.OZNAKA, '') || '-' || "
        "COALESCE(SO.OZNAKA, '') AS Ime, "
        "L.ID_SKUPINE_PREDMETOV, L.ID_TURNUSA, L.STEVILO_UR, L.DOLZINA_TERMINA, L.ZAHTEVNOST, "
        "PS.ID_SKUPINE_ODDELKOV, P.ID, P.ID_RAZ_PREDMETNIKA "
        "FROM PROGRAMI P JOIN PREDMETI_V_PROGRAMU L ON L.ID_PROGRAMA = P.ID "
        "JOIN PROGRAM_SKUPINE PS ON PS.ID_PROGRAMA = P.ID "
        "JOIN SKUPINE_PREDMETOV SP ON SP.ID = L.ID_SKUPINE_PREDMETOV "
        "JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV WHERE P.ID = ?",
        QVariantList{row.programId}, &conn_);
    const QString label = input.label.trimmed();
    const QString name = input.name.trimmed();
    int editedProgram = 0;
    db::Transaction transaction(conn_);
    for (combinations.moveFirst(); !combinations.eof(); combinations.moveNext()) {
        const int oldSubjectGroup = combinations.value("ID_SKUPINE_PREDMETOV").toInt();
        const int oldUnitGroup = combinations.value("ID_SKUPINE_ODDELKOV").toInt();
        // The turn is part of the test because a program may hold the same subject group in
        // several turns. A Null turn reads as 0 here and in GroupRowOf, so the two still agree.
        const bool edited = oldSubjectGroup == row.subjectGroupId &&
                            oldUnitGroup == row.unitGroupId &&
                            combinations.value("ID_TURNUSA").toInt() == row.turnId;
        const QString storedLabel = combinations.value("OZNAKA").toString();
        // The cut comes after the joining, so long labels lose the unit group's end first:
        // P1-MAT-7A-SKUPINA becomes P1-MAT-7A-SKUPI.
        const QString composed = combinations.value("Ime").toString().left(kNameLength);
        const int program = insertProgram(storedLabel, composed);
        const int subjectGroup =
            edited ? insertSubjectGroup(label, name) : insertSubjectGroup(storedLabel, composed);
        if (edited) {
            // The new group starts empty, so it gets the full list; the added and removed lists
            // describe changes to the old group and would not be enough here.
            addSubjects(subjectGroup, input.subjects);
        } else {
            // Copies row by row in the order of the ids, which keeps subjects that occur twice and
            // the order in which they were added.
            conn_.execute(
                "INSERT INTO PREDMETI_V_SKUPINI (ID_PREDMETA, ID_SKUPINE) SELECT ID_PREDMETA, ? "
                "FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ? ORDER BY ID",
                {subjectGroup, oldSubjectGroup});
        }
        // The unit label field is not used here: each copy carries its line's label.
        const int unitGroup = insertUnitGroup(storedLabel, composed);
        if (edited) {
            addUnits(unitGroup, input.units);
        } else {
            conn_.execute(
                "INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) SELECT ID_ODDELKA, ? "
                "FROM ODDELKI_V_SKUPINI WHERE ID_SKUPINE = ? ORDER BY rowid",
                {unitGroup, oldUnitGroup});
        }
        insertLink(program, unitGroup);
        if (edited) {
            insertLine(program, subjectGroup, input.turnId, number(input.periods),
                       number(input.block), difficultyOf(input.difficulty));
            // Remembered for the result, since the old program's id is gone after the split and
            // the caller needs the one that took over the edited row.
            editedProgram = program;
        } else {
            // The other pairs keep their stored turn, periods, block and difficulty; the default
            // difficulty is not applied to a Null here.
            insertLine(program, subjectGroup, combinations.value("ID_TURNUSA"),
                       combinations.value("STEVILO_UR").toInt(),
                       combinations.value("DOLZINA_TERMINA").toInt(),
                       combinations.value("ZAHTEVNOST"));
        }
    }
    // Its lines, links and arrangement rows with their lessons go by the cascades; the old
    // groups stay (general ones are used elsewhere).
    conn_.execute("DELETE FROM PROGRAMI WHERE ID = ?", {row.programId});
    transaction.commit();
    return core::Outcome::saved(editedProgram);
}

// One of two equal entries goes alone: the membership row that no arrangement row names,
// else the latest. The arrangement rows that name the deleted row go with it.
void SubjectGroups::removeSubjectMember(int subjectGroupId, int subjectId) {
    // EXISTS sorts as 0 before 1, so unused rows come first, and the higher id decides among
    // equals. With row 5 unused and row 8 arranged, 5 is taken; with both arranged, 8 is.
    const QVariant member = conn_.scalar(
        "SELECT M.ID FROM PREDMETI_V_SKUPINI M WHERE M.ID_SKUPINE = ? AND M.ID_PREDMETA = ? "
        "ORDER BY EXISTS (SELECT 1 FROM RAZPORED R WHERE R.ID_PREDMETI_V_SKUPINI = M.ID), "
        "M.ID DESC LIMIT 1",
        {subjectGroupId, subjectId});
    // A subject that is not in the group is passed over silently, and the rest of the save goes
    // on.
    if (member.isNull()) return;
    // The arrangement rows go before the membership row they name, so none of them is left
    // pointing at a deleted row.
    conn_.execute("DELETE FROM RAZPORED WHERE ID_PREDMETI_V_SKUPINI = ?", {member});
    conn_.execute("DELETE FROM PREDMETI_V_SKUPINI WHERE ID = ?", {member});
}

// Expects a row for which GroupProgramShared is false: the statements below change the program and
// both groups under their own ids, and any other user of them would change too.
core::Outcome SubjectGroups::UpdateGroupInPlace(const GroupRow& row, const GroupInput& input,
                                                bool& changeConfirmed) {
    const bool turnChanged = input.turnId.toInt() != row.turnId;
    // Only a new turn needs the question at this point, because it replaces the line. Moved
    // members have their own check in CheckGroupMove, and fewer periods were settled by
    // CheckGroupPeriods.
    if (turnChanged) {
        if (core::Outcome refusal = refuseWhenScheduledOrDeclined(row.programId, changeConfirmed);
            refusal.keepsEditing())
            return refusal;
    }
    const QString label = input.label.trimmed();
    const QString name = input.name.trimmed();
    const int periods = number(input.periods);
    const int block = number(input.block);
    const QVariant difficulty = difficultyOf(input.difficulty);
    db::Transaction transaction(conn_);
    conn_.execute("UPDATE PROGRAMI SET OZNAKA = ?, IME = ? WHERE ID = ?",
                  {label, name, row.programId});
    conn_.execute("UPDATE SKUPINE_PREDMETOV SET OZNAKA = ?, IME = ? WHERE ID = ?",
                  {label, name, row.subjectGroupId});
    // Adding goes before removing. When an arranged subject is in both lists, the fresh row is the
    // unused one and is removed again, so the older row keeps its arrangement; the other order
    // would delete the arranged row first.
    addSubjects(row.subjectGroupId, input.addedSubjects);
    for (int subject : input.removedSubjects) removeSubjectMember(row.subjectGroupId, subject);
    conn_.execute("UPDATE SKUPINE_ODDELKOV SET OZNAKA = ?, IME = ? WHERE ID = ?",
                  {input.unitLabel.trimmed(), name, row.unitGroupId});
    addUnits(row.unitGroupId, input.addedUnits);
    for (int unit : input.removedUnits)
        conn_.execute("DELETE FROM ODDELKI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_ODDELKA = ?",
                      {row.unitGroupId, unit});
    // The delete names no turn. That reaches just the one line, because a subject group with more
    // than one line counts as shared and would have gone to the split.
    if (turnChanged) {
        // The line's arrangement rows and their lessons go with it (cascade).
        conn_.execute(
            "DELETE FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ? AND ID_SKUPINE_PREDMETOV = ?",
            {row.programId, row.subjectGroupId});
        insertLine(row.programId, row.subjectGroupId, input.turnId, periods, block, difficulty);
    } else {
        // With the turn unchanged the line is updated, not replaced, since deleting it would take
        // its arrangement rows along by the cascade.
        conn_.execute(
            "UPDATE PREDMETI_V_PROGRAMU SET STEVILO_UR = ?, DOLZINA_TERMINA = ?, ZAHTEVNOST = ? "
            "WHERE ID_PROGRAMA = ? AND ID_SKUPINE_PREDMETOV = ? AND ID_TURNUSA = ?",
            {periods, block, difficulty, row.programId, row.subjectGroupId, row.turnId});
    }
    // Compared with the stored number, so equal or more periods leave the lessons in place. It
    // runs inside the transaction, so the lessons and the new number change together or not at
    // all.
    if (periods < row.periods)
        BrisiOdvecnoSeviloUrIzUrnika(row.programId, row.subjectGroupId, periods);
    transaction.commit();
    return core::Outcome::saved(row.programId);
}

// Clears all lessons of the program, not just the surplus: going from 5 periods to 4 removes every
// one of them, as the reduction question announces. The arrangement rows stay, so the lessons can
// be placed again. The program's id is enough, because a program updated in place has a single
// line.
void SubjectGroups::BrisiOdvecnoSeviloUrIzUrnika(int programId, int /*subjectGroupId*/,
                                                 int /*periods*/) {
    conn_.execute(
        "DELETE FROM TERMINI WHERE ID_RAZPOREDA IN (SELECT ID FROM RAZPORED WHERE ID_PROGRAMA = ?)",
        {programId});
}

// --- Deleting ---------------------------------------------------------------------------------

std::optional<QString> SubjectGroups::DeleteRefusal(const GroupRow& row, const QString& label) {
    // A general group (a subject's own one) serves other pages: this page never deletes it.
    if (generalSubjectGroup(row.subjectGroupId))
        return core::SubstituteHash(
            QStringLiteral("Subject group# belongs to no arrangement. It cannot be deleted here."),
            label);
    // Asks by subject group across all programs, unlike GroupProgramScheduled, because the delete
    // removes the group itself and not one program. Only rows for subjects that are still members
    // count. An empty result means that neither reason to refuse was found.
    if (exists("SELECT 1 FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
               "WHERE R.ID_SKUPINE_PREDMETOV = ? AND R.ID_PREDMETA IN "
               "(SELECT ID_PREDMETA FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?) AND EXISTS "
               "(SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = T.ID_URNIKA)",
               {row.subjectGroupId, row.subjectGroupId}))
        return QStringLiteral(
            "The subject group cannot be deleted. It appears in a scheduled timetable.");
    return std::nullopt;
}

// The same membership condition as in DeleteRefusal, but without lessons or timetables, so it is
// also true for rows that were arranged and never placed.
bool SubjectGroups::GroupHasArrangementRows(int subjectGroupId) {
    return exists(
        "SELECT 1 FROM RAZPORED WHERE ID_SKUPINE_PREDMETOV = ? AND ID_PREDMETA IN "
        "(SELECT ID_PREDMETA FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?)",
        {subjectGroupId, subjectGroupId});
}

// Tests and asks nothing itself, so DeleteRefusal has to be called before it.
void SubjectGroups::DeleteGroup(int subjectGroupId) {
    db::Transaction transaction(conn_);
    conn_.execute("DELETE FROM SKUPINE_PREDMETOV WHERE ID = ?", {subjectGroupId});
    transaction.commit();
}

}  // namespace dd::arrangements
