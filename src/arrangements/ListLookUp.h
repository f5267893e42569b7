#pragma once
// Reading a page's list without moving it: the entry that the planner's typed text names by
// one of its columns (usually the label), for another column of it (usually its id), the
// current row's value, and a column's total. The searches walk a clone, so the list (and
// the grid or combo that shows it) keeps its current row.

#include <QString>
#include <QVariant>

namespace dd::db {
class Recordset;
}

namespace dd::arrangements {

// The value of column in the first row of list whose field equals text (trimmed; compared
// as the list's criteria compare); invalid when text is blank, the list is closed or no
// row matches.
QVariant lookUp(const db::Recordset& list, const QString& field, const QString& text,
                const QString& column);

// The ID of the first entry of list whose label (OZNAKA) is text; invalid when none is.
QVariant idOfLabel(const db::Recordset& list, const QString& text);

// The value of column on the list's current row; invalid when the list is closed or stands on
// no row.
QVariant currentValue(const db::Recordset& list, const QString& column);

// The sum of column over every row of list, Null counting as 0; 0 for a closed list.
int columnTotal(const db::Recordset& list, const QString& column);

}  // namespace dd::arrangements
