#include "timetable/TimetableLoader.h"

#include <QHashFunctions>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <tuple>
#include <unordered_map>

#include "core/OpenProject.h"
#include "core/Tables.h"
#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/Reader.h"
#include "timetable/RoomList.h"

namespace dd::timetable {

int IdMapSearch(const std::vector<int>& map, int id) {
    if (map.empty()) return -1;
    int low = 0;
    int high = LastPosition(map);
    int probe = -1;
    while (high - low >= 2) {
        // Halves round to the even neighbour.
        probe = static_cast<int>(std::nearbyint((low + high) / 2.0));
        if (map[probe] >= id) {
            high = probe;
        } else {
            low = probe;
        }
    }
    if (probe >= 0 && map[probe] == id) return probe;
    if (map[high] == id) return high;
    return -1;
}

int IdMapScanFrom(const std::vector<int>& map, int id, int start) {
    for (int p = std::max(start, 0); p <= LastPosition(map); ++p) {
        if (map[p] == id) return p;
        if (map[p] > id && p > 0) return 0;  // the ids ascend: it cannot come later
    }
    return 0;
}

namespace {

// TeacherDisplayName: first, middle and surname, trimmed at both ends only, so an empty
// middle name leaves two blanks; the label when all three are empty.
QString TeacherDisplayName(const QString& first, const QString& middle, const QString& surname,
                           const QString& label) {
    const QString name = (first + ' ' + middle + ' ' + surname).trimmed();
    return name.isEmpty() ? label : name;
}

// The positions of a table's ids, for a load pass: a flat array indexed by id when the ids
// are dense enough (they are numbered from 1 as rows are added), else the bisection of
// IdMapSearch over the map. Either gives the position IdMapSearch gives.
class IdIndex {
  public:
    // map: positions 1..n hold the ids in ascending order.
    void Build(const std::vector<int>* map) {
        map_ = map;
        flat_.clear();
        const int n = LastPosition(*map);
        if (n < 1) return;
        low_ = (*map)[1];
        const qint64 span = static_cast<qint64>((*map)[n]) - low_ + 1;
        if (span < 1 || span > 4 * static_cast<qint64>(n) + 64) return;
        flat_.assign(static_cast<std::size_t>(span), -1);
        for (int p = n; p >= 1; --p) flat_[static_cast<std::size_t>((*map)[p] - low_)] = p;
    }
    // The position of id, or -1.
    int Find(int id) const {
        if (flat_.empty()) return map_ ? IdMapSearch(*map_, id) : -1;
        const qint64 at = static_cast<qint64>(id) - low_;
        if (at < 0 || at >= static_cast<qint64>(flat_.size())) return -1;
        return flat_[static_cast<std::size_t>(at)];
    }

  private:
    const std::vector<int>* map_ = nullptr;
    int low_ = 0;
    std::vector<int> flat_;
};

// A Yes/No column as the recordsets read it: a number other than 0, or the text "true".
bool YesOf(const db::Reader& r, int column) {
    const QVariant v = r.value(column);
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    }
    return r.toDouble(column) != 0.0;
}

QString DayText(const QStringList& abbreviations, int day) {
    if (day < 1 || day > 7) return QString::number(day);
    if (abbreviations.isEmpty()) return core::DayAbbreviations(day);
    if (day < abbreviations.size()) return abbreviations[day];
    return QString::number(day);
}

// Reading one load pass. The id maps live only as long as the pass: at each position they
// hold the database id of the entity at the same position of its model table, and their
// indexes turn ids into positions. Every table is read once, forward, cell by cell.
class LoadPass {
  public:
    LoadPass(db::Connection& conn, TimetableModel& m, const LoadContext& ctx, bool skipWeight0,
             QStringList& warnings)
        : conn_(conn), m_(m), ctx_(ctx), skipWeight0_(skipWeight0), warnings_(warnings) {}

    // Reads every table; returns whether an overlap was recorded.
    bool Run() {
        m_.ClearTables();
        LoadRooms();
        LoadSubjectGroups();
        LoadUnits();
        LoadTeachers();
        LoadProhibitions();
        LoadBlocksAndLessons();
        return overlapsFound_;
    }

