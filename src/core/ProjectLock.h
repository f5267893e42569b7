#pragma once
// The mark that a program has a project open for writing: an advisory lock (flock) on the
// project file itself, held from the open to the close.
//
// The system drops the lock with the last descriptor of its holder, so a program that ends in
// any way, a crash included, never leaves it behind, and nothing is written beside the file.
// It is apart from SQLite's own locks (fcntl byte ranges, taken and dropped per transaction),
// which it does not touch. A compaction puts a new file in the project's place: opening it
// again takes the lock on the new file. A file that cannot be locked at all (a file system
// without flock) is opened as before, without the mark.
//
// The lock belongs to the file, not to the name it was opened by: a project reached through a
// symbolic link is locked where the link leads (opening follows the link), and so is the same
// file under any of its hard links, so a second program is asked whichever name it opens.

#include <QString>

namespace dd::core {

class ProjectLock {
  public:
    ProjectLock() = default;
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    // Takes the lock on the file at path, dropping one held before. False when another
    // program (or another lock of this one) holds it.
    bool take(const QString& path);
    void release();
    bool held() const { return fd_ >= 0; }
    // True when this lock is held on the file that path reaches.
    bool holds(const QString& path) const;

  private:
    int fd_ = -1;
};

// The lock of the open project (module state beside ProjectConnection()).
ProjectLock& OpenProjectLock();

}  // namespace dd::core
