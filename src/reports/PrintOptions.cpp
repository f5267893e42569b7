/*
 * Keeps the option slots in the shared settings object, resized on each access; SetPrintOption
 * changes memory alone, and SavePrintOptions writes the section.
 */
#include "reports/PrintOptions.h"

#include "core/IniFile.h"
#include "reports/ReportPages.h"

namespace dd::reports {
namespace {

QStringList& options() {
    // Held by reference, so padding, trimming and callers' edits change the settings themselves.
    QStringList& list = core::Settings().printOptions;
    while (list.size() < kPrintOptionCount) list << QString();
    while (list.size() > kPrintOptionCount) list.removeLast();
    return list;
}

}  // namespace

bool PrintOption(int slot) {
    // An out-of-range slot yields an empty string, so -1 from DetailsSlot reads as not ticked.
    return options().value(slot) == QLatin1String("Y");
}

void SetPrintOption(int slot, bool ticked) {
    QStringList& list = options();
    if (slot < 0 || slot >= list.size()) return;
    list[slot] = ticked ? QStringLiteral("Y") : QStringLiteral("N");
}

int DetailsSlot(int pageId) {
    switch (pageId) {
        case kPageReplacementTeachers:
            return kDetails108;
        case kPageReplacementUnits:
            return kDetails109;
        case kPageRealizationUnits:
            return kDetails113;
        default:
            return -1;
    }
}

void SavePrintOptions() {
    core::WriteIniSection(QStringLiteral("[print]"), options());
}

}  // namespace dd::reports
