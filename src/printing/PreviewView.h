#pragma once
// What the report engine needs of the print preview window: its paper to draw on, its zoom,
// the sheet colour and the labels and buttons of its toolbar.
//
// The engine drives the preview, not the other way round: SetPreviewZoom creates the window
// through the installed factory before it is shown (so the first page can be drawn into it),
// GoToPage draws pages and updates the navigation, and the window announces its end with
// PreviewClosed. The window's paper is a PixmapSurface (printing/ui) given the printer's
// printable area and the zoom in setZoom. While no window exists the navigation is left
// alone, so a print made after the preview has closed touches no window.

#include <QString>
#include <functional>

#include "printing/DrawingSurface.h"

namespace dd::printing {

class PreviewView {
  public:
    virtual ~PreviewView() = default;

    // The printable area of the sheet, scaled to the printer's printable area.
    virtual DrawingSurface& paper() = 0;
    // The zoom factor: on-screen twips per printer twip.
    virtual double zoom() const = 0;
    virtual void setZoom(double factor) = 0;
    virtual void setSheetColor(int color) = 0;
    virtual void setPaperVisible(bool visible) = 0;

    virtual void setZoomText(const QString& text) = 0;
    virtual void setZoomInEnabled(bool enabled) = 0;
    virtual void setZoomOutEnabled(bool enabled) = 0;

    virtual void setPageText(const QString& text) = 0;
    virtual void setPageUpEnabled(bool enabled) = 0;
    virtual void setPageDownEnabled(bool enabled) = 0;

    // The horizontal-page label with its two buttons, shown only for reports wider than the
    // paper.
    virtual void SetVisibleStraniDesno(bool visible) = 0;
    virtual void setHorizontalPageText(const QString& text) = 0;
    virtual void setPageLeftEnabled(bool enabled) = 0;
    virtual void setPageRightEnabled(bool enabled) = 0;
};

// Creates the preview window (not shown yet); the window library installs it at start-up.
using PreviewFactory = std::function<PreviewView*()>;
void SetPreviewFactory(PreviewFactory factory);

// The existing preview window, or nullptr.
PreviewView* PreviewWindow();
// The existing window, or a new one from the factory (nullptr when none is installed).
PreviewView* EnsurePreviewWindow();
// The window is going away; the engine forgets it.
void PreviewClosed(PreviewView* view);

}  // namespace dd::printing
