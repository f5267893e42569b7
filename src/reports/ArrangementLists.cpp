/*
 * Turns SQL queries into grouped lists and appends them to the report document being built. Each
 * of the three list builders supplies a query and a GroupedShape, and printGroupedWithSums does
 * the rest: one pass over the recordset settles the column widths, a second prints the rows,
 * breaks the groups and adds up the periods per turn. A group ends wherever the key changes, so
 * each query has to sort by its group key first. NapolniSkupine goes its own way: it reads its
 * groups into memory, then measures and prints them.
 */
#include "reports/ArrangementLists.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"
#include "printing/ReportTables.h"
#include "printing/TextMeasure.h"
#include "reports/ReportCells.h"

namespace dd::reports {

using namespace cells;

namespace {

// Given to every group block in this file, so the lists and the subject-group blocks are set apart
// alike.
constexpr int kGroupSpacing = 180;

// Callers write some names in another case than the query's alias ("oznpred" for OznPred), so they
// count on a lookup that ignores case.
QString text(const db::Recordset& rs, const QString& field) {
    return core::FieldValue(rs, field).toString();
}

// The turn sums are whole numbers; the cast to long would drop a fraction.
long number(const db::Recordset& rs, const QString& field) {
    return static_cast<long>(core::NzNumber(core::FieldValue(rs, field)));
}

// A column of a list: its caption, width and text style, and the value of a record.
struct Column {
    // Kept as a bare pointer, so it must be a string literal or something else that outlives the
    // column. It is read as Latin-1 when measured and printed.
    const char* caption;
    // At first the width wished for; layOutColumns replaces it with the width settled for the
    // page, which the cells then use.
    int width;
    int style;
    // Called once per record to measure and once more to print, so it must give the same value
    // both times and depend only on the record the recordset stands at.
    std::function<QVariant(const db::Recordset&)> value;
};

// The lambda copies name, because the argument is often a temporary made from a literal and is
// gone by the time the column is read.
Column field(const char* caption, int width, int style, const QString& name) {
    return {caption, width, style,
            [name](const db::Recordset& rs) { return core::FieldValue(rs, name); }};
}

// How one of the three lists lays out its groups and rows. The columns before the turn
// column stand under the "Total" of a group's totals, the turns under the turn column.
struct GroupedShape {
    // Compared as text from one record to the next. The title may show more than the key, as it
    // does for programs.
    QString keyField;
    std::function<QString(const db::Recordset&)> title;
    int titleWidth = 0;  // the columns' width, which the titles span
    std::vector<Column> columns;
    // Index into columns, counted from 0. The sums are placed under the column at turnColumn + 1,
    // so the periods have to follow the turn directly.
    size_t turnColumn = 0;
    // The field's text must equal one of the TurnNames labels for the row's periods to enter the
    // totals.
    QString turnField;
    QString periodsField;
};

// Needs layOutColumns to have run: before that titleWidth is 0 and the columns still hold their
// wished widths.
void openGroup(const GroupedShape& shape, const db::Recordset& rs) {
    printing::AddBlock(true, kGroupSpacing, false, 2, QString(), false);
    printing::AddRow(0, true, false, false);
    cell(shape.title(rs), kBoxTitle, kTextLeftBold, shape.titleWidth);
    printing::AddRow(0, true, false, false);
    for (const Column& c : shape.columns)
        cell(QString::fromLatin1(c.caption), kBoxCaption, kTextCenter, c.width);
}

// The columns of a list are laid out once over all its records, the same for every group and
// on every sheet, within the page's width; each group's title spans them and the "Total" of
// its totals the columns before the turns. The totals follow the columns, so that the turns
// stand under "Turn" and the sums beside them.
void layOutColumns(GroupedShape& shape, db::Recordset& rs) {
    const size_t n = shape.columns.size();
    std::vector<printing::ColumnDemand> demands(n);
    for (size_t i = 0; i < n; ++i) {
        // The wishes go in by column index and the settled widths come back in the same order,
        // which the write-back at the end relies on.
        demands[i].want = shape.columns[i].width;
        printing::AddColumnText(demands[i], QString::fromLatin1(shape.columns[i].caption),
                                kTextCenter, true, true);
    }
    printing::ColumnSpan title;
    // Starts at column 0 and covers turnColumn columns. With turnColumn 2 in the program list
    // these are Subject and Difficulty, the two in front of Turn.
    printing::ColumnSpan total{0, shape.turnColumn, {}};
    printing::AddColumnText(total.heading, QStringLiteral("Total"), kTextLeftBold, true, true);
    // Records of every group are measured, since a long label in the last group counts for the
    // columns of the first one too. The loop leaves the recordset at its end, so printing has to
    // start again with moveFirst.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        printing::AddColumnText(title.heading, shape.title(rs), kTextLeftBold, true, true);
        for (size_t i = 0; i < n; ++i) {
            const Column& c = shape.columns[i];
            // The width is taken from the measured text that PrintForm gives for the value, in the
            // column's own style, not from the raw variant.
            printing::AddColumnText(demands[i], printing::PrintForm(c.value(rs)).measured, c.style,
                                    true);
        }
        // The totals write the turn in bold under the turn column.
        if (shape.turnColumn < n)
            printing::AddColumnText(demands[shape.turnColumn], text(rs, shape.turnField),
                                    kTextCenterBold, true);
    }
    const std::vector<int> widths =
        printing::LayOutList(demands, {title, total}, printing::PageColumnRoom());
    // Taken from the settled widths, so that the title cell spans the columns as they will be
    // printed, not as they were wished for.
    shape.titleWidth = printing::SpanWidth(widths);
    for (size_t i = 0; i < n; ++i) shape.columns[i].width = widths[i];
}

// The shape is taken by value because layOutColumns overwrites its widths, which leaves the
// caller's copy as it was. For records with the keys A, A, B the output is the heading of A, two
// rows, the total of A, the heading of B, one row and the total of B.
void printGroupedWithSums(db::Connection& conn, const QString& sql, int arrangementId,
                          GroupedShape shape) {
    db::Recordset rs;
    core::OpenRecordset(rs, sql, QVariantList{arrangementId}, &conn);
    // Leaves before anything is appended. It also guarantees that the total after the loop has an
    // open group to close.
    if (!core::HasRecords(rs)) return;
    layOutColumns(shape, rs);
    // Adds up the columns in front of the turn, so that the turns of the total start at the edge
    // of the Turn column. If the units' list kept its wished widths, this would be 500 + 1600 +
    // 1600 + 3000 + 960 = 7660.
    int firstTotalWidth = 0;
    for (size_t i = 0; i < shape.turnColumn && i < shape.columns.size(); ++i)
        firstTotalWidth += shape.columns[i].width;
    // Gives 0 for an index past the last column instead of reading outside the vector. The index
    // turnColumn + 1 would run over if no column followed the turn.
    const auto widthAt = [&shape](size_t i) {
        return i < shape.columns.size() ? shape.columns[i].width : 0;
    };
    const int turnTotalWidth = widthAt(shape.turnColumn);
    const int sumsWidth = widthAt(shape.turnColumn + 1);
    TurnSums sums{};
    bool first = true;
    QString lastKey;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = text(rs, shape.keyField);
        // The flag is needed beside the comparison: lastKey starts out empty, so a first record
        // with an empty key would compare equal and its rows would be printed without a heading.
        if (first || key != lastKey) {
            if (!first) IzpisiSestevekUr(sums, firstTotalWidth, turnTotalWidth, sumsWidth);
            first = false;
            lastKey = key;
            openGroup(shape, rs);
            // Cleared only after the previous group's total has been printed from the same array.
            sums.fill(0);
        }
        printing::AddRow(0, false, false, false);
        for (const Column& c : shape.columns) cell(c.value(rs), kBoxPlain, c.style, c.width);
        // The sums come from the periods field itself, not from the printed cell, which may hold a
        // text such as 3/2.
        DodajUreTurnusa(text(rs, shape.turnField), number(rs, shape.periodsField), sums);
    }
    // The loop closes a group only when the next one begins, so the last group's total is still
    // due here.
    IzpisiSestevekUr(sums, firstTotalWidth, turnTotalWidth, sumsWidth);
}

