/*
 * Keeps the page's grid, fields and two movers in step with the elective group on the current grid
 * row, and gathers an edit into one input for saving. A row change, a new group, an undo and a
 * saved edit all lead to ShowElectiveGroup, which rewrites the fields first and then the mover
 * lists, because the subjects offered depend on the turn text. Moves are checked as they happen
 * but stay in the movers until saveRow collects them. The recordsets are members because the grid,
 * combo boxes and movers hold pointers to them. Two flags steer the signals: filling_ while a
 * group is being shown, changeConfirmed_ once a change to a used group has been agreed.
 */
#include "students/ui/ElectiveGroupTab.h"

#include <QScopedValueRollback>

#include "arrangements/ProgramLines.h"
#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ElectiveSets.h"
#include "students/ui/StudentMoverPages.h"

namespace dd::students::ui {

using controls::chainMember;
using controls::namedControl;
using controls::VoComboBox;
using controls::VoComndBar;
using controls::VoMoverBox;
using controls::VoText;
using Label = controls::VoLabelNavadna;
using shell::ui::boundFieldArgs;

namespace {

constexpr int kGroupsGridWidth = 1500;
constexpr int kFieldGap = 60;

shell::MasterDetailTab::Settings tabSettings() {
    shell::MasterDetailTab::Settings s;
    s.keys = {core::CommandId::Find,   core::CommandId::Edit, core::CommandId::NewAlt,
              core::CommandId::Delete, core::CommandId::Undo, core::CommandId::Save};
    s.rowsGrid = false;
    return s;
}

// Read at every call and not kept, so the next load follows a change of the current arrangement.
int arrangementId() {
    return core::current().arrangementId;
}

}  // namespace

// The six inputs take positions 0 to 5 of the editor's focus chain, with F on the first and L on
// the last. An input added or removed needs these numbers and marks adjusted before
// InitControlChain runs in layOut.
ElectiveGroupTab::ElectiveGroupTab(shell::RecordPage* page)
    : MasterDetailTab(page, tabSettings()),
      oznakaL_(namedControl<Label>(Editor(), QStringLiteral("OznakaSkupineL"))),
      oznaka_(controls::chainTextField(Editor(), QStringLiteral("OznakaSkupineE"), "F", 0,
                                       VoText::kUpper)),
      zahtevnostL_(namedControl<Label>(Editor(), QStringLiteral("ZahtevnostL"))),
      zahtevnost_(chainMember<VoComboBox>(Editor(), QStringLiteral("ZahtevnostDC"), "M", 1)),
      dolzinaL_(namedControl<Label>(Editor(), QStringLiteral("DolzinaTerminaL"))),
      dolzina_(controls::chainTextField(Editor(), QStringLiteral("DolzinaTerminaE"), "M", 2,
                                        VoText::kDigits)),
      turnusL_(namedControl<Label>(Editor(), QStringLiteral("TurnusSkupineL"))),
      turnus_(chainMember<VoComboBox>(Editor(), QStringLiteral("TurnusSkupineDC"), "M", 3)),
      predmeti_(
          chainMember<VoMoverBox>(Editor(), QStringLiteral("IzbirneSkupinePredmetiMov"), "M", 4)),
      oddelki_(
          chainMember<VoMoverBox>(Editor(), QStringLiteral("IzbirneSkupineOddelkiMov"), "L", 5)) {
    setObjectName(QStringLiteral("IzbirneSkupineFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("IzbirneSkupineDG"));
    Editor()->setObjectName(QStringLiteral("IzbirneSkupineCon"));
    Client()->setObjectName(QStringLiteral("IzbirneSkupineBar"));
    oznaka_->setLeadingChar(QStringLiteral("$"));
    oznaka_->setAllowD(true);
    dolzina_->setOnlyNumeric(true);
    // A subject stays offered: moving it in again makes a parallel member.
    predmeti_->setConstantList(true);
    predmeti_->setIdField(QStringLiteral("ID"));
    oddelki_->setIdField(QStringLiteral("ID"));

    connect(oznaka_, &VoText::Validating, this,
            [this](bool& cancel) { cancel = !validateLabel(); });
    // A turn chosen renews the offer at once; a group being shown refills it at its end.
    const auto turnChosen = [this] {
        if (!filling_) RefillAvailableSubjects();
    };
    // One choice may raise both signals. That is harmless to the result, since the refill only
    // reads the offer again and binds it.
    connect(turnus_, &VoComboBox::Change, this, turnChosen);
    connect(turnus_, &VoComboBox::OnDataChange, this, turnChosen);
    connect(predmeti_, &VoMoverBox::OpClick, this,
            [this](int, bool& cancel) { guardMove(GroupList::Subjects, cancel); });
    connect(oddelki_, &VoMoverBox::OpClick, this,
            [this](int, bool& cancel) { guardMove(GroupList::Units, cancel); });
    // Raised by moves in either direction, so the turn locks with the first subject moved in and
    // opens again when the last one leaves.
    connect(predmeti_, &VoMoverBox::ListChanged, this, &ElectiveGroupTab::UpdateTurnLock);
}

// A null id stands for "no stored group": while a new one is being entered, even if the recordset
// has rows, and when there is no current row. The list queries take it as it is.
QVariant ElectiveGroupTab::groupId() const {
    if (adding() || !core::HasRecords(groups_) || !groups_.hasCurrentRow()) return {};
    return groups_.value("ID");
}

// The combo box holds the turn's label, so the id is looked up from the text each time. A label
// that is not found gives 0.
QVariant ElectiveGroupTab::turnId() const {
    const std::optional<int> id = TurnIdOf(connection(), turnus_->Text());
    return id ? *id : 0;
}

bool ElectiveGroupTab::adding() const {
    return State() == VoComndBar::kAdd;
}

// --- Building the page --------------------------------------------------------------------

void ElectiveGroupTab::build() {
    // Each opening is wrapped separately, so a failure tolerated in one does not skip the others
    // or the layout. All three come before layOut, which binds controls to these recordsets.
    tolerant([this] { OpenElectiveGroups(connection(), groups_, arrangementId()); });
    tolerant([this] { arrangements::OpenDifficulties(difficulties_); });
    tolerant([this] { OpenSetTurns(connection(), turns_); });
    layOut();
}

void ElectiveGroupTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Elec. gr."), &groups_, QStringLiteral("OZNAKA"),
                      QString(), kGroupsGridWidth, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout();
    layout.LayoutField(oznakaL_, oznaka_,
                       boundFieldArgs("Label", QStringLiteral("OZNAKA"), &groups_));
    layout.LayoutField(
        zahtevnostL_, zahtevnost_,
        boundFieldArgs("Difficulty", QStringLiteral("Zahtevnost;Opis"), &difficulties_));
    // The length has no bound column; ShowElectiveGroup writes its text from the group's line.
    shell::ui::FieldArgs length;
    length.caption = QStringLiteral("Period len.");
    layout.LayoutField(dolzinaL_, dolzina_, length);
    dolzina_->setWidthInChar(3);
    layout.LayoutField(turnusL_, turnus_,
                       boundFieldArgs("Turn", QStringLiteral("OZNAKA"), &turns_));

    // The two movers share the height below the fields.
    const shell::ui::PageLayoutState& s = layout.State();
    // Taken after the turn field is placed, since fieldTop and previousRowHeight move with each
    // field. With areaHeight 7000, fieldTop 1500 and a row of 300, free is 7000 - 1860 - 180 =
    // 4960 and each mover gets 2480 - 60 = 2420, which leaves one gap per mover.
    const int free = s.areaHeight - (s.fieldTop + s.previousRowHeight + kFieldGap) - 180;
    shell::ui::FieldArgs movers;
    movers.binding = QStringLiteral("Vnos");
    movers.listFieldRight = QStringLiteral("Vnos");
    movers.height = free / 2 - kFieldGap;
    layout.LayoutField(nullptr, predmeti_, movers);
    predmeti_->SetCaptions(QStringLiteral("Subjects"),
                           QStringLiteral("Contains  periods  sel./res."),
                           QStringLiteral("Available  periods  sel./res."));
    // The same arguments serve the second mover with only the columns changed, so both keep one
    // height.
    movers.binding = QStringLiteral("OZNAKA");
    movers.listFieldRight = QStringLiteral("OZNAKA");
    layout.LayoutField(nullptr, oddelki_, movers);
    oddelki_->SetCaptions(QStringLiteral("Units"), QStringLiteral("Contains"),
                          QStringLiteral("Available"));
    // Needs both movers laid out, because it starts from their position and width.
    fitMovers();
    controls::InitControlChain(Editor());
}

// A subject's entry carries its periods and counts in columns of a fixed font: both movers
// take the width that shows the widest entry (the longest prefix and label the columns allow,
// two-digit periods and reserves, three-digit selections), within the frame.
void ElectiveGroupTab::fitMovers() {
    // If the query fails the entry stays empty and the movers keep the width from the layout.
    QString entry;
    tolerant([&] { entry = WidestGroupSubjectEntry(connection()); });
    if (entry.isEmpty()) return;
    const int room = Editor()->width() - predmeti_->x() - gui::twipsToPixels(120);
    const int needed = gui::twipsToPixels(predmeti_->WidthToShow(entry));
    // The movers can grow but never shrink. In pixels, with a width of 400 and room for 500, a
    // need of 620 gives 500 and a need of 350 leaves 400.
    const int width = std::max(predmeti_->width(), std::min(room, needed));
    for (controls::VoMoverBox* mover : {predmeti_, oddelki_}) mover->resize(width, mover->height());
}

// Every show reads the groups of the arrangement current now; the tab then shows the group.
void ElectiveGroupTab::afterShow(int) {
    tolerant([this] { turnus_->setRowSource(&turns_); });
    tolerant([this] { LoadElectiveGroups(false); });
    if (VoComndBar* b = Bar()) b->UpdateStatus(false);
    shell::ui::ShowTurnControls(turnusL_, turnus_, core::Project().singleTurn);
}

// --- Showing a group ----------------------------------------------------------------------

void ElectiveGroupTab::LoadElectiveGroups(bool show) {
    core::ScopedBusy busy;
    // Opening and binding again can move the current row. Done quietly, this does not show a group
    // for each move; a caller that wants the group shown passes true.
    quietly([this] {
        OpenElectiveGroups(connection(), groups_, arrangementId());
        OwnerGrid()->setDataSource(&groups_);
    });
    if (show) ShowElectiveGroup();
}

void ElectiveGroupTab::ownerChanged() {
    tolerant([this] { ShowElectiveGroup(); });
}

void ElectiveGroupTab::ShowElectiveGroup() {
    // Cleared on every showing, so the agreement also ends with an undo or a saved edit, and the
    // next move on a used group asks again.
    changeConfirmed_ = false;
    core::ScopedBusy busy;
    // A rollback and not a plain assignment: it also restores the flag on an exception, and a
    // nested showing, which the NewAlt press below can cause, puts back true instead of false.
    QScopedValueRollback<bool> filling(filling_, true);
    const bool group = !adding() && core::HasRecords(groups_) && groups_.hasCurrentRow();
    oznaka_->setText(group ? core::FieldValue(groups_, "OZNAKA").toString() : QString());
    if (adding()) {
        zahtevnost_->setText(QStringLiteral("2"));
        dolzina_->setText(QStringLiteral("1"));
        turnus_->setText(QStringLiteral("0"));
    } else if (group) {
        // Only the label comes from the grid's recordset; difficulty, length and turn are read for
        // this one group.
        const ElectiveGroupLine line = ReadElectiveGroupLine(connection(), groupId());
        zahtevnost_->setText(QString::number(line.difficulty));
        dolzina_->setText(QString::number(line.length));
        turnus_->setText(line.turnLabel);
    } else {
        zahtevnost_->setText(QString());
        dolzina_->setText(QString());
    }
    if (group || adding()) {
        FillGroupSubjects();
        FillGroupUnits();
    } else {
        // Without a group the left lists are unbound, or the members of the group shown before
        // would stay visible.
        predmeti_->setRowSourceLeft(nullptr);
        oddelki_->setRowSourceLeft(nullptr);
        // Edit without a group to edit becomes New.
        if (VoComndBar* b = Bar(); b && State() == VoComndBar::kEdit)
            b->ButtonPress(true, {core::CommandId::NewAlt});
    }
    // The right lists are filled in every case, and only after the turn text is set, because
    // turnId() reads it from the field.
    RefillAvailableSubjects();
    FillAvailableUnits();
    shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Elective group"),
                                QStringLiteral("New elective group"), oznaka_->Text(), QVariant());
}

void ElectiveGroupTab::FillGroupSubjects() {
    OpenGroupSubjects(connection(), groupSubjects_, groupId());
    predmeti_->setRowSourceLeft(&groupSubjects_);
}

void ElectiveGroupTab::RefillAvailableSubjects() {
    // Tolerant here because a turn chosen by the user calls this straight from a signal, outside
    // the tolerant call that ownerChanged puts around a whole showing.
    tolerant([this] {
        OpenAvailableSubjects(connection(), availableSubjects_, arrangementId(), turnId());
        predmeti_->setRowSourceRight(&availableSubjects_);
    });
}

void ElectiveGroupTab::FillGroupUnits() {
    OpenElectiveGroupUnits(connection(), groupUnits_, groupId());
    oddelki_->setRowSourceLeft(&groupUnits_);
}

// The units offered depend on the arrangement alone, so a change of turn does not refill them.
void ElectiveGroupTab::FillAvailableUnits() {
    OpenElectiveUnits(connection(), availableUnits_, arrangementId());
    oddelki_->setRowSourceRight(&availableUnits_);
}

// The turn can be chosen only while the group holds no subject.
void ElectiveGroupTab::UpdateTurnLock() {
    // Outside editing the lock is left as it is. editBegin calls this too, as a group that already
    // holds subjects must start its edit with the turn locked.
    if (!Editing()) return;
    turnus_->setLocked(predmeti_->ListCount(0) > 0);
}

// --- Rules of the fields and movers -------------------------------------------------------

bool ElectiveGroupTab::validateLabel() {
    const std::optional<QString> label = GroupLabelOf(oznaka_->Text());
    if (!label) {
        core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(kTextGroupLabelEmpty));
        return false;
    }
    // The label may come back in another form than typed. It is written only when it differs, so
    // an unchanged field is not set again.
    if (*label != oznaka_->Text()) oznaka_->setText(*label);
    return true;
}

