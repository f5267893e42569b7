#include "reports/RealizationCounts.h"

#include <QHash>
#include <QVariantMap>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/Reader.h"
#include "reports/ReportCells.h"
#include "reports/ReportDates.h"
#include "reports/SortedSelection.h"

namespace dd::reports {
namespace {

// A Null id or period: it equals nothing, as in SQL.
constexpr int kNull = std::numeric_limits<int>::min();

QDate dateOf(const QString& stored) {
    return QDate::fromString(stored.left(10), Qt::ISODate);
}

int idOrNull(const db::Reader& r, int column) {
    return r.isNull(column) ? kNull : r.toInt(column);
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

// --- The rows of the period, read once a run ---------------------------------------------------
//
// The counts are those of the statements that the reports have always described: a lesson
// of a date is a lesson of the date's timetable, turn and weekday; an absence covers a
// period from OD_URE to DO_URE of its date; a Null id, period or date equals nothing. They
// are taken here in a few passes over the rows of the period instead of one statement per
// object and date: every lesson with its arrangement row, every membership of a unit group,
// and the absences and substitutions of the period.

// A lesson with a period, weekday, timetable and turn (one without never belongs to a day).
struct Lesson {
    int id = 0;
    int period = 0;
    int room = kNull;
    int teacher = kNull;
    int group = kNull;  // RAZPORED.ID_SKUPINE_ODDELKOV
    int member = 0;     // RAZPORED.ID_PREDMETI_V_SKUPINI, 0 when Null
    int subject = 0;    // RAZPORED.ID_PREDMETA, 0 when Null
};

using DayKey = std::tuple<int, int, int>;  // timetable, turn, weekday

// The lessons of one timetable, turn and weekday.
struct DayLessons {
    QHash<int, std::vector<const Lesson*>> byTeacher;
    QHash<int, std::vector<const Lesson*>> byGroup;
};

struct Range {
    int from = kNull;
    int to = kNull;
    bool covers(int period) const {
        return from != kNull && to != kNull && period != kNull && from <= period && period <= to;
    }
};

// The absences of one date (as stored: OD_DNE compared as text) by object.
struct DayAbsences {
    QHash<int, std::vector<Range>> units, teachers, rooms;
};

bool absentIn(const QHash<int, std::vector<Range>>& byObject, int object, int period) {
    if (object == kNull) return false;
    const auto it = byObject.find(object);
    if (it == byObject.end()) return false;
    for (const Range& r : *it)
        if (r.covers(period)) return true;
    return false;
}

struct Absence {
    int id = 0;
    int object = kNull;
    QString date;  // OD_DNE as stored
    Range range;
};

// A stored substitution of the period.
struct Substitution {
    int id = 0;
    int lesson = kNull;
    int period = kNull;
    bool hasSubject = false;
    int subject = 0;
};

class PeriodRows {
  public:
    PeriodRows(db::Connection& conn, const RealizationScope& scope) {
        readLessons(conn);
        readMemberships(conn);
        readAbsences(conn, scope, "ODSOTNOSTI_ODDELKOV", "ID_ODDELKA", &DayAbsences::units,
                     unitAbsences_);
        readAbsences(conn, scope, "ODSOTNOSTI_UCITELJEV", "ID_UCITELJA", &DayAbsences::teachers,
                     teacherAbsences_);
        readAbsences(conn, scope, "ODSOTNOSTI_PROSTOROV", "ID_PROSTORA", &DayAbsences::rooms,
                     roomAbsences_);
    }

    const DayLessons* day(int timetable, int turn, int weekday) const {
        const auto it = days_.find({timetable, turn, weekday});
        return it == days_.end() ? nullptr : &it->second;
    }
    const DayLessons* day(const ReportDate& d) const {
        return day(d.timetableId, d.turnId, d.weekday);
    }
    const DayLessons* day(const DayCountEntry& e) const {
        return day(e.TimetableId, e.TurnId, e.Weekday);
    }

    // The membership rows of a group's units (a unit listed twice comes twice).
    const std::vector<int>& unitsOf(int group) const {
        static const std::vector<int> none;
        const auto it = groupUnits_.find(group);
        return it == groupUnits_.end() ? none : *it;
    }
    // The membership rows of the unit's groups (a group listed twice comes twice).
    const std::vector<int>& groupsOf(int unit) const {
        static const std::vector<int> none;
        const auto it = unitGroups_.find(unit);
        return it == unitGroups_.end() ? none : *it;
    }

    const DayAbsences& absencesOn(const QString& date) const {
        static const DayAbsences none;
        const auto it = byDate_.find(date);
        return it == byDate_.end() ? none : *it;
    }
    const std::vector<Absence>& unitAbsences(int unit) const { return of(unitAbsences_, unit); }
    const std::vector<Absence>& teacherAbsences(int t) const { return of(teacherAbsences_, t); }

    // Every member unit of the group is absent at period (a group without members never is).
    bool groupAbsent(const DayAbsences& day, int group, int period) const {
        const std::vector<int>& units = unitsOf(group);
        if (units.empty()) return false;
        for (int unit : units)
            if (!absentIn(day.units, unit, period)) return false;
        return true;
    }
    // Some member unit of the group is present at period.
    bool unitPresent(const DayAbsences& day, int group, int period) const {
        for (int unit : unitsOf(group))
            if (!absentIn(day.units, unit, period)) return true;
        return false;
    }

    // The distinct dates (as dates) with an absence of one of the tables, in order.
    std::vector<QDate> datesOf(std::initializer_list<const char*> tables) const {
        std::set<QDate> dates;
        for (const char* table : tables)
            for (const QString& text : absenceDates_.value(QString::fromLatin1(table))) {
                const QDate d = dateOf(text);
                if (d.isValid()) dates.insert(d);
            }
        return {dates.begin(), dates.end()};
    }

  private:
    static const std::vector<Absence>& of(const QHash<int, std::vector<Absence>>& h, int id) {
        static const std::vector<Absence> none;
        const auto it = h.find(id);
        return it == h.end() ? none : *it;
    }

    void readLessons(db::Connection& conn) {
        db::Reader r(conn,
                     "SELECT TERMINI.ID, TERMINI.ID_URNIKA, TERMINI.ID_TURNUSA, TERMINI.DAN, "
                     "TERMINI.URA, TERMINI.ID_PROSTORA, RAZPORED.ID_UCITELJA, "
                     "RAZPORED.ID_SKUPINE_ODDELKOV, RAZPORED.ID_PREDMETI_V_SKUPINI, "
                     "RAZPORED.ID_PREDMETA FROM TERMINI INNER JOIN RAZPORED "
                     "ON RAZPORED.ID = TERMINI.ID_RAZPOREDA WHERE TERMINI.URA IS NOT NULL "
                     "AND TERMINI.ID_URNIKA IS NOT NULL AND TERMINI.ID_TURNUSA IS NOT NULL "
                     "AND TERMINI.DAN IS NOT NULL");
        std::vector<std::pair<DayKey, Lesson>> read;
        while (r.next()) {
            Lesson l;
            l.id = r.toInt(0);
            l.period = r.toInt(4);
            l.room = idOrNull(r, 5);
            l.teacher = idOrNull(r, 6);
            l.group = idOrNull(r, 7);
            l.member = r.toInt(8);
            l.subject = r.toInt(9);
            read.emplace_back(DayKey{r.toInt(1), r.toInt(2), r.toInt(3)}, l);
        }
        lessons_.reserve(read.size());
        for (const auto& [key, l] : read) lessons_.push_back(l);
        for (size_t i = 0; i < read.size(); ++i) {
            const Lesson* l = &lessons_[i];
            DayLessons& day = days_[read[i].first];
            if (l->teacher != kNull) day.byTeacher[l->teacher].push_back(l);
            if (l->group != kNull) day.byGroup[l->group].push_back(l);
        }
    }

    void readMemberships(db::Connection& conn) {
        db::Reader r(conn, "SELECT ID_SKUPINE, ID_ODDELKA FROM ODDELKI_V_SKUPINI");
        while (r.next()) {
            const int group = idOrNull(r, 0);
            const int unit = idOrNull(r, 1);
            if (group == kNull) continue;
            groupUnits_[group].push_back(unit);
            if (unit != kNull) unitGroups_[unit].push_back(group);
        }
    }

    void readAbsences(db::Connection& conn, const RealizationScope& scope, const char* table,
                      const char* column, QHash<int, std::vector<Range>> DayAbsences::*kind,
                      QHash<int, std::vector<Absence>>& byObject) {
        db::Reader r(conn,
                     QString("SELECT ID, %1, OD_DNE, OD_URE, DO_URE FROM %2 WHERE OD_DNE >= "
                             "date(:Od) AND OD_DNE <= date(:Do) ORDER BY OD_DNE, ID")
                         .arg(QLatin1String(column), QLatin1String(table)),
                     periodParams(scope));
        QStringList& dates = absenceDates_[QString::fromLatin1(table)];
        while (r.next()) {
            Absence a;
            a.id = r.toInt(0);
            a.object = idOrNull(r, 1);
            a.date = r.text(2);
            a.range = {idOrNull(r, 3), idOrNull(r, 4)};
            if (dates.isEmpty() || dates.last() != a.date) dates << a.date;
            if (a.object == kNull) continue;
            (byDate_[a.date].*kind)[a.object].push_back(a.range);
            byObject[a.object].push_back(a);
        }
    }

    std::vector<Lesson> lessons_;
    std::map<DayKey, DayLessons> days_;
    QHash<int, std::vector<int>> groupUnits_, unitGroups_;
    QHash<QString, DayAbsences> byDate_;
    QHash<int, std::vector<Absence>> unitAbsences_, teacherAbsences_, roomAbsences_;
    QHash<QString, QStringList> absenceDates_;
};

// The number of distinct periods among lessons.
template <typename Lessons, typename Keep>
int distinctPeriods(const Lessons& lessons, Keep keep) {
    std::set<int> periods;
    for (const Lesson* l : lessons)
        if (keep(*l)) periods.insert(l->period);
    return int(periods.size());
}

// --- Units --------------------------------------------------------------------------------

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

// The first entry (in order) that matches, or nullptr.
template <typename Match>
RealizationEntry* firstEntry(std::vector<RealizationEntry>& entries, Match match) {
    auto it = std::find_if(entries.begin(), entries.end(), match);
    return it == entries.end() ? nullptr : &*it;
}

QVariantMap noValues() {
    return {{"IzbranOddelek", -1}};
}

// The substitutions of the period: by date (VELJA_OD as stored) the first stored (lowest id)
// of each lesson, and by unit group their (date, period) pairs.
class PeriodSubstitutions {
  public:
    PeriodSubstitutions(db::Connection& conn, const RealizationScope& scope) {
        db::Reader r(conn,
                     "SELECT ID, VELJA_OD, URA, ID_TERMINA, ID_PREDMETA, ID_SKUPINE_ODDELKOV "
                     "FROM SUPLENCE WHERE VELJA_OD >= date(:Od) AND VELJA_OD <= date(:Do)",
                     periodParams(scope));
        while (r.next()) {
            Substitution s;
            s.id = r.toInt(0);
            const QString date = r.text(1);
            s.period = idOrNull(r, 2);
            s.lesson = idOrNull(r, 3);
            s.hasSubject = !r.isNull(4);
            s.subject = r.toInt(4);
            const int group = idOrNull(r, 5);
            if (group != kNull) pairsOf_[group].insert({date, s.period});
            if (s.lesson == kNull) continue;
            QHash<int, Substitution>& ofDate = firstOf_[date];
            auto it = ofDate.find(s.lesson);
            if (it == ofDate.end() || s.id < it->id) ofDate.insert(s.lesson, s);
        }
    }
    // The first substitution of the lesson on date, or nullptr.
    const Substitution* first(const QString& date, int lesson) const {
        const auto d = firstOf_.find(date);
        if (d == firstOf_.end()) return nullptr;
        const auto it = d->find(lesson);
        return it == d->end() ? nullptr : &*it;
    }
    // The distinct (date, period) pairs with a substitution of one of the groups.
    int pairs(const std::vector<int>& groups) const {
        std::set<std::pair<QString, int>> all;
        for (int group : groups) {
            const auto it = pairsOf_.find(group);
            if (it != pairsOf_.end()) all.insert(it->begin(), it->end());
        }
        return int(all.size());
    }

  private:
    QHash<QString, QHash<int, Substitution>> firstOf_;
    QHash<int, std::set<std::pair<QString, int>>> pairsOf_;
};

// The distinct groups of a list of membership rows.
std::vector<int> distinct(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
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
    const QHash<qint64, QString> shown = cells::ShownNamesById(conn_, "UCITELJI");
    const PeriodRows rows(conn_, scope_);
    DateResolutions resolve(conn_, scope_.turns);
    // The dates with a room or unit absence, where the freed periods are looked for.
    std::vector<std::pair<QString, ReportDate>> freeingDates;
    for (const QDate& date : rows.datesOf({"ODSOTNOSTI_PROSTOROV", "ODSOTNOSTI_ODDELKOV"})) {
        const ReportDate& day = resolve(date);
        if (day.timetableId > 0) freeingDates.emplace_back(date.toString(Qt::ISODate), day);
    }
    // R and S: the distinct (date, period) pairs of each teacher, not occupied and occupied.
    QHash<int, std::pair<int, int>> substituted;
    {
        db::Reader r(conn_,
                     "SELECT ID_UCITELJA, OCCUPIED, Count(*) FROM (SELECT DISTINCT ID_UCITELJA, "
                     "VELJA_OD, URA, COALESCE(ZASEDEN, 0) <> 0 AS OCCUPIED FROM SUPLENCE "
                     "WHERE VELJA_OD >= date(:Od) AND VELJA_OD <= date(:Do) "
                     "AND ID_UCITELJA IS NOT NULL) GROUP BY ID_UCITELJA, OCCUPIED",
                     periodParams(scope_));
        while (r.next()) {
            auto& counts = substituted[r.toInt(0)];
            (r.toInt(1) != 0 ? counts.second : counts.first) += r.toInt(2);
        }
    }
    const auto lessonsOf = [](const DayLessons* day, int teacher) {
        static const std::vector<const Lesson*> none;
        if (!day) return &none;
        const auto it = day->byTeacher.find(teacher);
        return it == day->byTeacher.end() ? &none : &*it;
    };

    std::vector<TeacherRealizationRow> result;
    const int n = static_cast<int>(sorted.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        if (progress) progress(i, n);
        TeacherRealizationRow row;
        row.teacherId = sorted[i].toInt();
        row.name = shown.value(row.teacherId, names[i]);
        const int teacher = row.teacherId;
        for (const DayCountEntry& e : scope_.dayCounts)
            row.P += e.Days * int(lessonsOf(rows.day(e), teacher)->size());
        // A: per absence, the distinct periods inside it with a unit present and the room free.
        for (const Absence& absence : rows.teacherAbsences(teacher)) {
            const ReportDate& day =
                resolve(dateOf(absence.date));
            if (day.timetableId < 0) continue;
            const DayAbsences& away = rows.absencesOn(absence.date);
            row.A += distinctPeriods(*lessonsOf(rows.day(day), teacher), [&](const Lesson& l) {
                return absence.range.covers(l.period) && rows.unitPresent(away, l.group, l.period) &&
                       !absentIn(away.rooms, l.room, l.period);
            });
        }
        // F: per date, the distinct periods whose unit group was away or whose room absent.
        for (const auto& [date, day] : freeingDates) {
            const DayAbsences& away = rows.absencesOn(date);
            row.F += distinctPeriods(*lessonsOf(rows.day(day), teacher), [&](const Lesson& l) {
                return rows.groupAbsent(away, l.group, l.period) ||
                       absentIn(away.rooms, l.room, l.period);
            });
        }
        row.P -= row.A + row.F;
        const auto s = substituted.value(teacher);
        row.R = s.first;
        row.S = s.second;
        result.push_back(row);
    }
    core::ClearStatusText();
    return result;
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
    const bool most = detail == UnitDetail::MostDetailed;
    db::Reader entriesOf(conn_, most ? mostDetailedEntriesSql() : lessDetailedEntriesSql(),
                         noValues());
    db::Reader labelOf(conn_, "SELECT OZNAKA FROM ODDELKI WHERE ID = :IzbranOddelek", noValues());
    const PeriodRows rows(conn_, scope_);
    const PeriodSubstitutions substitutions(conn_, scope_);
    DateResolutions resolve(conn_, scope_.turns);
    // The dates with a room or teacher absence, where the lost lessons are looked for.
    std::vector<std::pair<QString, ReportDate>> losingDates;
    for (const QDate& date : rows.datesOf({"ODSOTNOSTI_PROSTOROV", "ODSOTNOSTI_UCITELJEV"})) {
        const ReportDate& day = resolve(date);
        if (day.timetableId > 0) losingDates.emplace_back(date.toString(Qt::ISODate), day);
    }

    // The entry of a lesson: by member (most detailed) or by subject.
    const auto lessonEntry = [most](std::vector<RealizationEntry>& entries, int member,
                                    int subject) {
        return firstEntry(entries, [&](const RealizationEntry& e) {
            return most ? e.memberId == member : e.subjectId == subject;
        });
    };
    // Calls f for every lesson of the unit on the day, once per membership row that takes
    // the unit to the lesson's group (the rows of the unit's join).
    const auto eachLesson = [&rows](int unit, const DayLessons* day, auto f) {
        if (!day) return;
        for (int group : rows.groupsOf(unit)) {
            const auto it = day->byGroup.find(group);
            if (it == day->byGroup.end()) continue;
            for (const Lesson* l : *it) f(*l);
        }
    };
    // The lessons of a present unit on a date whose planned teacher or room is absent, each
    // once, with the first substitution stored for it.
    const auto eachLostLesson = [&](int unit, const QString& date, const ReportDate& d, auto f) {
        const DayLessons* day = rows.day(d);
        if (!day) return;
        const DayAbsences& away = rows.absencesOn(date);
        for (int group : distinct(rows.groupsOf(unit))) {
            const auto it = day->byGroup.find(group);
            if (it == day->byGroup.end()) continue;
            for (const Lesson* l : *it) {
                if (absentIn(away.units, unit, l->period)) continue;
                if (!absentIn(away.teachers, l->teacher, l->period) &&
                    !absentIn(away.rooms, l->room, l->period))
                    continue;
                f(*l, substitutions.first(date, l->id));
            }
        }
    };

    std::vector<UnitRealizationRows> result;
    const int n = static_cast<int>(sorted.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        UnitRealizationRows unit;
        unit.unitId = sorted[i].toInt();
        const int id = unit.unitId;
        const QVariantMap unitParams{{"IzbranOddelek", id}};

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
            for (const DayCountEntry& e : scope_.dayCounts) {
                std::set<int> periods;
                eachLesson(id, rows.day(e), [&](const Lesson& l) { periods.insert(l.period); });
                t.T += e.Days * int(periods.size());
            }
            for (const Absence& absence : rows.unitAbsences(id)) {
                const ReportDate& day =
                    resolve(dateOf(absence.date));
                if (day.timetableId < 0) continue;
                std::set<int> periods;
                eachLesson(id, rows.day(day), [&](const Lesson& l) {
                    if (absence.range.covers(l.period)) periods.insert(l.period);
                });
                t.A += int(periods.size());
            }
            for (const auto& [date, day] : losingDates) {
                std::set<int> periods;
                eachLostLesson(id, date, day,
                               [&](const Lesson& l, const Substitution*) { periods.insert(l.period); });
                t.F += int(periods.size());
            }
            t.R = substitutions.pairs(distinct(rows.groupsOf(id)));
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

        for (const DayCountEntry& e : scope_.dayCounts)
            eachLesson(id, rows.day(e), [&](const Lesson& l) {
                if (RealizationEntry* entry = lessonEntry(entries, l.member, l.subject))
                    entry->T += e.Days;
            });
        for (const Absence& absence : rows.unitAbsences(id)) {
            const ReportDate& day =
                resolve(dateOf(absence.date));
            if (day.timetableId < 0) continue;
            eachLesson(id, rows.day(day), [&](const Lesson& l) {
                if (!absence.range.covers(l.period)) return;
                if (RealizationEntry* entry = lessonEntry(entries, l.member, l.subject)) ++entry->A;
            });
        }
        for (const auto& [date, day] : losingDates) {
            eachLostLesson(id, date, day, [&](const Lesson& l, const Substitution* s) {
                const bool substituted = s != nullptr;
                // The subject the substitute taught, when one is stored.
                const bool hasTaught = s && s->hasSubject;
                const int taught = s ? s->subject : 0;
                bool done = false;
                if (RealizationEntry* entry = lessonEntry(entries, l.member, l.subject)) {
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
            });
        }
        for (const RealizationEntry& e : entries)
            if (e.counted()) unit.entries.push_back(e);
        if (!unit.entries.empty()) result.push_back(unit);
    }
    core::ClearStatusText();
    return result;
}

}  // namespace dd::reports
