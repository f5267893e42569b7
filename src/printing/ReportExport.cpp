#include "printing/ReportExport.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/FileAside.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "printing/ExportFile.h"
#include "printing/HtmlText.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

const QString kHtmlMeta =
    QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">");
const QString kStyleSheet = QStringLiteral("pl.css");
const QString kBorderTable = QStringLiteral("<TABLE BORDER=1 Width=0 Class=BorderBackground>");
const QString kPlainTable = QStringLiteral("<TABLE BORDER=0 Width=0>");

constexpr const char* kDoesNotExist = "File # does not exist.";
constexpr const char* kTablesLeftOut =
    "The XML file would leave out # of the report's # tables: nothing was written.";

core::Outcome finished() {
    return core::Outcome::warned(core::Outcome::Kind::Saved, QStringLiteral("Export is finished."));
}

// A write of an export that failed, said as every writer of a file says it: why (fault),
// naming file, and what became of the file the planner chose (existed: one stood under its
// name). Shown in a message window: the export did not happen.
core::Outcome failedWrite(core::WriteFault fault, const QString& file, const QString& chosen,
                          bool existed) {
    QString text = core::CannotWriteMessage(fault);
    text.replace(text.indexOf('#'), 1, file);
    return core::Outcome::failed(text + QStringLiteral("\r\n") +
                                 core::KeptFileText(chosen, existed));
}

// Puts the file of the export at path in place: finished, or the failure said (failedWrite).
core::Outcome commitExport(ExportFile& out, const QString& path) {
    const bool existed = QFileInfo::exists(path);
    try {
        out.commit();
    } catch (const ExportError& error) {
        const QString file = error.path().isEmpty() ? path : error.path();
        return failedWrite(error.fault(), file, path, existed);
    }
    return finished();
}

// The item's value as text: numbers without the blanks of the printed form.
QString itemText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    return ExportableText(PrintForm(value).measured);
}

// The HTML text of an item; an empty cell keeps its height with a blank.
QString htmlText(const QVariant& value) {
    const QString text = itemText(value);
    if (text.isEmpty()) return QStringLiteral("&nbsp;");
    return HtmlText(text);
}

}  // namespace

QStringList HtmlHeadLines(const QString& styleSheet) {
    return {kHtmlMeta, "<LINK href=\"" + styleSheet + "\" type=text/css rel=stylesheet>"};
}

namespace {

void writeHtmlHead(ExportFile& out, const QString& styleSheet) {
    for (const QString& line : HtmlHeadLines(styleSheet)) out.writeLine(line);
}

void writeHtmlCell(ExportFile& out, const ReportColumn& cell) {
    out.writeLine(QStringLiteral("<TD valign=top  ") + BoxStyles(cell.BoxStyle).CssClass + ">");
    out.writeLine(QStringLiteral("<TABLE BORDER=0 Width=100%>"));
    for (const ReportLine& line : cell.Lines) {
        out.writeLine(QStringLiteral("<TR ") + LineStyles(line.LineStyle).CssClass + ">");
        for (const ReportItem& item : line.Items) {
            const TextStyle& style = TextStyles(item.TextStyle);
            out.writeLine(QStringLiteral("<TD Nowrap Width=100% ") + " Class = " + style.CssClass +
                          style.ExtraAttributes + ">" + htmlText(item.Value) + "</TD>");
        }
        out.writeLine(QStringLiteral("</TR>"));
    }
    out.writeLine(QStringLiteral("</TABLE>"));
    out.writeLine(QStringLiteral("</TD>"));
}

void writeHtmlCells(ExportFile& out, const ReportRow& row) {
    for (const ReportColumn& cell : row.Columns) writeHtmlCell(out, cell);
}

void writeHtmlBlock(ExportFile& out, const ReportBlock& block) {
    out.writeLine(block.Border ? kBorderTable : kPlainTable);
    for (const ReportRow& row : block.Rows) {
        if (row.NewTable) {
            out.writeLine(QStringLiteral("</TABLE>"));
            out.writeLine(row.Border ? kBorderTable : kPlainTable);
        }
        out.writeLine(QStringLiteral("<tr>"));
        writeHtmlCells(out, row);
        out.writeLine(QStringLiteral("</tr>"));
    }
    out.writeLine(QStringLiteral("</table>"));
    out.writeLine(QStringLiteral("<br>"));
}

QString linkLine(const HtmlLink& link) {
    return QStringLiteral("<A class=item  href=\"") + link.href + "\">" + htmlText(link.text) +
           "</a><br>";
}

void writeBlockPage(ExportFile& out, const ReportBlock& block, const QString& styleSheet) {
    for (const char* line : {"<HTML>", "<HEAD>"}) out.writeLine(QString::fromLatin1(line));
    writeHtmlHead(out, styleSheet);
    for (const char* line : {"</HEAD>", "<BODY>", "<TABLE BORDER=0 width=650>", "<TR>", "<TD>",
                             "<TABLE BORDER=0 width=100%>"})
        out.writeLine(QString::fromLatin1(line));
    for (const ReportRow& row : block.Rows) {
        if (row.NewTable) {
            out.writeLine(QStringLiteral("</TABLE>"));
            out.writeLine(QStringLiteral("<TABLE BORDER=1 Width=100% Class=BorderBackground>"));
        }
        out.writeLine(QStringLiteral("<TR>"));
        writeHtmlCells(out, row);
        out.writeLine(QStringLiteral("</TR>"));
    }
    for (const char* line : {"</TABLE>", "</TD>", "</TR>", "</TABLE>", "</BODY>", "</HTML>"})
        out.writeLine(QString::fromLatin1(line));
}

// The XML tree. The builders tag what the file is to hold where they design its XML (a
// report's header, the substitutions of a day); untagged levels then write nothing and
// untagged values are left out. Most reports tag nothing of their tables, and their rows
// belong in the file all the same: rows without any tag are written whole, as Rows of
// Cells in a Table, a cell of several values holding one Value element each. The writer
// counts the values it wrote, so that the export can tell a block that none reached.
class XmlWriter {
  public:
    explicit XmlWriter(ExportFile& out) : out_(out) {}

