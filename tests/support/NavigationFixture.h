#pragma once
// The program's navigation over a small seeded project, for the tests that reach pages the
// way the planner does (a tab group shown, a tab clicked, keys typed on the focused control):
// a main window with its client area, the navigation with the shared command bar, and the
// background and dialog holder registered beside them as the main window registers its own.
//
//   class MyPagesTest : public test::NavigationFixture {
//     protected:
//       void SetUp() override {
//           NavigationFixture::SetUp();  // the page map as at start-up
//           RegisterMyPages();
//           unregisterAfterwards({core::window::kFMine});
//           ASSERT_TRUE(openNavigation(1000, 667));
//           nav->ShowTabGroup(2, "&Elementary data");
//       }
//   };
//
// Windows that read the program's settings or dates take a ProgramSettings as well: the
// fixture's constructor with a date ("today") sets them up before SetUp.
//
// Header only: it needs the shell and the controls, which every window test links already.
// At the end the pages are closed, the windows named are unregistered and the command bar
// is given up, also after a failed test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <initializer_list>
#include <optional>

#include "controls/VoComndBar.h"
#include "core/IniFile.h"
#include "core/PageMap.h"
#include "core/Paths.h"
#include "core/WorkingDates.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "support/Scoped.h"
#include "support/ScriptedMessages.h"
#include "support/SeededProject.h"
#include "support/TempDir.h"

namespace dd::test {

// The program's folders and settings file in a temporary folder, fresh settings and working
// dates, "today" fixed and a recording message handler; the folders, settings and dates of
// before when it goes.
class ProgramSettings {
  public:
    explicit ProgramSettings(const QDate& today) : clock(today) {
        savedPaths_ = core::Paths();
        core::SetUpPaths(dir.path(), dir.file("userdata"), dir.path());
        core::Settings() = core::IniSettings();
        core::ResetWorkingDates();
    }
    ~ProgramSettings() {
        core::Settings() = core::IniSettings();
        core::ResetWorkingDates();
        core::SetPaths(savedPaths_);
    }
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;

    ScopedClock clock;
    ScriptedMessages messages;
    TempDir dir;

  private:
    core::ProgramPaths savedPaths_;
};

class NavigationFixture : public ::testing::Test {
  protected:
    NavigationFixture() = default;
    explicit NavigationFixture(const QDate& today) { program.emplace(today); }

    // The page map as the program starts: no tab group built, no page loaded.
    void SetUp() override {
        core::ResetTabGroups();
        core::ClearTabLoaded();
    }
    void TearDown() override {
        if (nav) nav->CloseChildForms();
        for (const QString& window : registered_) shell::UnregisterPageWindow(window);
        controls::SetCommandBar(nullptr);
    }

    // The windows a fixture registered, to be unregistered when the test ends.
    void unregisterAfterwards(std::initializer_list<QString> windows) {
        for (const QString& window : windows) registered_ << window;
    }

    // Builds the main window (width x height pixels, the client area 20 pixels less high),
    // the navigation with its command bar, shows it and answers whether it became active.
    bool openNavigation(int width, int height) {
        main.resize(width, height);
        client = new QWidget(&main);
        client->setGeometry(0, 0, width, height - 20);
        nav = new shell::Navigation(client);
        nav->RegisterLoadedWindow(&main);
        nav->RegisterLoadedWindow(new QWidget(client));  // background
        nav->RegisterLoadedWindow(new QWidget(client));  // dialog holder
        nav->PlaceCommandBar();
        main.show();
        QApplication::setActiveWindow(&main);
        return QTest::qWaitForWindowActive(&main);
    }

    // A key on the control that has the focus; on the page shown (or the main window) while
    // nothing has it.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = nav ? nav->CurrentChildForm() : nullptr;
        QTest::keyClick(target ? target : &main, k, modifiers);
    }

    std::optional<ProgramSettings> program;
    SeededProject project;
    QWidget main;
    QWidget* client = nullptr;
    shell::Navigation* nav = nullptr;

  private:
    QStringList registered_;
};

}  // namespace dd::test
