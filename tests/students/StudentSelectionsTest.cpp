// Students' selections below the window: the units and their students with the counts in
// three orders, the labels of the elective subjects and the offer, the save of one student's
// moves in one transaction, and the deletion of every selection of an arrangement.

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveSeed.h"
#include "students/StudentSelections.h"

using namespace dd;
using namespace dd::students;

namespace {

// Exercises the elective selections of students, from listing units and offers to saving moves and
// clearing an arrangement. Set-up links one set, with ART and BIO in it, to unit 1A; the tests add
// students, choices and further sets on top. A choice ties a student's unit membership to one
// elective subject and is marked 'I' for chosen or 'R' for reserve. Reads go through recordsets
// flattened to string lists, and writes are checked by counting choice rows, with rows of other
// students or arrangements present to show what must stay untouched.
class StudentSelectionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        u1A = project.unit("1A");
        sport = set("Sport", "SP");
        art = project.electiveSubject(sport, "ART", 20, 5);
        bio = project.electiveSubject(sport, "BIO", 20, 5);
        link(sport, u1A);
    }
    // An arrangement of 0 stands for the project's own; any other id places the set elsewhere. The
    // set reaches no unit until link is called for it.
    int set(const QString& name, const QVariant& prefix, int arrangement = 0) {
        return int(project.insert("IZBIRNI_NABORI",
                                  {{"IME", name},
                                   {"PREDPONA", prefix},
                                   {"ID_TURNUSA", 1},
                                   {"ID_RAZ_PREDMETNIKA",
                                    arrangement ? arrangement : project.arrangementId}}));
    }
    void link(int setId, int unit) {
        project.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", setId}, {"ID_ODDELKA", unit}});
    }
    // Rewinds to the first row each time, so several columns can be read in turn from one open
    // recordset.
    static QStringList column(db::Recordset& rs, const char* name) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name).toString();
        return out;
    }
    QStringList offered(int unit, const std::vector<int>& taken = {}) {
        db::Recordset rs;
        OpenOfferedSelections(project.db(), rs, project.arrangementId, unit, taken);
        return column(rs, "Oznaka");
    }
    // Without arguments the condition holds for every row, so the whole table is counted.
    int rows(const char* where = "1 = 1", const QVariantList& params = {}) {
        return project.count("IZBIRNI_PREDMETI_UCENCI", where, params);
    }

    test::ElectiveSeed project;
    int u1A = 0, sport = 0, art = 0, bio = 0;
};

TEST_F(StudentSelectionsTest, TheUnitsStudentsAreCountedAndSortedThreeWays) {
    const int abel = project.student(u1A, "Abel");
    const int bolt = project.student(u1A, "Bolt");
    const int cene = project.student(u1A, "Cene");
    // The choices give Abel 2 chosen and 0 reserves, Bolt none of either, and Cene 1 chosen and 2
    // reserves. Cene holds ART in both kinds, and each is counted separately.
    project.choose(abel, art);
    project.choose(abel, bio);
    project.choose(cene, art);
    project.choose(cene, bio, "R");
    project.choose(cene, art, "R");
    (void)bolt;
    // A unit without a set and a linked unit without students of the arrangement: not listed.
    project.student(project.unit("1B"), "Dolenc");
    const int u2A = project.unit("2A");
    link(sport, u2A);
    const int older = project.arrangement("2025");
    // The only student here belongs to the older arrangement, so 2A has a linked set but must stay
    // out of the current list.
    project.choose(project.student(u2A, "Erjavec", older), art);

    db::Recordset units;
    OpenSelectionUnits(project.db(), units, project.arrangementId);
    EXPECT_EQ(column(units, "OZNAKA"), QStringList{"1A"});

    const struct {
        SelectionOrder order;
        QStringList labels;
    } cases[] = {{SelectionOrder::Name, {"Abel", "Bolt", "Cene"}},
                 {SelectionOrder::Chosen, {"Bolt", "Cene", "Abel"}},
                 {SelectionOrder::Reserves, {"Bolt", "Abel", "Cene"}}};
    // Both count orders ascend: by chosen 0, 1, 2 gives Bolt, Cene, Abel. By reserves Abel and
    // Bolt tie at 0, and Bolt is expected first, so equal counts do not simply fall back to the
    // name.
    for (const auto& c : cases) {
        db::Recordset students;
        OpenSelectionStudents(project.db(), students, project.arrangementId, u1A, c.order);
        EXPECT_EQ(column(students, "Oznaka"), c.labels) << int(c.order);
        if (c.order != SelectionOrder::Name) continue;
        EXPECT_EQ(column(students, "Izbir"), (QStringList{"2", "0", "1"}));
        EXPECT_EQ(column(students, "Rezerv"), (QStringList{"0", "0", "2"}));
        // The ids handed out by the seed are those of the unit membership, and choices are stored
        // against them.
        EXPECT_EQ(column(students, "UCENCI_ODDELKA_ID"),
                  (QStringList{QString::number(abel), QString::number(bolt), QString::number(cene)}));
    }
    db::Recordset none;
    // A unit id of -1 matches nothing and gives an empty list, not an error.
    OpenSelectionStudents(project.db(), none, project.arrangementId, -1, SelectionOrder::Name);
    EXPECT_EQ(none.recordCount(), 0);
}

