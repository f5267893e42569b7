#include "basicdata/ui/FPrepovedi.h"

#include <QTableWidget>

#include "controls/VoDataGrid.h"
#include "controls/VoFGPrepovedi.h"
#include "controls/VoFrame.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"

namespace dd::basicdata {
namespace {

// The grid stands this far below the editor frame's top.
constexpr int kGridTop = 600;

shell::EditingTab::EditingSettings EditingSettingsOf(const ReservationKind& kind) {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = &RememberedObjectId(kind);
    return b;
}

shell::RecordTab::Settings TabSettings(const ReservationKind& kind) {
    shell::RecordTab::Settings s;
    s.gridCaption = QString::fromLatin1(kind.listCaption);
    s.gridFields = QStringLiteral("OZNAKA;SWITCH");
    s.gridFieldWidths = QStringLiteral("7;1");
    s.entityCaption = QString::fromLatin1(kind.entity);
    s.requeryColumn = QStringLiteral("ID");
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::DeleteAll,
              core::CommandId::Undo, core::CommandId::Save};
    return s;
}

}  // namespace

int& RememberedObjectId(const ReservationKind& kind) {
    switch (kind.pageId) {
        case core::page::kRoomReservations:
            return core::RememberedRoomId();
        case core::page::kUnitReservations:
            return core::RememberedUnitId();
        default:
            return core::RememberedTeacherId();
    }
}

// --- The tab --------------------------------------------------------------------------------

ReservationsTab::ReservationsTab(shell::RecordPage* page, const ReservationKind& kind)
    : shell::EditingTab(page, TabSettings(kind), EditingSettingsOf(kind)),
      kind_(kind),
      logic_(connection(), kind),
      tabelaFG_(new controls::VoFGPrepovedi(Editor())) {
    tabelaFG_->setObjectName("TabelaFG");
    // The grid is the whole chain: the bar locks it in browse and unlocks it for editing.
    tabelaFG_->setTag("FL");
}

void ReservationsTab::openRecords(db::Recordset& rs) {
    logic_.OpenObjectList(rs);
}

void ReservationsTab::layOutFields(shell::ui::PageLayout&) {
    const int left = std::max(0, (Editor()->width() - tabelaFG_->width()) / 2);
    tabelaFG_->move(left, gui::twipsToPixels(kGridTop));
}

// The stored reservations of the object, then the snapshot the save compares with.
void ReservationsTab::loadFields(const db::Recordset& rs) {
    const ReservationCells cells = logic_.Load(rs.value("ID").toInt());
    QTableWidget* fg = tabelaFG_->FG();
    tabelaFG_->ClearCells(false);
    fg->setUpdatesEnabled(false);
    for (int row = 1; row < kReservationRows; ++row)
        for (int col = 1; col < kReservationCols; ++col)
            if (cells[row][col]) tabelaFG_->SetCell(row, col);
    tabelaFG_->SetCurrentCell(1, 1);
    fg->setUpdatesEnabled(true);
    snapshot_ = tabelaFG_->Cells();
}

void ReservationsTab::clearFields() {
    tabelaFG_->ClearCells(true);
    snapshot_ = tabelaFG_->Cells();
}

// The object itself does not change: the difference from the stored state is written (a
// failure leaves the grid as the planner left it and the bar in edit state).
void ReservationsTab::storeRecord(db::Recordset& rs, bool) {
    if (!core::HasRecords(rs) || !rs.hasCurrentRow()) return;
    logic_.Save(rs.value("ID").toInt(), tabelaFG_->Cells(), snapshot_);
}

void ReservationsTab::deleteRecord(db::Recordset&) {
    logic_.DeleteAll();
}

shell::RecordTab::DeleteQuestion ReservationsTab::deleteQuestion(const db::Recordset&) {
    return {QStringLiteral("Confirm deletion of all reservations."), QString(), QVariant()};
}

QVariant ReservationsTab::captionName(const db::Recordset& rs) const {
    if (kind_.teachers) return core::TeacherDisplayName(rs);
    return rs.value("IME");
}

// The list returns to the remembered object (the editing tab), the headings are new.
void ReservationsTab::afterShow(int pageId) {
    shell::EditingTab::afterShow(pageId);
    writeHeadings();
}

void ReservationsTab::writeHeadings() {
    QTableWidget* fg = tabelaFG_->FG();
    fg->setUpdatesEnabled(false);
    const QStringList periods = logic_.PeriodNames();
    for (int row = 1; row < kReservationRows; ++row)
        tabelaFG_->setHeading(row, 0, periods.value(row - 1) + ' ');
    for (int col = 1; col < kReservationCols; ++col)
        tabelaFG_->setHeading(0, col, core::DayAbbreviations(col));
    fg->setUpdatesEnabled(true);
}

// --- The window ------------------------------------------------------------------------------

FPrepovedi::FPrepovedi(QWidget* parent, controls::VoComndBar* bar)
    : shell::RecordPage(parent, bar) {
    setObjectName(core::window::kFPrepovedi);
    for (int pageId : {core::page::kRoomReservations, core::page::kUnitReservations,
                       core::page::kTeacherReservations})
        setTabPage(pageId, new ReservationsTab(this, *ReservationKindOf(pageId)));
}

ReservationsTab* FPrepovedi::Tab(int pageId) const {
    return qobject_cast<ReservationsTab*>(TabOf(pageId));
}

}  // namespace dd::basicdata
