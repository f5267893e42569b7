#include "core/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/ProjectCopy.h"
#include "core/Schema.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

using db::Connection;
using db::DbError;

ProjectFrame* frame = nullptr;
ProjectState state;

const QString kTitle = QStringLiteral("DadadeDeziv");
const QString kMissingFile = QStringLiteral("The file # is missing.");
const QString kWriteProtected =
    QStringLiteral("File # is write protected.\r\nRemove protection and try again.");
const QString kNoProject = QStringLiteral("No project is currently open.");

void EnableMenus(bool open) {
    if (frame) frame->EnableProjectMenus(open);
}

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// A temporary file is created readable by its owner only; the file it becomes keeps the
// permissions of the file it replaces, or those of its source.
void TakePermissions(QFileDevice& temp, const QString& replaced, const QString& source) {
    const QString model = QFileInfo::exists(replaced) ? replaced : source;
    temp.setPermissions(QFile::permissions(model) | QFileDevice::ReadOwner |
                        QFileDevice::WriteOwner);
}

// Copies source over target through a temporary file beside target, so that target is
// either the old file or the whole copy. Throws DbError on failure.
void CopyFileOver(const QString& source, const QString& target) {
    QTemporaryFile temp(target + ".XXXXXX");
    QFile in(source);
    if (!temp.open() || !in.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other,
                      "The file " + source + " cannot be copied to " + target);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) break;
        if (temp.write(chunk) != chunk.size()) break;
    }
    if (in.error() != QFileDevice::NoError || !temp.flush() || temp.error() != QFileDevice::NoError)
        throw DbError(DbError::Kind::Other,
                      "The file " + source + " cannot be copied to " + target);
    TakePermissions(temp, target, source);
    temp.close();
    std::error_code ec;
    std::filesystem::rename(temp.fileName().toStdString(), target.toStdString(), ec);
    if (ec)
        throw DbError(DbError::Kind::Other, "The file " + target + " cannot be written: " +
                                                QString::fromStdString(ec.message()));
    temp.setAutoRemove(false);
}

void SplitProjectPath(const QString& path) {
    const QFileInfo info(path);
    state.projectFolder = info.absolutePath();
    if (!state.projectFolder.endsWith('/')) state.projectFolder += '/';
    state.projectFileName = info.fileName();
}

// The open-file steps in which a project fails: the menus go to the no-project state and
// the connection is released.
bool FailOpen() {
    EnableMenus(false);
    ProjectConnection().close();
    return false;
}

bool TestOpen(const QString& path) {
    Connection test;
    const bool ok = OpenConnection(test, path, true);
    test.close();
    return ok;
}

// Renews the option database from the template; the old file, if any, becomes a backup,
// whose name is returned ("" when there was none). Throws DbError.
QString RenewOptionDatabase() {
    const ProgramPaths& p = Paths();
    QString backup;
    if (QFileInfo::exists(p.optionDbPath)) backup = MoveToBackup(p.optionDbPath);
    CopyFileOver(p.optionTemplatePath, p.optionDbPath);
    return backup;
}

bool ReportTemplateMissing() {
    ShowMessage(kMsgError, kMissingFile, Paths().optionTemplatePath);
    return false;
}

// Opens the renewed option database and hands it the infrastructure of the backup.
bool OpenRenewedOptionDatabase(const QString& backup) {
    if (!OpenConnection(OptionConnection(), Paths().optionDbPath, true)) return false;
    if (backup.isEmpty()) return true;
    try {
        CopyInfrastructure(backup, OptionConnection());
    } catch (const DbError& e) {
        ReportError(e);
    }
    return true;
}

// The version of the option database just opened; 0 when it cannot be read.
int OptionDatabaseVersion() {
    try {
        return SchemaVersion(OptionConnection());
    } catch (const DbError&) {
        return 0;
    }
}

// When pl.opm lives in the user's data folder (the program folder cannot be written) and is
// not there yet, the one installed beside the program is its first copy, so that the school
// kept there is not lost. A failed copy leaves the renewal from the template to do the work.
void AdoptInstalledOptionDatabase() {
    const ProgramPaths& p = Paths();
    const QString installed = QDir(p.appFolder).filePath(QStringLiteral("pl.opm"));
    if (SameFile(installed, p.optionDbPath) || QFileInfo::exists(p.optionDbPath)) return;
    if (!QFileInfo::exists(installed)) return;
    try {
        CopyFileOver(installed, p.optionDbPath);
    } catch (const DbError&) {
    }
}

}  // namespace

