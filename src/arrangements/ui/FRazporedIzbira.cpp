/*
 * Lists the arrangements and keeps the shared current arrangement equal to the row the grid ends
 * on. The editing base drives the hooks here, and they pass the database work to free functions
 * that take the recordset or connection(). A row change reaches the context through rowChanged and
 * selectCurrentRow, unless holdSelection_ or the base's Storing() marks the move as a passing one.
 * storeRecord must run before afterSave, which takes the id of a new arrangement from newId_.
 */
#include "arrangements/ui/FRazporedIzbira.h"

#include <QScopedValueRollback>

#include "arrangements/Arrangements.h"
#include "arrangements/ui/FKopirajRazpored.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::VoText;

namespace {

shell::RecordTab::Settings selectionSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Arrangements");
    s.gridFields = QStringLiteral("IME");
    s.gridFieldWidths = QStringLiteral("13");
    s.entityCaption = QStringLiteral("Arrangement");
    s.newCaption = QStringLiteral("New arrangement");
    s.labelColumn = QStringLiteral("IME");
    s.duplicateText = QStringLiteral("This name is already used.");
    s.keys = {core::CommandId::Edit,   core::CommandId::New,  core::CommandId::Copy,
              core::CommandId::Delete, core::CommandId::Undo, core::CommandId::Save};
    return s;
}

// No rememberedId or idColumn is set: the row to open on comes from the current arrangement, which
// afterShow looks up.
shell::EditingTab::EditingSettings selectionBasics() {
    shell::EditingTab::EditingSettings b;
    b.labelMissingText = QStringLiteral("Name should not be empty.");
    b.scheduledRefusal =
        QStringLiteral("The arrangement cannot be deleted. It appears in a scheduled timetable.");
    b.deleteQuestion = QStringLiteral("Confirm deletion of arrangement.");
    b.dependantsLine = QStringLiteral("All the timetables of this arrangement will be deleted too");
    return b;
}

}  // namespace

ArrangementsTab::ArrangementsTab(shell::RecordPage* page)
    : shell::EditingTab(page, selectionSettings(), selectionBasics()),
      imeL_(new controls::VoLabelNavadna(Editor())),
      ime_(new VoText(Editor())) {
    setObjectName(QStringLiteral("RazporediFrame"));
    Grid()->setObjectName(QStringLiteral("RazporediDG"));
    Editor()->setObjectName(QStringLiteral("RazporediCon"));
    Client()->setObjectName(QStringLiteral("RazporediBar"));
    imeL_->setObjectName(QStringLiteral("RazporediImeL"));
    ime_->setObjectName(QStringLiteral("RazporediImeE"));
    ime_->setTag(QStringLiteral("FL"));
    ime_->setTabIndex(0);
    ime_->setForceCase(VoText::kWordCapitals);
    setLabelField(ime_);
    // Copy is the one button handled here; for other types cancel stays as it came.
    connect(Client(), &controls::VoComndBarClient::ButtonClick, this,
            [this](int type, bool& cancel) {
                if (type == core::kBtnCopy) copy(cancel);
            });
}

void ArrangementsTab::openRecords(db::Recordset& rs) {
    OpenArrangements(rs, connection());
}

void ArrangementsTab::layOutFields(shell::ui::PageLayout& layout) {
    shell::ui::FieldArgs args;
    args.caption = QStringLiteral("Name");
    args.binding = QStringLiteral("IME");
    args.dataSource = &Records();
    layout.LayoutField(imeL_, ime_, args);
}

void ArrangementsTab::loadFields(const db::Recordset& rs) {
    ime_->setText(core::FieldValue(rs, "IME").toString());
}

void ArrangementsTab::clearFields() {
    ime_->setText(QString());
}

// --- Showing and moving -------------------------------------------------------------------

// Laying the grid out and binding it pass over rows that must not become current.
void ArrangementsTab::beforeShow(int pageId) {
    // Raised before the base call and lowered in afterShow, so the hold spans two methods and
    // cannot be a scoped rollback as in copy().
    holdSelection_ = true;
    shell::EditingTab::beforeShow(pageId);
}

void ArrangementsTab::afterShow(int) {
    holdSelection_ = false;
    db::Recordset& rs = Records();
    // If the current arrangement is no longer in the list, its timetable and turn must not stay
    // current. An empty list skips the lookup.
    if (core::HasRecords(rs) && !core::FindCurrentArrangement(rs)) ClearTimetableAndTurn();
    Grid()->RefreshDG();
    enableTabStrip();
    core::RemoveStaleElectiveMembers();
}

// The list is read once per visit of the group; it changes only on this page.
void ArrangementsTab::refreshRecords() {}

