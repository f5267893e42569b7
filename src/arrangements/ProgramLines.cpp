/*
 * Lists, checks, saves and deletes the lines of a program, each addressed by program, subject
 * group and turn together. SaveProgramLine takes the typed input through CheckLine, then requires
 * the looked-up ids, and only then inserts or updates. DeleteLineOfProgram first looks for
 * scheduled lessons, then asks for confirmation, and only then calls DeleteProgramLine. Refusals
 * return as core::Outcome values, while database errors other than a duplicate travel on as
 * exceptions.
 */
#include "arrangements/ProgramLines.h"

#include "arrangements/ListLookUp.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

// A program tied to no unit groups shows its lines, but one tied to groups does so only if at
// least one of them belongs to no arrangement. A negative turnFilter switches the turn condition
// off, which is why it is bound twice; a filter of 3 lists the lines of turn 3 and also those of
// turn 0. UR joins periods and block length, so 4 periods in blocks of 2 read 4/2.
void OpenProgramLines(db::Recordset& rs, db::Connection& conn, int programId, int turnFilter) {
    core::OpenRecordset(
        rs,
        "SELECT L.*, CAST(L.STEVILO_UR AS TEXT) || '/' || CAST(L.DOLZINA_TERMINA AS TEXT) AS UR, "
        "SP.OZNAKA AS OZNAKA, SP.IME AS IME, T.OZNAKA AS TURNUS "
        "FROM PREDMETI_V_PROGRAMU L JOIN SKUPINE_PREDMETOV SP ON SP.ID = L.ID_SKUPINE_PREDMETOV "
        "LEFT JOIN TURNUSI T ON T.ID = L.ID_TURNUSA "
        "WHERE L.ID_PROGRAMA = ? AND SP.ID_RAZ_PREDMETNIKA IS NULL "
        "AND (NOT EXISTS (SELECT 1 FROM PROGRAM_SKUPINE PS WHERE PS.ID_PROGRAMA = L.ID_PROGRAMA) "
        "OR EXISTS (SELECT 1 FROM PROGRAM_SKUPINE PS JOIN SKUPINE_ODDELKOV SO "
        "ON SO.ID = PS.ID_SKUPINE_ODDELKOV WHERE PS.ID_PROGRAMA = L.ID_PROGRAMA "
        "AND SO.ID_RAZ_PREDMETNIKA IS NULL)) "
        "AND (? < 0 OR L.ID_TURNUSA IN (?, 0)) "
        "ORDER BY SP.OZNAKA COLLATE LOCALE, T.OZNAKA COLLATE LOCALE",
        QVariantList{programId, turnFilter, turnFilter}, &conn);
}

// Turn 0 is offered even when no line uses it, in keeping with OpenProgramLines, where lines of
// turn 0 pass every filter.
void OpenProgramLineTurns(db::Recordset& rs, db::Connection& conn, int programId) {
    core::OpenRecordset(rs,
                        "SELECT ID, OZNAKA AS TURNUS FROM TURNUSI WHERE ID = 0 OR ID IN "
                        "(SELECT ID_TURNUSA FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?) "
                        "ORDER BY OZNAKA COLLATE LOCALE",
                        QVariantList{programId}, &conn);
}

void OpenGeneralSubjectGroups(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs,
                        "SELECT ID, OZNAKA, IME AS Ime FROM SKUPINE_PREDMETOV "
                        "WHERE ID_IZBIRNEGA_PROGRAMA IS NULL AND ID_RAZ_PREDMETNIKA IS NULL "
                        "ORDER BY OZNAKA COLLATE LOCALE",
                        &conn);
}

void OpenTurns(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA FROM TURNUSI ORDER BY ID", &conn);
}

void OpenDifficulties(db::Recordset& rs) {
    rs.close();
    rs.appendField("Zahtevnost", db::FieldType::VarWChar, 1);
    rs.appendField("Opis", db::FieldType::VarWChar, 15);
    rs.openInMemory();
    // The codes are stored as text in a field one character wide, so a code of two digits would
    // not fit.
    for (int d = 0; d <= 3; ++d) {
        rs.addNew();
        rs.setValue("Zahtevnost", QString::number(d));
        rs.setValue("Opis", core::PriorityNames(d));
        rs.update();
    }
    // Adding leaves the recordset on the last row; this puts it back on code 0.
    rs.moveFirst();
}

int TotalPeriods(const db::Recordset& rs) {
    return columnTotal(rs, QStringLiteral("STEVILO_UR"));
}

// Judges one field without looking at the others. The block length falls to the default and
// passes, because its rule depends on the periods and is applied in CheckLine.
core::Outcome CheckLineField(LineField field, const LineInput& input) {
    switch (field) {
        case LineField::SubjectGroup:
            if (input.subjectGroup.trimmed().isEmpty())
                return core::Outcome::refused(kLineLabelMissingText, int(field));
            break;
        case LineField::Periods:
            if (core::NzNumber(input.periods) <= 0)
                return core::Outcome::refused(kLinePeriodsMissingText, int(field));
            break;
        case LineField::Turn:
            if (input.turn.trimmed().isEmpty())
                return core::Outcome::refused(kLineTurnMissingText, int(field));
            break;
        default:
            break;
    }
    return core::Outcome::unchanged();
}

