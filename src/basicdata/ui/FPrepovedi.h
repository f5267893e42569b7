#pragma once
// The reservations page: the rooms (page 24), units (25) or teachers (26) in a list with the
// marker "R" beside those that have reservations, and beside it the reservation grid of the
// current object. F5 unlocks the grid, F12 stores what differs from the stored state, F11
// takes the grid back to it, F10 removes the reservations of every object of the page's
// kind, F3 finds an object by its label.
//
// One window serves the three page ids, one editing tab each. The tab stands on the
// editing tab (list, editor frame, command-bar protocol, remembered object) with the
// reservation grid as its only field; what it reads and writes is in basicdata/Reservations.h.
// Every show requeries the list, writes the grid's headings anew and returns to the object
// last selected on this page or on the page of the objects (the shared remembered ids).
// A save finds the object again by its id, so the marker follows it.

#include "basicdata/Reservations.h"
#include "shell/EditingTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoFGPrepovedi;
}

namespace dd::basicdata {

// The remembered object of a page kind: the room, unit or teacher last selected on any page
// that lists them.
int& RememberedObjectId(const ReservationKind& kind);

class ReservationsTab : public shell::EditingTab {
    Q_OBJECT
  public:
    ReservationsTab(shell::RecordPage* page, const ReservationKind& kind);

    controls::VoFGPrepovedi* TabelaFG() const { return tabelaFG_; }
    const ReservationCells& Snapshot() const { return snapshot_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    QVariant captionName(const db::Recordset& rs) const override;
    void afterShow(int pageId) override;

  private:
    void writeHeadings();

    const ReservationKind& kind_;
    Reservations logic_;
    controls::VoFGPrepovedi* tabelaFG_;
    ReservationCells snapshot_{};
};

class FPrepovedi : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FPrepovedi(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    ReservationsTab* Tab(int pageId) const;
};

}  // namespace dd::basicdata
