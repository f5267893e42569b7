/*
 * Shows the programs of the current arrangement beside the lines of the chosen one, and lets the
 * planner add, change and delete those lines. A program change runs refreshForProgram, which
 * rereads the lines, rebuilds the turn filter and fills the editor; the command bar's signals lead
 * to save, deleteLine and the begin and end of an edit. While the code itself moves or rebinds the
 * grids, refreshing_ silences their row handlers, and the caller then refreshes once. turnFilter_
 * is -1 for all turns, and editing_ tells a Find during an edit from a plain one. ShowTab has to
 * run first, as it opens the lists and builds the controls.
 */
#include "arrangements/ui/PreVPredTab.h"

#include <QLineEdit>
#include <QScopedValueRollback>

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
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::chainMember;
using controls::VoComboBox;
using controls::VoComndBar;
using controls::VoText;
using shell::ui::boundFieldArgs;

// Members are initialised in the order the class declares them, so filterFrame_ and editor_ must
// be declared before the controls that take them as parent.
PreVPredTab::PreVPredTab(shell::RecordPage* page)
    : QWidget(page),
      page_(page),
      programsGrid_(new controls::VoDataGrid(this)),
      linesGrid_(new controls::VoDataGrid(this)),
      filterFrame_(new controls::VoFrame(this)),
      filterL_(new controls::VoLabelNavadna(filterFrame_)),
      filter_(chainMember<VoComboBox>(filterFrame_, QStringLiteral("VTurnusuDC"), "FL", 0)),
      totalL_(new controls::VoLabelNavadna(filterFrame_)),
      total_(new controls::VoLabelNavadna(filterFrame_)),
      editor_(new controls::VoFrame(this)),
      captions_{new controls::VoLabelNavadna(editor_), new controls::VoLabelNavadna(editor_),
                new controls::VoLabelNavadna(editor_), new controls::VoLabelNavadna(editor_)},
      slash_(new controls::VoLabelNavadna(editor_)),
      subjectGroup_(chainMember<VoComboBox>(editor_, QStringLiteral("PreVPredOznakaDC"), "F", 0)),
      periods_(chainMember<VoText>(editor_, QStringLiteral("PreVPredStUrE"), "M", 1)),
      block_(chainMember<VoText>(editor_, QStringLiteral("PreVPredDolzinaTerminaE"), "M", 2)),
      turn_(chainMember<VoComboBox>(editor_, QStringLiteral("PreVPredTurnusDC"), "M", 3)),
      difficulty_(chainMember<VoComboBox>(editor_, QStringLiteral("PreVPredZahtevnostDC"), "L", 4)),
      client_(new controls::VoComndBarClient(this)) {
    // The tab stays hidden until ShowTab has bound its grids and calls show().
    hide();
    setObjectName(QStringLiteral("PreVPredFrame"));
    programsGrid_->setObjectName(QStringLiteral("PreVPredPredmetnikiDG"));
    linesGrid_->setObjectName(QStringLiteral("PreVPredPredmetiDG"));
    linesGrid_->setSecondKeySet(true);
    editor_->setObjectName(QStringLiteral("PreVPredCon"));
    client_->setObjectName(QStringLiteral("PreVPredBar"));
    filterL_->setObjectName(QStringLiteral("VTurnusuL"));
    totalL_->setObjectName(QStringLiteral("SkupajUrL"));
    total_->setObjectName(QStringLiteral("SkupajUrD"));
    for (VoText* digits : {periods_, block_}) digits->setForceCase(VoText::kDigits);

    connect(programsGrid_, &controls::VoDataGrid::RowColChange, this,
            &PreVPredTab::onProgramChange);
    connect(linesGrid_, &controls::VoDataGrid::RowColChange, this, &PreVPredTab::onLineChange);
    connect(filter_, &VoComboBox::Change, this, &PreVPredTab::onFilterChange);
    // Only combo boxes may stand in this list, because the cast below is unchecked. Each lambda
    // captures its own copy of the field pointer.
    for (QWidget* field : std::initializer_list<QWidget*>{subjectGroup_, turn_}) {
        connect(static_cast<VoComboBox*>(field), &VoComboBox::Validating, this,
                [this, field](bool& cancel) { cancel = !validateField(field); });
    }
    connect(periods_, &VoText::Validating, this,
            [this](bool& cancel) { cancel = !validateField(periods_); });

    using Client = controls::VoComndBarClient;
    // Exceptions must not pass through a Qt signal. The flow's error is reported here and cancel
    // is set, so the bar learns that the step failed.
    auto guarded = [this](bool& cancel, auto flow) {
        try {
            flow();
        } catch (const std::exception& error) {
            core::ReportError(error);
            cancel = true;
        }
    };
    connect(client_, &Client::ButtonClick, this, &PreVPredTab::onButtonClick);
    // save() returns false for a refused line, which becomes a cancel. Its argument chooses
    // between an insert and an update.
    connect(client_, &Client::AcceptAddNew, this,
            [this, guarded](bool& cancel) { guarded(cancel, [&] { cancel = !save(true); }); });
    connect(client_, &Client::AcceptEdit, this,
            [this, guarded](bool& cancel) { guarded(cancel, [&] { cancel = !save(false); }); });
    // This signal has no cancel argument, so a local variable takes the flag that guarded() sets.
    connect(client_, &Client::CancelAddNew, this, [this, guarded] {
        bool ignored = false;
        guarded(ignored, [&] {
            core::ScopedBusy busy;
            core::CancelAddNew(lines_, linesGrid_);
            fill();
        });
    });
    connect(client_, &Client::ClearAddNew, this, [this] { setDefaults(); });
    // Edited values reach the database only in save(), so undoing an edit just means filling the
    // fields from the stored row again.
    connect(client_, &Client::CancelEdit, this, [this, guarded] {
        bool ignored = false;
        guarded(ignored, [&] {
            core::ScopedBusy busy;
            fill();
        });
    });
    connect(client_, &Client::EditBegin, this, &PreVPredTab::onEditBegin);
    connect(client_, &Client::EditEnd, this, [this, guarded] {
        bool ignored = false;
        guarded(ignored, [&] { onEditEnd(); });
    });
    page->addTab(this);
}

