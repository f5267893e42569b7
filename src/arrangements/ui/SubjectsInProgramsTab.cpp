/*
 * Shows the programs in one grid and the lines of the selected program in another, with a turn
 * filter, a sum of periods and an editor for one line. Selecting a program runs ownerChanged and
 * refreshForProgram, which read the lines, build the filter list and fill the editor; a new filter
 * value reads the lines again for the same program. readLines depends on programId() and
 * turnFilter_, where -1 means no restriction, so both must be right before it is called. A save
 * passes from saveRow to afterSave by way of savedGroup_ and savedTurn_, the keys by which the
 * written line is found again.
 */
#include "arrangements/ui/SubjectsInProgramsTab.h"

#include <QLineEdit>

#include "arrangements/ListLookUp.h"
#include "arrangements/ProgramLines.h"
#include "arrangements/Programs.h"
#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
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
#include "core/TextHelpers.h"
#include "platform/db/Criteria.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::chainMember;
using controls::VoComboBox;
using controls::VoComndBar;
using controls::VoText;
using shell::ui::boundFieldArgs;

namespace {

shell::MasterDetailTab::Settings tabSettings() {
    shell::MasterDetailTab::Settings settings;
    settings.keys = {core::CommandId::Find,      core::CommandId::Edit, core::CommandId::AddNew,
                     core::CommandId::DeleteAlt, core::CommandId::Undo, core::CommandId::Save};
    return settings;
}

}  // namespace

