// New, opened, compacted projects and the time structure saved as the default.

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <filesystem>

#include "ProjectFilesFixture.h"
#include "core/FileAside.h"
#include "core/ImportSelection.h"
#include "core/ProjectCopy.h"
#include "core/ProjectReplacement.h"
#include "platform/db/DbError.h"
#include "support/FullDisk.h"

namespace dd::core {
namespace {

// Starts each test with the option database open and no project open, and an empty message list. A
// test calls the program's own commands, then checks four things: the result, the recorded
// messages and frame, the open connection, and the file on disk read through a separate connection
// or as bytes. Files are often spoiled or locked on purpose first, so bytes taken beforehand prove
// that a refused command wrote nothing.
class ProjectFilesTest : public test::ProjectFilesFixture {
  protected:
    void SetUp() override {
        // Has to come first: it sets the paths, the message handler and the frame, and builds the
        // template. OpenOptionDatabase below works on these.
        ProjectFilesFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // missing option database.
        ASSERT_TRUE(OpenOptionDatabase());
        // Drops whatever the opening reported, so that tests which count messages or expect none
        // see only their own.
        messages.shown.clear();
    }
    // Reads through the connection the program itself holds, so a project must be open. The
    // fixture's Scalar opens the file anew instead, and the two together show whether the program
    // and the disk agree.
    QVariant ProjectScalar(const QString& sql) { return ProjectConnection().scalar(sql); }
    // Lists files only, sorted by name. A private work folder does not show up here; LeftBeside
    // looks for those.
    QStringList FilesInFolder() { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    // The project on a disk without room opens with the disk-full warning, never as write
    // protected, and stays byte for byte.
    void ExpectOpenSaysNoRoom(const QString& project, const QByteArray& before) {
        // Cleared here because the loop below checks every message recorded, and only those of
        // this opening count.
        messages.shown.clear();
        EXPECT_FALSE(OpenProject(project));
        EXPECT_TRUE(messages.has(kMsgWarning, QString::fromLatin1(kDiskFullText)));
        for (const test::ShownMessage& shown : messages.shown)
            EXPECT_FALSE(shown.text.contains("write protected")) << shown.text.toStdString();
        // The caller takes the bytes before the opening, once the disk has no room left, so even a
        // change that was made and taken back badly would show.
        EXPECT_EQ(FileBytes(project), before);
    }
};

// The rows put into the option database must reach the project, and the opening must fill in what
// a project needs beyond them: turns 0 and 1, shift A, sixteen periods and one first-period row.
TEST_F(ProjectFilesTest, NewEmptyProjectIsACopyOfTheOptionDatabaseWithItsSeeds) {
    // Written through a connection of its own while the program has the option database open. The
    // setting must reach the caption and the frame's school name, the building must reach the
    // project's table.
    Exec(Paths().optionDbPath, {"INSERT INTO INI VALUES ('Ime_Sole', 'North')",
                                "INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (2, 'N', 'North')"});
    // Both the Owner and the User flags are given, because QFile::permissions reports both for a
    // file that the current user owns, and the check below compares the whole set.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadUser | QFileDevice::WriteUser |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(Paths().optionDbPath, permissions));
    // Typed without an extension, so the file that must appear is plan.plr.
    ASSERT_TRUE(NewEmptyProject(dir.file("plan")));
    const QString path = dir.file("plan.plr");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ProjectConnection().path(), path);
    EXPECT_EQ(Project().projectFileName, "plan.plr");
    EXPECT_EQ(Project().projectFolder, dir.path() + "/");
    EXPECT_EQ(ProjectScalar("SELECT group_concat(ID || '=' || OZNAKA, ',') FROM "
                            "(SELECT * FROM TURNUSI ORDER BY ID)")
                  .toString(),
              "0=0,1=I");
    EXPECT_EQ(ProjectScalar("SELECT group_concat(ID || '=' || OZNAKA) FROM IZMENE").toString(),
              "1=A");
    // The periods are numbered 0 to 15, which makes sixteen rows. An added period takes its number
    // as its name, as the next check shows for 15.
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM URE").toInt(), 16);
    EXPECT_EQ(ProjectScalar("SELECT IME FROM URE WHERE URA = 15").toString(), "15");
    EXPECT_EQ(ProjectScalar("SELECT ID_TURNUSA || ID_IZMENE || PRVA_URA_PON || PRVA_URA_PET "
                            "FROM IZMENA_TURNUS")
                  .toString(),
              "1111");
    EXPECT_EQ(ProjectScalar("SELECT IME FROM STAVBE").toString(), "North");
    EXPECT_EQ(QFile::permissions(path), permissions);
    // A new project goes on the list of recent files just as an opened one does, but unlike
    // OpenProject it leaves the remembered folder alone.
    EXPECT_EQ(Settings().recentFiles, QStringList({path}));
    EXPECT_EQ(Settings().folders[kProjectFolder], "");  // the dialog's folder is not remembered
    EXPECT_TRUE(frame.menusOpen);
    EXPECT_EQ(frame.caption, "DadadeDeziv North - plan.plr");
    EXPECT_EQ(frame.schoolName, "North");
    // The project has two rows in TURNUSI, 0 and 1, and still counts as having a single turn: row
    // 0 is not counted.
    EXPECT_TRUE(Project().singleTurn);
}

TEST_F(ProjectFilesTest, NewProjectNameGetsItsExtensionOnlyWhenItLacksIt) {
    struct Case {
        const char* typed;
        const char* file;
    };
    // Three kinds of name: without an extension, with the extension in capitals, which is kept as
    // typed, and with a foreign extension, which stays and gets .plr after it, so c.txt becomes
    // c.txt.plr.
    for (const Case& c : {Case{"a", "a.plr"}, Case{"b.PLR", "b.PLR"}, Case{"c.txt", "c.txt.plr"}}) {
        ASSERT_TRUE(NewEmptyProject(dir.file(c.typed)));
        EXPECT_EQ(Project().projectFileName, c.file);
    }
    // Month and day are padded to two digits, so the proposed names sort by date.
    EXPECT_EQ(DefaultNewProjectName(QDate(2024, 3, 5)), "TimeTable 2024-03-05.plr");
}

TEST_F(ProjectFilesTest, NewProjectRefusals) {
    // A null path counts as a cancelled dialog: the command returns false without a message.
    EXPECT_FALSE(NewEmptyProject(QString()));  // the dialog was cancelled
    EXPECT_TRUE(messages.shown.isEmpty());

    // Never written over the option database it is copied from, even through another name.
    ASSERT_TRUE(QFile::link(Paths().optionDbPath, dir.file("link.plr")));
    // The link has a different path from the option database, so comparing the two names as text
    // would not find that they are one file.
    EXPECT_FALSE(NewEmptyProject(dir.file("link.plr")));
    EXPECT_TRUE(messages.hasMode(kMsgWarning));
    EXPECT_EQ(SchemaVersion(OptionConnection()), 19);
    // Opening a project adds turns to TURNUSI. A count of zero shows that the option database was
    // not treated as a project through the link.
    EXPECT_EQ(OptionConnection().scalar("SELECT count(*) FROM TURNUSI").toInt(), 0);

    // Closed before the removal, because on Unix an open connection goes on reading a file that
    // has been deleted, and the command would then not find it missing.
    OptionConnection().close();
    QFile::remove(Paths().optionDbPath);
    messages.shown.clear();
    EXPECT_FALSE(NewEmptyProject(dir.file("x")));
    EXPECT_TRUE(messages.has(kMsgError, "The file # is missing."));
    // The message names the option database by its bare file name, whereas a missing project is
    // named by its full path. It must also be the first message shown.
    EXPECT_EQ(messages.shown[0].arg1.toString(), "pl.opm");
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.plr")));
}

// A path longer than the database takes (its journal's name too) can be neither opened nor
// written by SQLite: every command refuses it in the program's words, naming the path and the
// limit, before anything is written or closed. A valid project there is no damaged file.
TEST_F(ProjectFilesTest, APathTooLongForTheDatabaseIsRefusedBeforeAnythingIsWrittenOrClosed) {
    // Some 620 bytes of folders, as deep as a planner's folders go on a network share.
    QString folder = dir.path();
    while (folder.toUtf8().size() < 620) folder += '/' + QString(60, 'f');
    // Each step of the loop adds 61 bytes, a slash and 60 letters, so the folder ends at 620 to
    // 680 bytes while no single name in it is too long for the file system.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString valid = folder + "/valid.plr";
    // The project is built under a short path and copied with QFile, since SQLite could not create
    // it in this folder.
    ASSERT_TRUE(QFile::copy(MakeProject("short.plr"), valid));
    const QByteArray validBytes = FileBytes(valid);
    const QString open = MakeProject("open.plr");
    const QString source = MakeProject("source.plr");

    // Each entry is reduced to true or false so that one loop can check them all. The import opens
    // a good source first, so what it can fail on is the path of the new project.
    const std::pair<const char*, std::function<bool(const QString&)>> commands[] = {
        {"open", [](const QString& path) { return OpenProject(path); }},
        {"new project", [](const QString& path) { return NewEmptyProject(path); }},
        {"import",
         [&](const QString& path) {
             ImportSelection import;
             return import.OpenSource(source) &&
                    import.CreateProject(path) == ImportSelection::kFinished;
         }},
    };
    for (const auto& [command, run] : commands) {
        SCOPED_TRACE(command);
        // Opened again for every command, because the last check of the loop needs a project that
        // a wrongly ordered command could have closed.
        ASSERT_TRUE(OpenProject(open));
        // Only opening needs a file that exists. The other two commands get a name that is still
        // free, and the listing below shows that it stays free.
        const QString path = command == std::string("open") ? valid : folder + "/new.plr";
        messages.shown.clear();
        EXPECT_FALSE(run(path));
        ASSERT_TRUE(messages.has(kMsgWarning, QString::fromLatin1(kDatabasePathTooLongText)));
        for (const test::ShownMessage& shown : messages.shown)
            if (shown.mode == kMsgWarning) {
                // The second argument is the whole limit with the journal's suffix counted in, so
                // a path itself may have kJournalSuffixBytes fewer than the number shown.
                EXPECT_EQ(shown.arg1, QVariant(path));
                EXPECT_EQ(shown.arg2, QVariant(db::LongestDatabasePath()));
            }
        // Hidden entries are listed too, so a journal, a temporary file or a work folder left
        // behind would break the comparison.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"valid.plr"});
        EXPECT_EQ(FileBytes(valid), validBytes);
        EXPECT_EQ(ProjectConnection().path(), open) << "the open project was closed";
    }

    // The compaction and the upgrade claim the file they replace as every replacement does:
    // the claim refuses it, the project open stays open.
    {
        ASSERT_TRUE(OpenProject(open));
        messages.shown.clear();
        // Used directly, without the compaction or the upgrade around it, so the refusal is shown
        // to come from claim itself, before any replacement is written.
        ProjectReplacement replacing(valid);
        EXPECT_FALSE(replacing.claim());
        EXPECT_TRUE(messages.has(kMsgWarning, QString::fromLatin1(kDatabasePathTooLongText)));
        EXPECT_EQ(ProjectConnection().path(), open);
        EXPECT_EQ(FileBytes(valid), validBytes);
    }

    // The program's own folder there: said as too deep (the file's name is the program's, not
    // the planner's to shorten), and the program ends with its files untouched.
    ProjectConnection().close();
    OptionConnection().close();
    const QString options = folder + "/pl.opm";
    ASSERT_TRUE(QFile::copy(Paths().optionDbPath, options));
    const QByteArray optionBytes = FileBytes(options);
    // All three folders point to the deep one, so that optionDbPath becomes the copy made above.
    // The assertion after it makes sure of that; otherwise the checks could pass on the wrong
    // file.
    SetUpPaths(folder, folder, folder);
    ASSERT_EQ(Paths().optionDbPath, options);
    messages.shown.clear();
    EXPECT_FALSE(OpenOptionDatabase());
    // Asserted, not merely expected, because the lines below read the first element. It also
    // proves that one cause gives one message.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].mode, kMsgError);
    EXPECT_EQ(messages.shown[0].text.toStdString(),
              "Folder # lies too deep for the program: the path of its file pl.opm may have at "
              "most# bytes, with the 8 characters that its journal's name adds.\r\nPut the "
              "program's files in a folder with a shorter path.");
    // The argument is the folder and not the path of pl.opm, since the text asks for a folder with
    // a shorter path.
    EXPECT_EQ(messages.shown[0].arg1, QVariant(folder));
    EXPECT_FALSE(messages.shown[0].text.contains("shorter name"));
    EXPECT_EQ(FileBytes(options), optionBytes);
    // QDir sorts by name unless told otherwise, so the expected list is in alphabetical order. The
    // copied option database and the valid project are all there is: no journal was begun.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"pl.opm", "valid.plr"}));
}

// The longest path the database takes, to the byte: SQLite's own limit with its journal's name.
TEST_F(ProjectFilesTest, TheLongestPathTheDatabaseTakesOpens) {
    // The limit includes the journal's suffix, so the longest path for the database file itself is
    // shorter by that many bytes.
    const int most = db::LongestDatabasePath() - db::kJournalSuffixBytes;
    QString folder = dir.path();
    while (folder.toUtf8().size() < most - 80) folder += '/' + QString(60, 'f');
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name fills the path up to the exact length. The 5 taken off are the slash and ".plr".
    // The loop stops with the folder 20 to 80 bytes short of the goal, which leaves 15 to 75
    // letters for the name.
    const QString longest = folder + '/' + QString(most - folder.size() - 5, 'p') + ".plr";
    // The name was computed from characters and the limit counts bytes. They agree only while the
    // temporary folder's path is plain ASCII, so the length is checked in bytes here.
    ASSERT_EQ(longest.toUtf8().size(), most);
    ASSERT_TRUE(QFile::copy(MakeProject("short.plr"), longest));
    EXPECT_FALSE(DatabasePathTooLong(longest));
    EXPECT_TRUE(OpenProject(longest));
    // A write makes SQLite create the journal, and the journal's path is the one that reaches the
    // limit. Reading alone would not put it to the test.
    ProjectConnection().execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (5, 'ART1')");
    // Takes off ".plr" and puts "q.plr" in its place, one byte more, so the limit is checked on
    // both sides without a gap.
    const QString longer = longest.chopped(4) + "q.plr";
    EXPECT_TRUE(DatabasePathTooLong(longer));
    // Through a link of a short name the path SQLite opens is still the long one.
    ASSERT_TRUE(QFile::copy(longest, longer));
    // The link's own path is short, so measuring the path as typed would let it pass. The length
    // of the file it leads to is what counts.
    ASSERT_TRUE(QFile::link(longer, dir.file("link.plr")));
    EXPECT_TRUE(DatabasePathTooLong(dir.file("link.plr")));
}

TEST_F(ProjectFilesTest, NewProjectOverTheOpenProjectClosesItFirst) {
    ASSERT_TRUE(NewEmptyProject(dir.file("plan")));
    // The teacher marks the old file: if this row can still be read after the second command, the
    // old project was kept or its connection is still in use.
    ProjectConnection().execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (2, 'T')");
    ASSERT_TRUE(NewEmptyProject(dir.file("plan.plr")));
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM UCITELJI").toInt(), 0);
    // The count above comes through the program's connection and this one from the path on disk.
    // Both must be zero, or the program would be holding a different file from the one in the
    // folder.
    EXPECT_EQ(Scalar(dir.file("plan.plr"), "SELECT count(*) FROM UCITELJI").toInt(), 0);
}

TEST_F(ProjectFilesTest, NewProjectThatFailsToOpenIsDeleted) {
    // An option database without settings rows copies into a project that cannot be written.
    Exec(Paths().optionDbPath, {"DELETE FROM INI"});
    // The copy lacks the Verzija row as well, and a file without it is not accepted as a project
    // of the current schema. The file is therefore created first and refused only when it is
    // opened.
    EXPECT_FALSE(NewEmptyProject(dir.file("plan")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("plan.plr")));
    // A failed new project leaves the same state as a failed opening: no connection, menus off and
    // nothing added to the recent files.
    EXPECT_FALSE(ProjectConnection().isOpen());
    EXPECT_FALSE(frame.menusOpen);
    EXPECT_TRUE(Settings().recentFiles.isEmpty());
}

TEST_F(ProjectFilesTest, OpenProjectRemembersItsFolderAndResetsThePages) {
    const QString path = MakeProject("school.plr");
    // Set to values other than -1, so that the checks below can tell a reset from a value that was
    // never set.
    Project().rememberedTeacherId = 4;
    Project().rememberedSubjectId = 9;
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(Settings().folders[kProjectFolder], dir.path() + "/");
    EXPECT_EQ(Settings().recentFiles, QStringList({path}));
    // Read back from the settings file and not from memory: the list must already be saved when
    // the opening returns.
    EXPECT_EQ(ReadIniSection("[recent files]"), QStringList({path}));
    EXPECT_EQ(frame.tabResets, 1);
    EXPECT_EQ(Project().rememberedTeacherId, -1);
    EXPECT_EQ(Project().rememberedSubjectId, -1);
    // The school name stands between the program's name and the dash. It is empty here, which
    // leaves two spaces.
    EXPECT_EQ(frame.caption, "DadadeDeziv  - school.plr");  // no school name
}

// A file written before the key-column cascades were triggers gets them on opening, so a
// deleted program line or pairing never leaves its arrangement rows behind, nor a deleted
// elective group its subject and unit groups and its students' rows.
TEST_F(ProjectFilesTest, OpeningAddsMissingCascadeTriggers) {
    const QString path = MakeProject("old.plr");
    {
        // The connection lives in a block of its own, so it is closed before the program opens the
        // file.
        db::Connection conn;
        conn.open(path);
        conn.execute("DROP TRIGGER PREDMETI_V_PROGRAMU_RAZPORED", QVariantList{});
        conn.execute("DROP TRIGGER PROGRAM_SKUPINE_RAZPORED", QVariantList{});
        conn.execute("DROP TRIGGER PROGRAMI_IZBIRNE_SKUPINE", QVariantList{});
        conn.execute("DROP TRIGGER PREDMETI_V_SKUPINI_UCENCI", QVariantList{});
        conn.execute("DROP INDEX KSV_UCENCI_PREDMETA_ID_PREDMETI_V_SKUPINI", QVariantList{});
    }
    ASSERT_TRUE(OpenProject(path));
    // The names are listed one by one because the schema has other triggers. Only the four dropped
    // above must be back, hence a count of 4.
    EXPECT_EQ(ProjectScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN "
                            "('PREDMETI_V_PROGRAMU_RAZPORED', 'PROGRAM_SKUPINE_RAZPORED', "
                            "'PROGRAMI_IZBIRNE_SKUPINE', 'PREDMETI_V_SKUPINI_UCENCI')")
                  .toInt(),
              4);
    EXPECT_EQ(ProjectScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = "
                            "'KSV_UCENCI_PREDMETA_ID_PREDMETI_V_SKUPINI'")
                  .toInt(),
              1);
    // The second opening must not fail on triggers and the index that now exist.
    ASSERT_TRUE(OpenProject(path));  // a second opening finds them there
}

