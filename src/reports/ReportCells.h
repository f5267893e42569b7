#pragma once
// What the builders of the arrangement, student and elective reports share: the numbers of
// the report engine's cell-box and text styles they use, a one-line cell, a list of labels
// joined by ", " and wrapped into the lines of the current cell, and people's names as the
// reports show them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dd::db {
class Connection;
}

namespace dd::reports::cells {

// Cell-box styles.
inline constexpr int kBoxNone = 0;
inline constexpr int kBoxPlain = 2;
inline constexpr int kBoxCaption = 4;
inline constexpr int kBoxTitle = 5;
// Text styles.
inline constexpr int kTextLeft = 0;
inline constexpr int kTextLeftBold = 1;
inline constexpr int kTextCenter = 2;
inline constexpr int kTextCenterBold = 3;
inline constexpr int kTextRight = 4;
inline constexpr int kTableHeader = 13;
inline constexpr int kSecondHeaderCenter = 17;
inline constexpr int kFirstHeaderLeft = 19;
inline constexpr int kSecondHeaderCenterLarge = 23;
inline constexpr int kRowHeader = 24;

inline constexpr int kLineHeight = 240;

// A cell of one line 240 twips high holding value.
void cell(const QVariant& value, int boxStyle, int textStyle, int width);

// Appends to the current cell a first line and then the labels joined by ", ", starting a
// new line where the text measured in TextLeft would pass wrapWidth. A label that does not
// fit even alone stands on a line of its own. The last line's text is added even when empty
// where emptyItem is set (a cell then always holds an item).
void AddWrappedLabels(const QStringList& labels, int wrapWidth, bool emptyItem);

// A person's name given name first in SQL (a teacher's or a student's), a missing part
// leaving no double blank.
QString FirstLastNameSql(const QString& table);

// The shown name of every person of table (UCITELJI, KSV_UCENEC) by id, the label beside a
// namesake's name (core/PersonNames), read in one pass: for the reports that run a statement
// per chosen object, where a join in each statement would read the whole table each time.
QHash<qint64, QString> ShownNamesById(db::Connection& conn, const QString& table,
                                      bool firstLast = false);

}  // namespace dd::reports::cells
