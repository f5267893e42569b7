#include "shell/RecordTab.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <stdexcept>

#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {

using controls::VoComndBar;

const std::vector<core::CommandId> RecordTab::kStandardKeys = {
    core::CommandId::Find,   core::CommandId::Edit, core::CommandId::New,
    core::CommandId::Delete, core::CommandId::Undo, core::CommandId::Save};

RecordTab::RecordTab(RecordPage* page, Settings settings)
    : QWidget(page),
      page_(page),
      settings_(std::move(settings)),
      grid_(new controls::VoDataGrid(this)),
      editor_(new controls::VoFrame(this)),
      client_(new controls::VoComndBarClient(this)) {
    hide();
    using Client = controls::VoComndBarClient;
    connect(grid_, &controls::VoDataGrid::RowColChange, this, &RecordTab::onRowColChange);
    connect(client_, &Client::ButtonClick, this, &RecordTab::onButtonClick);
    connect(client_, &Client::AcceptEdit, this,
            [this](bool& cancel) { guarded(cancel, [&] { cancel = !save(false); }); });
    connect(client_, &Client::AcceptAddNew, this,
            [this](bool& cancel) { guarded(cancel, [&] { cancel = !save(true); }); });
    connect(client_, &Client::CancelEdit, this, &RecordTab::onCancelEdit);
    connect(client_, &Client::CancelAddNew, this, &RecordTab::onCancelAddNew);
    connect(client_, &Client::ClearAddNew, this, [this] { clearAddNew(); });
    page->addTab(this);
}

RecordTab::~RecordTab() = default;

VoComndBar* RecordTab::Bar() const {
    return page_->Bar();
}

std::optional<QString> RecordTab::deleteRefusal(const db::Recordset&) {
    return std::nullopt;
}

QVariant RecordTab::captionName(const db::Recordset& rs) const {
    return settings_.nameColumn.isEmpty() ? QVariant() : rs.value(settings_.nameColumn);
}

// --- Showing ------------------------------------------------------------------------------

void RecordTab::ShowTab(int pageId) {
    beforeShow(pageId);
    // Built once per visit of the group; a new window builds whatever the flags say.
    const bool builtBefore = core::TabLoaded(pageId, true) && built_;
    if (builtBefore)
        refreshRecords();
    else
        build();
    show();
    raise();
    AttachBar();
    Fill();
    afterShow(pageId);
}

void RecordTab::build() {
    openRecords(records_);
    if (!settings_.gridFieldWidths.isEmpty()) {
        grid_->setDataFieldLenChrs(settings_.gridFieldWidths);
        // Widths take effect when the columns are set: a grid without a column list of its
        // own keeps its label column, now at the given width.
        if (settings_.gridFields.isEmpty()) grid_->setDataField(grid_->DataField());
    }
    ui::PageLayout layout(page_, this);
    layOut(layout);
    controls::InitControlChain(editor_);
    built_ = true;
}

void RecordTab::layOut(ui::PageLayout& layout) {
    layout.LayoutGrid(grid_, settings_.gridCaption, &records_, settings_.gridFields,
                      settings_.gridFieldCaptions, settings_.gridWidth, 0);
    layout.LayoutControl(editor_, 0, 0);
    layout.BeginFieldLayout();
    layOutFields(layout);
}

void RecordTab::refreshRecords() {
    RequeryAtKey(records_, QString(), grid_);
}

void RecordTab::AttachBar() {
    VoComndBar* bar = Bar();
    if (!bar) return;
    std::vector<VoComndBar::Param> params{grid_};
    for (core::CommandId key : settings_.keys) params.emplace_back(key);
    bar->Init(client_, editor_, params);
}

void RecordTab::Fill() {
    const int state = controls::stateOf(Bar());
    const bool row =
        records_.isOpen() && records_.hasCurrentRow() && records_.editMode() != db::EditMode::Add;
    if (!row) {
        ui::SetEditorCaption(editor_, state, settings_.entityCaption, settings_.newCaption, {}, {});
        clearFields();
        return;
    }
    ui::SetEditorCaption(editor_, state, settings_.entityCaption, settings_.newCaption,
                         records_.value(settings_.labelColumn), captionName(records_));
    loadFields(records_);
}

void RecordTab::onRowColChange() {
    if (keepFields_) return;
    try {
        Fill();
        rowChanged();
    } catch (const std::exception& error) {
        core::ReportError(error);
    }
}

// --- Storing ------------------------------------------------------------------------------

bool RecordTab::save(bool adding) {
    core::Outcome saved;
    {
        QScopedValueRollback<bool> storing(storing_, true);
        if (!checkFields()) return false;
        saved = settle([&](bool confirmed) { return saveRecord(adding, confirmed); },
                       core::CommandId::Save, [this](int field) { return fieldOf(field); });
    }
    if (saved.keepsEditing()) return false;
    afterSave(adding, saved);
    return true;
}

// The recordset's way: the store has said why it refused (Declined adds nothing to it).
core::Outcome RecordTab::saveRecord(bool adding, bool) {
    return store(adding) ? core::Outcome::saved() : core::Outcome::declined();
}

void RecordTab::storeRecord(db::Recordset&, bool) {
    throw std::logic_error("The tab states neither storeRecord nor saveRecord.");
}

void RecordTab::deleteRecord(db::Recordset&) {
    throw std::logic_error("The tab offers Delete but states no deleteRecord.");
}

