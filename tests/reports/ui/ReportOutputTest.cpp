// The report window's output: the printer test before anything else, the printer choice,
// the preview with printing on request, a document built afresh from the current inputs on
// every press, and the file exports the handler answers (CSV, HTML, XML).

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "core/Context.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "core/WriteTarget.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"
#include "shell/MessageWindows.h"
#include "support/FullDisk.h"
#include "support/Scoped.h"

namespace dd::reports::test {
namespace {

class ReportOutputTest : public ReportWindowTest {
  protected:
    FIzpisOsnovnihNastavitve* open(int pageId) {
        FIzpisOsnovnihNastavitve* page = show(pageId);
        // The run gives its document back when it ends: what the preview and the printer
        // got is kept.
        page->setPreviewFunction([this](int slot) {
            ++previews;
            lastSlot = slot;
            previewed = documentTexts();
            return printRequested;
        });
        page->setPrintFunction([this] {
            ++prints;
            printed = documentTexts();
            return true;
        });
        return page;
    }
    // The texts of every item of the current document, in order.
    static QStringList documentTexts() {
        QStringList out;
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
            for (const printing::ReportRow& row : block.Rows)
                for (const printing::ReportColumn& cell : row.Columns)
                    for (const printing::ReportLine& line : cell.Lines)
                        for (const printing::ReportItem& item : line.Items)
                            out << item.Value.toString();
        return out;
    }

    gui::ScopedScriptedDialogs dialogs;
    int previews = 0, prints = 0, lastSlot = -1;
    bool printRequested = false;
    QStringList previewed, printed;
};

TEST_F(ReportOutputTest, WithoutAPrinterBothKeysWarnAndNothingElseHappens) {
    FIzpisOsnovnihNastavitve* page = open(kPageBuildings);
    page->setPrinterListFunction([] { return QStringList(); });
    const QString label = page->TiskalnikL()->Caption();
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F12}) {
        messages.shown.clear();
        key(k);
        EXPECT_EQ(messages.shown, QStringList{"There is no printer installed."}) << k;
        EXPECT_EQ(messages.modes.last(), core::kMsgWarning);
    }
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(dialogs->asked().empty());
    EXPECT_EQ(page->TiskalnikL()->Caption(), label);
    EXPECT_FALSE(core::Busy());
}

TEST_F(ReportOutputTest, SelectivePrintChoosesThePrinterAndShowsItsName) {
    FIzpisOsnovnihNastavitve* page = open(kPageUnits);
    page->TiskalnikL()->setCaption("stale");
    dialogs->answerPath(printing::kPdfPrinterName);
    key(Qt::Key_F12);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_TRUE(dialogs->asked()[0].printer.printers.contains(printing::kPdfPrinterName));
    EXPECT_EQ(page->TiskalnikL()->Caption(), "Printer:   " + printing::kPdfPrinterName);
    EXPECT_EQ(previews, 0);
}

TEST_F(ReportOutputTest, ToPrinterPreviewsAFreshDocumentAndPrintsOnlyOnRequest) {
    project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}});
    open(kPageBuildings);
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(lastSlot, 0);
    EXPECT_EQ(prints, 0);
    EXPECT_TRUE(previewed.contains("B1"));
    EXPECT_FALSE(core::Busy());

    project.insert("STAVBE", {{"OZNAKA", "B2"}, {"IME", "Annex"}});
    printRequested = true;
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(previewed.contains("B2"));
    EXPECT_EQ(printed, previewed);
}

