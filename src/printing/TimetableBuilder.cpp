#include "printing/TimetableBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ChosenTable.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportStyles.h"
#include "printing/ReportTables.h"

namespace dd::printing {
namespace {

// Text and box styles of the timetables.
constexpr int kTextTeacher = 7;
constexpr int kTextSubject = 8;
constexpr int kTextRoom = 9;
constexpr int kTextUnit = 10;
constexpr int kTextGroup = 11;
constexpr int kTextTurn = 12;
constexpr int kTextTableHeader = 13;
constexpr int kTextRowHeader = 14;
constexpr int kTextTableRowHeader = 15;
constexpr int kBoxCell = 2;
constexpr int kBoxHead = 4;

constexpr int kRowHeadWidth = 1650;
constexpr int kDayWidth = 1800;
constexpr int kLineHeight = 210;
constexpr int kHeadLineHeight = 300;
constexpr int kFirstTurnLineHeight = 75;
constexpr int kFirstTurnOffset = 45;
constexpr int kLaterTurnLineHeight = 120;
constexpr int kOverline = 1;
constexpr int kLastPeriod = 15;

void item(const QString& text, int style, bool padding = true, int offset = 0) {
    AddItem(text, style, padding, 0, offset);
}

QString periodText(const QStringList& texts, int period) {
    return period >= 0 && period < texts.size() ? texts[period] : QString();
}

// Where the lines of a cell go: into the document, or into the measure of the width its
// texts need to stand whole.
struct DocumentLines {
    void line(int height, int lineStyle) { AddLine(height, lineStyle); }
    void text(const QString& value, int style, bool padding = true, int offset = 0) {
        item(value, style, padding, offset);
    }
};
// The texts of a line stand side by side, so a line needs the sum of its texts; an empty
// text gives its part to its neighbour and needs nothing.
struct NeededWidth {
    int width = 0;
    int lineWidth = 0;
    void line(int, int) { lineWidth = 0; }
    void text(const QString& value, int style, bool padding = true, int = 0) {
        if (value.isEmpty()) return;
        lineWidth += MeasureBoxedItemWidth(value, style, padding);
        width = std::max(width, lineWidth);
    }
};

// The turn line of the entry about to be printed, when every turn is shown.
template <typename Out>
void addTurnLine(Out& out, const QString& turns, bool firstEntry) {
    if (core::current().turnId != 0) return;
    if (firstEntry) {
        out.line(kFirstTurnLineHeight, 0);
        out.text(turns, kTextTurn, false, kFirstTurnOffset);
    } else {
        out.line(kLaterTurnLineHeight, kOverline);
        out.text(turns, kTextTurn, false, 0);
    }
}

// Neighbouring entries whose first lessons share arrangement row and room are one group.
bool sameAsNext(const GridCell& cell, size_t i) {
    if (i + 1 >= cell.entries.size()) return false;
    const LessonLine& a = cell.entries[i].lines.front();
    const LessonLine& b = cell.entries[i + 1].lines.front();
    return a.arrangementRow == b.arrangementRow && a.room == b.room;
}

// One line per arrangement row: a line whose row equals the next line's is left out.
bool printedLine(const std::vector<LessonLine>& lines, size_t j) {
    return j + 1 >= lines.size() || lines[j].arrangementRow != lines[j + 1].arrangementRow;
}

template <typename Out>
void addIndividualLines(Out& out, const TurnEntry& entry, const TimetableOptions& o) {
    for (size_t j = 0; j < entry.lines.size(); ++j) {
        if (!printedLine(entry.lines, j)) continue;
        const LessonLine& line = entry.lines[j];
        const QString place = o.units ? line.unitGroup : line.room;
        const int placeStyle = o.units ? kTextUnit : kTextRoom;
        out.line(kLineHeight, 0);
        out.text(line.subject, kTextSubject);
        if (!o.smallFont) {
            out.text(place, placeStyle);
            if (o.teachers) {
                out.line(kLineHeight, 0);
                out.text(QString(), kTextTeacher);
                out.text(line.teacher, kTextTeacher);
            }
        } else {
            if (o.teachers) out.text(line.teacher, kTextTeacher);
            out.text(place, placeStyle);
        }
        if (o.rooms && o.units) {
            out.line(kLineHeight, 0);
            out.text(QString(), kTextTeacher);
            out.text(line.room, kTextRoom);
        }
    }
}

// One cell: an empty cell prints one blank line of emptyHeight; otherwise neighbouring
// entries of one group share a turn line naming all their turns, and the lines of the group's
// last entry follow it (addLines).
template <typename Out, typename AddLines>
void addCell(Out& out, const GridCell& cell, int emptyHeight, AddLines addLines) {
    if (!cell.used) {
        out.line(emptyHeight, 0);
        out.text(QString(), kTextSubject);
        return;
    }
    QString turns;
    bool firstEntry = true;
    for (size_t i = 0; i < cell.entries.size(); ++i) {
        const TurnEntry& entry = cell.entries[i];
        if (!turns.isEmpty()) turns += ',';
        turns += entry.turn;
        if (sameAsNext(cell, i)) continue;
        addTurnLine(out, turns, firstEntry);
        addLines(entry);
        turns.clear();
        firstEntry = false;
    }
}

template <typename Out>
void addIndividualCell(Out& out, const GridCell& cell, const TimetableOptions& o) {
    addCell(out, cell, kLineHeight, [&](const TurnEntry& entry) {
        if (o.subjectGroups && entry.subjectGroup.startsWith('$')) {
            out.line(kLineHeight, 0);
            out.text(entry.subjectGroup, kTextGroup);
            out.text(QString(), kTextSubject);
        }
        addIndividualLines(out, entry, o);
    });
}

int columnWidth() {
    return kColumnWidths[ReportSmallFont() ? 1 : 0];
}
int objectColumnWidth(bool wholeNames) {
    return wholeNames ? kWholeNameColumnWidths[ReportSmallFont() ? 1 : 0] : columnWidth();
}

void useFont(bool small) {
    if (small)
        UseSmallFont();
    else
        UseNormalFont();
}

int lessonLineHeight() {
    return kLineHeights[ReportSmallFont() ? 1 : 0];
}

bool breakBefore(const DayRanges& ranges, int day, int period, bool newPageEachDay) {
    return newPageEachDay && day > 1 && period == ranges[day].first;
}

template <typename Out>
void addTabularCell(Out& out, const GridCell& cell, const TimetableOptions& o) {
    const int height = lessonLineHeight();
    addCell(out, cell, height, [&](const TurnEntry& entry) {
        if (entry.lines.size() == 1 && !o.subjects && o.subjectGroups) {
            out.line(kLineHeight, 0);
            out.text(entry.lines.front().subject, kTextSubject);
            out.text(QString(), kTextSubject);
        } else if (entry.lines.size() > 1 && o.subjectGroups) {
            out.line(kLineHeight, 0);
            out.text(entry.subjectGroup, kTextGroup);
            out.text(QString(), kTextSubject);
        }
        for (size_t j = 0; j < entry.lines.size(); ++j) {
            if (!printedLine(entry.lines, j)) continue;
            const LessonLine& line = entry.lines[j];
            const std::pair<bool, std::pair<QString, int>> parts[] = {
                {o.subjects, {line.subject, kTextSubject}},
                {o.units, {line.unitGroup, kTextUnit}},
                {o.teachers, {line.teacher, kTextTeacher}},
                {o.rooms, {line.room, kTextRoom}},
            };
            for (const auto& [on, part] : parts) {
                if (!on) continue;
                out.line(height, 0);
                out.text(part.first, part.second);
            }
        }
    });
}

void collect(CellGrid& grid, const LessonRow& row) {
    if (row.period < 0 || row.period > kLastPeriod || row.day < 1 || row.day > 5) return;
    GridCell& cell = grid[row.period][row.day];
    auto entry = std::find_if(cell.entries.begin(), cell.entries.end(),
                              [&](const TurnEntry& e) { return e.turn == row.turn; });
    if (entry == cell.entries.end()) {
        cell.entries.push_back(TurnEntry{});
        entry = cell.entries.end() - 1;
    }
    cell.used = true;
    entry->subjectGroup = row.subjectGroup;
    entry->turn = row.turn;
    entry->lines.push_back({row.unitGroup, row.subject, row.room, row.teacher, row.arrangementRow});
}

// What the period columns of each day (1 to 5) need to hold every text of the day whole at
// its own size: the widest text of its cells over the chosen objects, its period labels and
// its share of the day's name.
std::array<int, 6> dayNeeds(const std::vector<LessonRow>& rows, const ChosenIds& ids,
                            const DayRanges& ranges, const TimetableOptions& o) {
    std::array<int, 6> need{};
    const ChosenSet chosenIds(ids);
    auto grid = std::make_unique<CellGrid>();
    const auto measure = [&] {
        for (int d = 1; d <= 5; ++d) {
            for (int p = std::max(ranges[d].first, 0); p <= std::min(ranges[d].second, kLastPeriod);
                 ++p) {
                NeededWidth out;
                addTabularCell(out, (*grid)[p][d], o);
                need[d] = std::max(need[d], out.width);
            }
        }
    };
    qint64 lastId = -1;
    bool chosen = false;
    for (const LessonRow& row : rows) {
        if (row.objectId != lastId) {
            if (chosen) measure();
            lastId = row.objectId;
            chosen = chosenIds.contains(row.objectId);
            *grid = CellGrid{};
        }
        if (chosen) collect(*grid, row);
    }
    if (chosen) measure();
    for (int d = 1; d <= 5; ++d) {
        const int n = ranges[d].second - ranges[d].first + 1;
        if (n < 1) continue;
        for (int p = ranges[d].first; p <= ranges[d].second; ++p)
            need[d] = std::max(need[d], MeasureBoxedItemWidth(periodText(o.periodLabels, p),
                                                              kTextTableHeader, false));
        const QString name = n == 1 ? core::DayAbbreviations(d) : core::DayNames(d);
        need[d] =
            std::max(need[d], (MeasureBoxedItemWidth(name, kTextTableHeader, false) + n - 1) / n);
    }
    return need;
}

// --- Queries ----------------------------------------------------------------------------------

// The columns every record source of lessons gives, after ID_OBJEKTA and OBJEKT.
const char* const kLessonColumns =
    " TERMINI.DAN AS DAN, TERMINI.URA AS URA, TURNUSI.OZNAKA AS TURNUS,"
    " SKUPINE_PREDMETOV.OZNAKA AS SKUPINA_PREDMETOV, PREDMETI.OZNAKA AS PREDMET,"
    " RAZPORED.ID AS ID_RAZPOREDA, PROSTORI.OZNAKA AS PROSTOR, UCITELJI.OZNAKA AS UCITELJ, ";

QString mentorColumn() {
    return core::TeacherNameFirstLastSql("UCITELJI_1") + " AS IME_RAZREDNIKA";
}

// The teacher of a lesson's arrangement row. A row may have no teacher (the construction
// places it and the board shows it), so every timetable but a teacher's keeps such a lesson,
// with an empty teacher.
QString teacherJoin(bool teacherRequired) {
    return QString(" %1 JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA")
        .arg(teacherRequired ? "INNER" : "LEFT");
}

// The chosen objects open the FROM clause, and a chain of CROSS JOINs (which SQLite keeps in
// the order written) leads from them through the indexes to their lessons: the plan starts
// from the chosen ids, so it neither changes nor grows with how many are chosen. Each chain
// ends with TERMINI; the joins that follow it select the columns. A step's right side is
// written +column, which SQLite uses for no index: otherwise it would derive lookups the
// other way round, and start from a table of the school instead.
enum class Driver { Units, Teachers, Rooms, Students };

QString chosenFrom(const ChosenTable& chosen, Driver driver) {
    QString from = " FROM " + chosen.name() + " AS IZBRANI CROSS JOIN ";
    switch (driver) {
        case Driver::Units:
            from +=
                "ODDELKI_V_SKUPINI AS IZBRANI_S ON IZBRANI_S.ID_ODDELKA = +IZBRANI.ID"
                " CROSS JOIN RAZPORED AS IZBRANI_R ON IZBRANI_R.ID_SKUPINE_ODDELKOV ="
                " +IZBRANI_S.ID_SKUPINE CROSS JOIN ";
            break;
        case Driver::Teachers:
            from += "RAZPORED AS IZBRANI_R ON IZBRANI_R.ID_UCITELJA = +IZBRANI.ID CROSS JOIN ";
            break;
        case Driver::Rooms:
            return from + "TERMINI ON TERMINI.ID_PROSTORA = +IZBRANI.ID ";
        case Driver::Students:
            from +=
                "KSV_UCENCI_ODDELKA AS IZBRANI_U ON IZBRANI_U.ID_UCENCA = +IZBRANI.ID"
                " CROSS JOIN ODDELKI_V_SKUPINI AS IZBRANI_S ON IZBRANI_S.ID_ODDELKA ="
                " +IZBRANI_U.ID_ODDELKA CROSS JOIN RAZPORED AS IZBRANI_R ON"
                " IZBRANI_R.ID_SKUPINE_ODDELKOV = +IZBRANI_S.ID_SKUPINE AND"
                " IZBRANI_R.ID_PREDMETNIKA = +IZBRANI_U.ID_PREDMETNIKA CROSS JOIN ";
            break;
    }
    return from + "TERMINI ON TERMINI.ID_RAZPOREDA = +IZBRANI_R.ID ";
}

// The lesson with its arrangement row, subject, subject group, teacher, turn and room, after
// from (which ends with TERMINI).
QString lessonJoins(const QString& from, bool roomRequired, bool teacherRequired) {
    return from + " INNER JOIN RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA"
           " INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA"
           " INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = "
           "RAZPORED.ID_SKUPINE_PREDMETOV" +
           teacherJoin(teacherRequired) + " INNER JOIN TURNUSI ON TURNUSI.ID = TERMINI.ID_TURNUSA" +
           QString(" %1 JOIN PROSTORI ON PROSTORI.ID = TERMINI.ID_PROSTORA ")
               .arg(roomRequired ? "INNER" : "LEFT");
}

// Every unit of the row's unit group placed in the row's arrangement, with its mentor.
const char* const kUnitJoins =
    " INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = RAZPORED.ID_SKUPINE_ODDELKOV"
    " INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE = RAZPORED.ID_SKUPINE_ODDELKOV"
    " INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA"
    " INNER JOIN ODDELKI_V_PREDMETNIKU ON ODDELKI_V_PREDMETNIKU.ID_ODDELKA = ODDELKI.ID"
    " AND ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = RAZPORED.ID_PREDMETNIKA"
    " LEFT JOIN UCITELJI AS UCITELJI_1 ON UCITELJI_1.ID = ODDELKI_V_PREDMETNIKU.ID_RAZREDNIKA ";

// The lessons of the current timetable and turn whose object (objectColumn) is the chosen one
// the chain reached them from (chosenColumn). The chosen table itself is named only in the
// chain, so nothing lets the planner look it up from another table instead.
QString lessonWhere(const QString& objectColumn, const QString& chosenColumn,
                    QVariantList& params) {
    params << core::current().timetableId;
    // The timetable and the turn filter the lessons the chain reached; as an index they would
    // read every lesson of the timetable for each step of the chain.
    const QString turn = GetPogojTurnus("+TERMINI.ID_TURNUSA", core::current().turnId, true);
    return " WHERE +TERMINI.ID_URNIKA = ?" + turn + " AND " + objectColumn + " = +" + chosenColumn;
}

// The column of the chain that holds the chosen object.
QString chosenColumn(Driver driver) {
    switch (driver) {
        case Driver::Units:
            return QStringLiteral("IZBRANI_S.ID_ODDELKA");
        case Driver::Teachers:
            return QStringLiteral("IZBRANI_R.ID_UCITELJA");
        case Driver::Rooms:
            return QStringLiteral("TERMINI.ID_PROSTORA");
        case Driver::Students:
            break;
    }
    return QStringLiteral("IZBRANI_U.ID_UCENCA");
}

// Every join of a statement in the order written: the lookups follow the chain from the
// chosen objects instead of leading the plan (an inner join and a cross join with the same
// condition select the same rows).
QString inWrittenOrder(QString sql) {
    return sql.replace(QStringLiteral(" INNER JOIN "), QStringLiteral(" CROSS JOIN "));
}

enum class ObjectKind { Units, Teachers, TeacherLabels, Rooms };

Driver driverOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Units:
            return Driver::Units;
        case ObjectKind::Rooms:
            return Driver::Rooms;
        default:
            return Driver::Teachers;
    }
}

