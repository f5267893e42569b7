#pragma once
// Page 22 of the programs window, Subjects in programs: the programs of the current
// arrangement (the same list as page 21), the lines of the selected program with a turn
// filter and the total of their periods, and the editor of one line (subject group,
// periods / block length, turn, difficulty).
//
// The shared command bar runs the record-editing protocol with the programs grid as its
// first grid and the lines grid as its second; Add new (F6), Edit, Save and Delete act on
// the lines. A line is known by program, subject group and turn: the subject group never
// changes on a stored line, and periods and turn stay locked while the arrangement uses the
// line's subject group in the program. Lines are written by statements keyed by those
// three values (arrangements/ProgramLines.h), so a refused save leaves the stored line as it
// was while the fields keep what was typed.
//
// In browse state the bar does not track changes and the turn filter holds the focus; a
// chosen turn shows its lines and those of every week (turn 0). During one run of additions
// each new line proposes the turn of the line saved before it; a run starts with "0".
//
// The page stands on shell/MasterDetailTab.h (the programs are the owners, the lines the
// detail); the rules of a save and a delete are SaveProgramLine and DeleteLineOfProgram.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoComboBox;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

class SubjectsInProgramsTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit SubjectsInProgramsTab(shell::RecordPage* page);

    controls::VoDataGrid* PreVPredPredmetnikiDG() const { return OwnerGrid(); }
    controls::VoDataGrid* PreVPredPredmetiDG() const { return RowsGrid(); }
    controls::VoComboBox* VTurnusuDC() const { return filter_; }
    controls::VoLabelNavadna* SkupajUrD() const { return total_; }
    controls::VoFrame* PreVPredCon() const { return Editor(); }
    controls::VoComboBox* PreVPredOznakaDC() const { return subjectGroup_; }
    controls::VoText* PreVPredStUrE() const { return periods_; }
    controls::VoText* PreVPredDolzinaTerminaE() const { return block_; }
    controls::VoComboBox* PreVPredTurnusDC() const { return turn_; }
    controls::VoComboBox* PreVPredZahtevnostDC() const { return difficulty_; }
    db::Recordset& Programs() { return programs_; }
    db::Recordset& Lines() { return lines_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    void rowChanged() override;
    db::Recordset* rows() override { return &lines_; }
    QWidget* fieldOf(int field) const override;
    void startNew() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    core::Outcome deleteRow(bool confirmed) override;
    void afterDelete() override;
    void addCanceled() override { fill(); }
    void editCanceled() override { fill(); }
    void clearNew() override { setDefaults(); }
    void editBegin() override;
    void editEnd() override;

  private:
    int programId() const;
    void layOutEditor();
    void layOutFilter();

    // Page refreshes.
    void refreshForProgram();
    void readLines();
    void rebuildTurnList();
    void setFilterLock();
    void fill();
    void setLocks();
    void setDefaults();
    void findLine(const QVariant& subjectGroupId, const QVariant& turnId);

    void onFilterChange();
    bool validateField(QWidget* field);

    controls::VoFrame* filterFrame_;
    controls::VoLabelNavadna* filterL_;
    controls::VoComboBox* filter_;
    controls::VoLabelNavadna* totalL_;
    controls::VoLabelNavadna* total_;
    controls::VoLabelNavadna* captions_[4];
    controls::VoLabelNavadna* slash_;
    controls::VoComboBox* subjectGroup_;
    controls::VoText* periods_;
    controls::VoText* block_;
    controls::VoComboBox* turn_;
    controls::VoComboBox* difficulty_;

    db::Recordset programs_;
    db::Recordset lines_;
    db::Recordset lineTurns_;
    db::Recordset subjectGroups_;
    db::Recordset turns_;
    db::Recordset difficulties_;

    bool justBuilt_ = false;  // build() read the lists: the show needs not read them again
    int turnFilter_ = -1;     // -1: every line
    QString nextTurn_ = QStringLiteral("0");
    // The line of the last save, found again after it.
    QVariant savedGroup_, savedTurn_;
};

}  // namespace dd::arrangements
