// The assignment lists and their save without a window: what each of the five pages offers
// and lists, the pairs a save writes into its link table, items with equal labels, and a
// failed save that leaves nothing behind.

#include <gtest/gtest.h>

#include "basicdata/Assignments.h"
#include "platform/db/Recordset.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::AssignmentKind;
using basicdata::Assignments;

namespace {

QStringList labels(db::Recordset& rs) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value("OZNAKA").toString();
    return out;
}

TEST(AssignmentsTest, RoomGroupsAreNeverOfferedButAStoredGroupIsListed) {
    test::SeededProject project;
    const int teacher = project.teacher("JS", "John", "", "Smith");
    const int r1 = project.room("R1");
    project.room("R2");
    const qint64 group = project.insert("SKUPINE_PROSTOROV", {{"ID", 500}, {"OZNAKA", "$LABS"}});
    project.insert("UCITELJ_PROSTOR", {{"ID_UCITELJA", teacher}, {"ID_SKUPINE_PROSTOROV", group}});
    project.insert("UCITELJ_PROSTOR", {{"ID_UCITELJA", teacher}, {"ID_SKUPINE_PROSTOROV", r1}});

    const Assignments rooms(project.db(), AssignmentKind::TeacherRooms);
    db::Recordset assigned, available;
    rooms.openAssigned(assigned, teacher);
    rooms.openAvailable(available, teacher);
    EXPECT_EQ(labels(assigned), QStringList({"$LABS", "R1"}));
    EXPECT_EQ(labels(available), QStringList({"R2"}));

    // The stored group can be removed like any room.
    rooms.save(teacher, {}, {int(group)});
    EXPECT_EQ(project.count("UCITELJ_PROSTOR"), 1);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR", "ID_SKUPINE_PROSTOROV = ?", {r1}), 1);
}

// Every page writes its own link table, owner and item in their columns; the lists follow.
TEST(AssignmentsTest, EachPageWritesItsOwnLinkTable) {
    test::SeededProject project;
    const int teacher = project.teacher("AB", "Ann", "", "Brown");
    const int unit = project.unit("1A", "First A");
    const int subject = project.subject("MAT", "Maths");
    const int room = project.room("R1");
    const struct {
        AssignmentKind kind;
        int owner, item;
        const char *table, *ownerColumn, *itemColumn;
    } cases[] = {
        {AssignmentKind::TeacherRooms, teacher, room, "UCITELJ_PROSTOR", "ID_UCITELJA",
         "ID_SKUPINE_PROSTOROV"},
        {AssignmentKind::TeacherSubjects, teacher, subject, "UCITELJ_PREDMET", "ID_UCITELJA",
         "ID_PREDMETA"},
        {AssignmentKind::UnitRooms, unit, room, "ODDELEK_PROSTOR", "ID_ODDELKA", "ID_PROSTORA"},
        {AssignmentKind::SubjectRooms, subject, room, "PREDMET_PROSTOR", "ID_PREDMETA",
         "ID_SKUPINE_PROSTOROV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const Assignments page(project.db(), c.kind);
        const QString pair = QStringLiteral("%1 = ? AND %2 = ?").arg(c.ownerColumn, c.itemColumn);
        page.save(c.owner, {c.item}, {});
        EXPECT_EQ(project.count(c.table, pair, {c.owner, c.item}), 1);
        db::Recordset assigned, available;
        page.openAssigned(assigned, c.owner);
        page.openAvailable(available, c.owner);
        EXPECT_EQ(assigned.recordCount(), 1);
        EXPECT_EQ(assigned.value("ID").toInt(), c.item);
        EXPECT_EQ(available.recordCount(), 0);
        page.save(c.owner, {}, {c.item});
        EXPECT_EQ(project.count(c.table), 0);
    }
}

// The subject's "Teachers" page and the teacher's "Teaches" page edit the same pairs; two
// teachers labelled alike are told apart by their ids.
TEST(AssignmentsTest, TeachersOfASubjectAreTheSubjectsOfTheTeacher) {
    test::SeededProject project;
    const int first = project.teacher("AB", "Ann", "", "Brown");
    const int second = project.teacher("AB", "Alan", "", "Black");
    const int subject = project.subject("MAT", "Maths");

    Assignments(project.db(), AssignmentKind::TeacherSubjects).save(second, {subject}, {});
    db::Recordset teachers;
    const Assignments subjectTeachers(project.db(), AssignmentKind::SubjectTeachers);
    subjectTeachers.openAssigned(teachers, subject);
    ASSERT_EQ(teachers.recordCount(), 1);
    EXPECT_EQ(teachers.value("ID").toInt(), second);

    subjectTeachers.save(subject, {first}, {second});
    EXPECT_EQ(
        project.count("UCITELJ_PREDMET", "ID_UCITELJA = ? AND ID_PREDMETA = ?", {first, subject}),
        1);
    EXPECT_EQ(project.count("UCITELJ_PREDMET"), 1);
}

TEST(AssignmentsTest, AFailedSaveLeavesNothingBehind) {
    test::SeededProject project;
    const int teacher = project.teacher("JS");
    const int r1 = project.room("R1");
    const int r2 = project.room("R2");
    project.insert("UCITELJ_PROSTOR", {{"ID_UCITELJA", teacher}, {"ID_SKUPINE_PROSTOROV", r2}});
    const Assignments rooms(project.db(), AssignmentKind::TeacherRooms);
    // 9999 names no room: the database refuses the second insert.
    EXPECT_ANY_THROW(rooms.save(teacher, {r1, 9999}, {r2}));
    EXPECT_EQ(project.count("UCITELJ_PROSTOR"), 1);
    EXPECT_EQ(project.count("UCITELJ_PROSTOR", "ID_SKUPINE_PROSTOROV = ?", {r2}), 1);
}

}  // namespace
