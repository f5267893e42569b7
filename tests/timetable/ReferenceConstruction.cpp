// The construction rounds as first written; see ReferenceConstruction.h.

#include "ReferenceConstruction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dd::timetable::test {

namespace {

// The sum is formed in double but cut back to float after each term, so rounding happens at every
// step and the order of the calls is part of the result. Near 100000 a float moves in steps of
// 0.0078125, enough to decide a close comparison between two positions.
inline float Add(float s, double term) {
    return static_cast<float>(static_cast<double>(s) + term);
}

// Index lists are used from position 1, so the last position is also the number of members, and 0
// means an empty group.
inline int Members(const TimetableModel& m, int room) {
    return LastPosition(m.ModelRooms[room].Members);
}

}  // namespace

ReferenceConstruction::ReferenceConstruction(TimetableModel& model, ConstructionFrames& frames,
                                             bool buildingBrake, std::uint64_t seed,
                                             ConstructionSink* sink)
    : model_(model), frames_(frames), sink_(sink), random_(seed) {
    options_.BuildingBrake = buildingBrake;
}

void ReferenceConstruction::Begin() {
    startTimeMs_ = 0;
    // Both counters start from the same value, so the first report shows nothing done. They must
    // be set before a round places or gives up hours, because both actions only subtract from
    // progressLeft_.
    progressBase_ = progressLeft_ = frames_.HoursToPlace;
    UpdateStatus();
}

// Hours given up count as progress just like hours placed, since both lower progressLeft_.
void ReferenceConstruction::UpdateStatus() {
    sink_->ShowProgress(progressBase_ - progressLeft_, ProgressTotal(progressBase_));
    sink_->Yield();
}

// Greedy round: every pass scores all blocks afresh, because the lesson just placed changes what
// is free for the others, and then places or gives up one lesson of one block. It ends when no
// block scores above 0.
void ReferenceConstruction::SestaviUrnik() {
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
                // The best score is kept as a rounded whole number while new scores are compared
                // unrounded. After 10.4 is stored as 10, a later block with 10.3 still wins, so
                // changing the type of best changes the order in which blocks are placed.
                best = RoundHalfEven(s);
            } else if (s == -1.0f) {
                // A score of -1 means hours are left but no position is free. The scan stops at
                // the first such block, even if an earlier one scored well, and that block gives
                // up a lesson before anything else is placed.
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

// Urgency of a block: a weight for its units, rows, teachers and rooms, times the hours left,
// divided by the free positions. Two units, one row, Spread 0 and one ungrouped room give 6 + 1 +
// 2 = 9; with 4 hours left and 12 free positions the score is 9 * 4 / 12 = 3.
float ReferenceConstruction::TockeRazporeda(int block) {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.HoursLeft <= 0) return 0.0f;
    const int free = GetSteviloProstihTerminov(block);
    // Returning here also keeps the division at the end from meeting a zero.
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
        // An ungrouped room named by several rows adds its 2 points only once, at the first row
        // that names it.
        bool repeated = false;
        for (int j = 1; j < i && !repeated; ++j) repeated = b.Rows[j].Room == row.Room;
        if (!repeated) x = Add(x, 2.0);
    }
    return static_cast<float>(static_cast<double>(x) * b.HoursLeft / free);
}

// Counts start positions, not free periods: with length 2 and only periods 3, 4 and 5 free on a
// day, starts 3 and 4 fit and the day adds 2. A day that already holds a lesson of the block adds
// nothing. With length 0 the run is empty and every start fits, a case RazporediTermin has to
// catch.
int ReferenceConstruction::GetSteviloProstihTerminov(int block) {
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

// The length depends on HoursLeft, so it must be read before the hours are lowered. Callers that
// change the hours keep it in a local first.
int ReferenceConstruction::DolociDozinoBloka(int block) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    return LessonLength(b.Hours, b.HoursLeft, b.BlockLength);
}

