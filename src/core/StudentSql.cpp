/*
 * Builds the student name SQL through TeacherNameSql, with true as second argument.
 */
#include "core/StudentSql.h"

#include "core/MBaza.h"

namespace dd::core {

QString StudentNameSql(const QString& table) {
    return TeacherNameSql(table, true);
}

}  // namespace dd::core
