// The subject groups of an arrangement below the page: the grid rows, the member lists, the
// checks in their order, the tests of a row's program, the creation of a group, the save
// that updates a group in place or splits a shared program, the removal of a group's
// lessons, and the delete. Every write is one transaction.

#include <gtest/gtest.h>

#include <deque>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/SubjectGroups.h"
#include "core/MBaza.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

using namespace dd;
using arrangements::GroupField;
using arrangements::GroupInput;
using arrangements::GroupRow;
using arrangements::SubjectGroups;

namespace {

// Gives each test two arrangements, two general subjects, two units and a teacher, with questions
// answered from a script. The members are public because the sharing cases reach them through a
// SubjectGroupsTest reference, which protected access would not allow from a derived test class.
class SubjectGroupsTest : public ::testing::Test {
  public:
    // A complete input for a new group of math and 1A.
    GroupInput input(const QString& label = "$G1") {
        // The numbers are texts, as typed into the page. The full member lists and the added ones
        // are filled alike, because in a new group every member is an addition.
        GroupInput in;
        in.label = label;
        in.unitLabel = label;
        in.name = "Group one";
        in.periods = "3";
        in.block = "1";
        in.turnId = 0;
        in.subjects = {math};
        in.addedSubjects = {math};
        in.units = {u1A};
        in.addedUnits = {u1A};
        return in;
    }
    // A group made on the page; its grid row.
    GroupRow create(GroupInput in) {
        // The id of the outcome is the program's. An EXPECT is used because ASSERT can't stand in
        // a function that returns a value.
        const core::Outcome out = groups.CreateGroup(in);
        EXPECT_TRUE(out.stored()) << out.text.toStdString();
        return rowOf(out.id.toInt());
    }
    GroupRow rowOf(int programId) {
        db::Recordset rs;
        // Reads the row through the grid's own query, so the tests pass the same kind of row to a
        // save as the page does. The program id alone is enough here because each program looked
        // up this way has one line and one unit group.
        arrangements::OpenGroupRows(rs, project.db(), plan);
        EXPECT_TRUE(rs.find(db::Criteria::eq("ID_PROGRAMA", programId)));
        return arrangements::GroupRowOf(rs);
    }
    // The edit of a stored row as the page starts it: the fields and "Contains" as shown.
    GroupInput editOf(const GroupRow& row) {
        // Only the label is read for this call; name and block keep the defaults of input(),
        // "Group one" and "1". A save of an otherwise untouched edit therefore writes these two
        // values.
        GroupInput in = input(
            project.db()
                .scalar("SELECT OZNAKA FROM SKUPINE_PREDMETOV WHERE ID = ?", {row.subjectGroupId})
                .toString());
        // The unit label follows the subject group's label, not the stored label of the unit
        // group. A test in which the two differ has to set it itself.
        in.unitLabel = in.label;
        in.periods = QString::number(row.periods);
        in.turnId = row.turnId;
        in.subjects = members("PREDMETI_V_SKUPINI", "ID_PREDMETA", row.subjectGroupId);
        in.units = members("ODDELKI_V_SKUPINI", "ID_ODDELKA", row.unitGroupId);
        // input() had listed math and 1A as added, which would be wrong for members already
        // stored. The removed lists are left empty too, so a test states every change itself.
        in.addedSubjects.clear();
        in.addedUnits.clear();
        return in;
    }
    QList<int> members(const QString& table, const QString& column, int group) {
        db::Recordset rs;
        // Table and column names can't be bound, so they are joined into the text. A subject that
        // is in the group twice comes out twice, which the removal test relies on.
        core::OpenRecordset(rs, "SELECT " + column + " FROM " + table + " WHERE ID_SKUPINE = ?",
                            QVariantList{group});
        QList<int> out;
        // A recordset just opened stands on its first row, so the loop needs no moveFirst.
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toInt();
        return out;
    }
    QString value(const QString& sql, const QVariantList& params) {
        return project.db().scalar(sql, params).toString();
    }
    // An arrangement row of the group's line (with its first member subject); a lesson of
    // it in timetable when one is given.
    int arranged(const GroupRow& row, int timetable = 0) {
        // programRow makes the row without the unit group, the subject and the membership, so the
        // update below fills them in.
        const int id =
            test::programRow(project, plan, row.programId, row.subjectGroupId, row.turnId, teacher);
        // The subject and the membership are looked up separately, each as a smallest id. They
        // name the same member as long as the subject with the lowest id was also added first, as
        // math is in these tests.
        project.db().execute(
            "UPDATE RAZPORED SET ID_SKUPINE_ODDELKOV = ?, ID_PREDMETA = ?, "
            "ID_PREDMETI_V_SKUPINI = (SELECT MIN(ID) FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?)"
            " WHERE ID = ?",
            {row.unitGroupId,
             project.db().scalar(
                 "SELECT MIN(ID_PREDMETA) FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?",
                 {row.subjectGroupId}),
             row.subjectGroupId, id});
        // Zero means no timetable, so the row is arranged without any lesson.
        if (timetable) project.lesson(timetable, id);
        return id;
    }

