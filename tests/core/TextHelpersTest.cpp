/*
 * Checks the helpers that shape text, numbers and paths, then the pair that guards and writes
 * output files. CanWriteOutputFile is asked first and puts the reason for a refusal on the target
 * given to SetStatusLine; WriteFileOver writes once the answer was yes. Each test of these files
 * registers a target on its own stack and takes it away at its end, because the registration is
 * shared by the whole process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/FileAside.h"
#include "core/MGlavni.h"
#include "core/TextHelpers.h"

using namespace dd::core;

TEST(TextHelpers, ShadeColour) {
    EXPECT_EQ(ShadeColour(Rgb(200, 100, 0), 50), Rgb(100, 50, 0));
    // A negative percentage moves each channel towards 255 by that share of what is left: 200 +
    // 0.4 * 55 = 222, 100 + 0.4 * 155 = 162, 0 + 0.4 * 255 = 102.
    EXPECT_EQ(ShadeColour(Rgb(200, 100, 0), -40), Rgb(222, 162, 102));
    EXPECT_EQ(ShadeColour(Rgb(200, 100, 0), 0), Rgb(200, 100, 0));
    // The part taken away is what gets rounded, not the result: 101 loses 50.5, rounded to 50, and
    // leaves 51; 255 loses 127.5, rounded to 128, and leaves 127; 1 loses 0.5, rounded to 0, and
    // stays 1.
    EXPECT_EQ(ShadeColour(Rgb(101, 255, 1), 50), Rgb(51, 127, 1));  // halves to even
}

TEST(TextHelpers, SafeFileNameAndHtmlLatin2) {
    EXPECT_EQ(SafeFileName(QString::fromUtf8("Šola 1/a")), "Shola_1_a");
    EXPECT_EQ(SafeFileName(QString::fromUtf8("a\\b|c<d>e:f;g")), "a_b_c_d_e_f_g");
    // Each of these letters turns into two, with the case kept on the first, so a name can come
    // out longer than it went in: 8 letters give 16 here.
    EXPECT_EQ(SafeFileName(QString::fromUtf8("žČćđĐŽšč")), "zhChchdjDjZhshch");
    EXPECT_EQ(SafeFileName("plain-name.txt"), "plain-name.txt");
    // Characters that would break a link or a file name built from data.
    EXPECT_EQ(SafeFileName(QString::fromUtf8("A\"B#C%D?E*F\tG\x01H")), "A_B_C_D_E_F_G_H");


    // The four letters come out as the characters that Windows-1250 shows for their ISO 8859-2
    // bytes: š is byte B9, which reads as U+0105 there. The letter č has the same byte in both and
    // stays. Angle brackets are escaped, an ampersand is not.
    EXPECT_EQ(HtmlLatin2(QString::fromUtf8("<b>šžŠŽ&č</b>")),
              QString("&lt;b&gt;") + QChar(0x0105) + QChar(0x013E) + QChar(0x00A9) + QChar(0x00AE) +
                  "&" + QString::fromUtf8("č") + "&lt;/b&gt;");
    EXPECT_EQ(EscapePercent("50% of 100%"), "50%% of 100%%");
    // Both signs of a doubled pair go as well, which leaves the two spaces around them.
    EXPECT_EQ(RemoveChar("&File && more", '&'), "File  more");
}

TEST(TextHelpers, JoinCodeName) {
    EXPECT_EQ(JoinCodeName("1A", "First A"), "1A - First A");
    EXPECT_EQ(JoinCodeName("1A", ""), "1A");
    EXPECT_EQ(JoinCodeName("1A", QVariant()), "1A");
    // A name that differs from the code only in case adds nothing and is dropped, like an empty or
    // null one.
    EXPECT_EQ(JoinCodeName("Mat", "MAT"), "Mat");
    EXPECT_EQ(JoinCodeName(7, "Seven"), "7 - Seven");
}

TEST(TextHelpers, NumbersReadFromValuesAndTexts) {
    // -1 stands for "no number", so a caller cannot tell it from a real -1. Halves go to the even
    // neighbour (2.5 gives 2, 3.5 gives 4), spaces around the digits are ignored, and a number too
    // large for an int counts as none.
    struct Case {
        QVariant value;
        int expected;
    } cases[] = {
        {QString(""), -1},
        {QVariant(), -1},
        {QVariant(QMetaType(QMetaType::QString)), -1},
        {QString("abc"), -1},
        {QString("12"), 12},
        {QString("2.5"), 2},
        {QString("3.5"), 4},
        {QString(" 7 "), 7},
        {QString("12x"), -1},
        {42, 42},
        {2.5, 2},
        {QString("99999999999"), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToInteger(c.value), c.expected) << qPrintable(c.value.toString());

    // The number is right-aligned: padding and digits together fill 20 characters, 18 + 2 here and
    // 17 + 3 in the next line. A text without a number gives 0, not the -1 of ToInteger.
    EXPECT_EQ(TrailingNumber("Name" + QString(100, ' ') + QString(18, ' ') + "42"), 42);
    EXPECT_EQ(TrailingNumber("Name" + QString(100, ' ') + QString(17, ' ') + "123"), 123);
    EXPECT_EQ(TrailingNumber(QString(30, 'x')), 0);
    EXPECT_EQ(TrailingNumber("5"), 5);

    QString name;
    int number = -5;
    SplitTextNumber("NORMATIV_MAX:3", name, number);
    EXPECT_EQ(name, "NORMATIV_MAX");
    EXPECT_EQ(number, 3);
    // Without a colon, or with no number after it, the result is 0, and the 3 left by the call
    // before is overwritten.
    SplitTextNumber("PLAIN", name, number);
    EXPECT_EQ(name, "PLAIN");
    EXPECT_EQ(number, 0);
    SplitTextNumber("A:x", name, number);
    EXPECT_EQ(number, 0);
}

TEST(TextHelpers, SplitAndJoinLists) {
    const QStringList parts = SplitList("a;;b");
    EXPECT_EQ(parts, QStringList({"a", "", "b"}));
    EXPECT_EQ(JoinList(parts), "a;;b");
    // An empty text is a list of one empty part, so a loop over the parts still runs once.
    EXPECT_EQ(SplitList(""), QStringList({""}));
    EXPECT_EQ(SplitList("one"), QStringList({"one"}));
}

TEST(TextHelpers, SplitPathAtThePlatformSeparator) {
    QString folder = "unchanged", file;
    EXPECT_FALSE(SplitPath("/home/a/plan.plr", folder, &file));
    EXPECT_EQ(folder, "/home/a/");
    EXPECT_EQ(file, "plan.plr");

    folder = "unchanged";
    // True means that the path had no separator; the folder then keeps the caller's value, which
    // can serve as a default.
    EXPECT_TRUE(SplitPath("plan.plr", folder, &file));
    EXPECT_EQ(folder, "unchanged");
    EXPECT_EQ(file, "plan.plr");

    // An empty path does not count as a bare file name: the folder is overwritten with the root.
    EXPECT_FALSE(SplitPath("", folder, &file));
    EXPECT_EQ(folder, "/");
    EXPECT_EQ(file, "");
    EXPECT_TRUE(SplitPath("C:\\x\\y.txt", folder));  // a backslash is no separator here
}

TEST(TextHelpers, AFileThatCannotBeWrittenIsNamedOnTheStatusLine) {
    struct Line : StatusLineTarget {
        QString warning;
        void setStatusText(const QString&) override {}
        void setStatusWarningText(const QString& t) override { warning = t; }
        bool statusTextSet() const override { return false; }
        void setStatusDataChanged(bool) override {}
    } line;
    SetStatusLine(&line);
    QTemporaryDir dir;
    EXPECT_TRUE(CanWriteOutputFile(dir.filePath("out.csv")));
    EXPECT_TRUE(line.warning.isEmpty());
    const QString bad = dir.filePath("missing/out.csv");
    EXPECT_FALSE(CanWriteOutputFile(bad));
    EXPECT_EQ(line.warning, "File  '" + bad + "' is write protected.");
    EXPECT_FALSE(CanWriteOutputFile(dir.path()));
    EXPECT_EQ(line.warning, "The name  '" + dir.path() + "' is taken by a folder.");
    // A folder without write permission takes no file (whoever asks, root too): it is named.
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    {
        QFile f(locked + "/out.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The file in the folder stays writable itself, so the refusal comes from the folder's rights
    // alone.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(CanWriteOutputFile(locked + "/out.csv"));
    EXPECT_EQ(line.warning, "Folder  '" + locked + "' is write protected.");
    // The write right has to come back, or the temporary folder could not delete what is inside.
    ASSERT_TRUE(
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    SetStatusLine(nullptr);
}

TEST(TextHelpers, AFileWrittenWholeRefusesWhatCannotBeWritten) {
    struct Line : StatusLineTarget {
        QStringList warnings;
        void setStatusText(const QString&) override {}
        void setStatusWarningText(const QString& t) override { warnings << t; }
        bool statusTextSet() const override { return false; }
        void setStatusDataChanged(bool) override {}
    } line;
    SetStatusLine(&line);
    QTemporaryDir dir;
    const QString readOnly = dir.filePath("locked.csv");
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    // A file made read-only is refused, also for the superuser, whom the system lets write.
    EXPECT_FALSE(CanWriteOutputFile(readOnly));
    {
        // The check must not empty a file it refuses.
        QFile kept(readOnly);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
    }
    EXPECT_FALSE(CanWriteOutputFile(dir.path()));  // a folder
    EXPECT_FALSE(CanWriteOutputFile(dir.filePath("missing/out.csv")));
    // Each of the three refusals gives exactly one warning.
    EXPECT_EQ(line.warnings.size(), 3);

    // A new file gets what the user's umask gives any new file, not only its owner's rights.
    const QString target = dir.filePath("out.csv");
    ASSERT_TRUE(CanWriteOutputFile(target));
    // The umask belongs to the whole process: it is fixed so that the rights don't depend on who
    // runs the test, and put back right after the write.
    const mode_t mask = ::umask(022);
    WriteFileOver(target, "new");
    ::umask(mask);
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOther);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // nothing beside
    SetStatusLine(nullptr);
}

// A report file reached through a symbolic link is written where the link leads and the link
// stays; a link that leads nowhere or round in a circle is named and nothing is written.
TEST(TextHelpers, AFileWrittenWholeGoesWhereALinkLeads) {
    struct Line : StatusLineTarget {
        QStringList warnings;
        void setStatusText(const QString&) override {}
        void setStatusWarningText(const QString& t) override { warnings << t; }
        bool statusTextSet() const override { return false; }
        void setStatusDataChanged(bool) override {}
    } line;
    SetStatusLine(&line);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("real"));
    const QString file = dir.filePath("real/out.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QString link = dir.filePath("out.csv");
    // A relative link target counts from the folder of the link, not from the working directory.
    ASSERT_TRUE(QFile::link("real/out.csv", link));
    ASSERT_TRUE(CanWriteOutputFile(link));
    WriteFileOver(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "new");
    EXPECT_TRUE(line.warnings.isEmpty());

    const QString dangling = dir.filePath("dangling.csv");
    const QString loop = dir.filePath("loop.csv");
    ASSERT_TRUE(QFile::link("real/none.csv", dangling));
    ASSERT_TRUE(QFile::link("loop2.csv", loop));
    ASSERT_TRUE(QFile::link("loop.csv", dir.filePath("loop2.csv")));
    EXPECT_FALSE(CanWriteOutputFile(dangling));
    EXPECT_FALSE(CanWriteOutputFile(loop));
    ASSERT_EQ(line.warnings.size(), 2);
    // The message gives the target as a full path, although the link itself holds a relative one.
    EXPECT_EQ(line.warnings[0], "The file  '" + dangling + "' is a link to  '" +
                                    dir.filePath("real/none.csv") + "', which does not exist.");
    EXPECT_EQ(line.warnings[1], "The file  '" + loop + "' is a link that leads round in a circle.");
    // Opening the dangling link for writing would have created its target, so the check has to
    // notice the link before it tries.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("real/none.csv")));
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    SetStatusLine(nullptr);
}
