#include "core/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "core/FileAside.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/OrphanRows.h"
#include "core/Paths.h"
#include "core/ProjectCopy.h"
#include "core/ProjectImport.h"
#include "core/ProjectLock.h"
#include "core/ProjectReplacement.h"
#include "core/ProjectUpgrade.h"
#include "core/Schema.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

using db::Connection;
using db::DbError;

ProjectState& state = Project();

const QString kTitle = QStringLiteral("DadadeDeziv");
const QString kMissingFile = QStringLiteral("The file # is missing.");
const QString kNoProject = QStringLiteral("No project is currently open.");
// The heading of a compaction that did not replace the file; "#" is the project.
constexpr const char* kCompactFailedText = "Project # could not be compacted.";

// The write test's answer as the files layer says it.
WriteFault FaultOf(WriteAccess access) {
    return access == WriteAccess::DiskFull ? WriteFault::NoRoom : WriteFault::WriteProtected;
}

void EnableMenus(bool open) {
    if (ProjectFrame* frame = OpenProjectFrame()) frame->EnableProjectMenus(open);
}

void SplitProjectPath(const QString& path) {
    state.projectFolder = FolderOf(path);
    state.projectFileName = QFileInfo(path).fileName();
}

// The open-file steps in which a project fails: the program goes to its no-project state.
bool FailOpen() {
    CloseProject();
    return false;
}

bool TestOpen(const QString& path) {
    Connection test;
    const bool ok = OpenConnection(test, path, true);
    test.close();
    return ok;
}

// The questions and messages of files that cannot be used.
const QString kInUseQuestion =
    QStringLiteral("The file # is in use by another program.\r\n\r\nDo you want to try again?");
const QString kDamaged =
    QStringLiteral("The file # is damaged.\r\nA backup copy of it, or a compaction, may help.");
const QString kNewer = QStringLiteral(
    "The file # was made by a newer version of the program and cannot be used by this one.");
// A project that another program has open for writing is opened here read-only, or not at all.
const QString kOpenElsewhere = QString::fromLatin1(kOpenElsewhereText);
const QString kOpenElsewhereQuestion =
    kOpenElsewhere + QStringLiteral("\r\n\r\nDo you want to open it read-only?");
const QString kReadOnlyUpgrade = QStringLiteral(
    "The project # must be upgraded, which cannot be done while it is open in another program.");
const QString kProtectedUpgrade = QStringLiteral(
    "The project # must be upgraded, which cannot be done while it is write protected (the file "
    "or its folder).");
// After why a project cannot be written here; its "#" is the project's file name.
const QString kReadOnlyQuestion =
    QStringLiteral("\r\n\r\nDo you want to open project # read-only?");
const QString kReadOnlyCaption = QStringLiteral(" (read-only)");

// The tables that every schema version of a project (and of the option database) holds.
const char* const kProjectTables[] = {"INI", "TURNUSI", "URE", "UCITELJI", "ODDELKI", "PREDMETI"};

bool HasProjectTables(Connection& c) {
    for (const char* table : kProjectTables)
        if (!c.tableExists(QString::fromLatin1(table))) return false;
    return true;
}

// A file of this version holds every table and column of the schema, but the one column that
// opening adds to a file without it: one that lacks any other would fail where the program
// reads it, so it counts as damaged.
bool HasCurrentStructure(Connection& c) {
    for (const TableDef& table : schemaTables()) {
        const QStringList present = c.columnNames(table.name);
        if (present.isEmpty()) return false;
        for (const ColumnDef& column : table.columns) {
            if (table.name == QLatin1String("IZBIRNI_PREDMETI") &&
                column.name == QLatin1String("STEVILO_UCITELJEV"))
                continue;
            if (!present.contains(column.name, Qt::CaseInsensitive)) return false;
        }
    }
    return true;
}

bool PassesQuickCheck(Connection& c) {
    return c.scalar("PRAGMA quick_check(1)").toString() == QLatin1String("ok");
}

