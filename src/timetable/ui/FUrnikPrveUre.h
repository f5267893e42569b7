#pragma once
// The page "Starting periods" (45): for the current timetable and turn, the period with which
// each unit's day begins, Monday to Friday, kept as rows of ODDELKI_OKVIR
// (timetable/UnitFirstPeriods.h). A record page (shell/RecordPage.h) with one editing tab:
// the units are browsed in the grid; Edit (F5) unlocks the five day lists, Save (F12) checks
// and writes them, Undo (F11) shows the stored ones again, Find (F3) searches the grid. A day
// without a stored row shows "1".

#include <functional>

#include "core/Outcome.h"
#include "shell/RecordPage.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoComboBox;
class VoDataGrid;
class VoFrame;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::timetable::ui {

// The editing tab of the page: the unit grid and the five day lists.
class FirstPeriodsTab : public shell::RecordTab {
    Q_OBJECT
  public:
    static constexpr int kDays = 5;

    explicit FirstPeriodsTab(shell::RecordPage* page);

    controls::VoComboBox* Day(int i) const { return days_[i]; }
    controls::VoLabelNavadna* DayLabel(int i) const { return dayLabels_[i]; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void rowChanged() override;

  private:
    QStringList labels() const;
    bool settled(const std::function<core::Outcome()>& rule);
    void validateDay(int index, bool& cancel);

    db::Recordset periodLists_[kDays];
    controls::VoLabelNavadna* dayLabels_[kDays];
    controls::VoComboBox* days_[kDays];
};

class FUrnikPrveUre : public shell::RecordPage {
    Q_OBJECT
  public:
    static constexpr int kDays = FirstPeriodsTab::kDays;

    explicit FUrnikPrveUre(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    FirstPeriodsTab* Tab() const { return tab_; }
    controls::VoDataGrid* Grid() const;
    controls::VoFrame* PUraCon() const;
    controls::VoComboBox* Day(int i) const { return tab_->Day(i); }
    controls::VoLabelNavadna* DayLabel(int i) const { return tab_->DayLabel(i); }

  private:
    FirstPeriodsTab* tab_;
};

void RegisterFirstPeriodsPage();

}  // namespace dd::timetable::ui
