#pragma once
// The project database schema, in one place.
//
// A project (.plr), the option database (pl.opm) and the template (pl.opp) share this schema.
// The tables are described as data below and turned into SQLite DDL here, so the template
// that the build writes, the databases that tests make and the columns that an upgrade adds
// to an older file all come from the same declarations.
//
// Conventions of the declarations:
// - ID is INTEGER PRIMARY KEY: numbered by the engine unless a row brings its own id.
// - Text columns are VARCHAR(n) COLLATE NOCASE: the defined size that edit fields read back,
//   and comparisons and unique indexes that ignore case, as the pages expect of labels.
// - Yes/No columns are BIT (-1 true, 0 false); dates are DATE, stored as ISO text.
// - Cascading deletes are FOREIGN KEY ... ON DELETE CASCADE on the child; only the relations
//   that the pages rely on exist, so a dangling value elsewhere is not refused.
// The file needs nothing of ours to open in any SQLite tool (no custom collation in it).

#include <QString>
#include <QStringList>
#include <vector>

namespace dd::db {
class Connection;
}

namespace dd::core {

// The schema version that the settings row Verzija holds in a current file.
inline constexpr int kSchemaVersion = 19;

// The width of the labels of groups and programs (OZNAKA of PROGRAMI, SKUPINE_ODDELKOV,
// SKUPINE_PREDMETOV and SKUPINE_PROSTOROV): a label written by code is cut to it.
inline constexpr int kGroupLabelSize = 15;

// Names of the settings rows of the INI table.
inline constexpr const char* kIniVersion = "Verzija";
inline constexpr const char* kIniSchoolName = "Ime_Sole";
inline constexpr const char* kIniDefaultNormMax = "Privzet normativ max";
inline constexpr const char* kIniDefaultNormMin = "Privzet normativ min";

struct ColumnDef {
    QString name;
    QString type;         // declared type: INTEGER, VARCHAR(n), BIT, DATE, DOUBLE
    QString constraints;  // what follows the type: "PRIMARY KEY", "NOT NULL DEFAULT 0" ...
};

struct ForeignKeyDef {
    QString column;       // the child's column
    QString parentTable;  // always refers to the parent's ID
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QStringList primaryKey;  // a composite key of a table without ID; empty otherwise
    std::vector<ForeignKeyDef> cascades;

    const ColumnDef* column(const QString& name) const;
};

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
};

// Every table of the schema, in the order in which they are created (parents first).
const std::vector<TableDef>& schemaTables();
// The table of that name (case ignored), or nullptr.
const TableDef* schemaTable(const QString& name);
// The unique indexes.
const std::vector<IndexDef>& schemaUniqueIndexes();
// The plain indexes that the reports, the absence pages, the substitution planner and the
// student import search by (dates, the objects of absences and substitutions, the lesson of
// a substitution, a student's label). Only built-in collations: a plain SQLite tool reads
// and writes the file.
const std::vector<IndexDef>& schemaSearchIndexes();

// CREATE TABLE of one table.
QString createTableSql(const TableDef& table);
// CREATE UNIQUE INDEX of one index.
QString createIndexSql(const IndexDef& index);
// CREATE INDEX IF NOT EXISTS of one search index.
QString createSearchIndexSql(const IndexDef& index);
// The ALTER TABLE that adds a column of the schema to an older file. A NOT NULL column
// gets DEFAULT 0 so that the rows already present take a value (SQLite refuses NOT NULL
// without a default, and a missing value would be no better). Empty when the table or
// column is not in the schema.
QString addColumnSql(const QString& table, const QString& column);

// The cascades over key columns are triggers; a file written before a trigger was added
// gets it when it is opened.
void ensureCascadeTriggers(dd::db::Connection& conn);
// Adds the search indexes that a file written before them lacks; the caller holds the
// transaction that the project's opening runs in.
void ensureSearchIndexes(dd::db::Connection& conn);

// Creates every table, index and saved-query view on an empty database and writes the
// settings row Verzija "19": what the template pl.opp holds. One transaction.
void createProjectSchema(dd::db::Connection& conn);
// Writes a new file at path holding that schema, replacing a file that is there, through a
// file built beside it (FileAside.h).
void createSchemaFile(const QString& path);

}  // namespace dd::core
