#pragma once
// Where a file the program writes goes, and whether it may be written, decided before anything
// of it is written: the name the caller gave, the symbolic links it follows, and the one rule of
// protection every write keeps (CheckWriteTarget). FileAside.h builds the file itself.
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
// The folder a file is built in beside its target: BuildFolder.h.

#include <QByteArray>
#include <QString>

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
    ReadOnlyFileSystem,  // the file system of the file (or of its folder) is mounted read-only
    SharedFolder,  // a file of another user's in a shared folder (sticky, not the user's): it
                   // may be written where it is, but only its owner may replace it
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
inline constexpr const char* kReadOnlyFileSystemText =
    "File # is on a file system that is mounted read-only.";
// "#"s: the folder, then the file.
inline constexpr const char* kSharedFolderText =
    "Folder # is shared (sticky), and file # in it belongs to another user: only its owner "
    "may replace it there.";

// Whether a file can be written whole at path, and where: the one place that decides it, and
// why not. "Write protected" goes by the permission bits, not by what the system would let the
// user do: a file, or a folder, without any write permission was made so on purpose, and that
// binds the superuser too, whom the system lets write anything. A file built aside is renamed
// into its folder, so a folder that takes no new file protects the files in it as well; the
// refusal then names the folder. So does the rule of a shared folder (the sticky bit: only the
// owner of a file, or of the folder, may replace it there), the superuser bound by it too. A
// file system mounted read-only is said as such, before any permission bit: no change of
// them would let the write happen.
struct WriteCheck {
    WriteRefusal refusal = WriteRefusal::None;
    QString named;    // the path as asked
    QString path;     // the file written (where a followed link leads)
    QString leadsTo;  // with DanglingLink: where the link leads
    QString link;     // with OthersLink: the link refused
    QString folder;   // with WriteProtected: the folder, where it is what is protected; with
                      // SharedFolder: the shared folder

    bool refused() const { return refusal != WriteRefusal::None; }
    // Whether the file cannot be written even where it is (write protected, the file or its
    // folder, or on a read-only file system): what every write of an open database is judged
    // by (ThrowIfWriteProtected). A shared folder lets its files be written in place.
    bool protects() const;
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
// The same for a file of the program's own (pl.opm, pl.opp), whose name the planner cannot
// change: "#"s the folder, the file's name, the limit.
inline constexpr const char* kProgramFolderTooDeepText =
    "Folder # lies too deep for the program: the path of its file # may have at most# bytes, "
    "with the 8 characters that its journal's name adds.\r\nPut the program's files in a folder "
    "with a shorter path.";
// The path of the database file at path as the database makes it: absolute, its links
// followed (a link of a short name may lead to a long path).
QString DatabasePath(const QString& path);
// Whether that path leaves the file's journal no path the database takes (above).
bool DatabasePathTooLong(const QString& path);

// Throws WriteRefused when the existing file at path, or its folder, is write protected by the
// rule of CheckWriteTarget (the superuser bound too), or on a read-only file system
// (WriteCheck::protects): the judgement every write of an open database passes, before its
// journal is made and at each commit (db::Connection::setWriteGuard). Any other refusal is
// left to the write itself.
void ThrowIfWriteProtected(const QString& path);
// Throws WriteRefused when the file at path may not be replaced by the rule of
// CheckWriteTarget: it, or its folder, is protected (WriteCheck::protects) or it is another
// user's in a shared folder. A missing file or folder and a link's fault are left to the write,
// which says why.
void ThrowIfNotReplaceable(const QString& path);

// The error of a write refused before it began (WriteCheck): its own kind, so that a caller
// tells a refusal from a failure of the disk without looking at the file again. A write
// protected file or folder, a read-only file system and a shared folder are read-only failures
// (db::DbError::Kind::ReadOnly) naming what is protected as their path.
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

}  // namespace dd::core
