#pragma once
// The automatic assignment of students to elective groups, below any window.
//
// Students of an arrangement choose elective subjects of its elective sets, each choice 'I'
// (chosen) or 'R' (reserve). The engine turns the choices into elective groups: blocks of
// time in which several subjects run in parallel, each subject as one or more members with
// their own students. It keeps each subject's norms (students per member), its number of
// teachers or, with UseTeachers, the teachers assigned to the subject, and the turn of its
// set: a group holds one turn only, a student attends at most one member of a group, and no
// student gets more subjects than they chose with 'I' (a reserve takes a chosen one's place).
//
// One run:
//   ElectiveAssignment run({maxGroups, maxMembers, useTeachers});
//   run.LoadAssignmentData(conn, arrangementId)  -> refused: a status-line warning
//   run.RunPhases();
//   run.Result()                     -> the counts the planner sees before saving
//   WriteElectiveGroups(conn, arrangementId, run)   (ElectiveGroupWriter.h) on Save
// Loading reads only the elective sets and choices, so it may run (and refuse) before the
// arrangement's old elective groups are deleted; the run itself touches no database.
//
// The working lists are plain vectors addressed by 0-based positions; kNoIndex (-1) means
// none (an unassigned choice, a dissolved member's subject, a member without a teacher).
// A student's choice of a subject and the subject's chooser entry for that student are one
// assignment seen from both sides; they point at each other and are set and cleared
// together. Every count the phases ask for (a student's assigned choices, a subject's members
// and their students) is kept up to date as assignments change, so no phase searches the
// lists for it; placing one portion of a subject costs one pass over its choosers and one
// over the groups, not a pass over the choosers for every group.
//
// The operations are public so that tests can drive a single step on lists built by hand
// (AddSubject, AddStudent, AddChoice, AddGroup, AddMember); the phases keep to the order of
// RunPhases.

#include <QString>
#include <optional>

#include "core/Outcome.h"
#include <utility>
#include <vector>

namespace dd::db {
class Connection;
}

namespace dd::students {

inline constexpr int kNoIndex = -1;
// The limit a field of 0, nothing or less than 1 stands for: no limit in practice.
inline constexpr int kNoLimit = 10000;

// TIP of a choice: 'I' chosen; anything else counts as a reserve.
enum class ChoiceType { Chosen, Reserve };

struct StudentChoice {
    int SubjectIndex = kNoIndex;
    ChoiceType Type = ChoiceType::Chosen;
    int GroupIndex = kNoIndex;
    int MemberIndex = kNoIndex;
    int chooserIndex = kNoIndex;  // the subject's chooser entry of this choice
};

struct ElectiveStudent {
    int StudentId = 0;    // KSV_UCENCI_ODDELKA.ID_UCENCA
    int EnrolmentId = 0;  // KSV_UCENCI_ODDELKA.ID, the key of the choices
    int UnitId = 0;       // KSV_UCENCI_ODDELKA.ID_ODDELKA
    int ChosenCount = 0;  // choices of type 'I'
    std::vector<StudentChoice> Choices;
    int assignedCount = 0;  // choices assigned to a group
};

struct SubjectChooser {
    int StudentIndex = kNoIndex;
    ChoiceType Type = ChoiceType::Chosen;
    int GroupIndex = kNoIndex;
    int MemberIndex = kNoIndex;
    int choiceIndex = kNoIndex;  // the student's choice of this entry
};

struct ElectiveSubject {
    int ElectiveSubjectId = 0;  // IZBIRNI_PREDMETI.ID
    int SubjectId = 0;          // PREDMETI.ID
    int NormMax = 0;
    int NormMin = 0;
    int TeacherCount = 0;  // STEVILO_UCITELJEV
    int Periods = 0;       // STEVILO_UR
    int TurnId = 0;        // the set's ID_TURNUSA
    int ChosenCount = 0;   // choosers of type 'I'
    int ReserveCount = 0;  // choosers of any other type
    std::vector<SubjectChooser> Choosers;
    std::vector<int> TeacherIndexes;  // positions in the teacher list
    QString label;                    // how a warning names the subject
    int memberCount = 0;              // members of the subject in all groups
    int studentSum = 0;               // their students
};

struct ElectiveMember {
    int SubjectIndex = kNoIndex;  // kNoIndex once dissolved
    int StudentCount = 0;
    int TeacherIndex = kNoIndex;  // kNoIndex without the teacher option or when none was free
    std::vector<int> UnitIds;     // units of its students, each once, in order of assignment
    int RemainingPeriods = 0;     // the write-out's count of periods still to place in cycles
};

struct ElectiveGroup {
    int TurnId = 0;
    std::vector<int> UnitIds;  // units of its students, each once, in order of assignment
    std::vector<ElectiveMember> Members;
};

struct AssignmentOptions {
    int MaxGroups = kNoLimit;   // a new group opens only while there are fewer groups
    int MaxMembers = kNoLimit;  // a group takes a further subject only below this many members
    bool UseTeachers = false;   // "Use teachers assigned to subjects"