    void open(const QString& tag) {
        if (tag.isEmpty()) return;
        indent_ += 2;
        out_.writeLine(QString(indent_, QLatin1Char(' ')) + "<" + tag + ">");
    }
    void close(const QString& tag) {
        if (tag.isEmpty()) return;
        out_.writeLine(QString(indent_, QLatin1Char(' ')) + "</" + tag + ">");
        indent_ -= 2;
    }
    // A value one level below the element open now; an empty text writes nothing.
    void value(const QString& tag, const QVariant& value) {
        if (tag.isEmpty() || itemText(value).isEmpty()) return;
        const QString text = XmlEscape(value);
        out_.writeLine(QString(indent_ + 2, QLatin1Char(' ')) + "<" + tag + ">" + text + "</" +
                       tag + ">");
        ++written_;
    }
    void empty(const QString& tag) {
        out_.writeLine(QString(indent_ + 2, QLatin1Char(' ')) + "<" + tag + "/>");
    }
    int written() const { return written_; }

  private:
    ExportFile& out_;
    int indent_ = 0;
    int written_ = 0;
};

bool holdsText(const ReportItem& item) {
    return !itemText(item.Value).isEmpty();
}

bool holdsText(const ReportRow& row) {
    for (const ReportColumn& cell : row.Columns)
        for (const ReportLine& line : cell.Lines)
            for (const ReportItem& item : line.Items)
                if (holdsText(item)) return true;
    return false;
}

bool holdsText(const ReportBlock& block) {
    return std::any_of(block.Rows.begin(), block.Rows.end(),
                       [](const ReportRow& row) { return holdsText(row); });
}

bool tagged(const ReportRow& row) {
    if (!row.XmlTag.isEmpty()) return true;
    for (const ReportColumn& cell : row.Columns) {
        if (!cell.XmlTag.isEmpty()) return true;
        for (const ReportLine& line : cell.Lines) {
            if (!line.XmlTag.isEmpty()) return true;
            for (const ReportItem& item : line.Items)
                if (!item.XmlTag.isEmpty()) return true;
        }
    }
    return false;
}

void writeTaggedRow(XmlWriter& xml, const ReportRow& row) {
    xml.open(row.XmlTag);
    for (const ReportColumn& cell : row.Columns) {
        xml.open(cell.XmlTag);
        for (const ReportLine& line : cell.Lines) {
            xml.open(line.XmlTag);
            for (const ReportItem& item : line.Items) xml.value(item.XmlTag, item.Value);
            xml.close(line.XmlTag);
        }
        xml.close(cell.XmlTag);
    }
    xml.close(row.XmlTag);
}

void writeWholeCell(XmlWriter& xml, const ReportColumn& cell) {
    std::vector<const ReportItem*> values;
    for (const ReportLine& line : cell.Lines)
        for (const ReportItem& item : line.Items)
            if (holdsText(item)) values.push_back(&item);
    const QString tag = QStringLiteral("Cell");
    if (values.empty()) return xml.empty(tag);
    if (values.size() == 1) return xml.value(tag, values.front()->Value);
    xml.open(tag);
    for (const ReportItem* item : values) xml.value(QStringLiteral("Value"), item->Value);
    xml.close(tag);
}

void writeWholeRow(XmlWriter& xml, const ReportRow& row) {
    xml.open(QStringLiteral("Row"));
    for (const ReportColumn& cell : row.Columns) writeWholeCell(xml, cell);
    xml.close(QStringLiteral("Row"));
}

// A block with a tag of its own is written by its tags alone. In any other block a row that
// carries a tag is written by its tags, and each run of rows without one is a Table; rows
// without any text (spacing, empty frames) carry nothing and are passed over.
void writeBlock(XmlWriter& xml, const ReportBlock& block) {
    const QString table = QStringLiteral("Table");
    if (!block.XmlTag.isEmpty()) {
        xml.open(block.XmlTag);
        for (const ReportRow& row : block.Rows) writeTaggedRow(xml, row);
        xml.close(block.XmlTag);
        return;
    }
    bool inTable = false;
    for (const ReportRow& row : block.Rows) {
        if (tagged(row)) {
            if (inTable) xml.close(table);
            inTable = false;
            writeTaggedRow(xml, row);
        } else if (holdsText(row)) {
            if (!inTable) xml.open(table);
            inTable = true;
            writeWholeRow(xml, row);
        }
    }
    if (inTable) xml.close(table);
}

// A field of a CSV line; quoted only when it holds what would split or end it.
QString csvField(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    QString text = ExportableText(PrintForm(value).written);
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Item m of line l of the cell, or nullptr.
const ReportItem* itemAt(const ReportColumn& cell, size_t l, size_t m) {
    if (l >= cell.Lines.size() || m >= cell.Lines[l].Items.size()) return nullptr;
    return &cell.Lines[l].Items[m];
}

// The lines of one row: for every line index and item index that some cell has, one line
// with a field per cell.
void appendCsvRow(const ReportRow& row, QStringList& lines) {
    size_t most = 0;
    for (const ReportColumn& cell : row.Columns) {
        size_t items = 0;
        for (const ReportLine& line : cell.Lines) items += line.Items.size();
        most = std::max(most, items);
    }
    for (size_t l = 0; l < most; ++l) {
        for (size_t m = 0; m < most; ++m) {
            bool any = false;
            QStringList fields;
            for (const ReportColumn& cell : row.Columns) {
                const ReportItem* item = itemAt(cell, l, m);
                any = any || item;
                fields << (item ? csvField(item->Value) : QString());
            }
            if (any) lines << fields.join(QLatin1Char(';'));
        }
    }
}

}  // namespace

QString XmlEscape(const QVariant& value) {
    return XmlText(itemText(value));
}

namespace {

core::Outcome writeHtmlPage(const QString& path, const QString& styleSheet) {
    ExportFile out;
    if (!out.open(path)) return core::Outcome::unchanged();
    out.writeLine(QStringLiteral("<HTML><HEAD>"));
    writeHtmlHead(out, styleSheet);
    out.writeLine(QStringLiteral("</HEAD>"));
    out.writeLine(QStringLiteral("<BODY>"));
    for (const ReportBlock& block : CurrentReport().Blocks) writeHtmlBlock(out, block);
    out.writeLine(QStringLiteral("</BODY>"));
    out.writeLine(QStringLiteral("</HTML>"));
    return commitExport(out, path);
}

}  // namespace

core::Outcome ExportHtml(const QString& path) {
    return writeHtmlPage(path, kStyleSheet);
}

core::Outcome ExportHtmlReport(const QString& path) {
    // Every file is checked before the first is written: a refused export writes nothing.
    if (!core::CanWriteOutputFile(path)) return core::Outcome::unchanged();
    // The page is written where a link leads, and its style sheet goes beside it there.
    const QString page = core::CheckWriteTarget(path).path;
    // The page keeps the name the planner chose, even that of its style sheet, which then
    // takes another (names equal without regard to case are one file on some file systems).
    const bool pageTakesName =
        QFileInfo(page).fileName().compare(kStyleSheet, Qt::CaseInsensitive) == 0;
    const QString styleSheet = pageTakesName ? QStringLiteral("pl~2.css") : kStyleSheet;
    if (page.contains('/')) {
        const QString& source = core::Paths().styleSheetPath;
        const core::Outcome checked = CheckProgramFile(source, core::FolderOf(page), styleSheet);
        if (!checked.stored()) return checked;
        // Every check passed: a failure now is the disk's, said as the page's own would be.
        // The style sheet shares the page's folder, so a disk without room is the page's.
        const QString target = core::FolderOf(page) + styleSheet;
        const bool existed = QFileInfo::exists(path);
        try {
            core::CopyFileOver(source, target, core::LinkUse::Replace);
        } catch (const db::DbError& e) {
            const core::WriteFault fault = core::WriteFaultOf(e);
            return failedWrite(fault, fault == core::WriteFault::NoRoom ? path : target, path,
                               existed);
        }
    }
    return writeHtmlPage(path, styleSheet);
}

core::Outcome CheckProgramFile(const QString& source, const QString& folder, const QString& name,
                               QString* reason) {
    const QFileInfo from(source);
    if (source.isEmpty() || !from.isFile()) {
        if (reason) *reason = QStringLiteral("missing from the program folder");
        return core::Outcome::refused(QString::fromLatin1(kDoesNotExist), 0, source);
    }
    // The program names the copy itself: a link standing under its name is replaced, never
    // written through.
    const core::WriteCheck check = core::CheckWriteTarget(
        folder + (name.isEmpty() ? from.fileName() : name), core::LinkUse::Replace);
    if (check.refused()) {
        if (reason) *reason = check.reason();
        return core::Outcome::refused(check.text(), 0, check.first());
    }
    return core::Outcome::saved();
}

core::Outcome CopyProgramFile(const QString& source, const QString& folder, const QString& name,
                              QString* reason) {
    const core::Outcome checked = CheckProgramFile(source, folder, name, reason);
    if (!checked.stored()) return checked;
    const QString target = folder + (name.isEmpty() ? QFileInfo(source).fileName() : name);
    try {
        core::CopyFileOver(source, target, core::LinkUse::Replace);
    } catch (const db::DbError& e) {
        // The copy is built aside: what failed is told as every write tells it.
        const core::WriteFault fault = core::WriteFaultOf(e);
        if (reason) *reason = core::CannotWriteReason(fault);
        return core::Outcome::refused(core::CannotWriteLine(fault), 0, target);
    }
    return core::Outcome::saved();
}

void ExportHtmlIndex(ExportFile& out, const QString& styleSheet, const QString& logo,
                     const QList<HtmlLink>& pages, const QList<HtmlLink>& lists) {
    out.writeLine(QStringLiteral("<HTML>"));
    out.writeLine(QStringLiteral("<HEAD>"));
    writeHtmlHead(out, styleSheet);
    for (const char* line : {"<base target=\"main\">", "</HEAD>", "<BODY>", "<p align=center>"})
        out.writeLine(QString::fromLatin1(line));
    out.writeLine("<img border=0 src=" + logo + " width=32 height=32><br>");
    out.writeLine(QStringLiteral("</P>"));
    out.writeLine(QStringLiteral("<p align=left>"));
    for (const HtmlLink& page : pages) out.writeLine(linkLine(page));
    out.writeLine(QStringLiteral("<br>"));
    for (const HtmlLink& list : lists) out.writeLine(linkLine(list));
    for (const char* line : {"</P>", "</BODY>", "</HTML>"})
        out.writeLine(QString::fromLatin1(line));
}

void WriteHtmlBlockPage(ExportFile& out, const ReportBlock& block, const QString& styleSheet) {
    writeBlockPage(out, block, styleSheet);
}

core::Outcome ExportXml(const QString& path) {
    ExportFile out;
    if (!out.open(path)) return core::Outcome::unchanged();
    out.writeLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>"));
    out.writeLine(QStringLiteral("<root>"));
    XmlWriter xml(out);
    int withText = 0;
    int leftOut = 0;
    for (const ReportBlock& block : CurrentReport().Blocks) {
        const int before = xml.written();
        writeBlock(xml, block);
        if (!holdsText(block)) continue;
        ++withText;
        if (xml.written() == before) ++leftOut;
    }
    out.writeLine(QStringLiteral("</root>"));
    // A file without some of the report's tables is no export of the report; the target
    // keeps what it held.
    if (leftOut > 0)
        return core::Outcome::refused(QString::fromLatin1(kTablesLeftOut), 0, leftOut, withText);
    return commitExport(out, path);
}

core::Outcome ExportCsv(const QString& path) {
    ExportFile out;
    if (!out.open(path)) return core::Outcome::unchanged();
    QStringList lines;
    const std::vector<ReportBlock>& blocks = CurrentReport().Blocks;
    for (size_t b = 0; b < blocks.size(); ++b) {
        if (b > 0) lines << QString();
        for (const ReportRow& row : blocks[b].Rows) appendCsvRow(row, lines);
    }
    out.write(lines.join(QStringLiteral("\r\n")));
    return commitExport(out, path);
}

}  // namespace dd::printing
