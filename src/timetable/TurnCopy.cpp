/*
 * Copies the lessons of one turn of a timetable into another turn, shifting each by the difference
 * between its unit's first periods in the two turns. CopyTurnTimetable loads the units and both
 * frames, then TurnCopier walks the source rows and collects the lessons that fit in the Cells of
 * each CopyUnit. Only after the walk are the target turn's old lessons deleted and the collected
 * ones inserted by InsertCopies. Teachers and rooms are tracked in CopyCells, which combine stored
 * reservations with what the same run has already placed. CheckTurnCopy is a separate step for the
 * caller, since the copy itself asks no question.
 */
#include "timetable/TurnCopy.h"

#include <QSet>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::timetable {
namespace {

// Days run from 1 to 5 and periods from 0 to 15, which gives 80 cells. The arrays below and the
// initialisers of SourceFirst and TargetFirst depend on these sizes, so they have to change
// together.
constexpr int kWeekDays = 5;
constexpr int kDayPeriods = 16;
constexpr int kCells = kWeekDays * kDayPeriods;

// Shared by the whole process and -1 until SetSourceTurnId is called. The copy does not read it;
// it takes its source turn from TurnCopyContext.
int sourceTurnId = -1;

bool InWeek(int day) {
    return day >= 1 && day <= kWeekDays;
}
bool InDay(int period) {
    return period >= 0 && period < kDayPeriods;
}
// Turns a day and period into an index from 0 to 79: day 2, period 3 gives 1 * 16 + 3 = 19. The
// arrays are not bounds-checked, so callers test InWeek and InDay first or loop within those
// limits.
int CellOf(int day, int period) {
    return (day - 1) * kDayPeriods + period;
}

// One future row of TERMINI. Day and period are not kept here, because the cell that holds the
// lesson gives them.
struct CopiedLesson {
    int ArrangementRowId = 0;
    int SubjectId = 0;
    int TeacherId = 0;
    int RoomId = 0;  // 0: no room
    QString Type;
};

// A unit with its copied lessons by target cell. A cell is a vector because a lesson of a subject
// group puts several rows into the same period.
struct CopyUnit {
    int Id = 0;
    std::array<std::vector<CopiedLesson>, kCells> Cells;
    // Indexed directly by day, so entry 0 is unused. The value 1 stays for a day whose first
    // period is absent from the frame or null.
    std::array<int, kWeekDays + 1> SourceFirst{1, 1, 1, 1, 1, 1};
    std::array<int, kWeekDays + 1> TargetFirst{1, 1, 1, 1, 1, 1};
};

// Reservations and the subject copied into each cell (0 free) of a teacher or a room.
struct CopyCells {
    std::array<bool, kCells> Reserved{};
    std::array<int, kCells> Occupied{};
    // Occupied holds only what this run has placed. Existing lessons of other turns are not loaded
    // and so do not block a cell.
    bool Free(int cell) const { return !Reserved[cell] && Occupied[cell] == 0; }
};
using CopyCellsById = std::unordered_map<int, CopyCells>;

QList<QVariantMap> ReadFrame(db::Connection& conn, int timetableId, int turnId) {
    return db::selectRows(conn,
                          "SELECT ID_ODDELKA, DAN, PRVA_URA FROM ODDELKI_OKVIR "
                          "WHERE ID_URNIKA = ? AND ID_TURNUSA = ? ORDER BY ID_ODDELKA, rowid",
                          {timetableId, turnId});
}

// Five rows a unit from the turn's first shift row; every unit starts alike, whatever its
// shift. A turn without a shift row starts at period 1.
void CreateFrame(db::Connection& conn, int timetableId, int turnId,
                 const std::vector<CopyUnit>& units) {
    // The columns stand in the order of DAN 1 to 5, as they are picked with day - 1.
    static const char* const kDayColumns[kWeekDays] = {
        "PRVA_URA_PON", "PRVA_URA_TOR", "PRVA_URA_SRE", "PRVA_URA_CET", "PRVA_URA_PET"};
    const QList<QVariantMap> shift = db::selectRows(
        conn, "SELECT * FROM IZMENA_TURNUS WHERE ID_TURNUSA = ? ORDER BY ID_IZMENE LIMIT 1",
        {turnId});
    for (const CopyUnit& unit : units) {
        for (int day = 1; day <= kWeekDays; ++day) {
            // Without a shift row the period is 1. A null column of an existing shift row is
            // stored as null, and SetFirstPeriods later skips it, leaving the default of 1.
            const QVariant first =
                shift.isEmpty() ? QVariant(1) : shift.first().value(kDayColumns[day - 1]);
            conn.execute(
                "INSERT INTO ODDELKI_OKVIR (ID_URNIKA, ID_ODDELKA, DAN, ID_TURNUSA, PRVA_URA) "
                "VALUES (?, ?, ?, ?, ?)",
                {timetableId, unit.Id, day, turnId, first});
        }
    }
}

QList<QVariantMap> FrameOf(db::Connection& conn, int timetableId, int turnId,
                           const std::vector<CopyUnit>& units) {
    QList<QVariantMap> frame = ReadFrame(conn, timetableId, turnId);
    // A single row is enough to keep the stored frame. Units or days absent from it are not added;
    // they use the default first period of 1.
    if (!frame.isEmpty()) return frame;
    CreateFrame(conn, timetableId, turnId, units);
    return ReadFrame(conn, timetableId, turnId);
}

// Transfers a frame into one of the two first-period arrays of each unit, chosen by target.
// ReadFrame sorts by unit and rowid, so if a unit has two rows for a day, the later one stays.
void SetFirstPeriods(const QList<QVariantMap>& frame, std::vector<CopyUnit>& units,
                     const std::map<int, int>& unitIndex, bool target) {
    for (const QVariantMap& row : frame) {
        const auto it = unitIndex.find(row.value("ID_ODDELKA").toInt());
        const int day = row.value("DAN").toInt();
        const QVariant first = row.value("PRVA_URA");
        if (it == unitIndex.end() || !InWeek(day) || first.isNull()) continue;
        CopyUnit& unit = units[it->second];
        (target ? unit.TargetFirst : unit.SourceFirst)[day] = first.toInt();
    }
}

// The sql must deliver the columns ID, DAN and URA. Rows for an id without an entry in cells, or
// outside the week or the day, are skipped, which also keeps the index within the array.
void MarkReservations(db::Connection& conn, const QString& sql, CopyCellsById& cells) {
    for (const QVariantMap& row : db::selectRows(conn, sql)) {
        const int day = row.value("DAN").toInt();
        const int period = row.value("URA").toInt();
        auto it = cells.find(row.value("ID").toInt());
        if (it == cells.end() || !InWeek(day) || !InDay(period)) continue;
        it->second.Reserved[CellOf(day, period)] = true;
    }
}

CopyCellsById ReadCells(db::Connection& conn, const QString& idSql, const QString& reservedSql) {
    CopyCellsById cells;
    // operator[] is used for its side effect: it creates an empty entry for each id.
    // MarkReservations only looks entries up, so this has to happen before it runs.
    for (const QVariantMap& row : db::selectRows(conn, idSql)) cells[row.value("ID").toInt()];
    MarkReservations(conn, reservedSql, cells);
    return cells;
}

// One row per lesson row of the source turn and member unit of the lesson's unit group. A row
// without a teacher is a lesson all the same: it is copied with the rest.
QList<QVariantMap> SourceLessons(db::Connection& conn, const TurnCopyContext& c) {
    // The order matters to the walk: unit first, then subject group label, day and period, so that
    // the rows of one lesson stand together for LessonLength. The left joins keep lessons without
    // a teacher or room, with null in ID_UCITELJA or ID_PROSTORA. Only arrangement rows with
    // ID_TURNUSA 0 take part, while the turn of the lesson itself is the source turn.
    return db::selectRows(
        conn,
        "SELECT DISTINCT ODDELKI.ID AS ID_ODDELKA, RAZPORED.ID_SKUPINE_ODDELKOV AS "
        "ID_SKUPINE_ODDELKOV, UCITELJI.ID AS ID_UCITELJA, SKUPINE_PREDMETOV.ID AS "
        "ID_SKUPINE_PREDMETOV, SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA AS RAZ_PREDMETNIK_SKUPINE, "
        "RAZPORED.ID_PREDMETA AS ID_PREDMETA, PROSTORI.ID AS ID_PROSTORA, TERMINI.DAN AS DAN, "
        "TERMINI.URA AS URA, TERMINI.TIP AS TIP, TERMINI.ID AS ID_TERMINA, RAZPORED.ID AS "
        "ID_RAZPOREDA, SKUPINE_PREDMETOV.OZNAKA AS OZNAKA_SKUPINE_PREDMETOV "
        "FROM RAZPORED "
        "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE = "
        "RAZPORED.ID_SKUPINE_ODDELKOV "
        "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
        "INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID "
        "INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = RAZPORED.ID_SKUPINE_PREDMETOV "
        "LEFT JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA "
        "INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA "
        "LEFT JOIN PROSTORI ON PROSTORI.ID = TERMINI.ID_PROSTORA "
        "WHERE TERMINI.ID_URNIKA = ? AND TERMINI.ID_TURNUSA = ? AND RAZPORED.ID_TURNUSA = 0 "
        "AND RAZPORED.ID_PREDMETNIKA = ? "
        "ORDER BY ODDELKI.ID, SKUPINE_PREDMETOV.OZNAKA, TERMINI.DAN, TERMINI.URA, RAZPORED.ID",
        {c.TimetableId, c.SourceTurnId, c.ArrangementId});
}

// The walk over the source rows, lesson by lesson.
class TurnCopier {
  public:
    // Reads reservations for the whole database once, so that RowFits needs no query for each
    // lesson. The context, units and index are held by reference and must outlive the copier.
    TurnCopier(db::Connection& conn, const TurnCopyContext& context, std::vector<CopyUnit>& units,
               const std::map<int, int>& unitIndex)
        : conn_(conn), c_(context), units_(units), unitIndex_(unitIndex) {
        teachers_ = ReadCells(conn, "SELECT ID FROM UCITELJI ORDER BY OZNAKA",
                              "SELECT UCITELJI.ID AS ID, PREPOVEDI_UCITELJEV.DAN AS DAN, "
                              "PREPOVEDI_UCITELJEV.URA AS URA FROM PREPOVEDI_UCITELJEV "
                              "INNER JOIN UCITELJI ON PREPOVEDI_UCITELJEV.ID_UCITELJA = "
                              "UCITELJI.ID ORDER BY UCITELJI.ID");
        rooms_ = ReadCells(conn, "SELECT ID FROM PROSTORI",
                           "SELECT PROSTORI.ID AS ID, PREPOVEDI_PROSTOROV.DAN AS DAN, "
                           "PREPOVEDI_PROSTOROV.URA AS URA FROM PREPOVEDI_PROSTOROV "
                           "INNER JOIN PROSTORI ON PREPOVEDI_PROSTOROV.ID_PROSTORA = "
                           "PROSTORI.ID ORDER BY PROSTORI.ID");
    }

