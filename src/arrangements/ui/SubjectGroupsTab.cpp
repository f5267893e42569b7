/*
 * Lists the subject groups of the current arrangement in a grid and edits one of them through text
 * fields, two combo boxes and two movers for its subjects and units. Data goes from the recordset
 * into the editor by loadFields, clearFields and FillMemberLists, and back by input(), whose
 * GroupInput the SubjectGroups rules check and write. The validators and movers put their
 * questions to the same rules during an edit, through settled(), which tells whether the work goes
 * on. Two flags link these paths: changeConfirmed_ holds an answer given for the shown row, and
 * editing_ follows the bar from the start of an edit to its end.
 */
#include "arrangements/ui/SubjectGroupsTab.h"

#include <QEvent>
#include <QLineEdit>

#include "arrangements/ListLookUp.h"
#include "arrangements/ProgramLines.h"
#include "controls/ChainMember.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/ProjectFiles.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::chainMember;
using controls::chainTextField;
using controls::VoComboBox;
using controls::VoMoverBox;
using controls::VoText;
using shell::ui::boundFieldArgs;

namespace {

constexpr int kFieldsLeftTwips = 50;
constexpr int kLabelWidthTwips = 2000;
constexpr int kMoverColumnTwips = 3410;  // from the fields' left edge
constexpr int kMoverWidthTwips = 4400;
constexpr int kSubjectsMoverHeightTwips = 2250;
constexpr int kTurnCaption = 4;  // the caption of the turn field among captions_

shell::RecordTab::Settings groupSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Groups");
    s.entityCaption = QStringLiteral("Group");
    s.newCaption = QStringLiteral("New group");
    s.nameColumn = QStringLiteral("IME");
    using core::CommandId;
    s.keys = {CommandId::Find,   CommandId::Edit, CommandId::NewAlt,
              CommandId::Delete, CommandId::Undo, CommandId::Save};
    return s;
}

// No remembered row: the page opens on its first group.
shell::EditingTab::EditingSettings groupBasics() {
    return {};
}

// tag and order place the field in the editor's focus chain: the constructor gives F to order 0, L
// to order 8 and M to those between.
VoText* textField(QWidget* parent, const char* name, const char* tag, int order, int forceCase,
                  bool dollar) {
    auto* text = chainTextField(parent, name, tag, order, forceCase);
    text->setAllowD(dollar);
    return text;
}

// The ids in list order without the leading placeholder: placeholder, 12, 15 gives 12, 15. An
// empty list is tested first because removeFirst needs at least one element.
QList<int> moverIds(const VoMoverBox* mover) {
    QVector<int> ids = mover->GetList(0);
    if (!ids.isEmpty()) ids.removeFirst();  // the placeholder
    return QList<int>(ids.begin(), ids.end());
}

// Reads a mover's record of moves by index, from 0 to count - 1. Text that is no number becomes 0
// through toInt.
QList<int> recorded(int count, const std::function<QString(int)>& item) {
    QList<int> out;
    for (int i = 0; i < count; ++i) out << item(i).toInt();
    return out;
}

// Shows chars characters of a field whose length follows its column.
void narrow(VoText* field, int chars) {
    // With a character width of 7 pixels, 8 characters give 8 * 7 + 12 = 68 pixels. It has to run
    // after LayoutField has placed the field, and the height set there is kept.
    field->resize(chars * field->charWidth() + 12, field->height());
}

// Handed to SubjectGroups as a callback, so a rule can ask its question in the middle of a check
// without knowing the window.
bool confirmDeletingChange(const QString& question) {
    return core::ConfirmAction(question, QString(), QVariant(), core::CommandId::Delete);
}

}  // namespace

