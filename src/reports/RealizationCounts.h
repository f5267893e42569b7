#pragma once
// The counts of the realization reports: for chosen teachers (page 112) and chosen units
// (page 113, three degrees of detail) over a period, how much the timetables in force planned
// (from the day-count list of SchoolDays.h), how much fell away and why, and how much was
// covered by stored substitutions.
//
// Teachers (TeacherRealization), one row each in the order of their full names, each named
// as the lists show people (a namesake's name with the label beside it):
//   A  distinct periods of the teacher's lessons inside each of the teacher's absences where
//      a unit of the lesson was present and its room free;
//   F  distinct periods, on each date with a unit or room absence, of the teacher's lessons
//      whose unit group was away as a whole or whose room was absent;
//   R, S  distinct (date, period) pairs at which the teacher substitutes, not occupied and
//      occupied otherwise (a missing flag counts as not occupied);
//   P  the planned lessons (days × lessons per timetable, turn and weekday) less A and F.
// Units (UnitRealization), in label order:
//   Detailed ("Separate subject in groups"): one entry per subject-group member of the unit
//     and arrangement, general groups before the planner's "$" groups; T planned lessons, A
//     lessons inside an absence of the unit, F lessons of a present unit whose planned
//     teacher or room was absent (once however both), S those of F with a substitution (the
//     first stored counts), R the substitutions credited: a real group's lesson when the
//     substitute taught its subject, a plain subject's to whichever subject of the unit was
//     taught in its place. An entry counts only on the first of equal members.
//   LessDetailed: one entry per subject, everything by the lesson's subject.
//   Plain: periods instead of lessons, one row per chosen unit even with nothing counted,
//     R the distinct (date, period) pairs with a substitution of any unit group of the unit,
//     no S.
//   P = T − A − F + R in every variant; rows of the detailed variants only for entries with
//   a count.
//
// A date resolves by the calendar's rule: a holiday, a date outside every validity or one
// without a turn has no timetable and contributes nothing. A unit group without member units
// is never away as a whole; a Null id or period matches nothing. A run reads the rows it
// counts once, in a few passes: the lessons with their arrangement rows, the memberships of
// unit groups, and the absences and substitutions of the period; the counts are taken from
// them in memory, by timetable, turn and weekday, date and object. Only a unit's entries and
// label are read per unit. Every id and date is bound. progress is told i of n once per
// object. Nothing is caught: a failing query travels to the caller.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "calendar/DayResolution.h"
#include "reports/SchoolDays.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

using RealizationProgress = std::function<void(int done, int total)>;

// What the counts share: the period, the turn list and the day-count list of the period.
struct RealizationScope {
    QDate from;
    QDate to;
    calendar::TurnList turns;
    DayCountList dayCounts;
};

struct TeacherRealizationRow {
    int teacherId = 0;
    QString name;
    int P = 0, A = 0, F = 0, R = 0, S = 0;
};

class TeacherRealization {
  public:
    TeacherRealization(db::Connection& conn, RealizationScope scope);
    // chosenIds as the object list gives them (position 0 empty).
    std::vector<TeacherRealizationRow> count(const QStringList& chosenIds,
                                             const RealizationProgress& progress = {});

  private:
    db::Connection& conn_;
    RealizationScope scope_;
};

// One line of a unit in the detailed variants.
struct RealizationEntry {
    int memberId = 0;   // RAZPORED.ID_PREDMETI_V_SKUPINI (most detailed)
    int subjectId = 0;
    int groupId = 0;    // SKUPINE_PREDMETOV.ID (most detailed)
    QString subject;
    QString group;
    QString arrangement;
    int T = 0, A = 0, F = 0, R = 0, S = 0;
    // A subject inside a real group of subjects (its group is not the subject's own).
    bool inRealGroup() const { return groupId != subjectId; }
    bool counted() const { return T > 0 || A > 0 || F > 0 || R > 0 || S != 0; }
    int P() const { return T - A - F + R; }
};

struct UnitRealizationRows {
    int unitId = 0;
    QString unit;
    std::vector<RealizationEntry> entries;  // the detailed variants: the printed ones
    RealizationEntry total;                 // the plain variant (no S)
    bool found = true;                      // plain: false for a unit that is gone
};

enum class UnitDetail { Plain, LessDetailed, MostDetailed };

class UnitRealization {
  public:
    UnitRealization(db::Connection& conn, RealizationScope scope);
    // Detailed variants list only units with printed entries; the plain one every unit.
    std::vector<UnitRealizationRows> count(UnitDetail detail, const QStringList& chosenIds,
                                           const RealizationProgress& progress = {});

  private:
    db::Connection& conn_;
    RealizationScope scope_;
};

}  // namespace dd::reports