DatabaseFileState Examine(Connection& c, const QString& path, int* version) {
    if (!QFileInfo::exists(path)) return DatabaseFileState::Missing;
    try {
        c.open(path);
        if (!HasProjectTables(c)) return DatabaseFileState::NotOurs;
        if (!PassesQuickCheck(c)) return DatabaseFileState::Damaged;
        *version = SchemaVersion(c);
        if (*version > kSchemaVersion) return DatabaseFileState::Newer;
        if (*version < 1) return DatabaseFileState::NotOurs;
        if (*version == kSchemaVersion && !HasCurrentStructure(c))
            return DatabaseFileState::Damaged;
        return DatabaseFileState::Usable;
    } catch (const DbError& e) {
        if (e.isBusy()) return DatabaseFileState::InUse;
        if (e.isCorrupt()) return DatabaseFileState::Damaged;
        return DatabaseFileState::NotOurs;
    }
}

void ReportFileState(DatabaseFileState st, const QString& path, int mode) {
    switch (st) {
        case DatabaseFileState::Missing:
            ShowMessage(kMsgError, kMissingFile, path);
            break;
        case DatabaseFileState::NotOurs:
            ShowMessage(mode, QString::fromLatin1(kWrongTypeText), path);
            break;
        case DatabaseFileState::Damaged:
            ShowMessage(mode, kDamaged, path);
            break;
        case DatabaseFileState::Newer:
            ShowMessage(mode, kNewer, path);
            break;
        case DatabaseFileState::InUse:
            ShowMessage(mode, QString::fromLatin1(kInUseText), path);
            break;
        case DatabaseFileState::Usable:
            break;
    }
}

bool AskTryAgain(const QString& path) {
    return ShowMessage(kMsgQuestion, kInUseQuestion, path) == kAnswerYes;
}

// Builds a renewed option database from the template beside pl.opm and puts it in place,
// keeping the old file, if any, as a backup. With handOver the old file's school, rooms and
// time structure go into the renewed one first; when that fails, the failure is reported
// and the renewed file starts from the bare template (the backup keeps the old data).
// Throws DbError.
void RenewOptionDatabase(bool handOver) {
    const ProgramPaths& p = Paths();
    // Never in place of a file, or in a folder, that every write is refused for.
    ThrowIfNotReplaceable(p.optionDbPath);
    // Claimed as a replaced project is (ProjectReplacement.h): never renewed under another
    // connection, which would write on into the old file or pair its log with the new one.
    ProjectLock claim;
    if (QFileInfo::exists(p.optionDbPath) &&
        (!claim.take(p.optionDbPath) || !claim.holdAlone(p.optionDbPath)))
        throw DbError(DbError::Kind::Busy,
                      "The file " + p.optionDbPath + " is in use by another program.");
    BuiltFile built(p.optionDbPath, kWorkRenewing);
    // Rows of the old file that name rows it lacks cannot enter the renewed one: they stay in
    // the backup, and the planner is told which they are.
    OrphanRows leftOut;
    QString backup;
    // Built in memory whole, then written into the file (FileAside.h).
    Connection renewed;
    renewed.create(QStringLiteral(":memory:"));
    {
        Connection templateFile;
        templateFile.openReadOnly(p.optionTemplatePath);
        db::copyCompacted(templateFile, renewed);
    }
    if (handOver) {
        try {
            // The claim holds the old file alone: it is read from a copy in memory taken
            // through the claim's connection, the only one the file allows (the file itself
            // when the claim holds none).
            std::optional<SourceCopy> copy;
            if (claim.connection()) copy.emplace(renewed, *claim.connection());
            CopyInfrastructure(copy ? QString::fromLatin1(kSourceInMemory) : p.optionDbPath,
                               renewed, InfrastructureSettings::SchoolAndNorms, &leftOut);
        } catch (const DbError& e) {
            if (e.isBusy()) throw;
            // The hand-over is one transaction: the renewed file is the template as it is.
            leftOut.clear();
            ReportError(e);
        }
    }
    built.writeDatabase(renewed);
    PlacedFile kept;
    if (QFileInfo::exists(p.optionDbPath)) backup = KeepBackup(p.optionDbPath, QString(), &kept);
    try {
        built.putInPlace();
    } catch (const DbError&) {
        // The old file stays as it was, under its name: a backup of it is no use to anyone.
        RemovePlacedFile(kept);
        throw;
    }
    if (!leftOut.isEmpty())
        ShowMessage(kMsgWarning,
                    QStringLiteral("The option database # has been renewed without these rows of "
                                   "it, which name rows that do not exist:\r\n") +
                        OrphanLines(leftOut).join(QStringLiteral("\r\n")) +
                        QStringLiteral("\r\n\r\nIts old copy is kept as #."),
                    QFileInfo(p.optionDbPath).fileName(), QFileInfo(backup).fileName());
}

