// Files reached by another name: a symbolic link is written where it leads and stays a link,
// a file with other hard links is replaced only after the planner agrees, and no project file
// that another program holds is created or replaced.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <string>

#include "OlderProjects.h"
#include "ProjectFilesFixture.h"
#include "core/FileAside.h"
#include "core/ImportSelection.h"
#include "core/ProjectCopy.h"
#include "core/ProjectLock.h"
#include "core/ProjectUpgrade.h"
#include "platform/db/DbError.h"
#include "support/Neighbour.h"

namespace dd::core {
namespace {

class LinkedFilesTest : public test::ProjectFilesFixture {
  protected:
    void TearDown() override {
        OpenProjectLock().release();
        ProjectFilesFixture::TearDown();
    }
    // A folder in the test's folder; returns its path.
    QString Folder(const QString& name) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(name));
        return dir.file(name);
    }
    // A symbolic link at link that reads leadsTo as written (relative to the link's folder).
    static void SymLink(const QString& leadsTo, const QString& link) {
        ASSERT_EQ(::symlink(QFile::encodeName(leadsTo).constData(),
                            QFile::encodeName(link).constData()),
                  0);
    }
    static void HardLink(const QString& file, const QString& link) {
        ASSERT_EQ(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    }
    static bool LinksTo(const QString& link, const QString& file) {
        const QFileInfo info(link);
        return info.isSymLink() && info.canonicalFilePath() == QFileInfo(file).canonicalFilePath();
    }
    // Free pages in the open project, for the compaction to remove.
    static void AddFreePages() {
        db::Connection& c = ProjectConnection();
        db::Transaction tx(c);
        for (int i = 100; i < 600; ++i)
            c.execute("INSERT INTO UCITELJI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                      {i, QString("T%1").arg(i), QString(100, 'n')});
        c.execute("DELETE FROM UCITELJI WHERE ID >= 100");
        tx.commit();
    }
    static QString Version(const QString& path) {
        return Scalar(path, "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'").toString();
    }
    static QStringList FilesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }

    const QString openElsewhere = QStringLiteral("The project # is open in another program.");
};

TEST_F(LinkedFilesTest, WritesPutInPlaceGoWhereTheLinksLead) {
    const QString real = Folder("real");
    const QString links = Folder("links");
    const QString source = dir.file("new.txt");
    WriteBytes(source, "new");
    struct Case {
        const char* name;
        QString leadsTo;  // empty: a plain file, no link
        QString chainedThrough;
    };
    const QList<Case> cases = {
        {"plain", QString(), QString()},
        {"relative", "../real/relative.txt", QString()},
        {"absolute", real + "/absolute.txt", QString()},
        {"chain", "middle.txt", "../real/chain.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = links + "/" + c.name + ".txt";
        const QString file = c.leadsTo.isEmpty() ? name : real + "/" + c.name + ".txt";
        WriteBytes(file, "old");
        if (!c.chainedThrough.isEmpty()) SymLink(c.chainedThrough, links + "/middle.txt");
        if (!c.leadsTo.isEmpty()) SymLink(c.leadsTo, name);
        EXPECT_EQ(ResolveWriteTarget(name).fault, LinkFault::None);
        CopyFileOver(source, name);
        EXPECT_EQ(FileBytes(file), "new");
        if (!c.leadsTo.isEmpty()) EXPECT_TRUE(LinksTo(name, file));
        if (!c.chainedThrough.isEmpty()) EXPECT_TRUE(QFileInfo(links + "/middle.txt").isSymLink());
        QFile::remove(links + "/middle.txt");
    }
    for (const QString& folder : {real, links})
        for (const QString& left : FilesIn(folder)) EXPECT_FALSE(left.contains("copying"));

    // A link that leads nowhere, or round in a circle, is named and nothing is written.
    SymLink("../real/none.txt", links + "/dangling.txt");
    SymLink("loop2.txt", links + "/loop1.txt");
    SymLink("loop1.txt", links + "/loop2.txt");
    struct Fault {
        const char* name;
        LinkFault fault;
        const char* said;
    };
    for (const Fault& f : {Fault{"dangling", LinkFault::Dangling, "which does not exist"},
                           Fault{"loop1", LinkFault::Loop, "round in a circle"}}) {
        SCOPED_TRACE(f.name);
        const QString name = links + "/" + f.name + ".txt";
        EXPECT_EQ(ResolveWriteTarget(name).fault, f.fault);
        try {
            CopyFileOver(source, name);
            ADD_FAILURE() << "written";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(name)) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(f.said)) << qPrintable(e.message());
        }
        EXPECT_TRUE(QFileInfo(name).isSymLink());
    }
    EXPECT_EQ(ResolveWriteTarget(links + "/dangling.txt").leadsTo, real + "/none.txt");
    EXPECT_FALSE(QFileInfo::exists(real + "/none.txt"));
    EXPECT_TRUE(QFileInfo(links + "/loop2.txt").isSymLink());

