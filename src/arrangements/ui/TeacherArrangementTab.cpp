/*
 * Lists the teachers beside the rows arranged for the selected one, narrows those rows by turn,
 * and lets rows be added and deleted. A new row is chosen down a chain: the subject decides which
 * units are offered and the unit decides the room ranking, so a change at one step closes and
 * empties everything below it. The rows, the subject entries and the unit entries are all read
 * under the shared turnFilter_, which must therefore be settled before they are opened. A save
 * takes its keys from the rows the lists stand on and not from the typed texts, which is why each
 * text is checked against its list's current row.
 */
#include "arrangements/ui/TeacherArrangementTab.h"

#include <QScopedValueRollback>

#include "arrangements/ListLookUp.h"
#include "arrangements/ProgramLines.h"
#include "arrangements/RoomRanking.h"
#include "arrangements/TeacherArrangement.h"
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
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/DbError.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::chainMember;
using controls::namedControl;
using controls::VoComboBox;
using controls::VoComndBar;
using shell::ui::boundFieldArgs;
using Label = controls::VoLabelNavadna;

namespace {

// The grid's width in twips that shows every column: the columns, the row selector and the
// scroll bar.
int naturalWidth(const controls::VoDataGrid* grid) {
    // The widths are those at the moment of the call: three columns of 900 with an allowance of
    // 250 give 250 + 300 + 2700 = 3250, and a grid without columns gives 550.
    int width = grid->ScrollAllowance() + 300;
    for (int i = 0; i < grid->ColumnCount(); ++i) width += grid->ColumnWidth(i);
    return width;
}

// The labels' column of the editor: "Subject:", its longest caption, and a little room.
constexpr int kEditorLabelWidth = 800;

// Whether the list stands on an entry whose column reads text (case ignored).
bool onEntry(const db::Recordset& list, const QString& column, const QString& text) {
    // A closed or unpositioned list counts as no match before its value is read. Only the typed
    // text is trimmed, so " mat " matches an entry "MAT", while an empty text matches an entry
    // whose column is empty; a caller to whom that matters has to test for empty text itself, as
    // saveRow does for the room.
    if (!list.isOpen() || !list.hasCurrentRow()) return false;
    return list.value(column).toString().compare(text.trimmed(), Qt::CaseInsensitive) == 0;
}

// The keys of a new row that its unit group and subject group entries give.
NewTeacherRow rowKeys(const db::Recordset& unitGroupEntries, const db::Recordset& subjectEntries) {
    // The turn is taken from the unit group entry and not from the turn filter, so a row added
    // while every turn is shown still gets the turn of its own unit group. The teacher, subject,
    // member and room are left for saveRow to fill in.
    NewTeacherRow row;
    row.arrangementId = core::current().arrangementId;
    row.unitGroupId = currentValue(unitGroupEntries, "ID");
    row.programId = currentValue(unitGroupEntries, "ID_PROGRAMA");
    row.turnId = currentValue(unitGroupEntries, "ID_TURNUSA");
    row.subjectGroupId = currentValue(subjectEntries, "IDskupine");
    return row;
}

// Rows are added and deleted, never edited: no Edit key.
shell::MasterDetailTab::Settings tabSettings() {
    shell::MasterDetailTab::Settings settings;
    settings.keys = {core::CommandId::Find, core::CommandId::AddNew, core::CommandId::DeleteAlt,
                     core::CommandId::Undo, core::CommandId::Save};
    return settings;
}

}  // namespace

