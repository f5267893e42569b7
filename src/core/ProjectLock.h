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
// A command that replaces a project file holds more (ProjectReplacement.h): the mark and the
// old file itself, alone (holdAlone): no other connection, a tool's as much as another copy of
// this one's or this program's own, reads or writes it until the claim ends. When the new file
// is in place the mark passes to it before the old file's locks are dropped (a mark taken on
// the built file before it is renamed), and on to the open (handTo), so the name is never
// free for another program to take between the replacement and the open.
//
// Holding a file alone is proved through SQLite's own locks. A file that a tool switched to
// WAL mode goes back to a rollback journal first: SQLite grants that only to the file's sole
// connection (every connection to a file in WAL mode holds a lock on it while it is open), and
// then checkpoints the write-ahead log into the file and removes the "-wal" and "-shm" beside
// it. In rollback mode the claim takes SQLite's exclusive lock, which no connection in a
// transaction allows, and keeps it (an exclusive locking mode) until the claim ends: nothing
// reads or writes the file meanwhile, and a connection that stays open on it between its
// transactions is told at its next write that the file has been replaced. Between the two
// steps only a transaction can come in: its commit the replacement then reads, and a switch
// back to WAL mode the claim refuses.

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
    // Also holds the database at path alone (above), on a connection of its own, waiting a
    // moment at most for other connections to end their transactions. False when another
    // connection has the file open in WAL mode, reads or writes it meanwhile, or a "-wal" or
    // "-shm" stays beside it; a file SQLite cannot open as a database has nothing to hold.
    // The program's own connections to the file must be closed first: they count as others.
    bool holdAlone(const QString& path);
    // The connection that holds the file alone, or nullptr: what the command reads of the old
    // file while it is held, it reads through this one (the copies in memory are taken from it).
    // It is opened by the file's own name and refuses links.
    db::Connection* connection() const { return alone_.get(); }
    // Takes the mark on a file being built, from the lock it holds while it is written
    // (FileAside.h): the new file is marked before it takes its name, and stays marked after.
    void take(const BuiltFile& built);
    // Gives the mark to other, which drops its own first; this one keeps holding the file.
    void handTo(ProjectLock& other);
    void release();
    bool held() const { return fd_ >= 0; }
    // True when this lock is held on the file that path reaches.
    bool holds(const QString& path) const;

  private:
    void dropMark();

    int fd_ = -1;
    std::unique_ptr<db::Connection> alone_;
};

// The lock of the open project (module state beside ProjectConnection()).
ProjectLock& OpenProjectLock();

// How long holdAlone waits for a lock another connection holds.
inline constexpr int kClaimWaitMs = 250;

// Called after every mark is taken, passed on or dropped; for tests that watch whether a file
// is ever left unmarked. nullptr: none.
void SetProjectLockWatcher(std::function<void()> watcher);

}  // namespace dd::core
