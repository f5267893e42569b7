#include <QHash>
#include <QVariantList>
#include <vector>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PersonNames.h"
#include "platform/db/Recordset.h"
#include "printing/ChosenTable.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"
#include "printing/ReportTables.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetableCells.h"
#include "printing/TimetablePrintouts.h"

namespace dd::printing {
namespace {

// --- Queries ----------------------------------------------------------------------------------

// The columns every record source of lessons gives, after ID_OBJEKTA and OBJEKT.
const char* const kLessonColumns =
    " TERMINI.DAN AS DAN, TERMINI.URA AS URA, TURNUSI.OZNAKA AS TURNUS,"
    " SKUPINE_PREDMETOV.OZNAKA AS SKUPINA_PREDMETOV, PREDMETI.OZNAKA AS PREDMET,"
    " RAZPORED.ID AS ID_RAZPOREDA, PROSTORI.OZNAKA AS PROSTOR, UCITELJI.OZNAKA AS UCITELJ, ";

QString mentorColumn() {
    return core::TeacherNameFirstLastSql("UCITELJI_1") +
           " AS IME_RAZREDNIKA, UCITELJI_1.ID AS ID_RAZREDNIKA";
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

// Teachers of one name told apart by their labels, as every list shows them
// (core/PersonNames.h): the teachers' full names become the names the rule shows, and a
// mentor's name is followed by the label where another teacher bears it. One pass over the
// teachers, beside the lessons' statement, which keeps starting from the chosen objects.
void tellTeachersApart(std::vector<LessonRow>& rows, bool objects, bool mentors) {
    if (rows.empty() || !(objects || mentors)) return;
    struct Shown {
        QString name;
        QString label;
        bool apart = false;
    };
    QHash<qint64, Shown> shown;
    db::Recordset rs;
    core::OpenRecordset(rs,
                        "SELECT UCITELJI.ID AS ID, trim(Names.ShownName) AS SHOWN,"
                        " UCITELJI.OZNAKA AS OZNAKA, Names.ShownName IS NOT " +
                            core::TeacherNameSql("UCITELJI", true) + " AS APART FROM UCITELJI" +
                            core::ShownNamesJoin("UCITELJI"),
                        QVariantList{});
    for (; !rs.eof(); rs.moveNext())
        shown.insert(rs.value("ID").toLongLong(),
                     {core::FieldValue(rs, "SHOWN").toString(),
                      core::FieldValue(rs, "OZNAKA").toString(), rs.value("APART").toBool()});
    core::CloseRecordset(rs);
    for (LessonRow& row : rows) {
        const auto object = shown.constFind(row.objectId);
        if (objects && object != shown.constEnd()) row.object = object->name;
        const auto mentor = shown.constFind(row.mentorId);
        if (mentors && mentor != shown.constEnd() && mentor->apart)
            row.mentor += " (" + mentor->label + ")";
    }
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
                     const ChosenIds& ids, bool setsFont, bool teachers = false) {
    std::vector<LessonRow> rows = ReadLessonRows(rs);
    core::CloseRecordset(rs);
    tellTeachersApart(rows, teachers, o.mentor);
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
    std::vector<LessonRow> rows = ReadLessonRows(rs);
    core::CloseRecordset(rs);
    tellTeachersApart(rows, kind == ObjectKind::Teachers, false);
    AddTabularHeader(title, o.newPageEachDay);
    BuildTimetables(o, rows, ids);
}

}  // namespace

// --- Rows ---------------------------------------------------------------------------------------

std::vector<LessonRow> ReadLessonRows(db::Recordset& rs) {
    std::vector<LessonRow> rows;
    if (!rs.isOpen()) return rows;
    const bool hasMentor = rs.hasField("IME_RAZREDNIKA");
    const bool hasMentorId = rs.hasField("ID_RAZREDNIKA");
    auto text = [&rs](const char* name) { return core::FieldValue(rs, name).toString(); };
    for (; !rs.eof(); rs.moveNext()) {
        LessonRow row;
        row.objectId = rs.value("ID_OBJEKTA").toLongLong();
        row.object = text("OBJEKT");
        if (hasMentor) row.mentor = text("IME_RAZREDNIKA");
        if (hasMentorId) row.mentorId = rs.value("ID_RAZREDNIKA").toLongLong();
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
    buildIndividual(rs, o, p, ids, false, true);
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
