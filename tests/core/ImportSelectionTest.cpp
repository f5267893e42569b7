// The choice of a source project, its arrangement and timetable, and the project made of it.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ProjectFilesFixture.h"
#include "core/ImportSelection.h"
#include "core/ProjectImport.h"
#include "core/ProjectReplacement.h"
#include "support/FullDisk.h"

namespace dd::core {
namespace {

// Takes an ImportSelection from opening a source, through ticking boxes and choosing list entries,
// to creating the project, and checks its state, the files on disk and the messages recorded on
// the way. A test typically builds its source with Source(), passes the path to OpenSource, acts
// through PlannerClick and Choose, then reads Mode and the ids or calls CreateProject. Opening
// comes first, since it fills the lists and resets the boxes. The recorder rec is shared by the
// fixture and the test body and keeps collecting, so it is cleared just before a step whose
// messages are counted or searched.
class ImportSelectionTest : public test::ProjectFilesFixture {
  protected:
    void SetUp() override {
        ProjectFilesFixture::SetUp();
        ASSERT_TRUE(OpenOptionDatabase());
        // Drops whatever opening the option database showed, so that a test counts only its own
        // messages.
        rec.shown.clear();
    }
    // A source with arrangements named by the keys and timetables of each as values.
    QString Source(const QString& name, const QList<QStringList>& timetables) {
        const QString path = MakeProject(name);
        // Goes into every source, arrangements or not, so that an import of basic data alone has a
        // row that can be looked for in the new project.
        QStringList s = {"INSERT INTO ODDELKI VALUES (1, '1a', '')"};
        // Runs on across the arrangements, because the ids must be unique in the whole table:
        // {{"U1"}, {"V1", "V2"}} gives U1 the id 1 under arrangement 1, and V1 and V2 the ids 2
        // and 3 under arrangement 2.
        int timetable = 1;
        for (int a = 0; a < timetables.size(); ++a) {
            // Ids start at 1 while list positions start at 0, so position 0 becomes arrangement 1,
            // named A1. An empty inner list still makes its arrangement, only without timetables.
            s << QString("INSERT INTO PREDMETNIKI (ID, IME) VALUES (%1, 'A%1')").arg(a + 1);
            for (const QString& t : timetables[a])
                s << QString("INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (%1, %2, '%3')")
                         .arg(timetable++)
                         .arg(a + 1)
                         .arg(t);
        }
        Exec(path, s);
        return path;
    }
    // A reference, so clearing it or setting its answers acts on the fixture's own recorder.
    test::RecordingMessages& rec = messages;
};

TEST_F(ImportSelectionTest, LongPathsShowTheirLastEightyCharacters) {
    // Three dots and 80 characters make 83, so a path of 83 is shown whole and 84 is the first
    // length at which cutting saves anything.
    for (int length : {83, 84, 90}) {
        // The four characters of ".plr" are taken off the filling, so the path has exactly the
        // length under test.
        const QString path = QString(length - 4, 'a') + ".plr";
        const QString shown = ImportSelection::ShortenedPath(path);
        if (length < 84)
            EXPECT_EQ(shown, path);
        else
            EXPECT_EQ(shown, "..." + path.right(80)) << length;
    }
}

// An import whose new file fits on its disk but finds no room to be opened: the file is
// removed, the project open before stays open, and one message says so, naming the file.
TEST_F(ImportSelectionTest, AnImportThatFindsNoRoomToOpenIsRemovedAndSaysSo) {
    const test::OwnFileSystem fs = test::RunInOwnFileSystem(dir.file("mounted"));
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    // Empty without a reason to skip means that the checks were made in the run inside, and this
    // outer one has nothing left to do.
    if (fs.mounted.isEmpty()) return;
    const QString source = Source("source.plr", {});
    // The size of the import, from one made where there is room.
    {
        ImportSelection sized;
        ASSERT_TRUE(sized.OpenSource(source));
        ASSERT_EQ(sized.CreateProject(dir.file("sized.plr")), ImportSelection::kFinished);
    }
    const qint64 size = QFileInfo(dir.file("sized.plr")).size();
    // Takes the place of sized.plr, which the import above left open, so that the project expected
    // to survive is a known one.
    const QString before = MakeProject("before.plr");
    ASSERT_TRUE(OpenProject(before));

    const QString made = fs.mounted + "/made.plr";
    // The size is rounded up to whole blocks of 4096 bytes: 10000 becomes 12288, and 8192 stays as
    // it is. That is room for the new file but not for what opening it needs besides. The source
    // and the project open before lie outside this disk and are not affected.
    test::FillDisk(fs.mounted, (size + 4095) / 4096 * 4096);
    rec.shown.clear();
    ImportSelection s;
    ASSERT_TRUE(s.OpenSource(source));
    EXPECT_EQ(s.CreateProject(made), ImportSelection::kKeepOpen);
    QStringList texts;
    // Progress messages are left out, and the arguments are put into the texts, so that the
    // comparison below sees the file names where they would be read.
    for (const test::ShownMessage& m : rec.shown)
        if (m.mode != kMsgProgress && m.mode != kMsgCloseProgress)
            texts << SubstituteHash(SubstituteHash(m.text, m.arg1, false), m.arg2, false);
    // Stops the test here when the count is wrong, since texts[0] below needs an entry.
    ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0].toStdString(),
              ("Project  '" + made + "' could not be created.\r\nThe disk of file " + made +
               " is full.\r\nThe new file " + made + " was removed.\r\nThe project " + before +
               " stays open.")
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(ProjectConnection().path(), before);
    // Hidden entries are listed too, so a journal or temporary file left beside the removed
    // project would show up next to the filler.
    EXPECT_EQ(QDir(fs.mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"filler"}));
}