    // Members are initialised in the order of their declaration. The project has to come first
    // because the ids below are made in it, and groups comes last because it takes the database
    // and the plan.
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int other = project.arrangement("Other");
    const int math = project.subject("MAT");
    const int english = project.subject("ENG");
    const int u1A = project.unit("1A");
    const int u1B = project.unit("1B");
    const int teacher = project.teacher("T");
    QStringList asked;
    std::deque<bool> answers;
    // The questions asked, answered in order from answers (no when none is left).
    SubjectGroups groups{project.db(), plan, [this](const QString& question) {
                             asked << question;
                             // An unexpected question counts as a refusal. A test that did not
                             // foresee it then sees a Declined outcome or an entry in asked
                             // instead of a write that went through.
                             if (answers.empty()) return false;
                             const bool answer = answers.front();
                             answers.pop_front();
                             return answer;
                         }};
};

// --- Lists ------------------------------------------------------------------------------------

TEST_F(SubjectGroupsTest, TheGridHoldsLinesWhoseSubjectOrUnitGroupBelongsToTheArrangement) {
    // The three groups are made in the reverse of the expected order, which is by label and then
    // by turn. The second $A also shows that a label may occur twice in an arrangement.
    create(input("$B"));
    GroupInput turnI = input("$A");
    turnI.turnId = 1;
    create(turnI);
    create(input("$A"));
    // A general subject group with a unit group of the arrangement is listed ...
    const int ownUnits = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "1A-g");
    // The subject group is the general ENG, so only the unit group ties this line to the plan.
    const int mixed = test::program(project, plan, "M");
    test::line(project, mixed, english, 0, 2);
    test::follows(project, plan, mixed, ownUnits);
    // ... a line of two general groups, an elective group and another arrangement's are not.
    const int general = test::program(project, plan, "G");
    test::line(project, general, math, 0, 2);
    test::follows(project, plan, general, u1B);
    const int elective = test::arrangementGroup(project, "SKUPINE_PREDMETOV", plan, "$EL");
    // The elective group belongs to the plan and joins a program whose unit group does too. Its
    // elective mark is therefore the one thing that keeps it out of the grid.
    project.db().execute("UPDATE SKUPINE_PREDMETOV SET ID_IZBIRNEGA_PROGRAMA = 1 WHERE ID = ?",
                         {elective});
    test::line(project, mixed, elective, 0, 2);
    SubjectGroups others(project.db(), other, [](const QString&) { return false; });
    GroupInput theirs = input("$O");
    others.CreateGroup(theirs);

    db::Recordset rs;
    arrangements::OpenGroupRows(rs, project.db(), plan);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.value("OZNAKA").toString() + "/" + rs.value("OznakaTurnusa").toString() + "/" +
                    rs.value("OznakaSkupineEnot").toString();
    EXPECT_EQ(rows, QStringList({"$A/0/$A", "$A/I/$A", "$B/0/$B", "ENG/0/1A-g"}));
}

TEST_F(SubjectGroupsTest, MemberListsShowMembersAndEverySubjectButOnlyTheOtherUnits) {
    GroupInput in = input();
    // MAT goes in twice, since a group may hold the same subject more than once.
    in.subjects = in.addedSubjects = {math, english, math};
    const GroupRow row = create(in);
    db::Recordset subjectsIn, subjectsAll, unitsIn, unitsOut;
    const arrangements::MemberLists lists{&subjectsIn, &subjectsAll, &unitsIn, &unitsOut};
    // Rewinds first, because the same recordsets are read again after the second fill.
    auto labels = [](db::Recordset& rs) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value("OZNAKA").toString();
        return out;
    };
    arrangements::FillMemberLists(project.db(), lists, row.subjectGroupId, row.unitGroupId);
    // One row per membership, sorted by label, so MAT appears twice.
    EXPECT_EQ(labels(subjectsIn), QStringList({"ENG", "MAT", "MAT"}));
    // The full list shows MAT once although it is a member twice, and it is not sorted by label:
    // MAT, made first, stays ahead of ENG. The new group $G1 is not offered as a subject.
    EXPECT_EQ(labels(subjectsAll), QStringList({"MAT", "ENG"}));
    EXPECT_EQ(labels(unitsIn), QStringList({"1A"}));
    EXPECT_EQ(labels(unitsOut), QStringList({"1B"}));

    // A new row has no groups yet.
    arrangements::FillMemberLists(project.db(), lists, QVariant(), QVariant());
    // Null ids give open, empty member lists, and both units move to the list of those outside.
    EXPECT_TRUE(labels(subjectsIn).isEmpty());
    EXPECT_EQ(labels(subjectsAll), QStringList({"MAT", "ENG"}));
    EXPECT_TRUE(labels(unitsIn).isEmpty());
    EXPECT_EQ(labels(unitsOut), QStringList({"1A", "1B"}));
}

// --- Checks -----------------------------------------------------------------------------------

TEST_F(SubjectGroupsTest, ALabelGetsItsDollarAndIsCutToTenCharacters) {
    // The cut belongs to the adding of the dollar. "ABCDEFGHIJ" becomes 11 characters with it and
    // loses its J, while a label typed with its dollar stays as it is, even at 13 characters.
    const struct {
        QString typed, stored;
    } cases[] = {{"ABC", "$ABC"}, {"ABCDEFGHIJ", "$ABCDEFGHI"}, {"$ABCDEFGHIJKL", "$ABCDEFGHIJKL"}};
    for (const auto& c : cases) {
        // The check writes the corrected label back into its argument, so it needs a copy of the
        // constant case.
        QString label = c.typed;
        EXPECT_FALSE(groups.CheckGroupLabel(label).keepsEditing());
        EXPECT_EQ(label, c.stored);
    }
    // Blanks alone count as empty.
    QString empty = "  ";
    const core::Outcome refused = groups.CheckGroupLabel(empty);
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.text, "Label should not be empty.");
    EXPECT_TRUE(groups.CheckGroupUnitLabel("").refused());
}

