/*
 * Holds three dates and hands them out by reference, so callers read and set them through the same
 * functions.
 */
#include "core/WorkingDates.h"

namespace dd::core {
namespace {

QDate currentDate;
QDate realizationStart;
QDate realizationEnd;

}  // namespace

QDate& CurrentDate() {
    return currentDate;
}

QDate& RealizationStart() {
    return realizationStart;
}

QDate& RealizationEnd() {
    return realizationEnd;
}

void ResetWorkingDates() {
    currentDate = realizationStart = realizationEnd = QDate();
}

}  // namespace dd::core