VoComndBar* PreVPredTab::bar() const {
    return page_->Bar();
}

int PreVPredTab::state() const {
    return controls::stateOf(bar());
}

int PreVPredTab::programId() const {
    // Without a current program the id is -1. Callers either test for >= 0 or pass the -1 on to
    // the queries.
    if (!core::HasRecords(programs_) || !programs_.hasCurrentRow()) return -1;
    return programs_.value("ID").toInt();
}

// --- Showing ------------------------------------------------------------------------------

void PreVPredTab::ShowTab(int pageId) {
    // Binding the grid moves its row, and the row change overwrites the remembered program.
    const int remembered = core::RememberedProgramId();
    // TabLoaded stands first so that it is called on every show; with built_ in front, the short
    // circuit would skip it until the controls exist.
    const bool builtBefore = core::TabLoaded(pageId, true) && built_;
    {
        // Covers the binding and the search for the remembered program. Otherwise each row passed
        // on the way would reread lines and overwrite the remembered id.
        QScopedValueRollback<bool> quiet(refreshing_, true);
        OpenPrograms(programs_, core::current().arrangementId);
        OpenGeneralSubjectGroups(subjectGroups_);
        // Programs, subject groups and turns are reread on each show and bound again; the
        // difficulties are read only in build().
        if (builtBefore) {
            OpenTurns(turns_);
            programsGrid_->setDataSource(&programs_);
            subjectGroup_->setRowSource(&subjectGroups_);
            turn_->setRowSource(&turns_);
        } else {
            build();
        }
        shell::ui::ShowTurnControls(filterL_, filter_, core::Project().singleTurn);
        show();
        raise();
        attachBar();
        core::FindAndShow(QStringLiteral("ID"), remembered, programs_, programsGrid_);
    }
    // The row handler was silenced above, so the lines of the program finally reached are loaded
    // explicitly, once.
    refreshForProgram();
    if (VoComndBar* b = bar()) b->setShowChangeDisabled(true);
    // If the remembered program was not found, the one the grid stands on takes its place. An id
    // of -1 is not stored.
    if (programId() >= 0) core::RememberedProgramId() = programId();
}

