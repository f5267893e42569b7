#include "basicdata/ui/AssignmentTab.h"

#include <functional>

#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/MBaza.h"
#include "shell/PageLayout.h"

namespace dd::basicdata {

namespace {

shell::RecordTab::Settings tabSettings(const AssignmentTab::Page& page) {
    shell::RecordTab::Settings s;
    s.gridCaption = page.gridCaption;
    s.entityCaption = page.entity;
    s.nameColumn = QStringLiteral("IME");
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::Undo,
              core::CommandId::Save};
    return s;
}

shell::EditingTab::EditingSettings basics(const AssignmentTab::Page& page) {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = page.rememberedId;
    return b;
}

QList<int> ids(int count, const std::function<QString(int)>& item) {
    QList<int> out;
    for (int i = 0; i < count; ++i) out << item(i).toInt();
    return out;
}

}  // namespace

AssignmentTab::AssignmentTab(shell::RecordPage* page, Page settings)
    : shell::EditingTab(page, tabSettings(settings), basics(settings)),
      page_(std::move(settings)),
      assignments_(connection(), page_.kind),
      mover_(new controls::VoMoverBox(Editor())) {
    setObjectName(page_.frameName);
    Grid()->setObjectName(page_.gridName);
    Client()->setObjectName(page_.clientName);
    Editor()->setObjectName(page_.editorName);
    mover_->setObjectName(page_.moverName);
    mover_->setIdField(QStringLiteral("ID"));
}

bool AssignmentTab::teachers() const {
    return page_.kind == AssignmentKind::TeacherRooms ||
           page_.kind == AssignmentKind::TeacherSubjects;
}

void AssignmentTab::openRecords(db::Recordset& rs) {
    assignments_.openOwners(rs);
}

void AssignmentTab::layOutFields(shell::ui::PageLayout& layout) {
    layout.BeginFieldLayout(50, 600, 600);
    shell::ui::FieldArgs args;
    args.binding = QStringLiteral("OZNAKA");
    args.listFieldRight = QStringLiteral("OZNAKA");
    layout.LayoutField(nullptr, mover_, args);
    mover_->SetCaptions(page_.title, page_.left, QStringLiteral("Available"));
}

// "Rooms for:  John  Smith" for a teacher, "Rooms of units 1A" for the others.
QString AssignmentTab::ownerTitle(const db::Recordset& rs) const {
    if (teachers()) return page_.title + QStringLiteral(":  ") + core::TeacherDisplayName(rs);
    return page_.title + QLatin1Char(' ') + core::FieldValue(rs, "OZNAKA").toString();
}

void AssignmentTab::loadFields(const db::Recordset& rs) {
    if (teachers()) {
        // The teacher's label and full name stand as the code, without a name.
        shell::ui::SetEditorCaption(Editor(), controls::stateOf(Bar()), page_.entity, QString(),
                                    core::TeacherCodeAndName(rs), {});
    }
    const QVariant owner = rs.value("ID");
    assignments_.openAssigned(assigned_, owner);
    assignments_.openAvailable(available_, owner);
    // The left source first: it empties the added and removed sets.
    mover_->setRowSourceLeft(&assigned_);
    mover_->setRowSourceRight(&available_);
    mover_->SetCaptions(ownerTitle(rs));
}

// No owner: both lists empty, the title ends after its separator.
void AssignmentTab::clearFields() {
    mover_->setRowSourceLeft(nullptr);
    mover_->setRowSourceRight(nullptr);
    mover_->SetCaptions(page_.title + (teachers() ? QStringLiteral(":  ") : QStringLiteral(" ")));
}

QVariant AssignmentTab::captionName(const db::Recordset& rs) const {
    return teachers() ? QVariant() : rs.value(QStringLiteral("IME"));
}

// The moves of the current owner in one transaction, then the lists as stored. The owners
// themselves do not change, so the grid stays where it is.
bool AssignmentTab::save(bool) {
    db::Recordset& owners = Records();
    if (!core::HasRecords(owners) || !owners.hasCurrentRow()) return true;
    const QList<int> added =
        ids(mover_->AddedItemsCount(), [this](int i) { return mover_->AddedItems(i); });
    const QList<int> removed =
        ids(mover_->RemovedItemsCount(), [this](int i) { return mover_->RemovedItems(i); });
    if (!added.isEmpty() || !removed.isEmpty())
        assignments_.save(owners.value("ID"), added, removed);
    Fill();
    return true;
}

}  // namespace dd::basicdata
