/*
 * Assigns students to the units of the current arrangement: the unit row decides the left list of
 * the mover, and a set of filters decides the offer on the right. The paths meet in
 * FillUnitLists(): a new unit, a cancelled edit and a failed save reload both sides, while a
 * changed filter reloads only the offer and so leaves pending moves in place. The filter controls
 * hold the state of the offer themselves, and offer() reads them afresh for each query, so they
 * must be settled before a refill. An event filter on the whole application also steps Enter
 * through these controls while browsing.
 */
#include "students/ui/StudentsInUnitsTab.h"

#include <QApplication>
#include <QKeyEvent>

#include "controls/Appearance.h"
#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoCBText.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoInputControl.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ui/StudentMoverPages.h"

namespace dd::students::ui {

using controls::VoComndBar;
using core::CommandId;

namespace {

constexpr int kChoicesWidth = 3900;  // the mover's extra width that frameIzbira takes
constexpr const char* kTitle = "Students in units";

shell::MasterDetailTab::Settings unitSettings() {
    shell::MasterDetailTab::Settings s;
    s.keys = {CommandId::Find, CommandId::Edit, CommandId::Undo, CommandId::Save};
    // With no rows grid, a change of unit leads straight to the mover and there is no row step in
    // between.
    s.rowsGrid = false;
    return s;
}

}  // namespace

// frameIzbira_ is the parent of the controls after it, so the header must go on declaring it ahead
// of them: members are initialised in declaration order.
StudentsInUnitsTab::StudentsInUnitsTab(shell::RecordPage* page)
    : MasterDetailTab(page, unitSettings()),
      mover_(controls::chainMember<controls::VoMoverBox>(Editor(), "UcenciOddelkiMov", "FL", 0)),
      frameIzbira_(controls::namedControl<controls::VoFrame>(Editor(), "frameIzbira")),
      unassignedOnly_(
          controls::namedControl<controls::VoCheckBox>(frameIzbira_, "PrikaziNerazporejeneOddCB")),
      byYear_(controls::namedControl<controls::VoOption>(frameIzbira_, "IzSeznamaOB")),
      fromArrangement_(controls::namedControl<controls::VoOption>(frameIzbira_, "IzRazporedaOB")),
      label1_(controls::namedControl<controls::VoLabelNavadna>(frameIzbira_, "Label1")),
      label2_(controls::namedControl<controls::VoLabelNavadna>(frameIzbira_, "Label2")),
      combo1_(controls::namedControl<controls::VoComboBox>(frameIzbira_, "VoComboBox1")),
      combo2_(controls::namedControl<controls::VoComboBox>(frameIzbira_, "VoComboBox2")) {
    setObjectName(QStringLiteral("UcenciOddelkiFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("UcenciOddelkiDG"));
    Editor()->setObjectName(QStringLiteral("UcenciOddelkiCon"));
    Client()->setObjectName(QStringLiteral("UcenciOddelkiBar"));
    // The mover reserves the same width that placeChoices() gives the frame; both use
    // kChoicesWidth so that they stay in step.
    mover_->setDodatenOkvirWidth(kChoicesWidth);
    mover_->setIdField(QStringLiteral("ID"));
    mover_->setSkupaj(QStringLiteral("Num. stud."));
    mover_->setSmallFont(true);

    frameIzbira_->setFrameType(controls::VoFrame::kNoFrame);
    frameIzbira_->setFrameColor(core::kColourControlBack);
    initChoiceControls({unassignedOnly_, byYear_, fromArrangement_, label1_, label2_});
    unassignedOnly_->setCaption(QStringLiteral("Unassigned only"));
    // The check box holds a number, not a bool: 1 is ticked, and offer() treats whatever is not 0
    // as ticked.
    unassignedOnly_->setValue(1);
    byYear_->setCaption(QStringLiteral("Choose by enrolment year"));
    fromArrangement_->setCaption(QStringLiteral("Choose from arrangement"));
    byYear_->setValue(true);
    label1_->setCaption(QStringLiteral("Enrolment year:"));
    label2_->setCaption(QStringLiteral("Class:"));
    // The combos are filters and not data of the page, so a choice in them must not show as an
    // unsaved change.
    for (controls::VoComboBox* combo : {combo1_, combo2_}) combo->setShowDataChanged(false);
    // The first list is open from the start; the second is unlocked by onSourceChosen() when the
    // first choice has entries for it.
    combo1_->setLocked(false);

    connect(unassignedOnly_, &controls::VoCheckBox::Click, this,
            &StudentsInUnitsTab::onUnassignedOnly);
    connect(byYear_, &controls::VoOption::Click, this, [this] { onSourceOption(byYear_); });
    connect(fromArrangement_, &controls::VoOption::Click, this,
            [this] { onSourceOption(fromArrangement_); });
    connect(combo1_, &controls::VoComboBox::Change, this, &StudentsInUnitsTab::onSourceChosen);
    connect(combo2_, &controls::VoComboBox::Change, this,
            [this] { shell::reported([this] { FillUnitLists(false); }); });
    // Seen before the page's own key handling, which the window installed first.
    qApp->installEventFilter(this);
}

StudentsInUnitsTab::~StudentsInUnitsTab() {
    // Taken off before the members are destroyed, so that no key event reaches a page that is half
    // gone.
    qApp->removeEventFilter(this);
}

// --- Building -----------------------------------------------------------------------------

void StudentsInUnitsTab::build() {
    // The units are opened before layOut() binds them to the grid; afterShow() opens them again
    // for the arrangement current at that time.
    tolerant([this] { OpenArrangementUnits(connection(), units_, core::current().arrangementId); });
    layOut();
}

void StudentsInUnitsTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Units"), &units_, QString(), QString(), 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(300, std::nullopt, 0);
    layOutMover(layout, mover_, Editor(), 690, QString::fromLatin1(kTitle),
                QStringLiteral("In unit"));
    // The frame is placed relative to mover_, so the mover has to be laid out first.
    placeChoices();
    controls::InitControlChain(Editor());
}

// frameIzbira stands in the mover's extra width, level with its lists.
void StudentsInUnitsTab::placeChoices() {
    const int inner = placeChoiceFrame(mover_, frameIzbira_, Editor(), kChoicesWidth, 300);
    placeTwips(unassignedOnly_, 120, 120, inner, 300);
    placeTwips(byYear_, 120, 660, inner, 300);
    placeTwips(fromArrangement_, 120, 1020, inner, 300);
    placeTwips(label1_, 120, 1500, 1600, 315);
    // Starting at 1800 with a width of inner - 1680, the combo ends at inner + 120, flush with the
    // controls that start at 120 and are inner wide. For an inner width of 3600 it is 1920 wide
    // and ends at 3720.
    placeTwips(combo1_, 1800, 1500, inner - 1680, 315);
    placeTwips(label2_, 120, 1920, 1600, 315);
    placeTwips(combo2_, 1800, 1920, inner - 1680, 315);
}

// --- Showing ------------------------------------------------------------------------------

// Every show reads the units of the arrangement current now, on the remembered one; the
// source lists start empty.
void StudentsInUnitsTab::afterShow(int) {
    // Read before the source is set, because ownerChanged() overwrites the remembered id when the
    // grid changes its row.
    const int remembered = core::RememberedUnitId();
    tolerant([this] { OpenArrangementUnits(connection(), units_, core::current().arrangementId); });
    OwnerGrid()->setDataSource(&units_);
    core::FindAndShow(QStringLiteral("ID_ODDELKA"), remembered, units_, OwnerGrid());
    shell::reported([this] { NapolniComoboBoksa(); });
}

void StudentsInUnitsTab::ownerChanged() {
    // Without a current unit the remembered id stays as it was, so a later showing can still
    // return to it.
    if (units_.isOpen() && units_.hasCurrentRow())
        core::RememberedUnitId() = int(core::NzNumber(units_.value("ID_ODDELKA")));
    shell::reported([this] { ShowUnit(); });
}

void StudentsInUnitsTab::editCanceled() {
    // Goes through ShowUnit(), which reloads the left list as well and so discards the pending
    // moves.
    ShowUnit();
}

QVariant StudentsInUnitsTab::currentUnit() const {
    // A null value means no unit, and callers test for it with isNull(). A row whose ID_ODDELKA is
    // null therefore counts as no unit too.
    if (!units_.isOpen() || !units_.hasCurrentRow()) return {};
    return units_.value("ID_ODDELKA");
}

// ShowUnit: the caption ("Unit:  label  name"), then both lists.
void StudentsInUnitsTab::ShowUnit() {
    core::ScopedBusy busy;
    // Guards the two reads below: without a unit the caption gets empty values instead of fields
    // of a missing row.
    const bool unit = !currentUnit().isNull();
    shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Unit"), QString(),
                                unit ? units_.value("OZNAKA") : QVariant(),
                                unit ? units_.value("IME") : QVariant());
    FillUnitLists(true);
}

// --- The lists ----------------------------------------------------------------------------

void StudentsInUnitsTab::NapolniComoboBoksa() {
    // One pair of recordsets and combos serves both sources, so list fields, labels and contents
    // must be switched together.
    const bool byYear = byYear_->Value();
    if (byYear) {
        OpenYearChoices(connection(), combo1Choices_);
        combo1_->setListFields(QStringLiteral("letovpisa"));
        // A class can be chosen only after a year; onSourceChosen() lifts the lock.
        combo2_->setLocked(true);
        combo2_->setListFields(QStringLiteral("Paralelka"));
        OpenClassChoices(connection(), combo2Choices_);
    } else {
        OpenArrangementChoices(connection(), combo1Choices_);
        // offer() and onSourceChosen() look up ids by these same field names, IME and Oznaka, so a
        // change here has to be made there as well.
        combo1_->setListFields(QStringLiteral("IME"));
        combo2_->setListFields(QStringLiteral("Oznaka"));
        OpenUnitChoices(connection(), combo2Choices_);
    }
    label1_->setCaption(byYear ? QStringLiteral("Enrolment year:")
                               : QStringLiteral("Arrangement:"));
    label2_->setCaption(byYear ? QStringLiteral("Class:") : QStringLiteral("Unit:"));
    // The old texts belong to the other source. Left in place, an enrolment year would be read by
    // offer() as the name of an arrangement.
    combo1_->setText({});
    combo2_->setText({});
    combo1_->setRowSource(&combo1Choices_);
    combo2_->setRowSource(&combo2Choices_);
}

UnitOffer StudentsInUnitsTab::offer() const {
    UnitOffer o;
    o.unassignedOnly = unassignedOnly_->Value() != 0;
    o.byYear = byYear_->Value();
    // Only the fields of the active source are filled; the others keep the defaults of UnitOffer.
    // By year the texts themselves are the filter, so no ids are looked up.
    if (o.byYear) {
        o.year = combo1_->Text();
        o.className = combo2_->Text();
        return o;
    }
    o.sourceArrangementName = combo1_->Text();
    // The combo gives only its text, so the id is found by searching the list the combo shows.
    // combo1Choices_ must therefore still hold the list the text was picked from.
    o.sourceArrangementId =
        ChoiceId(combo1Choices_, QStringLiteral("IME"), o.sourceArrangementName);
    o.sourceUnitLabel = combo2_->Text();
    o.sourceUnitId = ChoiceId(combo2Choices_, QStringLiteral("Oznaka"), o.sourceUnitLabel);
    return o;
}

void StudentsInUnitsTab::FillUnitLists(bool refillLeft) {
    core::ScopedBusy busy;
    const int arrangement = core::current().arrangementId;
    const QVariant unit = currentUnit();
    // Without a unit both sides are detached and the title is left with nothing after the colon;
    // the queries below are not run.
    if (unit.isNull()) {
        mover_->setRowSourceLeft(nullptr);
        mover_->setRowSourceRight(nullptr);
        mover_->SetCaptions(QString::fromLatin1(kTitle) + QStringLiteral(":  "), {}, QString());
        return;
    }
    // Reloading the left side drops pending moves, so filter changes pass false: students already
    // moved stay moved while the offer around them changes.
    if (refillLeft) {
        OpenUnitStudents(connection(), unitStudents_, arrangement, unit);
        mover_->setRowSourceLeft(&unitStudents_);
    }
    // One snapshot of the filters feeds both the query and the caption, so the caption describes
    // the list actually shown.
    const UnitOffer o = offer();
    OpenUnitOffer(connection(), available_, arrangement, o);
    mover_->setRowSourceRight(&available_);
    mover_->SetCaptions(QString::fromLatin1(kTitle) + QStringLiteral(":  ") +
                            core::JoinCodeName(units_.value("OZNAKA"), units_.value("IME")),
                        {}, UnitOfferCaption(o));
}

// --- The filters --------------------------------------------------------------------------

void StudentsInUnitsTab::onSourceOption(controls::VoOption* chosen) {
    // When chooseOption() returns false the lists are left as they are, and the texts picked in
    // the combos survive.
    if (!chooseOption(chosen, {byYear_, fromArrangement_})) return;
    shell::reported([this] {
        // The combos are emptied first, because FillUnitLists() reads their texts through offer().
        // In the reverse order the offer would still use the previous source's choices.
        NapolniComoboBoksa();
        FillUnitLists(false);
    });
}

void StudentsInUnitsTab::onSourceChosen() {
    shell::reported([this] {
        const QString text = combo1_->Text();
        // Without a first choice the second has no meaning, so it is emptied and locked before the
        // offer is read again.
        if (text.isEmpty()) {
            combo2_->setText({});
            combo2_->setLocked(true);
            FillUnitLists(false);
            return;
        }
        // The second list is narrowed to the first choice: the classes of the year typed, or the
        // units of the arrangement whose id belongs to the name.
        if (byYear_->Value())
            OpenClassChoices(connection(), combo2Choices_, text);
        else
            OpenUnitChoices(connection(), combo2Choices_,
                            ChoiceId(combo1Choices_, QStringLiteral("IME"), text));
        if (core::HasRecords(combo2Choices_)) {
            combo2_->setLocked(false);
            // A class or unit picked under the previous first choice is dropped. The refill below
            // then filters by the first choice alone until a new second one is made.
            combo2_->setText({});
        } else {
            combo2_->setLocked(true);
        }
        combo2_->setRowSource(&combo2Choices_);
        FillUnitLists(false);
    });
}

void StudentsInUnitsTab::onUnassignedOnly() {
    // The box has already changed when Click arrives, so 0 means it was just unticked. Only that
    // direction asks; ticking it again narrows the offer and goes straight to the refill.
    if (unassignedOnly_->Value() == 0 &&
        !core::ConfirmAction(
            QStringLiteral("Do you really want to show also the students already assigned to "
                           "other units?"),
            QStringLiteral("If you assign this student to this unit, the current assignment "
                           "will be deleted."),
            {}, CommandId::Ok)) {
        // A refusal puts the tick back and returns without a refill, since the offer on screen was
        // still built with the tick set.
        unassignedOnly_->setValue(1);
        return;
    }
    shell::reported([this] { FillUnitLists(false); });
}

// --- Saving -------------------------------------------------------------------------------

// The moves since Edit, in one transaction.
core::Outcome StudentsInUnitsTab::saveRow(bool, bool) {
    // The ids moved out of the unit come first and those moved in second, as the false and true
    // flags show; swapping them would reverse the save. saved() is reached only when the call
    // returns normally, so an exception skips it.
    SaveUnitStudents(connection(), core::current().arrangementId, currentUnit(),
                     moverIds(mover_, false), moverIds(mover_, true));
    return core::Outcome::saved();
}

// Nothing of the moves remains pending: the lists show again what is stored.
void StudentsInUnitsTab::saveFailed(bool) {
    FillUnitLists(true);
}

// --- Keys ---------------------------------------------------------------------------------

// Enter while browsing moves on to the next control, unless a source list is open: from the
// grid (or wherever the focus rests) to the first choice, along the choices, and from the
// last to the first again; the grid's keys reach the units from anywhere.
bool StudentsInUnitsTab::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of the whole application, so all but key presses are let through
    // first, as are those that come while this page is hidden. Returning false passes an event on
    // unchanged.
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter; both
    // count.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    QWidget* focus = QApplication::focusWidget();
    // A single press can pass the filter several times, for the window and for parent widgets.
    // Only the delivery to the focus widget itself counts, and only inside this page, so that one
    // press moves one step.
    if (!focus || watched != focus || !Page()->isAncestorOf(focus)) return false;
    // In the other states of the bar Enter is left to the handling that follows.
    if (controls::stateOf(Bar()) != VoComndBar::kBrowse) return false;
    if (combo1_->ListDropped() || combo2_->ListDropped()) return false;
    const std::vector<QWidget*> order{unassignedOnly_, byYear_, fromArrangement_, combo1_, combo2_};
    int from = -1;  // outside the choices: the first one is next
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == focus || order[i]->isAncestorOf(focus)) from = int(i);
    // The steps wrap round the five controls. From outside, -1 + 1 gives index 0; from combo2_, (4
    // + 1) % 5 gives 0 again; from combo1_ with combo2_ locked, index 4 is skipped and the second
    // step reaches 0. The sum is never negative, as step starts at 1.
    for (int step = 1; step <= int(order.size()); ++step) {
        QWidget* next = order[std::size_t(from + step) % order.size()];
        // A control that is not a VoInputControl gives a null pointer here and is taken as
        // reachable.
        if (auto* input = dynamic_cast<controls::VoInputControl*>(next); input && input->Locked())
            continue;
        next->setFocus(Qt::TabFocusReason);
        // The key is used up, so the page's own key handling does not act on it as well.
        return true;
    }
    return false;
}

}  // namespace dd::students::ui
