/*
 * Lists the subjects of an elective set, checks the typed numbers of a row and writes or deletes
 * the row in IZBIRNI_PREDMETI. Nothing is kept in memory between calls: each function works on the
 * connection and ids it gets. SaveSetSubject repeats none of the checks, so CheckSetSubject has to
 * pass first with the same fields. Both convert the typed texts through number(), so the values
 * compared are the values stored.
 */
#include "students/SetSubjects.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::students {

namespace {

// Turns a missing set id into -1, which matches no row as long as ids are not negative. The set's
// own list is then empty, while the list of free subjects offers every subject.
QVariant setOrNone(const QVariant& setId) {
    return setId.isValid() && !setId.isNull() ? setId : QVariant(-1);
}

// Empty, non-numeric and overflowing texts all give 0: " 3 " becomes 3, "2.5" and "3a" become 0.
// The checks for at least 1 rely on this to refuse such texts.
int number(const QString& text) {
    return text.trimmed().toInt();
}

}  // namespace

// ID is the row of IZBIRNI_PREDMETI, the rowId for saving and deleting; the subject's own id is
// ID_PREDMETA.
void OpenSetSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& setId) {
    core::OpenRecordset(
        rs,
        "SELECT IZBIRNI_PREDMETI.ID, IZBIRNI_PREDMETI.ID_PREDMETA, "
        "IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA, IZBIRNI_PREDMETI.NORMATIV_MAX, "
        "IZBIRNI_PREDMETI.NORMATIV_MIN, IZBIRNI_PREDMETI.STEVILO_UCITELJEV, "
        "IZBIRNI_PREDMETI.STEVILO_UR, PREDMETI.TIP, PREDMETI.OZNAKA, PREDMETI.IME "
        "FROM PREDMETI INNER JOIN IZBIRNI_PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA "
        "WHERE IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = ? ORDER BY PREDMETI.OZNAKA COLLATE LOCALE",
        QVariantList{setOrNone(setId)}, &conn);
}

void OpenFreeSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& setId) {
    core::OpenRecordset(rs,
                        "SELECT ID, OZNAKA, IME AS Ime, TIP AS Tip FROM PREDMETI WHERE ID NOT IN "
                        "(SELECT ID_PREDMETA FROM IZBIRNI_PREDMETI WHERE ID_IZBIRNEGA_NABORA = ?) "
                        "ORDER BY OZNAKA COLLATE LOCALE",
                        QVariantList{setOrNone(setId)}, &conn);
}

// Counts rows with a teacher id, so a subject nobody teaches gives 0.
int TeachersOfSubject(db::Connection& conn, const QVariant& subjectId) {
    return conn.scalar("SELECT COUNT(ID_UCITELJA) FROM UCITELJ_PREDMET WHERE ID_PREDMETA = ?",
                       {subjectId})
        .toInt();
}

std::optional<QString> CheckSetSubjectPeriods(const QString& periods) {
    if (number(periods) >= 1) return std::nullopt;
    return QString::fromLatin1(kTextNoPeriods);
}

std::optional<QString> CheckSetSubjectTeachers(const QString& teachers) {
    if (number(teachers) >= 1) return std::nullopt;
    return QString::fromLatin1(kTextNoTeachers);
}

// Stops at the first failing check, so one refusal comes back at a time and the order here decides
// which field it names.
core::Outcome CheckSetSubject(db::Connection& conn, const QVariant& setId,
                              const SetSubjectFields& fields, bool adding,
                              const QVariant& subjectId, const QString& subjectLabel) {
    using F = SetSubjectField;
    const auto refused = [](F field, const QString& text, const QVariant& argument = {}) {
        return core::Outcome::refused(text, int(field), argument);
    };
    if (auto text = CheckSetSubjectTeachers(fields.teachers)) return refused(F::Teachers, *text);
    if (auto text = CheckSetSubjectPeriods(fields.periods)) return refused(F::Periods, *text);
    // The norms are tested as text because number() would turn an empty one into 0, which the
    // comparison below could accept.
    if (fields.normMax.trimmed().isEmpty())
        return refused(F::NormMax, QStringLiteral("Max. num. of students cannot be empty."));
    if (fields.normMin.trimmed().isEmpty())
        return refused(F::NormMin, QStringLiteral("Min. num. of students cannot be empty."));
    // Equal norms pass: 12 and 12 is accepted, a minimum of 13 with a maximum of 12 is refused.
    if (number(fields.normMin) > number(fields.normMax))
        return refused(F::NormMin,
                       QStringLiteral("Min. num. of students cannot be above the maximum."));
    // An existing row keeps its subject when saved, so the choice and duplicate checks concern new
    // rows only.
    if (!adding) return core::Outcome::unchanged();
    if (!subjectId.isValid() || subjectId.isNull())
        return refused(F::Subject, QStringLiteral("Choose a subject from the list."));
    const int inSet = conn.scalar("SELECT COUNT(*) FROM IZBIRNI_PREDMETI WHERE "
                                  "ID_IZBIRNEGA_NABORA = ? AND ID_PREDMETA = ?",
                                  {setOrNone(setId), subjectId})
                          .toInt();
    if (inSet > 0)
        return refused(F::Subject, QStringLiteral("Subject # is already in the set."),
                       subjectLabel);
    return core::Outcome::unchanged();
}

QVariant SaveSetSubject(db::Connection& conn, const QVariant& setId, const QVariant& rowId,
                        const QVariant& subjectId, const SetSubjectFields& fields) {
    // The order must match the column lists of both statements below: maximum, periods, minimum,
    // teachers. A change in one place alone would store numbers in the wrong columns.
    const QVariantList numbers{number(fields.normMax), number(fields.periods),
                               number(fields.normMin), number(fields.teachers)};
    db::Transaction tx(conn);
    if (!rowId.isValid() || rowId.isNull()) {
        conn.execute("INSERT INTO IZBIRNI_PREDMETI (ID_IZBIRNEGA_NABORA, ID_PREDMETA, "
                     "NORMATIV_MAX, STEVILO_UR, NORMATIV_MIN, STEVILO_UCITELJEV) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     QVariantList{setId, subjectId} + numbers);
        tx.commit();
        return subjectId;
    }
    // The subject is not among the columns written, so subjectId has no effect here; the set id
    // is, so a different setId moves the row to that set.
    conn.execute("UPDATE IZBIRNI_PREDMETI SET ID_IZBIRNEGA_NABORA = ?, NORMATIV_MAX = ?, "
                 "STEVILO_UR = ?, NORMATIV_MIN = ?, STEVILO_UCITELJEV = ? WHERE ID = ?",
                 QVariantList{setId} + numbers + QVariantList{rowId});
    tx.commit();
    return conn.scalar("SELECT ID_PREDMETA FROM IZBIRNI_PREDMETI WHERE ID = ?", {rowId});
}

void DeleteSetSubject(db::Connection& conn, const QVariant& rowId) {
    db::Transaction tx(conn);
    conn.execute("DELETE FROM IZBIRNI_PREDMETI WHERE ID = ?", {rowId});
    // Comes after the DELETE because members lose their elective subject only once the row is
    // gone.
    core::RemoveStaleElectiveMembers();
    tx.commit();
}

}  // namespace dd::students