void openObjectRows(db::Recordset& rs, ObjectKind kind, const ChosenIds& ids) {
    QString idColumn, objectColumn, order;
    const QString tail =
        " TERMINI.DAN, TERMINI.URA, TURNUSI.OZNAKA COLLATE LOCALE,"
        " SKUPINE_PREDMETOV.OZNAKA COLLATE LOCALE, PREDMETI.OZNAKA COLLATE LOCALE, RAZPORED.ID,"
        " UCITELJI.OZNAKA COLLATE LOCALE";
    switch (kind) {
        case ObjectKind::Units:
            idColumn = "ODDELKI.ID";
            objectColumn = "ODDELKI.OZNAKA";
            order = "ODDELKI.OZNAKA COLLATE LOCALE," + tail;
            break;
        case ObjectKind::Teachers:
            idColumn = "UCITELJI.ID";
            objectColumn = core::TeacherNameSql("UCITELJI", true);
            order = objectColumn + " COLLATE LOCALE, UCITELJI.ID," + tail;
            break;
        case ObjectKind::TeacherLabels:
            idColumn = "UCITELJI.ID";
            objectColumn = "UCITELJI.OZNAKA";
            order = "UCITELJI.OZNAKA COLLATE LOCALE, UCITELJI.ID," + tail;
            break;
        case ObjectKind::Rooms:
            idColumn = "PROSTORI.ID";
            objectColumn = "PROSTORI.OZNAKA";
            order = "PROSTORI.OZNAKA COLLATE LOCALE, PROSTORI.ID," + tail;
            break;
    }
    const ChosenTable chosen(core::ProjectConnection(), ids);
    QVariantList params;
    const QString sql =
        "SELECT " + idColumn + " AS ID_OBJEKTA, " + objectColumn + " AS OBJEKT," + kLessonColumns +
        "SKUPINE_ODDELKOV.OZNAKA AS SKUPINA_ODDELKOV, " + mentorColumn() +
        lessonJoins(chosenFrom(chosen, driverOf(kind)), kind == ObjectKind::Rooms,
                    kind == ObjectKind::Teachers || kind == ObjectKind::TeacherLabels) +
        kUnitJoins + lessonWhere(idColumn, chosenColumn(driverOf(kind)), params) + " ORDER BY " +
        order;
    core::OpenRecordset(rs, inWrittenOrder(sql), params);
}

