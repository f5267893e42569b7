/*
 * Builds three captioned lists, fills them with text lines made from the model and turns mouse
 * events into signals. A line enters through addLine, and fitLines then adapts the font of its
 * list. No table of blocks is kept: hover and click get the block back from the text of the line.
 * The mouse over captions and list viewports is seen in eventFilter, over the bare panel in the
 * panel's own handlers. hoverUnscheduled stores the pointer position that a later click reports.
 */
#include "board/ui/VoUrnikInfo.h"

#include <QListWidget>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>

#include "board/BoardLists.h"
#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "controls/VoLabel.h"
#include "platform/gui/Twips.h"

namespace dd::board {

using gui::kTwipsPerPixel;
using gui::twipsToPixels;

const QColor VoUrnikInfo::kListColour(250, 250, 240);
const QColor VoUrnikInfo::kPlainListColour(224, 224, 224);

namespace {

const QColor kPanelColour(176, 189, 194);
constexpr int kWidth = 2880, kHeight = 8625, kListWidth = 2670, kCaptionHeight = 330;
// A move of this many twips or less along the list does not look for another line.
constexpr int kHoverSlackTwips = 2;

// Base is the palette role that item views paint behind their rows.
void SetListColour(QListWidget* list, const QColor& colour) {
    QPalette p = list->palette();
    p.setColor(QPalette::Base, colour);
    list->setPalette(p);
}

}  // namespace

VoUrnikInfo::VoUrnikInfo(QWidget* parent) : QWidget(parent), model_(&timetable::SharedModel()) {
    resize(twipsToPixels(QSize(kWidth, kHeight)));
    controls::SetBackground(this, kPanelColour);
    setFont(controls::FontOfType(kFontCells));
    setMouseTracking(true);
    // The rows are as tall as the formula of the hover rule says, so that the line found
    // under the pointer is the line shown there.
    const int rowPixels = static_cast<int>(std::lround(controls::TextHeight(font()) * 1.05));
    // Rounded to whole pixels before the conversion, so that dividing by kTwipsPerPixel in addLine
    // gives the same pixels back. A text height of 14 gives 14.7, hence rows of 15 pixels. It must
    // be set before the first line is added.
    rowHeight_ = rowPixels * kTwipsPerPixel;

    napisPreUciProL_ = makeCaption(0, QStringLiteral(" Subject   Teacher   Room"));
    napisPreUciProL_->setCaptionHorizAlign(controls::VoLabel::kLeft);
    preUciProLB_ = makeList(360, 1530);
    napisNerazporejeniL_ = makeCaption(1920, QStringLiteral("Unscheduled"));
    nerazporejeniLB_ = makeList(2280, 3000);
    napisZgodovinaL_ = makeCaption(5310, QStringLiteral("History"));
    zgodovinaLB_ = makeList(5670, 2790);
    SetListColour(preUciProLB_, kPlainListColour);
    SetListColour(zgodovinaLB_, kPlainListColour);
    // Colours the unscheduled list, so that list has to exist by now.
    setOznaceniNerazporejeni(false);
    MouseIn = false;
}

controls::VoLabel* VoUrnikInfo::makeCaption(int top, const QString& caption) {
    auto* label = new controls::VoLabel(this);
    label->setGeometry(twipsToPixels(QRect(0, top, kListWidth, kCaptionHeight)));
    label->setLabelStyle(controls::VoLabel::kFlat);
    label->setCaption(caption);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    return label;
}

QListWidget* VoUrnikInfo::makeList(int top, int height) {
    auto* list = new QListWidget(this);
    list->setGeometry(twipsToPixels(QRect(0, top, kListWidth, height)));
    list->setFont(controls::FontOfType(kFontCells));
    // hoverUnscheduled divides by a single row height, which works only while the rows are equally
    // tall.
    list->setUniformItemSizes(true);
    // A line too wide for the list draws the whole list smaller (FitListFont); an ellipsis
    // would break the fixed columns.
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(Qt::NoFocus);
    // The viewport, not the list widget, receives the mouse. Without tracking it would get moves
    // only while a button is held.
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
    return list;
}

int VoUrnikInfo::NerazporejeniTop() const {
    return nerazporejeniLB_->y() * kTwipsPerPixel;
}

int VoUrnikInfo::NerazporejeniBottom() const {
    return (nerazporejeniLB_->y() + nerazporejeniLB_->height()) * kTwipsPerPixel;
}

void VoUrnikInfo::setOznaceniNerazporejeni(bool marked) {
    FOznaceniNerazporejeni = marked;
    SetListColour(nerazporejeniLB_,
                  marked ? controls::ShadeColour(kListColour, kListShadePercent) : kListColour);
}

void VoUrnikInfo::addLine(QListWidget* list, const QString& line, int row) {
    auto* item = new QListWidgetItem(line);
    // Only the height matters here; the hint is in pixels, whereas rowHeight_ is in twips.
    item->setSizeHint(QSize(0, rowHeight_ / kTwipsPerPixel));
    // The list takes ownership of the item. A row equal to the count appends.
    list->insertItem(row, item);
}

void VoUrnikInfo::fitLines(QListWidget* list) {
    QStringList shown;
    for (const QString& line : ListLines(list))
        shown << (list == nerazporejeniLB_ ? ShownPartOfLine(line) : line);
    // Fitting starts from the full cell font, not from the list's present one, so the text can
    // grow back once a long line is gone.
    FitListFont(list, controls::FontOfType(kFontCells), shown);
}

void VoUrnikInfo::PrikaziNerazporejene() {
    nerazporejeniLB_->clear();
    for (int block : UnscheduledBlocks(*model_)) DodajNerazporejenega(block);
    // Each added line has already refitted the font; this call also covers the case where no line
    // was added.
    fitLines(nerazporejeniLB_);
}

void VoUrnikInfo::DodajNerazporejenega(int block) {
    const QString line = UnscheduledLine(*model_, block);
    // A block without a text gets no line, and the list stays as it was.
    if (line.isEmpty()) return;
    // The position is looked up among the lines already there, so inserting one by one keeps the
    // order only if nothing else puts lines in unsorted.
    addLine(nerazporejeniLB_, line, SortedPosition(ListLines(nerazporejeniLB_), line));
    fitLines(nerazporejeniLB_);
}

void VoUrnikInfo::PrikaziPreUciPro() {
    preUciProLB_->clear();
    const QStringList lines = LessonInHandLines(*model_);
    for (const QString& line : lines) addLine(preUciProLB_, line, preUciProLB_->count());
    fitLines(preUciProLB_);
}

void VoUrnikInfo::DodajZgodovino() {
    // The text is read from the model at this moment, so the pick-up must already be recorded
    // there.
    addLine(zgodovinaLB_, HistoryPickUpLine(*model_), zgodovinaLB_->count());
    zgodovinaLB_->setCurrentRow(zgodovinaLB_->count() - 1);
    fitLines(zgodovinaLB_);
}

void VoUrnikInfo::DodajZadnjiDelZgodovine() {
    addLine(zgodovinaLB_, HistoryPlacementLine(*model_), zgodovinaLB_->count());
    zgodovinaLB_->setCurrentRow(zgodovinaLB_->count() - 1);
    fitLines(zgodovinaLB_);
}

void VoUrnikInfo::ZGodovinaClear(int n) {
    // With 5 lines and n = 2, rows 4, 3 and 2 go, in that order. The second test ends the loop on
    // an empty list if n is negative.
    while (zgodovinaLB_->count() > n && zgodovinaLB_->count() > 0) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete zgodovinaLB_->takeItem(zgodovinaLB_->count() - 1);
    }
    fitLines(zgodovinaLB_);
}

