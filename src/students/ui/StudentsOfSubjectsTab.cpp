/*
 * Edits which students attend a subject row: the row chosen in the owner grid fills a mover, with
 * the students stored for it on the left and the students offered on the right. ShowSubjectRow
 * loads the row's unit and group choices, then FillSubjectLists reads the filters through offer()
 * and queries the lists, so the two run in that order. A filter change rereads the right list
 * alone, while a new row, a cancelled edit and a failed save reread both. Saving hands over the
 * left list as a whole, not the single moves. The recordsets are members because the grid, the
 * combos and the mover are given their addresses.
 */
#include "students/ui/StudentsOfSubjectsTab.h"

#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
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
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ui/StudentMoverPages.h"

namespace dd::students::ui {

using core::CommandId;

namespace {

constexpr int kChoicesWidth = 2700;  // the mover's extra width that frameIzbira1 takes
constexpr const char* kTitle = "Students of subjects";

// The command list has no adding or deleting: what can be changed here is the students of a
// subject row that already exists.
shell::MasterDetailTab::Settings subjectSettings() {
    shell::MasterDetailTab::Settings s;
    s.keys = {CommandId::Find, CommandId::Edit, CommandId::Undo, CommandId::Save};
    s.rowsGrid = false;
    return s;
}

// Empty, with its choices, and locked while there are fewer than two.
void offerChoices(controls::VoComboBox* combo, db::Recordset& choices) {
    // The old text goes before the new rows arrive, since offer() reads it: a unit picked for the
    // previous subject row would otherwise go on narrowing the offer of this one.
    combo->setText({});
    // A count of 0 or 1 locks the combo, 2 or more leaves it open.
    combo->setLocked(choices.recordCount() < 2);
    combo->setRowSource(&choices);
}

}  // namespace

// Members are initialised in the order the header declares them, and the controls from sex_ on
// take frameIzbira1_ as an argument, so frameIzbira1_ must stay declared ahead of them.
StudentsOfSubjectsTab::StudentsOfSubjectsTab(shell::RecordPage* page)
    : MasterDetailTab(page, subjectSettings()),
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
    OwnerGrid()->setObjectName(QStringLiteral("PredmetiDG"));
    OwnerGrid()->setDataFieldAlign(QStringLiteral("L;L;C"));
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
    // The start values, "All" here and "Unassigned only" below, are set before the signals are
    // connected, so nothing they raise can start a refill while the recordsets are still unopened.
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

    // The lambda copies the pointer; a reference to the loop variable would dangle once the loop
    // has ended.
    for (controls::VoOption* option : sex_)
        connect(option, &controls::VoOption::Click, this, [this, option] { onSexOption(option); });
    connect(unassignedOnly_, &controls::VoCheckBox::Click, this,
            &StudentsOfSubjectsTab::onUnassignedOnly);
    connect(field_, &controls::VoComboBox::Change, this, &StudentsOfSubjectsTab::refillOffer);
    connect(group_, &controls::VoComboBox::Change, this, &StudentsOfSubjectsTab::refillOffer);
    // Unlike the field and group lists, the unit list asks for the focus again after the offer has
    // been refilled.
    connect(unit_, &controls::VoComboBox::Change, this, [this] {
        refillOffer();
        shell::ui::SafeSetFocus(unit_);
    });
}

// --- Building -----------------------------------------------------------------------------

void StudentsOfSubjectsTab::build() {
    tolerant(
        [this] { OpenSubjectRows(connection(), subjectRows_, core::current().arrangementId); });
    // The fields are read once, on the first display.
    tolerant([this] {
        OpenFieldChoices(connection(), fieldChoices_);
        offerChoices(field_, fieldChoices_);
    });
    // Comes after the rows have been opened, because layOut hands &subjectRows_ to the grid.
    layOut();
}

// The order matters: the mover has to be placed before placeChoices, which positions frameIzbira1
// by it, and the control chain is set up when the controls of the editor have their places.
void StudentsOfSubjectsTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    OwnerGrid()->setDataFieldLenChrs(QStringLiteral("7;7;1"));
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Subjects"), &subjectRows_,
                      QStringLiteral("OznakaSkuPre;OznakaPre;OznakaTurnusa"),
                      QStringLiteral("Groups;Subjects;Tu"), 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(90, std::nullopt, 0);
    layOutMover(layout, mover_, Editor(), 420, QString::fromLatin1(kTitle),
                QStringLiteral("attend subject"));
    placeChoices();
    controls::InitControlChain(Editor());
}

