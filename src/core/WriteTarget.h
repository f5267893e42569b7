#pragma once
// Where a file the program writes goes, decided before anything of it is written: the name the
// caller gave, the symbolic links it follows, and the private folder beside the target that the
// file is built in (FileAside.h builds the file itself).
//
// A target reached through a symbolic link (or a chain of them) is the file the link leads to.
// Links are followed as the system follows them, name by name (a link in a folder of the path
// too, a ".." after a linked folder climbing out of the folder it leads to), and by the rule the
// system keeps for folders that every user may write into (fs.protected_symlinks), whether the
// system itself is set to keep it or not: in a world-writable folder with the sticky bit (/tmp),
// a link is followed only when it belongs to the user or to the folder's owner. Any other is a
// neighbour's, who could make it lead anywhere the user may write (his own file, the planner's
// project): it is refused naming it, and nothing is written. So is a link that leads nowhere
// (its file is missing) or round in a circle. A hard link cannot be resolved: the rename gives
// the new file to the one name written to, and the file's other names keep the old one
// (LinkCount lets a caller say so first).
//
// A file is built in a folder of its own beside its target, named for what is built and for
// which file: "<target>.<work>-XXXXXX" (six letters or digits), mode 0700, holding the file
// under the target's name. Where that name would outgrow the longest name the file system
// takes (a target's name near the limit), the target's name in it is cut to what fits and
// ends with "~" and eight letters of a hash of the target's name (of the file's whose backup
// it is, for a backup), so that any name the system allows can be written. A folder of that pattern
// that belongs to the user, is no link, is the user's alone (0700) and holds no file that a running
// program has locked is a leftover of a stopped program: it is removed with what it holds (never
// following a link in it) beside a target before a file is built for it, and beside a project when
// the program opens it. A folder or file of any other name, kind, mode or owner stays, and so does
// one that a program is building in now.

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/db/DbError.h"

namespace dd::core {

// Why a path cannot be written where it leads.
enum class LinkFault {
    None,
    Dangling,    // a symbolic link to a file (or folder) that does not exist
    Loop,        // symbolic links that lead round in a circle
    OthersLink,  // a link of another user in a shared folder (above)
};

// Where a write to a path goes: the path itself, or the file its symbolic links lead to.
struct WriteTarget {
    QString path;  // the file written (path itself when its last name is no link)
    LinkFault fault = LinkFault::None;
    QString leadsTo;  // with Dangling: where the link leads
    QString link;     // with OthersLink: the link refused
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
    OthersLink,      // a link of another user in a shared folder
    Folder,          // a folder stands under the name
    WriteProtected,  // a file that cannot be written, or a folder that is missing or cannot
                     // take a new file
    NameTooLong,     // a name longer than its file system takes (NameBytesAllowed)
};

// The messages of the refusals. Their first "#" is the path as named (the link refused for
// OthersLink), the second (a dangling link) where the link leads.
inline constexpr const char* kDanglingLinkText = "The file # is a link to #, which does not exist.";
inline constexpr const char* kLinkLoopText = "The file # is a link that leads round in a circle.";
inline constexpr const char* kOthersLinkText =
    "The file # was not written: it is a link of another user in a shared folder.";
inline constexpr const char* kWriteProtectedText = "File # is write protected.";
// A write refused because the folder takes no new file (the file itself could be written):
// "#" is the folder.
inline constexpr const char* kFolderWriteProtectedText = "Folder # is write protected.";
inline constexpr const char* kFolderText = "The name # is taken by a folder.";
inline constexpr const char* kNameTooLongText =
    "The name of file # is too long for its disk. Choose a shorter name.";

// Whether a file can be written whole at path, and where: the one place that decides it.
// "Write protected" goes by the permission bits, not by what the system would let the user
// do: a file, or a folder, without any write permission was made so on purpose, and that
// binds the superuser too, whom the system lets write anything. A file built aside is renamed
// into its folder, so a folder that takes no new file protects the files in it as well; the
// refusal then names the folder.
struct WriteCheck {
    WriteRefusal refusal = WriteRefusal::None;
    QString named;    // the path as asked
    QString path;     // the file written (where a followed link leads)
    QString leadsTo;  // with DanglingLink: where the link leads
    QString link;     // with OthersLink: the link refused
    QString folder;   // with WriteProtected: the folder, where it is what is protected

