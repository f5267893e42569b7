/*
 * Turns students' choices into groups of parallel subject members by successive passes over lists
 * in memory. Students and subjects are added first, AddChoice links them, and RunPhases then
 * places the chosen subjects, fills and rebalances the members, dissolves those still below their
 * minimum and splits what is too large or unconnected. Students, subjects and groups refer to one
 * another by vector position, so a dissolved member is emptied in place rather than erased. An
 * assignment is stored in both the student's choice and the subject's chooser, and AssignChooser,
 * OddodeliUcenca and DissolveMember change both sides together with the running counts.
 */
#include "students/ElectiveAssignment.h"

#include <algorithm>

#include "core/TextHelpers.h"

namespace dd::students {

namespace {

// Start value of bestSame in DodajCikel: it must exceed any real number of same-subject members in
// a group, so that the first eligible group is accepted even when no student fits it.
constexpr int kNoBestSame = 1000;
// Start value of the search in DissolveUnderfilledMembers; it must exceed any member's student
// count.
constexpr int kNoSmallest = 100000;

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void appendOnce(std::vector<int>& list, int value) {
    if (!contains(list, value)) list.push_back(value);
}

bool shareAUnit(const std::vector<int>& a, const std::vector<int>& b) {
    return std::any_of(a.begin(), a.end(), [&b](int unit) { return contains(b, unit); });
}

}  // namespace

// For example 7 / 3 gives 2, and 2 * 3 < 7 raises it to 3, while 6 / 3 stays 2. A b of 0 would
// divide by zero, so every NormMax passed here must be positive.
int DivPlus(int a, int b) {
    const int q = a / b;
    return q * b < a ? q + 1 : q;
}

int AssignmentOptions::LimitFromField(const QString& text) {
    const int value = core::ToInteger(text);
    return value <= 0 ? kNoLimit : value;
}

QString AssignmentResultText(const AssignmentResult& r) {
    const QString br = "\r\n";
    return "Result of automatic assignment" + br + br + "Number of assigned subjects" + ": " +
           QString::number(r.AssignedSubjects) + br + "Number of assigned reserves" + ": " +
           QString::number(r.AssignedReserves) + br + "Number of unassigned subjects:" + ": " +
           QString::number(r.Unassigned) + br + br + "Number of free periods" + ": " +
           QString::number(r.FreePeriods()) + br;
}

ElectiveAssignment::ElectiveAssignment(AssignmentOptions options) : options_(options) {}

// fitCount_ may keep its old content, because countFits resizes and overwrites it before it is
// read.
void ElectiveAssignment::clearLists() {
    students_.clear();
    subjects_.clear();
    teacherIds_.clear();
    groups_.clear();
}

// The order matters. Moving takes only students whom direct filling could not place, and chosen
// subjects get their moves before reserves do. Dissolving frees students, so the members are
// filled again after it. The split by units comes last because it gives every member a new
// position in a new group.
void ElectiveAssignment::RunPhases() {
    CreateInitialGroups();
    FillMembersToMinimum();
    FillMembersToMaximum();
    ReachMinimumByMoving(false);
    ReachMinimumByMoving(true);
    DissolveUnderfilledMembers();
    FillMembersToMaximum();
    SplitOverfilledMembers();
    SplitGroupsByUnits();
}

// --- Building the lists ----------------------------------------------------------------------

int ElectiveAssignment::AddSubject(const ElectiveSubject& subject) {
    subjects_.push_back(subject);
    return static_cast<int>(subjects_.size()) - 1;
}

int ElectiveAssignment::AddStudent(const ElectiveStudent& student) {
    students_.push_back(student);
    return static_cast<int>(students_.size()) - 1;
}

void ElectiveAssignment::AddChoice(int student, int subject, ChoiceType type) {
    ElectiveStudent& st = students_[student];
    ElectiveSubject& sub = subjects_[subject];
    // One assignment a subject: a student listed twice for it would be placed twice.
    for (const StudentChoice& c : st.Choices) {
        if (c.SubjectIndex == subject) return;
    }
    // Each side stores the position the other entry is about to take, so both indexes are read
    // before either push_back. The links stay valid only while Choices and Choosers are neither
    // reordered nor shortened.
    StudentChoice choice;
    choice.SubjectIndex = subject;
    choice.Type = type;
    choice.chooserIndex = static_cast<int>(sub.Choosers.size());
    SubjectChooser chooser;
    chooser.StudentIndex = student;
    chooser.Type = type;
    chooser.choiceIndex = static_cast<int>(st.Choices.size());
    st.Choices.push_back(choice);
    sub.Choosers.push_back(chooser);
    if (type == ChoiceType::Chosen) {
        ++sub.ChosenCount;
        ++st.ChosenCount;
    } else {
        ++sub.ReserveCount;
    }
}

// A teacher of several subjects gets one position, which lets UciteljJeNaVoljoVSkupini compare
// positions instead of ids.
int ElectiveAssignment::AddTeacher(int teacherId) {
    const auto it = std::find(teacherIds_.begin(), teacherIds_.end(), teacherId);
    if (it != teacherIds_.end()) return static_cast<int>(it - teacherIds_.begin());
    teacherIds_.push_back(teacherId);
    return static_cast<int>(teacherIds_.size()) - 1;
}

// The new group may relocate groups_, so references to groups taken before the call must not be
// used after it. MaxGroups is tested by DodajCikel, not here.
int ElectiveAssignment::AddGroup(int turnId) {
    ElectiveGroup group;
    group.TurnId = turnId;
    groups_.push_back(group);
    return static_cast<int>(groups_.size()) - 1;
}

// Like AddGroup, this can invalidate references, here to the members of the group. The subject's
// studentSum stays as it is, since the member starts empty.
int ElectiveAssignment::AddMember(int group, int subject, int teacherIndex) {
    ElectiveMember member;
    member.SubjectIndex = subject;
    member.TeacherIndex = teacherIndex;
    std::vector<ElectiveMember>& members = groups_[group].Members;
    members.push_back(member);
    ++subjects_[subject].memberCount;
    return static_cast<int>(members.size()) - 1;
}

// --- Tests -----------------------------------------------------------------------------------

bool ElectiveAssignment::UcenecJeNaVoljoVSkupini(int student, int group) const {
    const ElectiveStudent& st = students_[student];
    for (const StudentChoice& c : st.Choices) {
        if (c.GroupIndex == group) return false;
    }
    // This cap makes a reserve replace a chosen subject instead of adding to it: a student with
    // two 'I' choices and one reserve can hold two assignments, whichever they are.
    return st.assignedCount < st.ChosenCount;
}

bool ElectiveAssignment::ChooserFits(int subject, int chooser, int group,
                                     bool includeReserves) const {
    const SubjectChooser& c = subjects_[subject].Choosers[chooser];
    if (c.Type != ChoiceType::Chosen && !includeReserves) return false;
    // The student already attends some member of this subject, and one subject is assigned only
    // once.
    if (c.GroupIndex != kNoIndex) return false;
    return UcenecJeNaVoljoVSkupini(c.StudentIndex, group);
}

bool ElectiveAssignment::UciteljJeNaVoljoVSkupini(int teacher, int group) const {
    const std::vector<ElectiveMember>& members = groups_[group].Members;
    return std::none_of(members.begin(), members.end(),
                        [teacher](const ElectiveMember& m) { return m.TeacherIndex == teacher; });
}

int ElectiveAssignment::NajdiProstegaUciteljaPredmetaVSkupini(int subject, int group) const {
    for (int teacher : subjects_[subject].TeacherIndexes) {
        if (UciteljJeNaVoljoVSkupini(teacher, group)) return teacher;
    }
    return kNoIndex;
}

std::pair<int, int> ElectiveAssignment::CountSubjectMembers(int subject) const {
    const ElectiveSubject& s = subjects_[subject];
    return {s.memberCount, s.studentSum};
}

// Example with NormMax 20 and 3 members: at 42 students the other 41 still need 3 members, so one
// may leave; at 41 the other 40 would fit in 2, so nobody may.
bool ElectiveAssignment::subjectCanSpare(int x) const {
    const auto [members, students] = CountSubjectMembers(x);
    return DivPlus(students - 1, subjects_[x].NormMax) == members;
}

int ElectiveAssignment::membersOfSubject(const ElectiveGroup& group, int subject) const {
    return static_cast<int>(
        std::count_if(group.Members.begin(), group.Members.end(),
                      [subject](const ElectiveMember& m) { return m.SubjectIndex == subject; }));
}

// --- Assigning and taking out ----------------------------------------------------------------

void ElectiveAssignment::changeCount(ElectiveMember& member, int delta) {
    member.StudentCount += delta;
    if (member.SubjectIndex != kNoIndex) subjects_[member.SubjectIndex].studentSum += delta;
}

// Does not take the student out of an earlier member. A choice that is already assigned must go
// through OddodeliUcenca first, or the old member would keep counting the student.
void ElectiveAssignment::AssignChooser(int subject, int chooser, int group, int member) {
    SubjectChooser& c = subjects_[subject].Choosers[chooser];
    ElectiveStudent& st = students_[c.StudentIndex];
    StudentChoice& choice = st.Choices[c.choiceIndex];
    // Counted only when the choice was free, so assignedCount remains the number of assigned
    // choices.
    if (choice.GroupIndex == kNoIndex) ++st.assignedCount;
    choice.GroupIndex = c.GroupIndex = group;
    choice.MemberIndex = c.MemberIndex = member;
    ElectiveGroup& g = groups_[group];
    ElectiveMember& m = g.Members[member];
    changeCount(m, 1);
    // A UnitId of 0 or less is not recorded, so such students never tie members together in
    // SplitGroupsByUnits.
    if (st.UnitId > 0) {
        appendOnce(g.UnitIds, st.UnitId);
        appendOnce(m.UnitIds, st.UnitId);
    }
}

void ElectiveAssignment::OddodeliUcenca(int student, int choice) {
    ElectiveStudent& st = students_[student];
    StudentChoice& c = st.Choices[choice];
    // Leaving early for an unassigned choice keeps the counts from being lowered twice.
    if (c.GroupIndex == kNoIndex) return;
    // Must come before the indexes are cleared, since they are what locates the member.
    changeCount(groups_[c.GroupIndex].Members[c.MemberIndex], -1);
    SubjectChooser& chooser = subjects_[c.SubjectIndex].Choosers[c.chooserIndex];
    c.GroupIndex = c.MemberIndex = kNoIndex;
    chooser.GroupIndex = chooser.MemberIndex = kNoIndex;
    --st.assignedCount;
}

// --- Initial groups --------------------------------------------------------------------------

void ElectiveAssignment::CreateInitialGroups() {
    groups_.clear();
    for (ElectiveSubject& s : subjects_) s.memberCount = s.studentSum = 0;
    for (int s = 0; s < static_cast<int>(subjects_.size()); ++s) PlaceSubject(s);
}

void ElectiveAssignment::PlaceSubject(int subject) {
    const ElectiveSubject& s = subjects_[subject];
    // A subject wanted only as a reserve gets no member of its own, so its reserves stay
    // unassigned.
    if (s.ChosenCount < 1) return;
    const int parts = DivPlus(s.ChosenCount, s.NormMax);
    int left = s.ChosenCount;
    // Each portion is an even share of what is left. With 25 students and NormMax 10 there are 3
    // portions of 9, 8 and 8. Students a portion could not place pass to the later ones, which can
    // exceed NormMax: of 50 at NormMax 20, a first portion placing only 5 of its 17 leaves 45 for
    // two, so the next wants 23. SplitOverfilledMembers deals with such members.
    for (int i = 1; i <= parts; ++i) {
        const int wanted = DivPlus(left, parts - i + 1);
        left -= DodajCikel(subject, wanted);
    }
}

void ElectiveAssignment::countFits(int subject) {
    fitCount_.assign(groups_.size(), 0);
    int candidates = 0;
    std::vector<int> blocked(groups_.size(), 0);
    std::vector<int> seen;
    for (const SubjectChooser& c : subjects_[subject].Choosers) {
        // This and the next test mirror ChooserFits without reserves, so the count agrees with
        // what FillNewMember can place.
        if (c.Type != ChoiceType::Chosen || c.GroupIndex != kNoIndex) continue;
        const ElectiveStudent& st = students_[c.StudentIndex];
        if (st.assignedCount >= st.ChosenCount) continue;
        ++candidates;
        // The groups the student is in already are the only ones it does not fit.
        seen.clear();
        for (const StudentChoice& choice : st.Choices) {
            // A group is blocked once for each student, however many of the student's choices
            // point to it; otherwise the subtraction below would count the student twice.
            if (choice.GroupIndex == kNoIndex || contains(seen, choice.GroupIndex)) continue;
            seen.push_back(choice.GroupIndex);
            ++blocked[choice.GroupIndex];
        }
    }
    // With 12 candidates of whom 4 already attend a group, 8 fit that group.
    for (std::size_t g = 0; g < groups_.size(); ++g) fitCount_[g] = candidates - blocked[g];
}

int ElectiveAssignment::DodajCikel(int subject, int wanted) {
    const ElectiveSubject& s = subjects_[subject];
    countFits(subject);
    int best = kNoIndex;
    int bestCount = 0;
    int bestSame = kNoBestSame;
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        const ElectiveGroup& group = groups_[g];
        // A group holds subjects of one turn, so only groups of the subject's own turn are
        // considered.
        if (group.TurnId != s.TurnId) continue;
        if (static_cast<int>(group.Members.size()) >= options_.MaxMembers) continue;
        const int same = membersOfSubject(group, subject);
        // With teachers, the group needs one of the subject's teachers who is still free in it.
        // Without them, the subject may run in parallel at most TeacherCount times in one group.
        if (options_.UseTeachers) {
            if (NajdiProstegaUciteljaPredmetaVSkupini(subject, g) == kNoIndex) continue;
        } else if (same >= s.TeacherCount) {
            continue;
        }
        const int k = std::min(wanted, fitCount_[g]);
        // More placed students win, and on a tie the group with fewer members of this subject.
        // With 8 wanted, a group fitting 6 gives way to one fitting 8 beside one same-subject
        // member, and that one to a group fitting 8 with none, which also ends the search.
        if (k >= bestCount && (same < bestSame || k > bestCount)) {
            best = g;
            bestCount = k;
            bestSame = same;
        }
        if (bestCount == wanted && bestSame == 0) break;
    }
    // A new group is preferred to an existing one that cannot take the whole portion. Once
    // MaxGroups is reached, the best partial fit is used.
    if (static_cast<int>(groups_.size()) < options_.MaxGroups && bestCount < wanted) {
        best = AddGroup(s.TurnId);
    }
    // No group may take the subject and none may be opened; returning 0 leaves these students to
    // the remaining portions.
    if (best == kNoIndex) return 0;
    const int teacher =
        options_.UseTeachers ? NajdiProstegaUciteljaPredmetaVSkupini(subject, best) : kNoIndex;
    const int member = AddMember(best, subject, teacher);
    return FillNewMember(best, subject, wanted, member);
}

