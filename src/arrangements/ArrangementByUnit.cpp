#include "arrangements/ArrangementByUnit.h"

#include <optional>

#include "arrangements/TeacherArrangement.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

namespace {

// The view's own order, stated again: the sums rely on the members of one subject group
// standing together.
constexpr const char* kUnitRowsOrder =
    " ORDER BY (Q.ID_UCITELJA IS NOT NULL), Q.TipIzbirnosti DESC, Q.SKUPINA COLLATE LOCALE, "
    "Q.OZNAKA COLLATE LOCALE, Q.ID_NADREJENEGA_PREDMETA_V_SKUPINI";

// The records of a subject group given to a unit group in a program and turn.
constexpr const char* kGroupRecords =
    "SELECT ID FROM RAZPORED WHERE ID_PREDMETNIKA = :arr AND ID_SKUPINE_ODDELKOV = :unitGroup "
    "AND ID_SKUPINE_PREDMETOV = :subjectGroup AND ID_PROGRAMA = :program AND ID_TURNUSA = :turn";

QVariantMap groupKeys(const UnitRow& row, int arrangementId) {
    return {{"arr", arrangementId},
            {"unitGroup", row.unitGroupId},
            {"subjectGroup", row.subjectGroupId},
            {"program", row.programId},
            {"turn", row.turnId}};
}

bool isEmpty(const QVariant& value) {
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// A stored label and a typed text are the same when they read the same, case ignored; a
// stored Null equals only an empty text.
bool sameLabel(const QVariant& stored, const QString& typed) {
    const QString s = stored.isNull() ? QString() : stored.toString().trimmed();
    return QString::compare(s, typed.trimmed(), Qt::CaseInsensitive) == 0;
}

// The row's keys as the arrangement page by teacher states a new row.
NewTeacherRow keysOf(const UnitRow& row, int arrangementId) {
    NewTeacherRow keys;
    keys.arrangementId = arrangementId;
    keys.unitGroupId = row.unitGroupId;
    keys.programId = row.programId;
    keys.turnId = row.turnId;
    keys.subjectGroupId = row.subjectGroupId;
    return keys;
}

void deleteGroupLessons(db::Connection& conn, const UnitRow& row, int arrangementId) {
    conn.execute(QString("DELETE FROM TERMINI WHERE ID_RAZPOREDA IN (%1)").arg(kGroupRecords),
                 groupKeys(row, arrangementId));
}

bool arrangementScheduled(db::Connection& conn, int arrangementId) {
    return conn.scalar(
                   "SELECT COUNT(*) FROM URNIKI U JOIN VELJAVNOST_URNIKA V "
                   "ON V.ID_URNIKA = U.ID WHERE U.ID_PREDMETNIKA = ?",
                   {arrangementId})
               .toInt() > 0;
}

core::Outcome refuse(const char* text, UnitRowField field) {
    return core::Outcome::refused(text, int(field));
}

// The ids the record is to take; a refusal when a text names nothing that may be stored.
struct NewIds {
    QVariant teacherId, roomGroupId;
    std::optional<core::Outcome> refusal;
};

NewIds newIds(const UnitRow& row, const UnitRowEdit& edit) {
    NewIds ids;
    const bool noTeacher = edit.teacherText.trimmed().isEmpty();
    const bool noRoom = edit.roomText.trimmed().isEmpty();
    if (noTeacher && !noRoom) {
        ids.refusal = refuse(kTeacherForRoomText, UnitRowField::Room);
        return ids;
    }
    if (sameLabel(row.teacherLabel, edit.teacherText))
        ids.teacherId = edit.StoredTeacherId;
    else if (!noTeacher)
        ids.teacherId = edit.teacherId;
    if (!noTeacher && ids.teacherId.isNull()) {
        ids.refusal = refuse(kChooseTeacherText, UnitRowField::Teacher);
        return ids;
    }
    if (noRoom) return ids;
    ids.roomGroupId =
        sameLabel(row.roomLabel, edit.roomText) ? edit.StoredRoomGroupId : edit.roomGroupId;
    if (ids.roomGroupId.isNull()) ids.refusal = refuse(kChooseRoomText, UnitRowField::Room);
    return ids;
}

// The first teacher of a row. A member of a subject group takes the group's lessons out of
// every timetable (after a question), and is refused while they lie in a scheduled one.
core::Outcome insertRecord(db::Connection& conn, const UnitRow& row, const NewIds& ids,
                           int arrangementId, bool confirmed) {
    bool deleteLessons = false;
    if (row.inGroup()) {
        if (ScheduledRowsLikeNew(conn, keysOf(row, arrangementId)) > 0)
            return refuse(kScheduledChangeText, UnitRowField::None);
        if (LessonsLikeNew(conn, keysOf(row, arrangementId)) > 0) {
            if (!confirmed) return core::Outcome::ask(kConfirmChangeText, kGroupLessonsGoText);
            deleteLessons = true;
        }
    }
    db::Transaction transaction(conn);
    if (deleteLessons) deleteGroupLessons(conn, row, arrangementId);
    conn.execute(
        "INSERT INTO RAZPORED (ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
        "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, ID_TURNUSA, "
        "ID_PREDMETI_V_SKUPINI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {arrangementId, row.unitGroupId, row.programId, row.subjectGroupId, row.subjectId,
         ids.teacherId, ids.roomGroupId, row.turnId, row.memberId});
    transaction.commit();
    return core::Outcome::saved();
}

// Another teacher or room group. A new teacher of a record with lessons takes the lessons of
// the group's records (after a question) and is refused while the arrangement has a scheduled
// timetable; a new room group alone leaves the lessons as they are.
core::Outcome updateRecord(db::Connection& conn, const UnitRow& row, const UnitRowEdit& edit,
                           const NewIds& ids, int arrangementId, bool confirmed) {
    bool deleteLessons = false;
    if (ids.teacherId.toString() != edit.StoredTeacherId.toString() &&
        LessonsOfRow(conn, row.id) > 0) {
        if (arrangementScheduled(conn, arrangementId))
            return refuse(kScheduledChangeText, UnitRowField::None);
        if (!confirmed) return core::Outcome::ask(kConfirmChangeText, kRowLessonsGoText);
        deleteLessons = true;
    }
    db::Transaction transaction(conn);
    if (deleteLessons) deleteGroupLessons(conn, row, arrangementId);
    conn.execute("UPDATE RAZPORED SET ID_UCITELJA = ?, ID_SKUPINE_PROSTOROV = ? WHERE ID = ?",
                 {ids.teacherId, ids.roomGroupId, row.id});
    transaction.commit();
    return core::Outcome::saved();
}

}  // namespace

