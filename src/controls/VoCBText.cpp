/*
 * Runs a text field and a drop list together over a recordset of choices. FillList copies the rows
 * into rowValues_, rowIds_ and the list. A typed key goes from the event filter, which remembers
 * the text before it, through onTextChanged to DropAndSearch, which opens the list and keeps the
 * text or takes it back. Accepting a row goes through acceptRow, which sets the text, places
 * rowSource_ and then signals. The flags setByCode_, searchPositioning_, mouseTracking_ and
 * dropClickRunning_ keep these paths from setting each other off. The list fields and the id field
 * must be set before the row source, since filling the list reads both.
 */
#include "controls/VoCBText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"

namespace dd::controls {
namespace {

constexpr int kButtonWidth = 15;
constexpr int kVisibleRows = 8;
constexpr int kScrollBarWidth = 16;
constexpr int kF4 = gui::kVkF1 + 3;

// Gives all three colour groups the same background and the active text colour, so a locked and
// therefore disabled field keeps its normal text colour. Base and Window are both set because a
// line edit paints the one and an auto-filled frame the other.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette palette = w->palette();
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
        palette.setColor(group, QPalette::Window, colour);
        palette.setColor(group, QPalette::Text, text);
    }
    w->setPalette(palette);
}

}  // namespace

VoCBText::VoCBText(QWidget* parent)
    : QWidget(parent),
      frame_(new QFrame(this)),
      textE_(new QLineEdit(this)),
      dropButton_(new QToolButton(this)),
      dropList_(new QListWidget(this)) {
    frame_->setObjectName("Frame");
    frame_->setFrameShape(QFrame::Box);
    frame_->setAutoFillBackground(true);
    textE_->setObjectName("TextE");
    textE_->setFrame(false);
    textE_->installEventFilter(this);
    dropButton_->setObjectName("DropButton");
    dropButton_->setArrowType(Qt::DownArrow);
    dropButton_->setFocusPolicy(Qt::NoFocus);  // pressing it does not validate the text
    dropButton_->hide();
    dropList_->setObjectName("DropList");
    dropList_->setFocusPolicy(Qt::NoFocus);
    dropList_->setMouseTracking(true);
    dropList_->viewport()->installEventFilter(this);
    dropList_->setUniformItemSizes(true);
    dropList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dropList_->setTextElideMode(Qt::ElideNone);
    dropList_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    dropList_->hide();
    setBackground(dropList_, GetColour(core::kColourEditable));
    setFocusProxy(textE_);
    setFocusPolicy(Qt::StrongFocus);
    connect(textE_, &QLineEdit::textChanged, this, &VoCBText::onTextChanged);
    connect(dropButton_, &QToolButton::clicked, this, [this] { ProcessDropClick(false); });
    connect(dropList_, &QListWidget::currentRowChanged, this, [this] { listClick(); });
    // The font comes first: setLocked lays the parts out with the line height that setFontType
    // measures.
    setFontType(0);
    setLocked(true);
}

// The window around the combo is being torn down (a dialog closed with its list open): the
// floating list is not handed back into it, only closed and deleted here.
VoCBText::~VoCBText() {
    if (!FListDropped) return;
    FListDropped = false;
    // Asked before the delete, which empties the guarded pointer; a list that already went down
    // with its dialog counts as floated.
    const bool floated = !dropList_ || dropList_->isWindow();
    delete dropList_.data();
    if (floated) gui::DetachDropDown();
}

// --- columns and rows ---------------------------------------------------------------------

void VoCBText::setListFields(const QString& fields) {
    // Splitting an empty string still yields one element, so columns_[0] exists. "Name:12;Town"
    // gives the columns Name and Town and an explicit width of 12; when no number follows the
    // colon, the colon stays part of the name.
    columns_ = fields.split(';');
    explicitWidth_ = 0;
    const int colon = columns_[0].indexOf(':');
    if (colon >= 0) {
        bool ok = false;
        const int width = columns_[0].mid(colon + 1).trimmed().toInt(&ok);
        if (ok) {
            explicitWidth_ = width;
            columns_[0] = columns_[0].left(colon);
        }
    }
}

