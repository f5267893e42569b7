/*
 * Scores teachers as substitutes for one lesson and gathers what a planner needs to choose among
 * them: a teacher's day, subjects and legend, and the rooms free for the lesson. The ranking works
 * purely on lists already in memory, while the day, subject and room readers query the database on
 * each call and keep nothing between calls. The ranking's order carries meaning for the row
 * selection, which takes the first candidate as the best. Selected rows are counted from 1 because
 * row 0 stands for the entry without a teacher, subject or room.
 */
#include "substitutions/CandidateRanking.h"

#include <QCollator>
#include <QVariantMap>
#include <algorithm>

#include "core/SavedQueries.h"
#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/Reader.h"

namespace dd::substitutions {

namespace {

constexpr int kPointsPrevious = 10;
// The clash penalties outweigh the bonuses when each list gives one row: 10 + 5 + 16 + 5 + 18 =
// 54, so a lesson held at the period still leaves 54 - 100 = -46. Changing one value can reorder
// candidates across criteria.
constexpr int kPointsOccupied = -100;
constexpr int kPointsNext = 5;
constexpr int kPointsReleased = 16;
constexpr int kPointsSubject = 5;
constexpr int kPointsSubstituting = -200;
constexpr int kPointsReserved = -30;
constexpr int kPointsUnit = 18;

// A forward cursor over one list sorted by teacher id: each row is read once per search.
template <typename Row>
class Cursor {
  public:
    // Keeps a reference, so the list must outlive the cursor and must not change while it is being
    // read.
    explicit Cursor(const std::vector<Row>& rows) : rows_(rows) {}
    // Calls f on every row of teacher, passing over the rows of smaller ids.
    template <typename F>
    void each(int teacher, F f) {
        while (i_ < rows_.size() && rows_[i_].teacherId < teacher) ++i_;
        while (i_ < rows_.size() && rows_[i_].teacherId == teacher) f(rows_[i_++]);
    }