// Two focus chains are set up: filter_ is alone in the one of filterFrame_, tagged FL, and the
// editor's chain runs from subjectGroup_ at 0 to difficulty_ at 4.
SubjectsInProgramsTab::SubjectsInProgramsTab(shell::RecordPage* page)
    : MasterDetailTab(page, tabSettings()),
      filterFrame_(new controls::VoFrame(this)),
      filterL_(new controls::VoLabelNavadna(filterFrame_)),
      filter_(chainMember<VoComboBox>(filterFrame_, QStringLiteral("VTurnusuDC"), "FL", 0)),
      totalL_(new controls::VoLabelNavadna(filterFrame_)),
      total_(new controls::VoLabelNavadna(filterFrame_)),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor()),
                new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      slash_(new controls::VoLabelNavadna(Editor())),
      subjectGroup_(chainMember<VoComboBox>(Editor(), QStringLiteral("PreVPredOznakaDC"), "F", 0)),
      periods_(chainMember<VoText>(Editor(), QStringLiteral("PreVPredStUrE"), "M", 1)),
      block_(chainMember<VoText>(Editor(), QStringLiteral("PreVPredDolzinaTerminaE"), "M", 2)),
      turn_(chainMember<VoComboBox>(Editor(), QStringLiteral("PreVPredTurnusDC"), "M", 3)),
      difficulty_(
          chainMember<VoComboBox>(Editor(), QStringLiteral("PreVPredZahtevnostDC"), "L", 4)) {
    setObjectName(QStringLiteral("PreVPredFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("PreVPredPredmetnikiDG"));
    RowsGrid()->setObjectName(QStringLiteral("PreVPredPredmetiDG"));
    Editor()->setObjectName(QStringLiteral("PreVPredCon"));
    Client()->setObjectName(QStringLiteral("PreVPredBar"));
    filterL_->setObjectName(QStringLiteral("VTurnusuL"));
    totalL_->setObjectName(QStringLiteral("SkupajUrL"));
    total_->setObjectName(QStringLiteral("SkupajUrD"));
    for (VoText* digits : {periods_, block_}) digits->setForceCase(VoText::kDigits);

    connect(filter_, &VoComboBox::Change, this, &SubjectsInProgramsTab::onFilterChange);
    // Subject group, turn and, below, periods are checked as the focus leaves them. Each handler
    // captures its own field, because validateField picks the rule by comparing widgets. Block
    // length and difficulty have no check of this kind.
    for (QWidget* field : std::initializer_list<QWidget*>{subjectGroup_, turn_}) {
        connect(static_cast<VoComboBox*>(field), &VoComboBox::Validating, this,
                [this, field](bool& cancel) { cancel = !validateField(field); });
    }
    connect(periods_, &VoText::Validating, this,
            [this](bool& cancel) { cancel = !validateField(periods_); });
}

int SubjectsInProgramsTab::programId() const {
    // -1 stands for no program, both in an empty list and when the recordset stands on no row.
    // Callers test for >= 0 before they use program data.
    if (!core::HasRecords(programs_) || !programs_.hasCurrentRow()) return -1;
    return programs_.value("ID").toInt();
}

// --- Showing ------------------------------------------------------------------------------

// Every show reads the programs and the lists again (the grids' row handlers are quiet
// meanwhile) and ends on the program last selected; the tab then runs ownerChanged.
void SubjectsInProgramsTab::afterShow(int) {
    // Binding the grid moves its row, and the row change would overwrite the remembered program.
    const int remembered = core::RememberedProgramId();
    // build has just opened and bound the same recordsets, so the first show after it skips a
    // second reading. Later shows read the data again, except for the difficulties.
    if (!justBuilt_) {
        OpenPrograms(programs_, connection(), core::current().arrangementId);
        OpenGeneralSubjectGroups(subjectGroups_, connection());
        OpenTurns(turns_, connection());
        OwnerGrid()->setDataSource(&programs_);
        subjectGroup_->setRowSource(&subjectGroups_);
        turn_->setRowSource(&turns_);
    }
    justBuilt_ = false;
    shell::ui::ShowTurnControls(filterL_, filter_, core::Project().singleTurn);
    core::FindAndShow(QStringLiteral("ID"), remembered, programs_, OwnerGrid());
    // Each use of the bar in this class tests the pointer first, as the tab can be without one.
    if (VoComndBar* b = Bar()) b->setShowChangeDisabled(true);
}

void SubjectsInProgramsTab::build() {
    OpenPrograms(programs_, connection(), core::current().arrangementId);
    OpenGeneralSubjectGroups(subjectGroups_, connection());
    OpenTurns(turns_, connection());
    OpenDifficulties(difficulties_);
    // With -1 for program and turn, lines_ is open before a program is selected, so the grid and
    // the editor fields have a recordset to bind to.
    OpenProgramLines(lines_, connection(), -1, -1);
    justBuilt_ = true;
    shell::ui::PageLayout layout(Page(), this);
    OwnerGrid()->setDataFieldLenChrs(QStringLiteral("13"));
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Programs"), &programs_, QString(), QString(), 0,
                      0);
    layout.LayoutGrid(RowsGrid(), QStringLiteral("Program"), &lines_,
                      QStringLiteral("OZNAKA;UR;TURNUS;ZAHTEVNOST"),
                      QStringLiteral("Subject;Pe/L;Tur;Diff"), 4000, -615);
    // The grid narrows itself to its columns; the frame below it takes the same width.
    layout.LayoutControl(filterFrame_, shell::ui::TwipsGeometry(RowsGrid()).width(), 0);
    // layOutFilter measures the frame to place the sum at its right edge, so the frame must have
    // its width by now.
    layOutFilter();
    layout.LayoutControl(Editor(), 0, 0);
    layOutEditor();
}

void SubjectsInProgramsTab::layOutFilter() {
    filterFrame_->setCaptionShown(false);
    auto place = [](QWidget* w, int left, int width) {
        w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(90), gui::twipsToPixels(width),
                       gui::twipsToPixels(390));
    };
    // The turn chooser on the left, the sum ending 120 twips inside the frame's right edge.
    const int totalLeft = shell::ui::TwipsGeometry(filterFrame_).width() - 120 - 700;
    place(filterL_, 60, 900);
    place(filter_, 990, 900);
    // In a frame 6000 twips wide totalLeft is 6000 - 120 - 700 = 5180. The sum then covers 5180 to
    // 5880 and its caption 4350 to 5150, which leaves 30 twips between them.
    place(totalL_, totalLeft - 830, 800);
    place(total_, totalLeft, 700);
    filterL_->setCaption(QStringLiteral("In turn:"));
    totalL_->setCaption(QStringLiteral("Total:"));
    filter_->setListFields(QStringLiteral("TURNUS"));
    controls::InitControlChain(filterFrame_);
}

void SubjectsInProgramsTab::layOutEditor() {
    shell::ui::PageLayout fields;
    fields.BeginFieldLayout(50, 600, 2500);
    fields.LayoutField(captions_[0], subjectGroup_,
                       boundFieldArgs("Label", QStringLiteral("OZNAKA;Ime"), &subjectGroups_));
    fields.LayoutField(captions_[1], periods_,
                       boundFieldArgs("Periods / Length", QStringLiteral("STEVILO_UR:2"), &lines_));
    // Periods and block length share caption 1, which is why four captions are enough for five
    // fields. The mode goes back to 0 before the turn gets its own caption.
    fields.SetFieldColumnMode(60);
    slash_->resize(gui::twipsToPixels(120), gui::twipsToPixels(390));
    fields.LayoutField(slash_, nullptr, boundFieldArgs("/", QString(), nullptr));
    fields.LayoutField(nullptr, block_,
                       boundFieldArgs(QString(), QStringLiteral("DOLZINA_TERMINA:2"), &lines_));
    fields.SetFieldColumnMode(0);
    fields.LayoutField(captions_[2], turn_,
                       boundFieldArgs("Turn", QStringLiteral("OZNAKA"), &turns_));
    fields.LayoutField(
        captions_[3], difficulty_,
        boundFieldArgs("Difficulty", QStringLiteral("Zahtevnost;Opis"), &difficulties_));
    for (VoText* digits : {periods_, block_}) digits->textBox()->setMaxLength(2);
    controls::InitControlChain(Editor());
}