SubjectGroupsTab::SubjectGroupsTab(shell::RecordPage* page)
    : shell::EditingTab(page, groupSettings(), groupBasics()),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor()),
                new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor()),
                new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      slash_(new controls::VoLabelNavadna(Editor())),
      label_(textField(Editor(), "SkupinaOznakaE", "F", 0, VoText::kUpper, true)),
      unitLabel_(textField(Editor(), "SkupinaEnotOznakaE", "M", 1, VoText::kUpper, true)),
      name_(textField(Editor(), "SkupinaImeE", "M", 2, VoText::kCaseNone, true)),
      periods_(textField(Editor(), "PreVPredStUrE", "M", 3, VoText::kDigits, false)),
      block_(textField(Editor(), "PreVPredDolzinaTerminaE", "M", 4, VoText::kDigits, false)),
      turn_(chainMember<VoComboBox>(Editor(), "PreVPredTurnusDC", "M", 5)),
      difficulty_(chainMember<VoComboBox>(Editor(), "PreVPredZahtevnostDC", "M", 6)),
      subjects_(chainMember<VoMoverBox>(Editor(), "SkuPreMov", "M", 7)),
      units_(chainMember<VoMoverBox>(Editor(), "SkuOddMov", "L", 8)) {
    setObjectName(QStringLiteral("VnosSkupinFrame"));
    Grid()->setObjectName(QStringLiteral("SkupineDG"));
    Editor()->setObjectName(QStringLiteral("SkuPredCon"));
    Client()->setObjectName(QStringLiteral("SkupineBar"));
    captions_[kTurnCaption]->setObjectName(QStringLiteral("PreVPredTurnusL"));

    // The empty-label check first (the base), then the "$" of a group's label.
    setLabelField(label_);
    // Qt calls slots in the order they were connected, so cancel already holds the answer of the
    // check that setLabelField installed. The text is rewritten only for a label that passed.
    connect(label_, &VoText::Validating, this, [this](bool& cancel) {
        if (!cancel) label_->setText(GroupLabel(label_->Text()));
    });
    // The inner text box is the widget that receives the focus events, so the filter goes there,
    // and eventFilter compares with the same widget.
    label_->textBox()->installEventFilter(this);
    connect(unitLabel_, &VoText::Validating, this, [this](bool& cancel) {
        cancel =
            !settled([this] { return SubjectGroups::CheckGroupUnitLabel(unitLabel_->Text()); });
    });
    connect(periods_, &VoText::Validating, this, &SubjectGroupsTab::checkPeriods);
    // Passing false keeps the focus function out of the answer, unlike the check of the unit label
    // above.
    connect(turn_, &VoComboBox::Validating, this, [this](bool& cancel) {
        cancel = !settled([this] { return SubjectGroups::CheckGroupTurn(turn_->Text()); }, false);
    });

    for (VoMoverBox* mover : {subjects_, units_}) mover->setIdField(QStringLiteral("ID"));
    // Only the subjects' list stays constant, which is why its right side shows subjectsAll_,
    // while the units' right side shows unitsOut_.
    subjects_->setConstantList(true);
    connect(subjects_, &VoMoverBox::OpClick, this,
            [this](int, bool& cancel) { checkMove(true, cancel); });
    connect(units_, &VoMoverBox::OpClick, this,
            [this](int, bool& cancel) { checkMove(false, cancel); });

    using BarClient = controls::VoComndBarClient;
    connect(Client(), &BarClient::EditBegin, this, [this] {
        editing_ = true;
        // A new group has no stored program that an arrangement could already use, so its turn
        // stays open.
        if (!adding()) LockGroupTurn();
    });
    connect(Client(), &BarClient::EditEnd, this, [this] { editing_ = false; });
}

// Built anew for each call, so the connection and arrangement are those of the moment. Nothing
// survives in it between calls; an answer that must last is kept in changeConfirmed_.
SubjectGroups SubjectGroupsTab::logic() const {
    return SubjectGroups(connection(), core::current().arrangementId, confirmDeletingChange);
}

bool SubjectGroupsTab::adding() const {
    // Records() is not const, hence the cast; the recordset is only read here.
    const db::Recordset& rs = const_cast<SubjectGroupsTab*>(this)->Records();
    return rs.isOpen() && rs.editMode() == db::EditMode::Add;
}

