/*
 * Turns one day's teacher and room absences into printed blocks. Each of the three entry points
 * builds its SQL, binds the day's parameters and goes through all rows before it prints any,
 * because the column widths depend on every value shown. The unit and freed-teacher reports walk
 * their recordset twice, first to measure and then to print. The teacher report reads its rows
 * into memory, settles which lines to print and with what remark, then measures and prints those
 * lines. A new block starts where the unit or teacher changes, so the walks rely on the ORDER BY
 * of their queries.
 */
#include "reports/ReplacementReports.h"

#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "platform/db/Recordset.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"
#include "printing/TextMeasure.h"
#include "reports/DaySql.h"

namespace dd::reports {
namespace {

// Box styles.
constexpr int kBoxNone = 0;
constexpr int kBoxPlain = 2;
constexpr int kBoxCaption = 4;
constexpr int kBoxTitle = 5;
// Text styles.
constexpr int kTextLeft = 0;
constexpr int kTextLeftBold = 1;
constexpr int kTextCenter = 2;
constexpr int kTextPending = 5;       // left, dark olive
constexpr int kTextSubstitution = 6;  // left, red

constexpr int kLineHeight = 240;
constexpr int kBlockSpacing = 180;
// The rows that open each block ahead of its lines, the title and the captions. If a block gains
// or loses such a row, this count has to follow.
constexpr int kHeaderRows = 2;

// The keys are the names of the placeholders in the statements, as :Datum in concernedTeachers, so
// a key and its placeholder have to be renamed together.
QVariantMap dayParams(const ReplacementDay& day) {
    return {{"Datum", day.date},
            {"IzbranDan", day.resolution.weekday},
            {"IzbranUrnik", day.resolution.timetableId},
            {"IzbranTurnus", day.resolution.turnId}};
}

// The period's name goes first, and its label steps in where the name is empty. periodOf applies
// the same rule to rows already read into memory.
QString periodText(const db::Recordset& rs, const char* name, const char* label) {
    const QString text = core::FieldValue(rs, name).toString();
    return text.isEmpty() ? core::FieldValue(rs, label).toString() : text;
}

void captionCell(const QString& caption, int width) {
    printing::AddCell(caption, kBoxCaption, kTextCenter, width, kLineHeight);
}

void lineCell(const QVariant& value, int width, const QString& tag = QString()) {
    printing::AddCell(value, kBoxPlain, kTextLeft, width, kLineHeight, tag);
}

// The columns of a list are laid out once over every value the list shows (widen), within
// the page's width, and its block titles span them.
struct ListColumns {
    std::vector<printing::ColumnDemand> demands;
    std::vector<int> widths;
    // One span takes the texts of all block titles, since every title is printed across the same
    // full width.
    printing::ColumnSpan titles;
    int title = 0;

