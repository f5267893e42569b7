// The rules of the automatic-assignment page: what deleting the elective groups needs (none,
// a question with or without its second line, a refusal), and the subjects that keep the
// option "Use teachers assigned to subjects" from being ticked.

#include <gtest/gtest.h>

#include "students/AutomaticAssignmentRules.h"
#include "students/ElectiveSeed.h"

using dd::students::CheckElectiveGroupDeletion;
using dd::test::ElectiveSeed;
using Kind = dd::core::Outcome::Kind;

namespace {

// An elective group of the arrangement (the program is enough for the rules), optionally with
// an arrangement row and a lesson in a timetable, scheduled or not.
int ElectiveGroup(ElectiveSeed& p, int arrangement) {
    return int(p.insert(
        "PROGRAMI",
        {{"OZNAKA", "$0001"}, {"ID_RAZ_PREDMETNIKA", arrangement}, {"ID_IZBIRNEGA_NABORA", -1}}));
}
int ArrangementRow(ElectiveSeed& p, int program) {
    return int(p.insert("RAZPORED", {{"ID_PREDMETNIKA", p.arrangementId},
                                     {"ID_PROGRAMA", program},
                                     {"ID_UCITELJA", p.teacher("T")},
                                     {"ID_TURNUSA", 1}}));
}

TEST(AutomaticAssignmentRules, DeletingTheGroupsAsksRefusesOrNeedsNothing) {
    ElectiveSeed p;
    const auto check = [&](bool forAssignment) {
        return CheckElectiveGroupDeletion(p.db(), p.arrangementId, forAssignment);
    };
    // Another arrangement's group and an ordinary program count for nothing.
    ElectiveGroup(p, p.arrangement("Other"));
    p.insert("PROGRAMI", {{"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", p.arrangementId}});
    EXPECT_EQ(check(true).kind, Kind::Unchanged);
    EXPECT_EQ(check(false).kind, Kind::Unchanged);

    const int program = ElectiveGroup(p, p.arrangementId);
    dd::core::Outcome c = check(true);
    EXPECT_EQ(c.kind, Kind::Ask);
    EXPECT_EQ(c.text, "All groups of elective set will be deleted before starting assignments.");
    EXPECT_EQ(c.extraLine, "");
    EXPECT_EQ(check(false).text, "Confirm deletion of all elective groups.");

    // In the arrangement and in a timetable without a validity interval: still asked, with
    // the second line.
    const int row = ArrangementRow(p, program);
    p.lesson(p.timetable(p.arrangementId, "Draft"), row);
    c = check(false);
    EXPECT_EQ(c.kind, Kind::Ask);
    EXPECT_EQ(c.extraLine, "The groups will be deleted also from all arrangements and timetables");

    p.lesson(p.timetable(p.arrangementId, "Autumn", true), row);
    c = check(true);
    EXPECT_EQ(c.kind, Kind::Refused);
    EXPECT_EQ(c.text,
              "Automatic assignement is not possible because some elective groups are "
              "already scheduled.");
    EXPECT_EQ(check(false).text,
              "Some elective groups are already scheduled and cannot be deleted.");
}

TEST(AutomaticAssignmentRules, DeleteAllDeletesOnlyOnceConfirmedAndNeverAScheduledGroup) {
    ElectiveSeed p;
    const auto groups = [&] {
        return p.count("PROGRAMI", "ID_RAZ_PREDMETNIKA = ? AND ID_IZBIRNEGA_NABORA = -1",
                       {p.arrangementId});
    };
    const auto deleteAll = [&](bool confirmed) {
        return dd::students::DeleteAllElectiveGroups(p.db(), p.arrangementId, confirmed).kind;
    };
    EXPECT_EQ(deleteAll(false), Kind::Unchanged);  // nothing to ask

    ElectiveGroup(p, p.arrangementId);
    EXPECT_EQ(deleteAll(false), Kind::Ask);
    EXPECT_EQ(groups(), 1);
    EXPECT_EQ(CheckElectiveGroupDeletion(p.db(), p.arrangementId, true, true).kind,
              Kind::Unchanged);
    EXPECT_EQ(deleteAll(true), Kind::Saved);
    EXPECT_EQ(groups(), 0);

    const int scheduled = ElectiveGroup(p, p.arrangementId);
    p.lesson(p.timetable(p.arrangementId, "Autumn", true), ArrangementRow(p, scheduled));
    EXPECT_EQ(deleteAll(true), Kind::Refused);
    EXPECT_EQ(groups(), 1);
}

TEST(AutomaticAssignmentRules, OnlySelectedSubjectsOfTheArrangementWithoutTeacherRefuseTheOption) {
    ElectiveSeed p;
    const int unit = p.unit("1A");
    const int set = p.electiveSet();
    const int cd = p.electiveSubject(set, "CD", 10, 1);
    const int ab = p.electiveSubject(set, "AB", 10, 1);
    const int taught = p.electiveSubject(set, "EF", 10, 1);
    p.electiveSubject(set, "GH", 10, 1);  // nobody chose it
    p.teaches(p.teacher("T1"), p.subjectOf(taught));
    const int enrolment = p.student(unit, "S1");
    p.choose(enrolment, cd);
    p.choose(enrolment, ab, "R");
    p.choose(p.student(unit, "S2"), ab);
    p.choose(enrolment, taught);
    // A subject without teacher chosen in another arrangement's set.
    const int other = p.arrangement("Other");
    const int foreign = p.electiveSubject(p.electiveSet(1, other), "XY", 10, 1);
    p.choose(p.student(unit, "S3", other), foreign);

    EXPECT_EQ(dd::students::SelectedSubjectsWithoutTeacher(p.db(), p.arrangementId),
              (QStringList{"AB", "CD"}));
    const dd::core::Outcome refusal = dd::students::CheckUseTeachers(p.db(), p.arrangementId);
    EXPECT_EQ(refusal.kind, Kind::Refused);
    EXPECT_EQ(refusal.text, "Subjects:  AB, CD has no teacher assigned.");

    p.teaches(p.teacher("T2"), p.subjectOf(ab));
    p.teaches(p.teacher("T3"), p.subjectOf(cd));
    EXPECT_EQ(dd::students::CheckUseTeachers(p.db(), p.arrangementId).kind, Kind::Unchanged);
}

}  // namespace
