// The units' logic without a window: a new unit with its own group, membership and
// enrolments, the group kept in step on an edit, the scheduled and dependants tests through
// the own group and "$" groups, and what a delete takes with it.

#include <gtest/gtest.h>

#include "basicdata/Units.h"
#include "core/MBaza.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

// A "$" unit group (general, not owned by an arrangement) with the given members.
int dollarGroup(test::SeededProject& project, int id, const QString& label,
                std::initializer_list<int> members) {
    // The id comes from the caller and may lie far above those of the units. The group is inserted
    // before its memberships, which refer to it.
    project.insert("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}});
    for (int unit : members)
        project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", id}});
    return id;
}

// Adds a unit through the code under test, where project.unit only sets up data. The recordset has
// to be opened and put on a new row before StoreUnit, whose last argument marks the unit as new.
void addUnit(db::Connection& conn, const QString& label, const QString& name) {
    db::Recordset rs;
    basicdata::OpenUnits(rs, conn);
    rs.addNew();
    basicdata::StoreUnit(rs, conn, {label, name}, true);
}

TEST(UnitsTest, TheFirstUnitGetsId2ItsOwnGroupAndOneEnrolmentPerArrangement) {
    // Without arrangements there is nothing to enrol in, and the store must still succeed. Each
    // round has a project of its own, so the unit is the first one and gets id 2 both times.
    for (int arrangements : {0, 3}) {
        SCOPED_TRACE(arrangements);
        test::SeededProject project;
        for (int i = 0; i < arrangements; ++i) project.arrangement(QString("A%1").arg(i));
        // The blanks around the label go and the empty name becomes NULL, in the unit as well as
        // in its group.
        addUnit(project.db(), " 1A ", "");

        EXPECT_EQ(project.count("ODDELKI", "ID = 2 AND OZNAKA = '1A' AND IME IS NULL"), 1);
        EXPECT_EQ(project.count("SKUPINE_ODDELKOV",
                                "ID = 2 AND OZNAKA = '1A' AND IME IS NULL AND "
                                "ID_RAZ_PREDMETNIKA IS NULL AND ID_IZBIRNEGA_PROGRAMA IS NULL"),
                  1);
        // The own group is the only one, so a new unit brings no other groups with it.
        EXPECT_EQ(project.count("SKUPINE_ODDELKOV"), 1);
        EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", "ID_ODDELKA = 2 AND ID_SKUPINE = 2"), 1);
        EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU"), arrangements);
        // A new enrolment starts in shift id 1 and leaves the other two columns NULL. The count
        // equals that of the whole table, so no enrolment differs.
        EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU",
                                "ID_ODDELKA = 2 AND ID_IZMENE = 1 AND ID_RAZREDNIKA IS NULL "
                                "AND KODA IS NULL"),
                  arrangements);
        // Each enrolment must name an arrangement that exists; with none in the project this
        // compares 0 with 0.
        EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU",
                                "ID_PREDMETNIKA IN (SELECT ID FROM "
                                "PREDMETNIKI)"),
                  arrangements);
    }
}

TEST(UnitsTest, ANewUnitsIdFollowsTheLargestIdOfUnitsAndGroups) {
    test::SeededProject project;
    const int unit = project.unit("1A");
    // The group takes the largest id away from the units, so the next id has to be looked for in
    // both tables.
    dollarGroup(project, 40, "$ALL", {unit});
    addUnit(project.db(), "1B", "First B");
    // 40 + 1 = 41 goes to the unit and to its own group alike. The two share an id, so it has to
    // be free in both tables.
    EXPECT_EQ(project.count("ODDELKI", "ID = 41 AND OZNAKA = '1B'"), 1);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID = 41 AND IME = 'First B'"), 1);
}

TEST(UnitsTest, AnEditKeepsTheOwnGroupInStepAndLabelsAreValues) {
    test::SeededProject project;
    const int unit = project.unit("1A", "First A");
    const int other = project.unit("2A", "Second A");
    db::Recordset rs;
    basicdata::OpenUnits(rs, project.db());
    // The edit works on the current row, so the test stops here if that is not 1A.
    ASSERT_EQ(rs.value("ID").toInt(), unit);
    basicdata::StoreUnit(rs, project.db(), {"O'NEIL", "Mr O'Neil's"}, false);
    EXPECT_EQ(project.count("ODDELKI", "ID = ? AND OZNAKA = ? AND IME = ?",
                            {unit, "O'NEIL", "Mr O'Neil's"}),
              1);
    // The own group is found by the unit's id, not by its old label, and takes both the new label
    // and the new name.
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID = ? AND OZNAKA = ? AND IME = ?",
                            {unit, "O'NEIL", "Mr O'Neil's"}),
              1);
    // The other unit's group is untouched.
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID = ? AND OZNAKA = '2A'", {other}), 1);
}

