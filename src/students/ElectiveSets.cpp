/*
 * Reads, checks, stores and deletes the elective sets of an arrangement, with their turn and their
 * units. Most functions answer one question or run one step and leave the sequence to the caller.
 * Before storing, the fields are checked, the turn label is resolved to an id and a change of turn
 * may raise a question; StoreElectiveSet then writes what it is given. Deletion likewise has a
 * refusal, a question and the deletion itself, which repeats neither test, so the caller has to go
 * through them in that order.
 */
#include "students/ElectiveSets.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::students {

namespace {

// Members (PREDMETI_V_SKUPINI) standing for the set's elective subjects.
const char* const kSetMembers =
    "FROM PREDMETI_V_SKUPINI "
    "INNER JOIN IZBIRNI_PREDMETI ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
    "INNER JOIN RAZPORED ON PREDMETI_V_SKUPINI.ID = RAZPORED.ID_PREDMETI_V_SKUPINI ";

// A short name for the checks below, which treat a text of blanks as empty.
QString trimmed(const QString& text) {
    return text.trimmed();
}

// For queries that return a single number; the callers only compare it with zero.
int count(db::Connection& conn, const QString& sql, const QVariantList& params) {
    return conn.scalar(sql, params).toInt();
}

}  // namespace

void OpenElectiveSets(db::Connection& conn, db::Recordset& rs, int arrangementId) {
    core::OpenRecordset(rs,
                        "SELECT * FROM IZBIRNI_NABORI WHERE ID_RAZ_PREDMETNIKA = ? "
                        "ORDER BY IME COLLATE LOCALE",
                        QVariantList{arrangementId}, &conn);
}

void OpenSetTurns(db::Connection& conn, db::Recordset& rs) {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA FROM TURNUSI ORDER BY OZNAKA COLLATE LOCALE", &conn);
}

QString TurnLabelOf(db::Connection& conn, const QVariant& turnId) {
    // "0" is the label for no turn. It also stands for an id whose row is gone or has no label, so
    // the caller gets a text to show in each case.
    if (turnId.isNull() || turnId.toString().isEmpty()) return QStringLiteral("0");
    const QVariant label = conn.scalar("SELECT OZNAKA FROM TURNUSI WHERE ID = ?", {turnId});
    return label.isNull() ? QStringLiteral("0") : label.toString();
}

std::optional<int> TurnIdOf(db::Connection& conn, const QString& label) {
    // The label has to match a stored one exactly, apart from blanks around it. "0" from
    // TurnLabelOf is therefore no turn here, unless a turn really bears that label.
    const QVariant id = conn.scalar("SELECT ID FROM TURNUSI WHERE OZNAKA = ?", {label.trimmed()});
    if (id.isNull()) return std::nullopt;
    return id.toInt();
}

std::optional<ElectiveSetRefusal> CheckElectiveSet(db::Connection& conn, int arrangementId,
                                                   const ElectiveSetFields& fields,
                                                   const QVariant& setId) {
    using F = ElectiveSetField;
    // The checks run in a fixed order and the first that fails is returned, so an empty name is
    // reported before a used prefix. The tests that need no query come first.
    if (trimmed(fields.name).isEmpty())
        return ElectiveSetRefusal{F::Name, QStringLiteral("Name should not be empty.")};
    if (trimmed(fields.prefix).isEmpty())
        return ElectiveSetRefusal{F::Prefix, QStringLiteral("Prefix cannot be empty.")};
    // The set itself is left out while it is edited; -1 is no set.
    const QVariant self = setId.isValid() && !setId.isNull() ? setId : QVariant(-1);
    // Names and prefixes have to be unique within one arrangement only. A column name cannot be
    // bound, so it is put into the text; it comes from the two literals below, while the typed
    // value is bound.
    const auto used = [&](const char* column, const QString& value) {
        return count(conn,
                     QString("SELECT COUNT(*) FROM IZBIRNI_NABORI WHERE ID_RAZ_PREDMETNIKA = ? "
                             "AND %1 = ? AND ID <> ?")
                         .arg(QLatin1String(column)),
                     {arrangementId, trimmed(value), self}) > 0;
    };
    if (used("IME", fields.name))
        return ElectiveSetRefusal{F::Name, QStringLiteral("This name is already used.")};
    if (used("PREDPONA", fields.prefix))
        return ElectiveSetRefusal{F::Prefix, QStringLiteral("This prefix is already used.")};
    if (!TurnIdOf(conn, fields.turnLabel))
        return ElectiveSetRefusal{F::Turn, QStringLiteral("Choose a turn from the list.")};
    return std::nullopt;
}

std::optional<SetQuestion> TurnChangeQuestion(db::Connection& conn, int arrangementId,
                                              const QVariant& setId, int turnId) {
    // A set that is not stored yet has no row here, and an unchanged turn affects no group;
    // neither needs a question.
    const QVariant stored = conn.scalar("SELECT ID_TURNUSA FROM IZBIRNI_NABORI WHERE ID = ?", {setId});
    if (stored.isNull() || stored.toInt() == turnId) return std::nullopt;
    const int members = count(
        conn,
        "SELECT COUNT(*) FROM PREDMETI_V_SKUPINI "
        "INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
        "WHERE SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA = ? AND PREDMETI_V_SKUPINI.ID_PREDMETA IN "
        "(SELECT ID_PREDMETA FROM IZBIRNI_PREDMETI WHERE ID_IZBIRNEGA_NABORA = ?)",
        {arrangementId, setId});
    // With no member in any subject group of the arrangement the turn can change without asking.
    if (members == 0) return std::nullopt;
    return SetQuestion{QString::fromLatin1(kTextTurnChange), {}, {}};
}

