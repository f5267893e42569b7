/*
 * Keeps what the board displays in step with the list rows, the view choice and the pending
 * changes. A row change or click ends in RefreshView, which first lets ShowViewedHeader copy the
 * current row into ViewedIndex and then redraws the week only if that index or the view differs
 * from what was last drawn. SetView switches between teacher and unit view without drawing, so a
 * refresh has to follow it. The remaining operations write a value both to the shared state and to
 * the view, so that the two agree.
 */
#include "board/BoardPage.h"

#include <algorithm>

#include "board/BoardView.h"
#include "board/TeacherUnitLists.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "timetable/TimetableLoader.h"

namespace dd::board {

using timetable::ModelTermin;

void LoadCurrentTimetable(db::Connection& conn, timetable::TimetableModel& m,
                          const std::function<void(const QString&)>& report) {
    const core::CurrentContext& context = core::current();
    timetable::LoadContext load;
    load.ArrangementId = context.arrangementId;
    load.TimetableId = context.timetableId;
    load.TurnId = context.turnId;
    timetable::LoadTimetable(conn, m, load, false, report);
}

BoardPage::BoardPage(db::Connection& conn, timetable::TimetableModel& model, BoardView& view,
                     BoardPageState& state, TeacherUnitLists& lists)
    : conn_(conn), m_(model), view_(view), s_(state), lists_(lists) {}

// Tests for rows before reading one, since an empty or closed list has no current row. ViewedIndex
// then becomes 0, which the rendering takes as nobody viewed, and the caption keeps its bare
// prefix.
void BoardPage::ShowViewedHeader() {
    auto& b = m_.Board;
    db::Recordset& teachers = lists_.TeacherList();
    db::Recordset& units = lists_.UnitList();
    if (b.TeacherView) {
        view_.SetStatus1(core::TeacherLabelModeNames(b.TeacherLabelMode));
        if (teachers.isOpen() && teachers.recordCount() > 0) {
            if (teachers.bof() || teachers.eof()) teachers.moveFirst();
            b.ViewedIndex = teachers.value(QStringLiteral("Ix")).toInt();
            view_.SetCaption(QStringLiteral("Teacher: ") +
                             m_.ModelTeachers[b.ViewedIndex].FullName);
        } else {
            b.ViewedIndex = 0;
            view_.SetCaption(QStringLiteral("Teacher: "));
        }
        return;
    }
    view_.SetStatus1(core::UnitLabelModeNames(b.UnitLabelMode));
    if (units.isOpen() && units.recordCount() > 0 && !units.eof()) {
        if (units.bof()) units.moveFirst();
        b.ViewedIndex = units.value(QStringLiteral("Ix")).toInt();
        const auto& unit = m_.ModelUnits[b.ViewedIndex];
        QString caption = QStringLiteral("Unit: ") + unit.Label;
        if (s_.ShowShift) caption += QStringLiteral(" - shift ") + unit.ShiftLabel;
        view_.SetCaption(caption);
    } else {
        b.ViewedIndex = 0;
        view_.SetCaption(QStringLiteral("Unit: "));
    }
}

void BoardPage::RefreshView() {
    ShowViewedHeader();
    const auto& b = m_.Board;
    // The header above is refreshed in any case, but the week is not: a lesson changed under the
    // same viewed index and view needs its own DrawWeek.
    if (b.ViewedIndex == s_.ShownIndex && b.TeacherView == s_.ShownTeacherView) return;
    s_.ShownIndex = b.ViewedIndex;
    s_.ShownTeacherView = b.TeacherView;
    view_.DrawWeek();
}

void BoardPage::SetView(bool teacher) {
    // Remembered only while no change is pending, so switching views in the middle of a chain does
    // not overwrite the view RestoreView goes back to.
    if (m_.ChangeCount == 0) s_.SavedTeacherView = teacher;
    m_.Board.TeacherView = teacher;
    view_.HighlightList(teacher);
    view_.SetPopupCaptions(teacher ? QStringLiteral("Show unit's timetable")
                                   : QStringLiteral("Show teacher's timetable"),
                           teacher ? QStringLiteral("Show subjects/units/rooms")
                                   : QStringLiteral("Show subjects/teachers/rooms"));
}

void BoardPage::RestoreView() {
    SetView(s_.SavedTeacherView);
    TeacherUnitLists::FindIx(lists_.TeacherList(), s_.PickupTeacherIx);
    db::Recordset& units = lists_.UnitList();
    TeacherUnitLists::FindIx(units, s_.PickupUnitIx);
    try {
        // ShowViewedHeader treats a unit list standing past its end as having no unit, so the list
        // is put back on its first row.
        if (units.isOpen() && units.eof() && units.recordCount() > 0) units.moveFirst();
    } catch (const std::exception&) {
    }
}

// Counts forward from the picked lesson through adjoining periods of the same block, never
// backward. With BlockLength 3, a lesson at period 2, the same block at 3 and another block at 4,
// the result is 2. An unscheduled lesson (kScratchTermin) has no neighbours to count, so its
// remaining hours set the limit: length 2 with 1 hour left gives 1.
int BoardPage::GetSteviloUr(int block, int termin) const {
    const auto& b = m_.ModelBlocks[block];
    if (termin == timetable::kScratchTermin) return std::min(b.BlockLength, b.HoursLeft);
    if (termin == 0) return 1;
    const ModelTermin& t = m_.ModelTermini[termin];
    const auto& group = m_.ModelUnitGroups[b.UnitGroup];
    int count = 1;
    for (int p = t.Period + 1; p <= kLastPeriod && count < b.BlockLength; ++p) {
        const int other = group.Occupancy(t.Day, p);
        if (other <= 0 || m_.ModelTermini[other].Block != block) break;
        ++count;
    }
    return count;
}

void BoardPage::SetSteviloUr(int periods) {
    view_.SetCarrierPeriods(periods);
    m_.Board.CarriedPeriods = periods;
}

void BoardPage::SetStatus(char status) {
    m_.Board.PlacementType = status;
    // The newest pending change carries its own copy of the type, which must follow the board's;
    // with no change pending there is no entry to update.
    if (m_.ChangeCount > 0) m_.PendingChanges[m_.ChangeCount].Status = status;
    const bool permanent = status == timetable::kTypePermanent;
    view_.SetStatus2(permanent ? QStringLiteral("P") : QString());
    view_.SetPermanentCheck(permanent);
}

// The pop-up menu and the info panel are blocked for as long as the bar is up. Hiding the bar also
// clears the replacement mark, whatever fromReplacement says.
void BoardPage::PrikaziOpozorilo(bool visible, bool fromReplacement) {
    s_.WarningBarVisible = visible;
    s_.WarningBarReplacement = visible && fromReplacement;
    view_.ShowWarningBar(visible, fromReplacement);
    view_.EnableInfoPanel(!visible);
    s_.PopupAllowed = !visible;
}

void BoardPage::EnableKontrole(bool enabled) {
    view_.EnableMainControls(enabled);
}

void BoardPage::UnitRowChanged() {
    if (!m_.Board.TeacherView) RefreshView();
}

void BoardPage::TeacherRowChanged() {
    if (m_.Board.TeacherView) RefreshView();
}

void BoardPage::KeyUp(int keyCode) {
    if (keyCode == kKeyCtrl) s_.CtrlDown = false;
}

void BoardPage::Activated() {
    // Periods count from 0, so 0 would name a real cell; -1 matches none.
    m_.Board.ActiveDay = -1;
    m_.Board.ActivePeriod = -1;
}

}  // namespace dd::board
