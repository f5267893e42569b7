// Installs the example school a new user opens first; run.sh runs it after the build.
//
//   dada_install_example PROGRAM_FOLDER
//   dada_install_example --help
//
// PROGRAM_FOLDER is the program's folder (the template pl.opp lies there; a folder without it
// is refused before anything is created); the option
// database and "TimeTables" are found as the program finds them. Prints what it does when it
// installs the example and nothing when the example is there already; a failure is written
// to the error output with exit status 1.

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "core/Paths.h"
#include "examples/ExampleInstall.h"
#include "examples/InstallArguments.h"
#include "platform/db/DbError.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program's names, so that the user's data folder is the program's.
    QCoreApplication::setApplicationName("DadadeDeziv");
    QCoreApplication::setOrganizationName("DadadeDeziv");
    const dd::examples::InstallArguments args =
        dd::examples::ParseInstallArguments(app.arguments().mid(1));
    switch (args.What) {
        case dd::examples::InstallArguments::Action::Help:
            std::printf("%s", qPrintable(dd::examples::InstallUsage()));
            return 0;
        case dd::examples::InstallArguments::Action::Refuse:
            std::fprintf(stderr, "%s\n%s", qPrintable(args.Error),
                         qPrintable(dd::examples::InstallUsage()));
            return 2;
        case dd::examples::InstallArguments::Action::Install:
            break;
    }
    try {
        dd::core::SetUpPaths(args.ProgramFolder);
        const dd::core::ProgramPaths& paths = dd::core::Paths();
        if (QFileInfo::exists(paths.exampleProjectPath)) return 0;
        std::printf("Installing the example school (its timetable is constructed) ...\n");
        std::fflush(stdout);
        dd::examples::ConstructedWeek week;
        if (dd::examples::InstallExample(paths, {}, &week) ==
            dd::examples::InstallResult::Installed)
            std::printf("Example school installed in %s (%s)\n",
                        qPrintable(paths.exampleProjectPath),
                        qPrintable(dd::examples::WeekText(week)));
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "The example school could not be installed: %s\n",
                     qPrintable(e.message()));
        return 1;
    }
    return 0;
}