TEST_F(ImportSelectionTest, SourceWithoutArrangementsOffersBasicDataOnly) {
    ImportSelection s;
    EXPECT_FALSE(s.SaveEnabled());
    ASSERT_TRUE(s.OpenSource(Source("bare.plr", {})));
    EXPECT_TRUE(s.box(0).ticked && s.box(0).locked);
    EXPECT_TRUE(s.box(1).locked);
    EXPECT_TRUE(s.box(2).locked);
    EXPECT_FALSE(s.list(1).visible);
    // Clicks on locked boxes must change nothing, so the mode stays at basic data.
    s.PlannerClick(1);
    s.PlannerClick(2);
    EXPECT_FALSE(s.box(1).ticked || s.box(2).ticked);
    EXPECT_EQ(s.Mode(), kImportBasicData);
    EXPECT_TRUE(s.SaveEnabled());
    EXPECT_EQ(Settings().folders[kSourceProjectFolder], dir.path() + "/");

    const QString made = dir.file("made.plr");
    // A finished creation also opens the new project as the current one and puts it first among
    // the recent files, as the checks below expect.
    EXPECT_EQ(s.CreateProject(made), ImportSelection::kFinished);
    EXPECT_TRUE(ProjectConnection().isOpen());
    EXPECT_EQ(Project().projectFileName, "made.plr");
    EXPECT_EQ(ProjectConnection().scalar("SELECT OZNAKA FROM ODDELKI").toString(), "1a");
    EXPECT_EQ(Settings().recentFiles.first(), made);
    EXPECT_TRUE(QFile::permissions(made) & QFileDevice::ReadOther);
    EXPECT_TRUE(rec.has(kMsgCloseProgress, "Project # has been created."));
}

