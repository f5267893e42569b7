// Keys typed at the X server's keyboard, some milliseconds apart, ahead of the dialogs that
// they open: the server hands a key to the window that has its keyboard when the key is typed,
// so a key typed while a dialog opens reaches the window behind it, and one typed while a
// dialog closes reaches a window that is going or none at all (there is no window manager to
// give the keyboard back). Every key still reaches the window the planner typed it for: the
// names typed are the files chosen. Run on a virtual X display of the test's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "app/TypeAheadFixture.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "platform/gui/X11KeyHold.h"
#include "support/ManySheetsSchool.h"
#include "support/X11Typist.h"

using namespace dd;

namespace {

class X11TypeAheadTest : public test::BusyTypeAheadBase {
  protected:
    X11TypeAheadTest() { windowSize = QSize(1040, 700); }

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        static const bool installed = (gui::InstallX11KeyHold(), true);
        (void)installed;
        BusyTypeAheadBase::SetUp();
        ASSERT_TRUE(typist.connected());
    }

    void seed() override { test::SeedManySheetsSchool(*project); }

    // The main window takes the server's keyboard, as a planner's click gives it.
    bool giveTheKeyboardToTheMainWindow() {
        window->activateWindow();
        return QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 5000);
    }

    // Types keys 10 ms apart and waits until the program has acted on all of them and the
    // dialogs have given files in all.
    bool typeAhead(const std::vector<std::string>& keys, const test::RealFileDialogs& dialogs,
                   qsizetype files) {
        typist.type(keys, 10);
        const bool done = QTest::qWaitFor(
            [&] {
                return typist.done() && !core::InputWaiting() &&
                       !QApplication::activeModalWidget() && dialogs.chosen.size() >= files;
            },
            30000);
        while (!typist.done()) QTest::qWait(10);
        return done;
    }

    // F6 and a name and Enter, for each name.
    static std::vector<std::string> newFiles(const std::vector<std::string>& names) {
        std::vector<std::string> keys;
        for (const std::string& name : names) {
            keys.emplace_back("F6");
            for (char c : name) keys.emplace_back(c == '.' ? "period" : std::string(1, c));
            keys.emplace_back("Return");
        }
        return keys;
    }

    test::X11Typist typist;
};

// The burst over the elementary data: Edit (F5) on the subjects, New (F6) on the teachers with
// three fields, Edit on the units; every letter is saved where it was typed.
TEST_F(X11TypeAheadTest, LettersTypedAfterEditAndNewAreSavedWhole) {
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    typist.type(
        {"alt+e", "e",      "ctrl+3", "F5", "j",   "j", "4", "F12", "ctrl+5", "ctrl+shift+1",
         "F6",    "z",      "t",      "9",  "Tab", "k", "w", "Tab", "m",      "n",
         "F12",   "Escape", "ctrl+4", "F5", "u",   "u", "3", "F12"},
        10);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return typist.done() && !core::InputWaiting() && shownPage() == core::page::kUnits; },
        30000));
    QTest::qWait(200);

    const auto labels = [&](const QString& table) {
        return project->db()
            .scalar("SELECT group_concat(OZNAKA, ' ') FROM " + table)
            .toString()
            .toStdString();
    };
    SCOPED_TRACE("subjects " + labels("PREDMETI") + ", teachers " + labels("UCITELJI") +
                 ", units " + labels("ODDELKI"));
    EXPECT_EQ(project->count("PREDMETI", "OZNAKA = 'JJ4'"), 1);
    EXPECT_EQ(project->count("PREDMETI"), 1);
    EXPECT_EQ(project->count("UCITELJI", "OZNAKA = 'ZT9' AND IME = 'Kw' AND VMESNOIME = 'Mn'"), 1);
    EXPECT_EQ(project->count("UCITELJI"), 2);
    EXPECT_EQ(project->count("ODDELKI", "OZNAKA = 'UU3'"), 1);
}

// Three basic lists (F6) in one burst, then a preview (F5) printed by Enter to a PDF whose
// name is typed ahead, twice over.
TEST_F(X11TypeAheadTest, NamesTypedAheadOfTheDialogsAreTheFilesChosen) {
    keepFilesInTheTestFolder();
    auto backend = std::make_unique<test::RealFileDialogs>();
    test::RealFileDialogs* dialogs = backend.get();
    const test::ScopedBackend installed(std::move(backend));
    const test::ModalWatchdog watchdog(60000);
    QStringList expected;
    for (const std::string round : {"a", "b"}) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
        show(core::page::kReportBuildings);
        const std::vector<std::string> names = {"t" + round + "1.csv", "t" + round + "2.csv",
                                                "t" + round + "3.csv"};
        for (const std::string& name : names) expected << QString::fromStdString(name);
        EXPECT_TRUE(typeAhead(newFiles(names), *dialogs, expected.size()));

        ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
        show(core::page::kPrintUnits);
        press(Qt::Key_Insert, Qt::ShiftModifier);
        const std::string pdf = "p" + round + "1.pdf";
        std::vector<std::string> keys = {"F5", "Return"};
        for (char c : pdf) keys.emplace_back(c == '.' ? "period" : std::string(1, c));
        keys.emplace_back("Return");
        expected << QString::fromStdString(pdf);
        EXPECT_TRUE(typeAhead(keys, *dialogs, expected.size()));
    }
    EXPECT_EQ(watchdog.closed, 0) << "a dialog waited for a key that was lost";
    QStringList chosen;
    for (const QString& path : dialogs->chosen) {
        chosen << QFileInfo(path).fileName();
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_EQ(chosen.join(' ').toStdString(), expected.join(' ').toStdString());
}

}  // namespace
