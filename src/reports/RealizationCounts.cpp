#include "reports/RealizationCounts.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <algorithm>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/SavedQueries.h"
#include "platform/db/Reader.h"
#include "reports/DaySql.h"
#include "reports/ReportDates.h"
#include "reports/SortedSelection.h"

namespace dd::reports {
namespace {

QDate dateOf(const db::Reader& r, int column) {
    return QDate::fromString(r.text(column).left(10), Qt::ISODate);
}

QVariantMap periodParams(const RealizationScope& scope) {
    return {{"Od", scope.from}, {"Do", scope.to}};
}

// The dates' timetables, turns and weekdays, each resolved once a run.
class DateResolutions {
  public:
    DateResolutions(db::Connection& conn, const calendar::TurnList& turns)
        : conn_(conn), turns_(turns) {}
    const ReportDate& operator()(const QDate& d) {
        auto it = cache_.find(d.toJulianDay());
        if (it == cache_.end()) {
            ReportDate date;
            ResolveReportDate(conn_, turns_, d, date);
            it = cache_.insert(d.toJulianDay(), date);
        }
        return *it;
    }

  private:
    db::Connection& conn_;
    const calendar::TurnList& turns_;
    QHash<qint64, ReportDate> cache_;
};

QVariantMap dayParams(const ReportDate& date) {
    return {{"IzbranDan", date.weekday},
            {"IzbranUrnik", date.timetableId},
            {"IzbranTurnus", date.turnId}};
}

QVariantMap entryParams(const DayCountEntry& e) {
    return {{"IzbranDan", e.Weekday}, {"IzbranUrnik", e.TimetableId}, {"IzbranTurnus", e.TurnId}};
}

// Distinct dates of the rows of sql (one date column), in order.
std::vector<QDate> readDates(db::Connection& conn, const QString& sql, const QVariantMap& params) {
    std::vector<QDate> dates;
    db::Reader r(conn, sql, params);
    while (r.next()) {
        const QDate d = dateOf(r, 0);
        if (d.isValid() && (dates.empty() || dates.back() != d)) dates.push_back(d);
    }
    return dates;
}

// The rows of r after a rerun whose column 0 differs from the row before (the rows come
// ordered by it): the distinct periods of an ordered list.
int distinctPeriods(db::Reader& r, const QVariantMap& params) {
    r.rerun(params);
    int count = 0;
    int previous = -1;
    while (r.next()) {
        const int period = r.toInt(0);
        if (period == previous) continue;
        ++count;
        previous = period;
    }
    return count;
}

int single(db::Reader& r, const QVariantMap& params) {
    r.rerun(params);
    return r.next() ? r.toInt(0) : 0;
}

QString datumOf(const QString& absence) {
    return absence + ".OD_DNE";
}

// --- Teachers ---------------------------------------------------------------------------------

const char* kTeacherPlanned =
    "SELECT Count(TERMINI.URA) AS SteviloUr FROM RAZPORED INNER JOIN TERMINI "
    "ON RAZPORED.ID = TERMINI.ID_RAZPOREDA WHERE RAZPORED.ID_UCITELJA = :IzbranUcitelj "
    "AND TERMINI.ID_URNIKA = :IzbranUrnik AND TERMINI.ID_TURNUSA = :IzbranTurnus "
    "AND TERMINI.DAN = :IzbranDan";

// The teacher's lessons inside one absence with a unit present and the room free.
QString teacherAbsentPeriodsSql() {
    return "SELECT TERMINI.URA FROM RAZPORED INNER JOIN ODSOTNOSTI_UCITELJEV AS A "
           "ON RAZPORED.ID_UCITELJA = A.ID_UCITELJA INNER JOIN ODDELKI_V_SKUPINI "
           "ON RAZPORED.ID_SKUPINE_ODDELKOV = ODDELKI_V_SKUPINI.ID_SKUPINE "
           "INNER JOIN TERMINI ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
           "WHERE A.OD_URE <= TERMINI.URA AND TERMINI.URA <= A.DO_URE AND A.ID = :IzbranID AND " +
           sql::LessonOfDay("TERMINI") + " AND NOT " +
           sql::UnitAbsent("ODDELKI_V_SKUPINI.ID_ODDELKA", "TERMINI.URA", datumOf("A")) +
           " AND NOT " + sql::RoomAbsent("TERMINI.ID_PROSTORA", "TERMINI.URA", datumOf("A")) +
           " ORDER BY TERMINI.URA";
}

const char* kTeacherAbsences =
    "SELECT ID, OD_DNE FROM ODSOTNOSTI_UCITELJEV WHERE OD_DNE >= date(:Od) "
    "AND OD_DNE <= date(:Do) AND ID_UCITELJA = :IzbranUcitelj ORDER BY OD_DNE, ID";

// The teacher's lessons of a date whose unit group is away or whose room is absent.
QString teacherFreedPeriodsSql() {
    const QString lessons =
        "SELECT TERMINI.URA FROM RAZPORED INNER JOIN TERMINI ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
        "WHERE RAZPORED.ID_UCITELJA = :IzbranUcitelj AND " +
        sql::LessonOfDay("TERMINI") + " AND ";
    return lessons + sql::GroupAbsent("RAZPORED.ID_SKUPINE_ODDELKOV", "TERMINI.URA") + " UNION " +
           lessons + sql::RoomAbsent("TERMINI.ID_PROSTORA", "TERMINI.URA") + " ORDER BY 1";
}

QString substitutionPairsSql(bool occupied) {
    return QString("SELECT Count(*) FROM (SELECT DISTINCT SUPLENCE.VELJA_OD, SUPLENCE.URA "
                   "FROM SUPLENCE WHERE COALESCE(SUPLENCE.ZASEDEN, 0) %1 0 "
                   "AND SUPLENCE.VELJA_OD >= date(:Od) AND SUPLENCE.VELJA_OD <= date(:Do) "
                   "AND SUPLENCE.ID_UCITELJA = :IzbranUcitelj)")
        .arg(occupied ? "<>" : "=");
}

// The dates with a room or unit absence in the period (the freed periods look only there).
const char* kRoomOrUnitAbsenceDates =
    "SELECT DISTINCT OD_DNE AS DATUM FROM ODSOTNOSTI_PROSTOROV WHERE OD_DNE >= date(:Od) "
    "AND OD_DNE <= date(:Do) UNION SELECT DISTINCT OD_DNE FROM ODSOTNOSTI_ODDELKOV "
    "WHERE OD_DNE >= date(:Od) AND OD_DNE <= date(:Do) ORDER BY DATUM";

// --- Units --------------------------------------------------------------------------------

// The dates with a room or teacher absence in the period.
const char* kRoomOrTeacherAbsenceDates =
    "SELECT DISTINCT OD_DNE AS DATUM FROM ODSOTNOSTI_PROSTOROV WHERE OD_DNE >= date(:Od) "
    "AND OD_DNE <= date(:Do) UNION SELECT DISTINCT OD_DNE FROM ODSOTNOSTI_UCITELJEV "
    "WHERE OD_DNE >= date(:Od) AND OD_DNE <= date(:Do) ORDER BY DATUM";

const char* kUnitAbsences =
    "SELECT ID, OD_DNE FROM ODSOTNOSTI_ODDELKOV WHERE OD_DNE >= date(:Od) "
    "AND OD_DNE <= date(:Do) AND ID_ODDELKA = :IzbranOddelek ORDER BY OD_DNE, ID";

// The unit's lessons: RAZPORED rows of the unit groups that hold it.
const char* kUnitRows =
    " FROM RAZPORED INNER JOIN ODDELKI_V_SKUPINI "
    "ON ODDELKI_V_SKUPINI.ID_SKUPINE = RAZPORED.ID_SKUPINE_ODDELKOV ";

QString mostDetailedEntriesSql() {
    return QString("SELECT ODDELKI.OZNAKA AS ODDELEK, SKUPINE_PREDMETOV.OZNAKA AS SKUPINA, "
                   "SKUPINE_PREDMETOV.ID AS IDSKUPINE, PREDMETI.OZNAKA AS PREDMET, "
                   "PREDMETI.ID AS IDPREDMETA, RAZPORED.ID_PREDMETI_V_SKUPINI, "
                   "PREDMETNIKI.IME AS RAZPORED") +
           kUnitRows +
           "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
           "INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA "
           "INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = RAZPORED.ID_SKUPINE_PREDMETOV "
           "INNER JOIN PREDMETNIKI ON PREDMETNIKI.ID = RAZPORED.ID_PREDMETNIKA "
           "WHERE ODDELKI.ID = :IzbranOddelek GROUP BY ODDELKI.OZNAKA, SKUPINE_PREDMETOV.OZNAKA, "
           "SKUPINE_PREDMETOV.ID, PREDMETI.OZNAKA, PREDMETI.ID, RAZPORED.ID_PREDMETI_V_SKUPINI, "
           "PREDMETNIKI.IME ORDER BY iif(SKUPINE_PREDMETOV.OZNAKA LIKE '$%', "
           "'b' || SKUPINE_PREDMETOV.OZNAKA, 'a' || SKUPINE_PREDMETOV.OZNAKA) COLLATE LOCALE, "
           "PREDMETI.OZNAKA COLLATE LOCALE, PREDMETNIKI.IME COLLATE LOCALE";
}

QString lessDetailedEntriesSql() {
    return QString("SELECT ODDELKI.OZNAKA AS ODDELEK, PREDMETI.OZNAKA AS PREDMET, "
                   "PREDMETI.ID AS IdPredmeta") +
           kUnitRows +
           "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
           "INNER JOIN PREDMETI ON PREDMETI.ID = RAZPORED.ID_PREDMETA "
           "WHERE ODDELKI.ID = :IzbranOddelek GROUP BY ODDELKI.OZNAKA, PREDMETI.OZNAKA, PREDMETI.ID "
           "ORDER BY PREDMETI.OZNAKA COLLATE LOCALE, PREDMETI.ID";
}

// Planned lessons of the unit per member (and subject) on one timetable, turn and weekday.
QString unitPlannedSql() {
    return QString("SELECT Count(TERMINI.URA) AS SteviloUr, RAZPORED.ID_PREDMETI_V_SKUPINI, "
                   "RAZPORED.ID_PREDMETA") +
           kUnitRows + "INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID WHERE " +
           sql::LessonOfDay("TERMINI") +
           " AND ODDELKI_V_SKUPINI.ID_ODDELKA = :IzbranOddelek "
           "GROUP BY RAZPORED.ID_PREDMETI_V_SKUPINI, RAZPORED.ID_PREDMETA";
}

// The unit's lessons inside one of its absences: period, member and subject.
QString unitAbsentLessonsSql() {
    return "SELECT TERMINI.URA, RAZPORED.ID_PREDMETI_V_SKUPINI, RAZPORED.ID_PREDMETA "
           "FROM ODSOTNOSTI_ODDELKOV AS A INNER JOIN ODDELKI_V_SKUPINI "
           "ON ODDELKI_V_SKUPINI.ID_ODDELKA = A.ID_ODDELKA INNER JOIN RAZPORED "
           "ON RAZPORED.ID_SKUPINE_ODDELKOV = ODDELKI_V_SKUPINI.ID_SKUPINE "
           "INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID "
           "WHERE TERMINI.URA >= A.OD_URE AND TERMINI.URA <= A.DO_URE AND A.ID = :IzbranID AND " +
           sql::LessonOfDay("TERMINI") + " ORDER BY TERMINI.URA";
}

// The lessons of a present unit on a date whose planned teacher or room is absent, with the
// substitution stored for each: member, subject, substitution subject and id, lesson, period.
QString unitLostLessonsSql() {
    const QString select =
        "SELECT RAZPORED.ID_PREDMETI_V_SKUPINI, RAZPORED.ID_PREDMETA AS PREDMET, "
        "SuplenceDan.ID_PREDMETA AS SUBJECT, SuplenceDan.ID AS ID, TERMINI.ID AS IDTERMINA, "
        "TERMINI.URA AS URA FROM TERMINI LEFT JOIN SuplenceDan "
        "ON TERMINI.ID = SuplenceDan.ID_TERMINA INNER JOIN RAZPORED "
        "ON RAZPORED.ID = TERMINI.ID_RAZPOREDA INNER JOIN ODDELKI_V_SKUPINI "
        "ON ODDELKI_V_SKUPINI.ID_SKUPINE = RAZPORED.ID_SKUPINE_ODDELKOV "
        "WHERE ODDELKI_V_SKUPINI.ID_ODDELKA = :IzbranOddelek AND NOT " +
        sql::UnitAbsent(":IzbranOddelek", "TERMINI.URA") + " AND " + sql::LessonOfDay("TERMINI") +
        " AND ";
    return select + sql::TeacherAbsent("RAZPORED.ID_UCITELJA", "TERMINI.URA") + " UNION " + select +
           sql::RoomAbsent("TERMINI.ID_PROSTORA", "TERMINI.URA") + " ORDER BY IDTERMINA, ID";
}

QString unitPeriodsSql() {
    return QString("SELECT Count(DISTINCT TERMINI.URA)") + kUnitRows +
           "INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID WHERE " +
           sql::LessonOfDay("TERMINI") + " AND ODDELKI_V_SKUPINI.ID_ODDELKA = :IzbranOddelek";
}

const char* kUnitSubstitutionPairs =
    "SELECT Count(*) FROM (SELECT DISTINCT SUPLENCE.VELJA_OD, SUPLENCE.URA "
    "FROM ODDELKI_V_SKUPINI INNER JOIN SUPLENCE "
    "ON ODDELKI_V_SKUPINI.ID_SKUPINE = SUPLENCE.ID_SKUPINE_ODDELKOV "
    "WHERE ODDELKI_V_SKUPINI.ID_ODDELKA = :IzbranOddelek AND SUPLENCE.VELJA_OD >= date(:Od) "
    "AND SUPLENCE.VELJA_OD <= date(:Do))";

// The first entry (in order) that matches, or nullptr.
template <typename Match>
RealizationEntry* firstEntry(std::vector<RealizationEntry>& entries, Match match) {
    auto it = std::find_if(entries.begin(), entries.end(), match);
    return it == entries.end() ? nullptr : &*it;
}

// The statements of one unit run, prepared once.
struct UnitStatements {
    UnitStatements(db::Connection& conn, const QVariantMap& none)
        : planned(conn, unitPlannedSql(), none),
          absences(conn, kUnitAbsences, none),
          absentLessons(conn, unitAbsentLessonsSql(), none),
          lostLessons(conn, core::expandSavedQueries(unitLostLessonsSql()), none),
          periods(conn, unitPeriodsSql(), none),
          substitutions(conn, kUnitSubstitutionPairs, none) {}
    db::Reader planned, absences, absentLessons, lostLessons, periods, substitutions;
};

QVariantMap noValues() {
    return {{"IzbranDan", 0}, {"IzbranUrnik", -1}, {"IzbranTurnus", -1}, {"IzbranOddelek", -1},
            {"IzbranID", -1}, {"IzbranUcitelj", -1}, {"Datum", QDate(1900, 1, 1)},
            {"Od", QDate(1900, 1, 1)}, {"Do", QDate(1900, 1, 1)}};
}

QVariantMap with(QVariantMap base, const QVariantMap& more) {
    for (auto it = more.begin(); it != more.end(); ++it) base.insert(it.key(), it.value());
    return base;
}

}  // namespace

// --- Teachers ---------------------------------------------------------------------------------

TeacherRealization::TeacherRealization(db::Connection& conn, RealizationScope scope)
    : conn_(conn), scope_(std::move(scope)) {}

std::vector<TeacherRealizationRow> TeacherRealization::count(const QStringList& chosenIds,
                                                             const RealizationProgress& progress) {
    QStringList sorted, names;
    SortirajListo(conn_, sorted, chosenIds, "UCITELJI", "ID", core::TeacherNameSql("UCITELJI"),
                  &names);
    const QVariantMap none = noValues();
    db::Reader planned(conn_, kTeacherPlanned, none);
    db::Reader absentPeriods(conn_, teacherAbsentPeriodsSql(), none);
    db::Reader absences(conn_, kTeacherAbsences, none);
    db::Reader freedPeriods(conn_, teacherFreedPeriodsSql(), none);
    db::Reader notOccupied(conn_, substitutionPairsSql(false), none);
    db::Reader occupied(conn_, substitutionPairsSql(true), none);
    const std::vector<QDate> absenceDates =
        readDates(conn_, kRoomOrUnitAbsenceDates, periodParams(scope_));
    DateResolutions resolve(conn_, scope_.turns);

    std::vector<TeacherRealizationRow> rows;
    const int n = static_cast<int>(sorted.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        if (progress) progress(i, n);
        TeacherRealizationRow row;
        row.teacherId = sorted[i].toInt();
        row.name = names[i];
        const QVariantMap teacher = with(periodParams(scope_), {{"IzbranUcitelj", row.teacherId}});
        for (const DayCountEntry& e : scope_.dayCounts)
            row.P += e.Days * single(planned, with(teacher, entryParams(e)));
        std::vector<std::pair<int, QDate>> own;
        absences.rerun(teacher);
        while (absences.next()) own.emplace_back(absences.toInt(0), dateOf(absences, 1));
        for (const auto& [absenceId, date] : own) {
            const ReportDate& day = resolve(date);
            if (day.timetableId < 0) continue;
            row.A += distinctPeriods(absentPeriods,
                                     with(dayParams(day), {{"IzbranID", absenceId}}));
        }
        for (const QDate& date : absenceDates) {
            const ReportDate& day = resolve(date);
            if (day.timetableId <= 0) continue;
            row.F += distinctPeriods(freedPeriods, with(with(teacher, dayParams(day)), {{"Datum", date}}));
        }
        row.P -= row.A + row.F;
        row.R = single(notOccupied, teacher);
        row.S = single(occupied, teacher);
        rows.push_back(row);
    }
    core::ClearStatusText();
    return rows;
}

// --- Units --------------------------------------------------------------------------------

UnitRealization::UnitRealization(db::Connection& conn, RealizationScope scope)
    : conn_(conn), scope_(std::move(scope)) {}

std::vector<UnitRealizationRows> UnitRealization::count(UnitDetail detail,
                                                        const QStringList& chosenIds,
                                                        const RealizationProgress& progress) {
    core::ClearStatusText();
    QStringList sorted;
    SortirajListo(conn_, sorted, chosenIds, "ODDELKI", "ID", "OZNAKA");
    UnitStatements st(conn_, noValues());
    const bool most = detail == UnitDetail::MostDetailed;
    db::Reader entriesOf(conn_, most ? mostDetailedEntriesSql() : lessDetailedEntriesSql(),
                         noValues());
    db::Reader labelOf(conn_, "SELECT OZNAKA FROM ODDELKI WHERE ID = :IzbranOddelek", noValues());
    const std::vector<QDate> absenceDates =
        readDates(conn_, kRoomOrTeacherAbsenceDates, periodParams(scope_));
    DateResolutions resolve(conn_, scope_.turns);

    // The entry of a lesson: by member (most detailed) or by subject.
    const auto lessonEntry = [most](std::vector<RealizationEntry>& entries, int member,
                                    int subject) {
        return firstEntry(entries, [&](const RealizationEntry& e) {
            return most ? e.memberId == member : e.subjectId == subject;
        });
    };

    std::vector<UnitRealizationRows> result;
    const int n = static_cast<int>(sorted.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        UnitRealizationRows unit;
        unit.unitId = sorted[i].toInt();
        const QVariantMap unitParams =
            with(periodParams(scope_), {{"IzbranOddelek", unit.unitId}});
        std::vector<QPair<int, QDate>> absences;
        st.absences.rerun(unitParams);
        while (st.absences.next()) absences.emplace_back(st.absences.toInt(0), dateOf(st.absences, 1));

        if (detail == UnitDetail::Plain) {
            if (progress) progress(i, n);
            labelOf.rerun(unitParams);
            unit.found = labelOf.next();
            if (!unit.found) {
                result.push_back(unit);
                continue;
            }
            unit.unit = labelOf.text(0);
            RealizationEntry& t = unit.total;
            for (const DayCountEntry& e : scope_.dayCounts)
                t.T += e.Days * single(st.periods, with(unitParams, entryParams(e)));
            for (const auto& [absenceId, date] : absences) {
                const ReportDate& day = resolve(date);
                if (day.timetableId < 0) continue;
                t.A += distinctPeriods(st.absentLessons, with(dayParams(day), {{"IzbranID", absenceId}}));
            }
            for (const QDate& date : absenceDates) {
                const ReportDate& day = resolve(date);
                if (day.timetableId <= 0) continue;
                // Ordered by lesson: count the distinct periods apart.
                st.lostLessons.rerun(with(with(unitParams, dayParams(day)), {{"Datum", date}}));
                QSet<int> periods;
                while (st.lostLessons.next()) periods.insert(st.lostLessons.toInt(5));
                t.F += periods.size();
            }
            t.R = single(st.substitutions, unitParams);
            result.push_back(unit);
            continue;
        }

        entriesOf.rerun(unitParams);
        std::vector<RealizationEntry> entries;
        while (entriesOf.next()) {
            if (entries.empty()) unit.unit = entriesOf.text(0);
            RealizationEntry e;
            if (most) {
                e.group = entriesOf.text(1);
                e.groupId = entriesOf.toInt(2);
                e.subject = entriesOf.text(3);
                e.subjectId = entriesOf.toInt(4);
                e.memberId = entriesOf.toInt(5);
                e.arrangement = entriesOf.text(6);
            } else {
                e.subject = entriesOf.text(1);
                e.subjectId = entriesOf.toInt(2);
                e.groupId = e.subjectId;
            }
            entries.push_back(e);
        }
        if (entries.empty()) continue;
        if (progress) progress(i, n);

        for (const DayCountEntry& e : scope_.dayCounts) {
            st.planned.rerun(with(unitParams, entryParams(e)));
            while (st.planned.next())
                if (RealizationEntry* entry =
                        lessonEntry(entries, st.planned.toInt(1), st.planned.toInt(2)))
                    entry->T += st.planned.toInt(0) * e.Days;
        }
        for (const auto& [absenceId, date] : absences) {
            const ReportDate& day = resolve(date);
            if (day.timetableId < 0) continue;
            st.absentLessons.rerun(with(dayParams(day), {{"IzbranID", absenceId}}));
            while (st.absentLessons.next())
                if (RealizationEntry* entry = lessonEntry(entries, st.absentLessons.toInt(1),
                                                          st.absentLessons.toInt(2)))
                    ++entry->A;
        }
        for (const QDate& date : absenceDates) {
            const ReportDate& day = resolve(date);
            if (day.timetableId <= 0) continue;
            st.lostLessons.rerun(with(with(unitParams, dayParams(day)), {{"Datum", date}}));
            int previousLesson = -1;
            while (st.lostLessons.next()) {
                const int lesson = st.lostLessons.toInt(4);
                if (lesson == previousLesson) continue;
                previousLesson = lesson;
                const bool substituted = !st.lostLessons.isNull(3);
                // The subject the substitute taught, when one is stored.
                const bool hasTaught = !st.lostLessons.isNull(2);
                const int taught = st.lostLessons.toInt(2);
                bool done = false;
                if (RealizationEntry* entry = lessonEntry(entries, st.lostLessons.toInt(0),
                                                          st.lostLessons.toInt(1))) {
                    ++entry->F;
                    if (substituted) {
                        ++entry->S;
                        if (most && entry->inRealGroup()) {
                            done = true;
                            if (hasTaught && taught == entry->subjectId) ++entry->R;
                        }
                    }
                }
                if (hasTaught && !done)
                    if (RealizationEntry* credited = firstEntry(
                            entries, [&](const RealizationEntry& e) { return e.subjectId == taught; }))
                        ++credited->R;
            }
        }
        for (const RealizationEntry& e : entries)
            if (e.counted()) unit.entries.push_back(e);
        if (!unit.entries.empty()) result.push_back(unit);
    }
    core::ClearStatusText();
    return result;
}

}  // namespace dd::reports