// Members are initialised in the order of their declaration, whatever the order here, so
// turnFrame_ must be declared ahead of the controls that are built inside it. Editor() and the two
// grids belong to the base class, which is constructed first.
TeacherArrangementTab::TeacherArrangementTab(shell::RecordPage* page)
    : MasterDetailTab(page, tabSettings()),
      turnFrame_(new controls::VoFrame(this)),
      turnL_(namedControl<Label>(turnFrame_, QStringLiteral("RazpUciVTurnL"))),
      turn_(chainMember<VoComboBox>(turnFrame_, QStringLiteral("RazpUciVTurnDC"), "FL", 0)),
      totalL_(namedControl<Label>(turnFrame_, QStringLiteral("RazpUciSkupajUrL"))),
      total_(new controls::VoLabel(turnFrame_)),
      groupL_(namedControl<Label>(Editor(), QStringLiteral("RazpUciSkupinaL"))),
      group_(
          chainMember<controls::VoText>(Editor(), QStringLiteral("RazpUciSkupinaE"), QString(), 0)),
      subjectL_(namedControl<Label>(Editor(), QStringLiteral("RazpUciPredmetL"))),
      subject_(chainMember<VoComboBox>(Editor(), QStringLiteral("RazpUciPredmetDC"), "F", 1)),
      unitL_(namedControl<Label>(Editor(), QStringLiteral("RazpUciOddelekL"))),
      unit_(chainMember<VoComboBox>(Editor(), QStringLiteral("RazpUciOddelekDC"), "M", 2)),
      roomL_(namedControl<Label>(Editor(), QStringLiteral("RazpUciProstorL"))),
      room_(chainMember<VoComboBox>(Editor(), QStringLiteral("RazpUciProstorDC"), "L", 3)) {
    setObjectName(QStringLiteral("RazpUciFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("RazpUciUciteljiDG"));
    RowsGrid()->setObjectName(QStringLiteral("RazpUciPredmetiDG"));
    turnFrame_->setObjectName(QStringLiteral("RazpUciUrVTurnusuCon"));
    total_->setObjectName(QStringLiteral("RazpUciSkupajUrD"));
    Editor()->setObjectName(QStringLiteral("RazpUciCon"));
    Client()->setObjectName(QStringLiteral("RazpUciBar"));
    // The group is never typed: it follows the chosen subject entry or the current row of the
    // grid.
    group_->setLocked(true);
    group_->setDisplayOnly(true);

    connect(turn_, &VoComboBox::Change, this, &TeacherArrangementTab::onTurnChange);
    connect(subject_, &VoComboBox::Change, this, &TeacherArrangementTab::onSubjectChange);
    connect(unit_, &VoComboBox::Change, this, &TeacherArrangementTab::onUnitChange);
    // The validators return true for an acceptable text, while the signal wants true for a
    // refusal, hence the negation.
    connect(subject_, &VoComboBox::Validating, this,
            [this](bool& cancel) { cancel = !validateSubject(); });
    connect(unit_, &VoComboBox::Validating, this,
            [this](bool& cancel) { cancel = !validateUnit(); });
}

// Without a current teacher the result is -1 and not a null value, so the loads that take it as a
// key can still be called.
QVariant TeacherArrangementTab::teacherId() const {
    if (!core::HasRecords(teacherList_) || !teacherList_.hasCurrentRow()) return -1;
    return teacherList_.value("ID");
}

// The current row of the turn list; turn 0 (every turn) when it has none.
int TeacherArrangementTab::shownTurn() const {
    return currentValue(turnList_, QStringLiteral("ID")).toInt();
}

// The rows, subject entries and turns are opened again by the refreshes, but teacherList_ is
// opened in build().
void TeacherArrangementTab::ReleaseLists() {
    for (db::Recordset* rs : {&teacherList_, &teacherRows_, &turnList_, &subjectEntries_,
                              &unitGroupEntries_, &teacherRoomRanking_})
        core::CloseRecordset(*rs);
}

// --- Preparing the page -------------------------------------------------------------------

// Every show reads the rows, the entries and the turns again (the grids' row handlers are
// quiet meanwhile); the tab then runs ownerChanged.
void TeacherArrangementTab::afterShow(int) {
    // The rows come before the turn list because LoadTurnList looks at whether teacherRows_ has
    // records when it picks the text of the turn chooser.
    tolerant([this] { RefreshTeacherRows(true, true); });
    // Change tracking stays off outside an addition; editBegin switches it on and editEnd switches
    // it off again.
    if (VoComndBar* b = Bar()) b->setShowChangeDisabled(true);
    tolerant([this] { LoadTurnList(); });
    if (VoComndBar* b = Bar()) b->UpdateStatus(false);
    shell::ui::ShowTurnControls(turnL_, turn_, core::Project().singleTurn);
}

void TeacherArrangementTab::build() {
    // The lists are opened ahead of layOut, which binds the grids and choosers to them. The
    // entries and rows are opened here for arrangement -1; afterShow reads the rows and subject
    // entries with the real keys.
    tolerant([this] { OpenTeacherList(teacherList_, connection()); });
    tolerant([this] { OpenTurns(turnList_, connection()); });
    tolerant([this] { OpenSubjectEntries(subjectEntries_, connection(), -1, QVariant(), 0); });
    tolerant([this] {
        OpenUnitGroupEntries(unitGroupEntries_, connection(), -1, QVariant(), QVariant(),
                             QVariant(), 0);
    });
    tolerant([this] { OpenEmptyRoomRanking(teacherRoomRanking_, connection()); });
    tolerant([this] { OpenTeacherRows(teacherRows_, connection(), -1, QVariant(), 0); });
    // The turn and the difficulty take the widths page 32 gives them: a turn's label and a
    // digit need no more, and the editor beside the grid gets the room for its choosers.
    RowsGrid()->setDataFieldLenChrs(QStringLiteral("7;7;7;7;3;3;2.5"));
    layOut();
    turnFilter_ = 0;
}

void TeacherArrangementTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    const QString rowFields =
        QStringLiteral("Oddelek;Skupina;Predmet;Prostor;Turnus;Oboje;Zahtevnost");
    // The fields are set before the grid is laid out because naturalWidth(), an argument of
    // LayoutGrid, is worked out before that call runs and measures the columns the grid has by
    // then.
    RowsGrid()->setDataField(rowFields);
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Teachers"), &teacherList_, QString(), QString(),
                      0, 0);
    layout.LayoutGrid(RowsGrid(), QString(), &teacherRows_, rowFields,
                      QStringLiteral("Unit;S.Group;Subject;Room;Turn;Pe/L;Diff"),
                      naturalWidth(RowsGrid()), -615);
    // The frame copies the width of the rows grid, so that grid must be laid out first;
    // layOutTurnFrame in turn reads the frame's width and has to follow this line.
    layout.LayoutControl(turnFrame_, shell::ui::TwipsGeometry(RowsGrid()).width(), 0);
    layOutTurnFrame();
    layout.LayoutControl(Editor(), 0, 0);
    Editor()->setCaption(QStringLiteral("Subject / Unit / Room"));
    // A chooser takes its list's width when it gets one, up to 15 characters (a unit group's
    // label): the labels take no more than their captions need, so the choosers beside them
    // keep their drop buttons inside the editor.
    layout.BeginFieldLayout({}, {}, kEditorLabelWidth);
    layout.LayoutField(groupL_, group_,
                       boundFieldArgs("Group", QStringLiteral("OZNAKA:10"), &subjectEntries_));
    layout.LayoutField(
        subjectL_, subject_,
        boundFieldArgs("Subject", QStringLiteral("Pred:10;OZNAKA"), &subjectEntries_));
    // The same column limits the unit entries in onSubjectChange and becomes the memberId of a
    // saved row.
    subject_->setIdField(QStringLiteral("IDPreVSku"));
    layout.LayoutField(unitL_, unit_,
                       boundFieldArgs("Unit", QStringLiteral("OZNAKA;Tur"), &unitGroupEntries_));
    layout.LayoutField(
        roomL_, room_,
        boundFieldArgs("Room", QStringLiteral("OZNAKA;Obr;Ustr"), &teacherRoomRanking_));
    // The ranking's best room group is offered first: F4 and Enter take it.
    room_->inner()->setOfferFirstRow(true);
    controls::InitControlChain(Editor());
}

