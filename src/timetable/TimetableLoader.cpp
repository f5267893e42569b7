#include "timetable/TimetableLoader.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/Tables.h"
#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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

int IntOf(const QVariant& v) {
    return v.isNull() ? 0 : v.toInt();
}

QString DayText(const QStringList& abbreviations, int day) {
    if (day < 1 || day > 7) return QString::number(day);
    if (abbreviations.isEmpty()) return core::DayAbbreviations(day);
    if (day < abbreviations.size()) return abbreviations[day];
    return QString::number(day);
}

// Reading one load pass. The id maps live only as long as the pass: at each position they
// hold the database id of the entity at the same position of its model table.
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

    db::Recordset Open(const QString& sql, const QVariantMap& params = {}) {
        db::Recordset rs;
        rs.open(conn_, sql, params);
        return rs;
    }

    void LoadRooms() {
        roomMap_.assign(1, 0);
        db::Recordset rs = Open(
            "SELECT DISTINCT SKUPINE_PROSTOROV.ID, SKUPINE_PROSTOROV.OZNAKA, PROSTORI.KABINET, "
            "STAVBE.ID AS ID_STAVBE "
            "FROM SKUPINE_PROSTOROV LEFT JOIN PROSTORI ON SKUPINE_PROSTOROV.ID = PROSTORI.ID "
            "LEFT JOIN STAVBE ON STAVBE.ID = PROSTORI.ID_STAVBE "
            "ORDER BY SKUPINE_PROSTOROV.ID");
        for (; !rs.eof(); rs.moveNext()) {
            ModelRoom r;
            r.Id = IntOf(rs.value(0));
            r.Label = rs.value(1).toString();
            r.Specialized = rs.value(2).isNull() || rs.value(2).toInt() != 0;
            r.BuildingId = IntOf(rs.value(3));
            r.IsGroup = r.Label.startsWith('$');
            if (r.IsGroup) r.Specialized = true;
            m_.ModelRooms.push_back(std::move(r));
            const int i = LastPosition(m_.ModelRooms);
            if (!m_.ModelRooms[i].IsGroup) m_.ModelRooms[i].Members.push_back(i);
            roomMap_.push_back(m_.ModelRooms[i].Id);
        }
        LoadRoomGroupMembers();
        const int last = LastPosition(m_.ModelRooms);
        for (int i : RoomsInLabelOrder(m_, 1, last)) {
            if (!m_.ModelRooms[i].IsGroup) m_.ModelSingleRooms.push_back(i);
        }
        AddGeneralRoomsGroup();
    }

    void LoadRoomGroupMembers() {
        db::Recordset rs = Open(
            "SELECT DISTINCT PROSTORI_V_SKUPINI.ID_PROSTORA, PROSTORI_V_SKUPINI.ID_SKUPINE "
            "FROM SKUPINE_PROSTOROV INNER JOIN PROSTORI_V_SKUPINI "
            "ON SKUPINE_PROSTOROV.ID = PROSTORI_V_SKUPINI.ID_SKUPINE "
            "INNER JOIN PROSTORI ON PROSTORI.ID = PROSTORI_V_SKUPINI.ID_PROSTORA "
            "WHERE SKUPINE_PROSTOROV.OZNAKA LIKE '$%' "
            "ORDER BY PROSTORI_V_SKUPINI.ID_PROSTORA, PROSTORI_V_SKUPINI.ID_SKUPINE");
        int previousId = -1;
        int room = 0;
        int scanStart = 1;
        for (; !rs.eof(); rs.moveNext()) {
            const int roomId = IntOf(rs.value(0));
            if (roomId != previousId) {
                previousId = roomId;
                room = IdMapScanFrom(roomMap_, roomId, scanStart);
                if (room > 0) scanStart = room;
            }
            const int group = IdMapSearch(roomMap_, IntOf(rs.value(1)));
            if (room < 1 || m_.ModelRooms[room].IsGroup || group < 1) {
                Warn(QString("room %1 in group %2 is not a room of the project: skipped")
                         .arg(roomId)
                         .arg(IntOf(rs.value(1))));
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
        db::Recordset rs = Open(
            "SELECT ID, OZNAKA FROM SKUPINE_PREDMETOV "
            "WHERE ID_RAZ_PREDMETNIKA IS NULL OR ID_RAZ_PREDMETNIKA = :arr ORDER BY ID",
            {{"arr", ctx_.ArrangementId}});
        for (; !rs.eof(); rs.moveNext()) {
            subjectGroupMap_.push_back(IntOf(rs.value(0)));
            m_.ModelSubjectGroups.push_back(rs.value(1).toString());
        }
    }

    void LoadUnits() {
        unitMap_.assign(1, 0);
        unitGroupMap_.assign(1, 0);
        db::Recordset rs = Open(
            "SELECT DISTINCT SKUPINE_ODDELKOV.ID, SKUPINE_ODDELKOV.OZNAKA, "
            "SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA "
            "FROM ODDELKI INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI.ID = "
            "ODDELKI_V_SKUPINI.ID_ODDELKA "
            "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = ODDELKI_V_SKUPINI.ID_SKUPINE "
            "WHERE SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA IS NULL "
            "OR SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA = :arr "
            "ORDER BY SKUPINE_ODDELKOV.ID",
            {{"arr", ctx_.ArrangementId}});
        for (; !rs.eof(); rs.moveNext()) {
            ModelUnitGroup g;
            g.Label = rs.value(1).toString();
            m_.ModelUnitGroups.push_back(std::move(g));
            const int gi = LastPosition(m_.ModelUnitGroups);
            unitGroupMap_.push_back(IntOf(rs.value(0)));
            if (!rs.value(2).isNull()) continue;
            // A general group is the mirror of its one unit: the unit takes its id and label.
            ModelUnit u;
            u.Id = IntOf(rs.value(0));
            u.Label = m_.ModelUnitGroups[gi].Label;
            u.UnitGroups.push_back(gi);
            m_.ModelUnits.push_back(std::move(u));
            const int ui = LastPosition(m_.ModelUnits);
            unitMap_.push_back(m_.ModelUnits[ui].Id);
            m_.ModelUnitGroups[gi].Members.push_back(ui);
        }
        LoadUnitGroupMembers();
        LoadShifts();
    }

    void LoadUnitGroupMembers() {
        db::Recordset rs = Open(
            "SELECT DISTINCT ODDELKI_V_SKUPINI.ID_ODDELKA, ODDELKI_V_SKUPINI.ID_SKUPINE "
            "FROM SKUPINE_ODDELKOV INNER JOIN ODDELKI_V_SKUPINI "
            "ON SKUPINE_ODDELKOV.ID = ODDELKI_V_SKUPINI.ID_SKUPINE "
            "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
            "WHERE SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA = :arr "
            "ORDER BY ODDELKI_V_SKUPINI.ID_ODDELKA, ODDELKI_V_SKUPINI.ID_SKUPINE",
            {{"arr", ctx_.ArrangementId}});
        int previousId = -1;
        int unit = 0;
        int scanStart = 1;
        for (; !rs.eof(); rs.moveNext()) {
            const int unitId = IntOf(rs.value(0));
            if (unitId != previousId) {
                previousId = unitId;
                unit = IdMapScanFrom(unitMap_, unitId, scanStart);
                if (unit > 0) scanStart = unit;
            }
            const int group = IdMapSearch(unitGroupMap_, IntOf(rs.value(1)));
            if (unit < 1 || group < 1) {
                Warn(QString("unit %1 in group %2 is not a unit of the project: skipped")
                         .arg(unitId)
                         .arg(IntOf(rs.value(1))));
                continue;
            }
            m_.ModelUnitGroups[group].Members.push_back(unit);
            m_.ModelUnits[unit].UnitGroups.push_back(group);
        }
    }

    // One query for all units instead of one a unit; a unit keeps its first shift row.
    void LoadShifts() {
        db::Recordset rs = Open(
            "SELECT ODDELKI_V_PREDMETNIKU.ID_ODDELKA, IZMENE.OZNAKA "
            "FROM IZMENE INNER JOIN ODDELKI_V_PREDMETNIKU "
            "ON IZMENE.ID = ODDELKI_V_PREDMETNIKU.ID_IZMENE "
            "WHERE ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = :arr "
            "ORDER BY ODDELKI_V_PREDMETNIKU.ID_ODDELKA",
            {{"arr", ctx_.ArrangementId}});
        int previousId = -1;
        for (; !rs.eof(); rs.moveNext()) {
            const int unitId = IntOf(rs.value(0));
            if (unitId == previousId) continue;
            previousId = unitId;
            const int unit = IdMapSearch(unitMap_, unitId);
            if (unit < 1) continue;
            m_.ModelUnits[unit].ShiftLabel = rs.value(1).toString();
        }
    }

    void LoadTeachers() {
        teacherMap_.assign(1, 0);
        db::Recordset rs =
            Open("SELECT ID, OZNAKA, PRIIMEK, VMESNOIME, IME FROM UCITELJI ORDER BY ID");
        for (; !rs.eof(); rs.moveNext()) {
            ModelTeacher t;
            t.Id = IntOf(rs.value(0));
            t.Label = rs.value(1).toString();
            t.FullName = TeacherDisplayName(rs.value(4).toString(), rs.value(3).toString(),
                                            rs.value(2).toString(), t.Label);
            teacherMap_.push_back(t.Id);
            m_.ModelTeachers.push_back(std::move(t));
        }
    }

    template <class Entities>
    void LoadProhibitionTable(const char* what, const QString& sql, const std::vector<int>& map,
                              Entities& entities) {
        db::Recordset rs = Open(sql);
        int previousId = -1;
        int entity = 0;
        int scanStart = 1;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = IntOf(rs.value(0));
            if (id != previousId) {
                previousId = id;
                entity = IdMapScanFrom(map, id, scanStart);
                if (entity > 0) scanStart = entity;
                if (entity < 1)
                    Warn(QString("reservations of %1 %2 not in the project: skipped")
                             .arg(what)
                             .arg(id));
            }
            if (entity < 1) continue;
            const QVariant day = rs.value(1);
            const QVariant period = rs.value(2);
            if (day.isNull() || period.isNull() || !InMatrix(day.toInt(), period.toInt())) {
                Warn(QString("reservation of %1 %2 at day %3, period %4 outside the week: skipped")
                         .arg(what)
                         .arg(id)
                         .arg(day.toString(), period.toString()));
                continue;
            }
            entities[entity].Prohibited(day.toInt(), period.toInt()) = true;
        }
    }

    void LoadProhibitions() {
        LoadProhibitionTable("teacher",
                             "SELECT ID_UCITELJA AS ID, DAN, URA FROM PREPOVEDI_UCITELJEV "
                             "ORDER BY ID_UCITELJA",
                             teacherMap_, m_.ModelTeachers);
        LoadProhibitionTable("room",
                             "SELECT ID_PROSTORA AS ID, DAN, URA FROM PREPOVEDI_PROSTOROV "
                             "ORDER BY ID_PROSTORA",
                             roomMap_, m_.ModelRooms);
        LoadProhibitionTable("unit",
                             "SELECT ID_ODDELKA AS ID, DAN, URA FROM PREPOVEDI_ODDELKOV "
                             "ORDER BY ID_ODDELKA",
                             unitMap_, m_.ModelUnits);
    }

    // Columns of the block and lesson query.
    enum Col {
        kUnitGroupId,
        kSubjectGroupId,
        kTurnId,
        kTeacherId,
        kSubjectId,
        kPlannedRoomId,
        kHours,
        kBlockLength,
        kDifficulty,
        kArrangementRowId,
        kDay,
        kPeriod,
        kRoomId,
        kLessonId,
        kType,
    };

    void LoadBlocksAndLessons() {
        conn_.execute("UPDATE PREDMETI_V_PROGRAMU SET ZAHTEVNOST = 2 WHERE ZAHTEVNOST IS NULL");
        overlapsFound_ = false;
        // A lesson of another timetable or turn reads as no lesson: all of them collapse
        // into the one row of the arrangement row without lesson.
        const QString cond = "TERMINI.ID_URNIKA = :tt AND TERMINI.ID_TURNUSA = :turn";
        auto lesson = [&](const QString& column, const QString& alias) {
            return QString("iif(%1, %2, NULL) AS %3").arg(cond, column, alias);
        };
        const QString sql =
            "SELECT DISTINCT RAZPORED.ID_SKUPINE_ODDELKOV, RAZPORED.ID_SKUPINE_PREDMETOV, "
            "RAZPORED.ID_TURNUSA, RAZPORED.ID_UCITELJA, RAZPORED.ID_PREDMETA, "
            "RAZPORED.ID_SKUPINE_PROSTOROV, PREDMETI_V_PROGRAMU.STEVILO_UR, "
            "PREDMETI_V_PROGRAMU.DOLZINA_TERMINA, PREDMETI_V_PROGRAMU.ZAHTEVNOST, "
            "RAZPORED.ID AS ID_RAZPOREDA, " +
            lesson("TERMINI.DAN", "DAN_T") + ", " + lesson("TERMINI.URA", "URA_T") + ", " +
            lesson("TERMINI.ID_PROSTORA", "ID_PROSTORA_T") + ", " +
            lesson("TERMINI.ID", "ID_TERMINA") + ", " + lesson("TERMINI.TIP", "TIP_T") +
            " FROM PREDMETI_V_PROGRAMU INNER JOIN RAZPORED "
            "ON PREDMETI_V_PROGRAMU.ID_TURNUSA = RAZPORED.ID_TURNUSA "
            "AND PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV = RAZPORED.ID_SKUPINE_PREDMETOV "
            "AND PREDMETI_V_PROGRAMU.ID_PROGRAMA = RAZPORED.ID_PROGRAMA "
            "LEFT JOIN TERMINI ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
            "WHERE (RAZPORED.ID_TURNUSA = :turn OR RAZPORED.ID_TURNUSA = 0) "
            "AND RAZPORED.ID_PREDMETNIKA = :arr "
            // Arrangement row and lesson id settle the ties, so two loads read alike.
            "ORDER BY RAZPORED.ID_SKUPINE_ODDELKOV, RAZPORED.ID_SKUPINE_PREDMETOV, "
            "RAZPORED.ID_TURNUSA, DAN_T, URA_T, ID_RAZPOREDA, ID_TERMINA";
        db::Recordset rs = Open(
            sql, {{"tt", ctx_.TimetableId}, {"turn", ctx_.TurnId}, {"arr", ctx_.ArrangementId}});
        ResetBlockState();
        for (; !rs.eof(); rs.moveNext()) ReadBlockRow(rs);
    }

    void ResetBlockState() {
        block_ = 0;
        blockKnown_ = false;
        skipBlock_ = false;
        termin_ = 0;
        previousBlockKey_ = {-1, -1, -1};
        previousTerminKey_ = {-1, -1, -1};
    }

    using Key = std::array<qint64, 3>;

    void ReadBlockRow(const db::Recordset& rs) {
        const Key blockKey{rs.value(kUnitGroupId).toLongLong(),
                           rs.value(kSubjectGroupId).toLongLong(), rs.value(kTurnId).toLongLong()};
        if (!blockKnown_ || blockKey != previousBlockKey_) {
            previousBlockKey_ = blockKey;
            blockKnown_ = true;
            StartBlock(rs);
        }
        if (skipBlock_) return;
        const int row = BlockRowOf(rs);
        if (rs.value(kLessonId).isNull()) return;
        ReadLesson(rs, m_.ModelBlocks[block_].Rows[row].Teacher, row);
    }

    void StartBlock(const db::Recordset& rs) {
        termin_ = 0;
        previousTerminKey_ = {-1, -1, -1};
        const int unitGroup = IdMapSearch(unitGroupMap_, IntOf(rs.value(kUnitGroupId)));
        skipBlock_ = unitGroup < 1;
        if (skipBlock_) {
            Warn(QString("unit group %1 has no units in the project: its arrangement rows and "
                         "lessons are skipped")
                     .arg(IntOf(rs.value(kUnitGroupId))));
            return;
        }
        ModelBlock b;
        b.Difficulty = IntOf(rs.value(kDifficulty));
        const bool nothingToPlace = skipWeight0_ && b.Difficulty == kNonAutomatic;
        b.Hours = nothingToPlace ? 0 : IntOf(rs.value(kHours));
        b.HoursLeft = b.Hours;
        b.BlockLength = IntOf(rs.value(kBlockLength));
        b.SubjectGroup = LookUp(subjectGroupMap_, rs.value(kSubjectGroupId), "subject group");
        b.AllTurns = IntOf(rs.value(kTurnId)) == 0;
        b.UnitGroup = unitGroup;
        m_.ModelBlocks.push_back(std::move(b));
        block_ = LastPosition(m_.ModelBlocks);
        m_.ModelUnitGroups[unitGroup].Blocks.push_back(block_);
    }

    // The position of an id in a map; 0 ("none") for Null or an id the model does not hold.
    int LookUp(const std::vector<int>& map, const QVariant& id, const char* what) {
        if (id.isNull()) return 0;
        const int position = IdMapSearch(map, id.toInt());
        if (position >= 1) return position;
        Warn(QString("%1 %2 is not in the project: read as none").arg(what).arg(id.toInt()));
        return 0;
    }

    int BlockRowOf(const db::Recordset& rs) {
        ModelBlock& b = m_.ModelBlocks[block_];
        const int rowId = IntOf(rs.value(kArrangementRowId));
        for (int r = 1; r <= LastPosition(b.Rows); ++r) {
            if (b.Rows[r].ArrangementRowId == rowId) return r;
        }
        ModelBlockRow row;
        row.ArrangementRowId = rowId;
        row.Subject = LookUp(subjectGroupMap_, rs.value(kSubjectId), "subject");
        const int teacher = LookUp(teacherMap_, rs.value(kTeacherId), "teacher");
        row.Teacher = teacher;
        row.Room = LookUp(roomMap_, rs.value(kPlannedRoomId), "room group");
        b.Rows.push_back(row);
        const int r = LastPosition(b.Rows);
        if (teacher > 0) m_.ModelTeachers[teacher].BlockRows.push_back({block_, r});
        return r;
    }

    void ReadLesson(const db::Recordset& rs, int teacher, int row) {
        const QVariant dayValue = rs.value(kDay);
        const QVariant periodValue = rs.value(kPeriod);
        auto shown = [](const QVariant& v) { return v.isNull() ? QString("none") : v.toString(); };
        const int day = IntOf(dayValue);
        const int period = IntOf(periodValue);
        if (dayValue.isNull() || periodValue.isNull() || !InMatrix(day, period)) {
            Warn(QString("lesson %1 at day %2, period %3 lies outside the week: skipped")
                     .arg(IntOf(rs.value(kLessonId)))
                     .arg(shown(dayValue), shown(periodValue)));
            return;
        }
        const Key terminKey{day, period, block_};
        if (termin_ == 0 || terminKey != previousTerminKey_) {
            previousTerminKey_ = terminKey;
            StartTermin(rs, day, period);
        }
        ModelTermin& t = m_.ModelTermini[termin_];
        ModelTerminRow lessonRow;
        lessonRow.LessonId = IntOf(rs.value(kLessonId));
        lessonRow.BlockRow = row;
        lessonRow.Room = RoomOfLesson(rs.value(kRoomId), lessonRow.LessonId);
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

    void StartTermin(const db::Recordset& rs, int day, int period) {
        ModelTermin t;
        t.Block = block_;
        t.Day = day;
        t.Period = period;
        const QString type = rs.value(kType).toString();
        t.Type = type.isEmpty() ? 0 : type.at(0).toLatin1();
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
    int RoomOfLesson(const QVariant& id, int lessonId) {
        if (id.isNull()) return 0;
        const int room = IdMapSearch(roomMap_, id.toInt());
        if (room >= 1 && !m_.ModelRooms[room].IsGroup) return room;
        Warn(QString("lesson %1 uses room %2, which is not a single room of the project: read as "
                     "without room")
                 .arg(lessonId)
                 .arg(id.toInt()));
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

    int block_ = 0;
    bool blockKnown_ = false;
    bool skipBlock_ = false;
    int termin_ = 0;
    Key previousBlockKey_{};
    Key previousTerminKey_{};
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
    result.Warnings.removeDuplicates();  // the passes read mostly the same rows
    result.OverlapReport = OverlapReportText(m, context.DayAbbreviations);
    if (!result.OverlapReport.isEmpty() && report) report(result.OverlapReport);
    return result;
}

}  // namespace dd::timetable
