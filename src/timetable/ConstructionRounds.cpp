// Rounds two and three of the automatic construction.
//
// Round three searches by displacement: to place a block's next lesson it clears a position
// of the lessons in the way and re-places each of them, one level deeper, restoring the
// model when a chain fails. The restore replays an undo log of the writes made since the
// attempt began (occupancy cells, hours left, days of termini, appended termini and the
// hours to place); ThirdRoundRestore::CopyModel copies the five model tables instead, the
// slow way the search was first described, and is kept to check that both agree.

#include <bit>

#include "platform/sys/Clock.h"
#include "timetable/Construction.h"
#include "timetable/ConstructionMasks.h"

namespace dd::timetable {

struct Construction::Snapshot {
    LessonTable Termini;
    std::vector<ModelRoom> Rooms;
    std::vector<ModelTeacher> Teachers;
    std::vector<ModelBlock> Blocks;
    std::vector<ModelUnit> Units;
    int HoursToPlace = 0;
};

using masks::Members;
using masks::NearEnough;
using masks::Starts;

void Construction::UseGeneralRooms() {
    CellScope scope(*this);
    for (int b = 1; b <= LastPosition(model_.ModelBlocks); ++b) {
        ModelBlock& block = model_.ModelBlocks[b];
        if (block.HoursGivenUp <= 0) continue;
        block.HoursLeft = block.HoursGivenUp;
        block.HoursGivenUp = 0;
        for (int r = 1; r <= LastPosition(block.Rows); ++r) {
            const int g = block.Rows[r].Room;
            if (g <= 0 || Members(model_, g) != 1) continue;
            const int member = model_.ModelRooms[g].Members[1];
            if (model_.ModelRooms[member].Specialized) continue;
            block.Rows[r].Room = model_.CommonRoomsGroupIndex;
        }
    }
    roundOne();
}

void Construction::CheckPlacedCount() {
    if (placedCount_ == Placed()) return;
    placedCount_ = Placed();
    lastChangeTimeMs_ = dd::sys::monotonicMs();
}

void Construction::RunThirdRound() {
    CellScope scope(*this);
    lastChangeTimeMs_ = dd::sys::monotonicMs();
    thirdRoundRunning_ = true;
    sink_->ThirdRoundStarted();
    for (int b = 1; b <= LastPosition(model_.ModelBlocks); ++b) {
        ModelBlock& block = model_.ModelBlocks[b];
        if (block.HoursGivenUp <= 0) continue;
        block.HoursLeft = block.HoursGivenUp;
        block.HoursGivenUp = 0;
    }
    TrackAllHours();
    placedCount_ = placedAtThirdStart_ = Placed();
    passes_ = 0;
    journaling_ = options_.Restore == ThirdRoundRestore::UndoLog;
    undo_.clear();

    bool done = frames_.HoursToPlace <= 0;
    for (int depth = 1; !done && thirdRoundRunning_ && depth < 100; ++depth) {
        passes_ = depth;
        // A search that ends leaves every other block with the hours it had or fewer, so
        // the blocks with hours at the start of the pass are all the pass has to visit.
        waiting_.clear();
        for (std::size_t w = 0; w < withHours_.size(); ++w) {
            for (std::uint64_t bits = withHours_[w]; bits; bits &= bits - 1)
                waiting_.push_back(static_cast<int>(w * 64) + std::countr_zero(bits));
        }
        for (int b : waiting_) {
            if (model_.ModelBlocks[b].HoursLeft <= 0) continue;
            displaceAndPlace(b, 0, depth);
            // What a finished top-level search kept can no longer be undone.
            undo_.clear();
            CheckPlacedCount();
            if (frames_.HoursToPlace <= 0) {
                done = true;
                break;
            }
        }
    }

    journaling_ = false;
    undo_.clear();
    thirdRoundRunning_ = false;
    sink_->ThirdRoundEnded();
}

bool Construction::DisplaceAndPlace(int block, int level, int depth) {
    CellScope scope(*this);
    return displaceAndPlace(block, level, depth);
}

bool Construction::displaceAndPlace(int block, int level, int depth) {
    YieldToLoop();
    const bool copying = options_.Restore == ThirdRoundRestore::CopyModel;
    const std::size_t mark = undo_.size();
    std::unique_ptr<Snapshot> snapshot;
    if (copying) {
        snapshot.reset(new Snapshot{model_.ModelTermini, model_.ModelRooms, model_.ModelTeachers,
                                    model_.ModelBlocks, model_.ModelUnits, frames_.HoursToPlace});
    }
    const auto restore = [&] {
        if (!copying) {
            UndoTo(mark);
            return;
        }
        model_.ModelTermini = snapshot->Termini;
        model_.ModelRooms = snapshot->Rooms;
        model_.ModelTeachers = snapshot->Teachers;
        model_.ModelBlocks = snapshot->Blocks;
        model_.ModelUnits = snapshot->Units;
        frames_.HoursToPlace = snapshot->HoursToPlace;
        SyncCells();
    };

    if (!thirdRoundRunning_) return false;
    // A lesson taken off a block that had more lessons than hours leaves nothing to place.
    if (model_.ModelBlocks[block].HoursLeft <= 0) return true;
    // A lesson of no periods can never be placed.
    const int length = DolociDozinoBloka(block);
    if (length <= 0) return false;
    if (placeAnywhere(block)) return true;
    if (level + 1 > depth) return false;

    // One list of removed lessons a level, kept for the whole search (sized before any
    // level holds on to its list).
    const std::size_t levels = static_cast<std::size_t>(std::max(level, depth)) + 2;
    if (removedAt_.size() < levels) removedAt_.resize(levels, EmptyIndexList());
    for (int day = 1; day <= 5; ++day) {
        if (usedDay(block, day)) continue;
        // A position that could never take the lesson fails before anything is removed.
        for (std::uint32_t starts = Starts(possiblePeriods(block, day), length); starts;
             starts &= starts - 1) {
            const int period = std::countr_zero(starts);
            // An attempt whose end the masks tell (foresee) removes and restores nothing.
            const Foreseen seen = foresee(block, day, period, length, level + 2 > depth);
            if (seen == Foreseen::Fails) continue;
            if (seen == Foreseen::FirstFitsNowhere) {
                // What entering the lesson and the one search for the first lesson taken off
                // would leave behind.
                progressLeft_ -= length;
                YieldToLoop();
                continue;
            }
            IndexList& removed = removedAt_[level];
            removed.resize(1);
            if (!clearPosition(block, day, period, length, removed)) {
                restore();
                continue;
            }
            // On the last level the lessons taken off may only be placed where they fit as
            // they are. When the first of them fits nowhere even before this lesson is
            // entered, entering it cannot help: the attempt fails as it would after entering
            // the lesson and searching once for the first one, and with the same random draws
            // (none), so only the counters it would have touched are touched.
            if (level + 2 > depth && fitsNowhere(block, day, period, length, removed)) {
                progressLeft_ -= DolociDozinoBloka(block);
                YieldToLoop();
                restore();
                continue;
            }
            enterLesson(block, day, period);
            bool all = true;
            for (int i = 1; i <= LastPosition(removed) && all; ++i) {
                all = displaceAndPlace(removed[i], level + 1, depth);
            }
            if (all) return true;
            restore();
        }
    }
    return false;
}

// ---- foreseeing an attempt ------------------------------------------------------------

// Most attempts of a search end the same way: a lesson in the way may not be moved, the
// teacher's day would stretch too far once the lessons are off, or on the last level the
// first lesson taken off fits nowhere. When no random number would be drawn on the way, the
// end can be read from the masks as they stand, without taking lessons off and putting them
// back. Anything that needs a draw, or a model that is not in step with itself, is left to
// the attempt itself.
Construction::Foreseen Construction::foresee(int block, int day, int period, int length,
                                             bool lastLevel) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    const int rows = LastPosition(b.Rows);
    const DayMask span = static_cast<DayMask>(((1u << length) - 1) << period);
    int first = 0;  // the lesson the attempt would take off first
    // What a cell of the position holds in the way of the lesson.
    enum class Way { Free, Movable, Immovable, Unclear };
    for (int q = period; q < period + length; ++q) {
        const auto inTheWay = [&](int termin) {
            if (termin == 0) return Way::Free;
            if (termin < 0) return Way::Unclear;
            const ModelTermin& t = model_.ModelTermini[termin];
            // A cell out of step with its lesson, or a lesson of the block itself.
            if (t.Day != day || t.Period != q || t.Block == block) return Way::Unclear;
            if (t.Type == kTypePermanent || model_.ModelBlocks[t.Block].BlockLength > 1)
                return Way::Immovable;
            if (first == 0) first = termin;
            return Way::Movable;
        };
        for (int k = 1; k <= LastPosition(members); ++k) {
            const Way way = inTheWay(model_.ModelUnits[members[k]].Occupancy(day, q));
            if (way == Way::Unclear) return Foreseen::Unknown;
            if (way == Way::Immovable) return Foreseen::Fails;
        }
        for (int i = 1; i <= rows; ++i) {
            const Way way =
                inTheWay(model_.ModelTeachers[b.Rows[i].Teacher].Occupancy(day, q).Termin);
            if (way == Way::Unclear) return Foreseen::Unknown;
            if (way == Way::Immovable) return Foreseen::Fails;
        }
        // The rooms of the cell: a room is taken off only by a draw, and none is drawn when
        // the rooms are free already (taking lessons off only frees more).
        if (rows == 1) {
            const int g = b.Rows[1].Room;
            if (g != 0 && !groupHasFreeRoom(block, g, day, q)) return Foreseen::Unknown;
        } else if (rows > 1 && !everyRowHasRoom(block, day, q)) {
            return Foreseen::Unknown;
        }
    }
    // With the cells cleared, the teachers' lessons of the day are those outside the position.
    for (int i = 1; i <= rows; ++i) {
        const int t = b.Rows[i].Teacher;
        const std::uint32_t busy = teacherBusy_[t][day] & ~span;
        const std::uint32_t free = ~(busy | teacherProhibited_[t][day]) & NearEnough(busy);
        if ((free & span) != span) return Foreseen::Fails;
    }
    if (!lastLevel || first == 0) return Foreseen::Unknown;
    return firstFitsNowhere(block, day, span, first) ? Foreseen::FirstFitsNowhere
                                                     : Foreseen::Unknown;
}

