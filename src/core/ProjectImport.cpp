#include "core/ProjectImport.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>
#include <utility>
#include <vector>

#include "core/MBaza.h"
#include "core/OrphanRows.h"
#include "core/ProjectCopy.h"
#include "core/SavedQueries.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::core {
namespace {

using db::Connection;
using db::DbError;

constexpr int kSqliteError = 1;  // SQLITE_ERROR: what a statement naming a missing thing fails with

// Did the statement fail because the source lacks a table or column (an older version)?
bool LacksTableOrColumn(const DbError& e) {
    return e.kind() == DbError::Kind::DamagedFile && (e.sqliteCode() & 0xff) == kSqliteError;
}

// A row the target refuses by its keys or relations.
bool RefusedRow(const DbError& e) {
    return e.kind() == DbError::Kind::Duplicate || e.kind() == DbError::Kind::Constraint;
}

// The school's buildings, rooms and room groups: a new project has those of the option
// database, not the source's.
bool IsInfrastructure(const QString& table) {
    return table.compare("STAVBE", Qt::CaseInsensitive) == 0 ||
           table.compare("PROSTORI", Qt::CaseInsensitive) == 0 ||
           table.compare("SKUPINE_PROSTOROV", Qt::CaseInsensitive) == 0;
}

QString Quoted(const QString& identifier) {
    return '[' + identifier + ']';
}

QString Marks(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << "?";
    return marks.join(", ");
}

// The copies of one operation on the target, the source attached as "src". Table names and
// clauses are the program's own; the ids in them are bound.
class Copier {
  public:
    Copier(Connection& target, int version, const OrphanCopy& orphans = {})
        : target_(target), version_(version), orphans_(orphans) {}

    int version() const { return version_; }
    Connection& target() { return target_; }

    // From here on refused rows are counted into losses; asked marks the rows the planner
    // ticked (the arrangement and its timetable).
    void countLosses(ImportLosses* losses, bool asked) {
        losses_ = losses;
        asked_ = asked;
    }
    ImportLosses* losses() { return losses_; }
    bool asked() const { return asked_; }

    // The table (or the rows that where selects) in one statement, the columns both have.
    void whole(const QString& table, const QString& where = QString(),
               const QVariantList& params = {}, bool deleteFirst = true) {
        const QStringList columns = sharedColumns(table, QString());
        if (columns.isEmpty()) return;
        db::Transaction step(target_);
        try {
            if (deleteFirst) target_.execute("DELETE FROM main." + table);
            const QString list = columns.join(", ");
            target_.execute("INSERT INTO main." + table + " (" + list + ") SELECT " + list +
                                " FROM src." + table + " " + where,
                            params);
        } catch (const DbError& e) {
            if (IsForeignKeyFailure(e)) {
                copyAcceptedRows(table, columns, where, params, deleteFirst);
                step.commit();
                return;
            }
            if (!LacksTableOrColumn(e)) throw;
            return;  // the step rolls back: the table keeps what it held
        }
        step.commit();
    }

    // Row by row: a row the target refuses is left out. setField, when given, takes setValue
    // in every row.
    void rows(const QString& table, const QString& where = QString(),
              const QVariantList& params = {}, const QString& setField = QString(),
              const QVariant& setValue = QVariant(), bool deleteFirst = true) {
        QStringList columns = sharedColumns(table, setField);
        if (columns.isEmpty()) return;
        db::Transaction step(target_);
        QList<QVariantMap> source;
        try {
            source = db::selectRows(
                target_, "SELECT " + columns.join(", ") + " FROM src." + table + " " + where,
                params);
        } catch (const DbError& e) {
            if (!LacksTableOrColumn(e)) throw;
            return;
        }
        if (deleteFirst) target_.execute("DELETE FROM main." + table);
        QStringList names = columns;
        if (!setField.isEmpty()) names << Quoted(setField);
        const QString insert = "INSERT INTO main." + table + " (" + names.join(", ") +
                               ") VALUES (" + Marks(names.size()) + ")";
        for (const QVariantMap& row : source)
            insertRow(table, insert, columns, row, setField, setValue);
        step.commit();
    }

    void append(const QString& table, const QString& where, const QVariantList& params,
                const QString& setField = QString(), const QVariant& setValue = QVariant()) {
        rows(table, where, params, setField, setValue, false);
    }

    // A conversion that reads the source: skipped when the source lacks what it names.
    void convert(const QString& sql, const QVariantList& params = {}) {
        db::Transaction step(target_);
        try {
            target_.execute(sql, params);
        } catch (const DbError& e) {
            if (!LacksTableOrColumn(e)) throw;
            return;
        }
        step.commit();
    }

