#pragma once
// The page view of the print preview: one sheet of the printer's paper at a zoom factor
// (Merilo) on a backdrop, with scroll bars when the sheet is larger than the view.
//
// Back to front: Ozadje, the backdrop left of the vertical bar and above the horizontal one;
// Podlaga, the sheet, the whole paper at the zoom, in ColorPodlaga; Papir, the printable area
// inside the sheet, offset by half the unprintable margins. The engine draws into Papir's
// picture (a PixmapSurface) in printer twips; the picture stays until the next drawing, so
// covering and scrolling never need the engine.
//
// Every length here is in twips, placed at 15 twips to a pixel. Both bars run from -45: a
// sheet larger than the view starts 45 twips in from the edge and scrolls until its far edge
// is 75 twips inside the view; a smaller sheet is centred and its bar stays at -45.
// Nothing is laid out until Merilo is first set.

#include <QSizeF>
#include <QWidget>

#include "printing/ui/PixmapSurface.h"

class QScrollBar;

namespace dd::printing {

class voPreview : public QWidget {
    Q_OBJECT
  public:
    // paper: the whole sheet; printable: the printer's printable area; both in twips.
    voPreview(const QSizeF& paper, const QSizeF& printable, QWidget* parent = nullptr);

    // The zoom factor; setting it resizes the printable area's picture (blank) and lays out.
    double Merilo() const { return merilo_; }
    void Merilo(double factor);
    // The colour of the sheet (write only).
    void ColorPodlaga(int color);
    PixmapSurface& Papir() { return papir_; }
    QScrollBar* VBar() const { return vScroll_; }
    QScrollBar* HBar() const { return hScroll_; }
    QWidget* Ozadje() const { return ozadje_; }
    QWidget* Podlaga() const { return podlaga_; }
    // The window of the printable area that shows Papir.
    QWidget* ImagePapir() const { return imagePapir_; }
    // Recomputes sizes, positions and scroll ranges.
    void NastaviMere();
    // Shows what was drawn into Papir since.
    void refreshPrintableArea();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeSheet();
    void fitBar(QScrollBar* bar, double sheet, int visible, int& position);

    QWidget* ozadje_;
    QWidget* podlaga_;
    QWidget* imagePapir_;
    QScrollBar* hScroll_;
    QScrollBar* vScroll_;
    PixmapSurface papir_;
    QSizeF paper_;
    QSizeF printable_;
    double merilo_ = 0.5;
    int sheetLeft_ = 0;
    int sheetTop_ = 0;
    bool layoutPending_ = true;
};

}  // namespace dd::printing
