#pragma once
// The pages of the report window, below the window: for each page id its caption, its export
// folder, which inputs it offers (an object list, one date, a school year, the realization
// period, the directions text) and the object list's source. The window reads this table to
// lay a page out; the builders read the same page ids.
//
// Every page has an export folder here: the pages that once named none (83 and 87 use the
// arrangement reports' folder, 103 the calendar's) would otherwise start the export dialog in
// whatever folder the page shown before used.
//
// The object lists and the directions are read and written with the arrangement id and the
// text as bound values; no typed text ever becomes part of a statement.

#include <QString>
#include <optional>

#include "core/PageMap.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::reports {

enum ReportPage : int {
    kPageBuildings = core::page::kReportBuildings,
    kPageRooms = core::page::kReportRooms,
    kPageRoomGroups = core::page::kReportRoomGroups,
    kPageSubjects = core::page::kReportSubjects,
    kPageSubjectsAndRooms = core::page::kReportSubjectsAndRooms,
    kPageUnits = core::page::kReportUnits,
    kPageUnitGroups = core::page::kReportUnitGroups,
    kPageTeachers = core::page::kReportTeachers,
    kPageTeachersAndRooms = core::page::kReportTeachersAndRooms,
    kPageTeachersAndSubjects = core::page::kReportTeachersAndSubjects,
    kPageStudents = core::page::kReportStudents,
    kPageSubjectsInUnits = core::page::kReportSubjectsInUnits,
    kPageSubjectGroups = core::page::kReportGroups,
    kPageSubjectsInPrograms = core::page::kReportSubjectsInPrograms,
    kPageByProgram = core::page::kReportByProgram,
    kPageMentorsAndShifts = core::page::kReportMentorsAndShifts,
    kPageUnitsArrangements = core::page::kReportUnitArrangements,
    kPageTeachersArrangements = core::page::kReportTeacherArrangements,
    kPageStudentsOfGroup = core::page::kReportStudentsOfGroup,
    kPageStudentsOfUnit = core::page::kReportStudentsOfUnit,
    kPageElectivesReport = core::page::kReportStudentCount,
    kPageSelectionForms = core::page::kReportSelectionForms,
    kPageUnassignedForms = core::page::kReportUnassignedForms,
    kPageAssignmentForms = core::page::kReportAssignments,
    kPageSelectionReport = core::page::kReportSelectionSummary,
    kPageSchedule = core::page::kReportSchedule,
    kPageHolidays = core::page::kReportHolidays,
    kPageAbsentTeachers = core::page::kReportAbsentTeachers,
    kPageAbsentUnits = core::page::kReportAbsentUnits,
    kPageAbsentRooms = core::page::kReportOccupiedRooms,
    kPageReplacementTeachers = core::page::kReportReplacementsForTeachers,
    kPageReplacementUnits = core::page::kReportReplacementsInUnits,
    kPageFreedTeachers = core::page::kReportFreedTeachers,
    kPageRealizationTimetables = core::page::kRealizationTimetables,
    kPageRealizationTeachers = core::page::kRealizationTeachers,
    kPageRealizationUnits = core::page::kRealizationUnits,
    kPageAbsencesTeachers = core::page::kRealizationTeacherAbsences,
    kPageAbsencesUnits = core::page::kRealizationUnitAbsences,
    kPageAbsencesRooms = core::page::kRealizationRoomAbsences,
};

// Folders entries (core::Settings().folders) of the export dialog.
inline constexpr int kBasicListsFolder = 1;
inline constexpr int kArrangementsFolder = 2;
inline constexpr int kManagementFolder = 3;

enum class DateInput {
    None,
    OneDate,      // Koledar alone, the shared working date
    SchoolYear,   // From and To, 1 September to 30 June of the school year of today
    Realization,  // From and To, the realization period kept for the run
};

struct ReportPageDef {
    int pageId = 0;
    const char* title = "";
    bool withArrangement = false;  // the caption names the current arrangement
    int exportFolder = kBasicListsFolder;
    DateInput dates = DateInput::None;
};

// The page's row, or nullptr for an id the window does not serve.
const ReportPageDef* ReportPageOf(int pageId);
bool IsReportPage(int pageId);
bool IsOneDatePage(int pageId);          // 105 to 110
bool IsRealizationPage(int pageId);      // 111 to 116
bool IsDirectionsPage(int pageId);       // 90 to 92

// The object list of a page: where it stands, which columns it shows and keeps, its title.
struct ObjectListDef {
    int left = 0;
    int width = 0;
    const char* listField = "";
    const char* idField = "";
    const char* title = "";
};
std::optional<ObjectListDef> ObjectListOf(int pageId);
// Opens the rows of the page's object list on conn (nothing for a page without one). Page 87
// offers each subject-group member of the arrangement, per unit group, program and turn,
// that a student attends, once: "S " marks an elective group's subject, two blanks an
// ordinary one, and the id joins member, unit group, program and turn with ".".
void OpenObjectList(db::Connection& conn, db::Recordset& rs, int pageId, int arrangementId);

// The frame caption: title, then "  -  " and label, then ": " and value where they are given.
QString ReportCaption(const QString& title, const QString& label, const QString& value);
// The file name the export dialog proposes: the title, "-" and the value, made file-safe.
QString ReportExportName(const QString& title, const QString& value);

// The directions column of the arrangement that pages 90, 91 and 92 edit (empty for others).
QString DirectionsColumn(int pageId);
// The directions of the page for the arrangement; empty when it has none or no row.
QString ReadDirections(db::Connection& conn, int pageId, int arrangementId);
// Stores text exactly as typed in the page's directions column of the arrangement's row.
void SaveDirections(db::Connection& conn, int pageId, int arrangementId, const QString& text);
// Stores them as a report of the page is output; the report takes them from the page itself,
// so a project open read-only is not asked to store them. Whether they were stored.
bool SaveDirectionsBeforeOutput(db::Connection& conn, int pageId, int arrangementId,
                                const QString& text);

}  // namespace dd::reports
