#pragma once
// A large school with a filled timetable, written straight into a new project file through
// the schema code: the benchmark's own data, so that it does not wait on anything else.
//
// 50 units in 10 grades, each with 40 lessons a week (2,000 lessons, some of them split
// between two teachers), 80 teachers, 50 home rooms plus specialised rooms in groups, and a
// few reservations. Lessons are placed greedily without any overlap, so a load finds none.
// The same seed always writes the same file.

#include <QString>
#include <cstdint>

namespace dd::bench {

struct LargeSchoolIds {
    int ArrangementId = 1;
    int TimetableId = 1;
    int TurnId = 1;
    int Lessons = 0;     // termini placed
    int LessonRows = 0;  // rows of TERMINI
};

LargeSchoolIds WriteLargeSchool(const QString& path, std::uint64_t seed = 7);

}  // namespace dd::bench
