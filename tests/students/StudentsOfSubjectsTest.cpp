// Students of subjects below the window: the subject rows of the arrangement (one per
// teacher, elective groups left out), the lists of the filters, the offer under each filter,
// and the save that keeps one member of a subject group per student, unit group, program and
// turn.

#include <gtest/gtest.h>

#include "core/StudentSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "students/StudentsOfSubjects.h"
#include "students/StudentsSeed.h"
#include "support/SeededProject.h"

using namespace dd;
using namespace dd::students;

namespace {

class StudentsOfSubjectsTest : public ::testing::Test {
  protected:
    static QStringList column(db::Recordset& rs, const char* name) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name).toString();
        return out;
    }
    // The subject row of a unit group, member, program and turn.
    SubjectRowKey row(int unitGroup, int member, int program, int turn) {
        return {unitGroup, program, member, turn, seed.jez};
    }
    QStringList offered(const SubjectRowKey& key, const SubjectOffer& offer) {
        db::Recordset rs;
        OpenSubjectOffer(project.db(), rs, seed.arrangement, key, offer);
        return column(rs, "UCENEC");
    }
    QStringList attending(const SubjectRowKey& key) {
        db::Recordset rs;
        OpenSubjectStudents(project.db(), rs, seed.arrangement, key);
        return column(rs, "UCENEC");
    }

    test::SeededProject project;
    test::StudentsSeed seed{project};
};

TEST_F(StudentsOfSubjectsTest, SubjectRowsStandOncePerTeacherWithoutTheElectiveGroups) {
    db::Recordset rs;
    OpenSubjectRows(project.db(), rs, seed.arrangement);
    QStringList rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        rows << QStringList{rs.value("OznakaSkuOdd").toString(), rs.value("OznakaPre").toString(),
                            rs.value("OznakaTurnusa").toString(), rs.value("Ucitelj").toString(),
                            rs.value("JeOddelek").toString()}
                    .join('/');
    }
    // P: 1A, 1B, $G12 in turns 0 and I; Q: 1A in turn 0. ANG of 1A in P stands twice in
    // each turn: the teachers are joined by member, program, unit group and arrangement.
    EXPECT_EQ(rows.size(), 2 * 3 * 2 + 2 + 2);
    EXPECT_TRUE(rows.contains("1A/ANG/0/Novak Ana/1"));
    EXPECT_TRUE(rows.contains("1A/ANG/0/T2/1"));
    EXPECT_TRUE(rows.contains("$G12/NEM/I//0"));
    EXPECT_FALSE(rows.join(',').contains("IZ1"));
    EXPECT_FALSE(rows.join(',').contains("EL/"));
}

TEST_F(StudentsOfSubjectsTest, FilterListsOfARow) {
    db::Recordset units, fields, others;
    OpenGroupUnits(project.db(), units, seed.g12);
    EXPECT_EQ(units.recordCount(), 2);
    OpenGroupUnits(project.db(), units, seed.u1A);
    EXPECT_EQ(column(units, "OZNAKA"), QStringList{"1A"});
    OpenFieldChoices(project.db(), fields);
    EXPECT_EQ(column(fields, "USMERITEV"), (QStringList{"NAT", "TEC"}));

    // For 1A's ANG in P, turn 0: rows of groups within 1A, less $JEZ in turn 0.
    OpenOtherMembers(project.db(), others, seed.arrangement,
                     row(seed.u1A, seed.mAng, seed.programP, 0));
    EXPECT_EQ(column(others, "Skupina"),
              (QStringList{"$IZB IZ1 - 0", "$JEZ ANG - I", "$JEZ NEM - I"}));
}

TEST_F(StudentsOfSubjectsTest, TheOfferFollowsEachFilter) {
    const SubjectRowKey group = row(seed.g12, seed.mAng, seed.programP, 0);
    seed.attend(seed.s2, seed.g12, seed.mNem, seed.programP, 0);
    seed.attend(seed.s3, seed.g12, seed.mAng, seed.programP, 1);
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programQ, 0);
    SubjectOffer all;
    all.unassignedOnly = false;
    const struct {
        const char* what;
        SubjectOffer offer;
        QStringList students;
    } cases[] = {
        {"unassigned only", {}, {"1A - Abel ", "1B - Cene "}},
        {"everybody of the group", all, {"1A - Abel ", "1A - Bolt ", "1B - Cene "}},
        {"only female", {SexFilter::Female, "", "", false}, {"1A - Abel ", "1B - Cene "}},
        {"only male", {SexFilter::Male, "", "", false}, {"1A - Bolt "}},
        {"a field", {SexFilter::All, "tec", "", false}, {"1B - Cene "}},
        {"a unit", {SexFilter::All, "", "1a", false}, {"1A - Abel ", "1A - Bolt "}},
        {"a unit with an apostrophe", {SexFilter::All, "", "1'A", false}, {}},
        {"attending another row",
         {SexFilter::All, "", "", false, row(seed.u1A, seed.mAng, seed.programQ, 0)},
         {"1A - Abel "}},
    };
    for (const auto& c : cases) EXPECT_EQ(offered(group, c.offer), c.students) << c.what;
    // A student without a unit in the arrangement, or outside the row's unit group, is never
    // offered.
    EXPECT_EQ(offered(row(seed.u1B, seed.mAng, seed.programP, 0), all), QStringList{"1B - Cene "});
}