// Looking at the first unit of the group is enough, because VpisiNovTermin writes a lesson into
// the cells of every member unit. A block with no unit group or an empty one is never found on a
// day.
bool ReferenceConstruction::ZeTaDan(int block, int day) const {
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

// The run must end by period 15 and every period in it must pass TerminProst; a length of 2 can
// therefore start at 14 at the latest.
bool ReferenceConstruction::BlokProst(int block, int day, int period, int length) {
    if (period + length - 1 > 15) return false;
    for (int q = period; q <= period + length - 1; ++q) {
        if (!TerminProst(block, day, q)) return false;
    }
    return true;
}

// True when the teacher has no lesson seven or more periods away on that day. For period 9 the
// periods 0 to 2 must be empty, for period 3 the periods 10 to 15; for 7 the only one tested on
// the early side is 0.
bool ReferenceConstruction::TeacherFarApart(int teacher, int day, int period) const {
    const ModelTeacher& t = model_.ModelTeachers[teacher];
    for (int q = 0; q <= period - 7; ++q) {
        if (t.Occupancy(day, q).Termin != 0) return false;
    }
    for (int q = period + 7; q <= 15; ++q) {
        if (t.Occupancy(day, q).Termin != 0) return false;
    }
    return true;
}

// One period is free when the group's frame allows it, every unit and teacher is unoccupied and
// not prohibited, and the rooms can be served. Because a block without a unit group is refused
// here, scoring and writing can index the unit group of any position that passed.
bool ReferenceConstruction::TerminProst(int block, int day, int period) {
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
    // With one row at most there is no competition for rooms, so one free member is enough.
    // Several rows need the check that hands out different members of the groups.
    if (rows <= 1)
        return ProstaSkupinaProstorov(block, rows == 1 ? b.Rows[1].Room : 0, day, period);
    return ProsteVseSkupineProstorov(block, day, period);
}

bool ReferenceConstruction::RoomUsable(int room, int day, int period) const {
    const ModelRoom& r = model_.ModelRooms[room];
    return r.Occupancy(day, period).Termin == 0 && !r.Prohibited(day, period);
}

bool ReferenceConstruction::BuildingBrakeAllows(int block, int room, int day, int period) const {
    if (!options_.BuildingBrake) return true;
    const int building = model_.ModelRooms[room].BuildingId;
    // Building 0 is neutral on both sides: such a room is never refused here, and further down a
    // neighbouring lesson in such a room refuses nothing.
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
            // All rows of the neighbouring lesson count, so one row in a different building is
            // enough to refuse the room.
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

bool ReferenceConstruction::ProstProstor(int block, int room, int day, int period) {
    return RoomUsable(room, day, period) && BuildingBrakeAllows(block, room, day, period);
}

// Room 0 means that the row needs no room and succeeds. Any other entry is resolved through its
// member list, even a single fixed room, so an entry with an empty list is never free.
bool ReferenceConstruction::ProstaSkupinaProstorov(int block, int room, int day, int period) {
    if (room == 0) return true;
    const IndexList& members = model_.ModelRooms[room].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        if (ProstProstor(block, members[k], day, period)) return true;
    }
    return false;
}

// Tests whether all rows can have rooms at the same time without writing anything. Rows with one
// possible room go first, then groups by growing size, so the rows with the least choice pick
// before the others. A pick is never revisited: each row takes the first free member not yet
// taken.
bool ReferenceConstruction::ProsteVseSkupineProstorov(int block, int day, int period) {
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
        // A fixed room is not compared with taken, so two rows that name the same one-member entry
        // can share that room.
        if (!ProstProstor(block, m, day, period)) return false;
        taken[row] = m;
        served[row] = 1;
        ++count;
    }
    // Each pass picks the smallest unserved size above the last one: groups of 5, 2 and 3 members
    // are handled as 2, 3, 5. One-member entries are already served, hence the start at 1.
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

// Scores every fitting position of the block's next lesson and writes the best one. The comparison
// is strict, so equal scores keep the earliest day and period.
void ReferenceConstruction::RazporediTermin(int block) {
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
            // Each call draws one random number, so scoring more positions, fewer, or in a
            // different order shifts the random sequence for everything after it.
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

// The base of 100000 keeps ordinary penalties from pushing a score to 0 or below, which
// RazporediTermin would take as no position at all. The random part is small beside the other
// terms and mainly separates positions that are otherwise equal.
float ReferenceConstruction::TockeTermina(int block, int day, int period, int length) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const float rnd = static_cast<float>(random_.next());
    float s = static_cast<float>(100000.0 + 5.0 * (static_cast<double>(rnd) + 1.1));

    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        const int u = members[k];
        const ModelUnit& unit = model_.ModelUnits[u];
        // Each period between the start and the unit's FirstPeriod for that day costs 50 points:
        // starting at 4 when FirstPeriod is 2 costs 100.
        s = Add(s, -50.0 * std::abs(period - frames_.UnitFrames[u].FirstPeriod[day]));
        // Touching an existing lesson of the unit, before or after, earns 100 on each side, which
        // favours days without gaps. The bounds checks keep the cell lookups within periods 0 to
        // 15.
        if (period > 0 && unit.Occupancy(day, period - 1) != 0) s = Add(s, 100.0);
        if (period + length <= 15 && unit.Occupancy(day, period + length) != 0) s = Add(s, 100.0);
    }

    const int rows = LastPosition(b.Rows);
    for (int i = 1; i <= rows; ++i) {
        const int t = b.Rows[i].Teacher;
        const ModelTeacher& teacher = model_.ModelTeachers[t];
        // Finds the teacher's nearest earlier lesson; j is the number of empty periods between. No
        // gap gives +40, one empty period +20, two give 0 and five cost 60. Without an earlier
        // lesson nothing is added.
        for (int j = 0;; ++j) {
            const int q = period - 1 - j;
            if (q < 0) break;
            if (teacher.Occupancy(day, q).Termin != 0) {
                s = Add(s, -20.0 * (j - 2));
                break;
            }
        }
        // The same scale for the nearest later lesson. For start 3 and length 2 a lesson at 5
        // gives +40, and one at 8 has k = 3 and costs 20.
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
        // Rewards a lesson whose middle is near the teacher's Centre, scaled by Spread. Start 4
        // with length 2 has its middle at 5; with Centre 7 and Spread 1 that gives 20 * (15 - 2) =
        // 260. Dividing by 2.0 keeps the half period of odd lengths.
        s = Add(s, 20.0 * profile.Spread * (15.0 - std::abs(period + length / 2.0 - centre)));
    }

    for (int i = 1; i <= rows; ++i) {
        const int g = b.Rows[i].Room;
        for (int q = period; q <= period + length - 1; ++q) {
            // Each row is asked on its own and nothing is reserved, so two rows of one group can
            // be scored on the same room. The 0.8 keeps a load of 0 from dividing by zero and caps
            // the bonus there at 12.5.
            const int r = NajdiProstor(block, g, day, q);
            if (r > 0) {
                s = Add(s, 10.0 / (static_cast<double>(frames_.RoomLoads[r].Load(day, q)) + 0.8));
            }
        }
    }

    // Sums the Difficulty of the lessons the units already have that day, from period 1 on. A kLow
    // block gains 30 per point and a kHigh block loses 30 per point: a sum of 4 adds 120 to the
    // first and 299880 instead of 300000 to the second.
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

// Picks the usable member with the lowest load in that period; on equal loads the first in the
// list stays. The result is 0 when no room is needed or no member qualifies, and a load of 1000 or
// more never qualifies.
int ReferenceConstruction::NajdiProstor(int block, int room, int day, int period) {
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

// Fills rooms and teachers of a lesson that was just appended. Fixed rooms are written first, so
// the later search for group members sees them as occupied. The rows' Room fields are written
// without a journal entry, because undoing the append drops the whole lesson.
void ReferenceConstruction::ServeRoomsOfNewLesson(int block, int termin, int day, int period) {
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
            // The cell stores lesson and row together, so the occupant of a room can be traced
            // back to its lesson by RemoveLesson.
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
            // The cell written for one row makes its room unusable for the next, which is how rows
            // of the same group end up in different rooms. With no member left the row keeps room
            // 0 and no cell is written.
            const int r = NajdiProstor(block, b.Rows[k].Room, day, period);
            model_.ModelTermini[termin].Rows[k].Room = r;
            if (r > 0) SetRoomCell(r, day, period, {termin, k});
            served[k] = 1;
        }
        lastSize = size;
    }
}