void VoCBText::setRowSource(db::Recordset* recordset) {
    QScopedValueRollback<bool> byCode(setByCode_, true);
    rowSource_ = recordset;
    niListe_ = false;
    rowCount_ = 0;
    if (core::HasRecords(recordset)) {
        rowCount_ = recordset->recordCount();
        const int defined =
            recordset->hasField(columns_[0]) ? recordset->field(columns_[0]).definedSize() : 0;
        widthInChars_ = explicitWidth_ > 0 ? explicitWidth_ : std::max(2, defined);
        // FillList takes controlWidth_ as the least width of the list, so the width is settled
        // first.
        applyWidthRule();
        FillList();
    } else {
        niListe_ = true;
        dropList_->clear();
        rowValues_.clear();
        rowIds_.clear();
        widthInChars_ = explicitWidth_ > 0 ? explicitWidth_ : 2;
    }
    applyWidthRule();
}

void VoCBText::applyWidthRule() {
    controlWidth_ = widthInChars_ * charWidth_ + 27;
    layoutParts();
}

void VoCBText::FillList() {
    dropList_->clear();
    rowValues_.clear();
    rowIds_.clear();
    db::Recordset rows = rowSource_->clone();
    std::vector<int> widths(columns_.size(), 0);
    auto text = [&rows](const QString& column) {
        return core::FieldValue(rows, column).toString();
    };
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        for (int c = 0; c < columns_.size(); ++c)
            widths[c] = std::max(widths[c], int(text(columns_[c]).size()));
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        rowValues_.push_back(text(columns_[0]));
        // rowIds_ runs parallel to rowValues_ or stays empty without an id field, which is why
        // acceptRow checks its size.
        if (!idField_.isEmpty()) rowIds_.push_back(rows.value(idField_));
        QString item(" ");
        for (int c = 0; c < columns_.size(); ++c)
            item += text(columns_[c]).leftJustified(widths[c]) + ' ';
        auto* entry = new QListWidgetItem(item, dropList_);
        entry->setSizeHint(QSize(item.size() * charWidth_, int(std::lround(rowHeight()))));
    }
    itemLength_ = dropList_->count() ? dropList_->item(0)->text().size() : 0;
    // With 20 rows of 21 pixels, 8 show: 168 pixels plus the frame, and the width grows by the
    // scroll bar.
    const int visible = std::min(rowCount_, kVisibleRows);
    const int height = int(std::lround(rowHeight() * visible)) + 2 * dropList_->frameWidth();
    int width = std::max(controlWidth_, itemLength_ * charWidth_);
    if (rowCount_ > kVisibleRows) width += kScrollBarWidth;
    dropList_->resize(width, height);
}

double VoCBText::rowHeight() const {
    return lineHeight_ * 1.05;
}

// --- text and choice ----------------------------------------------------------------------

QString VoCBText::Text() const {
    return textE_->text();
}

// Also searches rowSource_ for the text from its first row, so the current record moves.
// setByCode_ keeps onTextChanged from dropping the list, though SoftChange still goes out on an
// unlocked combo.
void VoCBText::setText(const QString& text) {
    QScopedValueRollback<bool> byCode(setByCode_, true);
    textE_->setText(text);
    if (core::HasRecords(rowSource_)) findRow(columns_[0], text);
    if (hasFocus_) selectAllIfEditable();
}

void VoCBText::findRow(const QString& column, const QVariant& value) {
    try {
        rowSource_->moveFirst();
        rowSource_->find(db::Criteria::eq(column, value));
    } catch (const db::DbError&) {
        // A failed search leaves the recordset where it stopped.
    }
}

// Past the last row no record is current, the state that goes with an empty text.
void VoCBText::moveAfterLast() {
    if (!rowSource_ || !rowSource_->isOpen()) return;
    rowSource_->moveLast();
    rowSource_->moveNext();
}

void VoCBText::setListIndex(int index) {
    // The index is stored even when it is out of range; with a row source, the text and
    // OnDataChange are then left out.
    listIndex_ = index;
    if (rowSource_) {
        if (!rowSource_->isOpen() || index < 0 || index >= rowSource_->recordCount()) return;
        rowSource_->moveFirst();
        rowSource_->move(index);
        setText(core::FieldValue(*rowSource_, columns_[0]).toString());
    }
    Q_EMIT OnDataChange();
}

void VoCBText::UpdateTextFromList() {
    if (listIndex_ < 0 || listIndex_ >= int(rowValues_.size())) return;
    setText(rowValues_[listIndex_]);
    keyDownText_ = textE_->text();
}

void VoCBText::onTextChanged() {
    if (!setByCode_) {
        if (textE_->text().isEmpty()) {
            Q_EMIT Change();
            if (ShowDataChanged) core::SetCommandBarDataChanged();
        } else {
            // When DropAndSearch takes the character back, the text equals keyDownText_ again and
            // nothing is marked as changed.
            DropAndSearch();
            // A typed text that the search kept is a change of the record as much as a
            // choice is: the bar then stores it or says why not, never dropping it unasked.
            if (ShowDataChanged && textE_->text() != keyDownText_) core::SetCommandBarDataChanged();
        }
    }
    if (!locked_) Q_EMIT SoftChange();
}