// Whether the block of the lesson first taken off would fit nowhere once the position's
// cells were cleared and the block's lesson entered there. It shares a unit or a teacher with
// the block, so on the block's day the position is closed to it; the rest of that day is
// judged generously (its teachers' lessons inside the position gone, rooms and the building
// brake not asked), the other days exactly, as the attempt leaves them as they are.
bool Construction::firstFitsNowhere(int block, int day, DayMask span, int termin) {
    const int other = model_.ModelTermini[termin].Block;
    if (other == block) return false;
    const ModelBlock& b = model_.ModelBlocks[block];
    const ModelBlock& o = model_.ModelBlocks[other];
    // Its lessons taken off with the position: every one of them in the position's cells.
    int taken = 0;
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (std::uint32_t rest = span; rest; rest &= rest - 1) {
        const int q = std::countr_zero(rest);
        int lesson = 0;
        for (int k = 1; k <= LastPosition(members) && lesson == 0; ++k) {
            const int t = model_.ModelUnits[members[k]].Occupancy(day, q);
            if (t != 0 && model_.ModelTermini[t].Block == other) lesson = t;
        }
        for (int i = 1; i <= LastPosition(b.Rows) && lesson == 0; ++i) {
            const int t = model_.ModelTeachers[b.Rows[i].Teacher].Occupancy(day, q).Termin;
            if (t != 0 && model_.ModelTermini[t].Block == other) lesson = t;
        }
        taken += lesson != 0;
    }
    const int hoursLeft = o.HoursLeft + taken;
    if (hoursLeft <= 0) return false;  // nothing to place: that search succeeds
    const int length = LessonLength(o.Hours, hoursLeft, o.BlockLength);
    if (length <= 0) return true;
    for (int d = 1; d <= 5; ++d) {
        if (d == day || usedDay(other, d)) continue;
        if (Starts(freePeriods(other, d), length)) return false;
    }
    if (o.UnitGroup < 1) return true;
    std::uint32_t free = groupFrame_[o.UnitGroup][day] & ~span;
    const IndexList& units = model_.ModelUnitGroups[o.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(units); ++k)
        free &=
            ~static_cast<std::uint32_t>(unitBusy_[units[k]][day] | unitProhibited_[units[k]][day]);
    for (int i = 1; i <= LastPosition(o.Rows); ++i) {
        const int t = o.Rows[i].Teacher;
        const std::uint32_t busy = teacherBusy_[t][day] & ~span;
        free &= ~(busy | teacherProhibited_[t][day]) & NearEnough(busy);
    }
    if (LastPosition(o.Rows) == 1 && o.Rows[1].Room != 0) free &= roomFree_[o.Rows[1].Room][day];
    return Starts(free, length) == 0;
}

