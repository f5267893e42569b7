#pragma once
// The substitution planner: page 63 of the management group. For the working date chosen in
// the month picker Kol (CurrentDate, shared with the absence register and the reports) it
// lists in the frame "Unit" the units that lose a lesson to an absent teacher or room
// (OddelkiFG), the chosen unit's periods (OddUreFg) and the parallel lessons of the chosen
// period (PreSkuFG); in "Teacher" the ranked candidates (UciteljiFG) with the chosen one's
// day (UciteljUreFG), subjects (PredmetiUciteljaFG) and legend (TockeFG); in "Room" the free
// rooms (ProstoriFG). Ins "Add new" stores the choice (candidate, subject, room) as the
// lesson's substitution and shows the page again with the same unit, period and lesson, the
// focus on the list that had it (also after a warning), so Down and Ins store the next period;
// the status line says what it stored (the unit and period, the teacher, subject and room by
// the labels of the lists) or deleted.
//
// The page state and every query are SubstitutionPlanner's; this window paints its grids and
// passes the planner's moves on. Marker colours stand in column 0 of every two-column grid
// (red: lost its teacher or room without a stored substitution, green: with one, yellow: the
// stored choice); the grid with the focus shows its header in blue. Only lost periods and
// lessons can be chosen: a key or click onto another one goes on to the next lost one in its
// direction, else stays, and the highlight shows the row chosen. Enter moves to the next
// control. A failing query is reported in mode 5 and ends the busy state; the page then shows
// what is stored.

#include <memory>

#include "shell/ToolPage.h"

class QLabel;
class QTableWidget;

namespace dd::controls {
class VoFrame;
class VoKoledar;
}  // namespace dd::controls

namespace dd::substitutions {
class SubstitutionPlanner;
}

namespace dd::substitutions::ui {

class FSestavljanjeSuplenc : public shell::ToolPage {
    Q_OBJECT
  public:
    explicit FSestavljanjeSuplenc(QWidget* parent = nullptr);
    ~FSestavljanjeSuplenc() override;

    void RefreshAffectedUnits(int unitRow, int period, int lesson);
    void StoreSubstitution();

    // The page state (null before the first showing).
    SubstitutionPlanner* Planner() const { return planner_.get(); }

    controls::VoKoledar* Kol() const { return kol_; }
    QLabel* InformacijaL() const { return informacijaL_; }
    controls::VoFrame* Frame() const { return frame_; }
    QTableWidget* OddelkiFG() const { return oddelkiFG_; }
    QTableWidget* OddUreFg() const { return oddUreFg_; }
    QTableWidget* PreSkuFG() const { return preSkuFG_; }
    QTableWidget* UciteljiFG() const { return uciteljiFG_; }
    QTableWidget* UciteljUreFG() const { return uciteljUreFG_; }
    QTableWidget* PredmetiUciteljaFG() const { return predmetiUciteljaFG_; }
    QTableWidget* TockeFG() const { return tockeFG_; }
    QTableWidget* ProstoriFG() const { return prostoriFG_; }

  protected:
    void showPage(int pageId) override;
    void barKey(int type, bool& cancel) override;
    bool RefuseUnload() override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void layOut();
    void fitColumns();
    void fitLegend();
    void dateChanged();
    void ShowDayCaptions();
    void showAll();
    void showUnits();
    void showPeriods();
    void showLessons();
    void showCandidates();
    void ShowCandidateDetails();
    void showRooms();
    void hideAll();
    void setRow(QTableWidget* grid, int row);
    void keepHighlightOnCurrentRow(QTableWidget* grid);

    std::unique_ptr<SubstitutionPlanner> planner_;
    bool painting_ = false;
    controls::VoKoledar* kol_;
    QLabel* informacijaL_;
    controls::VoFrame* frame_;
    controls::VoFrame* oddelekFrame_;
    controls::VoFrame* uciteljFrame_;
    controls::VoFrame* prostorFrame_;
    QTableWidget* oddelkiFG_;
    QTableWidget* oddUreFg_;
    QTableWidget* preSkuFG_;
    QTableWidget* uciteljiFG_;
    QTableWidget* uciteljUreFG_;
    QTableWidget* predmetiUciteljaFG_;
    QTableWidget* tockeFG_;
    QTableWidget* prostoriFG_;
};

void RegisterSubstitutionPlannerPage();

}  // namespace dd::substitutions::ui
