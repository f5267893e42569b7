#pragma once
// What one press of a calendar dialog's action key came to. The dialogs show the text on their
// status line (Refused, Warned) or close (Done, Nothing); a database failure is not a result
// but a dd::db::DbError that the dialog reports.

#include <QString>

namespace dd::calendar {

// What one press of a dialog's action key came to.
enum class ActionOutcome {
    Done,     // written; the dialog closes
    Nothing,  // nothing to do; the dialog closes (or, where the rules say so, stays)
    Refused,  // text says why; nothing written, the dialog stays open
    Warned,   // text warns of what the next press deletes; nothing written
};
struct ActionResult {
    ActionOutcome outcome = ActionOutcome::Done;
    QString text;
};

}  // namespace dd::calendar
