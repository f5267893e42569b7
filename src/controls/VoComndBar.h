#pragma once
// The one command bar of the program: up to nine function keys from the command-button
// catalogue above the status line, and the record-editing state machine that every data
// page runs on. Layout unit: twips.
//
// A page does not own the bar. When one of its editing areas becomes active it calls
// Init(client, inputFrame, params): the params are catalogue ids (the keys, in order), a
// recordset (DataSource) and grids (the first is the main grid, the second the grid moved
// with Shift). From then on the bar shows that area's keys, keeps the state (browse, edit,
// add; find while the page handles the Find key), locks and unlocks the input frame
// through the focus chain, keeps the data-changed mark ("Chg") and talks to the page only
// through the client's signals. Without an input frame the bar is in dialog mode: every key
// reaches the page as ButtonClick and no state is kept. A page calls UpdateStatus(false)
// once its set-up is complete.
//
// Keys nest: a page may press keys, refresh the bar or pass keys to it while a key action
// runs; the ready flag keeps the bar from acting on the pressed states it changes itself.
// Before the current record changes (a grid, PgUp/PgDn, a tab change, closing the page)
// RecordMoveAllowed / ResetAllKeys accept or drop the pending changes; a refusal stops it.

#include <QPointer>
#include <QWidget>
#include <array>
#include <variant>
#include <vector>

#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "core/CommandIds.h"
#include "core/MGlavni.h"

class QLabel;

namespace dd::db {
class Recordset;
}

namespace dd::controls {

class VoStatusLine;
class VoTipka;

class VoComndBar : public QWidget, public dd::core::CommandBarTarget, public RecordMoveGate {
    Q_OBJECT
  public:
    enum BarState : int { kBrowse = 0, kEdit = 1, kAdd = 2, kFind = 4 };
    // The bar's own requests, beside the catalogue's types.
    enum Request : int { kAcceptPending = 9, kStoreAndNext = 10 };
    static constexpr int kKeyPositions = 9;
    static constexpr int kHeightTwips = 1270;

    // One element of Init's params: a catalogue id, the main recordset or a grid.
    using Param = std::variant<int, dd::core::CommandId, db::Recordset*, VoDataGrid*>;

    explicit VoComndBar(QWidget* parent = nullptr);
    ~VoComndBar() override;

    void Init(VoComndBarClient* client, VoFrame* inputFrame, const std::vector<Param>& params);

    // Enables (colour type 4) or disables (type 5) the keys showing the ids; all keys in use
    // when ids is empty. Ids that no key shows are ignored.
    void ButtonActivate(bool activate, const std::vector<int>& ids);
    void ButtonActivate(bool activate, std::initializer_list<dd::core::CommandId> ids);
    // Presses or releases the keys showing the ids; a change runs the key's action.
    void ButtonPress(bool press, const std::vector<int>& ids);
    void ButtonPress(bool press, std::initializer_list<dd::core::CommandId> ids);

    // Clears the mark unless leaveChanged, recomputes the keys, locks or unlocks the frame.
    void UpdateStatus(bool leaveChanged);
    // Marks the record as changed (the input controls call it through the message
    // interface when the planner changes a value).
    void SetDataChanged() override;
    bool DataChanged() const { return dataChanged_; }
    VoStatusLine* StatusLine() const { return statusLine_; }

    bool DeleteDisabled() const { return deleteDisabled_; }
    void setDeleteDisabled(bool on);
    bool ShowChangeDisabled() const { return showChangeDisabled_; }
    void setShowChangeDisabled(bool on) { showChangeDisabled_ = on; }
    bool ShowChangeAndResetDisabled() const { return showChangeAndResetDisabled_; }
    void setShowChangeAndResetDisabled(bool on) { showChangeAndResetDisabled_ = on; }
    bool DataEntryDisabled() const { return dataEntryDisabled_; }
    void setDataEntryDisabled(bool on);

