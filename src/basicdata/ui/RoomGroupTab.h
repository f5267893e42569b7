#pragma once
// The Room groups tab (page 3, frame VnosSkuProFrame) of the infrastructure window: the
// planner's "$" groups of the option database with their label, name and members. The
// members are moved in a mover box whose left list ("Contains") holds the group's direct
// members and whose right list ("Available") what it may still take; basicdata/RoomGroups.h
// tells how the nesting is rebuilt and what a group is offered.
//
// Moves change nothing until Save: the save reads the two lists, writes the group and its
// memberships in one transaction and rebuilds the tree. The tree is rebuilt on every showing
// of the tab, after a save or deletion and when a new group is dropped or cleared; a row
// change and Undo of an edit refill the lists from the tree as it is. New is disabled while
// the tree holds fewer than two nodes: no group can be made of fewer than two rooms.

#include "basicdata/RoomGroups.h"
#include "basicdata/ui/FInfrastruktura.h"

namespace dd::controls {
class VoMoverBox;
}

namespace dd::basicdata {

class RoomGroupTab : public InfrastructureTab {
    Q_OBJECT
  public:
    RoomGroupTab(shell::RecordPage* page, const Infrastructure& infra);

    controls::VoText* SkuProOznakaE() const { return oznaka_; }
    controls::VoText* SkuProImeE() const { return ime_; }
    controls::VoMoverBox* SkuProMov() const { return mover_; }
    const RoomGroups& logic() const { return groups_; }

    // Disables New while the tree holds at most one node. The bar enables its keys again
    // whenever it refreshes them, so the window calls this after showing the tab too.
    void GuardNewKey();

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    int scheduledUses(const db::Recordset& rs) override;
    void beforeShow(int pageId) override;

  private:
    void bindLists(const QString& label, bool filled);
    void rebuildAndFill();
    void normaliseLabel();
    bool memberCheck();
    QStringList listLabels(int side) const;

    RoomGroups groups_;
    db::Recordset contains_;
    db::Recordset available_;
    controls::VoLabelNavadna* captions_[2];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
    controls::VoMoverBox* mover_;
};

}  // namespace dd::basicdata
