#pragma once
// Reading the bytes of a file that a database connection of this process may hold locks on.
//
// SQLite's locks are POSIX record locks: they belong to the process and the file, and the
// system drops all of them when the process closes any descriptor of that file, whichever
// opened it. Copying a project with a plain open, read and close would so end a transaction
// another connection holds on it (a replacement's claim on the file it replaces). SQLite's own
// file layer keeps such a descriptor open until the locks are released, so the copy reads
// through it; any file can be read that way, a database or not.

#include <QString>
#include <functional>

namespace dd::db {

// Hands the bytes of the file at path to sink in order, a chunk at a time; sink returns false
// to stop. Throws DbError when the file cannot be opened or read.
void ReadFileBytes(const QString& path, const std::function<bool(const char* data, int size)>& sink);

}  // namespace dd::db
