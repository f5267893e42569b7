#pragma once
// Registers the page windows of absences and substitutions with the page registry; the
// program calls it once at start-up.

namespace dd::substitutions::ui {

void RegisterSubstitutionPages();

}  // namespace dd::substitutions::ui
