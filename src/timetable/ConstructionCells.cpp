// The cell masks of the construction engine (see Construction.h): rebuilt from the model
// when an operation comes from outside, then kept in step by every write the engine makes,
// including the writes that round three undoes.

#include <bit>

#include "timetable/Construction.h"

namespace dd::timetable {

namespace {

// Adds a block to an index's list once (blocks arrive in ascending order).
void AddBlock(std::vector<std::vector<int>>& lists, int index, int block) {
    // An index outside the table is passed over, so callers can hand in a row's teacher without
    // checking it first.
    if (index < 0 || index >= static_cast<int>(lists.size())) return;
    std::vector<int>& list = lists[index];
    // Comparing with the last entry is enough because of that order: a block naming the same
    // teacher in two rows is still listed once.
    if (list.empty() || list.back() != block) list.push_back(block);
}

// Empties the inner lists without giving up their storage, so repeated rebuilds need few new
// allocations.
template <class T>
void ResetLists(std::vector<std::vector<T>>& lists, std::size_t size) {
    lists.resize(size);
    for (auto& list : lists) list.clear();
}

}  // namespace

void Construction::YieldToLoop() {
    sink_->Yield();
    // ModelChanged may have been called during the yield. Inside an operation the masks must be
    // read again at once; outside one, the next CellScope does it on entry.
    if (resync_ && depth_ > 0) SyncCells();
}

void Construction::SyncCells() {
    resync_ = false;
    // The block cells are replaced below, so scores computed from the earlier ones no longer hold.
    rescore_ = true;
    const TimetableModel& m = model_;
    const std::size_t units = m.ModelUnits.size();
    const std::size_t teachers = m.ModelTeachers.size();
    const std::size_t rooms = m.ModelRooms.size();
    const std::size_t groups = m.ModelUnitGroups.size();
    const std::size_t blocks = m.ModelBlocks.size();
    const auto difficultyOf = [&](int termin) {
        return m.ModelBlocks[m.ModelTermini[termin].Block].Difficulty;
    };

    unitBusy_.assign(units, WeekMask{});
    unitProhibited_.assign(units, WeekMask{});
    unitDifficulty_.assign(units, std::array<int, kDays>{});
    for (std::size_t u = 0; u < units; ++u) {
        const ModelUnit& unit = m.ModelUnits[u];
        for (int d = 1; d < kDays; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                const int t = unit.Occupancy(d, p);
                // Any value other than 0 makes the cell busy, but only a positive one names a
                // lesson. A negative value therefore blocks the period without adding to the day's
                // difficulty.
                if (t != 0) unitBusy_[u][d] |= static_cast<DayMask>(1u << p);
                if (unit.Prohibited(d, p)) unitProhibited_[u][d] |= static_cast<DayMask>(1u << p);
                if (p >= 1 && t > 0) unitDifficulty_[u][d] += difficultyOf(t);
            }
        }
    }

