#pragma once
// A small seeded project for page and logic tests: a fresh ProjectFixture with the time
// structure (turns 0 and I, shift A, periods 0 to 15) and builders of the rows the pages
// meet. Each builder inserts the smallest consistent set of rows and returns the new id;
// units, subjects and rooms come with their own one-member groups, as the program keeps them.
//
//   test::SeededProject project;
//   const int teacher = project.teacher("JS", "John", "", "Smith");
//   const int arrangement = project.arrangement("2026");
//   const int timetable = project.timetable(arrangement, "Autumn", /*scheduled=*/true);
//   project.lesson(timetable, project.arrangementRow(arrangement, teacher));

#include <QString>

#include "support/ProjectFixture.h"

namespace dd::test {

class SeededProject : public ProjectFixture {
  public:
    SeededProject();

    // UCITELJI; empty names are stored as Null.
    int teacher(const QString& label, const QString& name = {}, const QString& middleName = {},
                const QString& lastName = {});
    // ODDELKI with its own SKUPINE_ODDELKOV row and membership.
    int unit(const QString& label, const QString& name = {});
    // PREDMETI with its own SKUPINE_PREDMETOV row and PREDMETI_V_SKUPINI membership.
    int subject(const QString& label, const QString& name = {});
    // PROSTORI with its own SKUPINE_PROSTOROV row and membership.
    int room(const QString& label, const QString& name = {});
    // PREDMETNIKI.
    int arrangement(const QString& name);
    // URNIKI of the arrangement; scheduled adds a VELJAVNOST_URNIKA row (a validity interval).
    int timetable(int arrangementId, const QString& name, bool scheduled = false);
    // RAZPORED of the arrangement with the teacher (and optionally a unit's own group and a
    // subject's own group), turn 0.
    int arrangementRow(int arrangementId, int teacherId, int unitId = 0, int subjectId = 0);
    // TERMINI: an automatic lesson of the row in the timetable, turn 0.
    int lesson(int timetableId, int arrangementRowId, int day = 1, int period = 1);

  private:
    int nextId(const QString& table, const QString& groupTable);
};

}  // namespace dd::test
