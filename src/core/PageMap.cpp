#include "core/PageMap.h"

#include <array>

namespace dd::core {
namespace {

using R = HeaderRule;

std::vector<PageRow> buildRows() {
    const R gt = R::GroupTitle, again = R::GroupTitleAgain, arr = R::Arrangement, tt = R::Timetable;
    return {
        {"FInfrastruktura", {{0, 3}}, gt, true},
        {"FNastavitve", {{4, 6}}, gt, true},
        {"FStavbe", {{7, 7}}, gt, true},
        {"FPredmeti", {{8, 8}}, arr, true},
        {"FProstori", {{9, 10}}, gt, true},
        {"FPredmeti", {{11, 13}}, gt, true},
        {"FOddelki", {{14, 15}}, gt, true},
        {"FOddelki", {{16, 16}}, arr, true},
        {"FUcenci", {{17, 17}}, gt, true},
        {"FUcitelji", {{18, 20}}, gt, true},
        {"FPredmetniki", {{21, 22}}, arr, true},
        {"FPrepovedi", {{24, 26}}, gt, true},
        {"FRazporedIzbira", {{27, 27}}, again, true},
        {"FRazrednikiIzmene", {{28, 28}}, arr, true},
        {"FPredmetnikiOddelki", {{29, 30}}, arr, true},
        {"FRazporedi", {{31, 32}}, arr, true},
        {"FUcenci", {{33, 34}}, arr, true},
        {"FIzbirni", {{35, 43}}, arr, true},
        {"FUrnikIzbira", {{44, 44}}, again, true},
        {"FUrnikPrveUre", {{45, 45}}, tt, true},
        {"FUrnikAvtomatsko", {{46, 46}}, tt, true},
        {"FUrnikRocno", {{47, 49}}, tt, false},
        {"FKoledar", {{51, 53}}, gt, false},
        {"FOdsotnosti", {{54, 56}}, gt, true},
        {"FSestavljanjeSuplenc", {{63, 63}}, gt, true},
        {"FIzpisOsnovnihNastavitve", {{64, 74}, {81, 83}}, gt, true},
        {"FIzpisUrnikovNastavitve", {{75, 77}, {95, 102}}, gt, true},
        {"FRazporedIzbira", {{78, 78}}, gt, true},
        {"FIzpisOsnovnihNastavitve", {{79, 79}, {84, 93}}, gt, true},
        {"FUrnikIzbira", {{94, 94}}, gt, true},
        {"FIzpisOsnovnihNastavitve", {{103, 116}}, gt, true},
    };
}

MainTabDef single(const QString& caption, int pageId) {
    return {caption, {{caption, pageId}}};
}

std::vector<std::vector<MainTabDef>> buildTabs() {
    return {
        // 0 infrastructure (option database)
        {single("School", 0), single("Buildings", 1), single("Rooms", 2), single("Room groups", 3)},
        // 1 preferences of the current project
        {single("General settings", 5), single("Periods", 4), single("Starting periods", 6)},
        // 2 elementary data
        {single("Buildings", 7),
         {"Rooms", {{"Rooms", 9}, {"Room groups", 10}, {"Reservations", 24}}},
         {"Subjects", {{"Subjects", 11}, {"Required rooms", 12}, {"Teachers", 13}}},
         {"Units", {{"Units", 14}, {"Unit rooms", 15}, {"Reservations", 25}}},
         {"Teachers",
          {{"Teachers", 18}, {"Preferred rooms", 19}, {"Teaches", 20}, {"Reservations", 26}}}},
        // 3 arrangements
        {single("Selection", 27),
         {"Units", {{"Mentors and shifts", 28}}},
         {"Programs",
          {{"Programs", 21},
           {"Subjects in programs", 22},
           {"Units in programs", 29},
           {"Groups", 8}}},
         {"Arrangement", {{"Units", 32}, {"Teachers", 31}}}},
        // 4 timetables
        {single("Selection", 44),
         single("Starting periods", 45),
         single("Automatic", 46),
         {"Interactive", {{"All timetables", 47}, {"Unscheduled", 48}, {"Gaps", 49}}}},
        // 5 management
        {{"Calendar", {{"Schedule", 51}, {"Holidays", 52}, {"Day change", 53}}},
         {"Absences", {{"Teachers", 54}, {"Units", 56}, {"Rooms", 55}}},
         single("Replacements", 63)},
        // 6 reports of elementary data
        {single("Buildings", 64),
         {"Rooms", {{"Rooms", 65}, {"Room groups", 66}, {"Reservations", 75}}},
         {"Subjects", {{"Subjects", 67}, {"Subjects and rooms", 68}}},
         {"Units", {{"Units", 69}, {"Reservations", 76}}},
         {"Teachers",
          {{"Teachers", 71},
           {"Teachers and rooms", 72},
           {"Teachers and subjects", 73},
           {"Reservations", 77}}}},
        // 7 reports of arrangements
        {single("Selection", 78),
         {"Units", {{"Mentors and shifts", 84}, {"Subjects in units", 79}}},
         {"Programs", {{"Subjects in programs", 82}, {"By program", 83}, {"Groups", 81}}},
         {"Arrangement", {{"Units' arrangements", 85}, {"Teachers' arrangements", 86}}}},
        // 8 timetable printouts
        {single("Selection", 94),
         {"Individual", {{"Units", 95}, {"Teachers", 96}, {"Rooms", 99}}},
         {"Tabular", {{"Units", 100}, {"Teachers", 101}, {"Rooms", 102}}}},
        // 9 reports of management
        {{"Replacements", {{"Teachers", 108}, {"Units", 109}, {"Freed teachers", 110}}},
         {"Absences", {{"Teachers", 105}, {"Units", 106}, {"Rooms", 107}}},
         {"Calendar", {{"Schedule", 103}, {"Holidays", 104}}}},
        // 10 realization
        {{"Realization", {{"Time tables", 111}, {"Teachers", 112}, {"Units", 113}}},
         {"Absences", {{"Teachers", 114}, {"Units", 115}, {"Rooms", 116}}}},
    };
}

constexpr std::array<int, kGroupCount> kFirstPages = {0, 4, 7, 27, 44, 51, 64, 78, 94, 108, 111};

// Names of the pages that no tab leads to.
QString untabbedTitle(int pageId) {
    if (pageId == 16) return "Units of the arrangement";
    if (pageId == 17) return "Student register";
    if (pageId == 30) return "Programs in units";
    if (pageId == 33) return "Students in units";
    if (pageId == 34) return "Students of subjects";
    if (pageId >= 35 && pageId <= 43) return "Electives";
    if (pageId == 97 || pageId == 98) return "Timetable printout";
    return "Report";
}

struct NavigationState {
    std::array<RememberedTab, kGroupCount> remembered{};
    std::array<bool, kPageIdCount> loaded{};
    RememberedTab scratch{};
};

NavigationState& state() {
    static NavigationState s = [] {
        NavigationState init;
        for (int g = 0; g < kGroupCount; ++g) init.remembered[g] = {0, kFirstPages[g]};
        return init;
    }();
    return s;
}

}  // namespace

bool PageRow::serves(int pageId) const {
    for (const auto& [from, to] : ranges)
        if (pageId >= from && pageId <= to) return true;
    return false;
}

const std::vector<PageRow>& PageRows() {
    static const std::vector<PageRow> rows = buildRows();
    return rows;
}

int PageRowIndex(int pageId) {
    const auto& rows = PageRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].serves(pageId)) return static_cast<int>(i);
    return -1;
}

