// Opening the option database at start-up, and its renewal from the template.

#include <QDir>
#include <QFileInfo>

#include "ProjectFilesFixture.h"
#include "core/ProjectCopy.h"

namespace dd::core {
namespace {

// Each test puts a file, or none, at the option path, calls OpenOptionDatabase and then looks at
// three things: the open connection, the messages recorded and the files left beside the path.
class OptionDatabaseTest : public test::ProjectFilesFixture {
  protected:
    // Asks Paths() at each call, so after SetPaths it names the new path, not the one the test
    // began with.
    QString opm() const { return Paths().optionDbPath; }

    // An option database of version 18 holding a school, its rooms and a time structure.
    void MakeOutdatedOptionDatabase(const QString& school) {
        MakeDatabase(opm());
        // The version is changed by an UPDATE, so MakeDatabase has to leave a Verzija row; the
        // tables stay those of the current schema. Rows that others name come first: building 3
        // before room 5, turn 2 and shift 1 before the IZMENA_TURNUS row. The school name is
        // pasted into the SQL, so a quote in it would have to be doubled by the caller.
        Exec(opm(), {"UPDATE INI SET VREDNOST = '18' WHERE ATRIBUT = 'Verzija'",
                     "INSERT INTO INI VALUES ('Ime_Sole', '" + school + "')",
                     "INSERT INTO INI VALUES ('Privzet normativ max', '30')",
                     "INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (3, 'B', 'Main')",
                     "INSERT INTO PROSTORI (ID, OZNAKA, IME, ID_STAVBE) VALUES (5, 'R5', 'Lab', 3)",
                     "INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA, IME) VALUES (5, 'R5', 'Lab')",
                     "INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (5, 5)",
                     "INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I'), (2, 'II')",
                     "INSERT INTO IZMENE (ID, OZNAKA) VALUES (1, 'A')",
                     "INSERT INTO URE (URA, OZNAKA, IME) VALUES (1, '1', 'first')",
                     "INSERT INTO IZMENA_TURNUS VALUES (2, 1, 3, 3, 3, 3, 2)"});
    }
};

TEST_F(OptionDatabaseTest, CurrentOptionDatabaseOpensAsItIs) {
    MakeDatabase(opm());
    // The doubled quote is SQL's way of writing one quote inside a text.
    Exec(opm(), {"INSERT INTO INI VALUES ('Ime_Sole', 'St Mary''s')"});
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_TRUE(OptionConnection().isOpen());
    EXPECT_EQ(Project().optionSchoolName, "St Mary's");
    // A renewal would have left a backup, so its absence shows that the file was opened unchanged.
    EXPECT_FALSE(QFileInfo::exists(opm() + ".bak"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(OptionDatabaseTest, MissingOptionDatabaseIsCopiedFromTheTemplate) {
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_TRUE(QFileInfo::exists(opm()));
    EXPECT_EQ(SchemaVersion(OptionConnection()), 19);
    EXPECT_EQ(Project().optionSchoolName, "");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(OptionDatabaseTest, NeitherFileEndsTheProgramNamingTheTemplate) {
    QFile::remove(Paths().optionTemplatePath);
    EXPECT_FALSE(OpenOptionDatabase());
    // An assertion that ends the test, because the lines below index shown[0].
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].mode, kMsgError);
    // The text keeps its # and the path travels apart from it as arg1, so both have to be checked.
    EXPECT_EQ(messages.shown[0].text, "The file # is missing.");
    EXPECT_EQ(messages.shown[0].arg1.toString(), Paths().optionTemplatePath);
}

TEST_F(OptionDatabaseTest, OutdatedWithoutTemplateEndsTheProgramAndKeepsTheFile) {
    MakeOutdatedOptionDatabase("Old school");
    QFile::remove(Paths().optionTemplatePath);
    EXPECT_FALSE(OpenOptionDatabase());
    EXPECT_TRUE(messages.has(kMsgError, "The file # is missing."));
    // The version is still 18: the missing template is noticed before the old file is changed.
    EXPECT_EQ(Scalar(opm(), "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'").toString(), "18");
}

TEST_F(OptionDatabaseTest, OutdatedIsRenewedKeepingItsInfrastructureAndABackup) {
    MakeOutdatedOptionDatabase("Old school");
    // Plants what an interrupted renewal would leave; without it the check below would pass even
    // if old remains were not cleared.
    LeaveStale(opm(), "renewing");
    ASSERT_TRUE(OpenOptionDatabase());
    // Built beside pl.opm and renamed: nothing of this renewal or an interrupted one is left.
    EXPECT_TRUE(LeftBeside(opm(), "renewing").isEmpty());
    EXPECT_TRUE(LeftBeside(opm(), "copying").isEmpty());
    EXPECT_EQ(Project().optionSchoolName, "Old school");
    db::Connection& c = OptionConnection();
    // The version is the one setting that must not come over from the old file, while the school
    // name and the default maximum do.
    EXPECT_EQ(ReadIniAttribute("Verzija", &c), "19");
    EXPECT_EQ(ReadIniAttribute("Privzet normativ max", &c), "30");
    EXPECT_EQ(c.scalar("SELECT IME FROM STAVBE WHERE ID = 3").toString(), "Main");
    EXPECT_EQ(c.scalar("SELECT ID_STAVBE FROM PROSTORI WHERE ID = 5").toInt(), 3);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM SKUPINE_PROSTOROV").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM PROSTORI_V_SKUPINI").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT group_concat(OZNAKA, ',') FROM TURNUSI").toString(), "0,I,II");
    EXPECT_EQ(c.scalar("SELECT IME FROM URE WHERE URA = 1").toString(), "first");
    // The last value of this row is 2 and the four before it are 3, so a copy that put values into
    // the wrong columns would show here.
    EXPECT_EQ(c.scalar("SELECT PRVA_URA_PET FROM IZMENA_TURNUS WHERE ID_TURNUSA = 2").toInt(), 2);

    const QString backup = opm() + ".bak";
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(Scalar(backup, "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'").toString(),
              "18");

    // The next outdated file finds .bak taken and goes to .bak1.
    OptionConnection().close();
    // The connection is closed first: Windows refuses to remove an open file, and elsewhere the
    // connection would go on using the removed one.
    QFile::remove(opm());
    MakeOutdatedOptionDatabase("Second");
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_EQ(Project().optionSchoolName, "Second");
    EXPECT_TRUE(QFileInfo::exists(opm() + ".bak1"));
    // The first backup still holds the first school, so the second renewal has not written over
    // it.
    EXPECT_EQ(Scalar(backup, "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Ime_Sole'").toString(),
              "Old school");
}

// Rows of the outdated file that name rows it lacks stay in its backup: the renewed file gets
// everything else, and the planner is told which rows stayed behind.
TEST_F(OptionDatabaseTest, RenewalLeavesOutRowsNamingMissingRowsAndSaysWhich) {
    MakeOutdatedOptionDatabase("Old school");
    Exec(opm(), {"PRAGMA foreign_keys = OFF",
                 "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (6, 'R6', 4)",
                 "INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (8, 5)"});
    ASSERT_TRUE(OpenOptionDatabase());
    db::Connection& c = OptionConnection();
    EXPECT_EQ(ReadIniAttribute("Verzija", &c), "19");
    EXPECT_EQ(Project().optionSchoolName, "Old school");
    EXPECT_EQ(c.scalar("SELECT group_concat(OZNAKA) FROM PROSTORI").toString(), "R5");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM PROSTORI_V_SKUPINI").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT group_concat(OZNAKA) FROM TURNUSI").toString(), "0,I,II");
    // Room 6 is listed by its ID. The membership has none and is listed as 2, which is neither of
    // its values 8 and 5: it was the second row put into its table.
    EXPECT_TRUE(messages.has(
        kMsgWarning,
        "The option database # has been renewed without these rows of it, which name rows that "
        "do not exist:\r\nRooms (PROSTORI, 1 row: 6) name a building that does not exist\r\n"
        "Room memberships (PROSTORI_V_SKUPINI, 1 row: 2) name a room group that does not exist"
        "\r\n\r\nIts old copy is kept as #."));
    // The backup still has both rooms, R5 and the R6 that was left out.
    EXPECT_EQ(Scalar(opm() + ".bak", "SELECT count(*) FROM PROSTORI").toInt(), 2);
}

TEST_F(OptionDatabaseTest, UnreadableOptionDatabaseIsMovedAsideBeforeItIsRenewed) {
    QFile f(opm());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database, but the planner's only copy");
    f.close();
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_TRUE(messages.has(kMsgWarning, "The file # is of a wrong type or is corrupted."));
    // The bytes are compared because the old file must be moved as it is, even though it cannot be
    // read as a database.
    EXPECT_EQ(FileBytes(opm() + ".bak"), QByteArray("not a database, but the planner's only copy"));
    EXPECT_EQ(SchemaVersion(OptionConnection()), 19);
}

TEST_F(OptionDatabaseTest, UserDataFolderStartsFromTheOptionDatabaseInstalledBesideTheProgram) {
    MakeDatabase(opm());
    Exec(opm(), {"INSERT INTO INI VALUES ('Ime_Sole', 'Installed')"});
    // Just the data folder and the option path change; the other paths still lead to the folder
    // where the installed file lies.
    ProgramPaths p = Paths();
    p.dataFolder = dir.file("userdata");
    p.optionDbPath = dir.file("userdata/pl.opm");
    ASSERT_TRUE(QDir().mkpath(p.dataFolder));
    SetPaths(p);
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_EQ(OptionConnection().path(), p.optionDbPath);
    // The name tells which file was copied: a copy of the template would give an empty one, as in
    // the test of the missing option database.
    EXPECT_EQ(Project().optionSchoolName, "Installed");
    // From then on the user's copy is the one in use.
    OptionConnection().execute("UPDATE INI SET VREDNOST = 'Mine' WHERE ATRIBUT = 'Ime_Sole'");
    // Closed so that the next call has to open the file again; "Mine" then shows that the
    // installed file was not copied over it.
    OptionConnection().close();
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_EQ(Project().optionSchoolName, "Mine");
}

TEST_F(OptionDatabaseTest, OptionDatabaseInUseIsNeverRenewedOrMoved) {
    // Even an outdated file waits until the other program lets it go.
    MakeOutdatedOptionDatabase("Old school");
    db::Connection other;
    other.open(opm());
    // The lock is held until the ROLLBACK further down. With a rollback journal it keeps out
    // readers too, so even the version cannot be read meanwhile.
    other.execute("BEGIN EXCLUSIVE");
    other.execute("UPDATE INI SET VREDNOST = VREDNOST");
    const QByteArray before = FileBytes(opm());
    messages.answers = {kAnswerNo};
    EXPECT_FALSE(OpenOptionDatabase());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].mode, kMsgQuestion);
    EXPECT_EQ(messages.shown[0].text,
              "The file # is in use by another program.\r\n\r\nDo you want to try again?");
    EXPECT_EQ(FileBytes(opm()), before);
    EXPECT_FALSE(QFileInfo::exists(opm() + ".bak"));

    messages.shown.clear();
    messages.answers = {kAnswerYes};
    // The lock goes while the question is being asked, before the answer Yes leads to another try.
    // Released later, the second try would meet the same lock.
    messages.onQuestion = [&] { other.execute("ROLLBACK"); };
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_EQ(Project().optionSchoolName, "Old school");
    EXPECT_EQ(SchemaVersion(OptionConnection()), 19);
    // A locked file must not be taken for a corrupted one, or it would be moved aside while
    // another program is using it.
    EXPECT_FALSE(messages.has(kMsgWarning, QString::fromLatin1(kWrongTypeText)));
}

