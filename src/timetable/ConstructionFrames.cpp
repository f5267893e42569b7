#include "timetable/ConstructionFrames.h"

#include <QHash>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/Reader.h"

namespace dd::timetable {

namespace {

int MemberCount(const IndexList& members) {
    return LastPosition(members);
}

// The deepest level on which some day still has a period up to 15.
int LastLevel(const std::array<int, kDays>& firstPeriod) {
    int lowest = 15;
    for (int d = 1; d <= 5; ++d) lowest = std::min(lowest, firstPeriod[d]);
    return 15 - lowest;
}

void ResetFrame(ConstructionFrame& frame) {
    frame.Cells.Clear();
    frame.CellCount = 0;
    frame.FirstPeriod.fill(1);
}

}  // namespace

FirstPeriods ReadFirstPeriods(dd::db::Connection& conn, const TimetableModel& m, int timetableId,
                              int turnId) {
    FirstPeriods result(m.ModelUnits.size());
    for (auto& days : result) days.fill(1);
    QHash<int, int> unitIndex;
    unitIndex.reserve(static_cast<qsizetype>(m.ModelUnits.size()));
    for (int u = 1; u <= LastPosition(m.ModelUnits); ++u) unitIndex.insert(m.ModelUnits[u].Id, u);

    dd::db::Reader r(conn,
                     "SELECT ID_ODDELKA, DAN, PRVA_URA FROM ODDELKI_OKVIR "
                     "WHERE ID_URNIKA = ? AND ID_TURNUSA = ? ORDER BY rowid",
                     {timetableId, turnId});
    while (r.next()) {
        const auto it = unitIndex.constFind(r.toInt(0));
        if (it == unitIndex.constEnd()) continue;
        if (r.isNull(1) || r.isNull(2)) continue;
        const int d = r.toInt(1);
        const int p = r.toInt(2);
        if (d < 1 || d > 5 || p < 0 || p > 15) continue;
        result[*it][d] = p;
    }
    return result;
}

std::vector<int> UnitWeeklyPeriods(const TimetableModel& m) {
    // The periods of each unit group first, then each group's sum to its members: W(u) is a
    // 16-bit figure, and a sum that wraps at 16 bits wraps alike in any order.
    std::vector<int> groupHours(m.ModelUnitGroups.size(), 0);
    for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
        const ModelBlock& block = m.ModelBlocks[b];
        if (block.UnitGroup < 1) continue;
        int& hours = groupHours[block.UnitGroup];
        hours = static_cast<std::int16_t>(hours + block.Hours);
    }
    std::vector<int> weekly(m.ModelUnits.size(), 0);
    for (int g = 1; g <= LastPosition(m.ModelUnitGroups); ++g) {
        if (groupHours[g] == 0) continue;
        const IndexList& members = m.ModelUnitGroups[g].Members;
        for (int k = 1; k <= MemberCount(members); ++k) {
            weekly[members[k]] = static_cast<std::int16_t>(weekly[members[k]] + groupHours[g]);
        }
    }
    return weekly;
}

bool DodajNaslednjiTerminOkvira(ConstructionFrame& frame, FrameCursor& cursor, int& period) {
    const int start = cursor.Day;
    for (;;) {
        bool found = false;
        if (cursor.Day < 5) {
            ++cursor.Day;
            period = frame.FirstPeriod[cursor.Day] + cursor.Level;
            if (period <= 15 && period >= 0 && frame.Cells(cursor.Day, period) == kFrameOutside) {
                frame.Cells(cursor.Day, period) = kFrameUsable;
                found = true;
            }
        } else {
            ++cursor.Level;
            cursor.Day = 0;
        }
        if (cursor.Day == start) {
            cursor.Day = 0;
            return found;
        }
        if (found) return true;
    }
}

void BuildUnitFrame(ConstructionFrame& frame, const DayMatrix<bool>& prohibited,
                    const std::array<int, kDays>& firstPeriod, int weeklyPeriods) {
    frame.Cells.Clear();
    frame.FirstPeriod = firstPeriod;
    for (int d = 1; d <= 5; ++d) {
        for (int p = 0; p < kPeriods; ++p) {
            if (prohibited(d, p)) frame.Cells(d, p) = kFrameReserved;
        }
    }

    // Each of the W(u) steps must yield a usable cell: a step that comes back empty (its
    // level has nothing free on any day, such as a break reserved every day) is not one of
    // them, and the dealing moves on to the next level until nothing up to period 15 is left.
    FrameCursor cursor;
    const int lastLevel = LastLevel(firstPeriod);
    int dealt = 0;
    int period = 0;
    while (dealt < weeklyPeriods) {
        if (DodajNaslednjiTerminOkvira(frame, cursor, period)) {
            ++dealt;
        } else if (cursor.Level > lastLevel) {
            break;
        }
    }

    // The days of the last level that the dealing did not reach get that level's cell too.
    if (cursor.Day >= 1 && cursor.Day <= 4) {
        for (int e = cursor.Day + 1; e <= 5; ++e) {
            const int q = frame.FirstPeriod[e] + cursor.Level;
            if (q >= 0 && q <= 15 && frame.Cells(e, q) != kFrameReserved) {
                frame.Cells(e, q) = kFrameUsable;
            }
        }
    }
    frame.CellCount = 0;
    for (int d = 1; d <= 5; ++d) {
        for (int p = 0; p < kPeriods; ++p) frame.CellCount += frame.Cells(d, p) == kFrameUsable;
    }
}

