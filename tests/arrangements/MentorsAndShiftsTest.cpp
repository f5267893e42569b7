// The mentors-and-shifts lists and save without a window: the rows of the arrangement with
// their mentor and shift, a unit whose shift is gone, teachers without a surname, and a save
// that writes the two columns of one row only.

#include <gtest/gtest.h>

#include "arrangements/MentorsAndShifts.h"
#include "platform/db/Recordset.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

// Seeds units, teachers and shifts, then reads them back through the two list queries and one
// save. The first test enrols units in two arrangements, expects the list to hold just the rows of
// one with a shift that exists, and then saves to a single row. The second checks that teachers
// stay apart when their names are equal and still have a text to show when they have no name.
TEST(MentorsAndShiftsTest, RowsOfTheArrangementWithMentorAndShift) {
    test::SeededProject project;
    const int mentor = project.teacher("JS", "John", "", "Smith");
    const int arrangement = project.arrangement("2026");
    const int other = project.arrangement("2025");
    const int a = project.unit("1A", "First A");
    const int b = project.unit("1B", "First B");
    const int gone = project.unit("1C");
    // Only shift 2 is added here; shift 1, labelled "A", already comes with the seeded project.
    project.insert("IZMENE", {{"ID", 2}, {"OZNAKA", "B"}});
    // 1B is enrolled before 1A, so the expected order of 1A first cannot come from the order of
    // insertion.
    project.insert("ODDELKI_V_PREDMETNIKU",
                   {{"ID_ODDELKA", b}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", 2}});
    project.insert("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", a},
                                             {"ID_PREDMETNIKA", arrangement},
                                             {"ID_IZMENE", 1},
                                             {"ID_RAZREDNIKA", mentor}});
    // No shift 9 exists, so this row drops out of the list: three units are enrolled but two rows
    // are expected.
    project.insert("ODDELKI_V_PREDMETNIKU",
                   {{"ID_ODDELKA", gone}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", 9}});
    // The same unit in another arrangement. It must neither appear in the list nor change when 1A
    // is saved below, so both ids have to select the row.
    project.insert("ODDELKI_V_PREDMETNIKU",
                   {{"ID_ODDELKA", a}, {"ID_PREDMETNIKA", other}, {"ID_IZMENE", 1}});
    db::Recordset rs;
    arrangements::OpenMentorRows(rs, project.db(), arrangement);
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveFirst();
    EXPECT_EQ(rs.value("OZNAKA").toString(), "1A");
    EXPECT_EQ(rs.value("IME_ODDELKA").toString(), "First A");
    EXPECT_EQ(rs.value("OZNAKA_RAZREDNIKA").toString(), "JS");
    EXPECT_EQ(rs.value("IZMENA").toString(), "A");
    rs.moveNext();
    // A unit without a mentor keeps its row and shows a null label; a missing mentor does not drop
    // it as a missing shift does.
    EXPECT_TRUE(rs.value("OZNAKA_RAZREDNIKA").isNull());
    EXPECT_EQ(rs.value("IZMENA").toString(), "B");

    // Clearing the mentor and changing the shift touch that row alone.
    arrangements::StoreMentorAndShift(project.db(), arrangement, a, QVariant(), 2);
    // The invalid QVariant passed as mentor is stored as NULL, replacing JS, and the shift goes
    // from 1 to 2.
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU",
                            "ID_ODDELKA = ? AND ID_PREDMETNIKA = ? AND ID_RAZREDNIKA IS NULL "
                            "AND ID_IZMENE = 2",
                            {a, arrangement}),
              1);
    EXPECT_EQ(
        project.count("ODDELKI_V_PREDMETNIKU", "ID_PREDMETNIKA = ? AND ID_IZMENE = 1", {other}), 1);
}

TEST(MentorsAndShiftsTest, TeachersAreListedByFullNameOrLabel) {
    test::SeededProject project;
    project.teacher("AB", "Ann", "", "Brown");
    // Same full name as AB on purpose: both must be listed, since a list merged by name would lose
    // one of the two.
    project.teacher("AB2", "Ann", "", "Brown");
    project.teacher("ZZ");
    db::Recordset rs;
    arrangements::OpenMentorTeachers(rs, project.db());
    QStringList labels;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) labels << rs.value("OZNAKA").toString();
    EXPECT_EQ(labels.size(), 3);
    EXPECT_TRUE(labels.contains("AB") && labels.contains("AB2") && labels.contains("ZZ"));
    // The check inside runs only if ZZ is found, which the line above has already made certain.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.value("OZNAKA").toString() == "ZZ") {
            EXPECT_FALSE(rs.value("RAZREDNIK").toString().isEmpty());
        }
}

}  // namespace
