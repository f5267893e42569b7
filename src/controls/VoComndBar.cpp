/*
 * Runs the key bar and its editing states for the page that last called Init. A key press, by
 * mouse or through ProcessKey, reaches onKeyClick and then KeyAction, which picks a handler by
 * catalogue type; the handler asks the page through the client's signals and, when the action goes
 * through, normally ends in tail, which refreshes mark, keys and lock and then reports the change
 * of state. The handlers share state_, dataChanged_ and editAccepted_. While Init or
 * setValueQuietly changes keys, ready_ is false, so those changes start no action.
 */
#include "controls/VoComndBar.h"

#include <QApplication>
#include <QLabel>
#include <QScopedValueRollback>

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {

using dd::core::CommandButtonTable;

// In twips the keys end at 105 + 570 = 675 and the status line starts at 1270 - 300 = 970, so the
// two do not meet. The step of 1080 leaves a gap of 105 between keys 975 wide.
constexpr int kStatusHeightTwips = 300;
constexpr int kKeyLeftTwips = 50;
constexpr int kKeyStepTwips = 1080;
constexpr int kKeyTopTwips = 105;
constexpr int kKeyWidthTwips = 975;
constexpr int kKeyHeightTwips = 570;
constexpr int kMoveNext = 1, kMovePrevious = 2, kMoveLast = 3, kMoveFirst = 4;

int px(int twips) {
    return gui::twipsToPixels(twips);
}

// A null or closed recordset counts as having no rows. With above = 1 the answer is true from two
// rows on.
bool hasRows(db::Recordset* rs, int above) {
    return rs && rs->isOpen() && rs->recordCount() > above;
}

}  // namespace

VoComndBar::VoComndBar(QWidget* parent) : QWidget(parent), statusLine_(new VoStatusLine(this)) {
    statusLine_->setObjectName("StatusLineControl");
    SetBackground(this, GetColour(core::kColourBarBack));
    setFont(FontOfType(core::kFontKey));
    // -1 marks a position that shows no key; Init sets it again for the positions it leaves
    // unused.
    keyIds_.fill(-1);
    // All nine keys are made once and stay hidden; Init only relabels and shows them, so pointers
    // from Button() stay valid from one area to the next.
    for (int i = 0; i < kKeyPositions; ++i) {
        auto* key = new VoTipka(this);
        key->setObjectName(QString("Button%1").arg(i));
        key->setGeometry(px(kKeyLeftTwips + kKeyStepTwips * i), px(kKeyTopTwips),
                         px(kKeyWidthTwips), px(kKeyHeightTwips));
        key->hide();
        // i is captured by value so that each key reports its own position; cancel is a reference,
        // through which the key learns of a refusal.
        connect(key, &VoTipka::Click, this, [this, i](bool& cancel) { onKeyClick(i, cancel); });
        buttons_[i] = key;
    }
    QFont logoFont("Times New Roman", 30);
    logoFont.setBold(true);
    logoFont.setItalic(true);
    const QColor logoColours[3] = {GetColour(core::kColourLogoDark),
                                   QApplication::palette().color(QPalette::Button),
                                   GetColour(core::kColourLogoLight)};
    // Drawn back to front, so the copy of label 0 lies on top.
    for (int i = 2; i >= 0; --i) {
        auto* label = new QLabel(dd::core::kProductTitle, this);
        label->setObjectName(QString("NaslovL%1").arg(i));
        label->setFont(logoFont);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, logoColours[i]);
        label->setPalette(palette);
        // resizeEvent places the labels from their widths, so each must have its final size by
        // then.
        label->adjustSize();
        logo_[i] = label;
    }
    setFocusPolicy(Qt::NoFocus);
    resize(width(), px(kHeightTwips));
}

// The message interface and the grids must never reach a bar that is gone.
VoComndBar::~VoComndBar() {
    // Only the registered bar removes the registration, so another bar can be destroyed without
    // harm to it. In this body the object is still a VoComndBar, which the dynamic_cast in
    // CommandBar() needs.
    if (CommandBar() == this) SetCommandBar(nullptr);
}

// --- set-up -----------------------------------------------------------------------------

