#pragma once
// The next id of a table: one above its largest ID.

#include <QString>

namespace dd::db {
class Connection;
}

namespace dd::core {

// One above the largest ID of table on conn (the project connection when none is given); 1 for
// a table without rows. table must be a plain name; anything else is refused as misuse.
// Database errors reach the caller.
int NextId(const QString& table, dd::db::Connection* conn = nullptr);

}  // namespace dd::core
