/*
 * Shows the rows of the chosen unit and lets a row be given a teacher and a room group. A change
 * of unit runs ownerChanged, which reloads unitRows_ through ShowUnitRow; a change of row only
 * refills the editor from the rows already loaded. The turn filter comes from the current row of
 * unitTurnList_, so afterShow prepares that list before the rows are read. An edit runs from
 * editBegin, which builds the teacher list, through saveRow and afterSave to editEnd.
 * StoredTeacherId and StoredRoomGroupId hold the shown row's former values until saveRow passes
 * them on.
 */
#include "arrangements/ui/UnitArrangementTab.h"

#include <QApplication>

#include "arrangements/ArrangementByUnit.h"
#include "arrangements/ListLookUp.h"
#include "arrangements/RoomRanking.h"
#include "arrangements/TeacherArrangement.h"
#include "arrangements/ui/FRazporedi.h"
#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/CommandIds.h"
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
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::chainMember;
using controls::namedControl;
using controls::VoComboBox;
using controls::VoComndBar;
using controls::VoText;
using shell::ui::boundFieldArgs;
using Steps = shell::ReportingSteps;

namespace {

// Makes the first entry of list with the label current (the end of the list when none has it),
// as choosing it in its chooser does.
void positionOn(db::Recordset& list, const QString& text) {
    if (!list.isOpen() || list.recordCount() == 0) return;
    // The search starts from the first entry, so the result does not depend on where the list
    // stood before.
    list.moveFirst();
    list.find(db::Criteria::eq(QStringLiteral("OZNAKA"), text.trimmed()));
}

// Gives an empty text for a closed list or one without a current row, so a unit without rows
// simply clears the editor's fields.
QString textOf(const db::Recordset& rs, const char* field) {
    if (!rs.isOpen() || !rs.hasCurrentRow()) return {};
    return core::FieldValue(rs, QString::fromLatin1(field)).toString();
}

// No New: the rows come from the programs. The rows grid is the bar's main grid: Enter after
// an accepted edit moves on along it (the step back of MoveAfterAccept relies on it), PgDn
// moves the rows and Shift+PgDn the units.
shell::MasterDetailTab::Settings tabSettings() {
    shell::MasterDetailTab::Settings settings;
    settings.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::DeleteAlt,
                     core::CommandId::Undo, core::CommandId::Save};
    settings.rowsGridFirst = true;
    return settings;
}

}  // namespace

