/*
 * Edits the starting period of each day for one shift of one turn. Two grids lead to the editor:
 * choosing a turn reloads the shift rows, and choosing a shift fills the day lists. Saving checks
 * all the labels, stores them for the current shift row and reads the rows again. The shift
 * recordset is shared by these steps, so it has to be open and on a row before anything can be
 * stored.
 */
#include "basicdata/ui/PUraTab.h"

#include "basicdata/TimeStructure.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"

namespace dd::basicdata {

namespace {

// Offers neither Find nor a key for new records: turns are only picked here, and the edit concerns
// their starting periods.
shell::RecordTab::Settings startSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Turns");
    s.entityCaption = QStringLiteral("Starting periods");
    s.keys = {core::CommandId::Edit, core::CommandId::Undo, core::CommandId::Save};
    return s;
}

}  // namespace

PUraTab::PUraTab(shell::RecordPage* page)
    : shell::RecordTab(page, startSettings()), shiftGrid_(new controls::VoDataGrid(this)) {
    setObjectName(QStringLiteral("PUraFrame"));
    Grid()->setObjectName(QStringLiteral("PUraDG"));
    shiftGrid_->setObjectName(QStringLiteral("PUraIzmeneDG"));
    shiftGrid_->setSecondKeySet(true);
    Editor()->setObjectName(QStringLiteral("PUraCon"));
    Client()->setObjectName(QStringLiteral("PUraBar"));
    for (int i = 0; i < kDays; ++i) {
        dayLabels_[i] = new controls::VoLabelNavadna(Editor());
        days_[i] = new controls::VoComboBox(Editor());
        days_[i]->setObjectName(QStringLiteral("PUraDanDC%1").arg(i));
        // The first day opens the chain with F, the last closes it with L and those between get M.
        // The index i also gives the object name and the tab order, so the three always agree.
        days_[i]->setTag(i == 0 ? QStringLiteral("F")
                                : (i == kDays - 1 ? QStringLiteral("L") : QStringLiteral("M")));
        days_[i]->setTabIndex(i);
        // The index is captured by value, so each list goes on checking its own day after the loop
        // has ended.
        connect(days_[i], &controls::VoComboBox::Validating, this,
                [this, i](bool& cancel) { validateDay(i, cancel); });
    }
    // Moving in the shift grid refills the day lists only; the shift rows themselves are reloaded
    // from loadFields, when the turn changes.
    connect(shiftGrid_, &controls::VoDataGrid::RowColChange, this,
            [this] { shell::reported([&] { fillFromShift(); }); });
}

void PUraTab::openRecords(db::Recordset& rs) {
    OpenStartTurns(rs, connection());
}

// The shift grid stands between the turn grid and the editor.
void PUraTab::layOutFields(shell::ui::PageLayout& layout) {
    // As wide as the turn grid, which shows labels too; the grid then narrows itself to its
    // column, never wider than its frame.
    const QRect editor = shell::ui::TwipsGeometry(Editor());
    shiftGrid_->setCaption(QStringLiteral("Shifts"));
    shiftGrid_->Move(editor.x(), editor.y(), shell::ui::TwipsGeometry(Grid()).width(),
                     editor.height());
    // The width is read after Move because the grid may have narrowed itself by then.
    const int width = shiftGrid_->width();
    // Only the left edge of the editor moves, its right edge stays. With a shift grid of 200
    // pixels it moves by 210 at 96 dpi, where 150 twips make 10 pixels. This comes before the day
    // lists are laid out in the narrower frame.
    Editor()->setGeometry(Editor()->geometry().adjusted(width + gui::twipsToPixels(150), 0, 0, 0));
    for (int i = 0; i < kDays; ++i) {
        // Each day has a recordset of its own, so the lists do not share a current row. DayNames
        // counts from 1, so index 0 takes DayNames(1).
        OpenPeriodList(periodLists_[i], connection());
        layout.LayoutField(dayLabels_[i], days_[i],
                           shell::ui::boundFieldArgs(core::DayNames(i + 1),
                                                     QStringLiteral("OZNAKA"), &periodLists_[i]));
    }
}

void PUraTab::refreshRecords() {
    RequeryAtKey(Records(), QStringLiteral("OZNAKA"), Grid());
}

void PUraTab::afterShow(int) {
    attachBothGrids();
}

