#pragma once
// The page map: which window serves each page id, how the header line reads while the page
// is shown, whether the page sits above the shared command bar, and which tabs every menu
// group offers. Also the navigation state that outlives a group display: the remembered tab
// of each group and the per-page loaded flags.
//
// Only data and plain state live here, so navigation rules are tested without a window. The
// windows that serve the pages are looked up by their window name in the shell's page
// registry (shell/PageRegistry.h).
//
// Page ids and window names, written once
// ---------------------------------------
// Every page id the tabs can show and every window the map names stands below as a named
// constant; the map's rows, the tabs, the windows (setTabPage, TabLoaded, ShowTab) and their
// registration (shell/PageRegistry.h) use these and never a number or a literal name. A new
// page takes its id from `page` and its window name from `window` (both already hold the
// pages and windows not built yet), registers its window with that name in its subsystem's
// registration function, calls that function from app::RegisterPages (app/Pages.cpp) and takes
// the name off the list of windows not built yet in tests/app/PageRegistrationTest.cpp, which
// checks that every window the map names is registered. A tab a subsystem adds to another
// subsystem's window registers with ExtendPageWindow (shell/PageRegistry.h), so the order of
// registration does not matter. The ids 23, 50, 57 to 62 and 80 belong to no window and have no
// name.

#include <QLatin1String>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace dd::core {

inline constexpr int kPageIdCount = 117;  // page ids 0 to 116
inline constexpr int kGroupCount = 13;    // menu groups 0 to 12
inline constexpr int kTimetableGroup = 4;

