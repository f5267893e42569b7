/*
 * Lists the programs of the current arrangement in a grid, edits the selected one in two text
 * fields, and puts this tab and the subjects tab into one window. The overrides supply what the
 * editing base class needs: opening the records, moving values between row and fields, checking,
 * storing and deleting. Copying takes another path: the command bar's click leads to copy(), which
 * runs a dialog and then reads the list again. The arrangement ID is fetched from the current
 * context at each use and not kept, so the queries follow a change of arrangement.
 */
#include "arrangements/ui/FPredmetniki.h"

#include "arrangements/Programs.h"
#include "arrangements/ui/FKopirajPredmetnik.h"
#include "arrangements/ui/SubjectsInProgramsTab.h"
#include "controls/ChainMember.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::chainMember;
using controls::VoText;

namespace {

shell::RecordTab::Settings programSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Programs");
    s.gridFieldWidths = QStringLiteral("13");
    s.entityCaption = QStringLiteral("Program");
    s.newCaption = QStringLiteral("New program");
    s.nameColumn = QStringLiteral("IME");
    s.keys = {core::CommandId::Find, core::CommandId::Edit,   core::CommandId::New,
              core::CommandId::Copy, core::CommandId::Delete, core::CommandId::Undo,
              core::CommandId::Save};
    return s;
}

shell::EditingTab::EditingSettings programBasics() {
    shell::EditingTab::EditingSettings b;
    // The address of the shared value is passed, not its content, so what copy() later assigns to
    // it is seen through this setting too.
    b.rememberedId = &core::RememberedProgramId();
    b.labelMissingText = QStringLiteral("Name should not be empty.");
    b.scheduledRefusal =
        QStringLiteral("The program cannot be deleted. It appears in a scheduled timetable.");
    b.deleteQuestion = QStringLiteral("Confirm removal of program #.");
    b.dependantsLine = QStringLiteral("It will be deleted from all arrangements and timetables.");
    return b;
}

}  // namespace

// The base class is built first, so Editor() can already serve as parent of the captions and
// fields. The label comes first in the chain (F, 0), the remark last (L, 1).
ProgramsTab::ProgramsTab(shell::RecordPage* page)
    : shell::EditingTab(page, programSettings(), programBasics()),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(chainMember<VoText>(Editor(), QStringLiteral("PredmetnikiOznakaE"),
                                  QStringLiteral("F"), 0)),
      ime_(chainMember<VoText>(Editor(), QStringLiteral("PredmetnikiImeE"), QStringLiteral("L"),
                               1)) {
    setObjectName(QStringLiteral("VnosPredmetnikiFrame"));
    Grid()->setObjectName(QStringLiteral("PredmetnikiDG"));
    Editor()->setObjectName(QStringLiteral("PredmetnikiCon"));
    Client()->setObjectName(QStringLiteral("PredmetnikiBar"));
    setLabelField(oznaka_);
    connect(Client(), &controls::VoComndBarClient::ButtonClick, this,
            [this](int type, bool& cancel) {
                // The flag is passed on by reference, so copy() can cancel the click when there is
                // no program to copy.
                if (type == core::kBtnCopy) copy(cancel);
            });
}

void ProgramsTab::openRecords(db::Recordset& rs) {
    OpenPrograms(rs, connection(), core::current().arrangementId);
}

// The programs depend on the current arrangement: read anew on every show.
void ProgramsTab::refreshRecords() {
    openRecords(Records());
    // Attached again only after the reopening, so the grid is bound to the rows of the current
    // arrangement.
    Grid()->setDataSource(&Records());
}

void ProgramsTab::layOutFields(shell::ui::PageLayout& layout) {
    // Captions and column names do not match: IME is shown as Remark, while Name stands for
    // OZNAKA, the label that is checked for duplicates.
    layOutBoundFields(layout, captions_, {{oznaka_, "Name", "OZNAKA"}, {ime_, "Remark", "IME"}});
}

void ProgramsTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
}

void ProgramsTab::clearFields() {
    oznaka_->setText(QString());
    ime_->setText(QString());
}

// After the empty label: no other ordinary program of the arrangement may have the label.
bool ProgramsTab::checkFields() {
    if (!shell::EditingTab::checkFields()) return false;
    const db::Recordset& rs = Records();
    // A new row has no ID yet, so Null is passed. An existing row passes its own ID, as otherwise
    // its unchanged label would count as a duplicate of itself.
    const QVariant self = rs.editMode() == db::EditMode::Add ? QVariant() : rs.value("ID");
    return !shell::settle(
                [&](bool) {
                    return CheckProgramLabel(connection(), core::current().arrangementId,
                                             oznaka_->Text(), self);
                },
                core::CommandId::Save,
                [this](int field) -> QWidget* {
                    // Only the label has a field to go back to; any other field number gives no
                    // widget.
                    return field == kProgramLabelField ? oznaka_ : nullptr;
                })
                .keepsEditing();
}

void ProgramsTab::storeRecord(db::Recordset& rs, bool) {
    StoreProgram(rs, oznaka_->Text(), ime_->Text(), core::current().arrangementId);
}

int ProgramsTab::scheduledUses(const db::Recordset& rs) {
    return ScheduledProgramLessons(connection(), rs.value("ID"));
}

bool ProgramsTab::hasDependants(const db::Recordset& rs) {
    return ProgramHasLessons(connection(), rs.value("ID"));
}

// Uses the text now in the fields, not the row handed in, so unsaved typing shows up as well.
QVariant ProgramsTab::displayText(const db::Recordset&) const {
    return core::JoinCodeName(oznaka_->Text(), ime_->Text());
}

void ProgramsTab::deleteRecord(db::Recordset& rs) {
    DeleteProgram(connection(), rs.value("ID"));
}

// The dialog writes by itself; the list is read again where it stood, copied or not.
void ProgramsTab::copy(bool& cancel) {
    db::Recordset& rs = Records();
    if (!core::HasRecords(rs)) {
        cancel = true;
        return;
    }
    TrenutniIDPredmetnika = rs.value("ID").toInt();
    // Saved before the dialog, because the reading afterwards renews the rows that the position
    // refers to.
    Grid()->SaveRowPos();
    ShowCopyProgramDialog(this);
    shell::reported([&] {
        // Begins only after the dialog has closed, so the busy state covers the reading alone.
        core::ScopedBusy busy;
        core::RestoreGridRow(rs, *Grid());
        Fill();
        // The list may be empty or stand on another row after the reading, so the shared ID is
        // taken from the row found, and left alone if there is none.
        if (rs.hasCurrentRow()) core::RememberedProgramId() = int(core::NzNumber(rs.value("ID")));
    });
}

FPredmetniki::FPredmetniki(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      programs_(new ProgramsTab(this)),
      subjects_(new SubjectsInProgramsTab(this)) {
    setTabPage(core::page::kPrograms, programs_);
}

// The constructor registers only the programs tab with the base class, so the subjects page must
// be caught here before the rest is passed on.
void FPredmetniki::showPage(int pageId) {
    if (pageId == core::page::kSubjectsInPrograms)
        subjects_->ShowTab(pageId);
    else
        RecordPage::showPage(pageId);
}

}  // namespace dd::arrangements