    // Deletes every row of the termini that this pass found overlapping; returns how many
    // rows went.
    int DeleteOverlappingLessons(int firstEntry) {
        db::Transaction tx(conn_);
        int deleted = 0;
        for (int e = firstEntry; e <= LastPosition(m_.ModelOverlaps); ++e) {
            const auto& rows = m_.ModelTermini[m_.ModelOverlaps[e].Termin].Rows;
            for (int r = 1; r <= LastPosition(rows); ++r) {
                if (rows[r].LessonId == 0) continue;
                deleted += conn_.execute("DELETE FROM TERMINI WHERE ID = ?", {rows[r].LessonId});
            }
        }
        tx.commit();
        return deleted;
    }

  private:
    void Warn(const QString& text) {
        qWarning("timetable load: %s", qPrintable(text));
        warnings_.append(text);
    }

    void LoadRooms() {
        roomMap_.assign(1, 0);
        db::Reader r(conn_,
                     "SELECT DISTINCT SKUPINE_PROSTOROV.ID, SKUPINE_PROSTOROV.OZNAKA, "
                     "PROSTORI.KABINET, STAVBE.ID AS ID_STAVBE "
                     "FROM SKUPINE_PROSTOROV LEFT JOIN PROSTORI ON SKUPINE_PROSTOROV.ID = "
                     "PROSTORI.ID "
                     "LEFT JOIN STAVBE ON STAVBE.ID = PROSTORI.ID_STAVBE "
                     "ORDER BY SKUPINE_PROSTOROV.ID");
        while (r.next()) {
            ModelRoom room;
            room.Id = r.toInt(0);
            room.Label = r.text(1);
            room.Specialized = r.isNull(2) || YesOf(r, 2);
            room.BuildingId = r.toInt(3);
            room.IsGroup = room.Label.startsWith('$');
            if (room.IsGroup) room.Specialized = true;
            m_.ModelRooms.push_back(std::move(room));
            const int i = LastPosition(m_.ModelRooms);
            if (!m_.ModelRooms[i].IsGroup) m_.ModelRooms[i].Members.push_back(i);
            roomMap_.push_back(m_.ModelRooms[i].Id);
        }
        rooms_.Build(&roomMap_);
        LoadRoomGroupMembers();
        const int last = LastPosition(m_.ModelRooms);
        for (int i : RoomsInLabelOrder(m_, 1, last)) {
            if (!m_.ModelRooms[i].IsGroup) m_.ModelSingleRooms.push_back(i);
        }
        AddGeneralRoomsGroup();
    }

    void LoadRoomGroupMembers() {
        // A pair stored twice comes twice, next to each other: it counts once.
        db::Reader r(conn_,
                     "SELECT PROSTORI_V_SKUPINI.ID_PROSTORA, PROSTORI_V_SKUPINI.ID_SKUPINE "
                     "FROM SKUPINE_PROSTOROV INNER JOIN PROSTORI_V_SKUPINI "
                     "ON SKUPINE_PROSTOROV.ID = PROSTORI_V_SKUPINI.ID_SKUPINE "
                     "INNER JOIN PROSTORI ON PROSTORI.ID = PROSTORI_V_SKUPINI.ID_PROSTORA "
                     "WHERE SKUPINE_PROSTOROV.OZNAKA LIKE '$%' "
                     "ORDER BY PROSTORI_V_SKUPINI.ID_PROSTORA, PROSTORI_V_SKUPINI.ID_SKUPINE");
        int previousId = -1;
        int previousGroupId = -1;
        int room = 0;
        while (r.next()) {
            const int roomId = r.toInt(0);
            if (roomId == previousId && r.toInt(1) == previousGroupId) continue;
            previousGroupId = r.toInt(1);
            if (roomId != previousId) {
                previousId = roomId;
                room = std::max(0, rooms_.Find(roomId));
            }
            const int group = rooms_.Find(r.toInt(1));
            if (room < 1 || m_.ModelRooms[room].IsGroup || group < 1) {
                Warn(QString("room %1 in group %2 is not a room of the project: skipped")
                         .arg(roomId)
                         .arg(r.toInt(1)));
                continue;
            }
            m_.ModelRooms[group].Members.push_back(room);
        }
    }

    // The pseudo group "--C--" of the general-purpose rooms, always the last room entry.
    void AddGeneralRoomsGroup() {
        m_.CommonRoomsGroupHasMembers = false;
        ModelRoom c;
        c.IsGroup = true;
        c.Label = QString::fromLatin1(kCommonRoomsLabel);
        m_.ModelRooms.push_back(std::move(c));
        const int g = LastPosition(m_.ModelRooms);
        m_.CommonRoomsGroupIndex = g;
        for (int i = 1; i < g; ++i) {
            if (m_.ModelRooms[i].IsGroup || m_.ModelRooms[i].Specialized) continue;
            m_.ModelRooms[g].Members.push_back(i);
            m_.CommonRoomsGroupHasMembers = true;
        }
    }