TEST_F(ImportSelectionTest, OneArrangementIsShownLockedOnceTicked) {
    ImportSelection s;
    // {{}} is one arrangement without timetables, whereas {} would be no arrangement at all.
    ASSERT_TRUE(s.OpenSource(Source("one.plr", {{}})));
    EXPECT_FALSE(s.box(1).locked);
    EXPECT_FALSE(s.list(1).visible);
    s.PlannerClick(1);
    EXPECT_TRUE(s.list(1).visible);
    // With a single arrangement there is nothing to choose, so the list only shows it: locked, and
    // left out of the tab order.
    EXPECT_TRUE(s.list(1).locked);
    EXPECT_FALSE(s.list(1).tabStop);
    // No timetable: box 2 stays locked and its list hidden.
    EXPECT_TRUE(s.box(2).locked);
    s.PlannerClick(2);
    EXPECT_FALSE(s.box(2).ticked);
    EXPECT_FALSE(s.list(2).visible);
    EXPECT_EQ(s.Mode(), kImportArrangement);
    // The id is that of the table row, not the position in the list, which would be 0.
    EXPECT_EQ(s.ArrangementId(), 1);
}

TEST_F(ImportSelectionTest, TimetableBoxFollowsTheArrangementBox) {
    ImportSelection s;
    ASSERT_TRUE(s.OpenSource(Source("two.plr", {{"U1"}, {"V1", "V2"}})));
    EXPECT_EQ(s.list(1).items, QStringList({"A1", "A2"}));
    s.PlannerClick(2);  // locked while box 1 is unticked
    EXPECT_FALSE(s.box(2).ticked);

    s.PlannerClick(1);
    EXPECT_TRUE(s.list(1).visible && !s.list(1).locked && s.list(1).tabStop);
    EXPECT_FALSE(s.box(2).locked);
    EXPECT_FALSE(s.list(2).visible);
    s.PlannerClick(2);
    EXPECT_TRUE(s.list(2).visible);
    EXPECT_TRUE(s.list(2).locked);  // one timetable
    EXPECT_EQ(s.Mode(), kImportWithTimetable);
    EXPECT_EQ(s.TimetableId(), 1);

    // The first number is the list and the second a position from 0, so this picks A2. The second
    // list is filled anew with that arrangement's timetables and unlocked, as there are now two.
    s.Choose(1, 1);
    EXPECT_EQ(s.list(2).items, QStringList({"V1", "V2"}));
    EXPECT_TRUE(s.list(2).visible && !s.list(2).locked && s.list(2).tabStop);
    // Position 1 is V2, the third timetable inserted in the whole source, hence the id 3 below.
    s.Choose(2, 1);
    EXPECT_EQ(s.ArrangementId(), 2);
    EXPECT_EQ(s.TimetableId(), 3);

    // An arrangement without timetables takes no timetable, not every one of the source.
    ASSERT_TRUE(s.box(2).ticked);
    Exec(s.SourcePath(), {"INSERT INTO PREDMETNIKI (ID, IME) VALUES (3, 'A3')"});
    // The row was added straight to the file, so the source is opened again to bring A3 into the
    // list. That also unticks the boxes, which is why both are clicked again.
    ASSERT_TRUE(s.OpenSource(s.SourcePath()));
    s.PlannerClick(1);
    s.PlannerClick(2);
    s.Choose(1, 2);
    EXPECT_FALSE(s.box(2).ticked);
    EXPECT_TRUE(s.box(2).locked);
    EXPECT_FALSE(s.list(2).visible);
    EXPECT_EQ(s.Mode(), kImportArrangement);
    s.Choose(1, 1);
    s.PlannerClick(2);
    s.Choose(2, 1);

    s.PlannerClick(1);  // unticking box 1 unticks and locks box 2 and hides both lists
    EXPECT_FALSE(s.box(2).ticked);
    EXPECT_TRUE(s.box(2).locked);
    EXPECT_FALSE(s.list(1).visible || s.list(2).visible);
    EXPECT_EQ(s.Mode(), kImportBasicData);

    // Browsing again starts over.
    s.PlannerClick(1);
    s.PlannerClick(2);
    ASSERT_TRUE(s.OpenSource(Source("again.plr", {{"W1"}})));
    EXPECT_FALSE(s.box(1).ticked || s.box(2).ticked);
    EXPECT_TRUE(s.box(2).locked);
    EXPECT_FALSE(s.list(2).visible);
}

