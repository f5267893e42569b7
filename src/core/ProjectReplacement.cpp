#include "core/ProjectReplacement.h"

#include <QFileInfo>
#include <QString>
#include <utility>

#include "core/FileAside.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/OpenProject.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace dd::core {

bool ProjectNameTooLong(const QString& path) {
    // Where a link leads: the journal lies beside the file SQLite opens.
    const QFileInfo file(ResolveWriteTarget(path).path);
    const qsizetype journal = QByteArrayLiteral("-journal").size();
    return file.fileName().toUtf8().size() + journal > NameBytesAllowed(file.absolutePath());
}

ProjectReplacement::ProjectReplacement(const QString& target) : target_(target) {}

ProjectReplacement::~ProjectReplacement() {
    release();
}

bool ProjectReplacement::claim(const QString& moved) {
    release();
    // Before anything is written or let go of: SQLite could neither open nor write the file.
    if (ReportDatabasePathTooLong(target_)) return false;
    if (ProjectNameTooLong(target_)) {
        ShowMessage(kMsgWarning, QString::fromLatin1(kProjectNameTooLongText), target_);
        return false;
    }
    moved_ = moved;
    existed_ = QFileInfo::exists(target_);
    wasOpen_ = IsOpenProject(target_);
    const std::pair<const QString*, ProjectLock*> files[] = {{&target_, &claim_},
                                                             {&moved_, &movedClaim_}};
    // The marks first: a file that another copy of the program has open is refused before the
    // project open here lets go of anything. The mark of the project open here is this
    // program's already.
    for (const auto& [file, lock] : files) {
        if (file->isEmpty() || !QFileInfo::exists(*file) || OpenProjectLock().holds(*file))
            continue;
        if (!lock->take(*file)) return refuse(*file);
    }
    // The project open here is a connection to the file like any other: in WAL mode it holds
    // the file while it is open, so it lets go of it, its mark kept, and the claim's
    // connection is the file's only one. In rollback mode it holds nothing between its
    // transactions, and it is closed before the new file takes the name. A change it has not
    // finished is never thrown away for a replacement.
    if (IsOpenProject(target_) || IsOpenProject(moved_)) {
        const QString open = ProjectConnection().path();
        if (ProjectConnection().inTransaction()) {
            release();
            ShowMessage(kMsgWarning,
                        QStringLiteral("The project # cannot be replaced while a change of it is "
                                       "not finished.\r\n") +
                            QString::fromLatin1(kKeptOpenText),
                        open);
            return false;
        }
        try {
            if (ProjectConnection().scalar(QStringLiteral("PRAGMA journal_mode")).toString() ==
                QLatin1String("wal")) {
                letGo_ = open;
                ProjectConnection().close();
            }
        } catch (const db::DbError& e) {
            // Another connection that keeps even readers out writes the file.
            if (e.isBusy()) return refuse(open);
        }
    }
    for (const auto& [file, lock] : files) {
        if (file->isEmpty() || !QFileInfo::exists(*file)) continue;
        if (!lock->holdAlone(*file)) return refuse(*file);
    }
    return true;
}

bool ProjectReplacement::refuse(const QString& file) {
    release();
    ShowMessage(kMsgWarning, QString::fromLatin1(kOpenElsewhereText), file);
    return false;
}

void ProjectReplacement::release() {
    const QString path = std::exchange(letGo_, QString());
    // A project closed for a replacement that did not happen takes its mark back before the
    // claim lets the file go, so the file is never without it.
    if (!path.isEmpty())
        for (ProjectLock* claim : {&claim_, &movedClaim_})
            if (claim->holds(path)) claim->handTo(OpenProjectLock());
    movedClaim_.release();
    claim_.release();
    if (path.isEmpty()) return;
    try {
        ProjectConnection().open(path);
    } catch (const db::DbError& e) {
        CloseProject();
        ReportError(e, QString(), path);
    }
}

void ProjectReplacement::tellFailure(const std::exception& error, const QString& heading) {
    release();
    const auto* db = dynamic_cast<const db::DbError*>(&error);
    const bool refused = dynamic_cast<const TakenWhileBuilt*>(&error) ||
                         dynamic_cast<const WriteRefused*>(&error) || (db && db->isBusy());
    QString kept = QString::fromLatin1(kNothingWrittenText);
    if (wasOpen_ && ProjectConnection().isOpen())
        kept = QString::fromLatin1(kKeptOpenText);
    else if (existed_ && QFileInfo::exists(target_))
        kept = QString::fromLatin1(kKeptFileText);
    // A write that failed is told as the files layer tells it, naming its file; any other
    // failure in its own words.
    const WriteFault fault = WriteFaultOf(error);
    QString reason = db ? db->message() : QString::fromLocal8Bit(error.what());
    if (fault != WriteFault::Other || refused) reason = CannotWriteText(error, target_);
    ShowPlainMessage(refused ? kMsgWarning : kMsgError, SubstituteHash(heading, target_) +
                                                            QStringLiteral("\r\n") + reason +
                                                            QStringLiteral("\r\n") + kept);
}

db::Connection& ProjectReplacement::held(const QString& file) {
    ProjectLock& lock = !moved_.isEmpty() && file == moved_ ? movedClaim_ : claim_;
    if (db::Connection* connection = lock.connection()) return *connection;
    throw db::DbError(db::DbError::Kind::Closed, "The file " + file + " cannot be read.");
}

void ProjectReplacement::throwIfProtected() const {
    // A project the planner protected, one in a folder that takes no new file or on a read-only
    // file system, and another user's in a shared folder are never replaced, by the rule every
    // write keeps (the superuser bound too). A missing folder is left to the build, which says
    // why.
    ThrowIfNotReplaceable(target_);
}

bool ProjectReplacement::refusedAsProtected(const QString& heading) {
    existed_ = QFileInfo::exists(target_);
    wasOpen_ = IsOpenProject(target_);
    try {
        throwIfProtected();
    } catch (const WriteRefused& refusal) {
        tellFailure(refusal, heading);
        return true;
    }
    return false;
}

BuiltFile& ProjectReplacement::build(const char* work) {
    built_.reset();
    throwIfProtected();
    built_.emplace(target_, work);
    return *built_;
}

PlacedFile ProjectReplacement::putInPlace() {
    // A file taken already is refused while the project open here is still open.
    built_->throwIfTaken();
    // The new file is marked before it takes the name; the mark passes to the open.
    fresh_.take(*built_);
    // The open project's mark stays with the claim until the new file is in place: the project
    // open here lets go of its file only after the claim holds it.
    bool open = !letGo_.isEmpty() || IsOpenProject(target_) || IsOpenProject(moved_);
    for (ProjectLock* claim : {&claim_, &movedClaim_}) {
        const QString& file = claim == &claim_ ? target_ : moved_;
        if (file.isEmpty() || !OpenProjectLock().holds(file)) continue;
        OpenProjectLock().handTo(*claim);
        open = true;
    }
    if (open) {
        if (letGo_.isEmpty()) letGo_ = ProjectConnection().path();
        ProjectConnection().close();
    }
    // Refused at the last check, the project closed here opens again when the claim ends
    // (release): a refused replacement leaves the program as it was.
    PlacedFile placed = built_->putInPlace();
    letGo_.clear();
    return placed;
}

}  // namespace dd::core
