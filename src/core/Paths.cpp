#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "core/WriteTarget.h"

namespace dd::core {
namespace {

ProgramPaths paths;

QString InFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

QString DocumentsFolder(const QString& given) {
    if (!given.isEmpty()) return given;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty()) return docs;
    return QDir::homePath();
}

// The folder for pl.INI and pl.opm: the program folder when it can be written, else the
// user's data folder, created when missing.
QString DataFolder(const QString& appFolder, const QString& userDataFolder) {
    if (FolderIsWritable(appFolder)) return appFolder;
    QString folder = userDataFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) return appFolder;
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

const ProgramPaths& Paths() {
    return paths;
}

void SetPaths(const ProgramPaths& p) {
    paths = p;
}

bool FolderIsWritable(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    // By the rule every write of the program keeps (the superuser bound too): a folder without
    // write permission, or on a read-only file system, takes no file of the program's.
    if (CheckWriteTarget(InFolder(folder, QStringLiteral("write-test"))).protects()) return false;
    QTemporaryFile probe(InFolder(folder, QStringLiteral("write-test-XXXXXX")));
    return probe.open();
}

void SetUpPaths(const QString& appFolder, const QString& userDataFolder,
                const QString& documentsFolder) {
    ProgramPaths p;
    p.appFolder = QDir::cleanPath(appFolder);
    p.dataFolder = QDir::cleanPath(DataFolder(p.appFolder, userDataFolder));
    p.timetablesFolder = InFolder(DocumentsFolder(documentsFolder), QStringLiteral("TimeTables"));
    p.iniFilePath = InFolder(p.dataFolder, QStringLiteral("pl.INI"));
    p.optionDbPath = InFolder(p.dataFolder, QStringLiteral("pl.opm"));
    p.optionTemplatePath = InFolder(p.appFolder, QStringLiteral("pl.opp"));
    p.logoPath = InFolder(p.appFolder, QStringLiteral("pl.gif"));
    p.styleSheetPath = InFolder(p.appFolder, QStringLiteral("pl.css"));
    p.dotsImagePath = InFolder(p.appFolder, QStringLiteral("dots.gif"));
    p.helpFilePath = InFolder(p.appFolder, QStringLiteral("Pl-Eng.chm"));
    p.exampleProjectPath = InFolder(p.timetablesFolder, QStringLiteral("example.plr"));
    paths = p;
}

QString FolderOf(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace dd::core
