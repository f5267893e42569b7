/*
 * Builds the SQL behind the timetable printout page and keeps the small state that goes with it.
 * The page id selects everything: which objects are offered, which lessons still count as
 * unprinted, which mark is set after printing and which option list in the shared settings
 * applies. The current timetable, arrangement and turn are read from the core context at each
 * call, so a list and a later marking agree only while that context stays the same. Statements and
 * their bound values are built side by side, and the values must be appended in the order of the
 * placeholders.
 */
#include "printing/TimetablePrintouts.h"

#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/OpenProject.h"
#include "core/PersonNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "printing/ChosenTable.h"

namespace dd::printing {
namespace {

// The lessons of the current timetable and turn, joined as "TERMINI".
QString lessonCondition(QVariantList& params) {
    // Appends its value at the moment of the call, so a statement with an earlier placeholder
    // needs that value appended first. The turn goes into the text itself and takes no
    // placeholder.
    params << core::current().timetableId;
    return " TERMINI.ID_URNIKA = ? " +
           GetPogojTurnus("TERMINI.ID_TURNUSA", core::current().turnId, true);
}

// Units whose unit groups have lessons of the current timetable and turn.
const char* const kUnitLessonsJoin =
    " FROM ((ODDELKI INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_ODDELKA = ODDELKI.ID)"
    " INNER JOIN RAZPORED ON RAZPORED.ID_SKUPINE_ODDELKOV = ODDELKI_V_SKUPINI.ID_SKUPINE)"
    " INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID ";

// Returns the statement and fills params to match its placeholders. The reservation lists bind
// nothing, and an id outside the handled pages gives an empty text.
QString objectListSql(int pageId, QVariantList& params) {
    switch (pageId) {
        // The inner join keeps only rooms that have at least one reservation, and DISTINCT folds
        // several reservations of one room into a single row. The timetable and turn play no part
        // here, nor in the next two lists.
        case kPageRoomReservations:
            return "SELECT DISTINCT PROSTORI.ID AS id, PROSTORI.OZNAKA AS Oznaka FROM PROSTORI"
                   " INNER JOIN PREPOVEDI_PROSTOROV ON PREPOVEDI_PROSTOROV.ID_PROSTORA = "
                   "PROSTORI.ID"
                   " ORDER BY PROSTORI.OZNAKA COLLATE LOCALE";
        case kPageUnitReservations:
            return "SELECT DISTINCT ODDELKI.ID AS id, ODDELKI.OZNAKA AS Oznaka FROM ODDELKI"
                   " INNER JOIN PREPOVEDI_ODDELKOV ON PREPOVEDI_ODDELKOV.ID_ODDELKA = ODDELKI.ID"
                   " ORDER BY ODDELKI.OZNAKA COLLATE LOCALE";
        case kPageTeacherReservations:
            return "SELECT DISTINCT UCITELJI.ID AS id, UCITELJI.OZNAKA AS Oznaka FROM UCITELJI"
                   " INNER JOIN PREPOVEDI_UCITELJEV ON PREPOVEDI_UCITELJEV.ID_UCITELJA = "
                   "UCITELJI.ID"
                   " ORDER BY UCITELJI.OZNAKA COLLATE LOCALE";
        case kPageUnits:
        case kPageTabularUnits: {
            const QString where = lessonCondition(params);
            return "SELECT DISTINCT ODDELKI.OZNAKA AS Oznaka, ODDELKI.ID AS id" +
                   QString(kUnitLessonsJoin) + " WHERE " + where +
                   " ORDER BY ODDELKI.OZNAKA COLLATE LOCALE";
        }
        case kPageTeachers:
        case kPageTabularTeachers: {
            const QString where = lessonCondition(params);
            return "SELECT DISTINCT" + core::TeacherNameFirstLastSql("UC1") +
                   " AS UCITELJ, UC1.OZNAKA AS Oznaka, UC1.ID AS id"
                   " FROM (UCITELJI AS UC1 INNER JOIN RAZPORED ON RAZPORED.ID_UCITELJA = UC1.ID)"
                   " INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID WHERE " +
                   where + " ORDER BY UC1.OZNAKA COLLATE LOCALE";
        }
        case kPageRooms:
        case kPageTabularRooms: {
            // The room is stored on the lesson itself, so this list joins TERMINI directly and
            // does not go through RAZPORED.
            const QString where = lessonCondition(params);
            return "SELECT DISTINCT PR1.OZNAKA AS Oznaka, PR1.ID AS id FROM PROSTORI AS PR1"
                   " INNER JOIN TERMINI ON TERMINI.ID_PROSTORA = PR1.ID WHERE " +
                   where + " ORDER BY PR1.OZNAKA COLLATE LOCALE";
        }
        case kPageStudents: {
            // The unit label is part of the shown text, so a student found in two units with
            // lessons gives two rows with the same id. Sorting by column 1 orders by unit label
            // first, then by name.
            const QString where = lessonCondition(params);
            // Two students of one name are told apart by their labels, as on every list.
            return "SELECT DISTINCT ODDELKI.OZNAKA || ' ' || Names.ShownName AS Oznaka,"
                   " KSV_UCENEC.ID AS id" +
                   QString(kUnitLessonsJoin) +
                   " INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID"
                   " INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA" +
                   core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) + "WHERE " + where +
                   " ORDER BY 1 COLLATE LOCALE";
        }
        case kPageFreeStudents: {
            // Must come before lessonCondition: the placeholder in the subquery on ID_PREDMETNIKA
            // stands ahead of the one for the timetable. Swapping the two calls would bind each id
            // to the other's condition. The rows are units that have students, not the students
            // themselves.
            params << core::current().arrangementId;
            const QString where = lessonCondition(params);
            return "SELECT DISTINCT ODDELKI.OZNAKA AS Oznaka, ODDELKI.ID AS id" +
                   QString(kUnitLessonsJoin) +
                   " WHERE ODDELKI.ID IN (SELECT ID_ODDELKA FROM KSV_UCENCI_ODDELKA"
                   " WHERE ID_PREDMETNIKA = ?) AND " +
                   where + " ORDER BY ODDELKI.OZNAKA COLLATE LOCALE";
        }
        default:
            return {};
    }
}

}  // namespace

