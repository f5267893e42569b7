/*
 * Composes SQL conditions as text, for other queries to place in their WHERE clause. The absence
 * tests for units, teachers and rooms differ only in table and column and share absentAt;
 * GroupAbsent builds on UnitAbsent. Nothing is run here, so the caller binds the parameters named
 * in the text.
 */
#include "reports/DaySql.h"

namespace dd::reports::sql {
namespace {

// The alias is named after the object column, so fragments of different kinds nest.
QString absentAt(const char* table, const char* column, const QString& id, const QString& period,
                 const QString& date) {
    // One arg call fills all five places at once, so a percent sign inside an argument is not
    // taken for a place.
    return QString(" EXISTS (SELECT 1 FROM %1 AS AB_%2 WHERE AB_%2.%2 = %3 AND AB_%2.OD_DNE = %5 "
                   "AND AB_%2.OD_URE <= %4 AND %4 <= AB_%2.DO_URE) ")
        .arg(table, column, id, period, date);
}

}  // namespace

QString LessonOfDay(const QString& t) {
    return QString(" %1.DAN = :IzbranDan AND %1.ID_URNIKA = :IzbranUrnik "
                   "AND %1.ID_TURNUSA = :IzbranTurnus ")
        .arg(t);
}

QString UnitAbsent(const QString& unit, const QString& period, const QString& date) {
    return absentAt("ODSOTNOSTI_ODDELKOV", "ID_ODDELKA", unit, period, date);
}

QString TeacherAbsent(const QString& teacher, const QString& period, const QString& date) {
    return absentAt("ODSOTNOSTI_UCITELJEV", "ID_UCITELJA", teacher, period, date);
}

QString RoomAbsent(const QString& room, const QString& period, const QString& date) {
    return absentAt("ODSOTNOSTI_PROSTOROV", "ID_PROSTORA", room, period, date);
}

QString GroupAbsent(const QString& group, const QString& period, const QString& date) {
    // Reads as "has a member, and no member is present". With units 1 and 2 and only 1 absent, the
    // inner search finds 2 and the result is false. The first EXISTS is needed because NOT EXISTS
    // alone holds for an empty group.
    return QString(" (EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI AS GM WHERE GM.ID_SKUPINE = %1) "
                   "AND NOT EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI AS GP "
                   "WHERE GP.ID_SKUPINE = %1 AND NOT %2)) ")
        .arg(group, UnitAbsent("GP.ID_ODDELKA", period, date));
}

}  // namespace dd::reports::sql