// frameIzbira1 stands in the mover's extra width, level with its lists.
void StudentsOfSubjectsTab::placeChoices() {
    const int inner = placeChoiceFrame(mover_, frameIzbira1_, Editor(), kChoicesWidth, 120);
    // Positions in twips, running down the frame: the options stand at 120, 480 and 840, the
    // labels at 1320, 2040 and 2760 with each combo 300 below its label, and the check box at
    // 3600. Another option or combo row moves whatever follows it by 360 or 720.
    int top = 120;
    for (controls::VoOption* option : sex_) {
        placeTwips(option, 120, top, inner, 300);
        top += 360;
    }
    top += 120;
    const std::pair<controls::VoLabelNavadna*, controls::VoComboBox*> rows[] = {
        {fieldL_, field_}, {groupL_, group_}, {unitL_, unit_}};
    for (const auto& [label, combo] : rows) {
        placeTwips(label, 120, top, inner, 285);
        placeTwips(combo, 120, top + 300, inner, 315);
        top += 720;
    }
    placeTwips(unassignedOnly_, 120, top + 120, inner, 300);
}

// --- Showing ------------------------------------------------------------------------------

// Every display reads the subject rows of the current arrangement again; the grid stands on
// its first row.
void StudentsOfSubjectsTab::afterShow(int) {
    tolerant(
        [this] { OpenSubjectRows(connection(), subjectRows_, core::current().arrangementId); });
    OwnerGrid()->setDataSource(&subjectRows_);
    // An empty arrangement has no first row to move to, so the position is touched just when there
    // are records.
    if (core::HasRecords(subjectRows_)) subjectRows_.moveFirst();
}

// A failed read is reported here, since this runs as a reaction to the grid and not as part of a
// command.
void StudentsOfSubjectsTab::ownerChanged() {
    shell::reported([this] { ShowCurrentRow(); });
}

void StudentsOfSubjectsTab::editCanceled() {
    ShowCurrentRow();
}

// False before the first successful open and on an empty set. Methods that need the row's key ask
// this first.
bool StudentsOfSubjectsTab::hasRow() const {
    return subjectRows_.isOpen() && subjectRows_.hasCurrentRow();
}

// Needs hasRow() to be true, because the key is read straight from the current record.
SubjectRowKey StudentsOfSubjectsTab::currentRow() const {
    return SubjectRowOf(subjectRows_);
}

// The row with its lists; without one both lists are empty, and the captions and the unit
// and group lists stay.
void StudentsOfSubjectsTab::ShowCurrentRow() {
    // FillSubjectLists creates its own ScopedBusy inside this one, so the busy state has to nest.
    core::ScopedBusy busy;
    if (!hasRow()) {
        shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Unit"), QString(), {}, {});
        clearLists();
        return;
    }
    // Goes first because it empties the unit and group filters and loads their choices for this
    // row. In the other order the offer would still be narrowed by what was chosen for the row
    // before. Sex, field and "Unassigned only" are not reset and carry over from row to row.
    ShowSubjectRow();
    FillSubjectLists(true);
}

void StudentsOfSubjectsTab::clearLists() {
    mover_->setRowSourceLeft(nullptr);
    mover_->setRowSourceRight(nullptr);
}

