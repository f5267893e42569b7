#pragma once
// Text order for display lists: the system locale, case ignored (č after c in Slovenian).
// The same order serves Recordset::setSort and the SQL collation "LOCALE" that every
// connection registers (ORDER BY OZNAKA COLLATE LOCALE). Tests pin the locale.

#include <QLocale>
#include <QString>

namespace dd::db {

// -1, 0 or 1.
int localeCompare(const QString& a, const QString& b);
// Sets the locale of the collation (default: QLocale::system()). For tests and start-up.
void setCollationLocale(const QLocale& locale);

}  // namespace dd::db