    // A relative link that climbs out of a linked folder leads where the system goes: ".."
    // of the folder the link leads to, not of the link's name. The message names that place.
    const QString inner = Folder("elsewhere/inner");
    SymLink("../elsewhere/inner", links + "/up");
    SymLink("up/../none.txt", links + "/climbing.txt");
    const QString place = QFileInfo(inner + "/..").canonicalFilePath() + "/none.txt";
    EXPECT_EQ(ResolveWriteTarget(links + "/climbing.txt").leadsTo, place);
    try {
        CopyFileOver(source, links + "/climbing.txt");
        ADD_FAILURE() << "written";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "The file " + links + "/climbing.txt is a link to " + place +
                                   ", which does not exist.");
    }
    EXPECT_FALSE(QFileInfo::exists(place));
}

// In a folder that every user may write into and that has the sticky bit, a link is followed
// only when it is the user's or the folder owner's, as the system's rule for such folders has
// it (whether the system keeps it or not): a neighbour's link, at the name or as a folder of
// the path, is refused naming it, and nothing is written, neither where it leads nor beside
// it. Elsewhere, and for the user's own links, a link leads where it leads.
TEST_F(LinkedFilesTest, AnotherUsersLinkInASharedFolderIsNeverFollowed) {
    const QString why = test::NoNeighbour();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString sticky = Folder("sticky");
    const QString open = Folder("open");
    ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString his = sticky + "/his";
    const QString project = MakeProject("school.plr");  // the planner's own
    ASSERT_TRUE(test::AsNeighbour("mkdir -m 1777 \"$1\" && printf his > \"$2\" && chmod 0666 \"$2\"",
                                  {his, sticky + "/his.txt"}));
    struct Case {
        const char* what;
        QString link;      // made by whom the case says, leading to leadsTo
        QString leadsTo;
        bool neighbours;   // the neighbour makes the link, else the planner
        QString named;     // the name written
        QString refused;   // the link named in the refusal; empty: followed
    };
    const QList<Case> cases = {
        {"his link to his file", sticky + "/b.csv", sticky + "/his.txt", true, sticky + "/b.csv",
         sticky + "/b.csv"},
        {"his link to the planner's project", sticky + "/c.csv", project, true, sticky + "/c.csv",
         sticky + "/c.csv"},
        {"his link to a folder of the path", sticky + "/out", dir.path(), true,
         sticky + "/out/school.plr", sticky + "/out"},
        {"the planner's own link", sticky + "/mine.csv", dir.file("mine.csv"), false,
         sticky + "/mine.csv", QString()},
        {"his link in his own shared folder", his + "/d.csv", dir.file("d.csv"), true,
         his + "/d.csv", QString()},
        {"his link in a folder without the sticky bit", open + "/e.csv", dir.file("e.csv"), true,
         open + "/e.csv", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!QFileInfo::exists(c.leadsTo)) WriteBytes(c.leadsTo, "old");
        if (c.neighbours)
            ASSERT_TRUE(test::AsNeighbour("ln -s \"$1\" \"$2\"", {c.leadsTo, c.link}));
        else
            SymLink(c.leadsTo, c.link);
        const QString reached =
            QFileInfo(c.leadsTo).isDir() ? c.leadsTo + "/school.plr" : c.leadsTo;
        const QByteArray before = FileBytes(reached);
        const WriteCheck check = CheckWriteTarget(c.named);
        if (c.refused.isEmpty()) {
            EXPECT_FALSE(check.refused()) << qPrintable(check.message());
            WriteFileOver(c.named, "new");
            EXPECT_EQ(FileBytes(reached), "new");
            continue;
        }
        EXPECT_EQ(check.refusal, WriteRefusal::OthersLink);
        const QString text = "The file " + c.refused +
                             " was not written: it is a link of another user in a shared folder.";
        EXPECT_EQ(check.message(), text);
        try {
            WriteFileOver(c.named, "new");
            ADD_FAILURE() << "written";
        } catch (const WriteRefused& e) {
            EXPECT_EQ(e.message(), text);
        }
        EXPECT_EQ(FileBytes(reached), before);
        EXPECT_TRUE(ReplacedFileName(c.named).isEmpty()) << "asked to replace it";
        EXPECT_EQ(QDir(QFileInfo(c.link).absolutePath())
                      .entryList({QFileInfo(c.link).fileName() + ".*"}, QDir::AllEntries),
                  QStringList());
    }
    EXPECT_EQ(FileBytes(sticky + "/his.txt"), "his");
    EXPECT_EQ(Scalar(project, "PRAGMA integrity_check").toString(), "ok");
}

