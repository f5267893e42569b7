#pragma once
// The members of the room groups, cell by cell, as the construction asks about them: which
// members are usable at a cell (neither taken nor reserved), and which usable member is
// least loaded there, without walking the group's members at every question.
//
// Only room entries of kMinMembers members or more are kept ("groups" below); a smaller one
// is asked member by member, which costs no more than reading its bits. For each group and each cell of the week there are
// two bit sets of its usable members: one in member order (the first usable member a row of
// several rooms takes) and one in the order of the members' expected load at the cell,
// lowest first and ties to the earlier member (the least-loaded usable member is then its
// first bit). The load order depends only on the room loads of the preparation, which the
// rounds never change: it is sorted the first time a group is asked and kept across Reset
// as long as the group's members and their loads are those it was sorted from. The usable
// bits follow every write through SetUsable.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "timetable/ConstructionFrames.h"
#include "timetable/TimetableModel.h"

namespace dd::timetable {

class RoomGroupCells {
  public:
    static constexpr int kMinMembers = 64;

    // The cell of a day (1..5) and period (0..15).
    static constexpr int Cell(int day, int period) { return CellIndex(day, period); }

    // Periods of a day, one bit each, for days 0..5.
    using WeekMask = std::array<std::uint16_t, kDays>;

    // Takes the room entries of the model; a member is usable where it is neither busy nor
    // prohibited (masks indexed like ModelRooms).
    void Reset(const TimetableModel& m, const std::vector<RoomLoad>& loads,
               const std::vector<WeekMask>& busy, const std::vector<WeekMask>& prohibited);

    // Whether the room entry is kept here (it has kMinMembers members or more).
    bool Kept(int entry) const {
        return entry >= 0 && entry < static_cast<int>(groupOf_.size()) && groupOf_[entry] >= 0;
    }
    // Member position (1..n) of a kept entry became usable or not at the cell.
    void SetUsable(int entry, int position, int cell, bool usable);

    // The first usable member position of a kept entry at the cell, in member order, that
    // accept(position) takes; 0 for none.
    template <class Accept>
    int FirstUsable(int entry, int cell, Accept accept) const {
        const Group& g = groups_[groupOf_[entry]];
        return FirstSet(&g.Usable[static_cast<std::size_t>(cell) * g.Words], g.Words, accept,
                        [](int i) { return i + 1; });
    }

    // The usable member position of a kept entry at the cell with the lowest load there (the
    // earlier member on equal loads) that accept(position) takes; 0 for none.
    template <class Accept>
    int LeastLoaded(int entry, int cell, const std::vector<RoomLoad>& loads, Accept accept) {
        Group& g = groups_[groupOf_[entry]];
        if (!g.Ordered) Order(g, loads);
        const std::size_t at = static_cast<std::size_t>(cell) * g.Size;
        return FirstSet(&g.ByLoad[static_cast<std::size_t>(cell) * g.Words], g.Words, accept,
                        [&](int i) { return g.Order[at + i] + 1; });
    }
    // The load of a member at the cell, as the load order of a kept entry has it (after
    // LeastLoaded).
    float Load(int entry, int position, int cell) const {
        const Group& g = groups_[groupOf_[entry]];
        return g.Loads[static_cast<std::size_t>(cell) * g.Size + position - 1];
    }

  private:
    struct Group {
        int Entry = 0;
        int Size = 0;   // members
        int Words = 0;  // 64-bit words of a cell's bit set
        std::vector<int> Members;           // the rooms, in member order
        std::vector<std::uint64_t> Usable;  // cell x Words, bit i: member i + 1
        bool Ordered = false;
        std::vector<float> Loads;           // cell x Size: the loads the order was sorted by
        std::vector<std::uint32_t> Order;   // cell x Size: index i -> member position - 1
        std::vector<std::uint32_t> Rank;    // cell x Size: member position - 1 -> index i
        std::vector<std::uint64_t> ByLoad;  // cell x Words, bit i: Order[i] usable
    };

    template <class Accept, class Position>
    static int FirstSet(const std::uint64_t* words, int count, Accept& accept,
                        Position position) {
        for (int w = 0; w < count; ++w) {
            for (std::uint64_t bits = words[w]; bits; bits &= bits - 1) {
                const int k = position(w * 64 + std::countr_zero(bits));
                if (accept(k)) return k;
            }
        }
        return 0;
    }
    static void Order(Group& g, const std::vector<RoomLoad>& loads);
    static bool SameLoads(const Group& g, const std::vector<RoomLoad>& loads);
    static float LoadOf(const std::vector<RoomLoad>& loads, int room, int cell);

    std::vector<int> groupOf_;  // room entry -> index in groups_, -1 when not kept
    std::vector<Group> groups_;
};

}  // namespace dd::timetable
