#include "controls/VoNapis.h"

#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "controls/Appearance.h"

namespace dd::controls {
namespace {

// A label whose plain text wraps at word boundaries as a label's does, and a word wider than
// its line (a path, which has no blank to break at) anywhere within it, so that no text runs
// out of its label at the right edge. Its height for a width and its painting share one layout.
class WrappedLabel : public QLabel {
  public:
    explicit WrappedLabel(QWidget* parent) : QLabel(parent) {}

    int heightForWidth(int width) const override {
        QTextLayout layout;
        const int frame = 2 * margin() + contentsMargins().top() + contentsMargins().bottom();
        const int sides = 2 * margin() + contentsMargins().left() + contentsMargins().right();
        return static_cast<int>(std::ceil(layOut(layout, width - sides))) + frame;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        QTextLayout layout;
        layOut(layout, room.width());
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        layout.draw(&painter, room.topLeft());
    }

  private:
    // Lays the text out in lines of width and returns their height; the lines stand as a
    // label stands them (on whole pixels, the font's leading between them).
    qreal layOut(QTextLayout& layout, int width) const {
        QString text = this->text();
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(text);
        layout.setFont(font());
        QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const qreal leading = fontMetrics().leading();
        qreal height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return std::max<qreal>(0, height);
    }
};

}  // namespace

VoNapis::VoNapis(QWidget* parent) : QWidget(parent), label_(new WrappedLabel(this)) {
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