    // At the end of an operation: the rows left out are refused (OrphanRowsError, so that the
    // operation is undone) unless the caller leaves them out.
    void settleOrphans() {
        if (found_.isEmpty()) return;
        if (!orphans_.leaveOut) throw OrphanRowsError(found_, orphans_.advice);
        if (orphans_.leftOut) orphans_.leftOut->append(found_);
        found_.clear();
    }

    // A statement on the target alone: any failure fails the operation.
    void run(const QString& sql, const QVariantList& params = {}) { target_.execute(sql, params); }

  private:
    // The source holds rows of table that name rows the target lacks. An import copies row by
    // row, counting what is refused; otherwise the table is copied without them and they are
    // noted, for settleOrphans.
    void copyAcceptedRows(const QString& table, const QStringList& columns, const QString& where,
                          const QVariantList& params, bool deleteFirst) {
        if (losses_) {
            rows(table, where, params, QString(), QVariant(), deleteFirst);
            return;
        }
        found_.append(RowsMissingTheirParents(target_, table, QString::fromLatin1(kSourceAlias),
                                              where, params));
        const QString accepted =
            RowsWithTheirParentsCondition(target_, table, QString::fromLatin1(kSourceAlias));
        const QString trimmed = where.trimmed();
        QString clause = "WHERE " + accepted;
        if (trimmed.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive))
            clause = "WHERE (" + trimmed.mid(6) + ") AND " + accepted;
        const QString list = columns.join(", ");
        target_.execute("INSERT INTO main." + table + " (" + list + ") SELECT " + list +
                            " FROM src." + table + " " + clause,
                        params);
    }

    // The target's columns that the source table also has, bracketed, in the target's order;
    // setField is left out (it is written apart). Empty when the source lacks the table.
    QStringList sharedColumns(const QString& table, const QString& setField) {
        if (!db::isIdentifier(table))
            throw DbError(DbError::Kind::Usage, "Not a valid table name: " + table);
        if (!target_.tableExists(table, QString::fromLatin1(kSourceAlias))) return {};
        const QStringList sourceColumns =
            target_.columnNames(table, QString::fromLatin1(kSourceAlias));
        QStringList shared;
        for (const QString& column : target_.columnNames(table)) {
            if (column.compare(setField, Qt::CaseInsensitive) == 0) continue;
            if (sourceColumns.contains(column, Qt::CaseInsensitive)) shared << Quoted(column);
        }
        return shared;
    }

    void insertRow(const QString& table, const QString& insert, const QStringList& columns,
                   const QVariantMap& row, const QString& setField, const QVariant& setValue) {
        QVariantList values;
        for (const QString& column : columns) values << row.value(column.mid(1, column.size() - 2));
        if (!setField.isEmpty()) values << setValue;
        try {
            target_.execute(insert, values);
        } catch (const DbError& e) {
            if (!RefusedRow(e)) throw;
            if (losses_) countRefused(table, columns, row, e);
        }
    }

    // A refused row is a loss unless it names a row that the source has and the planner did
    // not choose (another arrangement's program, say): then it was not asked for.
    void countRefused(const QString& table, const QStringList& columns, const QVariantMap& row,
                      const DbError& e) {
        if (e.kind() == DbError::Kind::Duplicate) {
            losses_->add(table, QString(), LossReason::Duplicate, 1, asked_);
            return;
        }
        const TableDef* def = schemaTable(table);
        std::optional<std::pair<LossReason, QString>> worst;
        for (const ForeignKeyDef& fk : def ? def->cascades : std::vector<ForeignKeyDef>{}) {
            if (!columns.contains(Quoted(fk.column), Qt::CaseInsensitive)) continue;
            const QVariant value = row.value(fk.column);
            if (value.isNull() || hasRow("main", fk.parentTable, value)) continue;
            LossReason reason;
            if (IsInfrastructure(fk.parentTable))
                reason = LossReason::NotInOptionDatabase;
            else if (lost_.value(fk.parentTable.toUpper()).contains(value.toLongLong()))
                reason = LossReason::ParentLost;
            else if (!hasRow(QString::fromLatin1(kSourceAlias), fk.parentTable, value))
                reason = LossReason::NotInSource;
            else
                return;  // a row the planner did not choose
            if (!worst || reason < worst->first) worst = std::make_pair(reason, fk.parentTable);
        }
        if (row.contains("ID")) lost_[table.toUpper()].insert(row.value("ID").toLongLong());
        if (worst)
            losses_->add(table, worst->second, worst->first, 1, asked_);
        else
            losses_->add(table, QString(), LossReason::Refused, 1, asked_);
    }

