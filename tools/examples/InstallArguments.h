#pragma once
// The installer's command line: one program folder, or --help. A folder is checked before
// anything is created, so a mistyped argument never leaves folders behind.

#include <QString>
#include <QStringList>

namespace dd::examples {

struct InstallArguments {
    enum class Action { Install, Help, Refuse };
    Action What = Action::Refuse;
    QString ProgramFolder;  // with Install
    QString Error;          // with Refuse: what is wrong, for the error output
};

// The usage text, ending with a new line.
QString InstallUsage();

// Reads the arguments after the program's name.
InstallArguments ParseInstallArguments(const QStringList& args);

}  // namespace dd::examples
