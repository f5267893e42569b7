#pragma once
// Saved queries that take parameters: named SQL texts registered in code and opened with
// bound values, as the template's parameter queries were. Parameterless saved queries are
// views in the file and need no registration (Recordset::open on the bare name of a view
// or table selects all its rows).

#include <QString>
#include <optional>

namespace dd::db {

void registerNamedQuery(const QString& name, const QString& sql);
// The SQL of a registered query; the name is matched without regard to case.
std::optional<QString> namedQuery(const QString& name);

}  // namespace dd::db