void VoComndBar::Init(VoComndBarClient* client, VoFrame* inputFrame,
                      const std::vector<Param>& params) {
    hide();
    // From here to the end of Init the keys may change their pressed state without onKeyClick
    // acting on it.
    ready_ = false;
    state_ = kBrowse;
    deleteDisabled_ = showChangeDisabled_ = showChangeAndResetDisabled_ = dataEntryDisabled_ =
        false;
    client_ = client;
    mainGrid_ = secondGrid_ = nullptr;
    dataSource_ = nullptr;
    int grids = 0;
    keyCount_ = 0;
    for (const Param& param : params) {
        if (const int* id = std::get_if<int>(&param)) {
            if (keyCount_ < kKeyPositions) putKey(keyCount_, *id);
            ++keyCount_;
        } else if (const auto* named = std::get_if<dd::core::CommandId>(&param)) {
            if (keyCount_ < kKeyPositions) putKey(keyCount_, dd::core::ToInt(*named));
            ++keyCount_;
        } else if (auto* const* rs = std::get_if<db::Recordset*>(&param)) {
            // A main grid sets dataSource_ as well, so the later of the two parameters wins: a
            // recordset followed by the main grid ends with the grid's source.
            dataSource_ = *rs;
        } else {
            setDataGrid(std::get<VoDataGrid*>(param), ++grids == 2 ? 2 : 1);
        }
    }
    // Ids past the ninth were counted but given no key. With eleven ids the count drops from 11 to
    // 9 here, which keeps the loops over keyCount_ inside the arrays.
    keyCount_ = std::min(keyCount_, kKeyPositions);
    for (int p = keyCount_; p < kKeyPositions; ++p) {
        buttons_[p]->hide();
        keyIds_[p] = -1;
    }
    // The logo stands at the right end of the bar and gives way when eight or nine keys need the
    // room.
    for (QLabel* label : logo_) label->setVisible(keyCount_ < 8);
    dialogMode_ = inputFrame == nullptr;
    state_ = kBrowse;
    inputFrame_ = inputFrame;
    // Forced, because the mark may already be false and the keys must still be worked out. ready_
    // is false at this point, so New and the keys without a rule of their own stay disabled until
    // the page's UpdateStatus(false).
    SetChanged(false, true, false);
    ready_ = true;
    show();
    raise();
}

// Also builds the range of key codes that ProcessKey uses to pass over foreign keys. Position 0
// starts the range afresh, so Init must fill from 0 upwards: codes 113, 112, 118 give 113-113,
// then 112-113, then 112-118. An id missing from the catalogue counts as code 0 and gets an empty
// caption.
void VoComndBar::putKey(int position, int id) {
    const auto entry = CommandButtonTable(id);
    const int code = entry ? entry->keyCode : 0;
    if (position == 0) {
        lowestKey_ = highestKey_ = code;
    } else if (code < lowestKey_) {
        lowestKey_ = code;
    } else if (code > highestKey_) {
        highestKey_ = code;
    }
    VoTipka* key = buttons_[position];
    key->setCaption(entry ? entry->caption : QString());
    key->setKeyCaption(entry ? entry->keyCaption : QString());
    key->setKeyCode(code);
    key->setEnabled(true);
    key->setBackColor(GetColour(core::kColourKeyFace));
    key->show();
    // The key may still be pressed from the area before; releasing it must not run an action.
    setValueQuietly(position, false);
    keyIds_[position] = id;
}

int VoComndBar::typeAt(int position) const {
    const auto entry = CommandButtonTable(keyIds_[position]);
    return entry ? entry->type : 0;
}

bool VoComndBar::passThroughAt(int position) const {
    const auto entry = CommandButtonTable(keyIds_[position]);
    return entry && entry->passThrough;
}

// --- properties -------------------------------------------------------------------------

void VoComndBar::setDeleteDisabled(bool on) {
    const bool changed = on != deleteDisabled_;
    deleteDisabled_ = on;
    if (changed) UpdateButtons();
}

void VoComndBar::setDataEntryDisabled(bool on) {
    dataEntryDisabled_ = on;
    if (inputFrame_) SetChainEditable(inputFrame_, !on, state_ != kFind && !showChangeDisabled_);
}

VoDataGrid* VoComndBar::DataGrid(int which) const {
    return which == 2 ? secondGrid_ : mainGrid_;
}

