/*
 * Builds one calendar, absence or substitution report from its page number. BuildCalendarReports
 * looks up the report's name, composes header and footer with the dates in long form and then
 * prints the page. Range pages bind Od and Do; one-day pages bind the date together with its
 * weekday, timetable and turn. The three absence lists share SQL fragments that expect the absence
 * row under the alias A and the lessons as TERMINI, so their queries must keep these names. The
 * substitution pages pass the same day on in a ReplacementDay.
 */
#include "reports/CalendarReports.h"

#include <QLocale>
#include <QVariantMap>

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "platform/db/Recordset.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"
#include "reports/ReplacementReports.h"
#include "reports/ReportPages.h"

namespace dd::reports {
namespace {

constexpr int kLeft = 0;    // TextLeft
constexpr int kCenter = 2;  // textCenter

// Ties a page number to its report name. The table is also the list of accepted pages:
// BuildCalendarReports refuses a page that has no entry.
struct CalendarPage {
    int pageId;
    const char* reportName;
};
// A page added here also needs a case in the switch of BuildCalendarReports, or its document would
// hold only header and footer.
constexpr CalendarPage kCalendarPages[] = {
    {kPageSchedule, "Schedule"},
    {kPageHolidays, "Holidays"},
    {kPageAbsentTeachers, "Absent teachers"},
    {kPageAbsentUnits, "Absent units"},
    {kPageAbsentRooms, "Occupied rooms"},
    {kPageReplacementTeachers, "Replacements for teachers"},
    {kPageReplacementUnits, "Replacements in units"},
    {kPageFreedTeachers, "Freed teachers"},
};

// Null means that the page is no calendar report.
const char* reportNameOf(int pageId) {
    for (const CalendarPage& page : kCalendarPages)
        if (page.pageId == pageId) return page.reportName;
    return nullptr;
}

// The values travel in params and not in the SQL text. Columns are triples, so the 12 values of
// the schedule make 4 columns. The recordset stays open until the printer has read it.
void table(db::Connection& conn, const QString& sql, const QVariantMap& params,
           const QVariantList& columns) {
    db::Recordset rs;
    core::OpenRecordset(rs, sql, params, &conn);
    printing::PrintRecordsetTable(rs, static_cast<int>(columns.size() / 3), columns);
    core::CloseRecordset(rs);
}

// The keys are the parameter names without the colon, so "Od" fills :Od in the query.
QVariantMap rangeParams(const CalendarReportInput& in) {
    return {{"Od", in.from}, {"Do", in.to}};
}

// The day's lessons (timetable, turn, weekday) of the report date.
QVariantMap dayParams(const CalendarReportInput& in) {
    // These four names must match those in kLessonInAbsence, which the three absence queries
    // share.
    return {{"Datum", in.reportDate},
            {"IzbranDan", in.resolution.weekday},
            {"IzbranUrnik", in.resolution.timetableId},
            {"IzbranTurnus", in.resolution.turnId}};
}

// The interval of an absence A: the labels of its first and last period.
const char* kIntervalJoins =
    " INNER JOIN URE ON URE.URA = A.OD_URE INNER JOIN URE AS URE_1 ON URE_1.URA = A.DO_URE ";
// URE is joined twice because an absence holds two periods: URE labels the first and URE_1 the
// last. Labels "2" and "4" read "2 - 4"; an absence of one period shows its label twice.
const char* kInterval = " URE.OZNAKA || ' - ' || URE_1.OZNAKA ";
// Lessons of the date inside absence A.
const char* kLessonInAbsence =
    " WHERE TERMINI.DAN = :IzbranDan AND TERMINI.ID_URNIKA = :IzbranUrnik "
    "AND TERMINI.ID_TURNUSA = :IzbranTurnus AND A.OD_DNE = date(:Datum) "
    "AND TERMINI.URA >= A.OD_URE AND TERMINI.URA <= A.DO_URE ";

// Two intervals overlap when each begins no later than the other ends. Asked for days 10 to 20, an
// interval of 5 to 12 is listed (5 <= 20 and 12 >= 10), one of 21 to 30 is not (21 > 20).
void schedule(db::Connection& conn, const CalendarReportInput& in) {
    table(conn,
          "SELECT VELJAVNOST_URNIKA.VELJA_OD, VELJAVNOST_URNIKA.VELJA_DO, "
          "PREDMETNIKI.IME AS RAZPORED, URNIKI.IME AS urnik FROM VELJAVNOST_URNIKA "
          "INNER JOIN URNIKI ON URNIKI.ID = VELJAVNOST_URNIKA.ID_URNIKA "
          "INNER JOIN PREDMETNIKI ON URNIKI.ID_PREDMETNIKA = PREDMETNIKI.ID "
          "WHERE VELJAVNOST_URNIKA.VELJA_OD <= date(:Do) AND VELJAVNOST_URNIKA.VELJA_DO >= date(:Od) "
          "ORDER BY VELJAVNOST_URNIKA.VELJA_OD, VELJAVNOST_URNIKA.ID",
          rangeParams(in),
          {"From", 1500, kCenter, "To", 1500, kCenter, "Arrangement", 2000, kLeft, "Time table",
           2000, kLeft});
}

// The same overlap test as in schedule(); the ID orders intervals that begin on the same day.
void holidays(db::Connection& conn, const CalendarReportInput& in) {
    table(conn,
          "SELECT DATUM_OD, DATUM_DO, RAZLOG FROM PROSTI_DNEVI "
          "WHERE DATUM_OD <= date(:Do) AND DATUM_DO >= date(:Od) ORDER BY DATUM_OD, ID",
          rangeParams(in), {"From", 1500, kCenter, "To", 1500, kCenter, "Reason", 6000, kLeft});
}

// The joins pair each absence with the teacher's lessons, the WHERE keeps those of the day inside
// it, and GROUP BY A.ID counts them per absence. For periods 2 to 4, lessons at 1, 2, 4 and 5 give
// Periods 2. An absence without such a lesson has no record left to group, so it drops out instead
// of showing 0.
void absentTeachers(db::Connection& conn, const CalendarReportInput& in) {
    table(conn,
          QString("SELECT Names.ShownName AS Teacher, ") + kInterval +
              " AS Interval, Count(TERMINI.ID) AS Periods FROM ODSOTNOSTI_UCITELJEV AS A "
              "INNER JOIN UCITELJI ON UCITELJI.ID = A.ID_UCITELJA" +
              core::ShownNamesJoin("UCITELJI") + kIntervalJoins +
              "INNER JOIN RAZPORED ON RAZPORED.ID_UCITELJA = UCITELJI.ID "
              "INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID" +
              kLessonInAbsence +
              "GROUP BY A.ID ORDER BY Teacher COLLATE LOCALE, UCITELJI.ID, A.OD_URE",
          dayParams(in),
          {"Teacher", 3000, kLeft, "Interval", 2000, kCenter, "Periods", 1500, kCenter});
}

// Every lesson of every unit group the unit belongs to.
void absentUnits(db::Connection& conn, const CalendarReportInput& in) {
    // RAZPORED names a unit group, hence the way through ODDELKI_V_SKUPINI. Two groups of the unit
    // taught in the same period count as two, so Periods can exceed the length of the absence.
    table(conn,
          QString("SELECT ODDELKI.OZNAKA AS Oddelek, ") + kInterval +
              " AS termin, Count(TERMINI.ID) AS ure FROM ODSOTNOSTI_ODDELKOV AS A "
              "INNER JOIN ODDELKI ON ODDELKI.ID = A.ID_ODDELKA "
              "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_ODDELKA = ODDELKI.ID "
              "INNER JOIN RAZPORED ON RAZPORED.ID_SKUPINE_ODDELKOV = ODDELKI_V_SKUPINI.ID_SKUPINE "
              "INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID" +
              kIntervalJoins + kLessonInAbsence +
              "GROUP BY A.ID ORDER BY ODDELKI.OZNAKA COLLATE LOCALE, A.OD_URE",
          dayParams(in), {"Unit", 1500, kLeft, "Interval", 2000, kCenter, "Periods", 1500, kCenter});
}

// The lessons placed in the room.
void occupiedRooms(db::Connection& conn, const CalendarReportInput& in) {
    // TERMINI holds the room itself, so this list needs no join to RAZPORED.
    table(conn,
          QString("SELECT PROSTORI.OZNAKA AS prostor, ") + kInterval +
              " AS termin, Count(TERMINI.ID) AS ure FROM ODSOTNOSTI_PROSTOROV AS A "
              "INNER JOIN PROSTORI ON PROSTORI.ID = A.ID_PROSTORA "
              "INNER JOIN TERMINI ON TERMINI.ID_PROSTORA = PROSTORI.ID" +
              kIntervalJoins + kLessonInAbsence +
              "GROUP BY A.ID ORDER BY PROSTORI.OZNAKA COLLATE LOCALE, A.OD_URE",
          dayParams(in), {"Room", 1500, kLeft, "Interval", 2000, kCenter, "Periods", 1500, kCenter});
}

}  // namespace

// QLocale() is the application's default locale, which is the system's unless the program sets
// another.
QString LongDateText(const QDate& date) {
    return QLocale().toString(date, QLocale::LongFormat);
}

bool BuildCalendarReports(db::Connection& conn, const CalendarReportInput& in) {
    const char* name = reportNameOf(in.pageId);
    if (!name) return false;
    QString reportName = QString::fromLatin1(name);
    QString dateText;
    QString footer;
    // Range pages carry both dates in the name and the others one date. Only the page of teachers'
    // replacements gives the date to the header as a separate text, so its footer has to join name
    // and date itself.
    if (in.pageId == kPageSchedule || in.pageId == kPageHolidays) {
        reportName += "   " + LongDateText(in.from) + " - " + LongDateText(in.to);
        footer = reportName;
    } else if (in.pageId == kPageReplacementTeachers) {
        dateText = LongDateText(in.reportDate);
        footer = reportName + "  -  " + dateText;
    } else {
        reportName += "  -  " + LongDateText(in.reportDate);
        footer = reportName;
    }
    printing::AddReportHeader(reportName, QString(), false, true, dateText);
    printing::SetPageFooter(in.projectFileName, footer);
    // Read by the three substitution cases only; the plain lists take the day from in through
    // dayParams.
    const ReplacementDay day{in.reportDate, in.resolution};
    switch (in.pageId) {
        case kPageSchedule:
            schedule(conn, in);
            break;
        case kPageHolidays:
            holidays(conn, in);
            break;
        case kPageAbsentTeachers:
            absentTeachers(conn, in);
            break;
        case kPageAbsentUnits:
            absentUnits(conn, in);
            break;
        case kPageAbsentRooms:
            occupiedRooms(conn, in);
            break;
        case kPageReplacementTeachers:
            NapolniNadomescanjaUcitelja(conn, day, in.details, in.wholeTimetable);
            break;
        case kPageReplacementUnits:
            NapolniNadomescanjaOddelka(conn, day, in.details);
            break;
        case kPageFreedTeachers:
            NapolniNadomescanjaSprosceneUre(conn, day);
            break;
    }
    return true;
}

}  // namespace dd::reports
