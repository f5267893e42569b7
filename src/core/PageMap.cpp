/*
 * Answers navigation questions from two constant tables, one of window rows keyed by page id and
 * one of tabs keyed by menu group, and keeps a small mutable state beside them. Each table is
 * built on its first request and handed out by reference from then on. Page lookups scan the rows
 * for the range that holds the id, while titles come from a walk over the tabs, so a new page has
 * to be entered in both tables to be served and named. The remembered tabs and loaded flags share
 * one state object but are reset separately. Ids and groups out of range get a harmless answer
 * instead of an error.
 */
#include "core/PageMap.h"

#include <algorithm>
#include <array>

namespace dd::core {
namespace {

using R = HeaderRule;

// Each row reads window, ranges, header rule, command bar. A window gets several rows where its
// pages differ in header rule: FPredmeti serves page 8 under the arrangement header and pages 11
// to 13 under the group title.
std::vector<PageRow> buildRows() {
    const R gt = R::GroupTitle, again = R::GroupTitleAgain, arr = R::Arrangement, tt = R::Timetable;
    // The pages of a range that shows or prints the current arrangement's rows.
    constexpr bool needs = true;
    // The ranges must not overlap, since PageRowIndex stops at the first row that matches and an
    // earlier row would hide a later one. Both ends count and every id between them belongs to the
    // row, named or not: kReportMentorsAndShifts to kReportSelectionSummary is 84 to 93, which
    // takes in reports of groups 7 and 12. Renumbering a page can therefore move it to another
    // window without any change here.
    return {
        {window::kFInfrastruktura, {{page::kSchool, page::kOptionRoomGroups}}, gt, true},
        {window::kFNastavitve, {{page::kPeriods, page::kStartingPeriods}}, gt, true},
        {window::kFStavbe, {{page::kBuildings, page::kBuildings}}, gt, true},
        {window::kFPredmeti, {{page::kSubjectGroups, page::kSubjectGroups, needs}}, arr, true},
        {window::kFProstori, {{page::kRooms, page::kRoomGroups}}, gt, true},
        {window::kFPredmeti, {{page::kSubjects, page::kSubjectTeachers}}, gt, true},
        {window::kFOddelki, {{page::kUnits, page::kUnitRooms}}, gt, true},
        {window::kFOddelki, {{page::kArrangementUnits, page::kArrangementUnits}}, arr, true},
        {window::kFUcenci, {{page::kStudentRegister, page::kStudentRegister}}, gt, true},
        {window::kFUcitelji, {{page::kTeachers, page::kTeaches}}, gt, true},
        {window::kFPredmetniki, {{page::kPrograms, page::kSubjectsInPrograms, needs}}, arr, true},
        {window::kFPrepovedi, {{page::kRoomReservations, page::kTeacherReservations}}, gt, true},
        {window::kFRazporedIzbira,
         {{page::kArrangementSelection, page::kArrangementSelection}},
         again,
         true},
        {window::kFRazrednikiIzmene,
         {{page::kMentorsAndShifts, page::kMentorsAndShifts, needs}},
         arr,
         true},
        {window::kFPredmetnikiOddelki,
         {{page::kUnitsInPrograms, page::kProgramsInUnits, needs}},
         arr,
         true},
        {window::kFRazporedi, {{page::kArrangementByTeacher, page::kArrangementByUnit, needs}},
         arr, true},
        {window::kFUcenci, {{page::kStudentsInUnits, page::kStudentsOfSubjects, needs}},
         arr, true},
        {window::kFIzbirni, {{page::kElectiveSets, page::kElectiveGroups, needs}}, arr, true},
        {window::kFUrnikIzbira,
         {{page::kTimetableSelection, page::kTimetableSelection}},
         again,
         true},
        {window::kFUrnikPrveUre, {{page::kFirstPeriods, page::kFirstPeriods, needs}}, tt, true},
        {window::kFUrnikAvtomatsko, {{page::kAutomatic, page::kAutomatic, needs}}, tt, true},
        {window::kFUrnikRocno, {{page::kAllTimetables, page::kGaps}}, tt, false},
        {window::kFKoledar, {{page::kSchedule, page::kDayChange}}, gt, false},
        {window::kFOdsotnosti, {{page::kTeacherAbsences, page::kUnitAbsences}}, gt, true},
        {window::kFSestavljanjeSuplenc, {{page::kReplacements, page::kReplacements}}, gt, true},
        {window::kFIzpisOsnovnihNastavitve,
         {{page::kReportBuildings, page::kReportUnits},
          {page::kReportUnitGroups, page::kReportUnitGroups, needs},
          {page::kReportTeachers, page::kReportStudents},
          {page::kReportGroups, page::kReportByProgram, needs}},
         gt,
         true},
        {window::kFIzpisUrnikovNastavitve,
         {{page::kPrintRoomReservations, page::kPrintTeacherReservations},
          {page::kPrintUnits, page::kPrintTabularRooms}},
         gt,
         true},
        {window::kFRazporedIzbira,
         {{page::kReportArrangementSelection, page::kReportArrangementSelection}},
         gt,
         true},
        {window::kFIzpisOsnovnihNastavitve,
         {{page::kReportSubjectsInUnits, page::kReportSubjectsInUnits, needs},
          {page::kReportMentorsAndShifts, page::kReportSelectionSummary, needs}},
         gt,
         true},
        {window::kFUrnikIzbira,
         {{page::kPrintTimetableSelection, page::kPrintTimetableSelection}},
         gt,
         true},
        {window::kFIzpisOsnovnihNastavitve,
         {{page::kReportSchedule, page::kRealizationRoomAbsences}},
         gt,
         true},
    };
}

// Builds a main tab without sub tabs. The caption goes in twice because the page id lives only in
// the sub entry; PageTitle recognises the single entry and gives the caption once.
MainTabDef single(const QString& caption, int pageId) {
    return {caption, {{caption, pageId}}};
}

// The position in the outer list is the group number, and GroupTabs indexes it after checking
// against kGroupCount only. The list must therefore hold exactly kGroupCount groups, in numeric
// order; a missing one would be read past the end of the vector.
std::vector<std::vector<MainTabDef>> buildTabs() {
    return {
        // 0 infrastructure (option database)
        {single("School", page::kSchool), single("Buildings", page::kOptionBuildings),
         single("Rooms", page::kOptionRooms), single("Room groups", page::kOptionRoomGroups)},
        // 1 preferences of the current project
        {single("General settings", page::kTurnsShifts), single("Periods", page::kPeriods),
         single("Starting periods", page::kStartingPeriods)},
        // 2 elementary data
        {single("Buildings", page::kBuildings),
         {"Rooms",
          {{"Rooms", page::kRooms},
           {"Room groups", page::kRoomGroups},
           {"Reservations", page::kRoomReservations}}},
         {"Subjects",
          {{"Subjects", page::kSubjects},
           {"Required rooms", page::kRequiredRooms},
           {"Teachers", page::kSubjectTeachers}}},
         {"Units",
          {{"Units", page::kUnits},
           {"Unit rooms", page::kUnitRooms},
           {"Reservations", page::kUnitReservations}}},
         {"Teachers",
          {{"Teachers", page::kTeachers},
           {"Preferred rooms", page::kPreferredRooms},
           {"Teaches", page::kTeaches},
           {"Reservations", page::kTeacherReservations}}}},
        // 3 arrangements
        {single("Selection", page::kArrangementSelection),
         {"Units", {{"Mentors and shifts", page::kMentorsAndShifts}}},
         {"Programs",
          {{"Programs", page::kPrograms},
           {"Subjects in programs", page::kSubjectsInPrograms},
           {"Units in programs", page::kUnitsInPrograms},
           {"Groups", page::kSubjectGroups},
           {"Programs in units", page::kProgramsInUnits}}},
         {"Arrangement",
          {{"Units", page::kArrangementByUnit}, {"Teachers", page::kArrangementByTeacher}}}},
        // 4 timetables
        {single("Selection", page::kTimetableSelection),
         single("Starting periods", page::kFirstPeriods),
         single("Automatic", page::kAutomatic),
         {"Interactive",
          {{"All timetables", page::kAllTimetables},
           {"Unscheduled", page::kUnscheduled},
           {"Gaps", page::kGaps}}}},
        // 5 management
        {{"Calendar",
          {{"Schedule", page::kSchedule},
           {"Holidays", page::kHolidays},
           {"Day change", page::kDayChange}}},
         {"Absences",
          {{"Teachers", page::kTeacherAbsences},
           {"Units", page::kUnitAbsences},
           {"Rooms", page::kRoomAbsences}}},
         single("Replacements", page::kReplacements)},
        // 6 reports of elementary data
        {single("Buildings", page::kReportBuildings),
         {"Rooms",
          {{"Rooms", page::kReportRooms},
           {"Room groups", page::kReportRoomGroups},
           {"Reservations", page::kPrintRoomReservations}}},
         {"Subjects",
          {{"Subjects", page::kReportSubjects},
           {"Subjects and rooms", page::kReportSubjectsAndRooms}}},
         {"Units",
          {{"Units", page::kReportUnits},
           {"Reservations", page::kPrintUnitReservations},
           {"Unit groups", page::kReportUnitGroups}}},
         {"Teachers",
          {{"Teachers", page::kReportTeachers},
           {"Teachers and rooms", page::kReportTeachersAndRooms},
           {"Teachers and subjects", page::kReportTeachersAndSubjects},
           {"Reservations", page::kPrintTeacherReservations}}},
         single("Students", page::kReportStudents)},
        // 7 reports of arrangements
        {single("Selection", page::kReportArrangementSelection),
         {"Units",
          {{"Mentors and shifts", page::kReportMentorsAndShifts},
           {"Subjects in units", page::kReportSubjectsInUnits}}},
         {"Programs",
          {{"Subjects in programs", page::kReportSubjectsInPrograms},
           {"By program", page::kReportByProgram},
           {"Groups", page::kReportGroups}}},
         {"Arrangement",
          {{"Units' arrangements", page::kReportUnitArrangements},
           {"Teachers' arrangements", page::kReportTeacherArrangements}}}},
        // 8 timetable printouts
        {single("Selection", page::kPrintTimetableSelection),
         {"Individual",
          {{"Units", page::kPrintUnits},
           {"Teachers", page::kPrintTeachers},
           {"Rooms", page::kPrintRooms},
           {"Students", page::kPrintStudents}}},
         {"Tabular",
          {{"Units", page::kPrintTabularUnits},
           {"Teachers", page::kPrintTabularTeachers},
           {"Rooms", page::kPrintTabularRooms}}},
         single("Free students", page::kPrintFreeStudents)},
        // 9 reports of management
        {{"Replacements",
          {{"Teachers", page::kReportReplacementsForTeachers},
           {"Units", page::kReportReplacementsInUnits},
           {"Freed teachers", page::kReportFreedTeachers}}},
         {"Absences",
          {{"Teachers", page::kReportAbsentTeachers},
           {"Units", page::kReportAbsentUnits},
           {"Rooms", page::kReportOccupiedRooms}}},
         {"Calendar", {{"Schedule", page::kReportSchedule}, {"Holidays", page::kReportHolidays}}}},
        // 10 realization
        {{"Realization",
          {{"Time tables", page::kRealizationTimetables},
           {"Teachers", page::kRealizationTeachers},
           {"Units", page::kRealizationUnits}}},
         {"Absences",
          {{"Teachers", page::kRealizationTeacherAbsences},
           {"Units", page::kRealizationUnitAbsences},
           {"Rooms", page::kRealizationRoomAbsences}}}},
        // 11 students and electives
        // (the register apart: the pages of one main tab share their header rule, since a group
        // display places the remembered page and then shows the main tab's first one)
        {single("Register", page::kStudentRegister),
         {"Students",
          {{"In units", page::kStudentsInUnits}, {"Of subjects", page::kStudentsOfSubjects}}},
         {"Elective sets",
          {{"Sets", page::kElectiveSets},
           {"Subjects", page::kElectiveSetSubjects},
           {"Units", page::kElectiveSetUnits}}},
         single("Selections", page::kStudentSelections),
         {"Assignment",
          {{"Automatic", page::kAutomaticAssignment},
           {"Per subject", page::kAssignmentPerSubject},
           {"Per student", page::kAssignmentPerStudent},
           {"Unbalanced", page::kAssignmentDifferences}}},
         single("Elective groups", page::kElectiveGroups)},
        // 12 reports of students and electives
        {{"Students",
          {{"Of units", page::kReportStudentsOfUnit},
           {"Of groups", page::kReportStudentsOfGroup},
           {"Counts", page::kReportStudentCount}}},
         {"Forms",
          {{"Selection", page::kReportSelectionForms},
           {"Assignments", page::kReportAssignments},
           {"Unassigned", page::kReportUnassignedForms}}},
         single("Selection summary", page::kReportSelectionSummary)},
    };
}

// Start page by group number, kept apart from the tab table, so reordering tabs there changes
// nothing here. The array's size is fixed by kGroupCount: if that grows and no entry is added, the
// code still compiles and the new group starts on page 0, which is kSchool.
constexpr std::array<int, kGroupCount> kFirstPages = {page::kSchool,
                                                      page::kPeriods,
                                                      page::kBuildings,
                                                      page::kArrangementSelection,
                                                      page::kTimetableSelection,
                                                      page::kSchedule,
                                                      page::kReportBuildings,
                                                      page::kReportArrangementSelection,
                                                      page::kPrintTimetableSelection,
                                                      page::kReportReplacementsForTeachers,
                                                      page::kRealizationTimetables,
                                                      page::kStudentRegister,
                                                      page::kReportStudentsOfUnit};

// Names of the pages that no tab leads to.
QString untabbedTitle(int pageId) {
    // This page has a row in the page map but no tab, so the search in PageTitle can never find
    // it.
    if (pageId == page::kArrangementUnits) return "Units of the arrangement";
    // Every other id that the tabs do not list ends here, including negative ones and ids that
    // belong to no window, so PageTitle never returns an empty text.
    return "Report";
}

// Everything in the page map that changes at run time. It lasts as long as the program, which is
// how a group finds its tab again after another group was shown.
struct NavigationState {
    // Indexed by menu group. Value initialisation alone would leave page 0 in each entry, so
    // state() fills in the start pages before first use.
    std::array<RememberedTab, kGroupCount> remembered{};
    // Indexed by page id, with an element also for the ids that no window serves. The braces
    // matter: without them the flags would start with indeterminate values.
    std::array<bool, kPageIdCount> loaded{};
    RememberedTab scratch{};
};

// The one access point to the state. The local static is built on the first call, so code that
// runs during static initialisation elsewhere also finds the start pages filled in.
NavigationState& state() {
    static NavigationState s = [] {
        NavigationState init;
        // Same values as ResetTabGroups writes. It cannot be called here, because it goes through
        // state() and would re-enter the initialisation of this static.
        for (int g = 0; g < kGroupCount; ++g) init.remembered[g] = {0, kFirstPages[g]};
        return init;
    }();
    return s;
}

}  // namespace

// Both ends of a range are inclusive, so a single page is written with from equal to to, and a row
// without ranges serves nothing.
bool PageRow::serves(int pageId) const {
    return std::any_of(ranges.begin(), ranges.end(), [pageId](const PageRange& range) {
        return pageId >= range.from && pageId <= range.to;
    });
}

// The flag and the bounds must hold for the same range. In the report window's first row page 70
// lies in a marked range and gives true, while page 69 is served by the same row but gives false.
bool PageRow::needsArrangement(int pageId) const {
    return std::any_of(ranges.begin(), ranges.end(), [pageId](const PageRange& range) {
        return range.needsArrangement && pageId >= range.from && pageId <= range.to;
    });
}

// Built once and never changed afterwards, so references and pointers into the rows stay valid
// while the program runs. PageRowOf relies on this.
const std::vector<PageRow>& PageRows() {
    static const std::vector<PageRow> rows = buildRows();
    return rows;
}

// Linear search in table order. The index is a position in PageRows(), not a page id or a group:
// page 10 lies in the range 9 to 10 of the fifth row and gives 4.
int PageRowIndex(int pageId) {
    const auto& rows = PageRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].serves(pageId)) return static_cast<int>(i);
    // Reached for ids in the gaps between the ranges, such as 23 or 50, and for ids outside the
    // map altogether.
    return -1;
}

