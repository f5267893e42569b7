/*
 * Keeps one dialog function for the program in a function-local static, built on first use, so
 * registering works however early it happens.
 */
#include "shell/UnscheduleQuestion.h"

#include <utility>

namespace dd::shell {
namespace {

UnscheduleDialog& registered() {
    static UnscheduleDialog dialog;
    return dialog;
}

}  // namespace

void RegisterUnscheduleDialog(UnscheduleDialog dialog) {
    registered() = std::move(dialog);
}

UnscheduleAnswer AskUnschedule(const QStringList& texts, bool teacherView) {
    if (!registered()) return {};
    return registered()(texts, teacherView);
}

}  // namespace dd::shell