// The two selections of a student's lessons: those of the student's unit in general subject
// groups, and those of the student's enrolments. columns is the select list of both.
QString studentUnionSql(const QString& columns, const QString& objectColumn,
                        const ChosenTable& chosen, Driver driver, QVariantList& params) {
    const QString unitLessons =
        "SELECT " + columns + lessonJoins(chosenFrom(chosen, driver), false, false) + kUnitJoins +
        " INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_PREDMETNIKA ="
        " ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA AND KSV_UCENCI_ODDELKA.ID_ODDELKA ="
        " ODDELKI_V_PREDMETNIKU.ID_ODDELKA" +
        (driver == Driver::Students
             ? QString(" AND KSV_UCENCI_ODDELKA.ID_UCENCA = IZBRANI_U.ID_UCENCA")
             : QString()) +
        " INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA" +
        lessonWhere(objectColumn, chosenColumn(driver), params) +
        " AND SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA IS NULL";
    const QString enrolments =
        "SELECT " + columns + " FROM " + chosen.name() + " AS IZBRANI CROSS JOIN " +
        (driver == Driver::Students
             ? "KSV_UCENCI_PREDMETA ON KSV_UCENCI_PREDMETA.ID_UCENCA = +IZBRANI.ID"
             : "KSV_UCENCI_ODDELKA AS IZBRANI_U ON IZBRANI_U.ID_ODDELKA = +IZBRANI.ID CROSS JOIN"
               " KSV_UCENCI_PREDMETA ON KSV_UCENCI_PREDMETA.ID_UCENCA = +IZBRANI_U.ID_UCENCA") +
        " CROSS JOIN RAZPORED ON"
        " RAZPORED.ID_TURNUSA = KSV_UCENCI_PREDMETA.ID_TURNUSA"
        " AND RAZPORED.ID_PREDMETI_V_SKUPINI = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI"
        " AND RAZPORED.ID_PROGRAMA = KSV_UCENCI_PREDMETA.ID_PROGRAMA"
        " AND RAZPORED.ID_PREDMETNIKA = KSV_UCENCI_PREDMETA.ID_PREDMETNIKA"
        " AND RAZPORED.ID_SKUPINE_ODDELKOV = KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV"
        " CROSS JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID"
        " INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA"
        " INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = RAZPORED.ID_SKUPINE_PREDMETOV" +
        teacherJoin(false) +
        " INNER JOIN TURNUSI ON TURNUSI.ID = TERMINI.ID_TURNUSA"
        " LEFT JOIN PROSTORI ON PROSTORI.ID = TERMINI.ID_PROSTORA"
        " INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_PREDMETA.ID_UCENCA"
        " INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_UCENCA = KSV_UCENEC.ID"
        " AND KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = RAZPORED.ID_PREDMETNIKA"
        " INNER JOIN ODDELKI ON ODDELKI.ID = KSV_UCENCI_ODDELKA.ID_ODDELKA"
        " INNER JOIN ODDELKI_V_PREDMETNIKU ON ODDELKI_V_PREDMETNIKU.ID_ODDELKA = ODDELKI.ID"
        " AND ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = RAZPORED.ID_PREDMETNIKA"
        " LEFT JOIN UCITELJI AS UCITELJI_1 ON UCITELJI_1.ID = ODDELKI_V_PREDMETNIKU.ID_RAZREDNIKA" +
        lessonWhere(objectColumn,
                    driver == Driver::Students ? "KSV_UCENCI_PREDMETA.ID_UCENCA"
                                               : "IZBRANI_U.ID_ODDELKA",
                    params);
    return inWrittenOrder(unitLessons + " UNION " + enrolments);
}

