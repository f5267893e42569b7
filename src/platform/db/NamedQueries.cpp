/*
 * Keeps SQL texts in one process-wide map under upper-cased names; registering a name again
 * replaces its text.
 */
#include "platform/db/NamedQueries.h"

#include <QHash>

namespace dd::db {

namespace {

// Built on first use, so registration during static initialization works too.
QHash<QString, QString>& registry() {
    static QHash<QString, QString> queries;
    return queries;
}

}  // namespace

void registerNamedQuery(const QString& name, const QString& sql) {
    registry().insert(name.toUpper(), sql);
}

std::optional<QString> namedQuery(const QString& name) {
    const auto it = registry().constFind(name.toUpper());
    if (it == registry().constEnd()) return std::nullopt;
    return *it;
}

}  // namespace dd::db