// The first refusal wins, in the order subject group, periods, turn, and the block is judged only
// after these three have passed.
core::Outcome CheckLine(const LineInput& input) {
    for (LineField field : {LineField::SubjectGroup, LineField::Periods, LineField::Turn}) {
        if (core::Outcome refusal = CheckLineField(field, input); refusal.refused()) return refusal;
    }
    // Cut to a whole number in the same way as SaveProgramLine does before storing, so the value
    // tested is the value written.
    const int block = int(core::NzNumber(input.block));
    const int blockField = int(LineField::Block);
    if (block < 1)
        return core::Outcome::refused(QStringLiteral("The length of block should be more than 0."),
                                      blockField);
    // Equality passes: 2 periods allow a block of 2, but not of 3. Periods of 0.5 get through the
    // test above zero in CheckLineField and are refused here, since they become 0.
    if (int(core::NzNumber(input.periods)) < block)
        return core::Outcome::refused(
            QStringLiteral("The length of block should be less than number of periods."),
            blockField);
    return core::Outcome::unchanged();
}

void InsertProgramLine(db::Connection& conn, const LineValues& line) {
    conn.execute(
        "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
        "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST) VALUES (?, ?, ?, ?, ?, ?)",
        {line.programId, line.subjectGroupId, line.turnId, line.periods, line.block,
         line.difficulty});
}

// The program and subject group only find the row and are not rewritten. The turn is both found
// and set: moving a line from turn 0 to turn 2 sets 2 where ID_TURNUSA is still 0, so searching by
// the new turn would miss it.
void UpdateProgramLine(db::Connection& conn, const LineValues& line, int oldTurnId) {
    conn.execute(
        "UPDATE PREDMETI_V_PROGRAMU SET STEVILO_UR = ?, ID_TURNUSA = ?, ZAHTEVNOST = ?, "
        "DOLZINA_TERMINA = ? WHERE ID_PROGRAMA = ? AND ID_SKUPINE_PREDMETOV = ? "
        "AND ID_TURNUSA = ?",
        {line.periods, line.turnId, line.difficulty, line.block, line.programId,
         line.subjectGroupId, oldTurnId});
}

// EXISTS is used instead of a join so that a lesson counts once, even when its timetable has
// several validity rows.
int ScheduledLineLessons(db::Connection& conn, int programId, int subjectGroupId) {
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE R.ID_PROGRAMA = ? AND R.ID_SKUPINE_PREDMETOV = ? AND EXISTS "
            "(SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {programId, subjectGroupId})
        .toInt();
}

bool ArrangementUsesLine(db::Connection& conn, int programId, int subjectGroupId) {
    return conn
        .scalar(
            "SELECT EXISTS (SELECT 1 FROM RAZPORED WHERE ID_PROGRAMA = ? "
            "AND ID_SKUPINE_PREDMETOV = ?)",
            {programId, subjectGroupId})
        .toBool();
}

void DeleteProgramLine(db::Connection& conn, int programId, int subjectGroupId, int turnId) {
    // One transaction covers both deletes, so the arrangement rows cannot be lost while their line
    // remains.
    db::Transaction transaction(conn);
    const QVariantList key{programId, subjectGroupId, turnId};
    // Files written before the schema carried this cascade need it spelt out.
    conn.execute(
        "DELETE FROM RAZPORED WHERE ID_PROGRAMA = ? AND ID_SKUPINE_PREDMETOV = ? "
        "AND ID_TURNUSA = ?",
        key);
    conn.execute(
        "DELETE FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ? "
        "AND ID_SKUPINE_PREDMETOV = ? AND ID_TURNUSA = ?",
        key);
    transaction.commit();
}

core::Outcome SaveProgramLine(db::Connection& conn, const LineEdit& edit, bool adding) {
    if (core::Outcome refusal = CheckLine(edit.input); refusal.refused()) return refusal;
    // The text was not blank, but it led to no id. The planner gets the same message as for a
    // blank field, and toInt below never turns a missing id into 0.
    if (!edit.subjectGroupId.isValid())
        return core::Outcome::refused(kLineLabelMissingText, int(LineField::SubjectGroup));
    if (!edit.turnId.isValid())
        return core::Outcome::refused(kLineTurnMissingText, int(LineField::Turn));
    const LineValues line{edit.programId,
                          edit.subjectGroupId.toInt(),
                          edit.turnId.toInt(),
                          int(core::NzNumber(edit.input.periods)),
                          int(core::NzNumber(edit.input.block)),
                          edit.difficulty};
    // A clash is left for the database to detect, for instance when a line is moved to a turn in
    // which the program already has that subject group. Only the duplicate error becomes a
    // refusal; any other is thrown on.
    try {
        if (adding)
            InsertProgramLine(conn, line);
        else
            UpdateProgramLine(conn, line, edit.storedTurnId);
    } catch (const db::DbError& error) {
        if (error.nativeError() != db::kNativeDuplicate) throw;
        return core::Outcome::refused(kLineDuplicateText, int(LineField::SubjectGroup),
                                      edit.input.subjectGroup, edit.input.turn);
    }
    return core::Outcome::saved();
}

// Meant to be called twice: without confirmation it returns a question and deletes nothing, and
// with confirmed set it goes on to the delete.
core::Outcome DeleteLineOfProgram(db::Connection& conn, int programId, int subjectGroupId,
                                  int turnId, const QVariant& label, const QVariant& labelAndName,
                                  bool confirmed) {
    // Tested before the question, so the planner is not asked about a line that cannot go, and
    // again on the confirmed call, so a lesson scheduled in between still stops the delete.
    if (ScheduledLineLessons(conn, programId, subjectGroupId) > 0)
        return core::Outcome::refused(kLineScheduledText, 0, label);
    // The question carries an extra text when arrangement rows use the line, since
    // DeleteProgramLine removes such rows too.
    if (!confirmed) {
        return core::Outcome::ask(
            kConfirmLineDeletionText,
            ArrangementUsesLine(conn, programId, subjectGroupId) ? kLineUsedText : "",
            labelAndName);
    }
    DeleteProgramLine(conn, programId, subjectGroupId, turnId);
    return core::Outcome::saved();
}

}  // namespace dd::arrangements