QString studentDisplaySql() {
    return "ODDELKI.OZNAKA || '  ' || " + core::TeacherNameSql("KSV_UCENEC", true) +
           " || ' (' || KSV_UCENEC.OZNAKA || ')'";
}

void openStudentRows(db::Recordset& rs, const ChosenIds& ids, bool unitAndName) {
    const QString object =
        unitAndName ? studentDisplaySql() : QStringLiteral("'Student ' || KSV_UCENEC.OZNAKA");
    const QString columns = "KSV_UCENEC.ID AS ID_OBJEKTA, " + object + " AS OBJEKT," +
                            kLessonColumns + "'X' AS SKUPINA_ODDELKOV, " + mentorColumn();
    const ChosenTable chosen(core::ProjectConnection(), ids);
    QVariantList params;
    const QString sql = studentUnionSql(columns, "KSV_UCENEC.ID", chosen, Driver::Students, params) +
                        " ORDER BY OBJEKT COLLATE LOCALE, ID_OBJEKTA, DAN, URA,"
                        " TURNUS COLLATE LOCALE, SKUPINA_PREDMETOV COLLATE LOCALE,"
                        " PREDMET COLLATE LOCALE, ID_RAZPOREDA, UCITELJ COLLATE LOCALE";
    core::OpenRecordset(rs, sql, params);
}