// A project opened through a link and compacted: the link stays a link, the file it leads to
// is the compacted project, and a second program opening either name is asked to open it
// read-only, because the one file holds this program's lock.
TEST_F(LinkedFilesTest, ProjectCompactedThroughALinkStaysOneLockedFile) {
    const QString real = Folder("real") + "/p.plr";
    const QString link = Folder("link") + "/p.plr";
    MakeDatabase(real);
    SymLink("../real/p.plr", link);

    // The second program starts before this one opens anything and waits for the compaction.
    int go[2];
    int answer[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(answer), 0);
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        char ready = 0;
        if (read(go[0], &ready, 1) != 1) _exit(1);
        std::string asked;
        for (const QString& name : {real, link}) {
            messages.shown.clear();
            messages.answers = {kAnswerNo};
            const bool opened = OpenProject(name);
            const bool question = messages.has(
                kMsgQuestion, openElsewhere + "\r\n\r\nDo you want to open it read-only?");
            asked += !opened && question ? 'y' : 'n';
        }
        (void)!write(answer[1], asked.data(), asked.size());
        _exit(0);
    }

    ASSERT_TRUE(OpenProject(link));
    ProjectConnection().execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (2, 'keep')");
    AddFreePages();
    ASSERT_GT(Scalar(real, "PRAGMA freelist_count").toInt(), 0);
    messages.shown.clear();
    CompactProject();
    EXPECT_TRUE(messages.has(kMsgInfo, "Project # has been compressed."));

    EXPECT_TRUE(LinksTo(link, real));
    EXPECT_EQ(Scalar(real, "PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(Scalar(real, "PRAGMA freelist_count").toInt(), 0);
    EXPECT_EQ(Scalar(real, "SELECT group_concat(OZNAKA) FROM UCITELJI").toString(), "keep");
    EXPECT_EQ(FilesIn(dir.file("link")), QStringList({"p.plr"}));
    EXPECT_EQ(FilesIn(dir.file("real")), QStringList({"p.plr"}));
    ASSERT_TRUE(ProjectConnection().isOpen());

    (void)!write(go[1], "g", 1);
    char asked[2] = {0, 0};
    EXPECT_EQ(read(answer[0], asked, 2), 2);
    int status = 0;
    waitpid(second, &status, 0);
    for (int* fds : {go, answer}) {
        close(fds[0]);
        close(fds[1]);
    }
    EXPECT_EQ(asked[0], 'y') << "the file the link leads to";
    EXPECT_EQ(asked[1], 'y') << "the link";
    EXPECT_EQ(Scalar(real, "SELECT group_concat(OZNAKA) FROM UCITELJI").toString(), "keep");
}

// The upgraded project and its backup lie beside the file the link leads to; a ".KDR" project
// becomes ".plr" there.
TEST_F(LinkedFilesTest, UpgradeThroughALinkWritesBesideTheFileItLeadsTo) {
    ASSERT_TRUE(OpenOptionDatabase());
    const QString real = Folder("real");
    const QString links = Folder("link");
    test::CreateOlderProject(real + "/old.plr", 18);
    Exec(real + "/old.plr", test::OlderSchoolBasics());
    SymLink("../real/old.plr", links + "/old.plr");
    const QByteArray old = FileBytes(real + "/old.plr");
    messages.answers = {kAnswerYes};
    ASSERT_TRUE(OpenProject(links + "/old.plr"));
    EXPECT_TRUE(LinksTo(links + "/old.plr", real + "/old.plr"));
    EXPECT_EQ(Version(real + "/old.plr"), "19");
    EXPECT_EQ(FileBytes(real + "/old.plr.bak"), old);
    EXPECT_EQ(FilesIn(links), QStringList({"old.plr"}));
    EXPECT_EQ(FilesIn(real), QStringList({"old.plr", "old.plr.bak"}));
    EXPECT_EQ(ReadIniAttribute(kIniSchoolName), "Old school");
    CloseProject();

    const QString kdrReal = Folder("kdr");
    const QString kdrLinks = Folder("kdrlink");
    test::CreateOlderProject(kdrReal + "/old.KDR", 15);
    Exec(kdrReal + "/old.KDR", test::OlderSchoolBasics());
    SymLink("../kdr/old.KDR", kdrLinks + "/old.KDR");
    messages.answers = {kAnswerYes};
    ASSERT_TRUE(OpenProject(kdrLinks + "/old.KDR"));
    const QString upgraded = QFileInfo(kdrReal + "/old.plr").canonicalFilePath();
    EXPECT_EQ(Project().projectPath(), upgraded);
    EXPECT_EQ(Settings().recentFiles.first(), upgraded);
    EXPECT_EQ(Version(upgraded), "19");
    EXPECT_EQ(Version(kdrReal + "/old.KDR.bak"), "15");
    EXPECT_EQ(FilesIn(kdrReal), QStringList({"old.KDR.bak", "old.plr"}));
    // The link named the old file, which is now the backup.
    EXPECT_EQ(FilesIn(kdrLinks), QStringList({"old.KDR"}));
}

TEST_F(LinkedFilesTest, OptionDatabaseRenewedThroughALinkStaysALink) {
    const QString real = Folder("real") + "/options.opm";
    MakeDatabase(real);
    Exec(real, {"UPDATE INI SET VREDNOST = '18' WHERE ATRIBUT = 'Verzija'",
                "INSERT INTO INI VALUES ('Ime_Sole', 'Linked school')"});
    SymLink(real, Paths().optionDbPath);
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_EQ(Project().optionSchoolName, "Linked school");
    EXPECT_TRUE(LinksTo(Paths().optionDbPath, real));
    EXPECT_EQ(Version(real), "19");
    EXPECT_EQ(Version(real + ".bak"), "18");
    EXPECT_FALSE(QFileInfo::exists(Paths().optionDbPath + ".bak"));
}

TEST_F(LinkedFilesTest, ProjectImportedOverALinkReplacesTheFileItLeadsTo) {
    ASSERT_TRUE(OpenOptionDatabase());
    const QString source = MakeProject("src.plr");
    Exec(source, {"INSERT INTO ODDELKI VALUES (1, '1a', '')"});
    const QString real = Folder("real") + "/t.plr";
    const QString link = Folder("link") + "/t.plr";
    MakeDatabase(real);
    SymLink("../real/t.plr", link);
    ImportSelection s;
    ASSERT_TRUE(s.OpenSource(source));
    EXPECT_EQ(s.CreateProject(link), ImportSelection::kFinished);
    EXPECT_TRUE(LinksTo(link, real));
    EXPECT_EQ(Scalar(real, "SELECT OZNAKA FROM ODDELKI").toString(), "1a");
    EXPECT_EQ(FilesIn(dir.file("real")), QStringList({"t.plr"}));
    EXPECT_EQ(FilesIn(dir.file("link")), QStringList({"t.plr"}));
}

// The compacted file can take the place of one name only: the planner is told that the other
// names keep the old project, and No leaves every name as it was, to the byte.
TEST_F(LinkedFilesTest, CompactionOfAHardLinkedProjectAsksFirst) {
    const QString path = MakeProject("p.plr");
    const QString other = dir.file("other.plr");
    HardLink(path, other);
    ASSERT_TRUE(OpenProject(path));
    AddFreePages();
    const QByteArray before = FileBytes(path);
    ASSERT_EQ(FileBytes(other), before);

    messages.shown.clear();
    messages.answers = {kAnswerNo};
    CompactProject();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].mode, kMsgQuestion);
    EXPECT_EQ(messages.shown[0].text, QString::fromLatin1(kCompactHardLinksQuestion));
    EXPECT_EQ(messages.shown[0].arg1.toString(), "p.plr");
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(FileBytes(other), before);
    EXPECT_EQ(LinkCount(path), 2);
    EXPECT_TRUE(ProjectConnection().isOpen());

    messages.shown.clear();
    messages.answers = {kAnswerYes};
    CompactProject();
    EXPECT_TRUE(messages.has(kMsgInfo, "Project # has been compressed."));
    EXPECT_EQ(Scalar(path, "PRAGMA freelist_count").toInt(), 0);
    EXPECT_EQ(FileBytes(other), before);
    EXPECT_EQ(LinkCount(path), 1);
}

