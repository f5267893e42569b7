#pragma once
// The question before lessons are unscheduled, asked by the pages of two subsystems: the
// timetable's selection page owns the dialog, the board asks it for a unit or a teacher. The
// timetable windows register the dialog at start-up (as they register their pages), so the
// board's windows reach it through the shell and never link the timetable's windows.

#include <QStringList>
#include <functional>

namespace dd::shell {

struct UnscheduleAnswer {
    bool confirmed = false;
    bool includePermanent = false;
};

// texts: the arrangement, the timetable, the turn and (from the board) the unit or teacher;
// teacherView captions the fourth row.
using UnscheduleDialog =
    std::function<UnscheduleAnswer(const QStringList& texts, bool teacherView)>;

// Registers (or, with an empty function, forgets) the dialog.
void RegisterUnscheduleDialog(UnscheduleDialog dialog);
// Asks the registered dialog; not confirmed while none is registered.
UnscheduleAnswer AskUnschedule(const QStringList& texts, bool teacherView);

}  // namespace dd::shell