TimetableOptions baseOptions(const PrintoutOptions& p) {
    TimetableOptions o;
    o.periodNames = p.periodNames;
    o.periodLabels = p.periodLabels;
    o.progress = p.progress;
    return o;
}

// The steps every individual record source takes once its rows are open.
void buildIndividual(db::Recordset& rs, TimetableOptions o, const PrintoutOptions& p,
                     const ChosenIds& ids, bool setsFont) {
    const std::vector<LessonRow> rows = ReadLessonRows(rs);
    core::CloseRecordset(rs);
    BeginReport(false, false);
    if (rows.empty()) {
        AddTimetableHeader(QString(), QString(), QString(), false, QString());
        return;
    }
    if (setsFont && o.smallFont)
        UseSmallFont();
    else
        UseNormalFont();
    GetPeriodRange(p.box[1], p.fromText, p.toText, o.from, o.to);
    BuildTimetables(o, rows, ids);
}

void buildTabular(const QString& title, ObjectKind kind, TimetableOptions o,
                  const PrintoutOptions& p, const ChosenIds& ids, bool& cancel,
                  std::initializer_list<bool> content) {
    if (!AnyOptionChosen(content)) {
        cancel = true;
        return;
    }
    cancel = false;
    o.tabular = true;
    o.newPageEachDay = p.box[1];
    o.smallFont = p.box[2];
    GetPeriodRange(p.box[5], p.fromText, p.toText, o.from, o.to);
    db::Recordset rs;
    openObjectRows(rs, kind, ids);
    const std::vector<LessonRow> rows = ReadLessonRows(rs);
    core::CloseRecordset(rs);
    AddTabularHeader(title, o.newPageEachDay);
    BuildTimetables(o, rows, ids);
}

}  // namespace

// --- Rows and ranges ----------------------------------------------------------------------------

std::vector<LessonRow> ReadLessonRows(db::Recordset& rs) {
    std::vector<LessonRow> rows;
    if (!rs.isOpen()) return rows;
    const bool hasMentor = rs.hasField("IME_RAZREDNIKA");
    auto text = [&rs](const char* name) { return core::FieldValue(rs, name).toString(); };
    for (; !rs.eof(); rs.moveNext()) {
        LessonRow row;
        row.objectId = rs.value("ID_OBJEKTA").toLongLong();
        row.object = text("OBJEKT");
        if (hasMentor) row.mentor = text("IME_RAZREDNIKA");
        row.day = rs.value("DAN").toInt();
        row.period = rs.value("URA").toInt();
        row.turn = text("TURNUS");
        row.subjectGroup = text("SKUPINA_PREDMETOV");
        row.arrangementRow = rs.value("ID_RAZPOREDA").toLongLong();
        row.subject = text("PREDMET");
        row.room = text("PROSTOR");
        row.teacher = text("UCITELJ");
        row.unitGroup = text("SKUPINA_ODDELKOV");
        rows.push_back(std::move(row));
    }
    return rows;
}