    // Returns how many lessons (rows of TERMINI) were met and how many of them were copied.
    TurnCopyResult Walk(const QList<QVariantMap>& rows) {
        // Counted by ID_TERMINA, because a lesson of a unit group appears once for each member
        // unit: one lesson row for three units gives three rows but counts as one.
        QSet<int> met;
        for (const QVariantMap& row : rows) met.insert(row.value("ID_TERMINA").toInt());
        int i = 0;
        while (i < rows.size()) {
            const int length = LessonLength(rows, i);
            CopyLesson(rows, i, length);
            // LessonLength returns at least 1, so the loop moves on even when a lesson was left
            // out.
            i += length;
        }
        return {.Lessons = int(met.size()), .Copied = int(copiedLessons_.size())};
    }

  private:
    // How many rows from i make one lesson.
    int LessonLength(const QList<QVariantMap>& rows, int i) {
        const QVariantMap& first = rows[i];
        // A subject group with a null ID_RAZ_PREDMETNIKA does not bind its rows together, so each
        // row is tested and copied alone.
        if (first.value("RAZ_PREDMETNIK_SKUPINE").isNull()) return 1;
        const int expected = RowsOfSubjectGroup(first.value("ID_SKUPINE_PREDMETOV").toInt(),
                                                first.value("ID_SKUPINE_ODDELKOV").toInt());
        int length = 1;
        // Stops at the expected count, at the end of the list or at the first row of another cell.
        // With 3 rows expected but only 2 in the same cell, the length is 2.
        while (length < expected && i + length < rows.size() && SameCell(first, rows[i + length]))
            ++length;
        return length;
    }

