/*
 * Breaks, fits and draws a text of several lines inside the label's current width. No line is
 * stored: painting and the tooltip both ask drawnLines, so a resize or a new text or font needs no
 * refitting step. The label's own text and font are never altered by the fitting, which is why
 * each pass can start from the full text at full size.
 */
#include "controls/FittingTextLabel.h"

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
    // Keeps the spacing of a paragraph that fits; the splitting below reduces runs of blanks to
    // one.
    if (gui::TextAdvance(paragraph, font, device) <= room) return {paragraph};
    QStringList lines;
    QString line;
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // Words gather while the longer line still fits. With room for two words, "aa bb cc" gives
        // "aa bb" and then "cc".
        if (line.isEmpty() || gui::TextAdvance(longer, font, device) <= room) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    lines << line;
    return lines;
}

}  // namespace

FittingTextLabel::FittingTextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Word wrap makes QLabel compute its size hints for a text of several lines; the drawing
    // itself is done in paintEvent.
    setWordWrap(true);
}

int FittingTextLabel::textRoom() const {
    return contentsRect().width() - 2 * margin();
}

std::vector<gui::FittedFontText> FittingTextLabel::drawnLines() const {
    const double room = textRoom();
    // Without room nothing is drawn, so nothing counts as cut either and no tooltip appears.
    if (room <= 0 || text().isEmpty()) return {};
    std::vector<gui::FittedFontText> lines;
    // Empty paragraphs are kept, so a blank line in the text still takes up its height.
    for (const QString& paragraph : text().split('\n'))
        for (const QString& line : wrapped(paragraph, font(), room, this))
            lines.push_back(gui::FitTextInFont(line, font(), room, this));
    return lines;
}

bool FittingTextLabel::event(QEvent* event) {
    // A tooltip given to the label is left to QLabel and shown whether or not a word is cut.
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty()) return QLabel::event(event);
    const std::vector<gui::FittedFontText> lines = drawnLines();
    const bool cut = std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.cut; });
    if (cut)
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}

void FittingTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The base class does not paint here, so the frame has to be drawn too.
    drawFrame(&painter);
    const std::vector<gui::FittedFontText> lines = drawnLines();
    std::vector<int> heights;
    int height = 0;
    for (const gui::FittedFontText& line : lines) {
        heights.push_back(QFontMetrics(line.font, this).lineSpacing());
        height += heights.back();
    }
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = alignment();
    int top = area.top();
    // Lines that do not all fit in height keep the first ones in sight.
    if (height < area.height()) {
        // With an area 100 high and 40 of text, centring moves the start down by 30 and bottom
        // alignment by 60. Top alignment leaves it at the area's edge.
        if (align & Qt::AlignVCenter) top += (area.height() - height) / 2;
        if (align & Qt::AlignBottom) top += area.height() - height;
    }
    const Qt::Alignment across = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRect row(area.left(), top, area.width(), heights[i]);
        painter.setFont(lines[i].font);
        // Drawn through the style so that a disabled label gets the style's disabled look.
        style()->drawItemText(&painter, row, int(across), palette(), isEnabled(), lines[i].text,
                              foregroundRole());
        top += heights[i];
    }
}

}  // namespace dd::controls
