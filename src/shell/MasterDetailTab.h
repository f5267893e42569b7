#pragma once
// One master-detail tab of a record page: an owner list in a grid on the left, and beside it
// the detail of the chosen owner: its rows in a second grid with an editor frame below them,
// or a mover box in the editor frame. The shared command bar runs the record-editing
// protocol with the owner grid as its first grid and the rows grid as its second. Read
// shell/RecordTab.h first: this is its sibling for a page that edits the rows of an owner.
//
// How a page uses it
// ------------------
// The smallest page on it is the units of the elective sets (students/ui/SetUnitsTab, a
// mover beside the owners): copy it; a rows grid instead of the mover is Settings::rowsGrid.
// A page window (shell/RecordPage.h) creates the tab and shows it from its showPage
// (ShowTab(pageId)). The subclass states what is its own:
//   - Settings: the keys of the bar, the owner grid's search prompt, whether a rows grid
//     stands beside the owners (false: the detail is a mover the page puts in the editor);
//   - build()          opens the page's lists and lays them out (PageLayout), once per visit
//                      of the group; OwnerGrid(), RowsGrid(), Editor() are there to place;
//   - afterShow(id)    reads the lists again on every show (quiet: the grids' row changes
//                      wait), then the tab runs ownerChanged();
//   - ownerChanged()   the owner grid moved: read the owner's rows and refill;
//   - rowChanged()     the rows grid moved: refill the editor;
//   - saveRow(adding, confirmed)  reads the editor and calls the rule of the page's logic
//                      class, which answers with a core::Outcome (core/Outcome.h);
//   - deleteRow(confirmed)        likewise for F9 on the current row, where the keys have it;
//   - fieldOf(n)       the field a refusal names, to take the focus.
// Every query, statement and rule sits in the subsystem's logic library; the tab holds no
// SQL and opens no transaction.
//
// What the tab does for every page
// --------------------------------
//   ShowTab   builds or refreshes with the grids' row handlers quiet, shows the tab, hands the
//             bar its client, editor, grids and keys, then runs ownerChanged();
//   Find      the search pop-up of the owner grid (or of findGrid());
//   New       busy and quiet: a new row in the rows grid, then startNew();
//   Save      (F12, Enter) checkFields(), then saveRow until it stops asking: a refusal is a
//             status-line warning with the focus on its field, a question is asked and, when
//             confirmed, saveRow runs again confirmed; a save the planner declined or that
//             was refused keeps the bar in its state; after a save, afterSave(); a save that
//             throws runs saveFailed() (a page that shows again what is stored) and is
//             reported, the bar keeping its state;
//   Delete    on a current row only: deleteRow through the same answers, the rows grid
//             keeping its place (SaveRowPos, RestoreGridRow), then afterDelete();
//   Undo      CancelAddNew drops the pending row (then addCanceled()), CancelEdit and
//             ClearAddNew run editCanceled() and clearNew();
//   EditBegin / EditEnd   Editing() follows them; then editBegin() / editEnd().
// Every flow that touches data is busy meanwhile; a failure is reported with ShowMessage
// mode 5 and answered with cancel, so the bar keeps its state.

#include <QWidget>
#include <functional>
#include <vector>

#include "core/CommandIds.h"
#include "core/Outcome.h"
#include "platform/db/Recordset.h"

namespace dd::controls {
class VoComndBar;
class VoComndBarClient;
class VoDataGrid;
class VoFrame;
}  // namespace dd::controls

namespace dd::shell {

class RecordPage;

class MasterDetailTab : public QWidget {
    Q_OBJECT
  public:
    struct Settings {
        std::vector<core::CommandId> keys;
        QString findPrompt;       // the owner grid's search pop-up
        bool findByName = false;  // the pop-up wide and in mixed case (names)
        bool rowsGrid = true;     // false: the detail is a mover in the editor frame
        // The bar's main grid is the rows grid (Enter after an accepted edit and PgDn move
        // along the rows, Shift+PgDn the owners); by default it is the owner grid.
        bool rowsGridFirst = false;
    };

