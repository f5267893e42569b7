/*
 * Supplies the record tab with the queries, fields and checks for elective sets. A save goes
 * through checkFields, which may ask about a change of turn and notes the answer in
 * removeFromGroups_, and then storeRecord, which acts on that note. The turn is shown as a label
 * but stored as an id, so it is translated on loading and again on saving. On showing, the
 * remembered set is put aside before the grid is bound and looked up afterwards, because
 * rowChanged overwrites it on the way.
 */
#include "students/ui/ElectiveSetsTab.h"

#include "controls/ChainMember.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/TextHelpers.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ElectiveSets.h"

namespace dd::students::ui {

using controls::chainTextField;
using controls::VoText;

namespace {

constexpr int kLabelWidth = 1800;
// Index of the turn's label in captions_, used both to lay it out and to show or hide it.
constexpr int kTurnCaption = 2;

shell::RecordTab::Settings setsSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Elective sets");
    s.gridFields = QStringLiteral("IME");
    s.gridFieldWidths = QStringLiteral("6");
    s.entityCaption = QStringLiteral("Selection set");
    s.newCaption = QStringLiteral("New selection set");
    s.labelColumn = QStringLiteral("IME");
    s.findPrompt = QStringLiteral("Selection set");
    s.findByName = true;
    return s;
}

int arrangementId() {
    return core::current().arrangementId;
}

}  // namespace

ElectiveSetsTab::ElectiveSetsTab(shell::RecordPage* page)
    : RecordTab(page, setsSettings()),
      ime_(chainTextField(Editor(), "IzbirniNaboriImeE", "F", 0, VoText::kWordCapitals)),
      predpona_(chainTextField(Editor(), "IzbirniNaboriPredponaE", "M", 1, VoText::kWordCapitals)),
      turnus_(
          controls::chainMember<controls::VoComboBox>(Editor(), "IzbirniNaboriTurnusDC", "L", 2)) {
    // The order fixes the indexes of captions_: name 0, prefix 1, turn 2. The layout and the
    // header's accessor rely on it.
    const char* names[] = {"IzbirniNaboriImeL", "IzbirniNaboriPredponaL", "IzbirniNaboriTurnusL"};
    for (int i = 0; i < 3; ++i)
        captions_[i] = controls::namedControl<controls::VoLabelNavadna>(Editor(), names[i]);
    setObjectName(QStringLiteral("IzbirniNaboriFrame"));
    Grid()->setObjectName(QStringLiteral("IzbirniNaboriDG"));
    Editor()->setObjectName(QStringLiteral("IzbirniNaboriCon"));
    Client()->setObjectName(QStringLiteral("IzbirniNaboriBar"));
    page->setTabPage(core::page::kElectiveSets, this);

    // Leaving an empty name or prefix keeps the focus in it.
    const auto required = [](VoText* field, const char* text) {
        // The field is its own context object, so the connection ends with it. Both values are
        // captured by copy because the parameters are gone by the time the signal comes.
        connect(field, &VoText::Validating, field, [field, text](bool& cancel) {
            // Spaces alone count as empty.
            if (!field->Text().trimmed().isEmpty()) return;
            core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(text));
            cancel = true;
        });
    };
    required(ime_, "Name should not be empty.");
    required(predpona_, "Prefix cannot be empty.");
}

// --- The fields ---------------------------------------------------------------------------

void ElectiveSetsTab::openRecords(db::Recordset& rs) {
    OpenElectiveSets(connection(), rs, arrangementId());
    OpenSetTurns(connection(), turns_);
}

// Each showing reads the sets of the arrangement current now, and the turns.
void ElectiveSetsTab::refreshRecords() {
    // Bound again after every reopening, the grid to the sets and the combo box to the turns, so
    // that both show what was just read.
    openRecords(Records());
    Grid()->setDataSource(&Records());
    turnus_->setRowSource(&turns_);
}

void ElectiveSetsTab::layOutFields(shell::ui::PageLayout& layout) {
    layout.BeginFieldLayout(std::nullopt, std::nullopt, kLabelWidth);
    layout.LayoutField(captions_[0], ime_, shell::ui::boundFieldArgs("Name", "IME", &Records()));
    layout.LayoutField(captions_[1], predpona_,
                       shell::ui::boundFieldArgs("Prefix", "PREDPONA", &Records()));
    layout.LayoutField(captions_[kTurnCaption], turnus_,
                       shell::ui::boundFieldArgs("Turn", "OZNAKA", &turns_));
}

void ElectiveSetsTab::loadFields(const db::Recordset& rs) {
    ime_->setText(core::FieldValue(rs, "IME").toString());
    predpona_->setText(core::FieldValue(rs, "PREDPONA").toString());
    // The record holds only the turn's id; the field needs its label, which storeRecord turns back
    // into an id.
    turnus_->setText(TurnLabelOf(connection(), rs.value("ID_TURNUSA")));
}

