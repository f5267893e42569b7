/*
 * Keeps the stack of pending moves in the model and hands it to saving. AddPendingChange fills the
 * slot that ChangeCount points at, RollBack shortens the stack, and PotrditevSprememb ends the
 * wait with a save or a cancel. A successful save and a cancel both finish in RollBack, which
 * stops early unless Carrying is set, so that flag is raised first. Entries count from 1; element
 * 0 is a placeholder.
 */
#include "board/ChangeHistory.h"

#include "board/BoardPage.h"
#include "board/BoardView.h"
#include "board/ChangeSaving.h"
#include "board/TeacherUnitLists.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/Connection.h"

namespace dd::board {

using timetable::LastPosition;
using timetable::ModelTermin;
using timetable::PendingChange;
using timetable::TimetableModel;

ChangeHistory::ChangeHistory(BoardPage& page)
    : page_(page), m_(page.model()), view_(page.view()), s_(page.state()) {}

void ChangeHistory::AddPendingChange(int termin, int block, bool withLine) {
    // The caller raises ChangeCount before this call: at 1 the vector gets two elements, the
    // placeholder and the entry.
    m_.PendingChanges.resize(static_cast<std::size_t>(m_.ChangeCount) + 1);
    PendingChange& e = m_.PendingChanges[m_.ChangeCount];
    e = PendingChange{};
    e.Block = block;
    e.Termin = termin;
    e.Status = m_.Board.PlacementType;
    // A lesson from the unscheduled list has no rows of its own yet, so the scratch lesson takes
    // the block's rows and rooms, with lesson ID 0.
    if (termin == timetable::kScratchTermin && m_.ChangeCount == 1) {
        ModelTermin& scratch = m_.ModelTermini.Scratch();
        scratch.Rows.resize(1);
        const auto& rows = m_.ModelBlocks[block].Rows;
        for (int r = 1; r <= LastPosition(rows); ++r) scratch.Rows.push_back({0, r, rows[r].Room});
    }
    if (termin != 0) {
        const ModelTermin& t = m_.ModelTermini[termin];
        for (int r = 1; r <= LastPosition(t.Rows); ++r) e.Rooms.push_back(t.Rows[r].Room);
    }
    if (withLine) view_.AddHistoryLine();
}

void ChangeHistory::RollBack(int count, bool show) {
    m_.Board.ShowPendingChanges = false;
    s_.CtrlDown = false;
    if (count < 0) return;
    m_.ChangeCount = count;
    UpdatePopupMenu();
    // Without a lesson in the carrier only the count falls; the entries and the drawn board stay.
    if (!s_.Carrying) return;
    if (count > 0) {
        // The entry that is now the newest has its lesson in the carrier again, so its target is
        // erased.
        m_.PendingChanges[count].Day = 0;
        m_.PendingChanges[count].Period = 0;
    }
    m_.PendingChanges.resize(static_cast<std::size_t>(count) + 1);
    if (!show) return;
    view_.ClearHistory(count);
    s_.ShownIndex = 0;
    if (count < 1) {
        s_.Carrying = false;
        view_.ShowCarrier(false);
    } else {
        view_.SetCarrierLabel(m_.ModelSubjectGroups[m_.ModelBlocks[NewestBlock(m_)].SubjectGroup]);
    }
    page_.lists().BuildLists();
    if (count == 0) page_.RestoreView();
    page_.RefreshView();
    page_.EnableKontrole(count == 0);
    if (count == 0) view_.MarkUnscheduledList(false);
}

bool ChangeHistory::historyHasTargets() const {
    // A lesson in the carrier has no target: confirming then would take it off the timetable.
    return !s_.Carrying && m_.ChangeCount > 0;
}

void ChangeHistory::PotrditevSprememb(bool confirm) {
    // Read before the bar is hidden: a failed save shows the same kind of bar again, and a cancel
    // needs it to know how far to go back.
    const bool replacement = s_.WarningBarReplacement;
    page_.PrikaziOpozorilo(false, false);
    if (confirm) {
        if (!historyHasTargets()) {
            if (s_.Carrying) view_.ShowCarrier(true);
            return;
        }
        if (!SavePendingChanges()) {
            page_.PrikaziOpozorilo(true, replacement);
            return;
        }
        s_.Carrying = true;
        s_.ShownIndex = 0;
        RollBack(0, true);
        return;
    }
    s_.Carrying = true;
    view_.ShowCarrier(true);
    // A plain cancel passes the current count, so no entry is dropped but the last one loses its
    // target. A replacement with base 1 and two entries keeps only entry 1.
    RollBack(replacement ? s_.ReplacementBase : m_.ChangeCount, true);
}

bool ChangeHistory::SavePendingChanges() {
    return save(m_.Board.CarriedPeriods);
}

bool ChangeHistory::SaveOneLesson() {
    return save(1);
}

bool ChangeHistory::save(int carried) {
    if (m_.ChangeCount < 1) return true;
    const PendingChange& first = m_.PendingChanges[1];
    // A lone lesson from the unscheduled list that was not dropped anywhere leaves nothing to
    // write.
    if (m_.ChangeCount == 1 && first.Day == 0 && first.Termin == timetable::kScratchTermin)
        return true;
    db::Connection& conn = page_.connection();
    TimetableModel work = m_;
    try {
        // If a write throws, this object is destroyed uncommitted before the handler runs, and m_
        // is untouched because only the copy was edited.
        db::Transaction transaction(conn);
        WritePendingChanges(work, conn, carried);
        transaction.commit();
    } catch (const std::exception& error) {
        view_.ReportFailure(error);
        return false;
    }
    m_ = std::move(work);
    return true;
}

void ChangeHistory::UpdatePopupMenu() {
    const bool pending = m_.ChangeCount > 0;
    view_.SetPopupEnabled(pending, ReplacementEnabled(), pending, !pending);
}

bool ChangeHistory::ReplacementEnabled() const {
    return m_.ChangeCount > 0 && m_.Board.CarriedPeriods < 2;
}

}  // namespace dd::board
