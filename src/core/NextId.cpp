#include "core/NextId.h"

#include <QRegularExpression>

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace dd::core {

int NextId(const QString& table, dd::db::Connection* conn) {
    // A table name cannot be bound as a parameter, so only a plain name reaches the SQL.
    static const QRegularExpression plainName("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!plainName.match(table).hasMatch())
        throw dd::db::DbError(dd::db::DbError::Kind::Usage, "Invalid table name: " + table);
    dd::db::Connection& c = conn ? *conn : ProjectConnection();
    const QVariant max = c.scalar("SELECT MAX(ID) AS MaxID FROM \"" + table + "\"");
    return max.isNull() ? 1 : max.toInt() + 1;
}

}  // namespace dd::core