TEST_F(SubjectGroupsTest, TheChecksComeInOrderAndTheFirstFailureWritesNothing) {
    // Most cases are wrong in later fields as well, so the warning that comes back shows which
    // check ran first: periods, turn, block, subjects, units. An empty number counts as 0. Turn 0
    // is a real turn and only a null is missing. A block may be as long as the periods, since 2
    // and 2 get as far as the subjects.
    const struct {
        QString periods, block;
        QVariant turn;
        bool subjects, units;
        GroupField field;
        QString warning;
    } cases[] = {
        {"0", "", QVariant(), false, false, GroupField::Periods,
         "Number of periods should be more than 0."},
        {"", "1", 0, true, true, GroupField::Periods, "Number of periods should be more than 0."},
        {"2", "", QVariant(), false, false, GroupField::Turn, "Turn should not be empty."},
        {"2", "", 0, false, false, GroupField::Block, "The length of block should be more than 0."},
        {"2", "0", 0, false, false, GroupField::Block,
         "The length of block should be more than 0."},
        {"1", "2", 0, false, false, GroupField::Block,
         "The length of block should be less than number of periods."},
        {"2", "2", 0, false, false, GroupField::Subjects,
         "At least one subject must be in a group."},
        {"2", "2", 0, true, false, GroupField::Units, "At least one unit must be in a group."},
    };
    for (const auto& c : cases) {
        GroupInput in = input();
        in.periods = c.periods;
        in.block = c.block;
        in.turnId = c.turn;
        // The added lists stay filled, so the refusal shows that the check looks at the full list
        // of members.
        if (!c.subjects) in.subjects.clear();
        if (!c.units) in.units.clear();
        const core::Outcome out = groups.CreateGroup(in);
        EXPECT_TRUE(out.refused()) << c.warning.toStdString();
        EXPECT_EQ(GroupField(out.field), c.field) << c.warning.toStdString();
        EXPECT_EQ(out.text, c.warning);
    }
    // Counted once after all cases, so a row left by any of them would show. The general subject
    // groups have no dollar and do not disturb the second count.
    EXPECT_EQ(project.count("PROGRAMI"), 0);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "OZNAKA LIKE '$%'"), 0);
}

// --- Creating ---------------------------------------------------------------------------------

TEST_F(SubjectGroupsTest, ANewGroupWritesEveryRowOfAGroupOnce) {
    GroupInput in = input("$G1");
    // Differs from the group label, so the test can tell which of the two labels went into which
    // table.
    in.unitLabel = "1A+1B";
    // An empty difficulty is allowed and is stored as 2, the last number of the line read below.
    in.difficulty = "";
    in.periods = "2";
    in.block = "2";  // as many as the periods
    in.subjects = in.addedSubjects = {math, english};
    in.units = in.addedUnits = {u1A, u1B};
    const GroupRow row = create(in);

    // A count of 1 proves both that the row is there and that it was not written twice.
    EXPECT_EQ(project.count("PROGRAMI",
                            "ID = ? AND OZNAKA = '$G1' AND IME = 'Group one' AND "
                            "ID_RAZ_PREDMETNIKA = ?",
                            {row.programId, plan}),
              1);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID_RAZ_PREDMETNIKA = ?", {plan}), 1);
    // The group ids are one above each own table's largest.
    EXPECT_EQ(row.subjectGroupId, english + 1);
    EXPECT_EQ(value("SELECT OZNAKA || '/' || IME FROM SKUPINE_ODDELKOV WHERE ID = ? AND "
                    "ID_RAZ_PREDMETNIKA = ?",
                    {row.unitGroupId, plan}),
              "1A+1B/Group one");
    EXPECT_EQ(members("PREDMETI_V_SKUPINI", "ID_PREDMETA", row.subjectGroupId),
              QList<int>({math, english}));
    EXPECT_EQ(members("ODDELKI_V_SKUPINI", "ID_ODDELKA", row.unitGroupId), QList<int>({u1A, u1B}));
    EXPECT_EQ(project.count("PROGRAM_SKUPINE",
                            "ID_PROGRAMA = ? AND ID_PREDMETNIKA = ? AND "
                            "ID_SKUPINE_ODDELKOV = ?",
                            {row.programId, plan, row.unitGroupId}),
              1);
    // The values are subject group, turn 0, 2 periods, block 2 and the default difficulty 2.
    EXPECT_EQ(value("SELECT ID_SKUPINE_PREDMETOV || '/' || ID_TURNUSA || '/' || STEVILO_UR || '/' "
                    "|| DOLZINA_TERMINA || '/' || ZAHTEVNOST FROM PREDMETI_V_PROGRAMU "
                    "WHERE ID_PROGRAMA = ?",
                    {row.programId}),
              QString("%1/0/2/2/2").arg(row.subjectGroupId));
    // A new group has no arrangement rows that could be lost, so creating it asks nothing.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SubjectGroupsTest, ACreationThatFailsHalfWayLeavesNothing) {
    // In SQLite, ABORT undoes only the failing statement and leaves the transaction open. Rows
    // written before the line can disappear only if CreateGroup rolls back the whole transaction.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON PREDMETI_V_PROGRAMU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    GroupInput in = input();
    EXPECT_THROW(groups.CreateGroup(in), db::DbError);
    EXPECT_EQ(project.count("PROGRAMI"), 0);
    // Math and english are subject groups too, with a null arrangement. The condition leaves them
    // out and counts only what the creation would have made.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID_RAZ_PREDMETNIKA IS NOT NULL"), 0);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID_RAZ_PREDMETNIKA IS NOT NULL"), 0);
    EXPECT_EQ(project.count("PROGRAM_SKUPINE"), 0);
}

// --- Tests of the program ---------------------------------------------------------------------

