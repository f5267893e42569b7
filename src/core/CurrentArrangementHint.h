#pragma once
// The hint of a page that shows the rows of the current arrangement while none is current (a
// project opened without one chosen): its lists are empty for that reason alone, and the
// status line says so and where one is chosen.

namespace dd::core {

inline constexpr const char* kNoCurrentArrangementText =
    "No arrangement is chosen: choose one in Edit, Arrangements, Selection.";

// When no arrangement is current, shows kNoCurrentArrangementText as a status-line warning
// and returns false; true when one is current (the hint, if it still stands, is cleared).
bool SayWhenNoArrangementIsCurrent();

}  // namespace dd::core