// Takes choosers in the order they were added and may stop short of wanted when too few fit. The
// caller needs the true number to work out the next portion.
int ElectiveAssignment::FillNewMember(int group, int subject, int wanted, int member) {
    int placed = 0;
    const int choosers = static_cast<int>(subjects_[subject].Choosers.size());
    for (int c = 0; c < choosers && placed < wanted; ++c) {
        if (!ChooserFits(subject, c, group, false)) continue;
        AssignChooser(subject, c, group, member);
        ++placed;
    }
    return placed;
}

// --- Filling and moving ----------------------------------------------------------------------

void ElectiveAssignment::fillMembers(bool toMaximum) {
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        for (int m = 0; m < static_cast<int>(groups_[g].Members.size()); ++m) {
            const int subject = groups_[g].Members[m].SubjectIndex;
            if (subject == kNoIndex) continue;
            const ElectiveSubject& s = subjects_[subject];
            const int limit = toMaximum ? s.NormMax : s.NormMin;
            const int choosers = static_cast<int>(s.Choosers.size());
            for (int c = 0; c < choosers; ++c) {
                // Read again on each round, because AssignChooser has just changed the count.
                if (groups_[g].Members[m].StudentCount >= limit) break;
                if (ChooserFits(subject, c, g, true)) AssignChooser(subject, c, g, m);
            }
        }
    }
}