RecordTab::DeleteQuestion RecordTab::deleteQuestion(const db::Recordset&) {
    return {};
}

bool RecordTab::store(bool adding) {
    const bool row = records_.hasCurrentRow() || records_.editMode() == db::EditMode::Add;
    const QVariant storedLabel =
        adding || !row ? QVariant() : records_.value(settings_.labelColumn);
    try {
        db::Transaction transaction(connection());
        storeRecord(records_, adding);
        transaction.commit();
    } catch (const db::DbError& error) {
        // The row may have been written before a later statement failed and rolled it back.
        if (records_.editMode() == db::EditMode::None) recoverAfterRollback(adding);
        return refuseStore(error, storedLabel);
    }
    requeryAfterStore(adding);
    return true;
}

bool RecordTab::refuseStore(const db::DbError& error, const QVariant& storedLabel) {
    if (error.isConflict() && records_.hasCurrentRow()) {
        showStoredRecord();
        core::ReportError(error);
        return false;
    }
    const bool duplicate = error.nativeError() == db::kNativeDuplicate;
    if (!duplicate || settings_.duplicateText.isEmpty()) {
        core::ReportError(error);
        return false;
    }
    // The planner corrects the typed label: the buffer keeps the rest of the row.
    if (records_.editMode() != db::EditMode::None)
        records_.setValue(settings_.labelColumn, storedLabel);
    // The focus first: the field it leaves validates itself and clears the status line.
    if (QWidget* field = labelField()) ui::SafeSetFocus(field);
    core::ShowMessage(core::kMsgStatusWarning, settings_.duplicateText);
    return false;
}

// Another program stored the record (or deleted it) after this page read it: in place of the
// typed values the editor shows what is stored, so that the planner sees the other program's
// change before making his own again, and the bar has nothing pending to store over it.
void RecordTab::showStoredRecord() {
    if (records_.editMode() != db::EditMode::None) records_.cancelUpdate();
    RequeryAtKey(records_, records_.hasField("ID") ? QStringLiteral("ID") : requeryKey(), grid_);
    Fill();
    if (VoComndBar* bar = Bar()) bar->UpdateStatus(false);
}

const QString& RecordTab::requeryKey() const {
    return settings_.requeryColumn.isEmpty() ? settings_.labelColumn : settings_.requeryColumn;
}

void RecordTab::requeryAfterStore(bool adding) {
    if (adding)
        RequeryGrid(records_, *grid_, settings_.labelColumn);
    else
        RequeryAtKey(records_, requeryKey(), grid_);
    // Both requeries may leave the grid on the same bookmark: the editor shows the stored row.
    if (!adding) Fill();
}

// The fields keep what the planner typed: a new record gets its pending row back.
void RecordTab::recoverAfterRollback(bool adding) {
    QScopedValueRollback<bool> keep(keepFields_, true);
    RequeryAtKey(records_, adding ? QString() : requeryKey(), grid_);
    if (adding) grid_->AddNew();
}

// --- Keys ---------------------------------------------------------------------------------

void RecordTab::onButtonClick(int type, bool& cancel) {
    switch (type) {
        case core::kBtnFind:
            findGrid()->Find(settings_.findPrompt, settings_.findByName);
            break;
        case core::kBtnNew:
            guarded(cancel, [this] { startNew(); });
            break;
        case core::kBtnDelete:
            guarded(cancel, [&] { deleteCurrent(cancel); });
            break;
        default:
            break;
    }
}

void RecordTab::startNew() {
    grid_->AddNew();
    Fill();
}

// Whether a key of the tab reports Delete: a tab without one deletes nothing.
bool RecordTab::offersDelete() const {
    return std::any_of(settings_.keys.begin(), settings_.keys.end(), [](core::CommandId key) {
        const std::optional<core::CommandButton> button = core::CommandButtonTable(int(key));
        return button && button->type == core::kBtnDelete;
    });
}

void RecordTab::deleteCurrent(bool& cancel) {
    if (!offersDelete() || !core::HasRecords(records_)) {
        cancel = true;
        return;
    }
    if (const std::optional<QString> refusal = deleteRefusal(records_)) {
        core::ShowMessage(core::kMsgStatusWarning, *refusal);
        cancel = true;
        return;
    }
    const DeleteQuestion question = deleteQuestion(records_);
    if (!question.text.isEmpty() &&
        !core::ConfirmAction(question.text, question.extraLine, question.argument,
                             core::CommandId::Delete)) {
        cancel = true;
        return;
    }
    grid_->SaveRowPos();
    try {
        db::Transaction transaction(connection());
        deleteRecord(records_);
        transaction.commit();
    } catch (const std::exception&) {
        // Nothing was deleted: the grid reads the rows again where it stood.
        RestoreGridRow(records_, *grid_);
        throw;
    }
    RestoreGridRow(records_, *grid_);
}

void RecordTab::onCancelEdit() {
    bool ignored = false;
    guarded(ignored, [this] {
        if (records_.isOpen() && records_.editMode() != db::EditMode::None) records_.cancelUpdate();
        Fill();
    });
}

void RecordTab::onCancelAddNew() {
    bool ignored = false;
    guarded(ignored, [this] {
        CancelAddNew(records_, grid_);
        Fill();
    });
}

db::Connection& RecordTab::connection() const {
    if (db::Connection* own = ownConnection()) return *own;
    return page_ ? page_->connection() : core::ProjectConnection();
}

}  // namespace dd::shell
