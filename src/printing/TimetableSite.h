#pragma once
// The HTML timetable site of the individual timetables (pages 95 units, 96 teachers,
// 97 students, 99 rooms): beside the chosen file, which becomes the frame set, a menu page,
// one page per timetable of the current document, the lists of teachers, rooms and subjects
// of the current timetable and copies of pl.gif, pl.css and dots.gif.
//
// Every file is written whole or not at all (ExportFile). A file that cannot be written is
// named on the status line once, when it fails; one that cannot be copied from the program
// folder is named by the answer (core::Outcome) the window shows. The answer is "Export is
// finished." only when every file was written.

#include <QString>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}

namespace dd::printing {

// The kind words and menu width of a page.
QString SiteKind(int pageId);        // "Unit", "Teacher", "Student", "Room"
QString SiteKindPlural(int pageId);  // "Units", ...
int SiteMenuWidth(int pageId, bool unitAndStudentName);
// The suffix of the site's file names: arrangement, timetable and turn, file-safe.
QString SiteSuffix();

// Writes the site of the current document into the folder of exportFileName, the lists from
// db. Saved with "Export is finished." when every file was written; refused with "Cannot form
// the lists" or with the program file that could not be copied; unchanged when a file that
// failed was already named. unitAndStudentName is the students page's "Print unit and
// students name".
core::Outcome HtmlReportUrniki(db::Connection& db, int pageId, bool unitAndStudentName,
                               const QString& exportFileName);
// The frame set; false when the file could not be written.
bool UstvariFrameSet(const QString& exportFileName, const QString& menuFileName, int menuWidth);
// The three list pages into folder (which ends with a separator); false when the lists
// cannot be read or a page cannot be written.
bool UstvariHtmlSezaname(db::Connection& db, const QString& folder);
bool UstvariSeznam(db::Recordset& list, const QString& folder, const QString& baseName,
                   const QString& title);

}  // namespace dd::printing