void GetPeriodRange(bool truncate, const QString& fromText, const QString& toText, int& from,
                    int& to) {
    if (!truncate) {
        from = 0;
        to = kLastPeriod;
        return;
    }
    auto number = [](const QString& text, int fallback) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok) return fallback;
        return std::clamp(RoundHalfEven(std::clamp(value, -1.0, 16.0)), 0, kLastPeriod);
    };
    from = number(fromText, kLastPeriod);
    to = number(toText, 0);
}

// --- The builder -------------------------------------------------------------------------------

void BuildTimetables(const TimetableOptions& o, const std::vector<LessonRow>& rows,
                     const ChosenIds& ids) {
    const core::CurrentContext& context = core::current();
    const QString turnText =
        context.turnId != 0 ? QStringLiteral("Turn") + ": " + context.turnLabel : QString();
    DayRanges ranges{};
    TabularWidths widths;
    if (o.tabular) {
        ranges = ComputeDayRanges(rows, ids, o.from, o.to);
        useFont(o.smallFont);  // the widths follow the font
        widths = TabularColumnWidths(rows, ids, ranges, o);
        AddTabularHeadRows(ranges, o, widths);
    }
    const ChosenSet chosenIds(ids);
    auto grid = std::make_unique<CellGrid>();
    qint64 lastId = -1;
    int counter = 0;
    bool inList = false;
    bool firstObject = true;
    int first = o.from, last = o.to;
    QString objectName;
    QString mentor;
    // An individual timetable is built once its lessons are known, so that its columns
    // (head included) take the room its texts need.
    auto emitObject = [&] {
        if (o.tabular) {
            FillTabularRow(*grid, ranges, o, widths);
            return;
        }
        const std::vector<int> gridWidths = IndividualGridWidths(*grid, first, last, o, turnText);
        AddTimetableHeader(o.kindTitle, objectName, turnText, o.newPage,
                           o.mentor ? QStringLiteral("Mentor") + ": " + mentor : QString(),
                           gridWidths);
        BuildIndividualGrid(*grid, first, last, o, gridWidths);
    };
    for (const LessonRow& row : rows) {
        if (row.objectId != lastId) {
            lastId = row.objectId;
            inList = chosenIds.contains(row.objectId);
            if (inList) {
                ++counter;
                if (o.progress) o.progress(counter, static_cast<int>(ids.size()) - 1);
                if (!firstObject) emitObject();
                firstObject = false;
                if (o.tabular) DodajGlavoVrstice(row.object, widths.object);
                objectName = row.object;
                mentor = row.mentor;
                *grid = CellGrid{};
                first = o.from;
                last = o.to;
            }
        }
        if (!inList) continue;
        first = std::min(first, row.period);
        last = std::max(last, row.period);
        collect(*grid, row);
    }
    // Only an object that began is emitted: without one, a tabular printout keeps its title
    // and head rows alone instead of a row without a name.
    if (!firstObject) emitObject();
    core::ClearStatusText();
}

std::vector<int> IndividualGridWidths(const CellGrid& grid, int first, int last,
                                      const TimetableOptions& o, const QString& firstCellText) {
    std::vector<int> widths{kRowHeadWidth};
    std::vector<int> needs{MeasureBoxedItemWidth(firstCellText, kTextTableHeader, true)};
    for (int d = 1; d <= 5; ++d) {
        widths.push_back(kDayWidth);
        needs.push_back(MeasureBoxedItemWidth(core::DayNames(d), kTextTableHeader, true));
    }
    for (int p = std::max(first, 0); p <= std::min(last, kLastPeriod); ++p) {
        needs[0] = std::max(
            needs[0], MeasureBoxedItemWidth(periodText(o.periodNames, p), kTextRowHeader, true));
        for (int d = 1; d <= 5; ++d) {
            NeededWidth out;
            addIndividualCell(out, grid[p][d], o);
            needs[static_cast<size_t>(d)] = std::max(needs[static_cast<size_t>(d)], out.width);
        }
    }
    return FitColumns(widths, needs, PageColumnRoom());
}

void BuildIndividualGrid(const CellGrid& grid, int first, int last, const TimetableOptions& o,
                         const std::vector<int>& widths) {
    const auto width = [&](int i) {
        if (i < static_cast<int>(widths.size())) return widths[static_cast<size_t>(i)];
        return i == 0 ? kRowHeadWidth : kDayWidth;
    };
    for (int p = std::max(first, 0); p <= std::min(last, kLastPeriod); ++p) {
        AddRow(0, false, false, false);
        AddColumn(kBoxHead, width(0), true, false);
        AddLine(kLineHeight, 0);
        item(periodText(o.periodNames, p), kTextRowHeader);
        for (int d = 1; d <= 5; ++d) {
            AddColumn(kBoxCell, width(d), false, false);
            DocumentLines out;
            addIndividualCell(out, grid[p][d], o);
        }
    }
}