TEST_F(OptionDatabaseTest, NewerVersionEndsTheProgramAndLeavesTheFileAsItIs) {
    // 20 is one above the current version. 2147483648 is one above the largest 32-bit int, and
    // 1e10 and inf are numbers only when read as floating point. Forced into an int, such values
    // could come out small or negative and the file would be renewed as an old one.
    for (const char* version : {"20", "2147483648", "3000000000", "1e10", "inf"}) {
        SCOPED_TRACE(version);
        QFile::remove(opm());
        MakeOutdatedOptionDatabase("Future school");
        Exec(opm(),
             {QString("UPDATE INI SET VREDNOST = '%1' WHERE ATRIBUT = 'Verzija'").arg(version)});
        const QByteArray before = FileBytes(opm());
        messages.shown.clear();
        EXPECT_FALSE(OpenOptionDatabase());
        EXPECT_TRUE(messages.has(kMsgError,
                                 "The file # was made by a newer version of the "
                                 "program and cannot be used by this one."));
        EXPECT_EQ(FileBytes(opm()), before);
        EXPECT_FALSE(QFileInfo::exists(opm() + ".bak"));
    }
}

TEST_F(OptionDatabaseTest, DamagedOptionDatabaseIsReportedAndRenewedKeepingABackup) {
    MakeDatabase(opm());
    DamageLastPage(opm());
    // Read after the damage is done, so that the backup is compared with the damaged file and not
    // with the sound one.
    const QByteArray damaged = FileBytes(opm());
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_TRUE(messages.has(
        kMsgWarning, "The file # is damaged.\r\nA backup copy of it, or a compaction, may help."));
    EXPECT_EQ(FileBytes(opm() + ".bak"), damaged);
    EXPECT_EQ(SchemaVersion(OptionConnection()), 19);
    // quick_check answers with the single row "ok" when it finds nothing wrong.
    EXPECT_EQ(OptionConnection().scalar("PRAGMA quick_check").toString(), "ok");
}

