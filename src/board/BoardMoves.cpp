/*
 * Carries a lesson from a click to its new place. TerminClick or NerazporejeniClick calls PickUp,
 * which adds a pending change; Drop checks the target and either calls PlaceCarried or, when a
 * single lesson is in the way, PickUp again with that lesson, which lengthens the chain.
 * PlaceCarried saves a lone change at once and leaves a chain to the warning bar. Along the way
 * the newest entry of PendingChanges is the lesson in hand. The hover methods keep the side panel
 * and status text in step with the pointer.
 */
#include "board/BoardMoves.h"

#include "board/BoardPage.h"
#include "board/BoardRendering.h"
#include "board/BoardView.h"
#include "board/ChangeHistory.h"
#include "board/TeacherUnitLists.h"
#include "core/CommandIds.h"
#include "core/MGlavni.h"
#include "timetable/Occupancy.h"
#include "timetable/RoomList.h"

namespace dd::board {

using timetable::IndexList;
using timetable::LastPosition;
using timetable::ModelTermin;
using timetable::PendingChange;

namespace {

bool Reserved(const CellRecord& cell) {
    return cell.flag(CellFlag::UciteljPrepovedan) || cell.flag(CellFlag::OddelekPrepovedan) ||
           cell.flag(CellFlag::ProstorPrepovedan);
}

}  // namespace

BoardMoves::BoardMoves(BoardPage& page, ChangeHistory& history)
    : page_(page), history_(history), m_(page.model()), view_(page.view()), s_(page.state()) {}

// ---- carrier zones and hover ----------------------------------------------------------------

void BoardMoves::ComputeCarrierZones() {
    // The grid zone reaches 15 beyond the cells on each side, so gridLeft 100 and terminiLeft 40
    // start it at 125. The zones are stored, so a change of layout needs a new call.
    const ZoneGeometry g = view_.Geometry();
    s_.GridZone = {g.gridLeft + g.terminiLeft - 15, g.gridLeft + g.terminiRight + 15,
                   g.gridTop + g.terminiTop - 15, g.gridTop + g.terminiBottom + 15};
    s_.ListZone = {g.panelLeft - 90, g.panelLeft + g.panelWidth - 200,
                   g.panelTop + g.nerazporejeniTop, g.panelTop + g.nerazporejeniBottom};
}

bool BoardMoves::InCarrierZone(int x, int y, int offsetX, int offsetY) const {
    const int gx = x + offsetX, gy = y + offsetY;
    const auto inside = [gx, gy](const CarrierZone& z) {
        return z.left <= gx && gx < z.right && z.top < gy && gy < z.bottom;
    };
    return inside(s_.ListZone) || inside(s_.GridZone);
}

void BoardMoves::ClearHover(bool towardSidePanel) {
    if (s_.EditingEnabled) view_.SetStatusText(QString());
    // This test precedes the early return, because the call that kept the side panel has already
    // set HoverCleared; a later move elsewhere must still clear the panel.
    if (s_.SideKept && !towardSidePanel) {
        s_.SideKept = false;
        view_.ClearSide();
    }
    if (s_.HoverCleared) return;
    s_.HoverCleared = true;
    view_.ShowCarrier(false);
    // HoverDay is read before it is zeroed below: the panel is kept when a cell was under the
    // pointer and nothing is carried.
    s_.SideKept = towardSidePanel && !s_.Carrying && s_.HoverDay > 0;
    if (!s_.SideKept) view_.ClearSide();
    s_.HoverDay = 0;
    view_.ClearGridMark();
}

void BoardMoves::HoverCell(int day, int period, int termin, int block) {
    s_.HoverCleared = false;
    s_.SideKept = false;
    // A repeated event over the same cell draws nothing. ClearHover zeroes HoverDay, so coming
    // back to that cell draws again.
    if (day == s_.HoverDay && period == s_.HoverPeriod) return;
    s_.HoverDay = day;
    s_.HoverPeriod = period;
    s_.HoverTermin = termin;
    s_.HoverBlock = block;
    view_.ShowSideCell(day, period, termin);
    if (!s_.EditingEnabled) return;
    const bool longBlock = block > 0 && m_.ModelBlocks[block].BlockLength > 1;
    view_.SetStatusText(longBlock ? QString::fromLatin1(kTextSelectBlock) : QString());
}

void BoardMoves::HoverUnscheduled(int block) {
    s_.SideKept = false;
    view_.ShowSideBlock(block);
    if (!s_.EditingEnabled) return;
    const auto& b = m_.ModelBlocks[block];
    // Two periods must also be left: a block of length 2 with 1 hour left gets no hint.
    const bool longBlock = b.BlockLength >= 2 && b.HoursLeft >= 2;
    view_.SetStatusText(longBlock ? QString::fromLatin1(kTextSelectBlock) : QString());
}

// Stores the cell for the pop-up commands, which read the Active fields later, and returns whether
// the menu may open.
bool BoardMoves::GridRightButton(int day, int period, int termin, int block) {
    m_.Board.ActiveDay = day;
    m_.Board.ActivePeriod = period;
    m_.Board.ActiveTermin = termin;
    m_.Board.ActiveBlock = block;
    return s_.PopupAllowed;
}

// ---- picking up -----------------------------------------------------------------------------

bool BoardMoves::TerminClick(int day, int period, int termin, int block) {
    if (m_.ChangeCount > 0 || !s_.EditingEnabled) return false;
    return PickUp(termin, block, day, period, true, false);
}

bool BoardMoves::NerazporejeniClick(int block) {
    if (m_.ChangeCount > 0 || !s_.EditingEnabled) return false;
    s_.Carrying = true;
    // PickUp takes the block from the termin's model entry, so the scratch termin must name it
    // first.
    m_.ModelTermini.Scratch().Block = block;
    return PickUp(timetable::kScratchTermin, block, 0, 0, true, false);
}

bool BoardMoves::PickUp(int termin, int block, int day, int period, bool show,
                        bool fromReplacement) {
    // A lesson already in hand takes the cell of the one being picked up. Its group rooms must be
    // settled first; if that fails, no new entry is made.
    if (m_.ChangeCount > 0) {
        if (!CheckRoomGroups(day)) return false;
        PendingChange& carried = m_.PendingChanges[m_.ChangeCount];
        carried.Day = day;
        carried.Period = period;
    } else {
        db::Recordset& units = page_.lists().UnitList();
        db::Recordset& teachers = page_.lists().TeacherList();
        if (units.isOpen() && units.hasCurrentRow())
            s_.PickupUnitIx = units.value(QStringLiteral("Ix")).toInt();
        if (teachers.isOpen() && teachers.hasCurrentRow())
            s_.PickupTeacherIx = teachers.value(QStringLiteral("Ix")).toInt();
        s_.Carrying = true;
        page_.SetSteviloUr(1);
        // One period is carried by default; Ctrl with a longer block takes as many as GetSteviloUr
        // gives.
        if (s_.CtrlDown && m_.ModelBlocks[block].BlockLength > 1)
            page_.SetSteviloUr(page_.GetSteviloUr(block, termin));
    }
    // Drop passes block 0 for a lesson it displaces, so the termin decides.
    const int entryBlock = termin != 0 ? m_.ModelTermini[termin].Block : block;
    ++m_.ChangeCount;
    if (show) {
        view_.SetCarrierLabel(m_.ModelSubjectGroups[m_.ModelBlocks[entryBlock].SubjectGroup]);
        page_.EnableKontrole(false);
        history_.UpdatePopupMenu();
        view_.ShowCarrier(true);
        view_.NudgeCarrier();
        s_.ShownIndex = 0;
    }
    history_.AddPendingChange(termin, entryBlock, show || fromReplacement);
    if (show) {
        page_.lists().BuildLists();
        page_.RefreshView();
        // Ctrl counts for one shown pick-up; KeyDown sets it again.
        s_.CtrlDown = false;
    }
    return true;
}

// Replaces room groups by single rooms before a placement; day 0, the way back to the list, needs
// none. A lesson from the list whose rooms were not chosen gets the first room offered, while
// another lesson goes through the room dialog, whose answer decides.
bool BoardMoves::CheckRoomGroups(int day) {
    if (day <= 0) return true;
    PendingChange& e = m_.PendingChanges[m_.ChangeCount];
    if (e.Termin == timetable::kScratchTermin && !e.RoomsChosen) {
        bool result = true;
        for (int i = 1; i <= LastPosition(e.Rooms); ++i) {
            const int room = e.Rooms[i];
            if (room <= 0 || !m_.ModelRooms[room].IsGroup) continue;
            timetable::FillRoomList(m_, true, i, timetable::EmptyIndexList());
            // RoomList counts from 1, so size 1 means that nothing was offered. The loop goes on,
            // so the remaining groups are still tried.
            if (m_.RoomList.size() <= 1) {
                view_.SetWarningText(QString::fromLatin1(kTextGroupOccupied));
                result = false;
            } else {
                m_.PendingChanges[m_.ChangeCount].Rooms[i] = m_.RoomList[1].Ix;
            }
        }
        return result;
    }
    for (int i = 1; i <= LastPosition(e.Rooms); ++i) {
        const int room = e.Rooms[i];
        if (room > 0 && m_.ModelRooms[room].IsGroup) return view_.ShowRoomDialog(true);
    }
    return true;
}

// ---- dropping -------------------------------------------------------------------------------

bool BoardMoves::Prepoved(int day, int period) const {
    if (!timetable::InWeek(day, period)) return false;
    const BoardCells cells = RenderBoard(m_);
    return Reserved(cells[timetable::CellIndex(day, period)]);
}

// True means do not place. The search stops at the first reserved period, so a block raises one
// question, and agreeing to it turns the result into false.
bool BoardMoves::JePrepoved(int day, int period, int length) {
    const BoardCells cells = RenderBoard(m_);
    bool reserved = false;
    for (int i = 0; i < length && !reserved; ++i) {
        if (!timetable::InWeek(day, period + i)) continue;
        reserved = Reserved(cells[timetable::CellIndex(day, period + i)]);
    }
    if (!reserved) return false;
    view_.Beep();
    return !view_.AskReserved(QString::fromLatin1(kTextReserved));
}

// A group with one member shows its label, a larger one its members, as in "1A, (2A,2B)" after the
// leading text.
QString BoardMoves::ObstructionText(const IndexList& list) const {
    QString text;
    for (int k = 1; k <= LastPosition(list); ++k) {
        text += text.isEmpty() ? QString::fromLatin1(kTextObstructing) : QStringLiteral(", ");
        const int block = m_.ModelTermini[list[k]].Block;
        const auto& group = m_.ModelUnitGroups[m_.ModelBlocks[block].UnitGroup];
        if (LastPosition(group.Members) <= 1) {
            text += group.Label;
            continue;
        }
        QStringList labels;
        for (int u = 1; u <= LastPosition(group.Members); ++u)
            labels << m_.ModelUnits[group.Members[u]].Label;
        text += QLatin1Char('(') + labels.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

void BoardMoves::ShowObstructions(const IndexList& list) {
    view_.SetWarningText(ObstructionText(list));
}

void BoardMoves::refuse(const QString& text) {
    view_.SetWarningText(text);
}

void BoardMoves::Drop(int day, int period) {
    auto& b = m_.Board;
    b.ShowPendingChanges = false;
    if (m_.ChangeCount < 1) return;
    if (day <= 0) {
        // Outside the cells a drop counts only on the marked list; day 0 and period 0 then stand
        // for unscheduled.
        if (view_.UnscheduledListMarked()) PlaceCarried(0, 0, false);
        return;
    }
    b.ActivePeriod = period;
    b.ActiveDay = day;
    // dropPeriod reads this flag after its search, so a value left from an earlier one must not
    // remain.
    m_.ObstructionInRoomGroup = false;
    if (b.CarriedPeriods == 1)
        dropPeriod(day, period);
    else
        dropBlock(day, period);
}

// One period: placed on a free cell, or swapped with the one lesson in the way.
void BoardMoves::dropPeriod(int day, int period) {
    IndexList list = timetable::EmptyIndexList();
    timetable::FindObstructions(m_, day, period, list);
    const int found = LastPosition(list);
    if (found == 0) {
        if (!JePrepoved(day, period, 1)) PlaceCarried(day, period, false);
    } else if (m_.ObstructionInRoomGroup) {
        refuse(QString::fromLatin1(kTextGroupOccupied));
    } else if (found == 1) {
        const ModelTermin& o = m_.ModelTermini[list[1]];
        if (o.Type == timetable::kTypePermanent) {
            ShowObstructions(list);
        } else if (!JePrepoved(day, period, 1) && o.Block != NewestBlock(m_)) {
            // The carried lesson gets this cell and the one in the way is taken in hand. A lesson
            // of the block already carried is left alone, as swapping it would put the same block
            // back.
            PickUp(list[1], 0, day, period, true, false);
        }
    } else {
        ShowObstructions(list);
    }
}

// A block is never swapped: every period must be free and off its own present place.
void BoardMoves::dropBlock(int day, int period) {
    const int carried = m_.Board.CarriedPeriods;
    const int last = period + carried - 1;
    if (last > kLastPeriod) {
        refuse(QString::fromLatin1(kTextBlockRefused));
        return;
    }
    const ModelTermin& first = m_.ModelTermini[m_.PendingChanges[1].Termin];
    for (int p = period; p <= last; ++p) {
        // Overlap with the old place is refused too: a block at periods 3 and 4 cannot go to 4 and
        // 5 of that day, since 4 is its own.
        const bool ownPlace =
            day == first.Day && p >= first.Period && p <= first.Period + carried - 1;
        IndexList list = timetable::EmptyIndexList();
        if (ownPlace || timetable::FindObstructions(m_, day, p, list)) {
            refuse(QString::fromLatin1(kTextBlockRefused));
            return;
        }
    }
    if (!JePrepoved(day, period, carried)) PlaceCarried(day, period, false);
}

void BoardMoves::PlaceCarried(int day, int period, bool fromReplacement) {
    if (!CheckRoomGroups(day)) return;
    PendingChange& e = m_.PendingChanges[m_.ChangeCount];
    e.Day = day;
    e.Period = period;
    if (m_.ChangeCount <= 1) {
        if (!history_.SavePendingChanges()) {
            // Nothing was written: the lesson stays in the carrier.
            m_.PendingChanges[m_.ChangeCount].Day = 0;
            m_.PendingChanges[m_.ChangeCount].Period = 0;
            return;
        }
        s_.ShownIndex = 0;
        history_.RollBack(0, true);
        return;
    }
    // The chain is not saved here; it waits for the answer on the bar, which KeyDown passes to
    // PotrditevSprememb.
    m_.Board.ShowPendingChanges = true;
    page_.PrikaziOpozorilo(true, fromReplacement);
    s_.ShownIndex = 0;
    s_.Carrying = false;
    view_.ShowCarrier(false);
    page_.lists().BuildUnitListFromHistory(m_.Board.ViewedIndex);
    page_.lists().BuildTeacherListFromHistory(m_.Board.ViewedIndex);
    page_.RefreshView();
    view_.AddPlacementLine();
}

}  // namespace dd::board
