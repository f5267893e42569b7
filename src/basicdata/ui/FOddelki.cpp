/*
 * Builds the unit editor and the window that holds it beside the tab assigning rooms to units. The
 * base editing tab works through the overrides: rows are loaded into two text boxes, and on a save
 * their text goes to StoreUnit. Deletion draws on the scheduled lesson count, the test for
 * arrangement rows and the display text, and DeleteUnit does the removal. Both tabs point at the
 * same remembered unit id, so they share one selection.
 */
#include "basicdata/ui/FOddelki.h"

#include "basicdata/Units.h"
#include "controls/ChainMember.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/TextHelpers.h"
#include "shell/PageLayout.h"

namespace dd::basicdata {

using controls::chainTextField;
using controls::VoText;

namespace {

shell::RecordTab::Settings unitSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Units");
    s.entityCaption = QStringLiteral("Unit");
    s.newCaption = QStringLiteral("New unit");
    s.nameColumn = QStringLiteral("IME");
    s.duplicateText = QStringLiteral("This label is already used.");
    return s;
}

shell::EditingTab::EditingSettings unitBasics() {
    shell::EditingTab::EditingSettings b;
    // This is the address of the shared id, not a copy: unitRoomsPage passes the same one, so a
    // unit remembered by one tab is the one the other sees.
    b.rememberedId = &core::RememberedUnitId();
    b.scheduledRefusal =
        QStringLiteral("The unit cannot be deleted. It appears in a scheduled timetable.");
    // The # marks the place of the unit's text; the refusal above has none and reads the same for
    // every unit.
    b.deleteQuestion = QStringLiteral("Confirm deletion of unit #.");
    b.dependantsLine =
        QStringLiteral("The unit will be deleted from all programs, arrangements and timetables.");
    return b;
}

}  // namespace

// The captions and boxes are created on Editor(), which the base constructor must have made by
// then. The tags F and L with indexes 0 and 1 mark the first and last box of the chain, so a box
// added between them would need its own tag and a shift of the last index.
UnitsTab::UnitsTab(shell::RecordPage* page)
    : shell::EditingTab(page, unitSettings(), unitBasics()),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(chainTextField(Editor(), "OddelkiOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "OddelkiImeE", "L", 1, VoText::kCaseNone)) {
    setObjectName(QStringLiteral("VnosOddelkiFrame"));
    Grid()->setObjectName(QStringLiteral("OddelkiDG"));
    Editor()->setObjectName(QStringLiteral("OddelkiCon"));
    Client()->setObjectName(QStringLiteral("OddelkiBar"));
    setLabelField(oznaka_);
    setNameField(ime_);
}

void UnitsTab::openRecords(db::Recordset& rs) {
    OpenUnits(rs, connection());
}

void UnitsTab::layOutFields(shell::ui::PageLayout& layout) {
    // Captions are paired with fields by position, so captions_ needs one entry for each field in
    // this list. The last item of each entry is the column, the same one that loadFields reads.
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
}

void UnitsTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
}

void UnitsTab::clearFields() {
    oznaka_->setText(QString());
    ime_->setText(QString());
}

void UnitsTab::storeRecord(db::Recordset& rs, bool adding) {
    // Label and name are passed by position and are both strings, so swapping them would still
    // compile.
    StoreUnit(rs, connection(), {oznaka_->Text(), ime_->Text()}, adding);
}

int UnitsTab::scheduledUses(const db::Recordset& rs) {
    // Lessons are looked up by ID, so a label being edited in the box does not affect the count.
    return ScheduledUnitLessons(connection(), rs.value("ID"));
}

bool UnitsTab::hasDependants(const db::Recordset& rs) {
    return UnitHasArrangementRows(connection(), rs.value("ID"));
}

// The question names the unit as the editor shows it.
QVariant UnitsTab::displayText(const db::Recordset&) const {
    return core::JoinCodeName(oznaka_->Text(), ime_->Text());
}

void UnitsTab::deleteRecord(db::Recordset& rs) {
    DeleteUnit(connection(), rs.value("ID"));
}

namespace {

// The values are matched to the members of Page by position. Most are strings, so a changed order
// would compile and put captions and object names in the wrong places.
AssignmentTab::Page unitRoomsPage() {
    return {AssignmentKind::UnitRooms,
            QStringLiteral("Units"),
            QStringLiteral("Unit"),
            QStringLiteral("Rooms of units"),
            QStringLiteral("Selected"),
            &core::RememberedUnitId(),
            QStringLiteral("VnosOddProFrame"),
            QStringLiteral("OddProOddelkiiDG"),
            QStringLiteral("OddProBar"),
            QStringLiteral("OddProCon"),
            QStringLiteral("OddProMov")};
}

}  // namespace

FOddelki::FOddelki(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      units_(new UnitsTab(this)),
      unitRooms_(new AssignmentTab(this, unitRoomsPage())) {
    setTabPage(core::page::kUnits, units_);
}

// unitRooms_ is not registered with setTabPage, so its page needs this branch; without it the
// request would go to the base class, which was only given units_.
void FOddelki::showPage(int pageId) {
    if (pageId == core::page::kUnitRooms)
        unitRooms_->ShowTab(pageId);
    else
        RecordPage::showPage(pageId);
}

}  // namespace dd::basicdata