// The caller must check for null, which stands for the -1 of PageRowIndex. The row belongs to the
// static table and must not be deleted.
const PageRow* PageRowOf(int pageId) {
    int index = PageRowIndex(pageId);
    return index < 0 ? nullptr : &PageRows()[index];
}

// Both results are static because a reference is returned; a local empty vector would be gone
// before the caller could iterate over it.
const std::vector<MainTabDef>& GroupTabs(int group) {
    static const std::vector<std::vector<MainTabDef>> tabs = buildTabs();
    static const std::vector<MainTabDef> none;
    if (group < 0 || group >= kGroupCount) return none;
    return tabs[group];
}

// Gives -1 for an unknown group, an id that PageRowOf in turn answers with null.
int FirstPageOfGroup(int group) {
    if (group < 0 || group >= kGroupCount) return -1;
    return kFirstPages[group];
}

// Searches the tabs of all groups in order and takes the first entry with this id. Page 10 gives
// "Rooms - Room groups", and page 0, alone under its main tab, gives just "School".
QString PageTitle(int pageId) {
    for (int g = 0; g < kGroupCount; ++g) {
        for (const MainTabDef& main : GroupTabs(g)) {
            for (const SubTabDef& sub : main.subs) {
                if (sub.pageId != pageId) continue;
                // With a single entry the main caption is enough; joining both would turn "School"
                // into "School - School".
                if (main.subs.size() == 1) return main.caption;
                return main.caption + " - " + sub.caption;
            }
        }
    }
    // No tab leads to the page, so its name has to come from outside the tab table.
    return untabbedTitle(pageId);
}

