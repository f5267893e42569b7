#pragma once
// The upgrade of a project written with an older schema (UpgradeProject): after the planner
// agrees, a copy of the option database receives the old data in memory (CopyOlderProject,
// ProjectImport.h), is written beside the project's final name and takes that name only when
// complete; the old file is kept as a backup. A failed, refused or interrupted upgrade leaves
// the old project where it was, as it was, and no backup of it: the planner is told so in
// words (kUpgradeFailedText and the reason), never with an error's number.

#include <QString>

namespace dd::core {

// The question asked before an upgrade; its two "#" are the project's file name and the
// file name of its backup.
inline constexpr const char* kUpgradeQuestion =
    "Project # is formatted for older version of the program.\r\n\r\nProject will be upgraded "
    "to this version. Old version will be saved as #.\r\n\r\n Do you want to continue?";

// Asked after kUpgradeQuestion when the file has other names (hard links); its "#" is the
// project's file name. No leaves the file as it is and the project closed.
inline constexpr const char* kUpgradeHardLinksQuestion =
    "Project # has other names in the file system (hard links to it). The upgraded project "
    "is written under this name only: the other names keep the old version.\r\n\r\nDo you "
    "want to continue?";

// Asked when the old project holds rows that name rows it lacks (a room membership of a
// deleted group), after the lines that name them; its "#" are the project's name (asked before
// the lines) and the backup's. Yes upgrades the project without these rows; the old file is
// kept as the backup, as always.
inline constexpr const char* kUpgradeWithoutOrphansQuestion =
    "\r\n\r\nThe upgraded project cannot hold them. Do you want to upgrade it without them? "
    "The project as it is now is kept as #.";
// The last line of the failure when the planner keeps the rows: what can be done instead.
inline constexpr const char* kOrphansKeptAdvice =
    "When it is opened again, it can be upgraded without these rows.";

// The first line of an upgrade that failed or was refused; "#" is the project's file name. The
// reason follows in words. Nothing of the upgrade stays: neither the new file nor a backup.
inline constexpr const char* kUpgradeFailedText =
    "Project # could not be upgraded; it has been kept as it was.";

// True when the open project has the current schema or has been upgraded to it; false when
// the planner declined or the upgrade failed, and the caller closes the project. The
// question names the backup the upgrade will use, chosen before it is asked; a file that
// takes that name meanwhile keeps it, and the closing message names the backup's name.
bool UpgradeProject();

// Where the upgraded project is written: a ".KDR" file becomes ".plr" of the same name
// unless that name exists; any other path stays. A ".KDR" reached through a symbolic link
// becomes ".plr" beside the file the link leads to, where its backup is kept too.
QString UpgradedProjectPath(const QString& path);

}  // namespace dd::core
