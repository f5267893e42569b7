#pragma once
// Copies between database files, the schema version and the backup of a replaced file.
//
// A copy reads a source file and writes into a target connection. Whole tables travel with
// one INSERT ... SELECT over the source attached to the target (ATTACH DATABASE ? AS src,
// the path bound, never written into SQL text); tables whose rows the target may refuse
// travel row by row. Both kinds are tolerant by design: older files lack tables and columns,
// and rows whose parents the target lacks are left out. They therefore report nothing and
// only tell the caller whether they succeeded; each copy of a table is one transaction, so a
// table is either copied whole or keeps what it held.
//
// A caller that must have all or nothing (saving the preferences as the default) asks for
// CopyFailure::Throw and wraps the copies in one transaction of its own; attach the source
// first with SourceAttachment, since SQLite cannot attach a file inside a transaction.
//
// Table names and where clauses come from the program's own constants; values in a where
// clause are bound through whereParams.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "core/OrphanRows.h"

namespace dd::db {
class Connection;
}

namespace dd::core {

// Makes memory (a database in memory holding nothing yet) a copy of the option database
// holding everything committed to it, read through SQLite, not as the file's bytes: a file in
// WAL mode holds its last commits in its log. Written by BuiltFile::writeDatabase, the copy
// has a rollback journal. Throws DbError.
void CopyOptionDatabase(db::Connection& memory);

// The schema the source of a copy is reached by.
inline constexpr const char* kSourceAlias = "src";

// The source path of the copies below that reads the source attached by SourceCopy.
inline constexpr const char* kSourceInMemory = ":memory:";

enum class CopyFailure { Skip, Throw };

// Attaches sourcePath to target as "src" for the life of the object, unless that file is
// attached there already. Throws DbError when the file does not exist or is no database.
class SourceAttachment {
  public:
    SourceAttachment(db::Connection& target, const QString& sourcePath);
    ~SourceAttachment();
    SourceAttachment(const SourceAttachment&) = delete;
    SourceAttachment& operator=(const SourceAttachment&) = delete;

  private:
    db::Connection& target_;
    bool attached_ = false;
};

// Attaches to target, as "src" for the life of the object, a copy in memory of the database
// open on from: the source of a file that a claim holds alone (ProjectReplacement.h), which no
// other connection may attach, read by the copies as an attached file (their sourcePath
// kSourceInMemory). Throws DbError.
class SourceCopy {
  public:
    SourceCopy(db::Connection& target, db::Connection& from);
    ~SourceCopy();
    SourceCopy(const SourceCopy&) = delete;
    SourceCopy& operator=(const SourceCopy&) = delete;

  private:
    db::Connection& target_;
};

// The settings row Verzija as a whole number; 1 when the row is missing, empty or not a
// number; a number beyond int (or an infinity) reads as INT_MAX or INT_MIN. Throws DbError
// when the file has no settings table.
int SchemaVersion(db::Connection& connection);

// Moves the file to its backup's name and returns that name: chosen (a BackupName the planner
// was told of), else BackupName (FileAside.h), the next free name when a file took it
// meanwhile; a file reached through a link is moved beside itself. Throws DbError when the
// file cannot be moved.
QString MoveToBackup(const QString& path, const QString& chosen = QString());

// Adds STEVILO_UCITELJEV to IZBIRNI_PREDMETI when the project lacks it, filled with the number
// of teachers of each elective subject's subject. Silent and whole: on a failure the table
// stays as it was.
void EnsureTeacherCountColumn(db::Connection& project);

// Copies the table (or the rows that where selects, a "WHERE ..." clause over the source
// table) from the file at sourcePath with one statement, deleting the target's rows first
// when deleteFirst is set. Both files must have the target's columns. True on success.
// The columns of the copied rows may be written bare or as TABLE.COLUMN; a table that where
// names in a subquery without a schema is the target's (write src.TABLE for the source's).
bool CopyTable(const QString& table, const QString& sourcePath, db::Connection& target,
               const QString& where = QString(), bool deleteFirst = true,
               CopyFailure onFailure = CopyFailure::Skip, const QVariantList& whereParams = {});

// Copies the table row by row, the fields that both tables have; when setField is given the
// target field gets setValue in every row. A row that the target refuses (a duplicate key, a
// missing parent) is left out. False when the source cannot be read.
bool CopyTableRows(const QString& table, db::Connection& source, db::Connection& target,
                   const QString& where = QString(), const QString& setField = QString(),
                   const QVariant& setValue = QVariant(), bool deleteFirst = true,
                   const QVariantList& whereParams = {});

// The school-and-rooms set: the settings rows Ime_Sole and the two default norms, then
// STAVBE, PROSTORI, SKUPINE_PROSTOROV and PROSTORI_V_SKUPINI, each replaced whole.
void CopySchoolAndRooms(const QString& sourcePath, db::Connection& target,
                        CopyFailure onFailure = CopyFailure::Skip);
// The time structure: TURNUSI, IZMENE, URE and IZMENA_TURNUS, each replaced whole.
void CopyTimeStructure(const QString& sourcePath, db::Connection& target,
                       CopyFailure onFailure = CopyFailure::Skip);

}  // namespace dd::core
