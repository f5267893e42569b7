// The installer's command line: --help answers with the usage, and an argument that is not
// the program's folder is refused before anything is created.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "examples/InstallArguments.h"
#include "support/TempDir.h"

namespace dd::examples {
namespace {

using Action = InstallArguments::Action;

TEST(InstallArgumentsTest, ReadsTheProgramFolderAndRefusesWhatIsNotOne) {
    test::TempDir dir;
    QDir().mkpath(dir.file("app"));
    QDir().mkpath(dir.file("empty"));
    QFile opp(dir.file("app/pl.opp"));
    ASSERT_TRUE(opp.open(QIODevice::WriteOnly));
    opp.close();

    struct Case {
        QStringList args;
        Action expected;
    };
    const Case cases[] = {
        {{dir.file("app")}, Action::Install},
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{dir.file("app"), "--help"}, Action::Help},
        {{}, Action::Refuse},
        {{dir.file("app"), dir.file("app")}, Action::Refuse},
        {{"--verbose"}, Action::Refuse},
        {{dir.file("empty")}, Action::Refuse},    // no pl.opp in it
        {{dir.file("missing")}, Action::Refuse},  // no such folder
    };
    for (const Case& c : cases) {
        const InstallArguments parsed = ParseInstallArguments(c.args);
        EXPECT_EQ(parsed.What, c.expected) << qPrintable(c.args.join(' '));
        EXPECT_EQ(parsed.Error.isEmpty(), c.expected != Action::Refuse)
            << qPrintable(c.args.join(' '));
    }
    EXPECT_EQ(ParseInstallArguments({dir.file("app")}).ProgramFolder, dir.file("app"));
    EXPECT_TRUE(ParseInstallArguments({dir.file("empty")}).Error.contains("pl.opp"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("missing")));
}

}  // namespace
}  // namespace dd::examples