TEST_F(StudentsOfSubjectsTest, SavingAMemberTakesTheOtherMemberOfTheGroupOnlyInTheSameRow) {
    const SubjectRowKey angP0 = row(seed.u1A, seed.mAng, seed.programP, 0);
    const SubjectRowKey nemP0 = row(seed.u1A, seed.mNem, seed.programP, 0);
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 0);
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 1);  // other turn: stays
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programQ, 0);  // other program: stays
    seed.attend(seed.s2, seed.u1A, seed.mNem, seed.programP, 0);  // not listed: goes
    SaveSubjectStudents(project.db(), seed.arrangement, nemP0, {seed.s1});
    EXPECT_EQ(attending(nemP0), QStringList{"1A - Abel "});
    EXPECT_EQ(attending(angP0), QStringList{});
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s1}), 3);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s2}), 0);
    EXPECT_EQ(attending(row(seed.u1A, seed.mAng, seed.programP, 1)), QStringList{"1A - Abel "});

    // A student with a subject row but no unit in the arrangement is not listed as attending.
    seed.attend(seed.s4, seed.u1A, seed.mNem, seed.programP, 0);
    EXPECT_EQ(attending(nemP0), QStringList{"1A - Abel "});
}

TEST_F(StudentsOfSubjectsTest, ASaveThatFailsChangesNothing) {
    const SubjectRowKey nemP0 = row(seed.u1A, seed.mNem, seed.programP, 0);
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 0);
    seed.attend(seed.s2, seed.u1A, seed.mNem, seed.programP, 0);
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON KSV_UCENCI_PREDMETA "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(SaveSubjectStudents(project.db(), seed.arrangement, nemP0, {seed.s1}),
                 std::exception);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 2);
    EXPECT_FALSE(project.db().inTransaction());
}

}  // namespace

namespace {

// The shared join text on its own: every member of an arrangement's subject group for each
// unit group and turn of its programs, with the elective set of an elective member.
TEST(QPredmetiUcenciTest, MembersCarryTheirElectiveSetAndFirstCycleMember) {
    test::SeededProject project;
    test::StudentsSeed seed{project};
    const int set = int(project.insert(
        "IZBIRNI_NABORI", {{"IME", "Arts"}, {"ID_RAZ_PREDMETNIKA", seed.arrangement}}));
    const int elective = int(project.insert(
        "IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set}, {"ID_PREDMETA", seed.iz1}}));
    project.db().execute(
        "UPDATE PREDMETI_V_SKUPINI SET ID_IZBIRNEGA_PREDMETA = ?, "
        "ID_NADREJENEGA_PREDMETA_V_SKUPINI = 99 WHERE ID_SKUPINE = ?",
        {elective, seed.izb});
    db::Recordset rs;
    rs.open(
        project.db(),
        "SELECT OznakaSkuOdd, OznakaPre, ImeNabora, ID_IZBIRNEGA_PREDMETA, ID_NADREJENEGAPREVSKU, "
        "JeOddelek, NiIzbirni, ID_PREDMETA FROM" +
            core::SubjectRowsSql() + "WHERE OznakaSkuPre = '$IZB'");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("OznakaSkuOdd").toString(), "EL");
    EXPECT_EQ(rs.value("ImeNabora").toString(), "Arts");
    EXPECT_EQ(rs.value("ID_IZBIRNEGA_PREDMETA").toInt(), elective);
    EXPECT_EQ(rs.value("ID_NADREJENEGAPREVSKU").toInt(), 99);
    EXPECT_EQ(rs.value("JeOddelek").toInt(), 0);
    EXPECT_EQ(rs.value("NiIzbirni").toInt(), 0);
    EXPECT_EQ(rs.value("ID_PREDMETA").toInt(), seed.iz1);
    // The general one-subject groups never take part.
    EXPECT_EQ(project.db()
                  .scalar("SELECT COUNT(*) FROM" + core::SubjectRowsSql() +
                          "WHERE OznakaSkuPre NOT LIKE '$%'")
                  .toInt(),
              0);
}

}  // namespace
