#pragma once
// The Windows font faces the program names ("Arial", "Times New Roman", "Courier New",
// "MS Sans Serif", "System") are mapped to the metric-compatible Liberation faces.

namespace dd::gui {

// Installs the substitutions; call once after QApplication exists (idempotent).
void installFontSubstitutions();

}  // namespace dd::gui