    teacherBusy_.assign(teachers, WeekMask{});
    teacherProhibited_.assign(teachers, WeekMask{});
    for (std::size_t t = 0; t < teachers; ++t) {
        const ModelTeacher& teacher = m.ModelTeachers[t];
        for (int d = 1; d < kDays; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                const DayMask bit = static_cast<DayMask>(1u << p);
                if (teacher.Occupancy(d, p).Termin != 0) teacherBusy_[t][d] |= bit;
                if (teacher.Prohibited(d, p)) teacherProhibited_[t][d] |= bit;
            }
        }
    }

    roomBusy_.assign(rooms, WeekMask{});
    roomProhibited_.assign(rooms, WeekMask{});
    roomBuilding_.assign(rooms, 0);
    for (std::size_t r = 0; r < rooms; ++r) {
        const ModelRoom& room = m.ModelRooms[r];
        roomBuilding_[r] = room.BuildingId;
        for (int d = 1; d < kDays; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                const DayMask bit = static_cast<DayMask>(1u << p);
                if (room.Occupancy(d, p).Termin != 0) roomBusy_[r][d] |= bit;
                if (room.Prohibited(d, p)) roomProhibited_[r][d] |= bit;
            }
        }
    }
    // Every room entry counts its usable members cell by cell.
    ResetLists(roomEntriesOf_, rooms);
    roomFreeCount_.assign(rooms, std::array<std::uint16_t, kMatrixCells>{});
    roomFree_.assign(rooms, WeekMask{});
    // Builds both directions: what each entry can offer per cell, and for each room the entries it
    // belongs to, so that WriteRoomCell can update them without a search. It reads the busy and
    // prohibited masks of the members, so those must already be filled for every room.
    for (std::size_t g = 0; g < rooms; ++g) {
        const IndexList& members = m.ModelRooms[g].Members;
        for (int k = 1; k <= LastPosition(members); ++k) {
            const int member = members[k];
            roomEntriesOf_[member].emplace_back(static_cast<int>(g), k);
            for (int d = 1; d < kDays; ++d) {
                // The complement is computed as an int; the cast keeps just the sixteen period
                // bits.
                const DayMask usable =
                    static_cast<DayMask>(~(roomBusy_[member][d] | roomProhibited_[member][d]));
                // The entry's mask is the union over its members: with three members of which one
                // is busy, the count is 2 and the bit stays set.
                roomFree_[g][d] |= usable;
                for (int p = 0; p < kPeriods; ++p)
                    roomFreeCount_[g][d * kPeriods + p] += usable >> p & 1;
            }
        }
    }
    // Takes the fresh room masks as its starting point, so it has to follow the loops that fill
    // them.
    groupCells_.Reset(m, frames_.RoomLoads, roomBusy_, roomProhibited_);

    groupFrame_.assign(groups, WeekMask{});
    // A group for which no frame was built keeps an empty mask, that is, no usable period.
    for (std::size_t g = 0; g < groups && g < frames_.UnitGroupFrames.size(); ++g) {
        const ConstructionFrame& frame = frames_.UnitGroupFrames[g];
        for (int d = 1; d < kDays; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                if (frame.Cells(d, p) == kFrameUsable)
                    groupFrame_[g][d] |= static_cast<DayMask>(1u << p);
            }
        }
    }

    ResetLists(unitBlocks_, units);
    ResetLists(teacherBlocks_, teachers);
    ResetLists(roomBlocks_, rooms);
    ResetLists(groupBlocks_, rooms);
    blockCells_.assign(blocks, BlockCells{});
    // The weight is worked out only when there is a profile for every teacher in the model;
    // otherwise it stays 0.
    const bool profiles = frames_.TeacherProfiles.size() >= teachers;
    for (int b = 1; b < static_cast<int>(blocks); ++b) {
        const ModelBlock& block = m.ModelBlocks[b];
        BlockCells& cells = blockCells_[b];
        // Bits 1 to 5 are set, one for each day, so the first scan counts them all; bit 0 is clear
        // because days start at 1.
        cells.Dirty = 0x3E;
        if (profiles) cells.Weight = BlockWeight(b);
        // A block without a unit group keeps FirstUnit 0 and is listed under no unit.
        if (block.UnitGroup >= 1) {
            const IndexList& members = m.ModelUnitGroups[block.UnitGroup].Members;
            for (int k = 1; k <= LastPosition(members); ++k) AddBlock(unitBlocks_, members[k], b);
            if (LastPosition(members) >= 1) cells.FirstUnit = members[1];
        }
        // A block of one row without the brake asks only whether its room entry has a usable
        // member; the others ask about each member room.
        const int rows = LastPosition(block.Rows);
        // The entry's blocks are marked only when its count moves between 0 and 1. With the brake
        // on, or with several rows competing for rooms, it matters which member is usable, so a
        // change from 2 to 1 can alter the answer too; such blocks are listed under the member
        // rooms instead.
        const bool byEntry = rows == 1 && !options_.BuildingBrake;
        for (int i = 1; i <= rows; ++i) {
            AddBlock(teacherBlocks_, block.Rows[i].Teacher, b);
            const int g = block.Rows[i].Room;
            if (g <= 0) continue;
            if (byEntry) {
                AddBlock(groupBlocks_, g, b);
                continue;
            }
            const IndexList& members = m.ModelRooms[g].Members;
            for (int k = 1; k <= LastPosition(members); ++k) AddBlock(roomBlocks_, members[k], b);
        }
    }
    TrackAllHours();
    // The lessons of each block on each day of its first unit, unit by unit.
    for (std::size_t u = 1; u < units; ++u) {
        const ModelUnit& unit = m.ModelUnits[u];
        for (int d = 1; d < kDays; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                const int t = unit.Occupancy(d, p);
                if (t <= 0) continue;
                BlockCells& cells = blockCells_[m.ModelTermini[t].Block];
                if (cells.FirstUnit == static_cast<int>(u)) ++cells.DayLessons[d];
            }
        }
    }
}

void Construction::TrackAllHours() {
    const std::size_t blocks = model_.ModelBlocks.size();
    // Each word holds 64 blocks, so block 70 is bit 6 of word 1. The extra word covers the
    // remainder: 130 entries need three words.
    withHours_.assign(blocks / 64 + 1, 0);
    for (std::size_t b = 1; b < blocks; ++b)
        TrackHours(static_cast<int>(b), model_.ModelBlocks[b].HoursLeft);
}