void PreVPredTab::build() {
    OpenTurns(turns_);
    OpenDifficulties(difficulties_);
    // Opened with program -1 just to give the grid and the fields a recordset to bind;
    // refreshForProgram reads the real lines afterwards.
    OpenProgramLines(lines_, -1, -1);
    shell::ui::PageLayout layout(page_, this);
    programsGrid_->setDataFieldLenChrs(QStringLiteral("13"));
    layout.LayoutGrid(programsGrid_, QStringLiteral("Programs"), &programs_, QString(), QString(),
                      0, 0);
    // Fields and headings pair up by position, so both lists must change together.
    layout.LayoutGrid(linesGrid_, QStringLiteral("Program"), &lines_,
                      QStringLiteral("OZNAKA;UR;TURNUS;ZAHTEVNOST"),
                      QStringLiteral("Subject;Pe/L;Tur;Diff"), 4000, -615);
    // The grid narrows itself to its columns; the frame below it takes the same width.
    layout.LayoutControl(filterFrame_, shell::ui::TwipsGeometry(linesGrid_).width(), 0);
    // Needs the frame's final width, from which the place of the sum is worked out.
    layOutFilter();
    layout.LayoutControl(editor_, 0, 0);
    layOutEditor();
    // Set last: if a step above throws, the next show builds the page again.
    built_ = true;
}

void PreVPredTab::layOutFilter() {
    filterFrame_->setCaptionShown(false);
    auto place = [](QWidget* w, int left, int width) {
        w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(90), gui::twipsToPixels(width),
                       gui::twipsToPixels(390));
    };
    // The turn chooser on the left, the sum ending 120 twips inside the frame's right edge.
    const int totalLeft = shell::ui::TwipsGeometry(filterFrame_).width() - 120 - 700;
    // In a frame 5000 twips wide totalLeft is 5000 - 120 - 700 = 4180. The sum then covers 4180 to
    // 4880 and its caption 3350 to 4150, while the turn label and chooser on the left end at 1890.
    place(filterL_, 60, 900);
    place(filter_, 990, 900);
    place(totalL_, totalLeft - 830, 800);
    place(total_, totalLeft, 700);
    filterL_->setCaption(QStringLiteral("In turn:"));
    totalL_->setCaption(QStringLiteral("Total:"));
    filter_->setListFields(QStringLiteral("TURNUS"));
    controls::InitControlChain(filterFrame_);
}

void PreVPredTab::layOutEditor() {
    shell::ui::PageLayout fields;
    fields.BeginFieldLayout(50, 600, 2500);
    fields.LayoutField(captions_[0], subjectGroup_,
                       boundFieldArgs("Label", QStringLiteral("OZNAKA;Ime"), &subjectGroups_));
    fields.LayoutField(captions_[1], periods_,
                       boundFieldArgs("Periods / Length", QStringLiteral("STEVILO_UR:2"), &lines_));
    // The slash and the block length share the caption "Periods / Length" with the field before
    // them, so they are laid out in column mode. The mode must go back to 0 before the turn is
    // placed.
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
    // Two characters keep both numbers at 99 or below.
    for (VoText* digits : {periods_, block_}) digits->textBox()->setMaxLength(2);
    controls::InitControlChain(editor_);
}

void PreVPredTab::attachBar() {
    VoComndBar* b = bar();
    if (!b) return;
    using core::CommandId;
    // The commands are split between the grids: Find searches the programs, while New and Delete
    // work on the lines, as onButtonClick shows.
    b->Init(client_, editor_,
            {programsGrid_, linesGrid_, CommandId::Find, CommandId::Edit, CommandId::AddNew,
             CommandId::DeleteAlt, CommandId::Undo, CommandId::Save});
}

// --- Refreshing ---------------------------------------------------------------------------

