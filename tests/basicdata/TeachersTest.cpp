// The teachers' logic without a window: what is stored for typed texts, the two tests before
// a delete, and what a delete takes with it.

#include <gtest/gtest.h>

#include "basicdata/Teachers.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

TEST(TeachersTest, StoreTrimsAndStoresEmptyTextsAsNull) {
    test::SeededProject project;
    db::Recordset rs;
    basicdata::OpenTeachers(rs, project.db());
    rs.addNew();
    // Only the outer blanks go; the apostrophe is stored as typed. The two empty texts at the end
    // become NULL and not empty strings.
    basicdata::StoreTeacher(rs, {" O'NEIL ", "John", "", ""});
    EXPECT_EQ(project.count("UCITELJI",
                            "OZNAKA = ? AND IME = 'John' AND VMESNOIME IS NULL "
                            "AND PRIIMEK IS NULL",
                            {"O'NEIL"}),
              1);
    // An edit of the same row.
    basicdata::StoreTeacher(rs, {"ON", "", "Lee", "Neil"});
    // Without another addNew the recordset still stands on the stored row. An emptied text
    // overwrites the old one, so John turns into NULL.
    EXPECT_EQ(project.count("UCITELJI",
                            "OZNAKA = 'ON' AND IME IS NULL AND VMESNOIME = 'Lee' "
                            "AND PRIIMEK = 'Neil'"),
              1);
    // One row in total shows that the second store changed the teacher and did not add another.
    EXPECT_EQ(project.count("UCITELJI"), 1);
}

TEST(TeachersTest, OnlyLessonsOfScheduledTimetablesCount) {
    test::SeededProject project;
    const int teacher = project.teacher("JS", "John", "", "Smith");
    const int other = project.teacher("AB");
    const int arrangement = project.arrangement("2026");
    const int draft = project.timetable(arrangement, "Draft");
    const int scheduled = project.timetable(arrangement, "Autumn", true);
    const int row = project.arrangementRow(arrangement, teacher);
    const int otherRow = project.arrangementRow(arrangement, other);
    // Each teacher gets one lesson, one in the draft and one in the scheduled timetable, so a
    // count that ignored either the teacher or the timetable would be wrong below.
    project.lesson(draft, row);
    project.lesson(scheduled, otherRow);
    EXPECT_EQ(basicdata::ScheduledTeacherLessons(project.db(), teacher), 0);
    EXPECT_EQ(basicdata::ScheduledTeacherLessons(project.db(), other), 1);
    // Two more lessons on the same arrangement row give 2, so lessons are counted and not rows.
    // The draft lesson still stays out.
    project.lesson(scheduled, row, 2, 3);
    project.lesson(scheduled, row, 3, 3);
    EXPECT_EQ(basicdata::ScheduledTeacherLessons(project.db(), teacher), 2);

    EXPECT_TRUE(basicdata::TeacherHasArrangementRows(project.db(), teacher));
    // The teacher is made on the spot and has no arrangement row, which gives the negative case.
    EXPECT_FALSE(basicdata::TeacherHasArrangementRows(project.db(), project.teacher("NEW")));
}

TEST(TeachersTest, DeleteTakesRowsLessonsRoomsSubjectsAndReservations) {
    test::SeededProject project;
    const int teacher = project.teacher("JS");
    const int kept = project.teacher("KEPT");
    const int arrangement = project.arrangement("2026");
    const int timetable = project.timetable(arrangement, "Draft");
    const int row = project.arrangementRow(arrangement, teacher);
    const int keptRow = project.arrangementRow(arrangement, kept);
    project.lesson(timetable, row);
    project.lesson(timetable, keptRow);
    const int room = project.room("R1");
    const int subject = project.subject("MAT");
    // Both teachers get one row in each table, with the same room group and subject, so only the
    // teacher tells the rows apart.
    for (int id : {teacher, kept}) {
        project.insert("UCITELJ_PROSTOR", {{"ID_UCITELJA", id}, {"ID_SKUPINE_PROSTOROV", room}});
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", id}, {"ID_PREDMETA", subject}});
        project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", id}, {"DAN", 1}, {"URA", 2}});
    }

    basicdata::DeleteTeacher(project.db(), teacher);
    EXPECT_EQ(project.count("UCITELJI"), 1);
    // Each table held two rows and must now hold one. The lessons name no teacher themselves; they
    // go with the arrangement row they belong to.
    for (const char* table :
         {"RAZPORED", "TERMINI", "UCITELJ_PROSTOR", "UCITELJ_PREDMET", "PREPOVEDI_UCITELJEV"})
        EXPECT_EQ(project.count(table), 1) << table;
    // The counts alone do not tell whose row is left, so this makes sure that it is the kept
    // teacher's.
    EXPECT_EQ(project.count("RAZPORED", "ID_UCITELJA = ?", {kept}), 1);
}

}  // namespace
