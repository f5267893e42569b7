#pragma once
// The mentors-and-shifts window: page 28, on which the planner sets the mentor (a teacher)
// and the shift of every unit of the current arrangement, the two columns ID_RAZREDNIKA and
// ID_IZMENE of the unit's ODDELKI_V_PREDMETNIKU row. Rows are neither added nor deleted
// here (Find, Edit, Undo, Save only); a save writes the two columns of that row alone and
// the grid returns to the same unit. The page shares the selected unit with the other unit
// pages (RememberedUnitId).
//
// The mentor field is placed on the teacher by the row's ID_RAZREDNIKA, not by its label,
// so a unit keeps its mentor when two teachers share a label. The shift must stand on a row
// of its list: an empty shift, or typing that left the list on no row, is refused with
// "Shift should not be empty." and nothing is written. An empty mentor clears the mentor.
//
// The teachers and shifts are read when the page is laid out (once per visit of its group).

#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComboBox;
class VoComndBar;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::arrangements {

// The tab of page 28 (input frame OddVRazpFrame).
class MentorsAndShiftsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit MentorsAndShiftsTab(shell::RecordPage* page);

    controls::VoComboBox* OddVRazpRazrednikDC() const { return mentor_; }
    controls::VoComboBox* OddVRazpIzmenaDC() const { return shift_; }
    db::Recordset& Teachers() { return teachers_; }
    db::Recordset& Shifts() { return shifts_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void rowChanged() override;

  private:
    bool shiftCheck();
    QVariant mentorId() const;

    controls::VoLabelNavadna* captions_[2];
    controls::VoComboBox* mentor_;
    controls::VoComboBox* shift_;
    db::Recordset teachers_;
    db::Recordset shifts_;
};

class FRazrednikiIzmene : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FRazrednikiIzmene(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    MentorsAndShiftsTab* MentorsAndShifts() const { return tab_; }

  private:
    MentorsAndShiftsTab* tab_;
};

}  // namespace dd::arrangements