void PreVPredTab::refreshForProgram() {
    // Reset before readLines, which uses it: a turn chosen for the previous program need not occur
    // in this one. The lock comes after the reading, since it depends on whether there are lines.
    turnFilter_ = -1;
    readLines();
    rebuildTurnList();
    if (programId() >= 0)
        linesGrid_->setCaption(QStringLiteral("Program: ") + programs_.value("OZNAKA").toString());
    setFilterLock();
    fill();
}

void PreVPredTab::readLines() {
    // A pending add or edit is dropped before the recordset is opened anew.
    if (lines_.isOpen() && lines_.editMode() != db::EditMode::None) lines_.cancelUpdate();
    OpenProgramLines(lines_, programId(), turnFilter_);
    linesGrid_->setDataSource(&lines_);
    // Summed over the lines just read, so the total follows the turn filter.
    total_->setCaption(QString::number(TotalPeriods(lines_)));
}

void PreVPredTab::rebuildTurnList() {
    if (programId() >= 0) {
        OpenProgramLineTurns(lineTurns_, programId());
        filter_->setRowSource(&lineTurns_);
    }
    // The text 0 stands for all turns, matching a turnFilter_ of -1.
    filter_->setText(QStringLiteral("0"));
}

void PreVPredTab::setFilterLock() {
    const int s = state();
    // With a program and lines present, the filter is open in Browse and in a Find outside an
    // edit. In Edit, in Add and in a Find during an edit it is locked, and so it is when either
    // list is empty.
    const bool editable = core::HasRecords(programs_) && core::HasRecords(lines_) &&
                          (s == VoComndBar::kBrowse || (s == VoComndBar::kFind && !editing_));
    if (s == VoComndBar::kFind) {
        filter_->setLocked(!editable);
        return;
    }
    controls::SetChainEditable(filterFrame_, editable, true);
}

void PreVPredTab::fill() {
    // A row still being added has no stored values to show, so it is treated like no row and the
    // fields are emptied.
    const bool row =
        lines_.isOpen() && lines_.hasCurrentRow() && lines_.editMode() != db::EditMode::Add;
    if (!row) {
        shell::ui::SetEditorCaption(editor_, state(), QStringLiteral("Subject"),
                                    QStringLiteral("Adding subject"), {}, {});
        for (VoText* t : {periods_, block_}) t->setText(QString());
        for (VoComboBox* c : {subjectGroup_, turn_, difficulty_}) c->setText(QString());
        return;
    }
    shell::ui::SetEditorCaption(editor_, state(), QStringLiteral("Subject"),
                                QStringLiteral("Adding subject"), lines_.value("OZNAKA"),
                                lines_.value("IME"));
    // The fields carry labels, not ids; save() looks the turn's id up again from its text, and for
    // a new line the subject group's too.
    subjectGroup_->setText(core::FieldValue(lines_, "OZNAKA").toString());
    periods_->setText(core::FieldValue(lines_, "STEVILO_UR").toString());
    block_->setText(core::FieldValue(lines_, "DOLZINA_TERMINA").toString());
    turn_->setText(core::FieldValue(lines_, "TURNUS").toString());
    difficulty_->setText(core::FieldValue(lines_, "ZAHTEVNOST").toString());
}

// The subject group never changes on a stored line; periods and turn stay as the
// arrangement uses them. A new line has every field open (the bar unlocks the editor).
void PreVPredTab::setLocks() {
    const int s = state();
    if (s == VoComndBar::kBrowse) {
        setFilterLock();
        return;
    }
    // These states keep the locks they have. A Find started during an edit goes on, so a move to
    // another line still gets that line's locks.
    if (s == VoComndBar::kAdd || (s == VoComndBar::kFind && !editing_)) return;
    subjectGroup_->setLocked(true);
    if (!core::HasRecords(lines_)) {
        for (controls::VoInputControl* c :
             std::initializer_list<controls::VoInputControl*>{periods_, turn_, block_, difficulty_})
            c->setLocked(true);
        return;
    }
    // The question is asked for program and subject group, without the turn. If group 12 has lines
    // in turns 1 and 2 and is in use, periods and turn are locked on both.
    const bool used =
        ArrangementUsesLine(programId(), lines_.value("ID_SKUPINE_PREDMETOV").toInt());
    periods_->setLocked(used);
    turn_->setLocked(used);
    block_->setLocked(false);
    difficulty_->setLocked(false);
    // The subject group is locked and the periods may be, so the block length is the first field
    // sure to be open.
    shell::ui::SafeSetFocus(block_);
}

