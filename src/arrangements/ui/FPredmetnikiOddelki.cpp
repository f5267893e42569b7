#include "arrangements/ui/FPredmetnikiOddelki.h"

#include "arrangements/Programs.h"
#include "arrangements/UnitsInPrograms.h"
#include "basicdata/Units.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/TextHelpers.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"

namespace dd::arrangements {

using controls::VoMoverBox;

namespace {

const QString kGroupId = QStringLiteral("ID_SKUPINE_ODDELKOV");
const QString kGroupLabel = QStringLiteral("SKUPINA");
const QString kMoverTitle = QStringLiteral("Units in programs");
const QString kProgramId = QStringLiteral("ID_Programa");
const QString kProgramLabel = QStringLiteral("OZNAKA_PROGRAMA");
const QString kUnitMoverTitle = QStringLiteral("Programs in units");
const QString kColon = QStringLiteral(":  ");

// Pairings are edited, never the grid's rows: no New, no Delete.
const std::vector<core::CommandId> kPairingKeys = {core::CommandId::Find, core::CommandId::Edit,
                                                   core::CommandId::Undo, core::CommandId::Save};

shell::RecordTab::Settings unitsInProgramsSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Programs");
    s.gridFieldWidths = QStringLiteral("13");
    s.entityCaption = QStringLiteral("Program");
    s.keys = kPairingKeys;
    return s;
}

shell::RecordTab::Settings programsInUnitsSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Units");
    s.entityCaption = QStringLiteral("Unit");
    s.nameColumn = QStringLiteral("IME");
    s.keys = kPairingKeys;
    return s;
}

shell::EditingTab::EditingSettings unitsInProgramsBasics() {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = &core::RememberedProgramId();
    return b;
}

shell::EditingTab::EditingSettings programsInUnitsBasics() {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = &core::RememberedUnitId();
    return b;
}

int currentArrangement() {
    return core::current().arrangementId;
}

// A pairing about to leave (its program Null: every program of the group).
void testPairingRemoval(db::Connection& conn, const QVariant& programId, const QVariant& groupId,
                        PairingRemoval removal, bool& cancel) {
    if (!shell::reported([&] {
            cancel = shell::settle(
                         [&](bool confirmed) {
                             return CheckPairingRemoval(conn, currentArrangement(), programId,
                                                        groupId, removal, confirmed);
                         },
                         core::CommandId::Delete)
                         .keepsEditing();
        }))
        cancel = true;
}

void collectMoves(const VoMoverBox& mover, QStringList& added, QStringList& removed) {
    for (int i = 0; i < mover.AddedItemsCount(); ++i) added << mover.AddedItems(i);
    for (int i = 0; i < mover.RemovedItemsCount(); ++i) removed << mover.RemovedItems(i);
}

}  // namespace

UnitsInProgramsTab::UnitsInProgramsTab(shell::RecordPage* page)
    : shell::EditingTab(page, unitsInProgramsSettings(), unitsInProgramsBasics()),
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
    connect(mover_, &VoMoverBox::ListChanged, this, &UnitsInProgramsTab::onListChanged);
    connect(mover_, &VoMoverBox::OpClick, this, &UnitsInProgramsTab::testRemoval);
}

// --- Showing ------------------------------------------------------------------------------

void UnitsInProgramsTab::openRecords(db::Recordset& rs) {
    OpenPrograms(rs, connection(),
                 currentArrangement());  // the same list as the programs page
}

// The programs depend on the current arrangement: read anew on every show.
void UnitsInProgramsTab::refreshRecords() {
    openRecords(Records());
    Grid()->setDataSource(&Records());
}

void UnitsInProgramsTab::layOutFields(shell::ui::PageLayout& layout) {
    OpenProgramUnitGroups(inProgram_, connection(), currentArrangement(), QVariant());
    OpenProgramUnitGroups(available_, connection(), currentArrangement(), QVariant());
    shell::ui::FieldArgs args;
    args.binding = kGroupLabel;
    args.dataSource = &inProgram_;
    args.listFieldRight = kGroupLabel;
    args.rowSourceRight = &available_;
    layout.LayoutField(nullptr, mover_, args);
}

void UnitsInProgramsTab::loadFields(const db::Recordset& rs) {
    fillLists(rs.value("ID"), rs.value("OZNAKA"));
}

// No program: both lists empty, the title ends after its colon.
void UnitsInProgramsTab::clearFields() {
    OpenProgramUnitGroups(inProgram_, connection(), currentArrangement(), QVariant());
    OpenProgramUnitGroups(available_, connection(), currentArrangement(), QVariant());
    mover_->setRowSourceLeft(&inProgram_);
    mover_->setRowSourceRight(&available_);
    mover_->SetCaptions(kMoverTitle + kColon);
}

// Filling the left list forgets the moves; the offer follows from what it holds.
void UnitsInProgramsTab::fillLists(const QVariant& programId, const QVariant& label) {
    OpenProgramUnitGroups(inProgram_, connection(), currentArrangement(), programId);
    mover_->setRowSourceLeft(&inProgram_);
    fillAvailable();
    mover_->SetCaptions(kMoverTitle + kColon + label.toString());
}

void UnitsInProgramsTab::fillAvailable() {
    QVector<int> ids = mover_->GetList(0);
    if (!ids.isEmpty()) ids.removeFirst();  // the placeholder
    OpenAvailableUnitGroups(available_, connection(), ids);
    mover_->setRowSourceRight(&available_);
}

