// The upgrade of older projects when they are opened.

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "OlderProjects.h"
#include "ProjectFilesFixture.h"
#include "core/ProjectCopy.h"
#include "core/ProjectUpgrade.h"
#include "support/FullDisk.h"

namespace dd::core {
namespace {

// Keeps the second argument of the questions as well.
class QuestionRecorder : public test::RecordingMessages {
  public:
    // Notes the second argument before the base class handles the message, so the list holds the
    // name as it was put to the planner, whatever a test's onQuestion hook changes afterwards.
    // Only the low byte of mode tells the kind of message, hence the mask.
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        if ((mode & 0xff) == kMsgQuestion) backups << arg2.toString();
        return RecordingMessages::showMessage(mode, text, arg1, arg2, quote);
    }
    // One entry a question, in order. Clearing rec.shown does not clear it, so a test that
    // compares the whole list in a loop has to empty both.
    QStringList backups;
};

// Each test writes a project of an older version, sets the answers that rec will give, and opens
// the project, which runs the upgrade. Answers and messages go through rec here, not through the
// handler of the base fixture.
class UpgradeTest : public test::ProjectFilesFixture {
  protected:
    void SetUp() override {
        ProjectFilesFixture::SetUp();
        setMessageHandler(&rec);
        // The upgrade needs the option database: with its file away the upgrade fails, as
        // FailedUpgradePutsTheOldProjectBack shows.
        ASSERT_TRUE(OpenOptionDatabase());
    }

    // An older project at name of the version, filled by statements.
    QString OldProject(const QString& name, int version, const QStringList& statements = {}) {
        // The tables are made first, in the shape of that version, so the statements may use only
        // columns which that version had.
        const QString path = dir.file(name);
        test::CreateOlderProject(path, version);
        Exec(path, statements);
        return path;
    }
    QuestionRecorder rec;

    // What a file holds, apart from the counter that the write test on opening moves.
    static QString Content(const QString& path) {
        // In SQL a NULL makes the whole concatenation NULL, and group_concat over no rows is NULL.
        // INI, STAVBE and UCITELJI therefore each need a row with a value, or two different files
        // would both read as empty and compare equal. The count of sqlite_master notices a table
        // or index that was added or lost.
        return Scalar(path,
                      "SELECT (SELECT group_concat(ATRIBUT || '=' || VREDNOST) FROM INI) || '|' || "
                      "(SELECT group_concat(OZNAKA) FROM STAVBE) || '|' || "
                      "(SELECT group_concat(PRIIMEK) FROM UCITELJI) || '|' || "
                      "(SELECT count(*) FROM sqlite_master)")
            .toString();
    }

