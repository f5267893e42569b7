/*
 * Keeps the planner page's selections consistent by recomputing whatever depends on a changed one.
 * Control runs from ResolveDay through RefreshAffectedUnits and SelectUnit to searchCandidates and
 * showCandidateDetails, and each step reads members that the one before has set. Moves and choices
 * enter this chain part-way and refresh only what comes after them. Store gathers the current
 * selection, writes it and, unless the lesson is gone, runs the chain again from the units.
 */
#include "substitutions/SubstitutionPlanner.h"

#include <algorithm>

namespace dd::substitutions {

// Chooses no day: until ResolveDay and RefreshAffectedUnits have run, the timetable id is -1 and
// no unit, period or lesson is selected.
SubstitutionPlanner::SubstitutionPlanner(db::Connection& conn)
    : conn_(conn), statements_(conn), teachers_(ReadTeacherLists(conn)) {}

SubstitutionPlanner::~SubstitutionPlanner() = default;

// Passing day_ as the previous context carries the turn along: opening a holiday after a date with
// turn 2 keeps turn 2. Previous means the date resolved last, not the day before. Units and slots
// still belong to the old date until RefreshAffectedUnits is called.
void SubstitutionPlanner::ResolveDay(const QDate& date) {
    day_ = substitutions::ResolveDay(conn_, date, day_);
}

int SubstitutionPlanner::SelectedUnitId() const {
    if (unitRow_ < 0 || unitRow_ >= int(units_.size())) return -1;
    return units_[std::size_t(unitRow_)].id;
}

void SubstitutionPlanner::RefreshAffectedUnits(int unitRow, int period, int lesson) {
    units_ = ReadAffectedUnits(conn_, day_);
    if (units_.empty()) {
        unitRow_ = -1;
        slots_ = PeriodSlots{};
        period_ = -1;
        lesson_ = -1;
        candidates_.clear();
        return;
    }
    // The day lists keep the previous date's rows while no unit is affected: nothing reads them.
    lists_ = statements_.run(day_);
    // Runs after the day lists are filled, because SelectUnit can end in searchCandidates, which
    // ranks from them. The clamp keeps a remembered row usable when the list has shrunk: row 4
    // with three units left becomes row 2.
    SelectUnit(std::clamp(unitRow, 0, int(units_.size()) - 1), period, lesson);
}

// Takes the requested period and lesson only if they are affected, otherwise the first affected
// ones: asking for period 3 when only 5 is affected selects 5. With no affected period both stay
// at -1 and no search is made.
void SubstitutionPlanner::SelectUnit(int unitRow, int period, int lesson) {
    unitRow_ = unitRow;
    slots_ = ReadPeriodSlots(conn_, day_, SelectedUnitId());
    period_ = period >= 0 && period < kPeriodCount && slots_[std::size_t(period)].Affected
                  ? period
                  : FirstAffectedPeriod(slots_);
    lesson_ = -1;
    if (period_ < 0) return;
    const PeriodSlot& slot = slots_[std::size_t(period_)];
    lesson_ = lesson >= 0 && lesson < slot.LessonCount() &&
                      slot.Lessons[std::size_t(lesson)].affected()
                  ? lesson
                  : FirstAffectedLesson(slot);
    searchCandidates();
}

// The lesson starts again at the first affected one, since an index into the old period's lessons
// means nothing in the new one.
bool SubstitutionPlanner::MoveToPeriod(int wanted) {
    const int landed = AffectedPeriodFor(slots_, wanted, period_);
    if (landed == period_ || landed < 0) return false;
    period_ = landed;
    lesson_ = FirstAffectedLesson(slots_[std::size_t(period_)]);
    searchCandidates();
    return true;
}

bool SubstitutionPlanner::MoveToLesson(int wanted) {
    if (period_ < 0) return false;
    const int landed = AffectedLessonFor(slots_[std::size_t(period_)], wanted, lesson_);
    if (landed == lesson_ || landed < 0) return false;
    lesson_ = landed;
    searchCandidates();
    return true;
}

// Points into slots_, so the pointer must not be used after SelectUnit or RefreshAffectedUnits has
// replaced the slots.
const SlotLesson* SubstitutionPlanner::Lesson() const {
    if (period_ < 0 || lesson_ < 0) return nullptr;
    const PeriodSlot& slot = slots_[std::size_t(period_)];
    if (lesson_ >= slot.LessonCount()) return nullptr;
    return &slot.Lessons[std::size_t(lesson_)];
}

// candidates_ is refilled only for an absent teacher, so this tells whether the list belongs to
// the chosen lesson.
bool SubstitutionPlanner::TeacherPartShown() const {
    const SlotLesson* lesson = Lesson();
    return lesson && lesson->TeacherAbsent;
}

void SubstitutionPlanner::searchCandidates() {
    const SlotLesson* lesson = Lesson();
    if (!lesson) return;
    // Set before the candidates, because showCandidateDetails passes the building on to
    // ReadCandidateDay.
    lessonBuilding_ = BuildingOf(conn_, lesson->RoomId);
    if (lesson->TeacherAbsent) {
        candidates_ = RankCandidates(teachers_, lists_, period_, *lesson, SelectedUnitId());
        candidateRow_ = SelectedCandidateRow(candidates_, *lesson);
        showCandidateDetails();
    }
    rooms_ = ReadFreeRooms(conn_, day_, period_, *lesson);
    roomRow_ = rooms_.selectedRow;
}

void SubstitutionPlanner::ChooseCandidate(int row) {
    // The upper bound is the size itself, as row 0 is the free row: three candidates allow rows 0
    // to 3.
    candidateRow_ = std::clamp(row, 0, int(candidates_.size()));
    showCandidateDetails();
}

int SubstitutionPlanner::SelectedTeacherId() const {
    if (candidateRow_ <= 0 || candidateRow_ > int(candidates_.size())) return -1;
    return candidates_[std::size_t(candidateRow_ - 1)].CandidateId;
}

void SubstitutionPlanner::showCandidateDetails() {
    const int teacher = SelectedTeacherId();
    const SlotLesson* lesson = Lesson();
    if (teacher < 0 || !lesson) {
        subjects_ = SubjectChoice{};
        subjectRow_ = 0;
        candidateDay_ = CandidateDay{};
        return;
    }
    candidateDay_ = ReadCandidateDay(conn_, day_, teacher, period_, lessonBuilding_);
    subjects_ = ReadCandidateSubjects(conn_, teacher, *lesson);
    subjectRow_ = subjects_.selectedRow;
}

Legend SubstitutionPlanner::CandidateLegendShown() const {
    if (candidateRow_ <= 0 || candidateRow_ > int(candidates_.size())) return {};
    return CandidateLegend(candidates_[std::size_t(candidateRow_ - 1)]);
}

ChoiceLabels SubstitutionPlanner::choiceLabels() const {
    ChoiceLabels labels;
    if (unitRow_ >= 0 && unitRow_ < int(units_.size()))
        labels.unit = units_[std::size_t(unitRow_)].label;
    // A teacher id of 0 or more implies a candidate row from 1 to the size, so the index below is
    // valid.
    if (SelectedTeacherId() >= 0) labels.teacher = candidates_[std::size_t(candidateRow_ - 1)].label;
    if (subjectRow_ > 0 && subjectRow_ <= int(subjects_.subjects.size()))
        labels.subject = subjects_.subjects[std::size_t(subjectRow_ - 1)].second;
    if (roomRow_ > 0 && roomRow_ <= int(rooms_.rooms.size()))
        labels.room = rooms_.rooms[std::size_t(roomRow_ - 1)].label;
    return labels;
}

StoreResult SubstitutionPlanner::Store() {
    storedText_.clear();
    const SlotLesson* lesson = Lesson();
    if (!lesson) return {};
    SubstitutionChoice c;
    c.date = day_.date;
    c.dayNumber = day_.DayNumber;
    c.period = period_;
    // Copied by value, since the refresh at the end replaces the slots that lesson points into.
    c.lesson = *lesson;
    c.teacherGridShown = lesson->TeacherAbsent;
    c.teacherId = SelectedTeacherId();
    if (c.teacherId >= 0) {
        const CandidateRow& candidate = candidates_[std::size_t(candidateRow_ - 1)];
        c.occupied = candidate.Occupied != 0;
        c.released = candidate.Released != 0;
        if (subjectRow_ > 0 && subjectRow_ <= int(subjects_.subjects.size()))
            c.subjectId = subjects_.subjects[std::size_t(subjectRow_ - 1)].first;
    }
    c.roomGridShown = true;
    if (roomRow_ > 0 && roomRow_ <= int(rooms_.rooms.size()))
        c.roomId = rooms_.rooms[std::size_t(roomRow_ - 1)].id;
    // Taken before the refresh, which replaces the lists the labels come from.
    const ChoiceLabels labels = choiceLabels();
    const int unitRow = unitRow_;
    const int period = period_;
    const int lessonIndex = lesson_;
    // If this throws, the status text stays empty as cleared above and the selection is unchanged.
    const StoreResult result = StoreSubstitution(conn_, c);
    storedText_ = StoredText(result, c, labels);
    if (result.change != StoreChange::LessonGone)
        RefreshAffectedUnits(unitRow, period, lessonIndex);
    return result;
}

}  // namespace dd::substitutions