  private:
    const std::vector<Row>& rows_;
    // Moves only forward: teachers must be asked for in ascending id, and a second call for the
    // same teacher finds no rows.
    std::size_t i_ = 0;
};

}  // namespace

std::vector<CandidateRow> RankCandidates(const TeacherLists& teachers, const DayLists& day,
                                         int p, const SlotLesson& lesson, int unitId) {
    // One cursor per list, shared by the whole loop below. They advance independently, each at its
    // own pace.
    Cursor absences(day.DayTeacherAbsences);
    Cursor effective(day.EffectiveLessons);
    Cursor planned(day.PlannedLessons);
    Cursor subjects(teachers.TeacherSubjects);
    Cursor substitutions(day.DaySubstitutions);
    Cursor reservations(day.DayReservations);
    Cursor units(day.TeacherUnits);

    std::vector<CandidateRow> rows;
    rows.reserve(teachers.TeacherList.size());
    for (const TeacherLabel& t : teachers.TeacherList) {
        bool absent = false;
        // Both ends of the interval count, so an absence from 2 to 4 covers periods 2, 3 and 4.
        // One matching interval is enough.
        absences.each(t.id, [&](const TeacherInterval& a) { absent |= a.od <= p && p <= a.to; });
        // Leaving early is harmless to the other cursors: their unread rows for this teacher have
        // a smaller id and are passed over at the next call.
        if (absent) continue;
        CandidateRow c;
        c.CandidateId = t.id;
        c.label = t.label;
        effective.each(t.id, [&](const TeacherPeriod& l) {
            if (l.period == p - 1) {
                c.previousPeriod = true;
                c.Tocke += kPointsPrevious;
            } else if (l.period == p) {
                // The criterion field is assigned while the total accumulates. Two held rows at p
                // leave Occupied at -100 but take 200 from Tocke, so the fields need not add up to
                // the total.
                c.Occupied = kPointsOccupied;
                c.Tocke += kPointsOccupied;
            } else if (l.period == p + 1) {
                c.nextPeriod = kPointsNext;
                c.Tocke += kPointsNext;
            }
        });
        planned.each(t.id, [&](const TeacherPeriod& l) {
            if (l.period != p) return;
            // Independent of the held lessons: a lesson both planned and held at p gives 16 - 100
            // = -84 and sets both Released and Occupied, a pair the legend tests for.
            c.Released = kPointsReleased;
            c.Tocke += kPointsReleased;
        });
        subjects.each(t.id, [&](const TeacherSubject& s) {
            if (s.subjectId != lesson.SubjectId) return;
            c.TeachesSubject = kPointsSubject;
            c.Tocke += kPointsSubject;
        });
        substitutions.each(t.id, [&](const TeacherSubstitution& s) {
            // The substitution being edited is passed over; otherwise its own stored substitute
            // would lose 200 points and sink in the list.
            if (s.period != p || s.id == lesson.SubstitutionId) return;
            c.Substituting = kPointsSubstituting;
            c.Tocke += kPointsSubstituting;
        });
        reservations.each(t.id, [&](const TeacherPeriod& r) {
            if (r.period != p) return;
            c.Reserved = kPointsReserved;
            c.Tocke += kPointsReserved;
        });
        units.each(t.id, [&](const TeacherUnit& u) {
            if (u.unitId != unitId) return;
            c.TeachesUnit = kPointsUnit;
            c.Tocke += kPointsUnit;
        });
        rows.push_back(std::move(c));
    }
    // Points descending, then the label in the display order of the lists, case ignored; the
    // labels' sort keys are made once, so the sort costs no collation per comparison.
    const QCollator& collator = db::displayCollator();
    // keys[i] belongs to rows[i], so indices are sorted instead of rows; moving rows during the
    // sort would break that pairing.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const CandidateRow& r : rows) keys.push_back(collator.sortKey(r.label));
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Being stable, the sort leaves teachers with equal points and equal labels in the order of
    // TeacherList.
    std::stable_sort(order.begin(), order.end(), [&rows, &keys](std::size_t a, std::size_t b) {
        if (rows[a].Tocke != rows[b].Tocke) return rows[a].Tocke > rows[b].Tocke;
        return keys[a].compare(keys[b]) < 0;
    });
    std::vector<CandidateRow> sorted;
    sorted.reserve(rows.size());
    // Rows are moved out only now that the comparisons, which read their points, are finished.
    // Each index occurs once, so no row is moved twice.
    for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
    return sorted;
}

int SelectedCandidateRow(const std::vector<CandidateRow>& candidates, const SlotLesson& lesson) {
    // A stored substitute who is no longer listed, for example because of an absence at the
    // period, falls through to the general rule below.
    if (lesson.SubstitutionId > 0) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            if (candidates[k].CandidateId == lesson.SubstituteTeacherId) return int(k) + 1;
        }
    }
    return candidates.size() < 2 ? 0 : 1;
}

Legend CandidateLegend(const CandidateRow& c) {
    Legend legend;
    legend.colours[0] = c.TeachesUnit != 0 ? LegendColour::SoftGreen : LegendColour::Plain;
    legend.colours[1] = c.TeachesSubject != 0 ? LegendColour::SoftGreen : LegendColour::Plain;
    legend.colours[2] = c.Reserved != 0 ? LegendColour::Red : LegendColour::Plain;
    // The order of the tests decides: another substitution hides the released and occupied states,
    // and the pair of both must be tested before Released alone.
    if (c.Substituting != 0) {
        legend.lastCaption = QStringLiteral("Replacing");
        legend.colours[3] = LegendColour::Red;
    } else if (c.Released != 0 && c.Occupied != 0) {
        legend.lastCaption = QStringLiteral("Occupied");
        legend.colours[3] = LegendColour::Red;
    } else if (c.Released != 0) {
        legend.lastCaption = QStringLiteral("Released");
        legend.colours[3] = LegendColour::SoftGreen;
    } else {
        legend.lastCaption = QStringLiteral("Occupied");
        legend.colours[3] = LegendColour::Plain;
    }
    return legend;
}

