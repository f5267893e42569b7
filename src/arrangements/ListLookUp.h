#pragma once
// Reading a chooser's list by what the planner typed: the typed text names an entry by one
// of its columns (usually the label), and the page wants another column of that entry,
// usually its id. The look-up walks a clone, so the list (and the grid or combo that shows
// it) keeps its current row.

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

}  // namespace dd::arrangements