// A file written before the search indexes gets them on opening, and a plain SQLite shell
// still writes the indexed tables (no index needs a collation of ours).
TEST_F(ProjectFilesTest, OpeningAddsMissingSearchIndexes) {
    const QString path = MakeProject("old.plr");
    {
        db::Connection conn;
        conn.open(path);
        // The names come from the schema's own list, both here and in the check below, so an index
        // added there later is covered without a change to the test.
        for (const core::IndexDef& i : core::schemaSearchIndexes())
            conn.execute("DROP INDEX " + i.name, QVariantList{});
    }
    ASSERT_TRUE(OpenProject(path));
    // Builds the quoted list for the IN clause: joining a and b with "', '" and adding the outer
    // quotes gives 'a', 'b'.
    const QString names = "'" + [] {
        QStringList n;
        for (const core::IndexDef& i : core::schemaSearchIndexes()) n << i.name;
        return n.join("', '");
    }() + "'";
    EXPECT_EQ(
        ProjectScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN (" +
                      names + ")")
            .toInt(),
        int(core::schemaSearchIndexes().size()));
    ASSERT_TRUE(OpenProject(path));  // a second opening finds them there
    // Closed before the shell starts, so that no lock of the program can be the reason for a
    // failed write.
    core::CloseProject();
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    // Skipped only at this point: the checks on the added indexes have already run and count even
    // on a machine without the shell.
    if (shell.isEmpty()) GTEST_SKIP() << "no sqlite3";
    QProcess proc;
    // An index with a collation that the shell does not know would make the INSERT fail, and the
    // shell would then end with an exit code other than 0. The final SELECT must find the one row
    // just written.
    proc.start(shell,
               {path,
                "INSERT INTO SUPLENCE (VELJA_OD, URA, ID_TERMINA, ID_UCITELJA) "
                "VALUES ('2026-09-07', 3, 1, 2); INSERT INTO KSV_UCENEC (OZNAKA) "
                "VALUES ('S1'); SELECT COUNT(*) FROM SUPLENCE WHERE VELJA_OD = '2026-09-07';"});
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(proc.readAllStandardOutput()).trimmed(), "1");
}

