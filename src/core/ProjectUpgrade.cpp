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

void ReportFailedUpgrade(const std::exception& e, const QString& name) {
    SetCurrentError(e);
    ShowMessage(kMsgCurrentError,
                QStringLiteral("Project # could not be upgraded; it has been kept as it was."),
                name);
    ClearCurrentError();
}

// Fills built, a copy of the option database, with everything of the older project read
// from its copy, which is only read.
void FillUpgradedProject(BuiltFile& built, const BuiltFile& copy, const OrphanCopy& orphans) {
    CopyOptionDatabase(built);
    Connection project;
    Connection old;
    built.openDatabase(project);
    copy.openDatabase(old);
    copy.readChecked([&] { CopyOlderProject(copy.path(), old, project, orphans); });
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
        const QString kept = KeepBackup(oldPath, backup);
        replacing.putInPlace();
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
        // The claim holds the old file alone: it is read from a copy taken through the claim.
        BuiltFile copy(oldPath, kWorkCopying);
        copy.vacuumInto(replacing.held(oldPath));
        try {
            FillUpgradedProject(replacing.build(kWorkUpgrading), copy, orphans);
        } catch (const OrphanRowsError& e) {
            if (!AskUpgradeWithoutOrphans(e, oldName, backupName)) throw;
            // The first copy was undone whole: the built file is filled again from the start.
            orphans.leaveOut = true;
            FillUpgradedProject(replacing.build(kWorkUpgrading), copy, orphans);
        }
        kept = PutUpgradedInPlace(replacing, oldPath, backup);
    } catch (const std::exception& e) {
        // The file is let go before the planner is told: no lock of the upgrade's stands on
        // it while the message is on screen.
        replacing.release();
        CloseProgressMessage();
        ReportFailedUpgrade(e, oldName);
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
