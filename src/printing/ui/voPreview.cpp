/*
 * Shows one sheet of paper at a zoom factor, as nested widgets: the printable area lies in the
 * sheet and the sheet in the backdrop, so moving the sheet carries its picture along and the
 * backdrop clips both. Setting the zoom or resizing the view recomputes the whole layout, which
 * fits each scroll bar and derives the sheet's offset from it. Scrolling changes only that offset
 * and places the sheet again. The picture has to be drawn anew after each zoom change, as setting
 * the factor blanks it.
 */
#include "printing/ui/voPreview.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "printing/ui/PainterSurface.h"

namespace dd::printing {
namespace {

constexpr int kBarThickness = 255;
constexpr int kBarStart = -45;
constexpr int kFarEdgeRoom = 75;
constexpr int kBackdropGap = 15;
constexpr std::uint32_t kSystemColour = 0x80000000;
constexpr int kInactiveCaption = 3;
constexpr int kWindowColour = 9;

// Rounds to a whole twip first, as twipsToPixels is given an int.
int toPixels(double twips) {
    return gui::twipsToPixels(static_cast<int>(std::lround(twips)));
}

void paintBackground(QWidget* w, const QColor& colour) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    // Without this a child widget shows its parent through and the palette colour is not painted.
    w->setAutoFillBackground(true);
}

// The printable area: shows the picture the engine drew.
class PaperPicture : public QWidget {
  public:
    // Only the reference may be kept here: voPreview declares its surface after this widget's
    // pointer, so the surface is not yet constructed at this point.
    PaperPicture(PixmapSurface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
        paintBackground(this, Qt::white);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, surface_.pixmap());
    }

  private:
    PixmapSurface& surface_;
};

}  // namespace

voPreview::voPreview(const QSizeF& paper, const QSizeF& printable, QWidget* parent)
    : QWidget(parent),
      ozadje_(new QWidget(this)),
      podlaga_(new QWidget(ozadje_)),
      imagePapir_(new PaperPicture(papir_, podlaga_)),
      hScroll_(new QScrollBar(Qt::Horizontal, this)),
      vScroll_(new QScrollBar(Qt::Vertical, this)),
      paper_(paper),
      printable_(printable) {
    paintBackground(ozadje_, gui::ResolveColour(kSystemColour + kInactiveCaption));
    paintBackground(podlaga_, gui::ResolveColour(kSystemColour + kWindowColour));
    for (QScrollBar* bar : {hScroll_, vScroll_}) {
        // Set before the signals are connected, so these first values do not move the sheet.
        bar->setRange(kBarStart, kBarStart);
        bar->setValue(kBarStart);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    hScroll_->resize(hScroll_->width(), gui::twipsToPixels(kBarThickness));
    vScroll_->resize(gui::twipsToPixels(kBarThickness), vScroll_->height());
    // Every change of a bar moves the sheet, also while the thumb is dragged.
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int v) {
        // A maximum of kBarStart marks a sheet that fits; its centred offset must not be replaced
        // by the bar's value.
        if (hScroll_->maximum() == kBarStart) return;
        sheetLeft_ = -v;
        placeSheet();
    });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int v) {
        if (vScroll_->maximum() == kBarStart) return;
        sheetTop_ = -v;
        placeSheet();
    });
}

void voPreview::Merilo(double factor) {
    merilo_ = factor;
    // From now on resizeEvent lays out too; before the first zoom it leaves the layout alone.
    layoutPending_ = false;
    papir_.setArea(printable_.width(), printable_.height(), factor);
    NastaviMere();
}

void voPreview::ColorPodlaga(int color) {
    paintBackground(podlaga_, ReportColor(color));
}

void voPreview::refreshPrintableArea() {
    imagePapir_->update();
}

void voPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!layoutPending_) NastaviMere();
}

// The bar's range for a sheet of that size in a view of that size; position becomes the
// sheet's offset in the view.
void voPreview::fitBar(QScrollBar* bar, double sheet, int visible, int& position) {
    // With a sheet of 12000 twips in a view of 9000 the maximum is 3075: scrolled fully, the sheet
    // starts at -3075 and its far edge is at 8925, 75 inside the view.
    if (sheet > visible) {
        bar->setMaximum(static_cast<int>(std::lround(sheet - visible + kFarEdgeRoom)));
        bar->setPageStep(visible);
        bar->setSingleStep(visible / 5);
        // Read after setMaximum, which may have lowered the value; it is also needed when the
        // value did not change, since then no signal sets the offset.
        position = -bar->value();
    } else {
        // A sheet of 6000 twips in a view of 9000 starts at 1500. Lowering the maximum next can
        // emit valueChanged, which the handlers ignore at that maximum.
        position = static_cast<int>(std::lround((visible - sheet) / 2));
        bar->setMaximum(kBarStart);
    }
}

void voPreview::NastaviMere() {
    const int w = gui::pixelsToTwips(width());
    const int h = gui::pixelsToTwips(height());
    const int bar = kBarThickness;
    // The bars stop short of each other's corner, and the lower limit of 0 keeps a very small view
    // from giving negative lengths.
    hScroll_->setGeometry(0, toPixels(h - bar), toPixels(std::max(0, w - bar)), toPixels(bar));
    vScroll_->setGeometry(toPixels(w - bar), 0, toPixels(bar), toPixels(std::max(0, h - bar)));
    ozadje_->setGeometry(0, 0, toPixels(std::max(0, w - bar - kBackdropGap)),
                         toPixels(std::max(0, h - bar)));
    const int visibleWidth = w - bar;
    const int visibleHeight = h - bar;
    // Both offsets must be fitted before placeSheet uses them.
    fitBar(hScroll_, paper_.width() * merilo_, visibleWidth, sheetLeft_);
    fitBar(vScroll_, paper_.height() * merilo_, visibleHeight, sheetTop_);
    placeSheet();
    const double m = merilo_;
    // Relative to the sheet, so scrolling leaves it alone. Paper 12000 wide with 11400 printable
    // at zoom 0.5 gives a left margin of 150 twips.
    imagePapir_->setGeometry(toPixels((paper_.width() - printable_.width()) * m / 2),
                              toPixels((paper_.height() - printable_.height()) * m / 2),
                              toPixels(printable_.width() * m), toPixels(printable_.height() * m));
}

void voPreview::placeSheet() {
    podlaga_->setGeometry(toPixels(sheetLeft_), toPixels(sheetTop_),
                          toPixels(paper_.width() * merilo_), toPixels(paper_.height() * merilo_));
}

}  // namespace dd::printing
