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
// Every query and statement is in arrangements/TeacherArrangement.h and RoomRanking.h.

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
namespace dd::shell {
class RecordPage;
}

namespace dd::arrangements {

class RazpUciTab : public QWidget {
    Q_OBJECT
  public:
    explicit RazpUciTab(shell::RecordPage* page);

    // ShowTeacherPage: built once per load of the window, then the rows, entries, turns and
    // total read again.
    void ShowTab(int pageId);
    // Closes every list (the window unloads).
    void ReleaseLists();
    // F6 is offered only while the selected teacher has subject entries left.
    void UpdateAddNewKey();
    // Browse: the turn chooser; adding: the subject chooser.
    void FocusAfterRowChange();

    controls::VoDataGrid* RazpUciUciteljiDG() const { return teachersGrid_; }
    controls::VoDataGrid* RazpUciPredmetiDG() const { return rowsGrid_; }
    controls::VoFrame* RazpUciUrVTurnusuCon() const { return turnFrame_; }
    controls::VoLabelNavadna* RazpUciVTurnL() const { return turnL_; }
    controls::VoComboBox* RazpUciVTurnDC() const { return turn_; }
    controls::VoLabelNavadna* RazpUciSkupajUrL() const { return totalL_; }
    controls::VoLabel* RazpUciSkupajUrD() const { return total_; }
    controls::VoFrame* RazpUciCon() const { return editor_; }
    controls::VoText* RazpUciSkupinaE() const { return group_; }
    controls::VoComboBox* RazpUciPredmetDC() const { return subject_; }
    controls::VoComboBox* RazpUciOddelekDC() const { return unit_; }
    controls::VoComboBox* RazpUciProstorDC() const { return room_; }
    controls::VoComndBarClient* RazpUciBar() const { return client_; }

    db::Recordset& TeacherList() { return teacherList_; }
    db::Recordset& TeacherRows() { return teacherRows_; }
    db::Recordset& TurnList() { return turnList_; }
    db::Recordset& SubjectEntries() { return subjectEntries_; }
    db::Recordset& UnitGroupEntries() { return unitGroupEntries_; }
    db::Recordset& TeacherRoomRanking() { return teacherRoomRanking_; }
    // The shown turn's id when it is not 0 (that turn and turn 0 are listed); 0 lists all.
    int TurnFilter() const { return turnFilter_; }
    bool EditingRow() const { return editingRow_; }

  private:
    controls::VoComndBar* bar() const;
    int state() const;
    QVariant teacherId() const;
    int shownTurn() const;

    // Preparing the page.
    void build();
    void layOut();
    void layOutTurnFrame();
    void attachBar();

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
    void onTeacherChange();
    void onRowChange();
    void onTurnChange();
    void onSubjectChange();
    void onUnitChange();
    bool validateSubject();
    bool validateUnit();
    void onButtonClick(int type, bool& cancel);
    void onEditBegin();
    void onEditEnd();
    void AcceptNewTeacherRow(bool& cancel);
    bool ValidateNewTeacherRow();
    bool SaveNewTeacherRow(QVariant& newId);
    void deleteRow(bool& cancel);

    shell::RecordPage* page_;
    controls::VoDataGrid* teachersGrid_;
    controls::VoDataGrid* rowsGrid_;
    controls::VoFrame* turnFrame_;
    controls::VoLabelNavadna* turnL_;
    controls::VoComboBox* turn_;
    controls::VoLabelNavadna* totalL_;
    controls::VoLabel* total_;
    controls::VoFrame* editor_;
    controls::VoLabelNavadna* groupL_;
    controls::VoText* group_;
    controls::VoLabelNavadna* subjectL_;
    controls::VoComboBox* subject_;
    controls::VoLabelNavadna* unitL_;
    controls::VoComboBox* unit_;
    controls::VoLabelNavadna* roomL_;
    controls::VoComboBox* room_;
    controls::VoComndBarClient* client_;

    db::Recordset teacherList_;
    db::Recordset teacherRows_;
    db::Recordset turnList_;
    db::Recordset subjectEntries_;
    db::Recordset unitGroupEntries_;
    db::Recordset teacherRoomRanking_;

    int turnFilter_ = 0;
    bool editingRow_ = false;
    bool built_ = false;
    bool refreshing_ = false;
};

}  // namespace dd::arrangements
