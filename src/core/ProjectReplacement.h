#pragma once
// One project file replaced (or created) by a command: the new empty project, a project made
// from another one, the upgrade and the compaction all go through this object, so that each
// holds the same locks in the same order.
//
//   claim       the target is refused when another program has it open (its mark is held,
//               or SQLite knows of another connection to it): "The project # is open in another
//               program.", and nothing changes. Otherwise the claim holds its mark and holds
//               the file alone (ProjectLock::holdAlone) from here on, also a file the command
//               moves away (the upgrade's old ".KDR"). A file in WAL mode goes back to a
//               rollback journal first, which SQLite grants only to its sole connection, so
//               the project open here lets go of its connection before (its mark stays, so no
//               copy of the program takes the file meanwhile); the claim takes the connection
//               back if it is refused or let go without a replacement.
//   held        what the command reads of the old file (the compaction, the upgrade) it reads
//               through the claim's own connection, the only one the file allows.
//   build       the new file is built beside the target (BuiltFile).
//   putInPlace  the new file is checked, then marked before it takes the name; the open
//               project's mark on the old file passes to the claim and its connection closes,
//               so the name is never free for another program to take; then the new file
//               takes the name, never beside a "-wal" or "-shm" of the old one. Refused at its
//               last check (the file was taken while it was built), nothing is renamed and the
//               project open here opens again with its mark when the claim ends: a refused
//               replacement leaves the program as it was.
//   lock        the new file's mark, for the open that follows (OpenProjectDatabase).
//
// The claim is let go when the object ends (or release is called), after the caller has done
// what it must while the old file is held (the upgrade moves it to its backup). A command that
// fails or is refused lets it go before it tells the planner (tellFailure): while its message
// is on screen, the project open here is open on its file again and no lock of the command's
// stands on the file, so another program may read it meanwhile.
//
// After a replacement the project has a rollback journal, as every file the program writes:
// the new file is built so, and a file in WAL mode is taken back before it is read.

#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "core/FileAside.h"
#include "core/ProjectLock.h"

namespace dd::db {
class Connection;
}

namespace dd::core {

// The refusal of a file that another program has open; "#" is the file.
inline constexpr const char* kOpenElsewhereText = "The project # is open in another program.";
// What a command that failed kept, the last line of its message (tellFailure).
inline constexpr const char* kKeptOpenText = "The project was kept as it was and stays open.";
inline constexpr const char* kKeptFileText = "The file was kept as it was.";
inline constexpr const char* kNothingWrittenText = "No file was written.";

// A project is written with its journal beside it, named as the project and "-journal": a name
// that leaves the journal no room within the longest name its disk takes is no project's. "#"
// is the file.
inline constexpr const char* kProjectNameTooLongText =
    "The name of project # is too long: a project keeps its journal beside it under its name "
    "and 8 more characters, which is more than its disk takes in a name.\r\nGive the project "
    "a shorter name.";
// Whether the name of the project at path leaves its journal no name (above).
bool ProjectNameTooLong(const QString& path);

class ProjectReplacement {
  public:
    explicit ProjectReplacement(const QString& target);
    ~ProjectReplacement();
    ProjectReplacement(const ProjectReplacement&) = delete;
    ProjectReplacement& operator=(const ProjectReplacement&) = delete;

    const QString& target() const { return target_; }

    // Claims the target, and moved when given (a file the command moves away). False when
    // another program has either open, or the target's name is too long for a project
    // (ProjectNameTooLong) or its path for the database (DatabasePathTooLong): the planner
    // has been told, nothing is held and the project open
    // here is as it was. A file that does not exist yet is free. A second call
    // claims again.
    bool claim(const QString& moved = QString());
    // Lets the claims go; the project open here takes its connection back unless its file has
    // been replaced.
    void release();

    // The claim's connection to file (the target or the moved file). Throws DbError when the
    // claim holds none (the file is no database).
    db::Connection& held(const QString& file);

    // Starts the new file beside the target for work, discarding one started before. Throws
    // WriteRefused when the target or its folder is write protected (throwIfProtected), else
    // DbError when the file cannot be made.
    BuiltFile& build(const char* work);
    // Throws WriteRefused when the target, or its folder, is write protected (CheckWriteTarget):
    // what build refuses. A missing folder is left to the build, which says why.
    void throwIfProtected() const;
    // Whether the replacement is refused for the protection of the target (above), judged
    // before anything is claimed or asked: then the planner has been told as tellFailure tells
    // it, under heading.
    bool refusedAsProtected(const QString& heading);
    BuiltFile& built() { return *built_; }

    // Puts the built file in the target's place as the head says. Throws DbError.
    PlacedFile putInPlace();

    // The new file's mark, handed to the open that follows.
    ProjectLock& lock() { return fresh_; }

    // Lets the claims go, then tells the planner that the command did not replace the file:
    // heading (its "#" the target as named, "Project # could not be compacted."), the
    // reason error gives, and what was kept (the project open here, open; the file that
    // stood under the name; or no file). A refusal (the file was taken while it was built, a
    // link that is not followed) is a warning, any other failure an error.
    void tellFailure(const std::exception& error, const QString& heading);

  private:
    bool refuse(const QString& file);

    QString target_;
    QString moved_;
    QString letGo_;         // the open project's file, while the claim keeps its connection closed
    bool existed_ = false;  // a file stood under the target's name when it was claimed
    bool wasOpen_ = false;  // it was the project open here
    ProjectLock claim_;
    ProjectLock movedClaim_;
    ProjectLock fresh_;
    std::optional<BuiltFile> built_;
};

}  // namespace dd::core
