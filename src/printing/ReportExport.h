#pragma once
// Writing the current report document to files: one HTML page, an XML file, a CSV file, and
// for the HTML timetable site a menu page and one page per block.
//
// The exports walk the same tree as the layout but ignore widths, heights, pages and fonts.
// HTML carries the structure as nested tables with the class texts of the style tables (the
// look comes from pl.css beside the pages, which the caller copies); XML writes what the
// builders tagged, and the rows they left without tags whole, as Tables of Rows of Cells
// (most reports tag nothing but their header, and their rows belong in the file all the
// same), except in a block with a tag of its own, whose tags alone say what it holds; CSV
// flattens every row into lines of ";"-separated fields.
//
// Every text of an HTML page or an XML file follows one rule (HtmlText.h): what no file
// carries is left out (CSV leaves it out too), markup is escaped.
//
// Every file is Windows-1250 text with CR LF line ends (ExportFile). HTML pages declare
// ISO-8859-2 and spell š, ž, Š and Ž with the bytes of that code page (HtmlLatin2), so every
// Slovene letter reads right. A file that cannot be opened is named on the status line where
// it fails (CanWriteOutputFile) and nothing is written. ExportHtml, ExportXml and ExportCsv answer
// what the window shows (core::Outcome): saved with "Export is finished." as its status-line
// text when the file was written, unchanged (already named) when it could not be opened, failed
// when the disk did not take it (no room left, ...): the message says it as every writer of a
// file does (core/WriteFault.h), naming the file and what became of the file of its name. An
// XML file that would hold none of the values of some table of the report (a block whose
// tags select none of its values) is not written: the answer is the refusal that says how many
// tables it would leave out, never "Export is finished.". The site (TimetableSite.h) writes its
// menu and its pages per block through ExportHtmlIndex and WriteHtmlBlockPage and answers for
// itself.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Outcome.h"

namespace dd::printing {

class ExportFile;
struct ReportBlock;

core::Outcome ExportHtml(const QString& path);
// The report as one HTML page for the planner (the report windows' HTML): the program's
// pl.css is copied beside it first when the path names a folder, beside the file a link
// leads to (where the page is written). Both files are checked before either is written: a
// page that cannot be written, or a style sheet that cannot be put beside it (a folder of its
// name, a protected file; a link of its name is replaced, never written through), writes
// nothing, the refusal naming the file. "Export is finished." only when both were written. A
// style sheet that the disk does not take fails the export as the page would, naming the page
// (a disk without room is the page's too) and what became of it: it is not written then.
// A page named pl.css (without regard to case) keeps its name; the style sheet is then pl~2.css.
core::Outcome ExportHtmlReport(const QString& path);
core::Outcome ExportXml(const QString& path);
core::Outcome ExportCsv(const QString& path);

// A link of a menu page: its href as written, and the text it shows (written as HTML text).
struct HtmlLink {
    QString href;
    QString text;
};
// The menu page of the site into an open file: the logo, one link per page, then one per list.
// Every link is written as given: the caller links only what it wrote.
void ExportHtmlIndex(ExportFile& out, const QString& styleSheet, const QString& logo,
                     const QList<HtmlLink>& pages, const QList<HtmlLink>& lists);
// The page of one block of the site into an open file.
void WriteHtmlBlockPage(ExportFile& out, const ReportBlock& block, const QString& styleSheet);
// Copies a file of the program folder (pl.css, pl.gif, dots.gif) into folder (which ends
// with a separator) as name (the source's own name when empty), replacing the file or link
// that is there, through a file built beside it. Saved, or refused with the status-line text
// that names the file missing or that cannot be put there; reason (when given) gets the few
// words of why, as they stand after the file's name in a list of files.
core::Outcome CopyProgramFile(const QString& source, const QString& folder,
                              const QString& name = QString(), QString* reason = nullptr);
// The checks of CopyProgramFile alone, before anything is written.
core::Outcome CheckProgramFile(const QString& source, const QString& folder,
                               const QString& name = QString(), QString* reason = nullptr);
// The two head lines of every HTML page (the content type and the style sheet, linked by
// the href given).
QStringList HtmlHeadLines(const QString& styleSheet);

// The value as text with "&", "<" and ">" written as entities, as every XML text is written.
QString XmlEscape(const QVariant& value);

}  // namespace dd::printing
