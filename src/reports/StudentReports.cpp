/*
 * Runs the queries for the student lists, the student counts and the elective summary, and turns
 * their records into printed tables. The printed reports work in two phases: the records are read
 * and measured first, then written, because column widths are shared and depend on every text that
 * will appear. The count tables go through walkGroups, which folds sorted records into groups, and
 * CountTable, which collects those groups and prints them. The list of subject groups goes through
 * readGroup, layOutGroups and writeGroup in that order, while the elective summary walks its
 * recordset twice. The list of units only fills an array, which a separate function prints
 * afterwards. Output calls take no handle to a block or row, so their order is the order on the
 * page.
 */
#include "reports/StudentReports.h"

#include <QHash>
#include <QVariantList>
#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PersonNames.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ChosenTable.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"
#include "printing/TextMeasure.h"
#include "reports/ReportCells.h"
#include "reports/SortedSelection.h"

namespace dd::reports {

using namespace cells;

namespace {

// Group keys, titles and cell texts are taken through this helper, so the key comparisons in
// walkGroups compare exactly what is shown.
QString text(const db::Recordset& rs, const QString& field) {
    return core::FieldValue(rs, field).toString();
}

long number(const db::Recordset& rs, const QString& field) {
    return static_cast<long>(core::NzNumber(core::FieldValue(rs, field)));
}

// The comparison is case-sensitive and exact: "m" or "M " does not count as male and ends up in
// the female counter through addBySex.
bool isMale(const db::Recordset& rs) {
    return text(rs, "Spol") == "M";
}

// The text is a borrowed pointer, so it must outlive the table that holds it; the callers pass
// string literals. The width starts as the wanted width and is replaced by the laid-out one in
// CountTable::print.
struct Caption {
    const char* text;
    int width;
};

// --- Students of units and of groups ------------------------------------------------------------

// A student's place in a subject-group member with the student, the turn, the member and its
// subject, the program, the unit group and the subject group.
const char* const kStudentSubjectJoins =
    "FROM KSV_UCENCI_PREDMETA "
    "INNER JOIN TURNUSI ON KSV_UCENCI_PREDMETA.ID_TURNUSA = TURNUSI.ID "
    "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_PREDMETA.ID_UCENCA "
    "INNER JOIN PREDMETI_V_SKUPINI "
    "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
    "INNER JOIN PREDMETI ON PREDMETI.ID = PREDMETI_V_SKUPINI.ID_PREDMETA "
    "INNER JOIN PROGRAMI ON PROGRAMI.ID = KSV_UCENCI_PREDMETA.ID_PROGRAMA "
    "INNER JOIN SKUPINE_ODDELKOV "
    "ON SKUPINE_ODDELKOV.ID = KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV "
    "INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE ";

// Every student placed in a subject-group member, with the labels of its unit group, program,
// subject, subject group and turn, the student's name parts and label, whether the unit group
// is an ordinary one and the elective set of the member's subject.
QString studentsOfSubjectsSql() {
    // The result is a parenthesised subquery with the alias QUcenciPredmeta, the name that the
    // title, teacher and student expressions refer to. The two elective joins are LEFT JOINs
    // because a member without an elective subject must stay in the list; its ImeNabora is then
    // Null. The trailing space matters, since the caller appends its next join directly.
    return QStringLiteral(
               "(SELECT KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV, "
               "KSV_UCENCI_PREDMETA.ID_PREDMETNIKA, "
               "KSV_UCENCI_PREDMETA.ID_PROGRAMA, KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI, "
               "KSV_UCENCI_PREDMETA.ID_UCENCA, KSV_UCENCI_PREDMETA.ID_TURNUSA, KSV_UCENEC.IME, "
               "KSV_UCENEC.VMESNOIME, KSV_UCENEC.PRIIMEK, SKUPINE_ODDELKOV.OZNAKA AS "
               "SkupinaOddelkov, "
               "PROGRAMI.OZNAKA AS Program, PREDMETI.OZNAKA AS Predmet, "
               "SKUPINE_PREDMETOV.OZNAKA AS SkupinaPredmetov, TURNUSI.OZNAKA AS Turnus, "
               "KSV_UCENEC.OZNAKA AS OznakaUcenca, "
               "(SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA IS NULL) AS NiIzbirni, "
               "IZBIRNI_NABORI.IME AS ImeNabora ") +
           kStudentSubjectJoins +
           "LEFT JOIN IZBIRNI_PREDMETI ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = "
           "IZBIRNI_PREDMETI.ID "
           "LEFT JOIN IZBIRNI_NABORI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA"
           ") AS QUcenciPredmeta ";
}

// The title of a group; a missing part reads as an empty text and the rest stays.
QString groupTitleSql() {
    // SQL concatenation with a Null operand yields Null, so without COALESCE a single missing
    // label would blank the whole title. The column name is pasted into the statement text, so it
    // must be one of the subquery's column names and not outside input.
    const auto part = [](const char* column) {
        return QString(" COALESCE(QUcenciPredmeta.%1, '') ").arg(QLatin1String(column));
    };
    const QString subjectAndTurn =
        "'   Subject: ' || " + part("Predmet") + " || '   Turn: ' || " + part("Turnus");
    // For an ordinary group S1 with subject MAT and turn 1 the title reads "Group: S1   Subject:
    // MAT   Turn: 1". An elective one shows the set's name and the program in place of the subject
    // group. The spaces around each part lie outside the quotes, so they separate SQL tokens and
    // do not reach the title.
    return core::IifSql("QUcenciPredmeta.NiIzbirni",
                        "'Group: ' || " + part("SkupinaPredmetov") + " || " + subjectAndTurn,
                        "'Elective group: ' || " + part("ImeNabora") + " || ' - ' || " +
                            part("Program") + " || " + subjectAndTurn);
}

// The teacher of the group's arrangement row (one, however many rows name the group, so that
// no student is counted twice); Null without a row or a teacher.
QString groupTeacherSql() {
    // A correlated subquery used as a single column: it matches the same five ids that identify a
    // placement. When several rows match, the one with the lowest ID decides the teacher, which
    // keeps the result the same from run to run.
    return "(SELECT RAZPORED.ID_UCITELJA FROM RAZPORED "
           "WHERE RAZPORED.ID_PREDMETNIKA = QUcenciPredmeta.ID_PREDMETNIKA "
           "AND RAZPORED.ID_SKUPINE_ODDELKOV = QUcenciPredmeta.ID_SKUPINE_ODDELKOV "
           "AND RAZPORED.ID_PROGRAMA = QUcenciPredmeta.ID_PROGRAMA "
           "AND RAZPORED.ID_PREDMETI_V_SKUPINI = QUcenciPredmeta.ID_PREDMETI_V_SKUPINI "
           "AND RAZPORED.ID_TURNUSA = QUcenciPredmeta.ID_TURNUSA "
           "ORDER BY RAZPORED.ID LIMIT 1)";
}

// The students' and the teacher's names are the ids' shown names (ShownNamesById): the
// statement runs once per chosen group. The students are ordered by their names.
QString studentsOfGroupSql() {
    // TeacherNameSql is applied to the student's name columns here, which the subquery exposes
    // under QUcenciPredmeta. The resulting Ucenec only serves the ORDER BY; readGroup prints the
    // name it looks up by IdUcenca instead.
    const QString student = core::TeacherNameSql("QUcenciPredmeta", false);
    // The placeholders are positional: unit group, arrangement, program, member, turn. A change in
    // the WHERE clause must be matched in NapolniUcencePredmetov, where the values are bound. The
    // inner join to the student's unit within the same arrangement leaves out a student who has no
    // unit there, and gives one row per unit to a student who has several.
    return "SELECT ODDELKI.OZNAKA AS Oddelek, " + groupTitleSql() + " AS CelPredmet, " +
           groupTeacherSql() + " AS IdUcitelja, QUcenciPredmeta.ID_UCENCA AS IdUcenca, " + student +
           " AS Ucenec, QUcenciPredmeta.OznakaUcenca FROM " + studentsOfSubjectsSql() +
           "INNER JOIN KSV_UCENCI_ODDELKA "
           "ON KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = QUcenciPredmeta.ID_PREDMETNIKA "
           "AND KSV_UCENCI_ODDELKA.ID_UCENCA = QUcenciPredmeta.ID_UCENCA "
           "INNER JOIN ODDELKI ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID "
           "WHERE QUcenciPredmeta.ID_SKUPINE_ODDELKOV = ? AND QUcenciPredmeta.ID_PREDMETNIKA = ? "
           "AND QUcenciPredmeta.ID_PROGRAMA = ? AND QUcenciPredmeta.ID_PREDMETI_V_SKUPINI = ? "
           "AND QUcenciPredmeta.ID_TURNUSA = ? "
           "ORDER BY ODDELKI.OZNAKA COLLATE LOCALE, Ucenec COLLATE LOCALE, "
           "QUcenciPredmeta.ID_UCENCA";
}

// The people the lists of a report name, by id.
struct ShownNames {
    // Both maps are loaded once for the whole report and only read afterwards. An id without an
    // entry gives an empty text, since QHash::value returns a default-constructed string.
    QHash<qint64, QString> students;
    QHash<qint64, QString> teachers;
};

// One group of the report: its title, its count row and, with the students listed, a row of
// texts for each student (unit, name, label).
struct GroupOfStudents {
    // The students' list stays empty when only numbers are wanted. Otherwise each entry holds one
    // text per caption in kGroupCaptions, and the layout and writing loops index it by column
    // without a check.
    QString title;
    QString count;
    std::vector<QStringList> students;
};

// The order here fixes the columns: the texts pushed in readGroup and the widths asked in
// layOutGroups must follow it, entry by entry.
const QStringList kGroupCaptions{"Unit", "Student", "ID"};

// Expects a recordset that has records and stands on the first one, because the title and teacher
// are read from the current record before any move. They are the same on every record, since the
// statement is limited to one group.
GroupOfStudents readGroup(db::Recordset& rs, bool individualStudents, const ShownNames& names) {
    GroupOfStudents group;
    group.title = text(rs, "CelPredmet");
    // A Null teacher id converts to 0. When the lookup finds no name, the title is left without
    // the teacher part rather than ending in a bare "Teacher:".
    const QString teacher = names.teachers.value(rs.value("IdUcitelja").toLongLong());
    if (!teacher.isEmpty()) group.title += "  Teacher: " + teacher;
    // The number is the count of records in the statement's result, so it is known even when the
    // students are not listed and the loop below is skipped.
    group.count = "Number of students: " + QString::number(rs.recordCount());
    if (!individualStudents) return group;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        group.students.push_back({text(rs, "Oddelek"),
                                  names.students.value(rs.value("IdUcenca").toLongLong()),
                                  text(rs, "OznakaUcenca")});
    return group;
}

// The groups' tables are one list: their columns laid out once over every group's students,
// each title and count row spanning them, so that every group's table stands at the same
// edges on every sheet; without the students the titles and counts take the width their
// texts ask, as a column would.
std::vector<int> layOutGroups(const std::vector<GroupOfStudents>& groups, bool individualStudents) {
    // Each group contributes two spans, one for its title and one for its count row, so three
    // groups give six. Any of them may be wider than the columns under it, and the layout has to
    // know this before widths are settled. The new span is reached through back() each time
    // because emplace_back may move the earlier elements.
    std::vector<printing::ColumnSpan> spans;
    for (const GroupOfStudents& group : groups) {
        spans.emplace_back();
        printing::AddColumnText(spans.back().heading, group.title, kTextLeft, true, true);
        spans.emplace_back();
        printing::AddColumnText(spans.back().heading, group.count, kTextLeftBold, true, true);
    }
    std::vector<printing::ColumnDemand> columns(kGroupCaptions.size());
    if (individualStudents) {
        // One wanted width for each entry of kGroupCaptions. The loop runs over the captions, so
        // adding a caption without a width here would read past the end of this array.
        const int asked[] = {1600, 4200, 2000};
        for (size_t i = 0; i < columns.size(); ++i) {
            columns[i].want = asked[i];
            printing::AddColumnText(columns[i], kGroupCaptions[int(i)], kTextLeft, true, true);
        }
        for (const GroupOfStudents& group : groups)
            for (const QStringList& texts : group.students)
                for (size_t i = 0; i < columns.size(); ++i)
                    printing::AddColumnText(columns[i], texts[int(i)], kTextLeft, true);
    } else {
        // Without listed students a single column takes the place of the three captioned ones.
        // writeGroup then uses only the total from SpanWidth and never indexes the widths by
        // caption.
        columns = {printing::ColumnDemand{0, 0, 7800, true}};
    }
    return printing::LayOutList(columns, spans, printing::PageColumnRoom());
}

// The widths must come from layOutGroups called with the same individualStudents value. With
// students listed, every width is matched to a caption and a student text by index, so the
// count-only layout would not fit.
void writeGroup(const GroupOfStudents& group, const std::vector<int>& widths,
                bool individualStudents) {
    printing::AddBlock(true, 200, false, 1, QString(), false);
    printing::AddRow(0, false, false, false);
    const int titleWidth = printing::SpanWidth(widths);
    cell(group.title, kBoxTitle, kTextLeft, titleWidth);
    if (individualStudents) {
        printing::AddRow(0, false, false, false);
        for (size_t i = 0; i < widths.size(); ++i)
            cell(kGroupCaptions[int(i)], kBoxCaption, kTextLeft, widths[i]);
        for (const QStringList& texts : group.students) {
            printing::AddRow(0, false, false, false);
            for (size_t i = 0; i < widths.size(); ++i)
                cell(texts[int(i)], kBoxPlain, kTextLeft, widths[i]);
        }
    }
    printing::AddRow(0, false, false, false);
    cell(group.count, kBoxCaption, kTextLeftBold, titleWidth);
}

// --- Student counts ------------------------------------------------------------------------------

void countTableHead(const QString& title, int titleWidth, const std::vector<Caption>& captions,
                    bool newPage, int buttonType) {
    printing::AddBlock(true, 210, newPage, 2, QString(), false);
    printing::AddRow(0, false, false, false);
    // For the CSV button type the title row gets an empty cell in front of the title, so the title
    // stands second in its row there; other button types start with the title itself.
    if (buttonType == core::kBtnCsv) cell(QString(), kBoxNone, kTextLeft, titleWidth);
    cell(title, kBoxTitle, kTableHeader, titleWidth);
    printing::AddRow(0, false, false, false);
    // The captions must already carry the laid-out widths at this point, otherwise the caption row
    // would not line up with the value rows written after it.
    for (const Caption& c : captions)
        cell(QString::fromLatin1(c.text), kBoxCaption, kTextCenter, c.width);
}

// One group of a count table: the key that joins its records, the texts it shows and its
// counters.
struct CountGroup {
    // The counters serve different tables: addBySex fills female and male, while the elective
    // table fills students, groups and periods. Counters that a table does not use stay at zero
    // and are not printed.
    QString key;
    QStringList texts;
    long female = 0;
    long male = 0;
    long students = 0;
    long groups = 0;
    long periods = 0;
};

// Walks the records in order; every change of key (built by keyOf) hands the finished group
// to write and starts the next with start; add counts a record into the group.
void walkGroups(db::Recordset& rs, const std::function<QString(const db::Recordset&)>& keyOf,
                const std::function<void(const db::Recordset&, CountGroup&)>& start,
                const std::function<void(const db::Recordset&, CountGroup&)>& add,
                const std::function<void(const CountGroup&)>& write) {
    // Equal keys must follow each other in the recordset, because only the previous key is
    // remembered. Keys A, A, B give one call of write for A and one for B, but A, B, A would give
    // three groups. An empty recordset leaves without calling any of the callbacks.
    if (!core::HasRecords(rs)) return;
    CountGroup group;
    bool open = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = keyOf(rs);
        // The open flag is needed beside the key comparison: a fresh group has an empty key, so a
        // first record whose own key is empty would look like a continuation and start would be
        // skipped.
        if (!open || key != group.key) {
            if (open) write(group);
            // Replacing the whole group resets the texts and counters. The key is set before start
            // runs, and the record that opened the group still goes through add below, so start
            // must not count it.
            group = CountGroup{};
            group.key = key;
            start(rs, group);
            open = true;
        }
        add(rs, group);
    }
    // A group is otherwise written only when the next key appears, so the last one has to be
    // handed over here.
    if (open) write(group);
}

// The statements group by sex as stored, so a label may have more than two records. A record "M"
// with 12, one with another value and 14, and one without a sex and 1 give male 12 and female 15.
void addBySex(const db::Recordset& rs, CountGroup& group) {
    (isMale(rs) ? group.male : group.female) += number(rs, "Stevilo");
}

// A count table gathered whole before it is written, so that its columns are laid out for
// their texts by the column rule and its title spans them: each row its texts (the last one a
// turn, centred, where lastIsTurn) and then its counts, under the captions' columns.
struct CountTable {
    // Each row's texts and counts together must match the captions in number and order, since a
    // value finds its column purely by position.
    QString title;
    std::vector<Caption> captions;
    bool lastIsTurn = false;
    std::vector<std::pair<QStringList, QList<long>>> rows = {};

