/*
 * Lets the planner choose the arrangement, timetable and turn held in core::current(), and add,
 * rename, copy or delete timetables. Two page ids share one tab, whose editing keys are offered on
 * only one of them. Once the window is shown, SelectFirst starts the chain that a click on an
 * arrangement also runs: SelectArrangementRow reloads the timetables, finds the current one again,
 * refreshes the turn and writes the selection back to core::current(). Binding a list can move its
 * row, so the wanted ID or name is read before a list is bound and looked up afterwards.
 */
#include "timetable/ui/FUrnikIzbira.h"

#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/Criteria.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"
#include "timetable/TimetableCopy.h"
#include "timetable/TimetableSelection.h"
#include "timetable/ui/FBrisanjeUrnikaOddelka.h"
#include "timetable/ui/FKopirajTurnus.h"
#include "timetable/ui/FKopirajUrnik.h"
#include "timetable/ui/FOpozoriloNerazporejenih.h"

namespace dd::timetable::ui {
namespace {

using controls::VoComndBar;
using core::CommandId;

constexpr int kTimetablesWidth = 3615;  // the timetables grid and the turn frame, twips
constexpr int kTurnFrameHeight = 615;   // what the timetables grid leaves below itself
constexpr const char* kTimetablesIn = "Time tables in  ";

// Describes the timetables to the base tab. IME is both the single column of the grid and the
// column that labels a record.
shell::RecordTab::Settings TabSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Time tables");
    s.gridFields = QStringLiteral("IME");
    s.gridFieldCaptions = QStringLiteral("Name");
    s.gridFieldWidths = QStringLiteral("13");
    s.gridWidth = kTimetablesWidth;
    s.entityCaption = QStringLiteral("Time table");
    s.newCaption = QStringLiteral("New timetable");
    s.labelColumn = QStringLiteral("IME");
    s.duplicateText = QString::fromLatin1(kTextNameDuplicate);
    return s;
}

}  // namespace

void RegisterTimetableSelectionPage() {
    shell::RegisterPageWindow(core::window::kFUrnikIzbira,
                              [](QWidget* parent) { return new FUrnikIzbira(parent); });
}

// ---- the page ------------------------------------------------------------------------------

FUrnikIzbira::FUrnikIzbira(QWidget* parent, controls::VoComndBar* bar)
    : shell::RecordPage(parent, bar), tab_(new TimetablesTab(this)) {
    setObjectName(core::window::kFUrnikIzbira);
    // Both ids get the same tab object, so the lists and the selection are shared; managing()
    // tells the two apart by the id the page currently shows.
    setTabPage(core::page::kTimetableSelection, tab_);
    setTabPage(core::page::kPrintTimetableSelection, tab_);
}

void FUrnikIzbira::PrikaziForm(int pageId) {
    shell::RecordPage::PrikaziForm(pageId);
    // The selection runs on the shown window, so that the working field can take the focus.
    shell::reported([this] { tab_->SelectFirst(); });
}

void FUrnikIzbira::showPage(int) {
    // Runs before the tab loads, so the warning is about the arrangement and turn already current
    // on arrival, not about a choice made during this visit.
    warnOfUnassignedSubjects();
    // Both pages share the set-up flag of the selection page.
    tab_->ShowTab(core::page::kTimetableSelection);
}

void FUrnikIzbira::warnOfUnassignedSubjects() {
    // Tested first, so the subjects are not queried at all while the option is off.
    if (!UnassignedWarningOn()) return;
    const core::CurrentContext& context = core::current();
    const QStringList lines =
        ListUnassignedSubjects(connection(), context.arrangementId, context.turnId);
    if (lines.isEmpty()) return;
    // The busy state is lifted while the planner reads the modal window, then set again for the
    // rest of the showing.
    core::SetBusy(false);
    ShowUnscheduledWarning(lines, tab_->OpzoriloNerazporejeniiCB());
    core::SetBusy(true);
    core::DoEvents();
}

// ---- the tab -------------------------------------------------------------------------------

