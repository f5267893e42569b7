// The project's views of its infrastructure below their windows: they read the project's own
// copy (never pl.opm), list a room without a building, show only the planner's "$" groups
// with the rooms they hold, and write nothing of a room but its specialized flag.

#include <gtest/gtest.h>

#include "basicdata/ProjectInfrastructure.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "support/OptionFixture.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

QStringList column(db::Recordset& rs, const QString& field) {
    QStringList out;
    if (!core::HasRecords(rs)) return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << core::FieldValue(rs, field).toString();
    return out;
}

class ProjectInfrastructureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        building = int(project.insert("STAVBE", {{"OZNAKA", "B1"}}));
        r1 = project.room("R1");
        r2 = project.room("R2");
        r3 = project.room("R3");
        project.db().execute("UPDATE PROSTORI SET ID_STAVBE = ?, KABINET = 0 WHERE ID IN (?, ?)",
                             {building, r1, r3});
        // $B holds $A and R3: memberships are flattened, one row per room.
        groupA = group(10, "$A", {r1, r2});
        groupB = group(11, "$B", {r1, r2, r3});
        // pl.opm has an infrastructure of its own, which the views never read.
        options.room("OPT", options.building("OB"));
    }
    int group(int id, const QString& label, const QList<int>& rooms) {
        project.insert("SKUPINE_PROSTOROV", {{"ID", id}, {"OZNAKA", label}});
        for (int room : rooms)
            project.insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", id}, {"ID_PROSTORA", room}});
        return id;
    }

    test::SeededProject project;
    test::OptionFixture options;
    int building = 0, r1 = 0, r2 = 0, r3 = 0, groupA = 0, groupB = 0;
};

TEST_F(ProjectInfrastructureTest, ViewsReadTheProjectsOwnInfrastructure) {
    db::Recordset rs;
    basicdata::OpenProjectBuildings(rs, project.db());
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"B1"}));

    basicdata::OpenProjectRooms(rs, project.db());
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"R1", "R2", "R3"}));
    EXPECT_EQ(column(rs, "STAVBA"), QStringList({"B1", "", "B1"}));  // R2 has no building

    // The rooms' own groups are no "$" groups.
    basicdata::OpenProjectRoomGroups(rs, project.db());
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"$A", "$B"}));

    basicdata::OpenRoomGroupMembers(rs, project.db(), groupB);
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"R1", "R2", "R3"}));
    basicdata::OpenRoomGroupMembers(rs, project.db(), groupA);
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"R1", "R2"}));
}

TEST_F(ProjectInfrastructureTest, OnlyTheSpecializedFlagOfTheProjectsRoomIsWritten) {
    db::Recordset rs;
    basicdata::OpenProjectRooms(rs, project.db());
    ASSERT_TRUE(rs.find(db::Criteria::eq("OZNAKA", "R1")));
    basicdata::StoreSpecialized(rs, true);
    EXPECT_EQ(project.count("PROSTORI",
                            "ID = ? AND KABINET <> 0 AND OZNAKA = 'R1' AND "
                            "ID_STAVBE = ?",
                            {r1, building}),
              1);
    EXPECT_EQ(options.count("PROSTORI", "KABINET = 0"), 1);

    basicdata::StoreSpecialized(rs, false);
    EXPECT_EQ(project.count("PROSTORI", "ID = ? AND KABINET = 0", {r1}), 1);
}

}  // namespace
