/*
 * Backs the editing of one teacher's rows in an arrangement: it lists what the teacher already
 * has, offers the subjects and unit groups that are still open, and adds or deletes rows. The two
 * entry lists share one openness condition, while the checks and the store share one query for the
 * rows a new row would join. Saving and deleting go through the same steps: refuse when a
 * timetable with a validity holds lessons, ask unless the caller passes confirmed, then write. The
 * functions keep no state, so the caller repeats the call with confirmed set once the planner
 * agrees.
 */
#include "arrangements/TeacherArrangement.h"

#include "arrangements/ListLookUp.h"
#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

// An entry that was chosen passes at once. Otherwise the field only selects the warning: anything
// other than kTeacherRowUnitField is reported as a missing subject, and the field goes back with
// the refusal.
core::Outcome CheckTeacherRowEntry(int field, bool chosen) {
    if (chosen) return core::Outcome::unchanged();
    return core::Outcome::refused(field == kTeacherRowUnitField
                                      ? QStringLiteral("Unit should not be empty.")
                                      : QStringLiteral("Subject should not be empty."),
                                  field);
}

namespace {

// The turn filter over a turn column: every turn for 0, else that turn and turn 0.
QString turnCondition(const QString& column) {
    // Filter 3 keeps turns 3 and 0 and drops turn 2; filter 0 makes the first test true for every
    // row. The blanks at both ends let callers put the condition between their WHERE text and the
    // next clause, and each of them must bind :turn.
    return QStringLiteral(" AND (:turn = 0 OR %1 IN (:turn, 0)) ").arg(column);
}

// No arrangement row of the arrangement holds the link's unit group, program, turn and
// subject group for the member, nor with this teacher.
const char* const kStillOpen =
    " AND NOT EXISTS (SELECT 1 FROM RAZPORED R WHERE R.ID_PREDMETNIKA = :arrangement "
    "AND R.ID_SKUPINE_ODDELKOV = PS.ID_SKUPINE_ODDELKOV AND R.ID_PROGRAMA = PS.ID_PROGRAMA "
    "AND R.ID_TURNUSA = PVP.ID_TURNUSA AND R.ID_SKUPINE_PREDMETOV = PVP.ID_SKUPINE_PREDMETOV "
    "AND R.ID_PREDMETI_V_SKUPINI = %1) "
    "AND NOT EXISTS (SELECT 1 FROM RAZPORED R WHERE R.ID_PREDMETNIKA = :arrangement "
    "AND R.ID_SKUPINE_ODDELKOV = PS.ID_SKUPINE_ODDELKOV AND R.ID_PROGRAMA = PS.ID_PROGRAMA "
    "AND R.ID_TURNUSA = PVP.ID_TURNUSA AND R.ID_SKUPINE_PREDMETOV = PVP.ID_SKUPINE_PREDMETOV "
    "AND R.ID_UCITELJA = :teacher) ";

// The arrangement rows with a new row's unit group, program, subject group and turn.
const char* const kRowsLikeNew =
    "SELECT R.ID FROM RAZPORED R WHERE R.ID_PREDMETNIKA = :arrangement "
    "AND R.ID_SKUPINE_ODDELKOV = :unitGroup AND R.ID_PROGRAMA = :program "
    "AND R.ID_SKUPINE_PREDMETOV = :subjectGroup AND R.ID_TURNUSA = :turn";

// Values for the placeholders of kRowsLikeNew; the names must match those in the query. Teacher
// and member are left out of the keys, so rows of other teachers and of other subjects in the
// group count as rows like the new one.
QVariantMap keysLikeNew(const NewTeacherRow& row) {
    return {{"arrangement", row.arrangementId},
            {"unitGroup", row.unitGroupId},
            {"program", row.programId},
            {"subjectGroup", row.subjectGroupId},
            {"turn", row.turnId}};
}

}  // namespace

// TeacherRowsCaption reads ID from the current row of this list, so that column has to stay in the
// query.
void OpenTeacherList(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(
        rs,
        "SELECT IME, VMESNOIME, PRIIMEK, ID, OZNAKA FROM UCITELJI ORDER BY OZNAKA COLLATE LOCALE",
        &conn);
}

