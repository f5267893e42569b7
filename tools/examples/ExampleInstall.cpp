#include "examples/ExampleInstall.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/FileAside.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/ProjectCopy.h"
#include "core/ProjectImport.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "timetable/Construction.h"
#include "timetable/TimetableLoader.h"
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

// The board's view of one block and one cell: the model is loaded for this placing alone,
// so a placed period marks its cells taken in the model's matrices directly.
class ClassHourPlacer {
  public:
    explicit ClassHourPlacer(dd::timetable::TimetableModel& m) : m_(m) {}

    // The rooms (indexes into ModelRooms, one a row of the block) of a free position, or an
    // empty list when the block cannot stand at day and period.
    std::vector<int> FreeRooms(const dd::timetable::ModelBlock& b, int day, int period) const {
        if (!dd::timetable::InWeek(day, period)) return {};
        const dd::timetable::IndexList& units = m_.ModelUnitGroups[b.UnitGroup].Members;
        for (int k = 1; k <= dd::timetable::LastPosition(units); ++k) {
            const dd::timetable::ModelUnit& u = m_.ModelUnits[units[k]];
            if (u.Occupancy(day, period) != 0 || u.Prohibited(day, period)) return {};
        }
        std::vector<int> rooms;
        for (int r = 1; r <= dd::timetable::LastPosition(b.Rows); ++r) {
            const int t = b.Rows[r].Teacher;
            if (t > 0 && (m_.ModelTeachers[t].Occupancy(day, period).Termin != 0 ||
                          m_.ModelTeachers[t].Prohibited(day, period)))
                return {};
            const int room = FreeMember(b.Rows[r].Room, day, period, rooms);
            if (room < 0) return {};
            rooms.push_back(room);
        }
        return rooms;
    }

    // Marks the cells of a placed period taken.
    void Take(const dd::timetable::ModelBlock& b, int day, int period,
              const std::vector<int>& rooms) {
        const dd::timetable::IndexList& units = m_.ModelUnitGroups[b.UnitGroup].Members;
        for (int k = 1; k <= dd::timetable::LastPosition(units); ++k)
            m_.ModelUnits[units[k]].Occupancy(day, period) = kTaken;
        for (int r = 1; r <= dd::timetable::LastPosition(b.Rows); ++r) {
            const int t = b.Rows[r].Teacher;
            if (t > 0) m_.ModelTeachers[t].Occupancy(day, period).Termin = kTaken;
            const int room = rooms[static_cast<std::size_t>(r - 1)];
            if (room > 0) m_.ModelRooms[room].Occupancy(day, period).Termin = kTaken;
        }
    }

    // The days of the block's units by how many periods they hold, fewest first, each with
    // its first and last period (-1 on a day without lessons).
    struct Day {
        int Day, Count, First, Last;
    };
    std::vector<Day> DaysOf(const dd::timetable::ModelBlock& b) const {
        std::vector<Day> days;
        const dd::timetable::IndexList& units = m_.ModelUnitGroups[b.UnitGroup].Members;
        for (int d = 1; d <= 5; ++d) {
            Day day{d, 0, -1, -1};
            for (int p = 0; p < dd::timetable::kPeriods; ++p) {
                bool held = false;
                for (int k = 1; k <= dd::timetable::LastPosition(units); ++k)
                    held = held || m_.ModelUnits[units[k]].Occupancy(d, p) != 0;
                if (!held) continue;
                ++day.Count;
                if (day.First < 0) day.First = p;
                day.Last = p;
            }
            days.push_back(day);
        }
        std::stable_sort(days.begin(), days.end(),
                         [](const Day& a, const Day& b) { return a.Count < b.Count; });
        return days;
    }

  private:
    static constexpr int kTaken = -2;  // no termin of the model: a period placed here

    // A free, unreserved member of a room or room group other than those taken already;
    // 0 for a row without a room, -1 when none is free.
    int FreeMember(int group, int day, int period, const std::vector<int>& taken) const {
        if (group < 1) return 0;
        const dd::timetable::IndexList& members = m_.ModelRooms[group].Members;
        for (int k = 1; k <= dd::timetable::LastPosition(members); ++k) {
            const int room = members[k];
            const dd::timetable::ModelRoom& r = m_.ModelRooms[room];
            if (r.Occupancy(day, period).Termin != 0 || r.Prohibited(day, period)) continue;
            if (std::find(taken.begin(), taken.end(), room) != taken.end()) continue;
            return room;
        }
        return -1;
    }

    dd::timetable::TimetableModel& m_;
};

// Where a planner puts a period of a block: after the last lesson of one of its units' days,
// the shortest day first; then before the first; then in any free cell.
std::vector<std::pair<int, int>> CandidateCells(const ClassHourPlacer& placer,
                                                const dd::timetable::ModelBlock& b) {
    std::vector<std::pair<int, int>> cells;
    const auto days = placer.DaysOf(b);
    for (const auto& day : days)
        if (day.Last >= 0) cells.emplace_back(day.Day, day.Last + 1);
    for (const auto& day : days)
        if (day.First > 0) cells.emplace_back(day.Day, day.First - 1);
    for (const auto& day : days)
        for (int p = 1; p < dd::timetable::kPeriods; ++p) cells.emplace_back(day.Day, p);
    return cells;
}

