/*
 * Turns the signals of the grids and of the command bar's client into calls of the virtual
 * functions a page overrides. A show builds or refreshes the tab with the row handlers quiet,
 * hands the bar its grids and keys, and then calls the owner handler once by hand. New, save and
 * delete run inside guarded, and the cancel flag they leave behind tells the bar whether the step
 * went through. quiet_ holds back the row handlers while code moves the grids, built_ remembers
 * that build() has succeeded, and editing_ spans EditBegin to EditEnd.
 */
#include "shell/MasterDetailTab.h"

#include <QScopedValueRollback>
#include <exception>

#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "shell/Guarded.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {

using controls::VoComndBar;

// Members are initialised in the order the header declares them, so settings_ is already filled
// when rowsGrid_ is chosen from it. Without a rows grid the pointer stays null, and each later use
// tests it first.
MasterDetailTab::MasterDetailTab(RecordPage* page, Settings settings)
    : QWidget(page),
      page_(page),
      settings_(std::move(settings)),
      ownerGrid_(new controls::VoDataGrid(this)),
      rowsGrid_(settings_.rowsGrid ? new controls::VoDataGrid(this) : nullptr),
      editor_(new controls::VoFrame(this)),
      client_(new controls::VoComndBarClient(this)) {
    // A child widget not hidden explicitly would appear together with its parent; this one waits
    // for ShowTab.
    hide();
    using Client = controls::VoComndBarClient;
    connect(ownerGrid_, &controls::VoDataGrid::RowColChange, this, &MasterDetailTab::onOwnerChange);
    if (rowsGrid_) {
        rowsGrid_->setSecondKeySet(true);
        connect(rowsGrid_, &controls::VoDataGrid::RowColChange, this,
                &MasterDetailTab::onRowChange);
    }
    connect(client_, &Client::ButtonClick, this, &MasterDetailTab::onButtonClick);
    connect(client_, &Client::AcceptAddNew, this, [this](bool& cancel) { onAccept(true, cancel); });
    connect(client_, &Client::AcceptEdit, this, [this](bool& cancel) { onAccept(false, cancel); });
    // The signal has no cancel argument, so the flag that guarded needs is a throwaway. The
    // pending row is dropped before addCanceled(), which thus finds the rows without it.
    connect(client_, &Client::CancelAddNew, this, [this] {
        bool ignored = false;
        guarded(ignored, [this] {
            if (db::Recordset* rs = rows()) core::CancelAddNew(*rs, rowsGrid_);
            addCanceled();
        });
    });
    connect(client_, &Client::CancelEdit, this, [this] {
        bool ignored = false;
        guarded(ignored, [this] { editCanceled(); });
    });
    connect(client_, &Client::ClearAddNew, this, [this] { tolerant([this] { clearNew(); }); });
    // A canAddNew() that fails counts as a refusal: when reported returns false, cancel is set,
    // since the answer was never assigned.
    connect(client_, &Client::BeforeAddNew, this, [this](bool& cancel) {
        if (!reported([&] { cancel = !canAddNew(); })) cancel = true;
    });
    connect(client_, &Client::AddNewCanceled, this, [this] { addNewCanceled(); });
    // editing_ is set before editBegin() and cleared after editEnd(), so Editing() is true inside
    // both hooks.
    connect(client_, &Client::EditBegin, this, [this] {
        editing_ = true;
        editBegin();
    });
    connect(client_, &Client::EditEnd, this, [this] {
        tolerant([this] { editEnd(); });
        editing_ = false;
    });
    page->addTab(this);
}

MasterDetailTab::~MasterDetailTab() = default;

VoComndBar* MasterDetailTab::Bar() const {
    return page_->Bar();
}

int MasterDetailTab::State() const {
    return controls::stateOf(Bar());
}

core::Outcome MasterDetailTab::deleteRow(bool) {
    return core::Outcome::unchanged();
}

// --- Helpers ------------------------------------------------------------------------------

void MasterDetailTab::quietly(const std::function<void()>& fn) {
    // The rollback puts back the former value, not false, so a quietly inside another leaves the
    // outer one quiet, and an exception from fn restores it too.
    QScopedValueRollback<bool> quiet(quiet_, true);
    fn();
}

void MasterDetailTab::tolerant(const std::function<void()>& step) {
    shell::tolerant(step);
}

void MasterDetailTab::guarded(bool& cancel, const std::function<void()>& flow) {
    shell::guarded(cancel, flow);
}

core::Outcome MasterDetailTab::settle(const std::function<core::Outcome(bool)>& rule,
                                      core::CommandId action) {
    return shell::settle(rule, action, [this](int field) { return fieldOf(field); });
}