// Setting the main grid also replaces the data source, with null when the grid is null. The second
// grid leaves the data source alone.
void VoComndBar::setDataGrid(VoDataGrid* grid, int which) {
    if (which == 2) {
        secondGrid_ = grid;
        if (grid) grid->setSecondKeySet(true);
        return;
    }
    mainGrid_ = grid;
    dataSource_ = grid ? grid->DataSource() : nullptr;
}

// --- keys -------------------------------------------------------------------------------

void VoComndBar::onKeyClick(int position, bool& cancel) {
    // The bar itself is changing the key, so there is nothing to carry out.
    if (!ready_) return;
    clearStatusText();
    try {
        if (dialogMode_) {
            // Without a client the key only returns to where it was.
            if (!client_)
                cancel = true;
            else
                Q_EMIT client_->ButtonClick(typeAt(position), cancel);
            return;
        }
        // A false result becomes a cancel, which sends the key back to where it was.
        cancel = !KeyAction(position, typeAt(position));
    } catch (const std::exception& error) {
        // A page's answer that failed is reported where the key started the work; the key
        // returns to where it was, as after a refusal.
        dd::core::ReportError(error, QString());
        cancel = true;
    }
}

// Tells the page of an accepted edit only at the end of the action, after tail has sent its
// signals. The result passes through unchanged. client_ is tested again because the page may have
// gone while it answered.
bool VoComndBar::finishAction(bool done) {
    if (editAccepted_ && client_) Q_EMIT client_->EditAccepted();
    return done;
}

// One handler a key; the bar's own requests (9, 10) are never the page's: they ask for the
// pending changes whatever key stands at position 0.
bool VoComndBar::KeyAction(int position, int type) {
    if (!client_) return false;
    editAccepted_ = false;
    const bool request = type == kAcceptPending || type == kStoreAndNext;
    if (!request && passThroughAt(position)) return passThroughKey(type);
    using namespace dd::core;
    switch (type) {
        case kBtnFind:
            return findKey();
        case kBtnCopy:
        case kBtnCopyTurn:
        case kBtnDelete:
            return pageKey(type);
        case kBtnSave:
        case kStoreAndNext:
            return saveKey(type);
        case kBtnUndo:
            return undoKey();
        case kBtnNew:
            return newKey();
        case kBtnEdit:
            return editKey();
        default:
            return otherKey();
    }
}

// Passed through: the page answers alone; the bar's state stays.
bool VoComndBar::passThroughKey(int type) {
    bool cancel = false;
    Q_EMIT client_->ButtonClick(type, cancel);
    // False although the page did its work: onKeyClick turns it into a cancel, so the key does not
    // stay pressed.
    return finishAction(false);
}

// Find: state 4 while the page searches, then the state before.
bool VoComndBar::findKey() {
    const int old = state_;
    bool cancel = false;
    state_ = kFind;
    Q_EMIT client_->ButtonClick(dd::core::kBtnFind, cancel);
    state_ = old;
    // leave is true, so changes pending before the search stay marked. With equal states tail
    // reports no end of editing.
    tail(old, old, true);
    return finishAction(true);
}

// Copy, Copy turn, Delete: the page's own work; a cancel keeps the changed mark.
bool VoComndBar::pageKey(int type) {
    const int old = state_;
    bool cancel = false;
    Q_EMIT client_->ButtonClick(type, cancel);
    // The page may have pressed other keys while it answered; its own work must not leave the bar
    // in another state.
    state_ = old;
    tail(old, old, cancel);
    return finishAction(true);
}

