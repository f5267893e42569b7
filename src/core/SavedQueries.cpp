/*
 * Holds the SQL of the program's saved queries and offers it in three ways: registered with the
 * database layer by name, handed out as text, or written into a statement that names a saved query
 * as if it were a table. The parameterised queries and one UPDATE sit in a single map, built at
 * first use and not changed afterwards, which the lookups, the registration and the expansion all
 * read. Two further queries take no parameters and are created as views in a given connection
 * instead; they are not in the map, so looking them up by name yields nothing.
 */
#include "core/SavedQueries.h"

#include <QRegularExpression>
#include <map>

#include "platform/db/Connection.h"
#include "platform/db/NamedQueries.h"

namespace dd::core {

namespace {

// The parameters of the day's lesson queries, read once in their declared order so that
// their positional numbers follow that order (SQLite numbers a named parameter at its
// first appearance). date() accepts a bound date or a date with a time of day.
const char* kDayParams =
    "WITH P AS (SELECT date(:Datum) AS Datum, :IzbranDan AS IzbranDan, "
    ":IzbranUrnik AS IzbranUrnik, :IzbranTurnus AS IzbranTurnus) ";

// P has exactly one row, so joining it to TERMINI multiplies nothing and only makes the parameters
// readable as columns. The text ends inside the WHERE clause with a trailing space: what a query
// appends must start with AND.
const char* kDayLessons =
    "FROM P, TERMINI INNER JOIN RAZPORED ON TERMINI.ID_RAZPOREDA = RAZPORED.ID "
    "WHERE TERMINI.DAN = P.IzbranDan AND TERMINI.ID_URNIKA = P.IzbranUrnik "
    "AND TERMINI.ID_TURNUSA = P.IzbranTurnus ";

// A lesson is held when at least one unit of its unit group is present at its period.
const char* kUnitPresent =
    "AND EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI AS OVS_P "
    "WHERE OVS_P.ID_SKUPINE = RAZPORED.ID_SKUPINE_ODDELKOV AND NOT EXISTS ("
    "SELECT 1 FROM ODSOTNOSTI_ODDELKOV AS OO_P WHERE OO_P.ID_ODDELKA = OVS_P.ID_ODDELKA "
    "AND OO_P.OD_DNE = P.Datum AND OO_P.OD_URE <= TERMINI.URA AND TERMINI.URA <= OO_P.DO_URE))";

// The presence test drops a lesson only when all units of its group are absent at that period.
// With an absence from period 2 to 4, a lesson at period 3 stays if a second unit of the group is
// there; both bounds count as absent. A group without units has nobody present, so its lessons are
// left out too.
QString qTerminiPU() {
    return QString(kDayParams) +
           "SELECT TERMINI.ID, TERMINI.URA, RAZPORED.ID_UCITELJA, TERMINI.ID_PROSTORA, "
           "RAZPORED.ID_SKUPINE_ODDELKOV " +
           kDayLessons + kUnitPresent;
}

// Every lesson of the date, those of absent units included: its caller shows each unit's
// lessons beside that unit's absences.
QString qTerminiO() {
    // The column order differs from QTerminiPU: the unit group comes third here and the teacher
    // fourth, so code that reads by position cannot swap one query for the other.
    return QString(kDayParams) +
           "SELECT TERMINI.ID, TERMINI.URA, RAZPORED.ID_SKUPINE_ODDELKOV, "
           "RAZPORED.ID_UCITELJA, TERMINI.ID_PROSTORA " +
           kDayLessons;
}

// Lessons of one chosen unit. Only that unit's own absence removes a lesson here, whereas in
// QTerminiPU another present unit of the group would keep it.
QString qTerminiPUOS() {
    // This query declares its own P because it needs a fifth parameter. IzbranOddelek stands last,
    // so the first four keep the positions 1 to 4 they have in kDayParams.
    return "WITH P AS (SELECT date(:Datum) AS Datum, :IzbranDan AS IzbranDan, "
           ":IzbranUrnik AS IzbranUrnik, :IzbranTurnus AS IzbranTurnus, "
           ":IzbranOddelek AS IzbranOddelek) "
           "SELECT TERMINI.ID, TERMINI.URA, RAZPORED.ID_UCITELJA, TERMINI.ID_PROSTORA, "
           "RAZPORED.ID_PREDMETA, RAZPORED.ID_SKUPINE_PREDMETOV, RAZPORED.ID_SKUPINE_ODDELKOV " +
           QString(kDayLessons) +
           "AND RAZPORED.ID_SKUPINE_ODDELKOV IN (SELECT OVS_P.ID_SKUPINE "
           "FROM ODDELKI_V_SKUPINI AS OVS_P WHERE OVS_P.ID_ODDELKA = P.IzbranOddelek) "
           "AND NOT EXISTS (SELECT 1 FROM ODSOTNOSTI_ODDELKOV AS OO_P "
           "WHERE OO_P.ID_ODDELKA = P.IzbranOddelek AND OO_P.OD_DNE = P.Datum "
           "AND OO_P.OD_URE <= TERMINI.URA AND TERMINI.URA <= OO_P.DO_URE)";
}

// Table and column are pasted into the text, since SQL cannot bind identifiers; pass only fixed
// names, as the map below does.
QString byDate(const QString& table, const QString& column) {
    // date() cuts a time of day off the bound value, but the column is compared as stored, so it
    // must hold a plain date to match.
    return QString("SELECT * FROM %1 WHERE %2 = date(:Datum)").arg(table, column);
}

// Links the members of elective groups to the elective subject of their program's set, as
// files older than the link do not carry it. Members already linked keep their link.
const char* kUpdateIDIzbirnega =
    "UPDATE PREDMETI_V_SKUPINI SET ID_IZBIRNEGA_PREDMETA = ("
    "SELECT MIN(IZBIRNI_PREDMETI.ID) FROM SKUPINE_PREDMETOV "
    "INNER JOIN PROGRAMI ON PROGRAMI.ID = SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA "
    "INNER JOIN IZBIRNI_PREDMETI ON IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = "
    "PROGRAMI.ID_IZBIRNEGA_NABORA "
    "WHERE SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
    "AND IZBIRNI_PREDMETI.ID_PREDMETA = PREDMETI_V_SKUPINI.ID_PREDMETA) "
    "WHERE (ID_IZBIRNEGA_PREDMETA IS NULL OR ID_IZBIRNEGA_PREDMETA = 0) AND EXISTS ("
    "SELECT 1 FROM SKUPINE_PREDMETOV "
    "INNER JOIN PROGRAMI ON PROGRAMI.ID = SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA "
    "INNER JOIN IZBIRNI_PREDMETI ON IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = "
    "PROGRAMI.ID_IZBIRNEGA_NABORA "
    "WHERE SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
    "AND IZBIRNI_PREDMETI.ID_PREDMETA = PREDMETI_V_SKUPINI.ID_PREDMETA)";

// The map sorts its keys with regard to case, so iteration follows that order and not the order
// written here. A SELECT added here also becomes a name that expandSavedQueries replaces; a
// statement that is no SELECT must be excluded in savedQueryReference, as UpdateIDIzbirnega is.
const std::map<QString, QString>& namedQueries() {
    static const std::map<QString, QString> queries = {
        {"QTerminiPU", qTerminiPU()},
        {"QTerminiO", qTerminiO()},
        {"QTerminiPUOS", qTerminiPUOS()},
        {"SuplenceDan", byDate("SUPLENCE", "VELJA_OD")},
        {"OdsotnostiUciteljev", byDate("ODSOTNOSTI_UCITELJEV", "OD_DNE")},
        {"OdsotnostiProstorov", byDate("ODSOTNOSTI_PROSTOROV", "OD_DNE")},
        {"OdsotnostiOddelkov", byDate("ODSOTNOSTI_ODDELKOV", "OD_DNE")},
        {"UpdateIDIzbirnega", kUpdateIDIzbirnega},
    };
    return queries;
}

// Every subject that every unit of every arrangement takes: unit in unit group, unit group
// in a program of an arrangement, the program's subject groups per turn, their members.
const char* kQIzberePredmeteOddelka =
    "CREATE VIEW QIzberePredmeteOddelka AS SELECT "
    "iif(SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA IS NULL, '', SKUPINE_PREDMETOV.OZNAKA) "
    "AS SKUPINA, "
    "iif(SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA IS NULL, 'N', 'I') AS TipIzbirnosti, "
    "PREDMETI.OZNAKA AS OZNAKA, "
    "PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV AS ID_SKUPINE_PREDMETOV, "
    "PREDMETI_V_SKUPINI.ID_PREDMETA AS ID_PREDMETA, "
    "PREDMETI_V_PROGRAMU.ZAHTEVNOST AS ZAH, "
    "CAST(PREDMETI_V_PROGRAMU.STEVILO_UR AS TEXT) || '/' || "
    "CAST(PREDMETI_V_PROGRAMU.DOLZINA_TERMINA AS TEXT) AS Oboje, "
    "TURNUSI.OZNAKA AS TURNUS, "
    "iif(SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA IS NULL, '', SKUPINE_ODDELKOV.OZNAKA) AS SKUPAJZ, "
    "ODDELKI.OZNAKA AS ODD_OZNAKA, "
    "PROGRAM_SKUPINE.ID_PREDMETNIKA AS ID_PREDMETNIKA, "
    "SKUPINE_ODDELKOV.ID AS ID_SKUPINE_ODDELKOV, "
    "PROGRAM_SKUPINE.ID_PROGRAMA AS ID_PROGRAMA, "
    "PREDMETI_V_PROGRAMU.ID_TURNUSA AS ID_TURNUSA, "
    "ODDELKI.ID AS ID_ODDELKA, "
    "SKUPINE_ODDELKOV.ID AS ID_SKUPAJZ, "
    "PREDMETI_V_PROGRAMU.STEVILO_UR AS STEVILO_UR, "
    "PREDMETI_V_PROGRAMU.DOLZINA_TERMINA AS DOLZINA_TERMINA, "
    "PREDMETI_V_SKUPINI.ID AS ID_PREDMETI_V_SKUPINI, "
    "PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI AS ID_NADREJENEGA_PREDMETA_V_SKUPINI "
    "FROM ODDELKI "
    "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_ODDELKA = ODDELKI.ID "
    "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = ODDELKI_V_SKUPINI.ID_SKUPINE "
    "INNER JOIN PROGRAM_SKUPINE ON PROGRAM_SKUPINE.ID_SKUPINE_ODDELKOV = SKUPINE_ODDELKOV.ID "
    "INNER JOIN PREDMETI_V_PROGRAMU ON PREDMETI_V_PROGRAMU.ID_PROGRAMA = "
    "PROGRAM_SKUPINE.ID_PROGRAMA "
    "INNER JOIN TURNUSI ON TURNUSI.ID = PREDMETI_V_PROGRAMU.ID_TURNUSA "
    "INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = "
    "PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV "
    "INNER JOIN PREDMETI_V_SKUPINI ON PREDMETI_V_SKUPINI.ID_SKUPINE = SKUPINE_PREDMETOV.ID "
    "INNER JOIN PREDMETI ON PREDMETI.ID = PREDMETI_V_SKUPINI.ID_PREDMETA";

// The subjects with the arrangement row that covers each, rows without a teacher first.
const char* kQIzberePredmeteRazporeda =
    "CREATE VIEW QIzberePredmeteRazporeda AS SELECT "
    "Q.SKUPINA AS SKUPINA, Q.OZNAKA AS OZNAKA, UCITELJI.OZNAKA AS OZNAKA_UCITELJA, "
    "iif(UCITELJI.ID IS NULL, NULL, "
    "COALESCE(UCITELJI.PRIIMEK, '') || ' ' || COALESCE(UCITELJI.IME, '')) AS UCITELJ, "
    "SKUPINE_PROSTOROV.OZNAKA AS PROSTOR, Q.ID_SKUPINE_ODDELKOV AS ID_SKUPINE_ODDELKOV, "
    "RAZPORED.ID AS ID, Q.ID_PROGRAMA AS ID_PROGRAMA, "
    "Q.ID_SKUPINE_PREDMETOV AS ID_SKUPINE_PREDMETOV, Q.ID_PREDMETA AS ID_PREDMETA, "
    "RAZPORED.ID_UCITELJA AS ID_UCITELJA, RAZPORED.ID_SKUPINE_PROSTOROV AS ID_SKUPINE_PROSTOROV, "
    "Q.ID_TURNUSA AS ID_TURNUSA, Q.ID_PREDMETNIKA AS ID_PREDMETNIKA, Q.STEVILO_UR AS ST_UR, "
    "Q.DOLZINA_TERMINA AS DOL_TER, Q.ZAH AS ZAH, Q.Oboje AS Oboje, Q.TURNUS AS TURNUS, "
    "Q.SKUPAJZ AS SKUPAJZ, Q.ID_SKUPAJZ AS ID_SKUPAJZ, Q.ID_ODDELKA AS ID_ODDELKA, "
    "Q.ID_PREDMETI_V_SKUPINI AS ID_PREDMETI_V_SKUPINI, Q.TipIzbirnosti AS TipIzbirnosti, "
    "Q.ID_NADREJENEGA_PREDMETA_V_SKUPINI AS ID_NADREJENEGA_PREDMETA_V_SKUPINI "
    "FROM QIzberePredmeteOddelka AS Q "
    "LEFT JOIN RAZPORED ON RAZPORED.ID_PREDMETI_V_SKUPINI = Q.ID_PREDMETI_V_SKUPINI "
    "AND RAZPORED.ID_TURNUSA = Q.ID_TURNUSA "
    "AND RAZPORED.ID_SKUPINE_PREDMETOV = Q.ID_SKUPINE_PREDMETOV "
    "AND RAZPORED.ID_PROGRAMA = Q.ID_PROGRAMA "
    "AND RAZPORED.ID_SKUPINE_ODDELKOV = Q.ID_SKUPINE_ODDELKOV "
    "AND RAZPORED.ID_PREDMETNIKA = Q.ID_PREDMETNIKA "
    "AND RAZPORED.ID_PREDMETA = Q.ID_PREDMETA "
    "LEFT JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA "
    "LEFT JOIN SKUPINE_PROSTOROV ON SKUPINE_PROSTOROV.ID = RAZPORED.ID_SKUPINE_PROSTOROV "
    "ORDER BY (RAZPORED.ID_UCITELJA IS NOT NULL), Q.TipIzbirnosti DESC, "
    "Q.SKUPINA COLLATE NOCASE, Q.OZNAKA COLLATE NOCASE, Q.ID_NADREJENEGA_PREDMETA_V_SKUPINI";

}  // namespace

void registerSavedQueries() {
    for (const auto& [name, sql] : namedQueries()) db::registerNamedQuery(name, sql);
}

QStringList namedSavedQueries() {
    QStringList names;
    for (const auto& entry : namedQueries()) names << entry.first;
    return names;
}

// The second view selects from the first, so a change to the columns of the first must be checked
// against the second.
QStringList savedQueryViews() {
    return {"QIzberePredmeteOddelka", "QIzberePredmeteRazporeda"};
}

// Walks the whole map instead of using find, because the keys are ordered by case while a name is
// accepted in any case. An unknown name gives an empty string.
QString savedQuerySql(const QString& name) {
    for (const auto& [n, sql] : namedQueries()) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) return sql;
    }
    return {};
}

