#pragma once
// Files that are created or replaced are built aside and renamed over their target only when
// complete, so that the target is always either the old file or the whole new one, whatever
// moment the program is stopped at.
//
// A file is built in a private folder of its own beside its target, the folder's name saying
// what is being built and for which file: "<target>.<work>-XXXXXX/<target's file name>" (for example
// "p.plr.compacting-a1B2c3/p.plr"; BuiltFile below).
//
// A target reached through a symbolic link (or a chain of them) is the file the link leads
// to: the file is built beside that file and renamed over it, so the link stays a link and
// every name of the file sees the new one. The resolution happens here, in the one place that
// puts built files in place, so no writer can miss it; a link that leads nowhere (its file is
// missing) or round in a circle is refused naming the link, and nothing is written. A hard
// link cannot be resolved: the rename gives the new file to the one name written to, and the
// file's other names keep the old one (LinkCount lets a caller say so first).
//
// Every function throws db::DbError when a file operation fails (WriteRefused when it refuses
// the target before writing, TakenWhileBuilt when another program took the name of the file
// being built).

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/db/DbError.h"

namespace dd::db {
class Connection;
}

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

// How a write treats a symbolic link standing under the name it writes. Only the file the
// planner named is followed through a link: a file the program names itself (a page's style
// sheet and pictures, the pages of a site) replaces a link under its name, so that whoever can
// write into a shared folder cannot make the program write over a file elsewhere.
enum class LinkUse {
    Follow,   // written where the link leads (the link stays a link)
    Replace,  // the link is replaced by the file
};

// Why the program refuses to write a file, told before anything of it is written.
enum class WriteRefusal {
    None,
    DanglingLink,    // a symbolic link to a file (or folder) that does not exist
    LinkLoop,        // symbolic links that lead round in a circle
    Folder,          // a folder stands under the name
    WriteProtected,  // a file that cannot be written, or a folder that is missing or cannot
                     // take a new file
};

// The messages of the refusals, their first "#" the path as named, the second (a dangling
// link) where the link leads.
inline constexpr const char* kDanglingLinkText = "The file # is a link to #, which does not exist.";
inline constexpr const char* kLinkLoopText = "The file # is a link that leads round in a circle.";
inline constexpr const char* kWriteProtectedText = "File # is write protected.";
inline constexpr const char* kFolderText = "The name # is taken by a folder.";

// Whether a file can be written whole at path, and where: the one place that decides it.
struct WriteCheck {
    WriteRefusal refusal = WriteRefusal::None;
    QString named;    // the path as asked
    QString path;     // the file written (where a followed link leads)
    QString leadsTo;  // with DanglingLink: where the link leads

    bool refused() const { return refusal != WriteRefusal::None; }
    // The refusal's message with its "#"s (above); empty when there is none.
    QString text() const;
    // The message with the paths written in, for a text that stands alone.
    QString message() const;
    // A few words of the refusal after a file's name in a list ("write protected").
    QString reason() const;
};
WriteCheck CheckWriteTarget(const QString& path, LinkUse links = LinkUse::Follow);

// The error of a write refused before it began (WriteCheck): its own kind, so that a caller
// tells a refusal from a failure of the disk without looking at the file again.
class WriteRefused : public db::DbError {
  public:
    explicit WriteRefused(WriteCheck check);
    const WriteCheck& check() const { return check_; }

  private:
    WriteCheck check_;
};

// The file a write to path reaches; throws WriteRefused naming the link when it has a fault.
QString FinalTarget(const QString& path);

// How many names (hard links) the file that path reaches has; 1 when it cannot be told.
int LinkCount(const QString& path);

// What a file being built beside a target is for; part of its folder's name.
inline constexpr const char* kWorkCopying = "copying";
inline constexpr const char* kWorkCompacting = "compacting";
inline constexpr const char* kWorkImporting = "importing";
inline constexpr const char* kWorkUpgrading = "upgrading";
inline constexpr const char* kWorkRenewing = "renewing";
inline constexpr const char* kWorkPrinting = "printing";
inline constexpr const char* kWorkCreating = "creating";  // a new file: a template, an example
inline constexpr const char* kWorkWriting = "writing";    // a file written whole: an export, pl.INI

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

