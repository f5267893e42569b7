#pragma once
// The upgrade of a project written with an older schema (UpgradeProject, declared with the
// copies in ProjectCopy.h): after the planner agrees, the old file becomes a backup, a copy
// of the option database takes its place and receives the old data (CopyOlderProject,
// ProjectImport.h). A failed upgrade puts everything back: the half-filled file goes and the
// backup returns to the old name, so the old project can be opened again as it was.

#include <QString>

namespace dd::core {

// The question asked before an upgrade; its two "#" are the project's file name and the
// file name of its backup.
inline constexpr const char* kUpgradeQuestion =
    "Project # is formatted for older version of the program.\r\n\r\nProject will be upgraded "
    "to this version. Old version will be saved as #.\r\n\r\n Do you want to continue?";

// Where the upgraded project is written: a ".KDR" file becomes ".plr" of the same name
// unless that name exists; any other path stays.
QString UpgradedProjectPath(const QString& path);

}  // namespace dd::core
