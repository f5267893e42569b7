#include "printing/PreviewPages.h"

#include <QString>
#include <algorithm>

#include "core/IniFile.h"
#include "printing/PreviewView.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportPageState.h"

namespace dd::printing {
namespace {

// The factor is single precision and so is its product: 1.45 shows as 140%, not 150%.
QString zoomText(float factor) {
    const float tenths = factor * 10.0F;
    return QString::number(10 * RoundHalfEven(tenths)) + QLatin1Char('%');
}

}  // namespace

// The settings file keeps both slots from one run to the next.
float Magnification(int slot) {
    return core::Settings().magnification[slot == 1 ? 1 : 0];
}
void SetMagnification(int slot, float factor) {
    core::Settings().magnification[slot == 1 ? 1 : 0] = factor;
}

void DrawPreviewPage() {
    PreviewView* view = PreviewWindow();
    if (!view) return;
    ReportPageState& st = PageState();
    st.PreviewMode = 1;
    st.OutputTarget = &view->paper();
    st.HorizontalPageCount = CountDocumentHorizontalPages();
    st.OutputTarget->clear();
    DrawPreviewBackground();
    RenderPage();
}

void GoToPage(int page, int horizontalPage, bool force) {
    ReportPageState& st = PageState();
    // A page has only the horizontal pages its rows need.
    if (page >= 1 && page <= CountPages())
        horizontalPage = std::min(horizontalPage, CountPageHorizontalPages(page));
    if (page == st.PageNumber && horizontalPage == st.HorizontalPage && !force) return;
    st.PageNumber = page;
    st.HorizontalPage = horizontalPage;
    UpdatePreviewNavigation();
    DrawPreviewPage();
}

void SetPreviewZoom(int slot, bool redraw) {
    PreviewView* view = EnsurePreviewWindow();
    const float factor = Magnification(slot);
    PageState().ZoomSlot = slot;
    if (!view) return;
    view->setPaperVisible(false);
    view->setZoom(factor);
    view->setZoomText(zoomText(factor));
    if (redraw) DrawPreviewPage();
    view->setZoomInEnabled(!(factor > 1.49));
    view->setZoomOutEnabled(factor >= 0.51);
    view->setPaperVisible(true);
}

}  // namespace dd::printing