// --- Lists ------------------------------------------------------------------------------------

void OpenUnitList(db::Recordset& rs, db::Connection& conn, int arrangementId) {
    core::OpenRecordset(rs,
                        "SELECT O.ID AS Id, O.OZNAKA, O.IME, U.OZNAKA AS RAZREDNIK "
                        "FROM ODDELKI O JOIN ODDELKI_V_PREDMETNIKU P ON P.ID_ODDELKA = O.ID "
                        "LEFT JOIN UCITELJI U ON U.ID = P.ID_RAZREDNIKA "
                        "WHERE P.ID_PREDMETNIKA = ? ORDER BY O.OZNAKA COLLATE LOCALE",
                        QVariantList{arrangementId}, &conn);
}

void OpenUnitRows(db::Recordset& rs, db::Connection& conn, const QVariant& unitId,
                  int arrangementId, int UnitTurnFilter) {
    core::OpenRecordset(
        rs,
        QString("SELECT Q.*, iif(Q.OZNAKA_UCITELJA IS NULL, '*', '') AS Dod, "
                "iif(Q.TipIzbirnosti = 'I', '  S' || "
                "iif(Q.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL, '', '+'), '') AS TipI "
                "FROM QIzberePredmeteRazporeda AS Q "
                "WHERE Q.ID_ODDELKA = :unit AND Q.ID_PREDMETNIKA = :arr "
                "AND (:turn <= 0 OR Q.ID_TURNUSA = :turn OR Q.ID_TURNUSA = 0)%1")
            .arg(kUnitRowsOrder),
        QVariantMap{{"unit", unitId.isNull() ? QVariant(-1) : unitId},
                    {"arr", arrangementId},
                    {"turn", UnitTurnFilter}},
        &conn);
}

void OpenAllTurns(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT * FROM TURNUSI ORDER BY OZNAKA COLLATE LOCALE", &conn);
}

bool UnitRow::hasTeacher() const {
    return !isEmpty(teacherId);
}

UnitRow ReadUnitRow(const db::Recordset& rs) {
    UnitRow row;
    if (!rs.isOpen() || !rs.hasCurrentRow()) return row;
    row.groupLabel = rs.value("SKUPINA").toString();
    row.subjectLabel = rs.value("OZNAKA").toString();
    row.teacherLabel = rs.value("OZNAKA_UCITELJA");
    row.roomLabel = rs.value("PROSTOR");
    row.id = rs.value("ID");
    row.teacherId = rs.value("ID_UCITELJA");
    row.roomGroupId = rs.value("ID_SKUPINE_PROSTOROV");
    row.unitGroupId = rs.value("ID_SKUPAJZ");
    row.programId = rs.value("ID_PROGRAMA");
    row.subjectGroupId = rs.value("ID_SKUPINE_PREDMETOV");
    row.subjectId = rs.value("ID_PREDMETA");
    row.memberId = rs.value("ID_PREDMETI_V_SKUPINI");
    row.turnId = rs.value("ID_TURNUSA");
    return row;
}

