// The subjects' logic without a window: a new subject with its own group and membership, the
// type stored as typed, the group kept in step on an edit, the scheduled and dependants
// tests, and what a delete takes with it.

#include <gtest/gtest.h>

#include "basicdata/Subjects.h"
#include "core/MBaza.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

// The caller chooses the id, so a test can place a group above or below the ids that subjects get.
// An empty member list gives a group with no membership rows at all.
int dollarGroup(test::SeededProject& project, int id, const QString& label,
                std::initializer_list<int> members) {
    project.insert("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}});
    for (int subject : members)
        project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", id}, {"ID_PREDMETA", subject}});
    return id;
}

// An arrangement row that teaches the subject in its own group.
int subjectRow(test::SeededProject& project, int arrangement, int subject, int group = 0) {
    // A group of 0 stands for the subject's own group, which works because that group has the
    // subject's id: subject 2 without a group gives a row with group 2 and subject 2. With a group
    // passed, the row still names the subject, so the two columns can differ.
    return int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", arrangement},
                                           {"ID_SKUPINE_PREDMETOV", group ? group : subject},
                                           {"ID_PREDMETA", subject},
                                           {"ID_TURNUSA", 0}}));
}

TEST(SubjectsTest, TheFirstSubjectGetsId2ItsOwnGroupAndItsTypeAsTyped) {
    test::SeededProject project;
    db::Recordset rs;
    basicdata::OpenSubjects(rs, project.db());
    rs.addNew();
    // The store writes to the row the recordset stands on, so addNew has to come first; the last
    // argument tells it that the subject is new and needs an id, a group and a membership. The
    // empty name ends up as NULL, but the empty type stays an empty text.
    basicdata::StoreSubject(rs, project.db(), {"MAT", "", "", true}, true);
    EXPECT_EQ(project.count("PREDMETI",
                            "ID = 2 AND OZNAKA = 'MAT' AND IME IS NULL AND TIP = '' "
                            "AND KABINETNI = -1"),
              1);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV",
                            "ID = 2 AND OZNAKA = 'MAT' AND IME IS NULL AND "
                            "ID_RAZ_PREDMETNIKA IS NULL"),
              1);
    // The membership ties the own group to its subject, both with id 2, and needs a key of its
    // own.
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI",
                            "ID_SKUPINE = 2 AND ID_PREDMETA = 2 AND ID IS NOT NULL AND "
                            "ID_IZBIRNEGA_PREDMETA IS NULL"),
              1);

    // An edit: the type keeps its blanks, the own group follows label and name.
    basicdata::StoreSubject(rs, project.db(), {"O'NEIL", "Math's", " lab", false}, false);
    // The label and name are bound as parameters because their apostrophes would end a quoted
    // text. The id is still 2, the type keeps its leading blank and the flag goes from -1 to 0.
    EXPECT_EQ(project.count("PREDMETI",
                            "ID = 2 AND OZNAKA = ? AND IME = ? AND TIP = ' lab' AND "
                            "KABINETNI = 0",
                            {"O'NEIL", "Math's"}),
              1);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = 2 AND OZNAKA = ? AND IME = ?",
                            {"O'NEIL", "Math's"}),
              1);
    // The edit passes false, so it must not add a second membership for the own group.
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI"), 1);
}

TEST(SubjectsTest, ANewSubjectsIdFollowsTheLargestIdOfSubjectsAndGroups) {
    test::SeededProject project;
    // The argument is evaluated before the call, so BIO gets its id while group 30 does not exist
    // yet. That leaves the largest id with a group and not with a subject.
    dollarGroup(project, 30, "$SCI", {project.subject("BIO")});
    // The larger of the two maximums counts: 30 + 1 = 31. An id taken from the subjects alone
    // could later meet a group that already has it, since a subject and its own group share one
    // id.
    EXPECT_EQ(basicdata::NextSubjectId(project.db()), 31);
}

TEST(SubjectsTest, ALabelAnotherSubjectHasIsRefusedAsADuplicate) {
    test::SeededProject project;
    const int mat = project.subject("MAT");
    project.subject("ENG");
    db::Recordset rs;
    basicdata::OpenSubjects(rs, project.db());
    // The store below changes the current row, so the test first makes sure that this is ENG,
    // though MAT was made before it.
    ASSERT_EQ(rs.value("OZNAKA").toString(), "ENG");
    try {
        // The label differs from MAT only in case, so the refusal also shows that labels are
        // compared without regard to case.
        basicdata::StoreSubject(rs, project.db(), {"mat", "English", "", false}, false);
        FAIL() << "stored a duplicate label";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.nativeError(), db::kNativeDuplicate);
    }
    // ENG's own group must not have taken the label either. One group is called MAT, and the next
    // check shows that it is the one with MAT's id.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "OZNAKA = 'MAT'"), 1);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ? AND OZNAKA = 'MAT'", {mat}), 1);
}

TEST(SubjectsTest, OnlyTheSubjectsLessonsInScheduledTimetablesCount) {
    test::SeededProject project;
    const int mat = project.subject("MAT");
    const int eng = project.subject("ENG");
    const int arrangement = project.arrangement("2026");
    const int draft = project.timetable(arrangement, "Draft");
    const int scheduled = project.timetable(arrangement, "Autumn", true);
    // The lesson lies in a timetable that is not scheduled. It therefore adds nothing to the
    // lesson count, while its arrangement row alone is enough for the second test.
    project.lesson(draft, subjectRow(project, arrangement, mat));
    EXPECT_EQ(basicdata::ScheduledSubjectLessons(project.db(), mat), 0);
    EXPECT_TRUE(basicdata::SubjectHasArrangementRows(project.db(), mat));
    EXPECT_FALSE(basicdata::SubjectHasArrangementRows(project.db(), eng));
    project.lesson(scheduled, subjectRow(project, arrangement, eng));
    // The scheduled lesson belongs to ENG, so the count for MAT stays at 0: the subject and the
    // timetable both have to match.
    EXPECT_EQ(basicdata::ScheduledSubjectLessons(project.db(), mat), 0);
    EXPECT_EQ(basicdata::ScheduledSubjectLessons(project.db(), eng), 1);
}

