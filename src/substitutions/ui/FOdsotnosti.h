#pragma once
// The absence register: pages 54 (teachers), 55 (rooms) and 56 (units) of the management
// group. The month picker Kol chooses the working date (CurrentDate, shared with the planner
// and the reports); the label under it says what the date is in the calendar; the grid UreFG
// in the frame captioned with the long date shows one row per object (ObjectRowIds) and its
// periods 0 to 15: absent, a lesson, or a lesson in an absent period.
//
// Ins "Add new" and F9 "Delete" of the shared command bar record or remove absences over the
// selected rows and periods, only while a timetable is in force on the date. A change that
// voids stored substitutions asks first (FPotrdiOdsotnosti). The change itself and every
// query are AbsenceRegister's; a failure is reported in mode 5 and the grid shows what is
// stored. Column 0 current alone (as after a new date) means no period is selected: the keys
// then change nothing; a choice that takes in names and periods (Shift+Home from a period)
// acts on its periods, and a teacher's name shared with another shows the label. After a change, asked or not, the selection shrinks to its current
// cell, which keeps its object and period, and the focus stays where it was, so Down and
// Ins record the next object's absence on the same date. A chosen period keeps the colour of
// its state inside the frame of the choice, so the planner sees what the key left stored, and
// the status line says it in words (or that a declined change changed nothing, or, with names
// alone chosen, that no period is chosen) until the choice moves on.
//
// The model of a tool page (shell/ToolPage.h): showPage lays the page out and attaches the
// bar's two keys, barKey runs them, and the day is resolved in a guarded step.

#include <QVector>

#include "shell/ToolPage.h"
#include "substitutions/AbsenceRegister.h"
#include "substitutions/DayContext.h"

class QLabel;
class QTableWidget;

namespace dd::controls {
class VoFrame;
class VoKoledar;
}  // namespace dd::controls

namespace dd::substitutions::ui {

class FOdsotnosti : public shell::ToolPage {
    Q_OBJECT
  public:
    explicit FOdsotnosti(QWidget* parent = nullptr);
    ~FOdsotnosti() override;

    void ResolveDay();
    void ShowDayCaptions();
    void RefreshAbsenceGrid();
    void AddAbsences();
    void RemoveAbsences();

    const DayContext& Day() const { return day_; }
    AbsenceKind Kind() const { return kind_; }
    // Entry r: the object of grid row r (row 0, the header, holds -1).
    const QVector<int>& ObjectRowIds() const { return objectRowIds_; }

    controls::VoKoledar* Kol() const { return kol_; }
    controls::VoFrame* Frame() const { return frame_; }
    QTableWidget* UreFG() const { return ureFG_; }
    QLabel* InformacijaL() const { return informacijaL_; }

  protected:
    void showPage(int pageId) override;
    void barKey(int type, bool& cancel) override;
    bool RefuseUnload() override { return false; }
    void resizeEvent(QResizeEvent* event) override;

  private:
    void dateChanged();
    void layOut();
    // The selected objects and range, or nothing while column 0 is current.
    bool selection(AbsenceChange& change) const;
    void change(bool adding);
    void shrinkSelection();

    AbsenceKind kind_ = AbsenceKind::Teachers;
    DayContext day_;
    QVector<int> objectRowIds_{-1};
    controls::VoKoledar* kol_;
    controls::VoFrame* frame_;
    QTableWidget* ureFG_;
    QLabel* informacijaL_;
};

void RegisterAbsencesPage();

}  // namespace dd::substitutions::ui