TEST_F(LinkedFilesTest, UpgradeOfAHardLinkedProjectAsksFirst) {
    ASSERT_TRUE(OpenOptionDatabase());
    const QString path = dir.file("old.plr");
    const QString other = dir.file("other.plr");
    test::CreateOlderProject(path, 18);
    Exec(path, test::OlderSchoolBasics());
    HardLink(path, other);
    const QByteArray before = FileBytes(path);

    messages.answers = {kAnswerYes, kAnswerNo};
    EXPECT_FALSE(OpenProject(path));
    QStringList asked;
    for (const test::ShownMessage& m : messages.shown)
        if (m.mode == kMsgQuestion) asked << m.text;
    EXPECT_EQ(asked, QStringList({QString::fromLatin1(kUpgradeQuestion),
                                  QString::fromLatin1(kUpgradeHardLinksQuestion)}));
    EXPECT_FALSE(ProjectConnection().isOpen());
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(FileBytes(other), before);
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));

    messages.answers = {kAnswerYes, kAnswerYes};
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(Version(path), "19");
    EXPECT_EQ(FileBytes(path + ".bak"), before);
    EXPECT_EQ(FileBytes(other), before);
}

// Every command that creates or replaces a project file refuses one that another program
// holds, by whichever name it is reached, and leaves it as it was.
TEST_F(LinkedFilesTest, ProjectsAnotherProgramHoldsAreNeitherCreatedNorReplaced) {
    ASSERT_TRUE(OpenOptionDatabase());
    const QString source = MakeProject("src.plr");
    Exec(source, {"INSERT INTO ODDELKI VALUES (1, '1a', '')"});
    const QString real = Folder("real") + "/p.plr";
    const QString link = Folder("link") + "/p.plr";
    MakeDatabase(real);
    Exec(real, {"INSERT INTO UCITELJI (ID, OZNAKA) VALUES (5, 'ART1')"});
    SymLink("../real/p.plr", link);
    const QByteArray before = FileBytes(real);
    ProjectLock otherProgram;
    ASSERT_TRUE(otherProgram.take(real));

    ImportSelection import;
    ASSERT_TRUE(import.OpenSource(source));
    struct Command {
        const char* name;
        std::function<bool(const QString&)> run;  // true: the project was made
    };
    const QList<Command> commands = {
        {"empty project", [](const QString& target) { return NewEmptyProject(target); }},
        {"import",
         [&import](const QString& target) {
             return import.CreateProject(target) == ImportSelection::kFinished;
         }},
    };
    for (const Command& command : commands) {
        for (const QString& target : {real, link}) {
            SCOPED_TRACE(std::string(command.name) + " " + target.toStdString());
            messages.shown.clear();
            messages.answers = {kAnswerYes};
            EXPECT_FALSE(command.run(target));
            EXPECT_TRUE(messages.has(kMsgWarning, openElsewhere));
            EXPECT_EQ(messages.shown.last().arg1.toString(), target);
            EXPECT_EQ(FileBytes(real), before);
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(FilesIn(dir.file("real")), QStringList({"p.plr"}));
            EXPECT_FALSE(ProjectConnection().isOpen());
        }
    }

    // Once the other program has let it go, the import writes over it.
    otherProgram.release();
    messages.shown.clear();
    EXPECT_EQ(import.CreateProject(link), ImportSelection::kFinished);
    EXPECT_EQ(Scalar(real, "SELECT OZNAKA FROM ODDELKI").toString(), "1a");
    // The new project is this program's now.
    EXPECT_FALSE(otherProgram.take(real));
}

}  // namespace
}  // namespace dd::core