// Writes one lesson entry per period: length 3 at period 4 makes entries for 4, 5 and 6. Nothing
// is tested here, so callers must have found the whole run free beforehand.
void ReferenceConstruction::VpisiNovTermin(int block, int day, int period) {
    const int length = DolociDozinoBloka(block);
    const ModelBlock& b = model_.ModelBlocks[block];
    const int n = LastPosition(b.Rows);
    for (int q = period; q <= period + length - 1; ++q) {
        ModelTermin termin;
        termin.Day = day;
        termin.Period = q;
        termin.Block = block;
        termin.Type = kTypeUnsaved;
        // Position 0 stays unused, so the row numbers match those of the block.
        termin.Rows.assign(n + 1, ModelTerminRow{});
        for (int k = 1; k <= n; ++k) termin.Rows[k].BlockRow = k;
        const int j = AppendLesson(std::move(termin));
        ServeRoomsOfNewLesson(block, j, day, q);
        const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
        // Writing the unit cells before moving to the next period matters for the building rule:
        // when rooms for the next period are chosen, BuildingBrakeAllows finds this entry just
        // before it.
        for (int k = 1; k <= LastPosition(members); ++k) SetUnitCell(members[k], day, q, j);
    }
    SetHoursLeft(block, b.HoursLeft - length);
    progressLeft_ -= length;
    SetHoursToPlace(frames_.HoursToPlace - length);
}