    void LoadSubjectGroups() {
        subjectGroupMap_.assign(1, 0);
        db::Reader r(conn_,
                     "SELECT ID, OZNAKA FROM SKUPINE_PREDMETOV "
                     "WHERE ID_RAZ_PREDMETNIKA IS NULL OR ID_RAZ_PREDMETNIKA = ? ORDER BY ID",
                     QVariantList{ctx_.ArrangementId});
        while (r.next()) {
            subjectGroupMap_.push_back(r.toInt(0));
            m_.ModelSubjectGroups.push_back(r.text(1));
        }
        subjectGroups_.Build(&subjectGroupMap_);
    }

    void LoadUnits() {
        unitMap_.assign(1, 0);
        unitGroupMap_.assign(1, 0);
        // The unit groups with at least one unit.
        db::Reader r(conn_,
                     "SELECT SKUPINE_ODDELKOV.ID, SKUPINE_ODDELKOV.OZNAKA, "
                     "SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA FROM SKUPINE_ODDELKOV "
                     "WHERE (SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA IS NULL "
                     "OR SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA = ?) "
                     "AND EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI INNER JOIN ODDELKI "
                     "ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
                     "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = SKUPINE_ODDELKOV.ID) "
                     "ORDER BY SKUPINE_ODDELKOV.ID",
                     QVariantList{ctx_.ArrangementId});
        while (r.next()) {
            ModelUnitGroup g;
            g.Label = r.text(1);
            m_.ModelUnitGroups.push_back(std::move(g));
            const int gi = LastPosition(m_.ModelUnitGroups);
            unitGroupMap_.push_back(r.toInt(0));
            if (!r.isNull(2)) continue;
            // A general group is the mirror of its one unit: the unit takes its id and label.
            ModelUnit u;
            u.Id = r.toInt(0);
            u.Label = m_.ModelUnitGroups[gi].Label;
            u.UnitGroups.push_back(gi);
            m_.ModelUnits.push_back(std::move(u));
            const int ui = LastPosition(m_.ModelUnits);
            unitMap_.push_back(m_.ModelUnits[ui].Id);
            m_.ModelUnitGroups[gi].Members.push_back(ui);
        }
        units_.Build(&unitMap_);
        unitGroups_.Build(&unitGroupMap_);
        LoadUnitGroupMembers();
        LoadShifts();
    }

    void LoadUnitGroupMembers() {
        // A pair stored twice comes twice, next to each other: it counts once.
        db::Reader r(conn_,
                     "SELECT ODDELKI_V_SKUPINI.ID_ODDELKA, ODDELKI_V_SKUPINI.ID_SKUPINE "
                     "FROM SKUPINE_ODDELKOV INNER JOIN ODDELKI_V_SKUPINI "
                     "ON SKUPINE_ODDELKOV.ID = ODDELKI_V_SKUPINI.ID_SKUPINE "
                     "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
                     "WHERE SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA = ? "
                     "ORDER BY ODDELKI_V_SKUPINI.ID_ODDELKA, ODDELKI_V_SKUPINI.ID_SKUPINE",
                     QVariantList{ctx_.ArrangementId});
        int previousId = -1;
        int previousGroupId = -1;
        int unit = 0;
        while (r.next()) {
            const int unitId = r.toInt(0);
            if (unitId == previousId && r.toInt(1) == previousGroupId) continue;
            previousGroupId = r.toInt(1);
            if (unitId != previousId) {
                previousId = unitId;
                unit = std::max(0, units_.Find(unitId));
            }
            const int group = unitGroups_.Find(r.toInt(1));
            if (unit < 1 || group < 1) {
                Warn(QString("unit %1 in group %2 is not a unit of the project: skipped")
                         .arg(unitId)
                         .arg(r.toInt(1)));
                continue;
            }
            m_.ModelUnitGroups[group].Members.push_back(unit);
            m_.ModelUnits[unit].UnitGroups.push_back(group);
        }
    }