void SetProjectFrame(ProjectFrame* f) {
    frame = f;
}

ProjectState& Project() {
    return state;
}

bool OpenOptionDatabase() {
    const ProgramPaths& p = Paths();
    state.optionSchoolName.clear();
    AdoptInstalledOptionDatabase();
    bool opened = OpenConnection(OptionConnection(), p.optionDbPath, false);
    const int version = opened ? OptionDatabaseVersion() : 0;
    if (version < kSchemaVersion) {
        // Outdated, unreadable or missing: renew it from the template. The old file stays as a
        // backup; an outdated one that could be read hands over its infrastructure.
        OptionConnection().close();
        if (!QFileInfo::exists(p.optionTemplatePath)) return ReportTemplateMissing();
        QString backup;
        try {
            backup = RenewOptionDatabase();
        } catch (const DbError& e) {
            ReportError(e);
            return false;
        }
        if (!OpenRenewedOptionDatabase(version >= 1 ? backup : QString())) return false;
    }
    if (!CheckWritable(OptionConnection())) {
        ShowMessage(kMsgError, kWriteProtected, p.optionDbPath);
        return false;
    }
    state.optionSchoolName = ReadIniAttribute(kIniSchoolName, &OptionConnection());
    return true;
}

QString DefaultNewProjectName(const QDate& today) {
    return "TimeTable " + today.toString("yyyy-MM-dd") + ".plr";
}

bool NewEmptyProject(const QString& chosenPath) {
    if (chosenPath.isEmpty()) return false;
    const QString optionDb = Paths().optionDbPath;
    if (!QFileInfo::exists(optionDb)) {
        ShowMessage(kMsgError, kMissingFile, QStringLiteral("pl.opm"));
        return false;
    }
    QString path = chosenPath;
    if (!path.endsWith(".plr", Qt::CaseInsensitive)) path += ".plr";
    if (SameFile(path, optionDb)) {
        ShowMessage(kMsgWarning, QStringLiteral("A project cannot be written over the file #."),
                    path);
        return false;
    }
    if (ProjectConnection().isOpen() && SameFile(path, ProjectConnection().path())) CloseProject();
    try {
        CopyFileOver(optionDb, path);
    } catch (const DbError& e) {
        ReportError(e);
        return false;
    }
    SplitProjectPath(path);
    if (OpenProjectDatabase(path, true)) {
        AddRecentFile(path);
        return true;
    }
    ProjectConnection().close();
    QFile::remove(path);
    return false;
}

bool OpenProject(const QString& path) {
    SplitProjectPath(path);
    Settings().folders[kProjectFolder] = state.projectFolder;
    const bool ok = OpenProjectDatabase(path, false);
    ShowMessage(kMsgCloseProgress, QString());
    if (!ok) return false;
    AddRecentFile(state.projectPath());
    if (frame) frame->ResetTabGroups();
    state.rememberedTeacherId = -1;
    state.rememberedProgramId = -1;
    state.rememberedRoomId = -1;
    state.rememberedUnitId = -1;
    state.rememberedSubjectId = -1;
    return true;
}

bool OpenProjectDatabase(const QString& path, bool testOpen) {
    if (testOpen && !TestOpen(path)) return FailOpen();
    if (!OpenConnection(ProjectConnection(), path, true)) return FailOpen();
    if (!CheckWritable(ProjectConnection())) {
        ShowMessage(kMsgWarning, kWriteProtected, path);
        return FailOpen();
    }
    try {
        if (!UpgradeProject()) return FailOpen();
        ValidateCurrentIds();
        {
            db::Transaction tx(ProjectConnection());
            SeedTurns();
            SeedShifts();
            SeedTurnShiftRows();
            SeedPeriods();
            CleanUpProject();
            tx.commit();
        }
        EnsureTeacherCountColumn(ProjectConnection());
        LoadDefaultNorms();
        state.schoolName = ReadIniAttribute(kIniSchoolName);
    } catch (const DbError& e) {
        ReportError(e);
        return FailOpen();
    }
    if (frame) {
        frame->SetCaption(kTitle + " " + state.schoolName + " - " + state.projectFileName);
        frame->NapisiImeSole(state.schoolName);
    }
    EnableMenus(true);
    UpdateSingleTurnFlag();
    return true;
}

void CloseProject() {
    ProjectConnection().close();
    EnableMenus(false);
}