void ElectiveAssignment::FillMembersToMinimum() {
    fillMembers(false);
}

void ElectiveAssignment::FillMembersToMaximum() {
    fillMembers(true);
}

void ElectiveAssignment::ReachMinimumByMoving(bool includeReserves) {
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        for (int m = 0; m < static_cast<int>(groups_[g].Members.size()); ++m) {
            const int subject = groups_[g].Members[m].SubjectIndex;
            if (subject == kNoIndex) continue;
            const int choosers = static_cast<int>(subjects_[subject].Choosers.size());
            for (int c = 0; c < choosers; ++c) {
                // Moving stops at NormMin, so a member takes no more students from others than it
                // needs to survive.
                if (groups_[g].Members[m].StudentCount >= subjects_[subject].NormMin) break;
                MoveChooser(subject, c, g, m, includeReserves);
            }
        }
    }
}

void ElectiveAssignment::moveStudent(int student, int choice, int subject, int chooser, int group,
                                     int member) {
    // A chooser that holds a member of this subject already may only move with that one:
    // giving up another subject for it would leave the student counted in two members.
    const SubjectChooser& c = subjects_[subject].Choosers[chooser];
    if (c.GroupIndex != kNoIndex && c.choiceIndex != choice) return;
    // Taking out first lowers the old member's count while the choice still points to it, and lets
    // AssignChooser count the choice as newly assigned.
    OddodeliUcenca(student, choice);
    AssignChooser(subject, chooser, group, member);
}