    // The limit typed in a field: its number, kNoLimit for 0, nothing or less than 1.
    static int LimitFromField(const QString& text);
};

// The counts of "Result of automatic assignment".
struct AssignmentResult {
    int AssignedSubjects = 0;  // assigned choices of type 'I'
    int AssignedReserves = 0;  // assigned reserves
    int Unassigned = 0;        // chosen subjects left without a group
    int StudentsOutside = 0;   // students of a written group's units who do not attend it
    int Groups = 0;            // groups the write-out will store
    int Members = 0;           // their members with a subject

    int FreePeriods() const { return StudentsOutside - Unassigned; }
};

// The text of the result window, line breaks CR LF.
QString AssignmentResultText(const AssignmentResult& result);

// a / b rounded up for a >= 0 and b > 0: the quotient, plus 1 when quotient * b < a.
int DivPlus(int a, int b);

class ElectiveAssignment {
  public:
    explicit ElectiveAssignment(AssignmentOptions options = {});

    // --- The run --------------------------------------------------------------------------
    // Fills the working lists from the arrangement's elective sets and choices. A subject
    // that somebody chose but that lacks its largest norm (Null or 0), its smallest norm, its
    // periods (Null or 0) or its set's turn cannot be assigned: the run is refused with a
    // status-line warning naming every such subject, and the lists stay empty. Unchanged
    // when the lists are filled.
    core::Outcome LoadAssignmentData(db::Connection& conn, int arrangementId);
    // Every phase in order.
    void RunPhases();
    AssignmentResult Result() const;
    // Whether the write-out stores the group: some member has a subject with periods.
    bool GroupIsWritten(int group) const;

    const AssignmentOptions& options() const { return options_; }
    const std::vector<ElectiveStudent>& Students() const { return students_; }
    const std::vector<ElectiveSubject>& Subjects() const { return subjects_; }
    const std::vector<int>& Teachers() const { return teacherIds_; }  // ID_UCITELJA, first met first
    const std::vector<ElectiveGroup>& Groups() const { return groups_; }

    // --- Building the lists (loading uses them too) ----------------------------------------
    int AddSubject(const ElectiveSubject& subject);
    int AddStudent(const ElectiveStudent& student);
    // A choice of the subject by the student with its chooser entry, both unassigned; the
    // counts of both sides grow. A second choice of the same subject is ignored.
    void AddChoice(int student, int subject, ChoiceType type);
    // The position of the teacher in the teacher list, appended when new.
    int AddTeacher(int teacherId);
    int AddGroup(int turnId);
    int AddMember(int group, int subject, int teacherIndex);

    // --- Phases, in the order RunPhases runs them -----------------------------------------
    void CreateInitialGroups();
    void FillMembersToMinimum();
    void FillMembersToMaximum();
    void ReachMinimumByMoving(bool includeReserves);
    void DissolveUnderfilledMembers();
    void SplitOverfilledMembers();
    void SplitGroupsByUnits();

    // --- Operations the phases share --------------------------------------------------------
    void PlaceSubject(int subject);
    // Places a portion of `wanted` 'I' choosers of the subject as a new member of the best
    // group (or a new one); the number placed.
    int DodajCikel(int subject, int wanted);
    int FillNewMember(int group, int subject, int wanted, int member);
    bool ChooserFits(int subject, int chooser, int group, bool includeReserves) const;
    // The student is in no member of the group and has fewer assignments than 'I' choices.
    bool UcenecJeNaVoljoVSkupini(int student, int group) const;
    // The first of the subject's teachers who teaches no member of the group, kNoIndex if none.
    int NajdiProstegaUciteljaPredmetaVSkupini(int subject, int group) const;
    bool UciteljJeNaVoljoVSkupini(int teacher, int group) const;
    void AssignChooser(int subject, int chooser, int group, int member);
    // Takes the student's choice at that position out of its member.
    void OddodeliUcenca(int student, int choice);
    void MoveChooser(int subject, int chooser, int group, int member, bool includeReserves);
    // The members of the subject in all groups and the sum of their students.
    std::pair<int, int> CountSubjectMembers(int subject) const;
    void DissolveMember(int group, int member);
    void SplitMember(int group, int member, int subject);

  private:
    int membersOfSubject(const ElectiveGroup& group, int subject) const;
    // Every member with a subject takes fitting choosers, reserves too, up to NormMin or
    // NormMax.
    void fillMembers(bool toMaximum);
    void changeCount(ElectiveMember& member, int delta);
    // Whether the student may leave the member of subject x: its other students still need
    // every member of x.
    bool subjectCanSpare(int x) const;
    void moveStudent(int student, int choice, int subject, int chooser, int group, int member);
    // For every group, how many 'I' choosers of the subject would fit it (DodajCikel's count
    // before its cap), in fitCount_.
    void countFits(int subject);
    void clearLists();

    AssignmentOptions options_;
    std::vector<ElectiveStudent> students_;
    std::vector<ElectiveSubject> subjects_;
    std::vector<int> teacherIds_;
    std::vector<ElectiveGroup> groups_;
    std::vector<int> fitCount_;  // scratch of countFits, one entry a group
};

}  // namespace dd::students