bool Construction::PlaceBlockAnywhere(int block) {
    CellScope scope(*this);
    return placeAnywhere(block);
}

bool Construction::placeAnywhere(int block) {
    const int length = DolociDozinoBloka(block);
    if (length <= 0) return false;
    for (int day = 1; day <= 5; ++day) {
        if (usedDay(block, day)) continue;
        const std::uint32_t starts = Starts(freePeriods(block, day), length);
        if (!starts) continue;
        enterLesson(block, day, std::countr_zero(starts));
        return true;
    }
    return false;
}

bool Construction::PlaceByDisplacement(int block, int day, int period, IndexList& removed) {
    CellScope scope(*this);
    return placeByDisplacement(block, day, period, removed);
}

bool Construction::placeByDisplacement(int block, int day, int period, IndexList& removed) {
    const int length = DolociDozinoBloka(block);
    if (!fnBlokMozen(block, day, period, length)) return false;
    return clearAndPlace(block, day, period, length, removed);
}

bool Construction::clearAndPlace(int block, int day, int period, int length, IndexList& removed) {
    if (!clearPosition(block, day, period, length, removed)) return false;
    enterLesson(block, day, period);
    return true;
}

bool Construction::clearPosition(int block, int day, int period, int length, IndexList& removed) {
    for (int q = period; q <= period + length - 1; ++q) {
        if (!clearCell(block, day, q, removed)) return false;
    }
    return BlokProst(block, day, period, length);
}