// Save (or the bar's store-and-next in add state): edit stays in edit; a stored new record
// starts the next one unless the page stops the series.
bool VoComndBar::saveKey(int type) {
    const int old = state_;
    // With nothing changed, Save only refreshes the bar. Store-and-next goes on regardless, so
    // PgDn in add state asks the page to store even an unmarked record.
    if (!dataChanged_ && type != kStoreAndNext) return changeState(old, old);
    bool cancel = false;
    if (old == kEdit) {
        Q_EMIT client_->AcceptEdit(cancel);
        editAccepted_ = !cancel;
        if (cancel) return finishAction(false);
        return changeState(old, old);
    }
    Q_EMIT client_->AcceptAddNew(cancel);
    if (cancel) return finishAction(false);
    state_ = old;
    bool stop = false;
    Q_EMIT client_->BeforeAddNew(stop);
    if (stop) {
        // ProcessKey writes to its argument, so it needs a variable. In add state Escape drops to
        // browse and sends CancelAddNew and EditEnd, and only then does the page get
        // AddNewCanceled.
        int esc = gui::kVkEscape;
        ProcessKey(esc, 0);
        if (client_) Q_EMIT client_->AddNewCanceled();
        return finishAction(false);
    }
    bool ignored = false;
    // The page prepares the next empty record as if New had been pressed; its answer is not used.
    // The state stays add, so tail sends neither EditBegin nor EditEnd.
    Q_EMIT client_->ButtonClick(dd::core::kBtnNew, ignored);
    tail(old, old, false);
    return finishAction(true);
}

// Undo: the edit refills, the new record empties; the state stays.
bool VoComndBar::undoKey() {
    const int old = state_;
    // Without changes there is nothing to take back, and the page is asked for nothing beyond what
    // tail sends.
    if (!dataChanged_) return changeState(old, old);
    if (old == kEdit) {
        Q_EMIT client_->CancelEdit();
        state_ = old;
    } else if (old == kAdd) {
        Q_EMIT client_->ClearAddNew();
    } else {
        state_ = old;
        Q_EMIT client_->CancelAddNew();
    }
    tail(old, old, false);
    return finishAction(true);
}

// New: toggles add; pending changes are accepted first.
bool VoComndBar::newKey() {
    const int old = state_;
    const int next = old == kAdd ? kBrowse : kAdd;
    // Pressing New again in add state with changes therefore stores the record and returns to
    // browse; only an unmarked record is dropped through CancelAddNew below.
    if (dataChanged_) return acceptThenChange(old, next);
    // Set before the signal, so that a page reading State() in its answer sees the new state.
    state_ = next;
    if (old == kAdd) {
        Q_EMIT client_->CancelAddNew();
    } else {
        bool ignored = false;
        Q_EMIT client_->ButtonClick(dd::core::kBtnNew, ignored);
    }
    tail(old, next, false);
    return finishAction(true);
}

// Edit: toggles edit; the page may refuse to begin it.
bool VoComndBar::editKey() {
    const int old = state_;
    int next = kBrowse;
    if (old != kEdit) {
        bool cancel = false;
        Q_EMIT client_->BeginEditClick(cancel);
        // After a refusal the state is browse and the call still counts as done; UpdateButtons
        // then releases the Edit key because the state is not edit.
        next = cancel ? kBrowse : kEdit;
    }
    if (dataChanged_) return acceptThenChange(old, next);
    return changeState(old, next);
}

// Any other key (and the accept request): pending changes are accepted first.
bool VoComndBar::otherKey() {
    const int old = state_;
    if (dataChanged_) return acceptThenChange(old, old);
    return changeState(old, old);
}

// A cancel returns before tail, so state, mark and lock stay as they were, and the false result
// stops a record move that asked for this. In browse state no accept signal is sent and the change
// goes ahead.
bool VoComndBar::acceptThenChange(int old, int next) {
    bool cancel = false;
    if (old == kEdit) {
        Q_EMIT client_->AcceptEdit(cancel);
        editAccepted_ = !cancel;
    } else if (old == kAdd) {
        Q_EMIT client_->AcceptAddNew(cancel);
    }
    if (cancel) return finishAction(false);
    return changeState(old, next);
}

bool VoComndBar::changeState(int old, int next) {
    // UpdateStatus, called from tail, reads state_ for the keys and the lock, so the new state
    // must be in place first.
    state_ = next;
    tail(old, next, false);
    return finishAction(true);
}

// Keys and lock are brought up to date before the page hears of the change. Edit to edit sends
// EditBegin again, for example after a Save; browse to add sends EditBegin; add to browse and edit
// to add send EditEnd; browse to browse sends nothing.
void VoComndBar::tail(int oldState, int newState, bool leave) {
    UpdateStatus(leave);
    refocusActiveControl();
    if (!client_) return;
    if (newState == kEdit) Q_EMIT client_->EditBegin();
    if (newState == oldState) return;
    if (newState == kAdd) {
        if (oldState == kEdit)
            Q_EMIT client_->EditEnd();
        else
            Q_EMIT client_->EditBegin();
    } else if ((newState == kBrowse || newState == kFind) &&
               (oldState == kEdit || oldState == kAdd)) {
        Q_EMIT client_->EditEnd();
    }
}

