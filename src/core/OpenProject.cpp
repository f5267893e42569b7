#include "core/OpenProject.h"

#include <QFileInfo>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/ProjectLock.h"
#include "core/WriteTarget.h"
#include "platform/db/Connection.h"

namespace dd::core {
namespace {

ProjectFrame* mainFrame = nullptr;
ProjectState openProject;
// The message of a write the read-only project refused says why it is read-only.
[[maybe_unused]] const bool readOnlyTextInstalled =
    (SetReadOnlyProjectText(&ReadOnlyProjectText), true);
// So does a full disk that a write of it met say that the project was kept.
[[maybe_unused]] const bool openProjectTestInstalled =
    (SetOpenProjectTest(&IsOpenProject), true);

}  // namespace

void SetProjectFrame(ProjectFrame* f) {
    mainFrame = f;
}

ProjectFrame* OpenProjectFrame() {
    return mainFrame;
}

ProjectState& Project() {
    return openProject;
}

QString ReadOnlyProjectText() {
    if (!openProject.writeProtected) return QString::fromLatin1(kReadOnlyProjectText);
    // A protection the planner cannot remove is said as what it is.
    const bool readOnlyFileSystem =
        ProjectConnection().isOpen() &&
        CheckWriteTarget(ProjectConnection().path()).refusal == WriteRefusal::ReadOnlyFileSystem;
    return QString::fromLatin1(readOnlyFileSystem ? kReadOnlyFileSystemProjectText
                                                  : kWriteProtectedProjectText);
}

bool IsOpenProject(const QString& path) {
    if (path.isEmpty() || !ProjectConnection().isOpen()) return false;
    const QFileInfo open(ProjectConnection().path());
    const QFileInfo file(path);
    return open.exists() && file.exists() && open.canonicalFilePath() == file.canonicalFilePath();
}

void CloseProject() {
    ProjectConnection().close();
    OpenProjectLock().release();
    openProject.readOnly = false;
    openProject.writeProtected = false;
    if (mainFrame) mainFrame->EnableProjectMenus(false);
}

}  // namespace dd::core
