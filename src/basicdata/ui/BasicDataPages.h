#pragma once
// Makes the basic-data windows reachable from the tab strip; the program calls it once at
// start-up, before the main window loads.

namespace dd::basicdata {

void RegisterBasicDataPages();

}  // namespace dd::basicdata
