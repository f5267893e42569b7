#include "core/ProjectCopy.h"

#include <QFileInfo>
#include <climits>
#include <cmath>

#include "core/FileAside.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::core {
namespace {

using db::Connection;
using db::DbError;

const QString kSrc = QString::fromLatin1(kSourceAlias);

void RequireIdentifier(const QString& name) {
    if (!db::isIdentifier(name))
        throw DbError(DbError::Kind::Usage, "Not a valid table or column name: " + name);
}

// Brackets, not double quotes: SQLite reads a double-quoted name that matches no column as a
// text literal, and a column missing in an older source file must fail the copy instead.
QString Quoted(const QString& identifier) {
    return '[' + identifier + ']';
}

// Is the file attached to connection under the source alias? A copy in memory (SourceCopy)
// has no file.
bool SourceAttached(Connection& connection, const QString& sourcePath) {
    const QList<QVariantMap> rows = db::selectRows(connection, "PRAGMA database_list");
    const bool inMemory = sourcePath == QLatin1String(kSourceInMemory);
    const QString wanted = QFileInfo(sourcePath).canonicalFilePath();
    if (wanted.isEmpty() && !inMemory) return false;
    for (const QVariantMap& row : rows) {
        if (row.value("name").toString() != kSrc) continue;
        const QString file = row.value("file").toString();
        if (inMemory) return file.isEmpty();
        return QFileInfo(file).canonicalFilePath() == wanted;
    }
    return false;
}

// The key of row that names column, case ignored; "" when the row has no such field.
QString SourceKey(const QVariantMap& row, const QString& column) {
    if (row.contains(column)) return column;
    for (auto it = row.keyBegin(); it != row.keyEnd(); ++it)
        if (it->compare(column, Qt::CaseInsensitive) == 0) return *it;
    return QString();
}

// The target's columns, in the target's order.
QStringList TargetColumns(Connection& target, const QString& table) {
    const QStringList columns = target.columnNames(table);
    if (columns.isEmpty())
        throw DbError(DbError::Kind::DamagedFile, QString::fromLatin1(db::kDamagedFileText));
    return columns;
}

void CopyTableOrThrow(const QString& table, Connection& target, const QString& where,
                      bool deleteFirst, const QVariantList& whereParams) {
    RequireIdentifier(table);
    QStringList columns = TargetColumns(target, table);
    for (QString& c : columns) c = Quoted(c);
    const QString list = columns.join(", ");
    db::Transaction tx(target);
    if (deleteFirst) target.execute("DELETE FROM main." + table);
    target.execute("INSERT INTO main." + table + " (" + list + ") SELECT " + list + " FROM " +
                       kSrc + "." + table + " " + where,
                   whereParams);
    tx.commit();
}

void CopySettingsRows(Connection& target, const QStringList& names) {
    db::Transaction tx(target);
    for (const QString& name : names) {
        target.execute("DELETE FROM main.INI WHERE ATRIBUT = ?", {name});
        target.execute("INSERT INTO main.INI (ATRIBUT, VREDNOST) SELECT ATRIBUT, VREDNOST FROM " +
                           kSrc + ".INI WHERE ATRIBUT = ?",
                       {name});
    }
    tx.commit();
}

// Runs one step of a copied set: with Skip a failure only leaves the step out.
template <typename Step>
void RunStep(CopyFailure onFailure, Step step) {
    if (onFailure == CopyFailure::Throw) {
        step();
        return;
    }
    try {
        step();
    } catch (const DbError&) {
    }
}

}  // namespace

void CopyOptionDatabase(Connection& memory) {
    // A connection of its own, by the file's own name, through no link.
    const QString path = Paths().optionDbPath;
    const QString file = QFileInfo(path).canonicalFilePath();
    Connection options;
    options.openReadOnly(file.isEmpty() ? path : file, db::Links::Refuse);
    db::copyCompacted(options, memory);
}

SourceCopy::SourceCopy(Connection& target, Connection& from) : target_(target) {
    target.execute(QStringLiteral("ATTACH DATABASE ':memory:' AS ") + kSrc);
    try {
        db::copyInto(from, target, kSrc);
    } catch (const DbError&) {
        target.detach(kSrc);
        throw;
    }
}

SourceCopy::~SourceCopy() {
    try {
        target_.detach(kSrc);
    } catch (const DbError&) {
        // The connection may have been closed meanwhile; the attachment went with it.
    }
}

SourceAttachment::SourceAttachment(Connection& target, const QString& sourcePath)
    : target_(target) {
    if (SourceAttached(target, sourcePath)) return;
    if (sourcePath == QLatin1String(kSourceInMemory))
        throw DbError(DbError::Kind::Usage, "No copy of the source is attached.");
    // By the file's own name, which a connection that refuses links takes as well.
    const QString file = QFileInfo(sourcePath).canonicalFilePath();
    target.attach(file.isEmpty() ? sourcePath : file, kSrc);
    attached_ = true;
}

SourceAttachment::~SourceAttachment() {
    if (!attached_) return;
    try {
        target_.detach(kSrc);
    } catch (const DbError&) {
        // The connection may have been closed meanwhile; the attachment went with it.
    }
}