void OpenTeacherRows(db::Recordset& rs, db::Connection& conn, int arrangementId,
                     const QVariant& teacherId, int turnFilter) {
    // A row's line is found by program, subject group and turn together, since periods and block
    // length belong to the line; 4 periods in blocks of 2 show as "4/2" in OBOJE. The inner joins
    // drop a row without a matching line, whereas the left join keeps one without a room group.
    // SKUPINA is blank when the group is labelled like its subject, and R.ID settles the order
    // among equal labels.
    core::OpenRecordset(
        rs,
        "SELECT R.*, R.ID AS ID_RAZPOREDA, SO.OZNAKA AS ODDELEK, P.OZNAKA AS PREDMET, "
        "CASE WHEN SP.OZNAKA = P.OZNAKA THEN '' ELSE SP.OZNAKA END AS SKUPINA, "
        "SR.OZNAKA AS PROSTOR, PVP.ZAHTEVNOST AS ZAHTEVNOST, PVP.STEVILO_UR AS ST_UR, "
        "PVP.DOLZINA_TERMINA AS DOLZINA_TERMINA, "
        "CAST(PVP.STEVILO_UR AS TEXT) || '/' || CAST(PVP.DOLZINA_TERMINA AS TEXT) AS OBOJE, "
        "T.OZNAKA AS TURNUS "
        "FROM RAZPORED R "
        "JOIN PREDMETI_V_PROGRAMU PVP ON PVP.ID_PROGRAMA = R.ID_PROGRAMA "
        "AND PVP.ID_SKUPINE_PREDMETOV = R.ID_SKUPINE_PREDMETOV AND PVP.ID_TURNUSA = R.ID_TURNUSA "
        "JOIN TURNUSI T ON T.ID = R.ID_TURNUSA "
        "JOIN SKUPINE_ODDELKOV SO ON SO.ID = R.ID_SKUPINE_ODDELKOV "
        "JOIN PREDMETI P ON P.ID = R.ID_PREDMETA "
        "JOIN SKUPINE_PREDMETOV SP ON SP.ID = R.ID_SKUPINE_PREDMETOV "
        "LEFT JOIN SKUPINE_PROSTOROV SR ON SR.ID = R.ID_SKUPINE_PROSTOROV "
        "WHERE R.ID_UCITELJA = :teacher AND R.ID_PREDMETNIKA = :arrangement" +
            turnCondition("T.ID") +
            "ORDER BY SO.OZNAKA COLLATE LOCALE, P.OZNAKA COLLATE LOCALE, R.ID",
        QVariantMap{{"teacher", teacherId}, {"arrangement", arrangementId}, {"turn", turnFilter}},
        &conn);
}

void OpenTurnList(db::Recordset& rs, db::Connection& conn, int arrangementId) {
    // Lines are multiplied by the program's unit group links: three lines of one turn with two
    // links give six joined rows, which DISTINCT reduces to one entry.
    core::OpenRecordset(rs,
                        "SELECT DISTINCT T.ID, T.OZNAKA, PS.ID_PREDMETNIKA "
                        "FROM PREDMETI_V_PROGRAMU PVP "
                        "JOIN PROGRAM_SKUPINE PS ON PS.ID_PROGRAMA = PVP.ID_PROGRAMA "
                        "JOIN TURNUSI T ON T.ID = PVP.ID_TURNUSA "
                        "WHERE PS.ID_PREDMETNIKA = ? ORDER BY T.OZNAKA COLLATE LOCALE",
                        QVariantList{arrangementId}, &conn);
}

void OpenSubjectEntries(db::Recordset& rs, db::Connection& conn, int arrangementId,
                        const QVariant& teacherId, int turnFilter) {
    // Openness is tested for each combination of line and unit group, so a subject stays listed
    // while at least one is open. With two unit groups and one of them taken, it still appears,
    // and DISTINCT keeps it to one entry however many are open.
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT PVS.ID AS IDPreVSku, SP.ID AS IDskupine, P.ID AS IDpredmeta, "
        "CASE WHEN SP.OZNAKA = P.OZNAKA THEN NULL ELSE SP.OZNAKA END AS OZNAKA, "
        "P.OZNAKA AS PRED "
        "FROM UCITELJ_PREDMET UP "
        "JOIN PREDMETI P ON P.ID = UP.ID_PREDMETA "
        "JOIN PREDMETI_V_SKUPINI PVS ON PVS.ID_PREDMETA = P.ID "
        "JOIN SKUPINE_PREDMETOV SP ON SP.ID = PVS.ID_SKUPINE "
        "JOIN PREDMETI_V_PROGRAMU PVP ON PVP.ID_SKUPINE_PREDMETOV = SP.ID "
        "JOIN TURNUSI T ON T.ID = PVP.ID_TURNUSA "
        "JOIN PROGRAM_SKUPINE PS ON PS.ID_PROGRAMA = PVP.ID_PROGRAMA "
        "AND PS.ID_PREDMETNIKA = :arrangement "
        "WHERE UP.ID_UCITELJA = :teacher" +
            turnCondition("T.ID") + QString(kStillOpen).arg("PVS.ID") +
            "ORDER BY OZNAKA COLLATE LOCALE, PRED COLLATE LOCALE",
        QVariantMap{{"teacher", teacherId}, {"arrangement", arrangementId}, {"turn", turnFilter}},
        &conn);
}