// Runs before the line edit handles the key, so it holds the state to return to. Without a
// selection, the cursor position stands in for the selection start.
void VoCBText::rememberKeyDown() {
    keyDownText_ = textE_->text();
    keyDownSelStart_ =
        textE_->hasSelectedText() ? textE_->selectionStart() : textE_->cursorPosition();
    keyDownSelLength_ = int(textE_->selectedText().size());
}

void VoCBText::restoreKeyDown() {
    // Without the flag, putting the text back would start another search from within the running
    // one.
    QScopedValueRollback<bool> byCode(setByCode_, true);
    textE_->setText(keyDownText_);
    if (keyDownSelLength_ > 0)
        textE_->setSelection(keyDownSelStart_, keyDownSelLength_);
    else
        textE_->setCursorPosition(keyDownSelStart_);
}

void VoCBText::DropAndSearch() {
    if (niListe_) {
        // A receiver can supply rows here: setRowSource clears niListe_ when the recordset has
        // records, and the search goes on with them.
        Q_EMIT NiListeClick();
        if (niListe_) return;
    }
    if (!FListDropped) {
        dropList_->move(0, frame_->y() + frame_->height());
        dropList_->show();
        QWidget* active = QApplication::activeWindow();
        gui::AttachDropDown(dropList_, this);
        // The floating list never takes the window's activation (and so the focus) away.
        dropList_->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
        dropList_->show();
        if (active && QApplication::activeWindow() != active) active->activateWindow();
        // The field may already hold the new character, so Esc has to return to the text from
        // before the key.
        oldValue_ = keyDownText_;
        FListDropped = true;
    }
    const QString typed = textE_->text().toUpper();
    if (typed.isEmpty()) {
        moveAfterLast();
        // listClick ignores the row change while this flag is set; otherwise the highlighted row
        // would write its text into the field.
        QScopedValueRollback<bool> positioning(searchPositioning_, true);
        dropList_->setCurrentRow(offerFirstRow_ && dropList_->count() > 0 ? 0 : -1);
        return;
    }
    // Typing "x" after "ma" searches for "MAX"; if no row begins so, or the search fails, the
    // field returns to "ma" with the cursor behind the "a".
    bool found = false;
    try {
        rowSource_->moveFirst();
        found = rowSource_->find(db::Criteria::startsWith(columns_[0], typed));
    } catch (const db::DbError&) {
        found = false;
    }
    // No row allows the typed character: it is taken back.
    if (!found) restoreKeyDown();
    // The first row with the prefix is highlighted, while the field keeps just what was typed;
    // without a match the highlight stays where it was.
    for (int i = 0; i < int(rowValues_.size()); ++i) {
        if (!rowValues_[i].toUpper().startsWith(typed)) continue;
        QScopedValueRollback<bool> positioning(searchPositioning_, true);
        dropList_->setCurrentRow(i);
        dropList_->scrollToItem(dropList_->item(i), QAbstractItemView::PositionAtTop);
        break;
    }
}

// Toggles the list: a closed one opens, an open one closes with the highlighted row or, with
// keepOldValue, with the text from before it opened. The guard stops signal receivers from
// entering here again while text and row are still being set.
void VoCBText::ProcessDropClick(bool keepOldValue) {
    if (dropClickRunning_) return;
    QScopedValueRollback<bool> running(dropClickRunning_, true);
    core::ClearStatusText();
    if (FListDropped) {
        HideDropList();
        if (keepOldValue)
            setText(oldValue_);
        else
            acceptRow(dropList_->currentRow());
    } else {
        oldValue_ = textE_->text();
        keyDownText_ = textE_->text();
        DropAndSearch();
        if (niListe_) setText(oldValue_);
    }
    textE_->setFocus(Qt::OtherFocusReason);
    selectAllIfEditable();
}

// row is -1 when nothing is highlighted: the text then stays and is searched as it stands.
// UpdateTextFromList leads to a search by text, which stops at the first of two equal rows, so the
// search by id has to come after it.
void VoCBText::acceptRow(int row) {
    listIndex_ = row;
    UpdateTextFromList();
    if (textE_->text().isEmpty())
        moveAfterLast();
    else if (!idField_.isEmpty() && listIndex_ >= 0 && listIndex_ < int(rowIds_.size()))
        findRow(idField_, rowIds_[listIndex_]);
    else if (rowSource_)
        findRow(columns_[0], textE_->text());
    // The signals come after the text and the search, so that receivers can read the chosen row
    // from the recordset.
    Q_EMIT test();
    Q_EMIT Change();
    if (ShowDataChanged) core::SetCommandBarDataChanged();
}

