#pragma once
// The saved queries of the project template.
//
// Those without parameters are views in the file (created with the schema), so any SQL
// can name them like tables. Those with parameters are named SQL texts registered with the
// database layer: a recordset opens one by its bare name with bound values, and SQL that
// names one as a table has it expanded by expandSavedQueries (OpenRecordset does), its
// parameters bound by name.
//
// Parameters (":Name" in the texts): Datum (the working date), IzbranDan (weekday taught,
// 1 Monday to 5 Friday), IzbranUrnik (timetable, -1 for none), IzbranTurnus (turn),
// IzbranOddelek (one unit). A query reads every parameter once at its start, in that
// order, so positional values given in the declared order bind as well as named ones.
//
// UpdateIDIzbirnega is an action query, opened by name like the others; it runs and
// returns no rows.

#include <QString>
#include <QStringList>

namespace dd::db {
class Connection;
}

namespace dd::core {

// Registers the parameterised queries and UpdateIDIzbirnega with the database layer.
// Safe to call more than once.
void registerSavedQueries();

// The names of the parameterised queries (QTerminiPU, QTerminiO, QTerminiPUOS, SuplenceDan,
// OdsotnostiUciteljev, OdsotnostiProstorov, OdsotnostiOddelkov) and of UpdateIDIzbirnega.
QStringList namedSavedQueries();
// The names of the views (QIzberePredmeteOddelka, QIzberePredmeteRazporeda).
QStringList savedQueryViews();

// The SQL of a parameterised saved query; empty for an unknown name.
QString savedQuerySql(const QString& name);
// "(<sql>) AS <name>": a parameterised saved query as a table of a FROM clause.
QString savedQueryFrom(const QString& name);

// The SQL with every parameterised saved query that it names as a table (after FROM, JOIN,
// a comma or an opening parenthesis, and not followed by "." or "(") replaced by
// "(<sql>) AS <name>", or by "(<sql>)" where the SQL gives it an alias. Lets SQL join the
// saved queries by name as it would join a view; their parameters bind by name.
QString expandSavedQueries(const QString& sql);

// Creates the views on a database that has the schema's tables.
void createSavedQueryViews(dd::db::Connection& conn);

}  // namespace dd::core
