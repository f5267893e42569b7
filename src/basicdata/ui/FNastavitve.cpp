/*
 * Builds the editor for the periods of a day and the window that switches between it and two
 * further tabs. The base editing tab drives the overrides: the recordset is opened, the current
 * row is copied into two text boxes, and their text goes to StorePeriod on a save. Between load
 * and save the boxes hold the only edited copy. The name is checked through one helper both when
 * its box validates and before a save.
 */
#include "basicdata/ui/FNastavitve.h"

#include "basicdata/TimeStructure.h"
#include "controls/ChainMember.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "platform/db/Connection.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::basicdata {

using controls::chainTextField;
using controls::VoText;

namespace {

shell::RecordTab::Settings periodSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Periods");
    s.entityCaption = QStringLiteral("Period");
    s.nameColumn = QStringLiteral("IME");
    s.requeryColumn = QStringLiteral("URA");
    // There is no key for a new record or for deletion, which is why storeRecord can ignore its
    // adding flag.
    s.keys = {core::CommandId::Edit, core::CommandId::Undo, core::CommandId::Save};
    return s;
}

}  // namespace

PeriodsTab::PeriodsTab(shell::RecordPage* page)
    : shell::EditingTab(page, periodSettings(), EditingSettings{}),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(chainTextField(Editor(), "UreOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "UreImeE", "L", 1, VoText::kCaseNone)) {
    setObjectName(QStringLiteral("UreFrame"));
    Grid()->setObjectName(QStringLiteral("UreDG"));
    Editor()->setObjectName(QStringLiteral("UreCon"));
    Client()->setObjectName(QStringLiteral("UreBar"));
    captions_[0]->setObjectName(QStringLiteral("UreOznakaL"));
    captions_[1]->setObjectName(QStringLiteral("UreImeL"));
    setLabelField(oznaka_);
    setNameField(ime_);
    // The handler only raises cancel and does not reset it, so a refusal already set by another
    // handler stands.
    connect(ime_, &VoText::Validating, this, [this](bool& cancel) {
        if (!nameCheck(false)) cancel = true;
    });
}

void PeriodsTab::openRecords(db::Recordset& rs) {
    OpenPeriods(rs, connection());
}

void PeriodsTab::layOutFields(shell::ui::PageLayout& layout) {
    layOutBoundFields(layout, captions_, {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}});
}

void PeriodsTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
}

void PeriodsTab::clearFields() {
    oznaka_->setText(QString());
    ime_->setText(QString());
}

// The label first, then the name: the first refusal stops the save.
bool PeriodsTab::checkFields() {
    return shell::EditingTab::checkFields() && nameCheck(true);
}

// Returns true when the name is acceptable, the negated refusal that settle reports for
// CheckPeriodName. The field function ignores its index because ime_ is the one box concerned;
// without focus an empty function is passed instead.
bool PeriodsTab::nameCheck(bool focus) {
    const auto field = [this](int) -> QWidget* { return ime_; };
    return !shell::settle([this](bool) { return CheckPeriodName(ime_->Text()); },
                          core::CommandId::Save,
                          focus ? std::function<QWidget*(int)>(field) : nullptr)
                .refused();
}

void PeriodsTab::storeRecord(db::Recordset& rs, bool) {
    StorePeriod(rs, oznaka_->Text(), ime_->Text());
}

FNastavitve::FNastavitve(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      periods_(new PeriodsTab(this)),
      turnsShifts_(new TurnsShiftsTab(this)),
      startingPeriods_(new StartingPeriodsTab(this)) {
    setTabPage(core::page::kPeriods, periods_);
}

// The two tabs that the constructor does not register with setTabPage are shown directly; every
// other page id goes to the base class.
void FNastavitve::showPage(int pageId) {
    if (pageId == core::page::kTurnsShifts)
        turnsShifts_->ShowTab(pageId);
    else if (pageId == core::page::kStartingPeriods)
        startingPeriods_->ShowTab(pageId);
    else
        RecordPage::showPage(pageId);
}

}  // namespace dd::basicdata
