#include "core/ProjectUpgrade.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/ProjectCopy.h"
#include "core/ProjectFiles.h"
#include "core/ProjectImport.h"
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

// The upgraded file takes the place, and the permissions, of the old one.
void CopyOptionDatabaseTo(const QString& path, const QString& backup) {
    const QString optionDb = Paths().optionDbPath;
    if (QFile::copy(optionDb, path)) {
        QFile::setPermissions(
            path, QFile::permissions(backup) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    throw DbError(DbError::Kind::Other, "The file " + optionDb + " cannot be copied to " + path);
}

// Undoes a failed upgrade: the file being filled goes, the backup takes the old name again.
// False when the backup could not be moved back (it then stays under its own name).
bool RestoreOldProject(const QString& filled, const QString& backup, const QString& oldPath) {
    ProjectConnection().close();
    if (QFileInfo::exists(filled)) QFile::remove(filled);
    std::error_code ec;
    std::filesystem::rename(backup.toStdString(), oldPath.toStdString(), ec);
    Project().projectFileName = QFileInfo(oldPath).fileName();
    return !ec;
}

void ReportFailedUpgrade(const std::exception& e, const QString& name, const QString& backup,
                         bool restored) {
    SetCurrentError(e);
    if (restored)
        ShowMessage(kMsgCurrentError,
                    QStringLiteral("Project # could not be upgraded; it has been kept as it was."),
                    name);
    else
        ShowMessage(
            kMsgCurrentError,
            QStringLiteral("Project # could not be upgraded; the old version is kept as #."), name,
            QFileInfo(backup).fileName());
    ClearCurrentError();
}

// Steps 8 to 11 of the upgrade: fill a copy of the option database at path from backup.
void FillUpgradedProject(const QString& path, const QString& backup) {
    CopyOptionDatabaseTo(path, backup);
    Connection& project = ProjectConnection();
    Connection old;
    OpenOrThrow(project, path);
    OpenOrThrow(old, backup);
    CopyOlderProject(backup, old, project);
    old.close();
    project.close();
    OpenOrThrow(project, path);
}

}  // namespace

QString UpgradedProjectPath(const QString& path) {
    if (path.right(4).toUpper() != ".KDR") return path;
    const QString renamed = path.left(path.size() - 4) + ".plr";
    return QFileInfo::exists(renamed) ? path : renamed;
}

bool UpgradeProject() {
    if (SchemaVersion(ProjectConnection()) >= kSchemaVersion) return true;
    ProjectState& state = Project();
    const QString oldPath = state.projectPath();
    const QString oldName = state.projectFileName;
    // The question names the backup that will really be written.
    const QString backupName = QFileInfo(BackupName(oldPath)).fileName();
    if (ShowMessage(kMsgQuestion, QString::fromLatin1(kUpgradeQuestion), oldName, backupName) !=
        kAnswerYes)
        return false;
    ProjectConnection().close();
    const QString backup = MoveToBackup(oldPath);
    const QString path = UpgradedProjectPath(oldPath);
    state.projectFileName = QFileInfo(path).fileName();
    ShowMessage(kMsgProgress, QStringLiteral("Upgrading project #"), state.projectFileName);
    try {
        FillUpgradedProject(path, backup);
    } catch (const std::exception& e) {
        const bool restored = RestoreOldProject(path, backup, oldPath);
        CloseProgressMessage();
        ReportFailedUpgrade(e, oldName, backup, restored);
        return false;
    }
    ShowMessage(kMsgCloseProgress, QStringLiteral("Project # has been upgraded."),
                state.projectFileName);
    return true;
}

}  // namespace dd::core
