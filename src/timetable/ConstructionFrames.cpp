#include "timetable/ConstructionFrames.h"

#include <QHash>
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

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
    for (int u = 1; u <= LastPosition(m.ModelUnits); ++u) unitIndex.insert(m.ModelUnits[u].Id, u);

    const auto rows = dd::db::selectRows(conn,
                                         "SELECT ID_ODDELKA, DAN, PRVA_URA FROM ODDELKI_OKVIR "
                                         "WHERE ID_URNIKA = ? AND ID_TURNUSA = ? ORDER BY rowid",
                                         {timetableId, turnId});
    for (const auto& row : rows) {
        const auto it = unitIndex.constFind(row.value("ID_ODDELKA").toInt());
        if (it == unitIndex.constEnd()) continue;
        const QVariant day = row.value("DAN");
        const QVariant first = row.value("PRVA_URA");
        if (day.isNull() || first.isNull()) continue;
        const int d = day.toInt();
        const int p = first.toInt();
        if (d < 1 || d > 5 || p < 0 || p > 15) continue;
        result[*it][d] = p;
    }
    return result;
}

std::vector<int> UnitWeeklyPeriods(const TimetableModel& m) {
    std::vector<int> weekly(m.ModelUnits.size(), 0);
    for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
        const ModelBlock& block = m.ModelBlocks[b];
        if (block.UnitGroup < 1) continue;
        const IndexList& members = m.ModelUnitGroups[block.UnitGroup].Members;
        for (int k = 1; k <= MemberCount(members); ++k) {
            // W(u) is a 16-bit figure.
            weekly[members[k]] = static_cast<std::int16_t>(weekly[members[k]] + block.Hours);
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

void BuildTeacherProfiles(const TimetableModel& m, const std::vector<int>& weekly,
                          ConstructionFrames& frames) {
    frames.TeacherProfiles.assign(m.ModelTeachers.size(), TeacherProfile{});
    for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
        const ModelBlock& block = m.ModelBlocks[b];
        if (block.UnitGroup < 1) continue;
        const IndexList& members = m.ModelUnitGroups[block.UnitGroup].Members;
        for (int r = 1; r <= LastPosition(block.Rows); ++r) {
            const int t = block.Rows[r].Teacher;
            if (t < 0 || t >= static_cast<int>(frames.TeacherProfiles.size())) continue;
            TeacherProfile& profile = frames.TeacherProfiles[t];
            for (int k = 1; k <= MemberCount(members); ++k) {
                const int u = members[k];
                const int w = std::max(0, weekly[u]);
                for (int d = 1; d <= 5; ++d) {
                    const int f = frames.UnitFrames[u].FirstPeriod[d];
                    profile.EarliestFirst = std::min(profile.EarliestFirst, f);
                    profile.LatestFirst = std::max(profile.LatestFirst, f);
                    profile.LatestEnd = std::max(profile.LatestEnd, f + w / 5 + 1);
                }
            }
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

    for (const Candidate& c : candidates) {
        const ModelBlock& block = m.ModelBlocks[c.Block];
        if (block.UnitGroup < 1) continue;
        const ConstructionFrame& frame = frames.UnitGroupFrames[block.UnitGroup];
        const float share = frame.CellCount < 1 ? 0.0f
                                                : static_cast<float>(block.Hours) /
                                                      static_cast<float>(frame.CellCount);
        if (!(share > 0.0f)) continue;
        const IndexList& members = m.ModelRooms[block.Rows[c.Row].Room].Members;
        // A group without members has nowhere to put its load.
        int chosen = 0;
        float best = 10000000.0f;
        for (int k = 1; k <= MemberCount(members); ++k) {
            if (frames.RoomLoads[members[k]].MaxLoad < best) {
                best = frames.RoomLoads[members[k]].MaxLoad;
                chosen = members[k];
            }
        }
        if (chosen == 0) continue;
        RoomLoad& load = frames.RoomLoads[chosen];
        for (int d = 1; d <= 5; ++d) {
            for (int p = 0; p < kPeriods; ++p) {
                if (frame.Cells(d, p) != kFrameUsable) continue;
                load.Load(d, p) += share;
                load.MaxLoad = std::max(load.MaxLoad, load.Load(d, p));
            }
        }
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
