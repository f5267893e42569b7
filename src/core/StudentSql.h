#pragma once
// SQL fragments over the students' tables that the student pages, the electives and the
// reports share, each written once here so that every list names and sorts students the
// same way.

#include <QString>

namespace dd::core {

// StudentName: a student's display name in SQL over the columns of table (KSV_UCENEC or its
// alias): the surname and a blank (the label OZNAKA, without a blank, when the surname is
// Null), the middle name and a blank (nothing when Null), the first name (nothing when Null),
// left-trimmed. Lists of students sort by it.
QString StudentNameSql(const QString& table = QStringLiteral("KSV_UCENEC"));

}  // namespace dd::core