    bool refused() const { return refusal != WriteRefusal::None; }
    // A link that is not followed (dangling, a loop, another user's): nothing at all is
    // written for the name, not even beside it.
    bool linkRefused() const;
    // The refusal's message with its "#"s (above); empty when there is none.
    QString text() const;
    // What the "#"s of text() stand for, in order.
    QString first() const;
    QString second() const;
    // The message with the paths written in, for a text that stands alone.
    QString message() const;
    // A few words of the refusal after a file's name in a list ("write protected").
    QString reason() const;
};
WriteCheck CheckWriteTarget(const QString& path, LinkUse links = LinkUse::Follow);
// Whether the last name of path is longer than the file system of its folder takes.
bool NameTooLong(const QString& path);

// A database file whose whole path, with its journal's name beside it, is longer than the
// database takes (db::LongestDatabasePath): it can be neither opened nor written, so it is
// refused in these words before anything is written or closed. "#"s: the file, the limit.
inline constexpr const char* kDatabasePathTooLongText =
    "The path of file # is too long for its database: with the 8 characters that its "
    "journal's name adds, a path may have at most# bytes.\r\nMove the file to a folder "
    "with a shorter path, or give it a shorter name.";
// Whether the path of the database file at path (made absolute, its links followed, as the
// database makes it) leaves its journal no path the database takes (above).
bool DatabasePathTooLong(const QString& path);

// Throws WriteRefused when the existing file at path, or its folder, is write protected by the
// rule of CheckWriteTarget (the superuser bound too): the judgement every write of an open
// project passes, at each commit (db::Connection::setWriteGuard). Any other refusal is left
// to the write itself.
void ThrowIfWriteProtected(const QString& path);

// The error of a write refused before it began (WriteCheck): its own kind, so that a caller
// tells a refusal from a failure of the disk without looking at the file again. A write
// protected file or folder is a read-only failure (db::DbError::Kind::ReadOnly) naming what
// is protected as its path.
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

// The question asked before a file the planner chose in a save dialog is written over; its "#"
// is ReplacedFileName.
inline constexpr const char* kReplaceQuestion = "# already exists. Do you want to replace it?";
// The file a write to path would replace, as the planner is asked about it: the name chosen
// when it is no link, else the file the link leads to. Empty when there is nothing to replace
// or the write is refused (the writer then says why, before anything is written).
QString ReplacedFileName(const QString& path);

// The most bytes (of UTF-8) a file's name takes in folder, as its file system says.
qsizetype NameBytesAllowed(const QString& folder);

// The name a backup of the file at path takes now, beside the file a link at path leads to:
// path + ".bak", or ".bak1", ".bak2" ... when that name is taken.
QString BackupName(const QString& path);

// What a file being built beside a target is for; part of its folder's name.
inline constexpr const char* kWorkCopying = "copying";
inline constexpr const char* kWorkCompacting = "compacting";
inline constexpr const char* kWorkImporting = "importing";
inline constexpr const char* kWorkUpgrading = "upgrading";
inline constexpr const char* kWorkRenewing = "renewing";
inline constexpr const char* kWorkPrinting = "printing";
inline constexpr const char* kWorkCreating = "creating";  // a new file: a template, an example
inline constexpr const char* kWorkWriting = "writing";    // a file written whole: an export, pl.INI

// Removes the leftovers (above) of every work beside file (no link is followed: file is where
// the built files went), and those of its backups (file.bak, file.bak1 ...).
void RemoveLeftoversBeside(const QString& file);

// The private folder a file is built in (FileAside.h), made beside target for work: its path,
// its descriptor, and a new empty file of the target's name in it (mode 0600), locked (flock)
// on its descriptor so that no clean-up takes the folder for a leftover. A folder or file that
// a clean-up removed between its creation and the lock is made again, and so is one whose name
// holds another folder when it is opened (a neighbour's, which is left as it is): a few times,
// then it is given up.
struct BuildFolder {
    QString path;
    int dirFd = -1;
    int fd = -1;         // -1 with errno set: nothing could be made
    bool taken = false;  // with fd -1: the name of each folder made came to hold another
};
BuildFolder MakeBuildFolder(const QString& target, const char* work);

// Called with a build folder's path just after it was made, before it is opened; for tests that
// play a neighbour who puts a folder of his own under its name then. nullptr: none.
void SetBuildFolderMadeHook(std::function<void(const QString& folder)> hook);

// Whether the entry name of the folder open on dirFd is the plain file open on fd.
bool SameFileAt(int dirFd, const QByteArray& name, int fd);

}  // namespace dd::core