// --- Tabular ----------------------------------------------------------------------------------

DayRanges ComputeDayRanges(const std::vector<LessonRow>& rows, const ChosenIds& ids, int from,
                           int to) {
    DayRanges ranges;
    ranges.fill({from, to});
    const ChosenSet chosenIds(ids);
    qint64 lastId = -1;
    bool chosen = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LessonRow& row = rows[i];
        if (i == 0 || row.objectId != lastId) {
            lastId = row.objectId;
            chosen = chosenIds.contains(row.objectId);
        }
        if (!chosen || row.day < 1 || row.day > 5) continue;
        ranges[row.day].first = std::min(ranges[row.day].first, row.period);
        ranges[row.day].second = std::max(ranges[row.day].second, row.period);
    }
    return ranges;
}

TabularWidths TabularColumnWidths(const std::vector<LessonRow>& rows, const ChosenIds& ids,
                                  const DayRanges& ranges, const TimetableOptions& o) {
    TabularWidths widths;
    widths.object = objectColumnWidth(o.wholeNames);
    widths.period.fill(columnWidth());
    // Every object's name whole, at the least size if need be: two labels that differ only
    // at their end must not both print as the same cut text.
    const int padding = 2 * CurrentTextPadding();
    int objectNeed = widths.object;
    const ChosenSet chosenIds(ids);
    qint64 lastId = -1;
    for (const LessonRow& row : rows) {
        if (row.objectId == lastId) continue;
        lastId = row.objectId;
        if (!chosenIds.contains(row.objectId)) continue;
        widths.object = std::max(widths.object,
                                 MeasureLeastTextWidth(row.object, kTextTableRowHeader) + padding);
        objectNeed =
            std::max(objectNeed, MeasureBoxedItemWidth(row.object, kTextTableRowHeader, true));
    }
    // Each day fits a page, its margin at the right as at the left, whether it has a page of
    // its own or shares one: its period columns first widen to what its widest text needs
    // at its own size, as far as the page holds the day (the column rule for columns that
    // stay equal), and, on a page of the day's own, narrow where the day is too long for
    // the page, never below what their labels need at the least size. A day too long for a
    // page at the kind's widths goes on over pages anyway: its columns take what their texts
    // need, up to what a page holds beside the names. The names take what the widest day
    // leaves, up to their own size.
    const int room = PageColumnRoom();
    if (room <= 0) return widths;
    const std::array<int, 6> need = dayNeeds(rows, ids, ranges, o);
    const auto periods = [&](int d) { return ranges[d].second - ranges[d].first + 1; };
    std::array<bool, 6> onePage{};
    for (int d = 1; d <= 5; ++d)
        onePage[d] = o.newPageEachDay || periods(d) * widths.period[d] <= room - widths.object;
    const auto onOnePage = [&](int d) { return onePage[d]; };
    int widestDay = 0;
    for (int d = 1; d <= 5; ++d) {
        if (periods(d) < 1 || !onOnePage(d)) continue;
        widestDay = std::max(widestDay, periods(d) * std::max(widths.period[d], need[d]));
    }
    widths.object = std::max(widths.object, std::min(objectNeed, room - widestDay));
    for (int d = 1; d <= 5; ++d) {
        const int n = periods(d);
        if (n < 1) continue;
        const int dayRoom = room - widths.object;
        if (!onOnePage(d)) {
            widths.period[d] = FitEqualColumns(widths.period[d], need[d], 1, dayRoom);
            continue;
        }
        int base = widths.period[d];
        if (o.newPageEachDay) {
            int least = 1;
            for (int p = ranges[d].first; p <= ranges[d].second; ++p)
                least = std::max(
                    least, MeasureLeastTextWidth(periodText(o.periodLabels, p), kTextTableHeader) +
                               2 * kRightTextGap);
            base = std::max(least, std::min(base, dayRoom / n));
        }
        widths.period[d] = FitEqualColumns(base, need[d], n, dayRoom);
    }
    return widths;
}

void AddTabularHeadRows(const DayRanges& ranges, const TimetableOptions& o,
                        const TabularWidths& widths) {
    useFont(o.smallFont);
    const int objectWidth = widths.object;
    AddRow(0, true, false, false);
    AddColumn(kBoxHead, objectWidth, true, false);
    AddLine(kHeadLineHeight, 0);
    item(QString(), kTextRowHeader, true);
    for (int d = 1; d <= 5; ++d) {
        const int n = ranges[d].second - ranges[d].first + 1;
        if (n < 1) continue;
        AddColumn(kBoxHead, n * widths.period[d], false, d > 1 && o.newPageEachDay);
        AddLine(kHeadLineHeight, 0);
        item(n == 1 ? core::DayAbbreviations(d) : core::DayNames(d), kTextTableHeader, false);
    }
    AddRow(0, true, false, false);
    AddColumn(kBoxHead, objectWidth, true, false);
    AddLine(kHeadLineHeight, 0);
    item(QString(), kTextRowHeader, false);
    for (int d = 1; d <= 5; ++d) {
        for (int p = ranges[d].first; p <= ranges[d].second; ++p) {
            AddColumn(kBoxHead, widths.period[d], false,
                      breakBefore(ranges, d, p, o.newPageEachDay));
            AddLine(kHeadLineHeight, 0);
            item(periodText(o.periodLabels, p), kTextTableHeader, false);
        }
    }
}

