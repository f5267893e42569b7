#pragma once
// The page "Selection": the planner chooses the current arrangement, the current timetable
// of that arrangement and the current turn, the three ids every other timetable page works
// on. Page 44 (timetables) also keeps the timetables: Edit (F5) renames, Add new (F6) creates
// one with its units' first periods, Copy (F7) and Copy turn (F8) open the copy dialogs,
// Delete (F9) deletes an unscheduled timetable, Delete turn (F10) unschedules the lessons of
// the current turn, Undo (F11) and Save (F12). Page 94 (printouts) only chooses, and also
// offers the turn "all turns" (0).
//
// A record page (shell/RecordPage.h) with one editing tab, TimetablesTab: its grid is the
// timetables list and its editor the name; the arrangements grid is the bar's first grid
// (PgUp/PgDn), the timetables grid its second (Shift+PgUp/PgDn). In browse the turn list is
// the working field and the name is locked; while editing the name is, and the turn list is
// locked. Statements are in timetable/TimetableSelection.h.
//
// Each showing first warns of subjects without a teacher when the option is on
// (FOpozoriloNerazporejenih); the first showing of a visit also removes lessons without a
// day. The tab strip is enabled only while the chosen arrangement has timetables, so no
// other timetable page can be reached without a current timetable.

#include "platform/db/Recordset.h"
#include "shell/RecordPage.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoCheckBox;
class VoComboBox;
class VoDataGrid;
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::timetable {
enum class ScheduledRefusal;
}

namespace dd::timetable::ui {

// The frame "UrnikiFrame": both grids, the turn, the name and the warning option.
class TimetablesTab : public shell::RecordTab {
    Q_OBJECT
  public:
    explicit TimetablesTab(shell::RecordPage* page);

    // The arrangement row became current: the selection with reloading.
    void SelectArrangementRow();
    // The first selection after the page was shown.
    void SelectFirst();

    db::Recordset& Arrangements() { return arrangements_; }
    db::Recordset& Turns() { return turns_; }
    controls::VoDataGrid* ArrangementsGrid() const { return arrangementsGrid_; }
    controls::VoFrame* TurnusCon() const { return turnusCon_; }
    controls::VoComboBox* TurnusDC() const { return turnusDC_; }
    controls::VoText* UrnikiImeE() const { return urnikiImeE_; }
    controls::VoFrame* OpozoriloCon() const { return opozoriloCon_; }
    controls::VoCheckBox* OpzoriloNerazporejeniiCB() const { return opozorilo_; }
    bool Editing() const { return editing_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOut(shell::ui::PageLayout& layout) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    std::optional<QString> deleteRefusal(const db::Recordset& rs) override;
    QWidget* labelField() const override;
    void afterShow(int pageId) override;
    void refreshRecords() override;
    void rowChanged() override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    void AttachBar() override;

  private:
    bool managing() const;
    bool browsing() const;
    int arrangementId() const;
    void reload();
    void refreshTurn();
    void applyTurnFrameRule();
    void showCurrent();
    void focusWorkingField();
    void validateName(bool& cancel);
    void onButtonClick(int type, bool& cancel);
    void copyTimetable();
    void copyTurn(bool& cancel);
    void unscheduleTurn(bool& cancel);
    // The current timetable refuses the action while it is scheduled (the warning shown).
    bool refusedScheduled(ScheduledRefusal action);
    void onEditBegin();
    void onEditEnd();
    void onCancelAddNew();
    void onTurnChange();

    db::Recordset arrangements_;
    db::Recordset turns_;
    controls::VoDataGrid* arrangementsGrid_;
    controls::VoFrame* turnusCon_;
    controls::VoLabelNavadna* turnusL_;
    controls::VoComboBox* turnusDC_;
    controls::VoLabelNavadna* urnikiImeL_;
    controls::VoText* urnikiImeE_;
    controls::VoFrame* opozoriloCon_;
    controls::VoCheckBox* opozorilo_;
    bool ready_ = false;
    bool editing_ = false;
    // The timetable that is current again when a new one is dropped: the one current before
    // the add began, or the one just stored.
    int resumeTimetableId_ = -1;
};

class FUrnikIzbira : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FUrnikIzbira(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    void PrikaziForm(int pageId) override;

    TimetablesTab* Tab() const { return tab_; }
    // What the copy dialogs and the tests read.
    db::Recordset& UrnikiR() { return tab_->Records(); }
    controls::VoDataGrid* UrnikiDG() const { return tab_->Grid(); }
    controls::VoDataGrid* UrnikiRazporediDG() const { return tab_->ArrangementsGrid(); }
    controls::VoFrame* UrnikiCon() const { return tab_->Editor(); }
    controls::VoFrame* TurnusCon() const { return tab_->TurnusCon(); }
    controls::VoComboBox* TurnusDC() const { return tab_->TurnusDC(); }
    controls::VoText* UrnikiImeE() const { return tab_->UrnikiImeE(); }
    controls::VoCheckBox* OpzoriloNerazporejeniiCB() const {
        return tab_->OpzoriloNerazporejeniiCB();
    }

  protected:
    void showPage(int pageId) override;

  private:
    void warnOfUnassignedSubjects();

    TimetablesTab* tab_;
};

void RegisterTimetableSelectionPage();

}  // namespace dd::timetable::ui