TimetablesTab::TimetablesTab(shell::RecordPage* page)
    : shell::RecordTab(page, TabSettings()),
      arrangementsGrid_(new controls::VoDataGrid(this)),
      turnusCon_(new controls::VoFrame(this)),
      turnusL_(new controls::VoLabelNavadna(turnusCon_)),
      turnusDC_(new controls::VoComboBox(turnusCon_)),
      urnikiImeL_(new controls::VoLabelNavadna(Editor())),
      urnikiImeE_(new controls::VoText(Editor())),
      opozoriloCon_(new controls::VoFrame(this)),
      opozorilo_(new controls::VoCheckBox(opozoriloCon_)) {
    setObjectName(QStringLiteral("UrnikiFrame"));
    arrangementsGrid_->setObjectName(QStringLiteral("UrnikiRazporediDG"));
    Grid()->setObjectName(QStringLiteral("UrnikiDG"));
    Editor()->setObjectName(QStringLiteral("UrnikiCon"));
    turnusCon_->setObjectName(QStringLiteral("TurnusCon"));
    turnusCon_->setCaptionShown(false);
    turnusL_->setObjectName(QStringLiteral("TurnusL"));
    turnusDC_->setObjectName(QStringLiteral("TurnusDC"));
    turnusDC_->setTag(QStringLiteral("FL"));
    turnusDC_->setShowDataChanged(false);
    urnikiImeL_->setObjectName(QStringLiteral("UrnikiImeL"));
    urnikiImeE_->setObjectName(QStringLiteral("UrnikiImeE"));
    urnikiImeE_->setTag(QStringLiteral("FL"));
    opozoriloCon_->setObjectName(QStringLiteral("OpozoriloCon"));
    opozoriloCon_->setCaptionShown(false);
    opozorilo_->setObjectName(QStringLiteral("OpzoriloNerazporejeniiCB"));
    opozorilo_->setShowChange(false);

    using BarClient = controls::VoComndBarClient;
    BarClient* client = Client();
    // Row changes that the grid raises during set-up are dropped, since the timetables can be
    // loaded only after the tab is laid out; afterShow opens this gate.
    connect(arrangementsGrid_, &controls::VoDataGrid::RowColChange, this, [this] {
        if (!ready_) return;
        shell::reported([this] { SelectArrangementRow(); });
    });
    connect(turnusDC_, &controls::VoComboBox::Change, this, &TimetablesTab::onTurnChange);
    connect(urnikiImeE_, &controls::VoText::Validating, this, &TimetablesTab::validateName);
    // Here 1 means that the warning is on. A tick in the warning window has the opposite sense and
    // arrives at this box as 0.
    connect(opozorilo_, &controls::VoCheckBox::Click, this,
            [this] { SetUnassignedWarning(opozorilo_->Value() == 1); });
    // The base answers its own keys first (New, Delete); these run after it.
    connect(client, &BarClient::ButtonClick, this, &TimetablesTab::onButtonClick);
    connect(client, &BarClient::EditBegin, this, &TimetablesTab::onEditBegin);
    connect(client, &BarClient::EditEnd, this, &TimetablesTab::onEditEnd);
    // The signal brings no cancel flag, so guarded is given a throwaway one. showCurrent then
    // fills the name field from the record again, discarding what was typed.
    connect(client, &BarClient::CancelEdit, this, [this] {
        bool ignored = false;
        shell::guarded(ignored, [this] { showCurrent(); });
    });
    connect(client, &BarClient::CancelAddNew, this, &TimetablesTab::onCancelAddNew);
}

// True on the page that may change timetables. On the print page it is false, which leaves the
// editing keys off the bar and opens the turns with the other setting.
bool TimetablesTab::managing() const {
    return Page()->ShownPageId() != core::page::kPrintTimetableSelection;
}

// Find counts as browsing because no record is being edited, and so does having no bar at all.
bool TimetablesTab::browsing() const {
    const VoComndBar* bar = Bar();
    return !bar || bar->State() == VoComndBar::kBrowse || bar->State() == VoComndBar::kFind;
}

// With no arrangement the result is -1, the same mark core::current() uses for no timetable and no
// turn.
int TimetablesTab::arrangementId() const {
    return core::HasRecords(arrangements_) ? arrangements_.value("ID").toInt() : -1;
}

// --- Set-up -------------------------------------------------------------------------------

