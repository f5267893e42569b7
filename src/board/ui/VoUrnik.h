#pragma once
// The timetable board: 5 weekdays by 16 periods of VoTermin cells, with the day heads, the
// period numbers and the corner "Period", and a gap between periods 7 and 8 so that the
// week reads as two halves.
//
// Prikazi draws the week of the viewed teacher or unit: it takes the 80 cell records of
// RenderBoard (board/BoardRendering.h) from the model and applies them to the cells in the
// order ApplyOrder, or, while a chain of moves waits for confirmation, draws the change
// marks instead. The grid holds no state between renderings but the marked drop target
// (IzbranDan, IzbranaUra, IzbranTermin, IzbranRazpored) and the cells' own properties.
//
// Positions exchanged with the board page are in twips relative to the grid; the grid lays
// itself out in pixels from its design layout in twips. The cells' events come back as
// Termin* events with the day, period, lesson and block of the cell. The model is the
// program's shared one unless the page (or a test) gives another.

#include <QWidget>
#include <array>

#include "timetable/TimetableModel.h"

namespace dd::board {

class VoTermin;
class VoUrnikLabel;

class VoUrnik : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDays = 5;
    static constexpr int kPeriods = 16;
    static constexpr int kCells = kDays * kPeriods;

    explicit VoUrnik(QWidget* parent = nullptr);

    void setModel(timetable::TimetableModel* model) { model_ = model; }
    timetable::TimetableModel& model() const { return *model_; }

    // Height of one cell in twips.
    int VisinaTermina = 0;
    // The marked drop target or the cell last clicked (IzbranDan 0: none), and the lesson
    // and block shown there.
    int IzbranDan = 0;
    int IzbranaUra = 0;
    int IzbranTermin = 0;
    int IzbranRazpored = 0;

    // Whether a prohibition marker shows in that cell.
    bool Prepoved(int day, int period) const;
    // The cell area in twips relative to the grid.
    int TerminiTop() const;
    int TerminiBottom() const;
    int TerminiLeft() const;
    int TerminiRight() const;

    // Blanks every cell (their lesson and block stay).
    void ResetAll();
    // Marks the CarriedPeriods cells of the drop target under (x, y) twips; true when the
    // target moved to another cell.
    bool OznaciTermin(int x, int y);
    void BrisiOznacboTermina();
    // Draws the week from the model and the pending changes.
    void Prikazi();

    VoTermin* cell(int k) const { return cells_[k]; }
    VoTermin* cell(int day, int period) const;
    VoUrnikLabel* cornerLabel() const { return corner_; }
    VoUrnikLabel* dayLabel(int i) const { return dayHeads_[i]; }
    VoUrnikLabel* periodLabel(int p) const { return periodLabels_[p]; }

  Q_SIGNALS:
    void TerminClick(int day, int period, int lesson, int block, int x, int y);
    void TerminMouseMove(int day, int period, int lesson, int block, int x, int y);
    void MouseOut();
    void TerminMouseDown(int day, int period, int lesson, int block, int button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createCells();
    void createLabels();
    void computeGeometry();
    void placeLines();
    void markTarget(int day, int period, bool on);
    void onCellClick(int k);

    timetable::TimetableModel* model_;
    std::array<VoTermin*, kCells> cells_{};
    VoUrnikLabel* corner_ = nullptr;
    std::array<VoUrnikLabel*, kDays> dayHeads_{};
    std::array<VoUrnikLabel*, kPeriods> periodLabels_{};
    int labelOffsetX_ = 0, labelOffsetY_ = 0;
    int cellWidth_ = 0;                      // twips
    std::array<int, kPeriods> periodTop_{};  // twips, hit areas of OznaciTermin
    std::array<int, kDays + 1> dayLeft_{};   // twips, days 1..5
    // Border lines, pixels: left, top, right, bottom, separator, period-column rule.
    int topLineY_ = 0, rightLineX_ = 0, bottomLineY_ = 0, separatorX_ = 0;
};

}  // namespace dd::board