TEST_F(SubjectGroupsTest, TheProgramTestsLookAtArrangementRowsAndTheirLessons) {
    // The three tests form a ladder: an arrangement row makes the program arranged, a lesson in
    // any timetable gives it lessons, and only a lesson in a timetable that is in force makes it
    // scheduled. Each step checks that the next one does not hold yet.
    const GroupRow row = create(input());
    EXPECT_FALSE(groups.GroupProgramArranged(row.programId));
    const int draft = project.timetable(plan, "Draft");
    const int id = arranged(row);
    EXPECT_TRUE(groups.GroupProgramArranged(row.programId));
    EXPECT_FALSE(groups.GroupProgramHasLessons(row.programId));
    project.lesson(draft, id);
    EXPECT_TRUE(groups.GroupProgramHasLessons(row.programId));
    EXPECT_FALSE(groups.GroupProgramScheduled(row.programId));
    // The third argument puts the timetable in force, which the draft was not.
    project.lesson(project.timetable(plan, "Autumn", true), id);
    EXPECT_TRUE(groups.GroupProgramScheduled(row.programId));
}

TEST_F(SubjectGroupsTest, AProgramIsSharedByAnyOfSixTests) {
    // Each case starts from a group made on the page and breaks one condition of being its own.
    // The first case changes nothing and proves that such a group is not shared to begin with.
    const struct {
        const char* what;
        std::function<void(SubjectGroupsTest&, const GroupRow&)> share;
    } cases[] = {
        {"nothing", [](SubjectGroupsTest&, const GroupRow&) {}},
        {"a second line",
         [](SubjectGroupsTest& t, const GroupRow& r) {
             test::line(t.project, r.programId, t.english, 0, 1);
         }},
        {"a second unit group",
         [](SubjectGroupsTest& t, const GroupRow& r) {
             test::follows(t.project, t.plan, r.programId, t.u1B);
         }},
        {"a general subject group",
         [](SubjectGroupsTest& t, const GroupRow& r) {
             // A group without an arrangement is a general one, so clearing the column is enough
             // to make it shared.
             t.project.db().execute(
                 "UPDATE SKUPINE_PREDMETOV SET ID_RAZ_PREDMETNIKA = NULL WHERE ID = ?",
                 {r.subjectGroupId});
         }},
        {"the subject group in another program",
         [](SubjectGroupsTest& t, const GroupRow& r) {
             // The group's own program stays as it was; the sharing comes from a line in another
             // program.
             test::line(t.project, test::program(t.project, t.plan, "X"), r.subjectGroupId, 0, 1);
         }},
        {"a general unit group",
         [](SubjectGroupsTest& t, const GroupRow& r) {
             t.project.db().execute(
                 "UPDATE SKUPINE_ODDELKOV SET ID_RAZ_PREDMETNIKA = NULL WHERE ID = ?",
                 {r.unitGroupId});
         }},
        {"the unit group in another program",
         [](SubjectGroupsTest& t, const GroupRow& r) {
             test::follows(t.project, t.plan, test::program(t.project, t.plan, "X"), r.unitGroupId);
         }},
    };
    for (const auto& c : cases) {
        // A new group for each case, so one case can't make the next one shared.
        const GroupRow row = create(input(QString("$") + c.what));
        c.share(*this, row);
        EXPECT_EQ(groups.GroupProgramShared(row), std::string(c.what) != "nothing") << c.what;
    }
}

// --- Saving in place --------------------------------------------------------------------------

TEST_F(SubjectGroupsTest, AGroupOfItsOwnIsUpdatedInPlaceAndKeepsItsIds) {
    const GroupRow row = create(input("$G1"));
    // The lesson is in a draft, so it does not block the save, and it must still be there at the
    // end.
    const int lesson = project.lesson(project.timetable(plan, "Draft"), arranged(row));
    GroupInput edit = editOf(row);
    edit.label = "$NEW";
    edit.unitLabel = "UNITS";
    edit.name = "Renamed";
    edit.block = "3";
    edit.difficulty = "0";
    // The full list says what the group should hold afterwards, while the added and removed lists
    // say what to change. The subjects get one addition, and the units swap 1A for 1B.
    edit.subjects = {math, english};
    edit.addedSubjects = {english};
    edit.units = {u1B};
    edit.addedUnits = {u1B};
    edit.removedUnits = {u1A};
    bool confirmed = true;  // agreed when the members moved
    const core::Outcome out = groups.SaveGroup(row, edit, confirmed);

    ASSERT_FALSE(out.keepsEditing());
    // The program id is returned unchanged, which tells an update in place from a split, where the
    // row gets a new program.
    EXPECT_EQ(out.id.toInt(), row.programId);
    EXPECT_EQ(value("SELECT OZNAKA || '/' || IME FROM PROGRAMI WHERE ID = ?", {row.programId}),
              "$NEW/Renamed");
    EXPECT_EQ(value("SELECT OZNAKA || '/' || IME FROM SKUPINE_PREDMETOV WHERE ID = ?",
                    {row.subjectGroupId}),
              "$NEW/Renamed");
    EXPECT_EQ(
        value("SELECT OZNAKA || '/' || IME FROM SKUPINE_ODDELKOV WHERE ID = ?", {row.unitGroupId}),
        "UNITS/Renamed");
    EXPECT_EQ(members("PREDMETI_V_SKUPINI", "ID_PREDMETA", row.subjectGroupId),
              QList<int>({math, english}));
    EXPECT_EQ(members("ODDELKI_V_SKUPINI", "ID_ODDELKA", row.unitGroupId), QList<int>({u1B}));
    // Periods stay at 3, and block and difficulty take the new values. A typed difficulty of 0 is
    // stored as 0, unlike an empty one, which becomes 2.
    EXPECT_EQ(value("SELECT STEVILO_UR || '/' || DOLZINA_TERMINA || '/' || ZAHTEVNOST FROM "
                    "PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?",
                    {row.programId}),
              "3/3/0");
    // Block length and difficulty ask nothing and keep the arrangement rows and lessons.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(project.count("TERMINI", "ID = ?", {lesson}), 1);
    EXPECT_EQ(project.count("PROGRAMI"), 1);
}