// Drops the pending changes without asking. It does not go through tail, so it sends EditEnd
// itself, and wasEdit keeps the old state because state_ is overwritten before the page is told.
void VoComndBar::EscapeAction() {
    if (state_ != kEdit && state_ != kAdd) return;
    const bool wasEdit = state_ == kEdit;
    state_ = kBrowse;
    if (client_) {
        if (wasEdit)
            Q_EMIT client_->CancelEdit();
        else
            Q_EMIT client_->CancelAddNew();
    }
    UpdateStatus(false);
    refocusActiveControl();
    if (client_) Q_EMIT client_->EditEnd();
}

// keyCode is the answer as well as the question: 0 means used up. Codes that belong to no key of
// the bar come back unchanged.
void VoComndBar::ProcessKey(int& keyCode, int shift) {
    editAccepted_ = false;
    const int key = keyCode;
    if (key == gui::kVkEscape) {
        keyCode = 0;
        EscapeAction();
    } else if (key == gui::kVkPrior || key == gui::kVkNext) {
        keyCode = 0;
        if (key == gui::kVkNext && state_ == kAdd) {
            KeyAction(0, kStoreAndNext);
        } else {
            bool addCanceled = false;
            // A PgUp that ended an add stops there and does not move as well. PgDn in add state
            // took the branch above.
            if (RecordMoveAllowed(&addCanceled) && !(key == gui::kVkPrior && addCanceled)) {
                // After an allowed move the caller gets the code back; it stays 0 when the move
                // was refused.
                keyCode = key;
                MoveRecord(key, shift);
            }
        }
    } else if (key == gui::kVkReturn || (key >= lowestKey_ && key <= highestKey_ && key != 0)) {
        // The range test only sifts; a code inside it may still belong to no key, and then
        // position stays -1 and the code is passed on. Return stands for Save wherever Save is
        // among the keys.
        int position = -1;
        for (int p = 0; p < keyCount_ && position < 0; ++p) {
            const auto entry = CommandButtonTable(keyIds_[p]);
            if (!entry) continue;
            if (entry->keyCode == key ||
                (key == gui::kVkReturn && entry->type == dd::core::kBtnSave))
                position = p;
        }
        if (position >= 0) {
            VoTipka* button = buttons_[position];
            // Toggling the value runs the action through onKeyClick. A disabled key does nothing,
            // yet its code is still used up below.
            if (button->Enabled()) button->setValue(!button->Value());
            // Return goes on to the next record unless the status line shows a text. onKeyClick
            // clears the old text first, so one found after an enabled Save was set while it ran.
            if (key == gui::kVkReturn && (state_ == kBrowse || state_ == kEdit) &&
                !statusLine_->TextSet())
                MoveRecord(gui::kVkNext, shift);
            keyCode = 0;
        }
    }
    // Sent last, after any move to the next record, and in addition to EditAccepted.
    if (editAccepted_ && client_) Q_EMIT client_->KeyProcessEditAccepted();
}

// In add state the pressed New key is finished, which stores a changed record and leaves add;
// addCanceled reports that the state is no longer add. Otherwise pending changes are accepted, and
// with none the move is allowed without asking the page.
bool VoComndBar::RecordMoveAllowed(bool* addCanceled) {
    if (state_ == kAdd) {
        bool cancel = false, someActionDone = false;
        ResetAllKeys(cancel, someActionDone);
        if (addCanceled) *addCanceled = state_ != kAdd;
        return !cancel;
    }
    if (addCanceled) *addCanceled = false;
    return dataChanged_ ? KeyAction(0, kAcceptPending) : true;
}

