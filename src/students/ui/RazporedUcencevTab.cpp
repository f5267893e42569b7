/*
 * Assigns students to the subject rows of the current arrangement. The grid picks a row; the
 * mover's left list holds the students who attend it, and the right list holds those on offer,
 * narrowed by the choices in frameIzbira1. A new row passes through loadFields(), which resets the
 * unit and group choices in ShowSubjectRow() before FillSubjectLists() reads both lists. A changed
 * choice goes through refillOffer() and reads only the right list, so the left one keeps its moves
 * until save() writes it. Methods that use currentRow() first have to make sure with hasRow() that
 * there is one.
 */
#include "students/ui/RazporedUcencevTab.h"

#include "controls/ChainMember.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"
#include "students/ui/StudentMoverPages.h"

namespace dd::students::ui {

using core::CommandId;

namespace {

constexpr int kChoicesWidth = 2700;  // the mover's extra width that frameIzbira1 takes
constexpr const char* kTitle = "Students of subjects";

// Fields, captions and widths pair by position: OznakaSkuPre is headed Groups with width 7,
// OznakaTurnusa is headed Tu with width 1. The alignment list set in the constructor follows the
// same three columns.
shell::RecordTab::Settings subjectSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Subjects");
    s.gridFields = QStringLiteral("OznakaSkuPre;OznakaPre;OznakaTurnusa");
    s.gridFieldCaptions = QStringLiteral("Groups;Subjects;Tu");
    s.gridFieldWidths = QStringLiteral("7;7;1");
    s.entityCaption = QStringLiteral("Unit");
    s.labelColumn = QStringLiteral("OznakaSkuOdd");
    s.keys = {CommandId::Find, CommandId::Edit, CommandId::Undo, CommandId::Save};
    return s;
}

// Empty, with its choices, and locked while there are fewer than two.
void offerChoices(controls::VoComboBox* combo, db::Recordset& choices) {
    // The emptied text matters to offer(), which reads it as the choice: a label left from the
    // previous row would go on narrowing the list. With one choice the box is locked, with two it
    // opens.
    combo->setText({});
    combo->setLocked(choices.recordCount() < 2);
    combo->setRowSource(&choices);
}

}  // namespace

