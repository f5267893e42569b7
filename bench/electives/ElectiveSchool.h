#pragma once
// A school with students and their elective choices, written straight into a new project
// file through the schema code: the benchmark's own data.
//
// One arrangement; units of 30 students (1,500 students make 50 units); 60 teachers; two
// elective sets, one for turn I and one for turn II, each of 40 subjects and open to every
// unit. Every subject has a largest group of 16 to 30 students, a smallest of 6 to 12, one
// to three teachers (in STEVILO_UCITELJEV and as subjects the teachers teach) and one to
// three periods. Every student chooses two subjects of each set with 'I' and one with 'R',
// the subjects drawn with weights, so that some are far more popular than others.
// The same number of students and seed always write the same file; every table is filled
// with bound parameters in one transaction.

#include <QString>
#include <cstdint>

namespace dd::bench {

struct ElectiveSchoolIds {
    int ArrangementId = 0;
    int Students = 0;
    int Units = 0;
    int Subjects = 0;
    int Choices = 0;
};

ElectiveSchoolIds WriteElectiveSchool(const QString& path, int students, std::uint64_t seed = 7);

}  // namespace dd::bench