    // The unit is part of the comparison, so the rows of two member units never merge into one
    // lesson.
    static bool SameCell(const QVariantMap& a, const QVariantMap& b) {
        for (const char* column : {"ID_ODDELKA", "ID_SKUPINE_PREDMETOV", "DAN", "URA"}) {
            if (a.value(column) != b.value(column)) return false;
        }
        return true;
    }

    // Caches the count for each pair of subject group and unit group, since the same pair comes
    // back for every lesson of the group and again for each member unit.
    int RowsOfSubjectGroup(int subjectGroup, int unitGroup) {
        const auto key = std::make_pair(subjectGroup, unitGroup);
        const auto it = groupRows_.find(key);
        if (it != groupRows_.end()) return it->second;
        const int n = conn_
                          .scalar(
                              "SELECT COUNT(*) FROM RAZPORED WHERE ID_SKUPINE_PREDMETOV = ? AND "
                              "ID_PREDMETNIKA = ? AND ID_SKUPINE_ODDELKOV = ? AND ID_TURNUSA = 0",
                              {subjectGroup, c_.ArrangementId, unitGroup})
                          .toInt();
        groupRows_[key] = n;
        return n;
    }

    // Copies all rows of a lesson or none. Every test comes before the first change to units_,
    // teachers_ or rooms_, so an early return leaves no trace, and the same lesson may still fit
    // when the walk reaches another member unit.
    void CopyLesson(const QList<QVariantMap>& rows, int first, int length) {
        const QVariantMap& head = rows[first];
        const auto unit = unitIndex_.find(head.value("ID_ODDELKA").toInt());
        if (unit == unitIndex_.end()) return;
        // Another member unit may already have placed this lesson. One copied row is enough to
        // skip the whole lesson, which prevents a second insert.
        for (int r = first; r < first + length; ++r) {
            if (copiedLessons_.contains(rows[r].value("ID_TERMINA").toInt())) return;
        }
        CopyUnit& target = units_[unit->second];
        const int day = head.value("DAN").toInt();
        if (!InWeek(day)) return;
        // Keeps the distance from the first period: period 3 with source first 1 and target first
        // 8 becomes 3 - 1 + 8 = 10. Period 2 with source first 7 and target first 1 becomes -4 and
        // is left out.
        const int period =
            head.value("URA").toInt() - target.SourceFirst[day] + target.TargetFirst[day];
        if (!InDay(period)) return;
        const int cell = CellOf(day, period);
        // All rows are tested before any is marked as occupying the cell. Were both done in one
        // loop, two rows of the same lesson sharing a teacher or a room would block each other.
        for (int r = first; r < first + length; ++r) {
            if (!RowFits(rows[r], cell)) return;
        }
        for (int r = first; r < first + length; ++r) {
            const QVariantMap& row = rows[r];
            CopiedLesson lesson;
            lesson.ArrangementRowId = row.value("ID_RAZPOREDA").toInt();
            lesson.SubjectId = row.value("ID_PREDMETA").toInt();
            lesson.TeacherId = row.value("ID_UCITELJA").toInt();
            lesson.RoomId = row.value("ID_PROSTORA").toInt();
            lesson.Type = row.value("TIP").toString();
            // toInt() turns a null id into 0, and the test keeps operator[] from creating an entry
            // for it.
            if (lesson.TeacherId != 0)
                teachers_[lesson.TeacherId].Occupied[cell] = lesson.SubjectId;
            if (lesson.RoomId != 0) rooms_[lesson.RoomId].Occupied[cell] = lesson.SubjectId;
            target.Cells[cell].push_back(lesson);
            copiedLessons_.insert(row.value("ID_TERMINA").toInt());
        }
    }