bool IsReservationsPage(int pageId) {
    // Works as a range, so the unit page id has to lie between the other two and no unrelated page
    // may be numbered among them.
    return pageId >= kPageRoomReservations && pageId <= kPageTeacherReservations;
}

bool IsIndividualPage(int pageId) {
    // Listed one by one because the page for free students belongs to the printouts but does not
    // count as individual.
    return pageId == kPageUnits || pageId == kPageTeachers || pageId == kPageStudents ||
           pageId == kPageRooms;
}

bool IsTabularPage(int pageId) {
    return pageId >= kPageTabularUnits && pageId <= kPageTabularRooms;
}

bool IsPrintoutPage(int pageId) {
    // The second range runs from the units page to the last tabular page and so takes in the free
    // students page as well.
    return IsReservationsPage(pageId) || (pageId >= kPageUnits && pageId <= kPageTabularRooms);
}

QString ObjectListTitle(int pageId) {
    switch (pageId) {
        case kPageRoomReservations:
        case kPageRooms:
        case kPageTabularRooms:
            return QStringLiteral("Rooms");
        case kPageTeacherReservations:
        case kPageTeachers:
        case kPageTabularTeachers:
            return QStringLiteral("Teachers");
        case kPageStudents:
            return QStringLiteral("Students");
        default:
            // Also the answer for the free students page, whose list holds units, and for an
            // unknown id.
            return QStringLiteral("Units");
    }
}

QString GetPogojTurnus(const QString& field, int turnId, bool withAnd) {
    // A space rather than an empty text, because callers join SQL directly on both sides: "= ?"
    // followed by "AND" would otherwise run together. For turn 3 with withAnd the result is " AND
    // TERMINI.ID_TURNUSA = 3 ". The field is inserted as it stands, so it must be a column name
    // from code.
    if (turnId == 0) return QStringLiteral(" ");
    return (withAnd ? QStringLiteral(" AND ") : QStringLiteral(" ")) + field + " = " +
           QString::number(turnId) + " ";
}

