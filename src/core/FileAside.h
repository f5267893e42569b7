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
// Every function throws db::DbError when a file operation fails.

#include <QString>

namespace dd::core {

// What a temporary file beside a target is for; part of its name.
inline constexpr const char* kWorkCopying = "copying";
inline constexpr const char* kWorkCompacting = "compacting";
inline constexpr const char* kWorkImporting = "importing";
inline constexpr const char* kWorkUpgrading = "upgrading";
inline constexpr const char* kWorkRenewing = "renewing";
inline constexpr const char* kWorkPrinting = "printing";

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
// source; a temporary file is its owner's alone).
void PutInPlace(const QString& built, const QString& target, const QString& model);

// Copies source over target through a file beside target (kWorkCopying).
void CopyFileOver(const QString& source, const QString& target);

// Keeps a copy of the file at path as its backup (BackupName, ProjectCopy.h) while the file
// stays where it is. Returns the backup's name.
QString KeepBackup(const QString& path);

}  // namespace dd::core