TEST_F(ProjectFilesTest, FailedOpensLeaveNoProjectOpen) {
    const QString good = MakeProject("good.plr");
    const QString text = dir.file("text.plr");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just text");
    f.close();
    const QString old = MakeProject("old.plr");
    // One version below the current 19, so the file counts as old and goes to the upgrade.
    Exec(old, {"UPDATE INI SET VREDNOST = '18' WHERE ATRIBUT = 'Verzija'"});
    const QString noRow = MakeProject("norow.plr");
    Exec(noRow, {"DELETE FROM INI"});

    struct Case {
        QString path;
        int mode;
        QString message;
    };
    // Mode -1 turns the message checks off for the two old files, because what the upgrade says is
    // not the subject here. The state after the failure is checked for all four.
    const Case cases[] = {
        {dir.file("missing.plr"), kMsgError, "The file # is missing."},
        {text, kMsgWarning, "The file # is of a wrong type or is corrupted."},
        {old, -1, ""},    // refused by the upgrade, whatever it asks
        {noRow, -1, ""},  // no Verzija: an old project, refused by the upgrade as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Opened before every case, so that the checks below show the failed opening closing it
        // and do not merely find that nothing was open.
        ASSERT_TRUE(OpenProject(good));
        messages.shown.clear();
        EXPECT_FALSE(OpenProject(c.path));
        if (c.mode >= 0) EXPECT_TRUE(messages.has(c.mode, c.message));
        for (const auto& shown : messages.shown)  // the file is named, as "#" says
            if (c.mode >= 0 && shown.text == c.message) EXPECT_EQ(shown.arg1, QVariant(c.path));
        EXPECT_FALSE(ProjectConnection().isOpen());
        EXPECT_FALSE(frame.menusOpen);
        EXPECT_EQ(frame.caption, "DadadeDeziv");
        // The failed path stays as the project's path although no connection is open, so
        // projectPath alone does not tell whether a project is open.
        EXPECT_EQ(Project().projectPath(), c.path);
        // Only the good project is listed, and once, however often it was opened. A failed opening
        // adds nothing.
        EXPECT_EQ(Settings().recentFiles, QStringList({good}));
    }
    // No answers were queued, so every question got kAnswerNo. The upgrade was refused, and the
    // file must still carry its old version.
    EXPECT_EQ(Scalar(old, "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'").toString(), "18");
}

