#pragma once
// The six option boxes of the report pages that the settings file keeps in "[print]", one
// "Y" or "N" line a slot (core::Settings().printOptions). A slot reads as ticked when its
// text is "Y"; anything else, an empty slot included, is not ticked. The array always has
// six slots, so the section is always written whole.

#include <QString>

namespace dd::reports {

enum PrintOptionSlot : int {
    kDetails108 = 0,           // "Details" of page 108
    kDetails109 = 1,           // "Details" of page 109
    kDetails113 = 2,           // "Details" of page 113
    kWholeTimetable = 3,       // "Print whole timetable" (108)
    kIndividualStudents = 4,   // "Print individual students" (87)
    kSeparateGroups = 5,       // "Separate subject in groups" (113)
};
inline constexpr int kPrintOptionCount = 6;

bool PrintOption(int slot);
void SetPrintOption(int slot, bool ticked);
// The slot of "Details" on the page, -1 where the page has no such box.
int DetailsSlot(int pageId);
// Writes "[print]" into the settings file now, six lines.
void SavePrintOptions();

}  // namespace dd::reports
