#pragma once
// Example schools: complete, deterministic projects for the benchmark, the tests and the
// example a new user opens.
//
// A school is written as a real project file through the schema code: buildings, general
// and specialised rooms and room groups, the periods, turns 0 and I with shift A, teachers
// with the subjects they teach, units, subjects, one arrangement with a program per grade
// (periods per week, block lengths 1 and 2, difficulties), arrangement rows with their room
// choices, a few split groups taught by two teachers at once, some teacher and unit
// reservations, and an empty timetable with the first periods of every unit.
// The same size, seed and scale always give the same file; every table is filled with bound
// parameters in one transaction. A scale of N writes N times the size's grades, each grade
// of the same shape (units, program, teachers' loads), so bigger schools can be measured.

#include <QString>
#include <cstdint>

namespace dd::db {
class Connection;
}

namespace dd::examples {

enum class SchoolSize { Small, Medium, Large };

// The ids a construction of the written school needs.
struct ExampleIds {
    int ArrangementId = 0;
    int TimetableId = 0;
    int TurnId = 0;
    int Units = 0;
};

// The number of units of a size: about 8, 24 and 48.
int UnitCount(SchoolSize size);
// "small", "medium", "large".
QString SizeName(SchoolSize size);
bool ParseSize(const QString& text, SchoolSize& size);

// Creates the schema on an empty database and writes the school.
ExampleIds WriteExampleSchool(dd::db::Connection& conn, SchoolSize size, std::uint64_t seed,
                              int scale = 1);

// Writes the school as a new project file at path, built beside it and put in place (an
// existing file is replaced).
ExampleIds CreateExampleProject(const QString& path, SchoolSize size, std::uint64_t seed,
                                int scale = 1);

}  // namespace dd::examples