const PageRow* PageRowOf(int pageId) {
    int index = PageRowIndex(pageId);
    return index < 0 ? nullptr : &PageRows()[index];
}

const std::vector<MainTabDef>& GroupTabs(int group) {
    static const std::vector<std::vector<MainTabDef>> tabs = buildTabs();
    static const std::vector<MainTabDef> none;
    if (group < 0 || group >= kGroupCount) return none;
    return tabs[group];
}

int FirstPageOfGroup(int group) {
    if (group < 0 || group >= kGroupCount) return -1;
    return kFirstPages[group];
}

QString PageTitle(int pageId) {
    for (int g = 0; g < kGroupCount; ++g) {
        for (const MainTabDef& main : GroupTabs(g)) {
            for (const SubTabDef& sub : main.subs) {
                if (sub.pageId != pageId) continue;
                if (main.subs.size() == 1) return main.caption;
                return main.caption + " - " + sub.caption;
            }
        }
    }
    return untabbedTitle(pageId);
}

std::optional<QString> HeaderTextFor(HeaderRule rule, const QString& groupTitle,
                                     const HeaderContext& context) {
    switch (rule) {
        case HeaderRule::GroupTitle:
            return std::nullopt;
        case HeaderRule::GroupTitleAgain:
            return groupTitle;
        case HeaderRule::Arrangement:
            return "Arrangement:  " + context.arrangementName;
        case HeaderRule::Timetable:
            return "Time table:  " + context.arrangementName + " - " + context.timetableName +
                   " - " + context.turnLabel;
    }
    return std::nullopt;
}

QString StripAccelerators(const QString& text) {
    QString stripped = text;
    return stripped.remove('&');
}

RememberedTab& RememberedTabs(int group) {
    if (group < 0 || group >= kGroupCount) {
        state().scratch = {};
        return state().scratch;
    }
    return state().remembered[group];
}

void ResetTabGroups() {
    for (int g = 0; g < kGroupCount; ++g) state().remembered[g] = {0, kFirstPages[g]};
}

bool TabLoaded(int pageId, bool mark) {
    if (pageId < 0 || pageId >= kPageIdCount) return false;
    bool was = state().loaded[pageId];
    if (mark) state().loaded[pageId] = true;
    return was;
}

void ClearTabLoaded() {
    state().loaded.fill(false);
}

}  // namespace dd::core