TEST(UnitsTest, ALabelAnotherUnitHasIsRefusedAsADuplicate) {
    test::SeededProject project;
    project.unit("1A");
    db::Recordset rs;
    basicdata::OpenUnits(rs, project.db());
    rs.addNew();
    try {
        // 1a and 1A differ only in case and still count as the same label.
        basicdata::StoreUnit(rs, project.db(), {"1a", "x"}, true);
        FAIL() << "stored a duplicate label";
    } catch (const db::DbError& error) {
        // The native error tells a duplicate from other database failures, so an error of another
        // kind would not pass here.
        EXPECT_EQ(error.nativeError(), db::kNativeDuplicate);
    }
    // Nothing of the refused unit may stay behind, neither its row nor an own group without a
    // unit.
    EXPECT_EQ(project.count("ODDELKI"), 1);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV"), 1);
}

TEST(UnitsTest, ScheduledLessonsCountThroughTheOwnGroupAndDollarGroups) {
    test::SeededProject project;
    const int unit = project.unit("1A");
    const int other = project.unit("1B");
    // The group joins both units, so a single arrangement row can concern each of them without
    // naming either.
    const int together = dollarGroup(project, 50, "$1AB", {unit, other});
    const int teacher = project.teacher("T");
    const int arrangement = project.arrangement("2026");
    const int draft = project.timetable(arrangement, "Draft");
    const int scheduled = project.timetable(arrangement, "Autumn", true);

    // Lessons of a timetable without validity do not count, but the rows are dependants.
    project.lesson(draft, project.arrangementRow(arrangement, teacher, unit));
    // The own group has the unit's id, which is why the unit can be passed as the group of the
    // row.
    EXPECT_EQ(basicdata::ScheduledUnitLessons(project.db(), unit), 0);
    EXPECT_TRUE(basicdata::UnitHasArrangementRows(project.db(), unit));
    EXPECT_FALSE(basicdata::UnitHasArrangementRows(project.db(), other));

    // Through the "$" group both members count.
    project.lesson(scheduled, project.arrangementRow(arrangement, teacher, together));
    // There is one scheduled lesson, and it counts once for each member of the group. The draft
    // lesson of 1A is left out.
    EXPECT_EQ(basicdata::ScheduledUnitLessons(project.db(), unit), 1);
    EXPECT_EQ(basicdata::ScheduledUnitLessons(project.db(), other), 1);
    EXPECT_TRUE(basicdata::UnitHasArrangementRows(project.db(), other));

    project.lesson(scheduled, project.arrangementRow(arrangement, teacher, unit), 2, 2);
    // One lesson comes through the own group and one through the $ group, and the two ways add up
    // to 2. The draft lesson still does not count.
    EXPECT_EQ(basicdata::ScheduledUnitLessons(project.db(), unit), 2);
    // A unit made on the spot has its own group but no lessons, so the count is 0.
    EXPECT_EQ(basicdata::ScheduledUnitLessons(project.db(), project.unit("1C")), 0);
}

