#pragma once
// One project file replaced (or created) by a command: the new empty project, a project made
// from another one, the upgrade and the compaction all go through this object, so that each
// holds the same locks in the same order.
//
//   claim       the target is refused when another program holds it (ClaimProjectTarget);
//               otherwise its mark and SQLite's write lock are held from here on, also on a
//               file the command moves away (the upgrade's old ".KDR"). The project open here
//               keeps its connection meanwhile: the claim is taken before it lets go.
//   build       the new file is built beside the target (BuiltFile).
//   putInPlace  the new file is marked before it takes the name; the open project's mark on
//               the old file passes to the claim before that project is closed, so the name is
//               never free for another program to take; then the new file takes the name.
//   lock        the new file's mark, for the open that follows (OpenProjectDatabase).
//
// The claim is let go when the object ends (or release is called), after the caller has done
// what it must while the old file is held (the upgrade moves it to its backup).

#include <QString>
#include <memory>
#include <optional>

#include "core/FileAside.h"
#include "core/ProjectLock.h"

namespace dd::core {

class ProjectReplacement {
  public:
    explicit ProjectReplacement(const QString& target);
    ~ProjectReplacement();
    ProjectReplacement(const ProjectReplacement&) = delete;
    ProjectReplacement& operator=(const ProjectReplacement&) = delete;

    const QString& target() const { return target_; }

    // Claims the target, and moved when given (a file the command moves away). False when
    // another program holds either: the planner has been told ("The project # is open in
    // another program."), and nothing is held. A second call claims again.
    bool claim(const QString& moved = QString());
    // Lets the claims go (a command that writes the old file itself in between claims again).
    void release();

    // Starts the new file beside the target for work, discarding one started before. Throws
    // DbError.
    BuiltFile& build(const char* work);
    BuiltFile& built() { return *built_; }

    // Puts the built file in the target's place as the head says. Throws DbError.
    PlacedFile putInPlace();

    // The new file's mark, handed to the open that follows.
    ProjectLock& lock() { return fresh_; }

  private:
    QString target_;
    QString moved_;
    ProjectLock claim_;
    ProjectLock movedClaim_;
    ProjectLock fresh_;
    std::optional<BuiltFile> built_;
};

}  // namespace dd::core