    // Each column starts from its asked width and its caption, so the caption counts even where no
    // value is ever added. The pairing stops at the shorter list: three captions with two widths
    // give two columns.
    ListColumns(const std::vector<int>& asked, const std::vector<const char*>& captions) {
        for (size_t i = 0; i < captions.size() && i < asked.size(); ++i) {
            printing::ColumnDemand c;
            c.want = asked[i];
            printing::AddColumnText(c, QString::fromLatin1(captions[i]), kTextCenter, true, true);
            demands.push_back(c);
        }
    }
    // The style should be the one the cell is later printed in, as the text is measured for it. A
    // column past the last one is ignored.
    void widen(size_t column, const QVariant& value, int style = kTextLeft) {
        if (column < demands.size())
            printing::AddColumnText(demands[column], printing::PrintForm(value).measured, style,
                                    true);
    }
    void widenTitle(const QVariant& value) {
        printing::AddColumnText(titles.heading, printing::PrintForm(value).measured, kTextLeftBold,
                                true, true);
    }
    // Has to run after the last widen and before the first index or use of title. Until then
    // widths is empty, and operator[] throws std::out_of_range through at().
    void fit() {
        widths = printing::LayOutList(demands, {titles}, printing::PageColumnRoom());
        title = printing::SpanWidth(widths);
    }
    int operator[](size_t column) const { return widths.at(column); }
};

// --- Replacements in units ------------------------------------------------------------------

// The lessons lost through the absence that absenceJoin names, per unit not absent then.
QString unitLossSelect(const QString& absenceJoin) {
    // The LEFT JOINs keep a lesson that has no stored substitution. The missing teacher label then
    // gives 'free' and blanks the room and subject, and only where a teacher is found do 'no room'
    // and 'engag.' replace a missing label. UCITELJI and PREDMETI belong to the substitution,
    // UCITELJI_1 and PREDMETI_1 to the planned lesson. The text from ShownNamesJoin has to bring
    // its own blanks at both ends, since the literals around it have none.
    return "SELECT DISTINCT ODDELKI.OZNAKA AS oddelek, URE.OZNAKA AS ura_oznaka, "
           "URE.IME AS Ura_ime, iif(UCITELJI.OZNAKA IS NULL, 'free', Names.ShownName) "
           "AS ucitelj, iif(UCITELJI.OZNAKA IS NULL, ' ', "
           "iif(PROSTORI.OZNAKA IS NULL, 'no room', PROSTORI.OZNAKA)) AS pros, "
           "iif(UCITELJI.OZNAKA IS NULL, ' ', "
           "iif(PREDMETI.OZNAKA IS NULL, 'engag.', PREDMETI.OZNAKA)) AS predmet, "
           "URE.URA AS SORT, PREDMETI_1.OZNAKA AS ORG_PRED, UCITELJI_1.OZNAKA AS ORG_UCI "
           "FROM TERMINI INNER JOIN RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
           "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE = "
           "RAZPORED.ID_SKUPINE_ODDELKOV "
           "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
           "INNER JOIN URE ON URE.URA = TERMINI.URA "
           "INNER JOIN PREDMETI AS PREDMETI_1 ON PREDMETI_1.ID = RAZPORED.ID_PREDMETA "
           "INNER JOIN UCITELJI AS UCITELJI_1 ON UCITELJI_1.ID = RAZPORED.ID_UCITELJA " +
           absenceJoin +
           " LEFT JOIN SuplenceDan ON SuplenceDan.ID_TERMINA = TERMINI.ID "
           "LEFT JOIN UCITELJI ON UCITELJI.ID = SuplenceDan.ID_UCITELJA" +
           core::ShownNamesJoin("UCITELJI", true) +
           "LEFT JOIN PREDMETI ON PREDMETI.ID = SuplenceDan.ID_PREDMETA "
           "LEFT JOIN PROSTORI ON PROSTORI.ID = SuplenceDan.ID_PROSTORA WHERE " +
           sql::LessonOfDay("TERMINI") + " AND NOT " + sql::UnitAbsent("ODDELKI.ID", "TERMINI.URA");
}

// Both bounds of an absence count: one from period 2 to period 4 takes the lessons of 2, 3 and 4.
// UNION merges a lesson lost on both grounds, teacher and room, into one row, which works because
// no selected column names the cause.
QString unitLossSql() {
    return unitLossSelect(
               "INNER JOIN OdsotnostiUciteljev ON OdsotnostiUciteljev.ID_UCITELJA = "
               "RAZPORED.ID_UCITELJA AND OdsotnostiUciteljev.OD_URE <= TERMINI.URA "
               "AND TERMINI.URA <= OdsotnostiUciteljev.DO_URE") +
           " UNION " +
           unitLossSelect(
               "INNER JOIN OdsotnostiProstorov ON OdsotnostiProstorov.ID_PROSTORA = "
               "TERMINI.ID_PROSTORA AND OdsotnostiProstorov.OD_URE <= TERMINI.URA "
               "AND TERMINI.URA <= OdsotnostiProstorov.DO_URE") +
           " ORDER BY oddelek COLLATE LOCALE, SORT";
}

// --- Freed teachers -------------------------------------------------------------------------

// A teacher's block holds the teacher's lessons alone: two teachers of one name are told
// apart by their labels.
QString freedSql() {
    // The id after the name in the ORDER BY keeps each teacher's rows together even when two shown
    // names sort as equal. The printing loop opens a block at every change of IdUcitelja, so mixed
    // rows would break one teacher's lessons into several blocks.
    return "SELECT Names.ShownName AS ucitelj, UCITELJI.ID AS IdUcitelja, "
           "URE.OZNAKA AS ura_oznaka, URE.IME AS Ura_Ime, "
           "SKUPINE_ODDELKOV.OZNAKA AS odd, PREDMETI.OZNAKA AS predmet "
           "FROM TERMINI INNER JOIN RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
           "INNER JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA" +
           core::ShownNamesJoin("UCITELJI") +
           "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = RAZPORED.ID_SKUPINE_ODDELKOV "
           "INNER JOIN URE ON URE.URA = TERMINI.URA "
           "INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA WHERE " +
           sql::LessonOfDay("TERMINI") + " AND NOT " +
           sql::TeacherAbsent("UCITELJI.ID", "TERMINI.URA") + " AND " +
           sql::GroupAbsent("RAZPORED.ID_SKUPINE_ODDELKOV", "TERMINI.URA") +
           " ORDER BY ucitelj COLLATE LOCALE, UCITELJI.ID, URE.URA, TERMINI.ID";
}

// --- Replacements for teachers --------------------------------------------------------------

enum Action : int { kReleased = 1, kCancelled = 2, kRegular = 3, kSubstitution = 4 };

// Builds one branch of the UNION in teacherDaySql, so its columns must keep the number and order
// of the other branches; the empty KOGA and KAJ hold the places that the substitution branch
// fills. The action is selected as a literal, which keeps rows of one lesson apart: a released
// lesson comes back twice, with AKCIJA 1 from the released branch and 3 from the regular one. The
// LEFT JOIN keeps a lesson that has no room.
QString ownLessons(Action action, const QString& condition) {
    return "SELECT UCITELJI.ID AS IDUCITELJA, Names.ShownName AS UCITELJ, TERMINI.URA AS URA, "
           "URE.IME AS IMEURE, URE.OZNAKA AS OZNAKAURE, "
           "SKUPINE_ODDELKOV.OZNAKA AS SKUODD, PROSTORI.OZNAKA AS PROSTOR, "
           "PREDMETI.OZNAKA AS PREDMET, '' AS KOGA, '' AS KAJ, " +
           QString::number(action) +
           " AS AKCIJA FROM TERMINI INNER JOIN RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
           "INNER JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA" +
           core::ShownNamesJoin("UCITELJI") +
           "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = RAZPORED.ID_SKUPINE_ODDELKOV "
           "INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA "
           "INNER JOIN URE ON URE.URA = TERMINI.URA "
           "LEFT JOIN PROSTORI ON PROSTORI.ID = TERMINI.ID_PROSTORA WHERE " +
           sql::LessonOfDay("TERMINI") + " AND " + condition;
}

// The aliases are parameters because the same test serves the outer lessons (TERMINI, RAZPORED)
// and the subquery of concernedTeachers (T2, R2). A teacher who is absent too is not released.
QString releasedCondition(const QString& t, const QString& r) {
    return sql::GroupAbsent(r + ".ID_SKUPINE_ODDELKOV", t + ".URA") + " AND NOT " +
           sql::TeacherAbsent(r + ".ID_UCITELJA", t + ".URA");
}

// The teachers whose day changes: they substitute, teach in an occupied room, or are freed.
QString concernedTeachers() {
    // One affected lesson is enough to bring a teacher in, and the outer query then lists all of
    // that teacher's lessons of the day as regular, affected or not. The parentheses around the OR
    // matter: without them AND would bind first, and a released lesson would match without the
    // LessonOfDay test.
    return " RAZPORED.ID_UCITELJA IN (SELECT SUPLENCE.ID_UCITELJA FROM SUPLENCE "
           "WHERE SUPLENCE.VELJA_OD = date(:Datum) UNION SELECT R2.ID_UCITELJA FROM TERMINI AS T2 "
           "INNER JOIN RAZPORED AS R2 ON R2.ID = T2.ID_RAZPOREDA WHERE " +
           sql::LessonOfDay("T2") + " AND (" + sql::RoomAbsent("T2.ID_PROSTORA", "T2.URA") +
           " OR (" + releasedCondition("T2", "R2") + "))) ";
}

QString teacherDaySql() {
    // Sorting by AKCIJA within a period puts released (1) and cancelled (2) rows before regular
    // (3) and substitution (4) rows. The walk in NapolniNadomescanjaUcitelja needs this, since it
    // judges a row by those already seen, so renumbering Action would change the remarks. The
    // ORDER BY sorts the whole union and uses the column names of its first branch. The
    // substitution branch reaches the planned teacher and subject, KOGA and KAJ, through the
    // lesson that the substitution points to.
    return ownLessons(kRegular, concernedTeachers()) + " UNION " +
           ownLessons(kReleased, releasedCondition("TERMINI", "RAZPORED")) + " UNION " +
           ownLessons(kCancelled, sql::RoomAbsent("TERMINI.ID_PROSTORA", "TERMINI.URA")) +
           " UNION SELECT UCITELJI.ID, Names.ShownName, SUPLENCE.URA, URE.IME, URE.OZNAKA, "
           "SKUPINE_ODDELKOV.OZNAKA, PROSTORI.OZNAKA, "
           "PREDMETI.OZNAKA, UCITELJI_1.OZNAKA, PREDMETI_1.OZNAKA, " +
           QString::number(kSubstitution) +
           " FROM SUPLENCE INNER JOIN UCITELJI ON UCITELJI.ID = SUPLENCE.ID_UCITELJA" +
           core::ShownNamesJoin("UCITELJI") +
           "INNER JOIN URE ON URE.URA = SUPLENCE.URA "
           "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = SUPLENCE.ID_SKUPINE_ODDELKOV "
           "LEFT JOIN PROSTORI ON PROSTORI.ID = SUPLENCE.ID_PROSTORA "
           "LEFT JOIN PREDMETI ON PREDMETI.ID = SUPLENCE.ID_PREDMETA "
           "INNER JOIN TERMINI ON TERMINI.ID = SUPLENCE.ID_TERMINA "
           "INNER JOIN RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
           "INNER JOIN UCITELJI AS UCITELJI_1 ON UCITELJI_1.ID = RAZPORED.ID_UCITELJA "
           "INNER JOIN PREDMETI AS PREDMETI_1 ON PREDMETI_1.ID = RAZPORED.ID_PREDMETA "
           "WHERE SUPLENCE.VELJA_OD = date(:Datum) "
           "ORDER BY UCITELJ COLLATE LOCALE, IDUCITELJA, URA, AKCIJA, SKUODD COLLATE LOCALE";
}

// One row of the teacher's day, as the walk remembers it.
struct TeacherLine {
    int teacherId = 0;
    QString teacher;
    // The number that rows are sorted by and periods are told apart by; the name and label below
    // serve for printing.
    int period = 0;
    QString periodName;
    QString periodLabel;
    QString unitGroup;  // SKUODD
    QString room;
    QString subject;
    // The planned teacher's label and, in the next field, the planned subject's. Both are empty
    // except in substitution rows.
    QString whom;  // KOGA
    QString what;  // KAJ
    // One of the Action values.
    int action = 0;
};

// Copies all rows and closes the recordset before the walk begins. The braces fill TeacherLine by
// position, so a field added to or moved in the struct needs the same change here.
std::vector<TeacherLine> readTeacherDay(db::Connection& conn, const ReplacementDay& day) {
    db::Recordset rs;
    core::OpenRecordset(rs, teacherDaySql(), dayParams(day), &conn);
    std::vector<TeacherLine> lines;
    for (; !rs.eof(); rs.moveNext()) {
        const auto text = [&](const char* name) { return core::FieldValue(rs, name).toString(); };
        lines.push_back({core::FieldValue(rs, "IDUCITELJA").toInt(), text("UCITELJ"),
                         core::FieldValue(rs, "URA").toInt(), text("IMEURE"), text("OZNAKAURE"),
                         text("SKUODD"), text("PROSTOR"), text("PREDMET"), text("KOGA"),
                         text("KAJ"), core::FieldValue(rs, "AKCIJA").toInt()});
    }
    core::CloseRecordset(rs);
    return lines;
}

// A teacher's day as the walk writes it: the teacher's block and its lines, each with its
// remark in its text style and the period's name on the period's first line only (T). The
// walk comes first, so that the columns are laid out for the lines that are printed.
struct DayLine {
    TeacherLine row;
    QString remark;
    int style = kTextLeft;
    bool periodShown = false;
};
struct TeacherDay {
    QString teacher;
    std::vector<DayLine> lines;
};

QString periodOf(const TeacherLine& row) {
    return row.periodName.isEmpty() ? row.periodLabel : row.periodName;
}

// Collects the line without printing it. The flag is the caller's namePrinted, changed through the
// reference: the first line of a period finds it false and shows the name, and later ones find it
// true. A regular class followed by a substitution in period 3 thus names the period once.
void DodajUroUcitelja(bool& pZeIzpisana, const TeacherLine& pRec, const QString& pOpomba, int pTip,
                      TeacherDay& day) {
    day.lines.push_back({pRec, pOpomba, pTip, !pZeIzpisana});
    pZeIzpisana = true;
}

// The columns of a teacher's day: Period, Unit, Room, Subject, with details Whom and What,
// and Comment last.
ListColumns teacherColumns(const std::vector<TeacherDay>& days, bool details) {
    std::vector<const char*> captions{"Period", "Unit", "Room", "Subject"};
    std::vector<int> asked{2000, 1200, 800, 1200};
    if (details) {
        captions.insert(captions.end(), {"Whom", "What"});
        asked.insert(asked.end(), {1200, 1200});
    }
    captions.push_back("Comment");
    asked.push_back(3000);
    ListColumns columns(asked, captions);
    // The index is 4 without details and 6 with them, the same numbers that printDayLine and
    // openTeacherBlock use. A new column has to be entered in all three functions.
    const size_t comment = captions.size() - 1;
    for (const TeacherDay& day : days) {
        columns.widenTitle(day.teacher);
        for (const DayLine& line : day.lines) {
            const TeacherLine& row = line.row;
            // The other lines print a blank in this column, so their period has no say in its
            // width.
            if (line.periodShown) columns.widen(0, periodOf(row));
            columns.widen(1, row.unitGroup);
            columns.widen(2, row.room);
            columns.widen(3, row.subject);
            if (details) {
                columns.widen(4, row.whom);
                columns.widen(5, row.what);
            }
            columns.widen(comment, line.remark, line.style);
        }
    }
    columns.fit();
    return columns;
}

void printDayLine(const DayLine& line, bool details, const ListColumns& columns) {
    const TeacherLine& row = line.row;
    printing::AddRow(0, false, false, false, "Substitution");
    // The unboxed blank holds the place of the period column, so that the cells after it stay
    // under their captions.
    if (line.periodShown)
        printing::AddCell(periodOf(row), kBoxPlain, kTextLeft, columns[0], kLineHeight, "Term");
    else
        printing::AddCell(" ", kBoxNone, kTextLeft, columns[0], kLineHeight);
    lineCell(row.unitGroup, columns[1], "Unit");
    lineCell(row.room, columns[2], "Room");
    lineCell(row.subject, columns[3], "Subject");
    if (details) {
        lineCell(row.whom, columns[4], "Whom");
        lineCell(row.what, columns[5], "What");
    }
    printing::AddCell(line.remark, kBoxPlain, line.style, columns[details ? 6 : 4], kLineHeight,
                      "Remark");
}

// Opens the block with its title and caption rows; the caller must add that teacher's lines before
// it opens the next block.
void openTeacherBlock(const QString& teacher, bool details, const ListColumns& columns) {
    printing::AddBlock(true, kBlockSpacing, false, kHeaderRows, QString(), false, "Teacher");
    printing::AddRow(0, true, false, false);
    printing::AddCell(teacher, kBoxTitle, kTextLeftBold, columns.title, kLineHeight, "Name");
    printing::AddRow(0, true, true, true);
    captionCell("Period", columns[0]);
    captionCell("Unit", columns[1]);
    captionCell("Room", columns[2]);
    captionCell("Subject", columns[3]);
    if (details) {
        captionCell("Whom", columns[4]);
        captionCell("What", columns[5]);
    }
    captionCell("Comment", columns[details ? 6 : 4]);
}

// The walk over one teacher's period: the released (R), cancelled (C) and regular (G) rows,
// the last substitution printed (L), whether one was printed (P) and whether the period's
// name was printed (T).
struct PeriodState {
    // An empty optional means that no such row has come in this period. A later row of the same
    // kind replaces the earlier one, and lastSubstitution is filled whenever substituted is set.
    std::optional<TeacherLine> released, cancelled, regular, lastSubstitution;
    bool substituted = false;
    bool namePrinted = false;
};

// Runs before the row itself is entered in s, so substituted speaks of earlier substitutions in
// the same period. A released lesson outweighs a cancelled one, and both outweigh a regular one.
// With 7A released, the first substitution reads "replacements - cancelled in 7A" and a second one
// "occupation".
QString substitutionRemark(const TeacherLine& row, const PeriodState& s) {
    const QString parallel = QStringLiteral("occupation - in parallel with");
    const QString cancelledIn = QStringLiteral("replacements - cancelled in ");
    if (s.released)
        return s.substituted ? QStringLiteral("occupation") : cancelledIn + s.released->unitGroup;
    if (s.cancelled) {
        // Tested before substituted, so a substitution with the cancelled lesson's own unit group
        // is a change of room even when another substitution came first.
        if (row.unitGroup == s.cancelled->unitGroup) return QStringLiteral("change room");
        if (s.substituted) return parallel + s.lastSubstitution->unitGroup;
        return cancelledIn + s.cancelled->unitGroup;
    }
    // Past this line there is either an earlier substitution or a regular row, and the two
    // dereferences below depend on it.
    if (!s.regular && !s.substituted) return QStringLiteral("replacement");
    if (s.substituted) return parallel + s.lastSubstitution->unitGroup;
    return parallel + s.regular->unitGroup;
}

// A released or cancelled lesson of the period that no substitution took the place of.
void printPending(PeriodState& s, TeacherDay& day) {
    // Only the end of a period shows that no substitution came, so the caller waits for the next
    // period, the next teacher or the end of the rows. If both kinds are pending, the released
    // lesson alone gets a line.
    if (s.substituted) return;
    if (s.released)
        DodajUroUcitelja(s.namePrinted, *s.released, "Released", kTextPending, day);
    else if (s.cancelled)
        DodajUroUcitelja(s.namePrinted, *s.cancelled, "cancelled - room occupied", kTextPending,
                         day);
}

}  // namespace

void NapolniNadomescanjaOddelka(db::Connection& conn, const ReplacementDay& day, bool details) {
    db::Recordset rs;
    core::OpenRecordset(rs, unitLossSql(), dayParams(day), &conn);
    // With no lost lesson the function returns before it adds anything to the document.
    if (!core::HasRecords(rs)) {
        core::CloseRecordset(rs);
        return;
    }
    std::vector<const char*> captions{"Period", "Teacher", "Room", "Subject"};
    std::vector<int> asked{2000, 3000, 1250, 1250};
    // These fields fill the columns after Period, so field i belongs to column i + 1 in both loops
    // below. Captions, widths, fields and tags run in parallel and must be extended together.
    std::vector<const char*> fields{"ucitelj", "pros", "predmet"};
    if (details) {
        captions.insert(captions.end(), {"Whom", "What"});
        asked.insert(asked.end(), {1250, 1250});
        fields.insert(fields.end(), {"ORG_UCI", "ORG_PRED"});
    }
    ListColumns columns(asked, captions);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        columns.widenTitle("Unit: " + core::FieldValue(rs, "oddelek").toString());
        columns.widen(0, periodText(rs, "Ura_ime", "ura_oznaka"));
        for (size_t i = 0; i < fields.size(); ++i)
            columns.widen(i + 1, core::FieldValue(rs, fields[i]));
    }
    columns.fit();
    const char* const tags[] = {"Teacher", "Room", "Subject", "Whom", "What"};
    // An empty optional differs from every unit, even one with an empty label, so the first row
    // always opens a block.
    std::optional<QString> lastUnit;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString unit = core::FieldValue(rs, "oddelek").toString();
        if (unit != lastUnit) {
            lastUnit = unit;
            printing::AddBlock(true, kBlockSpacing, false, kHeaderRows, QString(), false, "Unit");
            printing::AddRow(0, true, false, false);
            printing::AddCell("Unit: " + unit, kBoxTitle, kTextLeftBold, columns.title, kLineHeight,
                              "Name");
            printing::AddRow(0, true, true, true);
            for (size_t i = 0; i < captions.size(); ++i) captionCell(captions[i], columns[i]);
        }
        printing::AddRow(0, false, false, false, "Substitution");
        lineCell(periodText(rs, "Ura_ime", "ura_oznaka"), columns[0], "Term");
        for (size_t i = 0; i < fields.size(); ++i)
            lineCell(core::FieldValue(rs, fields[i]), columns[i + 1], tags[i]);
    }
    core::CloseRecordset(rs);
}

