#include "core/WriteTarget.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "platform/db/Connection.h"

namespace dd::core {
namespace {

using db::DbError;

// As many links as the system itself follows in one path before it calls them a loop.
constexpr int kMostLinksFollowed = 40;

// Whether the system's rule for shared folders lets the user follow the link, which stands in
// folder: in a folder that every user may write into and that has the sticky bit, only a link
// of the user's own or of the folder's owner. The superuser is bound by it too: the rule is
// there so that no neighbour can lead a write of the user's, whoever that is, to a file of his
// choosing.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid()) return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == folder.st_uid;
}

// What the link at path holds; empty when it cannot be read.
QByteArray LinkContent(const QByteArray& path) {
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0) return QByteArray();
        if (n < buffer.size()) return buffer.left(n);
        buffer.resize(buffer.size() * 2);
    }
}

// Whether names, the rest of a path, hold no further name ("", "." only).
bool NoNameLeft(const QList<QByteArray>& names) {
    return std::all_of(names.begin(), names.end(),
                       [](const QByteArray& name) { return name.isEmpty() || name == "."; });
}

// Whether the file or folder may be written by the rule of CheckWriteTarget: the system lets
// the user write it, and it has some write permission.
bool MayWrite(const QFileInfo& info) {
    return info.isWritable() &&
           (info.permissions() &
            (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// Whether the file system that holds path is mounted read-only.
bool OnReadOnlyFileSystem(const QString& path) {
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(path).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY);
}

// Whether the entry at path (no link followed) may not be replaced by the user by the rule of
// a shared folder: a folder that has the sticky bit lets only the owner of an entry, or of the
// folder, remove or replace it. The superuser is bound as well: a file replaced by the program
// becomes the program's user's, and the file was another user's on purpose.
bool SharedFolderKeeps(const QString& path, const QString& folder) {
    struct stat entry {};
    struct stat holder {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 ||
        ::stat(QFile::encodeName(folder).constData(), &holder) != 0)
        return false;
    return (holder.st_mode & S_ISVTX) && entry.st_uid != ::geteuid() &&
           holder.st_uid != ::geteuid();
}

}  // namespace

WriteTarget ResolveWriteTarget(const QString& path) {
    WriteTarget target;
    target.path = path;
    QByteArray whole = QFile::encodeName(path);
    if (!whole.startsWith('/')) whole = QFile::encodeName(QDir::currentPath()) + '/' + whole;
    // The path is walked a name at a time, as the system walks it: reached is the part walked
    // (no link in it, "" for the root), rest what is still to walk, a link's content put in
    // front of it.
    QList<QByteArray> rest = whole.split('/');
    QByteArray reached;
    int followed = 0;
    bool lastIsLink = false;  // the path's last name was a link: its end is the link's file
    while (!rest.isEmpty()) {
        const QByteArray name = rest.takeFirst();
        if (name.isEmpty() || name == ".") continue;
        if (name == "..") {
            reached.truncate(std::max<qsizetype>(0, reached.lastIndexOf('/')));
            continue;
        }
        const QByteArray at = reached + '/' + name;
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0) {
            // A new file, or a missing folder the write then fails in; through a link at the
            // path's end, a link that leads nowhere.
            if (lastIsLink) {
                target.fault = LinkFault::Dangling;
                rest.prepend(at);
                target.leadsTo = QDir::cleanPath(QFile::decodeName(rest.join('/')));
            }
            return target;
        }
        if (!S_ISLNK(st.st_mode)) {
            reached = at;
            continue;
        }
        if (followed == kMostLinksFollowed) {
            target.fault = LinkFault::Loop;
            return target;
        }
        struct stat folder {};
        if (::stat(reached.isEmpty() ? "/" : reached.constData(), &folder) == 0 &&
            !MayFollow(st, folder)) {
            target.fault = LinkFault::OthersLink;
            // The name the planner gave, where it is the link; else the link met on the way.
            target.link = followed == 0 && NoNameLeft(rest) ? path : QFile::decodeName(at);
            return target;
        }
        const QByteArray content = LinkContent(at);
        if (content.isEmpty()) return target;  // not readable as a link: written as named
        lastIsLink = lastIsLink || NoNameLeft(rest);
        if (content.startsWith('/')) reached.clear();
        rest = content.split('/') + rest;
        ++followed;
    }
    if (lastIsLink) target.path = QFile::decodeName(reached.isEmpty() ? QByteArray("/") : reached);
    return target;
}