// Decides whether a move may go on, before the mover carries it out. For a used group the first
// check runs with agreed false and leads to the question; a yes repeats it with confirmed true,
// and the agreement is kept in changeConfirmed_, so the next move passes without asking. A failure
// that is reported cancels the move.
void ElectiveGroupTab::guardMove(GroupList list, bool& cancel) {
    bool agreed = changeConfirmed_;
    if (!shell::reported([&] {
            const core::Outcome outcome = settle(
                [&](bool confirmed) {
                    agreed = agreed || confirmed;
                    return CheckGroupMove(connection(), groupId(), adding(), agreed, list);
                },
                core::CommandId::Delete);
            // The check itself changes nothing, so Unchanged is the go-ahead and any other outcome
            // stops the move. The agreement is stored only for a move that goes on.
            cancel = outcome.kind != core::Outcome::Kind::Unchanged;
            if (!cancel) changeConfirmed_ = agreed;
        }))
        cancel = true;
}

// Turns the field code of a refusal into the control to focus. A code without a case here gives no
// control.
QWidget* ElectiveGroupTab::fieldOf(int field) const {
    switch (field) {
        case kGroupLabelField:
            return oznaka_;
        case kGroupSubjectsField:
            return predmeti_;
        case kGroupUnitsField:
            return oddelki_;
        default:
            return nullptr;
    }
}