bool Construction::fitsNowhere(int block, int day, int period, int length,
                               const IndexList& removed) {
    if (LastPosition(removed) < 1) return false;
    const int first = removed[1];
    if (first == block || model_.ModelBlocks[first].HoursLeft <= 0) return false;
    const int firstLength = DolociDozinoBloka(first);
    if (firstLength <= 0) return true;
    // Entering the lesson only takes cells and rooms away from the others, and on its own
    // day the periods it fills from every lesson sharing a unit or a teacher with it: a
    // lesson that fits nowhere even so fits nowhere after it is entered.
    const DayMask span = static_cast<DayMask>(((1u << length) - 1) << period);
    const DayMask taken = sharesUnitOrTeacher(block, first) ? span : 0;
    for (int d = 1; d <= 5; ++d) {
        if (usedDay(first, d)) continue;
        const DayMask free = freePeriods(first, d);
        if (Starts(d == day ? free & ~taken : free, firstLength)) return false;
    }
    return true;
}

bool Construction::sharesUnitOrTeacher(int a, int b) const {
    const ModelBlock& x = model_.ModelBlocks[a];
    const ModelBlock& y = model_.ModelBlocks[b];
    const IndexList& xs = model_.ModelUnitGroups[x.UnitGroup].Members;
    const IndexList& ys = model_.ModelUnitGroups[y.UnitGroup].Members;
    for (int i = 1; i <= LastPosition(xs); ++i) {
        for (int j = 1; j <= LastPosition(ys); ++j) {
            if (xs[i] == ys[j]) return true;
        }
    }
    for (int i = 1; i <= LastPosition(x.Rows); ++i) {
        for (int j = 1; j <= LastPosition(y.Rows); ++j) {
            if (x.Rows[i].Teacher == y.Rows[j].Teacher) return true;
        }
    }
    return false;
}

bool Construction::fnBlokMozen(int block, int day, int period, int length) {
    CellScope scope(*this);
    if (period + length - 1 > 15) return false;
    if (length <= 0) return true;
    const std::uint32_t want = ((1u << length) - 1) << period;
    return (possiblePeriods(block, day) & want) == want;
}

bool Construction::fnTerminMozen(int block, int day, int period) {
    CellScope scope(*this);
    return possiblePeriods(block, day) >> period & 1;
}

Construction::DayMask Construction::possiblePeriods(int block, int day) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.UnitGroup < 1) return 0;
    std::uint32_t possible = groupFrame_[b.UnitGroup][day];
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) possible &= ~unitProhibited_[members[k]][day];
    for (int i = 1; i <= LastPosition(b.Rows); ++i) {
        const int t = b.Rows[i].Teacher;
        possible &= ~static_cast<std::uint32_t>(teacherProhibited_[t][day]) &
                    NearEnough(teacherBusy_[t][day]);
    }
    return static_cast<DayMask>(possible);
}

bool Construction::fnOdmakniBlok(int block, int day, int period, int length, IndexList& removed) {
    CellScope scope(*this);
    for (int q = period; q <= period + length - 1; ++q) {
        if (!clearCell(block, day, q, removed)) return false;
    }
    return true;
}

bool Construction::fnOdmakniIzTermina(int block, int day, int period, IndexList& removed) {
    CellScope scope(*this);
    return clearCell(block, day, period, removed);
}