TEST_F(ImportSelectionTest, UnreadableSourceHidesTheChoice) {
    const QString text = dir.file("text.plr");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no database");
    f.close();
    const QString noTables = dir.file("empty.plr");
    {
        // The second kind of bad file: a valid database that lacks the program's tables. It must
        // get the same message as a file that is no database.
        db::Connection c;
        c.create(noTables);
        c.execute("CREATE TABLE X (A INTEGER)");
    }
    const QString good = Source("good.plr", {{"U1"}});
    for (const QString& path : {text, noTables}) {
        SCOPED_TRACE(path.toStdString());
        ImportSelection s;
        // A good source with its list showing comes first. Otherwise the hidden lists and the
        // disabled saving checked below could merely be the state of a new object.
        ASSERT_TRUE(s.OpenSource(good));
        s.PlannerClick(1);
        rec.shown.clear();
        EXPECT_FALSE(s.OpenSource(path));
        EXPECT_TRUE(rec.has(kMsgWarning, "The file # is of a wrong type or is corrupted."));
        ASSERT_EQ(rec.shown.size(), 1);
        EXPECT_EQ(rec.shown[0].arg1, QVariant(path));
        EXPECT_FALSE(s.list(1).visible || s.list(2).visible);
        EXPECT_FALSE(s.SaveEnabled());
        // The good source opened earlier must not be used in place of the one that failed.
        EXPECT_EQ(s.CreateProject(dir.file("x.plr")), ImportSelection::kKeepOpen);
        EXPECT_FALSE(QFileInfo::exists(dir.file("x.plr")));
    }
}

TEST_F(ImportSelectionTest, TheSourceOrTheOptionDatabaseIsNoTarget) {
    ImportSelection s;
    const QString source = Source("src.plr", {{"U1"}});
    ASSERT_TRUE(s.OpenSource(source));
    for (const QString& target : {source, Paths().optionDbPath}) {
        rec.shown.clear();
        EXPECT_EQ(s.CreateProject(target), ImportSelection::kKeepOpen);
        EXPECT_TRUE(rec.has(kMsgWarning, "A project cannot be written over the file #."));
    }
    // Box 1 was not ticked, so an import written over the source would have carried basic data
    // only and lost this arrangement.
    EXPECT_EQ(Scalar(source, "SELECT count(*) FROM PREDMETNIKI").toInt(), 1);
    EXPECT_EQ(Scalar(source, "SELECT count(*) FROM ODDELKI").toInt(), 1);
}

TEST_F(ImportSelectionTest, FailedCreationNamesTheNewFileAndLeavesNothingOfIt) {
    ImportSelection s;
    const QString source = Source("src.plr", {{"U1"}});
    // Without the index the source accepts '1A' beside '1a'. The new project has that index, and
    // there the two names clash, so the creation fails after it has begun.
    Exec(source, {"DROP INDEX ODDELKI_OZNAKA", "INSERT INTO ODDELKI VALUES (2, '1A', '')"});
    ASSERT_TRUE(s.OpenSource(source));
    const QString made = dir.file("made.plr");
    EXPECT_EQ(s.CreateProject(made), ImportSelection::kKeepOpen);
    ASSERT_TRUE(rec.hasMode(kMsgError));
    EXPECT_TRUE(rec.shown.last().text.startsWith("Project  '" + made + "' could not be created."))
        << rec.shown.last().text.toStdString();
    EXPECT_TRUE(rec.shown.last().text.endsWith(kNothingWrittenText));
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_FALSE(ProjectConnection().isOpen());
    // The filter also catches side files such as made.plr-journal.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("made"), QStringList());

    // A project that the planner agreed to write over stays as it was, and stays open.
    const QString kept = MakeProject("kept.plr");
    // The source has no class 'k', so finding it afterwards proves that the old content was kept.
    Exec(kept, {"INSERT INTO ODDELKI VALUES (7, 'k', '')"});
    ASSERT_TRUE(OpenProject(kept));
    rec.shown.clear();
    // The same selection is used again: a failed creation leaves the source chosen. This time the
    // target is the project that is open, so the message ends differently.
    EXPECT_EQ(s.CreateProject(kept), ImportSelection::kKeepOpen);
    ASSERT_TRUE(rec.hasMode(kMsgError));
    EXPECT_TRUE(rec.shown.last().text.endsWith(kKeptOpenText));
    ASSERT_TRUE(ProjectConnection().isOpen());
    EXPECT_EQ(ProjectConnection().scalar("SELECT OZNAKA FROM ODDELKI").toString(), "k");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("kept"), QStringList({"kept.plr"}));
}