// The members are initialised in the order the header declares them, and turnFrame_ is the parent
// of the controls that follow it, so it has to stay declared before them. The turn chooser is
// alone in its chain and carries both tags, "FL"; in the editor the teacher has "F" and the room
// "L" until applyTeacherText changes the teacher's tag.
UnitArrangementTab::UnitArrangementTab(FRazporedi* window)
    : MasterDetailTab(window, tabSettings()),
      window_(window),
      turnFrame_(namedControl<controls::VoFrame>(this, QStringLiteral("RazpOddUrVTurnusuCon"))),
      turnL_(namedControl<controls::VoLabelNavadna>(turnFrame_, QStringLiteral("RazpOddVTurnL"))),
      turn_(chainMember<VoComboBox>(turnFrame_, QStringLiteral("RazpOddVTurnDC"), "FL", 0)),
      arrangedL_(
          namedControl<controls::VoLabelNavadna>(turnFrame_, QStringLiteral("RazpOddRazpUrL"))),
      arranged_(namedControl<controls::VoLabel>(turnFrame_, QStringLiteral("RazporejenoL"))),
      unarrangedL_(
          namedControl<controls::VoLabelNavadna>(turnFrame_, QStringLiteral("RazpOddNeRazpUrL"))),
      unarranged_(namedControl<controls::VoLabel>(turnFrame_, QStringLiteral("NerazporejenoL"))),
      groupL_(namedControl<controls::VoLabelNavadna>(Editor(), QStringLiteral("RazpOddSkupinaL"))),
      group_(namedControl<VoText>(Editor(), QStringLiteral("RazpOddSkupinaE"))),
      subjectL_(
          namedControl<controls::VoLabelNavadna>(Editor(), QStringLiteral("RazpOddPredmetL"))),
      subject_(namedControl<VoText>(Editor(), QStringLiteral("RazpOddPredmetE"))),
      teacherL_(
          namedControl<controls::VoLabelNavadna>(Editor(), QStringLiteral("RazpOddUciteljL"))),
      teacher_(chainMember<VoComboBox>(Editor(), QStringLiteral("RazpOddUciteljDC"), "F", 0)),
      roomL_(namedControl<controls::VoLabelNavadna>(Editor(), QStringLiteral("RazpOddProstorL"))),
      room_(chainMember<VoComboBox>(Editor(), QStringLiteral("RazpOddProstorDC"), "L", 1)) {
    setObjectName(QStringLiteral("RazpOddFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("RazpOddOddelkiDG"));
    RowsGrid()->setObjectName(QStringLiteral("RazpOddPredmetiDG"));
    Editor()->setObjectName(QStringLiteral("RazpOddCon"));
    Client()->setObjectName(QStringLiteral("RazpOddBar"));
    for (VoText* shown : {group_, subject_}) shown->setDisplayOnly(true);

    connect(turn_, &VoComboBox::Change, this, &UnitArrangementTab::onTurnChange);
    // The room chooser depends on the teacher text, so it is opened or locked again as that text
    // changes.
    connect(teacher_, &VoComboBox::SoftChange, this, &UnitArrangementTab::applyTeacherText);
    connect(teacher_, &VoComboBox::NiListeClick, this, [this] {
        Steps steps;
        core::ScopedBusy busy;
        steps([&] { LoadTeacherChoices(); });
    });
    // The ranking is built on request because it depends on the teacher now in the chooser;
    // applyTeacherText drops it when that teacher changes.
    connect(room_, &VoComboBox::NiListeClick, this, [this] {
        Steps steps;
        core::ScopedBusy busy;
        steps([&] { LoadRoomRanking(); });
    });
}

// --- Preparing the page -----------------------------------------------------------------------

// Every show reads the unit list again (the grids' row handlers are quiet meanwhile) and
// ends on the unit last chosen; the tab then runs ownerChanged.
void UnitArrangementTab::afterShow(int) {
    // Taken before anything is opened, because ownerChanged writes the current unit's id back to
    // the same place.
    const int remembered = core::RememberedUnitId();
    Steps steps;
    if (!justBuilt_) {
        steps([&] { OpenUnitList(unitList_, connection(), core::current().arrangementId); });
        steps([&] { OwnerGrid()->setDataSource(&unitList_); });
    }
    justBuilt_ = false;
    steps([&] { core::FindAndShow(QStringLiteral("ID"), remembered, unitList_, OwnerGrid()); });
    steps([&] {
        // Stays set while browsing; editBegin clears it and editEnd sets it again.
        if (VoComndBar* b = Bar()) b->setShowChangeDisabled(true);
    });
    // Needs the unit list open, and must come before ownerChanged, whose loading of the rows takes
    // the turn filter from this list.
    steps([&] { LoadUnitTurnList(); });
    steps([&] {
        if (VoComndBar* b = Bar()) b->UpdateStatus(false);
    });
    shell::ui::ShowTurnControls(turnL_, turn_, core::Project().singleTurn);
}

// Opens the unit list before the layout binds it to its grid, and lays out the frames before their
// contents, which are measured against them.
void UnitArrangementTab::build() {
    Steps steps;
    steps([&] { OpenUnitList(unitList_, connection(), core::current().arrangementId); });
    justBuilt_ = true;
    steps([&] {
        // Leaves the turn list open from the start: LoadUnitTurnList opens it for the arrangement
        // only when there are units, and otherwise this content stays.
        OpenAllTurns(unitTurnList_, connection());
        controls::VoDataGrid* rowsGrid = RowsGrid();
        rowsGrid->DontSubstractSliderWidth = true;
        // The alignments, the widths, the field names and the captions are four parallel lists of
        // nine entries, so a new column needs an entry in each. The fourth column, for example, is
        // "l", 7, Oznaka and "Subject"; the first has an empty caption.
        rowsGrid->DatafielAligments = QStringLiteral("clllllccc");
        rowsGrid->setDataFieldLenChrs(QStringLiteral("1;1;7;7;7;7;3;3;2.5"));
        shell::ui::PageLayout layout(Page(), this);
        layout.LayoutGrid(OwnerGrid(), QStringLiteral("Units"), &unitList_, QString(), QString(), 0,
                          0);
        layout.LayoutGrid(rowsGrid, QString(), &unitRows_,
                          QStringLiteral("Dod;TipI;Skupina;Oznaka;Oznaka_ucitelja;Prostor;Turnus;"
                                         "Oboje;Zah"),
                          QStringLiteral(";Se;Group;Subject;Teacher;Room;Turn;Pe/L;Diff"), 0, -615);
        // The frame takes the rows grid's width, so the grid has to be laid out first;
        // layOutTurnFrame then measures the frame in its turn.
        layout.LayoutControl(turnFrame_, shell::ui::TwipsGeometry(rowsGrid).width(), 0);
        layout.LayoutControl(Editor(), 0, 0);
        layOutTurnFrame();
        layOutEditor();
    });
    UnitTurnFilter = 0;
}

// The turn chooser on the left; the two sums one above the other on the right, each number
// 250 twips inside the frame's right edge and its caption ending 100 twips before it.
void UnitArrangementTab::layOutTurnFrame() {
    turnFrame_->setCaptionShown(false);
    auto px = [](int twips) { return gui::twipsToPixels(twips); };
    turnL_->setGeometry(px(120), px(72), px(1250), px(372));
    turn_->setGeometry(px(1440), px(72), px(1080), px(372));
    const int frameWidth = shell::ui::TwipsGeometry(turnFrame_).width();
    const int numberWidth = 600, captionWidth = 1300;
    // In a frame 6000 twips wide the numbers start at 6000 - 600 - 250 = 5150 and the captions at
    // 5150 - 1300 - 100 = 3750, so a caption ends at 5050.
    const int numberLeft = frameWidth - numberWidth - 250;
    const int captionLeft = numberLeft - captionWidth - 100;
    arranged_->setGeometry(px(numberLeft), px(48), px(numberWidth), px(228));
    // The second line starts where the first one ends: 48 + 228 = 276.
    unarranged_->setGeometry(px(numberLeft), px(276), px(numberWidth), px(228));
    arrangedL_->setGeometry(px(captionLeft), px(48), px(captionWidth), px(228));
    unarrangedL_->setGeometry(px(captionLeft), px(276), px(captionWidth), px(228));
    for (controls::VoLabel* sum : {arranged_, unarranged_}) {
        sum->setFontType(2);
        sum->setBackColorType(6);
        sum->setForeColorType(8);
    }
    turnL_->setCaption(QStringLiteral("In turn:"));
    arrangedL_->setCaption(QStringLiteral("Arranged:"));
    unarrangedL_->setCaption(QStringLiteral("Unarranged:"));
    turn_->setListFields(QStringLiteral("Oznaka"));
    controls::InitControlChain(turnFrame_);
}

// The group and the subject are bound to the unit's rows, the two choosers to their own lists,
// which are opened later for one row at a time.
void UnitArrangementTab::layOutEditor() {
    shell::ui::PageLayout fields;
    fields.BeginFieldLayout({}, {}, 1200);
    fields.LayoutField(groupL_, group_, boundFieldArgs("Group", "SKUPINA:10", &unitRows_));
    fields.LayoutField(subjectL_, subject_, boundFieldArgs("Subject", "OZNAKA:10", &unitRows_));
    fields.AddLayoutSpace(90);
    fields.LayoutField(teacherL_, teacher_,
                       boundFieldArgs("Teacher", "OZNAKA:10;Ucitelj", &teacherChoices_));
    fields.LayoutField(roomL_, room_, boundFieldArgs("Room", "OZNAKA:10;Obr;Ustr", &roomRanking_));
    teacher_->setIdField(QStringLiteral("ID"));
    room_->setIdField(QStringLiteral("ID"));
    // The ranking's best room group is offered first: F4 and Enter take it.
    room_->inner()->setOfferFirstRow(true);
    fitFieldsIntoEditor();
    // The choosers start without lists; LoadTeacherChoices and LoadRoomRanking attach them when
    // they are needed.
    dropChooserLists();
    controls::InitControlChain(Editor());
    shell::ui::SetEditorCaption(Editor(), VoComndBar::kBrowse, QString(), QString(),
                                QStringLiteral("Subject / Teacher / Room"), QVariant());
}

// The rows grid takes the width its nine columns need, which can leave the editor narrower
// than a label and a ten-character field: the fields are then shortened to end inside the
// frame, so the choosers keep their drop buttons in sight. A chooser takes its list's width
// whenever it gets its list, so this runs again after each.
void UnitArrangementTab::fitFieldsIntoEditor() {
    for (QWidget* field : std::initializer_list<QWidget*>{group_, subject_, teacher_, room_})
        shell::ui::KeepInsideFrame(field);
}

// --- Showing a unit and a row -----------------------------------------------------------------

void UnitArrangementTab::ownerChanged() {
    Steps steps;
    core::ScopedBusy busy;
    // Starts from every turn; LoadUnitRows then narrows this to the current turn of the turn list,
    // if there is one.
    UnitTurnFilter = 0;
    steps([&] {
        const bool rows = core::HasRecords(unitRows_);
        const int s = State();
        if (s == VoComndBar::kBrowse) {
            controls::SetChainEditable(turnFrame_, rows, true);
            shell::ui::SafeSetFocus(turn_);
        } else if (s != VoComndBar::kFind) {
            if (VoComndBar* b = Bar()) b->setDataEntryDisabled(!rows);
            shell::ui::SafeSetFocus(teacher_);
        } else if (Editing()) {
            if (VoComndBar* b = Bar()) b->setDataEntryDisabled(!rows);
        }
    });
    steps([&] {
        const QVariant id = currentValue(unitList_, QStringLiteral("ID"));
        // Zero stands for no unit. The next afterShow reads this value to return to the same unit.
        core::RememberedUnitId() = id.isNull() ? 0 : id.toInt();
    });
    steps([&] {
        if (State() != VoComndBar::kFind)
            if (VoComndBar* b = Bar()) b->UpdateButtons();
    });
    steps([&] { ShowUnitRow(true, true); });
}

// With reload the rows, the grid's caption and the turn frame are renewed first; the editor, the
// stored ids and the Delete key follow in either case. A new unit passes true, true; a new turn
// passes true, false, because onTurnChange has already set the filter; a row change and a canceled
// edit pass false, false.
void UnitArrangementTab::ShowUnitRow(bool reload, bool rebuildFilter) {
    Steps steps;
    if (reload) {
        steps([&] { LoadUnitRows(rebuildFilter); });
        steps([&] {
            QString caption =
                core::JoinCodeName(textOf(unitList_, "OZNAKA"), textOf(unitList_, "IME"));
            const QString mentor = textOf(unitList_, "RAZREDNIK");
            if (!mentor.isEmpty()) caption += "   ( " + mentor + " )";
            RowsGrid()->setCaption(caption);
        });
        // Comes after the loading because the frame is opened only when the unit has rows.
        steps([&] { SetUnitTurnFrameEditable(); });
    }
    steps([&] {
        subject_->setText(textOf(unitRows_, "OZNAKA"));
        group_->setText(textOf(unitRows_, "SKUPINA"));
        // The teacher is filled in before the room: applyTeacherText empties the room when there
        // is no teacher, so a change raised by the teacher text cannot wipe a room text already
        // set.
        teacher_->setText(textOf(unitRows_, "OZNAKA_UCITELJA"));
        room_->setText(textOf(unitRows_, "PROSTOR"));
    });
    const UnitRow row = ReadUnitRow(unitRows_);
    // Kept apart from the choosers' texts, so that saveRow can hand over what the row held before
    // the edit beside what it is to hold now.
    StoredTeacherId = row.hasTeacher() ? row.teacherId : QVariant();
    StoredRoomGroupId = row.roomGroupId.isNull() ? QVariant() : row.roomGroupId;
    steps([&] {
        if (VoComndBar* b = Bar()) {
            b->setDeleteDisabled(!row.hasTeacher());
            b->ButtonActivate(row.hasTeacher(), {core::CommandId::DeleteAlt});
        }
    });
    // Both lists were built for the row shown before. During an edit the teacher list is built
    // again at once; otherwise it waits for editBegin or for the chooser's own request.
    dropChooserLists();
    if (State() == VoComndBar::kEdit) steps([&] { LoadTeacherChoices(); });
}

void UnitArrangementTab::LoadUnitRows(bool rebuildFilter) {
    if (rebuildFilter) SetUnitTurnFilter(true);
    const QVariant unit = currentValue(unitList_, QStringLiteral("ID"));
    // Opening and binding the rows can move the current row; the handlers are kept quiet so that
    // rowChanged does not run in between. ShowUnitRow fills the editor afterwards.
    quietly([&] {
        OpenUnitRows(unitRows_, connection(), unit, core::current().arrangementId, UnitTurnFilter);
        RowsGrid()->setDataSource(&unitRows_);
    });
    showSums();
}

// Counts the rows as loaded, so the two sums follow the chosen turn and have to be shown again
// after a load, a save or a delete.
void UnitArrangementTab::showSums() {
    const UnitPeriodSums sums = SumUnitPeriods(unitRows_);
    arranged_->setCaption(QString::number(sums.arranged));
    unarranged_->setCaption(QString::number(sums.unarranged));
}

void UnitArrangementTab::rowChanged() {
    ShowUnitRow(false, false);
    FocusAfterUnitRowChange();
}

// In the Find state the focus is left where it is, so moving through the rows does not pull it
// away from the search.
void UnitArrangementTab::FocusAfterUnitRowChange() {
    const int s = State();
    if (s == VoComndBar::kBrowse)
        shell::ui::SafeSetFocus(turn_);
    else if (s != VoComndBar::kFind)
        focusEditor();
}

// The first chooser that can take the focus; with both locked, the window's hidden box, so
// that the keys (Esc, F11, the grid keys) still reach the page.
void UnitArrangementTab::focusEditor() {
    for (VoComboBox* chooser : {teacher_, room_}) {
        if (chooser->isVisible() && chooser->isEnabled()) {
            chooser->setFocus();
            return;
        }
    }
    if (QWidget* past = window_->Past()) past->setFocus();
}

// --- Turns ------------------------------------------------------------------------------------

void UnitArrangementTab::LoadUnitTurnList() {
    if (core::HasRecords(unitList_))
        OpenTurnList(unitTurnList_, connection(), core::current().arrangementId);
    turn_->setRowSource(&unitTurnList_);
    if (core::HasRecords(unitRows_) && core::HasRecords(unitTurnList_)) {
        // The text and the current row are set together, because SetUnitTurnFilter reads the
        // list's current row and not the chooser's text.
        unitTurnList_.moveFirst();
        turn_->setText(unitTurnList_.value("OZNAKA").toString());
    } else {
        turn_->setText(QStringLiteral("0"));
    }
}

// The id of the current turn becomes the filter: a current row with ID 2 gives 2, which lists turn
// 2 and turn 0. A closed list, one without a current row, or build being false leaves 0, which
// lists every turn.
void UnitArrangementTab::SetUnitTurnFilter(bool build) {
    UnitTurnFilter = 0;
    if (!build || !unitTurnList_.isOpen() || !unitTurnList_.hasCurrentRow()) return;
    UnitTurnFilter = unitTurnList_.value("ID").toInt();
}

// The turn can be changed only when there are both units and rows, and no edit is open. The Find
// state can lie over an edit, so there Editing() decides as well.
void UnitArrangementTab::SetUnitTurnFrameEditable() {
    const int s = State();
    const bool editable = core::HasRecords(unitRows_) && core::HasRecords(unitList_) &&
                          (s == VoComndBar::kBrowse || (s == VoComndBar::kFind && !Editing()));
    controls::SetChainEditable(turnFrame_, editable, s != VoComndBar::kFind);
}

// The inner block ends the busy state before the focus returns to the turn chooser, so the next
// turn can be chosen at once.
void UnitArrangementTab::onTurnChange() {
    {
        Steps steps;
        SetUnitTurnFilter(true);
        core::ScopedBusy busy;
        steps([&] { ShowUnitRow(true, false); });
    }
    shell::ui::SafeSetFocus(turn_);
}

// --- Choosers ---------------------------------------------------------------------------------

void UnitArrangementTab::dropChooserLists() {
    // Only detaches the lists; the recordsets stay open until they are loaded again or
    // ReleaseLists closes them.
    if (teacher_->RowSource()) teacher_->setRowSource(nullptr);
    if (room_->RowSource()) room_->setRowSource(nullptr);
}

void UnitArrangementTab::LoadTeacherChoices() {
    // The chooser lets go of the list before it is reopened for another row, and is left without
    // one when the unit has no rows.
    teacher_->setRowSource(nullptr);
    if (!core::HasRecords(unitRows_)) return;
    OpenTeacherChoices(teacherChoices_, connection(), ReadUnitRow(unitRows_),
                       core::current().arrangementId);
    teacher_->setRowSource(&teacherChoices_);
    fitFieldsIntoEditor();
    // A locked chooser gives up the focus, and a window without a focused control gets no keys.
    QWidget* focused = QApplication::focusWidget();
    // Noted before the lock, since afterwards the focus may be gone; the focus can also sit in a
    // child widget of the chooser.
    const bool held = focused && (focused == teacher_ || teacher_->isAncestorOf(focused));
    // With nobody to choose, the teacher is locked; the room then depends on the text the row
    // already has.
    teacher_->setLocked(!core::HasRecords(teacherChoices_));
    applyTeacherText();
    if (held && teacher_->Locked()) focusEditor();
}

// The room groups ranked for the unit, the row's subject, the teacher in the chooser and the
// chosen turn.
void UnitArrangementTab::LoadRoomRanking() {
    room_->setRowSource(nullptr);
    // The ranking is given the list itself, so the list must stand on the teacher named in the
    // chooser. A text that is not in it leaves the list at its end, without a teacher.
    positionOn(teacherChoices_, teacher_->Text());
    if (LoadRoomRankingByUnit(roomRanking_, connection(), teacherChoices_, unitList_, unitRows_,
                              unitTurnList_))
        room_->setRowSource(&roomRanking_);
    fitFieldsIntoEditor();
}

// A teacher keeps the room chooser open; without one it is locked, emptied and the teacher
// chooser closes the chain (Enter accepts).
void UnitArrangementTab::applyTeacherText() {
    // The ranking was made for the former teacher, so it is dropped even when the new text is not
    // empty.
    if (room_->RowSource()) room_->setRowSource(nullptr);
    // A text of spaces alone counts as no teacher.
    if (!teacher_->Text().trimmed().isEmpty()) {
        room_->setLocked(false);
        teacher_->setTag(QStringLiteral("F"));
        return;
    }
    room_->setLocked(true);
    teacher_->setTag(QStringLiteral("L"));
    room_->setText(QString());
}

// --- The record-editing protocol --------------------------------------------------------------

void UnitArrangementTab::editBegin() {
    Steps steps;
    dropChooserLists();
    // The turn stays locked during the edit, because choosing another one would reload the rows
    // under the editor.
    steps([&] { controls::SetChainEditable(turnFrame_, false, false); });
    shell::ui::SafeSetFocus(teacher_);
    if (VoComndBar* b = Bar()) b->setShowChangeDisabled(false);
    // Applies the rule for an empty teacher before the list is read; LoadTeacherChoices applies it
    // again, but returns early when there are no rows.
    if (teacher_->Text().trimmed().isEmpty()) {
        room_->setLocked(true);
        teacher_->setTag(QStringLiteral("L"));
    }
    // Comes after the focus is set: if there is no teacher to choose, it locks the chooser and
    // passes the focus on.
    steps([&] { LoadTeacherChoices(); });
}

// Undoes the settings of editBegin. The turn frame is unlocked before the focus moves there, since
// a locked chooser does not hold the focus.
void UnitArrangementTab::editEnd() {
    Steps steps;
    if (VoComndBar* b = Bar()) b->setShowChangeDisabled(true);
    steps([&] { SetUnitTurnFrameEditable(); });
    shell::ui::SafeSetFocus(turn_);
}

// Nothing was written, so the editor is filled again from the row already loaded.
void UnitArrangementTab::editCanceled() {
    ShowUnitRow(false, false);
}

// Ties the field numbers of UnitRowField to their choosers; any other number has no widget here.
QWidget* UnitArrangementTab::fieldOf(int field) const {
    if (field == int(UnitRowField::Teacher)) return teacher_;
    if (field == int(UnitRowField::Room)) return room_;
    return nullptr;
}

core::Outcome UnitArrangementTab::saveRow(bool, bool confirmed) {
    const UnitRow row = ReadUnitRow(unitRows_);
    // Done only on the unconfirmed call, so a confirmed repeat keeps the first decision and
    // position. The step back is wanted only if a next row exists: on row 3 of 5 a first teacher
    // given by Enter sets it, on row 5 of 5 it does not.
    if (!confirmed) {
        // A first teacher given by Enter: the bar moves on, the window steps back to the row.
        window_->setMoveAfterAccept(window_->LastKeyAccepts() &&
                                    row.teacherLabel.toString().isEmpty() &&
                                    !teacher_->Text().trimmed().isEmpty() &&
                                    unitRows_.absolutePosition() < unitRows_.recordCount());
        RowsGrid()->SaveRowPos();
    }
    const QString roomText = room_->Text().trimmed();
    // The teacher's id is looked up in the list built for the edit. The room's is looked up by
    // label through the connection, because the ranking may not have been opened; an empty room
    // gives a Null id without a query.
    const UnitRowEdit edit{
        teacher_->Text(),
        idOfLabel(teacherChoices_, teacher_->Text()),
        roomText,
        roomText.isEmpty() ? QVariant() : RoomGroupIdByLabel(connection(), roomText),
        StoredTeacherId,
        StoredRoomGroupId};
    return SaveUnitRow(connection(), row, edit, core::current().arrangementId, confirmed);
}

void UnitArrangementTab::afterSave(bool, const core::Outcome&) {
    // Uses the position saveRow noted before writing. The sums come after it, since they are
    // counted from the same rows.
    core::RestoreGridRow(unitRows_, *RowsGrid());
    showSums();
    dropChooserLists();
}

// F9: the row's record goes (its lessons with it) after the tests and the question.
core::Outcome UnitArrangementTab::deleteRow(bool confirmed) {
    return DeleteUnitRow(connection(), ReadUnitRow(unitRows_), confirmed);
}

// A delete can change the periods and the rows, so the turn frame's lock and the sums are worked
// out again.
void UnitArrangementTab::afterDelete() {
    Steps steps;
    steps([&] { SetUnitTurnFrameEditable(); });
    steps([&] { showSums(); });
}

void UnitArrangementTab::ReleaseLists() {
    // The choosers let go of their lists before the recordsets close, and the row handlers stay
    // quiet so that closing does not refill the editor.
    quietly([this] {
        dropChooserLists();
        turn_->setRowSource(nullptr);
        for (db::Recordset* rs :
             {&unitList_, &unitRows_, &teacherChoices_, &roomRanking_, &unitTurnList_})
            core::CloseRecordset(*rs);
    });
}

}  // namespace dd::arrangements