int BuildingOf(db::Connection& conn, int roomId) {
    // A negative id means no room and costs no query. The callers' comparisons treat a building of
    // -1 as unknown and then mark nothing as being elsewhere.
    if (roomId < 0) return -1;
    const QVariant building = conn.scalar("SELECT ID_STAVBE FROM PROSTORI WHERE ID = ?", {roomId});
    return building.isNull() ? -1 : building.toInt();
}

// Three passes fill the same array, and their order matters: a substitution read last replaces the
// text and building marker of a held lesson in its period, while the absent flag set in between
// stays.
CandidateDay ReadCandidateDay(db::Connection& conn, const DayContext& day, int teacherId,
                              int selectedPeriod, int lessonBuilding) {
    CandidateDay periods;
    // Guards the array index: only periods 0 to 15 have a cell, and rows outside that range are
    // dropped.
    const auto inDay = [](int p) { return p >= 0 && p < kPeriodCount; };
    // True only when both buildings are known and differ; a lesson without a room gets no marker.
    const auto other = [lessonBuilding](const db::Reader& r, int column) {
        return !r.isNull(column) && lessonBuilding >= 0 && r.toInt(column) != lessonBuilding;
    };
    {
        // Held lessons: a lesson shows while at least one unit of its group is present.
        db::Reader r(conn,
                     "SELECT DISTINCT TERMINI.URA, PREDMETI.OZNAKA, PROSTORI.ID_STAVBE, TERMINI.ID "
                     "FROM TERMINI INNER JOIN RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
                     "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE = "
                     "RAZPORED.ID_SKUPINE_ODDELKOV INNER JOIN PREDMETI ON PREDMETI.ID = "
                     "RAZPORED.ID_PREDMETA LEFT JOIN PROSTORI ON PROSTORI.ID = TERMINI.ID_PROSTORA "
                     "WHERE RAZPORED.ID_UCITELJA = :Teacher AND TERMINI.DAN = :IzbranDan AND "
                     "TERMINI.ID_URNIKA = :IzbranUrnik AND TERMINI.ID_TURNUSA = :IzbranTurnus AND "
                     "ODDELKI_V_SKUPINI.ID_ODDELKA NOT IN (SELECT ID_ODDELKA FROM "
                     "ODSOTNOSTI_ODDELKOV WHERE OD_DNE = :Datum AND OD_URE <= TERMINI.URA AND "
                     "TERMINI.URA <= DO_URE) ORDER BY TERMINI.URA",
                     QVariantMap{{"Teacher", teacherId},
                                 {"IzbranDan", day.DayNumber},
                                 {"IzbranUrnik", day.DayTimetableId},
                                 {"IzbranTurnus", day.DayTurnId},
                                 {"Datum", day.date}});
        while (r.next()) {
            if (!inDay(r.toInt(0))) continue;
            // Lessons sharing a period share one cell, and the row read later replaces the earlier
            // text and marker.
            CandidatePeriod& cell = periods[std::size_t(r.toInt(0))];
            cell.text = r.text(1);
            cell.otherBuilding = other(r, 2);
        }
    }
    {
        db::Reader r(conn,
                     "SELECT OD_URE, DO_URE FROM ODSOTNOSTI_UCITELJEV WHERE ID_UCITELJA = ? AND "
                     "OD_DNE = ?",
                     {teacherId, day.date});
        while (r.next()) {
            // The interval is clipped to the array: 14 to 20 marks periods 14 and 15, and one
            // ending before it starts marks none.
            for (int p = std::max(0, r.toInt(0)); p <= std::min(kPeriodCount - 1, r.toInt(1)); ++p)
                periods[std::size_t(p)].absent = true;
        }
    }
    db::Reader r(conn,
                 "SELECT SUPLENCE.URA, PREDMETI.OZNAKA, PROSTORI.ID_STAVBE, SUPLENCE.ID_PREDMETA "
                 "FROM SUPLENCE LEFT JOIN PREDMETI ON PREDMETI.ID = SUPLENCE.ID_PREDMETA "
                 "LEFT JOIN PROSTORI ON PROSTORI.ID = SUPLENCE.ID_PROSTORA "
                 "WHERE SUPLENCE.VELJA_OD = ? AND SUPLENCE.ID_UCITELJA = ?",
                 {day.date, teacherId});
    while (r.next()) {
        const int p = r.toInt(0);
        if (!inDay(p)) continue;
        CandidatePeriod& cell = periods[std::size_t(p)];
        // The stored subject id decides, not the joined label. The left joins keep substitutions
        // that have no subject or no room.
        cell.text = r.isNull(3) ? QStringLiteral("engag.") : r.text(1);
        cell.substituting = true;
        cell.otherBuilding = other(r, 2);
        cell.selectedSubstitution = p == selectedPeriod;
    }
    return periods;
}

