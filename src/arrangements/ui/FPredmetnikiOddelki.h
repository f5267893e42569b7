#pragma once
// The window of the units in the programs: page 29 "Units in programs" lists the programs of
// the current arrangement, and its only editor, a mover box, holds the general unit groups
// that follow the selected program ("In program") and those that may still join it
// ("Available"). Page 30 "Programs in units", which no tab leads to, turns it round: it lists
// every unit, and its mover holds the programs the unit's own group follows ("In unit") and
// those it may join. Edit, Undo and Save only: programs and units are neither added nor
// deleted here, and a save writes and deletes pairings (PROGRAM_SKUPINE), never a grid row.
//
// A group offered must share no unit with a group already in the program; the offer is
// computed again after every move, unsaved moves included. Taking a saved group out of the
// program is refused when its arrangement rows have scheduled lessons, and asked when it has
// arrangement rows at all (they and their lessons go with the pairing at Save). Page 30 tests
// a program moved out the same way, and all of them at once when the whole list leaves.

#include "shell/EditingTab.h"
#include "platform/db/Recordset.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoMoverBox;
}  // namespace dd::controls

namespace dd::arrangements {

// The tab of page 29 (input frame OddVPredmFrame).
class UnitsInProgramsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit UnitsInProgramsTab(shell::RecordPage* page);

    controls::VoMoverBox* OddVPredmMov() const { return mover_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;

  private:
    void fillLists(const QVariant& programId, const QVariant& label);
    void fillAvailable();
    void onListChanged();
    void testRemoval(int index, bool& cancel);

    controls::VoMoverBox* mover_;
    db::Recordset inProgram_;
    db::Recordset available_;
};

// The tab of page 30 (input frame PredmVOddFrame).
class ProgramsInUnitsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    explicit ProgramsInUnitsTab(shell::RecordPage* page);

    controls::VoMoverBox* PredmVOddMov() const { return mover_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;

  private:
    void testRemoval(int index, bool& cancel);

    controls::VoMoverBox* mover_;
    db::Recordset inUnit_;
    db::Recordset available_;
};

class FPredmetnikiOddelki : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FPredmetnikiOddelki(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    UnitsInProgramsTab* UnitsInPrograms() const { return unitsInPrograms_; }
    ProgramsInUnitsTab* ProgramsInUnits() const { return programsInUnits_; }

  private:
    UnitsInProgramsTab* unitsInPrograms_;
    ProgramsInUnitsTab* programsInUnits_;
};

}  // namespace dd::arrangements
