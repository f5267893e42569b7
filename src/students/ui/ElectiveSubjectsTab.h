#pragma once
// Page 36 of the electives window (FIzbirni): the subjects of the elective sets. The sets
// grid on the left picks the set, the subjects grid beside it lists the set's subjects with
// their norms, and the editor edits one row through the shared command bar. A master-detail
// tab (shell/MasterDetailTab.h): the sets are the owners, their subjects the rows; the
// checks and statements live in students/SetSubjects.h.
//
// What differs from a standard editing tab: F3 searches the sets; F6 starts a row with the
// project's default norms, one teacher and one period (Undo while adding restores them);
// the subject is chosen only for a new row (locked while editing), from the subjects not yet
// in the set, and choosing one puts its number of teachers into the teachers field (or 1 and
// the warning "No teacher is assigned for this subject.", which the window repeats after the
// next key); F9 deletes at once. The set is remembered in RememberedSetId, shared with the
// sets and units pages.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoComboBox;
class VoDataGrid;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::students {
struct SetSubjectFields;
}  // namespace dd::students

namespace dd::students::ui {

class FIzbirni;

class ElectiveSubjectsTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit ElectiveSubjectsTab(FIzbirni* window);

    controls::VoDataGrid* IzbirniPredmetiNaboriDG() const { return OwnerGrid(); }
    controls::VoDataGrid* IzbirniPredmetiDG() const { return RowsGrid(); }
    controls::VoComboBox* IzbirniPredmetOznakaDC() const { return subject_; }
    controls::VoText* IzbirniPredmetiSteviloUrE() const { return periods_; }
    controls::VoText* NormativMaxE() const { return normMax_; }
    controls::VoText* NormativMinE() const { return normMin_; }
    controls::VoText* SteviloUciteljevE() const { return teachers_; }
    db::Recordset& Sets() { return sets_; }
    db::Recordset& Subjects() { return subjects_; }
    db::Recordset& FreeSubjects() { return freeSubjects_; }

    // PrivzeteVrednostiPredmeta: the values of a new row.
    void FillSetSubjectDefaults();

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    void rowChanged() override;
    db::Recordset* rows() override { return &subjects_; }
    QWidget* fieldOf(int field) const override;
    void startNew() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    core::Outcome deleteRow(bool confirmed) override;
    void addCanceled() override;
    void editCanceled() override;
    void clearNew() override;
    void editBegin() override;

  private:
    void layOut();
    void openSubjects();
    // The editor caption and the fields from the current row (emptied without one).
    void fill();
    void loadFields();
    void clearFields();
    QVariant currentSet() const;
    SetSubjectFields fields() const;
    // The subject chosen in the subject field: the free subject with its label, if any.
    QVariant chosenSubject();
    void reopenFreeSubjects();
    void onSubjectChange();
    void focusFields();

    FIzbirni* window_;
    controls::VoLabelNavadna* captions_[5];
    controls::VoComboBox* subject_;
    controls::VoText* periods_;
    controls::VoText* normMax_;
    controls::VoText* normMin_;
    controls::VoText* teachers_;
    db::Recordset sets_;
    db::Recordset subjects_;
    db::Recordset freeSubjects_;
};

}  // namespace dd::students::ui
