// The printout run from the page's keys: F5 "To printer" through the scripted preview and
// printer, F2 "Unprinted", F11 "HTML" through the scripted save dialog, F12 "Sel. print.",
// and what each writes (printed marks, site files, the remembered folder).

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "controls/VoLabel.h"
#include "controls/VoTipka.h"
#include "core/Paths.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ui/PrintoutPageFixture.h"
#include "support/TempDir.h"
#include "support/Scoped.h"

namespace dd::printing {
namespace {

using test::PrintoutPageFixture;

int marks(test::PrintoutSchool& s) {
    return s.project.count("TERMINI",
                           "ODDELEK_NASTISNJEN + UCITELJ_NATISNJEN + "
                           "PROSTOR_NATISNJEN > 0");
}

TEST_F(PrintoutPageFixture, PrintingFromThePreviewMarksOnlyUnitTeacherAndRoomTimetables) {
    core::Settings().tabularUnitsOptions = {"N", "N", "N", "Y", "N", "N", "N", "N", "N"};
    school.student(51, "S1", 11);  // the free-students page lists units with students
    struct Case {
        int page;
        int id;
        bool requested;
        bool printerDone;
        const char* column;  // marked column, or nullptr
        int slot;
    };
    const Case cases[] = {
        {kPageUnits, 11, false, true, nullptr, 0},  // closed without Print
        {kPageUnits, 11, true, false, nullptr, 0},  // the job was cancelled at the printer
        {kPageTabularUnits, 11, true, true, nullptr, 1},
        {kPageFreeStudents, 11, true, true, nullptr, 1},
        {kPageUnits, 11, true, true, "ODDELEK_NASTISNJEN", 0},
        {kPageTeachers, 2, true, true, "UCITELJ_NATISNJEN", 0},
        {kPageRooms, 21, true, true, "PROSTOR_NATISNJEN", 0},
    };
    for (const Case& c : cases) {
        show(c.page);
        choose(c.id);
        ASSERT_EQ(chosen().size(), 1) << c.page;
        printRequested = c.requested;
        printed = c.printerDone;
        const int before = previews;
        key(Qt::Key_F5);
        EXPECT_EQ(previews, before + 1) << c.page;
        EXPECT_EQ(lastSlot, c.slot) << c.page;
        EXPECT_FALSE(core::Busy());
        if (c.column)
            EXPECT_EQ(school.marked(c.column), c.page == kPageTeachers ? 1 : 2) << c.page;
        else
            EXPECT_EQ(marks(school), 0) << c.page;
    }
}

// The document of a run lives from its build to the end of its print or export, then goes
// back with its page plan, and the next run builds its own: printed, only previewed or
// written as a site.
TEST_F(PrintoutPageFixture, ARunGivesItsDocumentBackWhenItEnds) {
    show(kPageUnits);
    choose(11);
    size_t previewed = 0, printedBlocks = 0;
    page.setPreviewFunction([&](int) {
        previewed = CurrentReport().Blocks.size();
        return printRequested;
    });
    page.setPrintFunction([&] {
        printedBlocks = CurrentReport().Blocks.size();
        return true;
    });
    for (bool requested : {true, false, true}) {
        printRequested = requested;
        previewed = printedBlocks = 0;
        key(Qt::Key_F5);
        EXPECT_GT(previewed, 0u);
        EXPECT_EQ(printedBlocks, requested ? previewed : 0u);
        EXPECT_TRUE(CurrentReport().Blocks.empty()) << requested;
        EXPECT_EQ(CountPages(), 1) << requested;
    }

    // The site's pages are written from the document before it goes back.
    dd::test::TempDir dir;
    gui::ScopedScriptedDialogs dialogs;
    const dd::test::ScopedProgramPaths companions(DADA_PROGRAM_DIR);
    dialogs->answerPath(dir.file("site.html"));
    key(Qt::Key_F11);
    EXPECT_EQ(QDir(dir.path()).entryList({"Unit_5a_*.html"}).size(), 1);
    EXPECT_TRUE(CurrentReport().Blocks.empty());
    EXPECT_EQ(CountPages(), 1);
}

TEST_F(PrintoutPageFixture, EveryPressOfToPrinterOrHtmlRunsAgainAndTheKeyComesUp) {
    dd::test::TempDir dir;
    gui::ScopedScriptedDialogs dialogs;
    // The site is written only with the program's style sheet and pictures beside its pages.
    const dd::test::ScopedProgramPaths companions(DADA_PROGRAM_DIR);
    show(kPageUnits);
    choose(11);
    key(Qt::Key_F5);
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 2);
    dialogs->answerPath(dir.file("a.html"));
    dialogs->answerPath(dir.file("b.html"));
    key(Qt::Key_F11);
    key(Qt::Key_F11);
    EXPECT_EQ(dialogs->asked().size(), 2u);
    EXPECT_TRUE(QFile::exists(dir.file("b.html")));
    for (int position = 0; position < 4; ++position)
        EXPECT_FALSE(bar.Button(position)->Value()) << position;
}

TEST_F(PrintoutPageFixture, UnprintedChoosesExactlyTheObjectsWithUnmarkedLessons) {
    show(kPageUnits);
    choose(11);
    school.project.db().execute("UPDATE TERMINI SET ODDELEK_NASTISNJEN = 1 WHERE ID_RAZPOREDA = 1");
    key(Qt::Key_F2);
    EXPECT_EQ(chosen(), QStringList{"5b"});
    EXPECT_EQ(available(), QStringList{"5a"});
    school.project.db().execute("UPDATE TERMINI SET ODDELEK_NASTISNJEN = 1");
    key(Qt::Key_F2);
    EXPECT_TRUE(chosen().isEmpty());
    // Rooms: turn I holds only R1's lessons.
    school.setTurn(1);
    show(kPageRooms);
    key(Qt::Key_F2);
    EXPECT_EQ(chosen(), QStringList{"R1"});
}

TEST_F(PrintoutPageFixture, HtmlAsksForTheFileWritesTheSiteAndKeepsTheFolder) {
    dd::test::TempDir dir;
    gui::ScopedScriptedDialogs dialogs;
    // The style sheet and pictures that the build puts beside the program.
    const dd::test::ScopedProgramPaths companions(DADA_PROGRAM_DIR);
    school.setTurn(1);
    core::Settings().folders[5] = "/nowhere/";
    show(kPageUnits);
    choose(11);
    dialogs->answerPath(dir.file("site.html"));
    key(Qt::Key_F11);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    const gui::FileRequest& asked = dialogs->asked()[0].file;
    EXPECT_EQ(asked.fileName, "Index_Units_2024_25_A_Main_I.html");
    EXPECT_EQ(asked.folder, "/nowhere/");
    EXPECT_EQ(asked.filter, "Html files (*.html);;All files (*.*)");
    // The program asks itself before it writes over a file, naming where a link leads.
    EXPECT_FALSE(asked.confirmOverwrite);
    EXPECT_EQ(core::Settings().folders[5], QDir(dir.path()).absolutePath() + "/");
    EXPECT_EQ(page.ExportFileName(), dir.file("site.html"));
    for (const char* file :
         {"site.html", "Units_2024_25_A_Main_I.html", "Unit_5a_2024_25_A_Main_I.html",
          "Teachers.html", "Rooms.html", "Subjects.html", "pl.gif", "dots.gif"})
        EXPECT_TRUE(QFile::exists(dir.file(file))) << file;
    QFile css(dir.file("pl.css")), own(core::Paths().styleSheetPath);
    ASSERT_TRUE(css.open(QIODevice::ReadOnly) && own.open(QIODevice::ReadOnly));
    EXPECT_EQ(css.readAll(), own.readAll());
    EXPECT_EQ(messages.texts.last(), "Export is finished.");
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(marks(school), 0);
}

TEST_F(PrintoutPageFixture, ACancelledOrFailedSaveDialogWritesNothing) {
    dd::test::TempDir dir;
    gui::ScopedScriptedDialogs dialogs;
    show(kPageTeachers);
    choose(1);
    dialogs->answerPath(std::nullopt);
    key(Qt::Key_F11);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    const int shown = messages.texts.size();
    // A dialog that ends without a name: reported, and no earlier name is used.
    dialogs->answerPath(QString());
    key(Qt::Key_F11);
    EXPECT_EQ(messages.texts.size(), shown + 1);
    EXPECT_EQ(page.ExportFileName(), "");
    EXPECT_FALSE(core::Busy());
}

TEST_F(PrintoutPageFixture, ABuilderErrorIsReportedAndEndsTheRun) {
    show(kPageUnits);
    choose(11);
    school.project.db().execute("ALTER TABLE PREDMETI RENAME TO PREDMETI_AWAY");
    printRequested = true;
    key(Qt::Key_F5);
    EXPECT_EQ(messages.modes.last(), core::kMsgCurrentError);
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(core::Busy());
    school.project.db().execute("ALTER TABLE PREDMETI_AWAY RENAME TO PREDMETI");
}

TEST_F(PrintoutPageFixture, SelectivePrintShowsThePrinterInUse) {
    gui::ScopedScriptedDialogs dialogs;
    show(kPageTabularRooms);
    dialogs->answerPath(kPdfPrinterName);
    key(Qt::Key_F12);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(page.TiskalnikL()->Caption(), "Printer:   " + kPdfPrinterName);
}

}  // namespace
}  // namespace dd::printing
