#include "arrangements/ui/FPredmetnikiOddelki.h"

#include "arrangements/Programs.h"
#include "arrangements/UnitsInPrograms.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "shell/PageLayout.h"

namespace dd::arrangements {

using controls::VoMoverBox;

namespace {

const QString kGroupId = QStringLiteral("ID_SKUPINE_ODDELKOV");
const QString kGroupLabel = QStringLiteral("SKUPINA");
const QString kMoverTitle = QStringLiteral("Units in programs");

core::RecordTab::Settings unitsInProgramsSettings() {
    core::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Programs");
    s.gridFieldWidths = QStringLiteral("13");
    s.entityCaption = QStringLiteral("Program");
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::Undo,
              core::CommandId::Save};
    return s;
}

basicdata::BasicDataTab::BasicSettings unitsInProgramsBasics() {
    basicdata::BasicDataTab::BasicSettings b;
    b.rememberedId = &core::RememberedProgramId();
    return b;
}

int currentArrangement() {
    return core::current().arrangementId;
}

}  // namespace

OddVPredmTab::OddVPredmTab(core::RecordPage* page)
    : BasicDataTab(page, unitsInProgramsSettings(), unitsInProgramsBasics()),
      mover_(new VoMoverBox(Editor())) {
    setObjectName(QStringLiteral("OddVPredmFrame"));
    Grid()->setObjectName(QStringLiteral("OddVPredmPredmetnikiDG"));
    Editor()->setObjectName(QStringLiteral("OddVPredmCon"));
    Client()->setObjectName(QStringLiteral("OddVPredmBar"));
    mover_->setObjectName(QStringLiteral("OddVPredmMov"));
    mover_->setTag(QStringLiteral("FL"));
    mover_->setTabIndex(0);
    mover_->setIdField(kGroupId);
    mover_->setMoveAllAllowed(false);
    mover_->SetCaptions(kMoverTitle, QStringLiteral("In program"), QStringLiteral("Available"));
    connect(mover_, &VoMoverBox::ListChanged, this, &OddVPredmTab::onListChanged);
    connect(mover_, &VoMoverBox::OpClick, this, &OddVPredmTab::testRemoval);
}

// --- Showing ------------------------------------------------------------------------------

void OddVPredmTab::openRecords(db::Recordset& rs) {
    OpenPrograms(rs, currentArrangement());  // the same list as the programs page
}

// The programs depend on the current arrangement: read anew on every show.
void OddVPredmTab::refreshRecords() {
    openRecords(Records());
    Grid()->setDataSource(&Records());
}

void OddVPredmTab::layOutFields(core::ui::PageLayout& layout) {
    OpenProgramUnitGroups(inProgram_, currentArrangement(), QVariant());
    OpenProgramUnitGroups(available_, currentArrangement(), QVariant());
    core::ui::FieldArgs args;
    args.binding = kGroupLabel;
    args.dataSource = &inProgram_;
    args.listFieldRight = kGroupLabel;
    args.rowSourceRight = &available_;
    layout.LayoutField(nullptr, mover_, args);
}

void OddVPredmTab::loadFields(const db::Recordset& rs) {
    fillLists(rs.value("ID"), rs.value("OZNAKA"));
}

// No program: both lists empty, the title ends after its colon.
void OddVPredmTab::clearFields() {
    OpenProgramUnitGroups(inProgram_, currentArrangement(), QVariant());
    OpenProgramUnitGroups(available_, currentArrangement(), QVariant());
    mover_->setRowSourceLeft(&inProgram_);
    mover_->setRowSourceRight(&available_);
    mover_->SetCaptions(kMoverTitle + QStringLiteral(":  "));
}

// Filling the left list forgets the moves; the offer follows from what it holds.
void OddVPredmTab::fillLists(const QVariant& programId, const QVariant& label) {
    OpenProgramUnitGroups(inProgram_, currentArrangement(), programId);
    mover_->setRowSourceLeft(&inProgram_);
    fillAvailable();
    mover_->SetCaptions(kMoverTitle + QStringLiteral(":  ") + label.toString());
}

void OddVPredmTab::fillAvailable() {
    QVector<int> ids = mover_->GetList(0);
    if (!ids.isEmpty()) ids.removeFirst();  // the placeholder
    OpenAvailableUnitGroups(available_, ids);
    mover_->setRowSourceRight(&available_);
}

// After a move the offer is computed from the left list as it now stands; the records of
// the moves stay.
void OddVPredmTab::onListChanged() {
    try {
        fillAvailable();
    } catch (const std::exception& error) {
        core::ReportError(error);
    }
}

// --- Moving a group out -------------------------------------------------------------------

// The mover stands the left list's recordset on the group (a saved one only).
void OddVPredmTab::testRemoval(int index, bool& cancel) {
    if (index != 0 || !inProgram_.hasCurrentRow() || !Records().hasCurrentRow()) return;
    try {
        const QVariant programId = Records().value("ID");
        const QVariant groupId = inProgram_.value(kGroupId);
        if (ScheduledPairingLessons(currentArrangement(), programId, groupId) > 0) {
            core::ShowMessage(core::kMsgStatusWarning,
                              QStringLiteral("The unit cannot be deleted. It appears in a "
                                             "scheduled timetable."));
            cancel = true;
        } else if (PairingHasArrangementRows(currentArrangement(), programId, groupId)) {
            cancel = !core::ConfirmAction(
                QStringLiteral("Confirm removal of unit from program."),
                QStringLiteral(
                    "Subjects from this program will be deleted from arrangement and timetables!"),
                QVariant(), core::CommandId::Delete);
        }
    } catch (const std::exception& error) {
        core::ReportError(error);
        cancel = true;
    }
}

// --- Saving -------------------------------------------------------------------------------

// The pairings only; the program's own row is not written. The frame's transaction holds
// the inserts and deletes together, and a failure keeps the moves for another try.
void OddVPredmTab::storeRecord(db::Recordset& rs, bool) {
    QStringList added;
    QStringList removed;
    for (int i = 0; i < mover_->AddedItemsCount(); ++i) added << mover_->AddedItems(i);
    for (int i = 0; i < mover_->RemovedItemsCount(); ++i) removed << mover_->RemovedItems(i);
    if (added.isEmpty() && removed.isEmpty()) return;
    SaveProgramUnitGroups(core::ProjectConnection(), currentArrangement(), rs.value("ID"), added,
                          removed);
}

// Programs are not deleted on this page (no Delete key).
void OddVPredmTab::deleteRecord(db::Recordset&) {}

int OddVPredmTab::scheduledUses(const db::Recordset&) {
    return 0;
}

bool OddVPredmTab::hasDependants(const db::Recordset&) {
    return false;
}

QVariant OddVPredmTab::displayText(const db::Recordset& rs) const {
    return rs.value("OZNAKA");
}

// --- The window ---------------------------------------------------------------------------

FPredmetnikiOddelki::FPredmetnikiOddelki(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar), unitsInPrograms_(new OddVPredmTab(this)) {
    setObjectName(QStringLiteral("FPredmetnikiOddelki"));
    setTabPage(kUnitsInProgramsPage, unitsInPrograms_);
}

}  // namespace dd::arrangements
