#include "controls/FittingLabel.h"

#include "platform/gui/FontText.h"

namespace dd::controls {

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent), captionFont_(font()) {
    setTextFormat(Qt::PlainText);
}

void FittingLabel::setCaption(const QString& caption) {
    caption_ = caption;
    fit();
}

void FittingLabel::setCaptionFont(const QFont& font) {
    captionFont_ = font;
    fit();
}

void FittingLabel::setSideMargin(int pixels) {
    sideMargin_ = pixels;
    fit();
}

void FittingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void FittingLabel::fit() {
    const int room = contentsRect().width() - 2 * (margin() + sideMargin_);
    const gui::FittedFontText fitted = gui::FitTextInFont(caption_, captionFont_, room, this);
    cut_ = fitted.cut;
    setFont(fitted.font);
    setText(fitted.text);
    setToolTip(fitted.cut ? caption_ : QString());
}

}  // namespace dd::controls
