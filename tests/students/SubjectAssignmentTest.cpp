// The assignment per subject below its window: the subjects of the elective groups with
// their titles, the students offered under each filter, and the save of the moves with the
// rows it takes away, the room it makes and the later cycles it rebuilds, in one transaction.

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveGroups.h"
#include "students/ElectiveSeed.h"
#include "students/SubjectAssignment.h"

using dd::db::Recordset;
using dd::students::ElectiveOffer;
using dd::students::ElectiveSubjectRow;
using dd::test::ElectiveSeed;
namespace st = dd::students;

namespace {

// The fixture builds one elective set with two groups that overlap in ART and in unit 1A, so a
// student can collide within a group and across groups. Tests enrol students with choices, fetch a
// fresh row key through row(), move students with save(), then read the result back as short texts
// from offered() or rowsOf(). The groups have to be saved before row() can find anything, and
// students need their choices first wherever an offer or the room left for a student depends on
// them.
class SubjectAssignmentTest : public ::testing::Test {
  protected:
    // A set of turn 0 with prefix A: ART of 2 periods, BIO and CHE of 1; group $G teaches ART
    // and BIO to 1A and 1B, group $H ART and CHE to 1A.
    SubjectAssignmentTest() {
        // Units and elective subjects come first because group() passes their ids on to the save
        // of the group.
        u1 = p.unit("1A");
        u2 = p.unit("1B");
        set = int(p.insert("IZBIRNI_NABORI", {{"IME", "Set"},
                                              {"PREDPONA", "A"},
                                              {"ID_TURNUSA", 0},
                                              {"ID_RAZ_PREDMETNIKA", p.arrangementId}}));
        art = p.electiveSubject(set, "ART", 10, 1, 2);
        bio = p.electiveSubject(set, "BIO", 10, 1, 1);
        che = p.electiveSubject(set, "CHE", 10, 1, 1);
        g = group("G", {art, bio}, {u1, u2});
        h = group("H", {art, che}, {u1});
    }
    // Creates the group through the production save, so its unit group, program and members are
    // the ones the assignment code will meet. The null id asks for a new group, and the id
    // returned is the one row() compares with ID_PROGRAMA.
    int group(const QString& label, std::vector<int> subjects, std::vector<int> units) {
        st::ElectiveGroupInput in;
        in.label = label;
        in.turnId = 0;
        // Both counts are taken before the vectors are moved from below; afterwards size() could
        // no longer be relied on.
        in.subjectCount = int(subjects.size());
        in.unitCount = int(units.size());
        in.addedSubjects = std::move(subjects);
        in.addedUnits = std::move(units);
        return st::SaveElectiveGroup(p.db(), p.arrangementId, QVariant(), in).id.toInt();
    }
    // The list's row of the elective subject in the group.
    ElectiveSubjectRow row(int group, int electiveSubject) {
        // The shared list is opened again on each call and stays on the row found, so a test that
        // reads the list itself has to reopen or reposition it. Group and subject are both
        // compared because ART stands in $G and in $H. Without a match the test is marked failed
        // but runs on with an empty row.
        st::OpenElectiveSubjectList(p.db(), list, p.arrangementId);
        for (list.moveFirst(); !list.eof(); list.moveNext())
            if (list.value("ID_PROGRAMA").toInt() == group &&
                list.value("ID_IZBIRNEGA_PREDMETA").toInt() == electiveSubject)
                return st::ElectiveSubjectRowOf(list);
        ADD_FAILURE() << "no row";
        return {};
    }
    // A student of the unit with these choices; the student's id.
    int student(int unit, const QString& name, const std::vector<std::pair<int, QString>>& choices) {
        // Choices hang on the enrolment, while assignments are stored by student id; the enrolment
        // is therefore used for choosing and translated only on return.
        const int enrolment = p.student(unit, name);
        for (const auto& [subject, type] : choices) p.choose(enrolment, subject, type);
        return p.studentOf(enrolment);
    }
    void save(const ElectiveSubjectRow& r, std::vector<int> added, std::vector<int> removed = {}) {
        st::SaveSubjectAssignment(p.db(), p.arrangementId, r, added, removed);
    }
    QStringList offered(const ElectiveSubjectRow& r, const ElectiveOffer& offer) {
        Recordset rs;
        st::OpenOfferedStudents(p.db(), rs, p.arrangementId, r, offer);
        QStringList items;
        // The name expression leaves a blank after a surname without a first name.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Only trailing blanks are cut. A leading blank is the mark of a student who did not
            // choose the subject, as in " -1A-None", so trimming both ends would lose it.
            QString item = rs.value("UCENEC").toString();
            while (item.endsWith(' ')) item.chop(1);
            items << item;
        }
        return items;
    }
    // The student's rows: (program, elective subject, has a parent member), in id order.
    QStringList rowsOf(int student) {
        QStringList out;
        // The apostrophe marks a row whose member has a parent, that is a later cycle. ART with 2
        // periods thus gives "G:ART" and "G:ART'", while BIO with 1 gives a single entry. Any
        // program other than $G reads as H and any subject other than ART and BIO as CHE, which
        // holds only for the groups of this fixture.
        for (const QVariantMap& r : dd::db::selectRows(
                 p.db(),
                 "SELECT K.ID_PROGRAMA AS P, M.ID_IZBIRNEGA_PREDMETA AS E, "
                 "M.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NOT NULL AS C FROM KSV_UCENCI_PREDMETA K "
                 "INNER JOIN PREDMETI_V_SKUPINI M ON K.ID_PREDMETI_V_SKUPINI = M.ID "
                 "WHERE K.ID_UCENCA = ? ORDER BY K.ID",
                 {student}))
            out << QString("%1:%2%3")
                       .arg(r["P"].toInt() == g ? "G" : "H",
                            r["E"].toInt() == art   ? "ART"
                            : r["E"].toInt() == bio ? "BIO"
                                                    : "CHE",
                            r["C"].toInt() ? "'" : "");
        return out;
    }
    // Switches the three extra filters off, so that a test turns on just the one it examines.
    ElectiveOffer plain(ElectiveOffer::Choice choice = ElectiveOffer::Choice::All) {
        ElectiveOffer o;
        o.choice = choice;
        o.freeOnly = o.moreThanMin = o.unassignedOnly = false;
        return o;
    }