void OpenUnitGroupEntries(db::Recordset& rs, db::Connection& conn, int arrangementId,
                          const QVariant& teacherId, const QVariant& subjectGroupId,
                          const QVariant& memberId, int turnFilter) {
    // Here the member is fixed, so the openness condition receives the :member placeholder instead
    // of a column. A unit group comes once for each turn still open, which is why the turn is
    // selected along with it: a new row needs both.
    core::OpenRecordset(
        rs,
        "SELECT SO.*, PVP.ID_TURNUSA AS ID_TURNUSA, T.OZNAKA AS TUR, PS.ID_PROGRAMA AS ID_PROGRAMA "
        "FROM PROGRAM_SKUPINE PS "
        "JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV "
        "JOIN PREDMETI_V_PROGRAMU PVP ON PVP.ID_PROGRAMA = PS.ID_PROGRAMA "
        "AND PVP.ID_SKUPINE_PREDMETOV = :subjectGroup "
        "JOIN TURNUSI T ON T.ID = PVP.ID_TURNUSA "
        "WHERE PS.ID_PREDMETNIKA = :arrangement" +
            turnCondition("T.ID") + QString(kStillOpen).arg(":member") +
            "ORDER BY SO.OZNAKA COLLATE LOCALE, PVP.ID_TURNUSA",
        QVariantMap{{"teacher", teacherId},
                    {"arrangement", arrangementId},
                    {"subjectGroup", subjectGroupId},
                    {"member", memberId},
                    {"turn", turnFilter}},
        &conn);
}

QString TeacherRowsCaption(db::Connection& conn, const db::Recordset& teacherList,
                           int arrangementId) {
    // Without an open list and a current row there is no teacher to name, so the caption is empty.
    if (!teacherList.isOpen() || !teacherList.hasCurrentRow()) return {};
    QString caption = core::TeacherCodeAndName(teacherList);
    // Looks for a unit of this arrangement that has the teacher as ID_RAZREDNIKA; with several,
    // the first by label is taken so that the caption stays the same between calls.
    const QString unit = conn.scalar(
                                 "SELECT O.OZNAKA FROM ODDELKI_V_PREDMETNIKU OVP "
                                 "JOIN ODDELKI O ON O.ID = OVP.ID_ODDELKA "
                                 "WHERE OVP.ID_RAZREDNIKA = ? AND OVP.ID_PREDMETNIKA = ? "
                                 "ORDER BY O.OZNAKA COLLATE LOCALE LIMIT 1",
                                 {teacherList.value("ID"), arrangementId})
                             .toString();
    // No such unit gives an empty string and leaves the name alone; unit 3a adds "  ( 3a )".
    if (!unit.isEmpty()) caption += "  ( " + unit + " )";
    return caption;
}

// Expects the rows of OpenTeacherRows, whose ST_UR is the number of periods of the line.
int SumTeacherPeriods(const db::Recordset& rows) {
    return columnTotal(rows, QStringLiteral("ST_UR"));
}

int ScheduledRowsLikeNew(db::Connection& conn, const NewTeacherRow& row) {
    // Counts arrangement rows, not lessons: a row with three lessons in timetables that have a
    // validity counts once.
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (") + kRowsLikeNew +
                    ") X WHERE EXISTS (SELECT 1 FROM TERMINI TE JOIN VELJAVNOST_URNIKA V "
                    "ON V.ID_URNIKA = TE.ID_URNIKA WHERE TE.ID_RAZPOREDA = X.ID)",
                keysLikeNew(row))
        .toInt();
}

