#pragma once
// Page 36 of the electives window (FIzbirni): the subjects of the elective sets. The sets
// grid on the left picks the set, the subjects grid beside it lists the set's subjects with
// their norms, and the editor edits one row through the shared command bar. A record tab
// (shell/RecordTab.h) over the subjects of the current set, with the sets grid as the bar's
// first grid; the checks and statements live in students/SetSubjects.h.
//
// What differs from a standard editing tab: F3 searches the sets; F6 starts a row with the
// project's default norms, one teacher and one period (Undo while adding restores them);
// the subject is chosen only for a new row (locked while editing), from the subjects not yet
// in the set, and choosing one puts its number of teachers into the teachers field (or 1 and
// the warning "No teacher is assigned for this subject.", which the window repeats after the
// next key); F9 deletes at once. The set is remembered in RememberedSetId, shared with the
// sets and units pages.

#include "platform/db/Recordset.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoComboBox;
class VoDataGrid;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::students {
struct SetSubjectFields;
struct SetSubjectRefusal;
}  // namespace dd::students

namespace dd::students::ui {

class FIzbirni;


class IzbirniPredmetiTab : public shell::RecordTab {
    Q_OBJECT
  public:
    explicit IzbirniPredmetiTab(FIzbirni* window);

    controls::VoDataGrid* IzbirniPredmetiNaboriDG() const { return setsGrid_; }
    controls::VoComboBox* IzbirniPredmetOznakaDC() const { return subject_; }
    controls::VoText* IzbirniPredmetiSteviloUrE() const { return periods_; }
    controls::VoText* NormativMaxE() const { return normMax_; }
    controls::VoText* NormativMinE() const { return normMin_; }
    controls::VoText* SteviloUciteljevE() const { return teachers_; }
    db::Recordset& Sets() { return sets_; }
    db::Recordset& FreeSubjects() { return freeSubjects_; }

    // PrivzeteVrednostiPredmeta: the values of a new row.
    void FillSetSubjectDefaults();

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOut(shell::ui::PageLayout& layout) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void clearAddNew() override;
    bool save(bool adding) override;
    void storeRecord(db::Recordset&, bool) override {}
    void deleteRecord(db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    controls::VoDataGrid* findGrid() const override { return setsGrid_; }
    void AttachBar() override;
    void beforeShow(int pageId) override;
    void afterShow(int pageId) override;
    void rowChanged() override;

  private:
    QVariant currentSet() const;
    SetSubjectFields fields() const;
    bool adding() const;
    // The subject chosen in the subject field: the free subject with its label, if any.
    QVariant chosenSubject();
    void reopenFreeSubjects();
    bool accept(const std::optional<SetSubjectRefusal>& refusal);
    void onSetChanged();
    void onSubjectChange();
    void focusFields();

    FIzbirni* window_;
    controls::VoDataGrid* setsGrid_;
    controls::VoLabelNavadna* captions_[5];
    controls::VoComboBox* subject_;
    controls::VoText* periods_;
    controls::VoText* normMax_;
    controls::VoText* normMin_;
    controls::VoText* teachers_;
    db::Recordset sets_;
    db::Recordset freeSubjects_;
    int rememberedOnShow_ = 0;
};

}  // namespace dd::students::ui