void DodajGlavoVrstice(const QString& objectName, int objectWidth) {
    AddRow(0, false, false, false);
    AddColumn(kBoxHead, objectWidth, true, false);
    AddLine(kHeadLineHeight, 0);
    item(objectName, kTextTableRowHeader);
}

void FillTabularRow(const CellGrid& grid, const DayRanges& ranges, const TimetableOptions& o,
                    const TabularWidths& widths) {
    for (int d = 1; d <= 5; ++d) {
        for (int p = ranges[d].first; p <= ranges[d].second; ++p) {
            AddColumn(kBoxCell, widths.period[d], false,
                      breakBefore(ranges, d, p, o.newPageEachDay));
            if (p < 0 || p > kLastPeriod) continue;
            DocumentLines out;
            addTabularCell(out, grid[p][d], o);
        }
    }
}

bool AnyOptionChosen(std::initializer_list<bool> flags) {
    for (bool flag : flags)
        if (flag) return true;
    return false;
}

// --- Record sources -----------------------------------------------------------------------------

void PrintUnitTimetables(const PrintoutOptions& p, const ChosenIds& ids) {
    db::Recordset rs;
    openObjectRows(rs, ObjectKind::Units, ids);
    TimetableOptions o = baseOptions(p);
    o.kindTitle = QStringLiteral("Unit") + ": ";
    o.newPage = p.box[2];
    o.subjectGroups = p.box[3];
    o.teachers = p.box[4];
    o.rooms = true;
    o.mentor = true;
    o.smallFont = p.box[5];
    buildIndividual(rs, o, p, ids, true);
}

void PrintTeacherTimetables(const PrintoutOptions& p, const ChosenIds& ids) {
    db::Recordset rs;
    openObjectRows(rs, ObjectKind::Teachers, ids);
    TimetableOptions o = baseOptions(p);
    o.newPage = p.box[2];
    o.rooms = p.box[4];
    o.units = true;
    buildIndividual(rs, o, p, ids, false);
}

void PrintStudentTimetables(const PrintoutOptions& p, const ChosenIds& ids) {
    db::Recordset rs;
    openStudentRows(rs, ids, p.box[5]);
    TimetableOptions o = baseOptions(p);
    o.newPage = p.box[2];
    o.subjectGroups = p.box[3];
    o.teachers = p.box[4];
    o.rooms = true;
    o.mentor = p.box[5];
    buildIndividual(rs, o, p, ids, false);
}

void PrintRoomTimetables(const PrintoutOptions& p, const ChosenIds& ids) {
    db::Recordset rs;
    openObjectRows(rs, ObjectKind::Rooms, ids);
    TimetableOptions o = baseOptions(p);
    o.kindTitle = QStringLiteral("Room") + ": ";
    o.newPage = p.box[2];
    o.teachers = p.box[4];
    o.units = true;
    buildIndividual(rs, o, p, ids, false);
}

void PrintTabularUnits(const PrintoutOptions& p, const ChosenIds& ids, bool& cancel) {
    TimetableOptions o = baseOptions(p);
    o.subjects = p.box[4];
    o.subjectGroups = p.box[8];
    o.teachers = p.box[6];
    o.rooms = p.box[7];
    buildTabular(QStringLiteral("Units"), ObjectKind::Units, o, p, ids, cancel,
                 {o.subjectGroups, o.teachers, o.subjects, o.rooms});
}

void PrintTabularTeachers(const PrintoutOptions& p, const ChosenIds& ids, bool& cancel) {
    TimetableOptions o = baseOptions(p);
    o.subjects = p.box[4];
    o.rooms = p.box[6];
    o.units = p.box[7];
    o.wholeNames = p.box[8];
    buildTabular(QStringLiteral("Teachers"),
                 o.wholeNames ? ObjectKind::Teachers : ObjectKind::TeacherLabels, o, p, ids, cancel,
                 {o.rooms, o.units, o.subjects});
}

void PrintTabularRooms(const PrintoutOptions& p, const ChosenIds& ids, bool& cancel) {
    TimetableOptions o = baseOptions(p);
    o.subjects = p.box[4];
    o.teachers = p.box[6];
    o.units = p.box[7];
    buildTabular(QStringLiteral("Rooms"), ObjectKind::Rooms, o, p, ids, cancel,
                 {o.teachers, o.units, o.subjects});
}

void OpenFreeStudentRows(db::Recordset& rs, const ChosenIds& unitIds) {
    const QString columns = "KSV_UCENEC.ID AS ID_Ucenca, " + studentDisplaySql() +
                            " AS UCENEC, ODDELKI.OZNAKA AS ODDELEK, TERMINI.DAN AS DAN,"
                            " TERMINI.URA AS URA, TURNUSI.OZNAKA AS TURNUS,"
                            " TERMINI.ID_TURNUSA AS ID_TURNUSA";
    const ChosenTable chosen(core::ProjectConnection(), unitIds);
    QVariantList params;
    const QString sql = studentUnionSql(columns, "ODDELKI.ID", chosen, Driver::Units, params) +
                        " ORDER BY UCENEC COLLATE LOCALE, TURNUS COLLATE LOCALE, DAN, URA";
    core::OpenRecordset(rs, sql, params);
}

}  // namespace dd::printing
