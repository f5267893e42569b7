// The settings file: the line format, the sections with their defaults and acceptance rules,
// the recent projects, and the program paths that place the file.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <utility>

#include "core/IniFile.h"
#include "core/Paths.h"
#include "support/TempDir.h"

namespace dd::core {
namespace {

// Counts how often a file of the given name is put in place in a folder (a rename onto that
// name), from the moment it is made.
class RenameCounter {
  public:
    // The folder is watched and not the file, because the file may not exist yet and a rename puts
    // a different file under the name.
    RenameCounter(const QString& folder, const QString& name) : name_(name) {
        // Non-blocking mode is what lets renames() stop once the queue is empty; otherwise its
        // last read would wait for the next event.
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE);
    }
    // Closing the descriptor also removes the watch.
    ~RenameCounter() { ::close(fd_); }
    // A copy would share the descriptor, and the first of the two to be destroyed would close it
    // for both.
    RenameCounter(const RenameCounter&) = delete;
    RenameCounter& operator=(const RenameCounter&) = delete;

    // The renames onto the name since the last call; a file created under the name itself
    // (not put in place) counts as -1000, so that it cannot pass for one.
    int renames() {
        int count = 0;
        // Events are read in place through a cast pointer, so the buffer needs the alignment of
        // inotify_event.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            // An empty queue makes read return -1. Events already read are gone from the queue,
            // which is why each call counts from the previous one.
            if (got <= 0) return count;
            // One read can deliver several events of different lengths.
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event carries a name only when len is above zero. Other files, such as a
                // temporary one before its rename, are passed over by the name check.
                if (event->len > 0 && QFile::decodeName(event->name) == name_)
                    count += (event->mask & IN_MOVED_TO) ? 1 : -1000;
                // len covers the name with its padding, so the sum leads to the start of the next
                // event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_ = -1;
    QString name_;
};

// Runs each test on a settings file in a new temporary folder. Paths, Settings() and the
// recent-menu builder are shared by the whole program, so SetUp puts all three back to a known
// state.
class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program folder is writable, so the settings file lies directly in it as pl.INI.
        SetUpPaths(dir.path(), dir.file("userdata"), dir.path());
        Settings() = IniSettings();
        SetRecentMenuBuilder(nullptr);
    }
    // A test may install a builder that refers to its own local variables. It must be removed
    // before they could be used after the test has ended.
    void TearDown() override { SetRecentMenuBuilder(nullptr); }

