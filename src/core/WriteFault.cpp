/*
 * Turns the exception of a failed write into a WriteFault and the fault into wording for the
 * planner. WriteFaultOf classifies by exception type first and by database error kind second; the
 * other functions choose a sentence, a remedy or a short reason for the result. The sentences of
 * CannotWriteLine keep a "#" where the file name belongs, for the caller to fill, while
 * KeptFileText and CannotWriteText return text with the name already in it.
 */
#include "core/WriteFault.h"

#include "core/WriteTarget.h"
#include "platform/db/DbError.h"

namespace dd::core {

using db::DbError;

// The kind is Other, so kind() alone does not reveal the replacement; WriteFaultOf recognizes it
// by its type. The path is stored as well, so that CannotWriteText names this file and not its
// caller's.
TakenWhileBuilt::TakenWhileBuilt(const QString& named)
    : DbError(DbError::Kind::Other, QString::fromLatin1(kTakenWhileBuiltText).replace('#', named)) {
    setPath(named);
}

// The order of the tests matters. TakenWhileBuilt is a DbError of kind Other and would end as
// WriteFault::Other if the kind were looked at first. An exception that is none of the three types
// also gives Other.
WriteFault WriteFaultOf(const std::exception& error) {
    if (dynamic_cast<const TakenWhileBuilt*>(&error)) return WriteFault::Replaced;
    if (const auto* refused = dynamic_cast<const WriteRefused*>(&error)) {
        switch (refused->check().refusal) {
            case WriteRefusal::None:
            case WriteRefusal::NameTooLong:
                return WriteFault::Other;
            case WriteRefusal::ReadOnlyFileSystem:
                return WriteFault::ReadOnlyFileSystem;
            case WriteRefusal::SharedFolder:
                return WriteFault::SharedFolder;
            // Each refusal not listed above counts as write protection, a newly added one too
            // until it gets its own case.
            default:
                return WriteFault::WriteProtected;
        }
    }
    const auto* db = dynamic_cast<const DbError*>(&error);
    if (!db) return WriteFault::Other;
    switch (db->kind()) {
        case DbError::Kind::DiskFull:
            return WriteFault::NoRoom;
        case DbError::Kind::ReadOnly:
            // The error does not say whether the file or its whole file system is read-only, so
            // the target is checked again now, and the answer reflects the disk at this moment.
            // Without a path there is nothing to check, and write protection is assumed.
            return !db->path().isEmpty() && CheckWriteTarget(db->path()).refusal ==
                                                WriteRefusal::ReadOnlyFileSystem
                       ? WriteFault::ReadOnlyFileSystem
                       : WriteFault::WriteProtected;
        case DbError::Kind::ReadOnlyOpen:
            return WriteFault::WriteProtected;
        case DbError::Kind::Replaced:
            return WriteFault::Replaced;
        case DbError::Kind::Busy:
            return WriteFault::InUse;
        default:
            return WriteFault::Other;
    }
}

// Narrower than WriteFaultOf: other refusals that it reports as WriteProtected give no folder
// here, and neither does a DbError of a read-only kind.
QString ProtectedFolderOf(const std::exception& error) {
    const auto* refused = dynamic_cast<const WriteRefused*>(&error);
    if (!refused || refused->check().refusal != WriteRefusal::WriteProtected) return QString();
    return refused->check().folder;
}

// The switch lists every fault without a default, so a compiler that warns about unhandled enum
// values points here when one is added.
QString CannotWriteLine(WriteFault fault) {
    switch (fault) {
        case WriteFault::NoRoom:
            return QString::fromLatin1(kDiskFullLine);
        case WriteFault::WriteProtected:
            return QString::fromLatin1(kWriteProtectedText);
        case WriteFault::ReadOnlyFileSystem:
            return QString::fromLatin1(kReadOnlyFileSystemText);
        case WriteFault::SharedFolder:
            return QStringLiteral(
                "File # belongs to another user in a shared (sticky) folder: only its owner may "
                "replace it there.");
        case WriteFault::Replaced:
            return QString::fromLatin1(kTakenWhileBuiltText);
        case WriteFault::InUse:
            return QStringLiteral("The file # is in use by another program.");
        case WriteFault::None:
        case WriteFault::Other:
            break;
    }
    return QStringLiteral("The file # cannot be written.");
}

// Replaced, Other and None have no remedy and give an empty text, which CannotWriteMessage tests
// for.
QString CannotWriteRemedy(WriteFault fault) {
    switch (fault) {
        case WriteFault::NoRoom:
            return QStringLiteral("Free some space and try again.");
        case WriteFault::WriteProtected:
            return QStringLiteral("Remove protection and try again.");
        case WriteFault::ReadOnlyFileSystem:
            return QStringLiteral(
                "Copy the file to a writable disk, or have its file system mounted writable, and "
                "try again.");
        case WriteFault::SharedFolder:
            return QStringLiteral("Copy the file to a folder of your own and try again.");
        case WriteFault::InUse:
            return QStringLiteral("Close it there and try again.");
        default:
            return QString();
    }
}

// A full disk has a complete text of its own. Otherwise the remedy goes on a second line: InUse
// gives "The file # is in use by another program." and below it "Close it there and try again.";
// Replaced gives its sentence alone.
QString CannotWriteMessage(WriteFault fault) {
    if (fault == WriteFault::NoRoom) return QString::fromLatin1(kDiskFullText);
    const QString remedy = CannotWriteRemedy(fault);
    return remedy.isEmpty() ? CannotWriteLine(fault)
                            : CannotWriteLine(fault) + QStringLiteral("\r\n") + remedy;
}

// These are fragments without a capital, a full stop or a "#", meant to stand inside a longer
// sentence.
QString CannotWriteReason(WriteFault fault) {
    switch (fault) {
        case WriteFault::NoRoom:
            return QStringLiteral("the disk is full");
        case WriteFault::WriteProtected:
            return QStringLiteral("write protected");
        case WriteFault::ReadOnlyFileSystem:
            return QStringLiteral("on a read-only file system");
        case WriteFault::SharedFolder:
            return QStringLiteral("another user's in a shared folder");
        case WriteFault::Replaced:
            return QStringLiteral("replaced by another program while it was written");
        case WriteFault::InUse:
            return QStringLiteral("in use by another program");
        default:
            return QStringLiteral("cannot be written");
    }
}

// Replaces the one "#" of the template by its position, so a "#" in the name is kept: "a#1.txt"
// with existed false gives "No file a#1.txt was written."
QString KeptFileText(const QString& file, bool existed) {
    QString text = existed ? QStringLiteral("The file # was kept as it was.")
                           : QStringLiteral("No file # was written.");
    return text.replace(text.indexOf('#'), 1, file);
}

// A refusal's own message comes first. Otherwise the path stored in a DbError takes precedence
// over file, which serves only when the error carries none. The remedy is not part of the result.
QString CannotWriteText(const std::exception& error, const QString& file) {
    // A refusal names what it refused: the link, the file, or the folder that takes no file.
    if (const auto* refused = dynamic_cast<const WriteRefused*>(&error);
        refused && refused->check().refused())
        return refused->check().message();
    const auto* db = dynamic_cast<const DbError*>(&error);
    const QString named = db && !db->path().isEmpty() ? db->path() : file;
    QString line = CannotWriteLine(WriteFaultOf(error));
    const qsizetype hash = line.indexOf('#');
    return line.replace(hash, 1, named);
}

}  // namespace dd::core