SubjectChoice ReadCandidateSubjects(db::Connection& conn, int teacherId, const SlotLesson& lesson) {
    SubjectChoice choice;
    const bool stored = lesson.SubstitutionId > 0;
    // Set before the early return, so it also holds for a teacher without subjects, whose selected
    // row stays 0.
    choice.engagedMarked = !stored || lesson.SubstituteSubjectId == -1;
    db::Reader r(conn,
                 "SELECT PREDMETI.ID, PREDMETI.OZNAKA FROM PREDMETI INNER JOIN UCITELJ_PREDMET ON "
                 "PREDMETI.ID = UCITELJ_PREDMET.ID_PREDMETA WHERE UCITELJ_PREDMET.ID_UCITELJA = ? "
                 "ORDER BY PREDMETI.OZNAKA COLLATE LOCALE",
                 {teacherId});
    while (r.next()) choice.subjects.emplace_back(r.toInt(0), r.text(1));
    if (choice.subjects.empty()) return choice;
    const bool storedTeacher = stored && teacherId == lesson.SubstituteTeacherId;
    // Precedence is stored subject, then the lesson's subject, then the first row. With ids 7, 9,
    // 12, lesson subject 12 and stored subject 9, row 2 is chosen and storedMet stops id 12 from
    // taking it back.
    choice.selectedRow = 1;
    bool storedMet = false;
    for (std::size_t k = 0; k < choice.subjects.size(); ++k) {
        const int id = choice.subjects[k].first;
        if (id == lesson.SubjectId && !storedMet) choice.selectedRow = int(k) + 1;
        if (storedTeacher && id == lesson.SubstituteSubjectId) {
            choice.storedRow = int(k) + 1;
            choice.selectedRow = int(k) + 1;
            storedMet = true;
        }
    }
    // The stored substitute's own "engag." stays chosen, so storing again keeps it.
    if (storedTeacher && lesson.SubstituteSubjectId == -1) choice.selectedRow = 0;
    return choice;
}

