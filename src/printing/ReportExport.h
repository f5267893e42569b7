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
// No export carries control characters (tab, line feed and return aside), U+FFFE, U+FFFF or
// half a surrogate pair: a project file may hold them, XML 1.0 has no place for them and
// other programs stumble over them in HTML and CSV. They are left out of every text.
//
// Every file is Windows-1250 text with CR LF line ends (ExportFile). HTML pages declare
// ISO-8859-2 and spell š, ž, Š and Ž with the bytes of that code page (HtmlLatin2), so every
// Slovene letter reads right. A file that cannot be opened is named on the status line where
// it fails (OpenOutputFile) and nothing is written. ExportHtml, ExportXml and ExportCsv answer
// what the window shows (core::Outcome): saved with "Export is finished." as its status-line
// text when the file was written, unchanged (already named) when it could not be opened. An
// XML file that would hold none of the values of some table of the report (a block whose
// tags select none of its values) is not written: the answer is the refusal that says how many
// tables it would leave out, never "Export is finished.". The two site exports answer their
// caller, which answers for the whole site.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Outcome.h"

namespace dd::printing {

class ExportFile;
struct ReportBlock;

core::Outcome ExportHtml(const QString& path);
// The report as one HTML page for the planner (the report windows' HTML): the program's
// pl.css is copied beside it first when the path names a folder. "Export is finished." only
// when both were written; a style sheet that could not be copied is the refusal that names it.
core::Outcome ExportHtmlReport(const QString& path);
core::Outcome ExportXml(const QString& path);
core::Outcome ExportCsv(const QString& path);
// The menu page of the site: one link per named block, then the lists of teachers, subjects
// and rooms. False when the file could not be opened.
bool ExportHtmlIndex(const QString& path, const QString& suffix, const QString& kind);
// One page per block into folder (which ends with a separator), named as the menu page
// links it. False at the first block without a name (the pages before it stay); a page
// that cannot be opened is skipped and its path added to skipped when given.
bool ExportHtmlPages(const QString& suffix, const QString& folder, const QString& kind,
                     QStringList* skipped = nullptr);
// The page of one block, as ExportHtmlPages writes it, into an open file.
void WriteHtmlBlockPage(ExportFile& out, const ReportBlock& block);
// Copies a file of the program folder (pl.css, pl.gif, dots.gif) into folder (which ends
// with a separator), replacing one that is there, through a file built beside it. Saved, or
// refused with the status-line text that names the file missing or that cannot be put there.
core::Outcome CopyProgramFile(const QString& source, const QString& folder);
// The two head lines of every HTML page (the content type and the style sheet).
QStringList HtmlHeadLines();

// The value as text with "&", "<" and ">" written as entities, without what no export
// carries.
QString XmlEscape(const QVariant& value);

// The file a block's page gets, and the link of the menu page to it.
QString HtmlPageName(const QString& kind, const QString& name, const QString& suffix);

}  // namespace dd::printing
