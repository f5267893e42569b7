#pragma once
// The substitution planner below its window: the day of the working date, the day lists that
// the candidate search merges, the affected units and the selected unit's lessons by period.
//
//   DayStatements  the six statements of the day (DaySubstitutionsCmd ... TeacherUnitsCmd),
//                  prepared once for the window's life and re-run with the day's values by
//                  RefreshDayRecordsets. Every list they fill is sorted by teacher id, so the
//                  ranking reads each of them once, in one pass over TeacherList.
//   TeacherList, TeacherSubjects  read once per load (the window's life).
//   ReadAffectedUnits  the units that lose a lesson on the date because its planned teacher
//                  or its room is absent at its period while the unit itself is present; one
//                  entry a unit, in label order, with whether every such lesson has a stored
//                  substitution.
//   ReadPeriodSlots  the unit's lessons of the date by period (PeriodSlots). A period keeps
//                  every lesson the unit has then, also of two subject groups reached through
//                  two unit groups, so each affected lesson can be chosen; a lesson that meets
//                  two absence intervals of its teacher or room is kept once.
//
// Nothing here catches: a failing query travels to the window, which reports it.

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "substitutions/AbsenceRegister.h"
#include "substitutions/DayContext.h"

namespace dd::db {
class Connection;
class Reader;
}  // namespace dd::db

namespace dd::substitutions {

// Rows of the day lists, each list sorted by teacher id.
struct TeacherPeriod {
    int teacherId = 0;
    int period = 0;  // URA
};
struct TeacherInterval {
    int teacherId = 0;
    int od = 0;  // OD_URE
    int to = 0;  // DO_URE
};
struct TeacherSubstitution {
    int teacherId = 0;
    int period = 0;
    int id = 0;  // SUPLENCE.ID
};
struct TeacherUnit {
    int teacherId = 0;
    int unitId = 0;
};
struct TeacherLabel {
    int id = 0;
    QString label;  // OZNAKA
};
struct TeacherSubject {
    int teacherId = 0;
    int subjectId = 0;
};

// The six day recordsets.
struct DayLists {
    std::vector<TeacherSubstitution> DaySubstitutions;
    std::vector<TeacherInterval> DayTeacherAbsences;
    std::vector<TeacherPeriod> EffectiveLessons;  // held on the date (QTerminiPU)
    std::vector<TeacherPeriod> PlannedLessons;    // every lesson of the day and turn
    std::vector<TeacherPeriod> DayReservations;   // of the calendar weekday
    std::vector<TeacherUnit> TeacherUnits;        // of the timetable's arrangement
};

// The teachers and their subjects, read once per window.
struct TeacherLists {
    std::vector<TeacherLabel> TeacherList;        // by id
    std::vector<TeacherSubject> TeacherSubjects;  // by teacher id
};
TeacherLists ReadTeacherLists(db::Connection& conn);

class DayStatements {
  public:
    explicit DayStatements(db::Connection& conn);
    ~DayStatements();
    DayStatements(const DayStatements&) = delete;
    DayStatements& operator=(const DayStatements&) = delete;

    // RefreshDayRecordsets: the six statements re-run for the day.
    DayLists run(const DayContext& day);

  private:
    std::unique_ptr<db::Reader> DaySubstitutionsCmd;
    std::unique_ptr<db::Reader> DayTeacherAbsencesCmd;
    std::unique_ptr<db::Reader> EffectiveLessonsCmd;
    std::unique_ptr<db::Reader> PlannedLessonsCmd;
    std::unique_ptr<db::Reader> DayReservationsCmd;
    std::unique_ptr<db::Reader> TeacherUnitsCmd;
};

// The state colour of a unit, a period or a lesson.
enum class Mark { None, Red, Green };

struct AffectedUnit {
    int id = 0;
    QString label;
    bool allSubstituted = false;
    Mark mark() const { return allSubstituted ? Mark::Green : Mark::Red; }
};
// RefreshAffectedUnits' query: the affected units of the day in label order.
std::vector<AffectedUnit> ReadAffectedUnits(db::Connection& conn, const DayContext& day);

struct SlotLesson {
    int SubjectId = 0;
    QString SubjectLabel;
    bool TeacherAbsent = false;
    bool RoomAbsent = false;
    int LessonId = 0;
    int SubstitutionId = 0;       // -1: affected without substitution; 0: not affected
    int SubstituteSubjectId = 0;  // -1: stored without subject
    int SubstituteTeacherId = 0;  // -1: stored without teacher
    int SubstituteRoomId = -1;
    int RoomId = -1;
    int TeacherId = -1;
    int UnitGroupId = -1;  // ID_SKUPINE_ODDELKOV of the lesson
    int GroupId = -1;      // its subject group

    bool affected() const { return TeacherAbsent || RoomAbsent; }
    bool substituted() const { return SubstitutionId > 0; }
    Mark mark() const;
};

struct PeriodSlot {
    int GroupId = -1;      // the subject group of the first lesson
    int UnitGroupId = -1;  // the unit group of the first lesson
    QString label;         // the subject groups' labels, joined
    std::vector<SlotLesson> Lessons;
    bool Affected = false;

    int LessonCount() const { return int(Lessons.size()); }
    Mark mark() const;
};
using PeriodSlots = std::array<PeriodSlot, kPeriodCount>;

// RefreshOddUre's query: the unit's lessons of the day by period.
PeriodSlots ReadPeriodSlots(db::Connection& conn, const DayContext& day, int unitId);
// The first affected period, or -1.
int FirstAffectedPeriod(const PeriodSlots& slots);
// Whether every affected lesson of the unit has a stored substitution.
bool AllSubstituted(const PeriodSlots& slots);

// The period that a move of the periods grid from period old to period wanted lands on: the
// wanted one when affected, else the next affected one in the direction of the move (down
// when wanted > old), else old.
int AffectedPeriodFor(const PeriodSlots& slots, int wanted, int old);
// The same over the parallel lessons of a slot (indices from 0).
int AffectedLessonFor(const PeriodSlot& slot, int wanted, int old);
// The first affected lesson of a slot, or -1.
int FirstAffectedLesson(const PeriodSlot& slot);

}  // namespace dd::substitutions
