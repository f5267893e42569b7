#pragma once
// A small school for the absence and substitution tests: the seeded project with one
// arrangement and its timetable "Autumn", in force from Tuesday 1 September 2026 to
// 24 June 2027 in turn I, and builders of lessons (in turn I), unit groups, absences and
// stored substitutions. Monday 7 September 2026 (kMonday) is the usual working date.

#include <QDate>
#include <QString>
#include <initializer_list>
#include <ostream>

#include "core/WorkingDates.h"
#include "support/SeededProject.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace dd::test {

inline const QDate kMonday(2026, 9, 7);

class SubstitutionSchool : public SeededProject {
  public:
    SubstitutionSchool() {
        core::ResetWorkingDates();
        arrangementId = arrangement("2026");
        timetableId = timetable(arrangementId, "Autumn", true);
    }

    // A unit group of several units (SKUPINE_ODDELKOV with its members).
    int unitGroup(const QString& label, std::initializer_list<int> units) {
        const int id = nextGroupId();
        insert("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}});
        for (int unit : units) insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", id}});
        return id;
    }
    // An arrangement row in turn I: teacher, unit group, subject (and the subject group,
    // its own one unless given).
    int row(int teacher, int unitGroupId, int subjectId, int subjectGroupId = 0) {
        QVariantMap r{{"ID_PREDMETNIKA", arrangementId},
                      {"ID_SKUPINE_ODDELKOV", unitGroupId},
                      {"ID_PREDMETA", subjectId},
                      {"ID_SKUPINE_PREDMETOV", subjectGroupId ? subjectGroupId : subjectId},
                      {"ID_TURNUSA", 1}};
        if (teacher) r.insert("ID_UCITELJA", teacher);
        return int(insert("RAZPORED", r));
    }
    // A lesson of the row on a day and period, in a room (0 for none), turn I.
    int lessonOf(int rowId, int day, int period, int roomId = 0) {
        QVariantMap t{{"ID_URNIKA", timetableId}, {"ID_RAZPOREDA", rowId}, {"DAN", day},
                      {"URA", period},            {"TIP", "a"},          {"ID_TURNUSA", 1}};
        if (roomId) t.insert("ID_PROSTORA", roomId);
        return int(insert("TERMINI", t));
    }
    // Both at once.
    int lesson(int teacher, int unitGroupId, int subjectId, int day, int period, int roomId = 0) {
        return lessonOf(row(teacher, unitGroupId, subjectId), day, period, roomId);
    }
    int teacherAbsence(int teacher, const QDate& date, int od, int to) {
        return absence("ODSOTNOSTI_UCITELJEV", "ID_UCITELJA", teacher, date, od, to);
    }
    int roomAbsence(int room, const QDate& date, int od, int to) {
        return absence("ODSOTNOSTI_PROSTOROV", "ID_PROSTORA", room, date, od, to);
    }
    int unitAbsence(int unit, const QDate& date, int od, int to) {
        return absence("ODSOTNOSTI_ODDELKOV", "ID_ODDELKA", unit, date, od, to);
    }
    // A stored substitution of the lesson on the date (teacher and room 0 for none).
    int substitution(int lessonId, const QDate& date, int period, int teacher, int room = 0,
                     int subjectId = 0) {
        QVariantMap s{{"VELJA_OD", date}, {"ID_TERMINA", lessonId}, {"URA", period},
                      {"DAN", date.dayOfWeek()}, {"ZASEDEN", 0}, {"SPROSCEN", 0}};
        if (teacher) s.insert("ID_UCITELJA", teacher);
        if (room) s.insert("ID_PROSTORA", room);
        if (subjectId) s.insert("ID_PREDMETA", subjectId);
        return int(insert("SUPLENCE", s));
    }

    ~SubstitutionSchool() { core::ResetWorkingDates(); }

    int arrangementId = 0;
    int timetableId = 0;

  private:
    int absence(const char* table, const char* column, int object, const QDate& date, int od,
                int to) {
        return int(insert(table, {{column, object}, {"OD_DNE", date}, {"OD_URE", od},
                                  {"DO_URE", to}}));
    }
    int nextGroupId() {
        return db().scalar("SELECT COALESCE(MAX(ID), 0) + 1 FROM (SELECT ID FROM ODDELKI "
                           "UNION ALL SELECT ID FROM SKUPINE_ODDELKOV)")
            .toInt();
    }
};

}  // namespace dd::test
