// The HTML timetable site: its files, names, frame set and lists, and what is reported when
// a file cannot be written.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <functional>
#include <utility>

#include "core/FileAside.h"
#include "core/ProjectFiles.h"
#include "printing/PrintoutSchool.h"
#include "printing/ReportFixture.h"
#include "printing/ReportExport.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetableSite.h"
#include "support/Scoped.h"
#include "support/TempDir.h"

namespace dd::printing {
namespace {

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split("\r\n");
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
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
        for (const char* name : {"pl.gif", "pl.css", "dots.gif"}) {
            QFile f(program.file(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        programPaths.useCompanions(program.path());
        PrintoutOptions options;
        PrintUnitTimetables(options, {0, 11});
    }
    void TearDown() override {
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
    dd::test::ScopedProgramPaths programPaths;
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

// A lesson whose arrangement row has no teacher stands on its unit's page, with an empty
// teacher; the list of teachers names only the teachers there are.
TEST_F(TimetableSiteTest, AUnitsPageHoldsItsLessonWithoutATeacher) {
    s.subject(33, "CLA");
    s.row(2, 11, 33, 0, 1);
    s.lesson(2, 21, 3, 4, 1);
    PrintoutOptions options;
    options.box[4] = true;  // include teachers
    PrintUnitTimetables(options, {0, 11});
    ASSERT_TRUE(finished(writeSite(kPageUnits, false, "index.html")));
    const QString page = fileLines(site.file("Unit_5a_A_1_T_2_I.html")).join('\n');
    EXPECT_TRUE(page.contains(">MAT</TD>"));
    EXPECT_TRUE(page.contains(">NOV</TD>"));
    EXPECT_TRUE(page.contains(">CLA</TD>"));
    EXPECT_FALSE(page.contains("null", Qt::CaseInsensitive));
    const QStringList teachers = fileLines(site.file("Teachers.html")).filter("class=List");
    EXPECT_EQ(teachers, QStringList({R"(<td width="12%"><a class=List>NOV</a></td>)",
                                     R"(<td width="88%"><a class=List>Novak Ana</a></td>)"}));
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

// Every file of the site is checked before the first is written: one that cannot be put
// where it goes is named with its reason, and nothing at all is written.
TEST_F(TimetableSiteTest, ASiteWithAFileThatCannotBeWrittenWritesNothing) {
    s.unit(12, "5b");
    s.row(2, 12, 31, 1, 1);
    s.lesson(2, 21, 2, 1, 1);
    PrintUnitTimetables(PrintoutOptions{}, {0, 11, 12});
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> setUp;
        QString failures;
    };
    const Case cases[] = {
        {"the chosen name and a timetable page taken by folders",
         [](const QString& folder) {
             ASSERT_TRUE(QDir(folder).mkdir("index.html"));
             ASSERT_TRUE(QDir(folder).mkdir("Unit_5a_A_1_T_2_I.html"));
         },
         "2 of its 10 files cannot be written there.\r\n"
         "index.html: a folder\r\n"
         "Unit_5a_A_1_T_2_I.html: a folder"},
        {"a program file missing, the style sheet's place taken by a folder",
         [this](const QString& folder) {
             ASSERT_TRUE(QFile::rename(program.file("dots.gif"), program.file("dots.gif.away")));
             ASSERT_TRUE(QDir(folder).mkdir("pl.css"));
         },
         "2 of its 10 files cannot be written there.\r\n"
         "pl.css: a folder\r\n"
         "dots.gif: missing from the program folder"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = site.file(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        c.setUp(folder);
        messages.texts.clear();
        const core::Outcome answer =
            writeSite(kPageUnits, false, QString::number(n) + "/index.html");
        EXPECT_EQ(answer.kind, core::Outcome::Kind::Failed);
        EXPECT_EQ(answer.text, "The site has not been written: " + c.failures);
        EXPECT_FALSE(answer.text.contains('#'));  // the message window would drop it
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
        EXPECT_FALSE(messages.texts.contains("Export is finished."));
    }
}

// A file of the site swapped for another one while it was written, a page or a companion
// alike, is told as such, never as write protected, and is not put in place.
TEST_F(TimetableSiteTest, AFileOfTheSiteSwappedWhileWrittenIsToldAsSuch) {
    for (const char* name : {"pl.css", "Teachers.html"}) {
        SCOPED_TRACE(name);
        const QString folder = site.file(QString(name) + ".site");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString swapped = QDir(folder).filePath(name);
        core::SetPlacingHook([&](const core::BuiltFile& built) {
            if (built.target() != QFileInfo(swapped).absoluteFilePath()) return;
            QFile::remove(built.path());
            QFile theirs(built.path());
            ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
            theirs.write("theirs");
        });
        const core::Outcome answer = writeSite(kPageUnits, false, QString(name) + ".site/index.html");
        core::SetPlacingHook(nullptr);
        EXPECT_FALSE(answer.stored());
        EXPECT_TRUE(answer.text.contains(QString(name) +
                                         ": replaced by another program while it was written"))
            << answer.text.toStdString();
        EXPECT_FALSE(answer.text.contains("write protected")) << answer.text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(swapped));
    }
}

// A neighbour who can write into the site's folder plants links under the names the site
// gives its own files: each is replaced by the site's file, and the files they led to stay.
TEST_F(TimetableSiteTest, TheSiteReplacesLinksUnderItsOwnNamesAndWritesThroughNone) {
    dd::test::TempDir planner;
    QStringList planted;
    for (const char* name : {"pl.css", "pl.gif", "dots.gif", "Teachers.html",
                             "Units_A_1_T_2_I.html", "Unit_5a_A_1_T_2_I.html"}) {
        const QString target = planner.file(QString::fromLatin1(name) + ".mine");
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the planner's own");
        f.close();
        ASSERT_TRUE(QFile::link(target, site.file(name)));
        planted << name;
    }
    ASSERT_TRUE(finished(writeSite(kPageUnits, false, "index.html")));
    for (const QString& name : planted) {
        EXPECT_EQ(readBytes(planner.file(name + ".mine")), "the planner's own") << qPrintable(name);
        EXPECT_FALSE(QFileInfo(site.file(name)).isSymLink()) << qPrintable(name);
    }
    EXPECT_EQ(readBytes(site.file("pl.css")), "pl.css");
    EXPECT_TRUE(readBytes(site.file("Teachers.html")).contains("List of teachers"));
}

// The files the links and frames of a page reach, decoded.
QStringList linkedFiles(const QString& page) {
    QStringList files;
    static const QRegularExpression href(QStringLiteral("(?:item  href|src)=\"([^\"]*)\""));
    for (const QRegularExpressionMatch& m : href.globalMatch(fileLines(page).join('\n')))
        files << QUrl::fromPercentEncoding(m.captured(1).toLatin1());
    return files;
}

TEST_F(TimetableSiteTest, LongAndForeignNamesGetAPageEachThatItsLinkReaches) {
    core::Project().schoolName = QString::fromUtf8("Šola & <Ліцей>");
    struct Teacher {
        const char* label;
        QString surname;
        const char* firstName;
    };
    const Teacher teachers[] = {
        {"AAA", QString(300, QLatin1Char('W')), "Long"},  // too many letters
        {"BBB", QString(150, QChar(0x0416)), "Ž"},        // too many bytes
        {"CCC", QString(150, QChar(0x0416)) + "x", "Ž"},  // cut alike
        {"DDD", QString::fromUtf8("Иванов"), "Пётр"},
        {"EEE", QString::fromUtf8("Smith & <Co> 😀"), "Zoë"},
        {"FFF", "Novak", "Ana"},  // the same name as NOV
    };
    ChosenIds ids = {0, 1};
    int id = 2;
    for (const Teacher& t : teachers) {
        s.teacher(id, t.label, t.surname, QString::fromUtf8(t.firstName));
        s.row(id, 11, 31, id, 1);
        s.lesson(id, 21, 3, id, 1);
        ids.push_back(id++);
    }
    PrintTeacherTimetables(PrintoutOptions{}, ids);
    const core::Outcome answer = writeSite(kPageTeachers, false, "index.html");
    core::Project().schoolName.clear();
    ASSERT_TRUE(finished(answer)) << qPrintable(answer.text);

    // Every teacher has a page of its own, and every link of the site reaches a file.
    const QStringList menuFiles = linkedFiles(site.file("index.html"));
    ASSERT_EQ(menuFiles.size(), 2);
    QStringList linked = linkedFiles(site.file(menuFiles[0]));
    const QStringList pages = linked.filter(QRegularExpression("^Teacher_"));
    EXPECT_EQ(pages.size(), 7);
    EXPECT_EQ(QSet<QString>(pages.begin(), pages.end()).size(), 7);
    linked << menuFiles;
    for (const QString& file : linked) {
        EXPECT_TRUE(QFileInfo(site.file(file)).isFile()) << qPrintable(file);
        EXPECT_LE(file.toUtf8().size(), kSiteNameBytes) << qPrintable(file);
    }
    EXPECT_TRUE(pages.contains(QString::fromUtf8("Teacher_Иванов_Пётр_A_1_T_2_I.html")));

    // Letters the code page lacks are references, in the menu and in the lists alike.
    const QByteArray menu = readBytes(site.file(menuFiles[0]));
    EXPECT_FALSE(menu.contains('?'));
    EXPECT_TRUE(menu.contains("&#1048;&#1074;&#1072;&#1085;&#1086;&#1074; &#1055;"));
    const QByteArray teachersList = readBytes(site.file("Teachers.html"));
    EXPECT_FALSE(teachersList.contains('?'));
    EXPECT_TRUE(teachersList.contains("Smith &amp; &lt;Co&gt; &#128512;"));
    EXPECT_TRUE(teachersList.contains("<a class=Title>\xA9ola &amp; &lt;&#1051;"));
}

// What a file of the site is, told by its content (the program's copies hold their names).
QString kindOf(const QString& path) {
    const QByteArray bytes = readBytes(path);
    for (const char* copy : {"pl.gif", "pl.css", "dots.gif"})
        if (bytes == copy) return QString::fromLatin1(copy);
    const struct {
        const char* mark;
        const char* kind;
    } marks[] = {{"<frameset", "frame set"},
                 {"List of teachers", "teachers"},
                 {"List of rooms", "rooms"},
                 {"List of subjects", "subjects"},
                 {"<base target=\"main\">", "menu"},
                 {"<TABLE BORDER=0 width=650>", "timetable"}};
    for (const auto& m : marks)
        if (bytes.contains(m.mark)) return QString::fromLatin1(m.kind);
    return bytes.isNull() ? QStringLiteral("no file") : QStringLiteral("unknown");
}

// The kind of the file that the first link of the page matching pattern reaches.
QString reached(const QString& folder, const QString& page, const QString& pattern) {
    const QRegularExpression link(pattern);
    const QRegularExpressionMatch m = link.match(fileLines(folder + "/" + page).join('\n'));
    if (!m.hasMatch()) return QStringLiteral("no link");
    return kindOf(folder + "/" + QUrl::fromPercentEncoding(m.captured(1).toLatin1()));
}

// The planner may name the frame set like any file the site writes beside it: the frame set
// keeps that name, the other file takes another, and every link reaches a file of its kind.
TEST_F(TimetableSiteTest, AFrameSetNamedLikeAFileOfTheSiteLeavesThatFileItsOwn) {
    const char* const names[] = {"Teachers.html", "teachers.HTML", "Rooms.html",
                                 "Subjects.html", "pl.css",        "PL.CSS",
                                 "pl.gif",        "Units_A_1_T_2_I.html",
                                 "unit_5a_a_1_t_2_i.html"};
    const QStringList allKinds = {"frame set", "menu",     "timetable", "teachers", "rooms",
                                  "subjects",  "pl.gif",   "pl.css",    "dots.gif"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString folder = site.file(QString::fromLatin1(name) + "-site");
        ASSERT_TRUE(QDir().mkpath(folder));
        const core::Outcome answer =
            HtmlReportUrniki(s.project.db(), kPageUnits, false, folder + "/" + name);
        ASSERT_TRUE(finished(answer)) << qPrintable(answer.text);

        // Nothing was written over: one file of each kind, the chosen one the frame set.
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QStringList kinds;
        for (const QString& file : files) kinds << kindOf(folder + "/" + file);
        EXPECT_EQ(QSet<QString>(kinds.begin(), kinds.end()),
                  QSet<QString>(allKinds.begin(), allKinds.end()))
            << qPrintable(files.join(' '));
        EXPECT_EQ(files.size(), allKinds.size()) << qPrintable(files.join(' '));
        EXPECT_EQ(kindOf(folder + "/" + name), "frame set");

        const QString frameSet = QString::fromLatin1(name);
        EXPECT_EQ(reached(folder, frameSet, R"re(name="vsebina"[^>]* src="([^"]*)")re"), "menu");
        EXPECT_EQ(reached(folder, frameSet, R"re(name="main" src="([^"]*)")re"), "teachers");
        for (const QString& file : files)
            if (file.endsWith(".html", Qt::CaseInsensitive))
                EXPECT_EQ(reached(folder, file, R"re(<LINK href="([^"]*)")re"), "pl.css")
                    << qPrintable(file);
        const qsizetype menuAt = kinds.indexOf("menu");
        ASSERT_GE(menuAt, 0);
        const QString menu = files[menuAt];
        EXPECT_EQ(reached(folder, menu, R"re(<img border=0 src=([^ >]*))re"), "pl.gif");
        for (const auto& [text, kind] :
             {std::pair{"5a", "timetable"}, std::pair{"Teachers", "teachers"},
              std::pair{"Rooms", "rooms"}, std::pair{"Subjects", "subjects"}})
            EXPECT_EQ(reached(folder, menu, QString(R"re(href="([^"]*)">%1<)re").arg(text)),
                      QString::fromLatin1(kind))
                << text;
    }
}

// The program's style sheet names its picture dots.gif, so that file cannot take another
// name: a frame set named so is refused before anything is written.
TEST_F(TimetableSiteTest, AFrameSetNamedLikeThePictureOfTheStyleSheetIsRefused) {
    for (const char* name : {"dots.gif", "Dots.GIF"}) {
        const core::Outcome answer = writeSite(kPageUnits, false, QString::fromLatin1(name));
        EXPECT_TRUE(answer.refused()) << name;
        EXPECT_EQ(answer.text,
                  "The site cannot be written as #: its style sheet needs that name for its "
                  "picture dots.gif. Choose another name.");
        EXPECT_EQ(answer.argument, QString::fromLatin1(name));
        EXPECT_TRUE(QDir(site.path()).isEmpty()) << name;
    }
}

// The site named through a symbolic link is written where the link leads, all of it, so every
// link of the frame set reaches its file; through a link that leads nowhere nothing is written.
TEST_F(TimetableSiteTest, ASiteNamedThroughALinkIsWrittenWholeWhereTheLinkLeads) {
    dd::test::TempDir target;
    QFile old(target.file("timetables.html"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(QFile::link(target.file("timetables.html"), site.file("index.html")));
    ASSERT_TRUE(finished(writeSite(kPageUnits, false, "index.html")));
    EXPECT_EQ(QDir(site.path()).entryList(QDir::Files), QStringList{"index.html"});
    const QStringList frames = linkedFiles(target.file("timetables.html"));
    ASSERT_EQ(frames.size(), 2);
    QStringList reached = frames;
    reached << linkedFiles(target.file(frames[0]));  // the menu's pages and lists
    reached << "pl.css" << "pl.gif" << "dots.gif";
    for (const QString& file : reached) EXPECT_TRUE(QFile::exists(target.file(file))) << qPrintable(file);
    const QStringList written = QDir(target.path()).entryList(QDir::Files);

    ASSERT_TRUE(QFile::link(target.file("nowhere/gone.html"), site.file("gone.html")));
    const core::Outcome refused = writeSite(kPageUnits, false, "gone.html");
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.text, "The file # is a link to #, which does not exist.");
    EXPECT_EQ(QDir(site.path()).entryList(QDir::Files | QDir::System),
              QStringList({"gone.html", "index.html"}));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), written);
}

// No file of the site nor any export of the report carries control characters: the site's
// own pages write the names through the same rule as the exports.
TEST_F(TimetableSiteTest, NoFileOfTheSiteOrOfAnExportCarriesControlCharacters) {
    const QString odd = QString::fromUtf8("No\x01vak\x1F");
    s.teacher(2, "K\x01T", odd, QString::fromUtf8("\x7F\xC2\x85Iza\xEF\xBF\xBE"));
    s.row(2, 11, 31, 2, 1);
    s.lesson(2, 21, 3, 2, 1);
    core::Project().schoolName = "School\x1F";
    PrintTeacherTimetables(PrintoutOptions{}, {0, 2});
    struct Writer {
        const char* name;
        std::function<core::Outcome(const QString&)> write;
    };
    const Writer writers[] = {
        {"site/index.html",
         [&](const QString& path) {
             return HtmlReportUrniki(s.project.db(), kPageTeachers, false, path);
         }},
        {"r.html", ExportHtml},
        {"report/r.html", ExportHtmlReport},
        {"r.xml", ExportXml},
        {"r.csv", ExportCsv},
    };
    for (const Writer& w : writers) {
        const QString path = site.file(QString::fromLatin1(w.name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        const core::Outcome answer = w.write(path);
        EXPECT_TRUE(finished(answer)) << w.name << ": " << qPrintable(answer.text);
    }
    core::Project().schoolName.clear();

    QStringList files;
    for (const QString& folder : {site.path(), site.file("site"), site.file("report")})
        for (const QString& file : QDir(folder).entryList(QDir::Files))
            files << folder + "/" + file;
    ASSERT_EQ(files.size(), 3 + 9 + 2);
    bool named = false;
    for (const QString& file : files) {
        const QByteArray bytes = readBytes(file);
        named = named || bytes.contains("Novak");
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            EXPECT_TRUE((b >= 0x20 && b != 0x7F) || c == '\t' || c == '\r' || c == '\n')
                << qPrintable(file) << " holds " << int(b);
        }
    }
    EXPECT_TRUE(named);
    // The list and the menu name the teacher without what no file carries.
    EXPECT_TRUE(readBytes(site.file("site/Teachers.html")).contains("<a class=List>Novak Iza</a>"));
    EXPECT_TRUE(readBytes(site.file("site/Teachers.html")).contains("<a class=List>KT</a>"));
}

TEST(TimetableSiteNames, NamesAreCutByBytesAndKeptApart) {
    const QString longStem = QString(300, QLatin1Char('W'));
    const QString cyrillic = QString(150, QChar(0x0416));  // two bytes a letter
    QSet<QString> taken = {"index.html"};
    const QString shortName = SiteFileName("Teacher_Novak_A", taken);
    const QString cutLong = SiteFileName(longStem, taken);
    const QString cutCyrillic = SiteFileName(cyrillic, taken);
    const QString cutAlike = SiteFileName(cyrillic + "x", taken);
    EXPECT_EQ(shortName, "Teacher_Novak_A.html");
    for (const QString& name : {cutLong, cutCyrillic, cutAlike}) {
        EXPECT_LE(name.toUtf8().size(), kSiteNameBytes);
        EXPECT_GE(name.toUtf8().size(), kSiteNameBytes - 1);  // never a character split
        EXPECT_TRUE(name.endsWith(".html"));
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }
    EXPECT_TRUE(cutCyrillic.startsWith(cyrillic.left(90)));
    EXPECT_NE(cutCyrillic, cutAlike);
    // The same object gets the same name at the next export.
    QSet<QString> again;
    EXPECT_EQ(SiteFileName(longStem, again), cutLong);
    // Names equal without regard to case, also the chosen file's, stay apart.
    EXPECT_EQ(SiteFileName("INDEX", taken), "INDEX~2.html");
    EXPECT_EQ(SiteFileName("teacher_novak_a", taken), "teacher_novak_a~2.html");
    EXPECT_EQ(SiteFileName("Teacher_Novak_A", taken), "Teacher_Novak_A~3.html");
    EXPECT_EQ(SitePageNames({"5a", "", "5/a"}, "Unit", "_I", taken),
              QStringList({"Unit_5a_I.html", "", "Unit_5_a_I.html"}));
    // A link is the name in UTF-8, percent-encoded: plain ASCII that a browser decodes.
    EXPECT_EQ(SiteLink(QString::fromUtf8("Teacher_Ана_&_A.html")),
              "Teacher_%D0%90%D0%BD%D0%B0_%26_A.html");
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
