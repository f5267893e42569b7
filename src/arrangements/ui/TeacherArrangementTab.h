#pragma once
// Page 31 of the arrangement window, the arrangement by teacher: every teacher in the first
// grid; the selected teacher's rows of the current arrangement in the second, with the turn
// chooser ("In turn", hidden in a single-turn project) and the total of their periods below
// it; and the editor of a new row, whose choosers are chained: Subject (the entries the
// teacher may still be given), Unit (the unit groups open to that entry) and Room (the room
// groups ranked for the row). Rows are added (F6) and deleted (F9), never edited: the bar
// has no Edit key.
//
// A chosen turn shows its rows and those of turn 0; turn 0 shows them all. After a saved row
// the bar stays in add state and the next row begins at once, until no subject entry is
// left; F6 is then disabled until a teacher with entries is chosen.
//
// The page stands on shell/MasterDetailTab.h (the teachers are the owners, their rows the
// detail); every query, statement and rule is in arrangements/TeacherArrangement.h and
// RoomRanking.h.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoComboBox;
class VoLabel;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

class TeacherArrangementTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit TeacherArrangementTab(shell::RecordPage* page);

    // Closes every list (the window unloads).
    void ReleaseLists();
    // F6 is offered only while the selected teacher has subject entries left.
    void UpdateAddNewKey();
    // Browse: the turn chooser; adding: the subject chooser.
    void FocusAfterRowChange();

    controls::VoDataGrid* RazpUciUciteljiDG() const { return OwnerGrid(); }
    controls::VoDataGrid* RazpUciPredmetiDG() const { return RowsGrid(); }
    controls::VoFrame* RazpUciUrVTurnusuCon() const { return turnFrame_; }
    controls::VoLabelNavadna* RazpUciVTurnL() const { return turnL_; }
    controls::VoComboBox* RazpUciVTurnDC() const { return turn_; }
    controls::VoLabelNavadna* RazpUciSkupajUrL() const { return totalL_; }
    controls::VoLabel* RazpUciSkupajUrD() const { return total_; }
    controls::VoFrame* RazpUciCon() const { return Editor(); }
    controls::VoText* RazpUciSkupinaE() const { return group_; }
    controls::VoComboBox* RazpUciPredmetDC() const { return subject_; }
    controls::VoComboBox* RazpUciOddelekDC() const { return unit_; }
    controls::VoComboBox* RazpUciProstorDC() const { return room_; }
    controls::VoComndBarClient* RazpUciBar() const { return Client(); }

    db::Recordset& TeacherList() { return teacherList_; }
    db::Recordset& TeacherRows() { return teacherRows_; }
    db::Recordset& TurnList() { return turnList_; }
    db::Recordset& SubjectEntries() { return subjectEntries_; }
    db::Recordset& UnitGroupEntries() { return unitGroupEntries_; }
    db::Recordset& TeacherRoomRanking() { return teacherRoomRanking_; }
    // The shown turn's id when it is not 0 (that turn and turn 0 are listed); 0 lists all.
    int TurnFilter() const { return turnFilter_; }
    bool EditingRow() const { return Editing(); }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    void rowChanged() override;
    db::Recordset* rows() override { return &teacherRows_; }
    bool checkFields() override;
    QWidget* fieldOf(int field) const override;
    bool canAddNew() override;
    void startNew() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    core::Outcome deleteRow(bool confirmed) override;
    void afterDelete() override;
    void clearNew() override;
    void addNewCanceled() override;
    void editBegin() override;
    void editEnd() override;

  private:
    QVariant teacherId() const;
    int shownTurn() const;
    void layOut();
    void layOutTurnFrame();

    // Refreshing.
    void RefreshTeacherRows(bool reload, bool refilter);
    void LoadTeacherRows(bool refilter);
    void LoadTurnList();
    void SetTurnFilter(bool apply);
    void SetTurnFrameEditable();
    void ClearTeacherEditor();
    void LoadSubjectEntries(bool bind);
    void SumTeacherPeriods();
    void setChooserOpen(controls::VoComboBox* chooser, bool open);

    // Events.
    void onTurnChange();
    void onSubjectChange();
    void onUnitChange();
    bool validateSubject();
    bool validateUnit();

    controls::VoFrame* turnFrame_;
    controls::VoLabelNavadna* turnL_;
    controls::VoComboBox* turn_;
    controls::VoLabelNavadna* totalL_;
    controls::VoLabel* total_;
    controls::VoLabelNavadna* groupL_;
    controls::VoText* group_;
    controls::VoLabelNavadna* subjectL_;
    controls::VoComboBox* subject_;
    controls::VoLabelNavadna* unitL_;
    controls::VoComboBox* unit_;
    controls::VoLabelNavadna* roomL_;
    controls::VoComboBox* room_;

    db::Recordset teacherList_;
    db::Recordset teacherRows_;
    db::Recordset turnList_;
    db::Recordset subjectEntries_;
    db::Recordset unitGroupEntries_;
    db::Recordset teacherRoomRanking_;

    int turnFilter_ = 0;
};

}  // namespace dd::arrangements