    // One query for all units instead of one a unit; a unit keeps its first shift row.
    void LoadShifts() {
        db::Reader r(conn_,
                     "SELECT ODDELKI_V_PREDMETNIKU.ID_ODDELKA, IZMENE.OZNAKA "
                     "FROM IZMENE INNER JOIN ODDELKI_V_PREDMETNIKU "
                     "ON IZMENE.ID = ODDELKI_V_PREDMETNIKU.ID_IZMENE "
                     "WHERE ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = ? "
                     "ORDER BY ODDELKI_V_PREDMETNIKU.ID_ODDELKA",
                     QVariantList{ctx_.ArrangementId});
        int previousId = -1;
        while (r.next()) {
            const int unitId = r.toInt(0);
            if (unitId == previousId) continue;
            previousId = unitId;
            const int unit = units_.Find(unitId);
            if (unit < 1) continue;
            m_.ModelUnits[unit].ShiftLabel = r.text(1);
        }
    }

    void LoadTeachers() {
        teacherMap_.assign(1, 0);
        db::Reader r(conn_, "SELECT ID, OZNAKA, PRIIMEK, VMESNOIME, IME FROM UCITELJI ORDER BY ID");
        while (r.next()) {
            ModelTeacher t;
            t.Id = r.toInt(0);
            t.Label = r.text(1);
            t.FullName = TeacherDisplayName(r.text(4), r.text(3), r.text(2), t.Label);
            teacherMap_.push_back(t.Id);
            m_.ModelTeachers.push_back(std::move(t));
        }
        teachers_.Build(&teacherMap_);
    }

    template <class Entities>
    void LoadProhibitionTable(const char* what, const char* sql, const IdIndex& index,
                              Entities& entities) {
        db::Reader r(conn_, QString::fromLatin1(sql));
        int previousId = -1;
        int entity = 0;
        while (r.next()) {
            const int id = r.toInt(0);
            if (id != previousId) {
                previousId = id;
                entity = std::max(0, index.Find(id));
                if (entity < 1)
                    Warn(QString("reservations of %1 %2 not in the project: skipped")
                             .arg(what)
                             .arg(id));
            }
            if (entity < 1) continue;
            const bool known = !r.isNull(1) && !r.isNull(2);
            const int day = r.toInt(1);
            const int period = r.toInt(2);
            if (!known || !InMatrix(day, period)) {
                Warn(QString("reservation of %1 %2 at day %3, period %4 outside the week: skipped")
                         .arg(what)
                         .arg(id)
                         .arg(r.value(1).toString(), r.value(2).toString()));
                continue;
            }
            entities[entity].Prohibited(day, period) = true;
        }
    }

    void LoadProhibitions() {
        LoadProhibitionTable("teacher",
                             "SELECT ID_UCITELJA AS ID, DAN, URA FROM PREPOVEDI_UCITELJEV "
                             "ORDER BY ID_UCITELJA",
                             teachers_, m_.ModelTeachers);
        LoadProhibitionTable("room",
                             "SELECT ID_PROSTORA AS ID, DAN, URA FROM PREPOVEDI_PROSTOROV "
                             "ORDER BY ID_PROSTORA",
                             rooms_, m_.ModelRooms);
        LoadProhibitionTable("unit",
                             "SELECT ID_ODDELKA AS ID, DAN, URA FROM PREPOVEDI_ODDELKOV "
                             "ORDER BY ID_ODDELKA",
                             units_, m_.ModelUnits);
    }

    // A whole number of a row that may be Null; Null orders first, as in SQL.
    struct Cell {
        bool Known = false;
        qint64 Value = 0;
        static Cell Of(const db::Reader& r, int column) {
            return r.isNull(column) ? Cell{} : Cell{true, r.toInt64(column)};
        }
        auto operator<=>(const Cell&) const = default;
        int Int() const { return Known ? static_cast<int>(Value) : 0; }
    };

    // An arrangement row of the arrangement and turn with its program line.
    struct ArrangementLine {
        int Id = 0;
        Cell UnitGroupId, SubjectGroupId, TurnId, TeacherId, SubjectId, PlannedRoomId;
        int Hours = 0;
        int BlockLength = 0;
        int Difficulty = 0;
    };

    // One of its lessons in the current timetable and turn.
    struct LessonLine {
        std::uint32_t Row = 0;  // in rows_
        Cell Day, Period, RoomId, LessonId;
        char Type = 0;
    };

