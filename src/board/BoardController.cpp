#include "board/BoardController.h"

#include <algorithm>

#include "board/BoardRendering.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "timetable/Occupancy.h"
#include "timetable/RoomList.h"
#include "timetable/TimetableLoader.h"

namespace dd::board {

using timetable::IndexList;
using timetable::LastPosition;
using timetable::ModelTermin;
using timetable::PendingChange;
using timetable::TimetableModel;

namespace {

constexpr int kLastPeriod = 15;
constexpr int kListLabelSize = 10;  // labels of teachers and units are 10 characters
constexpr int kMoveNext = 1, kMovePrevious = 2, kMoveLast = 3, kMoveFirst = 4;

bool HasGap(const timetable::DayMatrix<int>& lessons) {
    for (int day = 1; day <= 5; ++day) {
        bool seen = false, free = false;
        for (int period = 0; period <= kLastPeriod; ++period) {
            if (lessons(day, period) > 0) {
                if (seen && free) return true;
                seen = true;
                free = false;
            } else if (seen) {
                free = true;
            }
        }
    }
    return false;
}

timetable::DayMatrix<int> TeacherLessons(const timetable::ModelTeacher& t) {
    timetable::DayMatrix<int> out;
    for (int d = 0; d < timetable::kDays; ++d)
        for (int p = 0; p < timetable::kPeriods; ++p) out(d, p) = t.Occupancy(d, p).Termin;
    return out;
}

QString TipText(char status) {
    return QString(QChar::fromLatin1(status));
}

// Loads the current timetable into the board's model, every block with its full hours; the
// planner is shown the overlap report.
void LoadCurrentTimetable(db::Connection& conn, timetable::TimetableModel& m) {
    const core::CurrentContext& context = core::current();
    timetable::LoadContext load;
    load.ArrangementId = context.arrangementId;
    load.TimetableId = context.timetableId;
    load.TurnId = context.turnId;
    timetable::LoadTimetable(conn, m, load, false, [](const QString& report) {
        core::ShowMessage(core::kMsgInfo, report, QVariant(), QVariant(), false);
    });
}

}  // namespace

bool BoardView::MoveList(db::Recordset& list, int move) {
    if (!list.isOpen() || list.recordCount() == 0) return false;
    switch (move) {
        case kMoveNext:
            if (list.eof() || list.absolutePosition() >= list.recordCount()) return false;
            list.moveNext();
            return true;
        case kMovePrevious:
            if (list.bof() || list.absolutePosition() <= 1) return false;
            list.movePrevious();
            return true;
        case kMoveLast:
            if (list.absolutePosition() == list.recordCount()) return false;
            list.moveLast();
            return true;
        default:
            if (list.absolutePosition() == 1) return false;
            list.moveFirst();
            return true;
    }
}

// ---- occupancy setters ----------------------------------------------------------------------

void SetUnitOccupancy(TimetableModel& m, int day, int period, int block, int termin) {
    if (!timetable::InMatrix(day, period)) return;
    auto& group = m.ModelUnitGroups[m.ModelBlocks[block].UnitGroup];
    group.Occupancy(day, period) = termin;
    for (int k = 1; k <= LastPosition(group.Members); ++k)
        m.ModelUnits[group.Members[k]].Occupancy(day, period) = termin;
}

void SetRowOccupancy(TimetableModel& m, int day, int period, int room, int block, int termin,
                     int row) {
    if (!timetable::InMatrix(day, period)) return;
    if (room > 0) m.ModelRooms[room].Occupancy(day, period) = {termin, row};
    const auto& rows = m.ModelBlocks[block].Rows;
    if (row < 1 || row > LastPosition(rows)) return;
    m.ModelTeachers[rows[row].Teacher].Occupancy(day, period) = {termin, row};
}

void ClearOldPosition(TimetableModel& m, int i) {
    if (i > m.ChangeCount || i < 1) return;
    const PendingChange& e = m.PendingChanges[i];
    const int t = e.Termin == timetable::kScratchTermin ? m.ModelTermini.Last() : e.Termin;
    const ModelTermin& termin = m.ModelTermini[t];
    SetUnitOccupancy(m, termin.Day, termin.Period, e.Block, 0);
    for (int r = 1; r <= LastPosition(termin.Rows); ++r)
        SetRowOccupancy(m, termin.Day, termin.Period, termin.Rows[r].Room, e.Block, 0, r);
}

// ---- the page -------------------------------------------------------------------------------

BoardController::BoardController(TimetableModel& model, BoardView& view) : m_(model), view_(view) {}

void BoardController::PrikaziForm(int pageId) {
    s_.PageMode = pageId;
    m_.PendingChanges.resize(1);
    m_.PendingChanges[0].Rooms = timetable::EmptyIndexList();
    RollBack(0, true);
    view_.ShowStatusCells();
    view_.SetStatus2(QString());
    s_.PopupAllowed = true;
    s_.ShownIndex = 0;
    s_.PickupTeacherIx = 0;
    s_.PickupUnitIx = 0;
    s_.Carrying = false;
    s_.EditingEnabled = true;
    m_.Board.UnitLabelMode = 0;
    m_.Board.TeacherLabelMode = 0;
    db::Connection& conn = core::ProjectConnection();
    db::Recordset shifts;
    shifts.open(conn, QStringLiteral("SELECT count(*) AS Stevilo FROM IZMENE"));
    s_.ShowShift = shifts.value(QStringLiteral("Stevilo")).toInt() > 1;
    SetStatus(timetable::kTypeManual);
    ComputeCarrierZones();
    LoadCurrentTimetable(conn, m_);
    BuildLists();
    SetView(false);
    if (unitList_.recordCount() == 0) {
        if (teacherList_.recordCount() == 0) {
            view_.ClearGrid();
        } else {
            SetView(true);
            RefreshView();
        }
    } else {
        RefreshView();
    }
    PrikaziOpozorilo(false, false);
    UpdatePopupMenu();
    if (core::TimetableHasValidity()) {
        view_.SetEmphasisedText(QString::fromLatin1(kTextScheduledBoard));
        s_.EditingEnabled = false;
        view_.EnableInfoPanel(false);
        s_.PopupAllowed = false;
    } else {
        view_.SetStatusText(QString());
    }
}

void BoardController::ShowViewedHeader() {
    auto& b = m_.Board;
    if (b.TeacherView) {
        view_.SetStatus1(core::TeacherLabelModeNames(b.TeacherLabelMode));
        if (teacherList_.isOpen() && teacherList_.recordCount() > 0) {
            if (teacherList_.bof() || teacherList_.eof()) teacherList_.moveFirst();
            b.ViewedIndex = teacherList_.value(QStringLiteral("Ix")).toInt();
            view_.SetCaption(QStringLiteral("Teacher: ") +
                             m_.ModelTeachers[b.ViewedIndex].FullName);
        } else {
            b.ViewedIndex = 0;
            view_.SetCaption(QStringLiteral("Teacher: "));
        }
        return;
    }
    view_.SetStatus1(core::UnitLabelModeNames(b.UnitLabelMode));
    if (unitList_.isOpen() && unitList_.recordCount() > 0 && !unitList_.eof()) {
        if (unitList_.bof()) unitList_.moveFirst();
        b.ViewedIndex = unitList_.value(QStringLiteral("Ix")).toInt();
        const auto& unit = m_.ModelUnits[b.ViewedIndex];
        QString caption = QStringLiteral("Unit: ") + unit.Label;
        if (s_.ShowShift) caption += QStringLiteral(" - shift ") + unit.ShiftLabel;
        view_.SetCaption(caption);
    } else {
        b.ViewedIndex = 0;
        view_.SetCaption(QStringLiteral("Unit: "));
    }
}

void BoardController::RefreshView() {
    ShowViewedHeader();
    const auto& b = m_.Board;
    if (b.ViewedIndex == s_.ShownIndex && b.TeacherView == s_.ShownTeacherView) return;
    s_.ShownIndex = b.ViewedIndex;
    s_.ShownTeacherView = b.TeacherView;
    view_.DrawWeek();
}

void BoardController::SetView(bool teacher) {
    if (m_.ChangeCount == 0) s_.SavedTeacherView = teacher;
    m_.Board.TeacherView = teacher;
    view_.HighlightList(teacher);
    view_.SetPopupCaptions(teacher ? QStringLiteral("Show unit's timetable")
                                   : QStringLiteral("Show teacher's timetable"),
                           teacher ? QStringLiteral("Show subjects/units/rooms")
                                   : QStringLiteral("Show subjects/teachers/rooms"));
}

bool BoardController::findIx(db::Recordset& list, int ix) {
    try {
        if (!list.isOpen() || list.recordCount() == 0 || list.eof()) return false;
        return list.find(db::Criteria::eq(QStringLiteral("Ix"), ix));
    } catch (const std::exception&) {
        return false;
    }
}

void BoardController::RestoreView() {
    SetView(s_.SavedTeacherView);
    findIx(teacherList_, s_.PickupTeacherIx);
    findIx(unitList_, s_.PickupUnitIx);
    try {
        if (unitList_.isOpen() && unitList_.eof() && unitList_.recordCount() > 0)
            unitList_.moveFirst();
    } catch (const std::exception&) {
    }
}

int BoardController::GetSteviloUr(int block, int termin) const {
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

void BoardController::SetSteviloUr(int periods) {
    view_.SetCarrierPeriods(periods);
    m_.Board.CarriedPeriods = periods;
}

void BoardController::SetStatus(char status) {
    m_.Board.PlacementType = status;
    if (m_.ChangeCount > 0) m_.PendingChanges[m_.ChangeCount].Status = status;
    const bool permanent = status == timetable::kTypePermanent;
    view_.SetStatus2(permanent ? QStringLiteral("P") : QString());
    view_.SetPermanentCheck(permanent);
}

void BoardController::PrikaziOpozorilo(bool visible, bool fromReplacement) {
    s_.WarningBarVisible = visible;
    s_.WarningBarReplacement = visible && fromReplacement;
    view_.ShowWarningBar(visible, fromReplacement);
    view_.EnableInfoPanel(!visible);
    s_.PopupAllowed = !visible;
}

void BoardController::EnableKontrole(bool enabled) {
    view_.EnableMainControls(enabled);
}

void BoardController::UnitRowChanged() {
    if (!m_.Board.TeacherView) RefreshView();
}

void BoardController::TeacherRowChanged() {
    if (m_.Board.TeacherView) RefreshView();
}

void BoardController::KeyUp(int keyCode) {
    if (keyCode == kKeyCtrl) s_.CtrlDown = false;
}

void BoardController::Activated() {
    m_.Board.ActiveDay = -1;
    m_.Board.ActivePeriod = -1;
}

// ---- the lists ------------------------------------------------------------------------------

std::vector<int> BoardController::PageTeachers(int pageMode) const {
    std::vector<int> out;
    for (int t = 1; t <= LastPosition(m_.ModelTeachers); ++t) {
        const auto& teacher = m_.ModelTeachers[t];
        bool listed = false;
        if (pageMode == kPageAllTimetables) {
            listed = true;
        } else if (pageMode == kPageUnscheduled) {
            for (std::size_t k = 1; k < teacher.BlockRows.size() && !listed; ++k)
                listed = m_.ModelBlocks[teacher.BlockRows[k].Block].HoursLeft > 0;
        } else if (pageMode == kPageGaps) {
            listed = HasGap(TeacherLessons(teacher));
        }
        if (listed) out.push_back(t);
    }
    return out;
}

std::vector<int> BoardController::PageUnits(int pageMode) const {
    std::vector<int> out;
    for (int u = 1; u <= LastPosition(m_.ModelUnits); ++u) {
        const auto& unit = m_.ModelUnits[u];
        bool listed = false;
        if (pageMode == kPageAllTimetables) {
            listed = true;
        } else if (pageMode == kPageUnscheduled) {
            for (int g = 1; g <= LastPosition(unit.UnitGroups) && !listed; ++g) {
                const auto& blocks = m_.ModelUnitGroups[unit.UnitGroups[g]].Blocks;
                for (int k = 1; k <= LastPosition(blocks) && !listed; ++k)
                    listed = m_.ModelBlocks[blocks[k]].HoursLeft > 0;
            }
        } else if (pageMode == kPageGaps) {
            listed = HasGap(unit.Occupancy);
        }
        if (listed) out.push_back(u);
    }
    return out;
}

void BoardController::rebuildList(db::Recordset& list, const std::vector<int>& indices,
                                  bool teachers) {
    list.close();
    list.appendField(QStringLiteral("Ix"), db::FieldType::Integer);
    list.appendField(QStringLiteral("Oznaka"), db::FieldType::VarWChar, kListLabelSize);
    list.openInMemory();
    for (int ix : indices) {
        list.addNew();
        list.setValue(QStringLiteral("Ix"), ix);
        const QString label = teachers ? m_.ModelTeachers[ix].Label : m_.ModelUnits[ix].Label;
        list.setValue(QStringLiteral("Oznaka"), label.left(kListLabelSize));
        list.update();
    }
    list.setSort(QStringLiteral("OZNAKA ASC"));
    if (list.recordCount() > 0) list.moveFirst();
}

int BoardController::newestBlock() const {
    return m_.PendingChanges[m_.ChangeCount].Block;
}

void BoardController::BuildLists() {
    std::vector<int> teachers, units;
    if (m_.ChangeCount > 0) {
        const auto& block = m_.ModelBlocks[newestBlock()];
        for (std::size_t r = 1; r < block.Rows.size(); ++r)
            if (block.Rows[r].Teacher > 0) teachers.push_back(block.Rows[r].Teacher);
        const auto& members = m_.ModelUnitGroups[block.UnitGroup].Members;
        for (int k = 1; k <= LastPosition(members); ++k)
            if (members[k] > 0) units.push_back(members[k]);
    } else {
        teachers = PageTeachers(s_.PageMode);
        units = PageUnits(s_.PageMode);
    }
    rebuildList(teacherList_, teachers, true);
    view_.ListRebuilt(true);
    rebuildList(unitList_, units, false);
    view_.ListRebuilt(false);
    if (shownList().recordCount() == 0) view_.ClearGrid();
}

namespace {
void AddOnce(std::vector<int>& list, int ix) {
    if (ix > 0 && std::find(list.begin(), list.end(), ix) == list.end()) list.push_back(ix);
}
}  // namespace

void BoardController::BuildUnitListFromHistory(int viewedIx) {
    std::vector<int> units;
    if (m_.ChangeCount == 0) {
        for (int u = 1; u <= LastPosition(m_.ModelUnits); ++u) units.push_back(u);
    }
    for (int i = 1; i <= m_.ChangeCount; ++i) {
        const auto& members =
            m_.ModelUnitGroups[m_.ModelBlocks[m_.PendingChanges[i].Block].UnitGroup].Members;
        for (int k = 1; k <= LastPosition(members); ++k) AddOnce(units, members[k]);
    }
    rebuildList(unitList_, units, false);
    view_.ListRebuilt(false);
    if (unitList_.recordCount() > 0 && !m_.Board.TeacherView) {
        if (!findIx(unitList_, viewedIx)) unitList_.moveFirst();
    }
}

void BoardController::BuildTeacherListFromHistory(int viewedIx) {
    std::vector<int> teachers;
    if (m_.ChangeCount == 0) {
        for (int t = 1; t <= LastPosition(m_.ModelTeachers); ++t) teachers.push_back(t);
    }
    for (int i = 1; i <= m_.ChangeCount; ++i) {
        const auto& rows = m_.ModelBlocks[m_.PendingChanges[i].Block].Rows;
        for (std::size_t r = 1; r < rows.size(); ++r) AddOnce(teachers, rows[r].Teacher);
    }
    rebuildList(teacherList_, teachers, true);
    view_.ListRebuilt(true);
    if (teacherList_.recordCount() > 0 && m_.Board.TeacherView) {
        if (!findIx(teacherList_, viewedIx)) teacherList_.moveFirst();
    }
}

// ---- carrier zones and hover ----------------------------------------------------------------

void BoardController::ComputeCarrierZones() {
    const ZoneGeometry g = view_.Geometry();
    s_.GridZone = {g.gridLeft + g.terminiLeft - 15, g.gridLeft + g.terminiRight + 15,
                   g.gridTop + g.terminiTop - 15, g.gridTop + g.terminiBottom + 15};
    s_.ListZone = {g.panelLeft - 90, g.panelLeft + g.panelWidth - 200,
                   g.panelTop + g.nerazporejeniTop, g.panelTop + g.nerazporejeniBottom};
}

bool BoardController::InCarrierZone(int x, int y, int offsetX, int offsetY) const {
    const int gx = x + offsetX, gy = y + offsetY;
    const auto inside = [gx, gy](const CarrierZone& z) {
        return z.left <= gx && gx < z.right && z.top < gy && gy < z.bottom;
    };
    return inside(s_.ListZone) || inside(s_.GridZone);
}

void BoardController::ClearHover() {
    if (s_.EditingEnabled) view_.SetStatusText(QString());
    if (s_.HoverCleared) return;
    s_.HoverCleared = true;
    view_.ShowCarrier(false);
    view_.ClearSide();
    s_.HoverDay = 0;
    view_.ClearGridMark();
}

void BoardController::HoverCell(int day, int period, int termin, int block) {
    s_.HoverCleared = false;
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

void BoardController::HoverUnscheduled(int block) {
    view_.ShowSideBlock(block);
    if (!s_.EditingEnabled) return;
    const auto& b = m_.ModelBlocks[block];
    const bool longBlock = b.BlockLength >= 2 && b.HoursLeft >= 2;
    view_.SetStatusText(longBlock ? QString::fromLatin1(kTextSelectBlock) : QString());
}

bool BoardController::GridRightButton(int day, int period, int termin, int block) {
    m_.Board.ActiveDay = day;
    m_.Board.ActivePeriod = period;
    m_.Board.ActiveTermin = termin;
    m_.Board.ActiveBlock = block;
    return s_.PopupAllowed;
}

// ---- picking up -----------------------------------------------------------------------------

bool BoardController::TerminClick(int day, int period, int termin, int block) {
    if (m_.ChangeCount > 0 || !s_.EditingEnabled) return false;
    return PickUp(termin, block, day, period, true, false);
}

bool BoardController::NerazporejeniClick(int block) {
    if (m_.ChangeCount > 0 || !s_.EditingEnabled) return false;
    s_.Carrying = true;
    m_.ModelTermini.Scratch().Block = block;
    return PickUp(timetable::kScratchTermin, block, 0, 0, true, false);
}

bool BoardController::PickUp(int termin, int block, int day, int period, bool show,
                             bool fromReplacement) {
    if (m_.ChangeCount > 0) {
        if (!CheckRoomGroups(day)) return false;
        PendingChange& carried = m_.PendingChanges[m_.ChangeCount];
        carried.Day = day;
        carried.Period = period;
    } else {
        if (unitList_.isOpen() && unitList_.hasCurrentRow())
            s_.PickupUnitIx = unitList_.value(QStringLiteral("Ix")).toInt();
        if (teacherList_.isOpen() && teacherList_.hasCurrentRow())
            s_.PickupTeacherIx = teacherList_.value(QStringLiteral("Ix")).toInt();
        s_.Carrying = true;
        SetSteviloUr(1);
        if (s_.CtrlDown && m_.ModelBlocks[block].BlockLength > 1)
            SetSteviloUr(GetSteviloUr(block, termin));
    }
    const int entryBlock = termin != 0 ? m_.ModelTermini[termin].Block : block;
    ++m_.ChangeCount;
    if (show) {
        view_.SetCarrierLabel(m_.ModelSubjectGroups[m_.ModelBlocks[entryBlock].SubjectGroup]);
        EnableKontrole(false);
        UpdatePopupMenu();
        view_.ShowCarrier(true);
        view_.NudgeCarrier();
        s_.ShownIndex = 0;
    }
    AddPendingChange(termin, entryBlock, show || fromReplacement);
    if (show) {
        BuildLists();
        RefreshView();
        s_.CtrlDown = false;
    }
    return true;
}

bool BoardController::CheckRoomGroups(int day) {
    if (day <= 0) return true;
    PendingChange& e = m_.PendingChanges[m_.ChangeCount];
    if (e.Termin == timetable::kScratchTermin && !e.RoomsChosen) {
        bool result = true;
        for (int i = 1; i <= LastPosition(e.Rooms); ++i) {
            const int room = e.Rooms[i];
            if (room <= 0 || !m_.ModelRooms[room].IsGroup) continue;
            timetable::FillRoomList(m_, true, i, timetable::EmptyIndexList());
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

bool BoardController::Prepoved(int day, int period) const {
    if (!timetable::InWeek(day, period)) return false;
    const BoardCells cells = RenderBoard(m_);
    const CellRecord& cell = cells[timetable::CellIndex(day, period)];
    return cell.flag(CellFlag::UciteljPrepovedan) || cell.flag(CellFlag::OddelekPrepovedan) ||
           cell.flag(CellFlag::ProstorPrepovedan);
}

bool BoardController::JePrepoved(int day, int period, int length) {
    const BoardCells cells = RenderBoard(m_);
    bool reserved = false;
    for (int i = 0; i < length && !reserved; ++i) {
        if (!timetable::InWeek(day, period + i)) continue;
        const CellRecord& cell = cells[timetable::CellIndex(day, period + i)];
        reserved = cell.flag(CellFlag::UciteljPrepovedan) ||
                   cell.flag(CellFlag::OddelekPrepovedan) || cell.flag(CellFlag::ProstorPrepovedan);
    }
    if (!reserved) return false;
    view_.Beep();
    const int answer = core::ShowMessageWithButtons(
        QString::fromLatin1(kTextReserved), core::kIconWarning,
        {core::ToInt(core::CommandId::Yes), core::ToInt(core::CommandId::No)});
    return answer != 0;
}

QString BoardController::ObstructionText(const IndexList& list) const {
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

void BoardController::ShowObstructions(const IndexList& list) {
    view_.SetWarningText(ObstructionText(list));
}

void BoardController::refuse(const QString& text) {
    view_.SetWarningText(text);
}

void BoardController::Drop(int day, int period) {
    auto& b = m_.Board;
    b.ShowPendingChanges = false;
    if (m_.ChangeCount < 1) return;
    if (day <= 0) {
        if (view_.UnscheduledListMarked()) PlaceCarried(0, 0, false);
        return;
    }
    b.ActivePeriod = period;
    b.ActiveDay = day;
    m_.ObstructionInRoomGroup = false;
    if (b.CarriedPeriods == 1) {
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
            } else if (!JePrepoved(day, period, 1) && o.Block != newestBlock()) {
                PickUp(list[1], 0, day, period, true, false);
            }
        } else {
            ShowObstructions(list);
        }
        return;
    }
    const int last = period + b.CarriedPeriods - 1;
    if (last > kLastPeriod) {
        refuse(QString::fromLatin1(kTextBlockRefused));
        return;
    }
    const ModelTermin& first = m_.ModelTermini[m_.PendingChanges[1].Termin];
    for (int p = period; p <= last; ++p) {
        const bool ownPlace =
            day == first.Day && p >= first.Period && p <= first.Period + b.CarriedPeriods - 1;
        IndexList list = timetable::EmptyIndexList();
        if (ownPlace || timetable::FindObstructions(m_, day, p, list)) {
            refuse(QString::fromLatin1(kTextBlockRefused));
            return;
        }
    }
    if (!JePrepoved(day, period, b.CarriedPeriods)) PlaceCarried(day, period, false);
}

void BoardController::PlaceCarried(int day, int period, bool fromReplacement) {
    if (!CheckRoomGroups(day)) return;
    PendingChange& e = m_.PendingChanges[m_.ChangeCount];
    e.Day = day;
    e.Period = period;
    if (m_.ChangeCount <= 1) {
        if (!SavePendingChanges()) {
            // Nothing was written: the lesson stays in the carrier.
            m_.PendingChanges[m_.ChangeCount].Day = 0;
            m_.PendingChanges[m_.ChangeCount].Period = 0;
            return;
        }
        s_.ShownIndex = 0;
        RollBack(0, true);
        return;
    }
    m_.Board.ShowPendingChanges = true;
    PrikaziOpozorilo(true, fromReplacement);
    s_.ShownIndex = 0;
    s_.Carrying = false;
    view_.ShowCarrier(false);
    BuildUnitListFromHistory(m_.Board.ViewedIndex);
    BuildTeacherListFromHistory(m_.Board.ViewedIndex);
    RefreshView();
    view_.AddPlacementLine();
}

// ---- pending changes ------------------------------------------------------------------------

void BoardController::AddPendingChange(int termin, int block, bool withLine) {
    m_.PendingChanges.resize(static_cast<std::size_t>(m_.ChangeCount) + 1);
    PendingChange& e = m_.PendingChanges[m_.ChangeCount];
    e = PendingChange{};
    e.Block = block;
    e.Termin = termin;
    e.Status = m_.Board.PlacementType;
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

void BoardController::RollBack(int count, bool show) {
    m_.Board.ShowPendingChanges = false;
    if (count >= 0) {
        m_.ChangeCount = count;
        UpdatePopupMenu();
        if (s_.Carrying) {
            if (count > 0) {
                m_.PendingChanges[count].Day = 0;
                m_.PendingChanges[count].Period = 0;
            }
            m_.PendingChanges.resize(static_cast<std::size_t>(count) + 1);
            if (show) {
                view_.ClearHistory(count);
                s_.ShownIndex = 0;
                if (count < 1) {
                    s_.Carrying = false;
                    view_.ShowCarrier(false);
                } else {
                    view_.SetCarrierLabel(
                        m_.ModelSubjectGroups[m_.ModelBlocks[newestBlock()].SubjectGroup]);
                }
                BuildLists();
                if (count == 0) RestoreView();
                RefreshView();
                EnableKontrole(count == 0);
                if (count == 0) view_.MarkUnscheduledList(false);
            }
        }
    }
    s_.CtrlDown = false;
}

bool BoardController::historyHasTargets() const {
    // A lesson in the carrier has no target: confirming then would take it off the timetable.
    return !s_.Carrying && m_.ChangeCount > 0;
}

void BoardController::PotrditevSprememb(bool confirm) {
    const bool replacement = s_.WarningBarReplacement;
    PrikaziOpozorilo(false, false);
    if (confirm) {
        if (!historyHasTargets()) {
            if (s_.Carrying) view_.ShowCarrier(true);
            return;
        }
        if (!SavePendingChanges()) {
            PrikaziOpozorilo(true, replacement);
            return;
        }
        s_.Carrying = true;
        s_.ShownIndex = 0;
        RollBack(0, true);
        return;
    }
    s_.Carrying = true;
    view_.ShowCarrier(true);
    if (replacement)
        RollBack(s_.ReplacementBase, true);
    else
        RollBack(m_.ChangeCount, true);
}

bool BoardController::SavePendingChanges() {
    if (m_.ChangeCount < 1) return true;
    const PendingChange& first = m_.PendingChanges[1];
    if (m_.ChangeCount == 1 && first.Day == 0 && first.Termin == timetable::kScratchTermin)
        return true;
    const int carried = saveSingleLesson_ ? 1 : m_.Board.CarriedPeriods;
    db::Connection& conn = core::ProjectConnection();
    TimetableModel work = m_;
    try {
        db::Transaction transaction(conn);
        saveAll(work, conn, carried);
        transaction.commit();
    } catch (const std::exception& error) {
        core::ReportError(error);
        return false;
    }
    m_ = std::move(work);
    return true;
}

void BoardController::saveAll(TimetableModel& w, db::Connection& conn, int carried) {
    for (int i = 1; i <= w.ChangeCount; ++i) {
        const PendingChange& e = w.PendingChanges[i];
        if (i == 1 && e.Termin == timetable::kScratchTermin && e.Day > 0) {
            // The lesson of entry 2 stood where the new lesson goes.
            ClearOldPosition(w, 2);
            insertNewLesson(w, conn, 1, carried);
        } else if (carried == 1) {
            if (i == 1) ClearOldPosition(w, 1);
            ClearOldPosition(w, i + 1);
            saveChange(w, conn, i);
        } else {
            saveBlockChange(w, conn, i, carried);
        }
    }
}

void BoardController::saveChange(TimetableModel& w, db::Connection& conn, int i) {
    const PendingChange& e = w.PendingChanges[i];
    const int t = e.Termin == timetable::kScratchTermin ? w.ModelTermini.Last() : e.Termin;
    if (t <= 0) return;
    ModelTermin& termin = w.ModelTermini[t];
    for (int r = 1; r <= LastPosition(termin.Rows); ++r) {
        const int id = termin.Rows[r].LessonId;
        const int room = r <= LastPosition(e.Rooms) ? e.Rooms[r] : 0;
        if (e.Day <= 0) {
            conn.execute(QStringLiteral("DELETE FROM TERMINI WHERE ID = ?"), {id});
            continue;
        }
        const QVariant roomId = room > 0 ? QVariant(w.ModelRooms[room].Id) : QVariant();
        conn.execute(QStringLiteral("UPDATE TERMINI SET DAN = ?, URA = ?, TIP = ?, "
                                    "ODDELEK_NASTISNJEN = 0, PROSTOR_NATISNJEN = 0, "
                                    "UCITELJ_NATISNJEN = 0, ID_PROSTORA = ? WHERE ID = ?"),
                     {e.Day, e.Period, TipText(e.Status), roomId, id});
        termin.Day = e.Day;
        termin.Period = e.Period;
        termin.Type = e.Status;
        termin.Rows[r].Room = room;
        SetRowOccupancy(w, e.Day, e.Period, room, e.Block, t, r);
    }
    if (e.Day <= 0)
        ++w.ModelBlocks[e.Block].HoursLeft;
    else
        SetUnitOccupancy(w, e.Day, e.Period, e.Block, t);
}

void BoardController::saveBlockChange(TimetableModel& w, db::Connection& conn, int i, int carried) {
    PendingChange& e = w.PendingChanges[i];
    const ModelTermin& start = w.ModelTermini[e.Termin];
    const int oldDay = start.Day, oldPeriod = start.Period, newPeriod = e.Period;
    const auto& group = w.ModelUnitGroups[w.ModelBlocks[e.Block].UnitGroup];
    for (int k = 0; k < carried && oldPeriod + k <= kLastPeriod; ++k) {
        const int t = group.Occupancy(oldDay, oldPeriod + k);
        if (t <= 0) continue;
        w.PendingChanges[i].Termin = t;
        w.PendingChanges[i].Period = newPeriod + k;
        if (i == 1) ClearOldPosition(w, i);
        ClearOldPosition(w, i + 1);
        saveChange(w, conn, i);
    }
}

void BoardController::insertNewLesson(TimetableModel& w, db::Connection& conn, int i, int carried) {
    const PendingChange e = w.PendingChanges[i];
    const auto& rows = w.ModelBlocks[e.Block].Rows;
    const core::CurrentContext& context = core::current();
    for (int p = e.Period; p < e.Period + carried && p <= kLastPeriod; ++p) {
        ModelTermin fresh;
        fresh.Block = e.Block;
        fresh.Day = e.Day;
        fresh.Period = p;
        fresh.Type = e.Status;
        const int t = w.ModelTermini.Append(fresh);
        --w.ModelBlocks[e.Block].HoursLeft;
        for (int r = 1; r <= LastPosition(e.Rooms) && r <= LastPosition(rows); ++r) {
            const int room = e.Rooms[r];
            const QVariant roomId = room > 0 ? QVariant(w.ModelRooms[room].Id) : QVariant();
            conn.execute(QStringLiteral("INSERT INTO TERMINI (ID_URNIKA, ID_TURNUSA, ID_RAZPOREDA, "
                                        "ID_PROSTORA, DAN, URA, TIP, ODDELEK_NASTISNJEN, "
                                        "PROSTOR_NATISNJEN, UCITELJ_NATISNJEN) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                         {context.timetableId, context.turnId, rows[r].ArrangementRowId, roomId,
                          e.Day, p, TipText(e.Status)});
            const int id = static_cast<int>(conn.lastInsertRowId());
            w.ModelTermini[t].Rows.push_back({id, r, room});
            SetRowOccupancy(w, e.Day, p, room, e.Block, t, r);
        }
        SetUnitOccupancy(w, e.Day, p, e.Block, t);
    }
}

void BoardController::UpdatePopupMenu() {
    const bool pending = m_.ChangeCount > 0;
    view_.SetPopupEnabled(pending, ReplacementEnabled(), pending, !pending);
}

bool BoardController::ReplacementEnabled() const {
    return m_.ChangeCount > 0 && m_.Board.CarriedPeriods < 2;
}

// ---- replacement search ---------------------------------------------------------------------

bool BoardController::IstiPredmetTaDan(int day, int originDay, int block) const {
    if (day == originDay) return false;
    const auto& group = m_.ModelUnitGroups[m_.ModelBlocks[block].UnitGroup];
    for (int p = 0; p <= kLastPeriod; ++p) {
        const int t = group.Occupancy(day, p);
        if (t > 0 && m_.ModelTermini[t].Block == block) return true;
    }
    return false;
}

bool BoardController::PreizkusiTerminZaMenjavo(int day, int period, int originDay,
                                               int originPeriod) {
    m_.ObstructionInRoomGroup = false;
    IndexList list = timetable::EmptyIndexList();
    timetable::FindObstructions(m_, day, period, list);
    if (LastPosition(list) != 1 || m_.ObstructionInRoomGroup) return false;
    const int o = list[1];
    const int oBlock = m_.ModelTermini[o].Block;
    const int baseGroup = m_.ModelBlocks[m_.PendingChanges[s_.ReplacementBase].Block].UnitGroup;
    if (m_.ModelBlocks[oBlock].UnitGroup != baseGroup || oBlock == newestBlock()) return false;
    PendingChange& sought = m_.PendingChanges[m_.ChangeCount];
    const int keptDay = sought.Day, keptPeriod = sought.Period;
    // A refused room check picks nothing up: the cell cannot take the lesson.
    if (!PickUp(o, 0, day, period, false, false)) return false;
    IndexList atOrigin = timetable::EmptyIndexList();
    const bool blocked = timetable::FindObstructions(m_, originDay, originPeriod, atOrigin);
    RollBack(s_.ReplacementBase, false);
    m_.PendingChanges[m_.ChangeCount].Day = keptDay;
    m_.PendingChanges[m_.ChangeCount].Period = keptPeriod;
    if (blocked) return false;
    return PickUp(o, 0, day, period, false, true);
}

void BoardController::NajdiMenjavo() {
    const int k = s_.ReplacementBase;
    if (k < 1 || k > m_.ChangeCount) return;
    const int block = m_.PendingChanges[k].Block;
    int originDay = 0, originPeriod = 0;
    if (k == 1) {
        if (m_.PendingChanges[1].Termin == timetable::kScratchTermin) {
            view_.SetWarningText(QString::fromLatin1(kTextNoReplacement));
            return;
        }
        originDay = m_.ModelTermini[m_.PendingChanges[1].Termin].Day;
        originPeriod = m_.ModelTermini[m_.PendingChanges[1].Termin].Period;
    } else {
        originDay = m_.PendingChanges[k - 1].Day;
        originPeriod = m_.PendingChanges[k - 1].Period;
    }
    int cell = s_.LastTriedCell;
    int visited = 0;
    while (visited < timetable::kWeekCells) {
        cell = (cell + 1) % timetable::kWeekCells;
        ++visited;
        const int day = cell / 16 + 1;
        const int period = cell % 16;
        if (IstiPredmetTaDan(day, originDay, block)) {
            visited += kLastPeriod - period;
            cell = timetable::CellIndex(day, kLastPeriod);
            continue;
        }
        if (day == originDay && period == originPeriod) continue;
        if (PreizkusiTerminZaMenjavo(day, period, originDay, originPeriod)) {
            s_.LastTriedCell = cell;
            PlaceCarried(originDay, originPeriod, true);
            return;
        }
    }
    view_.SetWarningText(QString::fromLatin1(kTextNoReplacement));
}

// ---- commands -------------------------------------------------------------------------------

void BoardController::changeRoomsAndSave() {
    const int changesAtOpen = m_.ChangeCount;
    if (!view_.ShowRoomDialog(false)) return;
    // A room change of a lesson that was not carried writes that lesson alone, whatever
    // length was carried last.
    saveSingleLesson_ = changesAtOpen == 0;
    const bool saved = SavePendingChanges();
    saveSingleLesson_ = false;
    if (!saved && changesAtOpen == 0) {
        m_.ChangeCount = 0;
        m_.PendingChanges.resize(1);
        return;
    }
    RollBack(0, true);
    m_.PendingChanges.resize(1);
}

void BoardController::PopUpMenuNovProstor() {
    if (!s_.EditingEnabled) return;
    if (m_.Board.ActiveBlock <= 0 && m_.ChangeCount == 0) return;
    if (s_.WarningBarVisible) return;
    changeRoomsAndSave();
    view_.RedrawWeek();
}

void BoardController::PopUpMenuNajdi() {
    view_.FindInList(m_.Board.TeacherView);
}

void BoardController::PopUpMenuMenjava() {
    if (!s_.EditingEnabled || !ReplacementEnabled()) return;
    if (s_.WarningBarVisible && s_.WarningBarReplacement) {
        s_.Carrying = true;
        RollBack(s_.ReplacementBase, false);
        view_.ClearHistory(m_.ChangeCount);
    } else {
        s_.LastTriedCell = timetable::kWeekCells - 1;
        s_.ReplacementBase = m_.ChangeCount;
    }
    NajdiMenjavo();
}

void BoardController::PopUpMenuStalenVnos() {
    SetStatus(m_.Board.PlacementType != timetable::kTypeManual ? timetable::kTypeManual
                                                               : timetable::kTypePermanent);
}

void BoardController::PopUpMenuPreklopUrnikov() {
    SetView(!m_.Board.TeacherView);
    RefreshView();
}

void BoardController::PopUpMenuPreklopOznak() {
    int& mode = m_.Board.TeacherView ? m_.Board.TeacherLabelMode : m_.Board.UnitLabelMode;
    mode = (mode + 1) % 3;
    s_.ShownIndex = 0;
    RefreshView();
}

QString BoardController::UnscheduleSql(bool teacherView, bool includePermanent) {
    QString sql = QStringLiteral(
        "DELETE FROM TERMINI WHERE TERMINI.ID_TURNUSA = ? AND TERMINI.ID_URNIKA = ?");
    if (!includePermanent) sql += QStringLiteral(" AND TERMINI.TIP <> 's'");
    sql += QStringLiteral(" AND TERMINI.ID_RAZPOREDA IN (SELECT RAZPORED.ID FROM RAZPORED");
    if (teacherView)
        sql += QStringLiteral(" WHERE RAZPORED.ID_UCITELJA = ?)");
    else
        sql += QStringLiteral(
            " INNER JOIN ODDELKI_V_SKUPINI ON RAZPORED.ID_SKUPINE_ODDELKOV = "
            "ODDELKI_V_SKUPINI.ID_SKUPINE WHERE ODDELKI_V_SKUPINI.ID_ODDELKA = ?)");
    return sql;
}

void BoardController::PopUpMenuBrisiUrnikOddelka() {
    if (!s_.EditingEnabled || m_.ChangeCount > 0) return;
    const auto& b = m_.Board;
    if (b.ViewedIndex <= 0) return;
    const QString name = b.TeacherView ? m_.ModelTeachers[b.ViewedIndex].FullName
                                       : m_.ModelUnits[b.ViewedIndex].Label;
    const int id =
        b.TeacherView ? m_.ModelTeachers[b.ViewedIndex].Id : m_.ModelUnits[b.ViewedIndex].Id;
    const core::CurrentContext& context = core::current();
    bool includePermanent = false;
    if (!view_.ShowUnscheduleDialog(
            {context.arrangementName, context.timetableName, context.turnLabel, name},
            includePermanent))
        return;
    core::ScopedBusy busy;
    try {
        db::Connection& conn = core::ProjectConnection();
        conn.execute(UnscheduleSql(b.TeacherView, includePermanent),
                     {context.turnId, context.timetableId, id});
        s_.ShownIndex = 0;
        LoadCurrentTimetable(conn, m_);
        RefreshView();
    } catch (const std::exception& error) {
        core::ReportError(error);
    }
}

void BoardController::PopUpMenuKorakNazaj() {
    RollBack(m_.ChangeCount - 1, true);
}

void BoardController::PopUpMenuPrekliciVse() {
    RollBack(0, true);
}

bool BoardController::KeyDown(int keyCode, int shift) {
    if (s_.EditingEnabled) view_.SetStatusText(QString());
    bool handled = true;
    switch (keyCode) {
        case kKeyCtrl:
            s_.CtrlDown = true;
            break;
        case kKeyEsc:
            if (!s_.WarningBarVisible) PopUpMenuKorakNazaj();
            break;
        case kKeyPgUp:
        case kKeyPgDn: {
            const bool ctrlOnly = shift == kCtrlMask;
            const int move = keyCode == kKeyPgUp ? (ctrlOnly ? kMoveFirst : kMovePrevious)
                                                 : (ctrlOnly ? kMoveLast : kMoveNext);
            if (view_.MoveList(shownList(), move)) RefreshView();
            break;
        }
        case kKeyF2:
            if (s_.WarningBarVisible || !s_.EditingEnabled) break;
            if (m_.ChangeCount > 0) {
                m_.Board.ActiveDay = 0;
                m_.Board.ActivePeriod = 0;
                PopUpMenuNovProstor();
            } else if (s_.HoverDay >= 1 && s_.HoverTermin >= 1) {
                m_.Board.ActiveDay = s_.HoverDay;
                m_.Board.ActivePeriod = s_.HoverPeriod;
                m_.Board.ActiveTermin = s_.HoverTermin;
                m_.Board.ActiveBlock = s_.HoverBlock;
                PopUpMenuNovProstor();
            }
            break;
        case kKeyF3:
            PopUpMenuNajdi();
            break;
        case kKeyF4:
            if (ReplacementEnabled()) PopUpMenuMenjava();
            break;
        case kKeyF5:
            PopUpMenuStalenVnos();
            break;
        case kKeyF6:
            PopUpMenuPreklopUrnikov();
            break;
        case kKeyF7:
            PopUpMenuPreklopOznak();
            break;
        case kKeyF10:
            if (m_.ChangeCount == 0 && s_.EditingEnabled) PopUpMenuBrisiUrnikOddelka();
            break;
        case kKeyF11:
            if (m_.ChangeCount >= 1 && !s_.WarningBarVisible) PopUpMenuPrekliciVse();
            break;
        default:
            handled = false;
            break;
    }
    if (s_.WarningBarVisible) {
        if (keyCode == kKeyF12) {
            PotrditevSprememb(true);
            handled = true;
        } else if (keyCode == kKeyEsc) {
            PotrditevSprememb(false);
            handled = true;
        }
    }
    return handled;
}

void BoardController::MouseWheel(int delta) {
    KeyDown(delta > 0 ? kKeyPgUp : kKeyPgDn, 0);
}

}  // namespace dd::board