// Gives the student a place in the target member in exchange for one held now, so the number of
// assigned choices stays the same. It does nothing when the place to give up is needed by its
// member or subject.
void ElectiveAssignment::MoveChooser(int subject, int chooser, int group, int member,
                                     bool includeReserves) {
    const SubjectChooser& c = subjects_[subject].Choosers[chooser];
    if (c.Type != ChoiceType::Chosen && !includeReserves) return;
    const int student = c.StudentIndex;
    const ElectiveStudent& st = students_[student];
    // A member may give up a student only while above its minimum: with NormMin 10, one of 11 may
    // and one of 10 may not. Assigned choices never point to a dissolved member, so SubjectIndex
    // is valid here.
    auto aboveMinimum = [this](const StudentChoice& choice) {
        const ElectiveMember& m = groups_[choice.GroupIndex].Members[choice.MemberIndex];
        return m.StudentCount > subjects_[m.SubjectIndex].NormMin;
    };
    int elsewhere = 0;
    // First looks for a place in the target group itself. A student can attend only one member of
    // a group, so that is the place to exchange, and the assignments in other groups are merely
    // counted.
    for (int i = 0; i < static_cast<int>(st.Choices.size()); ++i) {
        const StudentChoice& choice = st.Choices[i];
        if (choice.GroupIndex == kNoIndex) continue;
        if (choice.GroupIndex != group) {
            ++elsewhere;
            continue;
        }
        if (!aboveMinimum(choice)) continue;
        // The student's place in the target group: it changes member only when the subject
        // it leaves still needs all its members.
        if (subjectCanSpare(choice.SubjectIndex)) {
            moveStudent(student, i, subject, chooser, group, member);
        }
        return;
    }
    // Either the student sits in this group in a member that cannot spare anyone, or still has an
    // unused place, which is a matter for filling and not for an exchange.
    if (elsewhere < st.ChosenCount) return;
    for (int i = 0; i < static_cast<int>(st.Choices.size()); ++i) {
        const StudentChoice& choice = st.Choices[i];
        if (choice.GroupIndex == kNoIndex || !aboveMinimum(choice)) continue;
        // Moving between two members of the same subject leaves the subject's total unchanged, so
        // the test for sparing is not needed there.
        if (choice.SubjectIndex == subject || subjectCanSpare(choice.SubjectIndex)) {
            moveStudent(student, i, subject, chooser, group, member);
        }
        // Only the first choice found in a member above its minimum is tried, even when it could
        // not be given up.
        return;
    }
}

