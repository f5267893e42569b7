#include "examples/ExampleInstall.h"

#include <QDir>
#include <QFileInfo>

#include "core/FileAside.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/ProjectCopy.h"
#include "core/ProjectImport.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "timetable/Construction.h"
#include "timetable/TimetableModel.h"

namespace dd::examples {
namespace {

using dd::db::DbError;

// Lets round three take at most a given number of steps: the same seed and budget always
// give the same week, however fast the machine.
class StepBudget : public dd::timetable::ConstructionSink {
  public:
    explicit StepBudget(int budget) : budget_(budget) {}
    void Watch(dd::timetable::Construction* engine) { engine_ = engine; }
    void Yield() override {
        if (++steps_ >= budget_ && engine_) engine_->Stop();
    }

  private:
    int budget_;
    int steps_ = 0;
    dd::timetable::Construction* engine_ = nullptr;
};

// Whether the option database knows a school already: a school name, a building, a room or
// a room group.
bool HoldsASchool(dd::db::Connection& option) {
    const QVariant name = option.scalar("SELECT VREDNOST FROM INI WHERE ATRIBUT = ?",
                                        {QString::fromLatin1(dd::core::kIniSchoolName)});
    if (!name.toString().trimmed().isEmpty()) return true;
    for (const char* table : {"STAVBE", "PROSTORI", "SKUPINE_PROSTOROV"}) {
        if (option.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0)
            return true;
    }
    return false;
}

// The example opens ready: when it is the project the program opens first (no recent
// project exists), its arrangement, timetable and turn become current in the settings file.
// The ids of another project the planner worked on stay as they are.
void MakeExampleCurrent(const dd::core::ProgramPaths& paths, const ExampleIds& ids) {
    // The settings file is the program's (core::Paths()): only that one can be written here.
    if (paths.iniFilePath.isEmpty() || paths.iniFilePath != dd::core::Paths().iniFilePath) return;
    for (const QString& recent : dd::core::ReadIniSection(QStringLiteral("[recent files]")))
        if (!recent.trimmed().isEmpty() && QFileInfo::exists(recent.trimmed())) return;
    dd::core::WriteIniSection(QStringLiteral("[arrangement]"), {QString::number(ids.ArrangementId)});
    dd::core::WriteIniSection(QStringLiteral("[timetable]"), {QString::number(ids.TimetableId)});
    dd::core::WriteIniSection(QStringLiteral("[turn]"), {QString::number(ids.TurnId)});
}

}  // namespace

ConstructedWeek ConstructExampleTimetable(dd::db::Connection& conn, const ExampleIds& ids,
                                          std::uint64_t seed, int stepBudget) {
    dd::timetable::ConstructionOptions options;
    options.UseGeneralRooms = true;
    options.ContinueUntilStopped = true;
    options.Seed = seed;
    StepBudget budget(stepBudget);
    dd::timetable::TimetableModel model;
    dd::timetable::Construction engine(conn, model, ids.ArrangementId, ids.TimetableId, ids.TurnId,
                                       options, &budget);
    budget.Watch(&engine);
    const dd::timetable::Preparation prepared = engine.Prepare();
    if (prepared != dd::timetable::Preparation::Ready &&
        prepared != dd::timetable::Preparation::Overbooked)
        return {0, engine.TotalHours()};
    engine.Construct();
    engine.ZapisiVBazo();
    return {engine.Placed(), engine.TotalHours()};
}

bool ShareSchoolWithOptionDatabase(const QString& examplePath, const QString& optionDbPath,
                                   const QString& templatePath) {
    if (!QFileInfo::exists(optionDbPath)) dd::core::CopyFileOver(templatePath, optionDbPath);
    dd::db::Connection option;
    option.open(optionDbPath);
    if (dd::core::SchemaVersion(option) != dd::core::kSchemaVersion) return false;
    if (HoldsASchool(option)) return false;
    dd::core::SourceAttachment attachment(option, examplePath);
    dd::core::CopySchoolAndRoomsStrict(option);
    return true;
}

InstallResult InstallExample(const dd::core::ProgramPaths& paths, const InstallSettings& settings,
                             ConstructedWeek* week) {
    const QString target = paths.exampleProjectPath;
    if (target.isEmpty() || QFileInfo::exists(target)) return InstallResult::AlreadyThere;
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw DbError(DbError::Kind::Other, "The folder " + folder + " cannot be created.");
    dd::core::BuiltFile building(target, dd::core::kWorkCreating);
    ExampleIds ids;
    {
        // Written into the built file as it is (an empty file is an empty database), so that
        // it stays the locked one.
        dd::db::Connection conn;
        conn.open(building.path());
        ids = WriteExampleSchool(conn, settings.Size, settings.Seed);
        const ConstructedWeek constructed =
            ConstructExampleTimetable(conn, ids, settings.Seed, settings.StepBudget);
        if (week) *week = constructed;
    }
    ShareSchoolWithOptionDatabase(building.path(), paths.optionDbPath, paths.optionTemplatePath);
    building.putInPlace();
    MakeExampleCurrent(paths, ids);
    return InstallResult::Installed;
}

}  // namespace dd::examples