TEST_F(ProjectFilesTest, FilesThatAreNoUsableProjectAreNamedForWhatTheyAreAndLeftUntouched) {
    const QString good = MakeProject("good.plr");
    const QString empty = dir.file("empty.plr");
    WriteBytes(empty, QByteArray());
    const QString foreign = dir.file("foreign.plr");
    {
        // A sound SQLite file with none of the program's tables: it passes as a database and has
        // to be refused for what it holds.
        db::Connection c;
        c.create(foreign);
        c.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
    }
    const QString damaged = MakeProject("damaged.plr");
    DamageLastPage(damaged);
    const QString lacking = MakeProject("lacking.plr");
    // The version stays the current one, so the missing column is not explained by an older
    // schema, and the file is reported as damaged instead of being offered the upgrade.
    Exec(lacking, {"ALTER TABLE PROSTORI DROP COLUMN IME"});
    const QString wrongType = QString::fromLatin1(kWrongTypeText);
    const QString newer = QStringLiteral(
        "The file # was made by a newer version of the program and cannot be used by this one.");
    struct Case {
        QString path;
        QString message;
    };
    QList<Case> cases = {
        {empty, wrongType},
        {foreign, wrongType},
        {damaged, "The file # is damaged.\r\nA backup copy of it, or a compaction, may help."},
        {lacking, "The file # is damaged.\r\nA backup copy of it, or a compaction, may help."},
    };
    // A version is read as a number, never wrapped round into an older one.
    for (const char* version : {"20", "2147483648", "1e10", "3000000000", "inf", "-3", "-1e10"}) {
        // The size of the list makes each name unique. Four cases stand before the loop, so the
        // files are v4.plr to v10.plr.
        const QString path = MakeProject(QString("v%1.plr").arg(cases.size()));
        Exec(path,
             {QString("UPDATE INI SET VREDNOST = '%1' WHERE ATRIBUT = 'Verzija'").arg(version)});
        // 20 is the first version after the current 19. 2147483648 is one more than a signed
        // 32-bit number holds and would wrap to a negative one. A version with a minus sign
        // belongs to no program and makes the file one of a wrong type.
        cases << Case{path, QByteArray(version).startsWith('-') ? wrongType : newer};
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(OpenProject(good));
        // Taken after the good project is opened and just before the attempt, so the comparison
        // covers only what the refused opening did.
        const QByteArray before = FileBytes(c.path);
        messages.shown.clear();
        EXPECT_FALSE(OpenProject(c.path));
        EXPECT_TRUE(messages.has(kMsgWarning, c.message));
        // A question would mean that the upgrade was offered. None of these files is an old
        // project, so there must be neither a question nor the backup checked below.
        EXPECT_FALSE(messages.hasMode(kMsgQuestion));
        EXPECT_FALSE(ProjectConnection().isOpen());
        EXPECT_EQ(FileBytes(c.path), before);
        EXPECT_FALSE(QFileInfo::exists(c.path + ".bak"));
    }
}

TEST_F(ProjectFilesTest, ProjectInUseIsLeftAloneUntilThePlannerTriesAgain) {
    const QString path = MakeProject("p.plr");
    // Another program reading (exclusive lock) or in the middle of a change (reserved lock).
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        db::Connection other;
        other.open(path);
        other.execute(lock);
        // Gives every row its own value back: the other program is in the middle of its
        // transaction, yet the contents stay the same for the comparison of bytes.
        other.execute("UPDATE INI SET VREDNOST = VREDNOST");
        const QByteArray before = FileBytes(path);
        messages.shown.clear();
        // A single No ends the attempts. The fixture's busy timeout of 50 ms keeps each of them
        // short.
        messages.answers = {kAnswerNo};
        EXPECT_FALSE(OpenProject(path));
        // Messages without text are taken out first, so that the count below covers only what the
        // planner could read.
        messages.shown.removeIf([](const test::ShownMessage& m) { return m.text.isEmpty(); });
        ASSERT_EQ(messages.shown.size(), 1);  // the question alone: nothing "wrong type"
        EXPECT_EQ(messages.shown[0].mode, kMsgQuestion);
        EXPECT_EQ(messages.shown[0].text,
                  "The file # is in use by another program.\r\n\r\nDo you want to try again?");
        EXPECT_EQ(messages.shown[0].arg1.toString(), path);
        EXPECT_FALSE(ProjectConnection().isOpen());
        EXPECT_EQ(FileBytes(path), before);
        // The filter keeps every name that contains p.plr, so a backup or a work file beside the
        // project would show up as well.
        EXPECT_EQ(FilesInFolder().filter("p.plr"), QStringList({"p.plr"}));

        messages.answers = {kAnswerYes};
        // Runs while the question is open, before the Yes is returned, so the lock is gone when
        // the program tries again. Without it, the next attempt would find the lock still held and
        // the default answer No would end it.
        messages.onQuestion = [&] { other.execute("ROLLBACK"); };
        EXPECT_TRUE(OpenProject(path));
        // Closed so that the next kind of lock is taken on a file nobody else has open.
        CloseProject();
    }
}

TEST_F(ProjectFilesTest, OpeningAddsMissingTimeStructureAndDeletesNothing) {
    const QString path = MakeProject("p.plr");
    // An unfinished structure: no turn 0, and shift 2 without a first-period row. The "113,121"
    // expected below reads as turn, shift and first period: turn 1 with shift 1 keeps its 3, and
    // turn 1 with shift 2 is added starting at 1.
    QStringList sql{"INSERT INTO TURNUSI (ID, OZNAKA) VALUES (1, 'I')",
                    "INSERT INTO IZMENE (ID, OZNAKA) VALUES (1, 'A'), (2, 'B')",
                    "INSERT INTO IZMENA_TURNUS VALUES (1, 1, 3, 3, 3, 3, 3)",
                    "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'Arr')",
                    "INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'T')",
                    "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (1, 'S')",
                    "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (1, 'S')",
                    "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (5, 1, 1)",
                    "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_TURNUSA, ID_PREDMETI_V_SKUPINI) "
                    "VALUES (1, 1, 1, 5)",
                    "INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, DAN, URA, ID_TURNUSA) "
                    "VALUES (1, 1, 1, 1, 1, 1)"};
    // Periods 0 to 9 exist with names of their own, so the opening has to add exactly 10 to 15 and
    // leave these names as they are.
    for (int period = 0; period < 10; ++period)
        sql << QString("INSERT INTO URE VALUES (%1, 'L%1', 'name %1')").arg(period);
    Exec(path, sql);
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(ProjectScalar("SELECT group_concat(OZNAKA, ',') FROM (SELECT * FROM TURNUSI "
                            "ORDER BY ID)")
                  .toString(),
              "0,I");
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM TERMINI").toInt(), 1);  // the lesson stays
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM URE").toInt(), 16);
    EXPECT_EQ(ProjectScalar("SELECT IME FROM URE WHERE URA = 3").toString(), "name 3");
    // An added period takes its number as both label and name, so period 12 gives "12" twice,
    // joined to 1212.
    EXPECT_EQ(ProjectScalar("SELECT OZNAKA || IME FROM URE WHERE URA = 12").toString(), "1212");
    // A first-period row for every turn but 0 and every shift; the existing one stays.
    EXPECT_EQ(ProjectScalar("SELECT group_concat(ID_TURNUSA || ID_IZMENE || PRVA_URA_PON, ',') "
                            "FROM (SELECT * FROM IZMENA_TURNUS ORDER BY ID_IZMENE)")
                  .toString(),
              "113,121");
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM IZMENE").toInt(), 2);
}

