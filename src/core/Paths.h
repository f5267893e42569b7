#pragma once
// The folders and data files of the program, fixed once at start-up.
//
// The program folder holds the read-only files that come with the program (the template
// pl.opp, the style sheet, the pictures, the help file). The settings file pl.INI and the
// option database pl.opm are written while the program runs, so they live in the program
// folder only when the program may write there; otherwise they move to the user's data
// folder, and the program works as before instead of failing for lack of write access.

#include <QString>

namespace dd::core {

struct ProgramPaths {
    QString appFolder;           // the folder the program was started from
    QString dataFolder;          // where pl.INI and pl.opm live (appFolder when writable)
    QString timetablesFolder;    // "TimeTables" in the documents folder; not created
    QString iniFilePath;         // pl.INI
    QString optionDbPath;        // pl.opm
    QString optionTemplatePath;  // pl.opp
    QString logoPath;            // pl.gif
    QString styleSheetPath;      // pl.css
    QString dotsImagePath;       // dots.gif
    QString helpFilePath;        // Pl-Eng.chm
    QString exampleProjectPath;  // example.plr in timetablesFolder
};

// The paths in use (empty until SetUpPaths ran).
const ProgramPaths& Paths();

// Fixes the paths. appFolder is the executable's folder; userDataFolder replaces it for the
// written files when appFolder cannot be written (empty: the platform's application data
// folder); documentsFolder is the user's documents folder (empty: the platform's; when that
// cannot be determined either, the home folder).
void SetUpPaths(const QString& appFolder, const QString& userDataFolder = QString(),
                const QString& documentsFolder = QString());

// Replaces the paths as a whole (tests that place the files themselves).
void SetPaths(const ProgramPaths& paths);

// Whether a new file can be created in folder (the folder must exist), by the rule every write
// keeps (CheckWriteTarget: a folder without write permission takes none, whoever runs the
// program).
bool FolderIsWritable(const QString& folder);

// The folder of the file at path, absolute and ending with a separator: the form in which the
// program keeps folders (a project's folder, the folders remembered in the settings) and
// writes a file's companions beside it.
QString FolderOf(const QString& path);

// Whether a and b name the same file: where their links lead when both exist, else their
// absolute paths cleaned.
bool SameFile(const QString& a, const QString& b);

}  // namespace dd::core