    // Declared before the list, so the list is destroyed first, while the project with its
    // database still exists.
    ElectiveSeed p;
    Recordset list;
    int u1 = 0, u2 = 0, set = 0, art = 0, bio = 0, che = 0, g = 0, h = 0;
};

TEST_F(SubjectAssignmentTest, TheSubjectsOfTheGroupsCarryTheirTitles) {
    const int teacher = p.teacher("JS", "John", "", "Smith");
    const ElectiveSubjectRow gArt = row(g, art);
    // Only $G's ART gets a teacher, so the two ART rows show the title with and without the part
    // in brackets.
    p.insert("RAZPORED", {{"ID_PREDMETNIKA", p.arrangementId}, {"ID_SKUPINE_ODDELKOV", gArt.unitGroupId},
                          {"ID_PROGRAMA", g}, {"ID_PREDMETI_V_SKUPINI", gArt.memberId},
                          {"ID_UCITELJA", teacher}, {"ID_TURNUSA", 0}});
    st::OpenElectiveSubjectList(p.db(), list, p.arrangementId);
    QStringList rows;
    for (list.moveFirst(); !list.eof(); list.moveNext())
        rows << list.value("OznakaPre").toString() + " " + list.value("OznakaSkuPre").toString();
    EXPECT_EQ(rows, (QStringList{"A-ART $G", "A-ART $H", "A-BIO $G", "A-CHE $H"}));

    list.moveFirst();
    EXPECT_EQ(st::ElectiveSubjectTitle(list), "Students of subjects: $G - A-ART    Turn 0    (Smith John)");
    list.moveNext();
    EXPECT_EQ(st::ElectiveSubjectTitle(list), "Students of subjects: $H - A-ART    Turn 0");

    // An arrangement without groups gives an empty list, and the title must still be built, with
    // its labels around empty values.
    st::OpenElectiveSubjectList(p.db(), list, p.arrangement("Other"));
    EXPECT_EQ(list.recordCount(), 0);
    EXPECT_EQ(st::ElectiveSubjectTitle(list), "Students of subjects:     Turn ");
}

