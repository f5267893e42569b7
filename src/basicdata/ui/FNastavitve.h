#pragma once
// The time-structure window: page 4 Periods, on which the planner renames the sixteen
// periods of a day (label and name; both must be given, labels may repeat); pages 5 (turns,
// shifts and norms, TurnsShiftsTab, a form) and 6 (starting periods, StartingPeriodsTab, a
// master-detail tab) are its other tabs. The Periods tab is an editing tab that only edits: the bar
// offers Edit, Undo and Save, and every failed save is reported as it is, never read as a
// duplicate. Labels may repeat, so a save finds the period again by its number.

#include "basicdata/ui/StartingPeriodsTab.h"
#include "basicdata/ui/TurnsShiftsTab.h"
#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

// The Periods tab (frame UreFrame).
class PeriodsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit PeriodsTab(shell::RecordPage* page);

    controls::VoText* UreOznakaE() const { return oznaka_; }
    controls::VoText* UreImeE() const { return ime_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;

  private:
    bool nameCheck(bool focus);

    controls::VoLabelNavadna* captions_[2];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
};

class FNastavitve : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FNastavitve(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    PeriodsTab* Periods() const { return periods_; }
    TurnsShiftsTab* TurnsShifts() const { return turnsShifts_; }
    StartingPeriodsTab* StartingPeriods() const { return startingPeriods_; }

  protected:
    void showPage(int pageId) override;

  private:
    PeriodsTab* periods_;
    TurnsShiftsTab* turnsShifts_;
    StartingPeriodsTab* startingPeriods_;
};

}  // namespace dd::basicdata
