/*
 * Runs the planner's read queries and folds their joined rows into day lists, affected units and
 * period slots. DayStatements prepares its six readers once and rebinds them for each day, while
 * ReadAffectedUnits and ReadPeriodSlots build a reader per call. Both routes take their values
 * from one DayContext, so a day has to be resolved before anything is read. The remaining
 * functions run no query: they derive colours from the filled slots and decide where a move
 * between periods or lessons lands.
 */
#include "substitutions/PlannerDay.h"

#include <QVariantMap>
#include <algorithm>

#include "core/SavedQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/Reader.h"

namespace dd::substitutions {

namespace {

// The four values that the day's queries bind by name. IzbranDan takes DayNumber, the weekday
// whose lessons are held, and not calendarWeekday; run binds the latter separately for the
// reservations.
QVariantMap DayParams(const DayContext& day) {
    return {{"Datum", day.date},
            {"IzbranDan", day.DayNumber},
            {"IzbranUrnik", day.DayTimetableId},
            {"IzbranTurnus", day.DayTurnId}};
}

std::unique_ptr<db::Reader> Prepare(db::Connection& conn, const QString& sql,
                                    const QVariantMap& params) {
    return std::make_unique<db::Reader>(conn, sql, params);
}

// Reruns a prepared reader with new values and converts its rows with read. Column 0 has to be the
// teacher id in each statement passed here, because a null there drops the row before read sees
// it. Row order is kept as it comes, so the sorting by teacher that the day lists promise rests on
// the ORDER BY of each statement.
template <typename Row, typename Read>
std::vector<Row> RunInto(db::Reader& r, const QVariantMap& params, Read read) {
    r.rerun(params);
    std::vector<Row> rows;
    while (r.next()) {
        if (r.isNull(0)) continue;  // no teacher: nothing to merge
        rows.push_back(read(r));
    }
    return rows;
}

TeacherPeriod ReadTeacherPeriod(db::Reader& r) {
    return {r.toInt(0), r.toInt(1)};
}

// Whether an absence interval includes the period, both ends counted: 3 to 5 covers periods 3 and
// 5 but not 6. The end is read from the column right after fromColumn. A null start means that the
// left join found no absence, which counts as not covered.
bool Covers(const db::Reader& r, int fromColumn, int period) {
    return !r.isNull(fromColumn) && r.toInt(fromColumn) <= period &&
           period <= r.toInt(fromColumn + 1);
}

// The part of the affected-units union for one cause: the absent teacher of a lesson's
// arrangement row, or the absent room of the lesson.
const char* kCommonConditions =
    "TERMINI.DAN = :IzbranDan AND TERMINI.ID_URNIKA = :IzbranUrnik "
    "AND TERMINI.ID_TURNUSA = :IzbranTurnus AND ODDELKI.ID NOT IN (SELECT "
    "ODSOTNOSTI_ODDELKOV.ID_ODDELKA FROM ODSOTNOSTI_ODDELKOV WHERE "
    "ODSOTNOSTI_ODDELKOV.OD_DNE = date(:Datum) AND ODSOTNOSTI_ODDELKOV.OD_URE <= TERMINI.URA "
    "AND TERMINI.URA <= ODSOTNOSTI_ODDELKOV.DO_URE)";

// Two selects, one for absent teachers and one for absent rooms, share kCommonConditions and
// therefore the same bound names. UNION drops equal rows, so a unit comes back once per distinct
// substitution id, with null as one further value. The final ORDER BY covers the whole union and
// brings the rows of a unit together, which ReadAffectedUnits relies on. That function reads the
// columns by position: label, unit id, substitution id.
QString AffectedUnitsSql() {
    return QString(
               "SELECT DISTINCT ODDELKI.OZNAKA AS OZNAKA, ODDELKI.ID AS ID, SuplenceDan.ID AS "
               "ID_SUPLENC FROM UCITELJI INNER JOIN OdsotnostiUciteljev ON UCITELJI.ID = "
               "OdsotnostiUciteljev.ID_UCITELJA INNER JOIN RAZPORED ON RAZPORED.ID_UCITELJA = "
               "UCITELJI.ID INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE = "
               "RAZPORED.ID_SKUPINE_ODDELKOV INNER JOIN ODDELKI ON ODDELKI.ID = "
               "ODDELKI_V_SKUPINI.ID_ODDELKA INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = "
               "RAZPORED.ID LEFT JOIN SuplenceDan ON SuplenceDan.ID_TERMINA = TERMINI.ID "
               "WHERE OdsotnostiUciteljev.OD_URE <= TERMINI.URA AND TERMINI.URA <= "
               "OdsotnostiUciteljev.DO_URE AND ") +
           kCommonConditions +
           " UNION SELECT DISTINCT ODDELKI.OZNAKA, ODDELKI.ID, SuplenceDan.ID FROM PROSTORI "
           "INNER JOIN OdsotnostiProstorov ON PROSTORI.ID = OdsotnostiProstorov.ID_PROSTORA "
           "INNER JOIN TERMINI ON TERMINI.ID_PROSTORA = PROSTORI.ID LEFT JOIN SuplenceDan ON "
           "SuplenceDan.ID_TERMINA = TERMINI.ID INNER JOIN RAZPORED ON RAZPORED.ID = "
           "TERMINI.ID_RAZPOREDA INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE = "
           "RAZPORED.ID_SKUPINE_ODDELKOV INNER JOIN ODDELKI ON ODDELKI.ID = "
           "ODDELKI_V_SKUPINI.ID_ODDELKA WHERE OdsotnostiProstorov.OD_URE <= TERMINI.URA AND "
           "TERMINI.URA <= OdsotnostiProstorov.DO_URE AND " +
           kCommonConditions + " ORDER BY OZNAKA COLLATE LOCALE, ID";
}

// Returns the unit's lessons whether affected or not, since the absences are left joined without
// comparing their periods; Covers makes that comparison later. A lesson is repeated for each
// combination of joined intervals: two absences of its teacher and two of its room give four rows,
// which ReadPeriodSlots merges by lesson id.
const char* kPeriodLessonsSql =
    "SELECT SKUPINE_PREDMETOV.OZNAKA, SKUPINE_PREDMETOV.ID AS ID_SKUPINE, PREDMETI.OZNAKA AS "
    "OZN, QTerminiPUOS.ID_PREDMETA, QTerminiPUOS.ID_PROSTORA, QTerminiPUOS.ID_UCITELJA, "
    "QTerminiPUOS.URA, QTerminiPUOS.ID AS ID_TERMINA, QTerminiPUOS.ID_SKUPINE_ODDELKOV, "
    "OdsotnostiUciteljev.OD_URE AS U_OD, OdsotnostiUciteljev.DO_URE AS U_DO, "
    "OdsotnostiProstorov.OD_URE AS P_OD, OdsotnostiProstorov.DO_URE AS P_DO, "
    "SuplenceDan.ID AS ID_SUPLENCE, SuplenceDan.ID_PREDMETA AS S_PREDMET, "
    "SuplenceDan.ID_UCITELJA AS S_UCITELJ, SuplenceDan.ID_PROSTORA AS S_PROSTOR "
    "FROM QTerminiPUOS INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = "
    "QTerminiPUOS.ID_SKUPINE_PREDMETOV INNER JOIN PREDMETI ON PREDMETI.ID = "
    "QTerminiPUOS.ID_PREDMETA LEFT JOIN OdsotnostiUciteljev ON OdsotnostiUciteljev.ID_UCITELJA "
    "= QTerminiPUOS.ID_UCITELJA LEFT JOIN OdsotnostiProstorov ON "
    "OdsotnostiProstorov.ID_PROSTORA = QTerminiPUOS.ID_PROSTORA LEFT JOIN SuplenceDan ON "
    "SuplenceDan.ID_TERMINA = QTerminiPUOS.ID "
    "ORDER BY QTerminiPUOS.URA, SKUPINE_PREDMETOV.OZNAKA COLLATE LOCALE, QTerminiPUOS.ID";

// Positions in the select list of kPeriodLessonsSql, so a column added or moved there must be
// added or moved here too. Each From has to stay directly before its To, because Covers reads the
// end at fromColumn + 1.
enum LessonColumn {
    kGroupLabel, kGroupId, kSubjectLabel, kSubjectId, kRoomId, kTeacherId, kPeriod, kLessonId,
    kUnitGroupId, kTeacherFrom, kTeacherTo, kRoomFrom, kRoomTo, kSubstitutionId,
    kSubstituteSubject, kSubstituteTeacher, kSubstituteRoom
};

int OrMinusOne(const db::Reader& r, int column) {
    return r.isNull(column) ? -1 : r.toInt(column);
}

}  // namespace

TeacherLists ReadTeacherLists(db::Connection& conn) {
    TeacherLists lists;
    db::Reader teachers(conn, "SELECT ID, OZNAKA FROM UCITELJI ORDER BY ID");
    while (teachers.next()) lists.TeacherList.push_back({teachers.toInt(0), teachers.text(1)});
    // The select names the subject first, so the two columns change places when stored as
    // {teacherId, subjectId}.
    db::Reader subjects(conn,
                        "SELECT ID_PREDMETA, ID_UCITELJA FROM UCITELJ_PREDMET "
                        "WHERE ID_UCITELJA IS NOT NULL ORDER BY ID_UCITELJA");
    while (subjects.next()) lists.TeacherSubjects.push_back({subjects.toInt(1), subjects.toInt(0)});
    return lists;
}

DayStatements::DayStatements(db::Connection& conn) {
    // Values to prepare with, before a day is known: a null date, timetable -1 and turn 0. The
    // names matter more than the values, since run later binds the same names with the real day.
    const QVariantMap none = DayParams(DayContext{});
    DaySubstitutionsCmd = Prepare(conn,
                                  "SELECT SUPLENCE.ID_UCITELJA, SUPLENCE.URA, SUPLENCE.ID FROM "
                                  "SUPLENCE WHERE SUPLENCE.VELJA_OD = :Datum ORDER BY ID_UCITELJA",
                                  {{"Datum", QDate()}});
    DayTeacherAbsencesCmd = Prepare(conn,
                                    "SELECT ID_UCITELJA, OD_URE, DO_URE FROM ODSOTNOSTI_UCITELJEV "
                                    "WHERE OD_DNE = :Datum ORDER BY ID_UCITELJA",
                                    {{"Datum", QDate()}});
    // The text here has no placeholder of its own; the day values are passed for what
    // expandSavedQueries puts in place of QTerminiPU.
    EffectiveLessonsCmd = Prepare(
        conn,
        core::expandSavedQueries(
            "SELECT QTerminiPU.ID_UCITELJA, QTerminiPU.URA FROM QTerminiPU ORDER BY ID_UCITELJA"),
        none);
    // Reads the timetable tables directly and takes no date, so it lists what the day and turn
    // plan regardless of absences or substitutions on the date.
    PlannedLessonsCmd = Prepare(
        conn,
        "SELECT RAZPORED.ID_UCITELJA, TERMINI.URA FROM RAZPORED INNER JOIN TERMINI ON "
        "RAZPORED.ID = TERMINI.ID_RAZPOREDA WHERE TERMINI.DAN = :IzbranDan AND "
        "TERMINI.ID_URNIKA = :IzbranUrnik AND TERMINI.ID_TURNUSA = :IzbranTurnus "
        "ORDER BY RAZPORED.ID_UCITELJA",
        {{"IzbranDan", 0}, {"IzbranUrnik", -1}, {"IzbranTurnus", 0}});
    DayReservationsCmd = Prepare(conn,
                                 "SELECT ID_UCITELJA, URA FROM PREPOVEDI_UCITELJEV WHERE DAN = "
                                 ":DanPrepovedi ORDER BY ID_UCITELJA",
                                 {{"DanPrepovedi", 0}});
    // Follows the timetable to its arrangement and ignores date, weekday and turn. There is no
    // DISTINCT, so a teacher who has a unit through two arrangement rows yields the same pair
    // twice.
    TeacherUnitsCmd = Prepare(
        conn,
        "SELECT RAZPORED.ID_UCITELJA, ODDELKI_V_SKUPINI.ID_ODDELKA FROM URNIKI INNER JOIN "
        "RAZPORED ON URNIKI.ID_PREDMETNIKA = RAZPORED.ID_PREDMETNIKA INNER JOIN "
        "ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_SKUPINE = RAZPORED.ID_SKUPINE_ODDELKOV "
        "WHERE URNIKI.ID = :IzbranUrnik ORDER BY RAZPORED.ID_UCITELJA",
        {{"IzbranUrnik", -1}});
}

// Defined here because the header only forward-declares db::Reader, and unique_ptr needs the
// complete type to delete it.
DayStatements::~DayStatements() = default;

// Fills the lists from three kinds of key: substitutions and absences depend on the date alone,
// reservations on the calendar weekday alone, and the other three lists on the timetable id.
// Changing one field of the day therefore leaves some of the lists as they were.
DayLists DayStatements::run(const DayContext& day) {
    DayLists lists;
    const QVariantMap date{{"Datum", day.date}};
    lists.DaySubstitutions = RunInto<TeacherSubstitution>(
        *DaySubstitutionsCmd, date, [](db::Reader& r) -> TeacherSubstitution {
            return {r.toInt(0), r.toInt(1), r.toInt(2)};
        });
    lists.DayTeacherAbsences = RunInto<TeacherInterval>(
        *DayTeacherAbsencesCmd, date, [](db::Reader& r) -> TeacherInterval {
            return {r.toInt(0), r.toInt(1), r.toInt(2)};
        });
    lists.EffectiveLessons =
        RunInto<TeacherPeriod>(*EffectiveLessonsCmd, DayParams(day), ReadTeacherPeriod);
    lists.PlannedLessons = RunInto<TeacherPeriod>(
        *PlannedLessonsCmd,
        {{"IzbranDan", day.DayNumber},
         {"IzbranUrnik", day.DayTimetableId},
         {"IzbranTurnus", day.DayTurnId}},
        ReadTeacherPeriod);
    // On a Saturday that holds Monday's lessons, the lessons above come from Monday while the
    // reservations here are Saturday's.
    lists.DayReservations = RunInto<TeacherPeriod>(
        *DayReservationsCmd, {{"DanPrepovedi", day.calendarWeekday}}, ReadTeacherPeriod);
    lists.TeacherUnits = RunInto<TeacherUnit>(
        *TeacherUnitsCmd, {{"IzbranUrnik", day.DayTimetableId}},
        [](db::Reader& r) -> TeacherUnit { return {r.toInt(0), r.toInt(1)}; });
    return lists;
}

// Without a timetable the result is empty and no query runs. Otherwise the rows are folded into
// one entry per unit: unit 12 with the rows (12, substitution 40) and (12, null) becomes a single
// entry whose allSubstituted is false.
std::vector<AffectedUnit> ReadAffectedUnits(db::Connection& conn, const DayContext& day) {
    std::vector<AffectedUnit> units;
    if (day.DayTimetableId < 0) return units;
    db::Reader r(conn, core::expandSavedQueries(AffectedUnitsSql()), DayParams(day));
    // The rows of a unit are consecutive (label, then id); one affected lesson without a
    // substitution makes the unit red whatever the order of its rows.
    while (r.next()) {
        const int id = r.toInt(1);
        // Comparing with the last entry alone is enough only while the query keeps a unit's rows
        // together. A new entry starts as fully substituted, and the first null below turns that
        // off for good.
        if (units.empty() || units.back().id != id) units.push_back({id, r.text(0), true});
        if (r.isNull(2)) units.back().allSubstituted = false;
    }
    return units;
}

// Absence is tested first, so a lesson whose teacher and room are both present has no colour even
// if a substitution is stored for it. An affected lesson is green only with a positive
// SubstitutionId; 0 and -1 both give red.
Mark SlotLesson::mark() const {
    if (!affected()) return Mark::None;
    return substituted() ? Mark::Green : Mark::Red;
}

// One red lesson colours the whole period. Unaffected lessons do not count: None with Green gives
// Green, Green with Red gives Red.
Mark PeriodSlot::mark() const {
    if (!Affected) return Mark::None;
    for (const SlotLesson& lesson : Lessons) {
        if (lesson.mark() == Mark::Red) return Mark::Red;
    }
    return Mark::Green;
}

// Builds the slots from rows that may repeat a lesson. The first row of a lesson creates its
// SlotLesson, and later rows only add to its absence flags and substitution. Without a timetable
// or a unit the array still has kPeriodCount entries, all of them empty.
PeriodSlots ReadPeriodSlots(db::Connection& conn, const DayContext& day, int unitId) {
    PeriodSlots slots;
    if (day.DayTimetableId < 0 || unitId < 0) return slots;
    QVariantMap params = DayParams(day);
    params.insert("IzbranOddelek", unitId);
    db::Reader r(conn, core::expandSavedQueries(kPeriodLessonsSql), params);
    while (r.next()) {
        const int p = r.toInt(kPeriod);
        // The period indexes the fixed array, so a lesson outside 0 to kPeriodCount - 1 is left
        // out.
        if (p < 0 || p >= kPeriodCount) continue;
        PeriodSlot& slot = slots[std::size_t(p)];
        const int lessonId = r.toInt(kLessonId);
        auto lesson = std::find_if(slot.Lessons.begin(), slot.Lessons.end(),
                                   [lessonId](const SlotLesson& l) { return l.LessonId == lessonId; });
        if (lesson == slot.Lessons.end()) {
            const int groupId = r.toInt(kGroupId);
            // The first lesson in query order gives the slot its group and unit group. Later
            // lessons extend the label only when their group is new to the slot: groups ANG, MAT,
            // MAT give "ANG / MAT". The test runs before the push_back, so a lesson is not
            // compared with itself.
            if (slot.Lessons.empty()) {
                slot.GroupId = groupId;
                slot.UnitGroupId = r.toInt(kUnitGroupId);
                slot.label = r.text(kGroupLabel);
            } else if (std::none_of(slot.Lessons.begin(), slot.Lessons.end(),
                                    [groupId](const SlotLesson& l) { return l.GroupId == groupId; })) {
                slot.label += QStringLiteral(" / ") + r.text(kGroupLabel);
            }
            SlotLesson l;
            l.SubjectId = r.toInt(kSubjectId);
            l.SubjectLabel = r.text(kSubjectLabel);
            l.LessonId = lessonId;
            l.RoomId = OrMinusOne(r, kRoomId);
            l.TeacherId = OrMinusOne(r, kTeacherId);
            l.UnitGroupId = r.toInt(kUnitGroupId);
            l.GroupId = groupId;
            slot.Lessons.push_back(l);
            // push_back may move the vector's storage, so the iterator is taken again.
            lesson = slot.Lessons.end() - 1;
        }
        const bool teacherAbsent = Covers(r, kTeacherFrom, p);
        const bool roomAbsent = Covers(r, kRoomFrom, p);
        // The flags are only ever raised. With a teacher absent in periods 1 to 2 and 5 to 6, a
        // lesson in period 5 gets false from one row and true from the other, and ends up absent
        // in either row order.
        lesson->TeacherAbsent = lesson->TeacherAbsent || teacherAbsent;
        lesson->RoomAbsent = lesson->RoomAbsent || roomAbsent;
        // Leaves SubstitutionId at 0, the value for an unaffected lesson. Nothing is lost if a
        // later row raises a flag, because the substitution columns are joined to each row of the
        // lesson.
        if (!lesson->affected()) continue;
        slot.Affected = true;
        // Teacher and subject become 0 here, while -1 is kept for a stored substitution that lacks
        // them. The room is -1 in both cases, so SubstituteRoomId alone does not tell them apart.
        if (r.isNull(kSubstitutionId)) {
            lesson->SubstitutionId = -1;
            lesson->SubstituteSubjectId = 0;
            lesson->SubstituteTeacherId = 0;
            lesson->SubstituteRoomId = -1;
        } else {
            lesson->SubstitutionId = r.toInt(kSubstitutionId);
            lesson->SubstituteSubjectId = OrMinusOne(r, kSubstituteSubject);
            lesson->SubstituteTeacherId = OrMinusOne(r, kSubstituteTeacher);
            lesson->SubstituteRoomId = OrMinusOne(r, kSubstituteRoom);
        }
    }
    return slots;
}

int FirstAffectedPeriod(const PeriodSlots& slots) {
    for (int p = 0; p < kPeriodCount; ++p) {
        if (slots[std::size_t(p)].Affected) return p;
    }
    return -1;
}

// Also true when no lesson is affected, since such slots have the mark None.
bool AllSubstituted(const PeriodSlots& slots) {
    return std::none_of(slots.begin(), slots.end(),
                        [](const PeriodSlot& s) { return s.mark() == Mark::Red; });
}

namespace {

// Finds where a move from old to wanted lands. With 2, 5 and 9 affected, a move from 2 to 3 goes
// on to 5, a move from 9 to 7 goes back to 5, and a move from 2 to 1 finds nothing below and stays
// at 2. The search does not wrap round or turn back.
template <typename IsAffected>
int Nearest(int count, int wanted, int old, IsAffected affected) {
    if (wanted >= 0 && wanted < count && affected(wanted)) return wanted;
    if (old < wanted) {
        for (int i = wanted + 1; i < count; ++i) {
            if (affected(i)) return i;
        }
    } else {
        // The cap on wanted makes the search start at the last valid index when wanted lies beyond
        // the end. This branch also serves wanted equal to old, so an unaffected current position
        // looks downwards.
        for (int i = std::min(wanted, count) - 1; i >= 0; --i) {
            if (affected(i)) return i;
        }
    }
    // May be -1 when nothing was selected before, so callers have to check for it before indexing.
    return old;
}

}  // namespace

int AffectedPeriodFor(const PeriodSlots& slots, int wanted, int old) {
    return Nearest(kPeriodCount, wanted, old,
                   [&slots](int p) { return slots[std::size_t(p)].Affected; });
}

int AffectedLessonFor(const PeriodSlot& slot, int wanted, int old) {
    return Nearest(slot.LessonCount(), wanted, old, [&slot](int i) {
        return slot.Lessons[std::size_t(i)].affected();
    });
}

int FirstAffectedLesson(const PeriodSlot& slot) {
    for (int i = 0; i < slot.LessonCount(); ++i) {
        if (slot.Lessons[std::size_t(i)].affected()) return i;
    }
    return -1;
}

}  // namespace dd::substitutions
