#pragma once
// Files that are created or replaced are built aside and renamed over their target only when
// complete, so that the target is always either the old file or the whole new one, whatever
// moment the program is stopped at. Where the file goes (its links followed, the folder it is
// built in, the leftovers cleared) is WriteTarget.h's; the file being built is this one's.
//
// Every function throws db::DbError when a file operation fails (WriteRefused when it refuses
// the target before writing, TakenWhileBuilt when another program took the name of the file
// being built).

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

#include "core/WriteFault.h"
#include "core/BuildFolder.h"
#include "core/WriteTarget.h"
#include "platform/db/DbError.h"

namespace dd::db {
class Connection;
}

namespace dd::core {

// A file put in place by a write: where it lies (its links followed) and which file it is, so
// that the program can take back its own file, never one that has taken the name since.
struct PlacedFile {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
};

// A file being built beside its target, for its whole life: the target is resolved once (a
// link that is not followed is refused here, naming it), the leftovers beside the target are
// removed, and a private folder is made beside the target (WriteTarget.h: mode 0700, on the
// target's file system) holding a new empty file, readable and writable by its owner alone,
// and locked (flock) for as long as the object lives. The lock tells every other program that
// the file is being built: the clean-up of leftovers passes over a folder whose file is
// locked, so two programs building for the same target never remove each other's file.
//
// In a folder that others may write into, a neighbour can rename, remove or replace any name
// there, but no name inside the private folder: the file's name is beyond his reach from its
// creation to its rename, unless he moves the whole folder aside and puts one of his own under
// its name. So everything done to the file (writing it, its mode, its sync to the disk) goes
// through the descriptor held here, never through its name, and just before the rename the
// name is checked to be still that file (a plain file of the descriptor's device and inode in
// the folder held, and the folder's name still that folder); when it is not, nothing is renamed and
// TakenWhileBuilt is thrown. The rename goes out of the folder held (by its descriptor), so what
// takes the target's name is the file checked. A writer that must open the file itself (the
// printer) opens heldPath(), which reaches the held file and no link put under the name.
//
// SQLite opens files by their name alone, and looks up, rolls back and removes a journal
// beside a database by its name: inside a folder a neighbour can move aside and put one of his
// own under its name, that would reach his files (the name cannot be pinned: SQLite resolves
// the system's name of a descriptor back to the path). So SQLite opens no file by name inside
// a build folder. A database the program writes is built in memory (db::copyCompacted, a
// schema created there, copies filled into it) and writeDatabase writes its bytes through the
// descriptor held here, as every other file, with a rollback journal's header; the file is
// read again only where it has taken the target's name.
//
// putInPlace renames the file over the target and removes the emptied folder: a file it
// replaces keeps its own permissions exactly, a new file gets those the user's umask gives
// any new file. Unless it is put in place, the destructor removes the file while its name
// still holds it, and the folder when that leaves it empty.

class BuiltFile {
  public:
    // Throws WriteRefused when the target is a link it does not follow (WriteTarget.h) or its
    // name is longer than its file system takes, DbError when the file cannot be created. With
    // LinkUse::Replace the target is not followed: a link standing there is replaced by the
    // file put in place.
    BuiltFile(const QString& target, const char* work, LinkUse links = LinkUse::Follow);
    ~BuiltFile();
    BuiltFile(const BuiltFile&) = delete;
    BuiltFile& operator=(const BuiltFile&) = delete;

    // The file being built, by its name: what a message or a test names, never what the
    // program opens (above).
    const QString& path() const { return path_; }
    // A name that opens the file held here whatever has been put under path() since (the
    // system's name of the descriptor); path() where the system has no such names.
    QString heldPath() const;
    // The file it will replace or create (where the target's links lead).
    const QString& target() const { return target_; }

    // Writes the content of source into the file, replacing what it held, flushed to the disk.
    void copyFrom(const QString& source);
    // Writes data as the whole content of the file.
    void write(const QByteArray& data);

