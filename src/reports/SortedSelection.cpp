/*
 * Looks up one sort text per chosen id, sorts the pairs and writes the ids back behind an empty
 * first element.
 */
#include "reports/SortedSelection.h"

#include <QVariant>
#include <algorithm>
#include <vector>

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"

namespace dd::reports {

namespace {

struct Entry {
    QString id;
    QString text;
};

// A whole number binds as one, so it meets an integer key whatever the column's affinity.
QVariant boundId(const QString& id) {
    bool ok = false;
    // " 17 " binds as the number 17, while "12.3" does not parse and stays text.
    const qlonglong n = id.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(id);
}

}  // namespace

void SortirajListo(db::Connection& conn, QStringList& sortedIds, const QStringList& ids,
                   const QString& table, const QString& idColumn, const QString& sortExpression,
                   QStringList* sortTexts) {
    // An empty list would give -1 here, so the count is held at 0.
    const int n = std::max(0, static_cast<int>(ids.size()) - 1);
    std::vector<Entry> entries;
    entries.reserve(n);
    if (n > 0) {
        const QString sql = "SELECT " + sortExpression + " AS SortField FROM " + table + " WHERE " +
                            idColumn + " = ? LIMIT 1";
        for (int i = 1; i <= n; ++i) {
            const QVariant v = conn.scalar(sql, {boundId(ids[i])});
            entries.push_back({ids[i], v.isNull() ? QString() : v.toString()});
        }
        // The sort has to be stable, or ids with equal texts would lose the order of choice.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return db::localeCompare(a.text, b.text) < 0;
        });
    }
    // The results are written only after every lookup has succeeded, so an exception leaves them
    // unchanged.
    sortedIds = QStringList{QString()};
    if (sortTexts) *sortTexts = QStringList{QString()};
    for (const Entry& e : entries) {
        sortedIds << e.id;
        if (sortTexts) *sortTexts << e.text;
    }
}

}  // namespace dd::reports
