#pragma once
// The printout of the timetable printout page: the builder of the page's kind, above the
// record sources of every kind (the timetables, the free students, the reservations).

#include "core/Outcome.h"
#include "printing/TimetableBuilder.h"

namespace dd::printing {

// Builds the report of the page's kind from the chosen ids. Unchanged when it is built;
// refused with "Nothing was selected for output." when a tabular page has no kind of content
// chosen; declined (nothing to say) for a page that builds no printout.
core::Outcome BuildPrintoutDocument(const PrintoutOptions& options, const ChosenIds& ids);

}  // namespace dd::printing
