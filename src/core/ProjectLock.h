#pragma once
// The mark that a program has a project open for writing: an advisory lock (flock) on the
// project file itself, held from the open to the close.
//
// The system drops the lock with the last descriptor of its holder, so a program that ends in
// any way, a crash included, never leaves it behind, and nothing is written beside the file.
// It is apart from SQLite's own locks (fcntl byte ranges, taken and dropped per transaction),
// which it does not touch. A file that cannot be locked at all (a file system without flock)
// is opened as before, without the mark.
//
// The lock belongs to the file, not to the name it was opened by: a project reached through a
// symbolic link is locked where the link leads (opening follows the link), and so is the same
// file under any of its hard links, so a second program is asked whichever name it opens.
//
// A command that replaces a project file holds more (ProjectReplacement.h): the
// mark and SQLite's write lock on the old file (holdWrites), which keeps out any program that
// writes through SQLite, a tool as much as another copy of this one. When the new file is in
// place the mark passes to it before the old file's locks are dropped (a mark taken on the
// built file before it is renamed), and on to the open (handTo), so the name is never
// free for another program to take between the replacement and the open.

#include <QString>
#include <functional>
#include <memory>

namespace dd::db {
class Connection;
}

namespace dd::core {

class BuiltFile;

class ProjectLock {
  public:
    ProjectLock();
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

    // Takes the lock on the file at path, dropping one held before. False when another
    // program (or another lock of this one) holds it.
    bool take(const QString& path);
    // Also holds SQLite's write lock on the database at path, on a connection of its own,
    // waiting a moment at most. False when another connection holds a lock that keeps it out
    // (a transaction that writes); a file SQLite cannot open as a database has none to hold.
    bool holdWrites(const QString& path);
    // Takes the mark on a file being built, from the lock it holds while it is written
    // (FileAside.h): the new file is marked before it takes its name, and stays marked after.
    void take(const BuiltFile& built);
    // Gives the mark to other, which drops its own first; this one keeps its write lock.
    void handTo(ProjectLock& other);
    void release();
    bool held() const { return fd_ >= 0; }
    // True when this lock is held on the file that path reaches.
    bool holds(const QString& path) const;

  private:
    void dropMark();

    int fd_ = -1;
    std::unique_ptr<db::Connection> writes_;
};

// The lock of the open project (module state beside ProjectConnection()).
ProjectLock& OpenProjectLock();

// How long holdWrites waits for a lock another connection holds.
inline constexpr int kClaimWaitMs = 250;

// Called after every mark is taken, passed on or dropped; for tests that watch whether a file
// is ever left unmarked. nullptr: none.
void SetProjectLockWatcher(std::function<void()> watcher);

}  // namespace dd::core