bool isCsv(int buttonType) {
    return buttonType == core::kBtnCsv;
}

// The periods column: periods and block length in one, or two columns for a file.
void addPeriodColumns(std::vector<Column>& columns, int buttonType, int combinedWidth,
                      int splitWidth, const std::function<QVariant(const db::Recordset&)>& combined,
                      const QString& periods, const QString& length) {
    // The columns are appended, so the caller must have put Turn last before the call. In both
    // forms the column right after Turn then holds the periods, Ter/Len or Periods, and the sums
    // stand under it; Len comes after and gets no total.
    if (isCsv(buttonType)) {
        columns.push_back(field("Periods", splitWidth, kTextCenter, periods));
        columns.push_back(field("Len", splitWidth, kTextCenter, length));
    } else {
        columns.push_back({"Ter/Len", combinedWidth, kTextCenter, combined});
    }
}

// The labels a list query returns, in its order.
QStringList labels(db::Connection& conn, const QString& sql, const QVariant& id) {
    // A recordset of its own, so the caller can keep stepping through another one on the same
    // connection.
    db::Recordset rs;
    core::OpenRecordset(rs, sql, QVariantList{id}, &conn);
    QStringList out;
    if (!core::HasRecords(rs)) return out;
    // Reads the first column by position, so the query must select the label first, whatever its
    // name.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << core::FieldValue(rs.field(0)).toString();
    return out;
}

}  // namespace