TEST_F(SubjectAssignmentTest, TheOfferFollowsTheChoiceOfTheSubject) {
    student(u1, "Chosen", {{art, "I"}});
    student(u2, "Reserve", {{art, "R"}});
    student(u1, "None", {{che, "I"}});
    student(p.unit("2A"), "Elsewhere", {{art, "I"}});  // not a unit of the group
    using C = ElectiveOffer::Choice;
    // The letter in front is the kind of choice: S for a choice "I", R for a reserve "R", blank
    // for none. The student of 2A chose ART too but appears under no choice, since $G covers 1A
    // and 1B.
    const ElectiveSubjectRow r = row(g, art);
    EXPECT_EQ(offered(r, plain(C::Selected)), QStringList{"S-1A-Chosen"});
    EXPECT_EQ(offered(r, plain(C::SelectedOrReserve)), (QStringList{"R-1B-Reserve", "S-1A-Chosen"}));
    EXPECT_EQ(offered(r, plain(C::All)), (QStringList{" -1A-None", "R-1B-Reserve", "S-1A-Chosen"}));
}

TEST_F(SubjectAssignmentTest, FreeOnlyHidesTheSubjectElsewhereAndTheGroupsOtherSubject) {
    const int inBio = student(u1, "InBio", {{art, "I"}, {bio, "I"}});
    const int inH = student(u1, "InH", {{art, "I"}, {che, "I"}});
    student(u1, "Free", {{art, "I"}});
    // InBio now holds the other subject of $G and InH holds ART in $H: the two separate reasons
    // for which freeOnly must hide a student.
    save(row(g, bio), {inBio});
    save(row(h, art), {inH});
    ElectiveOffer o = plain(ElectiveOffer::Choice::Selected);
    EXPECT_EQ(offered(row(g, art), o), (QStringList{"S-1A-Free", "S-1A-InBio", "S-1A-InH"}));
    o.freeOnly = true;
    EXPECT_EQ(offered(row(g, art), o), QStringList{"S-1A-Free"});
}

TEST_F(SubjectAssignmentTest, OnlyMoreThanMinHidesTheStudentsOfTooSmallMembers) {
    // With a minimum of 1, a BIO member holding one student is not above it, so moreThanMin hides
    // Alone from the offer of ART.
    p.db().execute("UPDATE IZBIRNI_PREDMETI SET NORMATIV_MIN = 1 WHERE ID = ?", {bio});
    const int alone = student(u1, "Alone", {{art, "I"}, {bio, "I"}});
    save(row(g, bio), {alone});
    ElectiveOffer o = plain(ElectiveOffer::Choice::Selected);
    EXPECT_EQ(offered(row(g, art), o), QStringList{"S-1A-Alone"});
    o.moreThanMin = true;
    EXPECT_TRUE(offered(row(g, art), o).isEmpty());
    o.freeOnly = true;  // the minimum counts only without it
    EXPECT_TRUE(offered(row(g, art), o).isEmpty());
    o.freeOnly = false;
    student(u1, "Second", {{bio, "I"}});
    // BIO now holds 2 students against a minimum of 1, so Alone may be offered again. Second stays
    // out because of choosing BIO alone, and the offer is limited to those who selected ART.
    save(row(g, bio), {alone, p.db().scalar("SELECT ID FROM KSV_UCENEC WHERE OZNAKA = 'Second'").toInt()});
    EXPECT_EQ(offered(row(g, art), o), QStringList{"S-1A-Alone"});
}