TEST_F(SubjectGroupsTest, RemovingOneOfTwoEqualSubjectsDeletesOneMembershipAndWhatNamesIt) {
    GroupInput in = input();
    // Three memberships in the order MAT, ENG, MAT. The two MAT entries differ only by their own
    // ids.
    in.subjects = in.addedSubjects = {math, english, math};
    const GroupRow row = create(in);
    const int mathRow = arranged(row);  // names the first MAT membership
    const int draft = project.timetable(plan, "Draft");
    project.lesson(draft, mathRow);
    // Copies the membership id from the table, so this row names the ENG membership just as
    // mathRow names the first MAT one.
    project.db().execute(
        "INSERT INTO RAZPORED (ID_PREDMETNIKA, ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
        "ID_PREDMETA, ID_PREDMETI_V_SKUPINI) SELECT ?, ?, ?, 0, ID_PREDMETA, ID "
        "FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_PREDMETA = ?",
        {plan, row.programId, row.subjectGroupId, row.subjectGroupId, english});
    // Agreed beforehand, so neither save has to ask about the arranged program.
    bool confirmed = true;

    // One MAT entry out: the membership no arrangement row names goes alone.
    GroupInput edit = editOf(row);
    edit.subjects = {math, english};
    // The entry names a subject and not a membership, so the save has to choose between the two
    // MAT rows.
    edit.removedSubjects = {math};
    ASSERT_FALSE(groups.SaveGroup(row, edit, confirmed).keepsEditing());
    // From MAT, ENG, MAT the last one went. Had the first gone, ENG would lead the list.
    EXPECT_EQ(members("PREDMETI_V_SKUPINI", "ID_PREDMETA", row.subjectGroupId),
              QList<int>({math, english}));
    // Removing the membership that mathRow names would have taken this row along.
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {mathRow}), 1);

    // ENG out: its membership and the arrangement row that named it go, with its lessons.
    edit = editOf(row);
    edit.subjects = {math};
    edit.removedSubjects = {english};
    ASSERT_FALSE(groups.SaveGroup(row, edit, confirmed).keepsEditing());
    EXPECT_EQ(members("PREDMETI_V_SKUPINI", "ID_PREDMETA", row.subjectGroupId), QList<int>{math});
    // Two arrangement rows before, one now: the ENG row left with its membership, and the MAT row
    // was not touched.
    EXPECT_EQ(project.count("RAZPORED", "ID_PROGRAMA = ?", {row.programId}), 1);
    EXPECT_EQ(project.count("TERMINI", "ID_RAZPOREDA = ?", {mathRow}), 1);
}

TEST_F(SubjectGroupsTest, AChangedTurnReplacesTheLineWhenAllowed) {
    const GroupRow row = create(input());
    GroupInput edit = editOf(row);
    edit.turnId = 1;
    bool confirmed = false;
    // Arranged: asked, and a refusal writes nothing.
    const int arrangementRow = arranged(row);
    // No answer is prepared, so the question gets a no. The outcome is Declined, which is not the
    // same as refused.
    EXPECT_EQ(groups.SaveGroup(row, edit, confirmed).kind, core::Outcome::Kind::Declined);
    EXPECT_EQ(asked, QStringList{SubjectGroups::kChangeQuestion});
    EXPECT_EQ(
        value("SELECT ID_TURNUSA FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?", {row.programId}),
        "0");
    // Scheduled: refused without a question.
    project.lesson(project.timetable(plan, "Autumn", true), arrangementRow);
    asked.clear();
    // Scheduled lessons are checked before the question, so the user is not asked for something
    // that would be refused anyway.
    const core::Outcome scheduled = groups.SaveGroup(row, edit, confirmed);
    EXPECT_TRUE(scheduled.refused());
    EXPECT_EQ(scheduled.text, SubjectGroups::kScheduledSubjectGroup);
    EXPECT_TRUE(asked.isEmpty());
    // Agreed: the line comes again in the new turn, without its arrangement rows.
    project.db().execute("DELETE FROM VELJAVNOST_URNIKA");
    // With the validity rows deleted the timetable no longer counts as scheduled, and the same
    // save gets as far as the question again.
    answers = {true};
    ASSERT_FALSE(groups.SaveGroup(row, edit, confirmed).keepsEditing());
    // The save sets the flag through the reference, so the caller can pass it on to the next save
    // of the same edit.
    EXPECT_TRUE(confirmed);
    // Turn 1 with the 3 periods of before.
    EXPECT_EQ(value("SELECT ID_TURNUSA || '/' || STEVILO_UR FROM PREDMETI_V_PROGRAMU "
                    "WHERE ID_PROGRAMA = ?",
                    {row.programId}),
              "1/3");
    // The arrangement rows belong to the line in the old turn, so they go when it is replaced, and
    // the lessons go with them.
    EXPECT_EQ(project.count("RAZPORED"), 0);
    EXPECT_EQ(project.count("TERMINI"), 0);
}