QString savedQueryFrom(const QString& name) {
    const QString sql = savedQuerySql(name);
    if (sql.isEmpty()) return {};
    // The alias is the name as the caller spelled it, so columns can still be qualified with the
    // query's name.
    return "(" + sql + ") AS " + name;
}

namespace {

// Words that may follow a table in a FROM clause and are no alias.
bool isClauseWord(const QString& word) {
    // AS is not listed, so in "FROM SuplenceDan AS S" the next word counts as an alias and no
    // second one is added.
    static const QStringList words = {"ON",    "WHERE",  "LEFT",   "RIGHT",    "INNER",
                                      "OUTER", "FULL",   "CROSS",  "JOIN",     "NATURAL",
                                      "GROUP", "ORDER",  "HAVING", "UNION",    "LIMIT",
                                      "USING", "WINDOW", "EXCEPT", "INTERSECT"};
    return words.contains(word, Qt::CaseInsensitive);
}

QRegularExpression savedQueryReference() {
    QStringList names;
    for (const auto& entry : namedQueries()) {
        // An UPDATE cannot stand in a FROM clause as a subquery, so its name is never treated as a
        // table.
        if (entry.first != "UpdateIDIzbirnega") names << entry.first;
    }
    // Group 3 is the bare name, which expandSavedQueries relies on. The lookahead rejects a longer
    // word, a column qualifier such as SuplenceDan.ID and a function call. It also settles names
    // that share a beginning: for QTerminiPUOS the alternative QTerminiPU is tried first, fails at
    // the following O, and the longer name then matches.
    return QRegularExpression(
        "(\\bFROM\\b|\\bJOIN\\b|,|\\()(\\s*)\\[?(" + names.join('|') + ")\\]?(?![\\w.(])",
        QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

// Matches are searched in the original text and the result is assembled separately, so inserted
// SQL is not scanned again: a saved query that named another one would not be expanded.
QString expandSavedQueries(const QString& sql) {
    static const QRegularExpression reference = savedQueryReference();
    static const QRegularExpression nextWord("^\\s*(\\w+)");
    QString out;
    qsizetype done = 0;
    auto it = reference.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(3);
        const QRegularExpressionMatch after =
            nextWord.match(QStringView(sql).mid(m.capturedEnd(0)));
        // A comma, a closing parenthesis or the end of the text gives no next word, which counts
        // as no alias.
        const bool aliased = after.hasMatch() && !isClauseWord(after.captured(1));
        // Copies the text up to the name, less one character when a bracket opens before it. In
        // "SELECT * FROM [SuplenceDan] WHERE ID = 1" the name starts at 15, so 15 - 0 - 1 = 14
        // characters are copied and the bracket is dropped. Index start - 1 always exists, as
        // group 1 matches at least one character.
        out += sql.mid(done, m.capturedStart(3) - done - (sql.at(m.capturedStart(3) - 1) == u'['));
        out += "(" + savedQuerySql(name) + ")";
        // Without an alias of its own the subquery keeps the query's name, so references such as
        // SuplenceDan.ID elsewhere in the statement still resolve.
        if (!aliased) out += " AS " + name;
        // The end of the match lies after a closing bracket, so that one is left out as well.
        done = m.capturedEnd(0);
    }
    return out + sql.mid(done);
}

// The statements have no IF NOT EXISTS: SQLite rejects them when the connection's database already
// has a view of that name.
void createSavedQueryViews(db::Connection& conn) {
    conn.execute(kQIzberePredmeteOddelka, QVariantList{});
    conn.execute(kQIzberePredmeteRazporeda, QVariantList{});
}

}  // namespace dd::core
