#pragma once
// The main window as the program starts it, in the folders of a ProgramSettings: an option
// database made from the schema, no project open, every page registered, the window loaded
// and not yet shown (LoadMainWindow); or, for a test of the whole program, shown and active
// over a school the test seeds, printing to PDF (ShownMainWindowTest).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QSize>
#include <QTest>
#include <memory>
#include <optional>

#include "app/Pages.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/OpenProject.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/FGlavna.h"
#include "shell/Navigation.h"
#include "support/NavigationFixture.h"
#include "support/SeededProject.h"

namespace dd::test {

// Null when the window does not load. The program's folder is appFolder where given (else
// "app" in the program's folder).
inline std::unique_ptr<shell::FGlavna> LoadMainWindow(ProgramSettings& program,
                                                      QString appFolder = QString()) {
    if (appFolder.isEmpty()) appFolder = program.dir.file("app");
    QDir().mkpath(appFolder);
    QDir().mkpath(program.dir.file("docs/TimeTables"));
    {
        db::Connection c;
        c.create(appFolder + "/pl.opp");
        core::createProjectSchema(c);
    }
    core::Project() = core::ProjectState();
    core::current() = core::CurrentContext();
    app::RegisterPages();
    auto window = std::make_unique<shell::FGlavna>();
    shell::FGlavna::StartupOptions options;
    options.version = "1.2.3";
    options.appFolder = appFolder;
    options.documentsFolder = program.dir.file("docs");
    if (!window->Load(options)) return nullptr;
    return window;
}

// The main window shown and active, its project menus on, over the school that seed() puts in
// project (made empty before it); the PDF printer is the current one. At the end the window
// closes its pages and goes, and so do the project and the option database.
class ShownMainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = LoadMainWindow(program);
        ASSERT_TRUE(window);
        printing::InitReportStyles();
        printing::ChoosePrinter(printing::kPdfPrinterName);
        printing::InstallReportPrinter();
        project.emplace();
        seed();
        window->EnableProjectMenus(true);
        if (windowSize.isValid()) window->resize(windowSize);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        if (window && window->isVisible()) window->Nav()->CloseChildForms();
        window.reset();
        project.reset();
        core::OptionConnection().close();
    }
    virtual void seed() = 0;

    ProgramSettings program{QDate(2026, 12, 14)};
    QSize windowSize;  // the window's size where not its own
    std::unique_ptr<shell::FGlavna> window;
    std::optional<SeededProject> project;
};

}  // namespace dd::test
