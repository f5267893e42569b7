// Round one: the greedy placing of the most urgent block's next lesson at its best position.
//
// Scores are single precision, as the planners' figures were tuned on them: every step of a
// score is computed in double and stored back into a float.

#include <cmath>
#include <cstdlib>

#include "timetable/Construction.h"

namespace dd::timetable {

namespace {

inline float Add(float s, double term) {
    return static_cast<float>(static_cast<double>(s) + term);
}

inline int Members(const TimetableModel& m, int room) {
    return LastPosition(m.ModelRooms[room].Members);
}

}  // namespace

void Construction::SestaviUrnik() {
    if (!options_.Seed) SeedFromClock();
    const int blocks = LastPosition(model_.ModelBlocks);
    for (;;) {
        long best = 0;
        int chosen = 0;
        bool giveUp = false;
        for (int b = 1; b <= blocks; ++b) {
            const float s = TockeRazporeda(b);
            if (static_cast<double>(s) > static_cast<double>(best)) {
                chosen = b;
                best = RoundHalfEven(s);
            } else if (s == -1.0f) {
                chosen = b;
                giveUp = true;
                break;
            }
        }
        if (chosen == 0) return;
        if (giveUp) {
            NeRazporediTermin(chosen);
        } else {
            RazporediTermin(chosen);
        }
    }
}

float Construction::TockeRazporeda(int block) {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.HoursLeft <= 0) return 0.0f;
    const int free = GetSteviloProstihTerminov(block);
    if (free <= 0) return -1.0f;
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
    return static_cast<float>(static_cast<double>(x) * b.HoursLeft / free);
}

int Construction::GetSteviloProstihTerminov(int block) {
    const int length = DolociDozinoBloka(block);
    int count = 0;
    for (int day = 1; day <= 5; ++day) {
        if (ZeTaDan(block, day)) continue;
        // Each period is tested once; a position fits when its run of periods is free.
        bool free[kPeriods];
        for (int q = 0; q < kPeriods; ++q) free[q] = TerminProst(block, day, q);
        for (int p = 0; p < kPeriods; ++p) {
            if (p + length - 1 > 15) break;
            bool fits = true;
            for (int q = p; q <= p + length - 1 && fits; ++q) fits = free[q];
            count += fits;
        }
    }
    return count;
}

int Construction::DolociDozinoBloka(int block) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    return LessonLength(b.Hours, b.HoursLeft, b.BlockLength);
}

bool Construction::ZeTaDan(int block, int day) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.UnitGroup < 1) return false;
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    if (LastPosition(members) < 1) return false;
    const ModelUnit& unit = model_.ModelUnits[members[1]];
    for (int p = 0; p < kPeriods; ++p) {
        const int t = unit.Occupancy(day, p);
        if (t > 0 && model_.ModelTermini[t].Block == block) return true;
    }
    return false;
}

bool Construction::BlokProst(int block, int day, int period, int length) {
    if (period + length - 1 > 15) return false;
    for (int q = period; q <= period + length - 1; ++q) {
        if (!TerminProst(block, day, q)) return false;
    }
    return true;
}

bool Construction::TeacherFarApart(int teacher, int day, int period) const {
    const ModelTeacher& t = model_.ModelTeachers[teacher];
    for (int q = 0; q <= period - 7; ++q) {
        if (t.Occupancy(day, q).Termin != 0) return false;
    }
    for (int q = period + 7; q <= 15; ++q) {
        if (t.Occupancy(day, q).Termin != 0) return false;
    }
    return true;
}

bool Construction::TerminProst(int block, int day, int period) {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.UnitGroup < 1) return false;
    if (frames_.UnitGroupFrames[b.UnitGroup].Cells(day, period) != kFrameUsable) return false;
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        const ModelUnit& unit = model_.ModelUnits[members[k]];
        if (unit.Occupancy(day, period) != 0 || unit.Prohibited(day, period)) return false;
    }
    const int rows = LastPosition(b.Rows);
    for (int i = 1; i <= rows; ++i) {
        const int t = b.Rows[i].Teacher;
        const ModelTeacher& teacher = model_.ModelTeachers[t];
        if (teacher.Occupancy(day, period).Termin != 0) return false;
        if (!TeacherFarApart(t, day, period)) return false;
        if (teacher.Prohibited(day, period)) return false;
    }
    if (rows <= 1)
        return ProstaSkupinaProstorov(block, rows == 1 ? b.Rows[1].Room : 0, day, period);
    return ProsteVseSkupineProstorov(block, day, period);
}

