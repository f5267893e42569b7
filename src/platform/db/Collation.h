#pragma once
// Text order for display lists: the locale, case ignored (č after c in Slovenian).
// The same order serves Recordset::setSort, the program's own sorts (movers, ranked lists)
// and the SQL collation "LOCALE" that every connection registers (ORDER BY OZNAKA COLLATE
// LOCALE), so a list reads the same whether SQL or the program sorted it.
//
// A locale that names no language (C, POSIX, or none at all) has no order of letters of its
// own: it would sort by code points and put Č, Š and Ž after Z. The names of a school are
// Slovene, so such a locale sorts as Slovene does. Tests pin the locale.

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
// The locale whose order the collation follows for the given one: the locale itself, or
// Slovenian where it names no language.
QLocale collationLocaleFor(const QLocale& locale);
// The collator behind localeCompare (for sort keys of long lists).
const QCollator& displayCollator();

}  // namespace dd::db
