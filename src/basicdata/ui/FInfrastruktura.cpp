/*
 * Builds the infrastructure window and its School, Buildings and Rooms tabs around one
 * Infrastructure object, which the window owns and the tabs hold by reference. The tabs look after
 * fields and recordsets, while opening, storing, deleting and the rules behind the checks are
 * calls on Infrastructure. Checks pass through shell::settle, and its outcome decides whether a
 * field may be left or a deletion may go on. Rooms also keeps a recordset of buildings, which both
 * fills its Building field and turns the chosen label back into an id.
 */
#include "basicdata/ui/FInfrastruktura.h"

#include "basicdata/ui/RoomGroupTab.h"
#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::basicdata {

using controls::chainTextField;
using controls::VoComndBar;
using controls::VoText;
using shell::ui::boundFieldArgs;

namespace {

const char* const kDuplicateLabel = "This label is already used.";

// Both tabs keep their names in IME and share the duplicate text, so only the three captions vary.
// They are read as Latin-1, so a caption with characters outside it would come out garbled.
shell::RecordTab::Settings tabSettings(const char* grid, const char* entity, const char* fresh) {
    shell::RecordTab::Settings s;
    s.gridCaption = QString::fromLatin1(grid);
    s.entityCaption = QString::fromLatin1(entity);
    s.newCaption = QString::fromLatin1(fresh);
    s.nameColumn = QStringLiteral("IME");
    s.duplicateText = QString::fromLatin1(kDuplicateLabel);
    return s;
}

// Buildings gives a dependants line and overrides hasDependants to go with it; Rooms passes an
// empty line and has no such override.
shell::EditingTab::EditingSettings tabBasics(const char* question, const char* dependants) {
    shell::EditingTab::EditingSettings b;
    b.deleteQuestion = QString::fromLatin1(question);
    b.dependantsLine = QString::fromLatin1(dependants);
    return b;
}

}  // namespace

// --- School -------------------------------------------------------------------------------

namespace {

// Edit, Import (F7), Undo and Save.
shell::FormTab::Settings schoolSettings() {
    shell::FormTab::Settings s;
    s.keys = {core::CommandId::Edit, core::CommandId::Import, core::CommandId::Undo,
              core::CommandId::Save};
    return s;
}

}  // namespace

SchoolTab::SchoolTab(shell::RecordPage* page, const Infrastructure& infra)
    : FormTab(page, schoolSettings()),
      infra_(infra),
      solaL_(new controls::VoLabelNavadna(Editor())),
      solaE_(new VoText(Editor())) {
    setObjectName(QStringLiteral("SolaFrame"));
    Editor()->setObjectName(QStringLiteral("SolaCon"));
    solaL_->setObjectName(QStringLiteral("SolaL"));
    solaE_->setObjectName(QStringLiteral("SolaE"));
    // The only field carries both letters that the first and last fields of the Buildings and
    // Rooms chains carry singly.
    solaE_->setTag(QStringLiteral("FL"));
    solaE_->setTabIndex(0);
    Client()->setObjectName(QStringLiteral("SolaBar"));
    // Leaving the field empty warns; the field keeps the focus itself.
    connect(solaE_, &VoText::Validating, this, [this](bool& cancel) {
        // The flag is overwritten either way, so an accepted name also clears it.
        cancel =
            shell::settle([this](bool) { return Infrastructure::CheckSchoolName(solaE_->Text()); },
                          core::CommandId::Save)
                .refused();
    });
}

void SchoolTab::buttonClick(int type, bool& cancel) {
    // Other buttons pass through with cancel untouched.
    if (type == core::kBtnImport) shell::guarded(cancel, [this] { ImportInfrastructure(); });
}

// Without its row (a file renewed from the template) the name can still be edited: the bar
// refuses Edit on an empty recordset, and the save adds the row.
db::Recordset* SchoolTab::barRecords() {
    return settings_.hasCurrentRow() ? &settings_ : nullptr;
}

void SchoolTab::build() {
    // The row is opened before the layout, which binds the name field to this recordset.
    infra_.OpenSchoolRow(settings_);
    shell::ui::PageLayout layout(Page(), this);
    layout.LayoutControl(Editor(), 0, 0);
    shell::ui::SetEditorCaption(Editor(), VoComndBar::kBrowse, QStringLiteral("School"), {}, {},
                                {});
    layout.BeginFieldLayout(50, 2100, 1550);
    shell::ui::FieldArgs args = boundFieldArgs("School name", "VREDNOST", &settings_);
    args.width = 60;  // the column is a long note: the field stays inside the frame
    layout.LayoutField(solaL_, solaE_, args);
    controls::InitControlChain(Editor());
}

