#include "shell/Guarded.h"

#include <exception>

#include "core/MGlavni.h"

namespace dd::shell {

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
        if (failure_) return;
        core::SetCurrentError(error);
        const core::RunTimeError e = core::CurrentError();
        core::ClearCurrentError();
        failure_.emplace(e.number, e.description);
    }
}

}  // namespace dd::shell