// Describes the row on which the recordset stands at the call, so it has to be taken before
// anything queries the rows again.
GroupRow SubjectGroupsTab::currentRow() const {
    return GroupRowOf(const_cast<SubjectGroupsTab*>(this)->Records());
}

// --- Showing ------------------------------------------------------------------------------

// The rows of the arrangement current at each show.
void SubjectGroupsTab::openRecords(db::Recordset& rs) {
    OpenGroupRows(rs, connection(), core::current().arrangementId);
}

void SubjectGroupsTab::refreshRecords() {
    openRecords(Records());
    Grid()->setDataSource(&Records());
    // The turns are read from the database again and bound again. The difficulties need no
    // connection and are opened once, in layOutFields.
    OpenTurns(turns_, connection());
    turn_->setRowSource(&turns_);
}

void SubjectGroupsTab::layOutFields(shell::ui::PageLayout& layout) {
    // Both lists are opened before the layout, because the fields of turn and difficulty are bound
    // to them further down.
    OpenTurns(turns_, connection());
    OpenDifficulties(difficulties_);
    layout.BeginFieldLayout(kFieldsLeftTwips, 600, kLabelWidthTwips);
    // The texts may be as long as their columns; the fields show part of it.
    layout.LayoutField(captions_[0], label_,
                       boundFieldArgs("Subject labels", "OZNAKA", &Records()));
    narrow(label_, 8);
    layout.LayoutField(captions_[1], unitLabel_,
                       boundFieldArgs("Unit labels", "OznakaSkupineEnot", &Records()));
    narrow(unitLabel_, 8);
    layout.LayoutField(captions_[2], name_, boundFieldArgs("Name", "IME", &Records()));
    narrow(name_, 15);
    layout.LayoutField(captions_[3], periods_,
                       boundFieldArgs("Periods / Length", "STEVILO_UR:2", &Records()));
    // The caption "Periods / Length" above serves both numbers, so the block length gets neither a
    // label nor a caption of its own. The mode has to return to 0 before the turn, which starts a
    // captioned field again.
    layout.SetFieldColumnMode(60);
    slash_->resize(gui::twipsToPixels(120), gui::twipsToPixels(390));
    shell::ui::FieldArgs slash;
    slash.caption = QStringLiteral("/");
    layout.LayoutField(slash_, nullptr, slash);
    layout.LayoutField(nullptr, block_, boundFieldArgs(QString(), "DOLZINA_TERMINA:2", &Records()));
    layout.SetFieldColumnMode(0);
    layout.LayoutField(captions_[kTurnCaption], turn_, boundFieldArgs("Turn", "OZNAKA", &turns_));
    layout.LayoutField(captions_[5], difficulty_,
                       boundFieldArgs("Difficulty", "Zahtevnost;Opis", &difficulties_));
    // Together with the digits-only setting from the constructor, two characters limit what can be
    // typed to 99.
    for (VoText* digits : {periods_, block_}) digits->textBox()->setMaxLength(2);

    // The second column: the subjects above the units, which reach the bottom of the frame.
    layout.BeginFieldLayout(kFieldsLeftTwips + kLabelWidthTwips + kMoverColumnTwips, 600, 0);
    shell::ui::FieldArgs mover;
    mover.binding = QStringLiteral("OZNAKA");
    mover.listFieldRight = QStringLiteral("OZNAKA");
    mover.width = kMoverWidthTwips;
    mover.height = kSubjectsMoverHeightTwips;
    layout.LayoutField(nullptr, subjects_, mover);
    // The same arguments serve both movers; only the height changes. With 0 the units take what is
    // left of the frame, so they have to come after the subjects.
    mover.height = 0;
    layout.LayoutField(nullptr, units_, mover);
    subjects_->SetCaptions(QStringLiteral("Subjects"), QStringLiteral("Contains"),
                           QStringLiteral("Available"));
    units_->SetCaptions(QStringLiteral("Units"), QStringLiteral("Contains"),
                        QStringLiteral("Available"));
}