    bool hasRow(const QString& schema, const QString& table, const QVariant& id) {
        if (!db::isIdentifier(table)) return false;
        return !target_.scalar("SELECT 1 FROM " + schema + "." + table + " WHERE ID = ?", {id})
                    .isNull();
    }

    Connection& target_;
    int version_;
    OrphanCopy orphans_;
    OrphanRows found_;  // the rows left out so far
    ImportLosses* losses_ = nullptr;
    bool asked_ = false;
    QHash<QString, QSet<qint64>> lost_;  // ids of the rows counted as lost, by table
};

// The version of the attached source.
int SourceVersion(Connection& source) {
    return SchemaVersion(source);
}

// " AND <column> = ?" with the arrangement, when one is chosen.
QString ArrangementClause(int arrangement, const QString& prefix, const QString& column) {
    if (arrangement == kAllArrangements) return QString();
    return prefix + column + " = ?";
}

QVariantList ArrangementParam(int arrangement) {
    if (arrangement == kAllArrangements) return {};
    return {arrangement};
}

// --- Basic data ------------------------------------------------------------------------------

void CopyUnitsAndSubjects(Copier& c) {
    const int v = c.version();
    c.whole("ODDELKI");
    c.whole("PREPOVEDI_ODDELKOV");
    if (v >= 9) {
        c.whole("SKUPINE_ODDELKOV", "WHERE ID_RAZ_PREDMETNIKA IS NULL");
        c.whole("ODDELKI_V_SKUPINI",
                "WHERE ID_SKUPINE IN (SELECT ID FROM src.SKUPINE_ODDELKOV "
                "WHERE ID_RAZ_PREDMETNIKA IS NULL)");
    } else {
        c.rows("SKUPINE_ODDELKOV", "WHERE OZNAKA NOT LIKE '$%'", {}, "ID_RAZ_PREDMETNIKA");
        c.rows("ODDELKI_V_SKUPINI",
               "WHERE ID_SKUPINE IN (SELECT ID FROM src.SKUPINE_ODDELKOV "
               "WHERE OZNAKA NOT LIKE '$%')");
    }
    c.whole("PREDMETI");
    if (v >= 13) {
        c.whole("SKUPINE_PREDMETOV", "WHERE ID_RAZ_PREDMETNIKA IS NULL");
        c.whole("PREDMETI_V_SKUPINI",
                "WHERE ID_SKUPINE IN (SELECT ID FROM src.SKUPINE_PREDMETOV "
                "WHERE ID_RAZ_PREDMETNIKA IS NULL)");
    } else {
        c.rows("SKUPINE_PREDMETOV", "WHERE OZNAKA NOT LIKE '$%'", {}, "ID_RAZ_PREDMETNIKA");
        c.rows("PREDMETI_V_SKUPINI",
               "WHERE ID_SKUPINE IN (SELECT ID FROM src.SKUPINE_PREDMETOV "
               "WHERE OZNAKA NOT LIKE '$%')");
    }
}

// The forbidden periods of rooms that the option database lacks stay behind; they are counted.
void CountReservationsOfMissingRooms(Copier& c) {
    if (!c.losses() || !c.target().tableExists("PREPOVEDI_PROSTOROV", kSourceAlias)) return;
    const int rows = c.target()
                         .scalar(
                             "SELECT COUNT(*) FROM src.PREPOVEDI_PROSTOROV WHERE ID_PROSTORA "
                             "NOT IN (SELECT ID FROM main.PROSTORI)")
                         .toInt();
    if (rows > 0)
        c.losses()->add("PREPOVEDI_PROSTOROV", "PROSTORI", LossReason::NotInOptionDatabase, rows,
                        c.asked());
}

// In a new project the rooms are those of the option database: links to rooms it lacks are
// left out row by row (the forbidden periods of a room have no relation that would refuse
// them, so they are chosen by room).
void CopyRoomLinks(Copier& c, bool importMode) {
    if (importMode) {
        CountReservationsOfMissingRooms(c);
        c.rows("PREPOVEDI_PROSTOROV", "WHERE ID_PROSTORA IN (SELECT ID FROM main.PROSTORI)");
        c.rows("PREDMET_PROSTOR");
        if (c.version() >= 16) c.rows("ODDELEK_PROSTOR");
        return;
    }
    c.whole("PREPOVEDI_PROSTOROV");
    c.whole("PREDMET_PROSTOR");
    if (c.version() >= 16) c.whole("ODDELEK_PROSTOR");
}

