#pragma once
// Makes the arrangement windows reachable from the tab strip; the program calls it once at
// start-up, before the main window loads.

namespace dd::arrangements {

void RegisterArrangementPages();

}  // namespace dd::arrangements
