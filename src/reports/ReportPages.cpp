/*
 * Holds the fixed facts of the report pages and the statements that depend on them. A page id
 * leads to its row in kPages and, through ObjectListOf, to the place and field names of its object
 * list; OpenObjectList then opens rows whose column names have to match those fields. For the
 * three pages with a directions text, DirectionsColumn turns the id into a column of PREDMETNIKI,
 * which ReadDirections and SaveDirections share. No state is kept between calls.
 */
#include "reports/ReportPages.h"

#include <array>

#include "core/OpenProject.h"
#include "core/StudentSql.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::reports {
namespace {

constexpr int kB = kBasicListsFolder;
constexpr int kA = kArrangementsFolder;
constexpr int kM = kManagementFolder;

// The page id is the only key of a row, as captions repeat: "Teachers" stands for four pages. The
// array size has to follow the number of rows: one row too many does not compile, while one too
// few leaves a default row with page id 0, which ReportPageOf(0) would then find.
constexpr std::array<ReportPageDef, 39> kPages = {{
    {kPageBuildings, "Buildings", false, kB, DateInput::None},
    {kPageRooms, "Rooms", false, kB, DateInput::None},
    {kPageRoomGroups, "Room groups", false, kB, DateInput::None},
    {kPageSubjects, "Subjects", false, kB, DateInput::None},
    {kPageSubjectsAndRooms, "Subjects and rooms", false, kB, DateInput::None},
    {kPageUnits, "Units", false, kB, DateInput::None},
    {kPageUnitGroups, "Unit groups", true, kA, DateInput::None},
    {kPageTeachers, "Teachers", false, kB, DateInput::None},
    {kPageTeachersAndRooms, "Teachers and rooms", false, kB, DateInput::None},
    {kPageTeachersAndSubjects, "Teachers and subjects", false, kB, DateInput::None},
    {kPageStudents, "Students", false, kB, DateInput::None},
    {kPageSubjectsInUnits, "Subjects in units", true, kA, DateInput::None},
    {kPageSubjectGroups, "Groups", true, kA, DateInput::None},
    {kPageSubjectsInPrograms, "Subjects in programs", true, kA, DateInput::None},
    {kPageByProgram, "Subjects in programs", false, kA, DateInput::None},
    {kPageMentorsAndShifts, "Mentors and shifts", true, kA, DateInput::None},
    {kPageUnitsArrangements, "Units' arrangements", true, kA, DateInput::None},
    {kPageTeachersArrangements, "Teachers' arrangements", true, kA, DateInput::None},
    {kPageStudentsOfGroup, "Stud. of group", true, kA, DateInput::None},
    {kPageStudentsOfUnit, "Students of unit", true, kA, DateInput::None},
    {kPageElectivesReport, "Report", true, kA, DateInput::None},
    {kPageSelectionForms, "Selection forms", true, kA, DateInput::None},
    {kPageUnassignedForms, "Unassigned forms", true, kA, DateInput::None},
    {kPageAssignmentForms, "Assignments", true, kA, DateInput::None},
    {kPageSelectionReport, "Selection report", true, kA, DateInput::None},
    {kPageSchedule, "Schedule", false, kM, DateInput::SchoolYear},
    {kPageHolidays, "Holidays", false, kM, DateInput::SchoolYear},
    {kPageAbsentTeachers, "Teachers", false, kM, DateInput::OneDate},
    {kPageAbsentUnits, "Units", false, kM, DateInput::OneDate},
    {kPageAbsentRooms, "Rooms", false, kM, DateInput::OneDate},
    {kPageReplacementTeachers, "Teachers", false, kM, DateInput::OneDate},
    {kPageReplacementUnits, "Units", false, kM, DateInput::OneDate},
    {kPageFreedTeachers, "Freed teachers", false, kM, DateInput::OneDate},
    {kPageRealizationTimetables, "Time tables", false, kM, DateInput::Realization},
    {kPageRealizationTeachers, "Teachers", false, kM, DateInput::Realization},
    {kPageRealizationUnits, "Units", false, kM, DateInput::Realization},
    {kPageAbsencesTeachers, "Absences - Teachers", false, kM, DateInput::Realization},
    {kPageAbsencesUnits, "Absences - Units", false, kM, DateInput::Realization},
    {kPageAbsencesRooms, "Absences - Rooms", false, kM, DateInput::Realization},
}};

// Every subject membership of a student, with the turn's label: the rows that make a
// subject-group member worth offering on page 87.
const char* const kStudentsOfSubjects =
    "(SELECT DISTINCT KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV, "
    "KSV_UCENCI_PREDMETA.ID_PREDMETNIKA, KSV_UCENCI_PREDMETA.ID_PROGRAMA, "
    "KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI, KSV_UCENCI_PREDMETA.ID_TURNUSA, "
    "TURNUSI.OZNAKA AS Turnus "
    "FROM KSV_UCENCI_PREDMETA "
    "INNER JOIN TURNUSI ON KSV_UCENCI_PREDMETA.ID_TURNUSA = TURNUSI.ID "
    "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_PREDMETA.ID_UCENCA "
    "INNER JOIN PREDMETI_V_SKUPINI "
    "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI) AS QUcenciPredmeta";

QString subjectMembersSql() {
    return QStringLiteral(
               "SELECT DISTINCT QPredmetiUcenci.NiIzbirni, "
               "CASE WHEN QPredmetiUcenci.NiIzbirni <> 0 THEN '  ' ELSE 'S ' END || ' ' || "
               "QPredmetiUcenci.OznakaSkuPre || ' ' || QPredmetiUcenci.OznakaPre || ' - ' || "
               "QUcenciPredmeta.Turnus AS PREDMET, "
               "CAST(QPredmetiUcenci.ID_PreVSku AS TEXT) || '.' || "
               "CAST(QPredmetiUcenci.ID_SkuOdd AS TEXT) || '.' || "
               "CAST(QPredmetiUcenci.ID_PROGRAMA AS TEXT) || '.' || "
               "CAST(QPredmetiUcenci.ID_TURNUSA AS TEXT) AS ID FROM ") +
           core::SubjectRowsSql() + QStringLiteral(" INNER JOIN ") +
           QString::fromLatin1(kStudentsOfSubjects) +
           QStringLiteral(
               " ON QPredmetiUcenci.ID_PROGRAMA = QUcenciPredmeta.ID_PROGRAMA "
               "AND QPredmetiUcenci.ID_SkuOdd = QUcenciPredmeta.ID_SKUPINE_ODDELKOV "
               "AND QPredmetiUcenci.ID_PREDMETNIKA = QUcenciPredmeta.ID_PREDMETNIKA "
               "AND QPredmetiUcenci.ID_TURNUSA = QUcenciPredmeta.ID_TURNUSA "
               "AND QPredmetiUcenci.ID_PreVSku = QUcenciPredmeta.ID_PREDMETI_V_SKUPINI "
               "WHERE QPredmetiUcenci.ID_PREDMETNIKA = ? ORDER BY PREDMET COLLATE LOCALE, ID");
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const ReportPageDef* ReportPageOf(int pageId) {
    for (const ReportPageDef& page : kPages)
        if (page.pageId == pageId) return &page;
    return nullptr;
}

bool IsReportPage(int pageId) {
    return ReportPageOf(pageId) != nullptr;
}

// Tests the id range and not the dates member of kPages. A new page with DateInput::OneDate
// therefore needs an id between these two ends as well as its row, or the two answers differ.
bool IsOneDatePage(int pageId) {
    return pageId >= kPageAbsentTeachers && pageId <= kPageFreedTeachers;
}

// The range also takes in kPageRealizationTimetables, which has a period but no object list, so a
// true answer here does not mean that ObjectListOf has a value.
bool IsRealizationPage(int pageId) {
    return pageId >= kPageRealizationTimetables && pageId <= kPageAbsencesRooms;
}

// The three ids in this range are the ones DirectionsColumn knows; OpenObjectList also uses the
// test to narrow the units to one arrangement.
bool IsDirectionsPage(int pageId) {
    return pageId >= kPageSelectionForms && pageId <= kPageAssignmentForms;
}

// listField and idField name columns of the statement that OpenObjectList opens for the same page,
// so a rename has to be made in both places. The title is more than a heading: OpenObjectList
// picks the table by it.
std::optional<ObjectListDef> ObjectListOf(int pageId) {
    switch (pageId) {
        case kPageStudentsOfGroup:
            return ObjectListDef{600, 7000, "PREDMET", "ID", "Subjects"};
        case kPageStudentsOfUnit:
        case kPageSelectionForms:
        case kPageUnassignedForms:
        case kPageAssignmentForms:
            return ObjectListDef{600, 4500, "OZNAKA", "ID", "Units"};
        case kPageRealizationTeachers:
        case kPageAbsencesTeachers:
            return ObjectListDef{6540, 4500, "OZNAKA", "ID", "Teachers"};
        case kPageRealizationUnits:
        case kPageAbsencesUnits:
            return ObjectListDef{6540, 4500, "OZNAKA", "ID", "Units"};
        case kPageAbsencesRooms:
            return ObjectListDef{6540, 4500, "OZNAKA", "ID", "Rooms"};
        default:
            return std::nullopt;
    }
}

// The two lists that depend on the arrangement are dealt with first; what is left lists a whole
// table and ignores arrangementId. A page without a list returns before rs is touched, so rs then
// keeps whatever state the caller gave it.
void OpenObjectList(db::Connection& conn, db::Recordset& rs, int pageId, int arrangementId) {
    const auto list = ObjectListOf(pageId);
    if (!list) return;
    if (pageId == kPageStudentsOfGroup) {
        rs.open(conn, subjectMembersSql(), {arrangementId});
        return;
    }
    // kPageStudentsOfUnit has the same "Units" definition as the directions pages but fails this
    // test, so it goes on to the full list of ODDELKI.
    if (IsDirectionsPage(pageId)) {
        // A unit linked to several IZBIRNI_NABORI rows of the arrangement would come back once for
        // each of them; DISTINCT leaves it in the list once.
        rs.open(
            conn,
            "SELECT DISTINCT ODDELKI.ID, ODDELKI.OZNAKA FROM ODDELKI "
            "INNER JOIN IZBIRNI_NABORI_ODDELKI ON ODDELKI.ID = IZBIRNI_NABORI_ODDELKI.ID_ODDELKA "
            "INNER JOIN IZBIRNI_NABORI "
            "ON IZBIRNI_NABORI.ID = IZBIRNI_NABORI_ODDELKI.ID_IZBIRNEGA_NABORA "
            "WHERE IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = ? ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
            {arrangementId});
        return;
    }
    // Every title other than "Teachers" and "Rooms" ends at ODDELKI, so a reworded title in
    // ObjectListOf would silently open the units.
    const QString title = QString::fromLatin1(list->title);
    const QString table = title == QLatin1String("Teachers") ? QStringLiteral("UCITELJI")
                          : title == QLatin1String("Rooms")  ? QStringLiteral("PROSTORI")
                                                             : QStringLiteral("ODDELKI");
    // The table name can be joined into the text because it is one of the three literals above; a
    // table name cannot be a bound value.
    rs.open(conn, "SELECT OZNAKA, ID FROM " + table + " ORDER BY OZNAKA COLLATE LOCALE");
}

// Title "Teachers", label "Turn" and value "A" give "Teachers  -  Turn: A". The two parts are
// tested separately, so an empty label with a value gives "Teachers: A".
QString ReportCaption(const QString& title, const QString& label, const QString& value) {
    QString caption = title;
    if (!label.isEmpty()) caption += QStringLiteral("  -  ") + label;
    if (!value.isEmpty()) caption += QStringLiteral(": ") + value;
    return caption;
}

// The cleaning runs over the joined name, so characters from the title and from the value are both
// covered; without a value no trailing "-" is left.
QString ReportExportName(const QString& title, const QString& value) {
    return core::SafeFileName(value.isEmpty() ? title : title + "-" + value);
}

// The result goes straight into SQL text, so it has to stay one of these literals. The empty
// string tells ReadDirections and SaveDirections that there is nothing to read or write.
QString DirectionsColumn(int pageId) {
    switch (pageId) {
        case kPageSelectionForms:
            return QStringLiteral("NAVODILO_IZBIRA");
        case kPageUnassignedForms:
            return QStringLiteral("NAVODILO_NEDODELJENI");
        case kPageAssignmentForms:
            return QStringLiteral("NAVODILO_DODELJENI");
        default:
            return {};
    }
}

QString ReadDirections(db::Connection& conn, int pageId, int arrangementId) {
    const QString column = DirectionsColumn(pageId);
    if (column.isEmpty()) return {};
    // A null result is turned into an empty string, so the caller cannot tell a column that was
    // never filled from an empty text.
    const QVariant text =
        conn.scalar("SELECT " + column + " FROM PREDMETNIKI WHERE ID = ?", {arrangementId});
    return text.isNull() ? QString() : text.toString();
}

void SaveDirections(db::Connection& conn, int pageId, int arrangementId, const QString& text) {
    const QString column = DirectionsColumn(pageId);
    if (column.isEmpty()) return;
    // The row of the arrangement has to exist already: an UPDATE that matches no row changes
    // nothing and inserts nothing.
    conn.execute("UPDATE PREDMETNIKI SET " + column + " = ? WHERE ID = ?", {text, arrangementId});
}

bool SaveDirectionsBeforeOutput(db::Connection& conn, int pageId, int arrangementId,
                                const QString& text) {
    // The test has to come before the UPDATE, as SaveDirections does not look at the read-only
    // flag itself. False means the text was left unstored, not that the output has to stop.
    if (core::Project().readOnly) return false;
    SaveDirections(conn, pageId, arrangementId, text);
    return true;
}

}  // namespace dd::reports
