/*
 * Keeps, for each room group of at least kMinMembers members and each cell of the week, a bit set
 * of the members usable there. Once Order has sorted a group, a second set holds the same bits by
 * load rank, so its lowest set bit is the usable member with the lowest load. Reset builds the
 * groups and must come first, Order sorts one of them, and SetUsable then keeps both sets in step.
 * Every array is a run of equal blocks, one per cell: Words long for bit sets, Size long for
 * loads, orders and ranks.
 */
#include "timetable/RoomGroupCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace dd::timetable {

namespace {

constexpr int kCells = kWeekCells;

// Days count from 1 and periods from 0, so cell 0 is day 1, period 0.
int DayOf(int cell) {
    return cell / kPeriods + 1;
}

int PeriodOf(int cell) {
    return cell % kPeriods;
}

}  // namespace

float RoomGroupCells::LoadOf(const std::vector<RoomLoad>& loads, int room, int cell) {
    // A room without an entry in loads counts as load 0 instead of being read out of range.
    if (room < 0 || room >= static_cast<int>(loads.size())) return 0.0f;
    return loads[room].Load(DayOf(cell), PeriodOf(cell));
}

// Loads are stored by member position, not by rank, so they can be compared with fresh values
// without going through Order.
bool RoomGroupCells::SameLoads(const Group& g, const std::vector<RoomLoad>& loads) {
    for (int c = 0; c < kCells; ++c) {
        const float* sorted = &g.Loads[static_cast<std::size_t>(c) * g.Size];
        for (int k = 0; k < g.Size; ++k) {
            // Bit for bit: a load that changed in any way is another order.
            const float now = LoadOf(loads, g.Members[k], c);
            if (std::memcmp(&now, &sorted[k], sizeof now) != 0) return false;
        }
    }
    return true;
}

void RoomGroupCells::Reset(const TimetableModel& m, const std::vector<RoomLoad>& loads,
                           const std::vector<WeekMask>& busy,
                           const std::vector<WeekMask>& prohibited) {
    const int entries = static_cast<int>(m.ModelRooms.size());
    std::vector<Group> before = std::move(groups_);
    std::vector<int> beforeOf = std::move(groupOf_);
    groups_.clear();
    groupOf_.assign(entries, -1);
    for (int e = 0; e < entries; ++e) {
        const IndexList& members = m.ModelRooms[e].Members;
        const int size = LastPosition(members);
        // Smaller entries keep -1 in groupOf_ and get no group.
        if (size < kMinMembers) continue;
        groupOf_[e] = static_cast<int>(groups_.size());
        Group& g = groups_.emplace_back();
        // What was sorted for the same members from the same loads stays sorted.
        if (e < static_cast<int>(beforeOf.size()) && beforeOf[e] >= 0) {
            Group& old = before[beforeOf[e]];
            if (old.Ordered && std::equal(old.Members.begin(), old.Members.end(),
                                          members.begin() + 1, members.end()) &&
                old.Size == size && SameLoads(old, loads)) {
                // Order, Rank and Loads come over with the old group, which saves sorting every
                // cell again. Its bit sets do not count, since busy and prohibited may have
                // changed; they are rebuilt below.
                g = std::move(old);
            }
        }
        g.Entry = e;
        g.Size = size;
        // Rounds up to whole words: 64 members need one word, 65 need two.
        g.Words = (size + 63) / 64;
        g.Members.assign(members.begin() + 1, members.end());
        g.Usable.assign(static_cast<std::size_t>(kCells) * g.Words, 0);
        for (int k = 0; k < size; ++k) {
            const int room = g.Members[k];
            const std::uint64_t bit = 1ull << (k % 64);
            for (int d = 1; d < kDays; ++d) {
                // The cast keeps the 16 period bits, as the complement would otherwise set the
                // upper ones too. Each round takes the lowest free period and then clears its bit.
                for (std::uint32_t free = static_cast<std::uint16_t>(~(busy[room][d] |
                                                                        prohibited[room][d]));
                     free; free &= free - 1) {
                    const int c = Cell(d, std::countr_zero(free));
                    g.Usable[static_cast<std::size_t>(c) * g.Words + k / 64] |= bit;
                }
            }
        }
        // An unsorted group has no ranks yet; Order will fill its ByLoad from Usable.
        if (!g.Ordered) continue;
        g.ByLoad.assign(g.Usable.size(), 0);
        for (int c = 0; c < kCells; ++c) {
            const std::size_t at = static_cast<std::size_t>(c) * size;
            const std::uint64_t* from = &g.Usable[static_cast<std::size_t>(c) * g.Words];
            std::uint64_t* to = &g.ByLoad[static_cast<std::size_t>(c) * g.Words];
            for (int i = 0; i < size; ++i) {
                const std::uint32_t k = g.Order[at + i];
                if (from[k / 64] >> (k % 64) & 1) to[i / 64] |= 1ull << (i % 64);
            }
        }
    }
}

