// A project that another tool switched to WAL mode is replaced (compaction, empty project,
// import, upgrade) only while the program is its sole connection: a tool reading it, one that
// merely has it open and one committing every few milliseconds each keep the command out, as
// a tool reading a project in rollback mode does, and every row the tool was told it committed
// stays in a file that passes SQLite's check. With no tool the command goes ahead and leaves a
// file in rollback mode with nothing beside it.

#include <sys/stat.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "OlderProjects.h"
#include "ProjectFilesFixture.h"
#include "core/ImportSelection.h"
#include "core/ProjectCopy.h"
#include "core/ProjectLock.h"
#include "core/ProjectReplacement.h"

namespace dd::test {
namespace {

using namespace core;

// Another tool on the project: Python's sqlite3 in a process of its own, one connection, run
// a line at a time. A line is a statement (answered "ok" or "error ..."), or "race FIRST
// SECONDS LIMIT": rows from id FIRST committed one a transaction every few milliseconds, at
// most LIMIT of them within SECONDS, "started" said after the first, "done N" at the end.
const char* const kTool = R"(
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=5)
for line in sys.stdin:
    words = line.split()
    if words and words[0] == 'race':
        first, seconds, limit = int(words[1]), float(words[2]), int(words[3])
        done, start = 0, time.monotonic()
        while done < limit and time.monotonic() - start < seconds:
            try:
                c.execute('BEGIN IMMEDIATE')
                c.execute('INSERT INTO UCITELJI (ID, OZNAKA) VALUES (?, ?)',
                          (first + done, 'R%d' % (first + done)))
                c.execute('COMMIT')
                done += 1
                if done == 1: print('started', flush=True)
            except sqlite3.Error:
                if c.in_transaction: c.execute('ROLLBACK')
            time.sleep(0.002)
        print('done', done, flush=True)
        continue
    try:
        c.execute(line).fetchall()
        print('ok', flush=True)
    except sqlite3.Error as e:
        print('error', e, flush=True)
)";

class Tool {
  public:
    ~Tool() { stop(); }
    bool start(const QString& path) {
        const QString python = Interpreter();
        if (python.isEmpty()) return false;
        proc_.start(python, {"-c", kTool, path});
        return proc_.waitForStarted(5000);
    }
    // The tool's answer to the line.
    QString run(const QString& line) {
        proc_.write((line + "\n").toUtf8());
        return answer();
    }
    // Starts a race and returns once its first row is committed.
    bool race(int first) {
        proc_.write(QString("race %1 0.8 400\n").arg(first).toUtf8());
        return answer() == "started";
    }
    // The number of rows the race was told it committed.
    int raced() { return answer().section(' ', 1).toInt(); }
    void stop() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(10000)) proc_.kill();
    }

  private:
    // The interpreter itself, found once: a python3 on the path may be a wrapper that takes
    // longer to start than a command takes to run.
    static QString Interpreter() {
        static const QString found = [] {
            const QString python = QStandardPaths::findExecutable("python3");
            if (python.isEmpty()) return QString();
            QProcess ask;
            ask.start(python, {"-c", "import sys; print(sys.executable)"});
            if (!ask.waitForFinished(10000)) return QString();
            return QString::fromUtf8(ask.readAllStandardOutput()).trimmed();
        }();
        return found;
    }
    QString answer() {
        while (!proc_.canReadLine())
            if (!proc_.waitForReadyRead(10000)) return "no answer";
        return QString::fromUtf8(proc_.readLine()).trimmed();
    }
    QProcess proc_;
};