// --- Dissolving ------------------------------------------------------------------------------

void ElectiveAssignment::DissolveMember(int group, int member) {
    ElectiveMember& m = groups_[group].Members[member];
    const int subject = m.SubjectIndex;
    if (subject == kNoIndex) return;
    // Searching this subject's choosers is enough, because a member holds only students of its own
    // subject.
    for (SubjectChooser& c : subjects_[subject].Choosers) {
        if (c.GroupIndex != group || c.MemberIndex != member) continue;
        ElectiveStudent& st = students_[c.StudentIndex];
        StudentChoice& choice = st.Choices[c.choiceIndex];
        choice.GroupIndex = choice.MemberIndex = kNoIndex;
        c.GroupIndex = c.MemberIndex = kNoIndex;
        --st.assignedCount;
    }
    ElectiveSubject& s = subjects_[subject];
    // The subject's sum must be reduced before the member's count is set to 0.
    s.studentSum -= m.StudentCount;
    --s.memberCount;
    m.StudentCount = 0;
    // The member keeps its place in the vector, since erasing it would shift the positions stored
    // in the choices of later members.
    m.SubjectIndex = kNoIndex;
    m.TeacherIndex = kNoIndex;
}

// Dissolves one member a round, then offers its students to the others. With members of 3 and 7
// students at a minimum of 8, the 3 go first, and one of them may save the member of 7. The loop
// ends because each round removes a member and filling adds none.
void ElectiveAssignment::DissolveUnderfilledMembers() {
    for (;;) {
        int smallest = kNoSmallest;
        int foundGroup = kNoIndex;
        int foundMember = kNoIndex;
        for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
            const std::vector<ElectiveMember>& members = groups_[g].Members;
            for (int m = 0; m < static_cast<int>(members.size()); ++m) {
                const ElectiveMember& member = members[m];
                if (member.SubjectIndex == kNoIndex) continue;
                if (member.StudentCount >= subjects_[member.SubjectIndex].NormMin) continue;
                // The strict comparison lets the first of equally small members be chosen.
                if (member.StudentCount < smallest) {
                    smallest = member.StudentCount;
                    foundGroup = g;
                    foundMember = m;
                }
            }
        }
        if (foundGroup == kNoIndex) return;
        DissolveMember(foundGroup, foundMember);
        FillMembersToMinimum();
        FillMembersToMaximum();
    }
}