// However a run ends (previewed, printed, exported, or failed on the way), the document it
// built is given back and its page plan is that of the empty document: nothing of one run
// stays in memory until the next.
TEST_F(ReportOutputTest, ARunGivesItsDocumentBackWhenItEnds) {
    dd::test::TempDir out;
    project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}});
    open(kPageBuildings);
    const struct {
        const char* run;
        Qt::Key key;
        bool printRequested;
        const char* file;
    } cases[] = {
        {"preview", Qt::Key_F5, false, nullptr},
        {"print", Qt::Key_F5, true, nullptr},
        {"export", Qt::Key_F6, false, "buildings.csv"},
        {"failed export", Qt::Key_F6, false, "missing/buildings.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        previewed.clear();
        printed.clear();
        printRequested = c.printRequested;
        if (c.file) dialogs->answerPath(out.file(c.file));
        key(c.key);
        if (!c.file) EXPECT_TRUE(previewed.contains("B1"));
        EXPECT_EQ(printed.contains("B1"), c.printRequested);
        EXPECT_TRUE(printing::CurrentReport().Blocks.empty());
        EXPECT_EQ(printing::CountPages(), 1);
        EXPECT_EQ(printing::CountDocumentHorizontalPages(), 1);
        EXPECT_FALSE(core::Busy());
    }
    QFile csv(out.file("buildings.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("B1"));
    EXPECT_FALSE(QFile::exists(out.file("missing/buildings.csv")));
}

// F6 writes the kind of the file type chosen in its dialog: a name typed without an extension
// gets the type's, and the file is of that kind.
TEST_F(ReportOutputTest, ToFileWritesTheKindOfTheFileTypeChosen) {
    dd::test::TempDir out;
    dd::test::ScopedProgramPaths paths;
    paths.useStyleSheet(DADA_PROGRAM_DIR "/pl.css");
    project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}});
    open(kPageBuildings);
    const struct {
        const char* typed;
        int type;  // the filter chosen in the dialog
        const char* written;
        const char* begins;
    } cases[] = {
        {"zz", 2, "zz.xml", "<?xml"},
        {"r_e_html", 1, "r_e_html.html", "<HTML>"},
        {"plain", 0, "plain.csv", ";;DadadeDeziv"},
        {"any", 3, "any.csv", ";;DadadeDeziv"},  // all files: the program's own default
        {"named.xml", 0, "named.xml", "<?xml"},  // an extension typed is the planner's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->chooseFilter(c.type);
        dialogs->answerPath(out.file(c.typed));
        key(Qt::Key_F6);
        ASSERT_FALSE(dialogs->asked().empty());
        EXPECT_EQ(dialogs->asked().back().file.filter,
                  "Comma delimited files (*.csv);;Html files (*.html);;XML files (*.xml);;All "
                  "files (*.*)");
        QFile written(out.file(c.written));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        EXPECT_TRUE(text.startsWith(c.begins)) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains("B1"));
        if (QString(c.typed) != c.written) EXPECT_FALSE(QFile::exists(out.file(c.typed)));
    }
}