// A file being built beside its target, for its whole life: the target is resolved once (a
// link that leads nowhere or round in a circle is refused here, naming it), what stopped
// programs left there for the same work is removed, and a private folder is made beside the
// target (mode 0700, on the target's file system) holding a new empty file, readable and
// writable by its owner alone, and locked (flock) for as long as the object lives. The lock
// tells every other program that the file is being built: the clean-up of leftovers passes
// over a folder whose file is locked, so two programs building for the same target never
// remove each other's file.
//
// A leftover is a folder of the user's that no one else may enter (mode 0700), no link, named
// exactly as this object names its folders, "<target>.<work>-" and six letters or digits, in
// which no program holds a file locked: it is removed with its content (never following a
// link in it). A folder or file of any other name, kind, mode or owner stays.
//
// In a folder that others may write into, a neighbour can rename, remove or replace any name
// there, but no name inside the private folder: the file's name is beyond his reach from its
// creation to its rename. Everything done to the file (writing it, its mode, its sync to the
// disk) still goes through the descriptor held here, never through its name, and just before
// the rename the name is checked to be still that file (a plain file of the descriptor's
// device and inode, in the folder held and by its path); when it is not, nothing is renamed
// and TakenWhileBuilt is thrown. The rename goes out of the folder held (by its descriptor),
// so what takes the target's name is the file checked. A writer that must open the file
// itself (the printer) opens heldPath(), which reaches the held file and no link put under
// the name.
//
// SQLite opens files by their name alone, so a file being built is opened through a
// connection that refuses links (db::Links::Refuse), by databaseName(): a link under the name,
// or anything under its journal's, is refused, never followed, and the work fails with
// TakenWhileBuilt. The connection holds its lock from its first read on and keeps its journal
// in memory, so no file under the journal's name is looked at, written or removed after it
// opened the file.
//
// putInPlace renames the file over the target and removes the emptied folder: a file it
// replaces keeps its own permissions exactly, a new file gets those the user's umask gives
// any new file. Unless it is put in place, the destructor removes the file while its name
// still holds it, its journal while that is a plain file of the user's with no other name,
// and the folder when that leaves it empty.
// A file a write put in place: where it lies (its links followed) and which file it is, so that
// the program can take back its own file, never one that has taken the name since.
struct PlacedFile {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
};

class BuiltFile {
  public:
    // Throws WriteRefused when the target is a faulty link it follows, DbError when the file
    // cannot be created. With LinkUse::Replace the target is not followed: a link standing
    // there is replaced by the file put in place.
    BuiltFile(const QString& target, const char* work, LinkUse links = LinkUse::Follow);
    ~BuiltFile();
    BuiltFile(const BuiltFile&) = delete;
    BuiltFile& operator=(const BuiltFile&) = delete;

    // The file being built.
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

    // The name SQLite opens the file by, on a connection that refuses links: the file's own
    // name in its folder reached without links. Throws TakenWhileBuilt when the name, or its
    // journal's, holds another file already.
    QString databaseName() const;
    // Opens the file as a database on connection, refusing links; throws TakenWhileBuilt when
    // it meets another file under the name or the journal's, DbError when it fails.
    void openDatabase(db::Connection& connection) const;
    // Makes the file a compacted copy of the database open on source (VACUUM INTO), which
    // must be a connection that refuses links: SQLite opens the file with its source's
    // rules. The copy holds everything committed to the source (the commits still in a
    // write-ahead log too) and has a rollback journal whatever the source has. Throws as
    // openDatabase.
    void vacuumInto(db::Connection& source) const;
    // Throws TakenWhileBuilt when the name no longer holds the file, or when the journal's
    // name holds anything but a plain file of the user's: what SQLite refused to open there.
    void throwIfTaken() const;
    // Runs reader, which reads the file (a copy taken to be read): what it read is the file's
    // only while the name still holds it, so after reader, whether it failed or not, throws
    // TakenWhileBuilt when it does not; else reader's own error goes on.
    void readChecked(const std::function<void()>& reader) const;

    // The file stands for an existing file under a new name (its backup, the upgraded project
    // that takes the place of an older one): it keeps that file's permissions, never wider
    // ones than the file it stands for, rather than a new file's.
    void standsFor(const QString& file);

    // Renames the file over the target and lets its lock go. Throws TakenWhileBuilt when the
    // name no longer holds the file, DbError when the rename fails.
    PlacedFile putInPlace();
    // Renames the file to name, a free name in the target's folder (a backup's), never over a
    // file that has taken that name meanwhile: false then, and the file stays for another name.
    // Throws as putInPlace.
    bool putInPlaceAsNew(const QString& name);

  private:
    friend class ProjectLock;  // a project's mark is taken from the lock held here

    // Gives the file its mode and syncs it, then renames it to name (over a file there when
    // replace); false when !replace and the name is taken.
    bool place(const QString& name, bool replace, PlacedFile* placed);
    // Whether the file's name, in the folder held and by its path, is still the file held.
    bool holds() const;
    // Removes the private folder while its name holds it and it is empty, and lets it go.
    void removeFolder();

    QString named_;   // the target as the caller named it, for the messages
    QString target_;  // where it leads
    QString folder_;  // the private folder the file is built in
    QString path_;
    int dirFd_ = -1;  // the private folder, renamed out of
    int fd_ = -1;     // holds the lock
    int mode_ = -1;  // the permissions put in place; -1: those of the rule above
    LinkUse links_ = LinkUse::Follow;
    bool placed_ = false;
};

// Called with the file each time its name is handed to SQLite, just before SQLite opens it;
// for tests that put another file under the name then. nullptr: none.
void SetBuiltDatabaseHook(std::function<void(const BuiltFile&)> hook);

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

// The name a backup of the file at path takes now, beside the file a link at path leads to:
// path + ".bak", or ".bak1", ".bak2" ... when that name is taken.
QString BackupName(const QString& path);

// Keeps a copy of the file at path as its backup, with the file's permissions, while the file
// stays where it is: under chosen (a BackupName the planner was told of), else BackupName. A
// file that takes the backup's name meanwhile stays, and the backup takes the next name.
// Returns the backup's name.
QString KeepBackup(const QString& path, const QString& chosen = QString());

}  // namespace dd::core
