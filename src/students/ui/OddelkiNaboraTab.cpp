#include "students/ui/OddelkiNaboraTab.h"

#include <functional>

#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/TextHelpers.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ElectiveSets.h"

namespace dd::students::ui {

namespace {

shell::RecordTab::Settings unitsSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Elective sets");
    s.gridFields = QStringLiteral("IME");
    s.gridFieldWidths = QStringLiteral("6");
    s.entityCaption = QStringLiteral("Selection set");
    s.labelColumn = QStringLiteral("IME");
    s.findPrompt = QStringLiteral("Selection set");
    s.findByName = true;
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::Undo,
              core::CommandId::Save};
    return s;
}

const QString kTitle = QStringLiteral("Units with set:  ");

QList<int> ids(int count, const std::function<QString(int)>& item) {
    QList<int> out;
    for (int i = 0; i < count; ++i) out << item(i).toInt();
    return out;
}

}  // namespace

OddelkiNaboraTab::OddelkiNaboraTab(shell::RecordPage* page)
    : RecordTab(page, unitsSettings()), mover_(new controls::VoMoverBox(Editor())) {
    setObjectName(QStringLiteral("OddelkiNaboraFrame"));
    Grid()->setObjectName(QStringLiteral("OddelkiVSkupiniSkupineDG"));
    Editor()->setObjectName(QStringLiteral("OddelkiVSkupiniCon"));
    Client()->setObjectName(QStringLiteral("OddelkiVSkupiniBar"));
    mover_->setObjectName(QStringLiteral("OddelkiNaboraMov"));
    mover_->setIdField(QStringLiteral("ID"));
    page->setTabPage(core::page::kElectiveSetUnits, this);
}

void OddelkiNaboraTab::openRecords(db::Recordset& rs) {
    OpenElectiveSets(connection(), rs, core::current().arrangementId);
}

// Each showing reads the sets of the arrangement current now.
void OddelkiNaboraTab::refreshRecords() {
    openRecords(Records());
    Grid()->setDataSource(&Records());
}

void OddelkiNaboraTab::layOutFields(shell::ui::PageLayout& layout) {
    layout.BeginFieldLayout(std::nullopt, std::nullopt, std::nullopt);
    shell::ui::FieldArgs args;
    args.binding = QStringLiteral("OZNAKA");
    args.listFieldRight = QStringLiteral("OZNAKA");
    layout.LayoutField(nullptr, mover_, args);
    mover_->SetCaptions(QStringLiteral("Units in programs"), QStringLiteral("selected"),
                        QStringLiteral("Available"));
}

// NapolniOddelkeNabora: the set's units on the left, every other unit on the right; filling
// the lists starts the record of moves afresh.
void OddelkiNaboraTab::loadFields(const db::Recordset& rs) {
    const QVariant set = rs.value("ID");
    OpenSetUnits(connection(), units_, set);
    OpenAllUnits(connection(), allUnits_);
    // The left source first: it empties the added and removed sets.
    mover_->setRowSourceLeft(&units_);
    mover_->setRowSourceRight(&allUnits_);
    mover_->SetCaptions(kTitle + core::FieldValue(rs, "IME").toString());
}

void OddelkiNaboraTab::clearFields() {
    mover_->setRowSourceLeft(nullptr);
    mover_->setRowSourceRight(nullptr);
    mover_->SetCaptions(QStringLiteral("Sets in units"));
}

// The moves of the current set in one transaction, then the lists as stored. A failure
// travels to the tab's handler, which reports it; the moves stay for another try.
bool OddelkiNaboraTab::save(bool) {
    db::Recordset& sets = Records();
    if (!core::HasRecords(sets) || !sets.hasCurrentRow()) return true;
    const QList<int> added =
        ids(mover_->AddedItemsCount(), [this](int i) { return mover_->AddedItems(i); });
    const QList<int> removed =
        ids(mover_->RemovedItemsCount(), [this](int i) { return mover_->RemovedItems(i); });
    if (!added.isEmpty() || !removed.isEmpty())
        SaveSetUnits(connection(), sets.value("ID"), added, removed);
    Fill();
    return true;
}

// Binding the grid moves the current row, and the row change overwrites the remembered set.
void OddelkiNaboraTab::beforeShow(int) {
    rememberedOnShow_ = core::RememberedSetId();
}

void OddelkiNaboraTab::afterShow(int) {
    core::FindAndShow(QStringLiteral("ID"), rememberedOnShow_, Records(), Grid());
}

void OddelkiNaboraTab::rowChanged() {
    const db::Recordset& rs = Records();
    if (rs.isOpen() && rs.hasCurrentRow()) core::RememberedSetId() = core::ToInteger(rs.value("ID"));
    if (controls::stateOf(Bar()) != controls::VoComndBar::kFind) shell::ui::SafeSetFocus(mover_);
}

}  // namespace dd::students::ui