    // The blocks and lessons are read as three plain tables (the program lines, the
    // arrangement rows of the arrangement and turn, and their lessons) and joined here, in
    // the order one query would give them: by unit group, subject group and turn, then day
    // and period of the lesson (an arrangement row without a lesson in the current timetable
    // and turn first), then arrangement row and lesson. An arrangement row comes once without
    // a lesson when it has no lesson here or has lessons in another timetable or turn.
    void LoadBlocksAndLessons() {
        overlapsFound_ = false;
        ReadArrangementLines();
        // The lines in order: below rows_.size() a row without a lesson, above it a lesson.
        std::vector<std::uint32_t> order = ReadLessonLines();
        const std::uint32_t withoutLesson = static_cast<std::uint32_t>(rows_.size());
        const Cell none;
        const auto key = [&](std::uint32_t line) {
            if (line < withoutLesson) {
                const ArrangementLine& row = rows_[line];
                return std::tie(row.UnitGroupId, row.SubjectGroupId, row.TurnId, none, none,
                                row.Id, none);
            }
            const LessonLine& lesson = lessons_[line - withoutLesson];
            const ArrangementLine& row = rows_[lesson.Row];
            return std::tie(row.UnitGroupId, row.SubjectGroupId, row.TurnId, lesson.Day,
                            lesson.Period, row.Id, lesson.LessonId);
        };
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        ResetBlockState();
        for (std::uint32_t line : order) {
            if (line < withoutLesson) {
                ReadLine(rows_[line], nullptr);
            } else {
                const LessonLine& lesson = lessons_[line - withoutLesson];
                ReadLine(rows_[lesson.Row], &lesson);
            }
        }
    }

    // rows_: the arrangement rows that have a program line, in ascending id.
    void ReadArrangementLines() {
        // The program lines by program, subject group and turn (a key with a Null part is
        // never matched).
        struct LineKey {
            qint64 Program, SubjectGroup, Turn;
            bool operator==(const LineKey&) const = default;
        };
        struct LineHash {
            std::size_t operator()(const LineKey& k) const {
                return qHashMulti(0, k.Program, k.SubjectGroup, k.Turn);
            }
        };
        struct ProgramLine {
            int Hours, BlockLength, Difficulty;
        };
        std::unordered_map<LineKey, ProgramLine, LineHash> programLines;
        // A program line without difficulty (of any arrangement) is stored as "Medium" and
        // read as such; the statement runs only when there is one, and never on a project open
        // read-only, which is read as such all the same.
        bool withoutDifficulty = false;
        {
            db::Reader lines(conn_,
                             "SELECT ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, STEVILO_UR, "
                             "DOLZINA_TERMINA, ZAHTEVNOST FROM PREDMETI_V_PROGRAMU");
            while (lines.next()) {
                const bool noDifficulty = lines.isNull(5);
                withoutDifficulty = withoutDifficulty || noDifficulty;
                if (lines.isNull(0) || lines.isNull(1) || lines.isNull(2)) continue;
                programLines.emplace(
                    LineKey{lines.toInt64(0), lines.toInt64(1), lines.toInt64(2)},
                    ProgramLine{lines.toInt(3), lines.toInt(4),
                                noDifficulty ? kMedium : lines.toInt(5)});
            }
        }
        if (withoutDifficulty && !core::Project().readOnly) {
            conn_.execute("UPDATE PREDMETI_V_PROGRAMU SET ZAHTEVNOST = 2 WHERE ZAHTEVNOST IS NULL");
        }

        rows_.clear();
        db::Reader r(conn_,
                     "SELECT ID, ID_SKUPINE_ODDELKOV, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
                     "ID_UCITELJA, ID_PREDMETA, ID_SKUPINE_PROSTOROV, ID_PROGRAMA "
                     "FROM RAZPORED WHERE (ID_TURNUSA = ? OR ID_TURNUSA = 0) "
                     "AND ID_PREDMETNIKA = ?",
                     QVariantList{ctx_.TurnId, ctx_.ArrangementId});
        while (r.next()) {
            if (r.isNull(7) || r.isNull(2) || r.isNull(3)) continue;
            const auto line = programLines.find({r.toInt64(7), r.toInt64(2), r.toInt64(3)});
            if (line == programLines.end()) continue;
            ArrangementLine row;
            row.Id = r.toInt(0);
            row.UnitGroupId = Cell::Of(r, 1);
            row.SubjectGroupId = Cell::Of(r, 2);
            row.TurnId = Cell::Of(r, 3);
            row.TeacherId = Cell::Of(r, 4);
            row.SubjectId = Cell::Of(r, 5);
            row.PlannedRoomId = Cell::Of(r, 6);
            row.Hours = line->second.Hours;
            row.BlockLength = line->second.BlockLength;
            row.Difficulty = line->second.Difficulty;
            rows_.push_back(row);
        }
        std::sort(rows_.begin(), rows_.end(),
                  [](const ArrangementLine& a, const ArrangementLine& b) { return a.Id < b.Id; });
        rowMap_.assign(1, 0);
        for (const ArrangementLine& row : rows_) rowMap_.push_back(row.Id);
        rowIndex_.Build(&rowMap_);
    }

