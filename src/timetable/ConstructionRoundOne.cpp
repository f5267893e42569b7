// Round one: the greedy placing of the most urgent block's next lesson at its best position.
//
// Scores are single precision, as the planners' figures were tuned on them: every step of a
// score is computed in double and stored back into a float.
//
// The public operations open a CellScope and call the lower-case ones, which read the cell
// masks (ConstructionCells.cpp) and never rebuild them.

#include <bit>
#include <cmath>
#include <cstdlib>

#include "timetable/Construction.h"
#include "timetable/ConstructionMasks.h"

namespace dd::timetable {

using masks::Members;
using masks::NearEnough;
using masks::Starts;

namespace {

inline float Add(float s, double term) {
    return static_cast<float>(static_cast<double>(s) + term);
}

}  // namespace

void Construction::SestaviUrnik() {
    CellScope scope(*this);
    roundOne();
}

// The scan of every block in order, choosing a block whenever its score exceeds the chosen
// score rounded to a whole number and giving up at once the first block without a free
// position, is done on a tree of the block scores: the first block without a position is
// found among the blocks marked so; of the blocks a scan would choose one after the other
// only those that raise the whole number are looked for (the next block whose score rounds
// above it, skipping whole subtrees whose best score does not), and after the last of them
// the last block above the number. After a step only the blocks a write touched (and the
// block placed or given up) get a new score.
void Construction::roundOne() {
    if (!options_.Seed) SeedFromClock();
    // Round two changes rooms of rows and hours of blocks before it comes here.
    SyncCells();
    countsLive_ = true;
    for (;;) {
        if (rescore_) RescoreAll();
        for (int b : pending_) Rescore(b);
        pending_.clear();
        if (stuckCount_ > 0) {
            giveUpLesson(FirstStuck());
            continue;
        }
        // The scan takes every block above the whole number it keeps, which changes only
        // at a block whose score rounds above it: between two such blocks the last one
        // above the number is the one the scan ends on.
        long best = 0;
        int chosen = 0;
        int at = 0;
        for (;;) {
            const int raising = NextRoundingAbove(at, best);
            if (raising == 0) {
                const int last = LastAbove(best);
                if (last > at) chosen = last;
                break;
            }
            chosen = at = raising;
            best = RoundHalfEven(scoreTree_[scoreLeaves_ + raising]);
        }
        if (chosen == 0) break;
        RazporediTermin(chosen);
    }
    countsLive_ = false;
}

float Construction::ScanScore(int block) {
    if (model_.ModelBlocks[block].HoursLeft <= 0) return 0.0f;
    return Urgency(block, CountedFree(block));
}

void Construction::RescoreAll() {
    rescore_ = false;
    const int blocks = static_cast<int>(blockCells_.size());
    scoreLeaves_ = 1;
    while (scoreLeaves_ < blocks) scoreLeaves_ *= 2;
    // Leaves past the last block score below any whole number a scan keeps.
    scoreTree_.assign(2 * static_cast<std::size_t>(scoreLeaves_), -2.0f);
    stuck_.assign(static_cast<std::size_t>(scoreLeaves_) / 64 + 1, 0);
    stuckCount_ = 0;
    for (int b = 1; b < blocks; ++b) {
        const float s = ScanScore(b);
        scoreTree_[scoreLeaves_ + b] = s;
        if (s == -1.0f) MarkStuck(b, true);
    }
    for (int i = scoreLeaves_ - 1; i >= 1; --i)
        scoreTree_[i] = std::max(scoreTree_[2 * i], scoreTree_[2 * i + 1]);
    pending_.clear();
    for (BlockCells& cells : blockCells_) cells.Pending = false;
}

void Construction::Rescore(int block) {
    blockCells_[block].Pending = false;
    const float s = ScanScore(block);
    int i = scoreLeaves_ + block;
    const bool wasStuck = scoreTree_[i] == -1.0f;
    if (wasStuck != (s == -1.0f)) MarkStuck(block, !wasStuck);
    scoreTree_[i] = s;
    for (i /= 2; i >= 1; i /= 2) {
        const float top = std::max(scoreTree_[2 * i], scoreTree_[2 * i + 1]);
        if (scoreTree_[i] == top) break;
        scoreTree_[i] = top;
    }
}

void Construction::MarkStuck(int block, bool stuck) {
    const std::uint64_t bit = std::uint64_t{1} << (block % 64);
    if (stuck) {
        stuck_[block / 64] |= bit;
        ++stuckCount_;
    } else {
        stuck_[block / 64] &= ~bit;
        --stuckCount_;
    }
}

int Construction::FirstStuck() const {
    for (std::size_t w = 0; w < stuck_.size(); ++w) {
        if (stuck_[w]) return static_cast<int>(w * 64) + std::countr_zero(stuck_[w]);
    }
    return 0;
}

int Construction::NextRoundingAbove(int after, long best) const {
    // A subtree holds such a block when its best score rounds above best (rounding keeps
    // the order).
    const auto above = [&](int node) { return RoundHalfEven(scoreTree_[node]) > best; };
    if (after + 1 >= scoreLeaves_) return 0;
    int node = scoreLeaves_ + after + 1;
    for (;;) {
        if (above(node)) {
            while (node < scoreLeaves_) {
                node *= 2;
                if (!above(node)) ++node;
            }
            return node - scoreLeaves_;
        }
        // On to the next subtree to the right.
        while (node & 1) {
            if (node == 1) return 0;
            node /= 2;
        }
        ++node;
    }
}

int Construction::LastAbove(long best) const {
    const auto above = [&](int node) {
        return static_cast<double>(scoreTree_[node]) > static_cast<double>(best);
    };
    if (!above(1)) return 0;
    int node = 1;
    while (node < scoreLeaves_) {
        node = 2 * node + 1;
        if (!above(node)) --node;
    }
    return node - scoreLeaves_;
}

void Construction::MarkPending(int block) {
    BlockCells& cells = blockCells_[block];
    if (cells.Pending) return;
    cells.Pending = true;
    pending_.push_back(block);
}

float Construction::BlockWeight(int block) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    const int units =
        b.UnitGroup > 0 ? LastPosition(model_.ModelUnitGroups[b.UnitGroup].Members) : 0;
    const int rows = LastPosition(b.Rows);
    float x = static_cast<float>(3 * units + rows);
    for (int i = 1; i <= rows; ++i) {
        const ModelBlockRow& row = b.Rows[i];
        x = Add(x, 5.0 * frames_.TeacherProfiles[row.Teacher].Spread);
        if (row.Room == 0) continue;
        if (model_.ModelRooms[row.Room].IsGroup) {
            // A group without members is never free; it adds nothing rather than 2 / 0.
            const int n = Members(model_, row.Room);
            if (n > 0) x = Add(x, 2.0 / n);
            continue;
        }
        bool repeated = false;
        for (int j = 1; j < i && !repeated; ++j) repeated = b.Rows[j].Room == row.Room;
        if (!repeated) x = Add(x, 2.0);
    }
    return x;
}