void PreVPredTab::setDefaults() {
    subjectGroup_->setText(QString());
    periods_->setText(QString());
    block_->setText(QStringLiteral("1"));
    // nextTurn_ holds the turn of the line added last, so several lines of one turn can be entered
    // in a row.
    turn_->setText(nextTurn_);
    difficulty_->setText(QStringLiteral("2"));
}

void PreVPredTab::findLine(const QVariant& subjectGroupId, const QVariant& turnId) {
    if (!core::HasRecords(lines_)) return;
    lines_.moveFirst();
    // Group and turn are matched together, because one subject group may have a line in more than
    // one turn. If there is no such line the first one is taken.
    if (!lines_.find(db::Criteria::eq("ID_SKUPINE_PREDMETOV", subjectGroupId) &&
                     db::Criteria::eq("ID_TURNUSA", turnId)))
        lines_.moveFirst();
    // The search moved the recordset only; the grid has to be told.
    linesGrid_->RefreshDG();
}

// --- Events -------------------------------------------------------------------------------

void PreVPredTab::onProgramChange() {
    if (refreshing_) return;
    try {
        core::ScopedBusy busy;
        refreshForProgram();
        // Comes after the refresh because the locks are decided by the line now current.
        setLocks();
        // The new program may have no lines, which can change what the bar offers; during a Find
        // the buttons are left alone.
        if (state() != VoComndBar::kFind)
            if (VoComndBar* b = bar()) b->UpdateButtons();
        if (programId() >= 0) core::RememberedProgramId() = programId();
    } catch (const std::exception& error) {
        core::ReportError(error);
    }
}

void PreVPredTab::onLineChange() {
    if (refreshing_) return;
    try {
        fill();
        // Moving to another line while editing can change which fields are open, since each line
        // is checked for use separately.
        setLocks();
    } catch (const std::exception& error) {
        core::ReportError(error);
    }
}

// Another turn in the filter: its lines and those of every week; 0 shows them all.
void PreVPredTab::onFilterChange() {
    try {
        core::ScopedBusy busy;
        // The id is taken from the row the chooser stands on, not from its text. Id 3 gives the
        // filter 3; id 0, or an empty value that toInt() turns into 0, gives -1 and shows all
        // lines.
        const int chosen = currentValue(lineTurns_, QStringLiteral("ID")).toInt();
        turnFilter_ = chosen != 0 ? chosen : -1;
        readLines();
        setFilterLock();
        fill();
    } catch (const std::exception& error) {
        core::ReportError(error);
    }
    // Outside the try block, so the chooser gets the focus back even after a reported error.
    shell::ui::SafeSetFocus(filter_);
}