// Ignores case and gives up at the second match: among "male" and "female", "m" gives the row of
// "male"; among "male" and "mixed" it gives -1, as an empty text does.
int VoCBText::soleRowStartingWithText() const {
    const QString typed = textE_->text().toUpper();
    if (typed.isEmpty()) return -1;
    int sole = -1;
    for (int i = 0; i < int(rowValues_.size()); ++i) {
        if (!rowValues_[i].toUpper().startsWith(typed)) continue;
        if (sole >= 0) return -1;
        sole = i;
    }
    return sole;
}

// A planner who types "m" where the only choice so begun is "male" and moves on means "male":
// the field would otherwise keep a text that is no choice at all.
void VoCBText::CloseListOnLeaving() {
    if (!FListDropped) return;
    const int row = soleRowStartingWithText();
    // Closing first means that receivers of the signals from acceptRow already see ListDropped()
    // as false.
    HideDropList();
    if (row >= 0) acceptRow(row);
}

void VoCBText::HideDropList() {
    const bool floated = dropList_->isWindow();
    dropList_->hide();
    // Cleared before detaching and activating, which can raise further events: hideEvent and
    // CloseListOnLeaving then find the list closed and leave it alone.
    FListDropped = false;
    gui::DetachDropDown();
    dropList_->hide();
    // Closing the floating window must not leave the page's window without activation.
    if (floated && window()->isVisible()) window()->activateWindow();
}

void VoCBText::selectAllIfEditable() {
    if (!locked_ && !textE_->text().isEmpty()) textE_->selectAll();
}

// --- keys ---------------------------------------------------------------------------------

void VoCBText::ProcessKeyDown(int& keyCode, int shift) {
    // keyCode carries the answer back to the event filter: 0 means the key is used up and the line
    // edit does not get it.
    rememberKeyDown();
    // Ctrl+Down, and Alt+Down as elsewhere on the desktop, open a closed list.
    if ((shift == 2 || shift == 4) && keyCode == gui::kVkDown && !FListDropped) {
        keyCode = 0;
        ProcessDropClick(false);
        return;
    }
    if (keyCode == kF4 && !FListDropped) DropAndSearch();
    bool done = false;
    // The receiver gets the key before the list does and can claim it by setting done.
    Q_EMIT KeyDown(keyCode, shift, done);
    if (done || !FListDropped) return;
    switch (keyCode) {
        case gui::kVkEscape:
            keyCode = 0;
            ProcessDropClick(true);
            break;
        case gui::kVkReturn: {
            // Enter first accepts the row and closes the list; KeyDown then goes out a second
            // time, so that the receiver can treat it as an Enter on a closed list.
            ProcessDropClick(false);
            core::DoEvents();
            int enter = gui::kVkReturn;
            bool again = false;
            Q_EMIT KeyDown(enter, shift, again);
            keyCode = 0;
            break;
        }
        case gui::kVkUp:
        case gui::kVkDown:
        case gui::kVkPrior:
        case gui::kVkNext: {
            const int key = keyCode;
            keyCode = 0;
            // When the key moves the list's current row, currentRowChanged reaches listClick, so
            // the text follows the highlight while the list stays open.
            gui::SendKeyToWindow(dropList_, key, false);
            break;
        }
        default:
            break;
    }
}

// --- list and mouse -----------------------------------------------------------------------

int VoCBText::rowAt(int y) const {
    // The list scrolls by whole items, so the scroll bar's value is the index of the top row. With
    // rows 21 pixels high and row 3 on top, y = 50 gives 2 + 3 = 5.
    const int top = dropList_->verticalScrollBar()->value();
    return int(y / rowHeight()) + top;
}

// flag is held true while the row changes: passing mouseTracking_ silences listClick, so hovering
// moves only the highlight, while a local variable lets listClick run.
void VoCBText::highlight(int row, bool& flag) {
    if (row < 0 || row >= dropList_->count()) return;
    QScopedValueRollback<bool> guard(flag, true);
    dropList_->setCurrentRow(row);
}