// Moves hours from HoursLeft to HoursGivenUp, where the later rounds pick them up. HoursToPlace
// stays as it is, because these hours are still not placed.
void ReferenceConstruction::GiveUp(int block, int length) {
    ModelBlock& b = model_.ModelBlocks[block];
    b.HoursGivenUp += length;
    SetHoursLeft(block, b.HoursLeft - length);
    progressLeft_ -= length;
}

// Giving up at least one hour each time is what lets SestaviUrnik finish. With length 0 and 3
// hours left all 3 are given up, and the block scores 0 on the next pass.
void ReferenceConstruction::NeRazporediTermin(int block) {
    int length = DolociDozinoBloka(block);
    // A block whose lessons have no length is given up whole.
    if (length <= 0) length = std::max(0, model_.ModelBlocks[block].HoursLeft);
    GiveUp(block, length);
    UpdateStatus();
}

// Second round: hours given up become hours left again, and fixed rooms that are not specialized
// are widened to the common room group before the greedy round runs once more. The change is made
// in the block's rows, so it also holds for the third round.
void ReferenceConstruction::UseGeneralRooms() {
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
    SestaviUrnik();
}

// Resets lastChangeTimeMs_ only when the number placed differs from the one seen at the previous
// check.
void ReferenceConstruction::CheckPlacedCount() {
    if (placedCount_ == Placed()) return;
    placedCount_ = Placed();
    lastChangeTimeMs_ = 0;
}

