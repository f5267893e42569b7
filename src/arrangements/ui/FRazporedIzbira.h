#pragma once
// The arrangement selection window: pages 27 (Arrangements, Selection) and 78 (the same list
// at the head of the arrangement reports). The planner creates, renames, copies and deletes
// arrangements here, and makes one current by moving onto its row: while the list has rows
// and none is being added, the row under the cursor is the current arrangement, and whenever
// another one becomes current the current timetable and turn become none.
//
// The tab is an editing tab with one field, the name, and no remembered id of its own: it
// opens on the current arrangement (the first row when that is gone). Its own requeries
// (showing, saving, the copy) hold the selection back, because the grid passes other rows on
// the way (a save holds it through the base's Storing()), and make the row it ends on
// current afterwards. The tab strip is enabled only
// while the list has rows, so no page of the group is reached without an arrangement.

#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

// The selection tab (input frame RazporediFrame).
class ArrangementsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit ArrangementsTab(shell::RecordPage* page);

    // The arrangements by name: the copy dialog sizes its name field from it.
    db::Recordset& RazporediR() { return Records(); }
    controls::VoText* RazporediImeE() const { return ime_; }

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

    void beforeShow(int pageId) override;
    void afterShow(int pageId) override;
    void refreshRecords() override;
    void rowChanged() override;
    void afterSave(bool adding, const core::Outcome& saved) override;

  private:
    void copy(bool& cancel);
    void selectCurrentRow();
    void enableTabStrip();

    controls::VoLabelNavadna* imeL_;
    controls::VoText* ime_;
    bool holdSelection_ = false;
    int newId_ = -1;
};

class FRazporedIzbira : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FRazporedIzbira(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    ArrangementsTab* Arrangements() const { return tab_; }

  protected:
    // Both page ids show the one list and share the loaded flag of page 27.
    void showPage(int pageId) override;

  private:
    ArrangementsTab* tab_;
};

}  // namespace dd::arrangements