void StudentsOfSubjectsTab::ShowSubjectRow() {
    // The method is public, so it checks the row itself even though ShowCurrentRow has just done
    // so.
    if (!hasRow()) return;
    const db::Recordset& rs = subjectRows_;
    const bool unit = core::NzNumber(rs.value("JeOddelek")) != 0;
    shell::ui::SetEditorCaption(Editor(), controls::stateOf(Bar()),
                                unit ? QStringLiteral("Unit") : QStringLiteral("Unit group"),
                                QString(), rs.value("OznakaSkuOdd"), {});
    // For turn 1 the title reads "Students of subjects: ", the joined group and subject, then "
    // Turn 1". The teacher follows in brackets, and the brackets are left out when there is no
    // teacher.
    QString title = QString::fromLatin1(kTitle) + QStringLiteral(": ") +
                    core::JoinCodeName(rs.value("OznakaSkuPre"), rs.value("OznakaPre")) +
                    QStringLiteral("    Turn ") + core::FieldValue(rs, "OznakaTurnusa").toString();
    const QString teacher = core::FieldValue(rs, "Ucitelj").toString();
    if (!teacher.isEmpty()) title += QStringLiteral("    (") + teacher + QLatin1Char(')');
    mover_->SetCaptions(title, QStringLiteral("attend subject"), QStringLiteral("Available"));
    // Both lists below depend on this key: the units come from the row's unit group, the other
    // subject rows from the arrangement with this row passed along.
    const SubjectRowKey row = currentRow();
    OpenGroupUnits(connection(), groupUnits_, row.unitGroupId);
    offerChoices(unit_, groupUnits_);
    OpenOtherMembers(connection(), otherMembers_, core::current().arrangementId, row);
    offerChoices(group_, otherMembers_);
}

SubjectOffer StudentsOfSubjectsTab::offer() const {
    // The first option is not asked: when neither "Only male" nor "Only female" is on, the filter
    // is All.
    SubjectOffer o;
    o.sex = sex_[1]->Value()   ? SexFilter::Male
            : sex_[2]->Value() ? SexFilter::Female
                               : SexFilter::All;
    o.field = field_->Text();
    o.unit = unit_->Text();
    o.unassignedOnly = unassignedOnly_->Value() != 0;
    // The text only tells whether a group is chosen; which one it is comes from the current record
    // of otherMembers_, the recordset behind the combo. An emptied text therefore switches the
    // filter off even if the recordset still stands on a row, and o.attending keeps its default.
    if (!group_->Text().isEmpty() && otherMembers_.isOpen() && otherMembers_.hasCurrentRow())
        o.attending = SubjectRowOf(otherMembers_);
    return o;
}

void StudentsOfSubjectsTab::FillSubjectLists(bool refillLeft) {
    core::ScopedBusy busy;
    if (!hasRow()) {
        clearLists();
        return;
    }
    const int arrangement = core::current().arrangementId;
    const SubjectRowKey row = currentRow();
    // Filter changes pass false: the left list may hold moves that are not saved yet, and reading
    // it again would replace them with what is stored.
    if (refillLeft) {
        OpenSubjectStudents(connection(), subjectStudents_, arrangement, row);
        mover_->setRowSourceLeft(&subjectStudents_);
    }
    OpenSubjectOffer(connection(), available_, arrangement, row, offer());
    mover_->setRowSourceRight(&available_);
}

// --- The filters --------------------------------------------------------------------------

void StudentsOfSubjectsTab::refillOffer() {
    shell::reported([&] { FillSubjectLists(false); });
}

void StudentsOfSubjectsTab::onSexOption(controls::VoOption* chosen) {
    // The three options go to chooseOption as one set, and the offer is read again only if it
    // returns true.
    if (chooseOption(chosen, {sex_[0], sex_[1], sex_[2]})) refillOffer();
}

void StudentsOfSubjectsTab::onUnassignedOnly() {
    // The value has already changed when the click arrives, so 0 means the box was just cleared.
    // Only that direction asks. A refusal ticks the box again and returns without a refill,
    // because the offer on screen still fits the restored filter.
    if (unassignedOnly_->Value() == 0 && !confirmShowingPlaced()) {
        unassignedOnly_->setValue(1);
        return;
    }
    refillOffer();
}

// --- Saving -------------------------------------------------------------------------------

// The left list as it stands, in one transaction.
core::Outcome StudentsOfSubjectsTab::saveRow(bool, bool) {
    if (!hasRow()) return core::Outcome::unchanged();
    // The IDs are the complete left list, so it must have been filled for this same row. The
    // result below is saved() without a further check, which means a failure can leave this method
    // only as an exception.
    SaveSubjectStudents(connection(), core::current().arrangementId, currentRow(),
                        leftListIds(mover_));
    return core::Outcome::saved();
}

// Nothing of the moves remains pending: the lists show again what is stored.
void StudentsOfSubjectsTab::saveFailed(bool) {
    FillSubjectLists(true);
}

}  // namespace dd::students::ui
