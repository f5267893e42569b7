#pragma once
// What one press of a calendar dialog's action key came to. The dialogs show the text on their
// status line (Refused, Warned) or close (Done, Nothing); a database failure is not a result
// but a dd::db::DbError that the dialog reports.

#include <QString>

#include "core/Outcome.h"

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

    // The answer a dialog shows: done is stored, nothing is unchanged, a refusal and a
    // warning both stand on the status line with nothing written.
    operator core::Outcome() const {
        switch (outcome) {
            case ActionOutcome::Done:
                return core::Outcome::saved();
            case ActionOutcome::Nothing:
                return core::Outcome::unchanged();
            case ActionOutcome::Refused:
            case ActionOutcome::Warned:
                break;
        }
        return core::Outcome::refused(text);
    }
};

}  // namespace dd::calendar