void TeacherArrangementTab::layOutTurnFrame() {
    turnFrame_->setCaptionShown(false);
    auto place = [](QWidget* w, int left, int width) {
        w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(96), gui::twipsToPixels(width),
                       gui::twipsToPixels(372));
    };
    place(turnL_, 120, 1250);
    place(turn_, 1440, 1080);
    turnL_->setCaption(QStringLiteral("In turn:"));
    turn_->setListFields(QStringLiteral("Oznaka"));
    turn_->setRowSource(&turnList_);
    // Choosing a turn changes what is shown, not the data: the bar must not take it for an
    // edit and re-enable its keys (F6 among them) behind the page's back.
    turn_->setShowDataChanged(false);
    total_->setFontType(2);
    total_->setBackColorType(6);
    total_->setForeColorType(8);
    total_->setCaptionHorizAlign(controls::VoLabel::kRight);
    totalL_->setCaption(QStringLiteral("Total:"));
    // The total is placed from the right edge and its label to the left of it. In a frame 6000
    // twips wide the total starts at 6000 - 600 - 250 = 5150 and the label at 5150 - 700 - 100 =
    // 4350, leaving 100 between them.
    const int frameWidth = shell::ui::TwipsGeometry(turnFrame_).width();
    const int totalWidth = 600;
    const int totalLeft = frameWidth - totalWidth - 250;
    const int labelWidth = 700;
    place(total_, totalLeft, totalWidth);
    place(totalL_, totalLeft - labelWidth - 100, labelWidth);
    controls::InitControlChain(turnFrame_);
}