    // A missing room or teacher cannot conflict, and an id without an entry in the maps counts as
    // free.
    bool RowFits(const QVariantMap& row, int cell) const {
        const QVariant room = row.value("ID_PROSTORA");
        if (!room.isNull()) {
            const auto it = rooms_.find(room.toInt());
            if (it != rooms_.end() && !it->second.Free(cell)) return false;
        }
        const QVariant teacherId = row.value("ID_UCITELJA");
        if (teacherId.isNull()) return true;
        const auto teacher = teachers_.find(teacherId.toInt());
        return teacher == teachers_.end() || teacher->second.Free(cell);
    }

    db::Connection& conn_;
    const TurnCopyContext& c_;
    std::vector<CopyUnit>& units_;
    const std::map<int, int>& unitIndex_;
    CopyCellsById teachers_;
    CopyCellsById rooms_;
    // Row counts found by RowsOfSubjectGroup, keyed by subject group and unit group.
    std::map<std::pair<int, int>, int> groupRows_;
    // TERMINI ids of the source rows already copied; its size is the Copied count of the result.
    QSet<int> copiedLessons_;
};

void InsertCopies(db::Connection& conn, const TurnCopyContext& c,
                  const std::vector<CopyUnit>& units) {
    for (const CopyUnit& unit : units) {
        for (int day = 1; day <= kWeekDays; ++day) {
            for (int period = 0; period < kDayPeriods; ++period) {
                for (const CopiedLesson& lesson : unit.Cells[CellOf(day, period)]) {
                    // The teacher is not written, as the arrangement row carries it. Room 0 is
                    // turned back into null.
                    conn.execute(
                        "INSERT INTO TERMINI (ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP, "
                        "ID_URNIKA, ID_TURNUSA) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {lesson.ArrangementRowId,
                         lesson.RoomId != 0 ? QVariant(lesson.RoomId) : QVariant(), day, period,
                         lesson.Type, c.TimetableId, c.TargetTurnId});
                }
            }
        }
    }
}

}  // namespace

