// The exports of the current document: HTML page, the site's menu page and pages per block,
// XML and CSV, as files of Windows-1250 text with CR LF line ends.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "platform/text/Codepage.h"
#include "printing/ExportFile.h"
#include "printing/ReportExport.h"
#include "printing/ReportFixture.h"
#include "support/Scoped.h"

namespace dd::printing::test {
namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's lines (split at CR LF, so a lone LF would stay inside a line).
QStringList readLines(const QString& path) {
    return text::fromCp1250(readBytes(path)).split(QStringLiteral("\r\n"));
}

// One block of one row per entry; every cell a line of the given items.
void addItemRow(const QList<QVariant>& items, const QString& itemTag = QString()) {
    AddRow(0, false, false, false);
    AddColumn(2, 2000, false, false);
    AddLine(240, 0);
    for (const QVariant& v : items) AddItem(v, 0, true, 0, 0, itemTag);
}

class ReportExportTest : public ReportFixture {
  protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    // The answer a window shows: a written file ends with "Export is finished." on the
    // status line.
    static bool finished(const core::Outcome& answer) {
        return answer.stored() && answer.text == "Export is finished.";
    }
    // Makes the program's style sheet the one at path; the paths are put back when the test ends.
    QString useStyleSheet(const QString& path = QStringLiteral(DADA_PROGRAM_DIR "/pl.css")) {
        paths_.useStyleSheet(path);
        return path;
    }
    QTemporaryDir dir;