// Compares the label with TurnNames from index 0 on and stops at the first match. With the label
// of index 2 and a count of 3, sums[2] grows by 3 and the other sums stay as they are.
void DodajUreTurnusa(const QString& turnLabel, long count, TurnSums& sums) {
    for (int i = 0; i < static_cast<int>(sums.size()); ++i) {
        if (core::TurnNames(i) == turnLabel) {
            sums[static_cast<size_t>(i)] += count;
            return;
        }
    }
}

// Two loops fill the two cells and skip the same entries, so the lines of one cell pair with the
// lines of the other. Sums of 4, 0 and 2 give the names of turns 0 and 2 on the left and 4 and 2
// on the right. With no sum above 0 the row still appears, with both cells empty; changing the
// condition in one loop alone would pair turns with the wrong sums.
void IzpisiSestevekUr(const TurnSums& sums, int firstWidth, int turnWidth, int sumsWidth) {
    printing::AddRow(0, false, false, false);
    cell(QStringLiteral("Total"), kBoxPlain, kTextLeftBold, firstWidth);
    printing::AddColumn(kBoxPlain, turnWidth, false, false);
    for (int i = 0; i < static_cast<int>(sums.size()); ++i) {
        if (sums[static_cast<size_t>(i)] <= 0) continue;
        printing::AddLine(kLineHeight, 0);
        printing::AddItem(core::TurnNames(i), kTextCenterBold, true, 0, 0);
    }
    // Any negative width counts as not given, while 0 is passed on as it is.
    printing::AddColumn(kBoxPlain, sumsWidth < 0 ? turnWidth : sumsWidth, false, false);
    for (long sum : sums) {
        if (sum <= 0) continue;
        printing::AddLine(kLineHeight, 0);
        printing::AddItem(QString::number(sum), kTextCenterBold, true, 0, 0);
    }
}