bool WriteCheck::protects() const {
    return refusal == WriteRefusal::WriteProtected || refusal == WriteRefusal::ReadOnlyFileSystem;
}

bool WriteCheck::linkRefused() const {
    return refusal == WriteRefusal::DanglingLink || refusal == WriteRefusal::LinkLoop ||
           refusal == WriteRefusal::OthersLink;
}

QString WriteCheck::text() const {
    switch (refusal) {
        case WriteRefusal::None:
            return QString();
        case WriteRefusal::DanglingLink:
            return QString::fromLatin1(kDanglingLinkText);
        case WriteRefusal::LinkLoop:
            return QString::fromLatin1(kLinkLoopText);
        case WriteRefusal::OthersLink:
            return QString::fromLatin1(kOthersLinkText);
        case WriteRefusal::Folder:
            return QString::fromLatin1(kFolderText);
        case WriteRefusal::WriteProtected:
            return QString::fromLatin1(folder.isEmpty() ? kWriteProtectedText
                                                        : kFolderWriteProtectedText);
        case WriteRefusal::NameTooLong:
            return QString::fromLatin1(kNameTooLongText);
        case WriteRefusal::ReadOnlyFileSystem:
            return QString::fromLatin1(kReadOnlyFileSystemText);
        case WriteRefusal::SharedFolder:
            return QString::fromLatin1(kSharedFolderText);
    }
    return QString();
}

QString WriteCheck::first() const {
    if (refusal == WriteRefusal::OthersLink) return link;
    const bool folderFirst =
        refusal == WriteRefusal::SharedFolder || refusal == WriteRefusal::WriteProtected;
    return folderFirst && !folder.isEmpty() ? folder : named;
}

QString WriteCheck::second() const {
    return refusal == WriteRefusal::SharedFolder ? named : leadsTo;
}

QString WriteCheck::message() const {
    QString text = this->text();
    for (const QString& arg : {first(), second()}) {
        const qsizetype at = text.indexOf('#');
        if (at < 0) break;
        text.replace(at, 1, arg);
    }
    return text;
}

QString WriteCheck::reason() const {
    switch (refusal) {
        case WriteRefusal::None:
            return QString();
        case WriteRefusal::DanglingLink:
            return "a link to " + leadsTo + ", which does not exist";
        case WriteRefusal::LinkLoop:
            return QStringLiteral("a link that leads round in a circle");
        case WriteRefusal::OthersLink:
            return QStringLiteral("a link of another user in a shared folder");
        case WriteRefusal::Folder:
            return QStringLiteral("a folder");
        case WriteRefusal::WriteProtected:
            return QStringLiteral("write protected");
        case WriteRefusal::NameTooLong:
            return QStringLiteral("a name too long for its disk");
        case WriteRefusal::ReadOnlyFileSystem:
            return QStringLiteral("on a read-only file system");
        case WriteRefusal::SharedFolder:
            return QStringLiteral("another user's in a shared folder");
    }
    return QString();
}

namespace {

// Where a write to path goes when its links are followed, refused for a link's fault alone.
WriteCheck FollowLinks(const QString& path) {
    WriteCheck check;
    check.named = path;
    const WriteTarget target = ResolveWriteTarget(path);
    check.path = target.path;
    check.leadsTo = target.leadsTo;
    check.link = target.link;
    switch (target.fault) {
        case LinkFault::None:
            break;
        case LinkFault::Dangling:
            check.refusal = WriteRefusal::DanglingLink;
            break;
        case LinkFault::Loop:
            check.refusal = WriteRefusal::LinkLoop;
            break;
        case LinkFault::OthersLink:
            check.refusal = WriteRefusal::OthersLink;
            break;
    }
    return check;
}

}  // namespace