QString TurnCopyLeftOutText(const TurnCopyResult& result) {
    if (result.LeftOut() <= 0) return {};
    return QStringLiteral(
               "%1 of %2 lessons were not copied: at their new period the day ends, or their "
               "teacher or room is reserved or already taken. They stay unscheduled in the "
               "target turn.")
        .arg(result.LeftOut())
        .arg(result.Lessons);
}

int SourceTurnId() {
    return sourceTurnId;
}

void SetSourceTurnId(int turnId) {
    sourceTurnId = turnId;
}

void OpenTargetTurns(db::Recordset& rs, db::Connection& conn, int currentTurnId) {
    core::OpenRecordset(rs, "SELECT * FROM TURNUSI WHERE ID <> 0 AND ID <> ? ORDER BY ID",
                        QVariantList{currentTurnId}, &conn);
}

int CountTurnLessons(db::Connection& conn, int turnId) {
    return conn.scalar("SELECT COUNT(*) FROM TERMINI WHERE ID_TURNUSA = ?", {turnId}).toInt();
}

core::Outcome CheckTurnCopy(db::Connection& conn, int timetableId, int turnId, int targetId,
                            const QString& targetText, bool confirmed) {
    // The refusals come before any query. Once confirmed is true the lessons are not counted
    // again, so the caller repeats the call with it after the planner has agreed.
    if (timetableId < 0 || turnId < 0)
        return core::Outcome::refused(QString::fromLatin1(kTextNoTimetableOrTurn));
    if (targetId < 0) return core::Outcome::refused(QString::fromLatin1(kTextTargetTurnMissing));
    if (confirmed || CountTurnLessons(conn, targetId) == 0) return core::Outcome::unchanged();
    return core::Outcome::ask(QString::fromLatin1(kTextTurnDataDeleted),
                              QString::fromLatin1(kTextConfirmDeletion), targetText);
}

TurnCopyResult CopyTurnTimetable(db::Connection& conn, const TurnCopyContext& context) {
    std::vector<CopyUnit> units;
    std::map<int, int> unitIndex;
    for (const QVariantMap& row : db::selectRows(conn, "SELECT ID FROM ODDELKI ORDER BY ID")) {
        // The index is taken before emplace_back, so it is the position the new unit will get: 0
        // for the first.
        unitIndex[row.value("ID").toInt()] = static_cast<int>(units.size());
        units.emplace_back().Id = row.value("ID").toInt();
    }
    // Without units nothing can be placed, and the target turn keeps its lessons.
    if (units.empty()) return {};

    // Opened before the frames are read, because FrameOf may already insert rows.
    db::Transaction transaction(conn);
    const QList<QVariantMap> target =
        FrameOf(conn, context.TimetableId, context.TargetTurnId, units);
    const QList<QVariantMap> source =
        FrameOf(conn, context.TimetableId, context.SourceTurnId, units);
    SetFirstPeriods(target, units, unitIndex, true);
    SetFirstPeriods(source, units, unitIndex, false);

    TurnCopier copier(conn, context, units, unitIndex);
    // The walk must follow SetFirstPeriods, whose values it uses for the shift, and it changes
    // only memory; the database still holds the target turn's old lessons here.
    const TurnCopyResult result = copier.Walk(SourceLessons(conn, context));

    conn.execute("DELETE FROM TERMINI WHERE ID_TURNUSA = ? AND ID_URNIKA = ?",
                 {context.TargetTurnId, context.TimetableId});
    InsertCopies(conn, context, units);
    transaction.commit();
    return result;
}

}  // namespace dd::timetable