// The choice controls take frameIzbira1_ as their parent. Members are initialised in the order of
// their declaration, so the class has to declare the frame before them. In sex_ the index carries
// the meaning: 0 is all, 1 male, 2 female, and offer() relies on it.
RazporedUcencevTab::RazporedUcencevTab(shell::RecordPage* page)
    : RecordTab(page, subjectSettings()),
      mover_(controls::chainMember<controls::VoMoverBox>(Editor(), "RazporedUcencevMov", "FL", 0)),
      frameIzbira1_(controls::namedControl<controls::VoFrame>(Editor(), "frameIzbira1")),
      sex_{controls::namedControl<controls::VoOption>(frameIzbira1_, "FantjeInDekletaOB"),
           controls::namedControl<controls::VoOption>(frameIzbira1_, "SamoFanjeOB"),
           controls::namedControl<controls::VoOption>(frameIzbira1_, "SamoDekletaOB")},
      fieldL_(controls::namedControl<controls::VoLabelNavadna>(frameIzbira1_, "UsmeritevL")),
      groupL_(controls::namedControl<controls::VoLabelNavadna>(frameIzbira1_, "SkupinaL")),
      unitL_(controls::namedControl<controls::VoLabelNavadna>(frameIzbira1_, "OddelekL")),
      field_(controls::namedControl<controls::VoComboBox>(frameIzbira1_, "UsmeritevCB")),
      group_(controls::namedControl<controls::VoComboBox>(frameIzbira1_, "SkupinaCB")),
      unit_(controls::namedControl<controls::VoComboBox>(frameIzbira1_, "OddelekCB")),
      unassignedOnly_(controls::namedControl<controls::VoCheckBox>(frameIzbira1_,
                                                                   "PrikaziNerazporejenePredCB")) {
    setObjectName(QStringLiteral("RazporedUcenciFrame"));
    Grid()->setObjectName(QStringLiteral("PredmetiDG"));
    Grid()->setDataFieldAlign(QStringLiteral("L;L;C"));
    Editor()->setObjectName(QStringLiteral("RazporedUcencevCon"));
    Client()->setObjectName(QStringLiteral("RazporedUcencevBar"));
    mover_->setDodatenOkvirWidth(kChoicesWidth);
    mover_->setIdField(QStringLiteral("ID"));
    mover_->setSkupaj(QStringLiteral("Num. stud."));
    mover_->setSmallFont(true);

    frameIzbira1_->setFrameType(controls::VoFrame::kNoFrame);
    frameIzbira1_->setFrameColor(core::kColourControlBack);
    initChoiceControls({sex_[0], sex_[1], sex_[2], fieldL_, groupL_, unitL_, unassignedOnly_});
    sex_[0]->setCaption(QStringLiteral("All"));
    sex_[1]->setCaption(QStringLiteral("Only male"));
    sex_[2]->setCaption(QStringLiteral("Only female"));
    // This and the tick of "Unassigned only" are set before the signals are connected, so neither
    // can start a refill while the recordsets are still closed.
    sex_[0]->setValue(true);
    fieldL_->setCaption(QStringLiteral("Field:"));
    groupL_->setCaption(QStringLiteral("Group:"));
    unitL_->setCaption(QStringLiteral("Unit:"));
    unassignedOnly_->setCaption(QStringLiteral("Unassigned only"));
    unassignedOnly_->setValue(1);
    field_->setListFields(QStringLiteral("USMERITEV"));
    group_->setListFields(QStringLiteral("Skupina:15"));
    group_->setIdField(QStringLiteral("ID_PreVSku"));
    unit_->setListFields(QStringLiteral("OZNAKA"));
    for (controls::VoComboBox* combo : {field_, group_, unit_}) combo->setShowDataChanged(false);

    // The option is captured by value, so each connection passes on its own option and not the
    // last one of the loop.
    for (controls::VoOption* option : sex_)
        connect(option, &controls::VoOption::Click, this, [this, option] { onSexOption(option); });
    connect(unassignedOnly_, &controls::VoCheckBox::Click, this,
            &RazporedUcencevTab::onUnassignedOnly);
    connect(field_, &controls::VoComboBox::Change, this, &RazporedUcencevTab::refillOffer);
    connect(group_, &controls::VoComboBox::Change, this, &RazporedUcencevTab::refillOffer);
    // Unlike the other two boxes, this one takes the focus back after the refill.
    connect(unit_, &controls::VoComboBox::Change, this, [this] {
        refillOffer();
        shell::ui::SafeSetFocus(unit_);
    });
}

// --- Building -----------------------------------------------------------------------------

void RazporedUcencevTab::openRecords(db::Recordset& rs) {
    OpenSubjectRows(connection(), rs, core::current().arrangementId);
    // The fields are read once, on the first display.
    OpenFieldChoices(connection(), fieldChoices_);
    // The fields do not depend on the subject row, so they are offered here and not in
    // ShowSubjectRow(). A chosen field therefore survives a move to another row, while the unit
    // and the group are emptied.
    offerChoices(field_, fieldChoices_);
}

// Every display reads the subject rows of the current arrangement again.
void RazporedUcencevTab::refreshRecords() {
    OpenSubjectRows(connection(), Records(), core::current().arrangementId);
    RecordTab::refreshRecords();
}

