#pragma once
// The module state of the program in one place: every changeable value that lives outside a
// window, who writes it and when it is reset. Code reaches each piece through the accessor
// named here; nothing else keeps program-wide state. Tests reset what they change through
// the fixtures and guards of tests/support (ProjectFixture resets current(); ScopedMessage-
// Handler, ScopedCommandBar, ScopedLocale put back what they replaced).
//
//   current()                 this header: the current arrangement, timetable and turn with
//                             their names, and the remembered row of each listed entity;
//                             ValidateCurrentIds checks them and ResetRememberedIds forgets the
//                             rows when a project opens; TimetableDataChanged, set after a
//                             deletion on the arrangement page by teacher.
//   ProjectConnection(),      core/MBaza.h: the open project (closed while none is) and the
//   OptionConnection()        option database pl.opm, open from start-up to exit.
//   message state             core/MGlavni.h: the installed MessageHandler, the status line and
//                             command bar targets, the busy, progress and mode 5 error states
//                             and the text of why a project is read-only (OpenProject's).
//   Settings()                core/IniFile.h: what pl.INI holds (recent projects, folders, the
//                             remembered current ids, magnifications).
//   Paths()                   core/Paths.h: the program, documents and settings paths.
//   Project()                 core/OpenProject.h: the open project's file name and school
//                             name; SetProjectFrame the main window's part in opening one;
//                             written by ProjectFiles (opening) and CloseProject.
//   OpenProjectLock()         core/ProjectLock.h: the mark that this program has the project
//                             open for writing; taken and dropped by ProjectFiles, passed
//                             through a replacement by ProjectReplacement.
//   VersionText(), ...       core/MainWindowState.h: the version text, the frame-height class
//                             and whether the construction's third round runs.
//   RememberedTabs, TabLoaded core/PageMap.h: the tab last shown in each menu group and the
//                             tabs built during the group's visit.
// The page layout keeps no state here: each tab creates its own PageLayout (shell).

#include <QString>

namespace dd::core {

struct CurrentContext {
    int arrangementId = -1;  // PREDMETNIKI.ID, -1 for none
    QString arrangementName;
    int timetableId = -1;  // URNIKI.ID, -1 for none
    QString timetableName;
    int turnId = -1;  // TURNUSI.ID, -1 for none
    QString turnLabel;
    // The row last selected on any page that lists the entity; -1 for none. Every page that
    // lists it opens on that row; opening a project forgets them.
    int rememberedTeacherId = -1;
    int rememberedUnitId = -1;
    int rememberedSubjectId = -1;
    int rememberedRoomId = -1;
    int rememberedProgramId = -1;
    // The student last current in the student grids (the register, the electives' student
    // lists); it starts at 0 and, unlike the ids above, outlives the opening of a project.
    int rememberedStudentId = 0;
    // The elective set last current on the elective sets, their subjects or their units; 0
    // at start, kept like the student when a project is opened.
    int rememberedSetId = 0;
    // Set when the arrangement page by teacher deleted an arrangement row (and its lessons),
    // so that what shows timetables knows to read them again.
    bool timetableDataChanged = false;
};
// The current arrangement, timetable and turn, shared by the whole program.
CurrentContext& current();
// The remembered ids of current(), by the names the pages use.
inline int& RememberedTeacherId() {
    return current().rememberedTeacherId;
}
inline int& RememberedUnitId() {
    return current().rememberedUnitId;
}
inline int& RememberedSubjectId() {
    return current().rememberedSubjectId;
}
inline int& RememberedRoomId() {
    return current().rememberedRoomId;
}
inline int& RememberedProgramId() {
    return current().rememberedProgramId;
}
inline int& RememberedStudentId() {
    return current().rememberedStudentId;
}
inline int& RememberedSetId() {
    return current().rememberedSetId;
}
inline bool& TimetableDataChanged() {
    return current().timetableDataChanged;
}
// Every remembered id back to -1 (a project was opened).
void ResetRememberedIds();

}  // namespace dd::core