TEST_F(ReportOutputTest, ExportsAskForTheFileAndRememberItsFolder) {
    dd::test::TempDir out;
    dd::test::ScopedProgramPaths paths;
    paths.useStyleSheet(DADA_PROGRAM_DIR "/pl.css");
    core::Settings().folders[kBasicListsFolder] = "/nowhere/";
    project.insert("KSV_UCENEC",
                   {{"OZNAKA", "S1"}, {"PRIIMEK", "Kos"}, {"IME", "Ana"}, {"SPOL", "Z"}});
    FIzpisOsnovnihNastavitve* page = open(kPageStudents);
    bool cancel = false;

    dialogs->answerPath(out.file("students.csv"));
    page->ButtonClick(core::kBtnCsv, cancel);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    const gui::FileRequest& asked = dialogs->asked()[0].file;
    EXPECT_EQ(asked.title, "Export data to ...");
    EXPECT_EQ(asked.fileName, "Students-2025-01-15.csv");
    EXPECT_EQ(asked.folder, "/nowhere/");
    EXPECT_EQ(asked.filter, "Comma delimited files (*.csv);;All files (*.*)");
    EXPECT_EQ(core::Settings().folders[kBasicListsFolder], QDir(out.path()).absolutePath() + "/");
    QFile csv(out.file("students.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.startsWith("Last name;Middle name;Name;ID")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kos;;Ana;S1")) << text.toStdString();

    dialogs->answerPath(out.file("students.html"));
    page->ButtonClick(core::kBtnHtml, cancel);
    EXPECT_TRUE(QFile::exists(out.file("students.html")));
    EXPECT_TRUE(QFile::exists(out.file("pl.css")));
    dialogs->answerPath(out.file("students.xml"));
    page->ButtonClick(core::kBtnXml, cancel);
    EXPECT_TRUE(QFile::exists(out.file("students.xml")));
    EXPECT_EQ(messages.shown.last(), "Export is finished.");

    // A cancelled dialog writes nothing and reports nothing.
    const int shown = messages.shown.size();
    dialogs->answerPath(std::nullopt);
    page->ButtonClick(core::kBtnXml, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(messages.shown.size(), shown);
    EXPECT_EQ(previews, 0);
}

// Before an export writes over a file, the planner is asked, a link named by the file it leads
// to; No shows the dialog again at the name chosen, and cancelling it leaves the file as it was.
TEST_F(ReportOutputTest, AnExportOverAFileAsksNamingWhereALinkLeads) {
    dd::test::TempDir out;
    const QString real = out.file("real.csv");
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_TRUE(QFile::link(real, out.file("link.csv")));
    FIzpisOsnovnihNastavitve* page = open(kPageBuildings);
    dialogs->answerPath(out.file("link.csv"));
    dialogs->answerPath(std::nullopt);
    bool cancel = false;
    page->ButtonClick(core::kBtnCsv, cancel);
    EXPECT_TRUE(messages.shown.contains(real + " already exists. Do you want to replace it?"))
        << messages.shown.join(" | ").toStdString();
    ASSERT_EQ(dialogs->asked().size(), 2u);
    EXPECT_FALSE(dialogs->asked()[0].file.confirmOverwrite) << "the dialog would name the link";
    EXPECT_EQ(dialogs->asked()[1].file.fileName, "link.csv");
    QFile kept(real);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

// F6 "To file" asks once for the file and writes the kind its extension names, with the
// proposal of every output of the page: its name and date in the folder kept for its kind.
TEST_F(ReportOutputTest, ToFileKeyWritesTheKindTheFileNames) {
    dd::test::TempDir out;
    dd::test::ScopedProgramPaths paths;
    paths.useStyleSheet(DADA_PROGRAM_DIR "/pl.css");
    core::Settings().folders[kBasicListsFolder] = "/nowhere/";
    project.insert("KSV_UCENEC",
                   {{"OZNAKA", "S1"}, {"PRIIMEK", "Kos"}, {"IME", "Ana"}, {"SPOL", "Z"}});
    open(kPageStudents);
    const struct {
        const char* answer;
        const char* written;
        const char* begins;
    } cases[] = {
        {"list.csv", "list.csv", "Last name;Middle name;Name;ID"},
        {"list", "list.csv", "Last name;Middle name;Name;ID"},
        {"list.txt", "list.txt", "Last name;Middle name;Name;ID"},
        {"page.HTML", "page.HTML", "<HTML><HEAD>"},
        {"page.htm", "page.htm", "<HTML><HEAD>"},
        {"data.xml", "data.xml", "<?xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs->clear();
        messages.shown.clear();
        dialogs->answerPath(out.file(c.answer));
        key(Qt::Key_F6);
        ASSERT_EQ(dialogs->asked().size(), 1u);
        const gui::FileRequest& asked = dialogs->asked()[0].file;
        EXPECT_EQ(asked.title, "Export data to ...");
        EXPECT_EQ(asked.fileName, "Students-2025-01-15.csv");
        EXPECT_EQ(asked.filter,
                  "Comma delimited files (*.csv);;Html files (*.html);;XML files (*.xml);;"
                  "All files (*.*)");
        QFile file(out.file(c.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.begins));
        EXPECT_EQ(messages.shown, QStringList{"Export is finished."});
        EXPECT_EQ(asked.folder, "/nowhere/");
        EXPECT_EQ(core::Settings().folders[kBasicListsFolder],
                  QDir(out.path()).absolutePath() + "/");
        core::Settings().folders[kBasicListsFolder] = "/nowhere/";
    }
    EXPECT_TRUE(QFile::exists(out.file("pl.css")));
    EXPECT_FALSE(QFile::exists(out.file("list")));
    EXPECT_EQ(previews, 0);

    // While no folder is kept for the kind, the documents folder is proposed.
    core::Settings().folders[kBasicListsFolder].clear();
    dialogs->clear();
    dialogs->answerPath(std::nullopt);
    key(Qt::Key_F6);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(dialogs->asked()[0].file.folder,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_TRUE(core::Settings().folders[kBasicListsFolder].isEmpty());
    EXPECT_FALSE(core::Busy());
}

// Page 88 of two chosen units written "To file" as XML holds the students of both.
TEST_F(ReportOutputTest, StudentsOfTwoUnitsReachTheirXmlFile) {
    dd::test::TempDir out;
    const int arrangement = project.arrangement("2026");
    core::current().arrangementId = arrangement;
    core::current().arrangementName = "2026";
    const auto student = [&](const QString& surname, int unit) {
        const qint64 id = project.insert(
            "KSV_UCENEC", {{"OZNAKA", surname.left(1)}, {"PRIIMEK", surname}, {"IME", "Ana"}});
        project.insert("KSV_UCENCI_ODDELKA",
                       {{"ID_UCENCA", id}, {"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}});
    };
    const int u1 = project.unit("1A"), u2 = project.unit("2B");
    student("Kos", u1);
    student("Bor", u2);
    FIzpisOsnovnihNastavitve* page = open(kPageStudentsOfUnit);
    page->IzborMTB()->AddItem(u1);
    page->IzborMTB()->AddItem(u2);
    dialogs->answerPath(out.file("students.xml"));
    key(Qt::Key_F6);
    QFile xml(out.file("students.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray text = xml.readAll();
    for (const char* row : {"<Cell>Unit: 1A</Cell>", "<Cell>Kos Ana</Cell>",
                            "<Cell>Unit: 2B</Cell>", "<Cell>Bor Ana</Cell>"})
        EXPECT_TRUE(text.contains(row)) << row << "\n" << text.toStdString();
    EXPECT_EQ(messages.shown.last(), "Export is finished.");
}

// Printed on the PDF printer, the file's question proposes the report's name and date (the
// page's own date or period where it has one) in the folder kept for the kind of report,
// and keeps the folder the planner chose.
TEST_F(ReportOutputTest, PdfProposesTheReportsNameAndDateInItsFolder) {
    dd::test::TempDir out;
    core::CurrentDate() = QDate(2024, 12, 9);
    core::RealizationStart() = QDate(2024, 11, 1);
    core::RealizationEnd() = QDate(2024, 11, 30);
    const struct {
        int pageId;
        int folder;
        const char* proposed;
    } cases[] = {
        {kPageBuildings, kBasicListsFolder, "Buildings-2025-01-15.pdf"},
        {kPageAbsentTeachers, kManagementFolder, "Teachers-2024-12-09.pdf"},
        {kPageRealizationTimetables, kManagementFolder, "Time_tables-2024-11-01_2024-11-30.pdf"},
    };
    printRequested = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        core::Settings().folders[c.folder] = "/kept/";
        FIzpisOsnovnihNastavitve* page = open(c.pageId);
        page->setPrintFunction(nullptr);
        dialogs->clear();
        const QString pdf = out.file(QString::fromLatin1(c.proposed));
        dialogs->answerPath(pdf);
        key(Qt::Key_F5);
        ASSERT_EQ(dialogs->asked().size(), 1u);
        EXPECT_EQ(dialogs->asked()[0].file.fileName, c.proposed);
        EXPECT_EQ(dialogs->asked()[0].file.folder, "/kept/");
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(core::Settings().folders[c.folder], QDir(out.path()).absolutePath() + "/");
    }
}

// F6 writes a list under any name the system takes, its longest included, whether typed whole
// or given its extension; a longer one is refused in the program's words before anything is
// written.
TEST_F(ReportOutputTest, AnExportTakesTheLongestNameTheSystemTakes) {
    dd::test::TempDir out;
    project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}});
    open(kPageBuildings);
    const qsizetype most = core::NameBytesAllowed(out.path());
    const struct {
        qsizetype typed;  // bytes of the name typed
        const char* ending;
        qsizetype written;  // bytes of the file's name, 0: none
    } cases[] = {
        {most, ".csv", most},
        {most - 4, "", most},  // the type's extension added
        {most - 3, "", 0},
        {most + 1, ".csv", 0},
    };
    for (const auto& c : cases) {
        const QString typed = QString(c.typed - qsizetype(qstrlen(c.ending)), 'r') + c.ending;
        SCOPED_TRACE(typed.size());
        const QString written = typed.endsWith(".csv") ? typed : typed + ".csv";
        dialogs->chooseFilter(0);
        dialogs->answerPath(out.file(typed));
        messages.shown.clear();
        key(Qt::Key_F6);
        if (c.written == 0) {
            EXPECT_FALSE(QFileInfo::exists(out.file(written)));
            EXPECT_EQ(messages.shown.join(" | "),
                      "The name of file  '" + out.file(written) +
                          "' is too long for its disk. Choose a shorter name.");
            continue;
        }
        ASSERT_EQ(written.toUtf8().size(), c.written);
        QFile file(out.file(written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("B1"));
        EXPECT_EQ(messages.shown.join(" | "), "Export is finished.");
        ASSERT_TRUE(file.remove());
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// An export over an earlier file onto a disk without room: whatever its kind, and whichever of
// its files finds no room first (a page's style sheet before the page), the planner is told in
// a message window that the disk of the file chosen is full and that the file was kept, and it
// is, to the byte, with nothing left beside it; once room is made the same export is written.
TEST_F(ReportOutputTest, AnExportThatFindsNoRoomSaysSoAndKeepsTheFileItWouldReplace) {
    dd::test::TempDir dir;
    const dd::test::OwnFileSystem fs = dd::test::RunInOwnFileSystem(dir.file("mounted"));
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    if (fs.mounted.isEmpty()) return;
    dd::test::ScopedProgramPaths paths;
    paths.useStyleSheet(DADA_PROGRAM_DIR "/pl.css");
    shell::ui::MessageWindows windows;  // the program's messages, through the scripted dialogs
    project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}});
    open(kPageBuildings);
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
    };
    const auto status = [] {
        return controls::CommandBar()->StatusLine()->textBox(0)->Caption().trimmed();
    };
    for (const char* name : {"r.html", "r.csv", "r.xml"}) {
        const QString path = fs.mounted + "/" + name;
        dialogs->answerPath(path);
        key(Qt::Key_F6);
        ASSERT_EQ(status(), "Export is finished.");
        const QByteArray before = bytes(path);
        const QStringList files =
            QDir(fs.mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // No byte; for a page a few KiB as well, which its style sheet's copy does not fit.
        for (const qint64 room : {qint64(0), qint64(4096)}) {
            if (room > 0 && !QString(name).endsWith(".html")) continue;
            SCOPED_TRACE(QString("%1 with %2 bytes free").arg(name).arg(room).toStdString());
            dd::test::FillDisk(fs.mounted, room);
            const qsizetype asked = dialogs->messageTexts().size();
            dialogs->answerPath(path);
            dialogs->answerButton(0);  // Yes, replace it
            controls::CommandBar()->StatusLine()->setText(QString());
            key(Qt::Key_F6);
            const QStringList texts = dialogs->messageTexts().mid(asked);
            ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
            EXPECT_EQ(texts[0], QString(name) + " already exists. Do you want to replace it?");
            EXPECT_EQ(texts[1], "The disk of file " + path +
                                    " is full.\r\nFree some space and try again.\r\nThe file " +
                                    path + " was kept as it was.");
            EXPECT_NE(status(), "Export is finished.");
            EXPECT_EQ(bytes(path), before);
            ASSERT_TRUE(QFile::remove(fs.mounted + "/filler"));
            EXPECT_EQ(QDir(fs.mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
        }
        dialogs->answerPath(path);
        dialogs->answerButton(0);
        key(Qt::Key_F6);
        EXPECT_EQ(status(), "Export is finished.");
        EXPECT_EQ(bytes(path), before);  // the same list again
    }
}

}  // namespace
}  // namespace dd::reports::test