void OpenTeacherChoices(db::Recordset& rs, db::Connection& conn, const UnitRow& row,
                        int arrangementId) {
    const QVariant ownTeacher = row.inGroup() && row.hasTeacher() ? row.teacherId : QVariant();
    core::OpenRecordset(
        rs,
        QString("SELECT DISTINCT U.ID, U.OZNAKA, %1 AS UCITELJ, U.IME, U.VMESNOIME, U.PRIIMEK "
                "FROM UCITELJI U JOIN UCITELJ_PREDMET P ON P.ID_UCITELJA = U.ID "
                "WHERE (P.ID_PREDMETA = :subject AND NOT EXISTS (SELECT 1 FROM RAZPORED R "
                "WHERE R.ID_PREDMETNIKA = :arr AND R.ID_SKUPINE_ODDELKOV = :unitGroup "
                "AND R.ID_SKUPINE_PREDMETOV = :subjectGroup AND R.ID_TURNUSA = :turn "
                "AND R.ID_UCITELJA = U.ID)) OR U.ID = :own ORDER BY U.OZNAKA COLLATE LOCALE")
            .arg(core::TeacherNameFirstLastSql("U")),
        QVariantMap{{"subject", row.subjectId},
                    {"arr", arrangementId},
                    {"unitGroup", row.unitGroupId},
                    {"subjectGroup", row.subjectGroupId},
                    {"turn", row.turnId},
                    {"own", ownTeacher}},
        &conn);
}

QVariant RoomGroupIdByLabel(db::Connection& conn, const QString& label) {
    return conn.scalar("SELECT ID FROM SKUPINE_PROSTOROV WHERE OZNAKA = ? ORDER BY ID",
                       {label.trimmed()});
}

UnitPeriodSums SumUnitPeriods(const db::Recordset& rs) {
    UnitPeriodSums sums;
    if (!core::HasRecords(rs)) return sums;
    const int group = rs.fieldIndex("SKUPINA");
    const int periods = rs.fieldIndex("ST_UR");
    const int teacher = rs.fieldIndex("ID_UCITELJA");
    // A run of one group's rows shares the group's periods, so it counts once; the rows with a
    // teacher and those without stand apart in the query's order and count once in each sum.
    QString previous = QStringLiteral("xy_xgahtzio");  // no group label
    bool previousArranged = false;
    for (int position = 1; position <= rs.recordCount(); ++position) {
        const QString label = rs.valueAt(position, group).toString();
        const bool arranged = !isEmpty(rs.valueAt(position, teacher));
        if (label.isEmpty() || label != previous || arranged != previousArranged) {
            const int n = int(core::NzNumber(rs.valueAt(position, periods)));
            (arranged ? sums.arranged : sums.unarranged) += n;
        }
        previous = label;
        previousArranged = arranged;
    }
    return sums;
}

// --- Save and delete --------------------------------------------------------------------------

core::Outcome SaveUnitRow(db::Connection& conn, const UnitRow& row, const UnitRowEdit& edit,
                          int arrangementId, bool confirmed) {
    if (sameLabel(row.roomLabel, edit.roomText) && sameLabel(row.teacherLabel, edit.teacherText))
        return core::Outcome::unchanged();
    const NewIds ids = newIds(row, edit);
    if (ids.refusal) return *ids.refusal;
    const bool noTeacher = edit.teacherText.trimmed().isEmpty();
    if (!row.hasTeacher()) {
        if (noTeacher) return core::Outcome::unchanged();
        return insertRecord(conn, row, ids, arrangementId, confirmed);
    }
    // Emptied teacher and room group: the record goes at once, its lessons by the cascade.
    if (noTeacher) {
        DeleteArrangementRow(conn, row.id);
        return core::Outcome::saved();
    }
    return updateRecord(conn, row, edit, ids, arrangementId, confirmed);
}

core::Outcome DeleteUnitRow(db::Connection& conn, const UnitRow& row, bool confirmed) {
    if (isEmpty(row.id)) return core::Outcome::unchanged();
    if (ScheduledLessonsOfRow(conn, row.id) != 0)
        return core::Outcome::refused(kSubjectScheduledText, 0, row.subjectLabel);
    if (!confirmed) {
        return core::Outcome::ask(kConfirmDeletionText,
                                  LessonsOfRow(conn, row.id) > 0 ? kSubjectLessonsGoText : "");
    }
    DeleteArrangementRow(conn, row.id);
    return core::Outcome::saved();
}

}  // namespace dd::arrangements