// --- The bar ------------------------------------------------------------------------------

void ElectiveGroupTab::startNew() {
    OwnerGrid()->AddNew();
    ShowElectiveGroup();
}

// The unnamed second argument is not used: the agreement was obtained during the moves and travels
// in changeConfirmed_. The id lists hold only the differences, the counts the whole left lists. A
// group of 3 subjects with one taken out and two moved in sends 1 removed, 2 added and a count of
// 4.
core::Outcome ElectiveGroupTab::saveRow(bool adding, bool) {
    ElectiveGroupInput in;
    in.label = oznaka_->Text();
    in.difficulty = zahtevnost_->Text();
    in.length = dolzina_->Text();
    in.turnId = turnId();
    in.addedSubjects = moverIds(predmeti_, true);
    in.removedSubjects = moverIds(predmeti_, false);
    in.addedUnits = moverIds(oddelki_, true);
    in.removedUnits = moverIds(oddelki_, false);
    in.subjectCount = predmeti_->ListCount(0);
    in.unitCount = oddelki_->ListCount(0);
    in.changeConfirmed = changeConfirmed_;
    return SaveElectiveGroup(connection(), arrangementId(), adding ? QVariant() : groupId(), in);
}

// The groups read again on the saved one; after a new group the bar begins the next.
void ElectiveGroupTab::afterSave(bool adding, const core::Outcome& saved) {
    quietly([&] {
        // The grid's pending new row is dropped before the requery, which then brings the stored
        // group in as an ordinary row to be found by its id.
        if (adding) OwnerGrid()->AddNewCancel();
        core::RequeryGrid(groups_, *OwnerGrid());
        core::FindAndShow(QStringLiteral("ID"), saved.id, groups_, OwnerGrid());
    });
    if (!adding) ShowElectiveGroup();
}

// Without a current row there is nothing to delete, and groupId() would be null. The confirmed
// flag is passed on, so DeleteElectiveGroup decides whether to ask.
core::Outcome ElectiveGroupTab::deleteRow(bool confirmed) {
    if (!core::HasRecords(groups_) || !groups_.hasCurrentRow()) return core::Outcome::unchanged();
    return DeleteElectiveGroup(connection(), groupId(),
                               core::FieldValue(groups_, "OZNAKA").toString(), confirmed);
}

void ElectiveGroupTab::afterDelete() {
    LoadElectiveGroups(true);
}

void ElectiveGroupTab::addCanceled() {
    // The new row is cancelled first and quietly, so the group is shown once, from the row that is
    // current afterwards.
    quietly([this] { core::CancelAddNew(groups_, OwnerGrid()); });
    ShowElectiveGroup();
}

void ElectiveGroupTab::editCanceled() {
    ShowElectiveGroup();
}

// The bar is still adding here, so this showing writes the starting values again: difficulty 2,
// length 1, turn 0.
void ElectiveGroupTab::clearNew() {
    ShowElectiveGroup();
}

void ElectiveGroupTab::editBegin() {
    UpdateTurnLock();
}

}  // namespace dd::students::ui
