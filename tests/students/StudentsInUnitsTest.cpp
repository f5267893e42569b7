// Students in units below the window: the units and their students, the offer narrowed by
// year and class or by a placement in some arrangement (texts bound, lists looked up in
// memory), its caption, and the save that keeps one unit per student and arrangement and
// drops the subject rows that no longer fit.

#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "students/StudentsInUnits.h"
#include "students/StudentsSeed.h"
#include "support/SeededProject.h"

using namespace dd;
using namespace dd::students;

namespace {

// Checks how students are listed, offered and moved between units within an arrangement. The seed
// fills the project with students, units, a group of units and two arrangements, and the tests
// read these through the list functions or change them through one save. That save takes the
// arrangement, the target unit and two lists of students, and it adjusts unit rows and subject
// rows together. Placements in the older arrangement serve as a control, since work on the current
// one must leave them alone.
class StudentsInUnitsTest : public ::testing::Test {
  protected:
    static QStringList column(db::Recordset& rs, const char* name) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name).toString();
        return out;
    }
    QStringList offered(const UnitOffer& offer) {
        db::Recordset rs;
        OpenUnitOffer(project.db(), rs, seed.arrangement, offer);
        return column(rs, "UCENEC");
    }

    // Must stay declared before the seed, which is built from it: members are initialised in the
    // order of their declaration.
    test::SeededProject project;
    test::StudentsSeed seed{project};
};

TEST_F(StudentsInUnitsTest, UnitsOfTheArrangementAndTheirStudents) {
    db::Recordset units;
    OpenArrangementUnits(project.db(), units, seed.arrangement);
    EXPECT_EQ(column(units, "OZNAKA"), (QStringList{"1A", "1B", "2A"}));
    db::Recordset students;
    OpenUnitStudents(project.db(), students, seed.arrangement, seed.u1A);
    // The blank at the end is expected: these students show a surname with no first name after it.
    EXPECT_EQ(column(students, "UCENEC"), (QStringList{"Abel ", "Bolt "}));
    OpenUnitStudents(project.db(), students, seed.older, seed.u2A);
    EXPECT_EQ(column(students, "UCENEC"), QStringList{"Erjavec "});
}

TEST_F(StudentsInUnitsTest, TheOfferIsNarrowedAndCaptioned) {
    // The doubled apostrophe is SQL quoting, so the stored class is B'1. The offer asks for b'1
    // and still finds Bolt, so the text needs no quoting by the caller and its case does not
    // matter.
    project.db().execute("UPDATE KSV_UCENEC SET PARALELKA = 'B''1' WHERE OZNAKA = 'S2'");
    const struct {
        const char* what;
        UnitOffer offer;
        QStringList students;
        const char* caption;
    } cases[] = {
        {"unassigned only", {}, {"Dolenc "}, "Available"},
        {"everybody", {false}, {"Abel ", "Bolt ", "Cene ", "Dolenc ", "Erjavec "}, "Available"},
        {"a year", {false, true, "2009"}, {"Dolenc "}, "Available - 2009"},
        {"a year and class",
         {false, true, "2010", "A"},
         {"Abel ", "Cene ", "Erjavec "},
         "Available - 2010 A"},
        {"a class with an apostrophe", {false, true, "", "b'1"}, {"Bolt "}, "Available - b'1"},
        {"an arrangement",
         {false, false, "", "", seed.older, {}, "2025"},
         {"Erjavec "},
         "Available - 2025"},
        {"a unit",
         {false, false, "", "", {}, seed.u1A, "", "1A"},
         {"Abel ", "Bolt "},
         "Available - 1A"},
        {"both",
         {false, false, "", "", seed.arrangement, seed.u2A, "2026", "2A"},
         {"Erjavec "},
         "Available - 2026 2A"},
        {"nothing found",
         {false, false},
         {"Abel ", "Bolt ", "Cene ", "Dolenc ", "Erjavec "},
         "Available"},
    };
    // A default offer keeps only students without a unit, and setting the first flag to false
    // lifts that. The second flag picks the narrowing: true uses year and class, false the
    // arrangement and unit ids. The caption joins whichever texts are filled, such as 2010 and A
    // to "Available - 2010 A", and stays plain when there are none.
    for (const auto& c : cases) {
        EXPECT_EQ(offered(c.offer), c.students) << c.what;
        EXPECT_EQ(UnitOfferCaption(c.offer), c.caption) << c.what;
    }
}