// --- Refreshing ---------------------------------------------------------------------------

void TeacherArrangementTab::RefreshTeacherRows(bool reload, bool refilter) {
    // The order matters within a reload: LoadTeacherRows settles turnFilter_, which
    // LoadSubjectEntries then uses. Without a reload only the editor's texts are brought in line
    // with the current row.
    if (reload) {
        quietly([&] {
            tolerant([&] { LoadTeacherRows(refilter); });
            tolerant([this] { LoadSubjectEntries(false); });
            tolerant([this] {
                RowsGrid()->setCaption(
                    TeacherRowsCaption(connection(), teacherList_, core::current().arrangementId));
            });
            tolerant([this] { SetTurnFrameEditable(); });
        });
    }
    tolerant([this] {
        // A record still being added has nothing stored to show, so it is treated like a missing
        // row and all four fields are emptied.
        const bool row = teacherRows_.isOpen() && teacherRows_.hasCurrentRow() &&
                         teacherRows_.editMode() != db::EditMode::Add;
        auto text = [&](const char* column) {
            return row ? core::FieldValue(teacherRows_, column).toString() : QString();
        };
        subject_->setText(text("PREDMET"));
        unit_->setText(text("ODDELEK"));
        room_->setText(text("PROSTOR"));
        group_->setText(text("SKUPINA"));
    });
}

void TeacherArrangementTab::LoadTeacherRows(bool refilter) {
    // The filter is an argument of the query below, so it is settled first. The total is summed
    // from the rows just read and therefore covers only those the filter lets through.
    if (refilter) SetTurnFilter(true);
    OpenTeacherRows(teacherRows_, connection(), core::current().arrangementId, teacherId(),
                    turnFilter_);
    RowsGrid()->setDataSource(&teacherRows_);
    SumTeacherPeriods();
}

// Without apply the filter falls back to 0, every turn.
void TeacherArrangementTab::SetTurnFilter(bool apply) {
    turnFilter_ = apply ? shownTurn() : 0;
}

void TeacherArrangementTab::LoadTurnList() {
    if (core::HasRecords(teacherList_))
        OpenTurnList(turnList_, connection(), core::current().arrangementId);
    turn_->setRowSource(&turnList_);
    if (core::HasRecords(teacherRows_) && core::HasRecords(turnList_)) {
        // The text and the list's position must agree: the label is read from the current row, and
        // shownTurn() later takes the filter's ID from that same row.
        turnList_.moveFirst();
        turn_->setText(turnList_.value("OZNAKA").toString());
    } else {
        turn_->setText(QStringLiteral("0"));
    }
}

