#pragma once
// Page 35 of the electives window (FIzbirni): the elective sets of the current arrangement,
// each with its name, prefix and turn. A record tab (shell/RecordTab.h); the checks, the
// turn-change question and the deletion live in students/ElectiveSets.h.
//
// What differs from a standard editing tab: F3 searches by name; every check of a save runs
// before the turn-change question, and the members removed by a confirmed turn change go in
// the same transaction as the set, so a refused or failing save removes nothing; the turn
// label and field are hidden in a project with a single turn; the row is remembered in
// RememberedSetId, which the subjects and units pages of the sets share.

#include <optional>

#include "platform/db/Recordset.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoComboBox;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::students {
struct ElectiveSetFields;
struct ElectiveSetRefusal;
}  // namespace dd::students

namespace dd::students::ui {


class ElectiveSetsTab : public shell::RecordTab {
    Q_OBJECT
  public:
    explicit ElectiveSetsTab(shell::RecordPage* page);

    controls::VoText* IzbirniNaboriImeE() const { return ime_; }
    controls::VoText* IzbirniNaboriPredponaE() const { return predpona_; }
    controls::VoComboBox* IzbirniNaboriTurnusDC() const { return turnus_; }
    controls::VoLabelNavadna* IzbirniNaboriTurnusL() const { return captions_[2]; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    std::optional<QString> deleteRefusal(const db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    QVariant captionName(const db::Recordset& rs) const override;
    bool checkFields() override;
    QWidget* labelField() const override;
    void beforeShow(int pageId) override;
    void afterShow(int pageId) override;
    void rowChanged() override;

  private:
    ElectiveSetFields fields() const;
    bool adding() const;
    bool accept(const std::optional<ElectiveSetRefusal>& refusal);

    controls::VoLabelNavadna* captions_[3];
    controls::VoText* ime_;
    controls::VoText* predpona_;
    controls::VoComboBox* turnus_;
    db::Recordset turns_;
    int rememberedOnShow_ = 0;
    bool removeFromGroups_ = false;  // a confirmed turn change, done with the save
};

}  // namespace dd::students::ui