// Every show: the turn only where the project has turns, and the first group.
void SubjectGroupsTab::afterShow(int) {
    shell::ui::ShowTurnControls(captions_[kTurnCaption], turn_, core::Project().singleTurn);
    // Without rows there is no first group to move to, and the turn controls are already set by
    // then.
    if (!core::HasRecords(Records())) return;
    Records().moveFirst();
    // The grid is refreshed after the recordset has moved, so that it marks the row that Fill then
    // loads into the editor.
    Grid()->RefreshDG();
    Fill();
}

// ShowGroupRow: the editor caption comes from the record tab.
void SubjectGroupsTab::loadFields(const db::Recordset& rs) {
    // A yes given for one group must not cover the moves of the next one, so each load of a row
    // asks anew.
    changeConfirmed_ = false;
    label_->setText(core::FieldValue(rs, "OZNAKA").toString());
    unitLabel_->setText(core::FieldValue(rs, "OznakaSkupineEnot").toString());
    name_->setText(core::FieldValue(rs, "IME").toString());
    periods_->setText(core::FieldValue(rs, "STEVILO_UR").toString());
    block_->setText(core::FieldValue(rs, "DOLZINA_TERMINA").toString());
    // Turn and difficulty are shown by their texts, not by ids. input() looks the texts up again
    // in turns_ and difficulties_, so clearFields can propose "0" and "2" in the same way.
    turn_->setText(core::FieldValue(rs, "OznakaTurnusa").toString());
    difficulty_->setText(core::FieldValue(rs, "ZAHTEVNOST").toString());
    FillMemberLists();
}

// ClearGroupFields: a new group is one period long, in every week, of medium difficulty.
void SubjectGroupsTab::clearFields() {
    changeConfirmed_ = false;
    for (VoText* text : {label_, unitLabel_, name_, periods_}) text->setText(QString());
    block_->setText(QStringLiteral("1"));
    turn_->setText(QStringLiteral("0"));
    difficulty_->setText(QStringLiteral("2"));
    FillMemberLists();
}

// A new row counts as a row: its groups have no members yet.
void SubjectGroupsTab::FillMemberLists() {
    const db::Recordset& rs = Records();
    const bool add = adding();
    if (!add && !core::HasRecords(rs)) {
        // With no row at all the movers are unbound, so they do not go on showing the members of a
        // group shown before.
        for (VoMoverBox* mover : {subjects_, units_}) {
            mover->setRowSourceLeft(nullptr);
            mover->setRowSourceRight(nullptr);
        }
        return;
    }
    // Null ids stand for a group that is not stored yet. On a stored row the subjects hang on
    // ID_SkuPre and the units on ID_SkuOdd, two separate groups joined by the program.
    const QVariant subjectGroup = add ? QVariant() : rs.value("ID_SkuPre");
    const QVariant unitGroup = add ? QVariant() : rs.value("ID_SkuOdd");
    // The namespace has to be spelled out: inside the class the plain name finds this method
    // itself and hides the free function.
    arrangements::FillMemberLists(connection(),
                                  {&subjectsIn_, &subjectsAll_, &unitsIn_, &unitsOut_},
                                  subjectGroup, unitGroup);
    // The movers are bound after the four recordsets have been filled. They work on members of the
    // tab, not on locals, because they need the rows after this method has returned.
    subjects_->setRowSourceLeft(&subjectsIn_);
    subjects_->setRowSourceRight(&subjectsAll_);
    units_->setRowSourceLeft(&unitsIn_);
    units_->setRowSourceRight(&unitsOut_);
}

void SubjectGroupsTab::LockGroupTurn() {
    // Sets the lock both ways, so a turn locked for one group opens again when the next group's
    // program has no arrangement rows.
    turn_->setLocked(logic().GroupProgramArranged(currentRow().programId));
}

// The focus stays where it is; an edit keeps the turn of an arranged group locked.
void SubjectGroupsTab::rowChanged() {
    if (editing_ && !adding()) LockGroupTurn();
}