bool Construction::RoomUsable(int room, int day, int period) const {
    const ModelRoom& r = model_.ModelRooms[room];
    return r.Occupancy(day, period).Termin == 0 && !r.Prohibited(day, period);
}

bool Construction::BuildingBrakeAllows(int block, int room, int day, int period) const {
    if (!options_.BuildingBrake) return true;
    const int building = model_.ModelRooms[room].BuildingId;
    if (building == 0) return true;
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.UnitGroup < 1) return true;
    // A unit cannot change building between two periods without a break: a room in another
    // building than the one the unit is in just before or just after is refused.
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
                const int otherBuilding = model_.ModelRooms[other].BuildingId;
                if (otherBuilding != 0 && otherBuilding != building) return false;
            }
        }
    }
    return true;
}

bool Construction::ProstProstor(int block, int room, int day, int period) {
    return RoomUsable(room, day, period) && BuildingBrakeAllows(block, room, day, period);
}

bool Construction::ProstaSkupinaProstorov(int block, int room, int day, int period) {
    if (room == 0) return true;
    const IndexList& members = model_.ModelRooms[room].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        if (ProstProstor(block, members[k], day, period)) return true;
    }
    return false;
}

bool Construction::ProsteVseSkupineProstorov(int block, int day, int period) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const int n = LastPosition(b.Rows);
    // Small fixed arrays: a block has a handful of rows.
    std::vector<int> taken(n + 1, 0);
    std::vector<char> served(n + 1, 0);
    int count = 0;
    for (int row = 1; row <= n; ++row) {
        const int g = b.Rows[row].Room;
        if (g < 1) {
            served[row] = 1;
            ++count;
            continue;
        }
        if (Members(model_, g) != 1) continue;
        const int m = model_.ModelRooms[g].Members[1];
        if (!ProstProstor(block, m, day, period)) return false;
        taken[row] = m;
        served[row] = 1;
        ++count;
    }
    int lastSize = 1;
    while (count < n) {
        int size = 0;
        for (int row = 1; row <= n; ++row) {
            if (served[row]) continue;
            const int s = Members(model_, b.Rows[row].Room);
            if (s > lastSize && (size == 0 || s < size)) size = s;
        }
        if (size == 0) break;
        for (int row = 1; row <= n; ++row) {
            if (served[row] || Members(model_, b.Rows[row].Room) != size) continue;
            const IndexList& members = model_.ModelRooms[b.Rows[row].Room].Members;
            bool found = false;
            for (int k = 1; k <= size && !found; ++k) {
                const int m = members[k];
                bool inTaken = false;
                for (int j = 1; j <= n && !inTaken; ++j) inTaken = taken[j] == m;
                if ((size == 1 || !inTaken) && ProstProstor(block, m, day, period)) {
                    taken[row] = m;
                    found = true;
                }
            }
            if (!found) return false;
            served[row] = 1;
            ++count;
        }
        lastSize = size;
    }
    return true;
}

void Construction::RazporediTermin(int block) {
    const int length = DolociDozinoBloka(block);
    // A lesson of no periods would place nothing and the block would be chosen for ever.
    if (length <= 0) {
        NeRazporediTermin(block);
        return;
    }
    float best = 0.0f;
    int bestDay = 0;
    int bestPeriod = 0;
    for (int day = 1; day <= 5; ++day) {
        if (ZeTaDan(block, day)) continue;
        bool free[kPeriods];
        for (int q = 0; q < kPeriods; ++q) free[q] = TerminProst(block, day, q);
        for (int p = 0; p + length - 1 <= 15; ++p) {
            bool fits = true;
            for (int q = p; q <= p + length - 1 && fits; ++q) fits = free[q];
            if (!fits) continue;
            const float s = TockeTermina(block, day, p, length);
            if (s > best) {
                best = s;
                bestDay = day;
                bestPeriod = p;
            }
        }
    }
    if (best > 0.0f) {
        VpisiNovTermin(block, bestDay, bestPeriod);
        UpdateStatus();
        return;
    }
    // No position scores above 0: give the lesson up rather than choose the block again.
    NeRazporediTermin(block);
}

