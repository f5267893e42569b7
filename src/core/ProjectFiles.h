#pragma once
// The life of the two database files: the option database pl.opm, open from start-up to
// exit, and the one project that may be open at a time.
//
// The option database is opened (and when necessary renewed from the template pl.opp) at
// start-up; a new project is a copy of it; opening a project checks that the file can be
// written, upgrades an older file, validates the current ids and repairs what a project must
// hold (turns 0 and I, a shift, the first periods, the periods 0 to 15). Every routine reports
// its failures to the planner itself (through ShowMessage) and tells the caller only whether
// it succeeded, so the main window just calls them and updates nothing but its own state.
//
// Anything that needs a window (the file dialogs, ending the program) stays with the caller:
// the routines take the chosen path as an argument, and OpenOptionDatabase returns false when
// the program must end at once. What the main window shows of an open project (menus,
// caption, school name on the background, the remembered tabs) reaches it through
// ProjectFrame.

#include <QDate>
#include <QString>

#include "core/OpenProject.h"

namespace dd::db {
class Connection;
}

namespace dd::core {

class ProjectLock;
struct PlacedFile;

// Opens the option database at start-up, renewing it from the template when it is missing,
// not ours or damaged (kept as a backup) or outdated (kept as a backup after handing its
// school, rooms and time structure to the renewed file). The renewed file is built beside
// pl.opm and takes its name only when complete. The old file is claimed as a replaced project
// is (ProjectReplacement.h): one that another program holds, or has open through SQLite in
// WAL mode, is never renewed, and the planner may try again or end. False when neither file can be
// used (or one of a newer version is there): the planner has been told, and the program must end at
// once without writing the settings.
bool OpenOptionDatabase();

// The name the save dialog of a new project proposes: "TimeTable yyyy-mm-dd.plr".
QString DefaultNewProjectName(const QDate& today);

// Creates a project at chosenPath (from the save dialog; ".plr" is added unless the name ends
// with it) as a copy of the option database and opens it. An empty path does nothing. The
// project is never written over the option database nor over a project that another program
// has open (ProjectReplacement.h); an open project of that name lets go of its mark only when
// the new file takes its place. True when the new project is open.
bool NewEmptyProject(const QString& chosenPath);

// Opens the project at path and puts it at the head of the recent projects. True when open.
// A path too long for the database (DatabasePathTooLong) is refused first, and the project
// open so far stays open.
bool OpenProject(const QString& path);

// Opens the file as the project (testOpen: try it on a connection of its own first). Before
// anything is written the file is examined (ExamineDatabaseFile): one that is not a project,
// damaged or of a newer version is named as such, one in use by another program may be tried
// again, and none of them is changed. The open project holds the file's ProjectLock; a project
// that another program holds so is opened read-only when the planner agrees (or not at all), and
// so is one that cannot be written here, the file or its folder write protected by the rule
// every write keeps (CheckWriteTarget, which binds the superuser too): nothing writes it then,
// neither the repairs of opening nor an upgrade (an older one is not opened).
// On a failure no project is open and the main window is in its no-project state. A claim
// that holds the mark on the file (a command that has just put it in place) hands it to the
// open project, so the file is never without it.
bool OpenProjectDatabase(const QString& path, bool testOpen, ProjectLock* claim = nullptr);

// After a command put a new project file in place (a new project, an import) and before it
// opens it: whether the file takes a write. One that does not (its disk has no room for the
// journal of its opening, or it cannot be written) is removed while the project open so far
// is still open, and the planner is told in one message: heading (its "#" the file), why,
// that the new file was removed (or kept, named, when another file has taken its name since),
// and what became of the project open before (it stays open; a project the new file replaced
// was closed). previous is the project open before the command (empty: none). False then.
bool NewProjectTakesWrites(const QString& path, const PlacedFile& created, const QString& previous,
                           const QString& heading);

// SingleTurn from the number of turns of the open project.
void UpdateSingleTurnFlag();

// Stores the time structure of the open project (turns, shifts, periods, first periods) as
// the default for new projects, all or nothing.
void SavePreferencesAsDefault();

// Asked before a compaction of a file that has other names (hard links): its "#" is the
// project's file name. No leaves the file as it is.
inline constexpr const char* kCompactHardLinksQuestion =
    "Project # has other names in the file system (hard links to it). The compacted project "
    "is written under this name only: the other names keep the old project.\r\n\r\nDo you "
    "want to continue?";

// Removes unused space from the open project. The compacted copy replaces the file only when
// it is complete; on any failure the file stays as it was and is opened again. A project open
// read-only is not compacted, nor one that another program has open through SQLite: the
// compaction claims the file as every replacement does (ProjectReplacement.h) and is refused
// with "The project # is open in another program.", the project left open as it was. A file
// that has other names (hard links) is compacted only when the planner agrees
// (kCompactHardLinksQuestion). Rows that break the project's relations (a row naming a row that
// does not exist) are named first, and left out of the compacted project when the planner
// agrees, a copy of the project as it was kept as its backup: under the name the question
// gives, or, when a file took that name meanwhile, the next free one, which the closing
// message names. Refused at its last check, the compaction leaves the project open as it was.
void CompactProject();
// Whether the open project may be compacted at all: not without one, nor one open read-only,
// nor one whose file or folder was write protected since it was opened. When not, the planner
// has been told why, in the words of the compaction's own refusal; asked before the
// compaction's own question.
bool MayCompactProject();

// What a database file is, found out before anything is written to it.
enum class DatabaseFileState {
    Usable,   // a project (or option database) of this version or an older one, undamaged
    Missing,  // no file at the path
    InUse,    // another program holds it locked: left alone, it may be tried again
    NotOurs,  // not an SQLite file, one without the project's tables, or no known version
    Damaged,  // SQLite's quick check finds damaged pages, or a file of this version lacks
              // a table or column of the schema
    Newer,    // made by a newer version of the program: never upgraded, never renewed
};
// Opens connection on path and examines the file; the connection stays open only when the
// file is Usable, and version (when given) gets its schema version. Reports nothing.
DatabaseFileState ExamineDatabaseFile(db::Connection& connection, const QString& path,
                                      int* version = nullptr);

enum class WriteAccess { Writable, ReadOnly, InUse, DiskFull };
// Tries a write on the open file and takes it back, so the file itself is never changed. A
// file whose journal finds no room on the disk is DiskFull, never ReadOnly.
WriteAccess TestWriteAccess(db::Connection& connection);

// Steps of opening, for tests and the windows that need them.
bool CheckWritable(db::Connection& connection);
void ValidateCurrentIds();
void SeedTurns();
void SeedShifts();
void SeedTurnShiftRows();
void SeedPeriods();
void CleanUpProject();
void LoadDefaultNorms();

}  // namespace dd::core
