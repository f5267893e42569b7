#pragma once
// What the answer of a calendar rule came to, in the words of the tests: "done" (written),
// "nothing" (nothing to do), "refused", "warned" (the first press's deletion warning).

#include <string>

#include "calendar/DeletionWarning.h"
#include "core/Outcome.h"

namespace dd::test {

inline std::string AnswerOf(const core::Outcome& answer) {
    if (calendar::WarnsOfDeletion(answer)) return "warned";
    switch (answer.kind) {
        case core::Outcome::Kind::Saved:
            return "done";
        case core::Outcome::Kind::Unchanged:
            return "nothing";
        case core::Outcome::Kind::Refused:
            return "refused";
        default:
            break;
    }
    return "other";
}

}  // namespace dd::test