void ArrangementsTab::rowChanged() {
    shell::EditingTab::rowChanged();
    enableTabStrip();
    // Without these two tests each row passed during a requery would become the current
    // arrangement and cost the planner the current timetable and turn.
    if (!holdSelection_ && !Storing()) selectCurrentRow();
}

void ArrangementsTab::selectCurrentRow() {
    const db::Recordset& rs = Records();
    const controls::VoComndBar* bar = Bar();
    // A row being added has no stored arrangement behind it yet. Both the bar's state and, below,
    // the recordset's edit mode are asked, since there may be no bar.
    if (bar && bar->State() == controls::VoComndBar::kAdd) return;
    if (!core::HasRecords(rs) || !rs.hasCurrentRow() || rs.editMode() == db::EditMode::Add) return;
    MakeRowCurrent(rs);
}

void ArrangementsTab::enableTabStrip() {
    const db::Recordset& rs = Records();
    shell::ui::EnableTabStrip(rs.isOpen() && rs.recordCount() > 0);
}

// --- Saving -------------------------------------------------------------------------------

void ArrangementsTab::storeRecord(db::Recordset& rs, bool adding) {
    StoreArrangementName(rs, ime_->Text());
    if (!adding) return;
    // Read straight after the name is stored: a later insert on the same connection would replace
    // this id. The enrolment and afterSave both depend on it.
    newId_ = int(connection().lastInsertRowId());
    EnrolAllUnits(connection(), newId_);
}

// The stored row is current: a new arrangement without a timetable and turn.
void ArrangementsTab::afterSave(bool adding, const core::Outcome&) {
    if (adding) {
        // The context is filled by hand from newId_ and the trimmed field text, so it does not
        // depend on where the grid stands after the insert.
        core::CurrentContext& context = core::current();
        context.arrangementId = newId_;
        context.arrangementName = ime_->Text().trimmed();
        ClearTimetableAndTurn();
        enableTabStrip();
    } else {
        // Row changes were ignored while storing, so the row is made current explicitly; this also
        // brings a changed name into the context.
        selectCurrentRow();
    }
}

// --- Deleting -----------------------------------------------------------------------------

int ArrangementsTab::scheduledUses(const db::Recordset& rs) {
    return ScheduledArrangementRows(connection(), rs.value("ID"));
}

bool ArrangementsTab::hasDependants(const db::Recordset& rs) {
    return ArrangementLessons(connection(), rs.value("ID")) > 0;
}

QVariant ArrangementsTab::displayText(const db::Recordset&) const {
    return {};
}

// The row that the grid shows afterwards becomes current, with no timetable and turn.
void ArrangementsTab::deleteRecord(db::Recordset& rs) {
    // Taken before the deletion, because it is still compared with the current arrangement
    // afterwards.
    const QVariant id = rs.value("ID");
    DeleteArrangement(connection(), id);
    // With arrangement 5 current, deleting 5 sets the id to -1 and drops name, timetable and turn;
    // deleting 7 leaves the context alone.
    if (id.toInt() == core::current().arrangementId) {
        core::current().arrangementId = -1;
        core::current().arrangementName.clear();
        ClearTimetableAndTurn();
    }
}

// --- Copying ------------------------------------------------------------------------------

void ArrangementsTab::copy(bool& cancel) {
    if (!core::HasRecords(Records())) {
        cancel = true;
        return;
    }
    // The list is read again whatever happened in the dialog.
    ShowCopyArrangementDialog(this, connection(), ime_->Text());
    shell::reported([&] {
        core::ScopedBusy busy;
        db::Recordset& rs = Records();
        {
            // Holds the selection through the requery and the grid refresh, and restores the flag
            // even if one of them throws.
            QScopedValueRollback<bool> hold(holdSelection_, true);
            core::RequeryAtKey(rs, QString(), Grid());
            if (core::HasRecords(rs) && !core::FindCurrentArrangement(rs)) ClearTimetableAndTurn();
            Grid()->RefreshDG();
        }
        Fill();
        // The moves inside the block selected nothing, so the row finally reached is made current
        // here.
        selectCurrentRow();
        enableTabStrip();
    });
}

// --- The window ---------------------------------------------------------------------------

FRazporedIzbira::FRazporedIzbira(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar), tab_(new ArrangementsTab(this)) {
    // Two page ids lead to the same tab object, so both share its recordset and fields.
    setTabPage(core::page::kArrangementSelection, tab_);
    setTabPage(core::page::kReportArrangementSelection, tab_);
}

void FRazporedIzbira::showPage(int) {
    RecordPage::showPage(core::page::kArrangementSelection);
}

}  // namespace dd::arrangements
