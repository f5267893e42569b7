// The room groups of the option database below their page: the nesting rebuilt from the
// flattened memberships, the lists offered for one group, the save of a group's members
// (one transaction) and the deletion with its scheduled-timetable test.
//
// The school of most tests: rooms R1 to R4; $A holds R1 and R2; $B holds $A and R3, stored
// flattened as (R1, $B), (R2, $B), (R3, $B).

#include <gtest/gtest.h>

#include "basicdata/Infrastructure.h"
#include "basicdata/RoomGroups.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/OptionFixture.h"

using namespace dd;
using basicdata::RoomGroups;
using basicdata::RoomNode;

namespace {

class RoomGroupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const int b = options.building("B1");
        r1 = options.room("R1", b);
        r2 = options.room("R2", b);
        r3 = options.room("R3", b);
        r4 = options.room("R4", b);
        a = options.group("$A", {r1, r2});
        bGroup = options.group("$B", {r1, r2, r3});
        groups.BuildRoomTree();
    }

    // "label>father" of every node, in the tree's label order ("-" at the top).
    QString tree() const {
        QStringList out;
        for (const RoomNode& node : groups.Tree()) {
            QString father = QStringLiteral("-");
            for (const RoomNode& other : groups.Tree())
                if (other.id == node.father) father = other.label;
            out << node.label + '>' + father;
        }
        return out.join(' ');
    }
    static QString labels(const QList<RoomNode>& nodes) {
        QStringList out;
        for (const RoomNode& node : nodes) out << node.label;
        return out.join(',');
    }
    // The rooms of a group by label.
    QString members(int group) {
        QStringList out;
        for (const QVariantMap& row :
             db::selectRows(options.db(),
                            "SELECT P.OZNAKA FROM PROSTORI_V_SKUPINI M JOIN PROSTORI P ON "
                            "P.ID = M.ID_PROSTORA WHERE M.ID_SKUPINE = ? ORDER BY P.OZNAKA",
                            {group}))
            out << row.value("OZNAKA").toString();
        return out.join(',');
    }
    // Stores the group on the row with that id, as the page does after the planner's moves.
    void store(int id, const QString& label, const QStringList& contains,
               const QStringList& available) {
        db::Recordset rs;
        groups.OpenGroups(rs);
        ASSERT_TRUE(rs.find(db::Criteria::eq("ID", id)));
        groups.StoreGroup(rs, label, QString(), contains, available);
    }

    test::OptionFixture options;
    RoomGroups groups{options.db()};
    int r1 = 0, r2 = 0, r3 = 0, r4 = 0, a = 0, bGroup = 0;
};

TEST_F(RoomGroupsTest, TheNestingIsRebuiltFromTheFlattenedRows) {
    EXPECT_EQ(tree(), "$A>$B $B>- R1>$A R2>$A R3>$B R4>-");

    // A repeated membership row changes nothing (and makes no group its own father).
    options.member(r1, a);
    groups.BuildRoomTree();
    EXPECT_EQ(tree(), "$A>$B $B>- R1>$A R2>$A R3>$B R4>-");
}