// Third round: puts back the hours given up and searches with displacement, allowing longer chains
// of displaced lessons with each pass. Short chains are thus tried on all blocks before long ones.
// Clearing thirdRoundRunning_ stops it, because the flag is tested before each pass and at the
// start of every search.
void ReferenceConstruction::RunThirdRound() {
    lastChangeTimeMs_ = 0;
    thirdRoundRunning_ = true;
    sink_->ThirdRoundStarted();
    for (int b = 1; b <= LastPosition(model_.ModelBlocks); ++b) {
        ModelBlock& block = model_.ModelBlocks[b];
        if (block.HoursGivenUp <= 0) continue;
        block.HoursLeft = block.HoursGivenUp;
        block.HoursGivenUp = 0;
    }
    placedCount_ = placedAtThirdStart_ = Placed();
    passes_ = 0;
    // From here the setters record old values. Every change made during the search has to go
    // through them, or UndoTo cannot bring the model back.
    journaling_ = true;
    undo_.clear();

    bool done = frames_.HoursToPlace <= 0;
    for (int depth = 1; !done && thirdRoundRunning_ && depth < 100; ++depth) {
        passes_ = depth;
        const int blocks = LastPosition(model_.ModelBlocks);
        for (int b = 1; b <= blocks; ++b) {
            if (model_.ModelBlocks[b].HoursLeft <= 0) continue;
            // The result can be ignored, since a failed search has already restored the model. A
            // successful one places a single lesson of the block; its remaining hours wait for the
            // next pass.
            DisplaceAndPlace(b, 0, depth);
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

// Places one lesson of the block, if necessary by pushing out others and finding new positions for
// them recursively. On true the changes stay; on false everything is back as it was at the call,
// which the caller's own loop relies on.
bool ReferenceConstruction::DisplaceAndPlace(int block, int level, int depth) {
    sink_->Yield();
    const std::size_t mark = undo_.size();
    const auto restore = [&] { UndoTo(mark); };

    if (!thirdRoundRunning_) return false;
    // A lesson taken off a block that had more lessons than hours leaves nothing to place.
    if (model_.ModelBlocks[block].HoursLeft <= 0) return true;
    // A lesson of no periods can never be placed.
    if (DolociDozinoBloka(block) <= 0) return false;
    if (PlaceBlockAnywhere(block)) return true;
    // With depth 1 a block at level 0 may displace others, but a displaced block at level 1 must
    // fit into a free position, since 1 + 1 > 1.
    if (level + 1 > depth) return false;

    for (int day = 1; day <= 5; ++day) {
        if (ZeTaDan(block, day)) continue;
        for (int period = 0; period < kPeriods; ++period) {
            IndexList removed = EmptyIndexList();
            if (!PlaceByDisplacement(block, day, period, removed)) {
                restore();
                continue;
            }
            bool all = true;
            for (int i = 1; i <= LastPosition(removed) && all; ++i) {
                // Each entry stands for one lesson taken off, so a block that lost two lessons is
                // listed twice and searched twice. One failure abandons the whole position.
                all = DisplaceAndPlace(removed[i], level + 1, depth);
            }
            if (all) return true;
            restore();
        }
    }
    return false;
}

// Takes the first free run without scoring, so unlike RazporediTermin it draws no random numbers.
bool ReferenceConstruction::PlaceBlockAnywhere(int block) {
    const int length = DolociDozinoBloka(block);
    if (length <= 0) return false;
    for (int day = 1; day <= 5; ++day) {
        if (ZeTaDan(block, day)) continue;
        for (int period = 0; period < kPeriods; ++period) {
            if (!BlokProst(block, day, period, length)) continue;
            VpisiNovTermin(block, day, period);
            return true;
        }
    }
    return false;
}

// Tests what cannot be displaced first, then removes lessons, then tests again. The last test is
// needed because removal does not promise a usable room: the drawn member may be prohibited or in
// a refused building. On false, lessons may already be gone and the caller must undo to its mark.
bool ReferenceConstruction::PlaceByDisplacement(int block, int day, int period,
                                                IndexList& removed) {
    const int length = DolociDozinoBloka(block);
    if (!fnBlokMozen(block, day, period, length)) return false;
    if (!fnOdmakniBlok(block, day, period, length, removed)) return false;
    if (!BlokProst(block, day, period, length)) return false;
    VpisiNovTermin(block, day, period);
    return true;
}

bool ReferenceConstruction::fnBlokMozen(int block, int day, int period, int length) const {
    if (period + length - 1 > 15) return false;
    for (int q = period; q <= period + length - 1; ++q) {
        if (!fnTerminMozen(block, day, q)) return false;
    }
    return true;
}

// Tests only what removing lessons in this period cannot cure: the frame, prohibitions, and
// teacher lessons too far away in the day. Units, teachers and rooms occupied in the period itself
// are left out on purpose, as fnOdmakniIzTermina deals with those.
bool ReferenceConstruction::fnTerminMozen(int block, int day, int period) const {
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.UnitGroup < 1) return false;
    if (frames_.UnitGroupFrames[b.UnitGroup].Cells(day, period) != kFrameUsable) return false;
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        if (model_.ModelUnits[members[k]].Prohibited(day, period)) return false;
    }
    for (int i = 1; i <= LastPosition(b.Rows); ++i) {
        const int t = b.Rows[i].Teacher;
        if (!TeacherFarApart(t, day, period)) return false;
        if (model_.ModelTeachers[t].Prohibited(day, period)) return false;
    }
    return true;
}

bool ReferenceConstruction::fnOdmakniBlok(int block, int day, int period, int length,
                                          IndexList& removed) {
    for (int q = period; q <= period + length - 1; ++q) {
        if (!fnOdmakniIzTermina(block, day, q, removed)) return false;
    }
    return true;
}

// Clears one period in the order units, teachers, rooms, because the first removals may already
// free the rooms needed. Cells are read anew each time: a lesson shared by two units of its group
// is removed at the first, and the second then reads 0 and passes.
bool ReferenceConstruction::fnOdmakniIzTermina(int block, int day, int period, IndexList& removed) {
    const ModelBlock& b = model_.ModelBlocks[block];
    const IndexList& members = model_.ModelUnitGroups[b.UnitGroup].Members;
    for (int k = 1; k <= LastPosition(members); ++k) {
        if (!RemoveLesson(model_.ModelUnits[members[k]].Occupancy(day, period), removed))
            return false;
    }
    const int rows = LastPosition(b.Rows);
    for (int i = 1; i <= rows; ++i) {
        const int t = b.Rows[i].Teacher;
        if (!RemoveLesson(model_.ModelTeachers[t].Occupancy(day, period).Termin, removed))
            return false;
    }
    if (rows == 1) {
        const int g = b.Rows[1].Room;
        // Nothing is pushed out for a room when some member is already free.
        if (g == 0 || ProstaSkupinaProstorov(block, g, day, period)) return true;
        const int n = Members(model_, g);
        if (n < 1) return false;
        const int member = model_.ModelRooms[g].Members[RandomMember(n)];
        return RemoveLesson(model_.ModelRooms[member].Occupancy(day, period).Termin, removed);
    }
    if (rows > 1 && !ProsteVseSkupineProstorov(block, day, period)) {
        // The room demand: each distinct room group of the rows with how many rows name it.
        std::vector<std::pair<int, int>> demand;
        for (int i = 1; i <= rows; ++i) {
            const int g = b.Rows[i].Room;
            if (g <= 0) continue;
            bool known = false;
            for (auto& entry : demand) {
                if (entry.first != g) continue;
                ++entry.second;
                known = true;
                break;
            }
            if (!known) demand.emplace_back(g, 1);
        }
        for (const auto& [g, count] : demand) {
            // A group with fewer members than rows naming it can never serve them, whatever is
            // removed.
            if (Members(model_, g) < count) return false;
            // Three rows on a group with one unoccupied member need two more rooms. The result can
            // also be 0 or less when rooms are unoccupied but prohibited; then nothing is removed
            // and the final test in PlaceByDisplacement decides.
            const int need = count - CountFreeRooms(g, day, period);
            if (need > 0 && !RemoveFromRoomGroup(g, day, period, need, removed)) return false;
        }
    }
    return true;
}

// Takes one lesson out of every cell that names it and returns its hour to the block. An empty
// cell, index 0, counts as success. Permanent lessons and those of blocks with BlockLength above 1
// are refused, before anything is changed.
bool ReferenceConstruction::RemoveLesson(int termin, IndexList& removed) {
    if (termin == 0) return true;
    const ModelTermin& t = model_.ModelTermini[termin];
    if (t.Type == kTypePermanent) return false;
    const int block = t.Block;
    const ModelBlock& b = model_.ModelBlocks[block];
    if (b.BlockLength > 1) return false;
    const int day = t.Day;
    const int period = t.Period;

    // A block with more lessons than hours can have HoursLeft at -1; it then becomes 0,
    // HoursToPlace does not grow, and DisplaceAndPlace finds nothing to place again.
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
    // Day 0 lies outside the days 1 to 5 and marks the lesson as taken off. The entry itself stays
    // in the list, so the indexes stored in cells for other lessons remain valid. This comes last
    // because t is a reference and its Day changes here too.
    SetLessonDay(termin, 0);
    // Only hours the block still lacks are hours to place.
    if (hoursLeft > 0) SetHoursToPlace(frames_.HoursToPlace + 1);
    removed.push_back(block);
    return true;
}

// Draws members with repetition. A member drawn twice, or one that was unoccupied anyway, passes
// as success, so fewer than count rooms may become free; the test after the removal covers that.
bool ReferenceConstruction::RemoveFromRoomGroup(int group, int day, int period, int count,
                                                IndexList& removed) {
    const int n = Members(model_, group);
    if (n < 1) return false;
    for (int i = 0; i < count; ++i) {
        const int member = model_.ModelRooms[group].Members[RandomMember(n)];
        if (!RemoveLesson(model_.ModelRooms[member].Occupancy(day, period).Termin, removed)) {
            return false;
        }
    }
    return true;
}

// Looks at occupancy only, not at prohibitions or the building rule, since it serves to estimate
// how many lessons must go.
int ReferenceConstruction::CountFreeRooms(int group, int day, int period) const {
    const IndexList& members = model_.ModelRooms[group].Members;
    int free = 0;
    for (int k = 1; k <= LastPosition(members); ++k) {
        free += model_.ModelRooms[members[k]].Occupancy(day, period).Termin == 0;
    }
    return free;
}

// The result is used as a position in a member list, so callers rule out an empty group first.
int ReferenceConstruction::RandomMember(int n) {
    return RandomMemberOf(static_cast<float>(random_.next()), n);
}

void ReferenceConstruction::SetRoomCell(int room, int day, int period, OccupancyEntry value) {
    OccupancyEntry& cell = model_.ModelRooms[room].Occupancy(day, period);
    // The old value is saved before it is overwritten. Day and period are packed into one number
    // that UndoTo takes apart again: with 16 periods, day 3 and period 5 would give 53, and 53 /
    // 16 = 3 with remainder 5.
    if (journaling_) {
        undo_.push_back(
            {UndoEntry::RoomCell, room, day * kPeriods + period, cell.Termin, cell.Row});
    }
    cell = value;
}

void ReferenceConstruction::SetTeacherCell(int teacher, int day, int period, OccupancyEntry value) {
    OccupancyEntry& cell = model_.ModelTeachers[teacher].Occupancy(day, period);
    if (journaling_) {
        undo_.push_back(
            {UndoEntry::TeacherCell, teacher, day * kPeriods + period, cell.Termin, cell.Row});
    }
    cell = value;
}

void ReferenceConstruction::SetUnitCell(int unit, int day, int period, int value) {
    int& cell = model_.ModelUnits[unit].Occupancy(day, period);
    // A unit cell holds only the lesson index, without a row, so the second old value is a plain
    // 0.
    if (journaling_) undo_.push_back({UndoEntry::UnitCell, unit, day * kPeriods + period, cell, 0});
    cell = value;
}

void ReferenceConstruction::SetHoursLeft(int block, int value) {
    int& hours = model_.ModelBlocks[block].HoursLeft;
    if (journaling_) undo_.push_back({UndoEntry::HoursLeft, block, 0, hours, 0});
    hours = value;
}

void ReferenceConstruction::SetHoursToPlace(int value) {
    if (journaling_) undo_.push_back({UndoEntry::HoursToPlace, 0, 0, frames_.HoursToPlace, 0});
    frames_.HoursToPlace = value;
}

void ReferenceConstruction::SetLessonDay(int termin, int day) {
    int& cell = model_.ModelTermini[termin].Day;
    if (journaling_) undo_.push_back({UndoEntry::LessonDay, termin, 0, cell, 0});
    cell = day;
}

int ReferenceConstruction::AppendLesson(ModelTermin termin) {
    const int position = model_.ModelTermini.Append(std::move(termin));
    // Only the position is needed to undo an append, because lessons are added at the end and
    // undone in reverse order.
    if (journaling_) undo_.push_back({UndoEntry::LessonAppended, position, 0, 0, 0});
    return position;
}

// Takes entries back newest first, so a cell changed several times ends with its oldest value:
// after 7 became 0 and then 12, undoing gives 0 and then 7. Values are written directly, not
// through the setters, which would add new entries while the journal is being emptied.
void ReferenceConstruction::UndoTo(std::size_t mark) {
    while (undo_.size() > mark) {
        // Copied, because pop_back destroys the entry while its values are still needed below.
        const UndoEntry e = undo_.back();
        undo_.pop_back();
        const int day = e.Cell / kPeriods;
        const int period = e.Cell % kPeriods;
        switch (e.What) {
            case UndoEntry::RoomCell:
                model_.ModelRooms[e.Index].Occupancy(day, period) = {e.Old1, e.Old2};
                break;
            case UndoEntry::TeacherCell:
                model_.ModelTeachers[e.Index].Occupancy(day, period) = {e.Old1, e.Old2};
                break;
            case UndoEntry::UnitCell:
                model_.ModelUnits[e.Index].Occupancy(day, period) = e.Old1;
                break;
            case UndoEntry::HoursLeft:
                model_.ModelBlocks[e.Index].HoursLeft = e.Old1;
                break;
            case UndoEntry::HoursToPlace:
                frames_.HoursToPlace = e.Old1;
                break;
            case UndoEntry::LessonDay:
                model_.ModelTermini[e.Index].Day = e.Old1;
                break;
            case UndoEntry::LessonAppended:
                // A lesson appended at position 41 leaves 40 as the last position. Later entries
                // that refer to it have been undone by then.
                model_.ModelTermini.Truncate(e.Index - 1);
                break;
        }
    }
}

}  // namespace dd::timetable::test