float Construction::Urgency(int block, int free) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.HoursLeft <= 0) return 0.0f;
    if (free <= 0) return -1.0f;
    return static_cast<float>(static_cast<double>(blockCells_[block].Weight) * b.HoursLeft / free);
}

float Construction::TockeRazporeda(int block) {
    CellScope scope(*this);
    if (model_.ModelBlocks[block].HoursLeft <= 0) return 0.0f;
    return Urgency(block, GetSteviloProstihTerminov(block));
}

int Construction::GetSteviloProstihTerminov(int block) {
    CellScope scope(*this);
    const int length = DolociDozinoBloka(block);
    int count = 0;
    for (int day = 1; day <= 5; ++day) {
        if (usedDay(block, day)) continue;
        count += std::popcount(Starts(freePeriods(block, day), length));
    }
    return count;
}

int Construction::CountedFree(int block) {
    BlockCells& cells = blockCells_[block];
    const int length = DolociDozinoBloka(block);
    if (length != cells.Length) {
        cells.Length = length;
        cells.Dirty = 0x3E;
    }
    while (cells.Dirty) {
        const int day = std::countr_zero(cells.Dirty);
        cells.Dirty &= static_cast<std::uint8_t>(cells.Dirty - 1);
        const int free =
            usedDay(block, day) ? 0 : std::popcount(Starts(freePeriods(block, day), length));
        cells.Free += free - cells.DayFree[day];
        cells.DayFree[day] = static_cast<std::uint8_t>(free);
    }
    return cells.Free;
}

int Construction::DolociDozinoBloka(int block) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    return LessonLength(b.Hours, b.HoursLeft, b.BlockLength);
}

bool Construction::ZeTaDan(int block, int day) {
    CellScope scope(*this);
    return usedDay(block, day);
}

bool Construction::BlokProst(int block, int day, int period, int length) {
    CellScope scope(*this);
    if (period + length - 1 > 15) return false;
    if (length <= 0) return true;
    const DayMask want = static_cast<DayMask>(((1u << length) - 1) << period);
    return (freePeriods(block, day, want) & want) == want;
}