void Construction::MarkDay(const std::vector<std::vector<int>>& blocksOf, int index, int day) {
    // Outside round one's counting there is nothing to keep up to date, so the walk over the
    // blocks is saved.
    if (!countsLive_) return;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << day);
    // Just this day is counted again for each block, but its whole score has to be computed anew.
    for (int b : blocksOf[index]) {
        blockCells_[b].Dirty |= bit;
        MarkPending(b);
    }
}

void Construction::WriteRoomCell(int room, int day, int period, OccupancyEntry value) {
    OccupancyEntry& cell = model_.ModelRooms[room].Occupancy(day, period);
    const bool wasBusy = cell.Termin != 0;
    const bool busy = value.Termin != 0;
    cell = value;
    // When one lesson replaces another the room stays busy. Going on would change the usable
    // counts a second time for the same cell.
    if (wasBusy == busy) return;
    const DayMask bit = static_cast<DayMask>(1u << period);
    roomBusy_[room][day] = busy ? roomBusy_[room][day] | bit : roomBusy_[room][day] & ~bit;
    MarkDay(roomBlocks_, room, day);
    // A room prohibited at this period was never counted as usable, so taking or freeing it must
    // leave the entries' counts alone.
    if (roomProhibited_[room][day] & bit) return;
    const int at = RoomGroupCells::Cell(day, period);
    for (const auto& [g, k] : roomEntriesOf_[room]) {
        // The cell lists and the counts describe the same members and have to change together.
        if (groupCells_.Kept(g)) groupCells_.SetUsable(g, k, at, !busy);
        std::uint16_t& count = roomFreeCount_[g][day * kPeriods + period];
        count = static_cast<std::uint16_t>(busy ? count - 1 : count + 1);
        // The entry's usable periods change with its first member taken or freed.
        if (count != (busy ? 0 : 1)) continue;
        // Reached only when the count went from 1 to 0 or from 0 to 1. A step from 3 to 2 leaves
        // the entry usable, so neither its bit nor its blocks need attention.
        roomFree_[g][day] = count ? roomFree_[g][day] | bit : roomFree_[g][day] & ~bit;
        MarkDay(groupBlocks_, g, day);
    }
}

void Construction::WriteTeacherCell(int teacher, int day, int period, OccupancyEntry value) {
    OccupancyEntry& cell = model_.ModelTeachers[teacher].Occupancy(day, period);
    const bool wasBusy = cell.Termin != 0;
    const bool busy = value.Termin != 0;
    cell = value;
    // The masks hold only whether the teacher is busy, so a different lesson in a busy cell
    // changes nothing for the blocks.
    if (wasBusy == busy) return;
    const DayMask bit = static_cast<DayMask>(1u << period);
    DayMask& mask = teacherBusy_[teacher][day];
    mask = busy ? mask | bit : mask & ~bit;
    MarkDay(teacherBlocks_, teacher, day);
}

// Unlike the room and teacher writes, this one does not stop when the cell stays busy: another
// lesson there can belong to another block, which changes the day's lesson count and difficulty.
void Construction::WriteUnitCell(int unit, int day, int period, int value) {
    int& cell = model_.ModelUnits[unit].Occupancy(day, period);
    const int old = cell;
    cell = value;
    const DayMask bit = static_cast<DayMask>(1u << period);
    DayMask& mask = unitBusy_[unit][day];
    mask = value != 0 ? mask | bit : mask & ~bit;
    // The day test looks at the block's first unit; the difficulty sums skip period 0.
    for (const auto& [termin, step] : {std::pair{old, -1}, std::pair{value, 1}}) {
        if (termin <= 0) continue;
        const int block = model_.ModelTermini[termin].Block;
        BlockCells& cells = blockCells_[block];
        if (cells.FirstUnit == unit)
            cells.DayLessons[day] = static_cast<std::uint8_t>(cells.DayLessons[day] + step);
        if (period >= 1) unitDifficulty_[unit][day] += step * model_.ModelBlocks[block].Difficulty;
    }
    MarkDay(unitBlocks_, unit, day);
}

// ---- writes that the third round may undo ------------------------------------------------

void Construction::SetRoomCell(int room, int day, int period, OccupancyEntry value) {
    // The old entry has to be read before the write below replaces it. Day and period are packed
    // into one number, which UndoTo splits again.
    if (journaling_) {
        const OccupancyEntry cell = model_.ModelRooms[room].Occupancy(day, period);
        undo_.push_back(
            {UndoEntry::RoomCell, room, day * kPeriods + period, cell.Termin, cell.Row});
    }
    WriteRoomCell(room, day, period, value);
}

