#pragma once
// The example school a new user opens first.
//
// The first run writes the medium example school as "example.plr" into "TimeTables" and
// constructs its timetable with the program's own engine: rounds one to three with a fixed
// seed and a bounded number of third-round steps, so that every installation gets the same
// week and the install never runs for long. The class hours, which the engine leaves to the
// planner, are then placed as a planner would place them on the board, so that the example's
// week is complete there. When the option database holds no school yet (no
// school name, building, room or room group), the example's school name, buildings, rooms and
// room groups go there too, in one transaction: a project made from the example (File, New
// project, Import from...) takes its rooms from the option database and so finds every room
// the example's rows name. An option database that holds any of them is left alone.
//
// The example is built under a temporary name beside its place and takes its name only when
// complete; an example that is there already is never touched. When the program will open the
// example first (no recent project exists), its arrangement, timetable and turn are written
// as the current ones into the program's settings file, so that every page of the example
// opens on them.

#include <QString>
#include <cstdint>

#include "examples/ExampleSchool.h"

namespace dd::core {
struct ProgramPaths;
}

namespace dd::examples {

// Third-round steps of the installed example's construction: enough to place nearly every
// period of the medium school, few enough to keep the first run short.
inline constexpr int kExampleStepBudget = 20000;

struct ConstructedWeek {
    int Placed = 0;  // periods placed
    int Total = 0;   // periods to place
};

// Constructs the timetable of a written example (rounds one to three, the seed, at most
// stepBudget third-round steps) and saves its lessons. Throws DbError.
ConstructedWeek ConstructExampleTimetable(dd::db::Connection& conn, const ExampleIds& ids,
                                          std::uint64_t seed, int stepBudget);

// Places the periods the construction leaves to the planner (subjects that are not placed
// automatically: the class hours) as a planner would on the board: each at the end of its
// unit's shortest day where its teacher, its unit and a room of its room group are free and
// not reserved, else wherever they are; stored as lessons placed by hand. Returns the week as
// the board counts it: every period of the arrangement, and those that stand in the
// timetable. Throws DbError.
ConstructedWeek PlaceClassHours(dd::db::Connection& conn, const ExampleIds& ids);

// The installer's line about the week: the periods placed of all the arrangement's, and how
// many are left to place on the board when any are.
QString WeekText(const ConstructedWeek& week);

// Gives the option database at optionDbPath (a copy of templatePath when it does not exist
// yet) the school name, buildings, rooms and room groups of the project at examplePath, when
// it holds none of them. An option database of another schema version is left to the
// program, which renews it. True when the school was written. Throws DbError.
bool ShareSchoolWithOptionDatabase(const QString& examplePath, const QString& optionDbPath,
                                   const QString& templatePath);
// The same from the project open on example (the example being built, in memory).
bool ShareSchoolWithOptionDatabase(dd::db::Connection& example, const QString& optionDbPath,
                                   const QString& templatePath);

struct InstallSettings {
    SchoolSize Size = SchoolSize::Medium;
    std::uint64_t Seed = 1;
    int StepBudget = kExampleStepBudget;
};

enum class InstallResult { Installed, AlreadyThere };

// Installs the example at paths.exampleProjectPath unless a file is there, sharing its
// school with the option database at paths.optionDbPath; week, when given, receives the
// week as the board counts it once the class hours are placed. Throws DbError.
InstallResult InstallExample(const dd::core::ProgramPaths& paths,
                             const InstallSettings& settings = {}, ConstructedWeek* week = nullptr);

}  // namespace dd::examples
