/*
 * Turns a declarative list of tables, indexes and triggers into SQLite DDL and runs it on a
 * connection. The small column helpers feed buildTables, whose result is built once and kept for
 * the life of the program, so lookups can hand out pointers into it. The text builders read those
 * declarations, and the functions that take a connection execute the text. Creation goes from
 * tables with their cascade indexes to unique indexes, triggers, search indexes and views, then
 * the version row, because later steps refer to tables made earlier. The ensure functions can also
 * run on an existing file, since their statements skip what is already there.
 */
#include "core/Schema.h"

#include <utility>

#include "core/FileAside.h"
#include "core/SavedQueries.h"
#include "platform/db/Connection.h"

namespace dd::core {

namespace {

// The type has to be exactly INTEGER: SQLite then makes the column an alias of the rowid, which is
// what numbers a row inserted without an ID. Another integer type name such as INT would not do
// this.
ColumnDef id() {
    return {"ID", "INTEGER", "PRIMARY KEY"};
}
// No default and no NOT NULL, so a row inserted without the column holds NULL. In a foreign key
// column NULL means no parent, and SQLite does not check it.
ColumnDef num(const QString& name) {
    return {name, "INTEGER", {}};
}
// SQLite does not enforce the width, so a longer text is stored whole unless the writing code cuts
// it. The built-in NOCASE folds ASCII letters only: "1a" equals "1A", but "č" and "Č" stay
// different.
ColumnDef text(const QString& name, int width) {
    return {name, QString("VARCHAR(%1)").arg(width), "COLLATE NOCASE"};
}
// The default makes a row inserted without the column read as false instead of NULL.
ColumnDef flag(const QString& name) {
    return {name, "BIT", "DEFAULT 0"};
}
// ISO text such as 2024-09-01 does not look like a number, so SQLite keeps it as text under this
// type, and comparing the texts orders the dates.
ColumnDef date(const QString& name) {
    return {name, "DATE", {}};
}

// Widths of the text columns, shared where the same kind of text appears in many tables.
constexpr int kLabel = 10;       // labels of teachers, units, subjects, rooms, buildings
// Taken from the header constant so that code cutting a label and the declared column width cannot
// drift apart.
constexpr int kGroupLabel = kGroupLabelSize;  // groups and programs ("$..." and elective groups)
constexpr int kName = 50;        // names of entities, arrangements and timetables
constexpr int kPersonName = 30;  // surname, middle and first name
constexpr int kCode = 10;
constexpr int kNote = 255;

// The braces of each entry hold the name, the columns, the key of a table without ID, and the
// cascading parents. The order of the entries is the order of creation, so a new table belongs
// after its parents. A column that holds another table's ID but is missing from the last list is
// neither checked nor cleaned up by a foreign key.
std::vector<TableDef> buildTables() {
    std::vector<TableDef> t;
    // The key is a NOCASE text column, so a setting name can occur once whatever its case.
    t.push_back({"INI", {text("ATRIBUT", kName), text("VREDNOST", kNote)}, {"ATRIBUT"}, {}});
    t.push_back({"TURNUSI", {id(), text("OZNAKA", 5)}, {}, {}});
    t.push_back({"IZMENE", {id(), text("OZNAKA", 5)}, {}, {}});
    // The two-column key allows one row for a given turn and shift, and deleting either parent
    // removes the row.
    t.push_back({"IZMENA_TURNUS",
                 {num("ID_TURNUSA"), num("ID_IZMENE"), num("PRVA_URA_PON"), num("PRVA_URA_TOR"),
                  num("PRVA_URA_SRE"), num("PRVA_URA_CET"), num("PRVA_URA_PET")},
                 {"ID_TURNUSA", "ID_IZMENE"},
                 {{"ID_TURNUSA", "TURNUSI"}, {"ID_IZMENE", "IZMENE"}}});
    // A one-column key on an INTEGER column is also SQLite's rowid, even when declared at table
    // level, so a row inserted without URA would be numbered by the engine.
    t.push_back({"URE", {num("URA"), text("OZNAKA", kLabel), text("IME", 20)}, {"URA"}, {}});
    t.push_back({"STAVBE", {id(), text("OZNAKA", kLabel), text("IME", kName)}, {}, {}});
    // Deleting a building deletes its rooms, and with them their rows in PROSTORI_V_SKUPINI and
    // ODDELEK_PROSTOR. TERMINI has no foreign key on ID_PROSTORA, so a lesson keeps the id of a
    // deleted room.
    t.push_back(
        {"PROSTORI",
         {id(), text("OZNAKA", kLabel), text("IME", kName), flag("KABINET"), num("ID_STAVBE")},
         {},
         {{"ID_STAVBE", "STAVBE"}}});
    t.push_back(
        {"SKUPINE_PROSTOROV", {id(), text("OZNAKA", kGroupLabel), text("IME", kName)}, {}, {}});
    t.push_back({"PROSTORI_V_SKUPINI",
                 {num("ID_SKUPINE"), num("ID_PROSTORA")},
                 {},
                 {{"ID_SKUPINE", "SKUPINE_PROSTOROV"}, {"ID_PROSTORA", "PROSTORI"}}});
    t.push_back({"ODDELKI", {id(), text("OZNAKA", kLabel), text("IME", kName)}, {}, {}});
    t.push_back(
        {"PREDMETI",
         {id(), text("OZNAKA", kLabel), text("IME", kName), text("TIP", 5), flag("KABINETNI")},
         {},
         {}});
    t.push_back({"UCITELJI",
                 {id(), text("OZNAKA", kLabel), text("PRIIMEK", kPersonName),
                  text("VMESNOIME", kPersonName), text("IME", kPersonName)},
                 {},
                 {}});
    t.push_back({"PREDMETNIKI",
                 {id(), text("IME", kName), text("NAVODILO_IZBIRA", kNote),
                  text("NAVODILO_NEDODELJENI", kNote), text("NAVODILO_DODELJENI", kNote)},
                 {},
                 {}});
    t.push_back({"SKUPINE_ODDELKOV",
                 {id(), text("OZNAKA", kGroupLabel), text("IME", kName), num("ID_RAZ_PREDMETNIKA"),
                  num("ID_IZBIRNEGA_PROGRAMA"), num("ID_STAR")},
                 {},
                 {}});
    t.push_back({"ODDELKI_V_SKUPINI",
                 {num("ID_ODDELKA"), num("ID_SKUPINE")},
                 {},
                 {{"ID_ODDELKA", "ODDELKI"}, {"ID_SKUPINE", "SKUPINE_ODDELKOV"}}});
    t.push_back({"SKUPINE_PREDMETOV",
                 {id(), text("OZNAKA", kGroupLabel), text("IME", kName), num("ID_RAZ_PREDMETNIKA"),
                  num("ID_IZBIRNEGA_PROGRAMA"), num("ID_STAR")},
                 {},
                 {}});
    // Rows removed here by the cascade from SKUPINE_PREDMETOV fire the delete trigger of this
    // table too, so the students' rows on those members go as well.
    t.push_back({"PREDMETI_V_SKUPINI",
                 {id(), num("ID_SKUPINE"), num("ID_PREDMETA"), num("ID_IZBIRNEGA_PREDMETA"),
                  num("ID_NADREJENEGA_PREDMETA_V_SKUPINI"), num("ID_STAR")},
                 {},
                 {{"ID_SKUPINE", "SKUPINE_PREDMETOV"}, {"ID_PREDMETA", "PREDMETI"}}});
    // Only the teacher side cascades. ID_PREDMETA has no foreign key, so this schema leaves the
    // row in place when the subject is deleted; the pairings below are likewise tied to the
    // parents in their last list alone.
    t.push_back({"UCITELJ_PREDMET",
                 {num("ID_UCITELJA"), num("ID_PREDMETA")},
                 {},
                 {{"ID_UCITELJA", "UCITELJI"}}});
    t.push_back({"UCITELJ_PROSTOR",
                 {num("ID_UCITELJA"), num("ID_SKUPINE_PROSTOROV")},
                 {},
                 {{"ID_UCITELJA", "UCITELJI"}, {"ID_SKUPINE_PROSTOROV", "SKUPINE_PROSTOROV"}}});
    t.push_back({"PREDMET_PROSTOR",
                 {num("ID_PREDMETA"), num("ID_SKUPINE_PROSTOROV")},
                 {},
                 {{"ID_SKUPINE_PROSTOROV", "SKUPINE_PROSTOROV"}}});
    t.push_back({"ODDELEK_PROSTOR",
                 {num("ID_ODDELKA"), num("ID_PROSTORA")},
                 {},
                 {{"ID_PROSTORA", "PROSTORI"}}});
    t.push_back({"PREPOVEDI_ODDELKOV", {num("ID_ODDELKA"), num("DAN"), num("URA")}, {}, {}});
    t.push_back({"PREPOVEDI_PROSTOROV", {num("ID_PROSTORA"), num("DAN"), num("URA")}, {}, {}});
    t.push_back({"PREPOVEDI_UCITELJEV",
                 {num("ID_UCITELJA"), num("DAN"), num("URA")},
                 {},
                 {{"ID_UCITELJA", "UCITELJI"}}});
    t.push_back({"ODDELKI_V_PREDMETNIKU",
                 {num("ID_ODDELKA"), num("ID_PREDMETNIKA"), num("ID_RAZREDNIKA"),
                  text("KODA", kCode), num("ID_IZMENE")},
                 {},
                 {{"ID_ODDELKA", "ODDELKI"}, {"ID_PREDMETNIKA", "PREDMETNIKI"}}});
    t.push_back({"PROGRAMI",
                 {id(), text("OZNAKA", kGroupLabel), text("IME", kName), num("ID_RAZ_PREDMETNIKA"),
                  num("ID_IZBIRNEGA_NABORA"), num("ID_STAR")},
                 {},
                 {{"ID_RAZ_PREDMETNIKA", "PREDMETNIKI"}}});
    // A line has no ID, so its program, subject group and turn identify it: the unique index
    // PREDMETI_V_PROGRAMU_KLJUC covers these three columns, and the delete trigger compares the
    // same three with RAZPORED. A change to what identifies a line has to be made in both.
    t.push_back(
        {"PREDMETI_V_PROGRAMU",
         {num("ID_PROGRAMA"), num("ID_SKUPINE_PREDMETOV"), num("ID_TURNUSA"), num("STEVILO_UR"),
          num("DOLZINA_TERMINA"), num("ZAHTEVNOST"), text("KODA", kCode)},
         {},
         {{"ID_PROGRAMA", "PROGRAMI"},
          {"ID_SKUPINE_PREDMETOV", "SKUPINE_PREDMETOV"},
          {"ID_TURNUSA", "TURNUSI"}}});
    t.push_back({"PROGRAM_SKUPINE",
                 {num("ID_PREDMETNIKA"), num("ID_PROGRAMA"), num("ID_SKUPINE_ODDELKOV")},
                 {},
                 {{"ID_PREDMETNIKA", "PREDMETNIKI"},
                  {"ID_PROGRAMA", "PROGRAMI"},
                  {"ID_SKUPINE_ODDELKOV", "SKUPINE_ODDELKOV"}}});
    // Most ways of losing a lesson pass through this table: deleting any of the seven parents
    // listed last deletes the arrangement rows, and TERMINI follows through ID_RAZPOREDA. Deleting
    // a room group therefore also deletes the lessons of the arrangement rows that use it.
    // ID_PREDMETA and ID_PREDMETI_V_SKUPINI are plain numbers with no such effect.
    t.push_back({"RAZPORED",
                 {id(), num("ID_PREDMETNIKA"), num("ID_SKUPINE_ODDELKOV"), num("ID_PROGRAMA"),
                  num("ID_SKUPINE_PREDMETOV"), num("ID_PREDMETA"), num("ID_UCITELJA"),
                  num("ID_SKUPINE_PROSTOROV"), num("ID_TURNUSA"), num("ID_PREDMETI_V_SKUPINI"),
                  num("ID_ORIG")},
                 {},
                 {{"ID_PREDMETNIKA", "PREDMETNIKI"},
                  {"ID_SKUPINE_ODDELKOV", "SKUPINE_ODDELKOV"},
                  {"ID_PROGRAMA", "PROGRAMI"},
                  {"ID_SKUPINE_PREDMETOV", "SKUPINE_PREDMETOV"},
                  {"ID_UCITELJA", "UCITELJI"},
                  {"ID_SKUPINE_PROSTOROV", "SKUPINE_PROSTOROV"},
                  {"ID_TURNUSA", "TURNUSI"}}});
    t.push_back({"URNIKI",
                 {id(), num("ID_PREDMETNIKA"), text("IME", kName), num("ID_ORIG")},
                 {},
                 {{"ID_PREDMETNIKA", "PREDMETNIKI"}}});
    // The last three columns are written out because num() gives no default, and a new lesson
    // should start them at 0 and not NULL.
    t.push_back(
        {"TERMINI",
         {id(),
          num("ID_URNIKA"),
          num("ID_RAZPOREDA"),
          num("ID_PROSTORA"),
          num("DAN"),
          num("URA"),
          text("TIP", 1),
          num("ID_TURNUSA"),
          {"ODDELEK_NASTISNJEN", "INTEGER", "DEFAULT 0"},
          {"PROSTOR_NATISNJEN", "INTEGER", "DEFAULT 0"},
          {"UCITELJ_NATISNJEN", "INTEGER", "DEFAULT 0"}},
         {},
         {{"ID_URNIKA", "URNIKI"}, {"ID_RAZPOREDA", "RAZPORED"}, {"ID_TURNUSA", "TURNUSI"}}});
    t.push_back(
        {"ODDELKI_OKVIR",
         {num("ID_URNIKA"), num("ID_ODDELKA"), num("DAN"), num("ID_TURNUSA"), num("PRVA_URA")},
         {},
         {{"ID_URNIKA", "URNIKI"}, {"ID_TURNUSA", "TURNUSI"}}});
    t.push_back({"VELJAVNOST_URNIKA",
                 {id(), num("ID_URNIKA"), date("VELJA_OD"), date("VELJA_DO"),
                  num("STEVILO_TURNUSOV"), num("ZACETNI_TURNUS_IZMENE_A")},
                 {},
                 {{"ID_URNIKA", "URNIKI"}}});
    t.push_back({"PROSTI_DNEVI",
                 {id(), date("DATUM_OD"), date("DATUM_DO"), text("RAZLOG", kName)},
                 {},
                 {}});
    t.push_back({"URNIK_DAN", {id(), date("DATUM"), num("DAN")}, {}, {}});
    // The three absence tables have no foreign keys, so rows stay when the teacher, room or unit
    // is deleted, and code that joins them has to allow for an id with no match.
    t.push_back({"ODSOTNOSTI_UCITELJEV",
                 {id(), num("ID_UCITELJA"), date("OD_DNE"), num("OD_URE"), num("DO_URE")},
                 {},
                 {}});
    t.push_back({"ODSOTNOSTI_PROSTOROV",
                 {id(), num("ID_PROSTORA"), date("OD_DNE"), num("OD_URE"), num("DO_URE")},
                 {},
                 {}});
    t.push_back({"ODSOTNOSTI_ODDELKOV",
                 {id(), num("ID_ODDELKA"), date("OD_DNE"), num("OD_URE"), num("DO_URE")},
                 {},
                 {}});
    // No column cascades, so a substitution outlives the lesson, teacher or room it names.
    // ID_TERMINA may therefore refer to a lesson that is gone.
    t.push_back({"SUPLENCE",
                 {id(), date("VELJA_OD"), num("DAN"), num("URA"), num("ID_TERMINA"),
                  num("ID_UCITELJA"), num("ID_PREDMETA"), num("ID_PROSTORA"),
                  num("ID_SKUPINE_ODDELKOV"), flag("ZASEDEN"), flag("SPROSCEN")},
                 {},
                 {}});
    t.push_back(
        {"KSV_UCENEC",
         {id(), text("OZNAKA", 20), text("PRIIMEK", kPersonName), text("VMESNOIME", kPersonName),
          text("IME", kPersonName), text("SPOL", 1), text("LETOVPISA", 10), text("PARALELKA", 10),
          text("USMERITEV", kName), date("DATUMROJSTVA")},
         {},
         {}});
    t.push_back({"KSV_UCENCI_ODDELKA",
                 {id(), num("ID_UCENCA"), num("ID_ODDELKA"), num("ID_PREDMETNIKA"), num("ID_STAR")},
                 {},
                 {{"ID_UCENCA", "KSV_UCENEC"}}});
    // ID_PREDMETI_V_SKUPINI is left out of the foreign keys, so a value without a matching member
    // is accepted; a trigger does the deleting instead.
    t.push_back({"KSV_UCENCI_PREDMETA",
                 {id(), num("ID_UCENCA"), num("ID_SKUPINE_ODDELKOV"), num("ID_PREDMETNIKA"),
                  num("ID_PROGRAMA"), num("ID_PREDMETI_V_SKUPINI"), num("ID_TURNUSA")},
                 {},
                 {{"ID_UCENCA", "KSV_UCENEC"}}});
    t.push_back({"IZBIRNI_NABORI",
                 {id(), text("IME", kName), num("ID_TURNUSA"), num("ID_RAZ_PREDMETNIKA"),
                  text("PREDPONA", kCode), num("STEVILO_UR"), num("ID_STAR")},
                 {},
                 {}});
    t.push_back({"IZBIRNI_NABORI_ODDELKI",
                 {num("ID_IZBIRNEGA_NABORA"), num("ID_ODDELKA")},
                 {},
                 {{"ID_IZBIRNEGA_NABORA", "IZBIRNI_NABORI"}}});
    // STEVILO_UCITELJEV is the one column declared NOT NULL. Its default lets an insert omit it
    // and lets addColumnSql add it to a table that already has rows.
    t.push_back({"IZBIRNI_PREDMETI",
                 {id(),
                  num("ID_IZBIRNEGA_NABORA"),
                  num("ID_PREDMETA"),
                  num("NORMATIV_MAX"),
                  num("NORMATIV_MIN"),
                  {"STEVILO_UCITELJEV", "INTEGER", "NOT NULL DEFAULT 0"},
                  num("STEVILO_UR"),
                  num("ID_STAR")},
                 {},
                 {{"ID_IZBIRNEGA_NABORA", "IZBIRNI_NABORI"}}});
    t.push_back({"IZBIRNI_PREDMETI_UCENCI",
                 {id(), num("ID_IZBIRNEGA_PREDMETA"), num("ID_UCENCI_ODDELKA"), text("TIP", 1)},
                 {},
                 {{"ID_IZBIRNEGA_PREDMETA", "IZBIRNI_PREDMETI"}}});
    return t;
}

// An index takes the collation of its columns, so labels "1A" and "1a" collide. SQLite treats
// NULLs as distinct: two RAZPORED rows that agree on four key columns and both have NULL in
// ID_SKUPINE_PROSTOROV are both accepted. URNIKI_IME makes a timetable name unique within one
// ID_PREDMETNIKA, not across the file. Labels of teachers, programs, unit groups and subject
// groups have no index here, so the database lets them repeat.
std::vector<IndexDef> buildUniqueIndexes() {
    return {
        {"STAVBE_OZNAKA", "STAVBE", {"OZNAKA"}},
        {"PROSTORI_OZNAKA", "PROSTORI", {"OZNAKA"}},
        {"SKUPINE_PROSTOROV_OZNAKA", "SKUPINE_PROSTOROV", {"OZNAKA"}},
        {"ODDELKI_OZNAKA", "ODDELKI", {"OZNAKA"}},
        {"PREDMETI_OZNAKA", "PREDMETI", {"OZNAKA"}},
        {"PREDMETNIKI_IME", "PREDMETNIKI", {"IME"}},
        {"PREDMETI_V_PROGRAMU_KLJUC",
         "PREDMETI_V_PROGRAMU",
         {"ID_PROGRAMA", "ID_SKUPINE_PREDMETOV", "ID_TURNUSA"}},
        {"RAZPORED_KLJUC",
         "RAZPORED",
         {"ID_PREDMETNIKA", "ID_SKUPINE_ODDELKOV", "ID_PREDMETI_V_SKUPINI", "ID_SKUPINE_PROSTOROV",
          "ID_TURNUSA"}},
        {"URNIKI_IME", "URNIKI", {"ID_PREDMETNIKA", "IME"}},
    };
}

// What the pages search by, beyond the keys and cascades: the date of every absence and
// substitution with its object, the lesson and unit group of a substitution, a student's
// label, the lessons of a day, the reservations of a room or unit. An absence's object and
// date carry its periods too, so that a list of absences or a test whether an object is
// absent at a period reads the index alone. Every lookup of one object on one date and every scan of a period find their rows
// through these.
std::vector<IndexDef> buildSearchIndexes() {
    // Column order matters, because SQLite seeks by the leading columns. With ID_UCITELJA first, a
    // search for teacher 7 on one date goes straight to the rows, but a search by date alone
    // cannot seek in that index, hence the separate ones that start with the date.
    return {
        {"SUPLENCE_DATUM", "SUPLENCE", {"VELJA_OD", "URA"}},
        {"SUPLENCE_TERMIN", "SUPLENCE", {"ID_TERMINA", "VELJA_OD"}},
        {"SUPLENCE_UCITELJ", "SUPLENCE", {"ID_UCITELJA", "VELJA_OD"}},
        {"SUPLENCE_SKUPINA", "SUPLENCE", {"ID_SKUPINE_ODDELKOV", "VELJA_OD"}},
        {"SUPLENCE_PROSTOR", "SUPLENCE", {"ID_PROSTORA", "VELJA_OD"}},
        {"ODSOTNOSTI_UCITELJEV_DATUM", "ODSOTNOSTI_UCITELJEV", {"OD_DNE"}},
        {"ODSOTNOSTI_UCITELJEV_UCITELJ", "ODSOTNOSTI_UCITELJEV", {"ID_UCITELJA", "OD_DNE", "OD_URE", "DO_URE"}},
        {"ODSOTNOSTI_ODDELKOV_DATUM", "ODSOTNOSTI_ODDELKOV", {"OD_DNE"}},
        {"ODSOTNOSTI_ODDELKOV_ODDELEK", "ODSOTNOSTI_ODDELKOV", {"ID_ODDELKA", "OD_DNE", "OD_URE", "DO_URE"}},
        {"ODSOTNOSTI_PROSTOROV_DATUM", "ODSOTNOSTI_PROSTOROV", {"OD_DNE"}},
        {"ODSOTNOSTI_PROSTOROV_PROSTOR", "ODSOTNOSTI_PROSTOROV", {"ID_PROSTORA", "OD_DNE", "OD_URE", "DO_URE"}},
        {"TERMINI_DAN", "TERMINI", {"ID_URNIKA", "ID_TURNUSA", "DAN", "URA"}},
        {"TERMINI_PROSTOR", "TERMINI", {"ID_PROSTORA"}},
        {"URNIK_DAN_DATUM", "URNIK_DAN", {"DATUM"}},
        {"PROSTI_DNEVI_DATUM", "PROSTI_DNEVI", {"DATUM_OD", "DATUM_DO"}},
        {"VELJAVNOST_URNIKA_DATUM", "VELJAVNOST_URNIKA", {"VELJA_OD", "VELJA_DO"}},
        {"KSV_UCENEC_OZNAKA", "KSV_UCENEC", {"OZNAKA"}},
        {"PREPOVEDI_PROSTOROV_PROSTOR", "PREPOVEDI_PROSTOROV", {"ID_PROSTORA", "DAN", "URA"}},
        {"PREPOVEDI_ODDELKOV_ODDELEK", "PREPOVEDI_ODDELKOV", {"ID_ODDELKA", "DAN", "URA"}},
    };
}

// Cascades that a foreign key cannot carry, as triggers:
// - over the key columns of rows that have no ID to refer to: the arrangement rows of a
//   program line's program, subject group and turn go with the line, and those of a program
//   for a unit group in an arrangement go with that pairing (PROGRAM_SKUPINE);
// - over the columns that tie an elective group together without refusing a dangling value:
//   a deleted program takes the subject and unit groups made for it (ID_IZBIRNEGA_PROGRAMA),
//   and a deleted subject member takes the students' rows on it (ID_PREDMETI_V_SKUPINI).
QStringList cascadeTriggerSql() {
    // Each text must begin with "CREATE TRIGGER " exactly, since ensureCascadeTriggers rewrites
    // that prefix. Deletes chain: removing program 7 deletes the subject groups whose
    // ID_IZBIRNEGA_PROGRAMA is 7, their foreign key deletes the members, and the second trigger
    // then deletes the students' rows on those members. A NULL in an OLD column matches nothing,
    // because SQL equality with NULL is not true.
    return {
        "CREATE TRIGGER PROGRAMI_IZBIRNE_SKUPINE AFTER DELETE ON PROGRAMI "
        "BEGIN DELETE FROM SKUPINE_PREDMETOV WHERE ID_IZBIRNEGA_PROGRAMA = OLD.ID; "
        "DELETE FROM SKUPINE_ODDELKOV WHERE ID_IZBIRNEGA_PROGRAMA = OLD.ID; END",
        "CREATE TRIGGER PREDMETI_V_SKUPINI_UCENCI AFTER DELETE ON PREDMETI_V_SKUPINI "
        "BEGIN DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_PREDMETI_V_SKUPINI = OLD.ID; END",
        "CREATE TRIGGER PREDMETI_V_PROGRAMU_RAZPORED AFTER DELETE ON PREDMETI_V_PROGRAMU "
        "BEGIN DELETE FROM RAZPORED WHERE ID_PROGRAMA = OLD.ID_PROGRAMA "
        "AND ID_SKUPINE_PREDMETOV = OLD.ID_SKUPINE_PREDMETOV "
        "AND ID_TURNUSA = OLD.ID_TURNUSA; END",
        "CREATE TRIGGER PROGRAM_SKUPINE_RAZPORED AFTER DELETE ON PROGRAM_SKUPINE "
        "BEGIN DELETE FROM RAZPORED WHERE ID_PREDMETNIKA = OLD.ID_PREDMETNIKA "
        "AND ID_PROGRAMA = OLD.ID_PROGRAMA "
        "AND ID_SKUPINE_ODDELKOV = OLD.ID_SKUPINE_ODDELKOV; END"};
}

// The child columns the triggers search, indexed like the foreign keys' columns below.
const std::pair<const char*, const char*> kTriggerCascadeColumns[] = {
    {"SKUPINE_PREDMETOV", "ID_IZBIRNEGA_PROGRAMA"},
    {"SKUPINE_ODDELKOV", "ID_IZBIRNEGA_PROGRAMA"},
    {"KSV_UCENCI_PREDMETA", "ID_PREDMETI_V_SKUPINI"},
};

// A plain index on each cascading child column: without it every parent delete scans
// the child table once per deleted row.
QStringList cascadeIndexSql(const TableDef& table) {
    QStringList out;
    // TERMINI with ID_URNIKA gives CREATE INDEX TERMINI_ID_URNIKA ON TERMINI (ID_URNIKA). SQLite
    // does not index child columns by itself. Search index names leave out the ID_ part, which
    // keeps the two sets of names apart.
    for (const ForeignKeyDef& fk : table.cascades) {
        out << QString("CREATE INDEX %1_%2 ON %1 (%2)").arg(table.name, fk.column);
    }
    return out;
}

// Used for both new tables and added columns, so the two get the same declaration, for example
// STEVILO_UCITELJEV INTEGER NOT NULL DEFAULT 0. Names are not quoted and have to be plain SQL
// identifiers.
QString columnSql(const ColumnDef& c) {
    QString s = c.name + " " + c.type;
    if (!c.constraints.isEmpty()) s += " " + c.constraints;
    return s;
}

}  // namespace

// Ignores case as SQLite does for column names. The pointer leads into the columns vector and
// holds as long as that vector is not changed.
const ColumnDef* TableDef::column(const QString& n) const {
    for (const ColumnDef& c : columns) {
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

const std::vector<TableDef>& schemaTables() {
    // Built on the first call, which C++ makes thread-safe, and constant afterwards, so pointers
    // from schemaTable and column stay valid until the program ends.
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef* schemaTable(const QString& name) {
    for (const TableDef& t : schemaTables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    }
    return nullptr;
}

const std::vector<IndexDef>& schemaUniqueIndexes() {
    static const std::vector<IndexDef> indexes = buildUniqueIndexes();
    return indexes;
}

const std::vector<IndexDef>& schemaSearchIndexes() {
    static const std::vector<IndexDef> indexes = buildSearchIndexes();
    return indexes;
}

// Table constraints have to follow the column definitions in SQLite, so the parts are gathered in
// that order. IZMENA_TURNUS gives ten: seven columns, one PRIMARY KEY clause and two foreign keys.
QString createTableSql(const TableDef& table) {
    QStringList parts;
    for (const ColumnDef& c : table.columns) parts << columnSql(c);
    // A table that has an ID column must leave this list empty, as SQLite refuses a second primary
    // key.
    if (!table.primaryKey.isEmpty()) {
        parts << "PRIMARY KEY (" + table.primaryKey.join(", ") + ")";
    }
    for (const ForeignKeyDef& fk : table.cascades) {
        // The parent column is fixed as ID, so a parent table needs one. SQLite carries out the
        // cascade only on a connection where foreign key enforcement is switched on.
        parts << QString("FOREIGN KEY (%1) REFERENCES %2 (ID) ON DELETE CASCADE")
                     .arg(fk.column, fk.parentTable);
    }
    return "CREATE TABLE " + table.name + " (\n    " + parts.join(",\n    ") + "\n)";
}

// Has no IF NOT EXISTS, so it fails if the index is already there; it suits a new database.
QString createIndexSql(const IndexDef& index) {
    return QString("CREATE UNIQUE INDEX %1 ON %2 (%3)")
        .arg(index.name, index.table, index.columns.join(", "));
}

// An index that exists under the same name is kept as it is. Changing the columns of a search
// index therefore reaches existing files only under a new name.
QString createSearchIndexSql(const IndexDef& index) {
    return QString("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(index.name, index.table, index.columns.join(", "));
}

// Both lookups ignore case, and the statement uses the schema's spelling, not the caller's. It
// adds the column alone, without the foreign key or index that a new table would have. SQLite does
// not accept a PRIMARY KEY column in ADD COLUMN, so this is not for ID. The caller has to test for
// an empty result before executing it.
QString addColumnSql(const QString& table, const QString& column) {
    const TableDef* t = schemaTable(table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    if (!c) return {};
    // A copy, because the declaration found is shared by the whole program and must keep its own
    // constraints.
    ColumnDef added = *c;
    if (added.constraints.contains("NOT NULL", Qt::CaseInsensitive) &&
        !added.constraints.contains("DEFAULT", Qt::CaseInsensitive)) {
        added.constraints += " DEFAULT 0";
    }
    return "ALTER TABLE " + t->name + " ADD COLUMN " + columnSql(added);
}

// Expects the tables and the columns of kTriggerCascadeColumns to exist, so an older file needs
// its missing columns added first. A trigger already present under its name keeps its old body, so
// a changed body needs a new name or a drop.
void ensureCascadeTriggers(db::Connection& conn) {
    // Taken by value since replace() edits the text in place.
    for (QString sql : cascadeTriggerSql()) {
        sql.replace("CREATE TRIGGER ", "CREATE TRIGGER IF NOT EXISTS ");
        conn.execute(sql, QVariantList{});
    }
    for (const auto& [table, column] : kTriggerCascadeColumns) {
        conn.execute(QString("CREATE INDEX IF NOT EXISTS %1_%2 ON %1 (%2)").arg(table, column),
                     QVariantList{});
    }
}

void ensureSearchIndexes(db::Connection& conn) {
    for (const IndexDef& i : schemaSearchIndexes())
        conn.execute(createSearchIndexSql(i), QVariantList{});
}

// Needs a database without these tables: the plain CREATE statements fail on a second run. The
// commit comes last, so an exception in any step leaves the transaction uncommitted, and the
// version row is written together with the structure it describes.
void createProjectSchema(db::Connection& conn) {
    db::Transaction tx(conn);
    for (const TableDef& t : schemaTables()) {
        conn.execute(createTableSql(t), QVariantList{});
        for (const QString& sql : cascadeIndexSql(t)) conn.execute(sql, QVariantList{});
    }
    for (const IndexDef& i : schemaUniqueIndexes()) conn.execute(createIndexSql(i), QVariantList{});
    ensureCascadeTriggers(conn);
    ensureSearchIndexes(conn);
    // The views select from the tables, so they come after them.
    createSavedQueryViews(conn);
    conn.execute("INSERT INTO INI (ATRIBUT, VREDNOST) VALUES (?, ?)",
                 QVariantList{QString(kIniVersion), QString::number(kSchemaVersion)});
    tx.commit();
}

// The steps depend on their order: the schema transaction is committed before the database is
// written out, and putInPlace comes last, so an exception while building means it is not reached.
void createSchemaFile(const QString& path) {
    BuiltFile built(path, kWorkCreating);
    // Built in memory, then written into the file (FileAside.h).
    db::Connection conn;
    conn.create(QStringLiteral(":memory:"));
    createProjectSchema(conn);
    built.writeDatabase(conn);
    built.putInPlace();
}

}  // namespace dd::core
