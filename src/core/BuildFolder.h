#pragma once
// The private folder beside a target that a file is built in (FileAside.h builds the file, and
// WriteTarget.h decides where the target is).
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

namespace dd::core {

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