float Construction::TockeTermina(int block, int day, int period, int length) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const float rnd = static_cast<float>(random_.next());
    float s = static_cast<float>(100000.0 + 5.0 * (static_cast<double>(rnd) + 1.1));

    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        const int u = members[k];
        const ModelUnit& unit = model_.ModelUnits[u];
        s = Add(s, -50.0 * std::abs(period - frames_.UnitFrames[u].FirstPeriod[day]));
        if (period > 0 && unit.Occupancy(day, period - 1) != 0) s = Add(s, 100.0);
        if (period + length <= 15 && unit.Occupancy(day, period + length) != 0) s = Add(s, 100.0);
    }

    const int rows = LastPosition(b.Rows);
    for (int i = 1; i <= rows; ++i) {
        const int t = b.Rows[i].Teacher;
        const ModelTeacher& teacher = model_.ModelTeachers[t];
        for (int j = 0;; ++j) {
            const int q = period - 1 - j;
            if (q < 0) break;
            if (teacher.Occupancy(day, q).Termin != 0) {
                s = Add(s, -20.0 * (j - 2));
                break;
            }
        }
        for (int k = 0;; ++k) {
            const int q = period + length + k;
            if (q > 15) break;
            if (teacher.Occupancy(day, q).Termin != 0) {
                s = Add(s, -20.0 * (k - 2));
                break;
            }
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
        for (int k = 1; k <= LastPosition(members); ++k) {
            const ModelUnit& unit = model_.ModelUnits[members[k]];
            for (int q = 1; q < kPeriods; ++q) {
                const int t = unit.Occupancy(day, q);
                if (t > 0) weight += model_.ModelBlocks[model_.ModelTermini[t].Block].Difficulty;
            }
        }
        if (b.Difficulty == kLow) s = Add(s, 30.0 * weight);
        if (b.Difficulty == kHigh) s = Add(s, 30.0 * (10000 - weight));
    }
    return s;
}

int Construction::NajdiProstor(int block, int room, int day, int period) {
    if (room == 0) return 0;
    const IndexList& members = model_.ModelRooms[room].Members;
    int chosen = 0;
    float best = 1000.0f;
    for (int k = 1; k <= LastPosition(members); ++k) {
        const int m = members[k];
        if (!RoomUsable(m, day, period) || !BuildingBrakeAllows(block, m, day, period)) continue;
        const float load = frames_.RoomLoads[m].Load(day, period);
        if (load < best) {
            best = load;
            chosen = m;
        }
    }
    return chosen;
}

void Construction::ServeRoomsOfNewTermin(int block, int termin, int day, int period) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const int n = LastPosition(b.Rows);
    std::vector<char> served(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const int g = b.Rows[k].Room;
        ModelTerminRow& row = model_.ModelTermini[termin].Rows[k];
        if (g == 0) {
            row.Room = 0;
            served[k] = 1;
        } else if (Members(model_, g) == 1) {
            const int m = model_.ModelRooms[g].Members[1];
            row.Room = m;
            SetRoomCell(m, day, period, {termin, k});
            served[k] = 1;
        }
        const int t = b.Rows[k].Teacher;
        if (t > 0) SetTeacherCell(t, day, period, {termin, k});
    }
    // The rows of room groups, fewest members first, each taking the least-loaded free member.
    int lastSize = 1;
    for (;;) {
        int size = 0;
        for (int k = 1; k <= n; ++k) {
            if (served[k]) continue;
            const int s = Members(model_, b.Rows[k].Room);
            if (s > lastSize && (size == 0 || s < size)) size = s;
        }
        if (size == 0) break;
        for (int k = 1; k <= n; ++k) {
            if (served[k] || Members(model_, b.Rows[k].Room) != size) continue;
            const int r = NajdiProstor(block, b.Rows[k].Room, day, period);
            model_.ModelTermini[termin].Rows[k].Room = r;
            if (r > 0) SetRoomCell(r, day, period, {termin, k});
            served[k] = 1;
        }
        lastSize = size;
    }
}

void Construction::VpisiNovTermin(int block, int day, int period) {
    const int length = DolociDozinoBloka(block);
    const ModelBlock& b = model_.ModelBlocks[block];
    const int n = LastPosition(b.Rows);
    for (int q = period; q <= period + length - 1; ++q) {
        ModelTermin termin;
        termin.Day = day;
        termin.Period = q;
        termin.Block = block;
        termin.Type = kTypeUnsaved;
        termin.Rows.assign(n + 1, ModelTerminRow{});
        for (int k = 1; k <= n; ++k) termin.Rows[k].BlockRow = k;
        const int j = AppendTermin(std::move(termin));
        ServeRoomsOfNewTermin(block, j, day, q);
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
    int length = DolociDozinoBloka(block);
    // A block whose lessons have no length is given up whole.
    if (length <= 0) length = std::max(0, model_.ModelBlocks[block].HoursLeft);
    GiveUp(block, length);
    UpdateStatus();
}

}  // namespace dd::timetable