void SchoolTab::fill() {
    solaE_->setText(core::FieldValue(settings_, "VREDNOST").toString());
    // The project's copy is taken from the field just filled, so the two hold the same text.
    core::Project().optionSchoolName = solaE_->Text();
}

QWidget* SchoolTab::fieldOf(int field) const {
    // Any number other than that of the school name has no widget here and gives null.
    return field == kSchoolNameField ? solaE_ : nullptr;
}

core::Outcome SchoolTab::save(bool) {
    return infra_.SaveSchoolName(settings_, solaE_->Text());
}

// A row added to a file without one is read back, so Undo and the next save see it.
void SchoolTab::afterSave(const core::Outcome&) {
    if (settings_.recordCount() == 0) infra_.OpenSchoolRow(settings_);
}

void SchoolTab::ImportInfrastructure() {
    const QString path = shell::ui::FileDialog(
        shell::ui::kFileOpen, QStringLiteral("Select file that contain infrastructure"),
        core::Settings().folders[core::kProjectFolder], QString(), shell::ui::kProjectFileFilter);
    // An empty path means that no file was chosen, so nothing is replaced.
    if (path.isEmpty()) return;
    const core::Outcome imported = shell::settle(
        [&](bool confirmed) { return infra_.Import(path, confirmed); }, core::CommandId::ConfirmF7);
    // Any outcome other than a stored one leaves the shown name and the loaded marks of the tabs
    // as they were.
    if (!imported.stored()) return;
    // The import has replaced the stored rows, so the school row is opened again before fill()
    // shows it; otherwise the field would keep the name from before the import.
    infra_.OpenSchoolRow(settings_);
    fill();
    // Buildings and Rooms may still hold recordsets read before the import, so the loaded marks
    // are dropped.
    core::ClearTabLoaded();
    core::ShowMessage(core::kMsgStatus, QStringLiteral("Infrastructure has been imported."));
    // This replaces the value that fill() took from the field with the one stored in the option
    // database.
    core::Project().optionSchoolName =
        core::ReadIniAttribute(QString::fromLatin1(kSchoolNameAttribute), &infra_.connection());
}

// --- Common to buildings and rooms --------------------------------------------------------

InfrastructureTab::InfrastructureTab(shell::RecordPage* page, Settings settings,
                                     EditingSettings basic, const Infrastructure& infra)
    : shell::EditingTab(page, std::move(settings), std::move(basic)), infra_(infra) {}

db::Connection* InfrastructureTab::ownConnection() const {
    return &infra_.connection();
}

QVariant InfrastructureTab::displayText(const db::Recordset& rs) const {
    return core::JoinCodeName(rs.value("OZNAKA"), rs.value("IME"));
}

// --- Buildings ----------------------------------------------------------------------------

BuildingsTab::BuildingsTab(shell::RecordPage* page, const Infrastructure& infra)
    : InfrastructureTab(page, tabSettings("Buildings", "Building", "New building"),
                        tabBasics("Confirm deletion of building #.",
                                  "The rooms in the building will be deleted to."),
                        infra),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(chainTextField(Editor(), "StavbeOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "StavbeImeE", "L", 1, VoText::kCaseNone)) {
    setObjectName(QStringLiteral("VnosStavbFrame"));
    Grid()->setObjectName(QStringLiteral("StavbeDG"));
    Editor()->setObjectName(QStringLiteral("StavbeCon"));
    Client()->setObjectName(QStringLiteral("StavbeBar"));
    // The editing tab knows the two fields only through these calls; its filter that copies the
    // label into an empty name works on them.
    setLabelField(oznaka_);
    setNameField(ime_);
}

void BuildingsTab::openRecords(db::Recordset& rs) {
    infra_.OpenBuildings(rs);
}

void BuildingsTab::layOutFields(shell::ui::PageLayout& layout) {
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
}

void BuildingsTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
}

void BuildingsTab::clearFields() {
    oznaka_->setText({});
    ime_->setText({});
}

void BuildingsTab::storeRecord(db::Recordset& rs, bool) {
    // The adding flag is not used: new and edited buildings are stored by the same call.
    infra_.StoreBuilding(rs, oznaka_->Text(), ime_->Text());
}

