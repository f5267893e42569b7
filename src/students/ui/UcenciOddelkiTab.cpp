/*
 * Edits which students belong to a unit of the current arrangement, with a mover that shows the
 * unit's students on the left and an offer on the right. The offer comes from one of two sources,
 * enrolment year and class or another arrangement and its units, and both use the same pair of
 * combos, which NapolniComboBoksa switches over. FillUnitLists is the common end of the paths: a
 * new row refills both lists, a filter refills the right one alone. Saving sends only the students
 * moved in and out. An event filter on the application lets Enter walk through the filters while
 * the page is being browsed.
 */
#include "students/ui/UcenciOddelkiTab.h"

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

shell::RecordTab::Settings unitSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Units");
    s.entityCaption = QStringLiteral("Unit");
    s.nameColumn = QStringLiteral("IME");
    s.keys = {CommandId::Find, CommandId::Edit, CommandId::Undo, CommandId::Save};
    return s;
}

}  // namespace

// The filter controls take frameIzbira_ as an argument, so it has to be initialised, and therefore
// declared, ahead of them.
UcenciOddelkiTab::UcenciOddelkiTab(shell::RecordPage* page)
    : RecordTab(page, unitSettings()),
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
    Grid()->setObjectName(QStringLiteral("UcenciOddelkiDG"));
    Editor()->setObjectName(QStringLiteral("UcenciOddelkiCon"));
    Client()->setObjectName(QStringLiteral("UcenciOddelkiBar"));
    mover_->setDodatenOkvirWidth(kChoicesWidth);
    mover_->setIdField(QStringLiteral("ID"));
    mover_->setSkupaj(QStringLiteral("Num. stud."));
    mover_->setSmallFont(true);

    frameIzbira_->setFrameType(controls::VoFrame::kNoFrame);
    frameIzbira_->setFrameColor(core::kColourControlBack);
    initChoiceControls({unassignedOnly_, byYear_, fromArrangement_, label1_, label2_});
    unassignedOnly_->setCaption(QStringLiteral("Unassigned only"));
    // Start values are set before the connections below, so they trigger no handler while the
    // choice recordsets are unopened. byYear_ and the two captions have to agree, as
    // NapolniComboBoksa sets them together later.
    unassignedOnly_->setValue(1);
    byYear_->setCaption(QStringLiteral("Choose by enrolment year"));
    fromArrangement_->setCaption(QStringLiteral("Choose from arrangement"));
    byYear_->setValue(true);
    label1_->setCaption(QStringLiteral("Enrolment year:"));
    label2_->setCaption(QStringLiteral("Class:"));
    for (controls::VoComboBox* combo : {combo1_, combo2_}) combo->setShowDataChanged(false);
    // The first combo stays open in both modes, because choosing in it is what decides whether the
    // second one can be used.
    combo1_->setLocked(false);

    connect(unassignedOnly_, &controls::VoCheckBox::Click, this,
            &UcenciOddelkiTab::onUnassignedOnly);
    connect(byYear_, &controls::VoOption::Click, this, [this] { onSourceOption(byYear_); });
    connect(fromArrangement_, &controls::VoOption::Click, this,
            [this] { onSourceOption(fromArrangement_); });
    connect(combo1_, &controls::VoComboBox::Change, this, &UcenciOddelkiTab::onSourceChosen);
    connect(combo2_, &controls::VoComboBox::Change, this,
            [this] { shell::reported([this] { FillUnitLists(false); }); });
    // Seen before the page's own key handling, which the window installed first.
    qApp->installEventFilter(this);
}

// Pairs with the installation at the end of the constructor: from here on no key press of the
// application reaches eventFilter while the page is being taken apart.
UcenciOddelkiTab::~UcenciOddelkiTab() {
    qApp->removeEventFilter(this);
}

// --- Building -----------------------------------------------------------------------------

void UcenciOddelkiTab::openRecords(db::Recordset& rs) {
    OpenArrangementUnits(connection(), rs, core::current().arrangementId);
}

// Another arrangement may be current since the last visit.
void UcenciOddelkiTab::refreshRecords() {
    // The query runs before the base class refreshes, so that the base works on the units of the
    // arrangement that is current now.
    OpenArrangementUnits(connection(), Records(), core::current().arrangementId);
    RecordTab::refreshRecords();
}

