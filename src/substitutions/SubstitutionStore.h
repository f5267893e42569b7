#pragma once
// StoreSubstitution: what the planner chose for the selected affected lesson becomes the
// lesson's one SUPLENCE row of the date (found by VELJA_OD and ID_TERMINA): inserted, changed
// in place or deleted. "free" (no teacher) deletes a stored row; a new row that names a room
// but no teacher is refused. While the lesson's teacher is present (the candidate grid is
// hidden) only the room changes: a room-only row repeats the lesson's planned teacher,
// subject and unit group, and "no room" deletes it.
//
// The answer is saved when a row was inserted, changed or deleted, unchanged when there was
// nothing to store, and refused (a warning in a message window) for a room without a teacher.
// Beside it, what became of the row; a lesson that is no longer there stores nothing and
// asks for no refresh.

#include <QDate>
#include <QString>

#include "core/Outcome.h"
#include "substitutions/PlannerDay.h"

namespace dd::db {
class Connection;
}

namespace dd::substitutions {

inline constexpr const char* kTextTeacherNeeded =
    "Teacher must be specified when room is specified.";

// The planner's choice as the page holds it.
struct SubstitutionChoice {
    QDate date;         // CurrentDate
    int dayNumber = 0;  // DayNumber
    int period = 0;     // p
    SlotLesson lesson;  // the selected lesson
    bool teacherGridShown = false;
    int teacherId = -1;     // SelectedTeacherId; -1 for "free"
    bool occupied = false;  // the candidate's Occupied
    bool released = false;  // the candidate's Released
    int subjectId = -1;     // -1 for "engag."
    bool roomGridShown = false;
    int roomId = -1;  // -1 for "no room"
};

// What storing did to the lesson's row.
enum class StoreChange { None, Inserted, Updated, Deleted, LessonGone };
struct StoreResult {
    core::Outcome answer;
    StoreChange change = StoreChange::None;
};

// The labels the planner saw for the choice, as its lists show them.
struct ChoiceLabels {
    QString unit;
    QString teacher;  // empty for "free"
    QString subject;  // empty for "engag."
    QString room;     // empty for "no room"
};
// What the status line says after Ins: what the lesson's row holds now ("Stored for 1A, period
// 3: teacher SUB, subject MAT, room U12."), or that it was deleted; empty when nothing changed.
QString StoredText(const StoreResult& result, const SubstitutionChoice& choice,
                   const ChoiceLabels& labels);

StoreResult StoreSubstitution(db::Connection& conn, const SubstitutionChoice& choice);

}  // namespace dd::substitutions
