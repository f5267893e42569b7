/*
 * Fills a new project file with a generated school: 50 units with 40 periods a week each, their
 * rooms, subjects, teachers and a placed timetable. The steps run in a fixed order because later
 * ones use what earlier ones leave in memory: the teacher pools feed the arrangement, the
 * arrangement yields planned blocks, and the blocks are placed as lessons. Placement is greedy,
 * from a random starting cell, and checks each cell against sets of taken units, teachers and
 * rooms. The seed affects only those starting cells; everything before placement is the same for
 * every seed.
 */
#include "LargeSchool.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "core/Schema.h"
#include "platform/db/Connection.h"

namespace dd::bench {

namespace {

constexpr int kUnits = 50;
constexpr int kDaysInWeek = 5;
// Five days of ten periods give 50 cells a unit, of which the 40 weekly periods leave 10 free for
// placement to work with.
constexpr int kPeriodsUsed = 10;  // periods 0..9
constexpr int kHomeRoomBase = 1;  // rooms 1..50: one home room a unit
constexpr int kLabBase = 51;      // rooms 51..60: laboratories
constexpr int kLabs = 10;
constexpr int kGymBase = 61;  // rooms 61..64: gyms
constexpr int kGyms = 4;
constexpr int kSpareBase = 65;  // rooms 65..74: general rooms for the second half of a split
constexpr int kSpares = 10;
// Group ids share one table with the single-room groups, which reuse the room ids 1..74, so these
// must stay above the last room id.
constexpr int kLabGroup = 100;
constexpr int kGymGroup = 101;

enum class RoomKind { Home, Lab, Gym };

// One line of the weekly plan, the same for every unit; hours counts periods a week for one unit,
// and a split subject uses that many periods of two teachers.
struct SubjectDef {
    const char* label;
    int hours;
    RoomKind room;
    bool split;  // taught to two halves by two teachers at once
    int difficulty;
};

// 40 periods a week for every unit.
constexpr std::array<SubjectDef, 12> kSubjects{{
    {"MAT", 5, RoomKind::Home, false, 3},
    {"SLO", 5, RoomKind::Home, false, 3},
    {"ANG", 4, RoomKind::Home, false, 2},
    {"FIZ", 3, RoomKind::Lab, false, 2},
    {"KEM", 3, RoomKind::Lab, false, 2},
    {"BIO", 3, RoomKind::Home, false, 2},
    {"ZGO", 3, RoomKind::Home, false, 1},
    {"GEO", 3, RoomKind::Home, false, 1},
    {"SPO", 3, RoomKind::Gym, false, 1},
    {"GLA", 2, RoomKind::Home, false, 0},
    {"LUM", 2, RoomKind::Home, false, 1},
    {"TJA", 4, RoomKind::Home, true, 2},
}};

// Sizes the pools only and is not a cap: ANG needs 50 x 4 = 200 periods, so 8 teachers, but its 50
// blocks of 4 do not divide evenly, and two of them end up with 28 periods and the others with 24.
constexpr int kTeacherLoad = 25;

// Cells in use, per kind of object.
class Taken {
  public:
    // Object ids are unique only within one kind, so units, teachers and rooms each need their own
    // instance.
    bool Has(int object, int day, int period) const {
        return cells_.count({object, day, period}) > 0;
    }
    void Add(int object, int day, int period) { cells_.insert({object, day, period}); }
    void Remove(int object, int day, int period) { cells_.erase({object, day, period}); }

  private:
    std::set<std::tuple<int, int, int>> cells_;
};

// Holds the connection by reference and writes with fixed ids, so it expects empty tables and is
// good for one call of Write.
class Writer {
  public:
    Writer(db::Connection& conn, std::uint64_t seed) : conn_(conn), random_(seed) {}

    LargeSchoolIds Write() {
        TimeStructure();
        Rooms();
        Units();
        Subjects();
        Teachers();
        Arrangement();
        Lessons();
        return ids_;
    }

  private:
    void Exec(const QString& sql, const QVariantList& values) { conn_.execute(sql, values); }

