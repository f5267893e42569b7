/*
 * Lets the user pick a turn and a shift and edit the first period of each of the five days for
 * that pair. Control runs one way: a new turn reloads shiftRows_ by the turn's ID, and the current
 * shift row then fills the day lists; a new shift does only the second step. The same label rule
 * runs when a day list is left and again for all days before a save. Saving takes both IDs from
 * the shift row, after which the rows are read again and the lists refilled from them.
 */
#include "basicdata/ui/StartingPeriodsTab.h"

#include "basicdata/TimeStructure.h"
#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::basicdata {

namespace {

const QString kEntityCaption = QStringLiteral("Starting periods");

shell::MasterDetailTab::Settings startSettings() {
    shell::MasterDetailTab::Settings s;
    s.keys = {core::CommandId::Edit, core::CommandId::Undo, core::CommandId::Save};
    return s;
}

}  // namespace

StartingPeriodsTab::StartingPeriodsTab(shell::RecordPage* page)
    : shell::MasterDetailTab(page, startSettings()) {
    setObjectName(QStringLiteral("PUraFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("PUraDG"));
    RowsGrid()->setObjectName(QStringLiteral("PUraIzmeneDG"));
    Editor()->setObjectName(QStringLiteral("PUraCon"));
    Client()->setObjectName(QStringLiteral("PUraBar"));
    for (int i = 0; i < kDays; ++i) {
        dayLabels_[i] = new controls::VoLabelNavadna(Editor());
        days_[i] = new controls::VoComboBox(Editor());
        days_[i]->setObjectName(QStringLiteral("PUraDanDC%1").arg(i));
        // With five days, list 0 gets tag F, lists 1 to 3 get M and list 4 gets L, so the ends of
        // the focus chain follow kDays.
        days_[i]->setTag(i == 0 ? QStringLiteral("F")
                                : (i == kDays - 1 ? QStringLiteral("L") : QStringLiteral("M")));
        days_[i]->setTabIndex(i);
        // The day number is captured by value, so each handler keeps its own day after the loop
        // variable has moved on.
        connect(days_[i], &controls::VoComboBox::Validating, this,
                [this, i](bool& cancel) { validateDay(i, cancel); });
    }
}

// The shift grid stands between the turn grid and the editor.
void StartingPeriodsTab::build() {
    OpenStartTurns(turns_, connection());
    // The turns have just been opened, so the first afterShow need not read them again; it clears
    // this flag, and later showings do requery.
    justBuilt_ = true;
    shell::ui::PageLayout layout(Page(), this);
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Turns"), &turns_, QString(), QString(), 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout();
    // As wide as the turn grid, which shows labels too; the grid then narrows itself to its
    // column, never wider than its frame.
    const QRect editor = shell::ui::TwipsGeometry(Editor());
    RowsGrid()->setCaption(QStringLiteral("Shifts"));
    RowsGrid()->Move(editor.x(), editor.y(), shell::ui::TwipsGeometry(OwnerGrid()).width(),
                     editor.height());
    // The width is read after Move, when the grid has settled its own size. The editor's left edge
    // then moves right by that width plus a gap of 150 twips (10 pixels at 96 dpi), while its
    // right edge stays where the layout put it.
    const int width = RowsGrid()->width();
    Editor()->setGeometry(Editor()->geometry().adjusted(width + gui::twipsToPixels(150), 0, 0, 0));
    for (int i = 0; i < kDays; ++i) {
        // Each day has a period record set of its own, so a choice in one list cannot move the
        // current row under another. DayNames counts from 1: list 0 is captioned with DayNames(1).
        OpenPeriodList(periodLists_[i], connection());
        layout.LayoutField(dayLabels_[i], days_[i],
                           shell::ui::boundFieldArgs(core::DayNames(i + 1),
                                                     QStringLiteral("OZNAKA"), &periodLists_[i]));
    }
    controls::InitControlChain(Editor());
}

// Shown again: the turns read again, the same turn current.
void StartingPeriodsTab::afterShow(int) {
    if (!justBuilt_) core::RequeryAtKey(turns_, QStringLiteral("OZNAKA"), OwnerGrid());
    justBuilt_ = false;
}

// A new turn: the shift rows again, at the same place in the list.
void StartingPeriodsTab::ownerChanged() {
    shell::reported([this] {
        // Without a current turn there is no ID to read shifts by, so the caption names no pair
        // and the day texts are emptied.
        if (!turns_.isOpen() || !turns_.hasCurrentRow()) {
            shell::ui::SetEditorCaption(Editor(), State(), kEntityCaption, {}, {}, {});
            for (controls::VoComboBox* day : days_) day->setText({});
            return;
        }
        reloadShifts();
        fillFromShift();
    });
}

void StartingPeriodsTab::rowChanged() {
    shell::reported([this] { fillFromShift(); });
}

void StartingPeriodsTab::reloadShifts() {
    // The place is noted before the rows are opened anew, and 0 stands for no place. From row 3, a
    // turn with five shifts opens at its row 3, while one with two shifts stays where opening left
    // it.
    const int position =
        shiftRows_.isOpen() && shiftRows_.hasCurrentRow() ? shiftRows_.absolutePosition() : 0;
    // The grid is unbound while the rows are replaced and the place is set, so it does not follow
    // the record set through the half-done states.
    RowsGrid()->setDataSource(nullptr);
    OpenShiftRows(shiftRows_, connection(), turns_.value("ID").toInt());
    if (position > 0 && position <= shiftRows_.recordCount())
        shiftRows_.setAbsolutePosition(position);
    RowsGrid()->setDataSource(&shiftRows_);
}

void StartingPeriodsTab::fillFromShift() {
    const bool row = shiftRows_.isOpen() && shiftRows_.hasCurrentRow();
    // A turn labelled 2 and a shift labelled B give "turn 2 - shift B"; without a shift row the
    // part after "shift" stays empty, and so do the day lists.
    const QString code = QStringLiteral("turn ") + turns_.value("OZNAKA").toString() +
                         QStringLiteral(" - shift ") +
                         (row ? shiftRows_.value("OZNAKA").toString() : QString());
    shell::ui::SetEditorCaption(Editor(), State(), kEntityCaption, {}, code, {});
    // The columns count days from 0 as the lists do: URE_0_OZNAKA fills days_[0] and URE_4_OZNAKA
    // days_[4].
    for (int i = 0; i < kDays; ++i)
        days_[i]->setText(row ? shiftRows_.value(QStringLiteral("URE_%1_OZNAKA").arg(i)).toString()
                              : QString());
    shell::ui::SafeSetFocus(days_[0]);
}

// Undo shows the stored labels again without reloading the shift rows.
void StartingPeriodsTab::editCanceled() {
    fillFromShift();
}

// The position in the result is the day number; the checks and the store both rely on this order.
QStringList StartingPeriodsTab::labels() const {
    QStringList out;
    for (const controls::VoComboBox* day : days_) out << day->Text();
    return out;
}

// The field of a refusal: the day's list (field day + 1).
QWidget* StartingPeriodsTab::fieldOf(int field) const {
    // Field 1 gives days_[0] and field 5 days_[4]; 0 or 6 gives null, so no list is picked.
    return field >= 1 && field <= kDays ? days_[field - 1] : nullptr;
}

core::Outcome StartingPeriodsTab::settleDay(const std::function<core::Outcome()>& rule) {
    // The confirmation flag is dropped, because a label rule answers the same whether or not
    // something was confirmed.
    return shell::settle([&](bool) { return rule(); }, core::CommandId::Save,
                         [this](int field) { return fieldOf(field); });
}

void StartingPeriodsTab::validateDay(int day, bool& cancel) {
    // The flag is only ever raised here, so a cancel set before this call survives a good label.
    if (settleDay([&] { return CheckStartingPeriodLabel(days_[day]->Text(), day); }).refused())
        cancel = true;
}

bool StartingPeriodsTab::checkFields() {
    const QStringList texts = labels();
    // Every day is checked again because a list may not have been left since its text changed. The
    // first refusal ends the loop, so only one is shown at a time.
    for (int i = 0; i < kDays; ++i) {
        if (settleDay([&] { return CheckStartingPeriodLabel(texts[i], i); }).refused())
            return false;
    }
    return true;
}

// Without a shift there is nothing to store: the bar keeps its edit.
core::Outcome StartingPeriodsTab::saveRow(bool, bool) {
    if (!shiftRows_.isOpen() || !shiftRows_.hasCurrentRow()) return core::Outcome::declined();
    // Both IDs come from the shift row, not from the turn grid, so the labels go to the very pair
    // whose row filled the lists.
    return StoreStartingPeriods(connection(), shiftRows_.value("ID_TURNUSA").toInt(),
                                shiftRows_.value("ID_IZMENE").toInt(), labels());
}

void StartingPeriodsTab::afterSave(bool, const core::Outcome&) {
    // The shift is found again by its label, and the lists are filled after that, from the row as
    // it was stored.
    core::RequeryAtKey(shiftRows_, QStringLiteral("OZNAKA"), RowsGrid());
    fillFromShift();
}

}  // namespace dd::basicdata