    // Writes the database open on memory (a database in memory) as the whole content of the
    // file (db::serializeDatabase).
    void writeDatabase(db::Connection& memory);
    // The size of the file held, in bytes.
    qint64 size() const;
    // Throws TakenWhileBuilt when the name no longer holds the file.
    void throwIfTaken() const;
    // Whether a block more finds no room on the file's disk (NoRoomLeftFor).
    bool noRoomLeft() const;

    // The file stands for an existing file under a new name (its backup, the upgraded project
    // that takes the place of an older one): it keeps that file's permissions, never wider
    // ones than the file it stands for, rather than a new file's.
    void standsFor(const QString& file);

    // Renames the file over the target and lets its lock go. Throws TakenWhileBuilt when the
    // name no longer holds the file, DbError when the rename fails.
    PlacedFile putInPlace();
    // Renames the file to name, a free name in the target's folder (a backup's), never over a
    // file that has taken that name meanwhile: false then, and the file stays for another name.
    // placed (when given) gets the file put in place. Throws as putInPlace.
    bool putInPlaceAsNew(const QString& name, PlacedFile* placed = nullptr);

  private:
    friend class ProjectLock;  // a project's mark is taken from the lock held here

    // Gives the file its mode and syncs it, then renames it to name (over a file there when
    // replace); false when !replace and the name is taken.
    bool place(const QString& name, bool replace, PlacedFile* placed);
    // Whether the file's name in the folder held is still the file held, and the folder's name
    // still the folder held.
    bool holds() const;
    // Removes the private folder while its name holds it and it is empty, and lets it go.
    void removeFolder();

    QString named_;   // the target as the caller named it, for the messages
    QString target_;  // where it leads
    QString folder_;  // the private folder the file is built in
    QString path_;
    int dirFd_ = -1;  // the private folder, renamed out of
    int fd_ = -1;     // holds the lock
    int mode_ = -1;   // the permissions put in place; -1: those of the rule above
    LinkUse links_ = LinkUse::Follow;
    bool placed_ = false;
};

// Whether the disk of a file that a writer failed to write whole has no room left for it:
// asked of a writer that drops the errors of its own writes (the printer's). A block more is
// tried at the end of the held file through its descriptor, and taken back.
bool NoRoomLeftFor(const BuiltFile& file);

// Called with the file once it is made and held, before anything is written into it; for tests
// that play a neighbour who moves its folder aside then. nullptr: none.
void SetBuildingHook(std::function<void(const BuiltFile&)> hook);

// Called with the file just before its last check before the rename (putInPlace and
// putInPlaceAsNew); for tests that take its name then. nullptr: none.
void SetPlacingHook(std::function<void(const BuiltFile&)> hook);

// Removes the file put in place while its name still holds that file; false when the name
// holds another one (or none), which stays as it is.
bool RemovePlacedFile(const PlacedFile& placed);

// Writes data as the whole new content of target through a file beside it (kWorkWriting).
void WriteFileOver(const QString& target, const QByteArray& data, LinkUse links = LinkUse::Follow);

// Copies source over target through a file beside target (kWorkCopying).
void CopyFileOver(const QString& source, const QString& target, LinkUse links = LinkUse::Follow);

// Renames the file that path reaches to destination, a name in that file's folder (a
// backup): the file is whole under one of the two names whatever moment the program is
// stopped at. A file that has taken destination meanwhile is never replaced: the move is
// refused (DbError) and both files stay as they are.
void MoveFileTo(const QString& path, const QString& destination);

// Keeps a copy of the file at path as its backup, with the file's permissions, while the file
// stays where it is: under chosen (a BackupName the planner was told of), else BackupName. A
// file that takes the backup's name meanwhile stays, and the backup takes the next name.
// Returns the backup's name; placed (when given) gets the backup put in place, so that a
// caller whose work fails after it takes back only that file.
QString KeepBackup(const QString& path, const QString& chosen = QString(),
                   PlacedFile* placed = nullptr);

}  // namespace dd::core