TEST_F(ProjectFilesTest, SingleTurnFollowsTheNumberOfTurns) {
    const QString path = MakeProject("p.plr");
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(Project().singleTurn);
    ProjectConnection().execute("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (2, 'II')");
    // The flag is kept in the project state and not read from the table each time, so after a
    // change to TURNUSI it has to be updated by this call.
    UpdateSingleTurnFlag();
    EXPECT_FALSE(Project().singleTurn);
}

TEST_F(ProjectFilesTest, CurrentIdsNameExistingRowsOfOneArrangementOrAreMinusOne) {
    const QString path = MakeProject("p.plr");
    // Timetable 3 belongs to arrangement 1 and timetable 4 to arrangement 2. The missing name of
    // timetable 4 must come out as an empty text.
    Exec(path, {"INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'First'), (2, 'Second')",
                "INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (3, 1, 'T1'), (4, 2, NULL)",
                "INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I'), (2, 'II')"});
    struct Case {
        CurrentContext in;
        CurrentContext out;
    };
    // A timetable that does not exist is only cleared itself: with 7, turn 2 stays. One that
    // exists in another arrangement also takes the turn with it: with arrangement 1 and timetable
    // 4, both become -1. Names are read anew from the file, so "old", "x" and "V" never survive.
    const Case cases[] = {
        {{1, "", 3, "", 2, ""}, {1, "First", 3, "T1", 2, "II"}},
        {{1, "", 7, "old", 2, ""}, {1, "First", -1, "", 2, "II"}},  // no timetable 7
        {{9, "x", -1, "", 5, "V"}, {-1, "", -1, "", -1, ""}},
        // A timetable of another arrangement goes, and its turn with it.
        {{1, "", 4, "", 2, ""}, {1, "First", -1, "", -1, ""}},
        {{2, "", 4, "", 1, ""}, {2, "Second", 4, "", 1, "I"}},
    };
    for (const Case& c : cases) {
        // Set before the opening, since it is the opening that checks the remembered ids against
        // the project's rows.
        current() = c.in;
        ASSERT_TRUE(OpenProject(path));
        const CurrentContext& ctx = current();
        EXPECT_EQ(ctx.arrangementId, c.out.arrangementId);
        EXPECT_EQ(ctx.arrangementName, c.out.arrangementName);
        EXPECT_EQ(ctx.timetableId, c.out.timetableId);
        EXPECT_EQ(ctx.timetableName, c.out.timetableName);
        EXPECT_EQ(ctx.turnId, c.out.turnId);
        EXPECT_EQ(ctx.turnLabel, c.out.turnLabel);
    }
}

TEST_F(ProjectFilesTest, DefaultNorms) {
    struct Case {
        const char* max;
        const char* min;
        long wantMax, wantMin;
    };
    // A maximum that is missing, zero or no number becomes 28, and the minimum is then 14 even if
    // one is stored, as with "abc" and 5. With a good maximum, a minimum that is missing, negative
    // or above it becomes half of it, rounded down: 21 and -2 give 21 and 10.
    const Case cases[] = {{"30", "40", 30, 15}, {"abc", "5", 28, 14}, {"20", "5", 20, 5},
                          {"20", "", 20, 10},   {"", "", 28, 14},     {"0", "3", 28, 14},
                          {"21", "-2", 21, 10}};
    const QString path = MakeProject("p.plr");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.max) + "/" + c.min);
        // Removes the rows of the previous case, so that an empty value below really means no row.
        Exec(path, {"DELETE FROM INI WHERE ATRIBUT LIKE 'Privzet%'"});
        if (*c.max)
            Exec(path,
                 {QString("INSERT INTO INI VALUES ('Privzet normativ max', '%1')").arg(c.max)});
        if (*c.min)
            Exec(path,
                 {QString("INSERT INTO INI VALUES ('Privzet normativ min', '%1')").arg(c.min)});
        ASSERT_TRUE(OpenProject(path));
        EXPECT_EQ(Project().defaultNormMax, c.wantMax);
        EXPECT_EQ(Project().defaultNormMin, c.wantMin);
        // Closed so that the next round can change the rows with no other connection on the file.
        ProjectConnection().close();
    }
}

TEST_F(ProjectFilesTest, CleanUpRemovesWhatAProjectMustNotHold) {
    const QString path = MakeProject("p.plr");
    Exec(path,
         {"INSERT INTO PROSTORI (ID, OZNAKA) VALUES (0, 'zero'), (2, NULL), (3, 'R3')",
          "INSERT INTO ODDELKI (ID, OZNAKA) VALUES (1, 'U1')",
          "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (1, 'U1'), (8, '$empty')",
          "INSERT INTO ODDELKI_V_SKUPINI VALUES (1, 1)",
          "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (1, 'S1'), (2, 'S2')",
          "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (1, 'S1'), (9, '$none')",
          "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (5, 1, 1)",
          "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A'), (2, 'B')",
          "INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I')",
          "INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'T')",
          "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_PREDMETI_V_SKUPINI) "
          "VALUES (1, 1, 5), (2, 2, 5), (3, 1, 77)",
          "INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, DAN, URA, ID_TURNUSA) "
          "VALUES (1, 1, 1, 1, 1, 1), (2, 1, 2, 1, 2, 1)",
          "INSERT INTO KSV_UCENEC (ID, OZNAKA, PRIIMEK, IME, VMESNOIME) "
          "VALUES (1, 'a', ' Novak ', 'Ana', NULL)",
          "INSERT INTO PROGRAMI (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (4, 'E', 1), (6, 'P', 1)",
          "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, ID_IZBIRNEGA_PROGRAMA) VALUES (10, 'E1', 4)",
          "INSERT INTO ODDELKI_V_SKUPINI VALUES (1, 10)"});
    ASSERT_TRUE(OpenProject(path));
    // Room 0 goes for its id and room 2 for its missing label, which leaves room 3.
    EXPECT_EQ(ProjectScalar("SELECT group_concat(ID) FROM PROSTORI").toString(), "3");
    // Groups 8 and 9 have labels that begin with $ and no members. The ordinary groups with
    // members stay, as the rows checked further down depend on them.
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM SKUPINE_ODDELKOV WHERE ID = 8").toInt(), 0);
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM SKUPINE_PREDMETOV WHERE ID = 9").toInt(), 0);
    // Subject 2 is in no subject group, so it is removed; subject 1 is held by membership 5.
    EXPECT_EQ(ProjectScalar("SELECT group_concat(ID) FROM PREDMETI").toString(), "1");
    // Row 3 names membership 77, which does not exist. Row 2 is sound in itself and stays,
    // although its lesson is removed below.
    EXPECT_EQ(ProjectScalar("SELECT group_concat(ID) FROM RAZPORED").toString(), "1,2");
    // Lesson 2 joins a timetable of arrangement 1 to an arrangement row of arrangement 2. Each of
    // the two exists, so only comparing their arrangements finds the mismatch.
    EXPECT_EQ(ProjectScalar("SELECT group_concat(ID) FROM TERMINI").toString(), "1");
    // The brackets make spaces at either end visible: the stored name had one on each side.
    EXPECT_EQ(ProjectScalar("SELECT '[' || PRIIMEK || ']' FROM KSV_UCENEC").toString(), "[Novak]");
    // Program 4 has a unit group that names it in ID_IZBIRNEGA_PROGRAMA and is marked with -1.
    // Program 6 has none and must stay NULL, so the two kinds remain distinct.
    EXPECT_EQ(ProjectScalar("SELECT ID_IZBIRNEGA_NABORA FROM PROGRAMI WHERE ID = 4").toInt(), -1);
    EXPECT_TRUE(ProjectScalar("SELECT ID_IZBIRNEGA_NABORA FROM PROGRAMI WHERE ID = 6").isNull());
}