    void TimeStructure() {
        Exec("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (?, ?)", {0, "0"});
        Exec("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (?, ?)", {1, "I"});
        Exec("INSERT INTO IZMENE (ID, OZNAKA) VALUES (?, ?)", {1, "A"});
        Exec(
            "INSERT INTO IZMENA_TURNUS (ID_TURNUSA, ID_IZMENE, PRVA_URA_PON, PRVA_URA_TOR, "
            "PRVA_URA_SRE, PRVA_URA_CET, PRVA_URA_PET) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {1, 1, 0, 0, 0, 0, 0});
        // Sixteen periods are named, though lessons are placed only in the first kPeriodsUsed of
        // them.
        for (int p = 0; p < 16; ++p) {
            Exec("INSERT INTO URE (URA, OZNAKA, IME) VALUES (?, ?, ?)",
                 {p, QString::number(p), QString("%1. period").arg(p)});
        }
        Exec("INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (?, ?, ?)", {1, "M", "Main"});
    }

    void Room(int id, const QString& label, bool specialised) {
        Exec("INSERT INTO PROSTORI (ID, OZNAKA, IME, KABINET, ID_STAVBE) VALUES (?, ?, ?, ?, ?)",
             {id, label, label, specialised ? -1 : 0, 1});
        // Planned lessons refer to room groups, not rooms, so each room also gets a group of its
        // own under the same id; a unit's home room can then be planned by the room's number.
        Exec("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA, IME) VALUES (?, ?, ?)",
             {id, label, label});
        Exec("INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (?, ?)", {id, id});
    }

    void RoomGroup(int id, const QString& label, int first, int count) {
        Exec("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA, IME) VALUES (?, ?, ?)",
             {id, label, label});
        for (int r = first; r < first + count; ++r) {
            Exec("INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (?, ?)", {id, r});
        }
    }

    void Rooms() {
        for (int u = 0; u < kUnits; ++u) {
            Room(kHomeRoomBase + u, QString("U%1").arg(u + 1, 2, 10, QChar('0')), false);
        }
        for (int i = 0; i < kLabs; ++i) Room(kLabBase + i, QString("LAB%1").arg(i + 1), true);
        for (int i = 0; i < kGyms; ++i) Room(kGymBase + i, QString("GYM%1").arg(i + 1), true);
        for (int i = 0; i < kSpares; ++i) Room(kSpareBase + i, QString("S%1").arg(i + 1), false);
        RoomGroup(kLabGroup, "$LAB", kLabBase, kLabs);
        RoomGroup(kGymGroup, "$GYM", kGymBase, kGyms);
    }

    // Five units a year: u = 7 gives 7 / 5 + 1 = 2 and 'a' + 2, so "2c"; the last, u = 49, is
    // "10e".
    static QString UnitLabel(int u) {
        return QString("%1%2").arg(u / 5 + 1).arg(QChar('a' + u % 5));
    }

    void Units() {
        Exec("INSERT INTO PREDMETNIKI (ID, IME) VALUES (?, ?)", {1, "School year"});
        for (int u = 0; u < kUnits; ++u) {
            const int id = u + 1;
            Exec("INSERT INTO ODDELKI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                 {id, UnitLabel(u), UnitLabel(u)});
            // Each unit is the sole member of a group with its own id, which lets the unit number
            // serve as the group id in the arrangement.
            Exec("INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                 {id, UnitLabel(u), UnitLabel(u)});
            Exec("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)", {id, id});
            Exec(
                "INSERT INTO ODDELKI_V_PREDMETNIKU (ID_ODDELKA, ID_PREDMETNIKA, ID_IZMENE) "
                "VALUES (?, ?, ?)",
                {id, 1, 1});
        }
    }

    void Subjects() {
        for (int s = 0; s < static_cast<int>(kSubjects.size()); ++s) {
            const int id = s + 1;
            Exec("INSERT INTO PREDMETI (ID, OZNAKA, IME, KABINETNI) VALUES (?, ?, ?, ?)",
                 {id, kSubjects[s].label, kSubjects[s].label,
                  kSubjects[s].room == RoomKind::Home ? 0 : -1});
            Exec("INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                 {id, kSubjects[s].label, kSubjects[s].label});
            Exec("INSERT INTO PREDMETI_V_SKUPINI (ID_SKUPINE, ID_PREDMETA) VALUES (?, ?)",
                 {id, id});
        }
    }

    // Each subject gets a pool of teachers large enough for 25 periods each.
    void Teachers() {
        int next = 1;
        for (const SubjectDef& s : kSubjects) {
            // A split subject takes two teachers for every period, so TJA needs 50 x 4 x 2 = 400
            // periods and gets 16 teachers.
            const int periods = kUnits * s.hours * (s.split ? 2 : 1);
            // Rounds up, so that a remainder would add a teacher: 260 periods would give 11, not
            // 10.
            const int count = (periods + kTeacherLoad - 1) / kTeacherLoad;
            std::vector<int> pool;
            for (int i = 0; i < count; ++i, ++next) {
                Exec("INSERT INTO UCITELJI (ID, OZNAKA, PRIIMEK, IME) VALUES (?, ?, ?, ?)",
                     {next, QString("%1%2").arg(s.label).arg(i + 1), QString("Surname%1").arg(next),
                      QString("Name%1").arg(next)});
                pool.push_back(next);
                // Every seventh teacher is away on Friday afternoons.
                if (next % 7 != 0) continue;
                for (int p = 7; p < kPeriodsUsed; ++p) {
                    Exec("INSERT INTO PREPOVEDI_UCITELJEV (ID_UCITELJA, DAN, URA) VALUES (?, ?, ?)",
                         {next, 5, p});
                    // Placement never reads the table of bans; marking the cells as taken here is
                    // what keeps lessons out of them.
                    teacherTaken_.Add(next, 5, p);
                }
            }
            // Pools are pushed in the order of kSubjects, so a pool's index is the subject's index
            // from 0, one less than its id.
            pools_.push_back(pool);
            // next is already one past the last teacher id, so load_ can be indexed by the id
            // itself; slot 0 stays unused.
            load_.resize(next, 0);
        }
    }

    // Takes the least loaded teacher of the pool, the earliest on a tie, and books the hours at
    // once. That makes the two calls for a split subject return different teachers, which TryPlace
    // relies on, as it does not compare the rows of a block with each other.
    int PickTeacher(int subject, int hours) {
        auto& pool = pools_[subject];
        const int t = *std::min_element(pool.begin(), pool.end(),
                                        [&](int a, int b) { return load_[a] < load_[b]; });
        load_[t] += hours;
        return t;
    }

    int Row(int unit, int subject, int teacher, const QVariant& room) {
        Exec(
            "INSERT INTO RAZPORED (ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
            "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, ID_TURNUSA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {1, unit, 1, subject, subject, teacher, room, 0});
        // Must be read straight after the insert, before another one replaces it; the lessons
        // refer to this id.
        return static_cast<int>(conn_.lastInsertRowId());
    }

    // What placement needs to know of a stored arrangement row; spare marks the second half of a
    // split, which looks for a general room whatever its room kind says.
    struct PlannedRow {
        int rowId, teacher;
        RoomKind room;
        bool spare;
    };
    // Rows that are taught at the same time to one unit: one row as a rule, two for a split
    // subject. The block is placed once for each of its hours.
    struct PlannedBlock {
        int unit, hours;
        std::vector<PlannedRow> rows;
    };

    void Arrangement() {
        Exec("INSERT INTO PROGRAMI (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?, ?)",
             {1, "P", "Programme", 1});
        for (int s = 0; s < static_cast<int>(kSubjects.size()); ++s) {
            Exec(
                "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
                "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST) VALUES (?, ?, ?, ?, ?, ?)",
                {1, s + 1, 0, kSubjects[s].hours, 1, kSubjects[s].difficulty});
        }
        for (int u = 0; u < kUnits; ++u) {
            const int unit = u + 1;
            Exec(
                "INSERT INTO PROGRAM_SKUPINE (ID_PREDMETNIKA, ID_PROGRAMA, ID_SKUPINE_ODDELKOV) "
                "VALUES (?, ?, ?)",
                {1, 1, unit});
            for (int s = 0; s < static_cast<int>(kSubjects.size()); ++s) {
                const SubjectDef& def = kSubjects[s];
                PlannedBlock block{unit, def.hours, {}};
                // A home-room subject is planned in the unit's own single-room group, whose id
                // equals the unit number because home rooms start at 1.
                const QVariant planned = def.room == RoomKind::Lab   ? QVariant(kLabGroup)
                                         : def.room == RoomKind::Gym ? QVariant(kGymGroup)
                                                                     : QVariant(unit);
                int t = PickTeacher(s, def.hours);
                block.rows.push_back({Row(unit, s + 1, t, planned), t, def.room, false});
                if (def.split) {
                    t = PickTeacher(s, def.hours);
                    // The second half is stored with no planned room group; its room is settled
                    // only at placement.
                    block.rows.push_back({Row(unit, s + 1, t, QVariant()), t, def.room, true});
                }
                blocks_.push_back(block);
            }
        }
        Exec("INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (?, ?, ?)", {1, 1, "Year"});
    }

    // A free room of the kind at the cell, or 0.
    int FreeRoom(const PlannedBlock& b, const PlannedRow& r, int day, int period) const {
        // The default range is the single home room: unit 7 gives first = 7 and count = 1.
        int first = kHomeRoomBase + b.unit - 1;
        int count = 1;
        // Tested before the kind, since the second half of TJA still carries RoomKind::Home and
        // would otherwise compete for the home room that the first half has taken.
        if (r.spare) {
            first = kSpareBase;
            count = kSpares;
        } else if (r.room == RoomKind::Lab) {
            first = kLabBase;
            count = kLabs;
        } else if (r.room == RoomKind::Gym) {
            first = kGymBase;
            count = kGyms;
        }
        for (int room = first; room < first + count; ++room) {
            if (!roomTaken_.Has(room, day, period)) return room;
        }
        // Room ids start at 1, so 0 cannot be mistaken for a room.
        return 0;
    }

    // Places one hour of a block at the cell, either with every row or not at all; on false the
    // taken sets are as they were and nothing has been written.
    bool TryPlace(const PlannedBlock& b, int day, int period) {
        if (unitTaken_.Has(b.unit, day, period)) return false;
        std::vector<int> rooms;
        for (const PlannedRow& r : b.rows) {
            // A busy teacher is treated like a missing room, so both cases go through the same
            // undo below.
            const int room =
                teacherTaken_.Has(r.teacher, day, period) ? 0 : FreeRoom(b, r, day, period);
            if (room == 0) {
                // Only rooms have been marked at this point, so only they need releasing; unit and
                // teachers are marked once every row has its room.
                for (int taken : rooms) roomTaken_.Remove(taken, day, period);
                return false;
            }
            roomTaken_.Add(room, day, period);  // the next row must take another
            rooms.push_back(room);
        }
        unitTaken_.Add(b.unit, day, period);
        for (size_t i = 0; i < b.rows.size(); ++i) {
            teacherTaken_.Add(b.rows[i].teacher, day, period);
            Exec(
                "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP, "
                "ID_TURNUSA, ODDELEK_NASTISNJEN, PROSTOR_NATISNJEN, UCITELJ_NATISNJEN) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
                {1, b.rows[i].rowId, rooms[i], day, period, "a", 1});
            // Counts rows, so a split lesson adds two here but one to Lessons.
            ++ids_.LessonRows;
        }
        ++ids_.Lessons;
        return true;
    }

    void Lessons() {
        const int cells = kDaysInWeek * kPeriodsUsed;
        for (const PlannedBlock& b : blocks_) {
            for (int h = 0; h < b.hours; ++h) {
                // Starting at a random cell spreads the lessons over the week; a fixed start would
                // fill the first days and leave the last ones empty.
                const int start = std::uniform_int_distribution<int>(0, cells - 1)(random_);
                for (int k = 0; k < cells; ++k) {
                    // Wraps round so that each cell is tried once: from 48 the order is 48, 49, 0,
                    // 1 and so on. Cell 37 is day 4, period 7.
                    const int c = (start + k) % cells;
                    const int day = c / kPeriodsUsed + 1;
                    const int period = c % kPeriodsUsed;
                    // An hour that fits in none of the 50 cells is left out without an error, so
                    // the returned counts, not the plan of 2000 lessons, tell what was stored.
                    if (TryPlace(b, day, period)) break;
                }
            }
        }
    }

    db::Connection& conn_;
    std::mt19937_64 random_;
    LargeSchoolIds ids_;
    std::vector<std::vector<int>> pools_;
    std::vector<int> load_;
    std::vector<PlannedBlock> blocks_;
    Taken unitTaken_, teacherTaken_, roomTaken_;
};

}  // namespace

// Replaces whatever file is at the path. The schema is created first, then the rows go in as one
// transaction, which spares a commit for each of the thousands of inserts.
LargeSchoolIds WriteLargeSchool(const QString& path, std::uint64_t seed) {
    QFile::remove(path);
    db::Connection conn;
    conn.create(path);
    core::createProjectSchema(conn);
    db::Transaction tx(conn);
    LargeSchoolIds ids = Writer(conn, seed).Write();
    tx.commit();
    return ids;
}

}  // namespace dd::bench