namespace {

void BuildUnitGroupFrames(const TimetableModel& m, ConstructionFrames& frames) {
    frames.UnitGroupFrames.assign(m.ModelUnitGroups.size(), ConstructionFrame{});
    for (int g = 1; g <= LastPosition(m.ModelUnitGroups); ++g) {
        ConstructionFrame& frame = frames.UnitGroupFrames[g];
        ResetFrame(frame);
        const IndexList& members = m.ModelUnitGroups[g].Members;
        if (MemberCount(members) < 1) continue;
        for (int d = 1; d <= 5; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                bool usable = true;
                for (int k = 1; k <= MemberCount(members) && usable; ++k) {
                    usable = frames.UnitFrames[members[k]].Cells(d, p) == kFrameUsable;
                }
                if (!usable) continue;
                frame.Cells(d, p) = kFrameUsable;
                ++frame.CellCount;
            }
        }
    }
}

// How early and how late the members of a unit group start and end, over the week.
struct GroupSpan {
    bool Known = false;  // the group has members
    int EarliestFirst = 0;
    int LatestFirst = 0;
    int LatestEnd = 0;
};

void BuildTeacherProfiles(const TimetableModel& m, const std::vector<int>& weekly,
                          ConstructionFrames& frames) {
    // Each unit group's span is worked out once; every row of its blocks then only widens its
    // teacher's profile by it (a minimum of minima is the minimum of all).
    std::vector<GroupSpan> spans(m.ModelUnitGroups.size());
    const auto spanOf = [&](int g) -> const GroupSpan& {
        GroupSpan& span = spans[g];
        if (span.Known) return span;
        const IndexList& members = m.ModelUnitGroups[g].Members;
        for (int k = 1; k <= MemberCount(members); ++k) {
            const int u = members[k];
            const int w = std::max(0, weekly[u]);
            for (int d = 1; d <= 5; ++d) {
                const int f = frames.UnitFrames[u].FirstPeriod[d];
                const int end = f + w / 5 + 1;
                if (!span.Known) span = {true, f, f, end};
                span.EarliestFirst = std::min(span.EarliestFirst, f);
                span.LatestFirst = std::max(span.LatestFirst, f);
                span.LatestEnd = std::max(span.LatestEnd, end);
            }
        }
        return span;
    };
    frames.TeacherProfiles.assign(m.ModelTeachers.size(), TeacherProfile{});
    for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
        const ModelBlock& block = m.ModelBlocks[b];
        if (block.UnitGroup < 1) continue;
        const GroupSpan& span = spanOf(block.UnitGroup);
        if (!span.Known) continue;
        for (int r = 1; r <= LastPosition(block.Rows); ++r) {
            const int t = block.Rows[r].Teacher;
            if (t < 0 || t >= static_cast<int>(frames.TeacherProfiles.size())) continue;
            TeacherProfile& profile = frames.TeacherProfiles[t];
            profile.EarliestFirst = std::min(profile.EarliestFirst, span.EarliestFirst);
            profile.LatestFirst = std::max(profile.LatestFirst, span.LatestFirst);
            profile.LatestEnd = std::max(profile.LatestEnd, span.LatestEnd);
        }
    }
    for (TeacherProfile& profile : frames.TeacherProfiles) {
        const int spread = profile.LatestFirst - profile.EarliestFirst;
        profile.Spread = spread > 0 ? spread : 0;
        profile.Centre = static_cast<float>(profile.EarliestFirst + profile.LatestEnd) / 2.0f;
    }
}

}  // namespace

void DolociOkvire(const TimetableModel& m, const FirstPeriods& firstPeriods,
                  ConstructionFrames& frames) {
    const std::vector<int> weekly = UnitWeeklyPeriods(m);
    frames.UnitFrames.assign(m.ModelUnits.size(), ConstructionFrame{});
    for (int u = 1; u <= LastPosition(m.ModelUnits); ++u) {
        std::array<int, kDays> first{1, 1, 1, 1, 1, 1};
        if (u < static_cast<int>(firstPeriods.size())) first = firstPeriods[u];
        BuildUnitFrame(frames.UnitFrames[u], m.ModelUnits[u].Prohibited, first, weekly[u]);
    }
    BuildUnitGroupFrames(m, frames);
    BuildTeacherProfiles(m, weekly, frames);
}

namespace {

// The member of a room entry with the smallest MaxLoad (the earlier member on equal figures,
// none at 10000000 or above), for each candidate row of the room loads. A group of several
// rooms keeps a tournament tree over its member positions, built when a row first asks for
// it; a room whose MaxLoad rises moves up only the trees of the groups it belongs to, so a
// row never walks its group's members.
class LeastLoadedMembers {
  public:
    LeastLoadedMembers(const TimetableModel& m, const std::vector<RoomLoad>& loads)
        : m_(m), loads_(loads), treeOf_(m.ModelRooms.size(), -1), treesOf_(m.ModelRooms.size()) {}

