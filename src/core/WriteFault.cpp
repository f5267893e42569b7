#include "core/WriteFault.h"

#include "core/WriteTarget.h"
#include "platform/db/DbError.h"

namespace dd::core {

using db::DbError;

TakenWhileBuilt::TakenWhileBuilt(const QString& named)
    : DbError(DbError::Kind::Other, QString::fromLatin1(kTakenWhileBuiltText).replace('#', named)) {
    setPath(named);
}

WriteFault WriteFaultOf(const std::exception& error) {
    if (dynamic_cast<const TakenWhileBuilt*>(&error)) return WriteFault::Replaced;
    if (const auto* refused = dynamic_cast<const WriteRefused*>(&error)) {
        const WriteRefusal refusal = refused->check().refusal;
        return refusal == WriteRefusal::None || refusal == WriteRefusal::NameTooLong
                   ? WriteFault::Other
                   : WriteFault::WriteProtected;
    }
    const auto* db = dynamic_cast<const DbError*>(&error);
    if (!db) return WriteFault::Other;
    switch (db->kind()) {
        case DbError::Kind::DiskFull:
            return WriteFault::NoRoom;
        case DbError::Kind::ReadOnly:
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

QString ProtectedFolderOf(const std::exception& error) {
    const auto* refused = dynamic_cast<const WriteRefused*>(&error);
    if (!refused || refused->check().refusal != WriteRefusal::WriteProtected) return QString();
    return refused->check().folder;
}

QString CannotWriteLine(WriteFault fault) {
    switch (fault) {
        case WriteFault::NoRoom:
            return QString::fromLatin1(kDiskFullLine);
        case WriteFault::WriteProtected:
            return QString::fromLatin1(kWriteProtectedText);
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

QString CannotWriteMessage(WriteFault fault) {
    switch (fault) {
        case WriteFault::NoRoom:
            return QString::fromLatin1(kDiskFullText);
        case WriteFault::WriteProtected:
            return CannotWriteLine(fault) + QStringLiteral("\r\nRemove protection and try again.");
        case WriteFault::InUse:
            return CannotWriteLine(fault) + QStringLiteral("\r\nClose it there and try again.");
        default:
            return CannotWriteLine(fault);
    }
}

QString CannotWriteReason(WriteFault fault) {
    switch (fault) {
        case WriteFault::NoRoom:
            return QStringLiteral("the disk is full");
        case WriteFault::WriteProtected:
            return QStringLiteral("write protected");
        case WriteFault::Replaced:
            return QStringLiteral("replaced by another program while it was written");
        case WriteFault::InUse:
            return QStringLiteral("in use by another program");
        default:
            return QStringLiteral("cannot be written");
    }
}

QString KeptFileText(const QString& file, bool existed) {
    QString text = existed ? QStringLiteral("The file # was kept as it was.")
                           : QStringLiteral("No file # was written.");
    return text.replace(text.indexOf('#'), 1, file);
}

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
