/*
 * Moves items between two lists by button, key or double click. FillList reads the recordset into
 * the source list and puts each row's id far behind its display text; the text moves with the
 * item, and rebuildChosen cuts the ids out again for GetList. The moves all go through OpMove,
 * which brings ids, tab stops and buttons up to date. The event filter records which list has the
 * focus, and buttons, keys and Find go by that. Field names and DefaultDisplay must be set before
 * setRowSource, a stored choice restored after it.
 */
#include "controls/VoTextMov.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "controls/Appearance.h"
#include "controls/FindService.h"
#include "controls/MoverList.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"

namespace dd::controls {

using dd::gui::pixelsToTwips;

namespace {

const QColor kCaptionText(0xFF, 0xFF, 0xFF);
const QColor kBand(0x9A, 0x9A, 0xA0);         // &HA09A9A
const QColor kBandFlagged(0x4A, 0x73, 0x9F);  // &H9F734A

// Cuts the id out of an item text built by FillList. The 100 spaces there outnumber the 80
// characters taken, so no display text gets in: "Alpha", 100 spaces and "17" give 78 spaces and
// "17", trimmed to "17".
QString idTextOf(const QString& itemText) {
    return itemText.right(80).trimmed();
}

int shiftMask(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

VoTextMov::VoTextMov(QWidget* parent) : QWidget(parent), MoverPair(1) {
    SetBackground(this, GetColour(core::kColourControlBack));
    buildParts(this, QStringLiteral("Tipka Ins"), QStringLiteral("Tipka Shift Ins"));
    for (int i = 0; i < 2; ++i) {
        connect(list_[i], &QListWidget::itemSelectionChanged, this, [this, i] {
            int index = i;
            Q_EMIT RowChange(index);
        });
    }
    for (int i = 0; i < 4; ++i)
        connect(op_[i], &QPushButton::clicked, this, [this, i] { OpMove(i); });
    // The page gives the control the focus (SetInnerFocus, or setFocus, which hands it on to the
    // right list); Tab goes straight to its lists, so that it is never caught in the control.
    setFocusPolicy(Qt::NoFocus);
    updateTabStops();
    SetObjFocusClrs(false, false, false);
    SetButtonVisibility();
}

// --- Filling and the choice -----------------------------------------------------------------

void VoTextMov::setRowSource(db::Recordset* rs) {
    // Kept as a plain pointer and read again at each FillList, so the recordset must stay alive
    // until another one, or null, is set.
    source_ = rs;
    FillList();
    SetButtonVisibility();
}

// Clears the chosen list too, so an earlier choice is lost. A null, closed or empty recordset
// yields no rows. The recordset's own position is moved by the reading.
void VoTextMov::FillList() {
    MoverList* sourceList = list_[defaultDisplay_];
    const int row = std::max(sourceList->ListIndex(), 0);
    list_[1 - defaultDisplay_]->clear();
    QStringList texts;
    db::Recordset* rs = source_;
    if (rs && rs->isOpen() && rs->recordCount() > 0) {
        rs->moveFirst();
        const int n = rs->recordCount();
        for (int k = 0; k < n; ++k) {
            const QVariant display = rs->value(listField_);
            texts << (display.isNull() ? QString() : display.toString()) +
                         QString(100, QLatin1Char(' ')) + rs->value(idField_).toString();
            rs->moveNext();
        }
    }
    // A source list that keeps the focus goes on from the row it stood on, highlighted.
    sourceList->Refill(texts, row);
    rebuildChosen();
    updateTabStops();
    handKeysFromEmptiedList();
}

// A list is a tab stop exactly when it has items; a click still gives an empty one the focus.
void VoTextMov::updateTabStops() {
    for (MoverList* l : list_) l->setFocusPolicy(l->count() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

// Takes the ids from the list opposite defaultDisplay_, in its order: items with ids 17 and 23
// give {"", "17", "23"}. It has to run after a change to that list, or GetList returns the old
// choice.
void VoTextMov::rebuildChosen() {
    chosen_ = QStringList{QString()};
    for (const QString& text : list_[1 - defaultDisplay_]->ItemTexts()) chosen_ << idTextOf(text);
}

QVector<int> VoTextMov::GetListNum() const {
    QVector<int> out;
    for (const QString& id : chosen_) out << int(dd::core::LeadingNumber(id));
    return out;
}

void VoTextMov::SetInnerFocus(int index) {
    if (index == 0 || index == 1) list_[index]->setFocus();
}

void VoTextMov::EmptyList(bool toLeft) {
    OpMove(toLeft ? 3 : 1);
}

// Looks for the id in the right list and moves its item to the left one. The row is selected first
// because OpMove(2) takes the selected row. The first match ends the search; an id not found
// changes nothing and raises no OpClick.
void VoTextMov::AddItem(int id) {
    MoverList* right = list_[1];
    for (int i = 0; i < right->count(); ++i) {
        if (int(dd::core::LeadingNumber(idTextOf(right->ItemText(i)))) != id) continue;
        right->setListIndex(i);
        OpMove(2);
        return;
    }
}

// --- Moving -------------------------------------------------------------------------------

void VoTextMov::OpMove(int index) {
    list_[active_]->setFocus();
    if (index == 0 || index == 2)
        for (MoverList* l : list_)
            if (l->count() > 0 && l->ListIndex() < 0) l->setListIndex(0);
    // Indexes 0 and 1 take from the left list, 2 and 3 from the right; the even ones move the
    // selected row, the odd ones all rows.
    const int from = index < 2 ? 0 : 1;
    MoverList* source = list_[from];
    MoverList* target = list_[1 - from];
    if (index == 0 || index == 2) {
        const int at = source->ListIndex();
        if (at >= 0) {
            const QString text = source->ItemText(at);
            target->AddItem(text);
            delete source->takeItem(at);
            // The selection stays at the same position, or goes to the new last row: after row 4
            // of 5 is taken, 4 rows remain and min(4, 3) selects row 3.
            source->setListIndex(source->count() == 0 ? -1 : std::min(at, source->count() - 1));
        }
    } else {
        for (const QString& text : source->ItemTexts()) target->AddItem(text);
        source->clear();
    }
    // Must come before OpClick, so that a handler calling GetList already sees the result of the
    // move.
    rebuildChosen();
    updateTabStops();
    handKeysFromEmptiedList();
    int reported = index;
    Q_EMIT OpClick(reported);
    SetButtonVisibility();
    typed_.clear();
    restoreCaptions();
}

// --- Buttons and captions -----------------------------------------------------------------

void VoTextMov::SetButtonVisibility() {
    // All four are hidden first, because layoutParts puts 0 and 2 in one place and 1 and 3 in
    // another.
    for (QPushButton* b : op_) {
        b->hide();
        b->setEnabled(false);
    }
    if (hasFocus_[0]) {
        op_[0]->show();
        op_[1]->show();
        op_[0]->setEnabled(list_[0]->count() > 0);
        op_[1]->setEnabled(list_[0]->count() > 0);
        return;
    }
    op_[2]->show();
    op_[3]->show();
    const bool on = list_[1]->count() > 0 && hasFocus_[1];
    op_[2]->setEnabled(on);
    op_[3]->setEnabled(on);
}

void VoTextMov::SetObjFocusClrs(bool title, bool left, bool right) {
    const bool flags[3] = {title, left, right};
    colourCaptions(flags, kCaptionText, kCaptionText, kBandFlagged, kBand);
}

// --- Keys, focus and mouse ----------------------------------------------------------------

void VoTextMov::focusInEvent(QFocusEvent*) {
    SetObjFocusClrs(true, true, false);
    list_[1]->setFocus();
}

void VoTextMov::focusOutEvent(QFocusEvent*) {
    SetObjFocusClrs(false, false, false);
}

bool VoTextMov::eventFilter(QObject* watched, QEvent* event) {
    for (int side = 0; side < 2; ++side) {
        MoverList* list = list_[side];
        if (watched == list) {
            if (event->type() == QEvent::KeyPress)
                return handleKey(side, static_cast<QKeyEvent*>(event));
            if (event->type() == QEvent::FocusIn) {
                hasFocus_[side] = true;
                active_ = side;
                keepFocusOnButtonClick(side);
                SetButtonVisibility();
                SetObjFocusClrs(true, side == 0, side == 1);
                if (list->count() > 0 && list->ListIndex() < 0) list->setListIndex(0);
                typed_.clear();
                int index = side;
                Q_EMIT GotInnerFocus(index);
            } else if (event->type() == QEvent::FocusOut) {
                // The buttons are not refreshed here: the pair of the list just left stays as it
                // is until SetButtonVisibility next runs.
                hasFocus_[side] = false;
                SetObjFocusClrs(false, false, false);
                typed_.clear();
            }
            return false;
        }
        // An item view gets its mouse events through its viewport. ListDblClick follows the move,
        // so a handler finds the item already moved.
        if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            OpMove(side == 0 ? 0 : 2);
            int index = side;
            Q_EMIT ListDblClick(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool VoTextMov::passOn(int side, int keyCode, int shift, bool swallow) {
    int index = side;
    Q_EMIT ListKeyDown(index, keyCode, shift);
    return swallow;
}

// Keys with a case of their own are kept from the list box and reported with code 0, except
// Backspace, which reports its real code.
bool VoTextMov::handleKey(int side, QKeyEvent* event) {
    const int keyCode = dd::gui::VirtualKeyFromQt(event->key());
    const int shift = shiftMask(event->modifiers());
    switch (event->key()) {
        case Qt::Key_Insert: {
            const int single = side == 0 ? 0 : 2;
            // Insert alone moves one item, with Shift all of them; with other modifiers it moves
            // nothing but is still swallowed.
            if (shift == 0 && op_[single]->isVisibleTo(this))
                OpMove(single);
            else if (shift == 1 && op_[single + 1]->isVisibleTo(this))
                OpMove(single + 1);
            break;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
            dd::gui::SendKeyToWindow(window(), keyCode, false);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (event->key() == Qt::Key_Left && side == 1) list_[0]->setFocus();
            if (event->key() == Qt::Key_Right && side == 0) list_[1]->setFocus();
            break;
        case Qt::Key_Delete:
            typed_.clear();
            typeAhead(side, QString());
            break;
        case Qt::Key_Backspace:
            typeAhead(side, QStringLiteral("\b"));
            return passOn(side, keyCode, shift, true);
        default: {
            // A typed character feeds the type-ahead and never reaches the list box, but
            // its key is not one the control uses up: the page still sees its code.
            const QString text = event->text();
            // Escape has the text 27 and Ctrl with a letter 1 to 26, so neither counts as typed.
            // Up and Down have no text and go on to the list box, which moves its row.
            const bool typed = !text.isEmpty() && text[0].unicode() > 27;
            if (typed) typeAhead(side, text);
            return passOn(side, keyCode, shift, typed);
        }
    }
    return passOn(side, 0, shift, true);
}

// --- Find and layout ----------------------------------------------------------------------

void VoTextMov::Find(const QString& prompt, bool names) {
    FindRequest request;
    const QPoint screen = mapToGlobal(QPoint(0, 0));
    const QRect active = listRect_[active_];
    request.left = pixelsToTwips(screen.x()) + active.width() + 150;
    request.bottom = pixelsToTwips(screen.y()) + active.height();
    request.width = names ? 5220 : 2520;
    request.fieldWidth = names ? 3600 : 900;
    request.upperCase = !names;
    request.prompt = prompt;
    request.list = list_[active_];
    OpenFindPopup(request);
}

void VoTextMov::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void VoTextMov::layoutParts() {
    const int W = pixelsToTwips(width());
    const int H = pixelsToTwips(height());
    const int B = kButtonWidth;
    const int top = 720;
    // Solves 150 + L + 150 + B + 150 + L + 150 = W: margin, list, gap, button, gap, list, margin.
    // The right list therefore starts at L + 450 + B.
    const int L = roundHalfEven((W - 600 - B) / 2.0);
    const int rightLeft = L + 450 + B;
    const QRect bands[3] = {{150, 0, W - 300, 285}, {150, 360, L, 285}, {rightLeft, 360, L, 285}};
    const QRect captions[3] = {
        {225, 45, W - 300, 195}, {225, 405, L, 195}, {rightLeft + 75, 405, L, 195}};
    const int listHeight = H - top - 150;
    listRect_[0] = QRect(150, top, L, listHeight);
    listRect_[1] = QRect(rightLeft, top, L, listHeight);
    const int M = roundHalfEven(H / 2.0);
    // The upper button ends at the middle, the lower starts 50 below it: with H = 3000, M is 1500
    // and the lower one starts at 1550.
    for (int i = 0; i < 4; ++i)
        buttonRect_[i] = QRect(L + 300, i % 2 == 0 ? M - kButtonHeight : M + 50, B, kButtonHeight);
    placeParts(bands, captions);
}

}  // namespace dd::controls
