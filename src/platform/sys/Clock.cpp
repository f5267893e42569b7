/*
 * Keeps one fixed moment that today() sees through now(), while monotonicMs() runs on regardless.
 */
#include "platform/sys/Clock.h"

#include <chrono>

namespace dd::sys {
namespace {
QDateTime fixedMoment;
}

QDate today() { return now().date(); }

QDateTime now() { return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime(); }

void setFixedNow(const QDateTime& moment) { fixedMoment = moment; }

qint64 monotonicMs() {
    using namespace std::chrono;
    // The epoch is arbitrary, so only differences between readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace dd::sys