    // lessons_: the lessons of rows_ in the current timetable and turn. Returns the lines to
    // read: each lesson, and each row without a lesson here or with lessons elsewhere.
    std::vector<std::uint32_t> ReadLessonLines() {
        lessons_.clear();
        std::vector<char> here(rows_.size(), 0);
        std::vector<char> elsewhere(rows_.size(), 0);
        db::Reader r(conn_,
                     "SELECT TERMINI.ID_RAZPOREDA, TERMINI.ID_URNIKA, TERMINI.ID_TURNUSA, "
                     "TERMINI.DAN, TERMINI.URA, TERMINI.ID_PROSTORA, TERMINI.ID, TERMINI.TIP "
                     "FROM RAZPORED INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID "
                     "WHERE RAZPORED.ID_PREDMETNIKA = ?",
                     QVariantList{ctx_.ArrangementId});
        while (r.next()) {
            if (r.isNull(0)) continue;
            const int position = rowIndex_.Find(r.toInt(0));
            if (position < 1) continue;
            const std::uint32_t row = static_cast<std::uint32_t>(position - 1);
            const bool current = !r.isNull(1) && !r.isNull(2) &&
                                 r.toInt64(1) == ctx_.TimetableId && r.toInt64(2) == ctx_.TurnId;
            if (!current) {
                elsewhere[row] = 1;
                continue;
            }
            here[row] = 1;
            LessonLine lesson;
            lesson.Row = row;
            lesson.Day = Cell::Of(r, 3);
            lesson.Period = Cell::Of(r, 4);
            lesson.RoomId = Cell::Of(r, 5);
            lesson.LessonId = Cell::Of(r, 6);
            const QString type = r.text(7);
            lesson.Type = type.isEmpty() ? 0 : type.at(0).toLatin1();
            lessons_.push_back(lesson);
        }
        const std::uint32_t withoutLesson = static_cast<std::uint32_t>(rows_.size());
        std::vector<std::uint32_t> order;
        order.reserve(rows_.size() + lessons_.size());
        for (std::uint32_t i = 0; i < withoutLesson; ++i) {
            if (!here[i] || elsewhere[i]) order.push_back(i);
        }
        for (std::uint32_t i = 0; i < lessons_.size(); ++i) order.push_back(withoutLesson + i);
        return order;
    }

    void ResetBlockState() {
        block_ = 0;
        blockKnown_ = false;
        skipBlock_ = false;
        termin_ = 0;
        previousBlockKey_ = {-1, -1, -1};
        previousLessonKey_ = {-1, -1, -1};
    }

    using Key = std::array<qint64, 3>;

    // One line: an arrangement row, and one of its lessons here or none.
    void ReadLine(const ArrangementLine& line, const LessonLine* lesson) {
        const Key blockKey{line.UnitGroupId.Value, line.SubjectGroupId.Value, line.TurnId.Value};
        if (!blockKnown_ || blockKey != previousBlockKey_) {
            previousBlockKey_ = blockKey;
            blockKnown_ = true;
            StartBlock(line);
        }
        if (skipBlock_) return;
        const int row = BlockRowOf(line);
        if (!lesson) return;
        ReadLesson(*lesson, m_.ModelBlocks[block_].Rows[row].Teacher, row);
    }

    void StartBlock(const ArrangementLine& line) {
        termin_ = 0;
        previousLessonKey_ = {-1, -1, -1};
        const int unitGroup = unitGroups_.Find(line.UnitGroupId.Int());
        skipBlock_ = unitGroup < 1;
        if (skipBlock_) {
            Warn(QString("unit group %1 has no units in the project: its arrangement rows and "
                         "lessons are skipped")
                     .arg(line.UnitGroupId.Int()));
            return;
        }
        ModelBlock b;
        b.Difficulty = line.Difficulty;
        const bool nothingToPlace = skipWeight0_ && b.Difficulty == kNonAutomatic;
        b.Hours = nothingToPlace ? 0 : line.Hours;
        b.HoursLeft = b.Hours;
        b.BlockLength = line.BlockLength;
        b.SubjectGroup = LookUp(subjectGroups_, line.SubjectGroupId, "subject group");
        b.AllTurns = line.TurnId.Int() == 0;
        b.UnitGroup = unitGroup;
        m_.ModelBlocks.push_back(std::move(b));
        block_ = LastPosition(m_.ModelBlocks);
        m_.ModelUnitGroups[unitGroup].Blocks.push_back(block_);
    }