void Construction::SetTeacherCell(int teacher, int day, int period, OccupancyEntry value) {
    if (journaling_) {
        const OccupancyEntry cell = model_.ModelTeachers[teacher].Occupancy(day, period);
        // The row is kept beside the lesson, since an entry put back without it would no longer
        // say which row it came from.
        undo_.push_back(
            {UndoEntry::TeacherCell, teacher, day * kPeriods + period, cell.Termin, cell.Row});
    }
    WriteTeacherCell(teacher, day, period, value);
}

void Construction::SetUnitCell(int unit, int day, int period, int value) {
    if (journaling_) {
        // A unit cell is a single number, so the second old value is unused.
        undo_.push_back({UndoEntry::UnitCell, unit, day * kPeriods + period,
                         model_.ModelUnits[unit].Occupancy(day, period), 0});
    }
    WriteUnitCell(unit, day, period, value);
}

void Construction::SetHoursLeft(int block, int value) {
    int& hours = model_.ModelBlocks[block].HoursLeft;
    // Logged while the reference still shows the old hours.
    if (journaling_) undo_.push_back({UndoEntry::HoursLeft, block, 0, hours, 0});
    hours = value;
    TrackHours(block, value);
    // The hours left help to decide the length of the next lesson, and with it which positions
    // count as free.
    if (countsLive_) MarkPending(block);
}

void Construction::SetHoursToPlace(int value) {
    // There is one such total, so the entry needs neither index nor cell.
    if (journaling_) undo_.push_back({UndoEntry::HoursToPlace, 0, 0, frames_.HoursToPlace, 0});
    frames_.HoursToPlace = value;
}

void Construction::SetLessonDay(int termin, int day) {
    int& cell = model_.ModelTermini[termin].Day;
    // Only the day is logged; a change to the lesson's period made next to this call would not be
    // undone.
    if (journaling_) undo_.push_back({UndoEntry::LessonDay, termin, 0, cell, 0});
    cell = day;
}

int Construction::AppendLesson(int block, int day, int period, int rows) {
    // Rows count from 1, so a lesson of two rows needs three places, with row 0 unused.
    const std::size_t size = static_cast<std::size_t>(rows) + 1;
    ModelTermin& termin = model_.ModelTermini.AppendRecycled(size);
    termin.Day = day;
    termin.Period = period;
    termin.Block = block;
    termin.Type = kTypeUnsaved;
    termin.Rows.resize(size);
    // The storage may have served an earlier lesson, so every row is written afresh, each carrying
    // its own number in the middle.
    for (std::size_t k = 0; k < size; ++k) termin.Rows[k] = {0, static_cast<int>(k), 0};
    const int position = model_.ModelTermini.Last();
    // The position is enough to undo the append, as long as the lesson is the last one again by
    // then.
    if (journaling_) undo_.push_back({UndoEntry::LessonAppended, position, 0, 0, 0});
    return position;
}

// Goes back to the state the model had when the log was mark entries long; a mark of 0 undoes
// everything logged. The newest entry is undone first, so a cell changed from 7 to 0 and then to 9
// gets 0 and finally 7 again. This order also clears cells naming an appended lesson, when they
// were written after it, before the lesson itself goes.
void Construction::UndoTo(std::size_t mark) {
    while (undo_.size() > mark) {
        // Copied, because pop_back destroys the entry.
        const UndoEntry e = undo_.back();
        undo_.pop_back();
        // Reverses the packing of the Set functions: with 16 periods a day, cell 35 is day 2,
        // period 3.
        const int day = e.Cell / kPeriods;
        const int period = e.Cell % kPeriods;
        switch (e.What) {
            case UndoEntry::RoomCell:
                // The Write functions bring the masks back along with the model. The Set functions
                // would log each restoration while journaling is on, and the loop would never
                // reach the mark.
                WriteRoomCell(e.Index, day, period, {e.Old1, e.Old2});
                break;
            case UndoEntry::TeacherCell:
                WriteTeacherCell(e.Index, day, period, {e.Old1, e.Old2});
                break;
            case UndoEntry::UnitCell:
                WriteUnitCell(e.Index, day, period, e.Old1);
                break;
            case UndoEntry::HoursLeft:
                model_.ModelBlocks[e.Index].HoursLeft = e.Old1;
                // The hours are put back directly, so the block's bit must be updated here, or a
                // later pass could miss a block that has hours left again.
                TrackHours(e.Index, e.Old1);
                break;
            case UndoEntry::HoursToPlace:
                frames_.HoursToPlace = e.Old1;
                break;
            case UndoEntry::LessonDay:
                model_.ModelTermini[e.Index].Day = e.Old1;
                break;
            case UndoEntry::LessonAppended:
                // Drops the lesson and whatever follows it: for an append at position 41, position
                // 40 becomes the last.
                model_.ModelTermini.Truncate(e.Index - 1);
                break;
        }
    }
}

}  // namespace dd::timetable
