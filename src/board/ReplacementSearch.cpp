/*
 * Looks for a two-lesson swap by walking the week from LastTriedCell and testing each cell with
 * real pick-ups on the history. NajdiMenjavo finds the origin of entry ReplacementBase and skips
 * the days that are ruled out; PreizkusiTerminZaMenjavo tries one cell, rolls the trial back and
 * repeats the pick-up if it worked. The carried lesson is then dropped at the origin, which
 * completes the swap. LastTriedCell carries over between calls, so a repeated search goes on to
 * the next solution.
 */
#include "board/ReplacementSearch.h"

#include "board/BoardMoves.h"
#include "board/BoardPage.h"
#include "board/BoardView.h"
#include "board/ChangeHistory.h"
#include "timetable/Occupancy.h"

namespace dd::board {

using timetable::IndexList;
using timetable::LastPosition;
using timetable::PendingChange;

ReplacementSearch::ReplacementSearch(BoardPage& page, ChangeHistory& history, BoardMoves& moves)
    : history_(history), moves_(moves), m_(page.model()), view_(page.view()), s_(page.state()) {}

bool ReplacementSearch::IstiPredmetTaDan(int day, int originDay, int block) const {
    // The origin's day is exempt, because the lesson leaves it in the swap.
    if (day == originDay) return false;
    const auto& group = m_.ModelUnitGroups[m_.ModelBlocks[block].UnitGroup];
    for (int p = 0; p <= kLastPeriod; ++p) {
        const int t = group.Occupancy(day, p);
        if (t > 0 && m_.ModelTermini[t].Block == block) return true;
    }
    return false;
}

bool ReplacementSearch::PreizkusiTerminZaMenjavo(int day, int period, int originDay,
                                                 int originPeriod) {
    m_.ObstructionInRoomGroup = false;
    IndexList list = timetable::EmptyIndexList();
    timetable::FindObstructions(m_, day, period, list);
    // A swap needs exactly one lesson in the way; its index is at position 1, after the
    // placeholder.
    if (LastPosition(list) != 1 || m_.ObstructionInRoomGroup) return false;
    const int o = list[1];
    const int oBlock = m_.ModelTermini[o].Block;
    const int baseGroup = m_.ModelBlocks[m_.PendingChanges[s_.ReplacementBase].Block].UnitGroup;
    // The other lesson must belong to the same unit group but not to the block now carried, as
    // that would swap a subject with itself.
    if (m_.ModelBlocks[oBlock].UnitGroup != baseGroup || oBlock == NewestBlock(m_)) return false;
    PendingChange& sought = m_.PendingChanges[m_.ChangeCount];
    // Saved because RollBack erases the target of the entry it returns to; they are put back after
    // the trial.
    const int keptDay = sought.Day, keptPeriod = sought.Period;
    // A refused room check picks nothing up: the cell cannot take the lesson.
    if (!moves_.PickUp(o, 0, day, period, false, false)) return false;
    IndexList atOrigin = timetable::EmptyIndexList();
    // Tested while the trial pick-up is pending, so the displaced lesson is now the one checked
    // against the origin.
    const bool blocked = timetable::FindObstructions(m_, originDay, originPeriod, atOrigin);
    history_.RollBack(s_.ReplacementBase, false);
    m_.PendingChanges[m_.ChangeCount].Day = keptDay;
    m_.PendingChanges[m_.ChangeCount].Period = keptPeriod;
    if (blocked) return false;
    return moves_.PickUp(o, 0, day, period, false, true);
}

void ReplacementSearch::NajdiMenjavo() {
    const int k = s_.ReplacementBase;
    if (k < 1 || k > m_.ChangeCount) return;
    const int block = m_.PendingChanges[k].Block;
    int originDay = 0, originPeriod = 0;
    if (k == 1) {
        // A lesson from the unscheduled list has no cell to offer in exchange.
        if (m_.PendingChanges[1].Termin == timetable::kScratchTermin) {
            view_.SetWarningText(QString::fromLatin1(kTextNoReplacement));
            return;
        }
        originDay = m_.ModelTermini[m_.PendingChanges[1].Termin].Day;
        originPeriod = m_.ModelTermini[m_.PendingChanges[1].Termin].Period;
    } else {
        // A later lesson was picked up from the cell where the previous entry was dropped, so that
        // target is its origin.
        originDay = m_.PendingChanges[k - 1].Day;
        originPeriod = m_.PendingChanges[k - 1].Period;
    }
    int cell = s_.LastTriedCell;
    int visited = 0;
    while (visited < timetable::kWeekCells) {
        // The remainder wraps from cell 79 to cell 0, and visited ends the search after one round.
        cell = (cell + 1) % timetable::kWeekCells;
        ++visited;
        const int day = cell / timetable::kPeriods + 1;
        const int period = cell % timetable::kPeriods;
        if (IstiPredmetTaDan(day, originDay, block)) {
            // Skips the rest of the day and counts the skipped cells as visited. From cell 19 (day
            // 2, period 3) it adds 12 and jumps to cell 31, so the next cell is 32, day 3, period
            // 0.
            visited += kLastPeriod - period;
            cell = timetable::CellIndex(day, kLastPeriod);
            continue;
        }
        if (day == originDay && period == originPeriod) continue;
        if (PreizkusiTerminZaMenjavo(day, period, originDay, originPeriod)) {
            s_.LastTriedCell = cell;
            moves_.PlaceCarried(originDay, originPeriod, true);
            return;
        }
    }
    view_.SetWarningText(QString::fromLatin1(kTextNoReplacement));
}

}  // namespace dd::board
