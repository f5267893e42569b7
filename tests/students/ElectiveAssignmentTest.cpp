// The automatic assignment of students to elective groups: loading the working lists, the
// placing rules, the phases and the result counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "students/ElectiveAssignment.h"
#include "students/ElectiveSeed.h"

using dd::students::AssignmentOptions;
using dd::students::AssignmentResult;
using dd::students::ChoiceType;
using dd::students::DivPlus;
using dd::students::ElectiveAssignment;
using dd::students::ElectiveSubject;
using dd::students::kNoIndex;
using dd::students::kNoLimit;
using dd::test::ElectiveSeed;

namespace {

constexpr ChoiceType I = ChoiceType::Chosen;
constexpr ChoiceType R = ChoiceType::Reserve;

// Working lists built by hand, without a database.
struct Lists {
    explicit Lists(AssignmentOptions options = {}) : run(options) {}

    int subject(int normMax, int normMin, int turn = 1, int teachers = 1, int periods = 1,
                std::vector<int> teacherIndexes = {}) {
        ElectiveSubject s;
        s.TeacherIndexes = std::move(teacherIndexes);
        s.ElectiveSubjectId = 100 + static_cast<int>(run.Subjects().size());
        s.SubjectId = 200 + static_cast<int>(run.Subjects().size());
        s.NormMax = normMax;
        s.NormMin = normMin;
        s.TeacherCount = teachers;
        s.Periods = periods;
        s.TurnId = turn;
        return run.AddSubject(s);
    }
    int student(int unit, std::initializer_list<std::pair<int, ChoiceType>> choices) {
        dd::students::ElectiveStudent st;
        st.StudentId = st.EnrolmentId = 1000 + static_cast<int>(run.Students().size());
        st.UnitId = unit;
        const int at = run.AddStudent(st);
        for (const auto& [subject, type] : choices) run.AddChoice(at, subject, type);
        return at;
    }
    // count new students of the unit who choose only the subject; the first one's position.
    int choosers(int subject, int count, int unit = 1, ChoiceType type = I) {
        int first = kNoIndex;
        for (int i = 0; i < count; ++i) {
            const int at = student(unit, {{subject, type}});
            if (first == kNoIndex) first = at;
        }
        return first;
    }
    // The groups that hold a member with a subject.
    int liveGroups() const {
        int n = 0;
        for (const auto& g : run.Groups()) {
            for (const auto& m : g.Members) {
                if (m.SubjectIndex != kNoIndex) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
    std::vector<int> memberCounts() const {
        std::vector<int> out;
        for (const auto& g : run.Groups()) {
            for (const auto& m : g.Members) {
                if (m.SubjectIndex != kNoIndex) out.push_back(m.StudentCount);
            }
        }
        return out;
    }

    ElectiveAssignment run;
};

// The rules every state of the lists keeps: both sides of an assignment agree, a member
// counts exactly the students that point to it, a student is in at most one member of a
// group and in no more groups than 'I' choices, and a group holds one turn.
void ExpectConsistent(const ElectiveAssignment& run) {
    const auto& groups = run.Groups();
    const auto& subjects = run.Subjects();
    std::map<std::pair<int, int>, int> pointing;
    for (int s = 0; s < static_cast<int>(run.Students().size()); ++s) {
        const auto& st = run.Students()[s];
        std::set<int> inGroups;
        int assigned = 0;
        for (const auto& c : st.Choices) {
            const auto& chooser = subjects[c.SubjectIndex].Choosers[c.chooserIndex];
            ASSERT_EQ(chooser.GroupIndex, c.GroupIndex);
            ASSERT_EQ(chooser.MemberIndex, c.MemberIndex);
            if (c.GroupIndex == kNoIndex) continue;
            ++assigned;
            ASSERT_TRUE(inGroups.insert(c.GroupIndex).second) << "student " << s << " twice in a group";
            const auto& member = groups[c.GroupIndex].Members[c.MemberIndex];
            ASSERT_EQ(member.SubjectIndex, c.SubjectIndex);
            ASSERT_EQ(groups[c.GroupIndex].TurnId, subjects[c.SubjectIndex].TurnId);
            ++pointing[{c.GroupIndex, c.MemberIndex}];
        }
        ASSERT_EQ(assigned, st.assignedCount);
        ASSERT_LE(assigned, st.ChosenCount);
    }
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        for (int m = 0; m < static_cast<int>(groups[g].Members.size()); ++m) {
            const auto& member = groups[g].Members[m];
            if (member.SubjectIndex == kNoIndex) continue;
            const auto it = pointing.find({g, m});
            ASSERT_EQ(member.StudentCount, it == pointing.end() ? 0 : it->second)
                << "group " << g << " member " << m;
        }
    }
}

TEST(ElectiveAssignment, DivPlusAndFieldLimits) {
    const struct {
        int a, b, expected;
    } quotients[] = {{0, 30, 0}, {1, 30, 1}, {30, 30, 1}, {31, 30, 2}, {61, 30, 3}, {-1, 30, 0}};
    for (const auto& q : quotients) EXPECT_EQ(DivPlus(q.a, q.b), q.expected) << q.a;
    const struct {
        const char* text;
        int expected;
    } fields[] = {{"5", 5}, {"0", kNoLimit}, {"", kNoLimit}, {"-3", kNoLimit}, {"x", kNoLimit}};
    for (const auto& f : fields) EXPECT_EQ(AssignmentOptions::LimitFromField(f.text), f.expected);
}

TEST(ElectiveAssignment, LoadingOrdersSubjectsChoosersStudentsAndTeachers) {
    ElectiveSeed p;
    const int u1 = p.unit("1A"), u2 = p.unit("1B");
    const int set = p.electiveSet();
    const int a = p.electiveSubject(set, "ART", 20, 5);
    const int b = p.electiveSubject(set, "BIO", 20, 5);
    const int c = p.electiveSubject(set, "CHE", 20, 5);
    const int s1 = p.student(u1, "s1"), s2 = p.student(u2, "s2"), s3 = p.student(u2, "s3");
    p.choose(s1, b);
    p.choose(s2, b);
    p.choose(s3, b);
    p.choose(s1, a);
    p.choose(s2, c, "R");
    // A student of another arrangement is no chooser here.
    const int other = p.arrangement("Other");
    p.choose(p.student(u1, "x", other), a);
    const int t1 = p.teacher("T1"), t2 = p.teacher("T2");
    p.teaches(t2, p.subjectOf(b));
    p.teaches(t1, p.subjectOf(b));
    p.teaches(t1, p.subjectOf(a));

    ElectiveAssignment run;
    ASSERT_FALSE(run.LoadAssignmentData(p.db(), p.arrangementId).refused());
    const auto& subjects = run.Subjects();
    ASSERT_EQ(subjects.size(), 3u);
    EXPECT_EQ(subjects[0].ElectiveSubjectId, b);  // three 'I' choosers
    EXPECT_EQ(subjects[1].ElectiveSubjectId, a);  // one
    EXPECT_EQ(subjects[2].ElectiveSubjectId, c);  // none
    EXPECT_EQ(subjects[0].NormMax, 20);
    EXPECT_EQ(subjects[0].TurnId, 1);
    EXPECT_EQ(subjects[1].ChosenCount, 1);
    EXPECT_EQ(subjects[2].ReserveCount, 1);
    // BIO's choosers: unit 1B (two of them) before 1A.
    std::vector<int> units;
    for (const auto& ch : subjects[0].Choosers) units.push_back(run.Students()[ch.StudentIndex].UnitId);
    EXPECT_EQ(units, (std::vector<int>{u2, u2, u1}));
    // Students in the order the chooser lists meet them; only this arrangement's.
    ASSERT_EQ(run.Students().size(), 3u);
    EXPECT_EQ(run.Students()[0].EnrolmentId, s2);
    EXPECT_EQ(run.Students()[0].ChosenCount, 1);
    EXPECT_EQ(run.Students()[0].Choices.size(), 2u);
    EXPECT_EQ(run.Students()[2].EnrolmentId, s1);
    EXPECT_EQ(run.Students()[2].StudentId, p.studentOf(s1));
    EXPECT_EQ(run.Students()[2].ChosenCount, 2);
    // Teachers as first met: BIO's two, then ART's (already known).
    EXPECT_EQ(run.Teachers(), (std::vector<int>{t2, t1}));
    EXPECT_EQ(subjects[1].TeacherIndexes, (std::vector<int>{1}));
}

TEST(ElectiveAssignment, RefusesASubjectItCannotDivideOrPlace) {
    const struct {
        const char* what;
        QVariant normMax, normMin, periods, turn;
    } cases[] = {
        {"largest norm 0", 0, 5, 1, 1},
        {"largest norm missing", QVariant(), 5, 1, 1},
        {"smallest norm missing", 20, QVariant(), 1, 1},
        {"periods missing", 20, 5, QVariant(), 1},
        {"periods 0", 20, 5, 0, 1},
        {"turn missing", 20, 5, 1, QVariant()},
        {"turn unknown", 20, 5, 1, 7},
    };
    for (const auto& c : cases) {
        ElectiveSeed p;
        const int unit = p.unit("1A");
        const int good = p.electiveSubject(p.electiveSet(), "GOOD", 20, 5);
        const int bad = p.electiveSubject(p.electiveSet(c.turn), "BAD", c.normMax, c.normMin,
                                          c.periods);
        // Nobody chose this one: it takes no part and refuses nothing.
        p.electiveSubject(p.electiveSet(), "IDLE", 0, QVariant());
        p.students(unit, 2, good);
        p.students(unit, 1, bad, "R");
        ElectiveAssignment run;
        const dd::core::Outcome load = run.LoadAssignmentData(p.db(), p.arrangementId);
        ASSERT_TRUE(load.refused()) << c.what;
        EXPECT_EQ(load.text,
                  "Automatic assignment is not possible. Subjects without norms, periods or "
                  "turn:  BAD")
            << c.what;
        EXPECT_TRUE(run.Subjects().empty());
        EXPECT_TRUE(run.Students().empty());
    }
}

TEST(ElectiveAssignment, ChoosersArePlacedInPortionsAsEqualAsPossible) {
    Lists l;
    const int s = l.subject(30, 0);
    l.choosers(s, 61);
    l.run.CreateInitialGroups();
    // One teacher: no group takes a second member of the subject, so each portion opens one.
    EXPECT_EQ(l.memberCounts(), (std::vector<int>{21, 20, 20}));
    EXPECT_EQ(l.run.Groups().size(), 3u);
    ExpectConsistent(l.run);
}

TEST(ElectiveAssignment, PlacingKeepsTheLimitsTurnsAndTeacherCounts) {
    // Three subjects chosen by different students: they fit one group unless a limit or a
    // turn keeps them apart.
    const struct {
        const char* what;
        AssignmentOptions options;
        int secondTurn;
        std::vector<int> membersPerGroup;
    } cases[] = {
        {"no limits", {}, 1, {3}},
        {"one member a group", {kNoLimit, 1, false}, 1, {1, 1, 1}},
        {"two members a group", {kNoLimit, 2, false}, 1, {2, 1}},
        {"different turns", {}, 2, {2, 1}},
        {"one group, one member: the rest wait", {1, 1, false}, 1, {1}},
    };
    for (const auto& c : cases) {
        Lists l(c.options);
        const int a = l.subject(10, 0), b = l.subject(10, 0, c.secondTurn), d = l.subject(10, 0);
        l.choosers(a, 4);
        l.choosers(b, 3);
        l.choosers(d, 2);
        l.run.CreateInitialGroups();
        std::vector<int> members;
        for (const auto& g : l.run.Groups()) members.push_back(static_cast<int>(g.Members.size()));
        EXPECT_EQ(members, c.membersPerGroup) << c.what;
        ExpectConsistent(l.run);
    }
}

TEST(ElectiveAssignment, ParallelMembersOfASubjectFollowItsTeachers) {
    // Without the option the number of teachers allows parallel members while placing.
    Lists three;
    three.choosers(three.subject(30, 0, 1, 3), 61);
    three.run.CreateInitialGroups();
    ASSERT_EQ(three.run.Groups().size(), 1u);
    EXPECT_EQ(three.memberCounts(), (std::vector<int>{21, 20, 20}));

    // With it, two subjects of one teacher never share a group; a subject without teachers
    // goes to groups of its own with no teacher.
    Lists l({kNoLimit, kNoLimit, true});
    const int teacher = l.run.AddTeacher(7);
    const int a = l.subject(10, 0, 1, 1, 1, {teacher}), b = l.subject(10, 0, 1, 1, 1, {teacher});
    const int none = l.subject(10, 0);
    l.choosers(a, 4);
    l.choosers(b, 3);
    l.choosers(none, 2);
    l.run.CreateInitialGroups();
    ASSERT_EQ(l.run.Groups().size(), 3u);
    EXPECT_EQ(l.run.Groups()[0].Members[0].TeacherIndex, teacher);
    EXPECT_EQ(l.run.Groups()[1].Members[0].TeacherIndex, teacher);
    EXPECT_EQ(l.run.Groups()[2].Members[0].TeacherIndex, kNoIndex);
    ExpectConsistent(l.run);
}

TEST(ElectiveAssignment, AReserveTakesThePlaceOfAChosenSubjectThatCannotBeGiven) {
    Lists l({kNoLimit, 1, false});  // a group a subject
    const int art = l.subject(10, 0), bio = l.subject(10, 5), che = l.subject(10, 0);
    // The student chose ART and BIO, CHE as a reserve; BIO has too few takers and goes.
    const int student = l.student(1, {{art, I}, {bio, I}, {che, R}});
    l.student(1, {{bio, I}});
    l.choosers(art, 3, 2);
    l.choosers(che, 3, 2);
    l.run.RunPhases();
    ExpectConsistent(l.run);
    std::set<int> groups;
    std::vector<int> given;
    for (const auto& c : l.run.Students()[student].Choices) {
        if (c.GroupIndex == kNoIndex) continue;
        groups.insert(c.GroupIndex);
        given.push_back(c.SubjectIndex);
    }
    EXPECT_EQ(given, (std::vector<int>{art, che}));
    EXPECT_EQ(groups.size(), 2u);
    const AssignmentResult r = l.run.Result();
    EXPECT_EQ(r.AssignedReserves, 1);
    EXPECT_EQ(r.Unassigned, 1);  // BIO of the other student
}

TEST(ElectiveAssignment, UnderfilledMembersAreDissolvedSmallestFirstAndTheRestRefilled) {
    Lists l;
    const int physics = l.subject(10, 5), drama = l.subject(10, 5), latin = l.subject(10, 0);
    l.choosers(physics, 3);
    // Drama's two take physics as a reserve: dissolving drama first fills physics to 5;
    // dissolving physics first would have lost both.
    l.student(1, {{drama, I}, {physics, R}});
    l.student(1, {{drama, I}, {physics, R}});
    l.choosers(latin, 1);  // below every minimum but its own of 0
    l.run.RunPhases();
    ExpectConsistent(l.run);
    const auto& subjects = l.run.Subjects();
    EXPECT_EQ(l.run.CountSubjectMembers(physics), std::make_pair(1, 5));
    EXPECT_EQ(l.run.CountSubjectMembers(drama), std::make_pair(0, 0));
    EXPECT_EQ(l.run.CountSubjectMembers(latin), std::make_pair(1, 1));
    EXPECT_EQ(subjects[drama].Choosers[0].GroupIndex, kNoIndex);
}

TEST(ElectiveAssignment, SplittingAMemberOf35WithNormMax30Keeps18AndMoves17) {
    Lists l;
    const int s = l.subject(30, 0);
    l.choosers(s, 20, 1);
    l.choosers(s, 15, 2);
    const int g = l.run.AddGroup(1);
    const int m = l.run.AddMember(g, s, kNoIndex);
    for (int c = 0; c < 35; ++c) l.run.AssignChooser(s, c, g, m);
    l.run.SplitOverfilledMembers();
    const auto& members = l.run.Groups()[g].Members;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].StudentCount, 18);
    EXPECT_EQ(members[1].StudentCount, 17);
    EXPECT_EQ(members[1].SubjectIndex, s);
    // The moved students' unit goes with them, so the two stay one group below.
    EXPECT_EQ(members[1].UnitIds, (std::vector<int>{1}));
    ExpectConsistent(l.run);
    l.run.SplitGroupsByUnits();
    EXPECT_EQ(l.liveGroups(), 1);
    ExpectConsistent(l.run);
}

TEST(ElectiveAssignment, AGroupOfUnitsWithNothingInCommonBecomesTwoGroups) {
    Lists l;
    const int a = l.subject(10, 0), b = l.subject(10, 0), c = l.subject(10, 0);
    l.choosers(a, 3, 1);
    l.choosers(b, 3, 2);
    l.student(1, {{c, I}});
    l.student(3, {{c, I}});
    l.choosers(l.subject(10, 0), 2, 4);
    l.run.CreateInitialGroups();
    ASSERT_EQ(l.liveGroups(), 1);
    l.run.SplitGroupsByUnits();
    ExpectConsistent(l.run);
    // a (unit 1) joins c (units 1 and 3); b (unit 2) and the fourth (unit 4) stand alone.
    std::vector<std::vector<int>> units;
    for (int g = 0; g < static_cast<int>(l.run.Groups().size()); ++g) {
        if (l.run.Groups()[g].Members.empty()) continue;
        units.push_back(l.run.Groups()[g].UnitIds);
    }
    EXPECT_EQ(units, (std::vector<std::vector<int>>{{1, 3}, {2}, {4}}));
    EXPECT_EQ(l.run.Result().Groups, 3);
}

TEST(ElectiveAssignment, AStudentMovedToReachAMinimumIsNeverCountedInTwoMembers) {
    Lists l;
    const int x = l.subject(10, 1), s = l.subject(10, 5);
    // The student holds x (with room to spare) and s in another group: reaching s's
    // minimum elsewhere must not give up x while s stays where it is.
    const int student = l.student(1, {{x, I}, {s, I}});
    l.choosers(x, 2);
    const int gx = l.run.AddGroup(1), gs = l.run.AddGroup(1), target = l.run.AddGroup(1);
    const int mx = l.run.AddMember(gx, x, kNoIndex);
    const int ms = l.run.AddMember(gs, s, kNoIndex);
    const int mt = l.run.AddMember(target, s, kNoIndex);
    l.run.AssignChooser(x, 0, gx, mx);
    l.run.AssignChooser(x, 1, gx, mx);
    l.run.AssignChooser(x, 2, gx, mx);
    l.run.AssignChooser(s, 0, gs, ms);
    l.run.MoveChooser(s, 0, target, mt, false);
    ExpectConsistent(l.run);
    EXPECT_EQ(l.run.Students()[student].Choices[0].GroupIndex, gx);
    EXPECT_EQ(l.run.CountSubjectMembers(s), std::make_pair(2, 1));
}

TEST(ElectiveAssignment, ResultCountsAssignedReservesUnassignedAndStudentsOutside) {
    Lists l;
    const int a = l.subject(10, 0), b = l.subject(10, 0), c = l.subject(10, 0);
    const int d = l.subject(10, 0, 1, 1, 0);  // no periods: its group is not stored
    // Three 'I' choices, one of them given, and one reserve.
    const int student = l.student(1, {{a, I}, {b, I}, {c, I}, {d, R}});
    l.student(1, {{b, I}});  // in no group: outside the one stored group of unit 1
    const int g = l.run.AddGroup(1), h = l.run.AddGroup(1);
    l.run.AssignChooser(a, 0, g, l.run.AddMember(g, a, kNoIndex));
    l.run.AssignChooser(d, 0, h, l.run.AddMember(h, d, kNoIndex));
    ASSERT_EQ(l.run.Students()[student].assignedCount, 2);
    l.run.SplitGroupsByUnits();  // the emptied originals stay in the list
    const AssignmentResult r = l.run.Result();
    EXPECT_EQ(r.AssignedSubjects, 1);
    EXPECT_EQ(r.AssignedReserves, 1);
    EXPECT_EQ(r.Unassigned, 1 + 1);
    EXPECT_EQ(r.Groups, 1);
    EXPECT_EQ(r.StudentsOutside, 1);
    EXPECT_EQ(r.FreePeriods(), -1);
    EXPECT_EQ(dd::students::AssignmentResultText(r),
              "Result of automatic assignment\r\n\r\nNumber of assigned subjects: 1\r\n"
              "Number of assigned reserves: 1\r\nNumber of unassigned subjects:: 2\r\n\r\n"
              "Number of free periods: -1\r\n");
}

TEST(ElectiveAssignment, EveryRunKeepsTheRulesOfGroups) {
    const struct {
        const char* what;
        AssignmentOptions options;
    } cases[] = {{"no limits", {}},
                 {"teachers", {kNoLimit, kNoLimit, true}},
                 {"three members a group", {kNoLimit, 3, false}},
                 {"four groups", {4, kNoLimit, false}}};
    for (const auto& c : cases) {
        Lists l(c.options);
        std::mt19937 dice(11);
        for (int i = 0; i < 12; ++i) {
            const int teacher = l.run.AddTeacher(i % 5);
            l.subject(8 + int(dice() % 8), 2 + int(dice() % 4), 1 + i % 2, 1 + int(dice() % 2),
                      1 + int(dice() % 3), {teacher});
        }
        for (int st = 0; st < 150; ++st) {
            std::vector<int> picks;
            while (picks.size() < 5) {
                const int s = int(dice() % 12);
                if (std::find(picks.begin(), picks.end(), s) == picks.end()) picks.push_back(s);
            }
            l.student(1 + st % 6, {{picks[0], I}, {picks[1], I}, {picks[2], I}, {picks[3], R},
                                   {picks[4], R}});
        }
        l.run.RunPhases();
        SCOPED_TRACE(c.what);
        ExpectConsistent(l.run);
        EXPECT_GT(l.run.Result().AssignedSubjects, 0);
    }
}

}  // namespace