  private:
    dd::test::ScopedProgramPaths paths_;
};

TEST_F(ReportExportTest, HtmlPageWritesHeadBlocksAndCellsAsNestedTables) {
    AddBlock(false, 0, false, -1, "", true);
    AddRow(0, false, false, false);
    AddCell("Ana", 2, 0, 2000, 240);
    AddRow(0, false, true, false);  // a new table without a border
    AddCell(QString(), 0, 12, 1000, 240);
    const core::Outcome answer = ExportHtml(file("r.html"));

    const QByteArray bytes = readBytes(file("r.html"));
    EXPECT_TRUE(bytes.endsWith("</HTML>\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    const QStringList expected = {
        "<HTML><HEAD>",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-2">)",
        R"(<LINK href="pl.css" type=text/css rel=stylesheet>)",
        "</HEAD>",
        "<BODY>",
        "<TABLE BORDER=1 Width=0 Class=BorderBackground>",
        "<tr>",
        "<TD valign=top   Class=NormalBackground >",
        "<TABLE BORDER=0 Width=100%>",
        "<TR >",
        "<TD Nowrap Width=100%  Class = TextLeft>Ana</TD>",
        "</TR>",
        "</TABLE>",
        "</TD>",
        "</tr>",
        "</TABLE>",
        "<TABLE BORDER=0 Width=0>",
        "<tr>",
        "<TD valign=top  >",
        "<TABLE BORDER=0 Width=100%>",
        "<TR >",
        "<TD Nowrap Width=100%  Class = Turn ColSpan = 2 >&nbsp;</TD>",
        "</TR>",
        "</TABLE>",
        "</TD>",
        "</tr>",
        "</table>",
        "<br>",
        "</BODY>",
        "</HTML>",
        "",
    };
    EXPECT_EQ(readLines(file("r.html")), expected);
    EXPECT_TRUE(finished(answer));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ReportExportTest, HtmlAndXmlTextsAreEscapedAndKeepEveryCharacter) {
    AddBlock(false, 0, false, -1, "", false);
    const QString odd = QString::fromUtf8("A & B <1>");
    const QString letters = QString::fromUtf8("šŽ č 日 ą");
    addItemRow({odd, letters, QString("x\x01y"), 0, QString()}, "V");
    ExportHtml(file("r.html"));
    ExportXml(file("r.xml"));

    const QByteArray html = readBytes(file("r.html"));
    EXPECT_TRUE(html.contains(">A &amp; B &lt;1&gt;</TD>"));
    // š and Ž as the ISO-8859-2 bytes, č as itself, the rest as a character reference: ą too,
    // whose Windows-1250 byte the page's ISO-8859-2 reads as š.
    EXPECT_TRUE(html.contains(">\xB9\xAE \xE8 &#26085; &#261;</TD>")) << html.toStdString();
    EXPECT_TRUE(html.contains(">&nbsp;</TD>"));

    const QStringList xml = readLines(file("r.xml"));
    const QStringList expected = {
        R"(<?xml version="1.0" encoding="windows-1250" ?>)",
        "<root>",
        "  <V>A &amp; B &lt;1&gt;</V>",
        QString::fromUtf8("  <V>šŽ č &#26085; ą</V>"),
        "  <V>xy</V>",
        "  <V>0</V>",
        "</root>",
        "",
    };
    EXPECT_EQ(xml, expected);
}

// A block with its own tag writes its tagged levels, indented by their depth, and leaves out
// what is untagged (here the caption row); elsewhere rows without tags are written whole.
TEST_F(ReportExportTest, XmlWritesTaggedBlocksByTheirTagsAndUntaggedBlocksWhole) {
    AddBlock(false, 0, false, -1, "", false);  // no text: nothing
    addItemRow({QString()});
    ExportXml(file("empty.xml"));
    EXPECT_EQ(readLines(file("empty.xml")).size(), 4);  // three lines and the last line end

    BeginReport(false, false);
    AddBlock(false, 0, false, -1, "", false, "Teacher");
    addItemRow({"Subject", "Hours"});
    AddRow(0, false, false, false, "Day");
    AddColumn(2, 2000, false, false);  // untagged cell and line
    AddLine(240, 0);
    AddItem("MAT", 0, true, 0, 0, "Subject");
    AddItem(7, 0, true, 0, 0, "Hours");
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    AddCell("Unit: 1A", 2, 0, 2000, 240);
    addItemRow({QString()});  // a row without text
    AddRow(0, false, false, false);
    AddCell("Kos Ana", 2, 0, 2000, 240);
    AddCell(QString(), 2, 0, 2000, 240);
    AddColumn(2, 2000, false, false);
    AddLine(240, 0);
    AddItem("a & b", 0, true, 0, 0);
    AddLine(240, 0);
    AddItem(0, 0, true, 0, 0);
    // A header's tagged row, then a table in the same block.
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"School"}, "SchoolName");
    addItemRow({"Label"});
    const core::Outcome answer = ExportXml(file("tagged.xml"));
    const QStringList expected = {
        R"(<?xml version="1.0" encoding="windows-1250" ?>)",
        "<root>",
        "  <Teacher>",
        "    <Day>",
        "      <Subject>MAT</Subject>",
        "      <Hours>7</Hours>",
        "    </Day>",
        "  </Teacher>",
        "  <Table>",
        "    <Row>",
        "      <Cell>Unit: 1A</Cell>",
        "    </Row>",
        "    <Row>",
        "      <Cell>Kos Ana</Cell>",
        "      <Cell/>",
        "      <Cell>",
        "        <Value>a &amp; b</Value>",
        "        <Value>0</Value>",
        "      </Cell>",
        "    </Row>",
        "  </Table>",
        "  <SchoolName>School</SchoolName>",
        "  <Table>",
        "    <Row>",
        "      <Cell>Label</Cell>",
        "    </Row>",
        "  </Table>",
        "</root>",
        "",
    };
    EXPECT_EQ(readLines(file("tagged.xml")), expected);
    EXPECT_TRUE(finished(answer));
}

// A block whose tags select none of its values would be missing from the file: the file is
// not written and the answer says how many of the report's tables would be left out.
TEST_F(ReportExportTest, XmlThatWouldLeaveOutATableIsNotWrittenAndSaysSo) {
    const QString path = file("r.xml");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"School"}, "SchoolName");
    for (int i = 0; i < 2; ++i) {
        AddBlock(false, 0, false, -1, "", false, "Unit");
        addItemRow({"Kos Ana"});
    }
    AddBlock(false, 0, false, -1, "", false, "Unit");  // no text to lose
    addItemRow({QString()});
    const core::Outcome answer = ExportXml(path);
    EXPECT_TRUE(answer.refused());
    EXPECT_EQ(answer.text,
              "The XML file would leave out # of the report's # tables: nothing was written.");
    EXPECT_EQ(answer.argument, 2);
    EXPECT_EQ(answer.argument2, 3);
    EXPECT_EQ(readBytes(path), "old");
}

