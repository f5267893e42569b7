#pragma once
// StoreSubstitution: what the planner chose for the selected affected lesson becomes the
// lesson's one SUPLENCE row of the date (found by VELJA_OD and ID_TERMINA): inserted, changed
// in place or deleted. "free" (no teacher) deletes a stored row; a new row that names a room
// but no teacher is refused. While the lesson's teacher is present (the candidate grid is
// hidden) only the room changes: a room-only row repeats the lesson's planned teacher,
// subject and unit group, and "no room" deletes it.

#include <QDate>
#include <QString>

#include "substitutions/PlannerDay.h"

namespace dd::db {
class Connection;
}

namespace dd::substitutions {

inline constexpr const char* kTextTeacherNeeded =
    "Teacher must be specified when room is specified.";

// The planner's choice as the page holds it.
struct SubstitutionChoice {
    QDate date;          // CurrentDate
    int dayNumber = 0;   // DayNumber
    int period = 0;      // p
    SlotLesson lesson;   // the selected lesson
    bool teacherGridShown = false;
    int teacherId = -1;  // SelectedTeacherId; -1 for "free"
    bool occupied = false;  // the candidate's Occupied
    bool released = false;  // the candidate's Released
    int subjectId = -1;  // -1 for "engag."
    bool roomGridShown = false;
    int roomId = -1;     // -1 for "no room"
};

enum class StoreOutcome { Inserted, Updated, Deleted, Unchanged, Refused, LessonGone };
struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Unchanged;
    QString text;  // the refusal
};

StoreResult StoreSubstitution(db::Connection& conn, const SubstitutionChoice& choice);

}  // namespace dd::substitutions
