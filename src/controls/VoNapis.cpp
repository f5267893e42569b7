#include "controls/VoNapis.h"

#include <QLabel>

#include "controls/Appearance.h"

namespace dd::controls {

VoNapis::VoNapis(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    setAlignment(alignment_);
    setFontType(fontType_);
    setBackColorType(backColorType_);
}

void VoNapis::setAlignment(int alignment) {
    alignment_ = alignment;
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    label_->setAlignment(h | Qt::AlignTop);
}

QString VoNapis::Caption() const {
    return label_->text();
}

void VoNapis::setCaption(const QString& caption) {
    // Messages written for the desktop break lines with CR LF.
    QString text = caption;
    label_->setText(text.replace("\r\n", "\n"));
    fit();
}

void VoNapis::setFontType(int type) {
    fontType_ = type;
    label_->setFont(FontOfType(type));
    fit();
}

void VoNapis::setBackColorType(int type) {
    backColorType_ = type;
    SetBackground(this, GetColour(type));
    SetBackground(label_, GetColour(type));
}

void VoNapis::resizeEvent(QResizeEvent*) {
    fit();
}

void VoNapis::fit() {
    label_->setGeometry(0, 0, width(), height());
    label_->resize(width(), label_->heightForWidth(width()));
}

}  // namespace dd::controls