// Leaving the label fills an empty name and an empty unit label with it, as the label check
// leaves it. A locked field was not typed in, so nothing is copied.
bool SubjectGroupsTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == label_->textBox() && !label_->Locked()) {
        const QString label = label_->Text().trimmed();
        if (!label.isEmpty()) {
            // A field counts as empty only without any character, so a name of a single space is
            // left alone. The copy is made from the trimmed label; the label field itself is not
            // changed here.
            for (VoText* copy : {name_, unitLabel_})
                if (copy->Text().isEmpty()) copy->setText(GroupLabel(label));
        }
    }
    // The event is passed on in either case, so the text box still handles the loss of focus.
    return shell::EditingTab::eventFilter(watched, event);
}

// --- Checks -------------------------------------------------------------------------------

QWidget* SubjectGroupsTab::fieldOf(int field) const {
    switch (GroupField(field)) {
        case GroupField::Label:
            return label_;
        case GroupField::UnitLabel:
            return unitLabel_;
        case GroupField::Periods:
            return periods_;
        case GroupField::Block:
            return block_;
        case GroupField::Turn:
            return turn_;
        case GroupField::Subjects:
            return subjects_;
        case GroupField::Units:
            return units_;
        case GroupField::None:
            break;
    }
    return nullptr;
}

bool SubjectGroupsTab::settled(const std::function<core::Outcome()>& rule, bool focused) {
    const auto fields = [this](int field) { return fieldOf(field); };
    // False only for an answer that keeps the user editing; a plain notice lets the work go on.
    // The lambda is wrapped in std::function because the conditional operator finds no common type
    // for a lambda and nullptr.
    return !shell::settle([&](bool) { return rule(); }, core::CommandId::Save,
                          focused ? std::function<QWidget*(int)>(fields) : nullptr)
                .keepsEditing();
}

void SubjectGroupsTab::showPeriods(const GroupInput& in) {
    // Writes only a changed number, so an accepted one leaves the field untouched.
    if (in.periods != periods_->Text()) periods_->setText(in.periods);
}

bool SubjectGroupsTab::checkFields() {
    // The rule works on a copy. What it leaves there reaches the field only when the label is
    // accepted, so a refused label stays as it was typed.
    QString label = label_->Text();
    if (!settled([&] { return SubjectGroups::CheckGroupLabel(label); })) return false;
    label_->setText(label);
    return true;
}

// Leaving the periods: a scheduled group keeps its number, which goes back into the field.
void SubjectGroupsTab::checkPeriods(bool& cancel) {
    bool goesOn = false;
    // A failure while the rule runs counts like a refusal: goesOn ends as false and the focus may
    // not leave the field.
    if (!shell::reported([&] {
            goesOn = settled(
                [&] {
                    GroupInput in;
                    in.periods = periods_->Text();
                    const GroupRow row = currentRow();
                    // A new group has no stored row to compare with, so the rule gets a null
                    // pointer. Only the periods are filled in the input.
                    const core::Outcome out =
                        logic().CheckPeriodsField(adding() ? nullptr : &row, in);
                    // Done before the answer is returned, so the field already shows the number
                    // that counts when settle displays a message.
                    showPeriods(in);
                    return out;
                },
                false);
        }))
        goesOn = false;
    // cancel is only ever raised here, so a refusal by an earlier handler stands.
    if (!goesOn) cancel = true;
}

// A new group's members move freely; a stored one's as its program allows.
void SubjectGroupsTab::checkMove(bool subjectsMover, bool& cancel) {
    if (adding()) return;
    bool goesOn = false;
    if (!shell::reported([&] {
            goesOn = settled(
                [&] {
                    // The tab itself only sets changeConfirmed_ to false. A yes can get into it
                    // only through this call or SaveGroup, and from then on it spares the later
                    // moves the question.
                    return logic().CheckGroupMove(currentRow(), subjectsMover, changeConfirmed_);
                },
                false);
        }))
        goesOn = false;
    if (!goesOn) cancel = true;
}

// --- Saving -------------------------------------------------------------------------------