// "has been created" only when everything came across; otherwise the closing message says
// what stayed behind, and rows of the ticked arrangement are asked for first.
TEST_F(ImportSelectionTest, WhatStaysBehindIsAskedForOrTold) {
    const QString source = Source("src.plr", {{"U1"}});
    // The one RAZPORED row uses room group 7, which exists in this source but not in the option
    // database. It is therefore the single row that cannot be brought over.
    Exec(source, {"INSERT INTO TURNUSI VALUES (0, '0'), (1, 'I')",
                  "INSERT INTO SKUPINE_PROSTOROV VALUES (7, 'LAB', 'Lab')",
                  "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (10, 'MAT')",
                  "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (10, 'MAT')",
                  "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (1, 10, 10)",
                  "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (1, '1a')",
                  "INSERT INTO UCITELJI (ID, OZNAKA) VALUES (1, 'T1')",
                  "INSERT INTO PROGRAMI (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (5, 'P5', 1)",
                  "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
                  "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, "
                  "ID_TURNUSA, ID_PREDMETI_V_SKUPINI) VALUES (100, 1, 1, 5, 10, 10, 1, 7, 0, 1)"});
    const QString lost =
        "\r\n\r\nArrangement rows whose room group is not in the option "
        "database: 1.";
    struct Case {
        bool arrangement;
        QList<int> answers;
        ImportSelection::SaveResult result;
        bool asked;
        QString closing;  // empty: no project made
    };
    // Without the arrangement the row is not wanted, so nothing is lost or asked. With it, No
    // makes no file, and Yes makes the project but names the loss in the closing message.
    const Case cases[] = {
        {false, {}, ImportSelection::kFinished, false, "Project # has been created."},
        {true, {kAnswerNo}, ImportSelection::kKeepOpen, true, ""},
        {true,
         {kAnswerYes},
         ImportSelection::kFinished,
         true,
         "Project # has been created, but not everything came across:" + lost},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        ImportSelection s;
        ASSERT_TRUE(s.OpenSource(source));
        if (c.arrangement) s.PlannerClick(1);
        rec.shown.clear();
        rec.answers = c.answers;
        const QString made = dir.file(QString("made%1.plr").arg(n++));
        EXPECT_EQ(s.CreateProject(made), c.result);
        // Compared with the expected flag, so a question that should not have been asked fails as
        // well as a missing one.
        EXPECT_EQ(rec.has(kMsgQuestion, "Not everything can be brought over from #:" + lost +
                                            "\r\n\r\nDo you want to create the project "
                                            "without these rows?"),
                  c.asked);
        EXPECT_EQ(QFileInfo::exists(made), !c.closing.isEmpty());
        if (!c.closing.isEmpty()) EXPECT_TRUE(rec.has(kMsgCloseProgress, c.closing));
        // The next case starts without the project this one left open.
        ProjectConnection().close();
    }
}

}  // namespace
}  // namespace dd::core