TEST_F(SubjectGroupsTest, FewerPeriodsAreAskedForAndRemoveEveryLessonOfTheProgram) {
    const GroupRow row = create(input());  // 3 periods
    const int draft = project.timetable(plan, "Draft");
    const int arrangementRow = arranged(row, draft);
    // A second lesson at another place in the same draft, so the reduction below has two to
    // remove.
    project.lesson(draft, arrangementRow, 2, 3);
    bool confirmed = false;

    GroupInput more = editOf(row);
    // From 3 to 4 periods no lesson is lost, so nothing is asked.
    more.periods = "4";
    ASSERT_FALSE(groups.SaveGroup(row, more, confirmed).keepsEditing());
    EXPECT_TRUE(asked.isEmpty());
    // Read again because row still says 3 periods, and the save compares the input with the row it
    // is given. Against the old row the step to 2 would count from 3.
    const GroupRow four = rowOf(row.programId);

    GroupInput fewer = editOf(four);
    fewer.periods = "2";
    const core::Outcome declined = groups.SaveGroup(four, fewer, confirmed);
    EXPECT_EQ(declined.kind, core::Outcome::Kind::Declined);
    EXPECT_EQ(GroupField(declined.field), GroupField::Periods);
    // A declined reduction writes the stored number back into the input, so the field shows 4
    // again.
    EXPECT_EQ(fewer.periods, "4");
    EXPECT_EQ(asked, QStringList{SubjectGroups::kReductionQuestion});
    EXPECT_EQ(project.count("TERMINI"), 2);

    // Has to be set once more, since the declined save put it back to 4.
    fewer.periods = "2";
    answers = {true};
    ASSERT_FALSE(groups.SaveGroup(four, fewer, confirmed).keepsEditing());
    // Both lessons go, not just those above the new number, while the arrangement row stays and
    // can be scheduled again.
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {arrangementRow}), 1);
    EXPECT_EQ(rowOf(row.programId).periods, 2);
}

