#pragma once
// The registration of every page window of the program (shell/PageRegistry.h), which the
// program runs at start-up and tests/app checks against the page map. A subsystem whose
// windows serve pages adds its registration function here.

namespace dd::app {

void RegisterPages();

}  // namespace dd::app