// The option database is examined like a project: a file of this version without a table or
// column that the program reads is damaged, and new projects must not be copies of it.
TEST_F(OptionDatabaseTest, OptionDatabaseLackingWhatTheProgramReadsIsRenewedKeepingABackup) {
    // Neither statement touches the Verzija row, so the file still claims version 19 and just a
    // look at its tables and columns can tell that something is gone.
    for (const char* change : {"ALTER TABLE PROSTORI DROP COLUMN IME", "DROP TABLE URNIKI"}) {
        SCOPED_TRACE(change);
        OptionConnection().close();
        // With the first turn's backup still there, the second turn's would go to .bak1 and the
        // comparison below would read the wrong file.
        QFile::remove(opm() + ".bak");
        QFile::remove(opm());
        messages.shown.clear();
        MakeDatabase(opm());
        Exec(opm(), {"INSERT INTO INI VALUES ('Ime_Sole', 'Hill School')", change});
        const QByteArray lacking = FileBytes(opm());
        ASSERT_TRUE(OpenOptionDatabase());
        EXPECT_TRUE(messages.has(
            kMsgWarning, "The file # is damaged.\r\nA backup copy of it, or a compaction, may help."));
        EXPECT_EQ(FileBytes(opm() + ".bak"), lacking);
        EXPECT_TRUE(OptionConnection().columnExists("PROSTORI", "IME"));
        EXPECT_TRUE(OptionConnection().tableExists("URNIKI"));
    }
    // The one column that opening a project adds is no damage.
    OptionConnection().close();
    QFile::remove(opm() + ".bak");
    QFile::remove(opm());
    MakeDatabase(opm());
    Exec(opm(), {"ALTER TABLE IZBIRNI_PREDMETI DROP COLUMN STEVILO_UCITELJEV"});
    ASSERT_TRUE(OpenOptionDatabase());
    // The file lacked a column and yet was not renewed, since a renewal would have left a backup.
    EXPECT_FALSE(QFileInfo::exists(opm() + ".bak"));
}

}  // namespace
}  // namespace dd::core