bool Construction::TerminProst(int block, int day, int period) {
    CellScope scope(*this);
    return freePeriods(block, day, static_cast<DayMask>(1u << period)) != 0;
}

Construction::DayMask Construction::freePeriods(int block, int day, DayMask want) {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.UnitGroup < 1) return 0;
    std::uint32_t free = groupFrame_[b.UnitGroup][day] & want;
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members) && free; ++k) {
        const int u = members[k];
        free &= ~static_cast<std::uint32_t>(unitBusy_[u][day] | unitProhibited_[u][day]);
    }
    const int rows = LastPosition(b.Rows);
    for (int i = 1; i <= rows && free; ++i) {
        const int t = b.Rows[i].Teacher;
        const std::uint32_t busy = teacherBusy_[t][day];
        free &= ~(busy | teacherProhibited_[t][day]) & NearEnough(busy);
    }
    if (!free) return 0;
    if (rows <= 1) {
        const int g = rows == 1 ? b.Rows[1].Room : 0;
        if (g == 0) return static_cast<DayMask>(free);
        // No usable member: the group fails whatever the brake says.
        free &= roomFree_[g][day];
        if (!options_.BuildingBrake) return static_cast<DayMask>(free);
        for (std::uint32_t rest = free; rest; rest &= rest - 1) {
            const int q = std::countr_zero(rest);
            if (!groupHasFreeRoom(block, g, day, q)) free &= ~(1u << q);
        }
        return static_cast<DayMask>(free);
    }
    for (std::uint32_t rest = free; rest; rest &= rest - 1) {
        const int q = std::countr_zero(rest);
        if (!everyRowHasRoom(block, day, q)) free &= ~(1u << q);
    }
    return static_cast<DayMask>(free);
}

bool Construction::BuildingBrakeAllows(int block, int room, int day, int period) const {
    if (!options_.BuildingBrake) return true;
    const int building = model_.ModelRooms[room].BuildingId;
    if (building == 0) return true;
    return nearBuildings(block, day, period).Allow(building);
}

// A unit cannot change building between two periods without a break: a room in another
// building than the one the unit is in just before or just after is refused.
Construction::NearBuildings Construction::nearBuildings(int block, int day, int period) const {
    NearBuildings near;
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.UnitGroup < 1) return near;
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        const ModelUnit& unit = model_.ModelUnits[members[k]];
        for (int q : {period - 1, period + 1}) {
            if (q < 0 || q > 15) continue;
            const int t = unit.Occupancy(day, q);
            if (t <= 0) continue;
            const ModelTermin& termin = model_.ModelTermini[t];
            for (int j = 1; j <= LastPosition(termin.Rows); ++j) {
                const int other = termin.Rows[j].Room;
                if (other <= 0) continue;
                const int building = model_.ModelRooms[other].BuildingId;
                if (building == 0 || (near.Count > 0 && building == near.Building)) continue;
                // Two buildings around: only rooms outside any building remain.
                if (++near.Count > 1) return near;
                near.Building = building;
            }
        }
    }
    return near;
}

bool Construction::ProstProstor(int block, int room, int day, int period) {
    CellScope scope(*this);
    return roomUsable(room, day, period) && BuildingBrakeAllows(block, room, day, period);
}

Construction::NearBuildings Construction::brakeAt(int block, int day, int period) const {
    return options_.BuildingBrake ? nearBuildings(block, day, period) : NearBuildings{};
}

bool Construction::ProstaSkupinaProstorov(int block, int room, int day, int period) {
    CellScope scope(*this);
    return groupHasFreeRoom(block, room, day, period);
}

bool Construction::groupHasFreeRoom(int block, int room, int day, int period) const {
    if (room == 0) return true;
    if (!(roomFree_[room][day] >> period & 1)) return false;
    if (!options_.BuildingBrake) return true;
    const NearBuildings near = nearBuildings(block, day, period);
    if (near.Count == 0) return true;  // some member is usable and nothing brakes it
    const IndexList& members = model_.ModelRooms[room].Members;
    return firstUsableMember(room, day, period,
                             [&](int k) { return near.Allow(roomBuilding_[members[k]]); }) != 0;
}

bool Construction::ProsteVseSkupineProstorov(int block, int day, int period) {
    CellScope scope(*this);
    return everyRowHasRoom(block, day, period);
}