void TeacherArrangementTab::SetTurnFrameEditable() {
    // Only the browse and find states leave the turn open to choice, and only when there is a
    // teacher with rows to narrow down.
    const int s = State();
    const bool browsing = s == VoComndBar::kBrowse || s == VoComndBar::kFind;
    const bool editable =
        browsing && core::HasRecords(teacherRows_) && core::HasRecords(teacherList_);
    controls::SetChainEditable(turnFrame_, editable, s != VoComndBar::kFind);
}

void TeacherArrangementTab::SumTeacherPeriods() {
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    total_->setCaption(QString::number(arrangements::SumTeacherPeriods(teacherRows_)));
}

// With bind false the entries are read merely to learn whether there are any, which decides the
// Add New key; with bind true the chooser also gets them as its list.
void TeacherArrangementTab::LoadSubjectEntries(bool bind) {
    OpenSubjectEntries(subjectEntries_, connection(), core::current().arrangementId, teacherId(),
                       turnFilter_);
    if (bind) subject_->setRowSource(&subjectEntries_);
}

// The lock and the tab stop change together, so that Tab passes over a chooser that cannot be used
// yet.
void TeacherArrangementTab::setChooserOpen(VoComboBox* chooser, bool open) {
    chooser->setTabStop(open);
    chooser->setLocked(!open);
}

void TeacherArrangementTab::ClearTeacherEditor() {
    // The chooser is detached while its text is emptied and its list is opened again, and bound by
    // the last step. Unit and room are closed because their lists depend on choices not made yet;
    // the subject stays open as the start of the chain.
    subject_->setRowSource(nullptr);
    for (VoComboBox* c : {subject_, unit_, room_}) c->setText(QString());
    for (VoComboBox* c : {unit_, room_}) setChooserOpen(c, false);
    LoadSubjectEntries(true);
}

void TeacherArrangementTab::FocusAfterRowChange() {
    // In the find state neither branch applies and the focus stays where it is.
    const int s = State();
    if (s == VoComndBar::kBrowse)
        shell::ui::SafeSetFocus(turn_);
    else if (s == VoComndBar::kEdit || s == VoComndBar::kAdd)
        shell::ui::SafeSetFocus(subject_);
}

// --- Events -------------------------------------------------------------------------------

void TeacherArrangementTab::ownerChanged() {
    {
        // The braces end the busy state before the focus and the keys are dealt with.
        core::ScopedBusy busy;
        turnFilter_ = 0;
        RefreshTeacherRows(true, true);
    }
    tolerant([this] {
        const int s = State();
        const bool rows = core::HasRecords(teacherRows_);
        VoComndBar* b = Bar();
        if (s == VoComndBar::kBrowse) {
            controls::SetChainEditable(turnFrame_, rows, true);
            shell::ui::SafeSetFocus(turn_);
        } else if (s == VoComndBar::kEdit || s == VoComndBar::kAdd) {
            if (b) b->setDataEntryDisabled(!rows);
            shell::ui::SafeSetFocus(subject_);
        } else if (s == VoComndBar::kFind && Editing() && b) {
            b->setDataEntryDisabled(!rows);
        }
        if (!b) return;
        // UpdateAddNewKey follows the general button update so that its decision about Add New is
        // the one that stands.
        if (s != VoComndBar::kFind) b->UpdateButtons();
        UpdateAddNewKey();
    });
}

// Add New needs at least one subject entry for the current teacher and turn, so subjectEntries_
// must have been read for them before this is called.
void TeacherArrangementTab::UpdateAddNewKey() {
    if (VoComndBar* b = Bar())
        b->ButtonActivate(core::HasRecords(subjectEntries_), {core::CommandId::AddNew});
}

void TeacherArrangementTab::rowChanged() {
    // A move within the grid only refills the editor; the second argument has no effect when
    // nothing is reloaded.
    RefreshTeacherRows(false, true);
    FocusAfterRowChange();
}

