#pragma once
// The subject window: page 11 Subjects, on which the planner lists the school's subjects and
// enters each one's label, name, type and whether it needs a specialized room; pages 12
// (required rooms) and 13 (teachers) are its assignment tabs (AssignmentTab), and page 8
// (subject groups of the current arrangement) is the Groups tab that the arrangement pages add
// when they register this window again (arrangements/ui/SubjectGroupsTab.h). The Subjects tab is a
// standard basic-data tab whose label is unique (a duplicate is trapped) and whose rows come in
// pairs: every subject is also its own one-member subject group, kept in step by
// basicdata/Subjects.h in the save's transaction. Unlike the other tabs it keeps its recordset as
// it is when it is shown again during the same visit of its group; the window lets go of the wheel
// when it closes.

#include "basicdata/ui/AssignmentTab.h"
#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoCheckBox;
class VoComndBar;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

// The Subjects tab (input frame VnosPredmetiFrame).
class SubjectsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit SubjectsTab(shell::RecordPage* page);

    controls::VoText* PredmetiOznakaE() const { return oznaka_; }
    controls::VoText* PredmetiImeE() const { return ime_; }
    controls::VoText* PredmetiTipE() const { return tip_; }
    controls::VoCheckBox* PredmetiKabinetCB() const { return kabinet_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    void refreshRecords() override;
    std::optional<QString> deleteRefusal(const db::Recordset& rs) override;
    int scheduledUses(const db::Recordset& rs) override;
    bool hasDependants(const db::Recordset& rs) override;
    QVariant displayText(const db::Recordset& rs) const override;

  private:
    controls::VoLabelNavadna* captions_[3];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
    controls::VoText* tip_;
    controls::VoCheckBox* kabinet_;
};

class FPredmeti : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FPredmeti(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    SubjectsTab* Subjects() const { return subjects_; }
    AssignmentTab* RequiredRooms() const { return requiredRooms_; }
    AssignmentTab* SubjectTeachers() const { return subjectTeachers_; }

  protected:
    void showPage(int pageId) override;
    // Form_QueryUnload: the wheel goes back to the window whatever closes it.
    void closeEvent(QCloseEvent* event) override;

  private:
    SubjectsTab* subjects_;
    AssignmentTab* requiredRooms_;
    AssignmentTab* subjectTeachers_;
};

}  // namespace dd::basicdata