// The page ids, by group and tab (see the tab table in PageMap.cpp).
namespace page {
// Group 0: the infrastructure of the option database.
inline constexpr int kSchool = 0;
inline constexpr int kOptionBuildings = 1;
inline constexpr int kOptionRooms = 2;
inline constexpr int kOptionRoomGroups = 3;
// Group 1: the preferences of the project.
inline constexpr int kPeriods = 4;
inline constexpr int kTurnsShifts = 5;  // "General settings"
inline constexpr int kStartingPeriods = 6;
// Group 2: the elementary data (and page 8 of group 3, which FPredmeti serves).
inline constexpr int kBuildings = 7;
inline constexpr int kSubjectGroups = 8;
inline constexpr int kRooms = 9;
inline constexpr int kRoomGroups = 10;
inline constexpr int kSubjects = 11;
inline constexpr int kRequiredRooms = 12;
inline constexpr int kSubjectTeachers = 13;
inline constexpr int kUnits = 14;
inline constexpr int kUnitRooms = 15;
inline constexpr int kArrangementUnits = 16;  // no tab: the unit window has no page for it
inline constexpr int kStudentRegister = 17;   // group 11
inline constexpr int kTeachers = 18;
inline constexpr int kPreferredRooms = 19;
inline constexpr int kTeaches = 20;
inline constexpr int kRoomReservations = 24;
inline constexpr int kUnitReservations = 25;
inline constexpr int kTeacherReservations = 26;
// Group 3: the arrangements.
inline constexpr int kPrograms = 21;
inline constexpr int kSubjectsInPrograms = 22;
inline constexpr int kArrangementSelection = 27;
inline constexpr int kMentorsAndShifts = 28;
inline constexpr int kUnitsInPrograms = 29;
inline constexpr int kProgramsInUnits = 30;
inline constexpr int kArrangementByTeacher = 31;
inline constexpr int kArrangementByUnit = 32;
// Group 11: the students and electives.
inline constexpr int kStudentsInUnits = 33;
inline constexpr int kStudentsOfSubjects = 34;
inline constexpr int kElectiveSets = 35;
inline constexpr int kElectiveSetSubjects = 36;
inline constexpr int kElectiveSetUnits = 37;
inline constexpr int kStudentSelections = 38;
inline constexpr int kAutomaticAssignment = 39;
inline constexpr int kAssignmentPerSubject = 40;
inline constexpr int kAssignmentPerStudent = 41;
inline constexpr int kAssignmentDifferences = 42;  // per student, the unbalanced ones
inline constexpr int kElectiveGroups = 43;
// Group 4: the timetables.
inline constexpr int kTimetableSelection = 44;
inline constexpr int kFirstPeriods = 45;  // "Starting periods" of the timetable
inline constexpr int kAutomatic = 46;
inline constexpr int kAllTimetables = 47;
inline constexpr int kUnscheduled = 48;
inline constexpr int kGaps = 49;
// Group 5: the management.
inline constexpr int kSchedule = 51;
inline constexpr int kHolidays = 52;
inline constexpr int kDayChange = 53;
inline constexpr int kTeacherAbsences = 54;
inline constexpr int kRoomAbsences = 55;
inline constexpr int kUnitAbsences = 56;
inline constexpr int kReplacements = 63;
// Group 6: the reports of the elementary data.
inline constexpr int kReportBuildings = 64;
inline constexpr int kReportRooms = 65;
inline constexpr int kReportRoomGroups = 66;
inline constexpr int kReportSubjects = 67;
inline constexpr int kReportSubjectsAndRooms = 68;
inline constexpr int kReportUnits = 69;
inline constexpr int kReportUnitGroups = 70;
inline constexpr int kReportTeachers = 71;
inline constexpr int kReportTeachersAndRooms = 72;
inline constexpr int kReportTeachersAndSubjects = 73;
inline constexpr int kReportStudents = 74;
inline constexpr int kPrintRoomReservations = 75;
inline constexpr int kPrintUnitReservations = 76;
inline constexpr int kPrintTeacherReservations = 77;
// Group 7: the reports of the arrangements; 87 to 93 are group 12, the reports of the students
// and electives.
inline constexpr int kReportArrangementSelection = 78;
inline constexpr int kReportSubjectsInUnits = 79;
inline constexpr int kReportGroups = 81;
inline constexpr int kReportSubjectsInPrograms = 82;
inline constexpr int kReportByProgram = 83;
inline constexpr int kReportMentorsAndShifts = 84;
inline constexpr int kReportUnitArrangements = 85;
inline constexpr int kReportTeacherArrangements = 86;
inline constexpr int kReportStudentsOfGroup = 87;
inline constexpr int kReportStudentsOfUnit = 88;
inline constexpr int kReportStudentCount = 89;
inline constexpr int kReportSelectionForms = 90;
inline constexpr int kReportUnassignedForms = 91;
inline constexpr int kReportAssignments = 92;
inline constexpr int kReportSelectionSummary = 93;
// Group 8: the timetable printouts.
inline constexpr int kPrintTimetableSelection = 94;
inline constexpr int kPrintUnits = 95;
inline constexpr int kPrintTeachers = 96;
inline constexpr int kPrintStudents = 97;
inline constexpr int kPrintFreeStudents = 98;
inline constexpr int kPrintRooms = 99;
inline constexpr int kPrintTabularUnits = 100;
inline constexpr int kPrintTabularTeachers = 101;
inline constexpr int kPrintTabularRooms = 102;
// Group 9: the reports of the management.
inline constexpr int kReportSchedule = 103;
inline constexpr int kReportHolidays = 104;
inline constexpr int kReportAbsentTeachers = 105;
inline constexpr int kReportAbsentUnits = 106;
inline constexpr int kReportOccupiedRooms = 107;
inline constexpr int kReportReplacementsForTeachers = 108;
inline constexpr int kReportReplacementsInUnits = 109;
inline constexpr int kReportFreedTeachers = 110;
// Group 10: the realization.
inline constexpr int kRealizationTimetables = 111;
inline constexpr int kRealizationTeachers = 112;
inline constexpr int kRealizationUnits = 113;
inline constexpr int kRealizationTeacherAbsences = 114;
inline constexpr int kRealizationUnitAbsences = 115;
inline constexpr int kRealizationRoomAbsences = 116;
}  // namespace page