void NapolniNadomescanjaSprosceneUre(db::Connection& conn, const ReplacementDay& day) {
    db::Recordset rs;
    core::OpenRecordset(rs, freedSql(), dayParams(day), &conn);
    if (!core::HasRecords(rs)) {
        core::CloseRecordset(rs);
        return;
    }
    ListColumns columns({2000, 1500, 1500}, {"Period", "Unit", "Subject"});
    // This pass only measures. It has to feed the same values to the same columns as the printing
    // pass below, or the widths would not fit what is printed.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        columns.widenTitle(core::FieldValue(rs, "ucitelj"));
        columns.widen(0, periodText(rs, "Ura_Ime", "ura_oznaka"));
        columns.widen(1, core::FieldValue(rs, "odd"));
        columns.widen(2, core::FieldValue(rs, "predmet"));
    }
    columns.fit();
    // Starts empty, so the first row opens a block whatever its id is.
    std::optional<qint64> lastTeacher;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString teacher = core::FieldValue(rs, "ucitelj").toString();
        const qint64 teacherId = rs.value("IdUcitelja").toLongLong();
        if (teacherId != lastTeacher) {
            lastTeacher = teacherId;
            printing::AddBlock(true, kBlockSpacing, false, kHeaderRows, QString(), false);
            printing::AddRow(0, true, false, false);
            printing::AddCell(teacher, kBoxTitle, kTextLeftBold, columns.title, kLineHeight);
            printing::AddRow(0, true, false, false);
            captionCell("Period", columns[0]);
            captionCell("Unit", columns[1]);
            captionCell("Subject", columns[2]);
        }
        printing::AddRow(0, false, false, false);
        lineCell(periodText(rs, "Ura_Ime", "ura_oznaka"), columns[0]);
        lineCell(core::FieldValue(rs, "odd"), columns[1]);
        lineCell(core::FieldValue(rs, "predmet"), columns[2]);
    }
    core::CloseRecordset(rs);
}

