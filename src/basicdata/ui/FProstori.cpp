/*
 * Shows the project's rooms and room groups on two tabs of one window. In each tab openRecords
 * opens the rows, layOutFields places the controls, and loadFields or clearFields copies a row
 * into the editor or empties it. The room tab holds a second recordset of buildings that feeds its
 * combo, and storeRecord hands its check box on for saving. The group tab holds a second recordset
 * too, the member rooms, which is opened again for each group loaded.
 */
#include "basicdata/ui/FProstori.h"

#include "basicdata/ProjectInfrastructure.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoListBox.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::basicdata {

using core::CommandId;
using shell::ui::boundFieldArgs;

namespace {

// Hands over the address of the remembered room id itself, not a copy, so the tab works on the
// value that other users of RememberedRoomId() see. The room groups pass empty settings and so
// remember nothing.
shell::EditingTab::EditingSettings roomBasics() {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = &core::RememberedRoomId();
    return b;
}

}  // namespace

// --- Rooms --------------------------------------------------------------------------------

RoomsViewTab::RoomsViewTab(shell::RecordPage* page)
    : InfrastructureViewTab(
          page,
          viewSettings("Rooms", "Room", "New room",
                       {CommandId::Find, CommandId::Edit, CommandId::Undo, CommandId::Save}),
          roomBasics()),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor()),
                new controls::VoLabelNavadna(Editor())},
      oznaka_(textField(QStringLiteral("ProstoriOznakaE"), {}, 0)),
      ime_(textField(QStringLiteral("ProstoriImeE"), {}, 1)),
      stavba_(new controls::VoComboBox(Editor())),
      kabinet_(new controls::VoCheckBox(Editor())) {
    setObjectName(QStringLiteral("VnosProstoriFrame"));
    Grid()->setObjectName(QStringLiteral("ProstoriDG"));
    Editor()->setObjectName(QStringLiteral("ProstoriCon"));
    Client()->setObjectName(QStringLiteral("ProstoriBar"));
    // The building is shown only: outside the chain the combo stays locked.
    stavba_->setObjectName(QStringLiteral("ProstoriStavbaDC"));
    // Follows on from the tab indexes 0 and 1 given to the label and the name in the initializer
    // list; the check box closes the order with 3.
    stavba_->setTabIndex(2);
    stavba_->setLocked(true);
    kabinet_->setObjectName(QStringLiteral("ProstoriKabinetCB"));
    // F marks the first member of the chain and L the last. The check box carries both because it
    // is the whole chain here; the label and the name were created with an empty tag and stay
    // outside it.
    kabinet_->setTag(QStringLiteral("FL"));
    kabinet_->setTabIndex(3);
}

// Only the rooms go into the tab's own recordset. The buildings go into the member buildings_,
// whose address the combo and the layout keep using, so it has to stay the same object.
void RoomsViewTab::openRecords(db::Recordset& rs) {
    OpenProjectRooms(rs, connection());
    OpenProjectBuildings(buildings_, connection());
}

// The buildings first, so that the Building field finds the label of the refilled room.
void RoomsViewTab::refreshRecords() {
    core::RequeryAtKey(buildings_, QString());
    // The combo is given its source again after the requery, before the base class refills the
    // rooms and with them the text of the combo.
    stavba_->setRowSource(&buildings_);
    InfrastructureViewTab::refreshRecords();
}

void RoomsViewTab::layOutFields(shell::ui::PageLayout& layout) {
    // These two fields take the first two captions, which leaves captions_[2] for the building
    // below. A further bound field needs a larger array and a new index there.
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
    layout.LayoutField(captions_[2], stavba_, boundFieldArgs("Building", "OZNAKA", &buildings_));
    shell::ui::FieldArgs box;
    box.caption = QStringLiteral("Specialized");
    // The check box gets no caption label; its text travels in the field arguments instead.
    layout.LayoutField(nullptr, kabinet_, box);
}

void RoomsViewTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
    // The combo is set by text, so STAVBA has to hold the building's label as it stands in the
    // OZNAKA column of buildings_, not an id.
    stavba_->setText(core::FieldValue(rs, "STAVBA").toString());
    // Reduces the stored number to the two states of the box: 0 gives 0, while 1 or -1 gives 1. A
    // value that does not convert to a number counts as 0, not specialized.
    kabinet_->setValue(core::FieldValue(rs, "KABINET").toInt() != 0 ? 1 : 0);
}

void RoomsViewTab::clearFields() {
    oznaka_->setText({});
    ime_->setText({});
    stavba_->setText({});
    kabinet_->setValue(0);
}

// Passes on the check box alone, so the locked texts can never reach the database from here. The
// adding flag is ignored, since the bar of this tab has no key for a new room.
void RoomsViewTab::storeRecord(db::Recordset& rs, bool) {
    StoreSpecialized(rs, kabinet_->Value() != 0);
}

// Remembers the room; the check box, the one field that can change, takes the focus.
void RoomsViewTab::rowChanged() {
    InfrastructureViewTab::rowChanged();
    const controls::VoComndBar* bar = Bar();
    // While the bar is searching, the focus stays where it is, so that moving through the rows
    // does not pull the user out of the search. Without a bar the focus is not moved either.
    if (!bar || bar->State() != controls::VoComndBar::kFind) shell::ui::SafeSetFocus(kabinet_);
}

// --- Room groups --------------------------------------------------------------------------

RoomGroupViewTab::RoomGroupViewTab(shell::RecordPage* page)
    : InfrastructureViewTab(page, viewSettings("Room groups", "Room group", "New room group"), {}),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(textField(QStringLiteral("SkuProOznakaE"), QStringLiteral("F"), 0)),
      ime_(textField(QStringLiteral("SkuProImeE"), QStringLiteral("M"), 1)),
      members_(new controls::VoListBox(Editor())) {
    setObjectName(QStringLiteral("VnosSkuProFrame"));
    Grid()->setObjectName(QStringLiteral("SkuProDG"));
    Grid()->setLeadingChar(true);  // the search supplies the "$" of group labels
    Editor()->setObjectName(QStringLiteral("SkuProCon"));
    Client()->setObjectName(QStringLiteral("SkuProBar"));
    members_->setObjectName(QStringLiteral("SkuProBox"));
    // Closes the chain that the label opens with F and the name continues with M.
    members_->setTag(QStringLiteral("L"));
    members_->setTabIndex(2);
    members_->setListField(QStringLiteral("OZNAKA"));
}

void RoomGroupViewTab::openRecords(db::Recordset& rs) {
    OpenProjectRoomGroups(rs, connection());
}

void RoomGroupViewTab::layOutFields(shell::ui::PageLayout& layout) {
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
    shell::ui::FieldArgs list;
    list.caption = QStringLiteral("Rooms");
    layout.LayoutField(nullptr, members_, list);
}

void RoomGroupViewTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
    core::ScopedBusy busy;
    // The members depend on the group's ID, so they are read again for every group loaded. The
    // busy state lasts to the end of the method and so covers both the query and the filling of
    // the list.
    OpenRoomGroupMembers(memberRecords_, connection(), rs.value("ID"));
    members_->setRowSource(&memberRecords_);
}

// No group: the member list is empty.
void RoomGroupViewTab::clearFields() {
    oznaka_->setText({});
    ime_->setText({});
    core::CloseRecordset(memberRecords_);
    // The source is set again after the recordset is closed, so that the list drops the rooms of
    // the group shown before.
    members_->setRowSource(&memberRecords_);
}

// --- The window ---------------------------------------------------------------------------

FProstori::FProstori(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      rooms_(new RoomsViewTab(this)),
      roomGroups_(new RoomGroupViewTab(this)) {
    setObjectName(core::window::kFProstori);
    // Ties each page id to its tab. The tabs already exist at this point, since the initializer
    // list creates them with this window as their page.
    setTabPage(core::page::kRooms, rooms_);
    setTabPage(core::page::kRoomGroups, roomGroups_);
}

}  // namespace dd::basicdata
