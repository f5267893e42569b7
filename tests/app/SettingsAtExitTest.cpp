// The settings at the end of the program: when pl.INI cannot be written, the planner is told
// so, naming the file and why, and the program ends all the same.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>

#include "MainWindowStart.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "support/FullDisk.h"

namespace dd::test {
namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
}

// The program's folder on a disk of its own, filled after the start; the export folder
// changed in the run; File > Exit.
TEST(SettingsAtExitTest, SettingsThatFindNoRoomAreSaidToBeLostAndTheProgramEnds) {
    TempDir dir;
    const OwnFileSystem fs = RunInOwnFileSystem(dir.file("mounted"));
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    if (fs.mounted.isEmpty()) return;
    ProgramSettings program(QDate(2026, 12, 14));
    const QString app = fs.mounted + "/app";
    std::unique_ptr<shell::FGlavna> window = LoadMainWindow(program, app);
    ASSERT_TRUE(window);
    const QString ini = core::Paths().iniFilePath;
    ASSERT_EQ(ini, app + "/pl.INI");
    const QByteArray before = Bytes(ini);
    window->show();
    core::Settings().folders[5] = dir.file("elsewhere/");
    FillDisk(fs.mounted);
    program.messages.shown.clear();

    QAction* exit = window->findChild<QAction*>("MenuIzhod");
    ASSERT_TRUE(exit);
    exit->trigger();
    QApplication::processEvents();

    EXPECT_FALSE(window->isVisible()) << "the program ends all the same";
    ASSERT_EQ(program.messages.shown.size(), 1) << program.messages.shown.join("|").toStdString();
    EXPECT_EQ(program.messages.shown[0].toStdString(),
              ("The settings could not be saved.\r\nThe disk of file " + ini +
               " is full.\r\nThe file " + ini + " was kept as it was.")
                  .toStdString());
    EXPECT_EQ(Bytes(ini), before);
    core::OptionConnection().close();
}

}  // namespace
}  // namespace dd::test
