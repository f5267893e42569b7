#pragma once
// The project's buildings: page 7 "Buildings" of the elementary-data group. The buildings
// are the project's own copy of those of pl.opm and are edited there (FInfrastruktura), so
// this page only lists and finds them: its bar has Find alone and its fields stay locked.
// The list is read on the first showing since the window was loaded; a later showing keeps
// it and its current row. No building is remembered across pages.

#include "basicdata/ui/InfrastructureViewTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

// The buildings of page 7 (frame VnosStavbFrame).
class BuildingsViewTab : public InfrastructureViewTab {
    Q_OBJECT
  public:
    explicit BuildingsViewTab(shell::RecordPage* page);

    controls::VoText* StavbeOznakaE() const { return oznaka_; }
    controls::VoText* StavbeImeE() const { return ime_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override {}
    void afterShow(int) override {}
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;

  private:
    controls::VoLabelNavadna* captions_[2];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
};

class FStavbe : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FStavbe(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    BuildingsViewTab* Buildings() const { return buildings_; }

  private:
    BuildingsViewTab* buildings_;
};

}  // namespace dd::basicdata
