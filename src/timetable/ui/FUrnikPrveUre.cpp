/*
 * Shows and stores, for the unit chosen in the grid, the labels of the periods with which its five
 * days begin. The page only hosts the tab, which does the work: a unit's stored labels are loaded
 * into five lists, and on saving the texts of those lists are checked together and written back.
 * Timetable and turn are not kept here but read from the shared current context at each load and
 * save. One array position stands for the same day in the lists, the labels and the recordsets,
 * counted from 0, while day names and refused field numbers count from 1.
 */
#include "timetable/ui/FUrnikPrveUre.h"

#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"
#include "timetable/UnitFirstPeriods.h"

namespace dd::timetable::ui {
namespace {

shell::RecordTab::Settings TabSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Units");
    s.gridFields = QStringLiteral("OZNAKA");
    s.gridFieldCaptions = QStringLiteral("Label");
    s.gridFieldWidths = QStringLiteral("10");
    s.gridWidth = 3000;
    s.entityCaption = QStringLiteral("Unit");
    s.nameColumn = QStringLiteral("IME");
    s.findPrompt = QStringLiteral("Label");
    // Adding and deleting are not among the keys, since units are only browsed here and just their
    // first periods change.
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::Undo,
              core::CommandId::Save};
    return s;
}

}  // namespace

void RegisterFirstPeriodsPage() {
    shell::RegisterPageWindow(core::window::kFUrnikPrveUre,
                              [](QWidget* parent) { return new FUrnikPrveUre(parent); });
}

// ---- the page ------------------------------------------------------------------------------

FUrnikPrveUre::FUrnikPrveUre(QWidget* parent, controls::VoComndBar* bar)
    : shell::RecordPage(parent, bar), tab_(new FirstPeriodsTab(this)) {
    setObjectName(core::window::kFUrnikPrveUre);
    setTabPage(core::page::kFirstPeriods, tab_);
}

controls::VoDataGrid* FUrnikPrveUre::Grid() const {
    return tab_->Grid();
}

controls::VoFrame* FUrnikPrveUre::PUraCon() const {
    return tab_->Editor();
}

// ---- the tab -------------------------------------------------------------------------------

FirstPeriodsTab::FirstPeriodsTab(shell::RecordPage* page) : shell::RecordTab(page, TabSettings()) {
    setObjectName(QStringLiteral("OddelkiPUraFrame"));
    Grid()->setObjectName(QStringLiteral("PUraOddelkiDG"));
    Editor()->setObjectName(QStringLiteral("PUraCon"));
    for (int i = 0; i < kDays; ++i) {
        dayLabels_[i] = new controls::VoLabelNavadna(Editor());
        days_[i] = new controls::VoComboBox(Editor());
        days_[i]->setObjectName(QStringLiteral("PUraUraDC%1").arg(i));
        // The tag depends on the position: list 0 gets "F", lists 1 to 3 get "M" and list 4 gets
        // "L".
        days_[i]->setTag(i == 0 ? QStringLiteral("F")
                                : (i == kDays - 1 ? QStringLiteral("L") : QStringLiteral("M")));
        days_[i]->setTabIndex(i);
        // The index is captured by value, because the loop variable is gone by the time the list
        // validates.
        connect(days_[i], &controls::VoComboBox::Validating, this,
                [this, i](bool& cancel) { validateDay(i, cancel); });
    }
}

void FirstPeriodsTab::openRecords(db::Recordset& rs) {
    OpenFirstPeriodUnits(rs, connection());
}

void FirstPeriodsTab::layOutFields(shell::ui::PageLayout& layout) {
    for (int i = 0; i < kDays; ++i) {
        // Each list has its own recordset, opened before the field is bound to its address, so the
        // five lists share no current row.
        OpenPeriodList(periodLists_[i], connection());
        layout.LayoutField(dayLabels_[i], days_[i],
                           shell::ui::boundFieldArgs(core::DayNames(i + 1),
                                                     QStringLiteral("OZNAKA"), &periodLists_[i]));
    }
}

void FirstPeriodsTab::loadFields(const db::Recordset& rs) {
    const core::CurrentContext& context = core::current();
    const QStringList stored = UnitFirstPeriodLabels(connection(), rs.value("ID").toInt(),
                                                     context.timetableId, context.turnId);
    // A position beyond the end of the returned list gives an empty text, not an error.
    for (int i = 0; i < kDays; ++i) days_[i]->setText(stored.value(i));
}

void FirstPeriodsTab::clearFields() {
    for (controls::VoComboBox* day : days_) day->setText({});
}

// The order of the result matters: the text at position i belongs to day i, both when checked and
// when saved.
QStringList FirstPeriodsTab::labels() const {
    QStringList out;
    for (const controls::VoComboBox* day : days_) out << day->Text();
    return out;
}

// The answer of a rule shown, the refused day's list taking the focus (field day + 1).
bool FirstPeriodsTab::settled(const std::function<core::Outcome()>& rule) {
    // The flag passed in is ignored, so the rule answers the same whatever its value. A refused
    // field 3 leads to days_[2]; a field outside 1 to 5 names no list, and nullptr is returned.
    return !shell::settle([&](bool) { return rule(); }, core::CommandId::Save,
                          [this](int field) -> QWidget* {
                              return field >= 1 && field <= kDays ? days_[field - 1] : nullptr;
                          })
                .refused();
}

void FirstPeriodsTab::validateDay(int index, bool& cancel) {
    // This check sees one text without the database; checkFields passes the connection as well.
    // The cancel flag is only ever set, so a refusal made earlier stands.
    if (!settled([&] { return CheckFirstPeriodLabel(days_[index]->Text(), index); })) cancel = true;
}

// Every day is checked before anything is written: none may be empty, each must be the
// label of a period.
bool FirstPeriodsTab::checkFields() {
    const QStringList texts = labels();
    return settled([&] { return CheckFirstPeriodLabels(connection(), texts); });
}

// The recordset only supplies the unit's id; the labels are written through the connection. The
// adding flag is unused because the page offers no adding.
void FirstPeriodsTab::storeRecord(db::Recordset& rs, bool) {
    const core::CurrentContext& context = core::current();
    SaveUnitFirstPeriods(connection(), rs.value("ID").toInt(), context.timetableId, context.turnId,
                         labels());
}

void FirstPeriodsTab::rowChanged() {
    const controls::VoComndBar* bar = Bar();
    // While the bar is in its find state the focus stays where it is, so moving to a found row
    // does not interrupt the search.
    if (!bar || bar->State() != controls::VoComndBar::kFind) shell::ui::SafeSetFocus(days_[0]);
}

}  // namespace dd::timetable::ui