TEST_F(ProjectFilesTest, SavePreferencesCopiesTheTimeStructureAsTheDefault) {
    // Called with no project open, to show that it ends with a warning.
    SavePreferencesAsDefault();
    EXPECT_TRUE(messages.has(kMsgWarning, "No project is currently open."));

    const QString path = MakeProject("p.plr");
    Exec(path, {"INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I'), (2, 'II')",
                "INSERT INTO IZMENE (ID, OZNAKA) VALUES (1, 'A'), (2, 'B')",
                "INSERT INTO URE (URA, OZNAKA, IME) VALUES (0, 'z', 'zero')"});
    // The opening completes the project first, so what is saved as the default is the completed
    // structure and not just the rows inserted above.
    ASSERT_TRUE(OpenProject(path));
    messages.shown.clear();
    SavePreferencesAsDefault();
    EXPECT_TRUE(messages.has(kMsgProgress, "Saving preferences"));
    EXPECT_TRUE(messages.has(kMsgCloseProgress, "Preferences saved."));
    db::Connection& o = OptionConnection();
    EXPECT_EQ(o.scalar("SELECT group_concat(OZNAKA, ',') FROM (SELECT * FROM TURNUSI ORDER BY ID)")
                  .toString(),
              "0,I,II");
    // One row for each pair of turns 1 and 2 with shifts 1 and 2, which makes four. Turn 0 gets
    // none.
    EXPECT_EQ(o.scalar("SELECT count(*) FROM IZMENA_TURNUS").toInt(), 4);
    EXPECT_EQ(o.scalar("SELECT IME FROM URE WHERE URA = 0").toString(), "zero");
    // Only period 0 was given. The other fifteen were added when the project was opened and are
    // copied with it, and period 0 keeps its name.
    EXPECT_EQ(o.scalar("SELECT count(*) FROM URE").toInt(), 16);
}

TEST_F(ProjectFilesTest, SavePreferencesThatFailsChangesNothing) {
    // The option database starts with two turns and one period, values different from the
    // project's, so that a partial copy would be noticed.
    Exec(Paths().optionDbPath, {"INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I')",
                                "INSERT INTO URE (URA, OZNAKA, IME) VALUES (1, '1', 'kept')"});
    const QString path = MakeProject("p.plr");
    ASSERT_TRUE(OpenProject(path));
    // A first-period row whose turn the project lacks: the option database refuses it, after
    // the turns and periods were already replaced.
    ProjectConnection().execute("PRAGMA foreign_keys=OFF");
    ProjectConnection().execute("UPDATE URE SET IME = 'new'");
    // Turn 9 exists nowhere. The project takes the row only because its foreign keys were just
    // turned off.
    ProjectConnection().execute("INSERT INTO IZMENA_TURNUS VALUES (9, 1, 1, 1, 1, 1, 1)");
    messages.shown.clear();
    SavePreferencesAsDefault();
    EXPECT_TRUE(messages.hasMode(kMsgCurrentError));
    EXPECT_FALSE(messages.has(kMsgCloseProgress, "Preferences saved."));
    db::Connection& o = OptionConnection();
    // All three tables must be as before, which holds only if the whole copy is one transaction:
    // one period named "kept", two turns and no first-period row.
    EXPECT_EQ(o.scalar("SELECT group_concat(IME) FROM URE").toString(), "kept");
    EXPECT_EQ(o.scalar("SELECT count(*) FROM TURNUSI").toInt(), 2);
    EXPECT_EQ(o.scalar("SELECT count(*) FROM IZMENA_TURNUS").toInt(), 0);
}

TEST_F(ProjectFilesTest, CompactionReplacesTheFileAndReopensIt) {
    const QString path = MakeProject("p.plr");
    ASSERT_TRUE(OpenProject(path));
    db::Connection& c = ProjectConnection();
    c.execute("INSERT INTO UCITELJI (ID, OZNAKA, IME) VALUES (2, 'keep', 'Kept')");
    {
        db::Transaction tx(c);
        // Adds 2990 rows with 200 letters each, some 600 KB, so the file clearly grows and the
        // later drop in size cannot be chance.
        for (int i = 10; i < 3000; ++i)
            c.execute("INSERT INTO UCITELJI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                      {i, QString("T%1").arg(i), QString(200, 'x')});
        tx.commit();
    }
    c.execute("DELETE FROM UCITELJI WHERE ID >= 10");
    // Measured after the deletion. SQLite keeps the freed pages in the file, so the size falls
    // only when the file is rebuilt.
    const qint64 before = QFileInfo(path).size();
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadUser | QFileDevice::WriteUser |
                             QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    messages.shown.clear();
    CompactProject();
    EXPECT_TRUE(messages.has(kMsgInfo, "Project # has been compressed."));
    EXPECT_EQ(messages.shown.last().arg1.toString(), "p.plr");
    EXPECT_LT(QFileInfo(path).size(), before);
    // The compaction puts a new file in the project's place, so the permissions have to be carried
    // over explicitly.
    EXPECT_EQ(QFile::permissions(path), permissions);
    ASSERT_TRUE(ProjectConnection().isOpen());
    EXPECT_EQ(ProjectScalar("SELECT IME FROM UCITELJI").toString(), "Kept");
    EXPECT_TRUE(frame.menusOpen);
    EXPECT_FALSE(FilesInFolder().join(",").contains("compact"));
}

// The compaction names the rows that break the project's relations and removes them when the
// planner agrees, keeping a copy of the project as it was; answered No, it only compacts.
TEST_F(ProjectFilesTest, CompactionOffersToRemoveRowsNamingMissingRowsKeepingACopy) {
    const QString path = MakeProject("p.plr");
    // With the foreign keys off, SQLite accepts room 2 in the missing building 8 and a member of
    // the missing room group 9. Room 1 is in order and must survive both rounds.
    Exec(path, {"PRAGMA foreign_keys = OFF", "INSERT INTO STAVBE (ID, OZNAKA) VALUES (1, 'S')",
                "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (1, 'R1', 1), (2, 'R2', 8)",
                "INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (9, 1)"});
    // No comes first, because both rounds use the same file and Yes removes the rows that the
    // question is about.
    for (const int answer : {kAnswerNo, kAnswerYes}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(OpenProject(path));
        messages.shown.clear();
        messages.answers = {answer};
        CompactProject();
        // Exactly two messages: the question and the closing one. Both answers end in a
        // compaction, so the closing message is expected either way.
        ASSERT_EQ(messages.shown.size(), 2u);
        const test::ShownMessage& asked = messages.shown.first();
        EXPECT_EQ(asked.mode, kMsgQuestion);
        EXPECT_EQ(asked.arg1.toString(), "p.plr");
        EXPECT_EQ(
            asked.text.toStdString(),
            std::string("Project # holds rows that name rows that do not exist:\r\n"
                        "Rooms (PROSTORI, 1 row: 2) name a building that does not exist\r\n"
                        "Room memberships (PROSTORI_V_SKUPINI, 1 row: 1) name a room group that "
                        "does not exist\r\n\r\nDo you want to remove them? A copy of the project "
                        "as it is now "
                        "is kept as #."));
        EXPECT_TRUE(messages.has(kMsgInfo, "Project # has been compressed."));
        ASSERT_TRUE(ProjectConnection().isOpen());
        const bool removed = answer == kAnswerYes;
        EXPECT_EQ(ProjectScalar("SELECT group_concat(OZNAKA) FROM PROSTORI").toString(),
                  removed ? "R1" : "R1,R2");
        EXPECT_EQ(ProjectScalar("SELECT count(*) FROM PROSTORI_V_SKUPINI").toInt(),
                  removed ? 0 : 1);
        // The copy is made only when rows are removed. After No, nothing with the .bak name may
        // exist.
        EXPECT_EQ(QFileInfo::exists(path + ".bak"), removed);
    }
    EXPECT_EQ(Scalar(path + ".bak", "SELECT count(*) FROM PROSTORI").toInt(), 2);
    // Nothing is left to ask about.
    messages.shown.clear();
    CompactProject();
    EXPECT_FALSE(messages.hasMode(kMsgQuestion));
}

// A file that takes the backup's name while the repair's question is open keeps it: the copy
// goes to the next free name, and the closing message names that one.
TEST_F(ProjectFilesTest, ARepairBackupNameTakenAfterTheQuestionIsNamedWhenTheCompactionEnds) {
    const QString path = MakeProject("p.plr");
    Exec(path, {"PRAGMA foreign_keys = OFF",
                "INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (9, 1)"});
    ASSERT_TRUE(OpenProject(path));
    messages.shown.clear();
    messages.answers = {kAnswerYes};
    // Takes the name after the question has already named it and before Yes is returned, the
    // moment at which a name chosen earlier is no longer free.
    messages.onQuestion = [&] { WriteBytes(path + ".bak", "theirs"); };
    CompactProject();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown.first().arg2.toString(), "p.plr.bak");
    EXPECT_EQ(FileBytes(path + ".bak"), "theirs");
    // The copy holds the row that was removed, which shows that it was made before the repair.
    EXPECT_EQ(Scalar(path + ".bak1", "SELECT count(*) FROM PROSTORI_V_SKUPINI").toInt(), 1);
    // The plain closing text names no copy. This longer one is needed because the question
    // promised p.plr.bak and the copy went to p.plr.bak1.
    const test::ShownMessage& closing = messages.shown.last();
    EXPECT_EQ(closing.text,
              "Project # has been compressed. A copy of the project as it was is kept as #.");
    EXPECT_EQ(closing.arg1.toString(), "p.plr");
    EXPECT_EQ(closing.arg2.toString(), "p.plr.bak1");
    EXPECT_EQ(ProjectScalar("SELECT count(*) FROM PROSTORI_V_SKUPINI").toInt(), 0);
}

