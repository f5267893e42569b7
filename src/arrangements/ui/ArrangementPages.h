#pragma once
// Makes the arrangement windows reachable from the tab strip; the program calls it once at
// start-up, before the main window loads, after the basic-data windows (it adds the Groups tab
// to their subject window).

namespace dd::arrangements {

void RegisterArrangementPages();

}  // namespace dd::arrangements
