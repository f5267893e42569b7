#pragma once
// The upgrade of a project written with an older schema (UpgradeProject, declared with the
// copies in ProjectCopy.h): after the planner agrees, a copy of the option database is built
// beside the project's final name and receives the old data (CopyOlderProject,
// ProjectImport.h); only when it is complete does it take that name, and the old file is kept
// as a backup. A failed or interrupted upgrade leaves the old project where it was, as it was.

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