// No value and a text are different answers: without a value the caller leaves the header line
// alone, whereas any text, even an empty one, is meant to replace it.
std::optional<QString> HeaderTextFor(HeaderRule rule, const QString& groupTitle,
                                     const HeaderContext& context) {
    switch (rule) {
        case HeaderRule::GroupTitle:
            // The group title already stands in the header from the group display, so nothing is
            // to be written.
            return std::nullopt;
        case HeaderRule::GroupTitleAgain:
            // Written again because a page with another rule may have replaced the title in the
            // meantime, as when the planner goes from an arrangement page back to the selection.
            return groupTitle;
        case HeaderRule::Arrangement:
            return "Arrangement:  " + context.arrangementName;
        case HeaderRule::Timetable:
            // Arrangement A, timetable B and turn C give "Time table:  A - B - C". The separators
            // are fixed, so an empty name still leaves its dash in the line.
            return "Time table:  " + context.arrangementName + " - " + context.timetableName +
                   " - " + context.turnLabel;
    }
    // The switch has no default, which lets a compiler warn when a new rule is left out; a value
    // outside the enumeration leaves the header as it is.
    return std::nullopt;
}

// Works on a copy, since QString::remove changes the string it is called on. "&Rooms" becomes
// "Rooms".
QString StripAccelerators(const QString& text) {
    QString stripped = text;
    return stripped.remove('&');
}

