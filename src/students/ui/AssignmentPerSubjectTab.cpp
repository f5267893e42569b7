/*
 * Fills and saves the two lists of a mover for the elective subject row that is current in the
 * grid. A row change runs ShowSubject, which sets the titles and then opens attending_ and
 * offered_; a changed option reopens offered_ alone, with the filter that offer() reads from the
 * controls. saveRow hands the current row and the ids from both sides of the mover to
 * SaveSubjectAssignment. Two flags steer the handlers: filling_ silences the option handlers while
 * code sets up the controls, and justShown_ holds back one focus move after a display.
 */
#include "students/ui/AssignmentPerSubjectTab.h"

#include <QScopedValueRollback>
#include <utility>

#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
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
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ui/StudentMoverPages.h"

namespace dd::students::ui {

using controls::namedControl;
using controls::VoCheckBox;
using controls::VoOption;
using core::CommandId;

namespace {

// The same value goes to setDodatenOkvirWidth and to placeChoiceFrame, so the width reserved in
// the mover and the frame placed in it stay equal.
constexpr int kChoicesWidth = 1800;  // the mover's extra width that frameIzbira1 takes
constexpr int kMoverNarrower = 300;
constexpr const char* kEntity = "Students of subjects in groups";

// There is no key for adding or deleting, because the subjects come from a query and only their
// students change here. Without a rows grid the mover is the whole detail.
shell::MasterDetailTab::Settings subjectSettings() {
    shell::MasterDetailTab::Settings s;
    s.keys = {CommandId::Find, CommandId::Edit, CommandId::Undo, CommandId::Save};
    s.rowsGrid = false;
    return s;
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list. The boxes and
// options take frameIzbira1_ as parent, so it must stay declared before them, and mover_ is
// declared ahead of both.
AssignmentPerSubjectTab::AssignmentPerSubjectTab(shell::RecordPage* page)
    : MasterDetailTab(page, subjectSettings()),
      mover_(controls::chainMember<controls::VoMoverBox>(Editor(), "RazporedUcencevMov", "FL", 0)),
      frameIzbira1_(namedControl<controls::VoFrame>(Editor(), "frameIzbira1")),
      freeOnly_(namedControl<VoCheckBox>(frameIzbira1_, "PrikaziNerazporejenePredCB")),
      moreThanMin_(namedControl<VoCheckBox>(frameIzbira1_, "VecKotMinCB")),
      unassignedOnly_(namedControl<VoCheckBox>(frameIzbira1_, "PrikaziNedodeljeniPredCB")),
      choice_{namedControl<VoOption>(frameIzbira1_, "SamoIzbraniOB"),
              namedControl<VoOption>(frameIzbira1_, "IzbraniInRezerveOB"),
              namedControl<VoOption>(frameIzbira1_, "VsiOB")} {
    setObjectName(QStringLiteral("RazporedUcenciIzbirnihFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("RazporedUcenciPredmetiDG"));
    Editor()->setObjectName(QStringLiteral("RazporedUcencevCon"));
    Client()->setObjectName(QStringLiteral("RazporedUcencevBar"));
    mover_->setDodatenOkvirWidth(kChoicesWidth);
    mover_->setIdField(QStringLiteral("ID"));
    mover_->setSkupaj(QStringLiteral("Num. stud."));
    mover_->setSmallFont(true);

    // The options get their state once, while the page is laid out.
    QScopedValueRollback<bool> filling(filling_, true);
    frameIzbira1_->setFrameType(controls::VoFrame::kNoFrame);
    frameIzbira1_->setFrameColor(core::kColourControlBack);
    initChoiceControls(
        {freeOnly_, moreThanMin_, unassignedOnly_, choice_[0], choice_[1], choice_[2]});
    const struct {
        QWidget* control;
        const char* caption;
        const char* tip;
    } captions[] = {
        {freeOnly_, "Free only",
         "Only the students that were not assigned another subject in the same group or the "
         "some subject in another group are shown."},
        {moreThanMin_, "Only > Min.",
         "Only the students with insufficient number of assignments or with assignments in "
         "groups that are too small are shown."},
        {unassignedOnly_, "Unas. only",
         "Only the students with insufficient number of assignments are shown."},
        {choice_[0], "Selected subj.", "Only students that have selected the subject are shown."},
        {choice_[1], "Sel. + res.", "The students with the subject as reserve are shown too."},
        {choice_[2], "All", "The students are shown regardless of their subject selection."}};
    for (const auto& c : captions) {
        // The table holds boxes and options alike as QWidget pointers. The static_cast is valid
        // only because an entry that is not a VoCheckBox is a VoOption; a control of a third kind
        // would need its own branch.
        if (auto* check = qobject_cast<VoCheckBox*>(c.control))
            check->setCaption(QString::fromLatin1(c.caption));
        else
            static_cast<VoOption*>(c.control)->setCaption(QString::fromLatin1(c.caption));
        c.control->setToolTip(QString::fromLatin1(c.tip));
    }
    // The values are set before the signals are connected below, so no handler runs for them.
    // "Only > Min." starts ticked although hidden, and offer() passes its value on even while it
    // cannot be seen.
    for (VoCheckBox* check : {freeOnly_, moreThanMin_, unassignedOnly_}) check->setValue(1);
    moreThanMin_->hide();
    choice_[0]->setValue(true);

    connect(freeOnly_, &VoCheckBox::Click, this, &AssignmentPerSubjectTab::onFreeOnly);
    connect(moreThanMin_, &VoCheckBox::Click, this, &AssignmentPerSubjectTab::onMoreThanMin);
    connect(unassignedOnly_, &VoCheckBox::Click, this,
            &AssignmentPerSubjectTab::onUnassignedOnly);
    // The pointer is captured by value, so each connection keeps its own option; a reference to
    // the loop variable would dangle once the loop ends.
    for (VoOption* option : choice_)
        connect(option, &VoOption::Click, this, [this, option] { onChoice(option); });
}

// --- Building -----------------------------------------------------------------------------

void AssignmentPerSubjectTab::build() {
    tolerant([this] {
        OpenElectiveSubjectList(connection(), subjects_, core::current().arrangementId);
    });
    layOut();
}

void AssignmentPerSubjectTab::layOut() {
    // The guard restores the former value on every way out, an exception included, so the option
    // handlers cannot stay silenced after a failed layout.
    QScopedValueRollback<bool> filling(filling_, true);
    shell::ui::PageLayout layout(Page(), this);
    // The lists separated by semicolons run in parallel: 9 belongs to OznakaPre and "Subject", 7
    // to OznakaSkuPre and "Group". A new column needs an entry in each of them.
    OwnerGrid()->setDataFieldLenChrs(QStringLiteral("9;7"));
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Subjects"), &subjects_,
                      QStringLiteral("OznakaPre;OznakaSkuPre"), QStringLiteral("Subject;Group"), 0,
                      0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(90, std::nullopt, 0);
    layOutMover(layout, mover_, Editor(), kMoverNarrower, QStringLiteral("Students of subjects"),
                QStringLiteral("attend subject"));
    // Runs after layOutMover because the frame is placed with the mover as its reference.
    placeChoices();
    controls::InitControlChain(Editor());
}

// frameIzbira1 stands in the mover's extra width, level with its lists.
void AssignmentPerSubjectTab::placeChoices() {
    const int inner = placeChoiceFrame(mover_, frameIzbira1_, Editor(), kChoicesWidth, 120);
    int top = 120;
    // The boxes are 300 high in steps of 360, which leaves a gap of 60: they start at 120, 480 and
    // 840. The loop ends with top at 1200, the extra 240 makes 1440, and the options follow at
    // 1440, 1800 and 2160.
    for (VoCheckBox* check : {freeOnly_, moreThanMin_, unassignedOnly_}) {
        placeTwips(check, 120, top, inner, 300);
        top += 360;
    }
    top += 240;
    for (VoOption* option : choice_) {
        placeTwips(option, 120, top, inner, 300);
        top += 360;
    }
}

// --- Showing ------------------------------------------------------------------------------

// NapolniPredmeteSkupin: every display reads the subjects of the current arrangement again;
// no remembered row: the list stands on its first subject.
void AssignmentPerSubjectTab::afterShow(int) {
    tolerant([this] {
        OpenElectiveSubjectList(connection(), subjects_, core::current().arrangementId);
    });
    OwnerGrid()->setDataSource(&subjects_);
    // An empty list has no first row to move to, hence the test; hasRow() then makes the mover
    // show nothing.
    if (core::HasRecords(subjects_)) subjects_.moveFirst();
    justShown_ = true;
}

bool AssignmentPerSubjectTab::hasRow() const {
    // isOpen() is asked first, so a list that could not be opened is never asked for its current
    // row.
    return subjects_.isOpen() && subjects_.hasCurrentRow();
}

// A row change gives the mover the focus (not while a Find runs, nor when the page is shown).
void AssignmentPerSubjectTab::ownerChanged() {
    shell::reported([this] { ShowSubject(); });
    // The exchange must stay the first operand, so that the flag is cleared at each call. Were the
    // Find test first, a row change during a Find would leave the flag set and the next ordinary
    // row change would not move the focus.
    if (!std::exchange(justShown_, false) && State() != controls::VoComndBar::kFind)
        shell::ui::SafeSetFocus(mover_);
}

void AssignmentPerSubjectTab::editCanceled() {
    // Takes the same path as a row change: reopening the attending students as well is what
    // discards the moves not yet saved.
    ShowSubject();
}

// The caption and the title, then both lists (empty without a subject).
void AssignmentPerSubjectTab::ShowSubject() {
    PrikaziPredmetSkupine();
    NapolniUcencePredmeta(true);
}

void AssignmentPerSubjectTab::PrikaziPredmetSkupine() {
    shell::ui::SetEditorCaption(Editor(), controls::stateOf(Bar()), QString::fromLatin1(kEntity),
                                QString(), QVariant(), QVariant());
    mover_->SetCaptions(ElectiveSubjectTitle(subjects_), QStringLiteral("attend subject"),
                        QStringLiteral("Available"));
}

// Reads the controls at each call, so there is no copied filter to keep in step. Whatever is
// neither choice_[1] nor choice_[2] counts as Selected; "All" with the three boxes ticked gives
// All, true, true, true.
ElectiveOffer AssignmentPerSubjectTab::offer() const {
    ElectiveOffer o;
    o.choice = choice_[1]->Value()   ? ElectiveOffer::Choice::SelectedOrReserve
               : choice_[2]->Value() ? ElectiveOffer::Choice::All
                                     : ElectiveOffer::Choice::Selected;
    o.freeOnly = freeOnly_->Value() != 0;
    o.moreThanMin = moreThanMin_->Value() != 0;
    o.unassignedOnly = unassignedOnly_->Value() != 0;
    return o;
}

void AssignmentPerSubjectTab::NapolniUcencePredmeta(bool refillAttending) {
    core::ScopedBusy busy;
    // Without a row both sides are emptied even if only the offer was to be refilled, and
    // ElectiveSubjectRowOf is not reached, since it reads the current row.
    if (!hasRow()) {
        mover_->setRowSourceLeft(nullptr);
        mover_->setRowSourceRight(nullptr);
        return;
    }
    const int arrangement = core::current().arrangementId;
    const ElectiveSubjectRow row = ElectiveSubjectRowOf(subjects_);
    // After a change of an option the left side is not bound again, so the students moved there
    // remain.
    if (refillAttending) {
        OpenAttendingStudents(connection(), attending_, arrangement, row);
        // The mover receives an address, so the recordset has to be a member; a local one would be
        // gone while the mover still shows it.
        mover_->setRowSourceLeft(&attending_);
    }
    OpenOfferedStudents(connection(), offered_, arrangement, row, offer());
    mover_->setRowSourceRight(&offered_);
}

// --- The options --------------------------------------------------------------------------

void AssignmentPerSubjectTab::refillOffer() {
    shell::reported([&] { NapolniUcencePredmeta(false); });
}

void AssignmentPerSubjectTab::onFreeOnly() {
    if (filling_) return;
    // Hiding "Only > Min." does not change its value. If it was cleared before "Free only" is
    // ticked, offer() keeps passing moreThanMin as false, and the box comes back cleared later.
    if (freeOnly_->Value() != 0) {
        moreThanMin_->hide();
        refillOffer();
    } else {
        refillOffer();
        moreThanMin_->show();
    }
}

void AssignmentPerSubjectTab::onMoreThanMin() {
    if (filling_) return;
    // Only clearing the box asks. After a refusal the box is ticked again and the offer is not
    // reopened, because the list shown still belongs to the ticked state.
    if (moreThanMin_->Value() == 0 && !confirmShowingPlaced()) {
        moreThanMin_->setValue(1);
        return;
    }
    refillOffer();
}

void AssignmentPerSubjectTab::onUnassignedOnly() {
    if (filling_) return;
    // Clearing lets in students who already have enough subjects, for whom an assignment here
    // costs another one. Ticking only narrows the offer and goes straight to the refill.
    if (unassignedOnly_->Value() == 0 &&
        !core::ConfirmAction(
            QStringLiteral("Do you really want to show the students which are already assigned "
                           "enough subjects?"),
            QStringLiteral("If you assign this subject to this student, one of the current "
                           "assignments will be deleted."),
            {}, CommandId::Ok)) {
        unassignedOnly_->setValue(1);
        return;
    }
    refillOffer();
}

void AssignmentPerSubjectTab::onChoice(VoOption* chosen) {
    if (filling_) return;
    // chooseOption gets the whole group of options, and the query runs again only if it returns
    // true.
    if (chooseOption(chosen, {choice_[0], choice_[1], choice_[2]})) refillOffer();
}

// --- Saving -------------------------------------------------------------------------------

// The moves in one transaction; the lists keep showing them.
core::Outcome AssignmentPerSubjectTab::saveRow(bool, bool) {
    if (!hasRow()) return core::Outcome::unchanged();
    // subjects_ must still stand on the row whose students the mover shows, because the target is
    // read from the current row at this moment. An exception leaves before saved() is returned, so
    // a failed write is not taken for a save.
    SaveSubjectAssignment(connection(), core::current().arrangementId,
                          ElectiveSubjectRowOf(subjects_), moverIds(mover_, true),
                          moverIds(mover_, false));
    return core::Outcome::saved();
}

}  // namespace dd::students::ui