bool CheckWritable(Connection& connection) {
    try {
        const int changed = connection.execute(
            "UPDATE INI SET ATRIBUT = ATRIBUT WHERE rowid = (SELECT min(rowid) FROM INI)");
        return changed == 1;
    } catch (const DbError&) {
        return false;
    }
}

void ValidateCurrentIds() {
    Connection& c = ProjectConnection();
    CurrentContext& ctx = current();
    const QVariant timetable = c.scalar("SELECT coalesce(IME, '') FROM URNIKI WHERE ID = ?",
                                        {QVariant::fromValue(ctx.timetableId)});
    ctx.timetableName = timetable.toString();
    if (timetable.isNull()) ctx.timetableId = -1;
    const QVariant arrangement = c.scalar("SELECT coalesce(IME, '') FROM PREDMETNIKI WHERE ID = ?",
                                          {QVariant::fromValue(ctx.arrangementId)});
    ctx.arrangementName = arrangement.toString();
    if (arrangement.isNull()) ctx.arrangementId = -1;
    const QVariant turn = c.scalar("SELECT coalesce(OZNAKA, '') FROM TURNUSI WHERE ID = ?",
                                   {QVariant::fromValue(ctx.turnId)});
    ctx.turnLabel = turn.toString();
    if (turn.isNull()) ctx.turnId = -1;
    if (ctx.timetableId == -1) return;
    // A timetable belongs to one arrangement; with another one current it cannot be current,
    // and neither can the turn chosen for it.
    const QVariant owner = c.scalar("SELECT ID_PREDMETNIKA FROM URNIKI WHERE ID = ?",
                                    {QVariant::fromValue(ctx.timetableId)});
    if (!owner.isNull() && owner.toLongLong() == ctx.arrangementId) return;
    ctx.timetableId = -1;
    ctx.timetableName.clear();
    ctx.turnId = -1;
    ctx.turnLabel.clear();
}

void SeedTurns() {
    // Only missing turns are added: a turn that exists keeps its label and lessons.
    Connection& c = ProjectConnection();
    c.execute(
        "INSERT INTO TURNUSI (ID, OZNAKA) SELECT 0, '0' "
        "WHERE NOT EXISTS (SELECT 1 FROM TURNUSI WHERE ID = 0)");
    c.execute(
        "INSERT INTO TURNUSI (ID, OZNAKA) SELECT 1, 'I' "
        "WHERE NOT EXISTS (SELECT 1 FROM TURNUSI WHERE ID = 1)");
}

void SeedShifts() {
    ProjectConnection().execute(
        "INSERT INTO IZMENE (ID, OZNAKA) SELECT 1, 'A' WHERE NOT EXISTS (SELECT 1 FROM IZMENE)");
}

void SeedTurnShiftRows() {
    ProjectConnection().execute(
        "INSERT INTO IZMENA_TURNUS (ID_TURNUSA, ID_IZMENE, PRVA_URA_PON, PRVA_URA_TOR, "
        "PRVA_URA_SRE, PRVA_URA_CET, PRVA_URA_PET) "
        "SELECT T.ID, I.ID, 1, 1, 1, 1, 1 FROM TURNUSI T, IZMENE I WHERE T.ID <> 0 AND "
        "NOT EXISTS (SELECT 1 FROM IZMENA_TURNUS X WHERE X.ID_TURNUSA = T.ID AND "
        "X.ID_IZMENE = I.ID)");
}

void SeedPeriods() {
    // Only missing periods are added: the names that the planner gave stay.
    Connection& c = ProjectConnection();
    for (int period = 0; period < 16; ++period) {
        const QString text = QString::number(period);
        c.execute(
            "INSERT INTO URE (URA, OZNAKA, IME) SELECT ?, ?, ? "
            "WHERE NOT EXISTS (SELECT 1 FROM URE WHERE URA = ?)",
            {period, text, text, period});
    }
}