bool Construction::clearCell(int block, int day, int period, IndexList& removed) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        if (!removeLesson(model_.ModelUnits[members[k]].Occupancy(day, period), removed))
            return false;
    }
    const int rows = LastPosition(b.Rows);
    for (int i = 1; i <= rows; ++i) {
        const int t = b.Rows[i].Teacher;
        if (!removeLesson(model_.ModelTeachers[t].Occupancy(day, period).Termin, removed))
            return false;
    }
    if (rows == 1) {
        const int g = b.Rows[1].Room;
        if (g == 0 || groupHasFreeRoom(block, g, day, period)) return true;
        const int n = Members(model_, g);
        if (n < 1) return false;
        const int member = model_.ModelRooms[g].Members[RandomMember(n)];
        return removeLesson(model_.ModelRooms[member].Occupancy(day, period).Termin, removed);
    }
    if (rows > 1 && !everyRowHasRoom(block, day, period)) {
        // The room demand: each distinct room group of the rows with how many rows name it.
        demand_.clear();
        for (int i = 1; i <= rows; ++i) {
            const int g = b.Rows[i].Room;
            if (g <= 0) continue;
            bool known = false;
            for (auto& entry : demand_) {
                if (entry.first != g) continue;
                ++entry.second;
                known = true;
                break;
            }
            if (!known) demand_.emplace_back(g, 1);
        }
        for (const auto& [g, count] : demand_) {
            if (Members(model_, g) < count) return false;
            const int need = count - CountFreeRooms(g, day, period);
            if (need > 0 && !RemoveFromRoomGroup(g, day, period, need, removed)) return false;
        }
    }
    return true;
}

bool Construction::RemoveLesson(int termin, IndexList& removed) {
    CellScope scope(*this);
    return removeLesson(termin, removed);
}

bool Construction::removeLesson(int termin, IndexList& removed) {
    if (termin == 0) return true;
    const ModelTermin& t = model_.ModelTermini[termin];
    if (t.Type == kTypePermanent) return false;
    const int block = t.Block;
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.BlockLength > 1) return false;
    const int day = t.Day;
    const int period = t.Period;

    const int hoursLeft = b.HoursLeft + 1;
    SetHoursLeft(block, hoursLeft);
    // Cells are cleared only where they name this lesson, so a stray entry of another
    // lesson is never wiped with it.
    for (int k = 1; k <= LastPosition(t.Rows); ++k) {
        const int room = t.Rows[k].Room;
        if (room <= 0) continue;
        const OccupancyEntry cell = model_.ModelRooms[room].Occupancy(day, period);
        if (cell.Termin == termin) SetRoomCell(room, day, period, {0, cell.Row});
    }
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        if (model_.ModelUnits[members[k]].Occupancy(day, period) == termin) {
            SetUnitCell(members[k], day, period, 0);
        }
    }
    for (int i = 1; i <= LastPosition(b.Rows); ++i) {
        const int teacher = b.Rows[i].Teacher;
        if (teacher <= 0) continue;
        const OccupancyEntry cell = model_.ModelTeachers[teacher].Occupancy(day, period);
        if (cell.Termin == termin) SetTeacherCell(teacher, day, period, {0, cell.Row});
    }
    SetLessonDay(termin, 0);
    // Only hours the block still lacks are hours to place.
    if (hoursLeft > 0) SetHoursToPlace(frames_.HoursToPlace + 1);
    removed.push_back(block);
    return true;
}

bool Construction::RemoveFromRoomGroup(int group, int day, int period, int count,
                                       IndexList& removed) {
    CellScope scope(*this);
    const int n = Members(model_, group);
    if (n < 1) return false;
    for (int i = 0; i < count; ++i) {
        const int member = model_.ModelRooms[group].Members[RandomMember(n)];
        if (!removeLesson(model_.ModelRooms[member].Occupancy(day, period).Termin, removed)) {
            return false;
        }
    }
    return true;
}

int Construction::CountFreeRooms(int group, int day, int period) const {
    const IndexList& members = model_.ModelRooms[group].Members;
    int free = 0;
    for (int k = 1; k <= LastPosition(members); ++k) {
        free += model_.ModelRooms[members[k]].Occupancy(day, period).Termin == 0;
    }
    return free;
}

int Construction::RandomMember(int n) {
    return RandomMemberOf(static_cast<float>(random_.next()), n);
}

}  // namespace dd::timetable
