#pragma once
// How a window runs what may fail. Helpers below the windows do not catch: an exception
// travels up to the event handler that started the work, and no exception may leave a Qt
// event handler. Every handler of a page therefore runs its work through one of these:
//   guarded(cancel, flow)  a flow the planner started (a key of the bar, a save, a delete):
//                          busy meanwhile; a failure is reported in a message window (mode 5)
//                          and answered with cancel, so the bar keeps its state;
//   reported(step)         work that the planner did not start as a flow (a row change, the
//                          end of an edit): a failure is reported (mode 5); false then;
//   tolerant(step)         one step of a refresh whose failure leaves that part as it was
//                          and says nothing (the next step follows);
//   settle(rule, ...)      the answer of a rule below the window (core/Outcome.h) shown:
//                          its question asked, its refusal warned of, its failure reported,
//                          the warning that goes with a stored answer shown;
//   ReportingSteps         the steps of a refresh one after another, each whatever became of
//                          the one before; the first failure is reported when the last is done.

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "core/CommandIds.h"
#include "core/Outcome.h"

class QWidget;

namespace dd::shell {

void guarded(bool& cancel, const std::function<void()>& flow);
bool reported(const std::function<void()>& step);
void tolerant(const std::function<void()>& step);

// Shows the answer of a rule of the page's logic (core/Outcome.h): asks its question with
// the action's key and, when the planner confirms, calls the rule again confirmed; warns of
// a refusal on the status line (in a message window when the answer says so) with the focus
// first on its field (fieldOf, when given);
// reports a failure in a message window; shows the warning of a saved or unchanged answer
// on the status line; gives the focus to the field of a question the logic asked through
// the window's callback and the planner declined. The final answer (Declined when not
// confirmed).
core::Outcome settle(const std::function<core::Outcome(bool confirmed)>& rule,
                     core::CommandId action,
                     const std::function<QWidget*(int field)>& fieldOf = {});

class ReportingSteps {
  public:
    ReportingSteps() = default;
    ReportingSteps(const ReportingSteps&) = delete;
    ReportingSteps& operator=(const ReportingSteps&) = delete;
    ~ReportingSteps();
    void operator()(const std::function<void()>& step);

  private:
    std::optional<std::pair<long, QString>> failure_;
};

}  // namespace dd::shell