bool ReportTemplateMissing() {
    ShowMessage(kMsgError, kMissingFile, Paths().optionTemplatePath);
    return false;
}

enum class OpenStep { Open, InUse, End };

// The option database is renewed when it is missing, not ours, damaged or outdated; a
// newer one ends the program untouched, and so does one in use unless the planner tries
// again.
OpenStep RenewIfNeeded(DatabaseFileState st, int version) {
    const ProgramPaths& p = Paths();
    Connection& c = OptionConnection();
    const bool outdated = st == DatabaseFileState::Usable && version < kSchemaVersion;
    if (st == DatabaseFileState::Usable && !outdated) return OpenStep::Open;
    c.close();
    if (st == DatabaseFileState::InUse) return OpenStep::InUse;
    if (st == DatabaseFileState::Newer) {
        ReportFileState(st, p.optionDbPath, kMsgError);
        return OpenStep::End;
    }
    if (!QFileInfo::exists(p.optionTemplatePath)) {
        ReportTemplateMissing();
        return OpenStep::End;
    }
    if (ReportProgramFolderTooDeep(p.optionTemplatePath)) return OpenStep::End;
    if (st == DatabaseFileState::NotOurs || st == DatabaseFileState::Damaged)
        ReportFileState(st, p.optionDbPath, kMsgWarning);
    try {
        RenewOptionDatabase(outdated);
    } catch (const DbError& e) {
        if (e.isBusy()) return OpenStep::InUse;
        ReportError(e);
        return OpenStep::End;
    }
    const DatabaseFileState renewed = ExamineDatabaseFile(c, p.optionDbPath);
    if (renewed == DatabaseFileState::InUse) return OpenStep::InUse;
    if (renewed == DatabaseFileState::Usable) return OpenStep::Open;
    ReportFileState(renewed, p.optionDbPath, kMsgError);
    return OpenStep::End;
}

OpenStep TryOpenOptionDatabase() {
    const ProgramPaths& p = Paths();
    Connection& c = OptionConnection();
    // SQLite could not open the file at all: said, and the program ends with it untouched.
    if (ReportProgramFolderTooDeep(p.optionDbPath)) return OpenStep::End;
    int version = 0;
    const DatabaseFileState st = ExamineDatabaseFile(c, p.optionDbPath, &version);
    const OpenStep renewed = RenewIfNeeded(st, version);
    if (renewed != OpenStep::Open) return renewed;
    // Judged as a project is (the superuser bound too): a protected option database is used as
    // it is, and each write of it is refused when it comes, naming what is protected
    // (OptionConnection's guard).
    const WriteAccess access =
        CheckWriteTarget(p.optionDbPath).protects() ? WriteAccess::ReadOnly : TestWriteAccess(c);
    if (access == WriteAccess::ReadOnly) return OpenStep::Open;
    if (access == WriteAccess::Writable) {
        // An option database written before the search indexes gets them, so that the
        // projects copied from it start with them; they only speed searches up, so a file
        // that refuses them is used as it is.
        try {
            db::Transaction tx(c);
            ensureSearchIndexes(c);
            tx.commit();
        } catch (const DbError&) {
        }
        return OpenStep::Open;
    }
    c.close();
    if (access == WriteAccess::InUse) return OpenStep::InUse;
    ShowMessage(kMsgError, CannotWriteMessage(FaultOf(access)), p.optionDbPath);
    return OpenStep::End;
}