namespace {

// A key that orders loads as numbers do, with every zero alike and anything that is not a
// number after all numbers (it is never the lowest).
std::uint32_t LoadKey(float load) {
    if (std::isnan(load)) return 0xFFFFFFFFu;
    if (load == 0.0f) load = 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &load, sizeof bits);
    // Positive numbers get the top bit set, and negative ones are inverted so that larger
    // magnitudes sort lower: -1 gives 0x407FFFFF, 0 gives 0x80000000 and 1 gives 0xBF800000.
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

}  // namespace

void RoomGroupCells::Order(Group& g, const std::vector<RoomLoad>& loads) {
    const std::size_t cells = static_cast<std::size_t>(kCells) * g.Size;
    g.Loads.resize(cells);
    g.Order.resize(cells);
    g.Rank.resize(cells);
    g.ByLoad.assign(g.Usable.size(), 0);
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(g.Size));
    for (int c = 0; c < kCells; ++c) {
        const std::size_t at = static_cast<std::size_t>(c) * g.Size;
        float* load = &g.Loads[at];
        // Lowest load first, the earlier member on equal loads.
        for (int k = 0; k < g.Size; ++k) {
            load[k] = LoadOf(loads, g.Members[k], c);
            // The load key fills the upper half and the position the lower, so a plain integer
            // sort also settles ties. Loads 2, 1, 1 give the order 1, 2, 0 and the ranks 2, 0, 1.
            keys[k] = static_cast<std::uint64_t>(LoadKey(load[k])) << 32 | static_cast<unsigned>(k);
        }
        std::sort(keys.begin(), keys.end());
        std::uint32_t* order = &g.Order[at];
        const std::uint64_t* usable = &g.Usable[static_cast<std::size_t>(c) * g.Words];
        std::uint64_t* byLoad = &g.ByLoad[static_cast<std::size_t>(c) * g.Words];
        for (int i = 0; i < g.Size; ++i) {
            // The cast drops the load key and leaves the member's position.
            const std::uint32_t k = static_cast<std::uint32_t>(keys[i]);
            order[i] = k;
            g.Rank[at + k] = static_cast<std::uint32_t>(i);
            if (usable[k / 64] >> (k % 64) & 1) byLoad[i / 64] |= 1ull << (i % 64);
        }
    }
    g.Ordered = true;
}

// The entry must have a group, as its index is used unchecked. Position counts from 1 while bits
// count from 0: position 66 is bit 1 of word 1.
void RoomGroupCells::SetUsable(int entry, int position, int cell, bool usable) {
    Group& g = groups_[groupOf_[entry]];
    const auto set = [usable](std::uint64_t* words, std::uint32_t i) {
        const std::uint64_t bit = 1ull << (i % 64);
        words[i / 64] = usable ? words[i / 64] | bit : words[i / 64] & ~bit;
    };
    const std::uint32_t k = static_cast<std::uint32_t>(position - 1);
    set(&g.Usable[static_cast<std::size_t>(cell) * g.Words], k);
    // The same member sits at its rank in ByLoad; changing only Usable would let the two sets
    // disagree.
    if (g.Ordered) {
        set(&g.ByLoad[static_cast<std::size_t>(cell) * g.Words],
            g.Rank[static_cast<std::size_t>(cell) * g.Size + k]);
    }
}

}  // namespace dd::timetable