TEST_F(StudentsInUnitsTest, SourceListsAndTheirLookUpInMemory) {
    project.insert("PREDMETNIKI", {{"IME", "O'Neil"}});
    db::Recordset years, classes, arrangements, units;
    OpenYearChoices(project.db(), years);
    // Each year appears once, in ascending order, however many students share it.
    EXPECT_EQ(column(years, "letovpisa"), (QStringList{"2009", "2010"}));
    OpenClassChoices(project.db(), classes, "2009");
    EXPECT_EQ(column(classes, "Paralelka"), QStringList{"B"});
    OpenArrangementChoices(project.db(), arrangements);
    EXPECT_EQ(column(arrangements, "IME"), (QStringList{"2025", "2026", "O'Neil"}));
    // Puts the list on a known row, so that the position check after the two look-ups means
    // something.
    arrangements.moveFirst();
    // The typed text matches regardless of case, and its apostrophe needs no doubling because the
    // search runs over the loaded rows instead of in SQL.
    EXPECT_EQ(ChoiceId(arrangements, "IME", "o'neil"),
              project.db().scalar("SELECT ID FROM PREDMETNIKI WHERE IME = 'O''Neil'"));
    // A name that is not in the list gives a null value.
    EXPECT_TRUE(ChoiceId(arrangements, "IME", "none").isNull());
    EXPECT_EQ(arrangements.absolutePosition(), 1);  // the list stays where it stood
    OpenUnitChoices(project.db(), units, seed.older);
    EXPECT_EQ(column(units, "Oznaka"), QStringList{"2A"});
    // Leaving out the arrangement lists the units of all of them, while the older one alone gave
    // just 2A.
    OpenUnitChoices(project.db(), units);
    EXPECT_EQ(column(units, "Oznaka"), (QStringList{"1A", "1B", "2A"}));
}

TEST_F(StudentsInUnitsTest, MovingAStudentReplacesItsUnitAndDropsSubjectsThatNoLongerFit) {
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 0);  // 1A's own group: goes
    seed.attend(seed.s1, seed.g12, seed.mAng, seed.programP, 0);  // $G12 holds 1B: stays
    seed.attend(seed.s5, seed.u2A, seed.mAng, seed.programP, 0, seed.older);  // stays
    seed.attend(seed.s2, seed.u1A, seed.mNem, seed.programP, 0);
    // The first list holds the students taken out, the second those moved into the unit. Both have
    // the same form, so swapping them would go unnoticed by the compiler.
    SaveUnitStudents(project.db(), seed.arrangement, seed.u1B, {seed.s2}, {seed.s1});
    // One unit row, not two: the move to 1B replaces the earlier placement in this arrangement.
    EXPECT_EQ(seed.units(seed.s1), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA", "ID_UCENCA = ? AND ID_ODDELKA = ?",
                            {seed.s1, seed.u1B}),
              1);
    // Of the two subject rows, the one through 1A is dropped and the one through the group
    // remains, because the new unit is part of that group.
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s1}), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ? AND ID_SKUPINE_ODDELKOV = ?",
                            {seed.s1, seed.g12}),
              1);
    // Taken out: no unit in the arrangement, no subjects in it.
    EXPECT_EQ(seed.units(seed.s2), 0);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s2}), 0);
    // This student is in neither list and its rows lie in the older arrangement, so both must
    // survive.
    EXPECT_EQ(seed.units(seed.s5, seed.older), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s5}), 1);
}

TEST_F(StudentsInUnitsTest, ASaveThatFailsChangesNothing) {
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 0);
    // Every insert of a unit row now fails, which breaks the save at the point where s1 would
    // enter 1B.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON KSV_UCENCI_ODDELKA "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(SaveUnitStudents(project.db(), seed.arrangement, seed.u1B, {seed.s2}, {seed.s1}),
                 std::exception);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA", "ID_UCENCA = ? AND ID_ODDELKA = ?",
                            {seed.s1, seed.u1A}),
              1);
    // The student to be taken out still has its unit, so the removal half of the save was undone
    // as well.
    EXPECT_EQ(seed.units(seed.s2), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 1);
    // The failed save must also close its transaction, or later work on this connection would run
    // inside it.
    EXPECT_FALSE(project.db().inTransaction());
}

}  // namespace
