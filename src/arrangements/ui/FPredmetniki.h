#pragma once
// The programs window: page 21 (Programs), on which the planner lists, adds, renames, copies
// and deletes the ordinary programs of the current arrangement, and page 22 (Subjects in
// programs) with the lines of the selected program. Both pages start on the program last
// selected on any page that lists programs (RememberedProgramId).
//
// Page 21 is an editing tab whose list depends on the current arrangement, so it is read
// anew on every show. A label is tested with a query before the save (another ordinary
// program of the arrangement, listed or not, must not have it); a failure of the update
// itself is reported and leaves the row in its editing state. Copy (F7) opens the dialog
// FKopirajPredmetnik for the selected program (TrenutniIDPredmetnika) and finds the row
// position again afterwards.

#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

class SubjectsInProgramsTab;

// The programs tab (input frame VnosPredmetnikiFrame).
class ProgramsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit ProgramsTab(shell::RecordPage* page);

    // The programs: the copy dialog sizes its fields from its columns.
    db::Recordset& PredmetnikiR() { return Records(); }
    controls::VoText* PredmetnikiOznakaE() const { return oznaka_; }
    controls::VoText* PredmetnikiImeE() const { return ime_; }
    // The program to copy, set by Copy before the dialog opens (the copy's id afterwards).
    int TrenutniIDPredmetnika = -1;

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    bool checkFields() override;
    int scheduledUses(const db::Recordset& rs) override;
    bool hasDependants(const db::Recordset& rs) override;
    QVariant displayText(const db::Recordset& rs) const override;
    void refreshRecords() override;

  private:
    void copy(bool& cancel);

    controls::VoLabelNavadna* captions_[2];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
};

class FPredmetniki : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FPredmetniki(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    ProgramsTab* Programs() const { return programs_; }
    SubjectsInProgramsTab* SubjectsInPrograms() const { return subjects_; }

  protected:
    // Page 22 is a tab of its own kind.
    void showPage(int pageId) override;

  private:
    ProgramsTab* programs_;
    SubjectsInProgramsTab* subjects_;
};

}  // namespace dd::arrangements