    MasterDetailTab(RecordPage* page, Settings settings);
    ~MasterDetailTab() override;

    // Builds (once per visit) or refreshes, shows the tab, attaches the bar, then the owner.
    void ShowTab(int pageId);

    controls::VoDataGrid* OwnerGrid() const { return ownerGrid_; }
    controls::VoDataGrid* RowsGrid() const { return rowsGrid_; }
    controls::VoFrame* Editor() const { return editor_; }
    controls::VoComndBarClient* Client() const { return client_; }
    controls::VoComndBar* Bar() const;
    RecordPage* Page() const { return page_; }
    // The project's connection its page was handed (shell/PageWindow.h).
    db::Connection& connection() const;
    // The bar's state (browse when there is no bar).
    int State() const;
    // From EditBegin to EditEnd of the tab's client.
    bool Editing() const { return editing_; }

  protected:
    // --- What each page states ------------------------------------------------------------
    virtual void build() = 0;
    virtual void ownerChanged() = 0;
    virtual core::Outcome saveRow(bool adding, bool confirmed) = 0;

    // --- Where a page may differ ----------------------------------------------------------
    // F9 on the current row; nothing to delete by default (a page without Delete).
    virtual core::Outcome deleteRow(bool confirmed);
    // The rows recordset of the rows grid: Delete needs a current row, and keeps the place.
    virtual db::Recordset* rows() { return nullptr; }
    // The grid that F3 searches: the owner grid unless the page searches its rows.
    virtual controls::VoDataGrid* findGrid() const { return ownerGrid_; }
    virtual void afterShow(int /*pageId*/) {}
    virtual void rowChanged() {}
    virtual bool checkFields() { return true; }
    virtual QWidget* fieldOf(int /*field*/) const { return nullptr; }
    // BeforeAddNew: false keeps the bar out of add state.
    virtual bool canAddNew() { return true; }
    virtual void startNew() {}
    virtual void afterSave(bool /*adding*/, const core::Outcome& /*saved*/) {}
    // saveRow threw: nothing was stored (the failure is reported after this).
    virtual void saveFailed(bool /*adding*/) {}
    virtual void afterDelete() {}
    virtual void addCanceled() {}
    virtual void editCanceled() {}
    virtual void clearNew() {}
    virtual void editBegin() {}
    virtual void editEnd() {}
    virtual void addNewCanceled() {}

    // --- Helpers for the page -------------------------------------------------------------
    // Hands the bar the client, the editor, the grids and the keys.
    void AttachBar();
    // While true, the grids' row changes do not reach ownerChanged / rowChanged.
    bool Quiet() const { return quiet_; }
    // Runs fn with the row handlers quiet.
    void quietly(const std::function<void()>& fn);
    // shell/Guarded.h, at hand for the page.
    static void tolerant(const std::function<void()>& step);
    static void guarded(bool& cancel, const std::function<void()>& flow);
    // Shows the answer of a rule: asks its question and calls it again confirmed, warns of a
    // refusal with the focus on its field, reports a failure. The final answer.
    core::Outcome settle(const std::function<core::Outcome(bool confirmed)>& rule,
                         core::CommandId action);

  private:
    void onOwnerChange();
    void onRowChange();
    void onButtonClick(int type, bool& cancel);
    void onAccept(bool adding, bool& cancel);
    void deleteCurrent(bool& cancel);

    RecordPage* page_;
    Settings settings_;
    controls::VoDataGrid* ownerGrid_;
    controls::VoDataGrid* rowsGrid_;
    controls::VoFrame* editor_;
    controls::VoComndBarClient* client_;
    bool built_ = false;
    bool quiet_ = false;
    bool editing_ = false;
};

}  // namespace dd::shell