QString GetPogojTrenutnegaTurnusa() {
    const int turn = core::current().turnId;
    if (turn == 0) return QStringLiteral(" ");
    // Begins with And, so it can only follow another condition.
    return " And TERMINI.ID_TURNUSA = " + QString::number(turn) + " ";
}

bool JeNaListi(qint64 value, const ChosenIds& ids) {
    // Starts at 1 to pass over the placeholder: with ids 0, 7, 9 the value 7 is found and 0 is
    // not. An empty list, or one with the placeholder alone, gives false.
    for (int i = 1; i < ids.size(); ++i)
        if (ids[i] == value) return true;
    return false;
}

void OpenObjectList(db::Connection& conn, db::Recordset& rs, int pageId) {
    QVariantList params;
    const QString sql = objectListSql(pageId, params);
    core::OpenRecordset(rs, sql, params, &conn);
}

void OpenUnprintedObjects(db::Connection& conn, db::Recordset& rs, int pageId) {
    QVariantList params;
    QString sql;
    if (pageId == kPageUnits) {
        const QString where = lessonCondition(params);
        // Grouping gives one row per unit however many unmarked lessons it has. MIN only supplies
        // the label for that group, so that the rows can be sorted by it.
        sql = "SELECT ODDELKI.ID AS ID, MIN(ODDELKI.OZNAKA) AS OZNAKA" + QString(kUnitLessonsJoin) +
              " WHERE " + where +
              " AND TERMINI.ODDELEK_NASTISNJEN = 0 GROUP BY ODDELKI.ID ORDER BY 2 COLLATE LOCALE";
    } else if (pageId == kPageTeachers) {
        const QString where = lessonCondition(params);
        // The left join keeps a group even when no teacher row matches its id; its label is then
        // Null.
        sql =
            "SELECT RAZPORED.ID_UCITELJA AS ID, MIN(UCITELJI.OZNAKA) AS OZNAKA"
            " FROM (RAZPORED INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID)"
            " LEFT JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA WHERE " +
            where +
            " AND TERMINI.UCITELJ_NATISNJEN = 0 GROUP BY RAZPORED.ID_UCITELJA "
            "ORDER BY 2 COLLATE LOCALE";
    } else if (pageId == kPageRooms) {
        const QString where = lessonCondition(params);
        // Lessons without a room fall together into one group whose id and label are Null.
        sql =
            "SELECT TERMINI.ID_PROSTORA AS ID, MIN(PROSTORI.OZNAKA) AS OZNAKA FROM TERMINI"
            " LEFT JOIN PROSTORI ON PROSTORI.ID = TERMINI.ID_PROSTORA WHERE " +
            where +
            " AND TERMINI.PROSTOR_NATISNJEN = 0 GROUP BY TERMINI.ID_PROSTORA "
            "ORDER BY 2 COLLATE LOCALE";
    } else {
        // A valid statement without rows, so the caller gets an open, empty recordset for the
        // other pages.
        sql = QStringLiteral("SELECT 0 AS ID WHERE 0");
    }
    core::OpenRecordset(rs, sql, params, &conn);
}

