#pragma once
// The unit window: page 14 Units, on which the planner lists the school's units (classes)
// and enters each one's label and name; page 15 (unit rooms) is its assignment tab
// (AssignmentTab: the rooms of each unit). The Units tab is a standard editing tab whose label
// is unique (a duplicate is trapped) and whose rows come in pairs: every unit is also its own
// one-member unit group, kept in step by basicdata/Units.h in the save's transaction.

#include "basicdata/ui/AssignmentTab.h"
#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

// The Units tab (input frame VnosOddelkiFrame).
class UnitsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit UnitsTab(shell::RecordPage* page);

    controls::VoText* OddelkiOznakaE() const { return oznaka_; }
    controls::VoText* OddelkiImeE() const { return ime_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    int scheduledUses(const db::Recordset& rs) override;
    bool hasDependants(const db::Recordset& rs) override;
    QVariant displayText(const db::Recordset& rs) const override;

  private:
    controls::VoLabelNavadna* captions_[2];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
};

class FOddelki : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FOddelki(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    UnitsTab* Units() const { return units_; }
    AssignmentTab* UnitRooms() const { return unitRooms_; }

  protected:
    void showPage(int pageId) override;

  private:
    UnitsTab* units_;
    AssignmentTab* unitRooms_;
};

}  // namespace dd::basicdata
