/*
 * Turns the timetable model into what the week grid shows, without changing the model. RenderBoard
 * fills each cell in two steps, first the viewed teacher's or unit's own lesson, then, while a
 * change is pending, whatever blocks the carried lesson there; a last pass over the finished cells
 * marks where that lesson came from. ChangeMarks separately lists the cells touched by the pending
 * changes that concern the viewed teacher or unit. The newest entry of PendingChanges is the
 * carried lesson throughout, and model lists are read from position 1.
 */
#include "board/BoardRendering.h"

#include "timetable/Occupancy.h"

namespace dd::board {

using namespace dd::timetable;

// A list shorter than kCellFlagCount would still compile, with the missing places holding the flag
// of value zero, so a new flag needs its own entry here.
const std::array<CellFlag, kCellFlagCount> ApplyOrder = {
    CellFlag::UciteljZaseden,    CellFlag::OddelekZaseden,    CellFlag::ProstorZaseden,
    CellFlag::UciteljPrepovedan, CellFlag::OddelekPrepovedan, CellFlag::ProstorPrepovedan,
    CellFlag::DvojniPredmet,     CellFlag::SamoTaTurnus,      CellFlag::IzbranPredmet,
    CellFlag::PodobenPredmet,    CellFlag::BrezProstora,      CellFlag::VeckratZaseden,
    CellFlag::NizjiNivo,         CellFlag::IzpraznjenTermin,  CellFlag::StalenPredmet,
};

namespace {

const QString kNoRoomText = QStringLiteral("---");

// The range test comes before the lookup, so room 0, a negative number or one past the last room
// gives dashes, as does a room with an empty label.
QString RoomLabelOrDashes(const TimetableModel& m, int room) {
    if (room <= 0 || room > LastPosition(m.ModelRooms)) return kNoRoomText;
    const QString& label = m.ModelRooms[room].Label;
    return label.isEmpty() ? kNoRoomText : label;
}

int FirstRowRoom(const ModelTermin& t) {
    return LastPosition(t.Rows) >= 1 ? t.Rows[1].Room : 0;
}

QString UnitViewRoomText(const TimetableModel& m, int o) {
    return RoomLabelOrDashes(m, FirstRowRoom(m.ModelTermini[o]));
}

// The room of the last row that names the viewed teacher; "---" when no row does.
QString TeacherViewRoomText(const TimetableModel& m, int o) {
    const ModelTermin& t = m.ModelTermini[o];
    if (RoomLabelOrDashes(m, FirstRowRoom(t)) == kNoRoomText) return kNoRoomText;
    const auto& blockRows = m.ModelBlocks[t.Block].Rows;
    QString text = kNoRoomText;
    for (int r = 1; r <= LastPosition(t.Rows); ++r) {
        const int br = t.Rows[r].BlockRow;
        // Each row of a lesson points to a row of its block, where the teacher is found; a pointer
        // outside the block's rows is passed over before it is used as an index.
        if (br < 1 || br > LastPosition(blockRows)) continue;
        if (blockRows[br].Teacher != m.Board.ViewedIndex) continue;
        text = t.Rows[r].Room == 0 ? kNoRoomText : m.ModelRooms[t.Rows[r].Room].Label;
    }
    return text;
}

// Compares every row of one block with every row of the other, so a single common subject is
// enough, at whatever position it stands.
bool RowsShareSubject(const ModelBlock& a, const ModelBlock& b) {
    for (int i = 1; i <= LastPosition(a.Rows); ++i) {
        for (int j = 1; j <= LastPosition(b.Rows); ++j) {
            if (a.Rows[i].Subject == b.Rows[j].Subject) return true;
        }
    }
    return false;
}

// Step A: the lesson of the viewed teacher or unit at the cell.
void FillRecord(const TimetableModel& m, int d, int p, CellRecord& rec, bool& fromPending) {
    const BoardState& s = m.Board;
    int o = 0;
    int b = 0;
    // With changes pending the lesson comes from TeacherBusy or UnitBusy, which also report
    // through fromPending; otherwise the occupancy is read directly. The missing room and single
    // turn flags are set only in the second case, the carried and similar lesson flags only in the
    // first.
    if (m.ChangeCount > 0) {
        const bool busy = s.TeacherView ? TeacherBusy(m, d, p, s.ViewedIndex, o, fromPending)
                                        : UnitBusy(m, d, p, s.ViewedIndex, o, fromPending);
        b = busy ? m.ModelTermini[o].Block : 0;
        if (b > 0) {
            const int carried = m.PendingChanges[m.ChangeCount].Block;
            if (b == carried) {
                rec.set(CellFlag::IzbranPredmet);
            } else if (m.ModelBlocks[b].SubjectGroup == m.ModelBlocks[carried].SubjectGroup ||
                       RowsShareSubject(m.ModelBlocks[b], m.ModelBlocks[carried])) {
                rec.set(CellFlag::PodobenPredmet);
            }
        }
    } else {
        // With nobody viewed, o stays 0 and the cell is left empty.
        if (s.ViewedIndex > 0) {
            o = s.TeacherView ? m.ModelTeachers[s.ViewedIndex].Occupancy(d, p).Termin
                              : m.ModelUnits[s.ViewedIndex].Occupancy(d, p);
        }
        if (o != 0) {
            const ModelTermin& t = m.ModelTermini[o];
            b = t.Block;
            // One row without a room is enough to flag the whole lesson.
            for (int r = 1; r <= LastPosition(t.Rows); ++r) {
                if (t.Rows[r].Room == 0) rec.set(CellFlag::BrezProstora);
            }
            if (b > 0 && !m.ModelBlocks[b].AllTurns) rec.set(CellFlag::SamoTaTurnus);
        }
    }
    if (b < 1) return;
    rec.Caption = CellCaption(m, o, b);
    rec.Lesson = o;
    rec.Block = b;
    const ModelBlock& block = m.ModelBlocks[b];
    // More than one unit in the group or more than one row in the block counts as double.
    if (LastPosition(m.ModelUnitGroups[block.UnitGroup].Members) > 1 ||
        LastPosition(block.Rows) > 1) {
        rec.set(CellFlag::DvojniPredmet);
    }
    if (m.ModelTermini[o].Type == kTypePermanent) rec.set(CellFlag::StalenPredmet);
}

// Remembers the lesson last found in the way; a second, different one or a permanent one
// blocks the cell several times over.
class OccupantCheck {
  public:
    OccupantCheck(const TimetableModel& m, CellRecord& rec) : m_(m), rec_(rec) {}
    void operator()(int termin) {
        if (termin == 0) return;
        // Compares with the previous find only, yet that suffices: finds 5, 5 leave the flag
        // alone, while 5, 5, 8 set it at the 8.
        if (last_ != 0 && termin != last_) rec_.set(CellFlag::VeckratZaseden);
        if (m_.ModelTermini[termin].Type == kTypePermanent) rec_.set(CellFlag::VeckratZaseden);
        last_ = termin;
    }