// Carries out the first pressed key once more, which for New and Edit means toggling the state
// off. With no key pressed nothing happens and cancel stays false. After a refusal the key stays
// pressed, and someActionDone tells whether changes were pending.
void VoComndBar::ResetAllKeys(bool& cancel, bool& someActionDone) {
    cancel = false;
    someActionDone = false;
    int position = -1;
    for (int p = 0; p < keyCount_ && position < 0; ++p) {
        if (buttons_[p]->Value()) position = p;
    }
    if (position < 0) return;
    someActionDone = dataChanged_;
    const bool done = KeyAction(position, typeAt(position));
    cancel = !done;
    if (!done) return;
    // An ordinary setValue would run the same action a second time.
    setValueQuietly(position, false);
    someActionDone = true;
}

void VoComndBar::MoveRecord(int keyCode, int shift) {
    if (state_ == kAdd) return;
    int move = 0;
    if (keyCode == gui::kVkPrior) move = (shift & 2) ? kMoveFirst : kMovePrevious;
    if (keyCode == gui::kVkNext) move = (shift & 2) ? kMoveLast : kMoveNext;
    if (move == 0) return;
    int follow = 0;
    if ((shift & 1) && secondGrid_) {
        if (secondGrid_->RecordMove(move)) return;
        // With Ctrl, or while editing, the move never leaves the main record.
        if (move == kMoveFirst || move == kMoveLast || state_ == kEdit) return;
        // Shift+PgDn past the last row of the second grid takes the main grid one record on and
        // the second grid to its first row; Shift+PgUp takes the main grid one back and the second
        // to its last row.
        follow = move == kMovePrevious ? kMoveLast : kMoveFirst;
    }
    if (!mainGrid_) return;
    if (mainGrid_->RecordMove(move) && follow && secondGrid_) secondGrid_->RecordMove(follow);
}

// The enabling holds until the next UpdateButtons, which works it out anew from type and state.
void VoComndBar::ButtonActivate(bool activate, const std::vector<int>& ids) {
    auto apply = [&](int p) {
        buttons_[p]->setEnabled(activate);
        buttons_[p]->setBackColor(
            GetColour(activate ? core::kColourKeyFace : core::kColourKeyDisabled));
    };
    if (ids.empty()) {
        for (int p = 0; p < keyCount_; ++p) apply(p);
        return;
    }
    for (int id : ids) {
        for (int p = 0; p < keyCount_; ++p) {
            if (keyIds_[p] != id) continue;
            apply(p);
            break;
        }
    }
}

namespace {
std::vector<int> idNumbers(std::initializer_list<dd::core::CommandId> ids) {
    std::vector<int> numbers;
    for (dd::core::CommandId id : ids) numbers.push_back(dd::core::ToInt(id));
    return numbers;
}
}  // namespace

// An empty list stays empty and so means all keys in use, as in the other form.
void VoComndBar::ButtonActivate(bool activate, std::initializer_list<dd::core::CommandId> ids) {
    ButtonActivate(activate, idNumbers(ids));
}

void VoComndBar::ButtonPress(bool press, std::initializer_list<dd::core::CommandId> ids) {
    ButtonPress(press, idNumbers(ids));
}

// The ids are handled in the given order, and the first key showing an id is the one pressed. An
// empty list does nothing.
void VoComndBar::ButtonPress(bool press, const std::vector<int>& ids) {
    for (int id : ids) {
        for (int p = 0; p < keyCount_; ++p) {
            if (keyIds_[p] != id) continue;
            buttons_[p]->setValue(press);
            break;
        }
    }
}

// --- mark, lock, enabling -------------------------------------------------------------

void VoComndBar::SetChanged(bool value, bool force, bool leave) {
    if (value == dataChanged_ && !force) return;
    if (!showChangeDisabled_ && !showChangeAndResetDisabled_ && !leave) {
        dataChanged_ = value;
        statusLine_->setDataChanged(value);
    }
    UpdateButtons();
}

void VoComndBar::SetDataChanged() {
    if (!dataChanged_) SetChanged(true, false, false);
}

void VoComndBar::UpdateStatus(bool leaveChanged) {
    SetChanged(false, true, leaveChanged);
    UpdateLock();
}

// Find counts as not editable. In dialog mode there is no frame and so nothing to lock.
void VoComndBar::UpdateLock() {
    if (!inputFrame_) return;
    const bool editable = (state_ == kEdit || state_ == kAdd) && !dataEntryDisabled_;
    SetChainEditable(inputFrame_, editable, !showChangeDisabled_);
}