void ElectiveSetsTab::clearFields() {
    ime_->setText({});
    predpona_->setText({});
    // Matters even when the turn field is hidden, since the save still looks up the turn from this
    // text.
    turnus_->setText(QStringLiteral("0"));
}

// "Selection set:  " and the name: the name is the code of the caption.
QVariant ElectiveSetsTab::captionName(const db::Recordset&) const {
    return {};
}

ElectiveSetFields ElectiveSetsTab::fields() const {
    return {ime_->Text(), predpona_->Text(), turnus_->Text()};
}

bool ElectiveSetsTab::adding() const {
    return controls::stateOf(Bar()) == controls::VoComndBar::kAdd;
}

QWidget* ElectiveSetsTab::labelField() const {
    return ime_;
}

// --- Saving and deleting ------------------------------------------------------------------

bool ElectiveSetsTab::accept(const std::optional<ElectiveSetRefusal>& refusal) {
    if (!refusal) return true;
    // The name field is the fallback for a refusal that concerns neither the prefix nor the turn.
    QWidget* field = ime_;
    if (refusal->field == ElectiveSetField::Prefix) field = predpona_;
    if (refusal->field == ElectiveSetField::Turn) field = turnus_;
    // The focus first: the field it leaves would clear the status line when it validates.
    shell::ui::SafeSetFocus(field);
    core::ShowMessage(core::kMsgStatusWarning, refusal->text);
    return false;
}

// Every check first; the turn-change question last, its deletion left to the save.
bool ElectiveSetsTab::checkFields() {
    // Cleared first, so an agreement from an earlier save that went no further cannot remove
    // members in this one.
    removeFromGroups_ = false;
    const bool add = adding();
    // A new set has no id yet, so the check gets null in its place.
    const QVariant setId = add ? QVariant() : Records().value("ID");
    if (!accept(CheckElectiveSet(connection(), arrangementId(), fields(), setId))) return false;
    // A set not yet stored has no earlier turn to change, so no question is needed.
    if (add) return true;
    // The dereference needs a label that TurnIdOf can find, so it must stay behind
    // CheckElectiveSet, which can refuse the turn.
    const int turnId = *TurnIdOf(connection(), turnus_->Text());
    if (const auto question = TurnChangeQuestion(connection(), arrangementId(), setId, turnId)) {
        if (!core::ConfirmAction(question->text, question->secondLine, question->argument,
                                 core::CommandId::Delete))
            return false;
        removeFromGroups_ = true;
    }
    return true;
}

void ElectiveSetsTab::storeRecord(db::Recordset& rs, bool adding) {
    // The members go before the set is written with its new turn. The flag is then cleared, so one
    // agreement serves one save.
    if (!adding && removeFromGroups_)
        RemoveSetFromGroups(connection(), arrangementId(), rs.value("ID"));
    removeFromGroups_ = false;
    StoreElectiveSet(rs, arrangementId(), fields(), *TurnIdOf(connection(), turnus_->Text()));
}

std::optional<QString> ElectiveSetsTab::deleteRefusal(const db::Recordset& rs) {
    return ElectiveSetDeletionRefusal(connection(), rs.value("ID"));
}

shell::RecordTab::DeleteQuestion ElectiveSetsTab::deleteQuestion(const db::Recordset& rs) {
    // The question takes the set's name from the field, while the deletion itself goes by the
    // record's id.
    const SetQuestion q = ElectiveSetDeletionQuestion(connection(), rs.value("ID"), ime_->Text());
    return {q.text, q.secondLine, q.argument};
}

void ElectiveSetsTab::deleteRecord(db::Recordset& rs) {
    DeleteElectiveSet(connection(), rs.value("ID"));
}

// --- Showing ------------------------------------------------------------------------------

// Binding the grid moves the current row, and the row change overwrites the remembered set.
void ElectiveSetsTab::beforeShow(int) {
    rememberedOnShow_ = core::RememberedSetId();
}

void ElectiveSetsTab::afterShow(int) {
    // If set 12 was remembered and binding moved to set 3, rowChanged has already written 3 to the
    // shared id. Searching for the kept 12 brings its row back, and the row change then remembers
    // 12 again.
    core::FindAndShow(QStringLiteral("ID"), rememberedOnShow_, Records(), Grid());
    shell::ui::ShowTurnControls(captions_[kTurnCaption], turnus_, core::Project().singleTurn);
}

void ElectiveSetsTab::rowChanged() {
    const db::Recordset& rs = Records();
    // A row being added is left out, as it has no stored id to remember; the other set pages keep
    // the last stored one.
    const bool row = rs.isOpen() && rs.hasCurrentRow() && rs.editMode() != db::EditMode::Add;
    if (row) core::RememberedSetId() = core::ToInteger(rs.value("ID"));
    // During a search the focus stays where it is, or each row found would pull it into the name
    // field.
    if (controls::stateOf(Bar()) != controls::VoComndBar::kFind) shell::ui::SafeSetFocus(ime_);
}

}  // namespace dd::students::ui