void StoreLesson(dd::db::Connection& conn, const dd::timetable::TimetableModel& m,
                 const ExampleIds& ids, const dd::timetable::ModelBlock& b, int day, int period,
                 const std::vector<int>& rooms) {
    for (int r = 1; r <= dd::timetable::LastPosition(b.Rows); ++r) {
        const int room = rooms[static_cast<std::size_t>(r - 1)];
        conn.execute(
            "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP, "
            "ID_TURNUSA, ODDELEK_NASTISNJEN, PROSTOR_NATISNJEN, UCITELJ_NATISNJEN) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
            {ids.TimetableId, b.Rows[r].ArrangementRowId,
             room > 0 ? QVariant(m.ModelRooms[room].Id) : QVariant(), day, period,
             QString(QChar::fromLatin1(dd::timetable::kTypeManual)), ids.TurnId});
    }
}

}  // namespace

ConstructedWeek PlaceClassHours(dd::db::Connection& conn, const ExampleIds& ids) {
    dd::timetable::TimetableModel model;
    dd::timetable::LoadTimetable(conn, model, {ids.ArrangementId, ids.TimetableId, ids.TurnId, {}},
                                 false);
    ClassHourPlacer placer(model);
    ConstructedWeek week;
    dd::db::Transaction transaction(conn);
    for (int i = 1; i <= dd::timetable::LastPosition(model.ModelBlocks); ++i) {
        const dd::timetable::ModelBlock& b = model.ModelBlocks[i];
        week.Total += b.Hours;
        int left = std::max(0, b.HoursLeft);
        // Only single periods: a longer lesson of such a subject is left to the planner.
        const bool byHand = b.Difficulty == dd::timetable::kNonAutomatic && b.BlockLength <= 1 &&
                            dd::timetable::LastPosition(b.Rows) > 0;
        for (const auto& [day, period] : CandidateCells(placer, b)) {
            if (!byHand || left == 0) break;
            const std::vector<int> rooms = placer.FreeRooms(b, day, period);
            if (rooms.empty()) continue;
            StoreLesson(conn, model, ids, b, day, period, rooms);
            placer.Take(b, day, period, rooms);
            --left;
        }
        week.Placed += b.Hours - left;
    }
    transaction.commit();
    return week;
}

QString WeekText(const ConstructedWeek& week) {
    QString text = QStringLiteral("%1 of %2 periods placed").arg(week.Placed).arg(week.Total);
    if (week.Placed < week.Total)
        text += QStringLiteral(", %1 left to place on the board").arg(week.Total - week.Placed);
    return text;
}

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

namespace {

// Gives the option database the school of the source that attach attaches to it (above).
template <typename Attach>
bool ShareSchool(const QString& optionDbPath, const QString& templatePath, Attach attach) {
    if (!QFileInfo::exists(optionDbPath)) dd::core::CopyFileOver(templatePath, optionDbPath);
    dd::db::Connection option;
    option.open(optionDbPath);
    if (dd::core::SchemaVersion(option) != dd::core::kSchemaVersion) return false;
    if (HoldsASchool(option)) return false;
    const auto attachment = attach(option);
    dd::core::CopySchoolAndRoomsStrict(option);
    return true;
}

}  // namespace

bool ShareSchoolWithOptionDatabase(const QString& examplePath, const QString& optionDbPath,
                                   const QString& templatePath) {
    return ShareSchool(optionDbPath, templatePath, [&](dd::db::Connection& option) {
        return std::make_unique<dd::core::SourceAttachment>(option, examplePath);
    });
}

bool ShareSchoolWithOptionDatabase(dd::db::Connection& example, const QString& optionDbPath,
                                   const QString& templatePath) {
    return ShareSchool(optionDbPath, templatePath, [&](dd::db::Connection& option) {
        return std::make_unique<dd::core::SourceCopy>(option, example);
    });
}

InstallResult InstallExample(const dd::core::ProgramPaths& paths, const InstallSettings& settings,
                             ConstructedWeek* week) {
    const QString target = paths.exampleProjectPath;
    if (target.isEmpty() || QFileInfo::exists(target)) return InstallResult::AlreadyThere;
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw DbError(DbError::Kind::Other, "The folder " + folder + " cannot be created.");
    dd::core::BuiltFile building(target, dd::core::kWorkCreating);
    // Built in memory, then written into the file (FileAside.h).
    dd::db::Connection conn;
    conn.create(QStringLiteral(":memory:"));
    const ExampleIds ids = WriteExampleSchool(conn, settings.Size, settings.Seed);
    ConstructExampleTimetable(conn, ids, settings.Seed, settings.StepBudget);
    const ConstructedWeek onTheBoard = PlaceClassHours(conn, ids);
    if (week) *week = onTheBoard;
    ShareSchoolWithOptionDatabase(conn, paths.optionDbPath, paths.optionTemplatePath);
    building.writeDatabase(conn);
    building.putInPlace();
    MakeExampleCurrent(paths, ids);
    return InstallResult::Installed;
}

}  // namespace dd::examples