// One statement for all chosen objects: the lessons are read once, each tested against the
// chosen ids, rather than once per object.
void OznaciNatisnjene(db::Connection& conn, int pageId, const ChosenIds& ids) {
    if (pageId != kPageUnits && pageId != kPageTeachers && pageId != kPageRooms) return;
    // The marks only help the planner choose what is left to print: a print of a project open
    // read-only is whole without them.
    if (core::Project().readOnly) return;
    // Declared outside the switch so that it still exists when the statement runs, since the text
    // from contains() refers to it.
    const ChosenTable chosen(conn, ids);
    const QString turn = GetPogojTurnus("TERMINI.ID_TURNUSA", core::current().turnId, true);
    QString sql;
    // The timetable placeholder comes first in all three statements. Units and teachers append the
    // arrangement id as the second value.
    QVariantList params{core::current().timetableId};
    switch (pageId) {
        case kPageUnits:
            // The mark sits on the lesson, not on the unit: one chosen unit in a group is enough
            // to mark the lessons of the whole group.
            sql = "UPDATE TERMINI SET ODDELEK_NASTISNJEN = 1 WHERE TERMINI.ID_URNIKA = ?" + turn +
                  "AND TERMINI.ID_RAZPOREDA IN (SELECT RAZPORED.ID FROM RAZPORED INNER JOIN"
                  " ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE ="
                  " RAZPORED.ID_SKUPINE_ODDELKOV WHERE RAZPORED.ID_PREDMETNIKA = ? AND " +
                  chosen.contains("ODDELKI_V_SKUPINI.ID_ODDELKA") + ")";
            params << core::current().arrangementId;
            break;
        case kPageTeachers:
            sql = "UPDATE TERMINI SET UCITELJ_NATISNJEN = 1 WHERE TERMINI.ID_URNIKA = ?" + turn +
                  "AND TERMINI.ID_RAZPOREDA IN (SELECT RAZPORED.ID FROM RAZPORED"
                  " WHERE RAZPORED.ID_PREDMETNIKA = ? AND " +
                  chosen.contains("RAZPORED.ID_UCITELJA") + ")";
            params << core::current().arrangementId;
            break;
        // Can only be the rooms page, as the check at the top has turned away the rest. The room
        // id is on the lesson, so no subquery and no second value are needed.
        default:
            sql = "UPDATE TERMINI SET PROSTOR_NATISNJEN = 1 WHERE TERMINI.ID_URNIKA = ?" + turn +
                  "AND " + chosen.contains("TERMINI.ID_PROSTORA");
            break;
    }
    db::Transaction transaction(conn);
    conn.execute(sql, params);
    transaction.commit();
}

QStringList* OptionArray(int pageId) {
    // The result points into the shared settings, not to a copy, so a change made through it is
    // seen by every later reader.
    core::IniSettings& s = core::Settings();
    switch (pageId) {
        case kPageUnits:
            return &s.individualUnitsOptions;
        case kPageTeachers:
            return &s.individualTeachersOptions;
        case kPageStudents:
            return &s.individualStudentsOptions;
        case kPageFreeStudents:
            return &s.freeStudentsOptions;
        case kPageRooms:
            return &s.individualRoomsOptions;
        case kPageTabularUnits:
            return &s.tabularUnitsOptions;
        case kPageTabularTeachers:
            return &s.tabularTeachersOptions;
        case kPageTabularRooms:
            return &s.tabularRoomsOptions;
        default:
            return nullptr;
    }
}

QString OptionValue(int pageId, int element) {
    const QStringList* options = OptionArray(pageId);
    // A stored list may be shorter than the page expects, so an index past its end reads as "N"
    // instead of failing.
    if (!options || element < 0 || element >= options->size()) return QStringLiteral("N");
    return options->at(element);
}

void StoreOption(int pageId, int element, const QString& value) {
    QStringList* options = OptionArray(pageId);
    // Gaps are filled with "N", the same value OptionValue gives for a missing element. With two
    // entries and element 4, three are appended and the last of them is then overwritten.
    if (!options || element < 0) return;
    while (options->size() <= element) options->append(QStringLiteral("N"));
    (*options)[element] = value;
}

void ReadPeriodTexts(db::Connection& conn, QStringList& names, QStringList& labels) {
    // Both lists are replaced, then grow by one entry per row, so the same index means the same
    // period in each.
    names.clear();
    labels.clear();
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("SELECT * FROM URE ORDER BY URA"), &conn);
    for (; !rs.eof(); rs.moveNext()) {
        const QString label = core::FieldValue(rs, "OZNAKA").toString();
        const QString name = core::FieldValue(rs, "IME").toString();
        labels << label;
        names << (name.isEmpty() ? label : name);
    }
    core::CloseRecordset(rs);
}

}  // namespace dd::printing
