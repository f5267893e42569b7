#pragma once
// Page 32 of the arrangement window, the arrangement by unit: the units of the current
// arrangement, the subjects their programs require of the chosen unit with the teacher and
// room group of each (rows without a teacher first), the turn chooser with the arranged and
// unarranged periods, and the editor "Subject / Teacher / Room" of one row.
//
// The page stands on shell/MasterDetailTab.h: the units are the owners, the rows the detail.
// The bar's keys are Find (F3, the unit list), Edit (F5), Delete (F9, only on a row with a
// teacher), Undo (F11) and Save (F12 or Enter). There is no New: the rows come from the
// programs, and a row's first teacher is an edit. The rows grid is the bar's main grid. What
// a save and a delete write, ask and refuse is arrangements/ArrangementByUnit.h; this page
// reads the editor, moves the focus and refreshes the grids around them.
//
// The choosers are chained: the teacher list is built when editing begins (the teachers a
// row may take); the room list, the ranking of the room groups, only when the planner asks
// for it (F4 or the drop button); a teacher text keeps the room chooser open, an empty one
// locks and empties it. After a row gets its first teacher by Enter, the bar has moved on to
// the next row and the page steps one row back (MoveAfterAccept), so the selection stays on
// the row that now stands where the saved one stood.
//
// The window (FRazporedi) owns the key handling, LastKeyAccepts and MoveAfterAccept, and the
// step back itself (StepAfterKeyAccept, tied to this page's KeyProcessEditAccepted).

#include <QVariant>

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoComboBox;
class VoLabel;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

class FRazporedi;

class UnitArrangementTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit UnitArrangementTab(FRazporedi* window);

    // Closes the page's lists (the window unloads).
    void ReleaseLists();
    // Browse: the turn chooser; editing: the first chooser that can take the focus.
    void FocusAfterUnitRowChange();

    controls::VoDataGrid* RazpOddOddelkiDG() const { return OwnerGrid(); }
    controls::VoDataGrid* RazpOddPredmetiDG() const { return RowsGrid(); }
    controls::VoFrame* RazpOddUrVTurnusuCon() const { return turnFrame_; }
    controls::VoLabelNavadna* RazpOddVTurnL() const { return turnL_; }
    controls::VoComboBox* RazpOddVTurnDC() const { return turn_; }
    controls::VoLabel* RazporejenoL() const { return arranged_; }
    controls::VoLabel* NerazporejenoL() const { return unarranged_; }
    controls::VoFrame* RazpOddCon() const { return Editor(); }
    controls::VoText* RazpOddSkupinaE() const { return group_; }
    controls::VoText* RazpOddPredmetE() const { return subject_; }
    controls::VoComboBox* RazpOddUciteljDC() const { return teacher_; }
    controls::VoComboBox* RazpOddProstorDC() const { return room_; }
    controls::VoComndBarClient* RazpOddBar() const { return Client(); }
    db::Recordset& UnitList() { return unitList_; }
    db::Recordset& UnitRows() { return unitRows_; }

    // The turn whose rows are shown with those of turn 0; 0 shows every turn.
    int UnitTurnFilter = 0;
    // The shown row's teacher and room group (Null when it has none).
    QVariant StoredTeacherId;
    QVariant StoredRoomGroupId;

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    void rowChanged() override;
    db::Recordset* rows() override { return &unitRows_; }
    QWidget* fieldOf(int field) const override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    core::Outcome deleteRow(bool confirmed) override;
    void afterDelete() override;
    void editCanceled() override;
    void editBegin() override;
    void editEnd() override;

  private:
    void layOutTurnFrame();
    void layOutEditor();
    void fitFieldsIntoEditor();

    void ShowUnitRow(bool reload, bool rebuildFilter);
    void LoadUnitRows(bool rebuildFilter);
    void LoadUnitTurnList();
    void SetUnitTurnFilter(bool build);
    void SetUnitTurnFrameEditable();
    void LoadTeacherChoices();
    void LoadRoomRanking();
    void focusEditor();
    void showSums();
    void applyTeacherText();
    void dropChooserLists();
    void onTurnChange();

    FRazporedi* window_;
    controls::VoFrame* turnFrame_;
    controls::VoLabelNavadna* turnL_;
    controls::VoComboBox* turn_;
    controls::VoLabelNavadna* arrangedL_;
    controls::VoLabel* arranged_;
    controls::VoLabelNavadna* unarrangedL_;
    controls::VoLabel* unarranged_;
    controls::VoLabelNavadna* groupL_;
    controls::VoText* group_;
    controls::VoLabelNavadna* subjectL_;
    controls::VoText* subject_;
    controls::VoLabelNavadna* teacherL_;
    controls::VoComboBox* teacher_;
    controls::VoLabelNavadna* roomL_;
    controls::VoComboBox* room_;

    db::Recordset unitList_;
    db::Recordset unitRows_;
    db::Recordset teacherChoices_;
    db::Recordset roomRanking_;
    db::Recordset unitTurnList_;

    bool justBuilt_ = false;  // build() read the unit list: the show needs not read it again
};

}  // namespace dd::arrangements
