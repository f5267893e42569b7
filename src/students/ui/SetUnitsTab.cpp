#include "students/ui/SetUnitsTab.h"

#include <functional>
#include <utility>

#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/TextHelpers.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ElectiveSets.h"

namespace dd::students::ui {

namespace {

shell::MasterDetailTab::Settings unitsSettings() {
    shell::MasterDetailTab::Settings s;
    s.findPrompt = QStringLiteral("Selection set");
    s.findByName = true;
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::Undo,
              core::CommandId::Save};
    s.rowsGrid = false;
    return s;
}

const QString kTitle = QStringLiteral("Units with set:  ");

QList<int> ids(int count, const std::function<QString(int)>& item) {
    QList<int> out;
    for (int i = 0; i < count; ++i) out << item(i).toInt();
    return out;
}

}  // namespace

SetUnitsTab::SetUnitsTab(shell::RecordPage* page)
    : MasterDetailTab(page, unitsSettings()), mover_(new controls::VoMoverBox(Editor())) {
    setObjectName(QStringLiteral("OddelkiNaboraFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("OddelkiVSkupiniSkupineDG"));
    Editor()->setObjectName(QStringLiteral("OddelkiVSkupiniCon"));
    Client()->setObjectName(QStringLiteral("OddelkiVSkupiniBar"));
    mover_->setObjectName(QStringLiteral("OddelkiNaboraMov"));
    mover_->setIdField(QStringLiteral("ID"));
}

// --- Building and showing -----------------------------------------------------------------

void SetUnitsTab::build() {
    tolerant([this] { OpenElectiveSets(connection(), sets_, core::current().arrangementId); });
    layOut();
}

void SetUnitsTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    OwnerGrid()->setDataFieldLenChrs(QStringLiteral("6"));
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Elective sets"), &sets_, QStringLiteral("IME"),
                      QString(), 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(std::nullopt, std::nullopt, std::nullopt);
    shell::ui::FieldArgs args;
    args.binding = QStringLiteral("OZNAKA");
    args.listFieldRight = QStringLiteral("OZNAKA");
    layout.LayoutField(nullptr, mover_, args);
    mover_->SetCaptions(QStringLiteral("Units in programs"), QStringLiteral("selected"),
                        QStringLiteral("Available"));
    controls::InitControlChain(Editor());
}

// Each showing reads the sets of the arrangement current now, on the remembered set.
void SetUnitsTab::afterShow(int) {
    const int remembered = core::RememberedSetId();
    tolerant([this] { OpenElectiveSets(connection(), sets_, core::current().arrangementId); });
    OwnerGrid()->setDataSource(&sets_);
    core::FindAndShow(QStringLiteral("ID"), remembered, sets_, OwnerGrid());
    justShown_ = true;
}

bool SetUnitsTab::hasSet() const {
    return core::HasRecords(sets_) && sets_.hasCurrentRow();
}

// The set is remembered; a row change gives the mover the focus (not while a Find runs, nor
// when the page is shown).
void SetUnitsTab::ownerChanged() {
    if (hasSet()) core::RememberedSetId() = core::ToInteger(sets_.value("ID"));
    shell::reported([this] { ShowSet(); });
    if (!std::exchange(justShown_, false) && State() != controls::VoComndBar::kFind)
        shell::ui::SafeSetFocus(mover_);
}

void SetUnitsTab::editCanceled() {
    ShowSet();
}

// NapolniOddelkeNabora: the set's units on the left, every other unit on the right; filling
// the lists starts the record of moves afresh.
void SetUnitsTab::ShowSet() {
    if (!hasSet()) {
        shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Selection set"), QString(),
                                    {}, {});
        mover_->setRowSourceLeft(nullptr);
        mover_->setRowSourceRight(nullptr);
        mover_->SetCaptions(QStringLiteral("Sets in units"));
        return;
    }
    shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Selection set"), QString(),
                                sets_.value("IME"), {});
    OpenSetUnits(connection(), units_, sets_.value("ID"));
    OpenAllUnits(connection(), allUnits_);
    // The left source first: it empties the added and removed sets.
    mover_->setRowSourceLeft(&units_);
    mover_->setRowSourceRight(&allUnits_);
    mover_->SetCaptions(kTitle + core::FieldValue(sets_, "IME").toString());
}

// --- Saving -------------------------------------------------------------------------------

// The moves of the current set in one transaction; a failure leaves the moves for another
// try.
core::Outcome SetUnitsTab::saveRow(bool, bool) {
    if (!hasSet()) return core::Outcome::unchanged();
    const QList<int> added =
        ids(mover_->AddedItemsCount(), [this](int i) { return mover_->AddedItems(i); });
    const QList<int> removed =
        ids(mover_->RemovedItemsCount(), [this](int i) { return mover_->RemovedItems(i); });
    if (added.isEmpty() && removed.isEmpty()) return core::Outcome::unchanged();
    SaveSetUnits(connection(), sets_.value("ID"), added, removed);
    return core::Outcome::saved();
}

// The lists as stored.
void SetUnitsTab::afterSave(bool, const core::Outcome&) {
    ShowSet();
}

}  // namespace dd::students::ui
