#pragma once
// The main window as the program starts it, in the folders of a ProgramSettings: an option
// database made from the schema, no project open, every page registered, the window loaded
// and not yet shown.

#include <QDir>
#include <memory>

#include "app/Pages.h"
#include "core/Context.h"
#include "core/OpenProject.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "shell/FGlavna.h"
#include "support/NavigationFixture.h"

namespace dd::test {

// Null when the window does not load.
inline std::unique_ptr<shell::FGlavna> LoadMainWindow(ProgramSettings& program) {
    QDir().mkpath(program.dir.file("app"));
    QDir().mkpath(program.dir.file("docs/TimeTables"));
    {
        db::Connection c;
        c.create(program.dir.file("app/pl.opp"));
        core::createProjectSchema(c);
    }
    core::Project() = core::ProjectState();
    core::current() = core::CurrentContext();
    app::RegisterPages();
    auto window = std::make_unique<shell::FGlavna>();
    shell::FGlavna::StartupOptions options;
    options.version = "1.2.3";
    options.appFolder = program.dir.file("app");
    options.documentsFolder = program.dir.file("docs");
    if (!window->Load(options)) return nullptr;
    return window;
}

}  // namespace dd::test