TEST_F(SubjectAssignmentTest, UnassignedOnlyKeepsTheStudentsShortOfAssignments) {
    const int two = student(u1, "Two", {{art, "I"}, {bio, "I"}});
    const int one = student(u1, "One", {{art, "I"}});
    student(u1, "Reserve", {{art, "R"}});
    // CHE was chosen by neither student, yet it counts as an assignment. Two has 2 choices and 1
    // assignment and stays; One has 1 and 1 and is hidden. Reserve has no assignment but is hidden
    // as well, so a reserve does not count as a choice to be filled.
    save(row(h, che), {two, one});
    ElectiveOffer o = plain(ElectiveOffer::Choice::All);
    o.unassignedOnly = true;
    EXPECT_EQ(offered(row(g, art), o), QStringList{"S-1A-Two"});
}

TEST_F(SubjectAssignmentTest, ASaveMovesTheStudentsAndRebuildsTheLaterCycles) {
    const int fromBio = student(u1, "FromBio", {{art, "I"}, {bio, "I"}});
    const int fromH = student(u1, "FromH", {{art, "I"}, {che, "I"}});
    const int full = student(u1, "Full", {{art, "I"}});
    const int leaving = student(u2, "Leaving", {{art, "I"}});
    // Each student starts from a different position: another subject of the same group, the same
    // subject in the other group, a choice quota already used up, and a place in the target
    // itself.
    save(row(g, bio), {fromBio});
    save(row(h, art), {fromH});
    save(row(h, che), {full});
    save(row(g, art), {leaving});
    ASSERT_EQ(rowsOf(fromH), (QStringList{"H:ART", "H:ART'"}));
    // A child row lost by hand comes back with the next save of the group.
    p.db().execute("DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_UCENCA = ? "
                   "AND ID_PREDMETI_V_SKUPINI IN (SELECT ID FROM PREDMETI_V_SKUPINI "
                   "WHERE ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NOT NULL)",
                   {leaving});

    // Leaving has only the first-cycle row left here, and the removal must cope with the missing
    // child row.
    save(row(g, art), {fromBio, fromH, full}, {leaving});
    EXPECT_EQ(rowsOf(fromBio), (QStringList{"G:ART", "G:ART'"}));  // BIO of the group went
    EXPECT_EQ(rowsOf(fromH), (QStringList{"G:ART", "G:ART'"}));    // ART left $H
    EXPECT_EQ(rowsOf(full), (QStringList{"G:ART", "G:ART'"}));     // CHE gave way: 1 choice
    EXPECT_TRUE(rowsOf(leaving).isEmpty());

    const int kept = student(u1, "Kept", {{art, "I"}});
    save(row(g, art), {kept});
    p.db().execute("DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_UCENCA = ? "
                   "AND ID_PREDMETI_V_SKUPINI IN (SELECT ID FROM PREDMETI_V_SKUPINI "
                   "WHERE ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NOT NULL)",
                   {kept});
    // Nothing is added or removed, and the row saved is BIO's, yet Kept's missing ART row returns:
    // the later cycles are rebuilt for the whole group, not just for the subject saved.
    save(row(g, bio), {});
    EXPECT_EQ(rowsOf(kept), (QStringList{"G:ART", "G:ART'"}));
}

TEST_F(SubjectAssignmentTest, AFailingStatementRollsTheWholeSaveBack) {
    const int a = student(u1, "A", {{art, "I"}});
    const int b = student(u1, "B", {{art, "I"}});
    save(row(g, art), {a});
    // The trigger refuses rows of student B alone, so the save fails on the addition while the
    // removal of A is part of the same call. The id is written into the text because SQLite
    // accepts no bound parameters inside a trigger.
    p.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON KSV_UCENCI_PREDMETA "
                   "WHEN NEW.ID_UCENCA = " + QString::number(b) +
                   " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(save(row(g, art), {b}, {a}), dd::db::DbError);
    // Both cycles of A must still be there, which shows that the removal did not survive the
    // failed insert.
    EXPECT_EQ(rowsOf(a), (QStringList{"G:ART", "G:ART'"}));
}

}  // namespace