bool Construction::everyRowHasRoom(int block, int day, int period) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const int n = LastPosition(b.Rows);
    taken_.assign(n + 1, 0);
    served_.assign(n + 1, 0);
    const NearBuildings near = brakeAt(block, day, period);
    int count = 0;
    for (int row = 1; row <= n; ++row) {
        const int g = b.Rows[row].Room;
        if (g < 1) {
            served_[row] = 1;
            ++count;
            continue;
        }
        if (Members(model_, g) != 1) continue;
        const int m = model_.ModelRooms[g].Members[1];
        if (!usableNear(near, m, day, period)) return false;
        taken_[row] = m;
        served_[row] = 1;
        ++count;
    }
    int lastSize = 1;
    while (count < n) {
        int size = 0;
        for (int row = 1; row <= n; ++row) {
            if (served_[row]) continue;
            const int s = Members(model_, b.Rows[row].Room);
            if (s > lastSize && (size == 0 || s < size)) size = s;
        }
        if (size == 0) break;
        for (int row = 1; row <= n; ++row) {
            if (served_[row] || Members(model_, b.Rows[row].Room) != size) continue;
            const int g = b.Rows[row].Room;
            const IndexList& members = model_.ModelRooms[g].Members;
            // The first usable member (in member order) that no other row has taken.
            const int k = firstUsableMember(g, day, period, [&](int k) {
                const int m = members[k];
                for (int j = 1; j <= n; ++j) {
                    if (taken_[j] == m) return false;
                }
                return near.Allow(roomBuilding_[m]);
            });
            if (k == 0) return false;
            taken_[row] = members[k];
            served_[row] = 1;
            ++count;
        }
        lastSize = size;
    }
    return true;
}

void Construction::RazporediTermin(int block) {
    CellScope scope(*this);
    const int length = DolociDozinoBloka(block);
    // A lesson of no periods would place nothing and the block would be chosen for ever.
    if (length <= 0) {
        giveUpLesson(block);
        return;
    }
    float best = 0.0f;
    int bestDay = 0;
    int bestPeriod = 0;
    for (int day = 1; day <= 5; ++day) {
        if (usedDay(block, day)) continue;
        // Positions are scored in period order: each score draws a random number.
        for (std::uint32_t starts = Starts(freePeriods(block, day), length); starts;
             starts &= starts - 1) {
            const int p = std::countr_zero(starts);
            const float s = positionScore(block, day, p, length);
            if (s > best) {
                best = s;
                bestDay = day;
                bestPeriod = p;
            }
        }
    }
    if (best > 0.0f) {
        enterLesson(block, bestDay, bestPeriod);
        UpdateStatus();
        return;
    }
    // No position scores above 0: give the lesson up rather than choose the block again.
    giveUpLesson(block);
}

float Construction::TockeTermina(int block, int day, int period, int length) {
    CellScope scope(*this);
    return positionScore(block, day, period, length);
}

float Construction::positionScore(int block, int day, int period, int length) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const float rnd = static_cast<float>(random_.next());
    float s = static_cast<float>(100000.0 + 5.0 * (static_cast<double>(rnd) + 1.1));

    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    const int after = period + length;  // the period just after the lesson
    for (int k = 1; k <= LastPosition(members); ++k) {
        const int u = members[k];
        const DayMask busy = unitBusy_[u][day];
        s = Add(s, -50.0 * std::abs(period - frames_.UnitFrames[u].FirstPeriod[day]));
        if (period > 0 && (busy >> (period - 1) & 1)) s = Add(s, 100.0);
        if (after <= 15 && (busy >> after & 1)) s = Add(s, 100.0);
    }

    const int rows = LastPosition(b.Rows);
    for (int i = 1; i <= rows; ++i) {
        const int t = b.Rows[i].Teacher;
        const std::uint32_t busy = teacherBusy_[t][day];
        // The nearest lesson before: j free periods between it and the lesson.
        const std::uint32_t before = period > 0 ? busy & ((1u << period) - 1) : 0;
        if (before) {
            const int j = period - 1 - (std::bit_width(before) - 1);
            s = Add(s, -20.0 * (j - 2));
        }
        // The nearest lesson after: k free periods between.
        if (after >= 0 && after <= 15) {
            const std::uint32_t later = busy >> after;
            if (later) s = Add(s, -20.0 * (std::countr_zero(later) - 2));
        }
        const TeacherProfile& profile = frames_.TeacherProfiles[t];
        const double centre = static_cast<double>(profile.Centre);
        s = Add(s, 20.0 * profile.Spread * (15.0 - std::abs(period + length / 2.0 - centre)));
    }

    for (int i = 1; i <= rows; ++i) {
        const int g = b.Rows[i].Room;
        for (int q = period; q <= period + length - 1; ++q) {
            const int r = NajdiProstor(block, g, day, q);
            if (r > 0) {
                s = Add(s, 10.0 / (static_cast<double>(frames_.RoomLoads[r].Load(day, q)) + 0.8));
            }
        }
    }

    if (b.Difficulty == kLow || b.Difficulty == kHigh) {
        long weight = 0;
        for (int k = 1; k <= LastPosition(members); ++k) weight += unitDifficulty_[members[k]][day];
        if (b.Difficulty == kLow) s = Add(s, 30.0 * weight);
        if (b.Difficulty == kHigh) s = Add(s, 30.0 * (10000 - weight));
    }
    return s;
}

