#pragma once
// The settings file pl.INI: what the planner set up, kept from one run to the next.
//
// The file is a list of lines: a section line in square brackets ("[recent files]") followed
// by its value lines, one value per line and without keys, up to the next line that begins
// with "[". A value line is taken whole (a folder with a comma in its name stays one value).
// Every write reads the whole file and writes it anew through a temporary file that replaces
// the old one only when it is complete (WriteFileOver, FileAside.h), so a crash never leaves
// half a file; SaveIni builds every section it writes into one file and puts it in place once,
// so a crash leaves the old settings or the new ones, never some of each. The sections that
// LoadIni reads and those SaveIni writes are one table (IniSectionNames). A section that
// cannot be read is empty, a write that fails changes nothing; only the write at the end of
// the program, which holds what the planner set up in the run, says that it failed.
//
// LoadIni reads the file once at start-up into Settings() and the current arrangement,
// timetable and turn; SaveIni writes them back when the main window terminates. The recent
// projects are written at once whenever they change (AddRecentFile).

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace dd::core {

// What LoadIni fills and SaveIni writes (apart from the current ids, which are part of the
// current context).
struct IniSettings {
    QStringList recentFiles;  // newest first, at most five, no empty entry
    // 0 import, 1 elementary data, 2 arrangements, 3 management, 4 timetables, 5 html,
    // 6 projects (open, new, import of infrastructure), 7 substitutions, 8 source project
    std::array<QString, 9> folders;
    std::array<float, 2> magnification{1.0f, 1.0f};  // zoom of the two preview slots; 1 = 100 %
    bool previewMaximized = true;

    // Option check boxes of the pages, each entry "Y" or "N".
    QStringList individualUnitsOptions;     // 7
    QStringList individualStudentsOptions;  // 7
    QStringList individualTeachersOptions;  // 5
    QStringList freeStudentsOptions;        // 2
    QStringList individualRoomsOptions;     // 6
    QStringList tabularUnitsOptions;        // 9
    QStringList tabularRoomsOptions;        // 8
    QStringList tabularTeachersOptions;     // 9
    QStringList constructionOptions;        // 5
    QString timetableDeletionOption = QStringLiteral("N");
    QString electiveUseTeachers = QStringLiteral("N");
    QStringList printOptions;  // 6: "N", "N", "Y", "Y", "", ""

    IniSettings();  // every entry at its default
};

// The current ids as the settings file keeps them (-1: none).
struct IniCurrentIds {
    int arrangementId = -1;
    int timetableId = -1;
    int turnId = -1;
};

inline constexpr int kMaxRecentFiles = 5;
inline constexpr const char* kSettingsNotSavedText = "The settings could not be saved.";
inline constexpr int kProjectFolder = 6;        // Folders entry of the project files
inline constexpr int kSourceProjectFolder = 8;  // Folders entry of the import source

// The settings in use.
IniSettings& Settings();

// The full path of pl.INI; creates the file empty when it does not exist.
QString EnsureIniFile();

// The value lines of section (given with its brackets); empty when it is missing, has no
// lines or the file cannot be read. A section present twice is read from its first place.
QStringList ReadIniSection(const QString& section);
// Replaces the value lines of every occurrence of section by values, or appends the section
// with them at the end of the file.
void WriteIniSection(const QString& section, const QStringList& values);

// Reads the whole file into settings and ids, each entry at its default where the file has
// nothing acceptable.
void LoadIni(IniSettings& settings, IniCurrentIds& ids);
// Writes every section but "[recent files]" in one rewrite of the file; sections keep their
// place and those the file lacks are appended. Empty when written, else the sentence that
// says why the file was not (naming it: no room on its disk, write protected ...).
QString SaveIni(const IniSettings& settings, const IniCurrentIds& ids);

// The sections of the file in the order of its table: every one LoadIni reads, or those
// SaveIni writes (all but "[recent files]"), in the order it appends them to a file without.
enum class IniSectionUse { Loaded, Saved };
QStringList IniSectionNames(IniSectionUse use);

// Start-up and shutdown: Settings() and the current ids of the current context from and to
// the file. LoadIni also rebuilds the recent-projects menu; the names of the current ids are
// filled when a project opens. SaveIni, at the end of the program, tells the planner when the
// file could not be written (kSettingsNotSavedText, why, and what was kept).
void LoadIni();
void SaveIni();

// Puts path at the head of Settings().recentFiles (moving it there when listed, exactly as
// spelled; dropping the fifth entry otherwise), writes "[recent files]" and rebuilds the menu.
void AddRecentFile(const QString& path);

// The window's rebuild of the recent-project menu items; called after the list changed.
using RecentMenuBuilder = std::function<void(const QStringList& recentFiles)>;
void SetRecentMenuBuilder(RecentMenuBuilder builder);

}  // namespace dd::core