// No export carries control characters, U+FFFE, U+FFFF or half a surrogate pair; tab, line
// ends and whole pairs stay. The XML stays well-formed.
TEST_F(ReportExportTest, NoExportCarriesWhatXmlForbidsOrControlCharacters) {
    QString odd;
    for (char16_t c = 0; c < 0x20; ++c)
        if (c != u'\t' && c != u'\n' && c != u'\r') odd += QChar(c);
    for (char16_t c = 0x7F; c <= 0x9F; ++c) odd += QChar(c);
    odd += QChar(0xFFFE);
    odd += QChar(0xFFFF);
    odd += QChar(0xD800);  // a high half alone
    const QString smile = QString::fromUtf8("\U0001F600");
    const QString value = "a" + odd + "b" + smile + QChar(0xDC00) + "c\td";
    AddBlock(false, 0, false, -1, "Name" + odd, false);
    addItemRow({value}, "V");
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({value});
    ASSERT_TRUE(finished(ExportXml(file("r.xml"))));
    ASSERT_TRUE(finished(ExportHtml(file("r.html"))));
    ASSERT_TRUE(finished(ExportCsv(file("r.csv"))));
    ExportFile menu;
    ASSERT_TRUE(menu.open(file("menu.html")));
    ExportHtmlIndex(menu, "pl.css", "pl.gif", {{"p.html", "Name" + odd}}, {});
    menu.commit();

    const QString xml = text::fromCp1250(readBytes(file("r.xml")));
    EXPECT_TRUE(xml.contains("<V>ab&#128512;c\td</V>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<Cell>ab&#128512;c\td</Cell>")) << xml.toStdString();
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (!xmllint.isEmpty()) EXPECT_EQ(QProcess::execute(xmllint, {"--noout", file("r.xml")}), 0);

    EXPECT_TRUE(readBytes(file("r.html")).contains(">ab&#128512;c\td</TD>"));
    EXPECT_TRUE(readBytes(file("menu.html")).contains(">Name</a>"));
    EXPECT_EQ(readBytes(file("r.csv")), text::toCp1250("ab" + smile + "c\td") + "\r\n\r\n" +
                                            text::toCp1250("ab" + smile + "c\td"));
    for (const char* name : {"r.xml", "r.html", "r.csv", "menu.html"})
        for (char c : readBytes(file(QString::fromLatin1(name))))
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' ||
                        c == '\n')
                << name << " holds " << int(c);
}

TEST_F(ReportExportTest, CsvFlattensRowsByLineAndItemIndex) {
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    AddColumn(2, 2000, false, false);
    AddLine(240, 0);
    AddItem("a1", 0, true, 0, 0);
    AddItem("a2", 0, true, 0, 0);
    AddLine(240, 0);
    AddItem("a3", 0, true, 0, 0);
    AddCell("b1", 2, 0, 2000, 240);
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({5, -2.5});
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"x;y", "say \"hi\"", "two\nlines", "plain"});
    const core::Outcome answer = ExportCsv(file("r.csv"));
    EXPECT_EQ(readBytes(file("r.csv")),
              "a1;b1\r\na2;\r\na3;\r\n"
              "\r\n"
              " 5 \r\n-2.5 \r\n"
              "\r\n"
              "\"x;y\"\r\n\"say \"\"hi\"\"\"\r\n\"two\nlines\"\r\nplain");
    EXPECT_TRUE(finished(answer));
}

TEST_F(ReportExportTest, AFileThatCannotBeWrittenIsReportedAndNothingIsWritten) {
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"a"});
    const QString missing = file("missing/r.csv");
    // Named where it fails; the answer adds nothing.
    for (const core::Outcome& answer :
         {ExportCsv(missing), ExportXml(file("missing/r.xml")), ExportHtml(dir.path())})
        EXPECT_EQ(answer.kind, core::Outcome::Kind::Unchanged);
    EXPECT_EQ(messages.texts,
              QStringList({"File # is write protected.", "File # is write protected.",
                           "The name # is taken by a folder."}));
    EXPECT_EQ(messages.args.first(), missing);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(ReportExportTest, AReportPageGetsTheProgramStyleSheetBesideIt) {
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"a"});
    const QString styleSheet = useStyleSheet();
    EXPECT_TRUE(finished(ExportHtmlReport(file("r.html"))));
    EXPECT_EQ(readBytes(file("pl.css")), readBytes(styleSheet));
    EXPECT_TRUE(readBytes(file("r.html")).contains("<LINK href=\"pl.css\""));

    // Without the program's style sheet nothing is written, the missing file named.
    messages.texts.clear();
    useStyleSheet(file("nowhere/pl.css"));
    const core::Outcome missing = ExportHtmlReport(file("s.html"));
    EXPECT_FALSE(QFile::exists(file("s.html")));
    EXPECT_TRUE(missing.refused());
    EXPECT_EQ(missing.text, "File # does not exist.");
    EXPECT_EQ(missing.argument, file("nowhere/pl.css"));
}

