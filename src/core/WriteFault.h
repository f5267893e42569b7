#pragma once
// How the program says that a file could not be written: the one rule that every writer of a
// file (a project, an export, a site, a PDF, the settings) tells its failure by, and the texts
// it is told in. The files layer (FileAside.h) throws the failures; the message interface
// (MGlavni.h) and every writer word them from here.

#include <QString>
#include <exception>

#include "platform/db/DbError.h"

namespace dd::core {

// A file that could be written but for the room on its disk: not write protected, and the
// planner can do something about it. The line alone is what the status line shows.
inline constexpr const char* kDiskFullText =
    "The disk of file # is full.\r\nFree some space and try again.";
inline constexpr const char* kDiskFullLine = "The disk of file # is full.";

// The message of a file whose name another program took while it was being built (BuiltFile):
// "#" is the target as named.
inline constexpr const char* kTakenWhileBuiltText =
    "The file # was not written: another program replaced it while it was being written.";

// The error of a file being built whose name no longer holds it when it is to be put in place:
// nothing was renamed, and the message names the target.
class TakenWhileBuilt : public db::DbError {
  public:
    explicit TakenWhileBuilt(const QString& named);
};

// Why a file could not be written, as the planner is told it: the one rule that every writer
// of a file (a project, an export, a site, a PDF, the settings) says it by. It is told from
// the kind of the failure, never from its words.
enum class WriteFault {
    None,
    NoRoom,          // its disk is full, or the user's quota on it is spent (db::IsNoRoom)
    WriteProtected,  // the file, or its folder, cannot be written
    ReadOnlyFileSystem,  // the file system of the file is mounted read-only
    SharedFolder,    // another user's file in a shared (sticky) folder: it cannot be replaced
    Replaced,        // another program replaced the file while it was written (or since opened)
    InUse,           // another program holds the file
    Other,           // any other failure of the disk
};
// A failure of the system that says the file cannot be written (read-only) is told by the
// cause the files layer finds (CheckWriteTarget): a read-only file system is no protection the
// planner can remove.
WriteFault WriteFaultOf(const std::exception& error);
// The folder that a refused write (WriteRefused) names as write protected, where the folder is
// what is protected and not the file; empty for any other failure.
QString ProtectedFolderOf(const std::exception& error);

// The sentence that says that a file could not be written, "#" for the file:
// "The disk of file # is full.", "File # is write protected.", ...
QString CannotWriteLine(WriteFault fault);
// The same with what the planner can do about it on a line below ("Free some space and try
// again."), for a message that stands alone.
QString CannotWriteMessage(WriteFault fault);
// The line below such a sentence: what the planner can do about the fault; empty when nothing.
QString CannotWriteRemedy(WriteFault fault);
// A few words of the fault after a file's name in a list of files ("the disk is full").
QString CannotWriteReason(WriteFault fault);
// The sentence for a failure of a write of file, its name written in: the file the failure
// names where it names one (the step that failed), else file. A refused write (WriteCheck) says
// so in its own words, naming what it refused (a link, the file, or its protected folder), and
// so does a file taken while it was built.
QString CannotWriteText(const std::exception& error, const QString& file);

// What a write that failed left of file, whose name it was to take: "The file # was kept as it
// was." where one was there (the file built aside is removed), else "No file # was written.".
QString KeptFileText(const QString& file, bool existed);

}  // namespace dd::core
