#pragma once
// "Today" and "now" for the whole program. Code that depends on the date asks this clock,
// so tests can fix it (calendar, substitutions, reports, file stamps).

#include <QDate>
#include <QDateTime>
#include <functional>

namespace dd::sys {

QDate today();
QDateTime now();
// Fixes the clock at the given moment; an invalid QDateTime returns to the system clock.
void setFixedNow(const QDateTime& moment);

// Milliseconds from a monotonic clock (elapsed times never run backwards).
qint64 monotonicMs();

}  // namespace dd::sys
