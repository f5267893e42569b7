#pragma once
// What the board grid shows in each of its 80 cells, computed from the timetable model and
// the pending changes without any window.
//
// RenderBoard fills one CellRecord per cell (Monday period 0 is cell 0, Friday period 15 is
// cell 79) in three steps: the lesson of the viewed teacher or unit with its caption (A),
// the tests against the carried lesson, the newest pending change (B), and the cells the
// carried lesson was taken from (C). The grid control then applies the records to its
// cells in a fixed order (ApplyOrder), so that on each colour surface of a cell the flag
// applied last wins. While a chain of moves waits for confirmation the grid draws the
// change marks of ChangeMarks instead of the records' flags.
//
// Step A of an empty cell leaves the record empty, but step B still runs for it: a free
// period where the carried lesson's teacher, unit or room is reserved or taken must show
// its markers, or the planner would drop there without a warning.

#include <QString>
#include <array>
#include <vector>

#include "timetable/TimetableModel.h"

namespace dd::board {

// The cell flags that a rendering sets, in the order in which the grid applies them.
enum class CellFlag : int {
    UciteljZaseden,
    OddelekZaseden,
    ProstorZaseden,
    UciteljPrepovedan,
    OddelekPrepovedan,
    ProstorPrepovedan,
    DvojniPredmet,
    SamoTaTurnus,
    IzbranPredmet,
    PodobenPredmet,
    BrezProstora,
    VeckratZaseden,
    NizjiNivo,
    IzpraznjenTermin,
    StalenPredmet,
};
inline constexpr int kCellFlagCount = 15;
extern const std::array<CellFlag, kCellFlagCount> ApplyOrder;

struct CellRecord {
    QString Caption;
    int Lesson = 0;  // index into ModelTermini; 0 none
    int Block = 0;   // index into ModelBlocks; 0 none
    std::array<bool, kCellFlagCount> Flags{};

    bool flag(CellFlag f) const { return Flags[static_cast<int>(f)]; }
    void set(CellFlag f, bool on = true) { Flags[static_cast<int>(f)] = on; }
};

using BoardCells = std::array<CellRecord, timetable::kWeekCells>;

// The records of the week of the viewed teacher or unit (m.Board).
BoardCells RenderBoard(const timetable::TimetableModel& m);

// The caption of block b's lesson o in a view and label mode (step A's table).
QString CellCaption(const timetable::TimetableModel& m, int o, int b);

// A mark of the pending changes, drawn while ShowPendingChanges is set.
enum class ChangeMarkKind { ZadnjiTermin, PredZadnjiTermin, NizjiNivo };
struct ChangeMark {
    int Cell = 0;
    ChangeMarkKind Kind = ChangeMarkKind::NizjiNivo;
};
// The marks in the order they are drawn (on a cell's background the later one wins).
std::vector<ChangeMark> ChangeMarks(const timetable::TimetableModel& m);

}  // namespace dd::board