// The style sheet is a file the program names itself: a link standing under its name is
// replaced by the style sheet, and the file it led to, the planner's, stays as it was; a
// folder under its name refuses the export before the page is written.
TEST_F(ReportExportTest, AReportPageNeverWritesItsStyleSheetThroughALinkNorBesideAFolder) {
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"a"});
    const QString styleSheet = useStyleSheet();
    ASSERT_TRUE(QDir().mkpath(file("shared")) && QDir().mkpath(file("mine")));
    QFile planners(file("mine/thesis.txt"));
    ASSERT_TRUE(planners.open(QIODevice::WriteOnly));
    planners.write("the planner's own");
    planners.close();
    ASSERT_TRUE(QFile::link(file("mine/thesis.txt"), file("shared/pl.css")));
    EXPECT_TRUE(finished(ExportHtmlReport(file("shared/r.html"))));
    EXPECT_EQ(readBytes(file("mine/thesis.txt")), "the planner's own");
    EXPECT_FALSE(QFileInfo(file("shared/pl.css")).isSymLink());
    EXPECT_EQ(readBytes(file("shared/pl.css")), readBytes(styleSheet));
    EXPECT_TRUE(readBytes(file("shared/r.html")).contains("<LINK href=\"pl.css\""));

    ASSERT_TRUE(QDir().mkpath(file("folder/pl.css")));
    const core::Outcome refused = ExportHtmlReport(file("folder/r.html"));
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.text, "The name # is taken by a folder.");
    EXPECT_EQ(refused.argument, file("folder/pl.css"));
    EXPECT_EQ(QDir(file("folder")).entryList(QDir::Files | QDir::System), QStringList());
}

// A page the planner names like its style sheet keeps that name; the style sheet takes
// another, which the page links.
TEST_F(ReportExportTest, AReportPageNamedLikeItsStyleSheetKeepsBoth) {
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"a"});
    const QByteArray styleSheet = readBytes(useStyleSheet());
    for (const char* name : {"pl.css", "PL.CSS"}) {
        const QString folder = file(QString::fromLatin1(name) + "-folder");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString page = folder + "/" + name;
        EXPECT_TRUE(finished(ExportHtmlReport(page))) << name;
        EXPECT_TRUE(readBytes(page).startsWith("<HTML>")) << name;
        EXPECT_TRUE(readBytes(page).contains("<LINK href=\"pl~2.css\"")) << name;
        EXPECT_EQ(readBytes(folder + "/pl~2.css"), styleSheet) << name;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << name;
    }
}