ino_t ProjectInode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class SoleConnectionTest : public ProjectFilesFixture {
  protected:
    void SetUp() override {
        ProjectFilesFixture::SetUp();
        ASSERT_TRUE(OpenOptionDatabase());
    }
    void TearDown() override {
        CloseProject();
        ProjectFilesFixture::TearDown();
    }
    // A project at name in WAL mode (or left in rollback mode), a row of the tool's committed
    // in it.
    QString ToolsProject(const QString& name, int version, bool wal) {
        const QString path = dir.file(name);
        if (version == kSchemaVersion)
            MakeDatabase(path);
        else
            CreateOlderProject(path, version);
        Exec(path, {wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE",
                    "INSERT INTO UCITELJI (ID, OZNAKA) VALUES (1, 'T1')"});
        return path;
    }
    static void LeaveFreePages() {
        db::Transaction tx(ProjectConnection());
        for (int i = 100; i < 400; ++i)
            ProjectConnection().execute("INSERT INTO UCITELJI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                                        {i, QString("F%1").arg(i), QString(200, 'n')});
        ProjectConnection().execute("DELETE FROM UCITELJI WHERE ID >= 100");
        tx.commit();
    }
};

// How another tool is on the file while the command runs.
enum class Client { HeldRead, IdleOpen, RacingWriter, None };

// A command that replaces the project at path; it prepares what it needs first (the project
// open here, a source), then runs.
struct Command {
    const char* name;
    int version;      // of the project replaced
    bool keepsRows;   // the replaced project keeps the old one's rows
    bool openBefore;  // the project is open here when the command runs
    std::function<void(SoleConnectionTest&, const QString&)> prepare;
    std::function<void(const QString&)> run;
};

TEST_F(SoleConnectionTest, AProjectIsReplacedOnlyWhileTheProgramIsItsSoleConnection) {
    const QString source = MakeProject("source.plr");
    Exec(source, {"INSERT INTO ODDELKI VALUES (1, '1a', '')"});
    const auto openHere = [](SoleConnectionTest&, const QString& path) {
        ASSERT_TRUE(OpenProject(path));
    };
    const Command commands[] = {
        {"compaction", kSchemaVersion, true, true,
         [](SoleConnectionTest&, const QString& path) {
             ASSERT_TRUE(OpenProject(path));
             LeaveFreePages();
         },
         [](const QString&) { CompactProject(); }},
        {"empty project over the open one", kSchemaVersion, false, true, openHere,
         [](const QString& path) { NewEmptyProject(path); }},
        {"import over the open one", kSchemaVersion, false, true, openHere,
         [&](const QString& path) {
             ImportSelection selection;
             ASSERT_TRUE(selection.OpenSource(source));
             selection.CreateProject(path);
         }},
        {"upgrade", 18, true, false, [](SoleConnectionTest&, const QString&) {},
         [this](const QString& path) {
             // Yes to the upgrade, and to trying again should the racing tool hold the file
             // a moment longer than the open waits.
             messages.answers = {kAnswerYes, kAnswerYes, kAnswerYes};
             OpenProject(path);
         }},
    };
    // A tool reading a file in rollback mode keeps the command out as well.
    const std::pair<Client, bool> clients[] = {{Client::HeldRead, true},
                                               {Client::IdleOpen, true},
                                               {Client::RacingWriter, true},
                                               {Client::None, true},
                                               {Client::HeldRead, false}};
    int file = 0;
    for (const Command& command : commands) {
        for (const auto& [client, wal] : clients) {
            const QString path = ToolsProject(QString("p%1.plr").arg(++file), command.version, wal);
            SCOPED_TRACE(QString("%1, client %2, %3")
                             .arg(command.name)
                             .arg(int(client))
                             .arg(wal ? "WAL" : "rollback journal")
                             .toStdString());
            Tool tool;
            if (client != Client::None && !tool.start(path)) GTEST_SKIP() << "no python3";
            command.prepare(*this, path);
            ASSERT_EQ(Scalar(path, "PRAGMA journal_mode").toString(), wal ? "wal" : "delete");
            const ino_t before = ProjectInode(path);
            switch (client) {
                case Client::HeldRead:
                    ASSERT_EQ(tool.run("BEGIN"), "ok");
                    ASSERT_EQ(tool.run("SELECT count(*) FROM UCITELJI"), "ok");
                    break;
                case Client::IdleOpen:
                    ASSERT_EQ(tool.run("SELECT count(*) FROM UCITELJI"), "ok");
                    break;
                case Client::RacingWriter:
                    ASSERT_TRUE(tool.race(1000));
                    break;
                case Client::None:
                    break;
            }
            messages.shown.clear();
            command.run(path);
            const bool refused = messages.has(kMsgWarning, kOpenElsewhereText);
            EXPECT_EQ(refused, client != Client::None);
            int told = 0;
            if (client == Client::RacingWriter) told = tool.raced();
            // The project open here before stays open when the command is refused, and the
            // project that a command put in place is open.
            EXPECT_EQ(ProjectConnection().isOpen(), refused ? command.openBefore : true);
            if (ProjectConnection().isOpen()) EXPECT_TRUE(OpenProjectLock().holds(path));
            if (client != Client::None) {
                // The tool's write after the command lands in the project.
                EXPECT_EQ(tool.run("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (2, 'T2')"), "ok");
                if (client == Client::HeldRead) EXPECT_EQ(tool.run("COMMIT"), "ok");
                tool.stop();
            }
            CloseProject();
            db::Connection check;
            ASSERT_NO_THROW(check.open(path));
            EXPECT_EQ(check.scalar("PRAGMA integrity_check").toString(), "ok");
            if (client != Client::None) {
                EXPECT_EQ(ProjectInode(path), before);
                EXPECT_EQ(check.scalar("SELECT count(*) FROM UCITELJI WHERE ID IN (1, 2)").toInt(),
                          2);
                EXPECT_EQ(check.scalar("SELECT count(*) FROM UCITELJI WHERE ID >= 1000").toInt(),
                          told);
                continue;
            }
            // Gone ahead: a new file in rollback mode, nothing of the old one's log beside it.
            EXPECT_NE(ProjectInode(path), before);
            EXPECT_EQ(check.scalar("PRAGMA journal_mode").toString(), "delete");
            EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
            EXPECT_FALSE(QFileInfo::exists(path + "-shm"));
            EXPECT_EQ(check.scalar("SELECT count(*) FROM UCITELJI WHERE ID = 1").toInt(),
                      command.keepsRows ? 1 : 0);
            EXPECT_EQ(check.scalar("SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'").toInt(),
                      kSchemaVersion);
        }
    }
}

// The option database, renewed at start-up when it is outdated, is claimed as a replaced
// project is: a tool reading it in WAL mode keeps it as it is (the planner may try again), and
// the tool's commit stays in it; once the tool is gone it is renewed into rollback mode.
TEST_F(SoleConnectionTest,
       TheOptionDatabaseInWalModeIsRenewedOnlyWhileTheProgramIsItsSoleConnection) {
    OptionConnection().close();
    const QString opm = Paths().optionDbPath;
    ASSERT_TRUE(QFile::remove(opm));
    MakeDatabase(opm);
    Exec(opm, {"UPDATE INI SET VREDNOST = '18' WHERE ATRIBUT = 'Verzija'",
               "INSERT INTO INI VALUES ('Ime_Sole', 'Old school')", "PRAGMA journal_mode=WAL"});
    const ino_t before = ProjectInode(opm);
    {
        Tool tool;
        if (!tool.start(opm)) GTEST_SKIP() << "no python3";
        ASSERT_EQ(tool.run("BEGIN"), "ok");
        ASSERT_EQ(tool.run("SELECT count(*) FROM INI"), "ok");
        messages.shown.clear();
        messages.answers = {kAnswerNo};
        EXPECT_FALSE(OpenOptionDatabase());
        EXPECT_TRUE(messages.has(
            kMsgQuestion,
            "The file # is in use by another program.\r\n\r\nDo you want to try again?"));
        EXPECT_EQ(ProjectInode(opm), before);
        EXPECT_EQ(tool.run("INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (3, 'B', 'Main')"), "ok");
        EXPECT_EQ(tool.run("COMMIT"), "ok");
    }
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_NE(ProjectInode(opm), before);
    db::Connection& renewed = OptionConnection();
    EXPECT_EQ(renewed.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(renewed.scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_FALSE(QFileInfo::exists(opm + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(opm + "-shm"));
    EXPECT_EQ(Project().optionSchoolName, "Old school");
    EXPECT_EQ(renewed.scalar("SELECT IME FROM STAVBE WHERE ID = 3").toString(), "Main");
    EXPECT_EQ(SchemaVersion(renewed), kSchemaVersion);
}

// Another tool switched pl.opm to WAL mode and committed a row that is still only in its log:
// a new project, empty or imported, holds that row, in a file with a rollback journal that
// passes SQLite's check.
TEST_F(SoleConnectionTest, ANewProjectHoldsEveryCommitOfAnOptionDatabaseInWalMode) {
    const QString opm = Paths().optionDbPath;
    const QString source = MakeProject("source.plr");
    Tool tool;
    if (!tool.start(opm)) GTEST_SKIP() << "no python3";
    ASSERT_EQ(tool.run("PRAGMA journal_mode=WAL"), "ok");
    ASSERT_EQ(tool.run("PRAGMA wal_autocheckpoint=0"), "ok");
    ASSERT_EQ(tool.run("INSERT INTO INI (ATRIBUT, VREDNOST) VALUES ('Orodje', 'in the log')"),
              "ok");
    ASSERT_GT(QFileInfo(opm + "-wal").size(), 0);
    struct Way {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Way ways[] = {
        {"empty", [](const QString& path) { ASSERT_TRUE(NewEmptyProject(path)); }},
        {"imported",
         [&](const QString& path) {
             ImportSelection selection;
             ASSERT_TRUE(selection.OpenSource(source));
             ASSERT_EQ(selection.CreateProject(path), ImportSelection::kFinished);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QString path = dir.file(QString(way.name) + ".plr");
        way.make(path);
        CloseProject();
        EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
        db::Connection check;
        check.open(path);
        EXPECT_EQ(check.scalar("PRAGMA journal_mode").toString(), "delete");
        EXPECT_EQ(check.scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(check.scalar("SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Orodje'").toString(),
                  "in the log");
    }
    // The tool's log was never folded into the file meanwhile.
    EXPECT_GT(QFileInfo(opm + "-wal").size(), 0);
}

}  // namespace
}  // namespace dd::test
