#pragma once
// The project's rooms and room groups: pages 9 "Rooms" and 10 "Room groups" under the main
// tab "Rooms" of the elementary-data group. Both show the project's own copy of the
// infrastructure of pl.opm, which is edited there (FInfrastruktura); whether a room is
// specialized is the one thing a project may decide for itself.
//
// Rooms (9): Find, Edit, Undo and Save. Edit unlocks the "Specialized" box alone (the only
// member of the chain); label, name and building stay locked. Save writes PROSTORI.KABINET
// of the project and nothing else. The page opens on the remembered room and re-reads its
// rooms and buildings on every later showing.
//
// Room groups (10): Find alone, with the "$" of group labels supplied by the search. Each
// group shows the rooms it holds, directly or through nested groups (memberships are stored
// flattened). Read on the first showing since the window was loaded, kept afterwards.

#include "basicdata/ui/InfrastructureViewTab.h"
#include "platform/db/Recordset.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoCheckBox;
class VoComboBox;
class VoComndBar;
class VoLabelNavadna;
class VoListBox;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

// The rooms of page 9 (frame VnosProstoriFrame).
class RoomsViewTab : public InfrastructureViewTab {
    Q_OBJECT
  public:
    explicit RoomsViewTab(shell::RecordPage* page);

    controls::VoText* ProstoriOznakaE() const { return oznaka_; }
    controls::VoText* ProstoriImeE() const { return ime_; }
    controls::VoComboBox* ProstoriStavbaDC() const { return stavba_; }
    controls::VoCheckBox* ProstoriKabinetCB() const { return kabinet_; }
    db::Recordset& Buildings() { return buildings_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void rowChanged() override;

  private:
    db::Recordset buildings_;
    controls::VoLabelNavadna* captions_[3];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
    controls::VoComboBox* stavba_;
    controls::VoCheckBox* kabinet_;
};

// The room groups of page 10 (frame VnosSkuProFrame).
class RoomGroupViewTab : public InfrastructureViewTab {
    Q_OBJECT
  public:
    explicit RoomGroupViewTab(shell::RecordPage* page);

    controls::VoText* SkuProOznakaE() const { return oznaka_; }
    controls::VoText* SkuProImeE() const { return ime_; }
    controls::VoListBox* SkuProBox() const { return members_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override {}
    void afterShow(int) override {}
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;

  private:
    db::Recordset memberRecords_;
    controls::VoLabelNavadna* captions_[2];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
    controls::VoListBox* members_;
};

class FProstori : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FProstori(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    RoomsViewTab* Rooms() const { return rooms_; }
    RoomGroupViewTab* RoomGroups() const { return roomGroups_; }

  private:
    RoomsViewTab* rooms_;
    RoomGroupViewTab* roomGroups_;
};

}  // namespace dd::basicdata
