/*
 * Answers questions about a list already in memory, giving an invalid QVariant or 0 for a closed
 * one. Functions that have to move through the rows do so on a clone.
 */
#include "arrangements/ListLookUp.h"

#include "core/MBaza.h"
#include "platform/db/Criteria.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

QVariant lookUp(const db::Recordset& list, const QString& field, const QString& text,
                const QString& column) {
    if (text.trimmed().isEmpty() || !list.isOpen()) return {};
    db::Recordset rows = list.clone();
    // The search has to start at the first row, or an earlier match could be missed.
    rows.moveFirst();
    if (!rows.find(db::Criteria::eq(field, text.trimmed()))) return {};
    return rows.value(column);
}

QVariant idOfLabel(const db::Recordset& list, const QString& text) {
    return lookUp(list, QStringLiteral("OZNAKA"), text, QStringLiteral("ID"));
}

QVariant currentValue(const db::Recordset& list, const QString& column) {
    if (!list.isOpen() || !list.hasCurrentRow()) return {};
    return list.value(column);
}

int columnTotal(const db::Recordset& list, const QString& column) {
    if (!list.isOpen()) return 0;
    db::Recordset rows = list.clone();
    int total = 0;
    // Each value is cut to a whole number before it is added, so 1.5 and 1.5 give 2.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        total += int(core::NzNumber(rows.value(column)));
    return total;
}

}  // namespace dd::arrangements