// --- Splitting -------------------------------------------------------------------------------

void ElectiveAssignment::SplitOverfilledMembers() {
    // Both sizes are fixed in advance, so members added by SplitMember are not examined
    // themselves.
    const int groupCount = static_cast<int>(groups_.size());
    for (int g = 0; g < groupCount; ++g) {
        const int memberCount = static_cast<int>(groups_[g].Members.size());
        for (int m = 0; m < memberCount; ++m) {
            const ElectiveMember& member = groups_[g].Members[m];
            if (member.SubjectIndex == kNoIndex) continue;
            if (member.StudentCount <= subjects_[member.SubjectIndex].NormMax) continue;
            // The subject index is passed by value, because adding members inside the call can
            // invalidate the reference held here.
            SplitMember(g, m, member.SubjectIndex);
        }
    }
}

void ElectiveAssignment::SplitMember(int group, int member, int subject) {
    ElectiveSubject& s = subjects_[subject];
    const int count = groups_[group].Members[member].StudentCount;
    // A member of 23 at NormMax 10 becomes 3 parts: 8 stay and 15 are to move, then the new
    // members take 8 and 7.
    const int parts = DivPlus(count, s.NormMax);
    const int stay = DivPlus(count, parts);
    int toMove = count - stay;
    for (int fresh = parts - 1; fresh > 0; --fresh) {
        int teacher = kNoIndex;
        if (options_.UseTeachers) {
            teacher = NajdiProstegaUciteljaPredmetaVSkupini(subject, group);
            // Without a free teacher no further member is opened, and the students not moved yet
            // stay where they are.
            if (teacher == kNoIndex) return;
        }
        const int added = AddMember(group, subject, teacher);
        const int limit = DivPlus(toMove, fresh);
        int moved = 0;
        for (SubjectChooser& c : s.Choosers) {
            if (moved >= limit) break;
            // A chooser moved in an earlier round carries the new member's index and is skipped
            // here.
            if (c.GroupIndex != group || c.MemberIndex != member) continue;
            ElectiveStudent& st = students_[c.StudentIndex];
            c.MemberIndex = added;
            st.Choices[c.choiceIndex].MemberIndex = added;
            std::vector<ElectiveMember>& members = groups_[group].Members;
            // The subject's studentSum is left alone, since its students only change member.
            --members[member].StudentCount;
            ++members[added].StudentCount;
            // The new member's units are those of its students, so that it stays with the
            // member it came from when the group is split by units.
            if (st.UnitId > 0) appendOnce(members[added].UnitIds, st.UnitId);
            --toMove;
            ++moved;
        }
    }
}