TEST_F(SubjectGroupsTest, AScheduledGroupKeepsItsPeriodsAndRefusesMoves) {
    const GroupRow row = create(input());
    project.lesson(project.timetable(plan, "Autumn", true), arranged(row));
    GroupInput edit = editOf(row);
    edit.periods = "5";
    bool confirmed = false;
    const core::Outcome out = groups.SaveGroup(row, edit, confirmed);
    // The save succeeds although it carries a warning text: the other fields are stored and only
    // the periods fall back from 5 to 3. A caller therefore has to show the text of a stored
    // outcome as well.
    EXPECT_TRUE(out.stored());
    EXPECT_EQ(edit.periods, "3");
    EXPECT_EQ(out.text, SubjectGroups::kScheduledUnitGroup);
    EXPECT_EQ(rowOf(row.programId).periods, 3);

    // The flag chooses the message: true for a move of subjects, false for a move of units.
    EXPECT_EQ(groups.CheckGroupMove(row, true, confirmed).text,
              SubjectGroups::kScheduledSubjectGroup);
    EXPECT_EQ(groups.CheckGroupMove(row, false, confirmed).text,
              SubjectGroups::kScheduledUnitGroup);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SubjectGroupsTest, AMoveOnAnArrangedGroupIsAskedOncePerEdit) {
    // Four calls, two questions. The first finds nothing arranged, the second is refused and
    // leaves confirmed false, the third asks again and gets a yes, and the fourth relies on that
    // yes. The agreement covers both kinds of member, since it was given for a unit and then used
    // for a subject.
    const GroupRow row = create(input());
    bool confirmed = false;
    EXPECT_FALSE(groups.CheckGroupMove(row, true, confirmed).keepsEditing());  // not arranged
    arranged(row);
    EXPECT_EQ(groups.CheckGroupMove(row, true, confirmed).kind, core::Outcome::Kind::Declined);
    answers = {true};
    EXPECT_FALSE(groups.CheckGroupMove(row, false, confirmed).keepsEditing());
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(groups.CheckGroupMove(row, true, confirmed).keepsEditing());
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(SubjectGroupsTest, ASaveThatFailsHalfWayLeavesTheGroupAsItWas) {
    const GroupRow row = create(input());
    // The edit changes no value of the line, yet the save updates it and sets off the trigger. The
    // new label and the added subject must then be rolled back with it.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE UPDATE ON PREDMETI_V_PROGRAMU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    GroupInput edit = editOf(row);
    edit.label = "$NEW";
    edit.subjects = {math, english};
    edit.addedSubjects = {english};
    bool confirmed = false;
    EXPECT_THROW(groups.SaveGroup(row, edit, confirmed), db::DbError);
    EXPECT_EQ(value("SELECT OZNAKA FROM PROGRAMI WHERE ID = ?", {row.programId}), "$G1");
    EXPECT_EQ(members("PREDMETI_V_SKUPINI", "ID_PREDMETA", row.subjectGroupId), QList<int>{math});
}

// --- Splitting --------------------------------------------------------------------------------

TEST_F(SubjectGroupsTest, AProgramOfTwoLinesAndTwoUnitGroupsBecomesFourPrograms) {
    // This group belongs to the plan and holds only math, so the edit below changes its label and
    // its members.
    const int sgA = test::arrangementGroup(project, "SKUPINE_PREDMETOV", plan, "$SA");
    project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", sgA}, {"ID_PREDMETA", math}});
    const int ugA = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "UA");
    project.insert("ODDELKI_V_SKUPINI", {{"ID_SKUPINE", ugA}, {"ID_ODDELKA", u1A}});
    // Nine characters long, so that every composed name goes over the limit and the cut can be
    // seen.
    const int program = test::program(project, plan, "PROGRAMME");
    // The numbers after the group are turn, periods, block and difficulty. The two lines differ in
    // all four, so a copy that took them from the wrong line would show.
    test::line(project, program, sgA, 0, 4, 2, 1);
    test::line(project, program, english, 1, 2, 1, 3);  // a general group
    // One unit group of the plan and one general one. Both lines count for both, which makes the
    // four pairs that become programs.
    test::follows(project, plan, program, ugA);
    test::follows(project, plan, program, u1B);
    // The lesson is on the ENG line, which is not the one being edited. A split replaces the whole
    // program, so it is lost as well.
    const int lesson =
        project.lesson(project.timetable(plan, "Draft"),
                       test::programRow(project, plan, program, english, 1, teacher));

    db::Recordset rs;
    arrangements::OpenGroupRows(rs, project.db(), plan);
    // Several grid rows carry the same program id here, so the row has to be found by its pair of
    // groups.
    ASSERT_TRUE(rs.find(db::Criteria::eq("ID_SkuPre", sgA) && db::Criteria::eq("ID_SkuOdd", ugA)));
    const GroupRow row = arrangements::GroupRowOf(rs);
    GroupInput edit = editOf(row);
    edit.label = "$EDITED";
    edit.name = "Edited name";
    // The added and removed lists stay empty. The new groups must therefore take their members
    // from the full lists, and the reversed order shows that they do.
    edit.subjects = {english, math};
    edit.units = {u1B};
    edit.periods = "5";
    edit.block = "1";
    edit.difficulty = "0";
    edit.turnId = 1;
    bool confirmed = false;
    // One yes is enough for the whole split, although turn, periods and members all change.
    answers = {true};
    const core::Outcome out = groups.SaveGroup(row, edit, confirmed);
    ASSERT_FALSE(out.keepsEditing());
    EXPECT_EQ(asked, QStringList{SubjectGroups::kChangeQuestion});

    // The old program goes with its arrangement rows and lessons.
    EXPECT_EQ(project.count("PROGRAMI", "ID = ?", {program}), 0);
    EXPECT_EQ(project.count("TERMINI", "ID = ?", {lesson}), 0);
    EXPECT_EQ(project.count("RAZPORED"), 0);
    // The old groups stay, even $SA, which belonged to the plan: each new program gets groups of
    // its own.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID IN (?, ?)", {sgA, english}), 2);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID = ?", {ugA}), 1);

    db::Recordset programs;
    // The joins require both groups to belong to the plan. A program still tied to a general group
    // would drop out of the result and be missing from the expected four.
    core::OpenRecordset(
        programs,
        "SELECT P.ID, P.OZNAKA || '|' || P.IME || '|' || SP.OZNAKA || '|' || SP.IME || '|' || "
        "SO.OZNAKA || '|' || L.ID_TURNUSA || '|' || L.STEVILO_UR || '|' || L.DOLZINA_TERMINA || "
        "'|' || L.ZAHTEVNOST AS R, SP.ID AS SG, SO.ID AS UG FROM PROGRAMI P "
        "JOIN PREDMETI_V_PROGRAMU L ON L.ID_PROGRAMA = P.ID "
        "JOIN PROGRAM_SKUPINE PS ON PS.ID_PROGRAMA = P.ID AND PS.ID_PREDMETNIKA = "
        "P.ID_RAZ_PREDMETNIKA "
        "JOIN SKUPINE_PREDMETOV SP ON SP.ID = L.ID_SKUPINE_PREDMETOV "
        "AND SP.ID_RAZ_PREDMETNIKA = P.ID_RAZ_PREDMETNIKA "
        "JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV "
        "AND SO.ID_RAZ_PREDMETNIKA = P.ID_RAZ_PREDMETNIKA "
        "WHERE P.ID_RAZ_PREDMETNIKA = ?",
        QVariantList{plan});
    QStringList rows;
    for (; !programs.eof(); programs.moveNext()) {
        rows << programs.value("R").toString();
        // Exactly one unit group per program, so none of the new programs is shared through a
        // second one.
        EXPECT_EQ(project.count("PROGRAM_SKUPINE", "ID_PROGRAMA = ?", {programs.value("ID")}), 1);
        // The outcome's id marks the program that took over the edit; only this one has the edited
        // members.
        if (programs.value("ID").toInt() != out.id.toInt()) continue;
        EXPECT_EQ(members("PREDMETI_V_SKUPINI", "ID_PREDMETA", programs.value("SG").toInt()),
                  QList<int>({english, math}));
        EXPECT_EQ(members("ODDELKI_V_SKUPINI", "ID_ODDELKA", programs.value("UG").toInt()),
                  QList<int>{u1B});
    }
    // Names composed of program, subject group and unit group labels, cut to 15.
    rows.sort();
    // "PROGRAMME-$SA-UA" and "PROGRAMME-$SA-1B" have 16 characters and lose the last. Programs
    // take the old subject group's label, and so do the unit groups, since the edit left its unit
    // label at $SA. Only the edited pair has the new label, name, turn and numbers; the other
    // three repeat their old line.
    EXPECT_EQ(rows, QStringList({
                        "$SA|PROGRAMME-$SA-1|$SA|PROGRAMME-$SA-1|$SA|0|4|2|1",
                        "$SA|PROGRAMME-$SA-U|$EDITED|Edited name|$SA|1|5|1|0",
                        "ENG|PROGRAMME-ENG-1|ENG|PROGRAMME-ENG-1|ENG|1|2|1|3",
                        "ENG|PROGRAMME-ENG-U|ENG|PROGRAMME-ENG-U|ENG|1|2|1|3",
                    }));
    // The copies of the general line keep the members of the old group: its own, the
    // edited group's and two copies.
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_PREDMETA = ?", {english}), 4);
}

