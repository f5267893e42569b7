#pragma once
// The HTML timetable site of the individual timetables (pages 95 units, 96 teachers,
// 97 students, 99 rooms): beside the chosen file, which becomes the frame set, a menu page,
// one page per timetable of the current document, the lists of teachers, rooms and subjects
// of the current timetable and copies of pl.gif, pl.css and dots.gif. Chosen through a symbolic
// link, the frame set is written where the link leads and the whole site beside it there; a
// link that leads nowhere (or round in a circle) is refused before anything is written.
//
// File names and links. No two files of the site share a name, without regard to case (some
// file systems take such names for one file). The frame set keeps the name the planner chose;
// the site's own files (the program's pictures and style sheet, the lists, the menu, the
// pages) keep theirs unless the chosen one takes it, and then take another (SiteFileName),
// which every link names. The one name that cannot move is dots.gif, which the program's
// style sheet names: a frame set named so is refused before anything is written.
// A page's name is built from the object's name (SafeFileName) and may hold any letter, so it
// is cut to kSiteNameBytes bytes of UTF-8 (the file system counts bytes). A link is the file name
// percent-encoded as UTF-8 (SiteLink): pure ASCII, so it reaches the file whatever code page the
// menu is written in. The menu links a page only when it was written.
//
// Every file of the site is checked before the first is written: a file that cannot be put
// where it goes (a folder of its name, a protected file, a program file missing) fails the
// site with a message that says how many there are and names each with its reason, and
// nothing is written. Only the frame set, which the planner named, is followed through a
// link; a file the site names itself replaces a link standing under its name, never writes
// through it. Then every file is written whole or not at all (ExportFile), each on its own:
// one that the disk refuses does not stop the others. The answer is "Export is finished."
// only when every file was written; otherwise it fails with a message that says how many
// files are missing and names each with its reason. A list that cannot be read (a damaged
// file) stops the site.

#include <QSet>
#include <QString>
#include <QStringList>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::printing {

// The longest file name the site makes, in bytes of UTF-8: well below the 255 bytes of the
// common file systems, and of the fewer some others take.
inline constexpr int kSiteNameBytes = 200;

// The kind words and menu width of a page.
QString SiteKind(int pageId);        // "Unit", "Teacher", "Student", "Room"
QString SiteKindPlural(int pageId);  // "Units", ...
int SiteMenuWidth(int pageId, bool unitAndStudentName);
// The suffix of the site's file names: arrangement, timetable and turn, file-safe.
QString SiteSuffix();

// stem + extension cut to kSiteNameBytes and different from every name in taken (compared
// in lower case), which it joins: "~2", "~3", ... before the extension keep it apart. A cut
// name keeps a short hash of the whole stem, so that names cut alike stay apart and the same
// object gets the same name at every export.
QString SiteFileName(const QString& stem, QSet<QString>& taken,
                     const QString& extension = QStringLiteral(".html"));
// The page names of the objects, in order: S(kind) + "_" + S(name) + suffix, made a site
// file name by SiteFileName against taken. An empty name gets no page (an empty text).
QStringList SitePageNames(const QStringList& names, const QString& kind, const QString& suffix,
                          QSet<QString>& taken);
// The link (href) to a file of the site.
QString SiteLink(const QString& fileName);

// The names of the files of a site in its folder.
struct SiteNames {
    QString frameSet;
    QString logo;
    QString styleSheet;
    QString dots;
    QString teachers;
    QString rooms;
    QString subjects;
    QString menu;
};
// The names of the site whose frame set is called frameSet, the menu named after menuStem;
// each joins taken. Refused, with the reason, when the site cannot be written under them.
core::Outcome AllotSiteNames(const QString& frameSet, const QString& menuStem, SiteNames& names,
                             QSet<QString>& taken);

// What became of the files of a site: the names of those written, and for each one that
// could not be written a sentence that names it and says why.
struct SiteFiles {
    QStringList written;
    QStringList failures;
};

// Writes the site of the current document into the folder of exportFileName, the lists from
// db. Saved with "Export is finished." when every file was written; failed with the message
// that names the files that were not; refused with "Cannot form the lists" when a list cannot
// be read, and before anything is written when the site cannot take its names (AllotSiteNames).
// unitAndStudentName is the students page's "Print unit and students name".
core::Outcome HtmlReportUrniki(db::Connection& db, int pageId, bool unitAndStudentName,
                               const QString& exportFileName);
// The frame set; false when the file could not be written (entered in files).
bool UstvariFrameSet(const QString& exportFileName, const SiteNames& names, int menuWidth,
                     SiteFiles& files);
// The three list pages into folder (which ends with a separator), each entered in files;
// false only when the lists cannot be read.
bool UstvariHtmlSezaname(db::Connection& db, const QString& folder, const SiteNames& names,
                         SiteFiles& files);
// One list page, as fileName in folder.
bool UstvariSeznam(db::Recordset& list, const QString& folder, const QString& fileName,
                   const QString& title, const SiteNames& names, SiteFiles& files);

}  // namespace dd::printing
