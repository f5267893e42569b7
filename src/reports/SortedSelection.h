#pragma once
// The chosen objects of a report page in the order of a text. The object list hands its ids
// over in the order the planner chose them (position 0 empty, as CheckSelection returns
// them); the student and realization reports print them in the order of their label or name.
//
// One lookup per id, the id bound; an id whose row is gone keeps its place in the result
// with an empty text, so it sorts first. The texts are compared as every display list of the
// program is (the locale collation of the data layer, case ignored); ids with equal texts
// keep the order of the choice. The texts are taken whole, however long.
//
// table, idColumn and sortExpression are the program's own names, never typed text. Nothing
// is caught: a failing lookup (an expression naming no column) travels to the caller.

#include <QString>
#include <QStringList>

namespace dd::db {
class Connection;
}

namespace dd::reports {

// sortedIds (and sortTexts when given) get n + 1 elements, element 0 empty, elements 1 to n
// the ids of ids[1..n] in ascending order of sortExpression (and their texts). n = 0 runs
// no query and leaves one empty element in each.
void SortirajListo(db::Connection& conn, QStringList& sortedIds, const QStringList& ids,
                   const QString& table, const QString& idColumn, const QString& sortExpression,
                   QStringList* sortTexts = nullptr);

}  // namespace dd::reports