// Takes only programs without an ID_IZBIRNEGA_NABORA, and subject groups and unit groups whose
// ID_RAZ_PREDMETNIKA is null. The inner joins leave out a program that no such unit group follows.
void NapolniPredmetePredmetnika(db::Connection& conn, int arrangementId, int buttonType) {
    // DISTINCT: the unit groups only tell that a program is followed; however many follow it,
    // each of its rows comes once.
    const QString sql =
        "SELECT DISTINCT PROGRAMI.OZNAKA AS OznPred, PROGRAMI.IME AS Imepred, "
        "SKUPINE_PREDMETOV.OZNAKA AS pred, PREDMETI_V_PROGRAMU.ZAHTEVNOST AS zah, "
        "PREDMETI_V_PROGRAMU.STEVILO_UR, PREDMETI_V_PROGRAMU.DOLZINA_TERMINA, "
        "TURNUSI.OZNAKA AS tur, PREDMETI_V_PROGRAMU.ID_TURNUSA AS IdTurnusa "
        "FROM PROGRAMI "
        "INNER JOIN PREDMETI_V_PROGRAMU ON PROGRAMI.ID = PREDMETI_V_PROGRAMU.ID_PROGRAMA "
        "INNER JOIN SKUPINE_PREDMETOV "
        "ON SKUPINE_PREDMETOV.ID = PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV "
        "INNER JOIN TURNUSI ON TURNUSI.ID = PREDMETI_V_PROGRAMU.ID_TURNUSA "
        "INNER JOIN PROGRAM_SKUPINE ON PROGRAMI.ID = PROGRAM_SKUPINE.ID_PROGRAMA "
        "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = PROGRAM_SKUPINE.ID_SKUPINE_ODDELKOV "
        "WHERE PROGRAMI.ID_RAZ_PREDMETNIKA = ? AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NULL "
        "AND SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA IS NULL "
        "AND SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA IS NULL "
        "ORDER BY PROGRAMI.OZNAKA COLLATE LOCALE, SKUPINE_PREDMETOV.OZNAKA COLLATE LOCALE, "
        "IdTurnusa";
    GroupedShape shape;
    shape.keyField = "oznpred";
    // The name is dropped when it is empty or the same as the label, so that nothing is shown
    // twice. The name Science with the label SC gives "Program: Science - SC"; without a name it
    // is "Program: SC".
    shape.title = [](const db::Recordset& rs) {
        const QString label = text(rs, "oznpred");
        const QString name = text(rs, "imepred");
        return "Program: " + (!name.isEmpty() && name != label ? name + " - " + label : label);
    };
    shape.columns = {field("Subject", 1500, kTextLeft, "pred"),
                     field("Difficulty", 1500, kTextCenter, "zah"),
                     field("Turn", 1000, kTextCenter, "tur")};
    // Position of Turn in the list above, counted from 0; it has to move along when a column is
    // put in front of Turn.
    shape.turnColumn = 2;
    // This query returns no joined text, so it is put together here: 3 in STEVILO_UR and 2 in
    // DOLZINA_TERMINA give 3/2. The other two lists read it ready-made from urdol.
    addPeriodColumns(
        shape.columns, buttonType, 1000, 1000,
        [](const db::Recordset& rs) {
            return QVariant(text(rs, "STEVILO_UR") + "/" + text(rs, "DOLZINA_TERMINA"));
        },
        "STEVILO_UR", "DOLZINA_TERMINA");
    shape.turnField = "tur";
    shape.periodsField = "STEVILO_UR";
    printGroupedWithSums(conn, sql, arrangementId, shape);
}