TEST_F(RoomGroupsTest, AGroupIsOfferedNeitherItselfNorItsAncestorsNorWhatIsInsideIt) {
    struct Case {
        int group;
        const char* chain;
        const char* contains;
        const char* available;
    };
    const int fresh = groups.NextGroupId();
    EXPECT_EQ(fresh, bGroup + 1);
    const Case cases[] = {
        {a, "$A,$B", "R1,R2", "R3,R4"},
        {bGroup, "$B", "$A,R3", "R4"},
        {fresh, "new", "", "$B,R4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        groups.FillGroupLists(c.group);
        QStringList chain;
        for (const basicdata::ChainLink& link : groups.Chain()) {
            QString label = QStringLiteral("new");
            for (const RoomNode& node : groups.Tree())
                if (node.id == link.id) label = node.label;
            chain << label;
        }
        EXPECT_EQ(chain.join(','), c.chain);
        EXPECT_EQ(labels(groups.ContainsList()), c.contains);
        EXPECT_EQ(labels(groups.AvailableList()), c.available);
    }
}

TEST_F(RoomGroupsTest, SavingAGroupRewritesItsOwnRowsAndAddsToItsAncestorsOnly) {
    // R3 moved into $A: (R3, $A) is added, $B keeps its rows and still holds $A.
    store(a, "$A", {"R1", "R2", "R3"}, {"R4"});
    EXPECT_EQ(members(a), "R1,R2,R3");
    EXPECT_EQ(members(bGroup), "R1,R2,R3");
    EXPECT_EQ(tree(), "$A>$B $B>- R1>$A R2>$A R3>$A R4>-");

    // R1 taken out again: only (R1, $A) goes; R1 stays in $B as its direct child.
    store(a, "$A", {"R2", "R3"}, {"R1", "R4"});
    EXPECT_EQ(members(a), "R2,R3");
    EXPECT_EQ(members(bGroup), "R1,R2,R3");
    EXPECT_EQ(tree(), "$A>$B $B>- R1>$B R2>$A R3>$A R4>-");

    // R4 put into the inner group reaches every group above it.
    store(a, "$A", {"R2", "R3", "R4"}, {"R1"});
    EXPECT_EQ(members(a), "R2,R3,R4");
    EXPECT_EQ(members(bGroup), "R1,R2,R3,R4");
}

TEST_F(RoomGroupsTest, ANewGroupOfTwoTopLevelRoomsIsStoredAsTwoRows) {
    const int b = options.value("SELECT ID FROM STAVBE").toInt();
    const int odd = options.room("R'5", b);
    groups.BuildRoomTree();
    db::Recordset rs;
    groups.OpenGroups(rs);
    rs.addNew();
    const int id = groups.NextGroupId();
    groups.StoreGroup(rs, RoomGroups::GroupLabel("c"), "Corner", {"R'5", "R4"}, {"$B"});
    EXPECT_EQ(
        options.count("SKUPINE_PROSTOROV", "ID = ? AND OZNAKA = '$c' AND IME = 'Corner'", {id}), 1);
    EXPECT_EQ(members(id), "R'5,R4");
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI", "ID_PROSTORA = ?", {odd}), 2);
    EXPECT_EQ(members(bGroup), "R1,R2,R3");
}

TEST_F(RoomGroupsTest, AFailingStatementRollsTheWholeSaveBack) {
    options.db().execute(
        "CREATE TRIGGER FAIL_MEMBER BEFORE INSERT ON PROSTORI_V_SKUPINI "
        "WHEN NEW.ID_PROSTORA = " +
            QString::number(r3) + " BEGIN SELECT RAISE(ABORT, 'refused'); END",
        QVariantList{});
    const QString before = tree();
    EXPECT_THROW(store(a, "$A1", {"R1", "R2", "R3"}, {"R4"}), db::DbError);
    // The group keeps its label and its rooms; it was neither emptied nor removed.
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$A,$B,R1,R2,R3,R4");
    EXPECT_EQ(members(a), "R1,R2");
    EXPECT_EQ(tree(), before);

    // A new group whose members cannot be written leaves no row behind.
    db::Recordset rs;
    groups.OpenGroups(rs);
    rs.addNew();
    EXPECT_THROW(groups.StoreGroup(rs, "$C", "", {"$B", "R4"}, {}), db::DbError);
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$A,$B,R1,R2,R3,R4");
}

TEST_F(RoomGroupsTest, LabelsGetTheirLeadingDollarAndAreCutToTenCharacters) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"X", "$X"},
                                                         {"$AB", "$AB"},
                                                         {"ABCDEFGHIJK", "$ABCDEFGHI"},
                                                         {"$ABCDEFGHIJ", "$ABCDEFGHI"}};
    for (const auto& [typed, stored] : cases) EXPECT_EQ(RoomGroups::GroupLabel(typed), stored);
}

TEST_F(RoomGroupsTest, DeletingGroupsAndRoomsKeepsTheRoomsInTheEnclosingGroup) {
    // A deleted inner group leaves its rooms directly in $B.
    groups.DeleteGroup(a);
    EXPECT_EQ(tree(), "$B>- R1>$B R2>$B R3>$B R4>-");
    EXPECT_EQ(members(bGroup), "R1,R2,R3");
}

TEST_F(RoomGroupsTest, DeletingTheRoomsOfAGroupRemovesItAndTheOuterGroupKeepsTheRest) {
    basicdata::Infrastructure infra(options.db());
    infra.DeleteRoom(r1);
    infra.DeleteRoom(r2);
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$B,R3,R4");
    EXPECT_EQ(members(bGroup), "R3");
    groups.BuildRoomTree();
    EXPECT_EQ(tree(), "$B>- R3>$B R4>-");
}

TEST_F(RoomGroupsTest, OnlyLessonsOfTimetablesWithAValidityRowCountAgainstDeletion) {
    options.db().execute("INSERT INTO URNIKI (ID, IME) VALUES (1, 'T')", QVariantList{});
    options.db().execute("INSERT INTO RAZPORED (ID, ID_SKUPINE_PROSTOROV) VALUES (1, ?)", {a});
    options.db().execute(
        "INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, DAN, URA) "
        "VALUES (1, 1, 1, 1, 1)",
        QVariantList{});
    EXPECT_EQ(groups.ScheduledGroupLessons(a), 0);
    options.db().execute("INSERT INTO VELJAVNOST_URNIKA (ID, ID_URNIKA) VALUES (1, 1)",
                         QVariantList{});
    EXPECT_EQ(groups.ScheduledGroupLessons(a), 1);
    EXPECT_EQ(groups.ScheduledGroupLessons(bGroup), 0);
}

}  // namespace