void NapolniNadomescanjaUcitelja(db::Connection& conn, const ReplacementDay& day, bool details,
                                 bool wholeTimetable) {
    int previousTeacher = -1;
    int previousPeriod = -1;
    PeriodState s;
    std::vector<TeacherDay> days;
    for (const TeacherLine& row : readTeacherDay(conn, day)) {
        // The finished period is settled before anything is reset. At this point days.back() is
        // still the old teacher's block and s still holds the old period, so a pending lesson
        // lands where it belongs.
        if (row.period != previousPeriod || row.teacherId != previousTeacher)
            if (!days.empty()) printPending(s, days.back());
        bool newPeriod = row.period != previousPeriod;
        if (row.teacherId != previousTeacher) {
            days.push_back({row.teacher, {}});
            previousTeacher = row.teacherId;
            // A new teacher starts a new period even when the number stays the same, as when one
            // teacher's day ends with period 3 and the next one's begins with 3.
            newPeriod = true;
        }
        if (newPeriod) s = PeriodState{};
        TeacherDay& current = days.back();
        const bool pending = s.released || s.cancelled;
        // A released or cancelled lesson of a concerned teacher also comes as a regular row, and
        // pending keeps it from being printed as "regular class". Take 7A released in period 3 and
        // a substitution in 8B: rows 1, 3 and 4 arrive, and only the substitution gets a line.
        // Without row 4 the lesson is printed as "Released" once the period is over.
        if (row.action != kRegular || (wholeTimetable && !pending)) {
            switch (row.action) {
                case kReleased:
                    s.released = row;
                    break;
                case kCancelled:
                    s.cancelled = row;
                    break;
                case kRegular:
                    DodajUroUcitelja(s.namePrinted, row, "regular class", kTextLeft, current);
                    break;
                case kSubstitution:
                    DodajUroUcitelja(s.namePrinted, row, substitutionRemark(row, s),
                                     kTextSubstitution, current);
                    // Set only after the remark has been made; set earlier, the first substitution
                    // would be taken for a second one.
                    s.substituted = true;
                    s.lastSubstitution = row;
                    break;
            }
        }
        // Kept even when the whole timetable is not printed, because a substitution later in the
        // period is then remarked as parallel to this lesson instead of as a plain replacement.
        if (row.action == kRegular && !pending) s.regular = row;
        previousPeriod = row.period;
    }
    // No further row follows to close the last period, so it is settled here.
    if (!days.empty()) printPending(s, days.back());
    const ListColumns columns = teacherColumns(days, details);
    for (const TeacherDay& teacherDay : days) {
        openTeacherBlock(teacherDay.teacher, details, columns);
        for (const DayLine& line : teacherDay.lines) printDayLine(line, details, columns);
    }
}

}  // namespace dd::reports