    // The parameter texts is the number of text cells in the row, not of all cells, so the turn is
    // recognised as the last text before the counts begin.
    int textStyle(int i, int texts) const {
        return lastIsTurn && i == texts - 1 ? kTextCenter : kTextLeft;
    }

    // Measures first and writes second: captions, every value and the title all go into the layout
    // before a cell is produced. The same textStyle is used in both passes so that a text is
    // measured in the style it is printed in.
    void print(bool newPage, int buttonType) {
        std::vector<printing::ColumnDemand> columns;
        for (const Caption& c : captions) {
            printing::ColumnDemand column;
            column.want = c.width;
            printing::AddColumnText(column, QString::fromLatin1(c.text), kTextCenter, true, true);
            columns.push_back(column);
        }
        // A value beyond the last caption is ignored while measuring. The writing pass fetches its
        // width with at(), which throws when there is no such column instead of reading past the
        // end.
        const auto add = [&columns](size_t i, const QString& value, int style) {
            if (i < columns.size()) printing::AddColumnText(columns[i], value, style, true);
        };
        for (const auto& [texts, counts] : rows) {
            const int n = static_cast<int>(texts.size());
            // The counts continue where the texts stop: with four texts and three counts, the
            // second count (j = 1) belongs to column 4 + 1 = 5, counted from zero.
            for (int i = 0; i < n; ++i) add(static_cast<size_t>(i), texts[i], textStyle(i, n));
            for (int j = 0; j < counts.size(); ++j)
                add(static_cast<size_t>(n + j), QString::number(counts[j]), kTextRight);
        }
        printing::ColumnSpan titleSpan;
        printing::AddColumnText(titleSpan.heading, title, kTableHeader, true, true);
        const std::vector<int> widths =
            printing::LayOutList(columns, {titleSpan}, printing::PageColumnRoom());
        const int titleWidth = printing::SpanWidth(widths);
        // Overwrites the wanted widths with the final ones, because countTableHead takes its cell
        // widths from the captions. The table is therefore meant to be printed once; a second
        // print would ask for the already laid-out widths.
        for (size_t i = 0; i < captions.size(); ++i) captions[i].width = widths[i];
        countTableHead(title, titleWidth, captions, newPage, buttonType);
        for (const auto& [texts, counts] : rows) {
            printing::AddRow(0, false, false, false);
            const int n = static_cast<int>(texts.size());
            for (int i = 0; i < n; ++i)
                cell(texts[i], kBoxPlain, textStyle(i, n), widths.at(static_cast<size_t>(i)));
            for (int j = 0; j < counts.size(); ++j)
                cell(QString::number(counts[j]), kBoxPlain, kTextRight,
                     widths.at(static_cast<size_t>(n + j)));
        }
    }
};

// The statement passed in must return Oznaka, Spol and Stevilo, be ordered by Oznaka as walkGroups
// requires, and name its parameter :arrangement. The order of the sexes within a label does not
// matter, as addBySex sorts each record into its counter.
void studentsPerLabel(db::Connection& conn, const QString& sql, int arrangementId,
                      const QString& title, const char* objectCaption, int buttonType) {
    CountTable table{
        title,
        {{objectCaption, 1600}, {"Num. of students", 1500}, {"Female", 1500}, {"Male", 1500}}};
    db::Recordset rs;
    core::OpenRecordset(rs, sql, QVariantMap{{"arrangement", arrangementId}}, &conn);
    walkGroups(
        rs, [](const db::Recordset& r) { return text(r, "Oznaka"); },
        [](const db::Recordset& r, CountGroup& g) { g.texts = {text(r, "Oznaka")}; }, addBySex,
        [&table](const CountGroup& g) {
            // Records without a label are still walked and counted, but their group gets no row in
            // the table.
            if (g.key.isEmpty()) return;
            // The order of the counts follows the captions: all students, female, male. The total
            // is derived from the other two, so the three numbers in a row agree.
            table.rows.push_back({g.texts, {g.female + g.male, g.female, g.male}});
        });
    // The table is printed even when no group was found, so the reader then sees the title and
    // captions without rows.
    table.print(false, buttonType);
}

// Covers the ordinary programs only: the condition that the program has no elective set keeps out
// the placements that IzpisiSteviloUcencevIzbirnih counts.
void studentsOfSubjectsInGroups(db::Connection& conn, int arrangementId, int buttonType) {
    CountTable table{"Students of subjects in groups",
                     {{"Units", 1600},
                      {"Subjects", 1600},
                      {"Subject", 1600},
                      {"Turn", 900},
                      {"Num. of students", 1200},
                      {"Female", 1200},
                      {"Male", 1200}},
                     true};
    db::Recordset rs;
    core::OpenRecordset(
        rs,
        "SELECT SKUPINE_ODDELKOV.OZNAKA AS SkupinaOddelkov, "
        "SKUPINE_PREDMETOV.OZNAKA AS SkupinaPredmetov, PREDMETI.OZNAKA AS Predmet, "
        "TURNUSI.OZNAKA AS Turnus, KSV_UCENEC.SPOL AS Spol, "
        "Count(KSV_UCENCI_PREDMETA.ID_UCENCA) AS Stevilo " +
            QString::fromLatin1(kStudentSubjectJoins) +
            "WHERE PROGRAMI.ID_IZBIRNEGA_NABORA IS NULL AND KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = ? "
            "GROUP BY SKUPINE_ODDELKOV.OZNAKA, SKUPINE_PREDMETOV.OZNAKA, PREDMETI.OZNAKA, "
            "TURNUSI.OZNAKA, KSV_UCENEC.SPOL "
            "ORDER BY SKUPINE_ODDELKOV.OZNAKA COLLATE LOCALE, "
            "SKUPINE_PREDMETOV.OZNAKA COLLATE LOCALE, PREDMETI.OZNAKA COLLATE LOCALE, "
            "TURNUSI.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
    // These four names serve both as the key and as the text cells, so their order must match the
    // first four captions. The statement sorts by the same labels, which keeps the records of one
    // key together; the sex is left out so that its records fall into one row.
    const QStringList fields{"SkupinaOddelkov", "SkupinaPredmetov", "Predmet", "Turnus"};
    walkGroups(
        rs,
        [&fields](const db::Recordset& r) {
            // The separator keeps neighbouring labels apart: without it "1A" with "B" and "1" with
            // "AB" would build the same key.
            QStringList parts;
            for (const QString& f : fields) parts << text(r, f);
            return parts.join('.');
        },
        [&fields](const db::Recordset& r, CountGroup& g) {
            for (const QString& f : fields) g.texts << text(r, f);
        },
        addBySex,
        [&table](const CountGroup& g) {
            if (g.key.isEmpty()) return;
            table.rows.push_back({g.texts, {g.female + g.male, g.female, g.male}});
        });
    table.print(true, buttonType);
}

// One record per first-cycle member of an elective group: a student of a group of several
// cycles has a row in each cycle, and counting them all would count the student and the
// group once per cycle.
void IzpisiSteviloUcencevIzbirnih(db::Connection& conn, int arrangementId, int buttonType) {
    // The member's id is part of the GROUP BY though it is not selected, which gives a record of
    // its own to each group of the same set, subject and turn. Two such groups with 12 and 15
    // students become one row with 27 students and 2 groups.
    CountTable table{"Students of elective groups",
                     {{"Set", 2100},
                      {"Subject", 1600},
                      {"Turn", 900},
                      {"Num. of students", 1500},
                      {"Nu. of groups", 1500},
                      {"Num. of periods", 1500}},
                     true};
    db::Recordset rs;
    core::OpenRecordset(
        rs,
        "SELECT IZBIRNI_NABORI.IME AS IME, PREDMETI.OZNAKA AS Predmet, TURNUSI.OZNAKA AS Turnus, "
        "PROGRAMI.OZNAKA, Count(KSV_UCENCI_PREDMETA.ID_UCENCA) AS Stevilo, "
        "IZBIRNI_PREDMETI.STEVILO_UR AS STEVILO_UR "
        "FROM KSV_UCENCI_PREDMETA "
        "INNER JOIN TURNUSI ON KSV_UCENCI_PREDMETA.ID_TURNUSA = TURNUSI.ID "
        "INNER JOIN PREDMETI_V_SKUPINI "
        "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
        "INNER JOIN PROGRAMI ON PROGRAMI.ID = KSV_UCENCI_PREDMETA.ID_PROGRAMA "
        "INNER JOIN SKUPINE_ODDELKOV "
        "ON SKUPINE_ODDELKOV.ID = KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
        "INNER JOIN IZBIRNI_NABORI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
        "INNER JOIN PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA "
        "WHERE PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL "
        "AND KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = ? "
        "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
        "GROUP BY IZBIRNI_NABORI.IME, PREDMETI.OZNAKA, TURNUSI.OZNAKA, PROGRAMI.OZNAKA, "
        "IZBIRNI_PREDMETI.STEVILO_UR, PREDMETI_V_SKUPINI.ID "
        "ORDER BY IZBIRNI_NABORI.IME COLLATE LOCALE, PREDMETI.OZNAKA COLLATE LOCALE, "
        "TURNUSI.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
    walkGroups(
        rs,
        [](const db::Recordset& r) {
            return text(r, "IME") + "." + text(r, "Predmet") + "." + text(r, "Turnus");
        },
        [](const db::Recordset& r, CountGroup& g) {
            g.texts = {text(r, "IME"), text(r, "Predmet"), text(r, "Turnus")};
            // The periods belong to the elective subject and repeat on each of its records, so
            // they are taken from the record that opens the group. Summing them would multiply
            // them by the number of groups.
            g.periods = number(r, "STEVILO_UR");
        },
        [](const db::Recordset& r, CountGroup& g) {
            g.students += number(r, "Stevilo");
            // Each record stands for one member of a subject group, so counting records counts
            // groups.
            g.groups += 1;
        },
        [&table](const CountGroup& g) {
            if (g.key.isEmpty()) return;
            table.rows.push_back({g.texts, {g.students, g.groups, g.periods}});
        });
    table.print(true, buttonType);
}

}  // namespace

// --- Page 88
// ---------------------------------------------------------------------------------------

// One statement for all chosen units, its rows then taken unit by unit in the order of their
// labels: a statement per unit would read the students' units once for each.
void NapolniUcenceOddelkov(db::Connection& conn, int arrangementId, const QStringList& unitIds,
                           printing::ReportArray& table) {
    // The sorted list keeps the convention of the incoming one: the ids start at position 1, which
    // is why the loop at the end skips position 0.
    QStringList sorted;
    SortirajListo(conn, sorted, unitIds, "ODDELKI", "ID", "OZNAKA");
    // The array is stored by column: table[c] holds the caption of column c followed by its
    // values. Earlier content is dropped, so the caller's table need not be empty.
    table.assign(5, {});
    const char* captions[] = {"Unit: ", "Student", "ID", "Sex", "Field"};
    for (size_t c = 0; c < table.size(); ++c) table[c].push_back(QString::fromLatin1(captions[c]));
    // Supplies the join that limits the statement to the chosen units. It is declared before the
    // recordset and so outlives it.
    const printing::ChosenTable chosen(conn, unitIds);
    const QString sql =
        "SELECT KSV_UCENCI_ODDELKA.ID_ODDELKA AS ID_ODDELKA, Names.ShownName AS Ucenec, "
        "ODDELKI.OZNAKA AS Oddelek, KSV_UCENEC.OZNAKA, " +
        core::GenderNameSql("KSV_UCENEC") +
        ", KSV_UCENEC.USMERITEV AS Usmeritev "
        "FROM KSV_UCENEC" +
        core::ShownNamesJoin("KSV_UCENEC") +
        "INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA" +
        chosen.join("IZBRANI", "KSV_UCENCI_ODDELKA.ID_ODDELKA") +
        "INNER JOIN ODDELKI ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = ? "
        "ORDER BY Ucenec COLLATE LOCALE, KSV_UCENEC.ID";
    db::Recordset rs;
    core::OpenRecordset(rs, sql, QVariantList{arrangementId}, &conn);
    // The statement sorts all students by name regardless of unit. Appending them in that order
    // leaves each unit's list sorted by name as well, so only the units need their own order.
    QHash<qint64, QList<QVariantList>> byUnit;
    // Starts reading without a move to the first record, so it relies on the recordset standing
    // there once opened. The five values are stored in the order of the captions above, and the
    // filling loop depends on that.
    for (; !rs.eof(); rs.moveNext())
        byUnit[rs.value("ID_ODDELKA").toLongLong()]
            << QVariantList{core::FieldValue(rs, "Oddelek"), core::FieldValue(rs, "Ucenec"),
                            core::FieldValue(rs, "OZNAKA"), core::FieldValue(rs, "ImeSpola"),
                            core::FieldValue(rs, "Usmeritev")};
    core::CloseRecordset(rs);
    for (int i = 1; i < sorted.size(); ++i) {
        // A unit without students yields an empty list from the hash and adds no row. Every
        // student adds one value to each column, which keeps the columns equally long.
        for (const QVariantList& student : byUnit.value(sorted[i].trimmed().toLongLong()))
            for (size_t c = 0; c < table.size(); ++c) table[c].push_back(student[int(c)]);
    }
    core::ClearStatusText();
}

void PrintStudentsOfUnits(const printing::ReportArray& table) {
    printing::PrintArrayTable(kTextCenter, 1000, table,
                              {kTextLeft, 0, kTextLeft, 4000, kTextLeft, 2000});
}

// --- Page 87
// ---------------------------------------------------------------------------------------

void NapolniUcencePredmetov(db::Connection& conn, int arrangementId, const QStringList& chosenIds,
                            bool individualStudents, const ProgressFunction& progress) {
    core::ClearStatusText();
    // The statement text is the same for every group, so it is built once and only the bound
    // values change.
    const QString sql = studentsOfGroupSql();
    const ShownNames names{ShownNamesById(conn, "KSV_UCENEC"), ShownNamesById(conn, "UCITELJI")};
    // Position 0 is not a group, so a list of four entries gives n = 3 and progress runs from 1 to
    // 3. An empty list gives -1 and the loop does not run.
    const int n = static_cast<int>(chosenIds.size()) - 1;
    std::vector<GroupOfStudents> groups;
    for (int i = 1; i <= n; ++i) {
        const QStringList parts = chosenIds[i].split('.');
        // An entry that does not split into exactly four parts is passed over before any query,
        // and no progress is reported for it.
        if (parts.size() != 4) continue;
        // member, unit group, program, turn
        db::Recordset rs;
        core::OpenRecordset(
            rs, sql,
            QVariantList{parts[1].toLongLong(), arrangementId, parts[2].toLongLong(),
                         parts[0].toLongLong(), parts[3].toLongLong()},
            &conn);
        // Reported before the check for records, so that a group without students still moves the
        // progress on although it leaves no block.
        if (progress) progress(i, n);
        if (!core::HasRecords(rs)) continue;
        rs.moveFirst();
        // The group is copied out of the recordset, which ends with this pass of the loop. Nothing
        // is printed yet, because the widths depend on the groups still to be read.
        groups.push_back(readGroup(rs, individualStudents, names));
    }
    const std::vector<int> widths = layOutGroups(groups, individualStudents);
    for (const GroupOfStudents& group : groups) writeGroup(group, widths, individualStudents);
    core::ClearStatusText();
}

// --- Page 89
// ---------------------------------------------------------------------------------------

void NapolniRazporedPorocilo(db::Connection& conn, int arrangementId, int buttonType) {
    // The first two tables follow each other without asking for a new page, while the two calls at
    // the end each start one. The unit group statement uses :arrangement twice, which the named
    // binding allows with a single value. It counts a student once in each unit group that
    // contains the student's unit.
    studentsPerLabel(
        conn,
        "SELECT ODDELKI.OZNAKA AS Oznaka, KSV_UCENEC.SPOL AS Spol, "
        "Count(KSV_UCENEC.ID) AS Stevilo "
        "FROM KSV_UCENEC "
        "INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA "
        "INNER JOIN ODDELKI ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
        "GROUP BY ODDELKI.OZNAKA, KSV_UCENEC.SPOL ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
        arrangementId, "Students of units", "Unit", buttonType);
    // Ordered by the label, so that each group's records follow each other.
    studentsPerLabel(conn,
                     "SELECT SKUPINE_ODDELKOV.OZNAKA AS Oznaka, KSV_UCENEC.SPOL AS Spol, "
                     "Count(KSV_UCENEC.ID) AS Stevilo "
                     "FROM SKUPINE_ODDELKOV "
                     "INNER JOIN ODDELKI_V_SKUPINI "
                     "ON SKUPINE_ODDELKOV.ID = ODDELKI_V_SKUPINI.ID_SKUPINE "
                     "INNER JOIN KSV_UCENCI_ODDELKA "
                     "ON ODDELKI_V_SKUPINI.ID_ODDELKA = KSV_UCENCI_ODDELKA.ID_ODDELKA "
                     "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA "
                     "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
                     "AND SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA = :arrangement "
                     "AND SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA IS NULL "
                     "GROUP BY SKUPINE_ODDELKOV.OZNAKA, KSV_UCENEC.SPOL "
                     "ORDER BY SKUPINE_ODDELKOV.OZNAKA COLLATE LOCALE",
                     arrangementId, "Students of unit groups", "Group", buttonType);
    studentsOfSubjectsInGroups(conn, arrangementId, buttonType);
    IzpisiSteviloUcencevIzbirnih(conn, arrangementId, buttonType);
}

// --- Page 93
// ---------------------------------------------------------------------------------------

void NapolniIzbirniPorocilo(db::Connection& conn, int arrangementId) {
    const QString q1 =
        "SELECT IZBIRNI_NABORI.IME AS Nabor, IZBIRNI_NABORI.ID AS IDNabora, "
        "PREDMETI.OZNAKA AS Predmet, Count(IZBIRNI_PREDMETI_UCENCI.ID) AS StSkupaj, "
        "Sum(iif(IZBIRNI_PREDMETI_UCENCI.TIP = 'I', 1, 0)) AS STIzbir, "
        "Sum(iif(IZBIRNI_PREDMETI_UCENCI.TIP = 'R', 1, 0)) AS StRezerv, "
        "IZBIRNI_PREDMETI.ID_PREDMETA AS IDPredmeta "
        "FROM IZBIRNI_NABORI "
        "INNER JOIN IZBIRNI_PREDMETI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
        "INNER JOIN PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA "
        "LEFT JOIN IZBIRNI_PREDMETI_UCENCI "
        "ON IZBIRNI_PREDMETI.ID = IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA "
        "WHERE IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = :arrangement "
        "GROUP BY IZBIRNI_NABORI.IME, IZBIRNI_NABORI.ID, PREDMETI.OZNAKA, "
        "IZBIRNI_PREDMETI.ID_PREDMETA";
    // Counts the placements for each subject and set. Only members without a superior member are
    // taken, so a student whose group spans several linked members is counted once.
    const QString q2 =
        "SELECT PREDMETI_V_SKUPINI.ID_PREDMETA, Count(KSV_UCENCI_PREDMETA.ID) AS Dodeljeno, "
        "IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
        "FROM KSV_UCENCI_PREDMETA "
        "INNER JOIN PREDMETI_V_SKUPINI "
        "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
        "INNER JOIN PROGRAMI ON PROGRAMI.ID = KSV_UCENCI_PREDMETA.ID_PROGRAMA "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
        "WHERE PROGRAMI.ID_RAZ_PREDMETNIKA = :arrangement "
        "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
        "GROUP BY PREDMETI_V_SKUPINI.ID_PREDMETA, IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA";
    const QString q3 =
        "SELECT Count(SKUPINE_PREDMETOV.OZNAKA) AS Skupin, PREDMETI_V_SKUPINI.ID_PREDMETA, "
        "IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
        "FROM PROGRAMI "
        "INNER JOIN SKUPINE_PREDMETOV ON PROGRAMI.ID = SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA "
        "INNER JOIN PREDMETI_V_SKUPINI ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
        "WHERE PROGRAMI.ID_RAZ_PREDMETNIKA = :arrangement "
        "GROUP BY PREDMETI_V_SKUPINI.ID_PREDMETA, IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA";
    // Choices, placements and groups are each counted in their own subquery before joining; joined
    // row by row, 3 choices and 2 groups would make 6 rows and inflate both counts. Q1 leads, so a
    // subject without placements or groups stays and COALESCE shows 0 for it. Sorting by the set's
    // name first is what lets the writing loop open a new table at each change of name.
    const QString sql =
        "SELECT Q1.Nabor, Q1.Predmet, Q1.StSkupaj, Q1.STIzbir, Q1.StRezerv, "
        "COALESCE(Q2.Dodeljeno, 0) AS StDodeljenih, COALESCE(Q3.Skupin, 0) AS StSkupin "
        "FROM (" +
        q1 +
        ") AS Q1 "
        "LEFT JOIN (" +
        q2 +
        ") AS Q2 "
        "ON Q1.IDNabora = Q2.ID_IZBIRNEGA_NABORA AND Q1.IDPredmeta = Q2.ID_PREDMETA "
        "LEFT JOIN (" +
        q3 +
        ") AS Q3 "
        "ON Q1.IDPredmeta = Q3.ID_PREDMETA AND Q1.IDNabora = Q3.ID_IZBIRNEGA_NABORA "
        "ORDER BY Q1.Nabor COLLATE LOCALE, Q1.Predmet COLLATE LOCALE, StDodeljenih DESC, "
        "Q1.StSkupaj DESC";
    db::Recordset rs;
    core::OpenRecordset(rs, sql, QVariantMap{{"arrangement", arrangementId}}, &conn);
    // Without any elective subject nothing is printed, not even a heading, because headings are
    // written only when a set begins.
    if (!core::HasRecords(rs)) return;
    // The columns are laid out over every set's rows, alike for all of them, and each set's
    // title spans them.
    const char* const counts[] = {"STIzbir", "StRezerv", "StSkupin", "StDodeljenih"};
    // Has one entry more than counts, since the subject comes first. Column i therefore reads
    // counts[i - 1]: column 3, "Groups", takes StSkupin. Both arrays must be changed together.
    const char* const captions[] = {"Subject", "Selected", "Reserve", "Groups", "Assigned"};
    std::vector<printing::ColumnDemand> columns(std::size(captions));
    for (size_t i = 0; i < columns.size(); ++i) {
        columns[i].want = i == 0 ? 1500 : 1000;
        printing::AddColumnText(columns[i], QString::fromLatin1(captions[i]), kTextCenter, true,
                                true);
    }
    const auto title = [](const db::Recordset& r) { return "Selection set: " + text(r, "Nabor"); };
    const auto value = [&counts](const db::Recordset& r, size_t i) {
        return core::FieldValue(r, i == 0 ? "Predmet" : counts[i - 1]);
    };
    const auto style = [](size_t i) { return i == 0 ? kTextLeft : kTextCenter; };
    // One span collects the titles of all sets, so that the longest of them decides how much room
    // the shared columns must give.
    printing::ColumnSpan titleSpan;
    // This first pass only measures. It goes through the same title, value and style helpers as
    // the writing pass, so the two cannot drift apart in what they put into a column.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        printing::AddColumnText(titleSpan.heading, title(rs), kTextLeftBold, true, true);
        for (size_t i = 0; i < columns.size(); ++i)
            printing::AddColumnText(columns[i], printing::PrintForm(value(rs, i)).measured,
                                    style(i), true);
    }
    const std::vector<int> widths =
        printing::LayOutList(columns, {titleSpan}, printing::PageColumnRoom());
    const int titleWidth = printing::SpanWidth(widths);
    // The flag makes the first record open a table even when its set has an empty name, which
    // would otherwise equal the initial value of set and leave the rows without a title and
    // captions.
    bool open = false;
    QString set;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = text(rs, "Nabor");
        if (!open || name != set) {
            open = true;
            set = name;
            printing::AddBlock(true, 180, false, 2, QString(), false);
            printing::AddRow(0, true, false, false);
            cell(title(rs), kBoxTitle, kTextLeftBold, titleWidth);
            printing::AddRow(0, true, false, false);
            for (size_t i = 0; i < columns.size(); ++i)
                cell(QString::fromLatin1(captions[i]), kBoxCaption, kTextCenter, widths[i]);
        }
        printing::AddRow(0, false, false, false);
        for (size_t i = 0; i < columns.size(); ++i)
            cell(value(rs, i), kBoxPlain, style(i), widths[i]);
    }
}

}  // namespace dd::reports