    // The file is truncated and opened without text mode, so the bytes, line breaks included,
    // arrive exactly as given.
    void WriteFile(const QByteArray& text) {
        QFile f(Paths().iniFilePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray FileText() {
        QFile f(Paths().iniFilePath);
        // The marker keeps a missing file apart from an empty one, which reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    test::TempDir dir;
};

// Reading is enough to create the file, and what it creates has no bytes at all, not even section
// headers.
TEST_F(IniFileTest, MissingFileIsCreatedEmptyAndEverySectionReadsEmpty) {
    ASSERT_FALSE(QFile::exists(Paths().iniFilePath));
    EXPECT_TRUE(ReadIniSection("[recent files]").isEmpty());
    EXPECT_TRUE(QFile::exists(Paths().iniFilePath));
    EXPECT_EQ(FileText(), QByteArray());
}

TEST_F(IniFileTest, EverySaveAndTheEmptyFileArePutInPlaceOnce) {
    // Must exist before the first read, since the watch reports nothing that happened earlier.
    RenameCounter counter(dir.path(), "pl.INI");
    // The empty file made when there is none goes through the put-in-place helper too.
    EXPECT_TRUE(ReadIniSection("[turn]").isEmpty());
    EXPECT_EQ(counter.renames(), 1);
    IniSettings s;
    s.folders[kProjectFolder] = "/plans";
    SaveIni(s, IniCurrentIds{4, 5, 6});
    EXPECT_EQ(counter.renames(), 1);  // every section in one file, not one rewrite a section
    SaveIni(s, IniCurrentIds{7, 8, 9});
    EXPECT_EQ(counter.renames(), 1);
    // A save where there is no file builds it once, with no empty file first.
    ASSERT_TRUE(QFile::remove(Paths().iniFilePath));
    // Empties the queue so that the next count covers only the save that follows.
    counter.renames();
    SaveIni(s, IniCurrentIds{1, 2, 3});
    EXPECT_EQ(counter.renames(), 1);
    IniCurrentIds ids;
    LoadIni(s, ids);
    // The rebuilt file must be complete as well: 3 is the turn, the last of the three IDs saved.
    EXPECT_EQ(ids.turnId, 3);
}

// A settings file the planner made read-only is left as it is, as a read-only export target
// is refused: neither the save at the end nor a recent file replaces it.
TEST_F(IniFileTest, AReadOnlySettingsFileIsLeftAsItIs) {
    WriteFile("[turn]\r\n1\r\n");
    const QString path = Paths().iniFilePath;
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QFileInfo before(path);
    // The inode number is compared because a replacement with the same text and permissions would
    // pass the other checks but be a new file.
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);
    IniSettings s;
    s.folders[kProjectFolder] = "/plans";
    SaveIni(s, IniCurrentIds{4, 5, 6});
    AddRecentFile("/plans/school.plr");
    EXPECT_EQ(FileText(), "[turn]\r\n1\r\n");
    const QFileInfo after(path);
    EXPECT_EQ(after.permissions(), before.permissions());
    struct stat is {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
    // Hidden files are listed too, so a temporary file left by a refused save would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pl.INI"});
}

// Pins which sections are saved and in what order. The recent files are loaded but not part of a
// save, as AddRecentFile writes them.
TEST_F(IniFileTest, LoadedAndSavedSectionsAreOneTable) {
    const QStringList saved = {
        "[inport directory]",  "[export directory ementary data]",
        "[export directory arrangements]", "[export directory menagement]",
        "[export directory timetables]",   "[export directory html]",
        "[open file]",          "[export directory replacement]",
        "[magnification]",      "[inport directory project]",
        "[arrangement]",        "[timetable]",
        "[turn]",               "[individual units]",
        "[individual student]", "[individual rooms]",
        "[individual teachers]", "[free students]",
        "[tabular units]",      "[tabular rooms]",
        "[tabular teachers]",   "[construction]",
        "[timetable deletion]", "[elective]",
        "[print]"};
    EXPECT_EQ(IniSectionNames(IniSectionUse::Saved), saved);
    EXPECT_EQ(IniSectionNames(IniSectionUse::Loaded), QStringList{"[recent files]"} + saved);
    // A save into an empty file writes exactly those sections, in that order.
    SaveIni(IniSettings(), IniCurrentIds());
    QStringList written;
    // Splitting at "\n" leaves a "\r" on each header, which trimmed() takes off.
    for (const QByteArray& line : FileText().split('\n'))
        if (line.startsWith('[')) written << QString::fromUtf8(line.trimmed());
    EXPECT_EQ(written, saved);
}

TEST_F(IniFileTest, ReadsValueLinesUpToTheNextSection) {
    // Section [a] occurs twice, and the read takes the first one only, so "second" is not
    // returned. The empty line inside it is a value of its own, and [last] is followed directly by
    // another header.
    WriteFile(
        "[a]\r\nx\r\n\r\ny, with comma\r\n[b]\r\nz\r\n[a]\r\nsecond\r\n[last]\r\n[tail]\nt1\nt2");
    EXPECT_EQ(ReadIniSection("[a]"), QStringList({"x", "", "y, with comma"}));
    EXPECT_EQ(ReadIniSection("[b]"), QStringList({"z"}));
    EXPECT_TRUE(ReadIniSection("[last]").isEmpty());
    EXPECT_EQ(ReadIniSection("[tail]"), QStringList({"t1", "t2"}));  // LF alone, no final break
    EXPECT_TRUE(ReadIniSection("[A]").isEmpty());                    // names compare exactly
    EXPECT_TRUE(ReadIniSection("[missing]").isEmpty());
}

TEST_F(IniFileTest, WriteReplacesEveryOccurrenceKeepsOrderAndAppendsNewSections) {
    // [a] occurs twice, with one old value in its second place, and [turn] ends the file without a
    // line break. A write must still put the value 5 on a line of its own.
    WriteFile("[a]\r\nold1\r\nold2\r\n[b]\r\nb1\r\n[a]\r\nold3\r\n[turn]");
    WriteIniSection("[a]", {"new"});
    WriteIniSection("[turn]", {"5"});
    WriteIniSection("[c]", {"c1", "c2"});
    EXPECT_EQ(
        FileText(),
        QByteArray("[a]\r\nnew\r\n[b]\r\nb1\r\n[a]\r\nnew\r\n[turn]\r\n5\r\n[c]\r\nc1\r\nc2\r\n"));
    // The value contains line breaks, so it would be read back as a section header with the value
    // 9. The whole write is refused: [b] keeps b1 and [turn] keeps 5.
    WriteIniSection("[b]", {"/odd\n[turn]\n9"});  // would forge a section
    EXPECT_EQ(ReadIniSection("[b]"), QStringList({"b1"}));
    EXPECT_EQ(ReadIniSection("[turn]"), QStringList({"5"}));
    // An empty list is not refused; it clears the section's values and leaves its neighbours
    // alone.
    WriteIniSection("[b]", {});
    EXPECT_TRUE(ReadIniSection("[b]").isEmpty());
    EXPECT_EQ(ReadIniSection("[turn]"), QStringList({"5"}));
}

// The folder is stored as one line of text, so the comma does not split it into two values.
TEST_F(IniFileTest, FolderWithACommaSurvivesARewrite) {
    IniSettings s;
    IniCurrentIds ids;
    s.folders[kProjectFolder] = "/home/me/plans, 2024";
    SaveIni(s, ids);
    IniSettings back;
    LoadIni(back, ids);
    EXPECT_EQ(back.folders[kProjectFolder], "/home/me/plans, 2024");
    EXPECT_EQ(ReadIniSection("[open file]").size(), 1);
}

// A write must leave nothing but pl.INI in the folder.
TEST_F(IniFileTest, WriteLeavesNoTemporaryFileBehind) {
    WriteIniSection("[a]", {"1"});
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"pl.INI"}));
}

