/*
 * Fits text to the label's width in two modes, told apart by the word-wrap flag. A caption is
 * fitted once, when it, its font or the room changes, and the result is stored in the label for
 * QLabel to draw. Lines of information are not stored: drawnLines computes them anew for painting,
 * for the tooltip and for isCut, so the three agree at the current size.
 */
#include "controls/FittingLabel.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace dd::controls {
namespace {

// The paragraph broken at blanks into lines that fit room; a word wider than room stands on
// a line of its own.
QStringList wrapped(const QString& paragraph, const QFont& font, double room,
                    const QPaintDevice* device) {
    // A paragraph that fits is returned as it stands, blanks included; one that is broken loses
    // its runs of blanks, as the split skips empty parts.
    if (gui::TextAdvance(paragraph, font, device) <= room) return {paragraph};
    QStringList lines;
    QString line;
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // The first word of a line is taken without measuring, so a word that is too wide cannot
        // produce an empty line before it.
        if (line.isEmpty() || gui::TextAdvance(longer, font, device) <= room) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    // The last line is still pending when the words run out. A paragraph of blanks alone gives one
    // empty line here.
    lines << line;
    return lines;
}

}  // namespace

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent), captionFont_(font()) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QString FittingLabel::Caption() const {
    return lines() ? text() : caption_;
}

void FittingLabel::setCaption(const QString& caption) {
    // Must come before fitCaption, which does nothing while the label still wraps. From here on
    // the label is a caption.
    setWordWrap(false);
    caption_ = caption;
    fitCaption();
}

void FittingLabel::setCaptionFont(const QFont& font) {
    captionFont_ = font;
    // Lines of information are drawn from the label's own font, so it is set directly; a caption
    // gets its font from fitCaption.
    if (lines()) setFont(font);
    fitCaption();
}

void FittingLabel::setSideMargin(int pixels) {
    sideMargin_ = pixels;
    fitCaption();
}

// For lines this breaks and fits the whole text again at each call.
bool FittingLabel::isCut() const {
    if (!lines()) return cut_;
    const std::vector<gui::FittedFontText> drawn = drawnLines();
    return std::any_of(drawn.begin(), drawn.end(), [](const auto& l) { return l.cut; });
}

// With contents 200 wide, a margin of 2 and a side margin of 5 the room is 200 - 14 = 186. It can
// be zero or negative in a very narrow label.
int FittingLabel::textRoom() const {
    return contentsRect().width() - 2 * (margin() + sideMargin_);
}

void FittingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitCaption();
}

// A caption is fitted when it or the label's width changes, and QLabel draws it as fitted.
void FittingLabel::fitCaption() {
    if (lines()) return;
    // Fits from the whole caption and its full-size font, not from text() and font(), which may
    // already be shortened and shrunk; otherwise a label made wider again would not recover.
    const gui::FittedFontText fitted = gui::FitTextInFont(caption_, captionFont_, textRoom(), this);
    cut_ = fitted.cut;
    setFont(fitted.font);
    setText(fitted.text);
    setToolTip(fitted.cut ? caption_ : QString());
}

std::vector<gui::FittedFontText> FittingLabel::drawnLines() const {
    const double room = textRoom();
    if (!lines()) {
        if (text().isEmpty()) return {};
        return {{text(), font(), gui::TextAdvance(text(), font(), this), cut_}};
    }
    if (room <= 0 || text().isEmpty()) return {};
    std::vector<gui::FittedFontText> out;
    for (const QString& paragraph : text().split('\n'))
        for (const QString& line : wrapped(paragraph, font(), room, this))
            out.push_back(gui::FitTextInFont(line, font(), room, this));
    return out;
}

// Lines of information show the whole text as a tooltip while a word of them is cut (a
// caption keeps its tooltip set).
bool FittingLabel::event(QEvent* event) {
    // A tooltip set by the caller takes precedence over the automatic one.
    if (event->type() != QEvent::ToolTip || !lines() || !toolTip().isEmpty())
        return QLabel::event(event);
    if (isCut())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}

void FittingLabel::paintEvent(QPaintEvent* event) {
    if (!lines()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const std::vector<gui::FittedFontText> drawn = drawnLines();
    std::vector<int> heights;
    int height = 0;
    for (const gui::FittedFontText& line : drawn) {
        // A line drawn smaller takes less height, so each line is measured in its own font.
        heights.push_back(QFontMetrics(line.font, this).lineSpacing());
        height += heights.back();
    }
    const int inset = margin() + sideMargin_;
    const QRect area = contentsRect().adjusted(inset, margin(), -inset, -margin());
    const Qt::Alignment align = alignment();
    int top = area.top();
    // Lines that do not all fit in height keep the first ones in sight.
    if (height < area.height()) {
        // With an area 50 high and lines of 30 in all, the first line moves down by 10; aligned to
        // the bottom it moves by 20.
        if (align & Qt::AlignVCenter) top += (area.height() - height) / 2;
        if (align & Qt::AlignBottom) top += area.height() - height;
    }
    // The block is already placed by top, so within its own row each line is just centred, and
    // only the horizontal alignment is the label's.
    const Qt::Alignment across = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const QRect row(area.left(), top, area.width(), heights[i]);
        painter.setFont(drawn[i].font);
        style()->drawItemText(&painter, row, int(across), palette(), isEnabled(), drawn[i].text,
                              foregroundRole());
        top += heights[i];
    }
}

}  // namespace dd::controls
