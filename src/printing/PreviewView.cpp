/*
 * Keeps one record of the preview window and its factory; a window made on demand is handed out
 * again until PreviewClosed forgets it.
 */
#include "printing/PreviewView.h"

#include <utility>

namespace dd::printing {
namespace {

struct PreviewState {
    PreviewFactory factory;
    PreviewView* preview = nullptr;
};

PreviewState& previewState() {
    static PreviewState state;
    return state;
}

}  // namespace

void SetPreviewFactory(PreviewFactory factory) {
    previewState().factory = std::move(factory);
}
PreviewView* PreviewWindow() {
    return previewState().preview;
}

PreviewView* EnsurePreviewWindow() {
    PreviewState& s = previewState();
    if (!s.preview && s.factory) s.preview = s.factory();
    return s.preview;
}

void PreviewClosed(PreviewView* view) {
    // A view other than the remembered one leaves the pointer as it is.
    if (previewState().preview == view) previewState().preview = nullptr;
}

}  // namespace dd::printing