// The left join keeps rows without a teacher, and the query shows those as five asterisks; a
// missing room becomes an empty text. ShownNamesSql is placed between LEFT JOIN and AS Names, so
// it has to yield something that can be joined as a table with the columns ID and ShownName.
void NapolniPredmeteRazporedaOddelka(db::Connection& conn, int arrangementId, int buttonType) {
    const QString sql =
        "SELECT ODDELKI.OZNAKA AS OznOdd, Q.SKUPINA AS skupina, Q.OZNAKA AS oznpred, "
        "iif(Q.OZNAKA_UCITELJA IS NULL, '*****', Names.ShownName) AS ucitelj, "
        "iif(Q.PROSTOR IS NULL, '', Q.PROSTOR) AS oznpros, Q.SKUPAJZ AS skupajz, "
        "Q.Oboje AS urdol, Q.TURNUS AS tur, Q.ST_UR AS steur, Q.DOL_TER AS dol_ter, "
        "Q.ID_NADREJENEGA_PREDMETA_V_SKUPINI, Q.TipIzbirnosti "
        "FROM ODDELKI INNER JOIN QIzberePredmeteRazporeda AS Q ON ODDELKI.ID = Q.ID_ODDELKA "
        "LEFT JOIN " +
        core::ShownNamesSql("UCITELJI") +
        " AS Names ON Names.ID = Q.ID_UCITELJA "
        "WHERE Q.ID_PREDMETNIKA = ? "
        "ORDER BY ODDELKI.OZNAKA COLLATE LOCALE, Q.TURNUS COLLATE LOCALE, "
        "Q.SKUPINA COLLATE LOCALE, Q.OZNAKA COLLATE LOCALE";
    GroupedShape shape;
    shape.keyField = "oznodd";
    shape.title = [](const db::Recordset& rs) { return "Unit: " + text(rs, "oznodd"); };
    const auto mark = [](const db::Recordset& rs) {
        if (text(rs, "TipIzbirnosti") != "I") return QVariant(QString());
        return QVariant(text(rs, "ID_NADREJENEGA_PREDMETA_V_SKUPINI").isEmpty() ? "S" : "S+");
    };
    shape.columns = {{"Ele.", 500, kTextLeft, mark},
                     field("Group", 1600, kTextLeft, "skupina"),
                     field("Subj", 1600, kTextLeft, "oznpred"),
                     field("Teacher", 3000, kTextLeft, "ucitelj"),
                     field("Room", 960, kTextLeft, "oznpros"),
                     field("Turn", 800, kTextCenter, "tur")};
    // The mark column counts as index 0, which puts Turn at 5.
    shape.turnColumn = 5;
    addPeriodColumns(
        shape.columns, buttonType, 800, 960,
        [](const db::Recordset& rs) { return core::FieldValue(rs, "urdol"); }, "steur", "dol_ter");
    shape.turnField = "tur";
    shape.periodsField = "steur";
    printGroupedWithSums(conn, sql, arrangementId, shape);
}

