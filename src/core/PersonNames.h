#pragma once
// How a list that shows people by name tells apart two people of one name: the name alone
// while no other person of the project bears it (names compared without regard to case),
// else followed by the person's label, "Golob Marko (SLO3)". A label is unique in its table,
// so the texts then differ; sorted by the shown name, a list keeps its order of names. The
// rule looks at the whole table, not at the rows a list happens to show, so a name reads the
// same on every list and in every status line, and stays as it was when a mover moves it.

#include <QString>

namespace dd::core {

// A derived table, in parentheses for the caller to name, of every row of table (UCITELJI,
// KSV_UCENEC) with ID and ShownName: the display name of TeacherNameSql (the label where the
// surname is missing), followed by " (" label ")" where another row bears the same name; and
// ShownFirstLastName: the same given name first (TeacherNameFirstLastSql, the blanks of missing
// parts left out), as the lists of teachers by label and the forms name people, with the label
// on the same rule. One pass over the table, whatever the list joins it to.
QString ShownNamesSql(const QString& table);
// The join of that table as Names to the rows of table in a FROM clause (with blanks around):
// a list then shows Names.ShownName. Left joined where the person may be missing (Null).
QString ShownNamesJoin(const QString& table, bool left = false);

}  // namespace dd::core