void CopyTeachers(Copier& c, bool importMode) {
    const bool current = c.version() >= 9;
    for (const char* table : {"UCITELJI", "UCITELJ_PREDMET"}) {
        if (current)
            c.whole(table);
        else
            c.rows(table);
    }
    if (importMode)
        c.rows("UCITELJ_PROSTOR");
    else
        c.whole("UCITELJ_PROSTOR");
    if (current)
        c.whole("PREPOVEDI_UCITELJEV");
    else
        c.rows("PREPOVEDI_UCITELJEV");
    if (!importMode && current) c.whole("KSV_UCENEC");
}

void BasicData(Copier& c, bool importMode) {
    CopyUnitsAndSubjects(c);
    CopyRoomLinks(c, importMode);
    CopyTeachers(c, importMode);
}

// --- Arrangements ----------------------------------------------------------------------------

// Programs and "$" groups of files older than version 7 were shared by every arrangement:
// each becomes one copy per arrangement, numbered old id + 1000 x arrangement id.
void RenumberSharedRows(Copier& c, int a) {
    const QVariantList p = ArrangementParam(a);
    c.convert(
        "INSERT INTO main.PROGRAMI (ID_RAZ_PREDMETNIKA, ID, OZNAKA, IME) "
        "SELECT P.ID, G.ID + 1000 * P.ID, G.OZNAKA, G.IME FROM src.PREDMETNIKI P, src.PROGRAMI G" +
            ArrangementClause(a, " WHERE ", "P.ID"),
        p);
    c.convert(
        "INSERT INTO main.SKUPINE_PREDMETOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) "
        "SELECT G.ID + 1000 * P.ID, G.OZNAKA, G.IME, P.ID "
        "FROM src.PREDMETNIKI P, src.SKUPINE_PREDMETOV G WHERE G.OZNAKA LIKE '$%'" +
            ArrangementClause(a, " AND ", "P.ID"),
        p);
    // Members get new ids and keep the old one, by which the arrangement rows find them.
    c.convert(
        "INSERT INTO main.PREDMETI_V_SKUPINI (ID_SKUPINE, ID_PREDMETA, ID_STAR) "
        "SELECT M.ID_SKUPINE + 1000 * P.ID, M.ID_PREDMETA, M.ID "
        "FROM src.PREDMETNIKI P, src.SKUPINE_PREDMETOV G "
        "INNER JOIN src.PREDMETI_V_SKUPINI M ON G.ID = M.ID_SKUPINE WHERE G.OZNAKA LIKE '$%'" +
            ArrangementClause(a, " AND ", "P.ID"),
        p);
    c.convert(
        "INSERT INTO main.SKUPINE_ODDELKOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) "
        "SELECT G.ID + 1000 * P.ID, G.OZNAKA, G.IME, P.ID "
        "FROM src.PREDMETNIKI P, src.SKUPINE_ODDELKOV G WHERE G.OZNAKA LIKE '$%'" +
            ArrangementClause(a, " AND ", "P.ID"),
        p);
    c.convert(
        "INSERT INTO main.ODDELKI_V_SKUPINI (ID_SKUPINE, ID_ODDELKA) "
        "SELECT M.ID_SKUPINE + 1000 * P.ID, M.ID_ODDELKA "
        "FROM src.PREDMETNIKI P, src.SKUPINE_ODDELKOV G "
        "INNER JOIN src.ODDELKI_V_SKUPINI M ON G.ID = M.ID_SKUPINE WHERE G.OZNAKA LIKE '$%'" +
            ArrangementClause(a, " AND ", "P.ID"),
        p);
}

void RenumberProgramLinks(Copier& c, int a) {
    const QVariantList p = ArrangementParam(a);
    c.convert(
        "INSERT INTO main.PROGRAM_SKUPINE (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, ID_PROGRAMA) "
        "SELECT CASE WHEN G.OZNAKA LIKE '$%' THEN L.ID_SKUPINE_ODDELKOV + 1000 * L.ID_PREDMETNIKA "
        "ELSE L.ID_SKUPINE_ODDELKOV END, L.ID_PREDMETNIKA, L.ID_PROGRAMA + 1000 * L.ID_PREDMETNIKA "
        "FROM src.SKUPINE_ODDELKOV G "
        "INNER JOIN src.PROGRAM_SKUPINE L ON G.ID = L.ID_SKUPINE_ODDELKOV" +
            ArrangementClause(a, " WHERE ", "L.ID_PREDMETNIKA"),
        p);
    c.convert(
        "INSERT INTO main.PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
        "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST, KODA) "
        "SELECT S.ID_PROGRAMA + 1000 * P.ID, CASE WHEN G.OZNAKA LIKE '$%' "
        "THEN S.ID_SKUPINE_PREDMETOV + 1000 * P.ID ELSE S.ID_SKUPINE_PREDMETOV END, "
        "S.ID_TURNUSA, S.STEVILO_UR, S.DOLZINA_TERMINA, S.ZAHTEVNOST, S.KODA "
        "FROM src.PREDMETNIKI P, src.SKUPINE_PREDMETOV G "
        "INNER JOIN src.PREDMETI_V_PROGRAMU S ON G.ID = S.ID_SKUPINE_PREDMETOV" +
            ArrangementClause(a, " WHERE ", "P.ID"),
        p);
}