void TimetablesTab::openRecords(db::Recordset& rs) {
    db::Connection& conn = connection();
    RemoveLessonsWithoutDay(conn);
    OpenSelectionArrangements(arrangements_, conn);
    // The timetables stay empty at this stage; reload opens those of the chosen arrangement once
    // the window is shown.
    OpenNoTimetables(rs, conn);
    OpenSelectionTurns(turns_, conn, !managing());
    // Positions the arrangements before layOut hands this recordset to its grid.
    if (core::HasRecords(arrangements_)) core::FindCurrentArrangement(arrangements_);
    arrangementsGrid_->setDataFieldLenChrs(QStringLiteral("13"));
}

void TimetablesTab::layOut(shell::ui::PageLayout& layout) {
    // As wide as the timetables: both show names of 13 characters.
    layout.LayoutGrid(arrangementsGrid_, QStringLiteral("Arrangements"), &arrangements_,
                      QStringLiteral("IME"), QStringLiteral("Name"), kTimetablesWidth, 0);
    // The negative height is the space left free below the grid: -615 keeps 615 twips, or 41
    // pixels at 96 dpi, for the turn frame.
    layout.LayoutGrid(Grid(), settings().gridCaption, &Records(), settings().gridFields,
                      settings().gridFieldCaptions, kTimetablesWidth, -kTurnFrameHeight);
    layout.LayoutControl(turnusCon_, kTimetablesWidth, 0);
    layout.LayoutControl(Editor(), 0, -kTurnFrameHeight);
    layout.BeginFieldLayout();
    layOutFields(layout);
    layout.LayoutControl(opozoriloCon_, 0, 0);

    // The turn field has a layout of its own, so its origin and widths do not disturb the one that
    // places the editor's fields.
    shell::ui::PageLayout turn;
    turn.BeginFieldLayout(50, 0, 700);
    shell::ui::FieldArgs turnArgs;
    turnArgs.caption = QStringLiteral("Turn");
    turnArgs.binding = QStringLiteral("Oznaka");
    turnArgs.dataSource = &turns_;
    turn.LayoutField(turnusL_, turnusDC_, turnArgs);
    controls::InitControlChain(turnusCon_);
    // The turn list starts locked. SelectArrangementRow or applyTurnFrameRule unlocks it once
    // there is a timetable to work on.
    controls::SetChainEditable(turnusCon_, false, false);

    const QRect warning = shell::ui::TwipsGeometry(opozoriloCon_);
    // Leaves 100 twips free on either side: in a frame 4000 wide the box starts at 100 and is 3800
    // wide, so it ends at 3900.
    opozorilo_->setGeometry(gui::twipsToPixels(QRect(100, 90, warning.width() - 200, 390)));
    opozorilo_->setCaption(QStringLiteral("Warning of unarranged subjects"));
    opozorilo_->setLocked(false);
    opozorilo_->setValue(UnassignedWarningOn() ? 1 : 0);
}

void TimetablesTab::layOutFields(shell::ui::PageLayout& layout) {
    layout.LayoutField(
        urnikiImeL_, urnikiImeE_,
        shell::ui::boundFieldArgs(QStringLiteral("Name"), QStringLiteral("IME"), &Records()));
    // A name of the column's full length is wider than the frame beside two grids.
    shell::ui::KeepInsideFrame(urnikiImeE_);
}

// Shown again in the same visit: the selection reloads the lists.
void TimetablesTab::refreshRecords() {}

void TimetablesTab::afterShow(int) {
    shell::ui::ShowTurnControls(turnusL_, turnusDC_, core::Project().singleTurn);
    editing_ = false;
    ready_ = true;
}

void TimetablesTab::AttachBar() {
    VoComndBar* bar = Bar();
    if (!bar) return;
    // Both grids are always handed to the bar. The print page adds no keys to them, so timetables
    // can be chosen there but not changed.
    std::vector<VoComndBar::Param> params{arrangementsGrid_, Grid()};
    if (managing()) {
        const bool singleTurn = core::Project().singleTurn;
        for (CommandId key :
             {CommandId::Edit, CommandId::AddNew, CommandId::CopyAlt, CommandId::CopyTurn,
              CommandId::Delete, CommandId::DeleteTurn, CommandId::Undo, CommandId::Save}) {
            // With a single turn there is no other turn to copy to. The key that empties the turn
            // stays.
            if (key == CommandId::CopyTurn && singleTurn) continue;
            params.emplace_back(key);
        }
    }
    bar->Init(Client(), Editor(), params);
    // Change marks stay off while browsing; onEditBegin turns them on and onEditEnd turns them off
    // again.
    bar->setShowChangeDisabled(true);
}