    // The position of an id; 0 ("none") for Null or an id the model does not hold.
    int LookUp(const IdIndex& index, const Cell& id, const char* what) {
        if (!id.Known) return 0;
        const int position = index.Find(id.Int());
        if (position >= 1) return position;
        Warn(QString("%1 %2 is not in the project: read as none").arg(what).arg(id.Int()));
        return 0;
    }

    int BlockRowOf(const ArrangementLine& line) {
        ModelBlock& b = m_.ModelBlocks[block_];
        for (int k = 1; k <= LastPosition(b.Rows); ++k) {
            if (b.Rows[k].ArrangementRowId == line.Id) return k;
        }
        ModelBlockRow row;
        row.ArrangementRowId = line.Id;
        row.Subject = LookUp(subjectGroups_, line.SubjectId, "subject");
        const int teacher = LookUp(teachers_, line.TeacherId, "teacher");
        row.Teacher = teacher;
        row.Room = LookUp(rooms_, line.PlannedRoomId, "room group");
        b.Rows.push_back(row);
        const int k = LastPosition(b.Rows);
        if (teacher > 0) m_.ModelTeachers[teacher].BlockRows.push_back({block_, k});
        return k;
    }

    void ReadLesson(const LessonLine& line, int teacher, int row) {
        const int day = line.Day.Int();
        const int period = line.Period.Int();
        if (!line.Day.Known || !line.Period.Known || !InMatrix(day, period)) {
            auto shown = [](const Cell& c) {
                return c.Known ? QString::number(c.Value) : QString("none");
            };
            Warn(QString("lesson %1 at day %2, period %3 lies outside the week: skipped")
                     .arg(line.LessonId.Int())
                     .arg(shown(line.Day), shown(line.Period)));
            return;
        }
        const Key lessonKey{day, period, block_};
        if (termin_ == 0 || lessonKey != previousLessonKey_) {
            previousLessonKey_ = lessonKey;
            StartLesson(line, day, period);
        }
        ModelTermin& t = m_.ModelTermini[termin_];
        ModelTerminRow lessonRow;
        lessonRow.LessonId = line.LessonId.Int();
        lessonRow.BlockRow = row;
        lessonRow.Room = RoomOfLesson(line.RoomId, lessonRow.LessonId);
        t.Rows.push_back(lessonRow);
        const int j = LastPosition(t.Rows);
        if (lessonRow.Room > 0) {
            OccupancyEntry& cell = m_.ModelRooms[lessonRow.Room].Occupancy(day, period);
            // Two rows of one lesson may share a room; the later row takes the cell.
            if (cell.Termin > 0 && cell.Termin != termin_) {
                RecordOverlap(termin_, day, period);
            } else {
                cell = {termin_, j};
            }
        }
        if (teacher > 0) {
            OccupancyEntry& cell = m_.ModelTeachers[teacher].Occupancy(day, period);
            if (cell.Termin > 0) {
                RecordOverlap(termin_, day, period);
            } else {
                cell = {termin_, j};
            }
        }
    }

    void StartLesson(const LessonLine& line, int day, int period) {
        ModelTermin t;
        t.Block = block_;
        t.Day = day;
        t.Period = period;
        t.Type = line.Type;
        termin_ = m_.ModelTermini.Append(std::move(t));
        ModelBlock& b = m_.ModelBlocks[block_];
        if (!(skipWeight0_ && b.Difficulty == kNonAutomatic)) b.HoursLeft -= 1;
        ModelUnitGroup& g = m_.ModelUnitGroups[b.UnitGroup];
        if (g.Occupancy(day, period) > 0) {
            RecordOverlap(termin_, day, period);
        } else {
            g.Occupancy(day, period) = termin_;
        }
        for (int k = 1; k <= LastPosition(g.Members); ++k) {
            int& cell = m_.ModelUnits[g.Members[k]].Occupancy(day, period);
            if (cell > 0) {
                RecordOverlap(termin_, day, period);
            } else {
                cell = termin_;
            }
        }
    }

