/*
 * Reads the absences of teachers, rooms or units on one day as a grid of periods, and writes
 * changes to them. ReadAbsenceGrid folds the joined rows of an object into one line that combines
 * its lessons with its absent periods. A change covers a range of periods for several objects and
 * can void substitutions already entered; ChangeVoidsSubstitutions tells whether it does, and the
 * confirmation functions supply the texts for asking. ApplyAbsenceChange then writes the absences
 * and, if wanted, deletes the voided substitutions in one transaction. The kind of object selects
 * tables, SQL and texts throughout.
 */
#include "substitutions/AbsenceRegister.h"

#include <QVariantMap>

#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/PersonNames.h"
#include "core/SavedQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/Reader.h"
#include "substitutions/DayContext.h"

namespace dd::substitutions {

namespace {

struct KindTables {
    const char* absenceTable;  // ODSOTNOSTI_...
    const char* objectColumn;  // ID_UCITELJA ...
};

// Units leave the switch and are served by the last return, so a value outside the enum also gets
// a result. The other switches over a kind below follow the same pattern.
KindTables TablesOf(AbsenceKind kind) {
    switch (kind) {
        case AbsenceKind::Teachers:
            return {"ODSOTNOSTI_UCITELJEV", "ID_UCITELJA"};
        case AbsenceKind::Rooms:
            return {"ODSOTNOSTI_PROSTOROV", "ID_PROSTORA"};
        case AbsenceKind::Units:
            break;
    }
    return {"ODSOTNOSTI_ODDELKOV", "ID_ODDELKA"};
}

// ReadAbsenceGrid reads the columns by position: ID, name, lesson period, first and last absent
// period. It also needs the rows of one object next to each other, which is why the ID is sorted
// on after the name. The left joins keep objects that have no lesson or no absence, with nulls in
// those columns.
QString GridSql(AbsenceKind kind) {
    switch (kind) {
        case AbsenceKind::Teachers:
            // Two teachers of one name are told apart by their labels.
            return "SELECT UCITELJI.ID, Names.ShownName AS OBJEKT, QTerminiPU.URA, "
                   "OdsotnostiUciteljev.OD_URE, OdsotnostiUciteljev.DO_URE FROM ((UCITELJI" +
                   core::ShownNamesJoin(QStringLiteral("UCITELJI")) +
                   ") LEFT JOIN OdsotnostiUciteljev ON "
                   "UCITELJI.ID = OdsotnostiUciteljev.ID_UCITELJA) "
                   "LEFT JOIN QTerminiPU ON UCITELJI.ID = QTerminiPU.ID_UCITELJA ORDER BY "
                   "UCITELJI.PRIIMEK COLLATE LOCALE, UCITELJI.VMESNOIME COLLATE LOCALE, "
                   "UCITELJI.IME COLLATE LOCALE, UCITELJI.ID, URA, OD_URE";
        case AbsenceKind::Rooms:
            return "SELECT PROSTORI.ID, PROSTORI.OZNAKA AS OBJEKT, QTerminiPU.URA, "
                   "OdsotnostiProstorov.OD_URE, OdsotnostiProstorov.DO_URE FROM (PROSTORI LEFT "
                   "JOIN OdsotnostiProstorov ON PROSTORI.ID = OdsotnostiProstorov.ID_PROSTORA) "
                   "LEFT JOIN QTerminiPU ON PROSTORI.ID = QTerminiPU.ID_PROSTORA "
                   "ORDER BY PROSTORI.OZNAKA COLLATE LOCALE, PROSTORI.ID, URA, OD_URE";
        case AbsenceKind::Units:
            break;
    }
    // The inner join lists only units that belong to at least one group. A unit in several groups
    // comes back with the lessons of each of them.
    return "SELECT ODDELKI.ID, ODDELKI.OZNAKA AS OBJEKT, QTerminiO.URA, "
           "OdsotnostiOddelkov.OD_URE, OdsotnostiOddelkov.DO_URE FROM ((ODDELKI LEFT JOIN "
           "OdsotnostiOddelkov ON ODDELKI.ID = OdsotnostiOddelkov.ID_ODDELKA) INNER JOIN "
           "ODDELKI_V_SKUPINI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA) LEFT JOIN QTerminiO "
           "ON ODDELKI_V_SKUPINI.ID_SKUPINE = QTerminiO.ID_SKUPINE_ODDELKOV "
           "ORDER BY ODDELKI.OZNAKA COLLATE LOCALE, ODDELKI.ID, URA, OD_URE";
}

// The object's lessons and absent periods, collected while its rows are read.
struct Collected {
    // The period number is the index. The query pairs every lesson of an object with every absence
    // of it, so 3 lessons and 2 absences arrive as 6 rows; setting a flag repeatedly does no harm,
    // where counting would.
    std::array<bool, kPeriodCount> lesson{};
    std::array<bool, kPeriodCount> absent{};
};

void Paint(AbsenceGridRow& row, const Collected& c) {
    for (int p = 0; p < kPeriodCount; ++p) {
        if (c.absent[p])
            row.periods[p] = c.lesson[p] ? PeriodState::AbsentLesson : PeriodState::Absent;
        else
            row.periods[p] = c.lesson[p] ? PeriodState::Lesson : PeriodState::Free;
    }
}

bool InPeriods(int p) {
    return p >= 0 && p < kPeriodCount;
}

// The condition on SUPLENCE (besides date and range) under which a change voids a row;
// empty when the change voids none. :Obj is the object.
QString VoidCondition(AbsenceKind kind, bool adding) {
    // Adding and removing look at different sides of a substitution. An absent teacher can no
    // longer stand in, so rows naming the teacher as substitute are void. A teacher who is back
    // needs no replacement, so the rows for the teacher's own lessons are. Rooms work the same
    // way, with the room given in the substitution against the room of the lesson.
    switch (kind) {
        case AbsenceKind::Teachers:
            return adding ? QStringLiteral("SUPLENCE.ID_UCITELJA = :Obj")
                          : QStringLiteral(
                                "SUPLENCE.ID_TERMINA IN (SELECT TERMINI.ID FROM TERMINI INNER "
                                "JOIN RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
                                "WHERE RAZPORED.ID_UCITELJA = :Obj)");
        case AbsenceKind::Rooms:
            return adding ? QStringLiteral("SUPLENCE.ID_PROSTORA = :Obj")
                          : QStringLiteral(
                                "SUPLENCE.ID_TERMINA IN (SELECT TERMINI.ID FROM TERMINI "
                                "WHERE TERMINI.ID_PROSTORA = :Obj)");
        case AbsenceKind::Units:
            break;
    }
    // A unit's absence voids the substitutions for lessons of each group it belongs to. Taking the
    // absence back voids nothing, which the empty string tells the callers.
    if (!adding) return {};
    return QStringLiteral(
        "SUPLENCE.ID_TERMINA IN (SELECT TERMINI.ID FROM TERMINI INNER JOIN RAZPORED ON "
        "RAZPORED.ID = TERMINI.ID_RAZPOREDA INNER JOIN ODDELKI_V_SKUPINI ON "
        "ODDELKI_V_SKUPINI.ID_SKUPINE = RAZPORED.ID_SKUPINE_ODDELKOV "
        "WHERE ODDELKI_V_SKUPINI.ID_ODDELKA = :Obj)");
}

// The condition must not be empty, or the statement would end in AND; both callers return before
// that. The first and last period are both included.
QString VoidSql(const QString& what, const QString& condition) {
    return what +
           " FROM SUPLENCE WHERE SUPLENCE.VELJA_OD = :Datum AND SUPLENCE.URA >= :Od "
           "AND SUPLENCE.URA <= :Do AND " +
           condition;
}

QVariantMap VoidParams(const AbsenceChange& change, int objectId) {
    // The keys must match the placeholders in VoidSql and VoidCondition.
    return {{"Datum", change.date}, {"Od", change.od}, {"Do", change.to}, {"Obj", objectId}};
}

}  // namespace

AbsenceKind KindOfPage(int pageId) {
    if (pageId == core::page::kRoomAbsences) return AbsenceKind::Rooms;
    if (pageId == core::page::kUnitAbsences) return AbsenceKind::Units;
    // Any other page number is treated as the teachers' page.
    return AbsenceKind::Teachers;
}

std::vector<AbsenceGridRow> ReadAbsenceGrid(db::Connection& conn, AbsenceKind kind,
                                            const DayContext& day) {
    // GridSql's own text uses none of these names; they are for the saved queries that
    // expandSavedQueries puts in place of the query names.
    const QVariantMap params{{"Datum", day.date},
                             {"IzbranDan", day.DayNumber},
                             {"IzbranUrnik", day.DayTimetableId},
                             {"IzbranTurnus", day.DayTurnId}};
    db::Reader r(conn, core::expandSavedQueries(GridSql(kind)), params);
    std::vector<AbsenceGridRow> rows;
    Collected collected;
    while (r.next()) {
        const int id = r.toInt(0);
        // A new ID starts a new line. The line before it is complete at that point, so it is
        // painted before the collected flags are reset.
        if (rows.empty() || rows.back().objectId != id) {
            if (!rows.empty()) Paint(rows.back(), collected);
            collected = Collected{};
            AbsenceGridRow row;
            row.objectId = id;
            row.name = r.text(1).trimmed();
            rows.push_back(row);
        }
        // Null means the object has no lesson. A period outside the grid is dropped, as it would
        // index past the array.
        if (!r.isNull(2) && InPeriods(r.toInt(2))) collected.lesson[r.toInt(2)] = true;
        if (!r.isNull(3) && !r.isNull(4)) {
            // The range is cut to the grid first: if kPeriodCount were 10, an absence from 8 to 12
            // would mark 8 and 9.
            for (int p = std::max(0, r.toInt(3)); p <= std::min(kPeriodCount - 1, r.toInt(4)); ++p)
                collected.absent[p] = true;
        }
    }
    // The last object has no successor to trigger its painting, and with no rows at all there is
    // nothing to paint.
    if (!rows.empty()) Paint(rows.back(), collected);
    return rows;
}

QString ConfirmationCaption(ConfirmationKind kind) {
    switch (kind) {
        case ConfirmationKind::RemoveTeachers:
            return QStringLiteral("Delete absences of teacher");
        case ConfirmationKind::RemoveRooms:
            return QStringLiteral("Delete absences of room");
        case ConfirmationKind::AddTeachers:
            return QStringLiteral("Add absences of teacher");
        case ConfirmationKind::AddRooms:
            return QStringLiteral("Add absences of room");
        case ConfirmationKind::AddUnits:
            break;
    }
    return QStringLiteral("Add absences of unit");
}

QString AbsenceChangeText(const AbsenceChange& change, const QString& objectName) {
    // One object is called by its name, any other number by count and kind. Three teachers from 2
    // to 5 give "3 teachers are absent in periods 2 to 5."; a single period gives "period 3".
    const auto count = change.objectIds.size();
    QString who = objectName;
    if (count != 1) {
        const char* objects = change.kind == AbsenceKind::Teachers ? "teachers"
                              : change.kind == AbsenceKind::Rooms  ? "rooms"
                                                                   : "units";
        who = QStringLiteral("%1 %2").arg(count).arg(QLatin1String(objects));
    }
    const QString verb = QLatin1String(count == 1 ? "is" : "are");
    const QString state = QLatin1String(change.adding ? "absent" : "not absent");
    const QString periods = change.od == change.to
                                ? QStringLiteral("period %1").arg(change.od)
                                : QStringLiteral("periods %1 to %2").arg(change.od).arg(change.to);
    // The four texts are filled in by one call, so a percent sign followed by a digit inside a
    // name is not taken for a placeholder.
    return QStringLiteral("%1 %2 %3 in %4.").arg(who, verb, state, periods);
}

ConfirmationKind ConfirmationOf(const AbsenceChange& change) {
    switch (change.kind) {
        case AbsenceKind::Teachers:
            return change.adding ? ConfirmationKind::AddTeachers
                                 : ConfirmationKind::RemoveTeachers;
        case AbsenceKind::Rooms:
            return change.adding ? ConfirmationKind::AddRooms : ConfirmationKind::RemoveRooms;
        case AbsenceKind::Units:
            break;
    }
    // Units have a single kind for both directions. When their absences are removed,
    // ChangeVoidsSubstitutions answers false.
    return ConfirmationKind::AddUnits;
}

bool ChangeVoidsSubstitutions(db::Connection& conn, const AbsenceChange& change) {
    const QString condition = VoidCondition(change.kind, change.adding);
    if (condition.isEmpty()) return false;
    // One row is enough for the answer, so the search stops at the first hit and at the first
    // object that has one.
    const QString sql = VoidSql("SELECT 1", condition) + " LIMIT 1";
    for (int objectId : change.objectIds) {
        if (conn.scalar(sql, VoidParams(change, objectId)).isValid()) return true;
    }
    return false;
}

std::vector<int> VoidedSubstitutions(db::Connection& conn, const AbsenceChange& change) {
    std::vector<int> ids;
    const QString condition = VoidCondition(change.kind, change.adding);
    if (condition.isEmpty()) return ids;
    const QString sql = VoidSql("SELECT SUPLENCE.ID", condition) + " ORDER BY SUPLENCE.ID";
    // The objects are queried one by one, so a substitution that concerns two of them, such as a
    // lesson shared by two units, appears twice in the result. For the deletion that makes no
    // difference, as the second DELETE finds no row.
    for (int objectId : change.objectIds) {
        db::Reader r(conn, sql, VoidParams(change, objectId));
        while (r.next()) ids.push_back(r.toInt(0));
    }
    return ids;
}

void ApplyAbsenceRange(db::Connection& conn, AbsenceKind kind, const QDate& date, int objectId,
                       int od, int to, bool adding) {
    // Works by cutting: rows that overlap the range are deleted, and their parts outside it are
    // written back. With 1 to 8 stored and a range of 3 to 5, the parts 1 to 2 and 6 to 8 are
    // kept. Adding leaves 1-2, 3-5 and 6-8, removing leaves 1-2 and 6-8. It opens no transaction
    // itself, so the caller must hold one for the steps to count as a whole.
    const KindTables t = TablesOf(kind);
    const QString table = QString::fromLatin1(t.absenceTable);
    const QString column = QString::fromLatin1(t.objectColumn);
    const QVariantMap params{{"Obj", objectId}, {"Datum", date}, {"Od", od}, {"Do", to}};

    // The parts of the rows that reach out of the range, in the order of their start.
    std::vector<std::pair<int, int>> kept;
    {
        // Must run before the DELETE, which removes the rows it reads. The enclosing block also
        // ends the reader before the same table is written.
        db::Reader r(conn,
                     "SELECT OD_URE, DO_URE FROM " + table + " WHERE " + column +
                         " = :Obj AND OD_DNE = :Datum AND ((OD_URE < :Od AND :Od <= DO_URE) OR "
                         "(OD_URE <= :Do AND :Do < DO_URE)) ORDER BY OD_URE",
                     params);
        while (r.next()) {
            const int a = r.toInt(0);
            const int b = r.toInt(1);
            // A row that reaches out on both sides yields two parts, so these are two separate
            // tests and not alternatives.
            if (a < od) kept.emplace_back(a, od - 1);
            if (b > to) kept.emplace_back(to + 1, b);
        }
    }
    // Rows that merely touch the range stay: for 3 to 5, a stored 1 to 2 ends before 3 and is not
    // matched.
    conn.execute("DELETE FROM " + table + " WHERE " + column +
                     " = :Obj AND OD_DNE = :Datum AND OD_URE <= :Do AND DO_URE >= :Od",
                 params);
    const QString insert = "INSERT INTO " + table + " (" + column +
                           ", OD_DNE, OD_URE, DO_URE) VALUES (?, ?, ?, ?)";
    // Neighbouring rows are not merged, so an absence extended by one period is stored as two
    // rows.
    if (adding) conn.execute(insert, {objectId, date, od, to});
    for (const auto& [a, b] : kept) conn.execute(insert, {objectId, date, a, b});
}

void ApplyAbsenceChange(db::Connection& conn, const AbsenceChange& change, bool deleteVoided) {
    db::Transaction transaction(conn);
    // The voided rows are found before the absences change, as the window asked about them.
    const std::vector<int> voided =
        deleteVoided ? VoidedSubstitutions(conn, change) : std::vector<int>{};
    for (int objectId : change.objectIds)
        ApplyAbsenceRange(conn, change.kind, change.date, objectId, change.od, change.to,
                          change.adding);
    // The substitutions go in the same transaction as the absences, and the commit comes last, so
    // that both take effect together. Without deleteVoided the list is empty and the substitutions
    // stay.
    for (int id : voided) conn.execute("DELETE FROM SUPLENCE WHERE ID = ?", {id});
    transaction.commit();
}

}  // namespace dd::substitutions