void PreVPredTab::onButtonClick(int type, bool& cancel) {
    try {
        switch (type) {
            case core::kBtnFind:
                programsGrid_->Find(QString(), false);
                break;
            case core::kBtnNew: {
                core::ScopedBusy busy;
                linesGrid_->AddNew();
                // Must follow AddNew: a row change raised by it runs fill(), which would empty the
                // fields again.
                setDefaults();
                break;
            }
            case core::kBtnDelete:
                deleteLine(cancel);
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        core::ReportError(error);
        cancel = true;
    }
}

void PreVPredTab::onEditBegin() {
    // A filter change now would reread the lines and drop the row being added.
    filter_->setLocked(true);
    shell::ui::SafeSetFocus(subjectGroup_);
    if (VoComndBar* b = bar()) b->setShowChangeDisabled(false);
    // From here to onEditEnd a Find state counts as part of the edit, for setFilterLock and
    // setLocks alike.
    editing_ = true;
    // Only a stored line needs locks; they also move the focus on from the subject group, which is
    // then locked.
    if (state() == VoComndBar::kEdit) setLocks();
}

// A specific turn in the filter gives way to all lines, on the same line.
void PreVPredTab::onEditEnd() {
    // With the filter on turn 2, the line's group and turn are noted first, then all turns are
    // read and the cursor is put back on that line. The keys must be taken before readLines
    // replaces the rows.
    if (lineTurns_.isOpen() && turnFilter_ != -1) {
        const bool row =
            lines_.isOpen() && lines_.hasCurrentRow() && lines_.editMode() != db::EditMode::Add;
        const QVariant group = row ? lines_.value("ID_SKUPINE_PREDMETOV") : QVariant();
        const QVariant turn = row ? lines_.value("ID_TURNUSA") : QVariant();
        QScopedValueRollback<bool> quiet(refreshing_, true);
        turnFilter_ = -1;
        readLines();
        findLine(group, turn);
    }
    if (VoComndBar* b = bar()) b->setShowChangeDisabled(true);
    // Cleared before setFilterLock, which would otherwise keep the filter locked in a Find state.
    editing_ = false;
    // The edit may have brought in a turn or emptied one, so the chooser's list is read again.
    rebuildTurnList();
    setFilterLock();
    fill();
    // The turn carries over only within one run of adding; the next run starts from 0.
    nextTurn_ = QStringLiteral("0");
}

// --- Saving -------------------------------------------------------------------------------

bool PreVPredTab::refuse(const LineRefusal& refusal) {
    // Returns true when there is nothing to refuse, so callers can pass a check's result straight
    // in and stop on false.
    QWidget* field = nullptr;
    switch (refusal.field) {
        case LineField::None:
            return true;
        case LineField::SubjectGroup:
            field = subjectGroup_;
            break;
        case LineField::Periods:
            field = periods_;
            break;
        case LineField::Block:
            field = block_;
            break;
        case LineField::Turn:
            field = turn_;
            break;
    }
    // The focus first: the field it leaves would clear the status line when it validates.
    shell::ui::SafeSetFocus(field);
    core::ShowMessage(core::kMsgStatusWarning, refusal.text);
    return false;
}

// The checks of one field as the focus leaves it (not while the page only shows lines).
bool PreVPredTab::validateField(QWidget* field) {
    const int s = state();
    // In other states the fields may rightly be empty, for instance when the program has no lines,
    // and leaving them must not be blocked.
    if (s != VoComndBar::kEdit && s != VoComndBar::kAdd) return true;
    LineRefusal refusal;
    if (field == subjectGroup_ && subjectGroup_->Text().trimmed().isEmpty())
        refusal = {LineField::SubjectGroup, QStringLiteral("Label should not be empty.")};
    else if (field == periods_ && core::NzNumber(periods_->Text()) <= 0)
        refusal = {LineField::Periods, QStringLiteral("Number of periods should be more than 0.")};
    else if (field == turn_ && turn_->Text().trimmed().isEmpty())
        refusal = {LineField::Turn, QStringLiteral("Turn should not be empty.")};
    if (refusal.field == LineField::None) return true;
    // Unlike refuse(), this sets no focus: the Validating handler turns the false into a cancel.
    core::ShowMessage(core::kMsgStatusWarning, refusal.text);
    return false;
}

bool PreVPredTab::save(bool adding) {
    core::ScopedBusy busy;
    const LineInput input{subjectGroup_->Text(), periods_->Text(), block_->Text(), turn_->Text()};
    if (!refuse(CheckLine(input))) return false;
    // On a stored line the subject group is locked, so its id comes from the row; only a new line
    // looks it up by label.
    const QVariant group = adding ? idOfLabel(subjectGroups_, input.subjectGroup)
                                  : lines_.value("ID_SKUPINE_PREDMETOV");
    // Text that matches no label is refused with the same message as an empty field, before
    // anything is written.
    if (!group.isValid())
        return refuse({LineField::SubjectGroup, QStringLiteral("Label should not be empty.")});
    const QVariant turn = idOfLabel(turns_, input.turn);
    if (!turn.isValid())
        return refuse({LineField::Turn, QStringLiteral("Turn should not be empty.")});
    // Difficulty is optional: text that is not in the list does not stop the save and passes on an
    // empty value.
    const QVariant chosen = lookUp(difficulties_, QStringLiteral("Zahtevnost"), difficulty_->Text(),
                                   QStringLiteral("Zahtevnost"));
    const QVariant difficulty = chosen.isValid() ? QVariant(chosen.toInt()) : QVariant();
    LineValues line{programId(),
                    group.toInt(),
                    turn.toInt(),
                    int(core::NzNumber(input.periods)),
                    int(core::NzNumber(input.block)),
                    difficulty};
    try {
        // The update also gets the stored turn, because line already holds the new one. When a
        // line moves from turn 1 to turn 2, it must still be found under turn 1.
        if (adding)
            InsertProgramLine(core::ProjectConnection(), line);
        else
            UpdateProgramLine(core::ProjectConnection(), line, lines_.value("ID_TURNUSA").toInt());
    } catch (const db::DbError& error) {
        // Only a duplicate becomes a warning that leaves the entry open for correction; other
        // database errors go up to guarded(), which reports them and cancels.
        if (error.nativeError() != db::kNativeDuplicate) throw;
        shell::ui::SafeSetFocus(subjectGroup_);
        core::ShowMessage(core::kMsgStatusWarning,
                          QStringLiteral("Subject # already appears in turn #."),
                          subjectGroup_->Text(), turn_->Text());
        return false;
    }
    {
        QScopedValueRollback<bool> quiet(refreshing_, true);
        // The grid's provisional row goes first, as the reread brings in the stored one.
        if (adding) linesGrid_->AddNewCancel();
        readLines();
        findLine(group, turn);
    }
    fill();
    if (adding) nextTurn_ = turn_->Text();
    return true;
}

// --- Deleting -----------------------------------------------------------------------------

void PreVPredTab::deleteLine(bool& cancel) {
    if (!core::HasRecords(lines_) || !lines_.hasCurrentRow()) {
        cancel = true;
        return;
    }
    core::ScopedBusy busy;
    // The keys are copied now, so the check, the question and the deletion all concern the same
    // line.
    const int program = programId();
    const int group = lines_.value("ID_SKUPINE_PREDMETOV").toInt();
    const int turn = lines_.value("ID_TURNUSA").toInt();
    // A scheduled lesson of this group blocks the deletion outright. Mere use in an arrangement
    // only adds a warning to the question below.
    if (ScheduledLineLessons(program, group) > 0) {
        core::ShowMessage(core::kMsgStatusWarning,
                          QStringLiteral("Subject # cannot be deleted. It appears in a scheduled "
                                         "timetable."),
                          subjectGroup_->Text());
        cancel = true;
        return;
    }
    const QString extra = ArrangementUsesLine(program, group)
                              ? QStringLiteral(
                                    "Subject will be deleted from corresponding arrangements and "
                                    "timetables too.")
                              : QString();
    if (!core::ConfirmAction(QStringLiteral("Confirm deletion of subject # from program."), extra,
                             core::JoinCodeName(lines_.value("OZNAKA"), lines_.value("IME")),
                             core::CommandId::Delete)) {
        cancel = true;
        return;
    }
    // Paired with RestoreGridRow, which runs after success and failure alike. On failure the error
    // is thrown on, and onButtonClick reports it and cancels.
    linesGrid_->SaveRowPos();
    try {
        DeleteProgramLine(core::ProjectConnection(), program, group, turn);
    } catch (const std::exception&) {
        core::RestoreGridRow(lines_, *linesGrid_);
        throw;
    }
    core::RestoreGridRow(lines_, *linesGrid_);
    // The deleted line may have been the last of its turn.
    rebuildTurnList();
    setFilterLock();
    // This path does not go through readLines, so the sum is renewed here.
    total_->setCaption(QString::number(TotalPeriods(lines_)));
}

}  // namespace dd::arrangements