void CleanUpProject() {
    Connection& c = ProjectConnection();
    for (const char* table : {"PROSTORI", "SKUPINE_PROSTOROV", "PREDMETI", "SKUPINE_PREDMETOV",
                              "ODDELKI", "SKUPINE_ODDELKOV", "UCITELJI"})
        c.execute(QString("DELETE FROM %1 WHERE ID < 1 OR OZNAKA IS NULL").arg(table));
    c.execute(
        "DELETE FROM SKUPINE_ODDELKOV WHERE ID NOT IN "
        "(SELECT ID_SKUPINE FROM ODDELKI_V_SKUPINI WHERE ID_SKUPINE IS NOT NULL)");
    c.execute(
        "DELETE FROM SKUPINE_PREDMETOV WHERE ID NOT IN "
        "(SELECT ID_SKUPINE FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE IS NOT NULL)");
    c.execute(
        "DELETE FROM RAZPORED WHERE ID_PREDMETI_V_SKUPINI NOT IN "
        "(SELECT ID FROM PREDMETI_V_SKUPINI)");
    c.execute("DELETE FROM PREDMETI WHERE ID NOT IN (SELECT ID FROM SKUPINE_PREDMETOV)");
    c.execute(
        "DELETE FROM TERMINI WHERE ID IN (SELECT TERMINI.ID FROM TERMINI "
        "INNER JOIN RAZPORED ON TERMINI.ID_RAZPOREDA = RAZPORED.ID "
        "INNER JOIN URNIKI ON TERMINI.ID_URNIKA = URNIKI.ID "
        "WHERE RAZPORED.ID_PREDMETNIKA <> URNIKI.ID_PREDMETNIKA)");
    c.execute(
        "UPDATE KSV_UCENEC SET PRIIMEK = trim(PRIIMEK), IME = trim(IME), "
        "VMESNOIME = trim(VMESNOIME) WHERE length(PRIIMEK) <> length(trim(PRIIMEK)) OR "
        "length(IME) <> length(trim(IME)) OR length(VMESNOIME) <> length(trim(VMESNOIME))");
    c.execute(
        "UPDATE PROGRAMI SET ID_IZBIRNEGA_NABORA = -1 WHERE ID_IZBIRNEGA_NABORA IS NULL "
        "AND ID IN (SELECT ID_IZBIRNEGA_PROGRAMA FROM SKUPINE_ODDELKOV)");
}

void LoadDefaultNorms() {
    state.defaultNormMax = ToInteger(ReadIniAttribute(kIniDefaultNormMax));
    if (state.defaultNormMax <= 0) {
        state.defaultNormMax = 28;
        state.defaultNormMin = 14;
        return;
    }
    state.defaultNormMin = ToInteger(ReadIniAttribute(kIniDefaultNormMin));
    if (state.defaultNormMin < 0 || state.defaultNormMin > state.defaultNormMax)
        state.defaultNormMin = state.defaultNormMax / 2;
}

void UpdateSingleTurnFlag() {
    state.singleTurn = ProjectConnection().scalar("SELECT count(*) FROM TURNUSI").toLongLong() < 3;
}

void SavePreferencesAsDefault() {
    if (!ProjectConnection().isOpen()) {
        ShowMessage(kMsgWarning, kNoProject);
        return;
    }
    ScopedBusy busy;
    ShowMessage(kMsgProgress, QStringLiteral("Saving preferences"));
    try {
        Connection& options = OptionConnection();
        SourceAttachment source(options, state.projectPath());
        db::Transaction tx(options);
        CopyTimeStructure(state.projectPath(), options, CopyFailure::Throw);
        tx.commit();
    } catch (const DbError& e) {
        ReportError(e);
        return;
    }
    ShowMessage(kMsgCloseProgress, QStringLiteral("Preferences saved."));
}

void CompactProject() {
    if (!ProjectConnection().isOpen()) {
        ShowMessage(kMsgWarning, kNoProject);
        return;
    }
    ScopedBusy busy;
    const QString path = state.projectPath();
    QTemporaryFile compacted(path + ".compact.XXXXXX");
    try {
        if (!compacted.open())
            throw DbError(DbError::Kind::ReadOnly,
                          "The file " + compacted.fileTemplate() + " cannot be created.");
        TakePermissions(compacted, path, path);
        compacted.close();
        ProjectConnection().execute("VACUUM INTO ?", {compacted.fileName()});
        ProjectConnection().close();
        std::error_code ec;
        std::filesystem::rename(compacted.fileName().toStdString(), path.toStdString(), ec);
        if (ec)
            throw DbError(DbError::Kind::Other, "The file " + path + " cannot be replaced: " +
                                                    QString::fromStdString(ec.message()));
        compacted.setAutoRemove(false);
    } catch (const DbError& e) {
        // Every step works on the project's file or its folder: the file errors name it.
        ReportError(e, QString(), path);
        OpenProjectDatabase(path, false);
        return;
    }
    if (!OpenProjectDatabase(path, false)) return;
    ShowMessage(kMsgInfo, QStringLiteral("Project # has been compressed."), state.projectFileName);
}

}  // namespace dd::core