// --- Selection ----------------------------------------------------------------------------

void TimetablesTab::SelectFirst() {
    // Without an arrangement there is nothing to load, and the tab strip is disabled so that no
    // page is opened without a timetable.
    if (core::HasRecords(arrangements_))
        SelectArrangementRow();
    else
        shell::ui::EnableTabStrip(false);
}

// Loads the timetables of the arrangement row the grid stands on, then gives the focus to the
// field that fits the bar's state. The inner block ends the busy state before the focus moves.
void TimetablesTab::SelectArrangementRow() {
    {
        core::ScopedBusy busy;
        reload();
    }
    VoComndBar* bar = Bar();
    const bool timetables = core::HasRecords(Records());
    if (browsing()) {
        controls::SetChainEditable(turnusCon_, timetables, true);
        shell::ui::SafeSetFocus(turnusDC_);
    } else if (bar) {
        // Outside browsing the name is the working field, and data entry is switched off when the
        // arrangement has no timetable to edit.
        bar->setDataEntryDisabled(!timetables);
        shell::ui::SafeSetFocus(urnikiImeE_);
    }
    if (bar) bar->UpdateButtons();
}

void TimetablesTab::reload() {
    db::Recordset& timetables = Records();
    // Binding shows the first row, which becomes current: the wanted one is read before.
    const int wanted = core::current().timetableId;
    OpenArrangementTimetables(timetables, connection(), arrangementId());
    Grid()->setDataSource(&timetables);
    // The wanted timetable may belong to another arrangement, or be -1 for none. If 12 is wanted
    // and the list holds 7 and 9, find fails and the first row is taken, which showCurrent then
    // makes current.
    if (core::HasRecords(timetables) && !timetables.find(db::Criteria::eq("ID", wanted)))
        timetables.moveFirst();
    refreshTurn();
    Grid()->setCaption(QString::fromLatin1(kTimetablesIn) +
                       core::FieldValue(arrangements_, "IME").toString());
    applyTurnFrameRule();
    // Comes last because it writes the row found above into core::current(), replacing whatever
    // the binding of the grid put there.
    showCurrent();
}

void TimetablesTab::refreshTurn() {
    // A turn is current only together with a timetable. If either list is empty, the ID becomes -1
    // and both the label and the shown text are cleared, so no turn of an earlier arrangement
    // remains.
    if (!core::HasRecords(Records()) || !core::HasRecords(turns_)) {
        turnusDC_->setText(QString());
        core::current().turnId = -1;
        core::current().turnLabel.clear();
        return;
    }
    turns_.moveFirst();
    core::FindCurrentTurn(turns_);
    // The label is copied before the combo box is bound to the same recordset, so the text set
    // afterwards does not depend on where binding leaves the row.
    const QString label = turns_.value("OZNAKA").toString();
    turnusDC_->setRowSource(&turns_);
    turnusDC_->setText(label);
}

// The turn list is the working field in browse while there is a timetable to work on.
void TimetablesTab::applyTurnFrameRule() {
    const bool editable =
        core::HasRecords(arrangements_) && core::HasRecords(Records()) && browsing();
    controls::SetChainEditable(turnusCon_, editable, editable);
}

// Brings the name field, the tab strip and core::current() into line with the rows the lists stand
// on. It is the last step after a reload, a delete, a copy or an undone edit.
void TimetablesTab::showCurrent() {
    Fill();
    shell::ui::EnableTabStrip(core::HasRecords(Records()));
    if (core::HasRecords(arrangements_)) core::SelectArrangement(arrangements_);
    // Called for an empty list as well, whereas an arrangement is selected only from an existing
    // row.
    core::SelectTimetable(Records());
}

void TimetablesTab::focusWorkingField() {
    shell::ui::SafeSetFocus(browsing() ? static_cast<QWidget*>(turnusDC_) : urnikiImeE_);
}