TEST_F(IniFileTest, CarriageReturnsInsideLinesSurviveEveryRewrite) {
    // One "\r" before "\n" ends the line; any other is part of the value.
    WriteFile("[a]\r\nx\r\r\n[b]\ny\r\r\r\n[c]\r\nlast");
    EXPECT_EQ(ReadIniSection("[a]"), QStringList({"x\r"}));
    WriteIniSection("[c]", {"z"});
    const QByteArray once = FileText();
    EXPECT_EQ(once, QByteArray("[a]\r\nx\r\r\n[b]\r\ny\r\r\r\n[c]\r\nz\r\n"));
    // Two more writes of the same value must change no byte. If reading and writing disagreed
    // about the "\r" by one, [a] and [b] would grow or shrink each time.
    WriteIniSection("[c]", {"z"});
    WriteIniSection("[c]", {"z"});
    EXPECT_EQ(FileText(), once);
    EXPECT_EQ(ReadIniSection("[b]"), QStringList({"y\r\r"}));
}

TEST_F(IniFileTest, MagnificationAcceptsOnlyZoomsBetween49And151Percent) {
    struct Case {
        QByteArray lines;
        float slot0, slot1;
        bool maximized;
        QStringList written;
    };
    // Each case gives the lines in the file, the two zooms and the flag expected after loading,
    // and the lines a save then writes. The limits themselves are accepted, so 151 and 49 stay
    // while 152 and 48 become 100. Text, nan, infinities and 1e400, which is too large for a
    // double, also fall back to 100. A missing third line means Y.
    const Case cases[] = {
        {"150\r\n48\r\nN", 1.5f, 1.0f, false, {"150", "100", "N"}},
        {"151\r\n49", 1.51f, 0.49f, true, {"151", "49", "Y"}},
        {"152\r\nabc\r\nY", 1.0f, 1.0f, true, {"100", "100", "Y"}},
        {"110", 1.1f, 1.0f, true, {"110", "100", "Y"}},
        {"", 1.0f, 1.0f, true, {"100", "100", "Y"}},
        {"nan\r\ninf", 1.0f, 1.0f, true, {"100", "100", "Y"}},
        {"-inf\r\n1e400", 1.0f, 1.0f, true, {"100", "100", "Y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        WriteFile("[magnification]\r\n" + c.lines);
        IniSettings s;
        IniCurrentIds ids;
        LoadIni(s, ids);
        EXPECT_FLOAT_EQ(s.magnification[0], c.slot0);
        EXPECT_FLOAT_EQ(s.magnification[1], c.slot1);
        EXPECT_EQ(s.previewMaximized, c.maximized);
        // Saves what was just loaded, so a refused value is replaced by its default in the file
        // too and does not return at the next start.
        SaveIni(s, ids);
        EXPECT_EQ(ReadIniSection("[magnification]"), c.written);
    }
}

TEST_F(IniFileTest, OptionSectionIsTakenOnlyWithTheExactNumberOfLines) {
    // A section with too few or too many lines is dropped as a whole and not filled up or cut,
    // since its values are told apart only by position.
    WriteFile(
        "[construction]\r\nY\r\nY\r\nY\r\nY\r\n"          // four lines of five: defaults stay
        "[free students]\r\nY\r\nN\r\n"                   // exact
        "[print]\r\nY\r\nY\r\nN\r\nN\r\nx\r\ny\r\nz\r\n"  // seven of six
        "[timetable deletion]\r\nY\r\n"
        "[elective]\r\n");
    IniSettings s;
    IniCurrentIds ids;
    LoadIni(s, ids);
    EXPECT_EQ(s.constructionOptions, QStringList({"N", "N", "N", "N", "N"}));
    EXPECT_EQ(s.freeStudentsOptions, QStringList({"Y", "N"}));
    // Six defaults remain although the file offers seven lines; taking the first six would have
    // given Y, Y, N, N, x, y.
    EXPECT_EQ(s.printOptions, QStringList({"N", "N", "Y", "Y", "", ""}));
    EXPECT_EQ(s.timetableDeletionOption, "Y");
    EXPECT_EQ(s.electiveUseTeachers, "N");
    // These two sections are absent from the file and keep the lengths of their defaults.
    EXPECT_EQ(s.individualUnitsOptions.size(), 7);
    EXPECT_EQ(s.tabularTeachersOptions.size(), 9);
}

TEST_F(IniFileTest, CurrentIdsReadAsWholeNumbersOrMinusOne) {
    struct Case {
        QByteArray line;
        long id;
    };
    // The line must be a number from end to end: spaces around it are ignored, so " 7 " gives 7,
    // but "3x" gives -1 and not 3.
    const Case cases[] = {{"12", 12}, {"", -1}, {"abc", -1}, {" 7 ", 7}, {"-1", -1}, {"3x", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        WriteFile("[arrangement]\r\n" + c.line + "\r\n[timetable]\r\n[turn]\r\n4");
        IniSettings s;
        IniCurrentIds ids;
        LoadIni(s, ids);
        EXPECT_EQ(ids.arrangementId, c.id);
        // The [timetable] header is followed at once by the next section, so there is no line to
        // read, and that also means -1.
        EXPECT_EQ(ids.timetableId, -1);
        EXPECT_EQ(ids.turnId, 4);
    }
}

TEST_F(IniFileTest, SaveAndLoadRoundTripEverySection) {
    IniSettings s;
    // Each folder gets a text of its own, so two sections exchanged between saving and loading
    // would be noticed.
    for (size_t i = 0; i < s.folders.size(); ++i) s.folders[i] = QString("/f%1").arg(i);
    // Both zooms are whole percentages, 125 and 75, and exact as floats, so they can be compared
    // for equality after the trip through text.
    s.magnification = {1.25f, 0.75f};
    s.previewMaximized = false;
    // Each options section changes one position, mostly a different one, so a section read into
    // the wrong list or at the wrong place fails.
    s.individualUnitsOptions[6] = "Y";
    s.individualStudentsOptions[0] = "Y";
    s.individualTeachersOptions[4] = "Y";
    s.individualRoomsOptions[5] = "Y";
    s.tabularUnitsOptions[8] = "Y";
    s.tabularRoomsOptions[7] = "Y";
    s.tabularTeachersOptions[0] = "Y";
    s.constructionOptions[2] = "Y";
    s.timetableDeletionOption = "Y";
    s.electiveUseTeachers = "Y";
    s.printOptions[4] = "3";
    const IniCurrentIds ids{3, 8, 1};
    SaveIni(s, ids);

    // New objects start from the defaults, so each changed value can only have come from the file.
    IniSettings back;
    IniCurrentIds backIds;
    LoadIni(back, backIds);
    EXPECT_EQ(back.folders, s.folders);
    EXPECT_EQ(back.magnification, s.magnification);
    EXPECT_FALSE(back.previewMaximized);
    EXPECT_EQ(back.individualUnitsOptions, s.individualUnitsOptions);
    EXPECT_EQ(back.individualStudentsOptions, s.individualStudentsOptions);
    EXPECT_EQ(back.individualTeachersOptions, s.individualTeachersOptions);
    EXPECT_EQ(back.individualRoomsOptions, s.individualRoomsOptions);
    EXPECT_EQ(back.tabularUnitsOptions, s.tabularUnitsOptions);
    EXPECT_EQ(back.tabularRoomsOptions, s.tabularRoomsOptions);
    EXPECT_EQ(back.tabularTeachersOptions, s.tabularTeachersOptions);
    EXPECT_EQ(back.constructionOptions, s.constructionOptions);
    EXPECT_EQ(back.timetableDeletionOption, "Y");
    EXPECT_EQ(back.electiveUseTeachers, "Y");
    EXPECT_EQ(back.printOptions, s.printOptions);
    EXPECT_EQ(backIds.arrangementId, 3);
    EXPECT_EQ(backIds.timetableId, 8);
    EXPECT_EQ(backIds.turnId, 1);
    EXPECT_TRUE(ReadIniSection("[recent files]").isEmpty());  // written only by AddRecentFile
}

TEST_F(IniFileTest, RecentFilesKeepFiveNewestFirstAndRebuildTheMenu) {
    // Seven lines, of which the first five count: /a, the empty one, /b, /c and /d. The empty line
    // is then dropped without /e moving up, which leaves four.
    WriteFile("[recent files]\r\n/a\r\n\r\n/b\r\n/c\r\n/d\r\n/e\r\n/f\r\n");
    IniCurrentIds ids;
    LoadIni(Settings(), ids);
    EXPECT_EQ(Settings().recentFiles, QStringList({"/a", "/b", "/c", "/d"}));

    QStringList menu;
    SetRecentMenuBuilder([&](const QStringList& list) { menu = list; });
    AddRecentFile("/c");  // listed: moves to the head, the others keep their order
    EXPECT_EQ(Settings().recentFiles, QStringList({"/c", "/a", "/b", "/d"}));
    AddRecentFile("/x");
    AddRecentFile("/y");  // a sixth distinct project drops the oldest
    // Adding /x gives /x, /c, /a, /b, /d; adding /y would make six, so /d falls off the end.
    EXPECT_EQ(Settings().recentFiles, QStringList({"/y", "/x", "/c", "/a", "/b"}));
    AddRecentFile("/A");  // letter case matters
    EXPECT_EQ(Settings().recentFiles, QStringList({"/A", "/y", "/x", "/c", "/a"}));
    // The builder gets the list as it stands after the change, and the file holds the same one.
    EXPECT_EQ(menu, Settings().recentFiles);
    EXPECT_EQ(ReadIniSection("[recent files]"), Settings().recentFiles);
}

TEST(PathsTest, WritableProgramFolderHoldsEveryFile) {
    test::TempDir dir;
    // The three arguments are the program folder, the user data folder and the documents folder.
    // The first is writable, so the second is not used at all.
    SetUpPaths(dir.path(), dir.file("userdata"), dir.file("docs"));
    const ProgramPaths& p = Paths();
    EXPECT_EQ(p.dataFolder, dir.path());
    EXPECT_EQ(p.iniFilePath, dir.file("pl.INI"));
    EXPECT_EQ(p.optionDbPath, dir.file("pl.opm"));
    EXPECT_EQ(p.optionTemplatePath, dir.file("pl.opp"));
    EXPECT_EQ(p.styleSheetPath, dir.file("pl.css"));
    EXPECT_EQ(p.timetablesFolder, dir.file("docs/TimeTables"));
    EXPECT_EQ(p.exampleProjectPath, dir.file("docs/TimeTables/example.plr"));
    EXPECT_FALSE(QDir(p.timetablesFolder).exists());  // never created
}

// A program folder that takes no new file, by the rule every write keeps (the superuser bound
// too): the written files live in the user's data folder.
TEST(PathsTest, UnwritableProgramFolderMovesSettingsAndOptionDatabaseToUserData) {
    // Two ways to have a program folder that takes no file. Each function builds its own under the
    // given path, and the same checks then run on both. A plain file in that place cannot hold
    // another file, whatever the permissions.
    const std::pair<const char*, std::function<void(const QString&)>> folders[] = {
        {"a file in its place",
         [](const QString& program) {
             QFile blocker(program);
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         }},
        {"a folder without write permission",
         [](const QString& program) {
             ASSERT_TRUE(QDir().mkdir(program));
             ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner |
                                                            QFileDevice::ExeOwner));
         }},
    };
    for (const auto& [what, make] : folders) {
        SCOPED_TRACE(what);
        test::TempDir dir;
        // The folder has to be in this state before SetUpPaths, which decides where the written
        // files go.
        make(dir.file("program"));
        SetUpPaths(dir.file("program"), dir.file("userdata"), dir.path());
        const ProgramPaths& p = Paths();
        EXPECT_EQ(p.iniFilePath, dir.file("userdata/pl.INI"));
        EXPECT_EQ(p.optionDbPath, dir.file("userdata/pl.opm"));
        EXPECT_EQ(p.optionTemplatePath, dir.file("program/pl.opp"));  // read-only files stay
        // Unlike the timetables folder, the user data folder is created, since the settings file
        // must be written there.
        EXPECT_TRUE(QDir(dir.file("userdata")).exists());
        // Shows by a real write and read that the new place works, not just that the path looks
        // right.
        WriteIniSection("[a]", {"1"});
        EXPECT_EQ(ReadIniSection("[a]"), QStringList({"1"}));
        // Undoes the read-only mode from the second case before the temporary folder goes out of
        // scope.
        QFile::setPermissions(dir.file("program"), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
    }
}

}  // namespace
}  // namespace dd::core