int SchemaVersion(Connection& connection) {
    const QString text = ReadIniAttribute(kIniVersion, &connection).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || std::isnan(value)) return 1;
    // A number beyond the range of int is still a number: far above or below every version
    // this program knows, never wrapped round into an older one.
    const double rounded = std::nearbyint(value);
    if (rounded >= double(INT_MAX)) return INT_MAX;
    if (rounded <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

QString MoveToBackup(const QString& path, const QString& chosen) {
    // A file that took the chosen name meanwhile stays: the backup takes the next free one.
    constexpr int kMostNamesTried = 100;
    QString name = chosen.isEmpty() ? BackupName(path) : chosen;
    for (int tried = 1;; ++tried) {
        try {
            MoveFileTo(path, name);
            return name;
        } catch (const db::DbError&) {
            const QFileInfo taken(name);
            if (tried == kMostNamesTried || !(taken.exists() || taken.isSymLink())) throw;
        }
        name = BackupName(path);
    }
}

void EnsureTeacherCountColumn(Connection& project) {
    try {
        if (project.columnExists("IZBIRNI_PREDMETI", "STEVILO_UCITELJEV")) return;
        db::Transaction tx(project);
        project.execute(
            "ALTER TABLE IZBIRNI_PREDMETI ADD STEVILO_UCITELJEV INT NOT NULL DEFAULT 0");
        // Only the elective subjects whose subject has teachers are counted; the others keep 0.
        project.execute(
            "UPDATE IZBIRNI_PREDMETI SET STEVILO_UCITELJEV = "
            "(SELECT COUNT(UCITELJ_PREDMET.ID_UCITELJA) FROM UCITELJ_PREDMET "
            "WHERE UCITELJ_PREDMET.ID_PREDMETA = IZBIRNI_PREDMETI.ID_PREDMETA) "
            "WHERE EXISTS (SELECT 1 FROM UCITELJ_PREDMET "
            "WHERE UCITELJ_PREDMET.ID_PREDMETA = IZBIRNI_PREDMETI.ID_PREDMETA)");
        tx.commit();
    } catch (const DbError&) {
    }
}

bool CopyTable(const QString& table, const QString& sourcePath, Connection& target,
               const QString& where, bool deleteFirst, CopyFailure onFailure,
               const QVariantList& whereParams) {
    try {
        SourceAttachment source(target, sourcePath);
        CopyTableOrThrow(table, target, where, deleteFirst, whereParams);
        return true;
    } catch (const DbError&) {
        if (onFailure == CopyFailure::Throw) throw;
        return false;
    }
}

bool CopyTableRows(const QString& table, Connection& source, Connection& target,
                   const QString& where, const QString& setField, const QVariant& setValue,
                   bool deleteFirst, const QVariantList& whereParams) {
    try {
        RequireIdentifier(table);
        const QList<QVariantMap> rows =
            db::selectRows(source, "SELECT * FROM " + table + " " + where, whereParams);
        const QStringList targetColumns = TargetColumns(target, table);
        db::Transaction tx(target);
        if (deleteFirst) target.execute("DELETE FROM " + table);
        for (const QVariantMap& row : rows) {
            QStringList names;
            QVariantList values;
            for (const QString& column : targetColumns) {
                // Older files may spell a column in another case; the engine ignores case.
                const QString key = SourceKey(row, column);
                const bool isSet = column.compare(setField, Qt::CaseInsensitive) == 0;
                if (!isSet && key.isEmpty()) continue;
                names << Quoted(column);
                values << (isSet ? setValue : row.value(key));
            }
            if (names.isEmpty()) continue;
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << "?";
            try {
                target.execute("INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" +
                                   marks.join(", ") + ")",
                               values);
            } catch (const DbError&) {
                // A row the target refuses is left out; the copy goes on.
            }
        }
        tx.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void CopySchoolAndRooms(const QString& sourcePath, Connection& target, CopyFailure onFailure) {
    std::unique_ptr<SourceAttachment> source;
    RunStep(onFailure, [&] { source = std::make_unique<SourceAttachment>(target, sourcePath); });
    if (!source) return;
    RunStep(onFailure, [&] {
        CopySettingsRows(target,
                         {QStringLiteral("Ime_Sole"), QStringLiteral("Privzet normativ max"),
                          QStringLiteral("Privzet normativ min")});
    });
    for (const char* table : {"STAVBE", "PROSTORI", "SKUPINE_PROSTOROV", "PROSTORI_V_SKUPINI"})
        CopyTable(QString::fromLatin1(table), sourcePath, target, QString(), true, onFailure);
}

void CopyTimeStructure(const QString& sourcePath, Connection& target, CopyFailure onFailure) {
    std::unique_ptr<SourceAttachment> source;
    RunStep(onFailure, [&] { source = std::make_unique<SourceAttachment>(target, sourcePath); });
    if (!source) return;
    for (const char* table : {"TURNUSI", "IZMENE", "URE", "IZMENA_TURNUS"})
        CopyTable(QString::fromLatin1(table), sourcePath, target, QString(), true, onFailure);
}

}  // namespace dd::core
