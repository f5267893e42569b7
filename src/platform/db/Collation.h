#pragma once
// Text order for display lists: the locale, case ignored (č after c in Slovenian).
// The same order serves Recordset::setSort and the SQL collation "LOCALE" that every
// connection registers (ORDER BY OZNAKA COLLATE LOCALE). Tests pin the locale.

#include <QLocale>
#include <QString>
#include <QStringView>

class QCollator;

namespace dd::db {

// -1, 0 or 1.
int localeCompare(const QString& a, const QString& b);
int localeCompare(QStringView a, QStringView b);
// Sets the locale of the collation (default: the application's default QLocale, which is
// the system locale unless start-up or a test set another). For tests and start-up.
void setCollationLocale(const QLocale& locale);
// The collator behind localeCompare (for sort keys of long lists).
const QCollator& displayCollator();

}  // namespace dd::db
