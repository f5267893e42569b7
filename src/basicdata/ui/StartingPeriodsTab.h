#pragma once
// Page 6 of the time-structure window, Starting periods: the turns (never turn 0) in the
// owner grid, the shifts of the chosen turn in the rows grid, and the first period of each
// weekday of that pair in five lists of period labels (a master-detail tab with a rows grid,
// shell/MasterDetailTab.h). Choosing another turn keeps the shift grid at the same place in
// its list, not at the same shift. The bar only edits the shown pair; a save checks all five
// labels before anything is written (basicdata/TimeStructure.h).

#include <functional>

#include "core/Outcome.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoComboBox;
class VoDataGrid;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::basicdata {

class StartingPeriodsTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    static constexpr int kDays = 5;

    explicit StartingPeriodsTab(shell::RecordPage* page);

    controls::VoDataGrid* PUraIzmeneDG() const { return RowsGrid(); }
    controls::VoComboBox* PUraDanDC(int day) const { return days_[day]; }
    db::Recordset& Turns() { return turns_; }
    db::Recordset& ShiftRows() { return shiftRows_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    void rowChanged() override;
    bool checkFields() override;
    QWidget* fieldOf(int field) const override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    db::Recordset* rows() override { return &shiftRows_; }
    void afterSave(bool adding, const core::Outcome& saved) override;
    void editCanceled() override;

  private:
    // The answer of a rule shown (shell::settle), a refusal's day list taking the focus.
    core::Outcome settleDay(const std::function<core::Outcome()>& rule);
    void reloadShifts();
    void fillFromShift();
    void validateDay(int day, bool& cancel);
    QStringList labels() const;

    db::Recordset turns_;
    db::Recordset shiftRows_;
    db::Recordset periodLists_[kDays];
    controls::VoLabelNavadna* dayLabels_[kDays];
    controls::VoComboBox* days_[kDays];
    bool justBuilt_ = false;
};

}  // namespace dd::basicdata