WriteCheck CheckWriteTarget(const QString& path, LinkUse links) {
    WriteCheck check;
    check.named = path;
    check.path = path;
    if (links == LinkUse::Follow) {
        check = FollowLinks(path);
        if (check.refused()) return check;
    }
    // A link the write replaces is the program's to replace, whatever it leads to.
    QFileInfo file(check.path);
    file.setCaching(false);
    const bool replacedLink = links == LinkUse::Replace && file.isSymLink();
    const QFileInfo folder(file.absolutePath());
    // The rename would replace a read-only file: it is refused as opening it would be.
    const bool readOnly = file.exists() && !MayWrite(file);
    if (NameTooLong(check.path)) {
        check.refusal = WriteRefusal::NameTooLong;
    } else if (!replacedLink && file.isDir()) {
        check.refusal = WriteRefusal::Folder;
    } else if (OnReadOnlyFileSystem(file.exists() ? check.path : folder.absoluteFilePath())) {
        check.refusal = WriteRefusal::ReadOnlyFileSystem;
    } else if (!replacedLink && readOnly) {
        check.refusal = WriteRefusal::WriteProtected;
    } else if (!folder.isDir()) {
        check.refusal = WriteRefusal::WriteProtected;  // a missing folder: the file is named
    } else if (!MayWrite(folder)) {
        check.refusal = WriteRefusal::WriteProtected;
        check.folder = folder.absoluteFilePath();
    } else if (SharedFolderKeeps(check.path, folder.absoluteFilePath())) {
        check.refusal = WriteRefusal::SharedFolder;
        check.folder = folder.absoluteFilePath();
    }
    return check;
}

bool NameTooLong(const QString& path) {
    const QFileInfo file(path);
    return file.fileName().toUtf8().size() > NameBytesAllowed(file.absolutePath());
}

QString DatabasePath(const QString& path) {
    // SQLite makes the path absolute with its links resolved, and the folder may not exist
    // yet for a file about to be written.
    const QFileInfo file(ResolveWriteTarget(path).path);
    const QString canonical = QFileInfo(file.absolutePath()).canonicalFilePath();
    QString folder = canonical.isEmpty() ? file.absolutePath() : canonical;
    if (!folder.endsWith('/')) folder += '/';
    return folder + file.fileName();
}

bool DatabasePathTooLong(const QString& path) {
    const qsizetype bytes = DatabasePath(path).toUtf8().size();
    return bytes + db::kJournalSuffixBytes > db::LongestDatabasePath();
}

void ThrowIfWriteProtected(const QString& path) {
    WriteCheck check = CheckWriteTarget(path);
    // A file gone from its name (moved, replaced) is the database's to say.
    if (!check.protects() || !QFileInfo::exists(check.path)) return;
    throw WriteRefused(std::move(check));
}

void ThrowIfNotReplaceable(const QString& path) {
    WriteCheck check = CheckWriteTarget(path);
    if (check.refusal == WriteRefusal::SharedFolder ||
        check.refusal == WriteRefusal::ReadOnlyFileSystem ||
        (check.protects() && (!check.folder.isEmpty() || QFileInfo::exists(check.path))))
        throw WriteRefused(std::move(check));
}

namespace {

bool IsReadOnlyRefusal(const WriteCheck& check) {
    return check.protects() || check.refusal == WriteRefusal::SharedFolder;
}

}  // namespace

WriteRefused::WriteRefused(WriteCheck check)
    : DbError(IsReadOnlyRefusal(check) ? DbError::Kind::ReadOnly : DbError::Kind::Other,
              check.message()),
      check_(std::move(check)) {
    if (IsReadOnlyRefusal(check_)) setPath(check_.first());
}

QString FinalTarget(const QString& path) {
    WriteCheck check = FollowLinks(path);
    if (check.refused()) throw WriteRefused(std::move(check));
    return check.path;
}

int LinkCount(const QString& path) {
    // stat follows symbolic links: the count is that of the file they lead to.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 1;
    return static_cast<int>(st.st_nlink);
}

QString ReplacedFileName(const QString& path) {
    const WriteCheck check = CheckWriteTarget(path);
    if (check.refused() || !QFileInfo::exists(check.path)) return QString();
    // A link is named by what it replaces: the file it leads to, which may lie anywhere.
    return QFileInfo(path).isSymLink() ? check.path : QFileInfo(path).fileName();
}

qsizetype NameBytesAllowed(const QString& folder) {
    const long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return most > 0 ? most : NAME_MAX;
}

QString BackupName(const QString& path) {
    // The backup of a file reached through a link lies beside the file itself.
    const QString file = ResolveWriteTarget(path).path;
    QString name = file + ".bak";
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = file + ".bak" + QString::number(n);
    return name;
}

}  // namespace dd::core
