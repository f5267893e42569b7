#pragma once
// The one project that may be open at a time: its state, the main window's side of it and its
// close. Opening a project is ProjectFiles.h's; what replaces a project file
// (ProjectReplacement.h) only needs to know which file is open and to close it, so it reaches
// this unit and not the one that opens projects.
//
// The open project's connection is ProjectConnection() (MBaza.h) and its mark
// OpenProjectLock() (ProjectLock.h); CloseProject lets both go.

#include <QString>

namespace dd::core {

// What opening and closing a project changes in the main window.
class ProjectFrame {
  public:
    virtual ~ProjectFrame() = default;
    // Shows or hides the project menus; with false the caption goes back to the title.
    virtual void EnableProjectMenus(bool open) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Writes the school name on the background window.
    virtual void NapisiImeSole(const QString& schoolName) = 0;
    // Every menu group starts again on its first tab.
    virtual void ResetTabGroups() = 0;
};

// Installs the main window's side (not owned); nullptr: nothing is shown.
void SetProjectFrame(ProjectFrame* frame);
// The main window's side, or nullptr.
ProjectFrame* OpenProjectFrame();

// State kept for the open project (and the option database's school name).
struct ProjectState {
    QString optionSchoolName;  // shown on the background while no project is open
    QString schoolName;
    QString projectFolder;  // ends with a separator
    QString projectFileName;
    long defaultNormMax = 28;  // default size limits of elective groups
    long defaultNormMin = 14;
    bool singleTurn = true;  // at most the turns 0 and I
    // Opened for reading only, because another program has it open for writing (its
    // ProjectLock is held) or, with writeProtected, because the file or its folder is write
    // protected (CheckWriteTarget): every write fails with a message that says which.
    bool readOnly = false;
    bool writeProtected = false;
    long rememberedTeacherId = -1;
    long rememberedProgramId = -1;
    long rememberedRoomId = -1;
    long rememberedUnitId = -1;
    long rememberedSubjectId = -1;

    QString projectPath() const { return projectFolder + projectFileName; }
};
ProjectState& Project();

// What a write to the project open read-only is answered with, its "#" the project: why it
// is read-only and what the planner can do about it (MGlavni.h).
QString ReadOnlyProjectText();

// Whether the project open here is the file at path (whichever of its names path is).
bool IsOpenProject(const QString& path);

// Closes the open project, if any, and puts the main window in its no-project state.
void CloseProject();

}  // namespace dd::core