TEST(SubjectsTest, DeleteTakesTheOwnGroupItsRowsAndEveryGroupLeftWithoutMembers) {
    test::SeededProject project;
    const int mat = project.subject("MAT");
    const int eng = project.subject("ENG");
    // The three groups cover the cases of the clean-up: one that loses its last member, one that
    // keeps ENG, and one that had no members before the delete.
    const int onlyThis = dollarGroup(project, 50, "$ONLY", {mat});
    const int shared = dollarGroup(project, 51, "$BOTH", {mat, eng});
    const int emptyBefore = dollarGroup(project, 52, "$EMPTY", {});
    const int arrangement = project.arrangement("2026");
    const int draft = project.timetable(arrangement, "Draft");
    const int program = int(project.insert("PROGRAMI", {{"OZNAKA", "P"}}));
    for (int group : {mat, onlyThis, shared})
        project.insert(
            "PREDMETI_V_PROGRAMU",
            {{"ID_PROGRAMA", program}, {"ID_SKUPINE_PREDMETOV", group}, {"ID_TURNUSA", 0}});
    project.lesson(draft, subjectRow(project, arrangement, mat));
    // This row teaches ENG in a group that MAT also belongs to. It must outlive the delete, as
    // neither its subject nor its group goes.
    project.lesson(draft, subjectRow(project, arrangement, eng, shared));

    basicdata::DeleteSubject(project.db(), mat);

    EXPECT_EQ(project.count("PREDMETI"), 1);
    // The group that was empty from the start goes too, so the delete clears every group without
    // members and not just those it has emptied itself.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID IN (?, ?, ?)", {mat, onlyThis, emptyBefore}),
              0);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID IN (?, ?)", {eng, shared}), 2);
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_PREDMETA = ?", {mat}), 0);
    // Of five memberships, the three that name MAT go: its own group, $ONLY and $BOTH. ENG stays
    // in its own group and in $BOTH.
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI"), 2);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU", "ID_SKUPINE_PREDMETOV = ?", {shared}), 1);
    // The program had three lines; those of MAT's own group and $ONLY went with their groups.
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 1);
    EXPECT_EQ(project.count("RAZPORED"), 1);
    EXPECT_EQ(project.count("TERMINI"), 1);
}

// Tables that name a subject without a cascade. A new subject takes the deleted one's id, so
// any row left behind would turn up under the new subject; a substitution only loses it.
TEST(SubjectsTest, ANewSubjectWithADeletedSubjectsIdInheritsNoRows) {
    test::SeededProject project;
    const int kept = project.subject("ENG");
    // A group that outlives the subject, made before it so that the subject has the top id.
    const int shared = dollarGroup(project, kept + 1, "$BOTH", {kept});
    // The top id is what makes the reuse below happen: with ENG at 2 and the group at 3, the
    // subject comes after both, and once it is deleted its id is the next one again.
    const int subject = project.subject("MAT");
    project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", shared}, {"ID_PREDMETA", subject}});
    const int teacher = project.teacher("T");
    const int roomGroup = project.room("R1");
    const int arrangement = project.arrangement("2026");
    const int set = int(project.insert("IZBIRNI_NABORI", {{"IME", "Set"}}));
    // Both subjects get the same rows, so the checks at the end can tell a delete that leaves rows
    // behind from one that takes too many.
    for (int id : {kept, subject}) {
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teacher}, {"ID_PREDMETA", id}});
        project.insert("PREDMET_PROSTOR",
                       {{"ID_PREDMETA", id}, {"ID_SKUPINE_PROSTOROV", roomGroup}});
        project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set}, {"ID_PREDMETA", id}});
        project.insert("SUPLENCE", {{"ID_UCITELJA", teacher}, {"ID_PREDMETA", id}});
    }
    // The row stands under the shared group, which survives, so it does not go with a deleted
    // group. It has to be removed by its subject.
    subjectRow(project, arrangement, subject, shared);
    subjectRow(project, arrangement, kept, shared);

    basicdata::DeleteSubject(project.db(), subject);
    db::Recordset rs;
    basicdata::OpenSubjects(rs, project.db());
    rs.addNew();
    basicdata::StoreSubject(rs, project.db(), {"BIO", "", "", false}, true);
    // The checks below mean something only if BIO really has the old id, so the test stops here if
    // it has not.
    ASSERT_EQ(project.count("PREDMETI", "ID = ? AND OZNAKA = 'BIO'", {subject}), 1);

    for (const char* table :
         {"UCITELJ_PREDMET", "PREDMET_PROSTOR", "IZBIRNI_PREDMETI", "SUPLENCE", "RAZPORED"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(project.count(table, "ID_PREDMETA = ?", {subject}), 0);
        EXPECT_EQ(project.count(table, "ID_PREDMETA = ?", {kept}), 1);
    }
    // The substitution row itself stays with its teacher and just has no subject any more. The row
    // of the kept subject still names it, which leaves exactly one with NULL.
    EXPECT_EQ(project.count("SUPLENCE", "ID_PREDMETA IS NULL AND ID_UCITELJA = ?", {teacher}), 1);
}

}  // namespace
