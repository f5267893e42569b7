// Period masks shared by the construction rounds: bit p of a day's mask stands for period p.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "timetable/TimetableModel.h"

namespace dd::timetable::masks {

inline int Members(const TimetableModel& m, int room) {
    return LastPosition(m.ModelRooms[room].Members);
}

// The periods from which a lesson of the given length fits in the free periods: every period
// of its run is free and the run ends by period 15. A lesson of no periods fits anywhere.
inline std::uint32_t Starts(std::uint32_t free, int length) {
    if (length <= 0) return 0xFFFF;
    std::uint32_t starts = free;
    for (int i = 1; i < length && starts; ++i) starts &= free >> i;
    return starts;
}

// The periods in which a teacher with these lessons that day may teach without two of the
// day's lessons lying seven or more periods apart.
inline std::uint32_t NearEnough(std::uint32_t busy) {
    if (busy == 0) return 0xFFFF;
    const int first = std::countr_zero(busy);
    const int last = std::bit_width(busy) - 1;
    const int lo = std::max(0, last - 6);
    const int hi = std::min(15, first + 6);
    if (lo > hi) return 0;
    return ((1u << (hi + 1)) - 1) & ~((1u << lo) - 1);
}

}  // namespace dd::timetable::masks
