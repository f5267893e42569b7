#pragma once
// Page 33 of the students window, "Students in units": the units of the current arrangement
// in a grid, and beside it the mover UcenciOddelkiMov with the students placed in the unit
// ("In unit") and the students offered ("Available"). The frame frameIzbira narrows the offer:
// "Unassigned only", and either by enrolment year and class or by the unit a student has in
// some arrangement. F5 unlocks the mover, F12 saves the moves, F11 drops them. The queries
// and the save live in students/StudentsInUnits.h.
//
// The filters work in browse state too and never mark the page's data as changed. Unticking
// "Unassigned only" asks first, since a student moved in from another unit loses that unit.
// Enter moves on to the next control while browsing (a combo's open list takes it first).
// A save that fails is reported, the lists show again what is stored and the bar stays in
// edit.
//
// The page stands on shell/MasterDetailTab.h without a rows grid: the units are the owners,
// the mover is the detail.

#include <QVariant>

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"
#include "students/StudentsInUnits.h"

namespace dd::controls {
class VoCheckBox;
class VoComboBox;
class VoFrame;
class VoLabelNavadna;
class VoMoverBox;
class VoOption;
}  // namespace dd::controls

namespace dd::students::ui {

class StudentsInUnitsTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit StudentsInUnitsTab(shell::RecordPage* page);
    ~StudentsInUnitsTab() override;

    controls::VoMoverBox* UcenciOddelkiMov() const { return mover_; }
    controls::VoCheckBox* PrikaziNerazporejeneOddCB() const { return unassignedOnly_; }
    controls::VoOption* IzSeznamaOB() const { return byYear_; }
    controls::VoOption* IzRazporedaOB() const { return fromArrangement_; }
    controls::VoComboBox* VoComboBox1() const { return combo1_; }
    controls::VoComboBox* VoComboBox2() const { return combo2_; }
    controls::VoLabelNavadna* Label1() const { return label1_; }
    controls::VoLabelNavadna* Label2() const { return label2_; }
    controls::VoFrame* frameIzbira() const { return frameIzbira_; }

    // The two source lists for the chosen option, both emptied.
    void NapolniComoboBoksa();
    // The left list (with refillLeft) and the offer with its caption and the mover's title.
    void FillUnitLists(bool refillLeft);

    db::Recordset& Units() { return units_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void saveFailed(bool adding) override;
    void editCanceled() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layOut();
    void ShowUnit();
    void placeChoices();
    void onSourceChosen();
    void onSourceOption(controls::VoOption* chosen);
    void onUnassignedOnly();
    UnitOffer offer() const;
    QVariant currentUnit() const;

    controls::VoMoverBox* mover_;
    controls::VoFrame* frameIzbira_;
    controls::VoCheckBox* unassignedOnly_;
    controls::VoOption* byYear_;
    controls::VoOption* fromArrangement_;
    controls::VoLabelNavadna* label1_;
    controls::VoLabelNavadna* label2_;
    controls::VoComboBox* combo1_;
    controls::VoComboBox* combo2_;
    db::Recordset units_;
    db::Recordset combo1Choices_;  // Combo1ChoicesR
    db::Recordset combo2Choices_;  // Combo2ChoicesR
    db::Recordset unitStudents_;   // UnitStudentsR
    db::Recordset available_;      // AvailableStudentsR
};

}  // namespace dd::students::ui
