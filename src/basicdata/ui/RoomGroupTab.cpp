/*
 * Shows and edits one room group at a time: label and name in two text fields, members in a mover
 * box with two lists. Loading a row or starting a new group has groups_ work out both lists from
 * its room tree; bindLists then puts them into contains_ and available_ and hands these to the
 * mover. Moves stay in the mover until storeRecord reads the lists back as labels and passes them
 * to groups_ with the two texts. The tree is what all the steps share, so it has to be built
 * before lists are filled from it.
 */
#include "basicdata/ui/RoomGroupTab.h"

#include "controls/ChainMember.h"
#include "controls/MoverList.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::basicdata {

using controls::chainTextField;
using controls::VoText;

namespace {

const QString kTitle = QStringLiteral("Room group");
const QString kLeft = QStringLiteral("Contains");
const QString kRight = QStringLiteral("Available");

shell::RecordTab::Settings groupSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Room groups");
    s.entityCaption = QStringLiteral("Room group");
    s.newCaption = QStringLiteral("New room group");
    s.nameColumn = QStringLiteral("IME");
    s.duplicateText = QStringLiteral("This label is already used.");
    s.keys = {core::CommandId::Find,   core::CommandId::Edit, core::CommandId::NewAlt,
              core::CommandId::Delete, core::CommandId::Undo, core::CommandId::Save};
    return s;
}

shell::EditingTab::EditingSettings groupBasics() {
    shell::EditingTab::EditingSettings b;
    b.scheduledRefusal =
        QStringLiteral("The room group cannot be deleted. It appears in a scheduled timetable.");
    b.deleteQuestion = QStringLiteral("Confirm deletion of room group #.");
    return b;
}

}  // namespace