RoomChoice ReadFreeRooms(db::Connection& conn, const DayContext& day, int p,
                         const SlotLesson& lesson) {
    RoomChoice choice;
    // The room currently in use, which the last branch of the query lists even when it is occupied
    // or barred, provided it is not absent.
    const int current = lesson.SubstituteRoomId != -1 ? lesson.SubstituteRoomId : lesson.RoomId;
    // Other buildings are judged against the lesson's own room, even when a substitute room is
    // stored.
    const int building = BuildingOf(conn, lesson.RoomId);
    const char* notAbsent =
        "NOT EXISTS (SELECT 1 FROM ODSOTNOSTI_PROSTOROV AS A WHERE A.ID_PROSTORA = PROSTORI.ID "
        "AND A.OD_DNE = date(:Datum) AND A.OD_URE <= :IzbranaUra AND :IzbranaUra <= A.DO_URE)";
    // A timetabled lesson that has a substitution at this period and date no longer blocks its
    // room; the substitution's own room does, except that of the one being edited. The IS NOT NULL
    // filters are needed because a NULL inside NOT IN would reject every room.
    const QString sql =
        QString("SELECT PROSTORI.ID, PROSTORI.OZNAKA, PROSTORI.ID_STAVBE FROM PROSTORI WHERE (") +
        notAbsent +
        " AND PROSTORI.ID NOT IN (SELECT Q.ID_PROSTORA FROM QTerminiPU AS Q WHERE Q.URA = "
        ":IzbranaUra AND Q.ID_PROSTORA IS NOT NULL AND Q.ID NOT IN (SELECT S.ID_TERMINA FROM "
        "SUPLENCE AS S WHERE S.VELJA_OD = date(:Datum) AND S.URA = :IzbranaUra AND S.ID_TERMINA "
        "IS NOT NULL)) AND PROSTORI.ID NOT IN (SELECT S.ID_PROSTORA FROM SUPLENCE AS S WHERE "
        "S.ID_PROSTORA IS NOT NULL AND S.URA = :IzbranaUra AND S.VELJA_OD = date(:Datum) AND "
        "S.ID <> :IzbranaSuplenca) AND NOT EXISTS (SELECT 1 FROM PREPOVEDI_PROSTOROV AS R WHERE "
        "R.ID_PROSTORA = PROSTORI.ID AND R.DAN = :DanPrepovedi AND R.URA = :IzbranaUra)) OR "
        "(PROSTORI.ID = :TrenutniProstor AND " +
        notAbsent + ") ORDER BY PROSTORI.OZNAKA COLLATE LOCALE";
    // IzbranDan, IzbranUrnik and IzbranTurnus do not occur in the text above; they serve the
    // expanded QTerminiPU. Room bans use the calendar weekday, bound separately from the
    // timetable's day number.
    db::Reader r(conn, core::expandSavedQueries(sql),
                 QVariantMap{{"Datum", day.date},
                             {"IzbranDan", day.DayNumber},
                             {"IzbranUrnik", day.DayTimetableId},
                             {"IzbranTurnus", day.DayTurnId},
                             {"IzbranaUra", p},
                             {"IzbranaSuplenca", lesson.SubstitutionId},
                             {"DanPrepovedi", day.calendarWeekday},
                             {"TrenutniProstor", current}});
    while (r.next()) {
        RoomRow room{r.toInt(0), r.text(1),
                     !r.isNull(2) && building >= 0 && r.toInt(2) != building};
        const int row = int(choice.rooms.size()) + 1;
        // Both marks can fall on the same row when the stored room is the lesson's own.
        if (room.id == lesson.RoomId && !lesson.RoomAbsent) choice.ownRow = row;
        if (room.id == lesson.SubstituteRoomId) choice.storedRow = row;
        choice.rooms.push_back(room);
    }
    // With no room or one room, noRoomMarked stays false, and selectedRow stays 0 unless the
    // stored room is listed.
    if (choice.rooms.size() < 2) {
        // A single room is chosen only when it is the stored one.
        choice.ownRow = -1;
        if (choice.storedRow > 0) {
            choice.selectedRow = choice.storedRow;
        } else {
            choice.storedRow = -1;
        }
        return choice;
    }
    if (choice.storedRow > 0) {
        choice.selectedRow = choice.storedRow;
    } else {
        choice.noRoomMarked = true;
        // For example, with rooms 3, 5, 8 in label order, own room 5 and none stored, row 2 is
        // selected; if room 5 is not listed, row 1 is.
        choice.selectedRow = choice.ownRow > 0 ? choice.ownRow : 1;
    }
    return choice;
}

}  // namespace dd::substitutions