// After a move the offer is computed from the left list as it now stands; the records of
// the moves stay.
void UnitsInProgramsTab::onListChanged() {
    shell::reported([&] { fillAvailable(); });
}

// --- Moving a group out -------------------------------------------------------------------

// The mover stands the left list's recordset on the group (a saved one only).
void UnitsInProgramsTab::testRemoval(int index, bool& cancel) {
    if (index != 0 || !inProgram_.hasCurrentRow() || !Records().hasCurrentRow()) return;
    testPairingRemoval(connection(), Records().value("ID"), inProgram_.value(kGroupId),
                       PairingRemoval::Unit, cancel);
}

// --- Saving -------------------------------------------------------------------------------

// The pairings only; the program's own row is not written. The frame's transaction holds
// the inserts and deletes together, and a failure keeps the moves for another try.
void UnitsInProgramsTab::storeRecord(db::Recordset& rs, bool) {
    QStringList added;
    QStringList removed;
    collectMoves(*mover_, added, removed);
    if (added.isEmpty() && removed.isEmpty()) return;
    SaveProgramUnitGroups(connection(), currentArrangement(), rs.value("ID"), added, removed);
}

// --- Page 30: the programs of a unit ------------------------------------------------------

ProgramsInUnitsTab::ProgramsInUnitsTab(shell::RecordPage* page)
    : shell::EditingTab(page, programsInUnitsSettings(), programsInUnitsBasics()),
      mover_(new VoMoverBox(Editor())) {
    setObjectName(QStringLiteral("PredmVOddFrame"));
    Grid()->setObjectName(QStringLiteral("PredmVOddOddelkiDG"));
    Editor()->setObjectName(QStringLiteral("PredmVOddCon"));
    Client()->setObjectName(QStringLiteral("PredmVOddBar"));
    mover_->setObjectName(QStringLiteral("PredmVOddMov"));
    mover_->setTag(QStringLiteral("FL"));
    mover_->setTabIndex(0);
    mover_->setIdField(kProgramId);
    mover_->SetCaptions(kUnitMoverTitle, QStringLiteral("In unit"), QStringLiteral("Available"));
    connect(mover_, &VoMoverBox::OpClick, this, &ProgramsInUnitsTab::testRemoval);
}

void ProgramsInUnitsTab::openRecords(db::Recordset& rs) {
    basicdata::OpenUnits(rs, connection());  // every unit, by label
}

void ProgramsInUnitsTab::layOutFields(shell::ui::PageLayout& layout) {
    OpenUnitPrograms(inUnit_, connection(), currentArrangement(), QVariant());
    OpenUnitPrograms(available_, connection(), currentArrangement(), QVariant());
    shell::ui::FieldArgs args;
    args.binding = kProgramLabel;
    args.dataSource = &inUnit_;
    args.listFieldRight = kProgramLabel;
    args.rowSourceRight = &available_;
    layout.LayoutField(nullptr, mover_, args);
}

// Filling the left list forgets the moves. The offer is read once per fill: a move on this
// page does not change it.
void ProgramsInUnitsTab::loadFields(const db::Recordset& rs) {
    const QVariant unitId = rs.value("ID");
    OpenUnitPrograms(inUnit_, connection(), currentArrangement(), unitId);
    mover_->setRowSourceLeft(&inUnit_);
    OpenAvailablePrograms(available_, connection(), currentArrangement(), unitId);
    mover_->setRowSourceRight(&available_);
    mover_->SetCaptions(kUnitMoverTitle + kColon +
                        core::JoinCodeName(rs.value("OZNAKA"), rs.value("IME")));
}

// No unit: both lists empty (a unit's programs without a unit are none).
void ProgramsInUnitsTab::clearFields() {
    OpenUnitPrograms(inUnit_, connection(), currentArrangement(), QVariant());
    OpenUnitPrograms(available_, connection(), currentArrangement(), QVariant());
    mover_->setRowSourceLeft(&inUnit_);
    mover_->setRowSourceRight(&available_);
}

// Index 0 stands the left list's recordset on a saved program; index 1 takes them all.
void ProgramsInUnitsTab::testRemoval(int index, bool& cancel) {
    if ((index != 0 && index != 1) || !Records().hasCurrentRow()) return;
    if (index == 0 && !inUnit_.hasCurrentRow()) return;
    testPairingRemoval(connection(), index == 0 ? inUnit_.value(kProgramId) : QVariant(),
                       Records().value("ID"), PairingRemoval::Program, cancel);
}

// The unit's own group joins or leaves the programs; the unit's row is not written.
void ProgramsInUnitsTab::storeRecord(db::Recordset& rs, bool) {
    QStringList added;
    QStringList removed;
    collectMoves(*mover_, added, removed);
    if (added.isEmpty() && removed.isEmpty()) return;
    SaveUnitPrograms(connection(), currentArrangement(), rs.value("ID"), added, removed);
}

// --- The window ---------------------------------------------------------------------------

FPredmetnikiOddelki::FPredmetnikiOddelki(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      unitsInPrograms_(new UnitsInProgramsTab(this)),
      programsInUnits_(new ProgramsInUnitsTab(this)) {
    setObjectName(core::window::kFPredmetnikiOddelki);
    setTabPage(core::page::kUnitsInPrograms, unitsInPrograms_);
    setTabPage(core::page::kProgramsInUnits, programsInUnits_);
}

}  // namespace dd::arrangements
