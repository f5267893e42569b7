#include "controls/VoMoverBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <utility>

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/MoverList.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/gui/FontText.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"

namespace dd::controls {

using dd::gui::pixelsToTwips;
using dd::gui::twipsToPixels;

namespace {

constexpr int kPlateHeight = 300;

QString idText(const QVariant& v) {
    if (v.typeId() == QMetaType::Double) return QString::number(qint64(v.toDouble()));
    return v.toString();
}

// Takes the focus while the control is read-only; every key goes on to the page.
class FocusSink : public QWidget {
  public:
    explicit FocusSink(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }

  protected:
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
};

}  // namespace

VoMoverBox::VoMoverBox(QWidget* parent)
    : QWidget(parent), MoverPair(0), past_(new FocusSink(this)) {
    past_->setGeometry(-1000 / 15, -1000 / 15, 1, 1);
    SetBackground(this, GetColour(core::kColourControlBack));
    buildParts(this, QStringLiteral("Key Ins"), QStringLiteral("Key Shift+Ins"));
    for (int i = 0; i < 2; ++i) {
        ids_[i] = {0};
        connect(list_[i], &QListWidget::itemSelectionChanged, this, [this, i] {
            if (!selectingByCode_) dd::core::ClearStatusText();
            const int index = list_[i]->ListIndex();
            if (index >= 0) remembered_[i] = index;
        });
        connect(list_[i], &MoverList::ListIndexSet, this, [this, i](int index) {
            if (index >= 0) remembered_[i] = index;
        });
    }
    for (int i = 0; i < 4; ++i) {
        op_[i]->installEventFilter(this);
        connect(op_[i], &QPushButton::clicked, this, [this, i] { OpClickMove(i); });
    }
    plate_ = new QLabel(this);
    plate_->setFrameShape(QFrame::Box);
    plate_->setAutoFillBackground(true);
    countLabel_ = new QLabel(this);
    QPalette pal = countLabel_->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    countLabel_->setPalette(pal);
    plate_->hide();
    countLabel_->hide();
    SetObjFocusClrs(false, false, false);
    idleButtons();
    setLocked(true);
}

// --- Filling ------------------------------------------------------------------------------

void VoMoverBox::setRowSourceLeft(db::Recordset* rs) {
    source_[0] = rs;
    fill(0);
    added_.clear();
    removed_.clear();
    if (!locked_) buttonsAfterFilling();
}

void VoMoverBox::setRowSourceRight(db::Recordset* rs) {
    source_[1] = rs;
    fill(1);
    if (!locked_) buttonsAfterFilling();
}

// A page refills the lists while the focus is anywhere (in a find pop-up, in the owner grid, in
// one of the lists). The buttons follow the list that holds the focus; a list left empty hands
// the focus to the other one when that has items, so the keys go on moving; without the focus
// in the box the buttons are idle.
void VoMoverBox::buttonsAfterFilling() {
    const QWidget* focus = QApplication::focusWidget();
    const int side = focus == list_[0] ? 0 : focus == list_[1] ? 1 : -1;
    if (side < 0) {
        idleButtons();
        return;
    }
    // As after a move that empties a list: the keys go on from the row shown, and the focus
    // handling of the list that takes them updates the buttons.
    if (handKeysFromEmptiedList()) return;
    active_ = side;
    SetButtonVisibility();
}

void VoMoverBox::fill(int side) {
    MoverList* list = list_[side];
    db::Recordset* rs = source_[side];
    ids_[side] = {0};
    QStringList texts;
    if (rs && rs->isOpen() && rs->recordCount() > 0) {
        rs->moveFirst();
        const int n = rs->recordCount();
        const QVector<int>& leftIds = ids_[0];
        for (int k = 0; k < n; ++k) {
            const QVariant display = rs->value(listField_[side]);
            QString text = display.isNull() ? QString() : display.toString();
            bool skip = false;
            if (!idField_.isEmpty()) {
                const QString id = idText(rs->value(idField_));
                text += QString(100, QLatin1Char(' ')) + id;
                if (side == 1 && !constantList_) skip = leftIds.indexOf(id.toInt(), 1) >= 1;
            }
            if (!skip) texts << text;
            rs->moveNext();
        }
    }
    // The row the keys act on stays where it was, highlighted while the list has the focus.
    selectingByCode_ = true;
    list->Refill(texts, remembered_[side]);
    selectingByCode_ = false;
    if (!texts.isEmpty()) FillIDLIsts();
    // A list is a tab stop exactly when it has items, also when a filling left it empty.
    if (!locked_) list->setFocusPolicy(list->count() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
    NapisiStevilo();
}

void VoMoverBox::FillIDLIsts() {
    if (idField_.isEmpty()) return;
    for (int side = 0; side < 2; ++side) {
        ids_[side] = {0};
        for (const QString& text : list_[side]->ItemTexts())
            ids_[side] << dd::core::TrailingNumber(text);
    }
}

QVector<int> VoMoverBox::GetList(int index) const {
    return ids_[index == 0 ? 0 : 1];
}

int VoMoverBox::ListCount(int index) const {
    return list_[index == 0 ? 0 : 1]->count();
}

// --- Moving -------------------------------------------------------------------------------

QString VoMoverBox::keyOf(const QString& text) const {
    return idField_.isEmpty() ? text : QString::number(dd::core::TrailingNumber(text));
}

void VoMoverBox::leaves(const QString& key) {
    const int at = int(added_.indexOf(key));
    if (at < 0) {
        removed_ << key;
        return;
    }
    added_[at] = added_.last();
    added_.removeLast();
}

void VoMoverBox::enters(const QString& key) {
    const int at = int(removed_.indexOf(key));
    if (at < 0) {
        added_ << key;
        return;
    }
    removed_[at] = removed_.last();
    removed_.removeLast();
}

void VoMoverBox::OpClickMove(int index) {
    const int noted = active_;
    int P = list_[active_]->ListIndex();
    typed_.clear();
    restoreCaptions();
    bool cancel = false;
    if (index == 0 || index == 2) {
        const int side = index == 0 ? 0 : 1;
        MoverList* list = list_[side];
        if (remembered_[side] < 0 || remembered_[side] >= list->count()) {
            SetButtonVisibility();
            return;  // nothing to move
        }
        const QString text = list->ItemText(remembered_[side]);
        db::Recordset* rs = source_[side];
        if (rs && rs->isOpen() && rs->recordCount() > 0) {
            // The page's handler finds the source on the item's record; the item goes to the
            // search as a value, so quotes in labels are harmless.
            rs->moveFirst();
            const db::Criteria criteria =
                idField_.isEmpty() ? db::Criteria::eq(listField_[side], text)
                                   : db::Criteria::eq(idField_, dd::core::TrailingNumber(text));
            if (rs->find(criteria)) Q_EMIT OpClick(index, cancel);
        }
    } else {
        Q_EMIT OpClick(index, cancel);
    }
    if (!cancel) {
        moveItems(index);
        for (MoverList* l : list_)
            l->setFocusPolicy(l->count() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
        if (list_[active_]->count() == 0) {
            active_ = 1 - active_;
            P = 0;
        } else if (P >= list_[active_]->count()) {
            P = list_[active_]->count() - 1;
        }
        list_[active_]->setFocus();
        dd::core::SetCommandBarDataChanged();
        FillIDLIsts();
        NapisiStevilo();
        const int top0 = list_[0]->verticalScrollBar()->value();
        const int top1 = list_[1]->verticalScrollBar()->value();
        Q_EMIT ListChanged();
        list_[0]->verticalScrollBar()->setValue(top0);
        list_[1]->verticalScrollBar()->setValue(top1);
        dd::core::DoEvents();
    }
    // The keys go on in the list they were in, unless the move (or the page's answer to it)
    // emptied that list: then in the other one, from its first row, so that what the planner
    // sees highlighted with its buttons is what the next key acts on.
    const int keys = sideWithRows(noted);
    if (keys != noted) P = 0;
    active_ = keys;
    SetButtonVisibility();
    buttonPressed_ = true;  // the focus moves inside the control: keep the selections
    list_[keys]->setFocus();
    buttonPressed_ = false;
    MoverList* list = list_[keys];
    if (list->count() == 0) return;
    selectByCode(keys, P < 0 ? 0 : std::min(P, list->count() - 1));
}

void VoMoverBox::moveItems(int index) {
    MoverList* left = list_[0];
    MoverList* right = list_[1];
    switch (index) {
        case 0: {
            const QString text = left->ItemText(remembered_[0]);
            delete left->takeItem(remembered_[0]);
            leaves(keyOf(text));
            if (!constantList_) right->AddItem(text);
            break;
        }
        case 1:
            for (const QString& text : left->ItemTexts()) {
                leaves(keyOf(text));
                if (!constantList_) right->AddItem(text);
            }
            left->clear();
            break;
        case 2: {
            const QString text = right->ItemText(remembered_[1]);
            left->AddItem(text);
            enters(keyOf(text));
            if (!constantList_) delete right->takeItem(remembered_[1]);
            break;
        }
        default:
            for (const QString& text : right->ItemTexts()) {
                left->AddItem(text);
                enters(keyOf(text));
            }
            if (!constantList_) right->clear();
            break;
    }
}

void VoMoverBox::selectByCode(int side, int index) {
    selectingByCode_ = true;
    list_[side]->setListIndex(index);
    selectingByCode_ = false;
}

// --- Buttons, captions, count line --------------------------------------------------------

void VoMoverBox::SetButtonVisibility() {
    for (QPushButton* b : op_) b->hide();
    if (list_[0]->count() > 0 && active_ == 0) {
        op_[0]->show();
        op_[0]->setEnabled(true);
        if (moveAllAllowed_) {
            op_[1]->show();
            op_[1]->setEnabled(true);
        }
    }
    if (list_[1]->count() > 0 && active_ == 1) {
        op_[2]->show();
        op_[2]->setEnabled(true);
        if (moveAllAllowed_) {
            op_[3]->show();
            op_[3]->setEnabled(true);
        }
    }
}

void VoMoverBox::idleButtons() {
    op_[0]->hide();
    op_[1]->hide();
    op_[2]->show();
    op_[3]->setVisible(moveAllAllowed_);
    for (QPushButton* b : op_) b->setEnabled(false);
}

void VoMoverBox::SetObjFocusClrs(bool title, bool left, bool right) {
    const bool flags[3] = {title, left, right};
    colourCaptions(flags, GetColour(core::kColourFocusText), GetColour(core::kColourCaptionText),
                   GetColour(core::kColourFocusBack), GetColour(core::kColourCaptionBack));
}

void VoMoverBox::setSkupaj(const QString& text) {
    skupaj_ = text;
    plate_->show();
    countLabel_->show();
    QFont f = FontOfType(core::kFontListFixed);
    f.setBold(true);
    countLabel_->setFont(f);
    countLabel_->setText(text + QStringLiteral(": 0"));
    SetBackground(plate_, GetColour(core::kColourMoverPlate));
    layoutParts();
}

void VoMoverBox::setSmallFont(bool on) {
    const int type = on ? 11 : 10;
    for (MoverList* l : list_) l->setFont(FontOfType(type));
    QFont f = FontOfType(type);
    f.setBold(countLabel_->font().bold());
    countLabel_->setFont(f);
}

void VoMoverBox::NapisiStevilo() {
    if (skupaj_.isEmpty()) return;
    countLabel_->setText(skupaj_ + QStringLiteral(": ") + QString::number(list_[0]->count()));
}

QString VoMoverBox::CountText() const {
    return countLabel_->isHidden() ? QString() : countLabel_->text();
}

// --- Lock step ----------------------------------------------------------------------------

void VoMoverBox::setLocked(bool locked) {
    locked_ = locked;
    past_->setFocusPolicy(locked ? Qt::StrongFocus : Qt::ClickFocus);
    if (!locked) {
        added_.clear();
        removed_.clear();
    }
    for (MoverList* l : list_) {
        l->setFocusPolicy(!locked && l->count() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Base,
                     GetColour(locked ? core::kColourLocked : core::kColourEditable));
        l->setPalette(pal);
    }
    if (locked) {
        SetObjFocusClrs(false, false, false);
        for (int side = 0; side < 2; ++side) {
            selectByCode(side, -1);
            remembered_[side] = 0;
        }
        idleButtons();
    } else if (list_[1]->count() > 0) {
        selectByCode(1, std::min(remembered_[1], list_[1]->count() - 1));
    }
    typed_.clear();
    restoreCaptions();
}

// --- Keys, focus and mouse ----------------------------------------------------------------

void VoMoverBox::focusInEvent(QFocusEvent*) {
    if (locked_) {
        past_->setFocus();
        return;
    }
    // Given to the box while one of its lists had it (a page puts the focus on the box after
    // refilling it): the focus stays in that list, on its row.
    if (returnTo_ >= 0) {
        const int side = std::exchange(returnTo_, -1);
        if (sideWithRows(side) == side) {
            list_[side]->setFocus();
            return;
        }
    }
    // The focus chain and Tab give the focus to the control itself; the keys work in its
    // lists, so it goes on to the first one that is a tab stop (the left list when it has
    // items).
    list_[sideWithRows(0)]->setFocus();
}

bool VoMoverBox::eventFilter(QObject* watched, QEvent* event) {
    for (QPushButton* b : op_) {
        if (watched != b) continue;
        if (event->type() == QEvent::MouseButtonPress) buttonPressed_ = true;
        if (event->type() == QEvent::MouseButtonRelease) buttonPressed_ = false;
        return false;
    }
    for (int side = 0; side < 2; ++side) {
        MoverList* list = list_[side];
        if (watched == list) {
            switch (event->type()) {
                case QEvent::KeyPress:
                    return listKey(side, static_cast<QKeyEvent*>(event));
                case QEvent::FocusIn:
                    listFocusIn(side, static_cast<QFocusEvent*>(event)->reason());
                    break;
                case QEvent::FocusOut:
                    listFocusOut(side);
                    break;
                default:
                    break;
            }
            return false;
        }
        if (watched == list->viewport()) {
            if (event->type() == QEvent::MouseButtonPress) {
                typed_.clear();
                restoreCaptions();
                if (locked_) {
                    selectByCode(side, -1);
                    past_->setFocus();
                    return true;
                }
            } else if (event->type() == QEvent::MouseButtonDblClick) {
                dd::core::ClearStatusText();
                if (locked_) {
                    past_->setFocus();
                    return true;
                }
                QWidget::eventFilter(watched, event);
                OpClickMove(side == 0 ? 0 : 2);
                int index = side;
                Q_EMIT ListDblClick(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VoMoverBox::listFocusIn(int side, Qt::FocusReason reason) {
    if (locked_) {
        past_->setFocus();
        return;
    }
    // The window gives the focus back to the list that held it before a pop-up or another
    // window took it; when the lists were refilled meanwhile and that list is now empty, the
    // other list takes it, as after a move.
    const bool restored = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (restored && handKeysFromEmptiedList()) return;
    active_ = side;
    keepFocusOnButtonClick(side);
    SetButtonVisibility();
    SetObjFocusClrs(true, side == 0, side == 1);
    if (list_[side]->ListIndex() < 0) {
        remembered_[side] = 0;
        // Reached by the keys (Tab, Enter, an arrow, a page giving it the focus), the list shows
        // the row Ins takes highlighted, so that Down moves on from it: a focus frame on a row
        // with nothing selected would have Down only select that row. A click selects its own.
        if (reason != Qt::MouseFocusReason && list_[side]->count() > 0) selectByCode(side, 0);
    }
    int index = side;
    Q_EMIT GotInnerFocus(index);
    typed_.clear();
}

void VoMoverBox::listFocusOut(int side) {
    if (locked_ || buttonPressed_) return;
    QWidget* to = QApplication::focusWidget();
    if (to == this) {
        returnTo_ = side;
        return;
    }
    if (to == list_[1 - side]) {
        selectByCode(side, -1);
    } else {
        for (int s = 0; s < 2; ++s) {
            selectByCode(s, -1);
            remembered_[s] = 0;
        }
    }
    SetObjFocusClrs(false, false, false);
    idleButtons();
    typed_.clear();
}

bool VoMoverBox::listKey(int side, QKeyEvent* event) {
    MoverList* list = list_[side];
    const int key = event->key();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key) {
        case Qt::Key_Insert: {
            if (locked_) return true;
            // The list that takes the key is the active one, however it got the focus, so its
            // buttons stand as its keys need them.
            active_ = side;
            SetButtonVisibility();
            const int single = side == 0 ? 0 : 2;
            if (mods == Qt::NoModifier && op_[single]->isVisible())
                OpClickMove(single);
            else if (mods == Qt::ShiftModifier && op_[single + 1]->isVisible())
                OpClickMove(single + 1);
            MoverList* a = list_[active_];
            if (a->count() > 0)
                selectByCode(active_, std::min(remembered_[active_], a->count() - 1));
            return true;
        }
        case Qt::Key_Up:
            // A list with nothing selected (Delete emptied the type-ahead, a click missed the
            // rows), though its current row may stand anywhere: Up or Down selects its first
            // item (the list alone would not move from there, or would step past it); the next
            // one moves on.
            if (list->ListIndex() < 0 && list->count() > 0) {
                list->setListIndex(0);
                return true;
            }
            if (list->ListIndex() != 0) return false;
            if (side == 0) {
                int code = dd::gui::kVkUp;
                if (mods == Qt::NoModifier) HandleArrowKeys(code, 0, this);
            } else {
                list_[0]->setFocus();
                selectByCode(0, list_[0]->count() - 1);
            }
            return true;
        case Qt::Key_Down:
            if (list->ListIndex() < 0 && list->count() > 0) {
                list->setListIndex(0);
                return true;
            }
            if (list->count() > 0 && list->ListIndex() != list->count() - 1) return false;
            if (side == 1) {
                int code = dd::gui::kVkDown;
                if (mods == Qt::NoModifier) HandleArrowKeys(code, 0, this);
            } else {
                list_[1]->setFocus();
                if (list_[1]->count() > 0) selectByCode(1, 0);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
            dd::gui::SendKeyToWindow(window(), dd::gui::VirtualKeyFromQt(key), false);
            return true;
        case Qt::Key_Left:
            if (side == 1 && list_[0]->count() > 0) list_[0]->setFocus();
            return true;
        case Qt::Key_Right:
            if (side == 0) list_[1]->setFocus();
            return true;
        case Qt::Key_Delete:
            typed_.clear();
            typeAhead(side, QString());
            return true;
        case Qt::Key_Backspace:
            typeAhead(side, QStringLiteral("\b"));
            return true;
        default:
            break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text[0].unicode() < 32) return false;
    if (!text.isEmpty()) {
        typeAhead(side, text);
        return true;
    }
    return false;
}

// --- Layout -------------------------------------------------------------------------------

int VoMoverBox::WidthToShow(const QString& entry) const {
    const MoverList* list = list_[0];
    const QStyle* style = list->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) +
                        2 * list->frameWidth() +
                        style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 2;
    const int listWidth = pixelsToTwips(gui::TextPixels(entry, list->font()) + margins);
    return 2 * listWidth + 160 + kButtonWidth + extraWidth_;
}

void VoMoverBox::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void VoMoverBox::layoutParts() {
    const int W = pixelsToTwips(width());
    const int H = pixelsToTwips(height());
    const int D = extraWidth_;
    const int B = kButtonWidth;
    const int top = D != 0 ? 735 : 720;
    const int L = roundHalfEven((roundHalfEven(W - D) - 160 - B) / 2.0);
    const QRect bands[3] = {{0, 0, W, 285}, {0, 360, L, 285}, {L + 160 + B, 360, L + D, 285}};
    const QRect captions[3] = {
        {40, 45, W, 195}, {40, 390, L, 195}, {L + 160 + B + 40, 390, L + D, 195}};
    const int rightHeight = H - top;
    int leftHeight = rightHeight;
    const bool countLine = !skupaj_.isEmpty();
    if (countLine) {
        leftHeight -= kPlateHeight + 30;
        plateRect_ = QRect(0, top + rightHeight - kPlateHeight, L, kPlateHeight);
        plate_->setGeometry(twipsToPixels(plateRect_));
        // The count's line stands on its plate, inside the box's bottom edge.
        const int lineHeight = 270;
        countLabel_->setGeometry(twipsToPixels(
            QRect(90, plateRect_.top() + (kPlateHeight - lineHeight) / 2, L - 90, lineHeight)));
    }
    listRect_[0] = QRect(0, top, L, leftHeight);
    listRect_[1] = QRect(L + 160 + B, top, L, rightHeight);
    const int M = roundHalfEven(top + rightHeight / 2.0);
    const int single = moveAllAllowed_ ? M - kButtonHeight : M - kButtonHeight / 2;
    for (int i = 0; i < 4; ++i) {
        const int y = i % 2 == 0 ? single : M + 50;
        buttonRect_[i] = QRect(L + 80, y, B, kButtonHeight);
    }
    placeParts(bands, captions);
}

}  // namespace dd::controls
