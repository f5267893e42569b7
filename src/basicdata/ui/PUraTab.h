#pragma once
// Page 6 of the time-structure window, Starting periods: the turns (never turn 0) in the
// first grid, the shifts of the chosen turn in the second, and the first period of each
// weekday of that pair in five lists of period labels. Choosing another turn keeps the shift
// grid at the same place in its list, not at the same shift. A save checks all five labels
// before anything is written (basicdata/TimeStructure.h).

#include <functional>

#include "core/Outcome.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoComboBox;
class VoDataGrid;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::basicdata {

class PUraTab : public shell::RecordTab {
    Q_OBJECT
  public:
    static constexpr int kDays = 5;

    explicit PUraTab(shell::RecordPage* page);

    controls::VoDataGrid* PUraIzmeneDG() const { return shiftGrid_; }
    controls::VoComboBox* PUraDanDC(int day) const { return days_[day]; }
    db::Recordset& ShiftRows() { return shiftRows_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool save(bool adding) override;
    void storeRecord(db::Recordset&, bool) override {}
    void deleteRecord(db::Recordset&) override {}
    DeleteQuestion deleteQuestion(const db::Recordset&) override { return {}; }
    void afterShow(int pageId) override;
    void refreshRecords() override;

  private:
    void reloadShifts();
    void fillFromShift();
    // The answer of a rule shown (shell::settle), a refusal's day list taking the focus.
    core::Outcome settle(const std::function<core::Outcome()>& rule);
    void validateDay(int day, bool& cancel);
    void attachBothGrids();

    controls::VoDataGrid* shiftGrid_;
    db::Recordset shiftRows_;
    db::Recordset periodLists_[kDays];
    controls::VoLabelNavadna* dayLabels_[kDays];
    controls::VoComboBox* days_[kDays];
};

}  // namespace dd::basicdata