// Arrangement rows of files older than version 7: the unit group, program and subject group
// take their copy of the row's arrangement; a row of a "$" subject group is linked to the
// copied member of its subject (found by the old member id). Linking in the insert keeps
// rows that differ only in their member apart under the table's unique key.
void RenumberArrangementRows(Copier& c, int a) {
    const QVariant first =
        c.target().scalar("SELECT ID FROM main.PREDMETI_V_SKUPINI ORDER BY ID LIMIT 1");
    if (first.isNull()) return;  // no member at all: the rows have nothing to refer to
    QVariantList p{first};
    p += ArrangementParam(a);
    c.convert(
        "INSERT INTO main.RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
        "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, ID_TURNUSA, "
        "ID_PREDMETI_V_SKUPINI, ID_ORIG) "
        "SELECT R.ID, R.ID_PREDMETNIKA, "
        "CASE WHEN U.OZNAKA LIKE '$%' THEN R.ID_SKUPINE_ODDELKOV + 1000 * R.ID_PREDMETNIKA "
        "ELSE R.ID_SKUPINE_ODDELKOV END, R.ID_PROGRAMA + 1000 * R.ID_PREDMETNIKA, "
        "CASE WHEN S.OZNAKA LIKE '$%' THEN R.ID_SKUPINE_PREDMETOV + 1000 * R.ID_PREDMETNIKA "
        "ELSE R.ID_SKUPINE_PREDMETOV END, R.ID_PREDMETA, R.ID_UCITELJA, R.ID_SKUPINE_PROSTOROV, "
        "R.ID_TURNUSA, CASE WHEN S.OZNAKA LIKE '$%' THEN coalesce((SELECT M.ID FROM "
        "main.PREDMETI_V_SKUPINI M WHERE M.ID_SKUPINE = R.ID_SKUPINE_PREDMETOV + 1000 * "
        "R.ID_PREDMETNIKA AND M.ID_PREDMETA = R.ID_PREDMETA AND M.ID_STAR = "
        "R.ID_PREDMETI_V_SKUPINI), ?) ELSE R.ID_PREDMETI_V_SKUPINI END, 0 "
        "FROM src.SKUPINE_PREDMETOV S INNER JOIN (src.SKUPINE_ODDELKOV U INNER JOIN src.RAZPORED "
        "R ON U.ID = R.ID_SKUPINE_ODDELKOV) ON S.ID = R.ID_SKUPINE_PREDMETOV" +
            ArrangementClause(a, " WHERE ", "R.ID_PREDMETNIKA"),
        p);
}

void CopyGroups(Copier& c, int a) {
    const QVariantList p = ArrangementParam(a);
    if (a == kAllArrangements) {
        c.rows("PROGRAMI");
        c.rows("SKUPINE_PREDMETOV");
        c.rows("PREDMETI_V_SKUPINI");
        c.rows("SKUPINE_ODDELKOV");
        c.rows("ODDELKI_V_SKUPINI");
        return;
    }
    // The general groups came with the basic data; the arrangement's own join them.
    c.rows("PROGRAMI", "WHERE ID_RAZ_PREDMETNIKA = ?", p);
    c.append("SKUPINE_PREDMETOV", "WHERE ID_RAZ_PREDMETNIKA = ?", p);
    c.append("PREDMETI_V_SKUPINI",
             "WHERE ID_SKUPINE IN (SELECT ID FROM main.SKUPINE_PREDMETOV "
             "WHERE ID_RAZ_PREDMETNIKA = ?)",
             p);
    if (c.version() >= 9) {
        c.append("SKUPINE_ODDELKOV", "WHERE ID_RAZ_PREDMETNIKA = ?", p);
    } else {
        // Unit groups named no arrangement yet: the "$" groups that its programs use join it.
        c.append("SKUPINE_ODDELKOV",
                 "WHERE OZNAKA LIKE '$%' AND ID IN (SELECT ID_SKUPINE_ODDELKOV "
                 "FROM src.PROGRAM_SKUPINE WHERE ID_PREDMETNIKA = ?)",
                 p, "ID_RAZ_PREDMETNIKA", a);
    }
    c.append("ODDELKI_V_SKUPINI",
             "WHERE ID_SKUPINE IN (SELECT ID FROM main.SKUPINE_ODDELKOV "
             "WHERE ID_RAZ_PREDMETNIKA = ?)",
             p);
}