    // The single room a lesson uses, 0 for none; a room the model cannot enter (gone, or a
    // group) is read as none.
    int RoomOfLesson(const Cell& id, int lessonId) {
        if (!id.Known) return 0;
        const int room = rooms_.Find(id.Int());
        if (room >= 1 && !m_.ModelRooms[room].IsGroup) return room;
        Warn(QString("lesson %1 uses room %2, which is not a single room of the project: read as "
                     "without room")
                 .arg(lessonId)
                 .arg(id.Int()));
        return 0;
    }

    void RecordOverlap(int termin, int day, int period) {
        m_.ModelOverlaps.push_back({termin, m_.ModelTermini[termin].Block, day, period});
        overlapsFound_ = true;
    }

    db::Connection& conn_;
    TimetableModel& m_;
    const LoadContext& ctx_;
    const bool skipWeight0_;
    QStringList& warnings_;
    bool overlapsFound_ = false;

    std::vector<int> roomMap_, subjectGroupMap_, unitMap_, unitGroupMap_, teacherMap_;
    IdIndex rooms_, subjectGroups_, units_, unitGroups_, teachers_;
    std::vector<ArrangementLine> rows_;  // the arrangement rows read, in ascending id
    std::vector<int> rowMap_;            // their ids at positions 1..n
    IdIndex rowIndex_;
    std::vector<LessonLine> lessons_;

    int block_ = 0;
    bool blockKnown_ = false;
    bool skipBlock_ = false;
    int termin_ = 0;
    Key previousBlockKey_{};
    Key previousLessonKey_{};
};

}  // namespace

QString OverlapReportText(const TimetableModel& m, const QStringList& dayAbbreviations) {
    struct Line {
        int termin, day, period;
        QString unitGroup;
    };
    std::vector<Line> lines;
    for (int e = 1; e <= LastPosition(m.ModelOverlaps); ++e) {
        const OverlapEntry& o = m.ModelOverlaps[e];
        const int block = o.Block;
        const bool known = block >= 1 && block <= LastPosition(m.ModelBlocks);
        lines.push_back(
            {o.Termin, o.Day, o.Period,
             known ? m.ModelUnitGroups[m.ModelBlocks[block].UnitGroup].Label : QString()});
    }
    if (lines.empty()) return QString();
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        if (const int c = db::localeCompare(a.unitGroup, b.unitGroup); c != 0) return c < 0;
        if (a.day != b.day) return a.day < b.day;
        if (a.period != b.period) return a.period < b.period;
        return a.termin < b.termin;
    });
    const QString crlf = "\r\n";
    QString text = "Odkrita so bila prekrivanja:" + crlf + crlf;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A termin found by several tests gives one line.
        if (i > 0 && lines[i].termin == lines[i - 1].termin) continue;
        text += lines[i].unitGroup + "  --  " + DayText(dayAbbreviations, lines[i].day) + "  " +
                QString::number(lines[i].period) + ". uro" + crlf;
    }
    text += crlf + crlf + "Prekrivanja so bila zbrisana.";
    return text;
}

LoadResult LoadTimetable(db::Connection& conn, TimetableModel& m, const LoadContext& context,
                         bool skipWeight0, const OverlapReporter& report) {
    LoadResult result;
    m.ModelOverlaps.assign(1, OverlapEntry{});
    // The passes read under one transaction: the file is locked and checked once instead of
    // once a statement, and a load that fails leaves no repair half made.
    db::Transaction tx(conn);
    for (;;) {
        QStringList warnings;
        LoadPass pass(conn, m, context, skipWeight0, warnings);
        const int firstEntry = LastPosition(m.ModelOverlaps) + 1;
        ++result.Passes;
        const bool overlaps = pass.Run();
        result.Warnings += warnings;
        if (!overlaps) break;
        // Every overlap deletes at least one stored row; if none went, a further pass
        // would read the same lessons again.
        if (pass.DeleteOverlappingLessons(firstEntry) == 0) break;
    }
    tx.commit();
    // The passes read mostly the same rows, and rows may share a fault.
    if (result.Warnings.size() > 1) result.Warnings.removeDuplicates();
    result.OverlapReport = OverlapReportText(m, context.DayAbbreviations);
    if (!result.OverlapReport.isEmpty() && report) report(result.OverlapReport);
    return result;
}

}  // namespace dd::timetable