// The project is open in another program, or it cannot be written here (protected): read-only
// when the planner agrees (asked question, its "#"s filled by arg1 and arg2). Nothing is
// written then, not even the repairs of opening or an upgrade: the other program has made
// them, and a protected file is kept as it is. A file of an older version (version, as
// examined) cannot be opened without its upgrade: the planner is told so instead of asked.
bool OpenReadOnly(const QString& path, int version, const QString& question, const QVariant& arg1,
                  const QVariant& arg2, bool writeProtected) {
    ProjectConnection().close();
    // The mark says that a program has the file open for writing: this one does not.
    if (OpenProjectLock().holds(path)) OpenProjectLock().release();
    if (version < kSchemaVersion) {
        ShowMessage(kMsgWarning, writeProtected ? kProtectedUpgrade : kReadOnlyUpgrade, path);
        return false;
    }
    if (ShowMessage(kMsgQuestion, question, arg1, arg2) != kAnswerYes) return false;
    try {
        ProjectConnection().openReadOnly(path);
        if (SchemaVersion(ProjectConnection()) < kSchemaVersion) {
            ShowMessage(kMsgWarning, writeProtected ? kProtectedUpgrade : kReadOnlyUpgrade, path);
            return false;
        }
    } catch (const DbError& e) {
        ReportError(e, QString(), path);
        return false;
    }
    state.readOnly = true;
    state.writeProtected = writeProtected;
    return true;
}

// A project that cannot be written here (check refused it as write protected): read-only
// when the planner agrees. The question names what is protected, the file or its folder.
bool OpenProtected(const QString& path, int version, const WriteCheck& check) {
    return OpenReadOnly(path, version, check.text() + kReadOnlyQuestion, check.first(),
                        QFileInfo(path).fileName(), true);
}