// The base class is constructed before the members, which is why Editor() can already serve as
// parent for the controls in the initialiser list.
RoomGroupTab::RoomGroupTab(shell::RecordPage* page, const Infrastructure& infra)
    : InfrastructureTab(page, groupSettings(), groupBasics(), infra),
      groups_(infra.connection()),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(chainTextField(Editor(), "SkuProOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "SkuProImeE", "M", 1, VoText::kCaseNone)),
      mover_(new controls::VoMoverBox(Editor())) {
    setObjectName(QStringLiteral("VnosSkuProFrame"));
    Grid()->setObjectName(QStringLiteral("SkuProDG"));
    Grid()->setLeadingChar(true);
    Editor()->setObjectName(QStringLiteral("SkuProCon"));
    Client()->setObjectName(QStringLiteral("SkuProBar"));
    oznaka_->setLeadingChar(QStringLiteral("$"));
    oznaka_->setAllowD(true);
    ime_->setAllowD(true);
    mover_->setObjectName(QStringLiteral("SkuProMov"));
    // The mover closes the chain of editor fields: the label has tag F and index 0, the name M and
    // 1, the mover L and 2. A field added between them needs tag M, and the mover a higher index.
    mover_->setTag(QStringLiteral("L"));
    mover_->setTabIndex(2);
    setLabelField(oznaka_);
    setNameField(ime_);
    // The handler ignores the cancel flag, so tidying the label never keeps the user in the field;
    // a label that is not acceptable is left for checkFields to refuse.
    connect(oznaka_, &VoText::Validating, this, [this](bool&) { normaliseLabel(); });
    // A new group dropped or cleared: the lists come from the tree as stored.
    using BarClient = controls::VoComndBarClient;
    connect(Client(), &BarClient::CancelAddNew, this, &RoomGroupTab::rebuildAndFill);
    connect(Client(), &BarClient::ClearAddNew, this, &RoomGroupTab::rebuildAndFill);
}

// --- Showing ------------------------------------------------------------------------------

void RoomGroupTab::openRecords(db::Recordset& rs) {
    groups_.OpenGroups(rs);
}

// Every showing starts from the memberships as stored (the Rooms tab may have changed them).
void RoomGroupTab::beforeShow(int pageId) {
    InfrastructureTab::beforeShow(pageId);
    groups_.BuildRoomTree();
}

void RoomGroupTab::layOutFields(shell::ui::PageLayout& layout) {
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
    // Both member sets are opened empty here, so the mover has open record sets to bind to before
    // a group has been loaded.
    RoomGroups::OpenMemberList(contains_, {});
    RoomGroups::OpenMemberList(available_, {});
    shell::ui::FieldArgs args;
    args.binding = QStringLiteral("OZNAKA");
    args.dataSource = &contains_;
    args.listFieldRight = QStringLiteral("OZNAKA");
    args.rowSourceRight = &available_;
    layout.LayoutField(nullptr, mover_, args);
    mover_->SetCaptions(kTitle, kLeft, kRight);
}

void RoomGroupTab::loadFields(const db::Recordset& rs) {
    const QString label = core::FieldValue(rs, "OZNAKA").toString();
    oznaka_->setText(label);
    ime_->setText(core::FieldValue(rs, "IME").toString());
    // The lists are worked out first, by group ID, because bindLists only picks up what
    // FillGroupLists left in groups_.
    groups_.FillGroupLists(rs.value("ID").toInt());
    bindLists(label, true);
}

// A new group is offered the top-level nodes; without a group both lists are empty.
void RoomGroupTab::clearFields() {
    oznaka_->setText({});
    ime_->setText({});
    const bool adding = Records().isOpen() && Records().editMode() == db::EditMode::Add;
    // A new group is not in the tree yet, so its lists are worked out for the ID it is to get.
    if (adding) groups_.FillGroupLists(groups_.NextGroupId());
    bindLists(QString(), adding);
}

// With filled false the lists are opened empty, whatever groups_ still holds from the group filled
// before. The label only goes into the mover's caption: "$A" gives "Room group $A".
void RoomGroupTab::bindLists(const QString& label, bool filled) {
    RoomGroups::OpenMemberList(contains_, filled ? groups_.ContainsList() : QList<RoomNode>{});
    RoomGroups::OpenMemberList(available_, filled ? groups_.AvailableList() : QList<RoomNode>{});
    // The left source first: it forgets the moves.
    mover_->setRowSourceLeft(&contains_);
    mover_->setRowSourceRight(&available_);
    mover_->SetCaptions(kTitle + QLatin1Char(' ') + label, kLeft, kRight);
    // The New key is checked again at each filling, since the tree may just have been rebuilt with
    // another number of nodes.
    GuardNewKey();
}

// The tree is rebuilt before Fill because the lists come from it. Both steps share one guarded
// call, so an exception in the rebuild leaves the old lists standing instead of filling them from
// a half-made tree.
void RoomGroupTab::rebuildAndFill() {
    shell::reported([&] {
        groups_.BuildRoomTree();
        Fill();
    });
}

void RoomGroupTab::GuardNewKey() {
    controls::VoComndBar* bar = Bar();
    // The bar serves the page's shown tab, so the key is left alone when another page is up, and
    // also before the first tree is built, when a node count would mean nothing. This method only
    // disables: with two nodes or more it leaves the key as the bar set it.
    if (!bar || Page()->ShownPageId() != core::page::kOptionRoomGroups || !groups_.TreeBuilt())
        return;
    if (groups_.Tree().size() <= 1) bar->ButtonActivate(false, {core::CommandId::NewAlt});
}

// --- Saving -------------------------------------------------------------------------------

void RoomGroupTab::normaliseLabel() {
    const QString label = RoomGroups::GroupLabel(oznaka_->Text());
    // Writing back only a changed text spares a label already in its normal form a needless
    // setText.
    if (label != oznaka_->Text()) oznaka_->setText(label);
}

bool RoomGroupTab::checkFields() {
    if (!InfrastructureTab::checkFields()) return false;
    // The label is normalised here too, so the stored text does not depend on the field having
    // been left before Save.
    normaliseLabel();
    return memberCheck();
}

bool RoomGroupTab::memberCheck() {
    // The field number of a refusal is ignored: whichever it names, the focus goes to the mover,
    // the one control this rule is about.
    return !shell::settle([this](bool) { return CheckRoomGroupMembers(mover_->ListCount(0)); },
                          core::CommandId::Save, [this](int) -> QWidget* { return mover_; })
                .refused();
}

// Side 0 is the left list and any other value the right one. An item's text can hold more than its
// label, so just the display part is taken; the order of the list is kept.
QStringList RoomGroupTab::listLabels(int side) const {
    const controls::MoverList* list = side == 0 ? mover_->ListLeft() : mover_->ListRight();
    QStringList labels;
    for (const QString& text : list->ItemTexts()) labels << controls::MoverList::DisplayPart(text);
    return labels;
}

void RoomGroupTab::storeRecord(db::Recordset& rs, bool) {
    // New and edited groups take the same path, so the adding flag is not needed. Members travel
    // as labels, the contained ones before the available ones; swapping the two calls would turn
    // the group inside out.
    groups_.StoreGroup(rs, oznaka_->Text(), ime_->Text(), listLabels(0), listLabels(1));
}

// --- Deleting -----------------------------------------------------------------------------

int RoomGroupTab::scheduledUses(const db::Recordset& rs) {
    return groups_.ScheduledGroupLessons(rs.value("ID"));
}

void RoomGroupTab::deleteRecord(db::Recordset& rs) {
    // The deletion goes through groups_ by ID and not through the record set, so that the group
    // logic handles whatever hangs on the group.
    groups_.DeleteGroup(rs.value("ID"));
}

}  // namespace dd::basicdata