void TeacherArrangementTab::onTurnChange() {
    // Changes made by the page itself during a quiet refresh must not start another reload.
    if (Quiet()) return;
    SetTurnFilter(true);
    {
        core::ScopedBusy busy;
        // The filter was set just above, hence false for refilter.
        RefreshTeacherRows(true, false);
    }
    shell::ui::SafeSetFocus(turn_);
    UpdateAddNewKey();
}

// The unit list belongs to the subject chosen before, so it is dropped first. Calling onUnitChange
// directly carries the clearing on to the room, whether or not emptying the text raises a signal.
// With an empty subject the method ends there, with unit and room both locked; with a subject
// chosen, the room stays locked until a unit is picked.
void TeacherArrangementTab::onSubjectChange() {
    core::CloseRecordset(unitGroupEntries_);
    unit_->setRowSource(nullptr);
    unit_->setText(QString());
    onUnitChange();
    if (subject_->Text().isEmpty()) {
        setChooserOpen(unit_, false);
        group_->setText(QString());
        return;
    }
    shell::reported([&] {
        // The group and member keys come from the row subjectEntries_ stands on, so that list must
        // be positioned on the chosen subject.
        OpenUnitGroupEntries(unitGroupEntries_, connection(), core::current().arrangementId,
                             teacherId(), currentValue(subjectEntries_, "IDskupine"),
                             currentValue(subjectEntries_, "IDPreVSku"), turnFilter_);
        unit_->setRowSource(&unitGroupEntries_);
    });
    setChooserOpen(unit_, true);
    group_->setText(core::FieldValue(subjectEntries_, "OZNAKA").toString());
}

// The room is the end of the chain, so nothing below it needs clearing. An empty unit leaves it
// locked without a list.
void TeacherArrangementTab::onUnitChange() {
    core::CloseRecordset(teacherRoomRanking_);
    room_->setRowSource(nullptr);
    room_->setText(QString());
    if (unit_->Text().isEmpty()) {
        setChooserOpen(room_, false);
        return;
    }
    shell::reported([&] {
        // The ranking depends on the current rows of four lists, teacher, unit, subject and turn,
        // so a change of unit makes the previous ranking useless.
        LoadRoomRankingByTeacher(teacherRoomRanking_, connection(), teacherList_, unitGroupEntries_,
                                 subjectEntries_, turnList_);
        room_->setRowSource(&teacherRoomRanking_);
    });
    setChooserOpen(room_, true);
}

// A text that names no entry of the list is refused like an empty one: the list would
// otherwise stand on whatever entry the typing reached.
bool TeacherArrangementTab::validateSubject() {
    // With the list on "MAT", the text "mat" is accepted and "ma" is refused.
    const bool chosen = onEntry(subjectEntries_, QStringLiteral("PRED"), subject_->Text());
    return !settle([chosen](bool) { return CheckTeacherRowEntry(kTeacherRowSubjectField, chosen); },
                   core::CommandId::Save)
                .refused();
}

bool TeacherArrangementTab::validateUnit() {
    // Once the subject has been emptied the unit list is closed, so onEntry gives false and any
    // unit text is refused.
    const bool chosen = onEntry(unitGroupEntries_, QStringLiteral("OZNAKA"), unit_->Text());
    return !settle([chosen](bool) { return CheckTeacherRowEntry(kTeacherRowUnitField, chosen); },
                   core::CommandId::Save)
                .refused();
}

bool TeacherArrangementTab::canAddNew() {
    // The entries are read afresh because rows added or deleted since the last read may have
    // changed what is left to offer; they are not bound, as ClearTeacherEditor does that when the
    // addition starts.
    LoadSubjectEntries(false);
    return core::HasRecords(subjectEntries_);
}

void TeacherArrangementTab::addNewCanceled() {
    // The key goes off without another look at the entries; UpdateAddNewKey can turn it on again
    // after a change of teacher or turn.
    if (VoComndBar* b = Bar()) b->ButtonActivate(false, {core::CommandId::AddNew});
}