void VoComndBar::setKeyEnabled(int position, bool on) {
    if (buttons_[position]->Enabled() != on) buttons_[position]->setEnabled(on);
}

void VoComndBar::setValueQuietly(int position, bool value) {
    // Restores the former value rather than true, so that during Init ready_ stays false.
    QScopedValueRollback<bool> quiet(ready_, false);
    buttons_[position]->setValue(value);
}

void VoComndBar::UpdateButtons() {
    using namespace dd::core;
    const bool moreThanOne = hasRows(dataSource_, 1);
    const bool mainRecords = hasRows(dataSource_, 0);
    bool records = mainRecords;
    // With a second grid, its rows decide about Edit, Copy and Delete. In browse state with five
    // main rows and an empty second grid, New and Find are on while Edit, Copy and Delete are off.
    if (secondGrid_ && secondGrid_->DataSource()) records = HasRecords(secondGrid_->DataSource());
    if (!dataSource_) records = false;
    const bool browse = state_ == kBrowse || state_ == kFind;
    const bool edit = state_ == kEdit;
    // In edit state with a pending change, Save, Undo, Edit and Delete are on and Find, New and
    // Copy are off, so the change must be settled first. In add state New stays on, and Save and
    // Undo wait for a change.
    for (int p = 0; p < keyCount_; ++p) {
        const int type = typeAt(p);
        bool on = false;
        if (type == kBtnDelete && deleteDisabled_) {
            on = false;
        } else if (type == kBtnFind) {
            on = browse ? moreThanOne : edit && !dataChanged_ && moreThanOne;
        } else if (type == kBtnNew) {
            on = browse ? ready_ && (!secondGrid_ || mainRecords) : edit ? !dataChanged_ : true;
        } else if (type == kBtnEdit) {
            on = browse ? !dataSource_ || records : edit;
        } else if (type == kBtnCopy || type == kBtnCopyTurn) {
            on = browse && records;
        } else if (type == kBtnDelete) {
            on = browse ? records : edit;
        } else if (type == kBtnSave || type == kBtnUndo) {
            on = browse ? showChangeAndResetDisabled_ : dataChanged_;
        } else {
            on = browse && ready_;
        }
        setKeyEnabled(p, on);
    }
    for (int p = 0; p < keyCount_; ++p) {
        if (!buttons_[p]->Value()) continue;
        const int type = typeAt(p);
        // Edit and New stay pressed as long as their state lasts, since ResetAllKeys looks for the
        // pressed key to end it. The others listed are released as soon as the bar refreshes.
        const bool release = type == kBtnFind || type == kBtnCopy || type == kBtnCopyTurn ||
                             type == kBtnDelete || type == kBtnSave || type == kBtnUndo ||
                             (type == kBtnEdit && state_ != kEdit) ||
                             (type == kBtnNew && state_ != kAdd);
        if (release) setValueQuietly(p, false);
    }
}

void VoComndBar::refocusActiveControl() {
    if (QWidget* focus = QApplication::focusWidget()) focus->setFocus(Qt::OtherFocusReason);
}

void VoComndBar::clearStatusText() {
    if (statusLine_->TextSet()) statusLine_->setText(QString());
}

void VoComndBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int statusHeight = px(kStatusHeightTwips);
    statusLine_->setGeometry(0, height() - statusHeight, width(), statusHeight);
    for (int i = 0; i < 3; ++i) {
        QLabel* label = logo_[i];
        // Each copy lies 15 twips further right and lower than the one before: the right edges end
        // 155, 140 and 125 twips from the bar's edge, which gives the title its raised look.
        const int left = width() - label->width() - px(50) + px(15) * i - px(15) - px(90);
        label->move(left, px(15 * (i + 1)));
    }
}

// Gives nullptr when no target is registered or when the registered one is not a VoComndBar.
VoComndBar* CommandBar() {
    return dynamic_cast<VoComndBar*>(dd::core::CommandBar());
}

// The three registrations change together, so none keeps pointing to a bar that the others have
// dropped; the destructor relies on this.
void SetCommandBar(VoComndBar* bar) {
    dd::core::SetCommandBar(bar);
    VoDataGrid::SetDefaultRecordMoveGate(bar);
    dd::core::SetStatusLine(bar ? bar->StatusLine() : nullptr);
}

}  // namespace dd::controls