// Regroups each group's members so that those linked by a common unit, directly or through other
// members, stay together and the rest become separate groups. Every group is rebuilt, even one
// that does not fall apart.
void ElectiveAssignment::SplitGroupsByUnits() {
    const int groupCount = static_cast<int>(groups_.size());
    // Where each member of each old group went: (new group, new member).
    std::vector<std::vector<std::pair<int, int>>> moved(groupCount);
    for (int g = 0; g < groupCount; ++g) {
        const int memberCount = static_cast<int>(groups_[g].Members.size());
        moved[g].assign(memberCount, {kNoIndex, kNoIndex});
        std::vector<bool> placed(memberCount, false);
        for (int first = 0; first < memberCount; ++first) {
            if (placed[first]) continue;
            std::vector<int> component{first};
            std::vector<int> units = groups_[g].Members[first].UnitIds;
            placed[first] = true;
            // Repeated until nothing joins, because a new member can bring units that link one
            // passed over before. With units {1}, {2} and {1, 2}, the first pass adds the third
            // member, and only the second pass reaches the second one.
            for (bool added = true; added;) {
                added = false;
                for (int m = 0; m < memberCount; ++m) {
                    // A member without recorded units shares none, so it ends up in a group of its
                    // own.
                    if (placed[m] || !shareAUnit(groups_[g].Members[m].UnitIds, units)) continue;
                    component.push_back(m);
                    placed[m] = true;
                    for (int unit : groups_[g].Members[m].UnitIds) appendOnce(units, unit);
                    added = true;
                }
            }
            // AddGroup may relocate groups_, which is why the groups are addressed by index
            // throughout.
            const int fresh = AddGroup(groups_[g].TurnId);
            groups_[fresh].UnitIds = units;
            for (int m : component) {
                // Copied directly rather than through AddMember, which would raise the subject's
                // memberCount again for the same member.
                groups_[fresh].Members.push_back(groups_[g].Members[m]);
                moved[g][m] = {fresh, static_cast<int>(groups_[fresh].Members.size()) - 1};
            }
        }
        // The old group is emptied but stays in the list, because erasing it would shift the
        // positions already recorded in moved.
        groups_[g].Members.clear();
    }
    for (ElectiveStudent& st : students_) {
        for (StudentChoice& choice : st.Choices) {
            // Positions from groupCount upward belong to new groups and have no entry in moved.
            if (choice.GroupIndex == kNoIndex || choice.GroupIndex >= groupCount) continue;
            const auto [group, member] = moved[choice.GroupIndex][choice.MemberIndex];
            choice.GroupIndex = group;
            choice.MemberIndex = member;
            SubjectChooser& c = subjects_[choice.SubjectIndex].Choosers[choice.chooserIndex];
            c.GroupIndex = group;
            c.MemberIndex = member;
        }
    }
}

}  // namespace dd::students