  private:
    const TimetableModel& m_;
    CellRecord& rec_;
    int last_ = 0;
};

// Step B: what stands in the way of the carried lesson at the cell.
void TestCarried(const TimetableModel& m, int d, int p, CellRecord& rec, bool& fromPending) {
    const BoardState& s = m.Board;
    const PendingChange& c = m.PendingChanges[m.ChangeCount];
    const ModelBlock& block = m.ModelBlocks[c.Block];
    // One checker serves the rooms, units and teachers together. Lesson 12 holding both the room
    // and the teacher is thus a single obstacle, while 12 in the room and 15 with the teacher set
    // VeckratZaseden.
    OccupantCheck check(m, rec);
    for (int k = 1; k <= LastPosition(c.Rooms); ++k) {
        const int r = c.Rooms[k];
        if (r < 1) continue;
        int termin = 0;
        if (RoomGroupBusy(m, d, p, r, termin, fromPending)) {
            check(termin);
            rec.set(CellFlag::ProstorZaseden);
        }
        if (RoomGroupProhibited(m, d, p, r)) rec.set(CellFlag::ProstorPrepovedan);
    }
    const IndexList& units = m.ModelUnitGroups[block.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(units); ++k) {
        const int u = units[k];
        if (m.ModelUnits[u].Prohibited(d, p)) rec.set(CellFlag::OddelekPrepovedan);
        int termin = 0;
        if (UnitBusy(m, d, p, u, termin, fromPending)) {
            check(termin);
            // The viewed unit's own lesson already appears in the cell, so it raises no occupied
            // flag, but it has gone through the check above and still counts as an obstacle. The
            // teacher loop does the same for the viewed teacher.
            if (s.TeacherView || u != s.ViewedIndex) rec.set(CellFlag::OddelekZaseden);
        }
    }
    for (int k = 1; k <= LastPosition(block.Rows); ++k) {
        const int t = block.Rows[k].Teacher;
        if (m.ModelTeachers[t].Prohibited(d, p)) rec.set(CellFlag::UciteljPrepovedan);
        int termin = 0;
        if (TeacherBusy(m, d, p, t, termin, fromPending)) {
            check(termin);
            if (!s.TeacherView || t != s.ViewedIndex) rec.set(CellFlag::UciteljZaseden);
        }
    }
}

// For a block the cell is shown as free, without caption or occupied flags, since the lesson there
// is the one being carried. For a single period only the emptied flag is added and the rest stays.
// Prohibitions remain in both cases.
void MarkEmptied(CellRecord& rec, bool wholeBlock) {
    rec.set(CellFlag::IzpraznjenTermin);
    if (!wholeBlock) return;
    rec.Caption.clear();
    rec.set(CellFlag::UciteljZaseden, false);
    rec.set(CellFlag::OddelekZaseden, false);
    rec.set(CellFlag::ProstorZaseden, false);
}

// Step C: the cells the carried lesson was taken from.
void MarkTakenFrom(const TimetableModel& m, BoardCells& cells) {
    if (m.ChangeCount < 1) return;
    const int o = m.PendingChanges[m.ChangeCount].Termin;
    const int carried = m.Board.CarriedPeriods;
    // A carried block empties consecutive cells from the lesson's own period: period 3 with 2
    // carried periods marks 3 and 4. InWeek drops those that would run past the day.
    if (carried != 1) {
        const ModelTermin& t = m.ModelTermini[o];
        for (int p = t.Period; p <= t.Period + carried - 1; ++p) {
            if (InWeek(t.Day, p)) MarkEmptied(cells[CellIndex(t.Day, p)], true);
        }
        return;
    }
    if (o == 0) return;
    int day = m.ModelTermini[o].Day;
    int period = m.ModelTermini[o].Period;
    // An earlier pending change may already have moved this lesson, and the latest such move wins
    // over the place in the model. If the model has it on day 1, period 2, and change 1 put it on
    // day 3, period 4, then picking it up again as change 2 marks day 3, period 4.
    for (int j = m.ChangeCount - 1; j >= 1; --j) {
        if (m.PendingChanges[j].Termin != o) continue;
        day = m.PendingChanges[j].Day;
        period = m.PendingChanges[j].Period;
        break;
    }
    if (InWeek(day, period)) MarkEmptied(cells[CellIndex(day, period)], false);
}

// Decides by the block's teachers in teacher view and by the members of its unit group in unit
// view, so the same change can concern one view and not the other.
bool ConcernsViewed(const TimetableModel& m, const PendingChange& c) {
    const ModelBlock& block = m.ModelBlocks[c.Block];
    if (m.Board.TeacherView) {
        for (int k = 1; k <= LastPosition(block.Rows); ++k) {
            if (block.Rows[k].Teacher == m.Board.ViewedIndex) return true;
        }
        return false;
    }
    const IndexList& units = m.ModelUnitGroups[block.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(units); ++k) {
        if (units[k] == m.Board.ViewedIndex) return true;
    }
    return false;
}

}  // namespace

// Mode 1 names the other side: the unit group for a viewed teacher, the first row's teacher for a
// viewed unit. The lesson o matters only in mode 2, where the rooms are read; an unknown mode
// gives an empty caption.
QString CellCaption(const TimetableModel& m, int o, int b) {
    const BoardState& s = m.Board;
    const ModelBlock& block = m.ModelBlocks[b];
    const int mode = s.TeacherView ? s.TeacherLabelMode : s.UnitLabelMode;
    switch (mode) {
        case 0:
            return m.ModelSubjectGroups[block.SubjectGroup];
        case 1:
            if (s.TeacherView) return m.ModelUnitGroups[block.UnitGroup].Label;
            return LastPosition(block.Rows) >= 1 ? m.ModelTeachers[block.Rows[1].Teacher].Label
                                                 : QString();
        case 2:
            return s.TeacherView ? TeacherViewRoomText(m, o) : UnitViewRoomText(m, o);
        default:
            return {};
    }
}

BoardCells RenderBoard(const TimetableModel& m) {
    BoardCells cells;
    for (int d = 1; d <= 5; ++d) {
        for (int p = 0; p < kPeriods; ++p) {
            CellRecord& rec = cells[CellIndex(d, p)];
            // Both steps receive the same variable, and its value after them decides NizjiNivo for
            // this cell.
            bool fromPending = false;
            FillRecord(m, d, p, rec, fromPending);
            if (m.ChangeCount > 0) TestCarried(m, d, p, rec, fromPending);
            if (fromPending) rec.set(CellFlag::NizjiNivo);
        }
    }
    // Has to follow the loop, because it removes captions and occupied flags that the loop has
    // just set.
    MarkTakenFrom(m, cells);
    return cells;
}

// Each change marks its own cell and the cell of the change before it. With change 1 on day 2,
// period 3, and change 2 on day 4, period 1, the second adds day 4, period 1 as ZadnjiTermin and
// day 2, period 3 as PredZadnjiTermin, although the first has already listed that cell as
// NizjiNivo. A cell can therefore occur twice, the newer mark later in the list.
std::vector<ChangeMark> ChangeMarks(const TimetableModel& m) {
    std::vector<ChangeMark> marks;
    for (int i = 1; i <= m.ChangeCount; ++i) {
        const PendingChange& c = m.PendingChanges[i];
        if (!ConcernsViewed(m, c)) continue;
        const bool last = i == m.ChangeCount;
        // A change with day 0 has no cell in the grid and gets no mark of its own, but the cell
        // before it is still considered.
        if (c.Day > 0 && InWeek(c.Day, c.Period)) {
            marks.push_back({CellIndex(c.Day, c.Period),
                             last ? ChangeMarkKind::ZadnjiTermin : ChangeMarkKind::NizjiNivo});
        }
        // For the first change this reads entry 0, so PendingChanges must hold that entry even
        // though changes count from 1.
        const PendingChange& before = m.PendingChanges[i - 1];
        if (before.Day >= 1 && InWeek(before.Day, before.Period)) {
            marks.push_back({CellIndex(before.Day, before.Period),
                             last ? ChangeMarkKind::PredZadnjiTermin : ChangeMarkKind::NizjiNivo});
        }
    }
    return marks;
}

}  // namespace dd::board