void UcenciOddelkiTab::layOut(shell::ui::PageLayout& layout) {
    layout.LayoutGrid(Grid(), settings().gridCaption, &Records(), QString(), QString(), 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(300, std::nullopt, 0);
    layOutFields(layout);
}

// The mover comes first, since placeChoices positions frameIzbira by it.
void UcenciOddelkiTab::layOutFields(shell::ui::PageLayout& layout) {
    layOutMover(layout, mover_, Editor(), 690, QString::fromLatin1(kTitle),
                QStringLiteral("In unit"));
    placeChoices();
}

// frameIzbira stands in the mover's extra width, level with its lists.
void UcenciOddelkiTab::placeChoices() {
    // The combos end level with the full-width controls. With an inner width of 3600, the check
    // box runs from 120 to 3720; a label takes 120 to 1720, and its combo starts at 1800 and is
    // 3600 - 1680 = 1920 wide, which also ends at 3720. Changing the combo's start means changing
    // the 1680 by the same amount.
    const int inner = placeChoiceFrame(mover_, frameIzbira_, Editor(), kChoicesWidth, 300);
    placeTwips(unassignedOnly_, 120, 120, inner, 300);
    placeTwips(byYear_, 120, 660, inner, 300);
    placeTwips(fromArrangement_, 120, 1020, inner, 300);
    placeTwips(label1_, 120, 1500, 1600, 315);
    placeTwips(combo1_, 1800, 1500, inner - 1680, 315);
    placeTwips(label2_, 120, 1920, 1600, 315);
    placeTwips(combo2_, 1800, 1920, inner - 1680, 315);
}

// --- Showing ------------------------------------------------------------------------------

void UcenciOddelkiTab::beforeShow(int) {
    // rowChanged overwrites the remembered unit with whatever row the grid lands on, so the value
    // is copied before showing the page can move the row. afterShow then searches for this copy.
    rememberedOnShow_ = core::RememberedUnitId();
}

void UcenciOddelkiTab::afterShow(int) {
    core::FindAndShow(QStringLiteral("ID_ODDELKA"), rememberedOnShow_, Records(), Grid());
    // The combos get their choices and empty texts before Fill, so that lists filled from there on
    // read a fresh offer(). Each display of the page thus starts with no source chosen.
    shell::reported([this] { NapolniComoboBoksa(); });
    Fill();
}

void UcenciOddelkiTab::rowChanged() {
    const db::Recordset& rs = Records();
    // Without a current row the remembered unit is left as it was, so an arrangement with no units
    // does not wipe it.
    if (rs.isOpen() && rs.hasCurrentRow())
        core::RememberedUnitId() = int(core::NzNumber(rs.value("ID_ODDELKA")));
}

QVariant UcenciOddelkiTab::currentUnit() const {
    // The cast is there only to call the non-const Records() from a const method; the recordset is
    // read and not changed.
    const db::Recordset& rs = const_cast<UcenciOddelkiTab*>(this)->Records();
    // An empty QVariant stands for "no unit"; FillUnitLists tests for it with isNull().
    if (!rs.isOpen() || !rs.hasCurrentRow()) return {};
    return rs.value("ID_ODDELKA");
}

// ShowUnit: the caption comes with the row (entity "Unit"), then both lists.
void UcenciOddelkiTab::loadFields(const db::Recordset&) {
    core::ScopedBusy busy;
    FillUnitLists(true);
}

// The same call as for a loaded row: when no row is current, currentUnit() is null and
// FillUnitLists empties both lists.
void UcenciOddelkiTab::clearFields() {
    FillUnitLists(true);
}

// --- The lists ----------------------------------------------------------------------------

void UcenciOddelkiTab::NapolniComoboBoksa() {
    // Recordsets, shown columns and captions have to change together, because the same two combos
    // mean year and class in one mode, arrangement and unit in the other.
    const bool byYear = byYear_->Value();
    if (byYear) {
        OpenYearChoices(connection(), combo1Choices_);
        combo1_->setListFields(QStringLiteral("letovpisa"));
        // By year, the class list stays locked until onSourceChosen has a year and finds classes
        // for it.
        combo2_->setLocked(true);
        combo2_->setListFields(QStringLiteral("Paralelka"));
        OpenClassChoices(connection(), combo2Choices_);
    } else {
        OpenArrangementChoices(connection(), combo1Choices_);
        combo1_->setListFields(QStringLiteral("IME"));
        combo2_->setListFields(QStringLiteral("Oznaka"));
        OpenUnitChoices(connection(), combo2Choices_);
    }
    label1_->setCaption(byYear ? QStringLiteral("Enrolment year:")
                               : QStringLiteral("Arrangement:"));
    label2_->setCaption(byYear ? QStringLiteral("Class:") : QStringLiteral("Unit:"));
    // Both texts are cleared before the new rows are attached. offer() reads them in either mode,
    // so a leftover year would otherwise be taken for the name of an arrangement.
    combo1_->setText({});
    combo2_->setText({});
    combo1_->setRowSource(&combo1Choices_);
    combo2_->setRowSource(&combo2Choices_);
}

UnitOffer UcenciOddelkiTab::offer() const {
    UnitOffer o;
    o.unassignedOnly = unassignedOnly_->Value() != 0;
    o.byYear = byYear_->Value();
    // By year the two texts are the filter themselves and the arrangement fields keep their
    // defaults. In the other mode the texts are looked up as IDs as well.
    if (o.byYear) {
        o.year = combo1_->Text();
        o.className = combo2_->Text();
        return o;
    }
    o.sourceArrangementName = combo1_->Text();
    // The column names here and for the unit below must match the list fields set in
    // NapolniComboBoksa, because the text being looked up is the one the combo shows from that
    // column.
    o.sourceArrangementId =
        ChoiceId(combo1Choices_, QStringLiteral("IME"), o.sourceArrangementName);
    o.sourceUnitLabel = combo2_->Text();
    o.sourceUnitId = ChoiceId(combo2Choices_, QStringLiteral("Oznaka"), o.sourceUnitLabel);
    return o;
}

void UcenciOddelkiTab::FillUnitLists(bool refillLeft) {
    core::ScopedBusy busy;
    const int arrangement = core::current().arrangementId;
    const QVariant unit = currentUnit();
    // Without a unit there is nothing to query: both lists are detached and the title is cut down
    // to "Students in units:  ".
    if (unit.isNull()) {
        mover_->setRowSourceLeft(nullptr);
        mover_->setRowSourceRight(nullptr);
        mover_->SetCaptions(QString::fromLatin1(kTitle) + QStringLiteral(":  "), {}, QString());
        return;
    }
    // Filters pass false, so that students moved but not yet saved stay in the left list.
    if (refillLeft) {
        OpenUnitStudents(connection(), unitStudents_, arrangement, unit);
        mover_->setRowSourceLeft(&unitStudents_);
    }
    // One copy of the filters serves both the query and the caption of the right list, so the
    // caption describes what is listed.
    const UnitOffer o = offer();
    OpenUnitOffer(connection(), available_, arrangement, o);
    mover_->setRowSourceRight(&available_);
    // The row can be read without another check: a unit that is not null implies an open recordset
    // with a current row.
    const db::Recordset& rs = Records();
    mover_->SetCaptions(QString::fromLatin1(kTitle) + QStringLiteral(":  ") +
                            core::JoinCodeName(rs.value("OZNAKA"), rs.value("IME")),
                        {}, UnitOfferCaption(o));
}

// --- The filters --------------------------------------------------------------------------

void UcenciOddelkiTab::onSourceOption(controls::VoOption* chosen) {
    if (!chooseOption(chosen, {byYear_, fromArrangement_})) return;
    // Both steps share one guarded call, so if the choices can't be read, the offer is not
    // refilled from half-switched combos.
    shell::reported([this] {
        NapolniComoboBoksa();
        FillUnitLists(false);
    });
}

void UcenciOddelkiTab::onSourceChosen() {
    shell::reported([this] {
        const QString text = combo1_->Text();
        // With no year or arrangement the second choice has nothing to depend on: it is emptied
        // and locked before the offer is read again.
        if (text.isEmpty()) {
            combo2_->setText({});
            combo2_->setLocked(true);
            FillUnitLists(false);
            return;
        }
        // The second list follows the first. A year is passed on as text, while an arrangement
        // name is first turned into its ID through the rows of the first combo.
        if (byYear_->Value())
            OpenClassChoices(connection(), combo2Choices_, text);
        else
            OpenUnitChoices(connection(), combo2Choices_,
                            ChoiceId(combo1Choices_, QStringLiteral("IME"), text));
        // The second combo opens only if the chosen year or arrangement has something to offer;
        // its text is cleared then, since it belonged to the previous list.
        if (core::HasRecords(combo2Choices_)) {
            combo2_->setLocked(false);
            combo2_->setText({});
        } else {
            combo2_->setLocked(true);
        }
        combo2_->setRowSource(&combo2Choices_);
        FillUnitLists(false);
    });
}

void UcenciOddelkiTab::onUnassignedOnly() {
    // A value of 0 means the box has just been cleared, and that is the one direction that asks.
    // Refusing ticks it again and leaves the lists alone, since they still match the filter.
    if (unassignedOnly_->Value() == 0 &&
        !core::ConfirmAction(
            QStringLiteral("Do you really want to show also the students already assigned to "
                           "other units?"),
            QStringLiteral("If you assign this student to this unit, the current assignment "
                           "will be deleted."),
            {}, CommandId::Ok)) {
        unassignedOnly_->setValue(1);
        return;
    }
    shell::reported([this] { FillUnitLists(false); });
}

// --- Saving -------------------------------------------------------------------------------

// The moves since Edit, in one transaction. A failure is reported and the lists show again
// what is stored: nothing of the moves remains pending.
bool UcenciOddelkiTab::save(bool) {
    // The two ID lists are taken from the mover before the save, because after a failure the
    // refill replaces its rows and the moves are gone.
    const std::vector<int> removed = moverIds(mover_, false);
    const std::vector<int> added = moverIds(mover_, true);
    if (!shell::reported([&] {
            SaveUnitStudents(connection(), core::current().arrangementId, currentUnit(), removed,
                             added);
        }))
        shell::reported([this] { FillUnitLists(true); });
    // The result is true after a reported failure as well, so it does not tell the caller whether
    // the moves were stored.
    return true;
}

// --- Keys ---------------------------------------------------------------------------------

// Enter while browsing moves on to the next control, unless a source list is open: from the
// grid (or wherever the focus rests) to the first choice, along the choices, and from the
// last to the first again; the grid's keys reach the units from anywhere.
bool UcenciOddelkiTab::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the whole application and sees the events of other windows too. Returning
    // false lets an event go its normal way, so each test below hands back whatever is not this
    // page's business.
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    QWidget* focus = QApplication::focusWidget();
    // One key press can pass through here several times, for the window and for parents of the
    // focused control. Only the delivery to the focus widget counts, otherwise a single Enter
    // could move on more than once.
    if (!focus || watched != focus || !Page()->isAncestorOf(focus)) return false;
    if (controls::stateOf(Bar()) != VoComndBar::kBrowse) return false;
    // With a list dropped down, Enter belongs to that list.
    if (combo1_->ListDropped() || combo2_->ListDropped()) return false;
    const std::vector<QWidget*> order{unassignedOnly_, byYear_, fromArrangement_, combo1_, combo2_};
    int from = -1;  // outside the choices: the first one is next
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == focus || order[i]->isAncestorOf(focus)) from = int(i);
    for (int step = 1; step <= int(order.size()); ++step) {
        // The index wraps around. From outside, -1 + 1 gives 0, the first choice; from the last
        // one, 4 + 1 = 5 gives 0 again. From combo1_ at 3 the next is 4, and if combo2_ is locked
        // the second step gives 5 % 5 = 0. Five steps try each control once.
        QWidget* next = order[std::size_t(from + step) % order.size()];
        // Controls that are not a VoInputControl give a null pointer here and are not skipped;
        // only locked inputs are.
        if (auto* input = dynamic_cast<controls::VoInputControl*>(next); input && input->Locked())
            continue;
        next->setFocus(Qt::TabFocusReason);
        // True swallows the key, so that neither the focused control nor the page handles the same
        // Enter again.
        return true;
    }
    return false;
}

}  // namespace dd::students::ui
