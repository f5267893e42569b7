#include "basicdata/ui/AssignmentTab.h"

#include <functional>

#include "controls/FocusChain.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/MBaza.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::basicdata {

namespace {

shell::MasterDetailTab::Settings tabSettings() {
    shell::MasterDetailTab::Settings s;
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::Undo,
              core::CommandId::Save};
    s.rowsGrid = false;
    return s;
}

QList<int> ids(int count, const std::function<QString(int)>& item) {
    QList<int> out;
    for (int i = 0; i < count; ++i) out << item(i).toInt();
    return out;
}

}  // namespace

AssignmentTab::AssignmentTab(shell::RecordPage* page, Page settings)
    : shell::MasterDetailTab(page, tabSettings()),
      page_(std::move(settings)),
      assignments_(connection(), page_.kind),
      mover_(new controls::VoMoverBox(Editor())) {
    setObjectName(page_.frameName);
    OwnerGrid()->setObjectName(page_.gridName);
    Client()->setObjectName(page_.clientName);
    Editor()->setObjectName(page_.editorName);
    mover_->setObjectName(page_.moverName);
    mover_->setIdField(QStringLiteral("ID"));
}

bool AssignmentTab::teachers() const {
    return page_.kind == AssignmentKind::TeacherRooms ||
           page_.kind == AssignmentKind::TeacherSubjects;
}

bool AssignmentTab::hasOwner() const {
    return owners_.isOpen() && core::HasRecords(owners_) && owners_.hasCurrentRow();
}

void AssignmentTab::build() {
    assignments_.openOwners(owners_);
    justBuilt_ = true;
    shell::ui::PageLayout layout(shell::MasterDetailTab::Page(), this);
    layout.LayoutGrid(OwnerGrid(), page_.gridCaption, &owners_, QString(), QString(), 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(50, 600, 600);
    shell::ui::FieldArgs args;
    args.binding = QStringLiteral("OZNAKA");
    args.listFieldRight = QStringLiteral("OZNAKA");
    layout.LayoutField(nullptr, mover_, args);
    mover_->SetCaptions(page_.title, page_.left, QStringLiteral("Available"));
    controls::InitControlChain(Editor());
}

// Shown again: the owners read again; then the owner last chosen on a page of its kind (the
// first one when it is gone).
void AssignmentTab::afterShow(int) {
    if (!justBuilt_) core::RequeryAtKey(owners_, QString(), OwnerGrid());
    justBuilt_ = false;
    core::FindAndShow(QStringLiteral("ID"), *page_.rememberedId, owners_, OwnerGrid());
}

void AssignmentTab::ownerChanged() {
    shell::reported([this] {
        fill();
        if (hasOwner()) *page_.rememberedId = int(core::NzNumber(owners_.value("ID")));
    });
}

// "Rooms for:  John  Smith" for a teacher, "Rooms of units 1A" for the others; without an
// owner the title ends after its separator.
QString AssignmentTab::ownerTitle() const {
    const bool owner = hasOwner();
    if (teachers())
        return page_.title + QStringLiteral(":  ") +
               (owner ? core::TeacherDisplayName(owners_) : QString());
    return page_.title + QLatin1Char(' ') +
           (owner ? core::FieldValue(owners_, "OZNAKA").toString() : QString());
}

void AssignmentTab::fill() {
    if (!hasOwner()) {
        shell::ui::SetEditorCaption(Editor(), State(), page_.entity, {}, {}, {});
        mover_->setRowSourceLeft(nullptr);
        mover_->setRowSourceRight(nullptr);
        mover_->SetCaptions(ownerTitle());
        return;
    }
    // The teacher's label and full name stand as the code, without a name.
    if (teachers())
        shell::ui::SetEditorCaption(Editor(), State(), page_.entity, {},
                                    core::TeacherCodeAndName(owners_), {});
    else
        shell::ui::SetEditorCaption(Editor(), State(), page_.entity, {}, owners_.value("OZNAKA"),
                                    owners_.value("IME"));
    const QVariant owner = owners_.value("ID");
    assignments_.openAssigned(assigned_, owner);
    assignments_.openAvailable(available_, owner);
    // The left source first: it empties the added and removed sets.
    mover_->setRowSourceLeft(&assigned_);
    mover_->setRowSourceRight(&available_);
    mover_->SetCaptions(ownerTitle());
}

// The moves of the current owner in one transaction. The owners themselves do not change,
// so the grid stays where it is.
core::Outcome AssignmentTab::saveRow(bool, bool) {
    if (!hasOwner()) return core::Outcome::unchanged();
    const QList<int> added =
        ids(mover_->AddedItemsCount(), [this](int i) { return mover_->AddedItems(i); });
    const QList<int> removed =
        ids(mover_->RemovedItemsCount(), [this](int i) { return mover_->RemovedItems(i); });
    if (added.isEmpty() && removed.isEmpty()) return core::Outcome::unchanged();
    assignments_.save(owners_.value("ID"), added, removed);
    return core::Outcome::saved();
}

// The lists as stored: the moves just saved are no longer pending.
void AssignmentTab::afterSave(bool, const core::Outcome&) {
    fill();
}

void AssignmentTab::editCanceled() {
    fill();
}

}  // namespace dd::basicdata
