#pragma once
// The database helpers that every page and module uses: the project and option
// connections, opening and requerying recordsets by SQL, field values as text, numbers and
// SQL literals, shared SQL fragments, the settings rows of INI, new ids and the current
// arrangement, timetable and turn.
//
// Failures of the engine are not caught here (DbError travels to the event handler that
// started the work), except where a procedure says it returns a fallback. Values reach SQL
// as bound parameters; the fragment builders take table names and SQL texts of the
// program's own, never typed or stored text.
//
// Module state: ProjectConnection() is the open project (closed while none is), the
// connection every procedure uses when it is given none; OptionConnection() is pl.opm, open
// from start-up to exit. current() holds the current arrangement, timetable and turn.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "core/Context.h"
#include "core/MGlavni.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Recordset.h"

namespace dd::core {

class GridLink;

// --- Module state ---------------------------------------------------------------------------

db::Connection& ProjectConnection();
db::Connection& OptionConnection();

// The current context (arrangement, timetable, turn, remembered rows): core/Context.h.

// --- Connections ----------------------------------------------------------------------------

// The messages of files that cannot be opened.
inline constexpr const char* kWrongTypeText = "The file # is of a wrong type or is corrupted.";
inline constexpr const char* kInUseText =
    "The file # is in use by another program.\r\nClose it there and try again.";

// (Re)opens conn on the file at path; true when it is open afterwards. A missing file is
// reported ("The file # is missing.") only with reportMissing; a file that another program
// holds locked as kInUseText; a file that is no database as kWrongTypeText; a path too long
// for the database as ReportDatabasePathTooLong says it. Left closed on false.
bool OpenConnection(db::Connection& conn, const QString& path, bool reportMissing = true);
// Whether the database file at path has a path too long for the database
// (DatabasePathTooLong in WriteTarget.h), which can then be neither opened nor written: the
// planner has been told so (a message of mode), before anything was opened or written.
bool ReportDatabasePathTooLong(const QString& path, int mode = kMsgWarning);
// The same for a file of the program's own (pl.opm, pl.opp), whose name is fixed: the folder is
// named as too deep (kProgramFolderTooDeepText), as an error.
bool ReportProgramFolderTooDeep(const QString& path);
void CloseConnection(db::Connection& conn);

// --- Recordsets -----------------------------------------------------------------------------

// Opens sql (a query, an action statement, or the name of a saved query) on rs, closing it
// first when it is open. Saved queries that the SQL names as tables are expanded in it
// (expandSavedQueries); give their parameters by name. No connection means ProjectConnection().
// Throws DbError, also when the connection is closed.
void OpenRecordset(db::Recordset& rs, const QString& sql, db::Connection* conn = nullptr);
void OpenRecordset(db::Recordset& rs, const QString& sql, const QVariantList& params,
                   db::Connection* conn = nullptr);
void OpenRecordset(db::Recordset& rs, const QString& sql, const QVariantMap& params,
                   db::Connection* conn = nullptr);
void CloseRecordset(db::Recordset& rs);
// False for no recordset, a closed one or one without rows.
bool HasRecords(const db::Recordset* rs);
bool HasRecords(const db::Recordset& rs);
// The native number of the last failure on the recordset's connection (0 when none):
// kNativeDuplicate after a unique index refused an update.
long NativeErrorCode(const db::Recordset& rs);
long NativeErrorCode(const db::Connection& conn);

// --- Grid-bound recordsets ------------------------------------------------------------------

// Requeries rs and brings back the row with the same value in keyField (the first row when
// none has it); an empty keyField only requeries. With a grid, the grid requeries its
// source (rs) and is bound to it again.
void RequeryAtKey(db::Recordset& rs, const QString& keyField, GridLink* grid = nullptr);
// The grid requeries its own source keeping the row of up to three keys; an empty key1
// requeries without keys.
void RequeryGrid(db::Recordset& rs, GridLink& grid, const QString& key1 = {},
                 const QString& key2 = {}, const QString& key3 = {});
// Abandons a pending new row of the grid and shows the last row. Never fails.
void CancelAddNew(db::Recordset& rs, GridLink* grid);
void RestoreGridRow(db::Recordset& rs, GridLink& grid);
// Makes the first row whose field equals value current (the first row when none does),
// repaints the grid and yields once to the message loop. Never fails.
void FindAndShow(const QString& field, const QVariant& value, db::Recordset& rs, GridLink* grid);

// --- Field values ---------------------------------------------------------------------------

// Display text: "Yes"/"No" for a Yes/No field, a Double as " 15.5", else the value.
QVariant FieldText(const db::Field& field);
// The value with Null replaced: 0/1 for a Yes/No field, "" for others; Doubles as text.
QVariant FieldValue(const db::Field& field);
// The value as an SQL literal: "Null", "0"/"1", a number, or quoted text.
QString FieldSqlLiteral(const db::Field& field);
// The same for a field of rs's current row; no current row or no such field gives the
// fallback of a missing value.
QVariant FieldText(const db::Recordset& rs, const QString& fieldName);
QVariant FieldValue(const db::Recordset& rs, const QString& fieldName);
QString FieldSqlLiteral(const db::Recordset& rs, const QString& fieldName);
// The value as a double; 0 for Null or a value that is no number.
double NzNumber(const QVariant& value);
// Text: "" becomes Null, other text loses its leading and trailing blanks. Other kinds of
// value are returned unchanged.
QVariant EmptyToNull(const QVariant& value);
// A number as text in the locale-independent form: a leading blank unless negative.
QString DoubleText(double value);

// --- SQL fragments --------------------------------------------------------------------------

// Full name, surname first; a Null surname shows the label (useLabel) or nothing.
// An empty table means UCITELJI.
QString TeacherNameSql(const QString& table = {}, bool useLabel = true);
// Full name, first name first; the separating blanks stay when a part is Null.
QString TeacherNameFirstLastSql(const QString& table = {});
// A date literal: the ISO text of the date in quotes, as the files store dates (NULL for an
// invalid date). Code that has the date as a value binds it instead.
QString SqlDate(const QDate& date);
QString IifSql(const QString& condition, const QString& whenTrue, const QString& whenFalse);
// Display text and sort key of an elective choice type (TIP): "I" chosen shows S and
// sorts first, any other type (reserve) R and second, Null shows nullText and sorts last.
QString TipTextSql(const QString& table, const QString& nullText);
QString TipOrderSql(const QString& table);
// The column ImeSpola: "male" for SPOL "M", else "female".
QString GenderNameSql(const QString& table);
QString CStrSql(const QString& expression);
// "(a,b,c)" of the numbers from index first to the end. Throws DbError (Usage) for an
// index past the end or an element that is no number.
QString InListSql(const QVariantList& values, int first = 0);

// --- Settings rows ---------------------------------------------------------------------------

// Inserts or updates the row; an empty value deletes it.
void WriteIniAttribute(const QString& name, const QString& value, db::Connection* conn = nullptr);
// The row's value; "" when the row is missing or its value is Null.
QString ReadIniAttribute(const QString& name, db::Connection* conn = nullptr);

// --- Ids and names --------------------------------------------------------------------------

// One above the largest field of table (and of otherField of otherTable when given): an id
// free in both. An empty table counts as largest id 1, so its first id is 2.
int NextFreeId(db::Connection& conn, const QString& table, const QString& field,
               const QString& otherTable = {}, const QString& otherField = {});
// First, middle and last name of the current row, or its label when they are all empty.
QString TeacherDisplayName(const db::Recordset& rs);
// The label, " - " and the full name; the label alone when the name is empty or equal to it.
QString TeacherCodeAndName(const db::Recordset& rs);

// --- Current context ------------------------------------------------------------------------

void SelectArrangement(const db::Recordset& rs);
// Moves to the row of the current arrangement; when there is none, the first row becomes
// the current arrangement and the result is false.
bool FindCurrentArrangement(db::Recordset& rs);
// The current row becomes the current timetable; no row or an unsaved one gives none (-1).
void SelectTimetable(const db::Recordset& rs);
void SelectTurn(const db::Recordset& rs);
bool FindCurrentTurn(db::Recordset& rs);
// Whether the current timetable has a validity interval (and so counts as scheduled).
bool TimetableHasValidity();

// --- Upkeep ---------------------------------------------------------------------------------

// Writes the first-period frame of a new timetable of the current arrangement: one row per
// unit, weekday and turn other than 0 for which the unit's shift has first periods.
void CreateUnitFrames(int timetableId);
// Deletes the members of elective groups whose subject is no elective subject of any set
// or whose elective program is gone from the group's arrangement; none while the project is
// open read-only.
void RemoveStaleElectiveMembers();

}  // namespace dd::core