// PREDMETI_V_PROGRAMU is matched on program, turn and subject group together, so that a RAZPORED
// row picks up its own periods; matching on the program alone would repeat it for every entry of
// that program. A row without a teacher falls out through the inner join, while one without a room
// stays. The text of ShownNamesJoin is set between two pieces that leave no blank, so it must
// bring its own at both ends.
void NapolniPredmeteRazporedaUcitelja(db::Connection& conn, int arrangementId, int buttonType) {
    // Two teachers of one name are two groups, told apart by their labels.
    const QString sql =
        "SELECT Names.ShownName AS ucitelj, SKUPINE_ODDELKOV.OZNAKA AS oddelek, "
        "PREDMETI.OZNAKA AS pred, SKUPINE_PROSTOROV.OZNAKA AS pros, "
        "CAST(PREDMETI_V_PROGRAMU.STEVILO_UR AS TEXT) || '/' || "
        "CAST(PREDMETI_V_PROGRAMU.DOLZINA_TERMINA AS TEXT) AS urdol, TURNUSI.OZNAKA AS tur, "
        "PREDMETI_V_PROGRAMU.STEVILO_UR AS steur, "
        "PREDMETI_V_PROGRAMU.DOLZINA_TERMINA AS dolzina_termina "
        "FROM RAZPORED "
        "INNER JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA" +
        core::ShownNamesJoin("UCITELJI") +
        "INNER JOIN TURNUSI ON TURNUSI.ID = RAZPORED.ID_TURNUSA "
        "INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA "
        "INNER JOIN PROGRAMI ON PROGRAMI.ID = RAZPORED.ID_PROGRAMA "
        "INNER JOIN PREDMETI_V_PROGRAMU ON PREDMETI_V_PROGRAMU.ID_PROGRAMA = PROGRAMI.ID "
        "AND PREDMETI_V_PROGRAMU.ID_TURNUSA = RAZPORED.ID_TURNUSA "
        "AND PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV = RAZPORED.ID_SKUPINE_PREDMETOV "
        "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = RAZPORED.ID_SKUPINE_ODDELKOV "
        "INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = RAZPORED.ID_SKUPINE_PREDMETOV "
        "LEFT JOIN SKUPINE_PROSTOROV ON SKUPINE_PROSTOROV.ID = RAZPORED.ID_SKUPINE_PROSTOROV "
        "WHERE RAZPORED.ID_PREDMETNIKA = ? "
        "ORDER BY ucitelj COLLATE LOCALE, UCITELJI.ID, TURNUSI.OZNAKA COLLATE LOCALE, "
        "SKUPINE_ODDELKOV.OZNAKA COLLATE LOCALE, PREDMETI.OZNAKA COLLATE LOCALE";
    GroupedShape shape;
    // The shown name is both key and title. The query sorts by UCITELJI.ID right after it, which
    // keeps each teacher's rows together.
    shape.keyField = "ucitelj";
    shape.title = [](const db::Recordset& rs) { return text(rs, "ucitelj"); };
    shape.columns = {
        field("Unit", 1500, kTextLeft, "oddelek"), field("Subject", 1500, kTextLeft, "pred"),
        field("Room", 1500, kTextLeft, "pros"), field("Turn", 1500, kTextCenter, "tur")};
    shape.turnColumn = 3;
    addPeriodColumns(
        shape.columns, buttonType, 1500, 960,
        [](const db::Recordset& rs) { return core::FieldValue(rs, "urdol"); }, "steur",
        "dolzina_termina");
    shape.turnField = "tur";
    shape.periodsField = "steur";
    printGroupedWithSums(conn, sql, arrangementId, shape);
}