// --- Refreshing ---------------------------------------------------------------------------

void SubjectsInProgramsTab::refreshForProgram() {
    // Reset before readLines, which passes the filter on. A turn chosen for the former program
    // need not occur in this one.
    turnFilter_ = -1;
    readLines();
    rebuildTurnList();
    // Without a program the former caption stays, since there is no label to read.
    if (programId() >= 0)
        RowsGrid()->setCaption(QStringLiteral("Program: ") + programs_.value("OZNAKA").toString());
    setFilterLock();
    fill();
}

void SubjectsInProgramsTab::readLines() {
    // An edit or a new row still pending is given up before the same recordset is opened again.
    if (lines_.isOpen() && lines_.editMode() != db::EditMode::None) lines_.cancelUpdate();
    OpenProgramLines(lines_, connection(), programId(), turnFilter_);
    RowsGrid()->setDataSource(&lines_);
    // The sum covers the lines just read, so with a turn in the filter it counts only the lines
    // shown for that turn.
    total_->setCaption(QString::number(TotalPeriods(lines_)));
}

void SubjectsInProgramsTab::rebuildTurnList() {
    if (programId() >= 0) {
        OpenProgramLineTurns(lineTurns_, connection(), programId());
        filter_->setRowSource(&lineTurns_);
    }
    // The text goes to 0 in both cases; without a program the list itself is left as it was.
    filter_->setText(QStringLiteral("0"));
}

void SubjectsInProgramsTab::setFilterLock() {
    const int s = State();
    // The filter is open only while the page shows lines. During an edit or on a new row a change
    // would run readLines, which cancels what is being entered.
    const bool editable = core::HasRecords(programs_) && core::HasRecords(lines_) &&
                          (s == VoComndBar::kBrowse || (s == VoComndBar::kFind && !Editing()));
    // In the find state only the filter's own lock is changed; in the other states the whole chain
    // of the frame is switched.
    if (s == VoComndBar::kFind) {
        filter_->setLocked(!editable);
        return;
    }
    controls::SetChainEditable(filterFrame_, editable, true);
}

void SubjectsInProgramsTab::fill() {
    // A new row counts as no row here, so the editor is emptied instead of being loaded from
    // unsaved values. startNew relies on this.
    const bool row =
        lines_.isOpen() && lines_.hasCurrentRow() && lines_.editMode() != db::EditMode::Add;
    if (!row) {
        shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Subject"),
                                    QStringLiteral("Adding subject"), {}, {});
        for (VoText* t : {periods_, block_}) t->setText(QString());
        for (VoComboBox* c : {subjectGroup_, turn_, difficulty_}) c->setText(QString());
        return;
    }
    shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Subject"),
                                QStringLiteral("Adding subject"), lines_.value("OZNAKA"),
                                lines_.value("IME"));
    subjectGroup_->setText(core::FieldValue(lines_, "OZNAKA").toString());
    periods_->setText(core::FieldValue(lines_, "STEVILO_UR").toString());
    block_->setText(core::FieldValue(lines_, "DOLZINA_TERMINA").toString());
    turn_->setText(core::FieldValue(lines_, "TURNUS").toString());
    difficulty_->setText(core::FieldValue(lines_, "ZAHTEVNOST").toString());
}

// The subject group never changes on a stored line; periods and turn stay as the
// arrangement uses them. A new line has every field open (the bar unlocks the editor).
void SubjectsInProgramsTab::setLocks() {
    const int s = State();
    if (s == VoComndBar::kBrowse) {
        setFilterLock();
        return;
    }
    // On a new row, and in a search that is not editing, the locks are left as they are. What
    // follows concerns an edit of a stored line.
    if (s == VoComndBar::kAdd || (s == VoComndBar::kFind && !Editing())) return;
    subjectGroup_->setLocked(true);
    // With no line to edit the other four fields are locked as well, and the focus is not moved.
    if (!core::HasRecords(lines_)) {
        for (controls::VoInputControl* c :
             std::initializer_list<controls::VoInputControl*>{periods_, turn_, block_, difficulty_})
            c->setLocked(true);
        return;
    }
    // Asked for the line now shown. The four locks below are set in both directions, so none is
    // left over from the line edited before.
    const bool used = ArrangementUsesLine(connection(), programId(),
                                          lines_.value("ID_SKUPINE_PREDMETOV").toInt());
    periods_->setLocked(used);
    turn_->setLocked(used);
    block_->setLocked(false);
    difficulty_->setLocked(false);
    // The block length takes the focus because it is open in either case, while the periods may be
    // locked.
    shell::ui::SafeSetFocus(block_);
}

