/*
 * Builds, places and colours the widgets of a two-list mover and looks after its keyboard state.
 * buildParts must run first, since the other methods use the widgets it creates; placeParts then
 * reads the rectangles the derived control has put in listRect_ and buttonRect_. Index 0 of the
 * bands and labels is the title, so the caption of list side is label side + 1. Type-ahead borrows
 * that caption, and captions_ keeps the real text for putting it back.
 */
#include "controls/MoverPair.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>

#include "controls/Appearance.h"
#include "controls/FittingLabel.h"
#include "controls/MoverList.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/Twips.h"

namespace dd::controls {

namespace {
const char* const kCaptions[4] = {">", ">>", "<", "<<"};
}

void MoverPair::buildParts(QWidget* owner, const QString& singleTip, const QString& allTip) {
    for (int i = 0; i < 3; ++i) {
        band_[i] = new QWidget(owner);
        band_[i]->setAutoFillBackground(true);
        // The twips of the bands were made for a smaller font than a desktop's usual one, so
        // a caption is fitted into its band.
        label_[i] = new FittingLabel(owner);
        label_[i]->setAlignment(Qt::AlignCenter);
        label_[i]->setSideMargin(2);
        label_[i]->setCaptionFont(FontOfType(core::kFontMoverCaption));
    }
    for (int i = 0; i < 2; ++i) {
        list_[i] = new MoverList(owner);
        list_[i]->setFont(FontOfType(core::kFontListFixed));
        list_[i]->installEventFilter(owner);
        // Mouse events of an item view arrive at its viewport, not at the list, so the owner has
        // to watch both.
        list_[i]->viewport()->installEventFilter(owner);
    }
    for (int i = 0; i < 4; ++i) {
        op_[i] = new QPushButton(QString::fromLatin1(kCaptions[i]), owner);
        op_[i]->setFocusPolicy(Qt::NoFocus);
        // The even buttons (">" and "<") move one row, the odd ones (">>" and "<<") move all.
        op_[i]->setToolTip(i % 2 == 0 ? singleTip : allTip);
    }
}

void MoverPair::keepFocusOnButtonClick(int side) {
    // The walk from the clicked button up to a widget that takes the focus stops at a widget
    // whose focus proxy already has it.
    for (QPushButton* b : op_) b->setFocusProxy(list_[side]);
}

int MoverPair::sideWithRows(int side) const {
    // With list 0 empty and three rows in list 1, side 0 gives 1; with both lists empty the side
    // stays as it was, so the focus does not jump between them.
    return list_[side]->count() == 0 && list_[1 - side]->count() > 0 ? 1 - side : side;
}

bool MoverPair::handKeysFromEmptiedList() {
    const QWidget* focus = QApplication::focusWidget();
    const int side = focus == list_[0] ? 0 : focus == list_[1] ? 1 : -1;
    if (side < 0 || sideWithRows(side) == side) return false;
    MoverList* other = list_[1 - side];
    other->setFocus();
    // Asked only after the focus has moved, so a row selected by then is kept and row 0 is just
    // the fallback.
    if (other->ListIndex() < 0) selectRow(1 - side, 0);
    return true;
}

void MoverPair::selectRow(int side, int row) {
    list_[side]->setListIndex(row);
}

void MoverPair::SetCaptions(const QVariant& title, const QVariant& left, const QVariant& right) {
    const QVariant given[3] = {title, left, right};
    for (int i = 0; i < 3; ++i) {
        if (!given[i].isValid()) continue;
        // Stored as well as shown, because the label may later hold typed text instead. A valid
        // but empty value does blank the caption.
        captions_[i] = given[i].toString();
        label_[i]->setCaption(captions_[i]);
    }
}

void MoverPair::restoreCaptions() {
    label_[1]->setCaption(captions_[1]);
    label_[2]->setCaption(captions_[2]);
}

void MoverPair::typeAhead(int side, const QString& keys) {
    list_[side]->TypeAhead(typed_, keys);
    // TypeAhead may have shortened typed_ to nothing, so the test follows the call. Both lists
    // share typed_, which is why restoring covers both captions.
    if (typed_.isEmpty())
        restoreCaptions();
    else
        label_[side + 1]->setCaption(typed_);
}

void MoverPair::placeParts(const QRect bands[3], const QRect captions[3]) {
    using dd::gui::twipsToPixels;
    for (int i = 0; i < 3; ++i) {
        band_[i]->setGeometry(twipsToPixels(bands[i]));
        // The caption spans its band, centred on it; it is never wider than the band.
        const QRect band = twipsToPixels(bands[i]);
        const QRect caption = twipsToPixels(captions[i]);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a band at top
        // 10 with height 20 and a caption whose bottom is 33, the label gets height 24 and is not
        // cut off at the band's edge.
        label_[i]->setGeometry(band.left(), band.top(), band.width(),
                               std::max(band.height(), caption.bottom() - band.top() + 1));
    }
    for (int i = 0; i < 2; ++i) list_[i]->setGeometry(twipsToPixels(listRect_[i]));
    for (int i = 0; i < 4; ++i) op_[i]->setGeometry(twipsToPixels(buttonRect_[i]));
}

int MoverPair::roundHalfEven(double v) {
    return int(dd::core::RoundHalfEven(v));
}

void MoverPair::colourCaptions(const bool flags[3], const QColor& textOn, const QColor& textOff,
                               const QColor& bandOn, const QColor& bandOff) {
    for (int i = 0; i < 3; ++i) {
        QPalette pal = label_[i]->palette();
        pal.setColor(QPalette::WindowText, flags[i] ? textOn : textOff);
        label_[i]->setPalette(pal);
        SetBackground(band_[i], flags[i] ? bandOn : bandOff);
    }
}

}  // namespace dd::controls
