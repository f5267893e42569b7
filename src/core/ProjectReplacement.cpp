#include "core/ProjectReplacement.h"

#include <QFileInfo>

#include "core/MBaza.h"
#include "core/ProjectFiles.h"
#include "platform/db/Connection.h"

namespace dd::core {
namespace {

// Whether the project open here is the file at path.
bool IsOpenProject(const QString& path) {
    if (path.isEmpty() || !ProjectConnection().isOpen()) return false;
    const QFileInfo open(ProjectConnection().path());
    const QFileInfo file(path);
    return open.exists() && file.exists() && open.canonicalFilePath() == file.canonicalFilePath();
}

}  // namespace

ProjectReplacement::ProjectReplacement(const QString& target) : target_(target) {}

ProjectReplacement::~ProjectReplacement() {
    release();
}

bool ProjectReplacement::claim(const QString& moved) {
    release();
    moved_ = moved;
    if (!ClaimProjectTarget(target_, claim_)) return false;
    if (moved_.isEmpty() || ClaimProjectTarget(moved_, movedClaim_)) return true;
    release();
    return false;
}

void ProjectReplacement::release() {
    movedClaim_.release();
    claim_.release();
}

BuiltFile& ProjectReplacement::build(const char* work) {
    built_.reset();
    built_.emplace(target_, work);
    return *built_;
}

PlacedFile ProjectReplacement::putInPlace() {
    // The new file is marked before it takes the name; the mark passes to the open.
    fresh_.take(*built_);
    // The open project's mark stays with the claim until the new file is in place: the project
    // open here lets go of its file only after the claim holds it.
    bool open = IsOpenProject(target_) || IsOpenProject(moved_);
    for (ProjectLock* claim : {&claim_, &movedClaim_}) {
        const QString& file = claim == &claim_ ? target_ : moved_;
        if (file.isEmpty() || !OpenProjectLock().holds(file)) continue;
        OpenProjectLock().handTo(*claim);
        open = true;
    }
    if (open) CloseProject();
    return built_->putInPlace();
}

}  // namespace dd::core