// Lays out the grid, the editor and the fields itself instead of calling RecordTab::layOut(). The
// editor is placed before its fields, since the mover is laid out inside it.
void RazporedUcencevTab::layOut(shell::ui::PageLayout& layout) {
    layout.LayoutGrid(Grid(), settings().gridCaption, &Records(), settings().gridFields,
                      settings().gridFieldCaptions, 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(90, std::nullopt, 0);
    layOutFields(layout);
}

void RazporedUcencevTab::layOutFields(shell::ui::PageLayout& layout) {
    // The mover comes first: placeChoices() positions the frame by it.
    layOutMover(layout, mover_, Editor(), 420, QString::fromLatin1(kTitle),
                QStringLiteral("attend subject"));
    placeChoices();
}

// frameIzbira1 stands in the mover's extra width, level with its lists.
void RazporedUcencevTab::placeChoices() {
    const int inner = placeChoiceFrame(mover_, frameIzbira1_, Editor(), kChoicesWidth, 120);
    // Each option is 300 high and the step is 360, so they stand at 120, 480 and 840, and top
    // leaves the loop at 1200.
    int top = 120;
    for (controls::VoOption* option : sex_) {
        placeTwips(option, 120, top, inner, 300);
        top += 360;
    }
    // The extra 120 sets the boxes apart from the options: the first label starts at 1320.
    top += 120;
    const std::pair<controls::VoLabelNavadna*, controls::VoComboBox*> rows[] = {
        {fieldL_, field_}, {groupL_, group_}, {unitL_, unit_}};
    // A label and its box take 720 together. The field's label stands at 1320 and its box at 1620,
    // the group's at 2040 and 2340, the unit's at 2760 and 3060. The loop ends at 3480, which puts
    // the check box below at 3600.
    for (const auto& [label, combo] : rows) {
        placeTwips(label, 120, top, inner, 285);
        placeTwips(combo, 120, top + 300, inner, 315);
        top += 720;
    }
    placeTwips(unassignedOnly_, 120, top + 120, inner, 300);
}

// --- Showing ------------------------------------------------------------------------------

// The grid stays on its first row.
void RazporedUcencevTab::afterShow(int) {
    Records().moveFirst();
}

// The cast is needed because Records() is called on a non-const tab; the recordset is only asked
// about its state.
bool RazporedUcencevTab::hasRow() const {
    const db::Recordset& rs = const_cast<RazporedUcencevTab*>(this)->Records();
    return rs.isOpen() && rs.hasCurrentRow();
}

// Reads the key from the current row without testing for one. ShowSubjectRow(), FillSubjectLists()
// and save() each check hasRow() beforehand.
SubjectRowKey RazporedUcencevTab::currentRow() const {
    return SubjectRowOf(const_cast<RazporedUcencevTab*>(this)->Records());
}

// The order matters: ShowSubjectRow() empties the unit and group choices, and FillSubjectLists()
// then reads them through offer(). Reversed, the new row's students would be narrowed by the
// choices made for the previous row.
void RazporedUcencevTab::loadFields(const db::Recordset&) {
    core::ScopedBusy busy;
    ShowSubjectRow();
    FillSubjectLists(true);
}

// No subject rows: both lists empty; the captions and the unit and group lists stay.
void RazporedUcencevTab::clearFields() {
    mover_->setRowSourceLeft(nullptr);
    mover_->setRowSourceRight(nullptr);
}

void RazporedUcencevTab::ShowSubjectRow() {
    if (!hasRow()) return;
    const db::Recordset& rs = Records();
    // A JeOddelek of 1 captions the editor "Unit", 0 captions it "Unit group".
    const bool unit = core::NzNumber(rs.value("JeOddelek")) != 0;
    shell::ui::SetEditorCaption(Editor(), controls::stateOf(Bar()),
                               unit ? QStringLiteral("Unit") : QStringLiteral("Unit group"),
                               QString(), rs.value("OznakaSkuOdd"), {});
    // With turn A the title ends in "    Turn A"; a teacher's name follows in brackets, and
    // without one the brackets are left out too.
    QString title = QString::fromLatin1(kTitle) + QStringLiteral(": ") +
                    core::JoinCodeName(rs.value("OznakaSkuPre"), rs.value("OznakaPre")) +
                    QStringLiteral("    Turn ") + core::FieldValue(rs, "OznakaTurnusa").toString();
    const QString teacher = core::FieldValue(rs, "Ucitelj").toString();
    if (!teacher.isEmpty()) title += QStringLiteral("    (") + teacher + QLatin1Char(')');
    mover_->SetCaptions(title, QStringLiteral("attend subject"), QStringLiteral("Available"));
    // Both lists belong to this subject row, so they are read again for each row. For a group of a
    // single unit the unit box ends up empty and locked, and the offer is not narrowed by it.
    const SubjectRowKey row = currentRow();
    OpenGroupUnits(connection(), groupUnits_, row.unitGroupId);
    offerChoices(unit_, groupUnits_);
    OpenOtherMembers(connection(), otherMembers_, core::current().arrangementId, row);
    offerChoices(group_, otherMembers_);
}

// Collects the choices as they stand at the moment of the query. Field and unit are passed as the
// text shown, which is empty when nothing is chosen.
SubjectOffer RazporedUcencevTab::offer() const {
    SubjectOffer o;
    o.sex = sex_[1]->Value()   ? SexFilter::Male
            : sex_[2]->Value() ? SexFilter::Female
                               : SexFilter::All;
    o.field = field_->Text();
    o.unit = unit_->Text();
    o.unassignedOnly = unassignedOnly_->Value() != 0;
    // The group is taken from the current row of otherMembers_, not from its label. The text is
    // tested first because a freshly opened recordset can have a current row although nobody has
    // chosen a group; attending then stays unset.
    if (!group_->Text().isEmpty() && otherMembers_.isOpen() && otherMembers_.hasCurrentRow())
        o.attending = SubjectRowOf(otherMembers_);
    return o;
}

// With refillLeft the left list is read from the database and moves not yet saved are lost, which
// suits a new row or a failed save. Without it the left list is not touched, so changing a filter
// in the middle of an edit keeps the students already moved.
void RazporedUcencevTab::FillSubjectLists(bool refillLeft) {
    core::ScopedBusy busy;
    // Without a subject row there is no key to query by, so both lists are emptied, whatever
    // refillLeft says.
    if (!hasRow()) {
        clearFields();
        return;
    }
    const int arrangement = core::current().arrangementId;
    const SubjectRowKey row = currentRow();
    if (refillLeft) {
        OpenSubjectStudents(connection(), subjectStudents_, arrangement, row);
        mover_->setRowSourceLeft(&subjectStudents_);
    }
    OpenSubjectOffer(connection(), available_, arrangement, row, offer());
    mover_->setRowSourceRight(&available_);
}

// --- The filters --------------------------------------------------------------------------

void RazporedUcencevTab::refillOffer() {
    // This runs straight from the signals of the choice controls, so a failed query is reported
    // here and does not travel on into the signal's sender.
    shell::reported([&] { FillSubjectLists(false); });
}

// The three options go to chooseOption() as one group, and the students on offer are read again
// only when it returns true.
void RazporedUcencevTab::onSexOption(controls::VoOption* chosen) {
    if (chooseOption(chosen, {sex_[0], sex_[1], sex_[2]})) refillOffer();
}

// Only removing the tick asks first. If the user declines, the tick is put back and the method
// ends without a query, because the list on screen still matches it. Setting the tick refills at
// once.
void RazporedUcencevTab::onUnassignedOnly() {
    if (unassignedOnly_->Value() == 0 && !confirmShowingPlaced()) {
        unassignedOnly_->setValue(1);
        return;
    }
    refillOffer();
}

// --- Saving -------------------------------------------------------------------------------

// The left list as it stands, in one transaction. A failure is reported and the lists show
// again what is stored.
bool RazporedUcencevTab::save(bool) {
    // With no subject row there is nothing to store, and that counts as a finished save.
    if (!hasRow()) return true;
    if (!shell::reported([&] {
            // The whole left list is handed over, not the single moves, so filters that changed
            // the right list in the meantime have no effect on what is written.
            SaveSubjectStudents(connection(), core::current().arrangementId, currentRow(),
                                leftListIds(mover_));
        }))
        FillSubjectLists(true);
    // The result is true after a failure as well: by then the lists have been read again, and no
    // moves are left to try a second time.
    return true;
}

}  // namespace dd::students::ui