// The names of the windows that serve the pages, as the page map and the registry know them.
namespace window {
inline constexpr QLatin1String kFInfrastruktura{"FInfrastruktura"};
inline constexpr QLatin1String kFNastavitve{"FNastavitve"};
inline constexpr QLatin1String kFStavbe{"FStavbe"};
inline constexpr QLatin1String kFPredmeti{"FPredmeti"};
inline constexpr QLatin1String kFProstori{"FProstori"};
inline constexpr QLatin1String kFOddelki{"FOddelki"};
inline constexpr QLatin1String kFUcenci{"FUcenci"};
inline constexpr QLatin1String kFUcitelji{"FUcitelji"};
inline constexpr QLatin1String kFPredmetniki{"FPredmetniki"};
inline constexpr QLatin1String kFPrepovedi{"FPrepovedi"};
inline constexpr QLatin1String kFRazporedIzbira{"FRazporedIzbira"};
inline constexpr QLatin1String kFRazrednikiIzmene{"FRazrednikiIzmene"};
inline constexpr QLatin1String kFPredmetnikiOddelki{"FPredmetnikiOddelki"};
inline constexpr QLatin1String kFRazporedi{"FRazporedi"};
inline constexpr QLatin1String kFIzbirni{"FIzbirni"};
inline constexpr QLatin1String kFUrnikIzbira{"FUrnikIzbira"};
inline constexpr QLatin1String kFUrnikPrveUre{"FUrnikPrveUre"};
inline constexpr QLatin1String kFUrnikAvtomatsko{"FUrnikAvtomatsko"};
inline constexpr QLatin1String kFUrnikRocno{"FUrnikRocno"};
inline constexpr QLatin1String kFKoledar{"FKoledar"};
inline constexpr QLatin1String kFOdsotnosti{"FOdsotnosti"};
inline constexpr QLatin1String kFSestavljanjeSuplenc{"FSestavljanjeSuplenc"};
inline constexpr QLatin1String kFIzpisOsnovnihNastavitve{"FIzpisOsnovnihNastavitve"};
inline constexpr QLatin1String kFIzpisUrnikovNastavitve{"FIzpisUrnikovNastavitve"};
// Not in the map: the import window, which the main window opens by this name.
inline constexpr QLatin1String kFUvoz{"FUvoz"};
}  // namespace window

enum class HeaderRule {
    GroupTitle,       // the header stays as the group display set it
    GroupTitleAgain,  // the group title is written once more
    Arrangement,      // "Arrangement:  " and the current arrangement
    Timetable,        // "Time table:  " and arrangement - timetable - turn
};

// An inclusive range of page ids of a row. needsArrangement: its pages show or print the rows
// of the current arrangement and have nothing of their own to say without one, so while none
// is current the status line says where one is chosen (core/CurrentArrangementHint.h). It
// stands with the range rather than the row, since a row is a placement unit and one row of
// the report window holds pages of both kinds.
struct PageRange {
    int from = 0;
    int to = 0;
    bool needsArrangement = false;
};

// One row of the page map; also the unit of first placement during a group display.
struct PageRow {
    QString window;                 // name of the serving window
    std::vector<PageRange> ranges;  // the page ids it serves
    HeaderRule header = HeaderRule::GroupTitle;
    bool withCommandBar = true;

    bool serves(int pageId) const;
    // Whether pageId is served by a range that needs the current arrangement.
    bool needsArrangement(int pageId) const;
};

const std::vector<PageRow>& PageRows();
// Index of the row that serves pageId, or -1 for an id that belongs to no window.
int PageRowIndex(int pageId);
const PageRow* PageRowOf(int pageId);

struct SubTabDef {
    QString caption;
    int pageId = 0;
};
// A main tab; a tab without sub tabs has one entry that carries the main caption.
struct MainTabDef {
    QString caption;
    std::vector<SubTabDef> subs;
};

// The tabs of a group in the order in which they are added; empty for an unknown group.
const std::vector<MainTabDef>& GroupTabs(int group);
// The page id a group starts on after ResetTabGroups.
int FirstPageOfGroup(int group);
// A short name of the page for windows that stand in for a page not built yet.
QString PageTitle(int pageId);

// The current context a header rule reads.
struct HeaderContext {
    QString arrangementName;
    QString timetableName;
    QString turnLabel;
};
// The header text a page's rule asks for, or nothing when the header stays as it is.
std::optional<QString> HeaderTextFor(HeaderRule rule, const QString& groupTitle,
                                     const HeaderContext& context);
// The header line shows captions without their "&" accelerator marks.
QString StripAccelerators(const QString& text);

struct RememberedTab {
    int MainTabIndex = 0;
    int PageId = 0;
};
// The remembered tab of a group (0 to 10); written by the tab strip on every tab change.
RememberedTab& RememberedTabs(int group);
// Every group back to its first tab (start-up and every opened project).
void ResetTabGroups();

// Returns the loaded flag of pageId as it was; with mark the flag is set afterwards.
bool TabLoaded(int pageId, bool mark);
void ClearTabLoaded();

}  // namespace dd::core
