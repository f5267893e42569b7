#pragma once
// The candidate teachers of an affected lesson and what the planner sees of the one in focus.
//
// RankCandidates is one merge pass over the day lists (PlannerDay.h), every one sorted by
// teacher id: for each teacher of TeacherList in ascending id who is not absent at period p,
// each list is read forward past smaller ids and up to the first greater id, and every row of
// the teacher that meets its condition adds its points (a teacher with three arrangement rows
// for the unit gains 18 three times):
//   held lesson at p - 1 +10, at p -100 (ZASEDEN), at p + 1 +5; planned lesson at p +16
//   (SPROSCEN); teaches the subject +5; already substitutes another lesson at p -200; a
//   reservation at p -30; teaches the unit +18.
// The result is sorted by points descending, then label ascending (the whole label, in the
// system's order of letters, case ignored).
//
// The candidate in focus: its day (held lessons, own absences, own substitutions), its
// subjects, and the legend of the criteria. The window paints them; nothing here paints.

#include <QString>
#include <array>
#include <vector>

#include "substitutions/PlannerDay.h"

namespace dd::db {
class Connection;
}

namespace dd::substitutions {

struct CandidateRow {
    int CandidateId = -1;
    QString label;
    bool previousPeriod = false;  // PREJSNJA_URA
    int nextPeriod = 0;           // NASLEDNJA_URA
    int TeachesUnit = 0;          // UCI_ODDELEK
    int TeachesSubject = 0;       // UCI_PREDMET
    int Reserved = 0;             // PREPOVED
    int Released = 0;             // SPROSCEN
    int Occupied = 0;             // ZASEDEN
    int Substituting = 0;         // SUPLIRA
    int Tocke = 0;                // the points
};

// SearchCandidates' ranking for the lesson at period p of the unit.
std::vector<CandidateRow> RankCandidates(const TeacherLists& teachers, const DayLists& day,
                                         int p, const SlotLesson& lesson, int unitId);

// The row of the candidates grid to select: 0 for "free", k for candidate k - 1. The stored
// substitute when listed, else the best candidate; "free" when none is listed, and with a
// single candidate unless that one is the stored substitute.
int SelectedCandidateRow(const std::vector<CandidateRow>& candidates, const SlotLesson& lesson);

// ShowCandidateLegend: the fourth line's caption and the colours of the four lines.
enum class LegendColour { Plain, SoftGreen, Red };
struct Legend {
    std::array<LegendColour, 4> colours{};
    QString lastCaption;  // "Replacing", "Occupied" or "Released"
};
Legend CandidateLegend(const CandidateRow& candidate);

// ShowCandidateDay: what a period of the candidate's day shows.
struct CandidatePeriod {
    QString text;                  // the subject of a held lesson or of a substitution
    bool otherBuilding = false;    // pink marker
    bool absent = false;           // light green text cell
    bool substituting = false;     // yellow text cell
    bool selectedSubstitution = false;  // yellow marker: a substitution at the selected period
};
using CandidateDay = std::array<CandidatePeriod, kPeriodCount>;
CandidateDay ReadCandidateDay(db::Connection& conn, const DayContext& day, int teacherId,
                              int selectedPeriod, int lessonBuilding);

// The building of a room (ID_STAVBE), -1 when the room or its building is unknown.
int BuildingOf(db::Connection& conn, int roomId);

// ShowCandidateSubjects: the subjects the candidate teaches, in label order, and the row to
// select (0 for "engag.", k for subject k - 1).
struct SubjectChoice {
    std::vector<std::pair<int, QString>> subjects;  // PREDMETI.ID, OZNAKA
    int selectedRow = 0;
    bool engagedMarked = false;  // "engag." yellow: no stored subject
    int storedRow = -1;          // yellow marker
};
SubjectChoice ReadCandidateSubjects(db::Connection& conn, int teacherId, const SlotLesson& lesson);

// The free rooms of period p for the lesson, in label order, and the row to select (0 for
// "no room", k for room k - 1) with the marks.
struct RoomRow {
    int id = 0;
    QString label;
    bool otherBuilding = false;
};
struct RoomChoice {
    std::vector<RoomRow> rooms;
    int selectedRow = 0;
    int ownRow = -1;     // grey
    int storedRow = -1;  // yellow
    bool noRoomMarked = false;
};
RoomChoice ReadFreeRooms(db::Connection& conn, const DayContext& day, int p,
                         const SlotLesson& lesson);

}  // namespace dd::substitutions