TEST(UnitsTest, DeleteTakesTheOwnGroupItsRowsAndEveryGroupLeftWithoutMembers) {
    test::SeededProject project;
    const int unit = project.unit("1A");
    const int kept = project.unit("1B");
    // The delete has to treat these three groups differently: $ONLY loses its last member and
    // goes, $BOTH keeps 1B and stays, and $EMPTY goes although the unit was never in it.
    const int onlyThis = dollarGroup(project, 50, "$ONLY", {unit});
    const int shared = dollarGroup(project, 51, "$BOTH", {unit, kept});
    const int emptyBefore = dollarGroup(project, 52, "$EMPTY", {});
    const int teacher = project.teacher("T");
    const int arrangement = project.arrangement("2026");
    const int draft = project.timetable(arrangement, "Draft");
    project.insert("ODDELKI_V_PREDMETNIKU",
                   {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", 1}});
    project.insert("ODDELKI_V_PREDMETNIKU",
                   {{"ID_ODDELKA", kept}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", 1}});
    const int program = int(project.insert("PROGRAMI", {{"OZNAKA", "P"}}));
    for (int group : {unit, onlyThis, shared})
        project.insert("PROGRAM_SKUPINE", {{"ID_PREDMETNIKA", arrangement},
                                           {"ID_PROGRAMA", program},
                                           {"ID_SKUPINE_ODDELKOV", group}});
    // Each of the four groups gets one row with one lesson in a draft. Two of the groups go and
    // two stay, so half of the rows and lessons must be left.
    for (int group : {unit, onlyThis, shared, kept})
        project.lesson(draft, project.arrangementRow(arrangement, teacher, group));

    basicdata::DeleteUnit(project.db(), unit);

    EXPECT_EQ(project.count("ODDELKI"), 1);
    // The own group, the group emptied by the delete and the one that was empty before are all
    // gone.
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID IN (?, ?, ?)", {unit, onlyThis, emptyBefore}),
              0);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID IN (?, ?)", {kept, shared}), 2);
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", "ID_ODDELKA = ?", {unit}), 0);
    // The shared group loses only the membership of the deleted unit.
    EXPECT_EQ(
        project.count("ODDELKI_V_SKUPINI", "ID_SKUPINE = ? AND ID_ODDELKA = ?", {shared, kept}), 1);
    // One enrolment for each unit was made in the same arrangement, and only the deleted unit's
    // goes.
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU"), 1);
    // The shared group keeps its program link, its row and its lesson; so does the kept unit.
    EXPECT_EQ(project.count("PROGRAM_SKUPINE"), 1);
    // The rows of $BOTH and of 1B's own group stay. The total of 2 on the next line shows that the
    // rows of the two deleted groups did not remain under another group.
    EXPECT_EQ(project.count("RAZPORED", "ID_SKUPINE_ODDELKOV IN (?, ?)", {shared, kept}), 2);
    EXPECT_EQ(project.count("RAZPORED"), 2);
    EXPECT_EQ(project.count("TERMINI"), 2);
}

// Tables that name a unit without a cascade. A new unit takes the deleted one's id, so any
// row left behind would turn up under the new unit.
TEST(UnitsTest, ANewUnitWithADeletedUnitsIdInheritsNoRows) {
    test::SeededProject project;
    const int kept = project.unit("1A");
    // This unit is made last so that it has the largest id. After the delete that id is the next
    // one again, which the reuse below depends on.
    const int unit = project.unit("1B");
    const int room = project.room("R1");
    const int timetable = project.timetable(project.arrangement("2026"), "Draft");
    const int set = int(project.insert("IZBIRNI_NABORI", {{"IME", "Set"}}));
    // The set and the elective are shared by both units and are not part of what a delete takes.
    const int elective = int(project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set}}));
    // The kept unit gets the same rows as the one to be deleted, so a delete that reached too far
    // would show as well.
    for (int id : {kept, unit}) {
        const int student = int(project.insert("KSV_UCENEC", {{"OZNAKA", QString::number(id)}}));
        const int enrolled =
            int(project.insert("KSV_UCENCI_ODDELKA", {{"ID_UCENCA", student}, {"ID_ODDELKA", id}}));
        // The choice of an elective names the enrolled student and not the unit. It is two steps
        // away from the unit and has to be reached through KSV_UCENCI_ODDELKA.
        project.insert("IZBIRNI_PREDMETI_UCENCI",
                       {{"ID_IZBIRNEGA_PREDMETA", elective}, {"ID_UCENCI_ODDELKA", enrolled}});
        project.insert("ODDELEK_PROSTOR", {{"ID_ODDELKA", id}, {"ID_PROSTORA", room}});
        project.insert("PREPOVEDI_ODDELKOV", {{"ID_ODDELKA", id}, {"DAN", 1}, {"URA", 2}});
        project.insert("ODDELKI_OKVIR", {{"ID_URNIKA", timetable},
                                         {"ID_ODDELKA", id},
                                         {"DAN", 1},
                                         {"ID_TURNUSA", 0},
                                         {"PRVA_URA", 1}});
        project.insert("ODSOTNOSTI_ODDELKOV", {{"ID_ODDELKA", id}, {"OD_URE", 1}, {"DO_URE", 2}});
        project.insert("IZBIRNI_NABORI_ODDELKI",
                       {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", id}});
    }

    basicdata::DeleteUnit(project.db(), unit);
    addUnit(project.db(), "1C", "");
    // If the new unit had another id, the checks for left-over rows would prove nothing, so the
    // test stops here.
    ASSERT_EQ(project.count("ODDELKI", "ID = ? AND OZNAKA = '1C'", {unit}), 1);

    const QString onlyUnit = "ID_ODDELKA = ?";
    const QString studentsOfUnit =
        "ID_UCENCI_ODDELKA IN (SELECT ID FROM KSV_UCENCI_ODDELKA WHERE ID_ODDELKA = ?)";
    // Each table comes with the condition that finds a unit's rows in it. Six name the unit
    // directly; the elective choices need the subquery over the enrolled students.
    const std::pair<const char*, QString> dependants[] = {
        {"KSV_UCENCI_ODDELKA", onlyUnit},     {"IZBIRNI_PREDMETI_UCENCI", studentsOfUnit},
        {"ODDELEK_PROSTOR", onlyUnit},        {"PREPOVEDI_ODDELKOV", onlyUnit},
        {"ODDELKI_OKVIR", onlyUnit},          {"ODSOTNOSTI_ODDELKOV", onlyUnit},
        {"IZBIRNI_NABORI_ODDELKI", onlyUnit},
    };
    for (const auto& [table, where] : dependants) {
        SCOPED_TRACE(table);
        EXPECT_EQ(project.count(table, where, {unit}), 0);
        // The kept unit has exactly the one row it was given in each table.
        EXPECT_EQ(project.count(table, where, {kept}), 1);
    }
}

}  // namespace
