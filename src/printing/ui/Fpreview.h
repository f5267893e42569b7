#pragma once
// The print preview: a modal, sizable window that shows the current report page by page on
// the current printer's paper (voPreview), with a toolbar to print the whole document or the
// page shown, to zoom, to switch between maximized and normal size, and to turn pages and
// horizontal pages. The report engine drives it through PreviewView: the engine creates the
// window (SetPreviewZoom), draws the pages into it and sets its labels and buttons; the
// window only turns pages, zooms, prints one page or closes, plainly or asking for the
// whole document to be printed (PrintRequested).
//
// The window sees every key first (key table below) and the keys act also while their
// button is disabled: each action checks its own condition. Enter prints, Esc closes,
// PgUp/Up and PgDn/Down turn pages, Left/Right turn horizontal pages, plus and minus (both
// keyboards) zoom, F5 prints the page shown, F12 maximizes or restores. The wheel scrolls
// the sheet through the window's own wheel hook.
//
// Callers use PreviewReport, the one way in.

#include <QDialog>
#include <functional>

#include "platform/gui/MSistFun.h"
#include "printing/PreviewView.h"

class QLabel;
class QLineEdit;
class QAbstractButton;
class QFrame;

namespace dd::printing {

class voPreview;

// Shows the current document in the preview at the zoom of slot (0 single reports, 1 tabular
// and wide ones) from page 1, modally; true when the planner asked for the whole document to
// be printed (the caller then calls PrintDocument). The caller has chosen the font sizes.
// beforeShown is called once the first page is laid out, just before the window shows: a
// print run looks for Esc there, and what it throws goes on to the caller, nothing shown.
bool PreviewReport(int zoomSlot, const std::function<void()>& beforeShown = {});

class Fpreview : public QDialog, public PreviewView, public gui::MouseWheelTarget {
    Q_OBJECT
  public:
    explicit Fpreview(QWidget* parent = nullptr);
    ~Fpreview() override;

    // PreviewView
    DrawingSurface& paper() override;
    double zoom() const override;
    void setZoom(double factor) override;
    void setSheetColor(int color) override;
    void setPaperVisible(bool visible) override;
    void setZoomText(const QString& text) override;
    void setZoomInEnabled(bool enabled) override;
    void setZoomOutEnabled(bool enabled) override;
    void setPageText(const QString& text) override;
    void setPageUpEnabled(bool enabled) override;
    void setPageDownEnabled(bool enabled) override;
    void SetVisibleStraniDesno(bool visible) override;
    void setHorizontalPageText(const QString& text) override;
    void setPageLeftEnabled(bool enabled) override;
    void setPageRightEnabled(bool enabled) override;

    void MouseWheel(int& keys, int& delta, int& x, int& y) override;

    voPreview* PrintPreview() const { return printPreview_; }
    QAbstractButton* Tiskaj_CB() const { return print_; }
    QAbstractButton* NatisniStranCB() const { return printPage_; }
    QAbstractButton* CloseCB() const { return close_; }
    QAbstractButton* ZoomOutCB() const { return zoomOut_; }
    QAbstractButton* ZoomInCB() const { return zoomIn_; }
    QAbstractButton* MaximizeCB() const { return maximize_; }
    QAbstractButton* NormalSizeCB() const { return normalSize_; }
    QAbstractButton* PgUpCB() const { return pageUp_; }
    QAbstractButton* PgDnCb() const { return pageDown_; }
    QAbstractButton* PGLeftCB() const { return pageLeft_; }
    QAbstractButton* PGRightCB() const { return pageRight_; }
    QLabel* MeriloLB() const { return zoomLabel_; }
    QLabel* StranLB() const { return pageLabel_; }
    QLabel* StraniDesnoLB() const { return bandLabel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  public Q_SLOTS:
    void done(int result) override;

  private:
    enum class Action {
        None,
        Print,
        Close,
        PageUp,
        PageDown,
        PageLeft,
        PageRight,
        ZoomIn,
        ZoomOut,
        PrintPage,
        ToggleSize
    };
    static Action actionForKey(const QKeyEvent& event);
    void buildToolbar();
    QAbstractButton* addButton(int left, int width, const QString& text, const QString& tip,
                               Action action);
    QLabel* addPanel(int left, int width, QWidget** panel = nullptr);
    void run(Action action);
    void perform(Action action);
    void turnTo(int page, int band);
    void zoomBy(float step);
    void Maximize();
    void NormalSize();
    void showSizeButtons();

    QFrame* frame1_;
    voPreview* printPreview_;
    QLineEdit* past_;
    QAbstractButton *print_, *printPage_, *close_, *zoomOut_, *zoomIn_, *maximize_, *normalSize_,
        *pageUp_, *pageDown_, *pageLeft_, *pageRight_;
    QLabel *zoomLabel_, *pageLabel_, *bandLabel_;
    QList<QWidget*> bandControls_;
    bool closed_ = false;
};

// Creates the preview for the engine (start-up; PreviewReport installs it itself as well).
void InstallPreviewWindow();

}  // namespace dd::printing