TEST_F(ProjectFilesTest, CompactionRemovesWhatAnInterruptedOneLeftAndNeverGrowsTheFile) {
    const QString path = MakeProject("p.plr");
    const QString other = MakeProject("other.plr");
    // Both projects get leftovers of the same kind, so that the checks at the end can tell a
    // cleanup of one project from a cleanup of the whole folder.
    LeaveStale(path, "compacting");
    LeaveStale(other, "compacting");
    // A file written straight from the schema has no free page: rebuilt, its indexes take a
    // page more.
    ASSERT_TRUE(OpenProject(path));
    const qint64 before = QFileInfo(path).size();
    messages.shown.clear();
    CompactProject();
    EXPECT_TRUE(messages.has(kMsgInfo, "Project # has been compressed."));
    // Equal is allowed: if the rebuilt file would be larger, the project must not grow.
    EXPECT_LE(QFileInfo(path).size(), before);
    EXPECT_TRUE(LeftBeside(path, "compacting").isEmpty());
    // Only the project compacted is cleaned up after.
    EXPECT_EQ(LeftBeside(other, "compacting").size(), 1);
    EXPECT_TRUE(ProjectConnection().isOpen());
}

TEST_F(ProjectFilesTest, CompactionThatFailsLeavesTheProjectIntactAndOpen) {
    const QString path = MakeProject("p.plr");
    ASSERT_TRUE(OpenProject(path));
    // Committed on its own before the BEGIN below, so the row belongs to the project whatever
    // becomes of the open transaction.
    ProjectConnection().execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (2, 'keep')");
    // The engine cannot compact a file while a transaction is open on it.
    ProjectConnection().execute("BEGIN");
    messages.shown.clear();
    CompactProject();
    ASSERT_TRUE(messages.hasMode(kMsgWarning));
    // The last message has to tell the planner that the project stays open; the checks after it
    // confirm that it does.
    EXPECT_TRUE(messages.shown.last().text.endsWith(kKeptOpenText));
    EXPECT_FALSE(messages.has(kMsgInfo, "Project # has been compressed."));
    ASSERT_TRUE(ProjectConnection().isOpen());
    EXPECT_EQ(ProjectScalar("SELECT OZNAKA FROM UCITELJI").toString(), "keep");
    EXPECT_TRUE(frame.menusOpen);
    EXPECT_FALSE(FilesInFolder().join(",").contains("compact"));
}

TEST_F(ProjectFilesTest, CompactionThatCannotWriteBesideTheProjectNamesIt) {
    ASSERT_TRUE(QDir().mkpath(dir.file("sub")));
    // The folder has to exist already, since creating a database does not create its folder.
    const QString path = MakeProject("sub/p.plr");
    ASSERT_TRUE(OpenProject(path));
    // The folder moves away under the open file: nothing can be created beside it any more.
    ASSERT_TRUE(QDir().rename(dir.file("sub"), dir.file("moved")));
    messages.shown.clear();
    CompactProject();
    // Asserted, because the next lines read the first message.
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown[0].mode, kMsgError);
    EXPECT_TRUE(
        messages.shown[0].text.startsWith("Project  '" + path + "' could not be compacted."))
        << messages.shown[0].text.toStdString();
    EXPECT_FALSE(messages.has(kMsgInfo, "Project # has been compressed."));
    // The project's only file is in the moved folder by now, and the failed compaction must not
    // have removed it.
    EXPECT_TRUE(QFileInfo::exists(dir.file("moved/p.plr")));
}

