// Installs the example school a new user opens first; run.sh runs it after the build.
//
//   dada_install_example PROGRAM_FOLDER
//
// PROGRAM_FOLDER is the program's folder (the template pl.opp lies there); the option
// database and "TimeTables" are found as the program finds them. Prints what it does when it
// installs the example and nothing when the example is there already; a failure is written
// to the error output with exit status 1.

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "core/Paths.h"
#include "examples/ExampleInstall.h"
#include "platform/db/DbError.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program's names, so that the user's data folder is the program's.
    QCoreApplication::setApplicationName("DadadeDeziv");
    QCoreApplication::setOrganizationName("DadadeDeziv");
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: dada_install_example PROGRAM_FOLDER\n");
        return 2;
    }
    try {
        dd::core::SetUpPaths(args[0]);
        const dd::core::ProgramPaths& paths = dd::core::Paths();
        if (QFileInfo::exists(paths.exampleProjectPath)) return 0;
        std::printf("Installing the example school (its timetable is constructed) ...\n");
        std::fflush(stdout);
        dd::examples::ConstructedWeek week;
        if (dd::examples::InstallExample(paths, {}, &week) ==
            dd::examples::InstallResult::Installed)
            std::printf("Example school installed in %s (%d of %d periods placed)\n",
                        qPrintable(paths.exampleProjectPath), week.Placed, week.Total);
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "The example school could not be installed: %s\n",
                     qPrintable(e.message()));
        return 1;
    }
    return 0;
}