void VoCBText::listClick() {
    if (searchPositioning_ || mouseTracking_) return;
    listIndex_ = dropList_->currentRow();
    UpdateTextFromList();
    if (mousePressedInList_) ProcessDropClick(false);
    mousePressedInList_ = false;
}

bool VoCBText::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dropList_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            if (std::abs(y - lastTrackedY_) < rowHeight() / 10) return false;
            lastTrackedY_ = y;
            highlight(rowAt(y), mouseTracking_);
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            bool quiet = false;
            highlight(rowAt(y), quiet);
            {
                QScopedValueRollback<bool> tracking(mouseTracking_, false);
                mousePressedInList_ = true;
            }
            // Called directly, because a press on the row already highlighted by hovering changes
            // no row and so raises no signal.
            listClick();
            return true;
        }
        return false;
    }
    if (watched != textE_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(key);
            if (code == 0) {
                // A letter without a key code of its own (outside ASCII) still types: a
                // refusal must take back this character and no more.
                rememberKeyDown();
                return false;
            }
            ProcessKeyDown(code, ShiftMaskOf(key->modifiers().toInt()));
            return code == 0;
        }
        case QEvent::FocusIn:
            hasFocus_ = true;
            selectAllIfEditable();
            return false;
        case QEvent::FocusOut:
            hasFocus_ = false;
            return false;
        case QEvent::MouseButtonPress:
            // A press into the text accepts the highlighted row; the line edit still gets the
            // press.
            if (FListDropped) ProcessDropClick(false);
            return false;
        default:
            return false;
    }
}

// --- validation, locking, look ------------------------------------------------------------

void VoCBText::TextE_Validate(bool& cancel) {
    // An open list means that the choice is not finished yet, so neither signal goes out; the same
    // holds for a locked field and, below, for one without rows.
    if (locked_ || FListDropped) return;
    core::ClearStatusText();
    if (niListe_) return;
    Q_EMIT Validating(cancel);
    if (!cancel) Q_EMIT OnDataChange();
}

void VoCBText::setLocked(bool locked) {
    locked_ = locked;
    textE_->setReadOnly(locked);
    backColourType_ = locked ? core::kColourLocked : core::kColourEditable;
    setBackground(textE_, GetColour(backColourType_));
    setBackground(frame_, GetColour(backColourType_));
    if (locked) {
        textE_->deselect();
        textE_->setCursorPosition(0);
    }
    // The drop button comes and goes with the lock, so the parts have to be laid out again at the
    // end.
    dropButtonVisible_ = !locked;
    dropButton_->setVisible(dropButtonVisible_);
    setEnabled(!locked);
    applyWidthRule();
}

// Measures the line height and the width of an "m", the units of the layout and the list. Rows
// already in the list keep their size until setRowSource fills it again.
void VoCBText::setFontType(int type) {
    fontType_ = type;
    const QFont font = FontOfType(type);
    textE_->setFont(font);
    dropList_->setFont(font);
    setFont(font);
    const QFontMetrics metrics(font);
    lineHeight_ = metrics.height();
    charWidth_ = metrics.horizontalAdvance('m');
    layoutParts();
}

// A combo that goes out of sight (its dialog closed in any way, its page left) closes its list
// first, so that no list floats over nothing and none outlives the window it belongs to.
void VoCBText::hideEvent(QHideEvent* event) {
    if (FListDropped) HideDropList();
    QWidget::hideEvent(event);
}

void VoCBText::resizeEvent(QResizeEvent*) {
    layoutParts();
}

// Centres the text line and lets the frame reach 4 pixels above and below it, limited to the
// widget's height. With H = 30 and h = 16 the text lies at y = 7 and the frame at y = 3, 24 high.
// With W = 120 and the button shown, the text is 95 wide and the button starts at x = 103.
void VoCBText::layoutParts() {
    const int W = width(), H = height(), h = lineHeight_;
    if (controlWidth_ == 0) controlWidth_ = W;
    const int d = H - h;
    const int frameTop = std::max(0, d / 2 - 4);
    const int frameHeight = h + 8 > H ? H : h + 8;
    frame_->setGeometry(0, frameTop, W, frameHeight);
    const int textWidth = std::max(0, W - 10 - (dropButtonVisible_ ? kButtonWidth : 0));
    textE_->setGeometry(6, d / 2, textWidth, h);
    if (dropButtonVisible_) {
        const int buttonHeight = frameHeight - 4 > 0 ? frameHeight - 4 : frameHeight;
        dropButton_->setGeometry(W - 17, frameTop + 2, kButtonWidth, buttonHeight);
        dropButton_->raise();
    }
}

}  // namespace dd::controls
