#include "board/ui/BoardUi.h"

#include <QListWidget>
#include <QStyle>
#include <algorithm>

namespace dd::board {

int MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return kButtonLeft;
        case Qt::RightButton:
            return kButtonRight;
        case Qt::MiddleButton:
            return kButtonMiddle;
        default:
            return 0;
    }
}

QStringList ListLines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

double ListTextRoom(const QListWidget* list) {
    const QStyle* style = list->style();
    int room = list->contentsRect().width();
    const int rows = list->count();
    if (rows > 0 && rows * list->sizeHintForRow(0) > list->contentsRect().height())
        room -= style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The item view keeps a margin on either side of a line's text.
    room -= 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    return std::max(0, room);
}

void FitListFont(QListWidget* list, const QFont& font, const QStringList& shown) {
    QString widest;
    double widestAdvance = -1;
    for (const QString& text : shown) {
        const double advance = gui::TextAdvance(text, font, list);
        if (advance <= widestAdvance) continue;
        widestAdvance = advance;
        widest = text;
    }
    // The room is taken at the list's own size: whether the rows need a scroll bar follows it.
    list->setFont(font);
    list->setFont(gui::FitTextInFont(widest, font, ListTextRoom(list), list).font);
}

}  // namespace dd::board
