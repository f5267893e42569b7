/*
 * Sorts the installer's arguments into three outcomes that main switches on: usage, refusal with a
 * message, or install; it only reads the disk.
 */
#include "examples/InstallArguments.h"

#include <QDir>
#include <QFileInfo>

namespace dd::examples {

QString InstallUsage() {
    return QStringLiteral(
        "usage: dada_install_example PROGRAM_FOLDER\n"
        "Installs the example school a new user opens first. PROGRAM_FOLDER is the program's\n"
        "folder, which holds the template pl.opp.\n");
}

InstallArguments ParseInstallArguments(const QStringList& args) {
    // What starts as Refuse, so each error return below sets only Error.
    InstallArguments parsed;
    // Tested before the count, so "folder --help" gives the usage, not the count error.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        parsed.What = InstallArguments::Action::Help;
        return parsed;
    }
    if (args.size() != 1) {
        parsed.Error = QStringLiteral("Give one program folder.");
        return parsed;
    }
    const QString& folder = args.front();
    // A folder named "-x" has to be given as "./-x".
    if (folder.startsWith(QLatin1Char('-'))) {
        parsed.Error = QStringLiteral("Unknown option %1.").arg(folder);
        return parsed;
    }
    if (!QFileInfo(folder).isDir()) {
        parsed.Error = QStringLiteral("The folder %1 does not exist.").arg(folder);
        return parsed;
    }
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("pl.opp")))) {
        parsed.Error =
            QStringLiteral("The folder %1 holds no pl.opp: give the program's folder.").arg(folder);
        return parsed;
    }
    parsed.What = InstallArguments::Action::Install;
    // Kept as typed, so a relative path stays relative to the working directory.
    parsed.ProgramFolder = folder;
    return parsed;
}

}  // namespace dd::examples
