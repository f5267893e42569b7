#pragma once
// Files that are created or replaced are built under a temporary name beside their target and
// renamed over it only when complete, so that the target is always either the old file or the
// whole new one, whatever moment the program is stopped at.
//
// The temporary name says what is being built and for which file: "<target>.<work>-XXXXXX"
// (for example "p.plr.compacting-a1B2c3"), with SQLite's "-journal" beside it while it is
// written. Such a file that is found when the same work on the same target starts again was
// left by a program that was stopped; it is removed first.
//
// A target reached through a symbolic link (or a chain of them) is the file the link leads
// to: the file is built beside that file and renamed over it, so the link stays a link and
// every name of the file sees the new one. The resolution happens here, in the one place that
// puts built files in place, so no writer can miss it; a link that leads nowhere (its file is
// missing) or round in a circle is refused naming the link, and nothing is written. A hard
// link cannot be resolved: the rename gives the new file to the one name written to, and the
// file's other names keep the old one (LinkCount lets a caller say so first).
//
// Every function throws db::DbError when a file operation fails.

#include <QByteArray>
#include <QString>

namespace dd::core {

// Why a path cannot be written where it leads.
enum class LinkFault {
    None,
    Dangling,  // a symbolic link to a file (or folder) that does not exist
    Loop,      // symbolic links that lead round in a circle
};

// Where a write to a path goes: the path itself, or the file its symbolic links lead to.
struct WriteTarget {
    QString path;  // the file written (path itself when it is no link)
    LinkFault fault = LinkFault::None;
    QString leadsTo;  // with Dangling: where the link leads
};
WriteTarget ResolveWriteTarget(const QString& path);

// The file a write to path reaches; throws DbError naming the link when it has a fault.
QString FinalTarget(const QString& path);

// The message of a link fault, its "#" the link (and, for a dangling link, where it leads).
inline constexpr const char* kDanglingLinkText =
    "The file # is a link to #, which does not exist.";
inline constexpr const char* kLinkLoopText = "The file # is a link that leads round in a circle.";

// How many names (hard links) the file that path reaches has; 1 when it cannot be told.
int LinkCount(const QString& path);

// What a temporary file beside a target is for; part of its name.
inline constexpr const char* kWorkCopying = "copying";
inline constexpr const char* kWorkCompacting = "compacting";
inline constexpr const char* kWorkImporting = "importing";
inline constexpr const char* kWorkUpgrading = "upgrading";
inline constexpr const char* kWorkRenewing = "renewing";
inline constexpr const char* kWorkPrinting = "printing";
inline constexpr const char* kWorkCreating = "creating";  // a new file: a template, an example
inline constexpr const char* kWorkWriting = "writing";    // a file written whole: an export, pl.INI

// The functions below that take a target write beside the file it reaches (ResolveWriteTarget).

// Removes what an interrupted work of this kind left beside target.
void RemoveStaleFilesBeside(const QString& target, const char* work);

// Removes the stale files of the work, then creates a new empty file beside target and
// returns its path. The caller removes it (RemoveBuiltFile) unless it is put in place.
QString StartFileBeside(const QString& target, const char* work);

// Removes a file begun with StartFileBeside and its journal; never throws.
void RemoveBuiltFile(const QString& built);

// Writes the content of source into the file built (which exists), flushed to the disk.
void CopyContentInto(const QString& source, const QString& built);

// Renames built over target, giving it the permissions of model (the file it replaces or its
// source; a temporary file is its owner's alone). Where neither exists, the file gets the
// permissions of any new file the user creates (the process's umask).
void PutInPlace(const QString& built, const QString& target, const QString& model);

// Writes data as the whole new content of target through a file beside it (kWorkWriting).
void WriteFileOver(const QString& target, const QByteArray& data);

// Copies source over target through a file beside target (kWorkCopying).
void CopyFileOver(const QString& source, const QString& target);

// Renames the file that path reaches to destination, a name in that file's folder (a
// backup): the file is whole under one of the two names whatever moment the program is
// stopped at.
void MoveFileTo(const QString& path, const QString& destination);

// Keeps a copy of the file at path as its backup (BackupName, ProjectCopy.h) while the file
// stays where it is. Returns the backup's name.
QString KeepBackup(const QString& path);

}  // namespace dd::core
