#pragma once
// Page 37 of the electives window (FIzbirni): the units each elective set is offered to. The
// sets of the arrangement in the grid and one mover box in the editor: its left list holds
// the set's units, its right list the other units of the project. A master-detail tab
// (shell/MasterDetailTab.h) without a rows grid and without New and Delete: Edit (F5),
// moves, Save (F12), or Undo (F11) to see the stored units again. The save writes only the units
// moved since the lists were filled, in one transaction; a failure is reported and the moves stay
// for another try. The set is remembered in RememberedSetId, which the sets and subjects pages
// share.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoMoverBox;
}

namespace dd::students::ui {

class SetUnitsTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit SetUnitsTab(shell::RecordPage* page);

    controls::VoMoverBox* OddelkiNaboraMov() const { return mover_; }

    db::Recordset& Sets() { return sets_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    void editCanceled() override;

  private:
    void layOut();
    void ShowSet();
    bool hasSet() const;

    controls::VoMoverBox* mover_;
    db::Recordset sets_;
    db::Recordset units_;
    db::Recordset allUnits_;
    bool justShown_ = false;
};

}  // namespace dd::students::ui