    int Of(int entry) {
        const IndexList& members = m_.ModelRooms[entry].Members;
        const int n = MemberCount(members);
        if (n < 1) return 0;
        int k = 1;
        if (n > 1) {
            if (treeOf_[entry] < 0) Build(entry);
            k = trees_[treeOf_[entry]].Node[1];
        }
        return loads_[members[k]].MaxLoad < kNone ? members[k] : 0;
    }

    // The MaxLoad of a room changed.
    void Changed(int room) {
        for (const auto& [tree, position] : treesOf_[room]) {
            Tree& t = trees_[tree];
            for (int node = (t.Leaves + position - 1) / 2; node >= 1; node /= 2)
                t.Node[node] = Better(t, t.Node[2 * node], t.Node[2 * node + 1]);
        }
    }

  private:
    static constexpr float kNone = 10000000.0f;

    struct Tree {
        int Entry = 0;
        int Leaves = 1;
        std::vector<int> Node;  // the better member position of each subtree; 0 none
    };

    int Better(const Tree& t, int a, int b) const {
        if (a == 0) return b;
        if (b == 0) return a;
        const IndexList& members = m_.ModelRooms[t.Entry].Members;
        const float la = loads_[members[a]].MaxLoad;
        const float lb = loads_[members[b]].MaxLoad;
        return lb < la ? b : a;  // a is the earlier position
    }

    void Build(int entry) {
        const IndexList& members = m_.ModelRooms[entry].Members;
        const int n = MemberCount(members);
        treeOf_[entry] = static_cast<int>(trees_.size());
        Tree& t = trees_.emplace_back();
        t.Entry = entry;
        while (t.Leaves < n) t.Leaves *= 2;
        t.Node.assign(2 * static_cast<std::size_t>(t.Leaves), 0);
        for (int k = 1; k <= n; ++k) {
            t.Node[t.Leaves + k - 1] = k;
            treesOf_[members[k]].emplace_back(treeOf_[entry], k);
        }
        for (int node = t.Leaves - 1; node >= 1; --node)
            t.Node[node] = Better(t, t.Node[2 * node], t.Node[2 * node + 1]);
    }

    const TimetableModel& m_;
    const std::vector<RoomLoad>& loads_;
    std::vector<int> treeOf_;                                // room entry -> tree, -1 none
    std::vector<std::vector<std::pair<int, int>>> treesOf_;  // room -> (tree, position)
    std::vector<Tree> trees_;
};

}  // namespace

void DolociObremenitveProstorov(const TimetableModel& m, ConstructionFrames& frames) {
    frames.RoomLoads.assign(m.ModelRooms.size(), RoomLoad{});
    frames.TotalHours = 0;
    frames.HoursToPlace = 0;
    for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
        frames.TotalHours += m.ModelBlocks[b].Hours;
        // An over-full block (more lessons stored than asked for) leaves nothing to place;
        // it must not cancel the hours that other blocks still lack.
        frames.HoursToPlace += std::max(0, m.ModelBlocks[b].HoursLeft);
    }

    struct Candidate {
        int Block;
        int Row;
        int Size;
    };
    std::vector<Candidate> candidates;
    for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
        const ModelBlock& block = m.ModelBlocks[b];
        for (int r = 1; r <= LastPosition(block.Rows); ++r) {
            const int room = block.Rows[r].Room;
            if (room == 0) continue;
            candidates.push_back({b, r, MemberCount(m.ModelRooms[room].Members)});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Size < b.Size; });

    LeastLoadedMembers least(m, frames.RoomLoads);
    for (const Candidate& c : candidates) {
        const ModelBlock& block = m.ModelBlocks[c.Block];
        if (block.UnitGroup < 1) continue;
        const ConstructionFrame& frame = frames.UnitGroupFrames[block.UnitGroup];
        const float share = frame.CellCount < 1 ? 0.0f
                                                : static_cast<float>(block.Hours) /
                                                      static_cast<float>(frame.CellCount);
        if (!(share > 0.0f)) continue;
        // A group without members has nowhere to put its load.
        const int chosen = least.Of(block.Rows[c.Row].Room);
        if (chosen == 0) continue;
        RoomLoad& load = frames.RoomLoads[chosen];
        const float before = load.MaxLoad;
        for (int d = 1; d <= 5; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                if (frame.Cells(d, p) != kFrameUsable) continue;
                load.Load(d, p) += share;
                load.MaxLoad = std::max(load.MaxLoad, load.Load(d, p));
            }
        }
        if (load.MaxLoad != before) least.Changed(chosen);
    }
}

QStringList OverbookedRooms(const TimetableModel& m, const ConstructionFrames& frames) {
    QStringList labels;
    const int last = std::min(LastPosition(m.ModelRooms), LastPosition(frames.RoomLoads));
    for (int i = 1; i <= last; ++i) {
        if (frames.RoomLoads[i].MaxLoad > 1.0f) labels << m.ModelRooms[i].Label;
    }
    return labels;
}

}  // namespace dd::timetable