TEST_F(SubjectGroupsTest, AGeneralSubjectGroupIsSplitEvenWhenNothingChanged) {
    // The plan's unit group brings the line into the grid, while its subject group is the general
    // MAT.
    const int ownUnits = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "1A-g");
    project.insert("ODDELKI_V_SKUPINI", {{"ID_SKUPINE", ownUnits}, {"ID_ODDELKA", u1A}});
    const int program = test::program(project, plan, "P");
    test::line(project, program, math, 0, 3);
    test::follows(project, plan, program, ownUnits);
    db::Recordset rs;
    arrangements::OpenGroupRows(rs, project.db(), plan);
    const GroupRow row = arrangements::GroupRowOf(rs);
    GroupInput edit = editOf(row);
    // Done before the save, as the page does: it turns the label MAT into $MAT in the edit.
    ASSERT_FALSE(groups.CheckGroupLabel(edit.label).keepsEditing());
    bool confirmed = false;
    // With no arrangement rows there is nothing to ask, so the split goes through although no
    // answer is prepared.
    const core::Outcome out = groups.SaveGroup(row, edit, confirmed);
    ASSERT_FALSE(out.keepsEditing());
    // A new program id proves the split; an update in place would have kept the old one.
    EXPECT_NE(out.id.toInt(), program);
    // The program keeps the old label while the new subject group takes the one with the dollar.
    EXPECT_EQ(value("SELECT OZNAKA FROM PROGRAMI WHERE ID = ?", {out.id.toInt()}), "MAT");
    EXPECT_EQ(value("SELECT SP.OZNAKA FROM PREDMETI_V_PROGRAMU L JOIN SKUPINE_PREDMETOV SP "
                    "ON SP.ID = L.ID_SKUPINE_PREDMETOV WHERE L.ID_PROGRAMA = ?",
                    {out.id.toInt()}),
              "$MAT");
    // The general MAT is still there and still general, so other arrangements that use it are not
    // affected.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ? AND ID_RAZ_PREDMETNIKA IS NULL", {math}),
              1);
}

TEST_F(SubjectGroupsTest, AScheduledSharedProgramIsNotSplit) {
    const GroupRow row = create(input());
    // The second line makes the program shared, so a save would have to split it.
    test::line(project, row.programId, english, 0, 1);
    project.lesson(project.timetable(plan, "Autumn", true), arranged(row));
    GroupInput edit = editOf(row);
    edit.periods = "5";
    // Agreed beforehand, to show that consent does not get past a scheduled timetable.
    bool confirmed = true;
    const core::Outcome out = groups.SaveGroup(row, edit, confirmed);
    // A group of its own in the same position is saved with a warning, but a split would delete
    // the scheduled lessons, so here the whole save is refused.
    EXPECT_TRUE(out.refused());
    EXPECT_EQ(out.text, SubjectGroups::kScheduledSubjectGroup);
    EXPECT_EQ(project.count("PROGRAMI"), 1);
    // The changed number of periods still goes back into its field.
    EXPECT_EQ(edit.periods, "3");
}

// --- Deleting ---------------------------------------------------------------------------------

TEST_F(SubjectGroupsTest, DeletingTakesTheSubjectGroupWithItsRowsAndLeavesProgramAndUnits) {
    const GroupRow row = create(input());
    // The lines of the program do not count, only rows of the arrangement.
    EXPECT_FALSE(groups.GroupHasArrangementRows(row.subjectGroupId));
    const int arrangementRow = arranged(row);
    project.lesson(project.timetable(plan, "Draft"), arrangementRow);
    EXPECT_TRUE(groups.GroupHasArrangementRows(row.subjectGroupId));
    // Lessons in a draft do not prevent the delete. No value means no refusal, and this is asked
    // separately, before DeleteGroup.
    EXPECT_EQ(groups.DeleteRefusal(row, "$G1"), std::nullopt);

    groups.DeleteGroup(row.subjectGroupId);
    // The group takes its memberships, its line, the arrangement rows of that line and their
    // lessons with it.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ?", {row.subjectGroupId}), 0);
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = ?", {row.subjectGroupId}), 0);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 0);
    EXPECT_EQ(project.count("RAZPORED"), 0);
    EXPECT_EQ(project.count("TERMINI"), 0);
    // The program stays without a line but keeps its unit group, since only the subject group was
    // deleted.
    EXPECT_EQ(project.count("PROGRAMI", "ID = ?", {row.programId}), 1);
    EXPECT_EQ(project.count("PROGRAM_SKUPINE"), 1);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID = ?", {row.unitGroupId}), 1);
}

TEST_F(SubjectGroupsTest, AScheduledOrGeneralSubjectGroupIsNotDeleted) {
    const GroupRow row = create(input());
    project.lesson(project.timetable(plan, "Autumn", true), arranged(row));
    // The label is passed in for the message about general groups; this text does not use it.
    EXPECT_EQ(groups.DeleteRefusal(row, "$G1"),
              "The subject group cannot be deleted. It appears in a scheduled timetable.");

    const int ownUnits = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "1A-g");
    const int program = test::program(project, plan, "P");
    test::line(project, program, math, 0, 3);
    test::follows(project, plan, program, ownUnits);
    // The line is in the grid only because of its unit group. Being listed is therefore not enough
    // to allow a delete, as its subject group may serve other arrangements.
    const GroupRow general = rowOf(program);
    EXPECT_EQ(groups.DeleteRefusal(general, "MAT"),
              "Subject group 'MAT' belongs to no arrangement. It cannot be deleted here.");
}

TEST_F(SubjectGroupsTest, ADeleteThatFailsKeepsEveryRow) {
    const GroupRow row = create(input());
    // Stops the delete at the program lines. The group and its membership must both still be
    // there, because a delete that reaches several tables has to succeed or fail as one.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE DELETE ON PREDMETI_V_PROGRAMU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(groups.DeleteGroup(row.subjectGroupId), db::DbError);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ?", {row.subjectGroupId}), 1);
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = ?", {row.subjectGroupId}), 1);
}

}  // namespace
