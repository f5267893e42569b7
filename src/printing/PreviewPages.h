#pragma once
// The preview's pages: the page and band shown drawn onto the preview's paper from the
// layout's plan (printing/ReportLayout.h), turning to another page or band, and the zoom of
// the two preview slots.

namespace dd::printing {

// The zoom factors of the two preview slots (0: single reports, 1: tabular and wide ones),
// kept in the settings file's "[magnification]".
float Magnification(int slot);
void SetMagnification(int slot, float factor);

// Draws the page and band of the page state onto the preview.
void DrawPreviewPage();
// Turns to page and band (a page has only the horizontal pages its rows need); force draws
// it again where it is the one shown.
void GoToPage(int page, int horizontalPage, bool force);
void SetPreviewZoom(int slot, bool redraw);

}  // namespace dd::printing
