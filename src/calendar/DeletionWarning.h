#pragma once
// The answer of a calendar rule whose action voids stored substitutions. The first press of
// the dialog's action key only warns: nothing is written and the warning stands on the status
// line (an unchanged answer with a text); the dialog then takes the confirming key, and the
// next press, warned, deletes the substitutions and writes. An unchanged answer without a
// text is nothing to do.

#include <QString>

#include "core/Outcome.h"

namespace dd::calendar {

inline constexpr const char* kTextReplacementsDeleted =
    "All replacements in this interval will be deleted to.";

inline core::Outcome DeletionWarning() {
    return core::Outcome::warned(core::Outcome::Kind::Unchanged,
                                 QString::fromLatin1(kTextReplacementsDeleted));
}

// True for the first press's warning: nothing written, the next press deletes.
inline bool WarnsOfDeletion(const core::Outcome& answer) {
    return answer.kind == core::Outcome::Kind::Unchanged && !answer.text.isEmpty();
}

}  // namespace dd::calendar
