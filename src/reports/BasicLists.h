#pragma once
// The lists of basic data (pages 64 to 69 and 71 to 74): one query each over the project,
// laid out into the current report document as a plain table (one row per record) or as a
// grouped list (one row per key with its items joined by ", "). Every list but the
// register's file shape opens with the standard report header and carries the page footer
// with the project's file name on the left and the list's title on the right.
//
// Teachers are named given name first and ordered by their labels; students surname first
// and ordered by that name. Page 66 lists only the planner's room groups (label beginning
// with "$") that hold rooms. For a CSV export (button type 20) the student register takes
// its file shape: no header or footer, the name parts in columns of their own and the date
// of birth added.
//
// Nothing is written and nothing is caught: a failing query travels to the output handler.

#include <QString>

namespace dd::db {
class Connection;
}

namespace dd::reports {

// True when the page is one of the basic lists (and the document was built); false, with
// the document untouched, for any other page.
bool BuildBasicLists(db::Connection& conn, int pageId, int buttonType,
                     const QString& projectFileName);

}  // namespace dd::reports