// A page written through a symbolic link lands where the link leads, and its style sheet with
// it; through a link that leads nowhere nothing at all is written.
TEST_F(ReportExportTest, AReportPageThroughALinkHasItsStyleSheetWhereItLands) {
    AddBlock(false, 0, false, -1, "", false);
    addItemRow({"a"});
    const QString styleSheet = useStyleSheet();
    ASSERT_TRUE(QDir().mkpath(file("links")) && QDir().mkpath(file("pages")));
    QFile old(file("pages/report.html"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(QFile::link(file("pages/report.html"), file("links/report.html")));
    ASSERT_TRUE(QFile::link(file("pages/gone.html"), file("links/gone.html")));

    EXPECT_TRUE(finished(ExportHtmlReport(file("links/report.html"))));
    EXPECT_TRUE(readBytes(file("pages/report.html")).contains("<LINK href=\"pl.css\""));
    EXPECT_EQ(readBytes(file("pages/pl.css")), readBytes(styleSheet));
    EXPECT_FALSE(QFileInfo::exists(file("links/pl.css")));

    // The link that leads nowhere: refused and named, nothing written on either side.
    ASSERT_TRUE(QFile::remove(file("pages/pl.css")));
    messages.texts.clear();
    EXPECT_FALSE(ExportHtmlReport(file("links/gone.html")).stored());
    EXPECT_EQ(messages.texts, QStringList{"The file # is a link to #, which does not exist."});
    EXPECT_EQ(QDir(file("pages")).entryList(QDir::Files), QStringList{"report.html"});
    EXPECT_EQ(QDir(file("links")).entryList(QDir::Files | QDir::System),
              QStringList({"gone.html", "report.html"}));
}

TEST_F(ReportExportTest, AFileThatFailsOnCommitIsAnErrorAndLeavesNoHalfFile) {
    QDir(dir.path()).mkdir("gone");
    const QString path = file("gone/r.csv");
    ExportFile out;
    ASSERT_TRUE(out.open(path));
    out.writeLine("a;b");
    QDir(file("gone")).removeRecursively();  // the folder disappears meanwhile
    EXPECT_THROW(out.commit(), ExportError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportExportTest, MenuPageLinksItsPagesAndThenItsLists) {
    ExportFile out;
    ASSERT_TRUE(out.open(file("menu.html")));
    ExportHtmlIndex(out, "pl~2.css", "pl.gif",
                    {{"Teacher_Block_One_A_B_I.html", "Block One"},
                     {"Teacher_Zhan_%26__Co__A_B_I.html", QString::fromUtf8("Žan & \"Co\"")}},
                    {{"Teachers.html", "Teachers"}, {"Rooms~2.html", "Rooms"}});
    out.commit();
    const QStringList expected = {
        "<HTML>",
        "<HEAD>",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-2">)",
        R"(<LINK href="pl~2.css" type=text/css rel=stylesheet>)",
        R"(<base target="main">)",
        "</HEAD>",
        "<BODY>",
        "<p align=center>",
        "<img border=0 src=pl.gif width=32 height=32><br>",
        "</P>",
        "<p align=left>",
        R"(<A class=item  href="Teacher_Block_One_A_B_I.html">Block One</a><br>)",
        QString::fromUtf8(
            R"(<A class=item  href="Teacher_Zhan_%26__Co__A_B_I.html">®an &amp; "Co"</a><br>)"),
        "<br>",
        R"(<A class=item  href="Teachers.html">Teachers</a><br>)",
        R"(<A class=item  href="Rooms~2.html">Rooms</a><br>)",
        "</P>",
        "</BODY>",
        "</HTML>",
        "",
    };
    EXPECT_EQ(readLines(file("menu.html")), expected);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ReportExportTest, ABlockPageIsOneTableOfItsRows) {
    AddBlock(false, 0, false, -1, "Block One", true);
    addItemRow({"a"});
    AddRow(0, false, true, false);
    AddCell("b", 2, 0, 2000, 240);
    ExportFile out;
    ASSERT_TRUE(out.open(file("page.html")));
    WriteHtmlBlockPage(out, CurrentReport().Blocks.front(), "pl.css");
    out.commit();

    const QStringList page = readLines(file("page.html"));
    EXPECT_EQ(page.mid(0, 4),
              QStringList({"<HTML>", "<HEAD>",
                           R"(<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-2">)",
                           R"(<LINK href="pl.css" type=text/css rel=stylesheet>)"}));
    EXPECT_EQ(page.mid(5, 5), QStringList({"<BODY>", "<TABLE BORDER=0 width=650>", "<TR>", "<TD>",
                                           "<TABLE BORDER=0 width=100%>"}));
    // A new table has a border whatever the row says.
    const int second = page.indexOf("<TABLE BORDER=1 Width=100% Class=BorderBackground>");
    ASSERT_GT(second, 0);
    EXPECT_EQ(page[second - 1], "</TABLE>");
    EXPECT_EQ(page.mid(page.size() - 7),
              QStringList({"</TABLE>", "</TD>", "</TR>", "</TABLE>", "</BODY>", "</HTML>", ""}));
}

}  // namespace
}  // namespace dd::printing::test