int Construction::NajdiProstor(int block, int room, int day, int period) {
    CellScope scope(*this);
    if (room == 0) return 0;
    if (!(roomFree_[room][day] >> period & 1)) return 0;  // no member usable
    const IndexList& members = model_.ModelRooms[room].Members;
    const NearBuildings near = brakeAt(block, day, period);
    if (groupCells_.Kept(room)) {
        // The usable members in the order of their load at the cell: the first the brake
        // allows is the least loaded.
        const int cell = RoomGroupCells::Cell(day, period);
        const int k = groupCells_.LeastLoaded(room, cell, frames_.RoomLoads, [&](int k) {
            return near.Allow(roomBuilding_[members[k]]);
        });
        return k != 0 && groupCells_.Load(room, k, cell) < 1000.0f ? members[k] : 0;
    }
    int chosen = 0;
    float best = 1000.0f;
    for (int k = 1; k <= LastPosition(members); ++k) {
        const int m = members[k];
        if (!usableNear(near, m, day, period)) continue;
        const float load = frames_.RoomLoads[m].Load(day, period);
        if (load < best) {
            best = load;
            chosen = m;
        }
    }
    return chosen;
}

void Construction::ServeRoomsOfNewLesson(int block, int termin, int day, int period) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const int n = LastPosition(b.Rows);
    serveServed_.assign(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const int g = b.Rows[k].Room;
        ModelTerminRow& row = model_.ModelTermini[termin].Rows[k];
        if (g == 0) {
            row.Room = 0;
            serveServed_[k] = 1;
        } else if (Members(model_, g) == 1) {
            const int m = model_.ModelRooms[g].Members[1];
            row.Room = m;
            SetRoomCell(m, day, period, {termin, k});
            serveServed_[k] = 1;
        }
        const int t = b.Rows[k].Teacher;
        if (t > 0) SetTeacherCell(t, day, period, {termin, k});
    }
    // The rows of room groups, fewest members first, each taking the least-loaded free member.
    int lastSize = 1;
    for (;;) {
        int size = 0;
        for (int k = 1; k <= n; ++k) {
            if (serveServed_[k]) continue;
            const int s = Members(model_, b.Rows[k].Room);
            if (s > lastSize && (size == 0 || s < size)) size = s;
        }
        if (size == 0) break;
        for (int k = 1; k <= n; ++k) {
            if (serveServed_[k] || Members(model_, b.Rows[k].Room) != size) continue;
            const int r = NajdiProstor(block, b.Rows[k].Room, day, period);
            model_.ModelTermini[termin].Rows[k].Room = r;
            if (r > 0) SetRoomCell(r, day, period, {termin, k});
            serveServed_[k] = 1;
        }
        lastSize = size;
    }
}

void Construction::VpisiNovTermin(int block, int day, int period) {
    CellScope scope(*this);
    enterLesson(block, day, period);
}

void Construction::enterLesson(int block, int day, int period) {
    const int length = DolociDozinoBloka(block);
    const ModelBlock& b = model_.ModelBlocks[block];
    const int n = LastPosition(b.Rows);
    for (int q = period; q <= period + length - 1; ++q) {
        const int j = AppendLesson(block, day, q, n);
        ServeRoomsOfNewLesson(block, j, day, q);
        const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
        for (int k = 1; k <= LastPosition(members); ++k) SetUnitCell(members[k], day, q, j);
    }
    SetHoursLeft(block, b.HoursLeft - length);
    progressLeft_ -= length;
    SetHoursToPlace(frames_.HoursToPlace - length);
}

void Construction::GiveUp(int block, int length) {
    ModelBlock& b = model_.ModelBlocks[block];
    b.HoursGivenUp += length;
    SetHoursLeft(block, b.HoursLeft - length);
    progressLeft_ -= length;
}

void Construction::NeRazporediTermin(int block) {
    CellScope scope(*this);
    giveUpLesson(block);
}

void Construction::giveUpLesson(int block) {
    int length = DolociDozinoBloka(block);
    // A block whose lessons have no length is given up whole.
    if (length <= 0) length = std::max(0, model_.ModelBlocks[block].HoursLeft);
    GiveUp(block, length);
    UpdateStatus();
}

}  // namespace dd::timetable