    db::Recordset* DataSource() const { return dataSource_; }
    void setDataSource(db::Recordset* recordset) { dataSource_ = recordset; }
    // which 2: the second grid; any other value: the main grid.
    VoDataGrid* DataGrid(int which = 1) const;
    void setDataGrid(VoDataGrid* grid, int which = 1);

    int State() const { return state_; }
    bool DialogMode() const { return dialogMode_; }
    VoComndBarClient* Client() const { return client_; }
    VoFrame* InputFrame() const { return inputFrame_; }

    // Recomputes every key's enabled state and releases the momentary keys.
    void UpdateButtons();
    // The page's key handling passes every key here (virtual-key code; shift 1 Shift,
    // 2 Ctrl, 4 Alt). A consumed key comes back as 0.
    void ProcessKey(int& keyCode, int shift);
    // Asked before the current record is left; addCanceled (when given) tells whether an add
    // ended on the way.
    bool RecordMoveAllowed(bool* addCanceled = nullptr) override;
    // Adding, or changes are pending: the grids ask before they leave a record.
    bool EditPending() const override { return state_ == kAdd || dataChanged_; }
    // Releases the pressed key, finishing its pending action.
    void ResetAllKeys(bool& cancel, bool& someActionDone);
    // The action of the key at position with the catalogue type (or a request 9 or 10 at
    // position 0); true when it was done.
    bool KeyAction(int position, int type);
    // PgUp / PgDn (virtual-key codes 33 / 34) on the grids; shift bit 1 Shift, bit 2 Ctrl.
    void MoveRecord(int keyCode, int shift);

    // Parts, for the page and for tests.
    VoTipka* Button(int position) const { return buttons_[position]; }
    int KeyCount() const { return keyCount_; }
    int KeyId(int position) const { return keyIds_[position]; }
    QLabel* NaslovL(int i) const { return logo_[i]; }
    bool Ready() const { return ready_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void putKey(int position, int id);
    void onKeyClick(int position, bool& cancel);
    int typeAt(int position) const;
    bool passThroughAt(int position) const;
    bool finishAction(bool done);
    bool passThroughKey(int type);
    bool findKey();
    bool pageKey(int type);
    bool saveKey(int type);
    bool undoKey();
    bool newKey();
    bool editKey();
    bool otherKey();
    bool acceptThenChange(int old, int next);
    bool changeState(int old, int next);
    void tail(int oldState, int newState, bool leave);
    void EscapeAction();
    void SetChanged(bool value, bool force, bool leave);
    void UpdateLock();
    void setKeyEnabled(int position, bool on);
    void setValueQuietly(int position, bool value);
    void refocusActiveControl();
    void clearStatusText();

    std::array<VoTipka*, kKeyPositions> buttons_{};
    std::array<int, kKeyPositions> keyIds_{};
    std::array<QLabel*, 3> logo_{};
    VoStatusLine* statusLine_;
    int keyCount_ = 0;
    int lowestKey_ = 0;
    int highestKey_ = 0;
    int state_ = kBrowse;
    bool dataChanged_ = false;
    bool ready_ = false;
    bool dialogMode_ = true;
    bool deleteDisabled_ = false;
    bool showChangeDisabled_ = false;
    bool showChangeAndResetDisabled_ = false;
    bool dataEntryDisabled_ = false;
    bool editAccepted_ = false;
    QPointer<VoComndBarClient> client_;
    QPointer<VoFrame> inputFrame_;
    db::Recordset* dataSource_ = nullptr;
    VoDataGrid* mainGrid_ = nullptr;
    VoDataGrid* secondGrid_ = nullptr;
};

// The shared bar of the program (the one on the command-bar window), or nullptr. Setting
// it makes it the message interface's command bar, its status line the status line and
// the bar the grids ask before they leave a record; nullptr removes all three.
VoComndBar* CommandBar();
void SetCommandBar(VoComndBar* bar);

// The state of a page's bar; a page without a bar is browsing.
inline int stateOf(const VoComndBar* bar) {
    return bar ? bar->State() : VoComndBar::kBrowse;
}

}  // namespace dd::controls