GroupInput SubjectGroupsTab::input() const {
    GroupInput in;
    in.label = label_->Text();
    in.unitLabel = unitLabel_->Text();
    in.name = name_->Text();
    in.periods = periods_->Text();
    in.block = block_->Text();
    in.turnId = idOfLabel(turns_, turn_->Text());
    // Searches and returns the same column, so the result is a value of the list and not just
    // whatever the box shows.
    in.difficulty = lookUp(difficulties_, QStringLiteral("Zahtevnost"), difficulty_->Text(),
                           QStringLiteral("Zahtevnost"))
                        .toString();
    // The rules get both views of the members: the complete lists as they now stand, and below
    // them the separate moves that led there.
    in.subjects = moverIds(subjects_);
    in.units = moverIds(units_);
    in.addedSubjects =
        recorded(subjects_->AddedItemsCount(), [this](int i) { return subjects_->AddedItems(i); });
    in.removedSubjects = recorded(subjects_->RemovedItemsCount(),
                                  [this](int i) { return subjects_->RemovedItems(i); });
    in.addedUnits =
        recorded(units_->AddedItemsCount(), [this](int i) { return units_->AddedItems(i); });
    in.removedUnits =
        recorded(units_->RemovedItemsCount(), [this](int i) { return units_->RemovedItems(i); });
    return in;
}

// After the label check (checkFields). The record tab settles the answer, holds the busy
// state and reports a failure (the statements ran in one transaction, so nothing of it
// stays). The grid shows the written row before the warning that goes with the save.
core::Outcome SubjectGroupsTab::saveRecord(bool add, bool) {
    // A stored group with a blank unit label, spaces included, takes its own label. For a new
    // group the text goes to the check as it stands.
    if (!add && unitLabel_->Text().trimmed().isEmpty()) unitLabel_->setText(label_->Text());
    // The rule is asked directly and not through settled(), because the record tab shows the
    // returned answer and the user would otherwise see it twice.
    const core::Outcome unitLabel = SubjectGroups::CheckGroupUnitLabel(unitLabel_->Text());
    if (unitLabel.keepsEditing()) return unitLabel;
    SubjectGroups groups = logic();
    GroupInput in = input();
    const core::Outcome out =
        add ? groups.CreateGroup(in) : groups.SaveGroup(currentRow(), in, changeConfirmed_);
    // Comes before the test for a stored result, so a number put back by the rules is shown after
    // a refused save too.
    showPeriods(in);
    if (!out.stored()) return out;
    // The grid's new row only served for typing; the group itself was written by the rules. It has
    // to go before the rows are queried again.
    if (add) Grid()->AddNewCancel();
    showRowOfProgram(out.id.toInt());
    return out;
}

void SubjectGroupsTab::showRowOfProgram(int programId) {
    core::RequeryAtKey(Records(), QString(), Grid());
    // The new query may have changed the order of the rows, so the row is found by its program id
    // and not by its former position.
    core::FindAndShow(QStringLiteral("ID_PROGRAMA"), programId, Records(), Grid());
    Fill();
}

// --- Deleting -----------------------------------------------------------------------------

std::optional<QString> SubjectGroupsTab::deleteRefusal(const db::Recordset& rs) {
    return logic().DeleteRefusal(GroupRowOf(rs), label_->Text());
}

shell::RecordTab::DeleteQuestion SubjectGroupsTab::deleteQuestion(const db::Recordset& rs) {
    // The second text of the question, the warning about programs and timetables, is filled only
    // when the group has arrangement rows.
    const bool arranged = logic().GroupHasArrangementRows(GroupRowOf(rs).subjectGroupId);
    return {QStringLiteral("Confirm deletion of subject group #."),
            arranged
                ? QStringLiteral("The group will be deleted from all programs, arrangements, and "
                                 "timetables.")
                : QString(),
            core::JoinCodeName(label_->Text(), name_->Text())};
}

void SubjectGroupsTab::deleteRecord(db::Recordset& rs) {
    // Deletes by the id of the subject group and not through the recordset, whose rows come from a
    // join.
    logic().DeleteGroup(GroupRowOf(rs).subjectGroupId);
}

}  // namespace dd::arrangements
