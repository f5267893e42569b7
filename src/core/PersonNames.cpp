#include "core/PersonNames.h"

#include "core/MBaza.h"

namespace dd::core {

QString ShownNamesSql(const QString& table) {
    const QString name = TeacherNameSql(QStringLiteral("P"), true);
    const QString trimmed = "trim(" + name + ")";
    const QString firstLast =
        "trim(replace(" + TeacherNameFirstLastSql(QStringLiteral("P")) + ", '  ', ' '))";
    // A name stands as the lists always showed it; a person without a surname is listed by
    // the label already.
    const QString namesake =
        "P.PRIIMEK IS NOT NULL AND P.OZNAKA IS NOT NULL AND "
        "COUNT(*) OVER (PARTITION BY " +
        trimmed + " COLLATE NOCASE) > 1";
    return "(SELECT P.ID AS ID, CASE WHEN " + namesake + " THEN " + trimmed +
           " || ' (' || P.OZNAKA || ')' ELSE " + name + " END AS ShownName, CASE WHEN " + namesake +
           " THEN " + firstLast + " || ' (' || P.OZNAKA || ')' ELSE " + firstLast +
           " END AS ShownFirstLastName FROM " + table + " AS P)";
}

QString ShownNamesJoin(const QString& table, bool left) {
    return QLatin1String(left ? " LEFT JOIN " : " INNER JOIN ") + ShownNamesSql(table) +
           " AS Names ON Names.ID = " + table + ".ID ";
}

}  // namespace dd::core