void VoUrnikInfo::hoverUnscheduled(const QPoint& pixels) {
    const int x = pixels.x() * kTwipsPerPixel, y = pixels.y() * kTwipsPerPixel;
    // x and y count from the list's corner; adding the list's position makes them panel twips.
    lastX_ = x + nerazporejeniLB_->x() * kTwipsPerPixel;
    lastY_ = y + nerazporejeniLB_->y() * kTwipsPerPixel;
    if (nerazporejeniLB_->count() > 0 && std::abs(y - evaluatedY_) > kHoverSlackTwips) {
        evaluatedY_ = y;
        const QModelIndex top = nerazporejeniLB_->indexAt(QPoint(1, 1));
        // The topmost visible row accounts for scrolling. With rows of 225 twips, y = 500 and row
        // 3 on top, 500 / 225 = 2 and the pointer is on row 5. Below the last line item() returns
        // null and the block becomes 0.
        const int row = y / rowHeight_ + (top.isValid() ? top.row() : 0);
        const QListWidgetItem* item = nerazporejeniLB_->item(row);
        const int block = item ? BlockOfLine(item->text()) : 0;
        if (block != lastBlock_ || !MouseIn) {
            // Both values are stored before the signal goes out, so a handler that clears MouseIn
            // is not overruled afterwards.
            lastBlock_ = block;
            MouseIn = true;
            Q_EMIT NerazporejeniMovePredmet(block);
        }
    }
    // The position goes out on every move, even one within the slack, so a follower of the pointer
    // does not lag.
    Q_EMIT NerazporejeniMove(lastX_, lastY_);
}

bool VoUrnikInfo::eventFilter(QObject* watched, QEvent* event) {
    const bool unscheduled = watched == nerazporejeniLB_->viewport();
    const bool list =
        unscheduled || watched == preUciProLB_->viewport() || watched == zgodovinaLB_->viewport();
    switch (event->type()) {
        case QEvent::MouseMove:
            if (unscheduled) {
                hoverUnscheduled(static_cast<QMouseEvent*>(event)->position().toPoint());
            } else {
                Q_EMIT MouseOut();
                // Reported once: a caption would pass the move on to the panel.
                if (!list) return true;
            }
            break;
        case QEvent::MouseButtonPress:
            // The event is not consumed, so the list still handles the press itself.
            if (list && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                Q_EMIT RightMouseDown();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (unscheduled && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The press went through to the list earlier and has set the current line by now.
                // The coordinates are those of the last move; block 0 means that no line is
                // current.
                const QListWidgetItem* item = nerazporejeniLB_->currentItem();
                Q_EMIT NerazporejeniClick(item ? BlockOfLine(item->text()) : 0, lastX_, lastY_);
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == zgodovinaLB_->viewport()) {
                Q_EMIT ZgodovinaDblClick(zgodovinaLB_->currentRow());
                // Consumed, so the list does not act on the double click as well.
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void VoUrnikInfo::mouseMoveEvent(QMouseEvent*) {
    Q_EMIT MouseOut();
}

void VoUrnikInfo::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) Q_EMIT RightMouseDown();
}

}  // namespace dd::board