// Hands the bar the turn grid, the shift grid and then the keys from the settings, so both grids
// are known to it. Without a bar there is nothing to attach.
void PUraTab::attachBothGrids() {
    controls::VoComndBar* bar = Bar();
    if (!bar) return;
    std::vector<controls::VoComndBar::Param> params{Grid(), shiftGrid_};
    for (core::CommandId key : settings().keys) params.emplace_back(key);
    bar->Init(Client(), Editor(), params);
}

// A new turn: the shift rows again, at the same place in the list.
void PUraTab::loadFields(const db::Recordset&) {
    reloadShifts();
    // Called directly, so the fields are filled even if the new rows cause no row change in the
    // shift grid.
    fillFromShift();
}

void PUraTab::reloadShifts() {
    // The place is noted before the rows are replaced and is kept by number, not by label. From
    // the second shift of one turn the user comes to the second shift of the next; if that turn
    // has only one shift, the check below fails and the position is left as opened.
    const int position =
        shiftRows_.isOpen() && shiftRows_.hasCurrentRow() ? shiftRows_.absolutePosition() : 0;
    // The grid is detached while its recordset is opened again and moved, so it does not follow
    // rows that are being replaced.
    shiftGrid_->setDataSource(nullptr);
    OpenShiftRows(shiftRows_, connection(), Records().value("ID").toInt());
    if (position > 0 && position <= shiftRows_.recordCount())
        shiftRows_.setAbsolutePosition(position);
    shiftGrid_->setDataSource(&shiftRows_);
}

void PUraTab::fillFromShift() {
    const bool row = shiftRows_.isOpen() && shiftRows_.hasCurrentRow();
    // For turn A and shift 2 this gives "turn A - shift 2". Without a current shift the part after
    // "shift " stays empty, and so do the day lists below.
    const QString code = QStringLiteral("turn ") + Records().value("OZNAKA").toString() +
                         QStringLiteral(" - shift ") +
                         (row ? shiftRows_.value("OZNAKA").toString() : QString());
    shell::ui::SetEditorCaption(Editor(), controls::stateOf(Bar()), settings().entityCaption, {},
                                code, {});
    for (int i = 0; i < kDays; ++i)
        days_[i]->setText(row ? shiftRows_.value(QStringLiteral("URE_%1_OZNAKA").arg(i)).toString()
                              : QString());
    shell::ui::SafeSetFocus(days_[0]);
}

void PUraTab::clearFields() {
    for (controls::VoComboBox* day : days_) day->setText({});
}

// The field of a refusal: the day's list (field day + 1).
core::Outcome PUraTab::settle(const std::function<core::Outcome()>& rule) {
    return shell::settle([&](bool) { return rule(); }, core::CommandId::Save,
                         [this](int field) -> QWidget* {
                             // Field 3 leads to days_[2]. Field 0 or a number above kDays belongs
                             // to no day and gives no control, which also keeps the index within
                             // the array.
                             return field >= 1 && field <= kDays ? days_[field - 1] : nullptr;
                         });
}

void PUraTab::validateDay(int day, bool& cancel) {
    // Sets cancel on a refusal and otherwise leaves it alone, so a cancel set by someone else is
    // not undone.
    if (settle([&] { return CheckStartingPeriodLabel(days_[day]->Text(), day); }).refused())
        cancel = true;
}

// Undo shows the stored labels again without reloading the shift rows.
bool PUraTab::save(bool) {
    // The texts are copied once, so the labels that are checked are exactly those that are stored.
    QStringList labels;
    for (const controls::VoComboBox* day : days_) labels << day->Text();
    for (int i = 0; i < kDays; ++i) {
        // All days are checked before anything is written, and the first refusal ends the save
        // with the stored data unchanged.
        if (settle([&] { return CheckStartingPeriodLabel(labels[i], i); }).refused()) return false;
    }
    // Both ids needed for storing come from the current shift row, so without one there is nothing
    // to store to.
    if (!shiftRows_.isOpen() || !shiftRows_.hasCurrentRow()) return false;
    const core::Outcome stored = settle([&] {
        return StoreStartingPeriods(connection(), shiftRows_.value("ID_TURNUSA").toInt(),
                                    shiftRows_.value("ID_IZMENE").toInt(), labels);
    });
    // On any outcome other than stored, the method leaves before the requery, and the entered
    // labels stay in the lists.
    if (!stored.stored()) return false;
    // Reads the shift rows again with OZNAKA as the key, so that the lists are then filled from
    // what was stored and not from what was typed.
    RequeryAtKey(shiftRows_, QStringLiteral("OZNAKA"), shiftGrid_);
    fillFromShift();
    return true;
}

}  // namespace dd::basicdata
