/*
 * Shows the rooms in a record tab and passes their reading and writing to ExampleRoomsLogic. The
 * tab opens its recordsets, binds its fields to them, fills the fields from a row and gathers them
 * into RoomValues when storing. The building and the groups live in other tables, so they are
 * translated by hand: a building by its label, the groups by reloading both lists of the mover
 * box. The page itself just creates the tab and sets it for the rooms page.
 */
#include "shell/ExampleRoomsPage.h"

#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/PageLayout.h"

namespace dd::test {

using namespace dd::controls;

namespace {

// The lists separated by semicolons match by position: OZNAKA gets the caption Label and the width
// 6, IME gets Name and 16. A new column needs an entry in all three.
shell::RecordTab::Settings roomSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = "Rooms";
    s.gridFields = "OZNAKA;IME";
    s.gridFieldCaptions = "Label;Name";
    s.gridFieldWidths = "6;16";
    // The grid narrows itself to its columns: a generous width is enough.
    s.gridWidth = 6000;
    s.entityCaption = "Room";
    s.newCaption = "New room";
    s.nameColumn = "IME";
    s.duplicateText = "This label is already used.";
    s.findPrompt = "Label";
    return s;
}

}  // namespace

ExampleRoomsTab::ExampleRoomsTab(shell::RecordPage* page)
    : RecordTab(page, roomSettings()),
      labelCaption_(new VoLabelNavadna(Editor())),
      nameCaption_(new VoLabelNavadna(Editor())),
      buildingCaption_(new VoLabelNavadna(Editor())),
      label_(new VoText(Editor())),
      name_(new VoText(Editor())),
      building_(new VoComboBox(Editor())),
      groups_(new VoMoverBox(Editor())) {
    label_->setTag(QStringLiteral("F"));
    label_->setTabIndex(0);
    // What is typed becomes upper case, so labels that differ in case alone do not arise here.
    label_->setForceCase(VoText::kUpper);
    name_->setTag(QStringLiteral("M"));
    name_->setTabIndex(1);
    building_->setTag(QStringLiteral("M"));
    building_->setTabIndex(2);
    building_->setIdField(QStringLiteral("ID"));
    groups_->setTag(QStringLiteral("L"));
    groups_->setTabIndex(3);
    // The mover box reports its items by this column, which is why Store receives group ids and
    // not labels.
    groups_->setIdField(QStringLiteral("ID"));
    groups_->SetCaptions(QStringLiteral("Room groups"), QStringLiteral("Member of"),
                         QStringLiteral("Other groups"));
}

void ExampleRoomsTab::openRecords(db::Recordset& rs) {
    logic_.OpenRooms(rs);
    logic_.OpenBuildings(buildings_);
    logic_.OpenAllGroups(groupsAll_);
    // The null id opens the recordset with its columns but no rows, so the mover box has something
    // to bind to before a room is shown.
    logic_.OpenGroupsOf(groupsIn_, {});
}

void ExampleRoomsTab::layOutFields(shell::ui::PageLayout& layout) {
    layout.LayoutField(labelCaption_, label_,
                       {.caption = "Label", .binding = "OZNAKA", .dataSource = &Records()});
    // A long column would reach past the frame: the width in characters keeps it inside.
    layout.LayoutField(
        nameCaption_, name_,
        {.caption = "Name", .binding = "IME", .dataSource = &Records(), .width = 24});
    // Bound to the list of buildings, not to the room: the room holds ID_STAVBE, which loadFields
    // and Store translate to and from the label shown here.
    layout.LayoutField(buildingCaption_, building_,
                       {.caption = "Building", .binding = "OZNAKA", .dataSource = &buildings_});
    layout.AddLayoutSpace(90);
    layout.LayoutField(nullptr, groups_,
                       {.binding = "OZNAKA",
                        .dataSource = &groupsIn_,
                        .listFieldRight = "OZNAKA",
                        .rowSourceRight = &groupsAll_});
}

// --- Showing ------------------------------------------------------------------------------

void ExampleRoomsTab::clearFields() {
    label_->setText({});
    name_->setText({});
    building_->setText({});
    // A null room id empties the list of memberships, which leaves all groups on offer for a new
    // room.
    showGroups({});
}

void ExampleRoomsTab::loadFields(const db::Recordset& rs) {
    label_->setText(core::FieldValue(rs, "OZNAKA").toString());
    name_->setText(core::FieldValue(rs, "IME").toString());
    // The combo is set by label. A room without a building gets an empty text.
    building_->setText(logic_.BuildingLabel(rs.value("ID_STAVBE")));
    showGroups(rs.value("ID"));
}

void ExampleRoomsTab::showGroups(const QVariant& roomId) {
    // The same recordset is opened again for the new room, so the mover box must be given it anew
    // below.
    logic_.OpenGroupsOf(groupsIn_, roomId);
    // The left list first: the right one leaves out what the room already belongs to.
    groups_->setRowSourceLeft(&groupsIn_);
    groups_->setRowSourceRight(&groupsAll_);
}

// --- Storing ------------------------------------------------------------------------------

bool ExampleRoomsTab::checkFields() {
    // A label of spaces alone counts as missing, in line with storeRecord, which stores the
    // trimmed text.
    if (!label_->Text().trimmed().isEmpty()) return true;
    core::ShowMessage(core::kMsgStatusWarning, "The label is missing.");
    return false;
}

void ExampleRoomsTab::storeRecord(db::Recordset& rs, bool) {
    // Writing the record moves the grid, whose row change reloads the mover box: its
    // changes are taken first.
    RoomValues values{label_->Text().trimmed(), name_->Text(), building_->Text(), {}, {}};
    for (int i = 0; i < groups_->AddedItemsCount(); ++i)
        values.joinedGroups << groups_->AddedItems(i);
    for (int i = 0; i < groups_->RemovedItemsCount(); ++i)
        values.leftGroups << groups_->RemovedItems(i);
    // The logic reads the values copied above, so a reload of the fields during the update cannot
    // change what is stored.
    logic_.Store(rs, values);
}

QWidget* ExampleRoomsTab::labelField() const {
    return label_;
}

// --- Deleting -----------------------------------------------------------------------------

shell::RecordTab::DeleteQuestion ExampleRoomsTab::deleteQuestion(const db::Recordset& rs) {
    // The third value is the label of the room, meant for the # in the question.
    return {"Delete the room #?", QString(), rs.value("OZNAKA")};
}

void ExampleRoomsTab::deleteRecord(db::Recordset& rs) {
    logic_.Delete(rs);
}

// --- The page -----------------------------------------------------------------------------

ExampleRoomsPage::ExampleRoomsPage(VoComndBar* bar, QWidget* parent)
    : RecordPage(parent, bar), tab_(new ExampleRoomsTab(this)) {
    setTabPage(core::page::kRooms, tab_);
}

}  // namespace dd::test
