/*
 * Turns exceptions and rule answers into what the planner sees. The wrappers run a step and differ
 * in what a failure does: it is reported, reported and answered with cancel, or swallowed.
 * settle() works on returned outcomes instead and catches nothing, so its caller needs a wrapper
 * around it.
 */
#include "shell/Guarded.h"

#include <exception>

#include "core/MGlavni.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {

// cancel is only ever raised here, never cleared, so a true set by the flow itself survives. The
// busy state lasts until the failure has been reported.
void guarded(bool& cancel, const std::function<void()>& flow) {
    core::ScopedBusy busy;
    if (!reported(flow)) cancel = true;
}

bool reported(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        core::ReportError(error);
        return false;
    }
}

void tolerant(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The rule runs at most twice: an Ask that is confirmed leads to rule(true), and a second Ask
// would be returned without being shown.
core::Outcome settle(const std::function<core::Outcome(bool)>& rule, core::CommandId action,
                     const std::function<QWidget*(int)>& fieldOf, RefusalShown refusalShown) {
    core::Outcome outcome = rule(false);
    if (outcome.kind == core::Outcome::Kind::Ask) {
        if (!core::ConfirmAction(outcome.text, outcome.extraLine, outcome.argument, action))
            return core::Outcome::declined();
        outcome = rule(true);
    }
    switch (outcome.kind) {
        case core::Outcome::Kind::Refused:
            // The focus first: the field it leaves validates itself and clears the status line.
            if (QWidget* field = fieldOf ? fieldOf(outcome.field) : nullptr)
                ui::SafeSetFocus(field);
            core::ShowMessage(refusalShown == RefusalShown::WarningBox ? core::kMsgWarning
                                                                       : core::kMsgStatusWarning,
                              outcome.text, outcome.argument, outcome.argument2);
            break;
        case core::Outcome::Kind::Failed:
            // A failure's text is complete, the names in it written in: a "#" in one stays.
            core::ShowPlainMessage(core::kMsgCurrentError, outcome.text);
            break;
        case core::Outcome::Kind::Saved:
        case core::Outcome::Kind::Unchanged:
            if (!outcome.text.isEmpty())
                core::ShowMessage(core::kMsgStatusWarning, outcome.text, outcome.argument,
                                  outcome.argument2);
            break;
        case core::Outcome::Kind::Declined:
            // Field 0 stands for no field here, so the focus stays where it is.
            if (QWidget* field = fieldOf && outcome.field ? fieldOf(outcome.field) : nullptr)
                ui::SafeSetFocus(field);
            break;
        default:
            break;
    }
    return outcome;
}

// The report comes when the object leaves its scope, so that scope must end after the last step.
ReportingSteps::~ReportingSteps() {
    if (!failure_) return;
    core::SetCurrentError(failure_->first, failure_->second);
    core::ShowMessage(core::kMsgCurrentError, QString());
    core::ClearCurrentError();
}

void ReportingSteps::operator()(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        // Later steps still run, but their failures are dropped so that the first one is kept.
        if (failure_) return;
        core::SetCurrentError(error);
        // The shared error serves only to turn the exception into a number and a description; it
        // is cleared before the next step runs.
        const core::RunTimeError e = core::CurrentError();
        core::ClearCurrentError();
        failure_.emplace(e.number, e.description);
    }
}

}  // namespace dd::shell
