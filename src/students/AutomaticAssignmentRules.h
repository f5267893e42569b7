#pragma once
// The rules of the automatic-assignment page (page 39 of the electives window), below the
// window: whether the arrangement's elective groups may be deleted and what to ask first,
// and the check of the option "Use teachers assigned to subjects".
//
// The page asks before a run, but the old groups go only when the planner saves the result:
// ReplaceElectiveGroups (ElectiveGroupWriter.h) deletes them and writes the new ones in one
// transaction, so Cancel in the result window, or a failing write, keeps them as they were.

#include <QString>
#include <QStringList>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
}

namespace dd::students {

inline constexpr const char* kTextScheduledNoAssignment =
    "Automatic assignement is not possible because some elective groups are already scheduled.";
inline constexpr const char* kTextScheduledNoDeletion =
    "Some elective groups are already scheduled and cannot be deleted.";
inline constexpr const char* kTextDeleteBeforeAssignment =
    "All groups of elective set will be deleted before starting assignments.";
inline constexpr const char* kTextConfirmDeleteAll = "Confirm deletion of all elective groups.";
inline constexpr const char* kTextDeletedEverywhere =
    "The groups will be deleted also from all arrangements and timetables";

// Whether the arrangement's elective groups may go (before a run or by Delete all): Unchanged
// when it has none, or once the planner confirmed; Refused with the status-line warning when
// some group is scheduled; else Ask with the question (and its second line when some group is
// used in an arrangement row). forAssignment: the check before a run (Assign), else Delete
// all.
core::Outcome CheckElectiveGroupDeletion(db::Connection& conn, int arrangementId,
                                         bool forAssignment, bool confirmed = false);
// Delete all: the check above, then, once confirmed, every elective group of the arrangement
// deleted in one transaction (Saved).
core::Outcome DeleteAllElectiveGroups(db::Connection& conn, int arrangementId, bool confirmed);

// Labels of the subjects that some student selected (chosen or reserve) in an elective set
// of the arrangement and that no teacher teaches, each once, ordered by label.
QStringList SelectedSubjectsWithoutTeacher(db::Connection& conn, int arrangementId);
// "Subjects:  AB, CD has no teacher assigned." for the labels; labels must not be empty.
QString NoTeacherText(const QStringList& labels);
// Ticking "Use teachers assigned to subjects": Refused with the status-line warning, or
// Unchanged when every selected subject has a teacher.
core::Outcome CheckUseTeachers(db::Connection& conn, int arrangementId);

}  // namespace dd::students