// --- Showing ------------------------------------------------------------------------------

void MasterDetailTab::ShowTab(int pageId) {
    quietly([&] {
        // Built once per visit of the group; a new window builds whatever the flags say.
        if (!core::TabLoaded(pageId, true) || !built_) {
            build();
            // Set only after build() has returned: if it throws, the next show builds again.
            built_ = true;
        }
        editing_ = false;
        show();
        raise();
        tolerant([this] { AttachBar(); });
        afterShow(pageId);
    });
    // Stands outside quietly, where quiet_ would make it return at once. This one call makes up
    // for the row changes held back during the show.
    onOwnerChange();
}

void MasterDetailTab::AttachBar() {
    VoComndBar* bar = Bar();
    if (!bar) return;
    std::vector<VoComndBar::Param> params;
    // The order of the parameters decides which grid is the bar's first. With rowsGridFirst it
    // gets rows, owners, keys; by default owners, rows, keys; without a rows grid, owners and
    // keys.
    if (rowsGrid_ && settings_.rowsGridFirst) params.emplace_back(rowsGrid_);
    params.emplace_back(ownerGrid_);
    if (rowsGrid_ && !settings_.rowsGridFirst) params.emplace_back(rowsGrid_);
    for (core::CommandId key : settings_.keys) params.emplace_back(key);
    bar->Init(client_, editor_, params);
}

void MasterDetailTab::onOwnerChange() {
    if (quiet_) return;
    ownerChanged();
}

void MasterDetailTab::onRowChange() {
    if (quiet_) return;
    rowChanged();
}

// --- Keys ---------------------------------------------------------------------------------

void MasterDetailTab::onButtonClick(int type, bool& cancel) {
    switch (type) {
        case core::kBtnFind:
            findGrid()->Find(settings_.findPrompt, settings_.findByName);
            break;
        case core::kBtnNew:
            guarded(cancel, [this] {
                // Adding the row can move the rows grid, and rowChanged() would then run before
                // startNew() has prepared the editor.
                quietly([this] {
                    if (rowsGrid_) rowsGrid_->AddNew();
                    startNew();
                });
            });
            break;
        case core::kBtnDelete:
            guarded(cancel, [&] { deleteCurrent(cancel); });
            break;
        default:
            break;
    }
}

void MasterDetailTab::onAccept(bool adding, bool& cancel) {
    guarded(cancel, [&] {
        // Assumed refused until proved otherwise: failed field checks, an answer that keeps
        // editing and an exception all leave with cancel still true.
        cancel = true;
        if (!checkFields()) return;
        core::Outcome outcome;
        try {
            // settle may call this twice. A new row whose rule asks a question runs as
            // saveRow(true, false) and, once confirmed, as saveRow(true, true).
            outcome = settle([&](bool confirmed) { return saveRow(adding, confirmed); },
                             core::CommandId::Delete);
        } catch (const std::exception&) {
            // Nothing was stored: the page may show again what is.
            tolerant([&] { saveFailed(adding); });
            // The rethrow hands the original exception to guarded, after the page has had its
            // chance to show the stored values again.
            throw;
        }
        if (outcome.keepsEditing()) return;
        cancel = false;
        // The row is stored: a failure now only keeps the display from following.
        reported([&] { afterSave(adding, outcome); });
    });
}

void MasterDetailTab::deleteCurrent(bool& cancel) {
    cancel = true;
    db::Recordset* rs = rows();
    // A page whose rows() is null skips this test and goes straight to deleteRow(), which must
    // then judge for itself whether there is something to delete.
    if (rs && (!core::HasRecords(*rs) || !rs->hasCurrentRow())) return;
    // The place must be noted while the row still exists; RestoreGridRow uses it after the
    // deletion as well as after a failure.
    if (rowsGrid_) rowsGrid_->SaveRowPos();
    core::Outcome outcome;
    try {
        outcome = settle([this](bool confirmed) { return deleteRow(confirmed); },
                         core::CommandId::Delete);
    } catch (const std::exception&) {
        // Nothing was deleted: the grid reads the rows again where it stood.
        if (rs && rowsGrid_) core::RestoreGridRow(*rs, *rowsGrid_);
        throw;
    }
    // A refused or declined deletion ends here with cancel still true and the rows not read again.
    if (!outcome.stored()) return;
    if (rs && rowsGrid_) core::RestoreGridRow(*rs, *rowsGrid_);
    afterDelete();
    cancel = false;
}

db::Connection& MasterDetailTab::connection() const {
    return page_ ? page_->connection() : core::ProjectConnection();
}

}  // namespace dd::shell