void SubjectsInProgramsTab::setDefaults() {
    subjectGroup_->setText(QString());
    periods_->setText(QString());
    block_->setText(QStringLiteral("1"));
    // Proposes the turn of the line added last, so several lines for one turn can be entered in a
    // row. editEnd sets the proposal back to 0.
    turn_->setText(nextTurn_);
    difficulty_->setText(QStringLiteral("2"));
}

// Subject group and turn together identify a line, as a program may hold the same group in several
// turns. When no line has the pair, the grid stands on the first one; without lines nothing
// happens.
void SubjectsInProgramsTab::findLine(const QVariant& subjectGroupId, const QVariant& turnId) {
    if (!core::HasRecords(lines_)) return;
    lines_.moveFirst();
    if (!lines_.find(db::Criteria::eq("ID_SKUPINE_PREDMETOV", subjectGroupId) &&
                     db::Criteria::eq("ID_TURNUSA", turnId)))
        lines_.moveFirst();
    RowsGrid()->RefreshDG();
}

// --- Events -------------------------------------------------------------------------------

void SubjectsInProgramsTab::ownerChanged() {
    bool ignored = false;
    guarded(ignored, [this] {
        refreshForProgram();
        // The locks depend on the lines of the new program, so they come after these have been
        // read.
        setLocks();
        if (State() != VoComndBar::kFind)
            if (VoComndBar* b = Bar()) b->UpdateButtons();
        // Written last and only for a real program, so an empty list does not wipe out the program
        // remembered from before.
        if (programId() >= 0) core::RememberedProgramId() = programId();
    });
}

void SubjectsInProgramsTab::rowChanged() {
    shell::reported([this] {
        fill();
        setLocks();
    });
}

// Another turn in the filter: its lines and those of every week; 0 shows them all.
void SubjectsInProgramsTab::onFilterChange() {
    bool ignored = false;
    guarded(ignored, [this] {
        const int chosen = currentValue(lineTurns_, QStringLiteral("ID")).toInt();
        // An id of 3 stays 3, while 0 becomes -1, the value readLines passes on for no
        // restriction. An empty value also ends as -1, since toInt makes 0 of it.
        turnFilter_ = chosen != 0 ? chosen : -1;
        readLines();
        setFilterLock();
        fill();
    });
    shell::ui::SafeSetFocus(filter_);
}

// F6: the editor emptied for the new row, with the proposals of a new line.
void SubjectsInProgramsTab::startNew() {
    // The order matters: fill empties the fields of a new row and would wipe out the proposals if
    // it ran after setDefaults.
    fill();
    setDefaults();
}

void SubjectsInProgramsTab::editBegin() {
    filter_->setLocked(true);
    shell::ui::SafeSetFocus(subjectGroup_);
    if (VoComndBar* b = Bar()) b->setShowChangeDisabled(false);
    // Has to come after the focus call above: for a stored line setLocks locks the subject group
    // and moves the focus on to the block length. On a new line the focus stays on the subject
    // group.
    if (State() == VoComndBar::kEdit) setLocks();
}

// A specific turn in the filter gives way to all lines, on the same line.
void SubjectsInProgramsTab::editEnd() {
    shell::reported([this] {
        if (lineTurns_.isOpen() && turnFilter_ != -1) {
            const bool row =
                lines_.isOpen() && lines_.hasCurrentRow() && lines_.editMode() != db::EditMode::Add;
            // The keys are copied before readLines opens lines_ again and the current line is
            // lost. Without a line both stay null.
            const QVariant group = row ? lines_.value("ID_SKUPINE_PREDMETOV") : QVariant();
            const QVariant turn = row ? lines_.value("ID_TURNUSA") : QVariant();
            // The row handlers stay quiet while the lines are replaced, so fill and setLocks do
            // not run for rows that are only passed through; fill follows once at the end.
            quietly([&] {
                turnFilter_ = -1;
                readLines();
                findLine(group, turn);
            });
        }
        if (VoComndBar* b = Bar()) b->setShowChangeDisabled(true);
        // The edit may have brought a new turn into the program or removed one, so the list of the
        // filter is built again.
        rebuildTurnList();
        setFilterLock();
        fill();
        nextTurn_ = QStringLiteral("0");
    });
}

