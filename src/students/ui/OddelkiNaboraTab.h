#pragma once
// Page 37 of the electives window (FIzbirni): the units each elective set is offered to. The
// sets of the arrangement in the grid and one mover box in the editor: its left list holds
// the set's units, its right list the other units of the project. A record tab
// (shell/RecordTab.h) without New and Delete: Edit (F5), moves, Save (F12), or Undo (F11) to
// see the stored units again. The save writes only the units moved since the lists were
// filled, in one transaction; a failure is reported and the moves stay for another try.
// The set is remembered in RememberedSetId, which the sets and subjects pages share.

#include "platform/db/Recordset.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoMoverBox;
}

namespace dd::students::ui {


class OddelkiNaboraTab : public shell::RecordTab {
    Q_OBJECT
  public:
    explicit OddelkiNaboraTab(shell::RecordPage* page);

    controls::VoMoverBox* OddelkiNaboraMov() const { return mover_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool save(bool adding) override;
    void storeRecord(db::Recordset&, bool) override {}
    void deleteRecord(db::Recordset&) override {}
    DeleteQuestion deleteQuestion(const db::Recordset&) override { return {}; }
    QVariant captionName(const db::Recordset&) const override { return {}; }
    void beforeShow(int pageId) override;
    void afterShow(int pageId) override;
    void rowChanged() override;

  private:
    controls::VoMoverBox* mover_;
    db::Recordset units_;
    db::Recordset allUnits_;
    int rememberedOnShow_ = 0;
};

}  // namespace dd::students::ui