TEST_F(StudentSelectionsTest, TheOfferLabelsTheSubjectsOfTheUnitsSetsLessThoseTaken) {
    // The subject type becomes a suffix of the label, which turns SP-BIO into SP-BIO L.
    project.db().execute("UPDATE PREDMETI SET TIP = 'L' WHERE OZNAKA = 'BIO'");
    // A second set of the arrangement with ART again; a set without a prefix; one of
    // another arrangement; a set not linked to the unit.
    const int culture = set("Culture", "CU");
    // The same subject gets a second elective row with its own id, so ART can be offered once per
    // set.
    const int artAgain = int(project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", culture},
                                                                  {"ID_PREDMETA", project.subjectOf(art)},
                                                                  {"STEVILO_UR", 1}}));
    link(culture, u1A);
    // With a NULL prefix the label is the bare subject, CHE, with no hyphen before it.
    const int bare = set("Bare", QVariant());
    project.electiveSubject(bare, "CHE", 20, 5);
    link(bare, u1A);
    const int old = set("Old", "OL", project.arrangement("2025"));
    project.electiveSubject(old, "GEO", 20, 5);
    link(old, u1A);
    project.electiveSubject(set("Elsewhere", "EL"), "HIS", 20, 5);

    // GEO and HIS are absent: one set belongs to another arrangement, the other is not linked to
    // the unit. The rest is sorted by the finished label, not by set.
    EXPECT_EQ(offered(u1A), (QStringList{"CHE", "CU-ART", "SP-ART", "SP-BIO L"}));
    // Taken subjects are given by elective id, so both ART rows are named to remove both labels.
    EXPECT_EQ(offered(u1A, {art, artAgain}), (QStringList{"CHE", "SP-BIO L"}));

    const int abel = project.student(u1A, "Abel");
    project.choose(abel, bio);
    project.choose(abel, artAgain, "R");
    db::Recordset chosen;
    OpenStudentSelections(project.db(), chosen, abel, "I");
    EXPECT_EQ(column(chosen, "Oznaka"), QStringList{"SP-BIO L"});
    EXPECT_EQ(column(chosen, "ID_IZBIRNEGA_PREDMETA"), QStringList{QString::number(bio)});
    OpenStudentSelections(project.db(), chosen, abel, "R");
    EXPECT_EQ(column(chosen, "Oznaka"), QStringList{"CU-ART"});
}

TEST_F(StudentSelectionsTest, TheMovesOfAStudentAreSavedWholeOrNotAtAll) {
    const int abel = project.student(u1A, "Abel");
    const int bolt = project.student(u1A, "Bolt");
    project.choose(abel, art);
    project.choose(bolt, art);
    // Empty moves are reported as unchanged, which lets a caller tell them from a stored save.
    EXPECT_EQ(SaveStudentSelections(project.db(), abel, {}).kind, core::Outcome::Kind::Unchanged);

    // ART replaced by BIO among the chosen, ART as a reserve: only Abel's rows change.
    SelectionMoves moves;
    moves.chosenAdded = {bio};
    moves.chosenRemoved = {art};
    // ART leaves the chosen and enters the reserves in one save. The removal must therefore go by
    // kind as well as subject, or the new reserve row could be lost.
    moves.reservesAdded = {art};
    EXPECT_TRUE(SaveStudentSelections(project.db(), abel, moves).stored());
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ? AND TIP = 'I'", {abel}), 1);
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ? AND TIP = 'I' AND ID_IZBIRNEGA_PREDMETA = ?", {abel, bio}), 1);
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ? AND TIP = 'R' AND ID_IZBIRNEGA_PREDMETA = ?", {abel, art}), 1);
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ?", {bolt}), 1);

    // A failing statement late in the save takes the earlier ones back with it.
    project.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON IZBIRNI_PREDMETI_UCENCI "
                         "WHEN NEW.TIP = 'R' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    SelectionMoves failing;
    // The trigger refuses reserve inserts only, so removing BIO from the chosen is allowed by
    // itself. Finding that row again after the exception shows the removal was rolled back.
    failing.chosenRemoved = {bio};
    failing.reservesAdded = {bio};
    EXPECT_THROW(SaveStudentSelections(project.db(), abel, failing), db::DbError);
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ? AND TIP = 'I' AND ID_IZBIRNEGA_PREDMETA = ?", {abel, bio}), 1);
    // Abel's BIO and reserve ART plus Bolt's ART make the three rows present before the failed
    // save.
    EXPECT_EQ(rows(), 3);
}

TEST_F(StudentSelectionsTest, DeletingAllAsksAndTakesEveryMembershipOfTheArrangement) {
    project.choose(project.student(u1A, "Abel"), art);
    project.choose(project.student(project.unit("1B"), "Bolt"), bio, "R");  // a unit not shown
    const int older = project.arrangement("2025");
    // This choice hangs on a membership in the older arrangement and is the one row left at the
    // end.
    project.choose(project.student(u1A, "Cene", older), art);

    // Without confirmation the call only returns a question and deletes nothing. The text keeps
    // its # and the arrangement's name comes separately as the argument.
    const core::Outcome question = DeleteAllSelections(project.db(), project.arrangementId, "2026", false);
    EXPECT_EQ(question.kind, core::Outcome::Kind::Ask);
    EXPECT_EQ(question.text, "Do you really want to delete all selections in arrangement #.");
    EXPECT_EQ(question.argument.toString(), "2026");
    EXPECT_EQ(rows(), 3);
    // The same call with the confirmation set does the deletion.
    EXPECT_TRUE(DeleteAllSelections(project.db(), project.arrangementId, "2026", true).stored());
    EXPECT_EQ(rows(), 1);
}

}  // namespace
