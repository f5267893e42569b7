#pragma once
// Pages 41 and 42 of the electives window (FIzbirni): the assignment of elective subjects per
// student; page 42 lists only the students whose numbers of selected and assigned subjects
// differ or who have no assignment. One frame serves both: the window's CurrentPageId tells
// them apart.
//
// The students with selections stand in the first grid; beside it the elective groups open
// to the student's unit (one row per group and turn) with the subject the student attends,
// "A" its choice mark and "P" whether the student chose a subject of the group. The editor
// holds the chooser of the group's subjects (chosen ones first, then reserves, then the rest,
// each with its number of students) and the information label. F5 opens the chooser, F12
// saves (an empty chooser takes the student out of the group), F11 shows the saved subject
// again, F9 removes the student from the group after a question.
//
// The page stands on shell/MasterDetailTab.h (the students are the owners, their groups the
// rows); the queries are in students/StudentAssignment.h and the rule that gives up one
// assignment to make room in students/StudentElectiveRows.h.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

class QLabel;

namespace dd::controls {
class VoComboBox;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::students::ui {

class FIzbirni;

class AssignmentPerStudentTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit AssignmentPerStudentTab(FIzbirni* window);

    controls::VoDataGrid* RazporedIzbirniUcenciDG() const { return OwnerGrid(); }
    controls::VoDataGrid* RazporedIzbirniPredmetiDG() const { return RowsGrid(); }
    controls::VoFrame* RazporedIzbirniCon() const { return Editor(); }
    controls::VoComboBox* RazporedIzbirniPredmetDC() const { return chooser_; }
    QLabel* IzbranUcenecL() const { return info_; }
    db::Recordset& StudentList() { return students_; }
    db::Recordset& StudentGroupList() { return groups_; }
    db::Recordset& GroupSubjectChoices() { return choices_; }

    // The current student's groups, on the group row shown before where it is still there.
    void RefreshStudentGroups();
    // The current group's subjects, the attended one in the chooser, the information label.
    void RefreshGroupSubjects();

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    void rowChanged() override;
    db::Recordset* rows() override { return &groups_; }
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    core::Outcome deleteRow(bool confirmed) override;
    void afterDelete() override;
    void editCanceled() override;

  private:
    void layOut();
    QVariant studentId() const;
    QVariant membershipId() const;
    QVariant group(const char* column) const;

    FIzbirni* window_;
    controls::VoLabelNavadna* chooserL_;
    controls::VoComboBox* chooser_;
    QLabel* info_;
    db::Recordset students_;
    db::Recordset groups_;
    db::Recordset choices_;
    bool differencesOnly_ = false;
};

}  // namespace dd::students::ui