// Works in three steps: read every use with its labels, settle the two widths, print the blocks.
// Each use runs two label queries of its own, so 10 uses mean 20 of them besides the main query.
std::vector<int> NapolniSkupine(db::Connection& conn, int arrangementId) {
    const QString sql =
        "SELECT SKUPINE_PREDMETOV.OZNAKA AS skupina, SKUPINE_PREDMETOV.ID AS ID_SKUPRE, "
        "PREDMETI_V_PROGRAMU.ID_TURNUSA, PROGRAMI.ID, SKUPINE_ODDELKOV.ID AS ID_SkuOdd, "
        "PREDMETI_V_PROGRAMU.STEVILO_UR, TURNUSI.OZNAKA AS Turnus, "
        "PREDMETI_V_PROGRAMU.DOLZINA_TERMINA, PREDMETI_V_PROGRAMU.ZAHTEVNOST "
        "FROM PROGRAMI "
        "INNER JOIN PREDMETI_V_PROGRAMU ON PROGRAMI.ID = PREDMETI_V_PROGRAMU.ID_PROGRAMA "
        "INNER JOIN PROGRAM_SKUPINE ON PROGRAMI.ID = PROGRAM_SKUPINE.ID_PROGRAMA "
        "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = PROGRAM_SKUPINE.ID_SKUPINE_ODDELKOV "
        "INNER JOIN SKUPINE_PREDMETOV "
        "ON SKUPINE_PREDMETOV.ID = PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV "
        "INNER JOIN TURNUSI ON TURNUSI.ID = PREDMETI_V_PROGRAMU.ID_TURNUSA "
        "WHERE SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA = ? "
        "AND SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA IS NULL "
        "ORDER BY SKUPINE_PREDMETOV.OZNAKA COLLATE LOCALE, SKUPINE_PREDMETOV.ID, "
        "PREDMETI_V_PROGRAMU.ID_TURNUSA, "
        "PROGRAMI.ID, SKUPINE_ODDELKOV.ID";
    const QString subjectsSql =
        "SELECT PREDMETI.OZNAKA FROM PREDMETI "
        "INNER JOIN PREDMETI_V_SKUPINI ON PREDMETI.ID = PREDMETI_V_SKUPINI.ID_PREDMETA "
        "WHERE PREDMETI_V_SKUPINI.ID_SKUPINE = ? ORDER BY OZNAKA COLLATE LOCALE";
    const QString unitsSql =
        "SELECT ODDELKI.OZNAKA FROM ODDELKI "
        "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
        "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = ? ORDER BY ODDELKI.OZNAKA COLLATE LOCALE";
    db::Recordset rs;
    core::OpenRecordset(rs, sql, QVariantList{arrangementId}, &conn);
    if (!core::HasRecords(rs)) return {};
    // The groups are read first: their two columns are laid out once for all of them, so
    // that the columns stand under each other from group to group.
    struct Group {
        QString label;
        // Stands beside the label in the block's first row, for example "turn: A, periods: 3/2,
        // difficulty: 1".
        QString heading;
        QStringList subjects;
        QStringList units;
    };
    std::vector<Group> groups;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        groups.push_back({text(rs, "skupina"),
                          "turn: " + text(rs, "Turnus") + ", periods: " + text(rs, "STEVILO_UR") +
                              "/" + text(rs, "DOLZINA_TERMINA") +
                              ", difficulty: " + text(rs, "ZAHTEVNOST"),
                          labels(conn, subjectsSql, rs.value("ID_SKUPRE")),
                          labels(conn, unitsSql, rs.value("ID_SkuOdd"))});
    // The lists wrap, so their column needs only its widest label whole.
    printing::ColumnDemand labelColumn;
    // A wish like the 8600 below; the layout decides the final width from it, the measured texts
    // and the room on the page.
    labelColumn.want = 2000;
    printing::ColumnDemand listColumn;
    listColumn.want = 8600;
    for (const char* caption : {"subjects", "units"})
        printing::AddColumnText(labelColumn, QString::fromLatin1(caption), kFirstHeaderLeft, true);
    for (const Group& g : groups) {
        printing::AddColumnText(labelColumn, g.label, kTextLeftBold, true);
        printing::AddColumnText(listColumn, g.heading, kFirstHeaderLeft, true);
        // Goes over pointers, because a braced list of the two string lists themselves would copy
        // them for each group.
        for (const QStringList* list : {&g.subjects, &g.units})
            for (const QString& item : *list)
                printing::AddColumnText(listColumn, item, kTextLeft, true);
    }
    const std::vector<int> widths =
        printing::LayOutList({labelColumn, listColumn}, {}, printing::PageColumnRoom());
    // The padding comes off on both sides of the cell: a column 8600 wide with a padding of 50
    // would leave 8500 for the labels. Wrapping at the full column width would let lines run into
    // the padding.
    const int wrapWidth = widths[1] - 2 * printing::CurrentTextPadding();
    const auto listRow = [&](const QString& caption, const QStringList& items) {
        printing::AddRow(0, false, false, false);
        cell(caption, kBoxCaption, kFirstHeaderLeft, widths[0]);
        printing::AddColumn(kBoxPlain, widths[1], false, false);
        AddWrappedLabels(items, wrapWidth, false);
    };
    for (const Group& g : groups) {
        printing::AddBlock(true, kGroupSpacing, false, 2, QString(), false);
        printing::AddRow(0, true, false, false);
        cell(g.label, kBoxTitle, kTextLeftBold, widths[0]);
        cell(g.heading, kBoxCaption, kFirstHeaderLeft, widths[1]);
        listRow("subjects", g.subjects);
        listRow("units", g.units);
    }
    // These are the settled widths, not the wishes of 2000 and 8600, so a list printed after it
    // can meet the same edges.
    return widths;
}

}  // namespace dd::reports
