#pragma once
// The teacher window: page 18 Teachers, on which the planner lists the school's teachers and
// enters each one's label, first, middle and last name; pages 19 (preferred rooms) and 20
// (subjects taught) are its assignment tabs (AssignmentTab). The
// Teachers tab is a standard editing tab (shell/EditingTab.h) without a duplicate-label trap:
// labels of teachers need not be unique.

#include "basicdata/ui/AssignmentTab.h"
#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

// The Teachers tab (input frame VnosUciteljiFrame).
class TeacherTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit TeacherTab(shell::RecordPage* page);

    controls::VoText* UciteljiOznakaE() const { return oznaka_; }
    controls::VoText* UciteljiImeE() const { return ime_; }
    controls::VoText* UciteljiVmesnoImeE() const { return vmesnoIme_; }
    controls::VoText* UciteljiPriimekE() const { return priimek_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    QVariant captionName(const db::Recordset& rs) const override;
    int scheduledUses(const db::Recordset& rs) override;
    bool hasDependants(const db::Recordset& rs) override;
    QVariant displayText(const db::Recordset& rs) const override;

  private:
    controls::VoLabelNavadna* captions_[4];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
    controls::VoText* vmesnoIme_;
    controls::VoText* priimek_;
};

class FUcitelji : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FUcitelji(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    TeacherTab* Teachers() const { return teachers_; }
    AssignmentTab* PreferredRooms() const { return preferredRooms_; }
    AssignmentTab* Teaches() const { return teaches_; }

  protected:
    void showPage(int pageId) override;

  private:
    TeacherTab* teachers_;
    AssignmentTab* preferredRooms_;
    AssignmentTab* teaches_;
};

}  // namespace dd::basicdata