// A file on a disk without room cannot have its journal written: the open says the disk is
// full, never that the file is write protected, and the file stays as it is. With room made,
// the same file opens.
TEST_F(ProjectFilesTest, AFileOnAFullDiskSaysTheDiskIsFullAndStaysAsItIs) {
    const QString project = MakeProject("p.plr");
    const QString optionDb = Paths().optionDbPath;
    const QString full = QString::fromLatin1(kDiskFullText);
    struct Case {
        QString path;
        std::function<bool()> open;
        int mode;  // as the write-protected message of the same open
    };
    // Both databases go through the same checks, each with its own mode: a project that does not
    // open is a warning, the option database an error. The option database is closed first,
    // because SetUp left it open.
    const Case cases[] = {
        {project, [&] { return OpenProject(project); }, kMsgWarning},
        {optionDb,
         [] {
             OptionConnection().close();
             return OpenOptionDatabase();
         },
         kMsgError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray before = FileBytes(c.path);
        messages.shown.clear();
        {
            // Lives only inside this block: the writes fail until it ends, and the opening after
            // it has room again.
            test::FullDisk disk;
            EXPECT_FALSE(c.open());
            // Without a refused write the checks after it would say nothing about a full disk.
            EXPECT_GT(disk.refusedWrites(), 0) << "no journal was written";
        }
        EXPECT_TRUE(messages.has(c.mode, full));
        EXPECT_FALSE(messages.hasMode(kMsgQuestion));
        for (const test::ShownMessage& shown : messages.shown) {
            EXPECT_FALSE(shown.text.contains("write protected")) << shown.text.toStdString();
            if (shown.text == full) EXPECT_EQ(shown.arg1, QVariant(c.path));
        }
        EXPECT_EQ(FileBytes(c.path), before);
        // A journal left behind would be taken by SQLite for an interrupted change at the next
        // opening.
        EXPECT_FALSE(QFileInfo::exists(c.path + "-journal"));
        EXPECT_TRUE(c.open());
    }
}

// The same on a disk that is full indeed: a small file system of the test's own, mounted where
// no other process sees it (a mount namespace of its own), and filled. The test runs itself
// again in that namespace; where no file system can be mounted so, it is skipped.
TEST_F(ProjectFilesTest, AWriteOnARealFullDiskSaysTheDiskIsFull) {
    const test::OwnFileSystem fs = test::RunInOwnFileSystem(dir.file("mounted"));
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    // An empty path without a reason to skip means that the checks belong to the other run of the
    // test, the one that sees the mounted file system.
    if (fs.mounted.isEmpty()) return;
    const QString& mounted = fs.mounted;
    const QString project = mounted + "/p.plr";
    // Both files are made while there is room, because filling the disk leaves none for them.
    MakeDatabase(project);
    const QString exported = mounted + "/list.csv";
    WriteBytes(exported, "old");
    test::FillDisk(mounted);
    const QByteArray before = FileBytes(project);

    ExpectOpenSaysNoRoom(project, before);

    // A file written whole (an export, the settings) fails the same way, its target untouched.
    try {
        WriteFileOver(exported, QByteArray(64 * 1024, 'y'));
        // Reached only when the write did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "written on a full disk";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isDiskFull()) << e.message().toStdString();
        EXPECT_EQ(e.path(), exported);
    }
    EXPECT_EQ(FileBytes(exported), "old");
    // Only the filler and the two files remain, so the failed write left no partly written file
    // beside its target.
    EXPECT_EQ(QDir(mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"filler", "list.csv", "p.plr"}));
}

// A new project on a disk without room: over an empty file, which stays empty, and as a new
// file that just fits but finds no room for the journal of its opening, which is removed while
// the project open before stays open. Each says so in one message naming the file.
TEST_F(ProjectFilesTest, ANewProjectOnAFullDiskSaysWhatWasKept) {
    const test::OwnFileSystem fs = test::RunInOwnFileSystem(dir.file("mounted"));
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    if (fs.mounted.isEmpty()) return;
    const QString& mounted = fs.mounted;
    // Puts the arguments in place of the # signs, the first argument before the second, so the
    // whole text is compared as the planner reads it.
    const auto shownText = [&] {
        QStringList texts;
        for (const test::ShownMessage& m : messages.shown)
            texts << SubstituteHash(SubstituteHash(m.text, m.arg1, false), m.arg2, false);
        return texts;
    };
    // The size of a new project, from one made where there is room.
    ASSERT_TRUE(NewEmptyProject(dir.file("sized.plr")));
    // The size decides below how much room to leave, so it is measured on a real project and not
    // written down as a number.
    const qint64 size = QFileInfo(dir.file("sized.plr")).size();
    const QString before = MakeProject("before.plr");
    ASSERT_TRUE(OpenProject(before));

    // Room for a page or two, none for the project.
    const QString empty = mounted + "/empty.plr";
    WriteBytes(empty, "");
    test::FillDisk(mounted, 8 * 1024);
    messages.shown.clear();
    EXPECT_FALSE(NewEmptyProject(empty));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    ASSERT_EQ(shownText().size(), 1);
    EXPECT_EQ(shownText()[0].toStdString(),
              ("Project  '" + empty + "' could not be created.\r\nThe disk of file " + empty +
               " is full.\r\nThe file was kept as it was.")
                  .toStdString());
    EXPECT_EQ(ProjectConnection().path(), before);
    // Gives the room back, so that the second filling can leave a different amount.
    ASSERT_TRUE(QFile::remove(mounted + "/filler"));

    const QString fresh = mounted + "/fresh.plr";
    // Rounds the size up to whole blocks of 4096 bytes: 100000 would become 102400. The project's
    // file then just fits, and its journal does not.
    test::FillDisk(mounted, (size + 4095) / 4096 * 4096);
    messages.shown.clear();
    EXPECT_FALSE(NewEmptyProject(fresh));
    // Creating the file succeeds and opening it fails, two steps that must still end in one
    // message.
    ASSERT_EQ(shownText().size(), 1) << shownText().join(" | ").toStdString();
    EXPECT_EQ(shownText()[0].toStdString(),
              ("Project  '" + fresh + "' could not be created.\r\nThe disk of file " + fresh +
               " is full.\r\nThe new file " + fresh + " was removed.\r\nThe project " + before +
               " stays open.")
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // The project opened earlier is still the program's own, so the new file must have been tried
    // before the old one was closed.
    EXPECT_EQ(ProjectConnection().path(), before);
    EXPECT_EQ(QDir(mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"empty.plr", "filler"}));
}

// A spent quota is no room, as a full disk is, for every writer: a file written whole (an
// export, the settings) and a project's opening, whose journal finds no room. Never "write
// protected"; the files stay as they were.
TEST_F(ProjectFilesTest, ASpentQuotaIsNoRoomAsAFullDiskIs) {
    // The files are prepared before the quota is used up; afterwards nothing could be written for
    // them.
    const QString project = MakeProject("p.plr");
    const QString exported = dir.file("list.csv");
    WriteBytes(exported, "old");
    const test::SpentQuota quota = test::RunWithSpentQuota();
    if (!quota.skipped.isEmpty()) GTEST_SKIP() << quota.skipped.toStdString();
    // As with the mounted file system, the checks are made only in the run whose quota is spent.
    if (!quota.spent) return;
    const QByteArray before = FileBytes(project);

    ExpectOpenSaysNoRoom(project, before);

    try {
        WriteFileOver(exported, "new");
        ADD_FAILURE() << "written past a spent quota";
    } catch (const db::DbError& e) {
        // The system reports a spent quota with an error of its own. It has to count as a full
        // disk here, or the planner would get a different message for the same lack of room.
        EXPECT_TRUE(e.isDiskFull()) << e.message().toStdString();
        EXPECT_EQ(CannotWriteText(e, QString()), "The disk of file " + exported + " is full.");
    }
    EXPECT_EQ(FileBytes(exported), "old");
}

TEST_F(ProjectFilesTest, WriteTest) {
    const QString path = MakeProject("p.plr");
    db::Connection c;
    c.open(path);
    const QByteArray before = FileBytes(path);
    EXPECT_TRUE(CheckWritable(c));
    // The check really writes and then takes the change back, so the file must end with the same
    // bytes.
    EXPECT_EQ(FileBytes(path), before);  // tried and taken back
    {
        db::Connection other;
        other.open(path);
        other.execute("BEGIN IMMEDIATE");
        // A lock held by another connection must be told apart from write protection, since only
        // the lock can go away when the planner tries again.
        EXPECT_EQ(TestWriteAccess(c), WriteAccess::InUse);
    }
    c.execute("PRAGMA query_only = 1");  // as a write-protected file behaves
    EXPECT_FALSE(CheckWritable(c));
    // Set back because the DELETE below has to write through the same connection.
    c.execute("PRAGMA query_only = 0");
    // A file without settings rows can still be written: what it is, is decided elsewhere.
    c.execute("DELETE FROM INI");
    EXPECT_TRUE(CheckWritable(c));
}

}  // namespace
}  // namespace dd::core