// The reference leads straight into the shared state, so assigning through it is how a tab is
// remembered; no separate setter exists. Groups 0 to 12 are accepted.
RememberedTab& RememberedTabs(int group) {
    if (group < 0 || group >= kGroupCount) {
        // Cleared on every such call, so what a caller wrote for an unknown group does not show up
        // for the next one. All unknown groups share this entry, and a reference kept from an
        // earlier call sees the clearing too.
        state().scratch = {};
        return state().scratch;
    }
    return state().remembered[group];
}

// Overwrites the entries in place, so references from RememberedTabs stay valid and show the start
// pages. The loaded flags are left alone; ClearTabLoaded resets those.
void ResetTabGroups() {
    for (int g = 0; g < kGroupCount; ++g) state().remembered[g] = {0, kFirstPages[g]};
}

// Test and set in one call: with mark, the first call for a page returns false and later ones true
// until ClearTabLoaded, so a caller can do its loading exactly when the answer is false. Without
// mark it only asks.
bool TabLoaded(int pageId, bool mark) {
    // An id out of range is never recorded, so it reads as not loaded every time, even after a
    // call with mark.
    if (pageId < 0 || pageId >= kPageIdCount) return false;
    // Read before the flag is set; the other way round a marking call would always return true and
    // the first load could not be told from a repeat.
    bool was = state().loaded[pageId];
    if (mark) state().loaded[pageId] = true;
    return was;
}

// Makes every page count as not loaded again, while the remembered tabs keep their place.
void ClearTabLoaded() {
    state().loaded.fill(false);
}

}  // namespace dd::core
