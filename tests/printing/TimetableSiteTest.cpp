// The HTML timetable site: its files, names, frame set and lists, and what is reported when
// a file cannot be written.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "printing/PrintoutSchool.h"
#include "printing/ReportFixture.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetableSite.h"
#include "support/TempDir.h"

namespace dd::printing {
namespace {

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split("\r\n");
}

class TimetableSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitReportStyles();
        previous = core::setMessageHandler(&messages);
        s.teacher(1, "NOV", "Novak", "Ana");
        s.unit(11, "5a", 1);
        s.room(21, "R1", "Room one");
        s.subject(31, "MAT");
        s.row(1, 11, 31, 1, 1);
        s.lesson(1, 21, 1, 1, 1);
        s.lesson(1, 21, 1, 2, 2);
        core::current().arrangementName = "A 1";
        core::current().timetableName = "T/2";
        core::current().turnLabel = "I";
        core::current().turnId = 1;
        // The program's copies of the site files.
        core::ProgramPaths paths = core::Paths();
        saved = paths;
        for (const char* name : {"pl.gif", "pl.css", "dots.gif"}) {
            QFile f(program.file(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        paths.logoPath = program.file("pl.gif");
        paths.styleSheetPath = program.file("pl.css");
        paths.dotsImagePath = program.file("dots.gif");
        core::SetPaths(paths);
        PrintoutOptions options;
        PrintUnitTimetables(options, {0, 11});
    }
    void TearDown() override {
        core::SetPaths(saved);
        core::setMessageHandler(previous);
    }

    // The site written from the school's project.
    core::Outcome writeSite(int pageId, bool unitAndStudentName, const QString& name) {
        return HtmlReportUrniki(s.project.db(), pageId, unitAndStudentName, site.file(name));
    }
    static bool finished(const core::Outcome& answer) {
        return answer.stored() && answer.text == "Export is finished.";
    }

    test::PrintoutSchool s;
    dd::test::TempDir program;
    dd::test::TempDir site;
    core::ProgramPaths saved;
    test::RecordingMessages messages;
    core::MessageHandler* previous = nullptr;
};

TEST_F(TimetableSiteTest, FilesOfTheSiteWithTheSuffixOfTheCurrentTimetable) {
    EXPECT_EQ(SiteSuffix(), "_A_1_T_2_I");
    ASSERT_TRUE(finished(writeSite(kPageUnits, false, "index.html")));
    for (const char* file :
         {"index.html", "Units_A_1_T_2_I.html", "Unit_5a_A_1_T_2_I.html", "Teachers.html",
          "Rooms.html", "Subjects.html", "pl.gif", "pl.css", "dots.gif"})
        EXPECT_TRUE(QFile::exists(site.file(file))) << file;
    EXPECT_TRUE(messages.texts.isEmpty());

    const QStringList frames = fileLines(site.file("index.html"));
    ASSERT_GE(frames.size(), 16);
    EXPECT_EQ(frames[0], "<HTML><HEAD>");
    EXPECT_EQ(frames[2], "<LINK href=\"pl.css\" type=text/css rel=stylesheet>");
    EXPECT_EQ(frames[4], "<frameset cols=\"100,*\">");
    EXPECT_EQ(frames[5],
              "<frame name=\"vsebina\" target=\"main\" scrolling=\"auto\" "
              "src=\"Units_A_1_T_2_I.html\">");
    EXPECT_EQ(frames[6],
              "<frame name=\"main\" src=\"Teachers.html\" target=\"main\" "
              "scrolling=\"auto\" noresize>");
    EXPECT_EQ(frames[15], "</html>");

    // The lists hold the lessons of every turn of the timetable.
    const QString teachers = fileLines(site.file("Teachers.html")).join('\n');
    EXPECT_TRUE(teachers.contains("<a class=Title>List of teachers</a>"));
    EXPECT_TRUE(teachers.contains("<td width=\"12%\"><a class=List>NOV</a></td>"));
    EXPECT_TRUE(teachers.contains("<td width=\"88%\"><a class=List>Novak Ana</a></td>"));
    const QString rooms = fileLines(site.file("Rooms.html")).join('\n');
    EXPECT_TRUE(rooms.contains("<a class=List>Room one</a>"));
    EXPECT_TRUE(fileLines(site.file("Subjects.html")).join('\n').contains("<a class=List>MAT</a>"));
}

TEST_F(TimetableSiteTest, MenuWidthsOfTheKinds) {
    EXPECT_EQ(SiteMenuWidth(kPageUnits, false), 100);
    EXPECT_EQ(SiteMenuWidth(kPageTeachers, true), 200);
    EXPECT_EQ(SiteMenuWidth(kPageStudents, true), 250);
    EXPECT_EQ(SiteMenuWidth(kPageStudents, false), 180);
    EXPECT_EQ(SiteMenuWidth(kPageRooms, false), 100);
    ASSERT_TRUE(finished(writeSite(kPageStudents, true, "s.html")));
    EXPECT_EQ(fileLines(site.file("s.html"))[4], "<frameset cols=\"250,*\">");
}

TEST_F(TimetableSiteTest, AFileThatCannotBeWrittenIsNamedInsteadOfFinished) {
    // The chosen name is taken by a folder: the frame set cannot be written, the rest is.
    ASSERT_TRUE(QDir(site.path()).mkdir("index.html"));
    EXPECT_EQ(writeSite(kPageUnits, false, "index.html").kind, core::Outcome::Kind::Unchanged);
    EXPECT_TRUE(QFile::exists(site.file("Units_A_1_T_2_I.html")));
    EXPECT_TRUE(QFile::exists(site.file("Unit_5a_A_1_T_2_I.html")));
    EXPECT_FALSE(messages.texts.contains("Export is finished."));
    EXPECT_EQ(messages.texts.last(), "File # is write protected.");
    EXPECT_EQ(messages.args.last(), site.file("index.html"));
    EXPECT_EQ(messages.args.count(site.file("index.html")), 1);  // named once

    // A timetable page that cannot be written.
    messages.texts.clear();
    ASSERT_TRUE(QDir(site.path()).rmdir("index.html"));
    ASSERT_TRUE(QFile::remove(site.file("Unit_5a_A_1_T_2_I.html")));
    ASSERT_TRUE(QDir(site.path()).mkdir("Unit_5a_A_1_T_2_I.html"));
    EXPECT_EQ(writeSite(kPageUnits, false, "index.html").kind, core::Outcome::Kind::Unchanged);
    EXPECT_FALSE(messages.texts.contains("Export is finished."));
    EXPECT_EQ(messages.args.last(), site.file("Unit_5a_A_1_T_2_I.html"));
    EXPECT_EQ(messages.args.count(site.file("Unit_5a_A_1_T_2_I.html")), 1);
}

TEST_F(TimetableSiteTest, ASiteFileThatCannotBeCopiedIsNamedAndTheSiteIsNotFinished) {
    // Missing from the program folder: named by its path there; the pages are still written.
    ASSERT_TRUE(QFile::remove(program.file("dots.gif")));
    const core::Outcome missing = writeSite(kPageUnits, false, "index.html");
    EXPECT_TRUE(QFile::exists(site.file("Unit_5a_A_1_T_2_I.html")));
    EXPECT_TRUE(QFile::exists(site.file("pl.css")));
    EXPECT_TRUE(missing.refused());
    EXPECT_EQ(missing.text, "File # does not exist.");
    EXPECT_EQ(missing.argument, program.file("dots.gif"));

    // Its place in the site is taken: named by its path in the site.
    messages.texts.clear();
    messages.args.clear();
    QFile(program.file("dots.gif")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::remove(site.file("pl.css")));
    ASSERT_TRUE(QDir(site.path()).mkdir("pl.css"));
    const core::Outcome taken = writeSite(kPageUnits, false, "index.html");
    EXPECT_TRUE(taken.refused());
    EXPECT_EQ(taken.text, "File # is write protected.");
    EXPECT_EQ(taken.argument, site.file("pl.css"));
    EXPECT_TRUE(QFile::exists(site.file("dots.gif")));
}

TEST_F(TimetableSiteTest, ListsThatCannotBeFormedStopTheSite) {
    s.project.db().execute("ALTER TABLE SKUPINE_PREDMETOV RENAME TO SP_AWAY");
    const core::Outcome answer = writeSite(kPageUnits, false, "index.html");
    EXPECT_TRUE(answer.refused());
    EXPECT_EQ(answer.text, "Cannot form the lists");
    EXPECT_FALSE(QFile::exists(site.file("Units_A_1_T_2_I.html")));
    s.project.db().execute("ALTER TABLE SP_AWAY RENAME TO SKUPINE_PREDMETOV");
}

}  // namespace
}  // namespace dd::printing