int RemoveSetFromGroups(db::Connection& conn, int arrangementId, const QVariant& setId) {
    // Takes the set's subjects out of the groups of this arrangement only; the groups themselves
    // stay, even if they end up without members. The values are bound in the order of the
    // placeholders, set first, which is the reverse of the parameters. No transaction is opened
    // here.
    return conn.execute(
        "DELETE FROM PREDMETI_V_SKUPINI WHERE ID_IZBIRNEGA_PREDMETA IN "
        "(SELECT ID FROM IZBIRNI_PREDMETI WHERE ID_IZBIRNEGA_NABORA = ?) "
        "AND ID_SKUPINE IN (SELECT ID FROM SKUPINE_PREDMETOV WHERE ID_RAZ_PREDMETNIKA = ?)",
        {setId, arrangementId});
}

void StoreElectiveSet(db::Recordset& rs, int arrangementId, const ElectiveSetFields& fields,
                      int turnId) {
    // Neither a new row is begun nor the cursor moved, so the caller has to have rs on the row to
    // be filled, a new one or the one being edited. The turn comes as an id, which TurnIdOf gives
    // for the label.
    rs.setValue("IME", core::EmptyToNull(fields.name));
    rs.setValue("PREDPONA", core::EmptyToNull(fields.prefix));
    rs.setValue("ID_RAZ_PREDMETNIKA", arrangementId);
    rs.setValue("ID_TURNUSA", turnId);
    rs.update();
}

std::optional<QString> ElectiveSetDeletionRefusal(db::Connection& conn, const QVariant& setId) {
    // A set counts as scheduled when an arranged member of it has a lesson in a timetable with a
    // row in VELJAVNOST_URNIKA. One member may be counted several times, which does no harm
    // because only zero matters.
    const int scheduled = count(conn,
                                QString("SELECT COUNT(*) ") + kSetMembers +
                                    "INNER JOIN TERMINI ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
                                    "INNER JOIN VELJAVNOST_URNIKA "
                                    "ON TERMINI.ID_URNIKA = VELJAVNOST_URNIKA.ID_URNIKA "
                                    "WHERE IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = ?",
                                {setId});
    if (scheduled == 0) return std::nullopt;
    return QStringLiteral("This set is already scheduled.");
}

SetQuestion ElectiveSetDeletionQuestion(db::Connection& conn, const QVariant& setId,
                                        const QString& name) {
    // Without the joins to the timetable this also finds members that are arranged but have no
    // lesson. The second line of the question stays empty when there are none.
    const int arranged =
        count(conn,
              QString("SELECT COUNT(*) ") + kSetMembers +
                  "WHERE IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = ?",
              {setId});
    return {QStringLiteral("Confirm deletion of elective set #."),
            arranged == 0 ? QString()
                          : QStringLiteral("Groups will be deleted from all arrangements and timetables!"),
            name};
}

void DeleteElectiveSet(db::Connection& conn, const QVariant& setId) {
    db::Transaction tx(conn);
    // The groups go first, because they are found through the set's own subjects, which the next
    // statement may take away. One subject of the set is enough: a group that also teaches
    // subjects of other sets is deleted as a whole.
    conn.execute(
        "DELETE FROM PROGRAMI WHERE EXISTS (SELECT SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA "
        "FROM SKUPINE_PREDMETOV "
        "INNER JOIN PREDMETI_V_SKUPINI ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
        "WHERE IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = ? "
        "AND SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA = PROGRAMI.ID)",
        {setId});
    conn.execute("DELETE FROM IZBIRNI_NABORI WHERE ID = ?", {setId});
    core::RemoveStaleElectiveMembers();
    tx.commit();
}

// --- Units of the sets ----------------------------------------------------------------------

void OpenSetUnits(db::Connection& conn, db::Recordset& rs, const QVariant& setId) {
    // A set without an id is looked up as -1 and gives an empty list.
    core::OpenRecordset(rs,
                        "SELECT ODDELKI.ID, ODDELKI.OZNAKA FROM ODDELKI "
                        "INNER JOIN IZBIRNI_NABORI_ODDELKI "
                        "ON ODDELKI.ID = IZBIRNI_NABORI_ODDELKI.ID_ODDELKA "
                        "WHERE IZBIRNI_NABORI_ODDELKI.ID_IZBIRNEGA_NABORA = ? "
                        "ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
                        QVariantList{setId.isNull() ? QVariant(-1) : setId}, &conn);
}

void OpenAllUnits(db::Connection& conn, db::Recordset& rs) {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA FROM ODDELKI ORDER BY OZNAKA COLLATE LOCALE", &conn);
}

void SaveSetUnits(db::Connection& conn, const QVariant& setId, const QList<int>& added,
                  const QList<int>& removed) {
    // One transaction covers both lists, so the units are changed together or not at all. Adding
    // comes first, so a unit named in both lists ends up outside the set. The insert does not look
    // for an existing row; added should hold only units that are not in the set yet.
    db::Transaction tx(conn);
    for (int unit : added)
        conn.execute("INSERT INTO IZBIRNI_NABORI_ODDELKI (ID_IZBIRNEGA_NABORA, ID_ODDELKA) "
                     "VALUES (?, ?)",
                     {setId, unit});
    for (int unit : removed)
        conn.execute("DELETE FROM IZBIRNI_NABORI_ODDELKI WHERE ID_IZBIRNEGA_NABORA = ? "
                     "AND ID_ODDELKA = ?",
                     {setId, unit});
    tx.commit();
}

}  // namespace dd::students