// --- Saving -------------------------------------------------------------------------------

QWidget* SubjectsInProgramsTab::fieldOf(int field) const {
    switch (LineField(field)) {
        case LineField::SubjectGroup:
            return subjectGroup_;
        case LineField::Periods:
            return periods_;
        case LineField::Block:
            return block_;
        case LineField::Turn:
            return turn_;
        case LineField::None:
            break;
    }
    return nullptr;
}

// The checks of one field as the focus leaves it (not while the page only shows lines).
bool SubjectsInProgramsTab::validateField(QWidget* field) {
    const int s = State();
    // Outside of editing and adding a field may be left without any check.
    if (s != VoComndBar::kEdit && s != VoComndBar::kAdd) return true;
    LineField which = LineField::None;
    if (field == subjectGroup_)
        which = LineField::SubjectGroup;
    else if (field == periods_)
        which = LineField::Periods;
    else if (field == turn_)
        which = LineField::Turn;
    // All four texts go along, so a rule for one field can take the others into account. A widget
    // without a rule leaves which at None.
    const LineInput input{subjectGroup_->Text(), periods_->Text(), block_->Text(), turn_->Text()};
    // The focus stays where it is: the field is being left.
    return !shell::settle([&](bool) { return CheckLineField(which, input); }, core::CommandId::Save)
                .refused();
}

core::Outcome SubjectsInProgramsTab::saveRow(bool adding, bool) {
    LineEdit edit;
    edit.input = {subjectGroup_->Text(), periods_->Text(), block_->Text(), turn_->Text()};
    edit.programId = programId();
    // A new line finds its group by the label chosen in the box. A stored line takes the key from
    // its row, as setLocks keeps that field locked during an edit.
    edit.subjectGroupId = adding ? idOfLabel(subjectGroups_, edit.input.subjectGroup)
                                 : lines_.value("ID_SKUPINE_PREDMETOV");
    edit.turnId = idOfLabel(turns_, edit.input.turn);
    const QVariant chosen = lookUp(difficulties_, QStringLiteral("Zahtevnost"), difficulty_->Text(),
                                   QStringLiteral("Zahtevnost"));
    // A text that is not in the list gives a null difficulty and not 0, which toInt alone would
    // make of it.
    edit.difficulty = chosen.isValid() ? QVariant(chosen.toInt()) : QVariant();
    // The turn is part of the line's key and may change in the edit, so the old one is sent along.
    // For a line moved from turn 1 to turn 3, storedTurnId is 1 and turnId is 3.
    if (!adding) edit.storedTurnId = lines_.value("ID_TURNUSA").toInt();
    // Kept for afterSave, which reads the lines again and then has only these two values to find
    // the written one.
    savedGroup_ = edit.subjectGroupId;
    savedTurn_ = edit.turnId;
    return SaveProgramLine(connection(), edit, adding);
}

// The grid reads the lines again and stands on the saved one.
void SubjectsInProgramsTab::afterSave(bool adding, const core::Outcome&) {
    quietly([&] {
        // The grid's new row is dropped before the lines are read again; the stored line comes
        // back with them.
        if (adding) RowsGrid()->AddNewCancel();
        readLines();
        findLine(savedGroup_, savedTurn_);
    });
    // The row handlers were quiet during the search, so the editor is filled here explicitly.
    fill();
    // Taken after fill, so it is the turn of the line on which the grid now stands. It becomes the
    // proposal for the next new line.
    if (adding) nextTurn_ = turn_->Text();
}

// --- Deleting -----------------------------------------------------------------------------

core::Outcome SubjectsInProgramsTab::deleteRow(bool confirmed) {
    // Program, subject group and turn together name the line to delete. They are read from the
    // stored row, while the label is the text shown in the editor.
    return DeleteLineOfProgram(
        connection(), programId(), lines_.value("ID_SKUPINE_PREDMETOV").toInt(),
        lines_.value("ID_TURNUSA").toInt(), subjectGroup_->Text(),
        core::JoinCodeName(lines_.value("OZNAKA"), lines_.value("IME")), confirmed);
}

void SubjectsInProgramsTab::afterDelete() {
    // The deleted line may have been the last one of its turn, so the choices of the filter are
    // built again.
    rebuildTurnList();
    setFilterLock();
    // readLines is not called here, so the sum is computed separately from the lines as they now
    // stand.
    total_->setCaption(QString::number(TotalPeriods(lines_)));
}

}  // namespace dd::arrangements
