#pragma once
// Page 32 of the arrangement window, the arrangement by unit: the units of the current
// arrangement, the subjects their programs require of the chosen unit with the teacher and
// room group of each (rows without a teacher first), the turn chooser with the arranged and
// unarranged periods, and the editor "Subject / Teacher / Room" of one row.
//
// The shared command bar runs the record-editing protocol with the unit list as its first
// grid and the rows as its second; its keys are Find (F3, the unit list), Edit (F5), Delete
// (F9, only on a row with a teacher), Undo (F11) and Save (F12 or Enter). There is no New:
// the rows come from the programs, and a row's first teacher is an edit. What a save and a
// delete write, ask and refuse is arrangements/ArrangementByUnit.h; this page reads the
// editor, moves the focus and refreshes the grids around them.
//
// The choosers are chained: the teacher list is built when editing begins (the teachers a
// row may take); the room list, the ranking of the room groups, only when the planner asks
// for it (F4 or the drop button); a teacher text keeps the room chooser open, an empty one
// locks and empties it. After a row gets its first teacher by Enter, the bar has moved on to
// the next row and the page steps one row back (MoveAfterAccept), so the selection stays on
// the row that now stands where the saved one stood.
//
// The window (FRazporedi) owns the key handling, LastKeyAccepts and MoveAfterAccept, and the
// step back itself (StepAfterKeyAccept, tied to this page's KeyProcessEditAccepted); it calls
// ShowUnitPage when page 32 is shown and ReleaseLists when it unloads.

#include <QVariant>
#include <QWidget>

#include "platform/db/Recordset.h"

namespace dd::controls {
class VoComboBox;
class VoComndBar;
class VoComndBarClient;
class VoDataGrid;
class VoFrame;
class VoLabel;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

class FRazporedi;
struct UnitRow;

class RazpOddTab : public QWidget {
    Q_OBJECT
  public:
    explicit RazpOddTab(FRazporedi* window);

    // Prepares (once per load of the window) and shows the page on the unit last chosen.
    void ShowUnitPage();
    // Closes the page's lists (the window unloads).
    void ReleaseLists();
    // Browse: the turn chooser; editing: the first chooser that can take the focus.
    void FocusAfterUnitRowChange();

    controls::VoDataGrid* RazpOddOddelkiDG() const { return unitsGrid_; }
    controls::VoDataGrid* RazpOddPredmetiDG() const { return rowsGrid_; }
    controls::VoFrame* RazpOddUrVTurnusuCon() const { return turnFrame_; }
    controls::VoLabelNavadna* RazpOddVTurnL() const { return turnL_; }
    controls::VoComboBox* RazpOddVTurnDC() const { return turn_; }
    controls::VoLabel* RazporejenoL() const { return arranged_; }
    controls::VoLabel* NerazporejenoL() const { return unarranged_; }
    controls::VoFrame* RazpOddCon() const { return editor_; }
    controls::VoText* RazpOddSkupinaE() const { return group_; }
    controls::VoText* RazpOddPredmetE() const { return subject_; }
    controls::VoComboBox* RazpOddUciteljDC() const { return teacher_; }
    controls::VoComboBox* RazpOddProstorDC() const { return room_; }
    controls::VoComndBarClient* RazpOddBar() const { return client_; }
    db::Recordset& UnitList() { return unitList_; }
    db::Recordset& UnitRows() { return unitRows_; }

    // The turn whose rows are shown with those of turn 0; 0 shows every turn.
    int UnitTurnFilter = 0;
    // The shown row's teacher and room group (Null when it has none).
    QVariant StoredTeacherId;
    QVariant StoredRoomGroupId;
    // From EditBegin to EditEnd of the page's client.
    bool EditingRow = false;

  private:
    controls::VoComndBar* bar() const;
    int state() const;
    void build();
    void layOutTurnFrame();
    void layOutEditor();
    void fitFieldsIntoEditor();
    void attachBar();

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

    void onUnitChange();
    void onRowChange();
    void onTurnChange();
    void onButtonClick(int type, bool& cancel);
    void onAcceptEdit(bool& cancel);
    void onCancelEdit();
    void onEditBegin();
    void onEditEnd();
    void deleteRow(bool& cancel);
    void SaveUnitRow(bool& cancel);

    FRazporedi* window_;
    controls::VoDataGrid* unitsGrid_;
    controls::VoDataGrid* rowsGrid_;
    controls::VoFrame* turnFrame_;
    controls::VoLabelNavadna* turnL_;
    controls::VoComboBox* turn_;
    controls::VoLabelNavadna* arrangedL_;
    controls::VoLabel* arranged_;
    controls::VoLabelNavadna* unarrangedL_;
    controls::VoLabel* unarranged_;
    controls::VoFrame* editor_;
    controls::VoLabelNavadna* groupL_;
    controls::VoText* group_;
    controls::VoLabelNavadna* subjectL_;
    controls::VoText* subject_;
    controls::VoLabelNavadna* teacherL_;
    controls::VoComboBox* teacher_;
    controls::VoLabelNavadna* roomL_;
    controls::VoComboBox* room_;
    controls::VoComndBarClient* client_;

    db::Recordset unitList_;
    db::Recordset unitRows_;
    db::Recordset teacherChoices_;
    db::Recordset roomRanking_;
    db::Recordset unitTurnList_;

    bool built_ = false;
    bool quiet_ = false;  // binding a grid moves its row: the row handlers wait
};

}  // namespace dd::arrangements
