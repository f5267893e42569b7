#include "core/ProjectUpgrade.h"

#include <QFileInfo>

#include "core/FileAside.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/OpenProject.h"
#include "core/OrphanRows.h"
#include "core/Paths.h"
#include "core/ProjectCopy.h"
#include "core/ProjectImport.h"
#include "core/ProjectLock.h"
#include "core/ProjectReplacement.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

using db::Connection;
using db::DbError;

void OpenOrThrow(Connection& conn, const QString& path) {
    if (OpenConnection(conn, path, true)) return;
    throw DbError(DbError::Kind::Closed, "The file " + path + " cannot be opened.");
}

// What an upgrade that failed or was refused tells: the project's name, that it was kept, and
// the reason in words (never an error's number). A file that could not be written (the new
// project or the backup: no room, write protected, taken) is said as every command says it,
// naming that file; any other reason in its own text. A refusal (the file taken while it was
// built, a link that is not followed, another program's lock, rows the planner kept) is a
// warning, any other failure an error.
void ReportFailedUpgrade(const std::exception& e, const QString& name, const QString& path) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    const bool orphans = dynamic_cast<const OrphanRowsError*>(&e) != nullptr;
    const bool refused = dynamic_cast<const TakenWhileBuilt*>(&e) ||
                         dynamic_cast<const WriteRefused*>(&e) || orphans || (db && db->isBusy());
    QString reason = db ? db->message() : QString::fromLocal8Bit(e.what());
    if (!orphans && WriteFaultOf(e) != WriteFault::Other) reason = CannotWriteText(e, path);
    QString text = SubstituteHash(QString::fromLatin1(kUpgradeFailedText), name);
    if (!reason.isEmpty()) text += QStringLiteral("\r\n") + reason;
    ShowPlainMessage(refused ? kMsgWarning : kMsgError, text);
}

// Builds the upgraded project in memory: a copy of the option database filled with
// everything of the older project, read through held, the claim's connection to it, from a
// copy in memory (no other connection may attach the file the claim holds alone).
void FillUpgradedProject(Connection& project, Connection& held, const OrphanCopy& orphans) {
    project.close();
    project.create(QStringLiteral(":memory:"));
    CopyOptionDatabase(project);
    SourceCopy source(project, held);
    CopyOlderProject(QString::fromLatin1(kSourceInMemory), held, project, orphans);
}

// The old project holds rows that name rows it lacks: the upgraded one cannot hold them.
// True when the planner wants the upgrade without them.
bool AskUpgradeWithoutOrphans(const OrphanRowsError& e, const QString& name,
                              const QString& backupName) {
    const QString text = QStringLiteral("Project # holds rows that name rows that do not exist:") +
                         QStringLiteral("\r\n") +
                         OrphanLines(e.rows()).join(QStringLiteral("\r\n")) +
                         QString::fromLatin1(kUpgradeWithoutOrphansQuestion);
    return ShowMessage(kMsgQuestion | kKeepProgress, text, name, backupName) == kAnswerYes;
}

// The upgraded project takes its name; the old file is kept as the backup. Where the name
// stays, the backup is a copy made before the rename; a ".KDR" file that becomes ".plr"
// moves to its backup only after the new file is in place, still claimed. At every moment the
// project's final name holds the whole old file or the whole new one. The upgraded project is
// the old one under its new schema: it keeps the old file's permissions, under either name.
QString PutUpgradedInPlace(ProjectReplacement& replacing, const QString& oldPath,
                           const QString& backup) {
    replacing.built().standsFor(oldPath);
    if (replacing.target() == oldPath) {
        PlacedFile placed;
        const QString kept = KeepBackup(oldPath, backup, &placed);
        try {
            replacing.putInPlace();
        } catch (const DbError&) {
            // The old file stays as it was, under its name: a backup of it is no use to anyone.
            RemovePlacedFile(placed);
            throw;
        }
        return kept;
    }
    replacing.putInPlace();
    try {
        return MoveToBackup(oldPath, backup);
    } catch (const DbError&) {
        // The upgraded project is complete under its new name; the old file merely stays.
        return oldPath;
    }
}

}  // namespace

QString UpgradedProjectPath(const QString& path) {
    if (path.right(4).toUpper() != ".KDR") return path;
    const QString file = ResolveWriteTarget(path).path;
    const QString renamed = file.left(file.size() - 4) + ".plr";
    return QFileInfo::exists(renamed) ? path : renamed;
}

bool UpgradeProject() {
    if (SchemaVersion(ProjectConnection()) >= kSchemaVersion) return true;
    ProjectState& state = Project();
    const QString oldPath = state.projectPath();
    const QString oldName = state.projectFileName;
    // The question names the backup that will really be written: the name is chosen before.
    const QString backup = BackupName(oldPath);
    const QString backupName = QFileInfo(backup).fileName();
    if (ShowMessage(kMsgQuestion, QString::fromLatin1(kUpgradeQuestion), oldName, backupName) !=
        kAnswerYes)
        return false;
    if (LinkCount(oldPath) > 1 &&
        ShowMessage(kMsgQuestion, QString::fromLatin1(kUpgradeHardLinksQuestion), oldName) !=
            kAnswerYes)
        return false;
    const QString path = UpgradedProjectPath(oldPath);
    // The old file is claimed too where it moves away to its backup: no program may write
    // it meanwhile.
    ProjectReplacement replacing(path);
    if (!replacing.claim(path == oldPath ? QString() : oldPath)) return false;
    ShowMessage(kMsgProgress, QStringLiteral("Upgrading project #"), QFileInfo(path).fileName());
    // The new project is built beside its final name and takes it only when complete; until
    // then the old file stays where it was, as it was.
    QString kept;
    OrphanCopy orphans;
    orphans.advice = QString::fromLatin1(kOrphansKeptAdvice);
    try {
        // Built in memory whole, then written into the file (FileAside.h).
        Connection project;
        Connection& held = replacing.held(oldPath);
        try {
            FillUpgradedProject(project, held, orphans);
        } catch (const OrphanRowsError& e) {
            if (!AskUpgradeWithoutOrphans(e, oldName, backupName)) throw;
            // The first copy was undone whole: the project is filled again from the start.
            orphans.leaveOut = true;
            FillUpgradedProject(project, held, orphans);
        }
        replacing.build(kWorkUpgrading).writeDatabase(project);
        kept = PutUpgradedInPlace(replacing, oldPath, backup);
    } catch (const std::exception& e) {
        // The file is let go before the planner is told: no lock of the upgrade's stands on
        // it while the message is on screen.
        replacing.release();
        CloseProgressMessage();
        ReportFailedUpgrade(e, oldName, path);
        return false;
    }
    replacing.release();
    replacing.lock().handTo(OpenProjectLock());
    // A ".KDR" reached through a link became ".plr" beside the file the link led to.
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != QFileInfo(oldPath).absolutePath()) state.projectFolder = folder + '/';
    state.projectFileName = QFileInfo(path).fileName();
    try {
        OpenOrThrow(ProjectConnection(), path);
    } catch (const DbError&) {
        CloseProgressMessage();
        return false;
    }
    // A file that took the backup's name after the question keeps it: the planner is told
    // where the old version went.
    if (kept != backup && kept != oldPath)
        ShowMessage(kMsgCloseProgress,
                    QStringLiteral("Project # has been upgraded. Old version has been saved as #."),
                    state.projectFileName, QFileInfo(kept).fileName());
    else
        ShowMessage(kMsgCloseProgress, QStringLiteral("Project # has been upgraded."),
                    state.projectFileName);
    return true;
}

}  // namespace dd::core
