#pragma once
// The page "Starting periods" (45): for the current timetable and turn, the period with which
// each unit's day begins, Monday to Friday, kept as rows of ODDELKI_OKVIR
// (timetable/UnitFirstPeriods.h). The units are browsed in the grid; Edit (F5) unlocks the
// five day lists, Save (F12) checks and writes them, Undo (F11) shows the stored ones again,
// Find (F3) searches the grid. A day without a stored row shows "1".

#include <memory>

#include "platform/db/Recordset.h"
#include "shell/PageWindow.h"

class QLineEdit;

namespace dd::controls {
class VoComboBox;
class VoComndBarClient;
class VoDataGrid;
class VoFrame;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::core {
class KeyPreview;
}

namespace dd::timetable::ui {

inline constexpr const char* kFUrnikPrveUreName = "FUrnikPrveUre";

class FUrnikPrveUre : public core::PageWindow {
    Q_OBJECT
  public:
    static constexpr int kDays = 5;

    explicit FUrnikPrveUre(QWidget* parent = nullptr);
    ~FUrnikPrveUre() override;

    void PrikaziForm(int pageId) override;
    void MouseWheel(int& keys, int& delta, int& x, int& y) override;

    // Shows the current unit's first periods.
    void ShowUnitFirstPeriods();
    // Runs the check of every day list, stopping at the first refusal.
    void ValidateFirstPeriods(bool& cancel);
    // Stores the five days; cancel is set when nothing could be stored.
    void SaveFirstPeriods(bool& cancel);

    controls::VoDataGrid* Grid() const { return grid_; }
    controls::VoComboBox* Day(int i) const { return days_[i]; }
    controls::VoLabelNavadna* DayLabel(int i) const { return dayLabels_[i]; }
    controls::VoFrame* PUraCon() const { return input_; }
    db::Recordset& Units() { return units_; }

  private:
    void build();
    void layoutPage();
    void validateDay(int index, bool& cancel);
    void onButtonClick(int type, bool& cancel);
    void onAcceptEdit(bool& cancel);
    void onRowColChange();

    db::Recordset units_;
    db::Recordset periodLists_[kDays];
    QWidget* frame_;
    controls::VoDataGrid* grid_;
    controls::VoFrame* input_;
    controls::VoLabelNavadna* dayLabels_[kDays];
    controls::VoComboBox* days_[kDays];
    QLineEdit* past_;
    controls::VoComndBarClient* bar_;
    std::unique_ptr<core::KeyPreview> keys_;
};

void RegisterFUrnikPrveUre();

}  // namespace dd::timetable::ui