// The test for -1 protects the remembered ID when a new row raises several events: with timetable
// 12 current, the first event stores 12 and clears the current one, and later events find -1 and
// keep the 12.
void TimetablesTab::rowChanged() {
    const db::Recordset& timetables = Records();
    // A new row leaves no current timetable; Undo returns to the one current before.
    if (timetables.isOpen() && timetables.editMode() == db::EditMode::Add &&
        core::current().timetableId != -1)
        resumeTimetableId_ = core::current().timetableId;
    shell::ui::EnableTabStrip(core::HasRecords(timetables));
    if (core::HasRecords(arrangements_)) core::SelectArrangement(arrangements_);
    core::SelectTimetable(timetables);
    focusWorkingField();
}

void TimetablesTab::onTurnChange() {
    // The choice is read from the row of the recordset the combo box is bound to, not from its
    // text.
    if (core::HasRecords(turns_)) core::SelectTurn(turns_);
}

// --- The name -----------------------------------------------------------------------------

void TimetablesTab::loadFields(const db::Recordset& rs) {
    urnikiImeE_->setText(rs.value("IME").toString());
}

void TimetablesTab::clearFields() {
    urnikiImeE_->setText(QString());
}

QWidget* TimetablesTab::labelField() const {
    return urnikiImeE_;
}

// Serves both the field's Validating signal and checkFields. A refusal points back to the name
// field and sets cancel; an accepted name leaves cancel as it came, so the caller must start it at
// false.
void TimetablesTab::validateName(bool& cancel) {
    if (shell::settle([this](bool) { return CheckTimetableName(urnikiImeE_->Text()); },
                      core::CommandId::Save, [this](int) -> QWidget* { return urnikiImeE_; })
            .refused())
        cancel = true;
}

// Repeats the check made on leaving the field, so that a save which does not move the focus is
// checked too.
bool TimetablesTab::checkFields() {
    bool cancel = false;
    validateName(cancel);
    return !cancel;
}

// A new timetable and its units' first periods are written in the base's one transaction.
void TimetablesTab::storeRecord(db::Recordset& rs, bool adding) {
    StoreTimetable(rs, urnikiImeE_->Text(), arrangementId(), adding);
}

// The stored row is current again: it is the current timetable.
void TimetablesTab::afterSave(bool adding, const core::Outcome&) {
    core::SelectTimetable(Records());
    // Replaces the ID remembered from before New, so that undoing a later new row returns to the
    // timetable just saved.
    resumeTimetableId_ = core::current().timetableId;
    // The first timetable of an arrangement ends the state in which refreshTurn had set the turn
    // to -1, so the turn has to be found again.
    if (adding) refreshTurn();
    shell::ui::EnableTabStrip(true);
}

void TimetablesTab::onCancelAddNew() {
    bool ignored = false;
    shell::guarded(ignored, [this] {
        // Must precede SelectArrangementRow: reload takes the wanted timetable from
        // core::current(), which the new row had cleared, and would otherwise fall back to the
        // first row.
        if (resumeTimetableId_ != -1) core::current().timetableId = resumeTimetableId_;
        resumeTimetableId_ = -1;
        SelectArrangementRow();
    });
}

void TimetablesTab::onEditBegin() {
    // The turn is locked during an edit, so core::current() cannot move to another turn while a
    // name is unsaved.
    controls::SetChainEditable(turnusCon_, false, false);
    shell::ui::SafeSetFocus(urnikiImeE_);
    if (VoComndBar* bar = Bar()) bar->setShowChangeDisabled(false);
    editing_ = true;
}

void TimetablesTab::onEditEnd() {
    if (VoComndBar* bar = Bar()) bar->setShowChangeDisabled(true);
    // Unlocks the turn list before it is given the focus. The rule asks browsing(), so it depends
    // on the bar having left its edit state.
    applyTurnFrameRule();
    shell::ui::SafeSetFocus(turnusDC_);
    editing_ = false;
}

// --- Commands -----------------------------------------------------------------------------

std::optional<QString> TimetablesTab::deleteRefusal(const db::Recordset& rs) {
    // Nothing returned means that the delete may go on. For a scheduled timetable the base
    // receives the finished text, with the refusal's argument put in.
    const core::Outcome refusal = CheckTimetableUnscheduled(
        connection(), core::current().timetableId, rs.value("IME").toString(),
        ScheduledRefusal::Delete);
    if (!refusal.refused()) return std::nullopt;
    return core::SubstituteHash(refusal.text, refusal.argument);
}

