#pragma once
// The state of the substitution planner page below its window, so that the candidate search
// and the tests read it without grids: the day of the working date, the prepared day
// statements and their lists, the teachers (read once), the affected units, the selected
// unit's PeriodSlots, and the selected unit, period, lesson, candidate, subject and room.
//
// Selections are indices: SelectedUnitRow into units(), SelectedPeriod 0..15 (-1 none),
// SelectedLesson into the period's Lessons; the candidate, subject and room rows follow the
// grids (row 0 "free", "engag.", "no room"; row k entry k - 1).
//
// The order of a refresh is that of the page: ResolveDay, RefreshAffectedUnits (the units;
// with any, the day lists and the chosen unit's slots), then the period and lesson choose the
// candidates and rooms (SearchCandidates). Storing re-reads everything with the same unit,
// period and lesson chosen. Nothing here catches: the window reports a failure.

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "substitutions/CandidateRanking.h"
#include "substitutions/PlannerDay.h"
#include "substitutions/SubstitutionStore.h"

namespace dd::db {
class Connection;
}

namespace dd::substitutions {

class SubstitutionPlanner {
  public:
    // What the window's load does: the six statements and the teacher lists.
    explicit SubstitutionPlanner(db::Connection& conn);
    ~SubstitutionPlanner();

    void ResolveDay(const QDate& date);
    const DayContext& day() const { return day_; }

    // The units of the date; with any, the day lists, the unit at unitRow (clamped) and its
    // period (-1: the first affected) and lesson (-1: the first affected one).
    void RefreshAffectedUnits(int unitRow = 0, int period = -1, int lesson = -1);
    const std::vector<AffectedUnit>& units() const { return units_; }
    int SelectedUnitRow() const { return unitRow_; }
    int SelectedUnitId() const;

    // RefreshOddUre: the unit's slots, a period and a lesson chosen.
    void SelectUnit(int unitRow, int period = -1, int lesson = -1);
    const PeriodSlots& Slots() const { return slots_; }
    int SelectedPeriod() const { return period_; }
    // A move of the periods grid: lands on an affected period (AffectedPeriodFor); true when
    // the period changed.
    bool MoveToPeriod(int wanted);
    int SelectedLesson() const { return lesson_; }
    bool MoveToLesson(int wanted);
    // The chosen lesson, or null without an affected period.
    const SlotLesson* Lesson() const;

    // SearchCandidates' results for the chosen lesson (empty when its teacher is present).
    bool TeacherPartShown() const;
    const std::vector<CandidateRow>& Candidates() const { return candidates_; }
    int CandidateRowChosen() const { return candidateRow_; }
    void ChooseCandidate(int row);
    int SelectedTeacherId() const;
    const SubjectChoice& Subjects() const { return subjects_; }
    int SubjectRowChosen() const { return subjectRow_; }
    void ChooseSubject(int row) { subjectRow_ = row; }
    const RoomChoice& Rooms() const { return rooms_; }
    int RoomRowChosen() const { return roomRow_; }
    void ChooseRoom(int row) { roomRow_ = row; }
    // The candidate's day and legend (valid while a candidate is chosen).
    const CandidateDay& CandidateDayShown() const { return candidateDay_; }
    Legend CandidateLegendShown() const;

    // StoreSubstitution of the current choice; afterwards the page is re-read with the same
    // unit, period and lesson (except when the lesson is gone).
    StoreResult Store();
    // What the status line says of the last Store (StoredText).
    const QString& StoredStatusText() const { return storedText_; }

    const DayLists& Lists() const { return lists_; }
    const TeacherLists& Teachers() const { return teachers_; }

  private:
    void searchCandidates();
    void showCandidateDetails();
    ChoiceLabels choiceLabels() const;

    db::Connection& conn_;
    DayStatements statements_;
    TeacherLists teachers_;
    DayContext day_;
    DayLists lists_;
    std::vector<AffectedUnit> units_;
    int unitRow_ = -1;
    PeriodSlots slots_;
    int period_ = -1;
    int lesson_ = -1;
    std::vector<CandidateRow> candidates_;
    int candidateRow_ = 0;
    SubjectChoice subjects_;
    int subjectRow_ = 0;
    RoomChoice rooms_;
    int roomRow_ = 0;
    CandidateDay candidateDay_;
    int lessonBuilding_ = -1;
    QString storedText_;
};

}  // namespace dd::substitutions