bool BuildingsTab::hasDependants(const db::Recordset& rs) {
    // One room is enough for the building to count as having dependants.
    return infra_.RoomsInBuilding(rs.value("ID")) > 0;
}

// The last building is refused in a warning box; the status line stays empty.
std::optional<QString> BuildingsTab::deleteRefusal(const db::Recordset& rs) {
    // The count covers the whole list, not the current row, because the rule concerns how many
    // buildings there are.
    const int count = rs.recordCount();
    if (!shell::settle([count](bool) { return Infrastructure::CheckBuildingDeletion(count); },
                       core::CommandId::Delete, {}, shell::RefusalShown::WarningBox)
             .refused())
        return std::nullopt;
    // An empty string still refuses the deletion; only nullopt lets it go on. The text is empty
    // because the warning box has already given the reason.
    return QString();
}

void BuildingsTab::deleteRecord(db::Recordset& rs) {
    // Only the id is taken from the recordset; the deletion itself runs through infra_.
    infra_.DeleteBuilding(rs.value("ID"));
}

// --- Rooms --------------------------------------------------------------------------------

RoomsTab::RoomsTab(shell::RecordPage* page, const Infrastructure& infra)
    : InfrastructureTab(page, tabSettings("Rooms", "Room", "New room"),
                        tabBasics("Confirm deletion of room #.", ""), infra),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor()),
                new controls::VoLabelNavadna(Editor())},
      oznaka_(chainTextField(Editor(), "ProstoriOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "ProstoriImeE", "M", 1, VoText::kCaseNone)),
      stavba_(new controls::VoComboBox(Editor())),
      kabinet_(new controls::VoCheckBox(Editor())) {
    setObjectName(QStringLiteral("VnosProstoriFrame"));
    Grid()->setObjectName(QStringLiteral("ProstoriDG"));
    Editor()->setObjectName(QStringLiteral("ProstoriCon"));
    Client()->setObjectName(QStringLiteral("ProstoriBar"));
    stavba_->setObjectName(QStringLiteral("ProstoriStavbaDC"));
    stavba_->setTag(QStringLiteral("M"));
    stavba_->setTabIndex(2);
    stavba_->setIdField(QStringLiteral("ID"));
    kabinet_->setObjectName(QStringLiteral("ProstoriKabinetCB"));
    kabinet_->setTag(QStringLiteral("L"));
    kabinet_->setTabIndex(3);
    kabinet_->setCaption(QStringLiteral("Specialized"));
    setLabelField(oznaka_);
    setNameField(ime_);
    // Leaving the field runs the check without a focus target, as the field keeps the focus when
    // cancel is set. Unlike the school name's handler, this one only sets the flag and never
    // clears it.
    connect(stavba_, &controls::VoComboBox::Validating, this, [this](bool& cancel) {
        if (!buildingCheck(false)) cancel = true;
    });
}

void RoomsTab::openRecords(db::Recordset& rs) {
    infra_.OpenRooms(rs);
    // The buildings are opened along with the rooms because layOutFields binds the Building field
    // to them.
    infra_.OpenBuildings(buildings_);
}

// Every later showing offers the buildings as they are now and starts on the first room.
void RoomsTab::refreshRecords() {
    // The buildings are read and handed to the combo box before the rooms, so the list is current
    // by the time a room is shown. An empty room list has no first row to move to, hence the test
    // before moveFirst().
    core::RequeryAtKey(buildings_, QString());
    stavba_->setRowSource(&buildings_);
    core::RequeryAtKey(Records(), QString(), Grid());
    if (core::HasRecords(Records())) Records().moveFirst();
}

void RoomsTab::layOutFields(shell::ui::PageLayout& layout) {
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
    // The first two captions belong to the text fields and the third to the building. The check
    // box has its own caption, so it is laid out without a label.
    layout.LayoutField(captions_[2], stavba_, boundFieldArgs("Building", "OZNAKA", &buildings_));
    layout.LayoutField(nullptr, kabinet_, {});
}

void RoomsTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
    // STAVBA has to be the building's label, not its id: chosenBuildingId compares this text with
    // OZNAKA.
    stavba_->setText(core::FieldValue(rs, "STAVBA").toString());
    // Any nonzero value shows as ticked, so 5 becomes 1; a value that does not convert to a number
    // becomes 0.
    kabinet_->setValue(core::FieldValue(rs, "KABINET").toInt() != 0 ? 1 : 0);
}

// The values of a new room: ticked, and the one building when there is only one.
void RoomsTab::clearFields() {
    oznaka_->setText({});
    ime_->setText({});
    // With exactly one building, the recordset is moved to it so that value() reads its label.
    // With none or several the field starts empty, and buildingCheck then sees no chosen building
    // until one is picked. The isOpen() test comes first so that a recordset not yet opened is not
    // counted.
    const bool single = buildings_.isOpen() && buildings_.recordCount() == 1;
    if (single) buildings_.moveFirst();
    stavba_->setText(single ? buildings_.value("OZNAKA").toString() : QString());
    kabinet_->setValue(1);
}

bool RoomsTab::checkFields() {
    // The common checks come first and the building is looked at only when they pass, so a refused
    // label is not followed by a second refusal for the building.
    return shell::EditingTab::checkFields() && buildingCheck(true);
}

bool RoomsTab::buildingCheck(bool focus) {
    // The building is the only field this check concerns, so the field number is ignored.
    const auto field = [this](int) -> QWidget* { return stavba_; };
    // The lookup is done once, before settle, so the rule works on a plain yes or no. On saving,
    // focus is true and a refusal can lead to the Building field; on leaving the field it is false
    // and no target is passed.
    const bool chosen = chosenBuildingId().isValid();
    return !shell::settle([chosen](bool) { return Infrastructure::CheckRoomBuilding(chosen); },
                          core::CommandId::Save,
                          focus ? std::function<QWidget*(int)>(field) : nullptr)
                .refused();
}

// The building whose label the field shows; invalid for an empty or unknown text.
QVariant RoomsTab::chosenBuildingId() const {
    const QString text = stavba_->Text();
    if (text.isEmpty() || !core::HasRecords(buildings_)) return {};
    // Rows count from 1, and the first exact match wins. With the labels A, B and C, the text "B"
    // fails on row 1 and returns the ID of row 2, while "b" matches none and gives an invalid
    // value, which buildingCheck treats as no building chosen.
    for (int row = 1; row <= buildings_.recordCount(); ++row)
        if (buildings_.valueAt(row, buildings_.fieldIndex("OZNAKA")).toString() == text)
            return buildings_.valueAt(row, buildings_.fieldIndex("ID"));
    return {};
}

void RoomsTab::storeRecord(db::Recordset& rs, bool adding) {
    // The building's id is looked up again from the text at this point, so the room is stored with
    // the building the field shows now.
    infra_.StoreRoom(
        rs, {oznaka_->Text(), ime_->Text(), chosenBuildingId(), kabinet_->Value() != 0}, adding);
}

void RoomsTab::deleteRecord(db::Recordset& rs) {
    infra_.DeleteRoom(rs.value("ID"));
}

// --- The window ---------------------------------------------------------------------------

FInfrastruktura::FInfrastruktura(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      infra_(core::OptionConnection()),
      school_(new SchoolTab(this, infra_)),
      buildings_(new BuildingsTab(this, infra_)),
      rooms_(new RoomsTab(this, infra_)),
      roomGroups_(new RoomGroupTab(this, infra_)) {
    // infra_ is declared ahead of the tabs in the class and is therefore constructed before them.
    // Moving it below them would hand the tabs a reference to an object that does not exist yet.
    setObjectName(core::window::kFInfrastruktura);
    // School is not registered here because showPage sends its page to the tab directly.
    setTabPage(core::page::kOptionBuildings, buildings_);
    setTabPage(core::page::kOptionRooms, rooms_);
    setTabPage(core::page::kOptionRoomGroups, roomGroups_);
}

FInfrastruktura::~FInfrastruktura() = default;

void FInfrastruktura::PrikaziForm(int pageId) {
    RecordPage::PrikaziForm(pageId);
    // Showing ends with the bar refreshing its keys, which enables New again.
    if (pageId == core::page::kOptionRoomGroups) roomGroups_->GuardNewKey();
}

// A new page needs either a setTabPage call in the constructor or a branch of its own here, as
// School has.
void FInfrastruktura::showPage(int pageId) {
    if (pageId == core::page::kSchool)
        school_->ShowTab(pageId);
    else
        RecordPage::showPage(pageId);
}

}  // namespace dd::basicdata