    // The query has to name its column x. Its rows come back as one text with commas between them;
    // NULLs are skipped and no rows give an empty text.
    QString Column(const QString& sql) {
        return ProjectConnection()
            .scalar("SELECT group_concat(x, ',') FROM (" + sql + ")")
            .toString();
    }
    // The text of the message of mode that tells the upgrade of the project named failed, or
    // empty when none did.
    QString FailureTold(int mode, const QString& name) const {
        // The message opens with this sentence and a line break, and the reason follows. The whole
        // text is returned so that a test can look at the reason too.
        const QString first =
            SubstituteHash(QString::fromLatin1(kUpgradeFailedText), name) + QStringLiteral("\r\n");
        for (const test::ShownMessage& m : rec.shown)
            if (m.mode == mode && m.text.startsWith(first)) return m.text;
        return QString();
    }
    // Counts since rec.shown was last cleared; each comparison adds 0 or 1.
    int Questions() const {
        int n = 0;
        for (const test::ShownMessage& m : rec.shown) n += m.mode == kMsgQuestion;
        return n;
    }
    // The first question, not the latest. The pointer leads into rec.shown and must not be used
    // after that list changes.
    const test::ShownMessage* Question() const {
        for (const test::ShownMessage& m : rec.shown)
            if (m.mode == kMsgQuestion) return &m;
        return nullptr;
    }
};

// Rows that the older versions used here can all take. The tests rely on some of them: the school
// name "Old school", the teacher Novak, the building S and the room R1.
const QStringList& kCommon = test::OlderSchoolBasics();

TEST_F(UpgradeTest, CurrentProjectOpensWithoutAQuestion) {
    const QString path = MakeProject("now.plr");
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(Questions(), 0);
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
}

TEST_F(UpgradeTest, DeclinedUpgradeLeavesTheFileAsItWas) {
    const QString path = OldProject("old.plr", 18, kCommon);
    const QString before = Content(path);
    rec.answers = {kAnswerNo};
    EXPECT_FALSE(OpenProject(path));
    EXPECT_EQ(Questions(), 1);
    // The backup is named without its folder, and the name is worked out before the planner
    // answers, so it is there even when the answer is No.
    EXPECT_EQ(rec.backups, QStringList({"old.plr.bak"}));
    EXPECT_FALSE(ProjectConnection().isOpen());
    EXPECT_EQ(Content(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
}

TEST_F(UpgradeTest, QuestionNamesTheBackupThatIsWritten) {
    const QString path = OldProject("old.plr", 18, kCommon);
    // Two empty files occupy the first names. The search goes .bak, .bak1, .bak2 and takes the
    // first that is free, so neither of them is overwritten.
    for (const QString& taken : {path + ".bak", path + ".bak1"}) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    rec.answers = {kAnswerYes};
    ASSERT_TRUE(OpenProject(path));
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->text, QString::fromLatin1(kUpgradeQuestion));
    EXPECT_EQ(Question()->arg1.toString(), "old.plr");
    EXPECT_EQ(rec.backups, QStringList({"old.plr.bak2"}));
    EXPECT_TRUE(rec.has(kMsgCloseProgress, "Project # has been upgraded."));
    // The backup still says version 18 while the open project says 19: it is the old file and not
    // a copy of the new one.
    EXPECT_EQ(
        Scalar(path + ".bak2", "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'").toString(),
        "18");
    EXPECT_EQ(ReadIniAttribute(kIniVersion), "19");
    EXPECT_EQ(ReadIniAttribute(kIniSchoolName), "Old school");
    EXPECT_EQ(Column("SELECT PRIIMEK AS x FROM UCITELJI"), "Novak");
}

// A file that takes the backup's name the question gave, while the question is open, keeps
// it: the old version goes to the next free name, and the closing message names that one.
TEST_F(UpgradeTest, ABackupNameTakenAfterTheQuestionIsNamedWhenTheUpgradeEnds) {
    struct Case {
        const char* name;
        const char* upgraded;
    };
    // The second case also changes the project's own name, and the closing message then mixes the
    // two: the project as moved.plr, its backup as moved.KDR.bak1.
    for (const Case& c : {Case{"same.plr", "same.plr"}, Case{"moved.KDR", "moved.plr"}}) {
        const QString name = c.name;
        SCOPED_TRACE(c.name);
        const QString path = OldProject(name, 18, kCommon);
        rec.shown.clear();
        rec.backups.clear();
        rec.answers = {kAnswerYes};
        // The hook runs after the question has offered .bak and before the answer takes effect,
        // which is just the gap in which another program can take the name.
        rec.onQuestion = [&] { WriteBytes(path + ".bak", "theirs"); };
        ASSERT_TRUE(OpenProject(path));
        EXPECT_EQ(rec.backups, QStringList({name + ".bak"}));
        EXPECT_EQ(FileBytes(path + ".bak"), "theirs");
        EXPECT_EQ(
            Scalar(path + ".bak1", "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'").toString(),
            "18");
        // Closing messages without text also occur and are passed over; the one with text reports
        // the result.
        const auto closing = std::find_if(rec.shown.begin(), rec.shown.end(), [](const auto& m) {
            return m.mode == kMsgCloseProgress && !m.text.isEmpty();
        });
        ASSERT_NE(closing, rec.shown.end());
        // This longer text appears only when the backup's name differs from the one in the
        // question; otherwise the message ends after "upgraded.", as in
        // QuestionNamesTheBackupThatIsWritten.
        EXPECT_EQ(closing->text, "Project # has been upgraded. Old version has been saved as #.");
        EXPECT_EQ(closing->arg1.toString(), c.upgraded);
        EXPECT_EQ(closing->arg2.toString(), name + ".bak1");
        CloseProject();
    }
}

TEST_F(UpgradeTest, UpgradeIsBuiltBesideTheProjectAndRemovesWhatAnInterruptedOneLeft) {
    const QString path = OldProject("old.plr", 18, kCommon);
    // Leftovers of an upgrade that never finished. They must neither stop the new one nor survive
    // it; the same word is passed to LeftBeside below to look for them.
    LeaveStale(path, "upgrading");
    const QByteArray old = FileBytes(path);
    rec.answers = {kAnswerYes};
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(LeftBeside(path, "upgrading").isEmpty());
    // Equal byte for byte, so the backup is the old file itself and not a database written anew
    // with the same rows.
    EXPECT_EQ(FileBytes(path + ".bak"), old);
    EXPECT_EQ(ReadIniAttribute(kIniVersion), "19");
    EXPECT_EQ(ProjectConnection().scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(UpgradeTest, KdrProjectBecomesPlrUnlessThatNameExists) {
    struct Case {
        bool plrExists;
        QString opened;
    };
    for (const Case& c : {Case{false, "old.plr"}, Case{true, "old.KDR"}}) {
        SCOPED_TRACE(c.opened.toStdString());
        // A folder for each case: the old.plr that the first case creates would otherwise decide
        // the outcome of the second.
        test::TempDir folder;
        const QString kdr = folder.file("old.KDR");
        test::CreateOlderProject(kdr, 15);
        Exec(kdr, kCommon);
        // With the new name taken, the project is upgraded under its old name and the other file
        // is left alone.
        if (c.plrExists) MakeDatabase(folder.file("old.plr"));
        rec.answers = {kAnswerYes};
        ASSERT_TRUE(OpenProject(kdr));
        EXPECT_EQ(Project().projectFileName, c.opened);
        EXPECT_EQ(
            Scalar(folder.file(c.opened), "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'")
                .toString(),
            "19");
        // The backup is named after the old file in both cases, whatever the upgraded project is
        // called.
        EXPECT_TRUE(QFileInfo::exists(kdr + ".bak"));
        EXPECT_EQ(frame.caption, "DadadeDeziv Old school - " + c.opened);
        EXPECT_EQ(Settings().recentFiles.first(), folder.file(c.opened));
        CloseProject();
    }
    // This function only works out the name: the suffix is recognised in either case, and no file
    // has to exist at the path.
    EXPECT_EQ(UpgradedProjectPath("/a/x.kdr"), "/a/x.plr");
    EXPECT_EQ(UpgradedProjectPath("/a/x.plr"), "/a/x.plr");
}

// A ".KDR" project moves away to its backup only while it is claimed like any replaced
// project: a program that begins writing it while the planner reads the question keeps it
// where it is, and its commit lands in it.
TEST_F(UpgradeTest, AKdrProjectAnotherProgramBeginsToWriteStaysWhereItIs) {
    const QString kdr = OldProject("old.KDR", 15, kCommon);
    test::SqliteClient tool;
    bool begun = false;
    // The other program starts its write while the question is open, after the project was read
    // and before the upgrade claims it. BEGIN IMMEDIATE takes SQLite's write lock at once, so the
    // claim that follows the Yes cannot succeed.
    rec.onQuestion = [&] {
        begun = tool.begin(kdr, "BEGIN IMMEDIATE",
                           "INSERT INTO INI (ATRIBUT, VREDNOST) VALUES ('Tool', 'x')");
    };
    rec.answers = {kAnswerYes};
    EXPECT_FALSE(OpenProject(kdr));
    if (!begun) GTEST_SKIP() << "no sqlite3 shell to write the project";
    EXPECT_TRUE(rec.has(kMsgWarning, "The project # is open in another program."));
    EXPECT_FALSE(ProjectConnection().isOpen());
    EXPECT_FALSE(QFileInfo::exists(dir.file("old.plr")));
    EXPECT_FALSE(QFileInfo::exists(kdr + ".bak"));
    // An empty answer means that the commit went through. Had the project been moved meanwhile,
    // the row would have ended up in the backup and the next line would not find it under the old
    // name.
    EXPECT_EQ(tool.commit(), QString());
    EXPECT_EQ(Scalar(kdr, "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Tool'").toString(), "x");
}

TEST_F(UpgradeTest, FailedUpgradePutsTheOldProjectBack) {
    // Older files had no unique labels: two buildings "S" cannot enter the current schema.
    struct Case {
        QString name;
        bool removeOptionDb;
    };
    // Two points of failure: in the first case a row is refused by the current schema, in the
    // second the option database is not there to build from. Both have to end in the same state,
    // the old project untouched.
    for (const Case& c : {Case{"dup.KDR", false}, Case{"nocopy.plr", true}}) {
        SCOPED_TRACE(c.name.toStdString());
        QStringList statements = kCommon;
        // Labels are compared without regard to case, so this 's' collides with the 'S' among the
        // common rows.
        if (!c.removeOptionDb) statements << "INSERT INTO STAVBE VALUES (2, 's', 'Again')";
        const QString path = OldProject(c.name, 14, statements);
        const QString before = Content(path);
        if (c.removeOptionDb) {
            // The connection is closed before the file is renamed, as an open one would go on
            // working with the renamed file.
            OptionConnection().close();
            QFile::rename(Paths().optionDbPath, Paths().optionDbPath + ".away");
        }
        rec.shown.clear();
        rec.answers = {kAnswerYes};
        EXPECT_FALSE(OpenProject(path));
        // The reason in words, never an error's number.
        const QString told = FailureTold(kMsgError, c.name);
        EXPECT_FALSE(told.isEmpty());
        // Matches a number alone in brackets, such as (19) or (-5), the form in which an error
        // code would show up.
        EXPECT_FALSE(told.contains(QRegularExpression(QStringLiteral("\\(-?[0-9]+\\)"))))
            << told.toStdString();
        EXPECT_FALSE(rec.hasMode(kMsgCurrentError));
        EXPECT_FALSE(ProjectConnection().isOpen());
        EXPECT_EQ(Content(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
        EXPECT_FALSE(QFileInfo::exists(dir.file("dup.plr")));
        // The upgraded dup.KDR would be called dup.plr, so its working files could lie beside
        // either name; the next line looks beside the old one.
        EXPECT_TRUE(LeftBeside(dir.file("dup.plr"), "upgrading").isEmpty());
        EXPECT_TRUE(LeftBeside(path, "upgrading").isEmpty());
        // The name of the project stays set after the failure although no project is open.
        EXPECT_EQ(Project().projectFileName, c.name);
        // Gives the option database its name back for whatever runs after this case.
        if (c.removeOptionDb) QFile::rename(Paths().optionDbPath + ".away", Paths().optionDbPath);
    }
}

// An upgrade that finds no room on the project's disk, for the upgraded project or, that
// written, for the backup of the old one: said as every command says it, naming the file it
// could not write, the old project kept as it was and nothing of the upgrade left.
TEST_F(UpgradeTest, AnUpgradeWithoutRoomSaysTheDiskIsFull) {
    // The result has three outcomes: a reason to skip, no mounted folder and so nothing to do
    // here, or a small disk that the test may fill.
    const test::OwnFileSystem fs = test::RunInOwnFileSystem(dir.file("mounted"));
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    if (fs.mounted.isEmpty()) return;
    // The size of the upgraded project, from one upgraded where there is room.
    const QString sized = OldProject("sized.plr", 18, kCommon);
    rec.answers = {kAnswerYes};
    ASSERT_TRUE(OpenProject(sized));
    CloseProject();
    // Measured after the close, when the file has its final size. The second case below is
    // computed from it.
    const qint64 upgraded = QFileInfo(sized).size();
    struct Case {
        const char* what;
        qint64 room;        // what the disk has left
        QString unwritten;  // the file the message names, beside the project
    };
    // Room for the opening's write test, far from room for the upgraded project.
    constexpr qint64 kOpeningRoom = 32 * 1024;
    // Keeps the first case honest: 4 * 32 KiB is 128 KiB, so an upgraded project larger than that
    // cannot fit into the 32 KiB left, and the failure is sure to come while it is written.
    ASSERT_GT(upgraded, 4 * kOpeningRoom);
    // The second case leaves room for the upgraded project and 8192 bytes more. The first file is
    // written in full, and the backup of the old version then runs out of space, which tests the
    // clean-up of a finished but unused file.
    const Case cases[] = {
        {"no room for the upgraded project", kOpeningRoom, "old.plr"},
        {"room for the upgraded project, none for the backup", upgraded + 8192, "old.plr.bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = fs.mounted + "/old.plr";
        // The upgrade above left the version 18 file as its backup, so each case starts from the
        // same old project. It has to be copied before the disk is filled.
        ASSERT_TRUE(QFile::copy(sized + ".bak", path));  // the old version
        const QString before = Content(path);
        test::FillDisk(fs.mounted, c.room);
        rec.shown.clear();
        rec.answers = {kAnswerYes};
        EXPECT_FALSE(OpenProject(path));
        // The whole message is compared, so no second reason may follow. In the first case it
        // names old.plr, the file that the planner knows, and not a working file beside it.
        EXPECT_EQ(FailureTold(kMsgError, "old.plr").toStdString(),
                  (SubstituteHash(QString::fromLatin1(kUpgradeFailedText), "old.plr") +
                   "\r\nThe disk of file " + fs.mounted + "/" + c.unwritten + " is full.")
                      .toStdString());
        EXPECT_FALSE(ProjectConnection().isOpen());
        EXPECT_EQ(Content(path), before);
        // Hidden entries count too. Only the old project and the file that fills the disk may
        // remain, so neither a half-written backup nor a working file escapes notice.
        EXPECT_EQ(
            QDir(fs.mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"filler", "old.plr"}));
        // Filler and project both go, so that the next case fills an empty disk to its own
        // measure.
        ASSERT_TRUE(QFile::remove(fs.mounted + "/filler"));
        ASSERT_TRUE(QFile::remove(path));
    }
}

// Rows that name rows the old project lacks (written while its relations were not enforced)
// cannot enter the upgraded project: the question names them, No keeps the project as it
// was, Yes upgrades it without them and keeps the old file as the backup.
TEST_F(UpgradeTest, RowsNamingMissingRowsAreNamedAndLeftOutWhenThePlannerAgrees) {
    QStringList statements = kCommon;
    // SQLite keeps this setting for each connection, so it has to be switched off in the same run
    // as the inserts. Building 7, room group 9 and teacher 4 do not exist; the unit 1a is sound
    // and has to survive.
    statements << "PRAGMA foreign_keys = OFF"
               << "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (2, 'R2', 7)"
               << "INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (9, 1), (9, 1)"
               << "INSERT INTO ODDELKI VALUES (1, '1a', '')"
               << "INSERT INTO PREPOVEDI_UCITELJEV (ID_UCITELJA, DAN, URA) VALUES (4, 1, 1)";
    const QString path = OldProject("orphans.plr", 18, statements);
    const QString before = Content(path);

    // The first answer agrees to the upgrade, the second declines to leave the rows out.
    rec.answers = {kAnswerYes, kAnswerNo};
    EXPECT_FALSE(OpenProject(path));
    ASSERT_EQ(Questions(), 2);
    // The loop runs to its end, so the last question stays in asked: the one about the rows.
    // Question() would give the first.
    test::ShownMessage asked{};
    for (const test::ShownMessage& m : rec.shown)
        if (m.mode == kMsgQuestion) asked = m;
    EXPECT_EQ(asked.arg1.toString(), "orphans.plr");
    EXPECT_EQ(rec.backups.last(), "orphans.plr.bak");
    // The memberships are listed as rows 2 and 3 because the common rows already hold one sound
    // membership as row 1. For a room the number is its ID, here 2.
    for (const char* line :
         {"Rooms (PROSTORI, 1 row: 2) name a building that does not exist",
          "Room memberships (PROSTORI_V_SKUPINI, 2 rows: 2, 3) name a room group",
          "Teacher reservations (PREPOVEDI_UCITELJEV, 1 row: 1) name a teacher"})
        EXPECT_TRUE(asked.text.contains(QLatin1String(line))) << line << "\n"
                                                              << asked.text.toStdString();
    // A refusal that names the rows, and what can be done instead.
    const QString told = FailureTold(kMsgWarning, "orphans.plr");
    // Declining is the planner's choice, so it is told as a warning;
    // FailedUpgradePutsTheOldProjectBack expects an error for a real failure.
    EXPECT_TRUE(told.contains("Rooms (PROSTORI, 1 row: 2)")) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QString::fromLatin1(kOrphansKeptAdvice))) << told.toStdString();
    EXPECT_EQ(Content(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));

    rec.shown.clear();
    // The refusal changed nothing, so opening the project again asks both questions once more.
    rec.answers = {kAnswerYes, kAnswerYes};
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(rec.has(kMsgCloseProgress, "Project # has been upgraded."));
    EXPECT_EQ(Column("SELECT OZNAKA AS x FROM PROSTORI ORDER BY ID"), "R1");
    // Of three memberships the two that named group 9 are gone and the sound one is left.
    EXPECT_EQ(ProjectConnection().scalar("SELECT count(*) FROM PROSTORI_V_SKUPINI").toInt(), 1);
    EXPECT_EQ(Column("SELECT OZNAKA AS x FROM ODDELKI"), "1a");
    EXPECT_EQ(ProjectConnection().scalar("SELECT count(*) FROM PREPOVEDI_UCITELJEV").toInt(), 0);
    EXPECT_EQ(ProjectConnection().scalar("PRAGMA foreign_key_check").toString(), "");
    // The room that was left out, R2, can still be found in the backup beside R1.
    EXPECT_EQ(Scalar(path + ".bak", "SELECT count(*) FROM PROSTORI").toInt(), 2);
}

const QStringList& kVersion6 = test::Version6School();

TEST_F(UpgradeTest, Version6SharedRowsBecomeOnePerArrangement) {
    const QString path = OldProject("six.plr", 6, kVersion6);
    rec.answers = {kAnswerYes};
    ASSERT_TRUE(OpenProject(path));
    // Program 6 is followed only in arrangement 1; "$X" and "$ab" of arrangement 1 serve none.
    EXPECT_EQ(Column("SELECT ID || ':' || ID_RAZ_PREDMETNIKA AS x FROM PROGRAMI ORDER BY ID"),
              "1005:1,1006:1,2005:2");
    // Groups 10, 11 and 12 keep their IDs and stay shared; the "$" group 7 is copied as 1007 and
    // 2007.
    EXPECT_EQ(Column("SELECT ID AS x FROM SKUPINE_PREDMETOV ORDER BY ID"), "10,11,12,1007,2007");
    // Unit group 3 is used in arrangement 2 alone, so it has the single copy 2003.
    EXPECT_EQ(Column("SELECT ID AS x FROM SKUPINE_ODDELKOV ORDER BY ID"), "1,2,2003");
    // Links are rewritten along with the rows they name: in arrangement 2 both the program and the
    // unit group are the copies of that arrangement, 2005 and 2003.
    EXPECT_EQ(Column("SELECT ID_PREDMETNIKA || '/' || ID_PROGRAMA || '/' || ID_SKUPINE_ODDELKOV "
                     "AS x FROM PROGRAM_SKUPINE ORDER BY 1"),
              "1/1005/1,1/1006/2,2/2005/2003");
    // A program is linked to the copy made for its own arrangement, 1005 with 1007 and 2005 with
    // 2007, while group 10 is linked unchanged from each program.
    EXPECT_EQ(Column("SELECT ID_PROGRAMA || '/' || ID_SKUPINE_PREDMETOV AS x "
                     "FROM PREDMETI_V_PROGRAMU ORDER BY 1"),
              "1005/10,1005/1007,1006/10,2005/10,2005/2007");
    // Arrangement rows of the "$" group point at the copied member of their own subject.
    EXPECT_EQ(Column("SELECT R.ID || ':' || R.ID_SKUPINE_ODDELKOV || '/' || R.ID_PROGRAMA || '/' "
                     "|| R.ID_SKUPINE_PREDMETOV || '/' || M.ID_SKUPINE || '/' || M.ID_PREDMETA "
                     "AS x FROM RAZPORED R JOIN PREDMETI_V_SKUPINI M "
                     "ON M.ID = R.ID_PREDMETI_V_SKUPINI ORDER BY R.ID"),
              "100:1/1005/10/10/10,101:2003/2005/2007/2007/11,102:2003/2005/2007/2007/12");
    EXPECT_EQ(Column("SELECT DISTINCT ID_ORIG AS x FROM RAZPORED"), "0");
    // Rows of RAZPORED keep their IDs, which is why the timetable entry still finds row 101
    // without being rewritten.
    EXPECT_EQ(Column("SELECT ID_RAZPOREDA AS x FROM TERMINI"), "101");
    EXPECT_EQ(ReadIniAttribute(kIniVersion), "19");
}

TEST_F(UpgradeTest, ElectiveSetsOfOlderVersions) {
    struct Case {
        int version;
        QString prefix;   // of set 1234 after the upgrade
        QString periods;  // of its elective subject
    };
    // Before version 13 a set had no prefix of its own and gets the last two digits of its ID,
    // 1234 giving 34. Before version 11 an elective subject had no period count and takes the 3 of
    // its set; from then on its own 2 counts. Versions 10 and 12 lie on either side of that
    // change.
    for (const Case& c :
         {Case{8, "34", "3"}, Case{10, "34", "3"}, Case{12, "34", "2"}, Case{13, "P", "2"}}) {
        SCOPED_TRACE(c.version);
        QStringList statements =
            kCommon +
            QStringList{
                "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (10, 'MAT')",
                "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (10, 'MAT')",
                "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (40, 10, 10)",
                "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1')",
                "INSERT INTO IZBIRNI_NABORI (ID, IME, ID_RAZ_PREDMETNIKA, STEVILO_UR) "
                "VALUES (1234, 'S', 1, 3)",
            };
        // The column for an elective subject's own periods can be filled only from version 11 on;
        // the older table would refuse the statement.
        statements << (c.version >= 11 ? "INSERT INTO IZBIRNI_PREDMETI (ID, ID_IZBIRNEGA_NABORA, "
                                         "ID_PREDMETA, STEVILO_UCITELJEV, STEVILO_UR) "
                                         "VALUES (1, 1234, 10, 1, 2)"
                                       : "INSERT INTO IZBIRNI_PREDMETI (ID, ID_IZBIRNEGA_NABORA, "
                                         "ID_PREDMETA, STEVILO_UCITELJEV) VALUES (1, 1234, 10, 1)");
        if (c.version >= 13) statements << "UPDATE IZBIRNI_NABORI SET PREDPONA = 'P'";
        const QString path = OldProject(QString("e%1.plr").arg(c.version), c.version, statements);
        rec.answers = {kAnswerYes};
        ASSERT_TRUE(OpenProject(path));
        EXPECT_EQ(Column("SELECT PREDPONA AS x FROM IZBIRNI_NABORI"), c.prefix);
        EXPECT_EQ(Column("SELECT STEVILO_UR AS x FROM IZBIRNI_PREDMETI"), c.periods);
        CloseProject();
    }
}

// The same school written by several versions keeps its data; what a version lacked is
// left out without a word.
TEST_F(UpgradeTest, EveryVersionBranchKeepsTheSchool) {
    for (int version : {7, 8, 9, 12, 13, 15, 16, 18}) {
        SCOPED_TRACE(version);
        // Rows that others refer to come first, so the references hold as the statements run. An
        // insert without a column list relies on that table having the same columns in all the
        // versions tried.
        QStringList s =
            kCommon +
            QStringList{
                "INSERT INTO ODDELKI VALUES (1, '1a', ''), (2, '1b', '')",
                "INSERT INTO PREPOVEDI_ODDELKOV VALUES (1, 1, 1)",
                "INSERT INTO PREPOVEDI_UCITELJEV VALUES (1, 2, 3)",
                "INSERT INTO PREPOVEDI_PROSTOROV VALUES (1, 5, 5)",
                "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (1, '1a'), (2, '1b'), (3, '$ab')",
                "INSERT INTO ODDELKI_V_SKUPINI VALUES (1, 1), (2, 2), (1, 3), (2, 3)",
                "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (10, 'MAT')",
                "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (10, 'MAT')",
                "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (40, 10, 10)",
                "INSERT INTO PREDMET_PROSTOR VALUES (10, 1)",
                "INSERT INTO UCITELJ_PROSTOR VALUES (1, 1)",
                "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1')",
                "INSERT INTO ODDELKI_V_PREDMETNIKU (ID_ODDELKA, ID_PREDMETNIKA) VALUES (1, 1)",
                "INSERT INTO PROGRAMI (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (5, 'P5', 1)",
                "INSERT INTO PROGRAM_SKUPINE VALUES (1, 5, 3)",
                "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
                "STEVILO_UR) VALUES (5, 10, 1, 4)",
                "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
                "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, ID_TURNUSA, "
                "ID_PREDMETI_V_SKUPINI) VALUES (100, 1, 3, 5, 10, 10, 1, 1, 1, 40)",
                "INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'U')",
                "INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, DAN, URA, ID_TURNUSA) VALUES "
                "(1, 1, 100, 1, 1, 1)",
                "INSERT INTO PROSTI_DNEVI (ID, DATUM_OD, DATUM_DO, RAZLOG) VALUES "
                "(1, '2026-12-24', '2026-12-31', 'Holidays')",
            };
        // These columns and tables can be used from version 9 on; the checks below expect them
        // empty for versions 7 and 8.
        if (version >= 9)
            s << "UPDATE SKUPINE_ODDELKOV SET ID_RAZ_PREDMETNIKA = 1 WHERE ID = 3"
              << "UPDATE UCITELJI SET VMESNOIME = 'M'"
              << "INSERT INTO KSV_UCENEC (ID, PRIIMEK) VALUES (1, 'Kos')"
              << "INSERT INTO KSV_UCENCI_ODDELKA (ID, ID_UCENCA, ID_ODDELKA, ID_PREDMETNIKA) "
                 "VALUES (1, 1, 1, 1)";
        if (version >= 13) s << "UPDATE SKUPINE_PREDMETOV SET ID_RAZ_PREDMETNIKA = NULL";
        if (version >= 16) s << "INSERT INTO ODDELEK_PROSTOR VALUES (1, 1)";
        const QString path = OldProject(QString("v%1.plr").arg(version), version, s);
        rec.answers = {kAnswerYes};
        // Without this an error message from an earlier version's turn would fail the check for
        // this one.
        rec.shown.clear();
        ASSERT_TRUE(OpenProject(path));
        EXPECT_FALSE(rec.hasMode(kMsgCurrentError));
        // The fourteen counts are joined without a separator, so each has to stay below 10 to
        // remain readable. In order: 2 units, 3 unit groups, 4 memberships, then eleven tables
        // with one row each. A digit that is off points to the table by its position.
        const QString counts = Column(
            "SELECT (SELECT count(*) FROM ODDELKI) || (SELECT count(*) FROM SKUPINE_ODDELKOV) || "
            "(SELECT count(*) FROM ODDELKI_V_SKUPINI) || (SELECT count(*) FROM PREPOVEDI_ODDELKOV) "
            "|| (SELECT count(*) FROM PREPOVEDI_UCITELJEV) || (SELECT count(*) FROM "
            "PREPOVEDI_PROSTOROV) || (SELECT count(*) FROM PREDMET_PROSTOR) || (SELECT count(*) "
            "FROM UCITELJ_PROSTOR) || (SELECT count(*) FROM PROGRAMI) || (SELECT count(*) FROM "
            "PROGRAM_SKUPINE) || (SELECT count(*) FROM PREDMETI_V_PROGRAMU) || (SELECT count(*) "
            "FROM RAZPORED) || (SELECT count(*) FROM TERMINI) || (SELECT count(*) FROM "
            "PROSTI_DNEVI) AS x");
        EXPECT_EQ(counts, "23411111111111");
        EXPECT_EQ(Column("SELECT count(*) AS x FROM KSV_UCENCI_ODDELKA"), version >= 9 ? "1" : "0");
        EXPECT_EQ(Column("SELECT count(*) AS x FROM ODDELEK_PROSTOR"), version >= 16 ? "1" : "0");
        // coalesce is needed because Column skips NULLs: a middle name that is missing shows as
        // "-" and a lost teacher as an empty text.
        EXPECT_EQ(Column("SELECT coalesce(VMESNOIME, '-') AS x FROM UCITELJI"),
                  version >= 9 ? "M" : "-");
        // Current files are copied as they are: nothing is cleaned up.
        EXPECT_EQ(Column("SELECT ID AS x FROM PROGRAMI"), "5");
        EXPECT_EQ(ReadIniAttribute(kIniVersion), "19");
        CloseProject();
    }
}

// Neither program has a row in PROGRAM_SKUPINE, and the "$J" group serves only program 6. The
// upgrade of a version 6 project drops groups that serve no program; a version 18 project must
// come through with all of them.
TEST_F(UpgradeTest, CurrentFilesKeepProgramsThatNoUnitGroupFollows) {
    const QString path = OldProject(
        "v18.plr", 18,
        kCommon +
            QStringList{
                "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1')",
                "INSERT INTO PROGRAMI (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (5, 'P5', 1), (6, "
                "'P6', 1)",
                "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (7, '$J', "
                "1)",
                "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (10, 'MAT')",
                "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (50, 7, 10)",
                "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA) "
                "VALUES (6, 7, 1)",
            });
    rec.answers = {kAnswerYes};
    ASSERT_TRUE(OpenProject(path));
    // The IDs stay 5 and 6 too: the renumbering by arrangement, which would give 1005, is for
    // version 6 alone among the versions tested here.
    EXPECT_EQ(Column("SELECT ID AS x FROM PROGRAMI ORDER BY ID"), "5,6");
    EXPECT_EQ(Column("SELECT ID AS x FROM SKUPINE_PREDMETOV WHERE ID = 7"), "7");
}

}  // namespace
}  // namespace dd::core