void TeacherArrangementTab::startNew() {
    ClearTeacherEditor();
}

void TeacherArrangementTab::clearNew() {
    ClearTeacherEditor();
    // The subject is empty by now, so this closes the unit and ranking lists and empties the
    // group, which ClearTeacherEditor leaves alone.
    onSubjectChange();
}

void TeacherArrangementTab::editBegin() {
    // The turn is locked during an addition because choosing another would read the rows again and
    // overwrite the editor, while the entries on offer were read under the current filter.
    controls::SetChainEditable(turnFrame_, false, false);
    shell::ui::SafeSetFocus(subject_);
    if (VoComndBar* b = Bar()) b->setShowChangeDisabled(false);
}

void TeacherArrangementTab::editEnd() {
    if (VoComndBar* b = Bar()) b->setShowChangeDisabled(true);
    tolerant([this] { SetTurnFrameEditable(); });
    shell::ui::SafeSetFocus(turn_);
    // Reading the teacher's rows again also replaces what was typed in the editor with the values
    // of the current row.
    ownerChanged();
}

// --- Saving and deleting -----------------------------------------------------------------

bool TeacherArrangementTab::checkFields() {
    // The unit is not checked when the subject is refused, so one attempt brings up one refusal at
    // a time.
    return validateSubject() && validateUnit();
}

QWidget* TeacherArrangementTab::fieldOf(int field) const {
    // Any field number other than subject and unit gives a null pointer, the room included.
    if (field == kTeacherRowSubjectField) return subject_;
    return field == kTeacherRowUnitField ? unit_ : nullptr;
}

core::Outcome TeacherArrangementTab::saveRow(bool, bool confirmed) {
    // These keys are right only while the texts name the rows the lists stand on, the condition
    // that validateSubject and validateUnit test. The first parameter is ignored since rows are
    // only ever added.
    NewTeacherRow row = rowKeys(unitGroupEntries_, subjectEntries_);
    row.teacherId = teacherId();
    row.subjectId = currentValue(subjectEntries_, "IDpredmeta");
    row.memberId = currentValue(subjectEntries_, "IDPreVSku");
    // A room text that names no ranked group leaves the row without one.
    if (onEntry(teacherRoomRanking_, QStringLiteral("OZNAKA"), room_->Text()) &&
        !room_->Text().trimmed().isEmpty())
        row.roomGroupId = core::EmptyToNull(teacherRoomRanking_.value("ID"));
    return SaveNewTeacherRow(connection(), row, confirmed);
}

// After a saved row the bar stays in add state: the grid shows the row, the next begins.
void TeacherArrangementTab::afterSave(bool, const core::Outcome& saved) {
    // The handlers are kept quiet while the grid drops its pending new row, reads the rows again
    // and moves to the saved one by its id. The total comes after the requery so that it includes
    // the new row.
    quietly([&] {
        RowsGrid()->AddNewCancel();
        core::RequeryGrid(teacherRows_, *RowsGrid());
        core::FindAndShow(QStringLiteral("ID_RAZPOREDA"), saved.id, teacherRows_, RowsGrid());
        SumTeacherPeriods();
        core::RequeryAtKey(unitGroupEntries_, QString());
        // The next row begins with an empty subject; the direct call below then locks unit and
        // room and clears the group.
        subject_->setText(QString());
        onSubjectChange();
    });
}

core::Outcome TeacherArrangementTab::deleteRow(bool confirmed) {
    // Both values describe the same row, because RefreshTeacherRows copies the subject of the
    // current row into the editor.
    return DeleteTeacherRow(connection(), teacherRows_.value("ID_RAZPOREDA"), subject_->Text(),
                            confirmed);
}

void TeacherArrangementTab::afterDelete() {
    // The lock is worked out again because the deleted row may have been the teacher's last.
    tolerant([this] { SetTurnFrameEditable(); });
    SumTeacherPeriods();
    core::TimetableDataChanged() = true;
}

}  // namespace dd::arrangements