// Opens ProjectConnection on a usable, writable project, asking again while another program
// holds the file. A project that another program has open for writing (its lock is held), or
// that cannot be written here, is opened read-only when the planner agrees. False when the
// planner has been told why not (or gave up).
bool OpenProjectFile(const QString& path) {
    // SQLite would call the file of a wrong type: it cannot open it at all.
    if (QFileInfo::exists(path) && ReportDatabasePathTooLong(path)) return false;
    for (;;) {
        int version = 0;
        DatabaseFileState st = ExamineDatabaseFile(ProjectConnection(), path, &version);
        if (st == DatabaseFileState::Usable) {
            if (!OpenProjectLock().holds(path) && !OpenProjectLock().take(path))
                return OpenReadOnly(path, version, kOpenElsewhereQuestion, path, QVariant(), false);
            // Write protected by the rule every write of the program keeps (the superuser bound
            // too, whom SQLite's write test lets through), else as the write test finds it.
            WriteCheck check = CheckWriteTarget(path);
            const WriteAccess access =
                check.protects() ? WriteAccess::ReadOnly : TestWriteAccess(ProjectConnection());
            if (access == WriteAccess::Writable) return true;
            // A journal without a name is no write protection: the planner can rename it.
            const bool nameTooLong =
                access == WriteAccess::ReadOnly && !check.protects() && ProjectNameTooLong(path);
            if (access == WriteAccess::ReadOnly && !nameTooLong) {
                // The file, where the test refused it alone.
                if (!check.protects()) {
                    check.refusal = WriteRefusal::WriteProtected;
                    check.folder.clear();
                }
                return OpenProtected(path, version, check);
            }
            ProjectConnection().close();
            OpenProjectLock().release();
            if (nameTooLong) {
                ShowMessage(kMsgWarning, QString::fromLatin1(kProjectNameTooLongText), path);
                return false;
            }
            if (access != WriteAccess::InUse) {
                ShowMessage(kMsgWarning, CannotWriteMessage(FaultOf(access)), path);
                return false;
            }
            st = DatabaseFileState::InUse;
        }
        if (st != DatabaseFileState::InUse) {
            ReportFileState(st, path, kMsgWarning);
            return false;
        }
        if (!AskTryAgain(path)) return false;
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

DatabaseFileState ExamineDatabaseFile(Connection& connection, const QString& path, int* version) {
    int read = 0;
    const DatabaseFileState st = Examine(connection, path, &read);
    if (version) *version = read;
    if (st != DatabaseFileState::Usable) connection.close();
    return st;
}

namespace {

WriteAccess AccessOf(const DbError& e) {
    if (e.isBusy()) return WriteAccess::InUse;
    return e.isDiskFull() ? WriteAccess::DiskFull : WriteAccess::ReadOnly;
}

}  // namespace

WriteAccess TestWriteAccess(Connection& connection) {
    // The same value written back and rolled back: the file is tested, never changed. Its
    // journal is what the write creates first, so a full disk fails here too.
    try {
        connection.execute("BEGIN IMMEDIATE");
    } catch (const DbError& e) {
        return AccessOf(e);
    }
    WriteAccess access = WriteAccess::Writable;
    try {
        connection.execute(
            "UPDATE INI SET ATRIBUT = ATRIBUT WHERE rowid = (SELECT min(rowid) FROM INI)");
    } catch (const DbError& e) {
        access = AccessOf(e);
    }
    try {
        connection.execute("ROLLBACK");
    } catch (const DbError&) {
        // A failed write may have ended the transaction inside the engine already.
    }
    return access;
}

bool OpenOptionDatabase() {
    state.optionSchoolName.clear();
    AdoptInstalledOptionDatabase();
    for (;;) {
        const OpenStep step = TryOpenOptionDatabase();
        if (step == OpenStep::End) return false;
        if (step == OpenStep::Open) break;
        if (!AskTryAgain(Paths().optionDbPath)) return false;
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
    // A project open on the file keeps its mark through the claim; it lets go of it only when
    // the new file takes its place.
    const QString previous = ProjectConnection().isOpen() ? ProjectConnection().path() : QString();
    ProjectReplacement replacing(path);
    if (!replacing.claim()) return false;
    PlacedFile created;
    try {
        BuiltFile& built = replacing.build(kWorkCopying);
        Connection project;
        project.create(QStringLiteral(":memory:"));
        CopyOptionDatabase(project);
        built.writeDatabase(project);
        created = replacing.putInPlace();
    } catch (const DbError& e) {
        replacing.tellFailure(e, QStringLiteral("Project # could not be created."));
        return false;
    }
    replacing.release();
    if (!NewProjectTakesWrites(path, created, previous,
                               QStringLiteral("Project # could not be created.")))
        return false;
    SplitProjectPath(path);
    if (OpenProjectDatabase(path, true, &replacing.lock())) {
        AddRecentFile(path);
        return true;
    }
    ProjectConnection().close();
    // The new file, where a link to it leads (the link itself stays), and only while the name
    // still holds the file written here.
    RemovePlacedFile(created);
    return false;
}

bool NewProjectTakesWrites(const QString& path, const PlacedFile& created, const QString& previous,
                           const QString& heading) {
    WriteAccess access = WriteAccess::Writable;
    {
        Connection test;
        try {
            test.open(path);
        } catch (const DbError&) {
            return true;  // the open that follows says why
        }
        access = TestWriteAccess(test);
    }
    if (access == WriteAccess::Writable || access == WriteAccess::InUse) return true;
    const auto named = [](QString text, const QString& file) {
        return text.replace(text.indexOf('#'), 1, file);
    };
    // The heading as the command's other failures give it (ProjectReplacement::tellFailure).
    QString text = SubstituteHash(heading, path) + QStringLiteral("\r\n") +
                   named(CannotWriteLine(FaultOf(access)), path) + QStringLiteral("\r\n");
    text += RemovePlacedFile(created) ? named(QStringLiteral("The new file # was removed."), path)
                                      : named(QStringLiteral("The file # was kept."), path);
    if (!previous.isEmpty()) {
        // The project the new file replaced was let go of when it took its name.
        const bool stillOpen = ProjectConnection().isOpen();
        if (!stillOpen) CloseProject();
        text += QStringLiteral("\r\n") +
                named(stillOpen ? QStringLiteral("The project # stays open.")
                                : QStringLiteral("The project # that was open was closed."),
                      previous);
    }
    ShowPlainMessage(kMsgWarning, text);
    return false;
}

bool OpenProject(const QString& path) {
    // Refused before the project open now is let go of: this one could not be opened at all.
    if (QFileInfo::exists(path) && ReportDatabasePathTooLong(path)) return false;
    SplitProjectPath(path);
    Settings().folders[kProjectFolder] = state.projectFolder;
    const bool ok = OpenProjectDatabase(path, false);
    ShowMessage(kMsgCloseProgress, QString());
    if (!ok) return false;
    AddRecentFile(state.projectPath());
    if (ProjectFrame* frame = OpenProjectFrame()) frame->ResetTabGroups();
    state.rememberedTeacherId = -1;
    state.rememberedProgramId = -1;
    state.rememberedRoomId = -1;
    state.rememberedUnitId = -1;
    state.rememberedSubjectId = -1;
    return true;
}

bool OpenProjectDatabase(const QString& path, bool testOpen, ProjectLock* claim) {
    // The project open so far is closed from here on, and so is its lock; a claim's mark on
    // the file becomes the open project's without a moment between.
    ProjectConnection().close();
    if (claim && claim->holds(path))
        claim->handTo(OpenProjectLock());
    else
        OpenProjectLock().release();
    state.readOnly = false;
    state.writeProtected = false;
    if (testOpen && !TestOpen(path)) return FailOpen();
    if (!OpenProjectFile(path)) return FailOpen();
    // What a stopped program left beside the project (a whole copy of it among them) goes;
    // what a running one is building there stays. A protected folder is left as it is.
    if (!state.writeProtected) RemoveLeftoversBeside(ResolveWriteTarget(path).path);
    try {
        if (!state.readOnly) {
            if (!UpgradeProject()) return FailOpen();
            // An upgrade writes a new file in the old one's place (kept as a backup) and hands
            // its mark over; a file the upgrade left as it was keeps the mark it had.
            if (!OpenProjectLock().holds(ProjectConnection().path()))
                OpenProjectLock().take(ProjectConnection().path());
        }
        ValidateCurrentIds();
        if (!state.readOnly) {
            db::Transaction tx(ProjectConnection());
            SeedTurns();
            SeedShifts();
            SeedTurnShiftRows();
            SeedPeriods();
            CleanUpProject();
            ensureCascadeTriggers(ProjectConnection());
            ensureSearchIndexes(ProjectConnection());
            tx.commit();
        }
        if (!state.readOnly) EnsureTeacherCountColumn(ProjectConnection());
        LoadDefaultNorms();
        state.schoolName = ReadIniAttribute(kIniSchoolName);
    } catch (const DbError& e) {
        ReportError(e);
        return FailOpen();
    }
    if (ProjectFrame* frame = OpenProjectFrame()) {
        frame->SetCaption(kTitle + " " + state.schoolName + " - " + state.projectFileName +
                          (state.readOnly ? kReadOnlyCaption : QString()));
        frame->NapisiImeSole(state.schoolName);
    }
    EnableMenus(true);
    UpdateSingleTurnFlag();
    ResetRememberedIds();
    return true;
}

bool CheckWritable(Connection& connection) {
    return TestWriteAccess(connection) == WriteAccess::Writable;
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

namespace {

// The repair of the compaction: rows that name rows the project lacks (a room membership of a
// deleted group) break its relations, and no upgrade, import or copy of the project can take
// them. The planner is asked whether to remove them; a copy of the project as it was is kept,
// under the name the question gives (chosen before it is asked) unless a file has taken it
// since. They are found through the claim's connection, the only one the file allows, and
// left out of the compacted copy.
struct Repair {
    bool remove = false;
    QString asked;  // the backup's name the question gave
    QString kept;   // where the backup went
};

Repair AskToRemoveOrphans(db::Connection& project, const QString& path) {
    Repair repair;
    const OrphanRows orphans = FindOrphanRows(project);
    if (orphans.isEmpty()) return repair;
    const QString text =
        QStringLiteral("Project # holds rows that name rows that do not exist:\r\n") +
        OrphanLines(orphans).join(QStringLiteral("\r\n")) +
        QStringLiteral(
            "\r\n\r\nDo you want to remove them? A copy of the project as it is "
            "now is kept as #.");
    repair.asked = BackupName(path);
    if (ShowMessage(kMsgQuestion, text, state.projectFileName,
                    QFileInfo(repair.asked).fileName()) != kAnswerYes)
        return repair;
    repair.kept = KeepBackup(path, repair.asked);
    repair.remove = true;
    return repair;
}

}  // namespace

bool MayCompactProject() {
    if (!ProjectConnection().isOpen()) {
        ShowMessage(kMsgWarning, kNoProject);
        return false;
    }
    // The file is replaced: never under the program that has it open for writing.
    if (state.readOnly) {
        ShowMessage(kMsgWarning, ReadOnlyProjectText(), state.projectPath());
        return false;
    }
    // Nor when the file or its folder was protected since it was opened: refused as the
    // compaction itself refuses it.
    ProjectReplacement replacing(state.projectPath());
    return !replacing.refusedAsProtected(QString::fromLatin1(kCompactFailedText));
}

void CompactProject() {
    if (!MayCompactProject()) return;
    const QString path = state.projectPath();
    // The compacted file takes the place of this name only: the file's other names keep the
    // old one.
    if (LinkCount(path) > 1 &&
        ShowMessage(kMsgQuestion, QString::fromLatin1(kCompactHardLinksQuestion),
                    state.projectFileName) != kAnswerYes)
        return;
    ScopedBusy busy;
    // Claimed like every replaced project: no other connection reads or writes the file until
    // the compacted one is in place, so no commit is lost in the old file. Until then the
    // project's own connection is closed, and the claim reads the file.
    ProjectReplacement replacing(path);
    if (!replacing.claim()) return;
    Repair repair;
    try {
        db::Connection& project = replacing.held(path);
        repair = AskToRemoveOrphans(project, path);
        BuiltFile& compacted = replacing.build(kWorkCompacting);
        // Compacted in memory, the rows that break its relations removed there, then written
        // into the file (FileAside.h).
        Connection copy;
        copy.create(QStringLiteral(":memory:"));
        db::copyCompacted(project, copy);
        if (repair.remove) RemoveOrphanRows(copy, FindOrphanRows(copy));
        compacted.writeDatabase(copy);
        // A file without free pages may come out a page larger (its indexes are rebuilt): the
        // compaction never makes a file grow, so the original stays then, open as it was.
        if (!repair.remove && compacted.size() >= QFileInfo(path).size()) {
            replacing.release();
            ShowMessage(kMsgInfo, QStringLiteral("Project # has been compressed."),
                        state.projectFileName);
            return;
        }
        replacing.putInPlace();
    } catch (const DbError& e) {
        // The project is open as it was before the planner is told.
        replacing.release();
        if (!ProjectConnection().isOpen()) OpenProjectDatabase(path, false);
        replacing.tellFailure(e, QString::fromLatin1(kCompactFailedText));
        return;
    }
    replacing.release();
    if (!OpenProjectDatabase(path, false, &replacing.lock())) return;
    // A file that took the backup's name after the question keeps it: the planner is told
    // where the copy went.
    if (repair.remove && repair.kept != repair.asked)
        ShowMessage(kMsgInfo,
                    QStringLiteral("Project # has been compressed. A copy of the project as it "
                                   "was is kept as #."),
                    state.projectFileName, QFileInfo(repair.kept).fileName());
    else
        ShowMessage(kMsgInfo, QStringLiteral("Project # has been compressed."),
                    state.projectFileName);
}

}  // namespace dd::core