// Elective subjects: up to version 10 the number of periods belonged to the elective set.
void CopyElectiveSubjects(Copier& c) {
    c.rows("IZBIRNI_PREDMETI");
    if (c.version() > 10) return;
    c.convert(
        "UPDATE main.IZBIRNI_PREDMETI SET STEVILO_UR = (SELECT S.STEVILO_UR FROM "
        "src.IZBIRNI_NABORI S WHERE S.ID = main.IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA)");
}

void CopyElectivesAndStudents(Copier& c, int a) {
    if (c.version() < 8) return;
    CopyElectiveSubjects(c);
    if (a == kAllArrangements) {
        for (const char* table : {"IZBIRNI_NABORI_ODDELKI", "KSV_UCENCI_ODDELKA",
                                  "KSV_UCENCI_PREDMETA", "IZBIRNI_PREDMETI_UCENCI"})
            c.whole(table);
        return;
    }
    // Only the students enrolled in the arrangement, and only their rows of it.
    const QVariantList p{a};
    c.rows("KSV_UCENEC",
           "WHERE ID IN (SELECT ID_UCENCA FROM src.KSV_UCENCI_ODDELKA WHERE ID_PREDMETNIKA = ?)",
           p);
    c.rows("IZBIRNI_NABORI_ODDELKI",
           "WHERE ID_IZBIRNEGA_NABORA IN (SELECT ID FROM main.IZBIRNI_NABORI)");
    c.rows("KSV_UCENCI_ODDELKA", "WHERE ID_PREDMETNIKA = ?", p);
    c.rows("KSV_UCENCI_PREDMETA", "WHERE ID_PREDMETNIKA = ?", p);
    c.rows("IZBIRNI_PREDMETI_UCENCI",
           "WHERE ID_UCENCI_ODDELKA IN (SELECT ID FROM main.KSV_UCENCI_ODDELKA) AND "
           "ID_IZBIRNEGA_PREDMETA IN (SELECT ID FROM main.IZBIRNI_PREDMETI)");
}

void CopyTimetables(Copier& c, int t) {
    if (t == kAllTimetables) {
        c.rows("URNIKI");
        for (const char* table :
             {"ODDELKI_OKVIR", "TERMINI", "ODSOTNOSTI_UCITELJEV", "ODSOTNOSTI_ODDELKOV",
              "ODSOTNOSTI_PROSTOROV", "PROSTI_DNEVI", "URNIK_DAN", "VELJAVNOST_URNIKA", "SUPLENCE"})
            c.whole(table);
        return;
    }
    if (t < 0) return;
    const QVariantList p{t};
    c.rows("URNIKI", "WHERE ID = ?", p);
    c.rows("ODDELKI_OKVIR", "WHERE ID_URNIKA = ?", p);
    c.rows("TERMINI", "WHERE ID_URNIKA = ?", p);
}

// After the renumbering every arrangement holds a copy of every shared program and group:
// what it does not use goes.
void RemoveUnusedCopies(Copier& c) {
    c.run(
        "DELETE FROM PROGRAMI WHERE ID NOT IN (SELECT PROGRAMI.ID FROM PROGRAMI "
        "INNER JOIN PROGRAM_SKUPINE ON PROGRAMI.ID = PROGRAM_SKUPINE.ID_PROGRAMA)");
    c.run(
        "DELETE FROM SKUPINE_PREDMETOV WHERE ID NOT IN (SELECT SKUPINE_PREDMETOV.ID "
        "FROM SKUPINE_PREDMETOV INNER JOIN PREDMETI_V_PROGRAMU ON SKUPINE_PREDMETOV.ID = "
        "PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV INNER JOIN PROGRAM_SKUPINE ON "
        "PROGRAM_SKUPINE.ID_PROGRAMA = PREDMETI_V_PROGRAMU.ID_PROGRAMA) "
        "AND ID_RAZ_PREDMETNIKA IS NOT NULL");
    c.run(
        "DELETE FROM SKUPINE_ODDELKOV WHERE ID NOT IN (SELECT SKUPINE_ODDELKOV.ID "
        "FROM SKUPINE_ODDELKOV INNER JOIN PROGRAM_SKUPINE ON SKUPINE_ODDELKOV.ID = "
        "PROGRAM_SKUPINE.ID_SKUPINE_ODDELKOV) AND ID_RAZ_PREDMETNIKA IS NOT NULL");
}