shell::RecordTab::DeleteQuestion TimetablesTab::deleteQuestion(const db::Recordset& rs) {
    return {QString::fromLatin1(kTextConfirmTimetableDeletion),
            QString::fromLatin1(kTextCannotUndoDeletion), rs.value("IME")};
}

void TimetablesTab::deleteRecord(db::Recordset& rs) {
    // The record only supplies the ID; the deletion itself goes through the connection.
    DeleteTimetable(connection(), rs.value("ID").toInt());
}

// True when the action is refused because the timetable is scheduled. Unlike deleteRefusal, which
// hands its text to the base, this settles the refusal itself, so callers only have to stop.
bool TimetablesTab::refusedScheduled(ScheduledRefusal action) {
    const core::CurrentContext& context = core::current();
    return shell::settle(
               [&](bool) {
                   return CheckTimetableUnscheduled(connection(), context.timetableId,
                                                    context.timetableName, action);
               },
               core::CommandId::Save)
        .refused();
}

void TimetablesTab::onButtonClick(int type, bool& cancel) {
    switch (type) {
        case core::kBtnDelete:
            // After the base's delete: the row it returned to is the current timetable.
            shell::guarded(cancel, [this] { showCurrent(); });
            break;
        case core::kBtnCopy:
            // A cancelled dialog is not a failure, so copyTimetable does not receive the flag. The
            // two turn commands do, because they set it on a refusal.
            shell::guarded(cancel, [this] { copyTimetable(); });
            break;
        case core::kBtnCopyTurn:
            shell::guarded(cancel, [&] { copyTurn(cancel); });
            break;
        case core::kBtnDeleteTurn:
            shell::guarded(cancel, [&] { unscheduleTurn(cancel); });
            break;
        default:
            break;
    }
}

void TimetablesTab::copyTimetable() {
    db::Recordset& timetables = Records();
    // The dialog's answer is not needed: after a copy as after a cancel, the current timetable's
    // name tells which row to show.
    ShowCopyTimetableDialog(connection(), urnikiImeE_->Text(),
                      core::FieldValue(timetables, "IME").toString());
    // The copy, or after a cancel the timetable chosen before: rebinding the grid shows its
    // first row, which would become current.
    const QString current = core::current().timetableName;
    core::RequeryAtKey(timetables, QString(), Grid());
    core::FindAndShow(QStringLiteral("IME"), current, timetables, Grid());
    // Writes the row just found into core::current(), undoing what rebinding the grid may have
    // selected in between.
    showCurrent();
    focusWorkingField();
}

void TimetablesTab::copyTurn(bool& cancel) {
    if (refusedScheduled(ScheduledRefusal::CopyTurn)) {
        cancel = true;
        return;
    }
    ShowCopyTurnDialog(connection(), turnusDC_->Text());
    if (!core::HasRecords(turns_)) return;
    // The whole list: the target turn may sort before the source turn.
    if (FindTurn(turns_, core::current().turnId)) {
        const QString label = turns_.value("OZNAKA").toString();
        turnusDC_->setText(label);
        // The row was found by the current turn's ID, so only the label is brought up to date with
        // it.
        core::current().turnLabel = label;
        return;
    }
    // The current turn is not in the list, so the first one takes its place in the recordset, in
    // core::current() and in the combo box together.
    turns_.moveFirst();
    core::SelectTurn(turns_);
    turnusDC_->setListIndex(0);
}

void TimetablesTab::unscheduleTurn(bool& cancel) {
    // Asked before the question, so the planner does not confirm something that would then be
    // refused.
    if (refusedScheduled(ScheduledRefusal::DeleteTurn)) {
        cancel = true;
        return;
    }
    const core::CurrentContext& context = core::current();
    const UnscheduleAnswer answer =
        AskUnschedule({context.arrangementName, context.timetableName, context.turnLabel}, false);
    // Answering no is not a refusal: cancel stays as it was and nothing is removed.
    if (!answer.confirmed) return;
    // The planner's answer also decides whether permanent lessons are included. The lists here
    // show names only, so nothing is reloaded.
    UnscheduleTurn(connection(), context.timetableId, context.turnId, answer.includePermanent);
}

}  // namespace dd::timetable::ui
