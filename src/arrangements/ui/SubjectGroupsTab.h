#pragma once
// Page 8 "Groups" of the subject window FPredmeti: the subject groups of the current
// arrangement. A row is one program line with one unit group of the same program; the
// editor holds the group's labels, name, periods / block length, turn and difficulty, and two
// movers: the member subjects (the right list keeps every subject, so a subject may be taken
// twice) and the member units.
//
// The tab is a standard editing tab (shell/RecordTab.h, shell/EditingTab.h) that writes
// through the rules of arrangements/SubjectGroups.h (saveRecord) instead of the recordset:
// the rows come from a join. It remembers no row, a row change leaves the focus where it is, and
// after a save the grid stands on the row of the written program. The window FPredmeti lives
// with the basic data; the arrangements register it again with this tab added
// (ArrangementPages.cpp).
//
// Questions: a member move on a program with arrangement rows asks once per edit (the answer
// is kept as GroupChangeConfirmed until another row is shown); a scheduled program refuses
// every move, a change of its periods and a save that would delete its rows. While editing,
// the turn stays locked as long as the program has arrangement rows.

#include "arrangements/SubjectGroups.h"
#include "shell/EditingTab.h"

namespace dd::controls {
class VoComboBox;
class VoLabelNavadna;
class VoMoverBox;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

class SubjectGroupsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit SubjectGroupsTab(shell::RecordPage* page);

    controls::VoText* SkupinaOznakaE() const { return label_; }
    controls::VoText* SkupinaEnotOznakaE() const { return unitLabel_; }
    controls::VoText* SkupinaImeE() const { return name_; }
    controls::VoText* PreVPredStUrE() const { return periods_; }
    controls::VoText* PreVPredDolzinaTerminaE() const { return block_; }
    controls::VoComboBox* PreVPredTurnusDC() const { return turn_; }
    controls::VoComboBox* PreVPredZahtevnostDC() const { return difficulty_; }
    controls::VoMoverBox* SkuPreMov() const { return subjects_; }
    controls::VoMoverBox* SkuOddMov() const { return units_; }
    bool GroupChangeConfirmed() const { return changeConfirmed_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    core::Outcome saveRecord(bool adding, bool confirmed) override;
    QWidget* fieldOf(int field) const override;
    void deleteRecord(db::Recordset& rs) override;
    std::optional<QString> deleteRefusal(const db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    void afterShow(int pageId) override;
    void rowChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    SubjectGroups logic() const;
    bool adding() const;
    GroupRow currentRow() const;
    GroupInput input() const;
    void FillMemberLists();
    void LockGroupTurn();
    // The answer of a rule shown (shell::settle); focused: a refusal's field takes the focus.
    // True when the work goes on.
    bool settled(const std::function<core::Outcome()>& rule, bool focused = true);
    // A number of periods the rule put back shows in its field.
    void showPeriods(const GroupInput& in);
    void showRowOfProgram(int programId);
    void checkMove(bool subjectsMover, bool& cancel);
    void checkPeriods(bool& cancel);

    controls::VoLabelNavadna* captions_[6];
    controls::VoLabelNavadna* slash_;
    controls::VoText* label_;
    controls::VoText* unitLabel_;
    controls::VoText* name_;
    controls::VoText* periods_;
    controls::VoText* block_;
    controls::VoComboBox* turn_;
    controls::VoComboBox* difficulty_;
    controls::VoMoverBox* subjects_;
    controls::VoMoverBox* units_;

    db::Recordset turns_;
    db::Recordset difficulties_;
    db::Recordset subjectsIn_;
    db::Recordset subjectsAll_;
    db::Recordset unitsIn_;
    db::Recordset unitsOut_;

    bool changeConfirmed_ = false;  // GroupChangeConfirmed
    bool editing_ = false;          // GroupEditing
};

}  // namespace dd::arrangements