// Files of version 12 or older: elective subjects of groups get their elective subject, and
// every elective set its label prefix.
void CompleteElectiveSets(Copier& c) {
    c.run(savedQuerySql(QStringLiteral("UpdateIDIzbirnega")));
    c.run("UPDATE IZBIRNI_NABORI SET PREDPONA = CAST(ID % 100 AS TEXT)");
}

void Arrangements(Copier& c, int a, int t) {
    const QVariantList p = ArrangementParam(a);
    const bool shared = c.version() < 7;
    c.rows("PREDMETNIKI", ArrangementClause(a, "WHERE ", "ID"), p);
    c.rows("ODDELKI_V_PREDMETNIKU", ArrangementClause(a, "WHERE ", "ID_PREDMETNIKA"), p);
    c.rows("IZBIRNI_NABORI", ArrangementClause(a, "WHERE ", "ID_RAZ_PREDMETNIKA"), p);
    if (shared)
        RenumberSharedRows(c, a);
    else
        CopyGroups(c, a);
    CopyElectivesAndStudents(c, a);
    if (shared) {
        RenumberProgramLinks(c, a);
        RenumberArrangementRows(c, a);
    } else {
        c.rows("PROGRAM_SKUPINE", ArrangementClause(a, "WHERE ", "ID_PREDMETNIKA"), p);
        c.rows("PREDMETI_V_PROGRAMU");
        if (a == kAllArrangements)
            c.whole("RAZPORED");
        else
            c.rows("RAZPORED", "WHERE ID_PREDMETNIKA = ?", p);
    }
    CopyTimetables(c, t);
    if (shared) RemoveUnusedCopies(c);
    if (c.version() <= 12) CompleteElectiveSets(c);
}

void SchoolAndRooms(Copier& c, bool withDefaultNorms = true) {
    QList<const char*> names{kIniSchoolName};
    if (withDefaultNorms) names << kIniDefaultNormMax << kIniDefaultNormMin;
    for (const char* name : names) {
        c.run("DELETE FROM main.INI WHERE ATRIBUT = ?", {QString::fromLatin1(name)});
        c.convert(
            "INSERT INTO main.INI (ATRIBUT, VREDNOST) SELECT ATRIBUT, VREDNOST FROM src.INI "
            "WHERE ATRIBUT = ?",
            {QString::fromLatin1(name)});
    }
    for (const char* table : {"STAVBE", "PROSTORI", "SKUPINE_PROSTOROV", "PROSTORI_V_SKUPINI"})
        c.whole(table);
}

void TimeStructure(Copier& c) {
    for (const char* table : {"TURNUSI", "IZMENE", "URE", "IZMENA_TURNUS"}) c.whole(table);
}

// Opens conn on path with the missing-file message; a file that does not open has been
// reported, and the operation stops with that error.
void OpenOrThrow(Connection& conn, const QString& path) {
    if (OpenConnection(conn, path, true)) return;
    throw DbError(DbError::Kind::Closed, "The file " + path + " cannot be opened.");
}

}  // namespace

void CopySchoolAndRoomsStrict(Connection& target, bool withDefaultNorms,
                              const OrphanCopy& orphans) {
    Copier c(target, kSchemaVersion, orphans);
    db::Transaction tx(target);
    SchoolAndRooms(c, withDefaultNorms);
    c.settleOrphans();
    tx.commit();
}

void CopyTimeStructureStrict(Connection& target, const OrphanCopy& orphans) {
    Copier c(target, kSchemaVersion, orphans);
    db::Transaction tx(target);
    TimeStructure(c);
    c.settleOrphans();
    tx.commit();
}

void CopyBasicData(const QString& sourcePath, Connection& source, Connection& target,
                   bool importMode) {
    Copier c(target, SourceVersion(source));
    SourceAttachment attachment(target, sourcePath);
    db::Transaction tx(target);
    BasicData(c, importMode);
    tx.commit();
}

void CopyArrangements(const QString& sourcePath, Connection& source, Connection& target,
                      int arrangement, int timetable) {
    Copier c(target, SourceVersion(source));
    SourceAttachment attachment(target, sourcePath);
    db::Transaction tx(target);
    Arrangements(c, arrangement, timetable);
    tx.commit();
}

void CopyOlderProject(const QString& sourcePath, Connection& source, Connection& target,
                      const OrphanCopy& orphans) {
    Copier c(target, SourceVersion(source), orphans);
    SourceAttachment attachment(target, sourcePath);
    db::Transaction tx(target);
    SchoolAndRooms(c);
    TimeStructure(c);
    BasicData(c, false);
    Arrangements(c, kAllArrangements, kAllTimetables);
    c.settleOrphans();
    WriteIniAttribute(kIniVersion, QString::number(kSchemaVersion), &target);
    tx.commit();
}