// Counts lessons in any timetable, with or without a validity; these are the ones
// StoreNewTeacherRow deletes.
int LessonsLikeNew(db::Connection& conn, const NewTeacherRow& row) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM TERMINI WHERE ID_RAZPOREDA IN (") +
                    kRowsLikeNew + ")",
                keysLikeNew(row))
        .toInt();
}

// Deletion and insertion share one transaction, so the lessons are not lost when the insert fails,
// for example on a duplicate. Callers check for scheduled rows first, as nothing is tested here.
int StoreNewTeacherRow(db::Connection& conn, const NewTeacherRow& row) {
    db::Transaction transaction(conn);
    // Only lessons go; the matching arrangement rows stay, including those of other teachers.
    conn.execute(QStringLiteral("DELETE FROM TERMINI WHERE ID_RAZPOREDA IN (") + kRowsLikeNew + ")",
                 keysLikeNew(row));
    conn.execute(
        "INSERT INTO RAZPORED (ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_PROGRAMA, ID_PREDMETNIKA, "
        "ID_UCITELJA, ID_SKUPINE_ODDELKOV, ID_PREDMETI_V_SKUPINI, ID_SKUPINE_PROSTOROV, "
        "ID_TURNUSA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {row.subjectGroupId, row.subjectId, row.programId, row.arrangementId, row.teacherId,
         row.unitGroupId, row.memberId, row.roomGroupId, row.turnId});
    // Read directly after the insert, before another insert on this connection could replace the
    // value.
    const int id = int(conn.lastInsertRowId());
    transaction.commit();
    return id;
}

int ScheduledLessonsOfRow(db::Connection& conn, const QVariant& rowId) {
    // EXISTS instead of a join keeps a lesson from being counted twice when its timetable has two
    // validity rows.
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI TE WHERE TE.ID_RAZPOREDA = ? AND EXISTS "
            "(SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = TE.ID_URNIKA)",
            {rowId})
        .toInt();
}

int LessonsOfRow(db::Connection& conn, const QVariant& rowId) {
    return conn.scalar("SELECT COUNT(*) FROM TERMINI WHERE ID_RAZPOREDA = ?", {rowId}).toInt();
}

void DeleteArrangementRow(db::Connection& conn, const QVariant& rowId) {
    db::Transaction transaction(conn);
    conn.execute("DELETE FROM RAZPORED WHERE ID = ?", {rowId});
    transaction.commit();
}

core::Outcome SaveNewTeacherRow(db::Connection& conn, const NewTeacherRow& row, bool confirmed) {
    // Tested before the question and regardless of confirmed, so the planner's agreement cannot
    // override a scheduled timetable.
    if (ScheduledRowsLikeNew(conn, row) > 0) return core::Outcome::refused(kScheduledChangeText);
    // The question comes up only when lessons would be lost; otherwise the row is stored without
    // asking.
    if (!confirmed && LessonsLikeNew(conn, row) > 0)
        return core::Outcome::ask(kConfirmChangeText, kGroupLessonsGoText);
    try {
        return core::Outcome::saved(StoreNewTeacherRow(conn, row));
    } catch (const db::DbError& error) {
        // Only a duplicate becomes a refusal, pointing at the subject field; other database errors
        // travel on to the caller.
        if (error.nativeError() != db::kNativeDuplicate) throw;
        return core::Outcome::refused(kDuplicateTeacherRowText, kTeacherRowSubjectField);
    }
}

core::Outcome DeleteTeacherRow(db::Connection& conn, const QVariant& rowId,
                               const QString& subjectLabel, bool confirmed) {
    // As when saving, the scheduled test precedes the question and holds even for a confirmed
    // call.
    if (ScheduledLessonsOfRow(conn, rowId) > 0)
        return core::Outcome::refused(kSubjectScheduledText, 0, subjectLabel);
    // Unlike saving, deletion is asked about even when the row has no lessons; their presence only
    // adds the second text.
    if (!confirmed) {
        return core::Outcome::ask(kConfirmDeletionText, LessonsOfRow(conn, rowId) > 0
                                                            ? kTeacherRowLessonsGoText
                                                            : QString());
    }
    DeleteArrangementRow(conn, rowId);
    return core::Outcome::saved();
}

}  // namespace dd::arrangements
