/*
 * Fills two grids and two movers in a chain: the current unit decides the student list, the
 * current student decides both movers, and the left lists of both movers together decide what
 * either may still offer. The remembered unit and student ids in core are shared state that
 * carries the position across refills, so the order in which they are read and written matters.
 * List fills run quietly and the movers are then filled once by a direct call. A save collects the
 * pending moves of both movers into one SelectionMoves, and the movers are then loaded again from
 * the database.
 */
#include "students/ui/StudentSelectionsTab.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include "controls/Appearance.h"
#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/StudentSelections.h"
#include "students/ui/StudentMoverPages.h"

namespace dd::students::ui {

using controls::VoComndBar;
using controls::VoMoverBox;
using controls::VoOption;
using core::CommandId;

namespace {

constexpr const char* kChosenTitle = "Elective subjects";
constexpr const char* kReserveTitle = "Reserve subjects";
constexpr int kMoverWidth = 4000;
constexpr int kChosenHeight = 3300;

shell::MasterDetailTab::Settings selectionSettings() {
    shell::MasterDetailTab::Settings s;
    // Deleting is bound to DeleteAll, because deleteRow() works on the whole arrangement and not
    // on the current student.
    s.keys = {CommandId::Find, CommandId::Edit, CommandId::DeleteAll, CommandId::Undo,
              CommandId::Save};
    s.findPrompt = QStringLiteral("Student");
    s.findByName = true;
    return s;
}

// Having records is not enough: a recordset can hold rows and stand on none, so both tests must
// pass before value() is read.
bool onRow(const db::Recordset& rs) {
    return core::HasRecords(rs) && rs.hasCurrentRow();
}

}  // namespace

// Members are initialised in the order the header declares them. sortFrame_ must stay declared
// ahead of the three options, since it is passed to them as their parent.
StudentSelectionsTab::StudentSelectionsTab(shell::RecordPage* page)
    : MasterDetailTab(page, selectionSettings()),
      chosen_(controls::chainMember<VoMoverBox>(Editor(), "IzbirniUcenciIzbraniMov", "F", 0)),
      reserves_(controls::chainMember<VoMoverBox>(Editor(), "IzbirniUcenciRezerveMov", "L", 1)),
      sortFrame_(controls::namedControl<controls::VoFrame>(Editor(), "frameSortOrder")),
      byName_(controls::namedControl<VoOption>(sortFrame_, "PoImenuOB")),
      byChosen_(controls::namedControl<VoOption>(sortFrame_, "PoIzbranihOB")),
      byReserves_(controls::namedControl<VoOption>(sortFrame_, "PoRezervahOB")) {
    setObjectName(QStringLiteral("IzbirniUcenciFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("IzbirniUcenciOddelkiDG"));
    RowsGrid()->setObjectName(QStringLiteral("IzbirniUcenciDG"));
    Editor()->setObjectName(QStringLiteral("IzbirniUcenciCon"));
    Client()->setObjectName(QStringLiteral("IzbirniUcenciBar"));
    for (VoMoverBox* mover : {chosen_, reserves_}) {
        // Both movers use the same id field, so the ids of their left lists can be joined into one
        // list of taken subjects.
        mover->setIdField(QStringLiteral("ID_IZBIRNEGA_PREDMETA"));
        mover->setMoveAllAllowed(false);
    }
    sortFrame_->setCaption(QStringLiteral("Sort by"));
    initChoiceControls({byName_, byChosen_, byReserves_});
    byName_->setCaption(QStringLiteral("last name"));
    byChosen_->setCaption(QStringLiteral("numb. sel."));
    byReserves_->setCaption(QStringLiteral("numb. res."));
    // This agrees with the order build() opens the student list in.
    byName_->setValue(true);
    // The pointer is captured by value, as the loop variable is gone by the time a click arrives.
    for (VoOption* option : {byName_, byChosen_, byReserves_})
        connect(option, &VoOption::Click, this, [this, option] { onSortClick(option); });
    // A move in one mover changes what the other may offer.
    connect(chosen_, &VoMoverBox::ListChanged, this, [this] {
        // The argument names the other mover: a move in chosen_ refills only the reserve offer. If
        // subject 7 is moved to chosen, 7 joins the taken ids and the reserve offer is reopened
        // without it.
        tolerant([this] { NapolniRazpolozljivePredmete(2); });
    });
    connect(reserves_, &VoMoverBox::ListChanged, this, [this] {
        tolerant([this] { NapolniRazpolozljivePredmete(1); });
    });
}

// --- Lists ----------------------------------------------------------------------------------

QVariant StudentSelectionsTab::unitId() const {
    // -1 stands for no unit, the same value build() passes when it opens the student list before a
    // unit is known.
    return onRow(units_) ? units_.value("ID") : QVariant(-1);
}

// Selections hang on the student's row in the unit, UCENCI_ODDELKA_ID, and not on the student's
// own ID, which serves here only to remember the position. The two must not be exchanged in
// loading or saving.
QVariant StudentSelectionsTab::membershipId() const {
    return onStudent() ? students_.value("UCENCI_ODDELKA_ID") : QVariant(-1);
}

// A unit must be current as well, so a student row still held from an earlier fill does not count
// once units_ stands on no row.
bool StudentSelectionsTab::onStudent() const {
    return onRow(units_) && onRow(students_);
}

// Name is the fallback and byName_ is not read, so the answer is defined even if no option is set.
SelectionOrder StudentSelectionsTab::order() const {
    if (byChosen_->Value()) return SelectionOrder::Chosen;
    if (byReserves_->Value()) return SelectionOrder::Reserves;
    return SelectionOrder::Name;
}

void StudentSelectionsTab::NapolniUcenceOddelka() {
    core::ScopedBusy busy;
    // Read before the refill, because the remembered id is overwritten below with the row the grid
    // ends on.
    const int kept = core::RememberedStudentId();
    // Setting the source and searching both move the grid's row. Without the quiet block,
    // rowChanged() would fill the movers and take the focus in the middle of the fill.
    quietly([&] {
        OpenSelectionStudents(connection(), students_, core::current().arrangementId,
                              core::ToInteger(unitId()), order());
        RowsGrid()->setDataSource(&students_);
        core::FindAndShow(QStringLiteral("ID"), kept, students_, RowsGrid());
    });
    // A kept student who is not in this unit is dropped here: the memory takes the id of the row
    // now current, or -1 when the list is empty.
    core::RememberedStudentId() = onRow(students_) ? core::ToInteger(students_.value("ID")) : -1;
    NapolniIzbireUcenca();
}

void StudentSelectionsTab::NapolniIzbireUcenca() {
    core::ScopedBusy busy;
    if (onStudent()) {
        db::Connection& conn = connection();
        // The letter selects the stored list: "I" loads the chosen subjects and "R" the reserves.
        OpenStudentSelections(conn, chosenList_, membershipId(), QStringLiteral("I"));
        chosen_->setRowSourceLeft(&chosenList_);
        OpenStudentSelections(conn, reserveList_, membershipId(), QStringLiteral("R"));
        reserves_->setRowSourceLeft(&reserveList_);
        // Comes after both left lists are set, since the offers leave out the ids read from them.
        // Called earlier, it would work with the previous student's subjects.
        NapolniRazpolozljivePredmete(0);
    } else {
        // Without a student both sides are detached, so the movers do not go on showing the last
        // student's subjects.
        for (VoMoverBox* mover : {chosen_, reserves_}) {
            mover->setRowSourceLeft(nullptr);
            mover->setRowSourceRight(nullptr);
        }
    }
    chosen_->SetCaptions(QString::fromLatin1(kChosenTitle));
    reserves_->SetCaptions(QString::fromLatin1(kReserveTitle));
    shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Student"), QString(),
                                onStudent() ? students_.value("Oznaka") : QVariant(), QVariant());
}

void StudentSelectionsTab::NapolniRazpolozljivePredmete(int which) {
    if (!onStudent()) return;
    // Both offers exclude the same joined list. With 3 and 8 chosen and 5 in reserve, taken is 3,
    // 8, 5 and neither mover offers any of them.
    std::vector<int> taken = leftListIds(chosen_);
    for (int id : leftListIds(reserves_)) taken.push_back(id);
    db::Connection& conn = connection();
    const int arrangement = core::current().arrangementId;
    if (which == 0 || which == 1) {
        OpenOfferedSelections(conn, offeredChosen_, arrangement, unitId(), taken);
        chosen_->setRowSourceRight(&offeredChosen_);
    }
    if (which == 0 || which == 2) {
        OpenOfferedSelections(conn, offeredReserves_, arrangement, unitId(), taken);
        reserves_->setRowSourceRight(&offeredReserves_);
    }
}

// --- Building and showing -------------------------------------------------------------------

void StudentSelectionsTab::build() {
    // Both recordsets are opened before layOut() hands them to the grids. The students open for
    // unit -1; the real list comes later through ownerChanged().
    tolerant([this] { OpenSelectionUnits(connection(), units_, core::current().arrangementId); });
    tolerant([this] {
        OpenSelectionStudents(connection(), students_, core::current().arrangementId, -1,
                              SelectionOrder::Name);
    });
    layOut();
}

void StudentSelectionsTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Units"), &units_, QStringLiteral("OZNAKA"),
                      QString(), 0, 0);
    // The widths match the fields and headings below by position: 14 for the name, 2 for each
    // count. A new column needs an entry in all three strings.
    RowsGrid()->setDataFieldLenChrs(QStringLiteral("14;2;2"));
    layout.LayoutGrid(RowsGrid(), QStringLiteral("Students"), &students_,
                      QStringLiteral("PriimekIme;Izbir;Rezerv"), QStringLiteral("Student;Sel;Res"),
                      0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(300, 420, 0);
    shell::ui::FieldArgs args;
    args.binding = QStringLiteral("Oznaka");
    args.listFieldRight = QStringLiteral("Oznaka");
    args.width = kMoverWidth;
    args.height = kChosenHeight;
    layout.LayoutField(nullptr, chosen_, args);
    args.height = 0;  // down to the foot of the frame
    layout.LayoutField(nullptr, reserves_, args);
    chosen_->SetCaptions(QString::fromLatin1(kChosenTitle), QStringLiteral("selected"),
                         QStringLiteral("Available"));
    reserves_->SetCaptions(QString::fromLatin1(kReserveTitle), QStringLiteral("reserves"),
                           QStringLiteral("Available"));
    controls::InitControlChain(Editor());
    // Must follow the layout of the movers, because it measures where chosen_ and its lists stand.
    layOutSortFrame();
}

// The sort frame stands right of the chosen mover, level with its lists.
void StudentSelectionsTab::layOutSortFrame() {
    // A hidden mover lays its lists out when it is first shown; the frame needs them now.
    QResizeEvent placed(chosen_->size(), chosen_->size());
    // sendEvent delivers at once, so ListTop() below already sees the new layout; a posted event
    // would come too late. Old and new size are equal, as only the layout pass is wanted.
    QCoreApplication::sendEvent(chosen_, &placed);
    const QRect mover = shell::ui::TwipsGeometry(chosen_);
    const int left = mover.left() + mover.width() + 90;
    const int top = mover.top() + chosen_->ListTop() - 420;
    // The frame takes the room left over, but at least 1200. For a mover at 300 that is 4000 wide,
    // left is 4390; an editor of 9000 leaves 4490, and below 5710 the minimum applies.
    const int width = std::max(1200, shell::ui::TwipsGeometry(Editor()).width() - 120 - left);
    // The options stand below the frame's caption band, a line of their font apart, and the
    // frame ends below the last one.
    const int line = controls::TextHeight(controls::FontOfType(core::kFontLabel));
    // A line of 300 twips gives the minimum step of 360, one of 400 gives 460, so larger fonts
    // push the options apart instead of overlapping.
    const int step = std::max(360, gui::pixelsToTwips(line) + 60);
    int y = sortFrame_->LabelHeight();
    for (VoOption* option : {byName_, byChosen_, byReserves_}) {
        placeTwips(option, 120, y, width - 120 - 30, 300);
        y += step;
    }
    // After the loop y is one step below the last option. With a caption of 240 and a step of 360
    // the options stand at 240, 600 and 960, y is 1320, and the height becomes 1500 rather than
    // 1380.
    placeTwips(sortFrame_, left, std::max(0, top), width, std::max(1500, y + 60));
    sortFrame_->setFrameColor(core::kColourControlBack);
}

// PrikaziIzbireUcencev: the units again, on the remembered one, and the list by name.
void StudentSelectionsTab::afterShow(int) {
    // Taken before the grid gets its source, because a change of owner row writes the remembered
    // unit id.
    const int keptUnit = core::RememberedUnitId();
    tolerant([this] { OpenSelectionUnits(connection(), units_, core::current().arrangementId); });
    OwnerGrid()->setDataSource(&units_);
    core::FindAndShow(QStringLiteral("ID"), keptUnit, units_, OwnerGrid());
    // Every showing sorts by name; coming from another order forgets the student.
    if (!byName_->Value()) {
        byName_->setValue(true);
        for (VoOption* option : {byChosen_, byReserves_}) option->setValue(false);
        core::RememberedStudentId() = -1;
    }
    if (VoComndBar* bar = Bar()) bar->UpdateStatus(false);
}

void StudentSelectionsTab::ownerChanged() {
    // With no current row an empty value goes through NzNumber, so the id of a missing row is
    // never read.
    core::RememberedUnitId() = int(core::NzNumber(onRow(units_) ? units_.value("ID") : QVariant()));
    tolerant([this] { NapolniUcenceOddelka(); });
    // The buttons are left alone while the bar is in its find state.
    if (VoComndBar* bar = Bar(); bar && State() != VoComndBar::kFind) bar->UpdateButtons();
}

void StudentSelectionsTab::rowChanged() {
    tolerant([this] { NapolniIzbireUcenca(); });
    if (VoComndBar* bar = Bar(); bar && State() != VoComndBar::kFind) bar->UpdateButtons();
    core::RememberedStudentId() = onRow(students_) ? core::ToInteger(students_.value("ID")) : -1;
    // Each change of student ends with the focus in the chosen mover.
    shell::ui::SafeSetFocus(chosen_);
}

void StudentSelectionsTab::onSortClick(VoOption* option) {
    // The options must be settled and the student forgotten before the refill, since
    // NapolniUcenceOddelka() reads both order() and the remembered id.
    chooseOption(option, {byName_, byChosen_, byReserves_});
    core::RememberedStudentId() = -1;
    tolerant([this] { NapolniUcenceOddelka(); });
}

// --- Editing --------------------------------------------------------------------------------

// The order is chosen while browsing: a new order would refill the movers under the edit.
void StudentSelectionsTab::editBegin() {
    for (VoOption* option : {byName_, byChosen_, byReserves_}) option->setLocked(true);
}

// Must unlock the same three options editBegin() locks, or one would stay locked while browsing.
void StudentSelectionsTab::editEnd() {
    for (VoOption* option : {byName_, byChosen_, byReserves_}) option->setLocked(false);
}

void StudentSelectionsTab::editCanceled() {
    // Moves are not undone one by one: loading both movers again from the stored selections drops
    // them together.
    NapolniIzbireUcenca();
}

core::Outcome StudentSelectionsTab::saveRow(bool, bool) {
    SelectionMoves moves;
    // The flag picks the direction: true gives the ids moved in, false those moved out. Subject 7
    // taken from chosen and put in reserve arrives as chosenRemoved 7 and reservesAdded 7, so both
    // halves go to the save in one call.
    moves.chosenAdded = moverIds(chosen_, true);
    moves.chosenRemoved = moverIds(chosen_, false);
    moves.reservesAdded = moverIds(reserves_, true);
    moves.reservesRemoved = moverIds(reserves_, false);
    // Without a student membershipId() would be -1, so nothing is passed on to be saved.
    if (!onStudent()) return core::Outcome::unchanged();
    return SaveStudentSelections(connection(), membershipId(), moves);
}

// The movers as stored, and the counts of the same student afresh.
void StudentSelectionsTab::afterSave(bool, const core::Outcome&) {
    NapolniIzbireUcenca();
    // Quiet, because the movers have just been filled and only the counts in the grid need reading
    // again.
    quietly([this] {
        core::RequeryAtKey(students_, QStringLiteral("UCENCI_ODDELKA_ID"), RowsGrid());
    });
}

// F10: every selection of the arrangement, after a yes/no question.
core::Outcome StudentSelectionsTab::deleteRow(bool) {
    db::Connection& conn = connection();
    // Id and name are read once, so the question and the deletion concern the same arrangement
    // even if the current one changes while the message is open.
    const int arrangement = core::current().arrangementId;
    const QString name = core::current().arrangementName;
    // The call with false supplies the text of the question; the one with true runs only after a
    // yes.
    const core::Outcome question = DeleteAllSelections(conn, arrangement, name, false);
    if (core::ShowMessage(core::kMsgQuestion, question.text, question.argument) != core::kAnswerYes)
        return core::Outcome::declined();
    return DeleteAllSelections(conn, arrangement, name, true);
}

void StudentSelectionsTab::afterDelete() {
    // The units are shown again quietly, then ownerChanged() is called once by hand to refill the
    // students and movers.
    quietly([this] { afterShow(core::page::kStudentSelections); });
    ownerChanged();
}

}  // namespace dd::students::ui