namespace {

ImportResult ImportInto(const QString& sourcePath, Connection& target, int mode, int arrangement,
                        int timetable, const ImportLossCheck& goOn) {
    Connection source;
    OpenOrThrow(source, sourcePath);
    Copier c(target, SourceVersion(source));
    SourceAttachment attachment(target, sourcePath);
    ImportResult result;
    db::Transaction tx(target);
    c.countLosses(&result.losses, false);
    TimeStructure(c);
    BasicData(c, true);
    c.countLosses(&result.losses, true);
    if (mode == kImportArrangement) Arrangements(c, arrangement, kNoTimetable);
    if (mode == kImportWithTimetable) Arrangements(c, arrangement, timetable);
    if (result.losses.anyAsked() && goOn && !goOn(result.losses)) {
        result.completed = false;
        return result;  // the transaction rolls back
    }
    tx.commit();
    return result;
}

}  // namespace

ImportResult ImportFromProject(const QString& sourcePath, const QString& targetPath, int mode,
                               int arrangement, int timetable, const ImportLossCheck& goOn) {
    const QString sourceFile = QFileInfo(sourcePath).canonicalFilePath();
    if (!sourceFile.isEmpty() && sourceFile == QFileInfo(targetPath).canonicalFilePath())
        throw DbError(DbError::Kind::Usage, "A project cannot be made from itself: " + targetPath);
    Connection target;
    OpenOrThrow(target, targetPath);
    return ImportInto(sourcePath, target, mode, arrangement, timetable, goOn);
}

ImportResult ImportFromProject(const QString& sourcePath, Connection& target, int mode,
                               int arrangement, int timetable, const ImportLossCheck& goOn) {
    return ImportInto(sourcePath, target, mode, arrangement, timetable, goOn);
}

namespace {

QString LossText(const ImportLoss& loss) {
    const QString rows = RowsNoun(loss.table);
    const QString parent = RowNoun(loss.parentTable);
    switch (loss.reason) {
        case LossReason::NotInOptionDatabase:
            return rows + " whose " + parent + " is not in the option database";
        case LossReason::ParentLost:
            return rows + " whose " + parent + " could not be brought over";
        case LossReason::NotInSource:
            return rows + " whose " + parent + " is missing in the source project";
        case LossReason::Duplicate:
            return rows + " that the new project holds already";
        case LossReason::Refused:
            break;
    }
    return rows + " that the new project refuses";
}

// "Arrangement rows whose room group is not in the option database: 322".
QString LossLine(const ImportLoss& loss) {
    QString text = LossText(loss);
    text[0] = text[0].toUpper();
    return text + ": " + QString::number(loss.rows);
}

}  // namespace

void ImportLosses::add(const QString& table, const QString& parentTable, LossReason reason,
                       int rows, bool asked) {
    for (ImportLoss& loss : losses_) {
        if (loss.table.compare(table, Qt::CaseInsensitive) == 0 && loss.reason == reason &&
            loss.parentTable.compare(parentTable, Qt::CaseInsensitive) == 0) {
            loss.rows += rows;
            loss.asked = loss.asked || asked;
            return;
        }
    }
    losses_.append({table.toUpper(), parentTable.toUpper(), reason, rows, asked});
}

bool ImportLosses::anyAsked() const {
    for (const ImportLoss& loss : losses_)
        if (loss.asked) return true;
    return false;
}

QStringList ImportLosses::lines() const {
    QStringList out;
    for (const ImportLoss& loss : losses_) out << LossLine(loss);
    return out;
}

void CopyInfrastructure(const QString& sourcePath, Connection& target,
                        InfrastructureSettings settings, OrphanRows* leftOut) {
    // Whole or not at all: only what an older source lacks is left out.
    SourceAttachment source(target, sourcePath);
    OrphanRows found;
    OrphanCopy orphans;
    orphans.leaveOut = true;
    orphans.leftOut = &found;
    db::Transaction tx(target);
    CopySchoolAndRoomsStrict(target, settings == InfrastructureSettings::SchoolAndNorms, orphans);
    CopyTimeStructureStrict(target, orphans);
    if (!found.isEmpty() && !leftOut)
        throw OrphanRowsError(found, QStringLiteral("They break the relations of the file %1. "
                                                    "Open it and compact it (Compact/repair "
                                                    "current project), which offers to remove "
                                                    "them; then try again.")
                                         .arg(QFileInfo(sourcePath).fileName()));
    if (leftOut) leftOut->append(found);
    WriteIniAttribute(kIniVersion, QString::number(kSchemaVersion), &target);
    tx.commit();
}

}  // namespace dd::core
