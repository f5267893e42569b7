/*
 * Tests how reservations of rooms, units and teachers are listed, loaded into a grid, saved and
 * deleted. The fixture seeds a project database anew for each test, and one Reservations object
 * works on one kind, whose table and id column come from its ReservationKind. Load fills a grid
 * that serves as the snapshot, the test edits a copy, and Save compares the two, writes the
 * difference and brings the snapshot level. Load must therefore come before Save, and the same
 * snapshot is passed on from one save to the next.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "basicdata/Reservations.h"
#include "core/PageMap.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"

namespace dd::basicdata {
namespace {

// Two objects of each kind: the second by label (id 1) has a reservation on Tuesday in
// period 3, the first (id 2) has none.
class ReservationsTest : public ::testing::Test {
  protected:
    test::ProjectFixture f;

    // The ids run against the label order, so a list sorted by id instead of label fails the
    // caption checks.
    void SetUp() override {
        f.seedTimeStructure();
        // Gives each period a name that contains its number, so PeriodNames can be checked for
        // order as well as size.
        f.db().execute("UPDATE URE SET IME = 'Hour ' || URA");
        f.insert("STAVBE", {{"ID", 1}, {"OZNAKA", "B"}});
        f.insert("PROSTORI", {{"ID", 1}, {"OZNAKA", "R2"}, {"IME", "Lab"}, {"ID_STAVBE", 1}});
        f.insert("PROSTORI", {{"ID", 2}, {"OZNAKA", "R1"}, {"IME", "Gym"}, {"ID_STAVBE", 1}});
        f.insert("ODDELKI", {{"ID", 1}, {"OZNAKA", "1B"}, {"IME", "First B"}});
        f.insert("ODDELKI", {{"ID", 2}, {"OZNAKA", "1A"}, {"IME", "1a"}});
        f.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T2"}, {"IME", "Ana"}, {"PRIIMEK", "Novak"}});
        f.insert("UCITELJI", {{"ID", 2}, {"OZNAKA", "T1"}});
        for (const ReservationKind* kind : Kinds())
            f.insert(kind->reservationTable, {{kind->idColumn, 1}, {"DAN", 2}, {"URA", 3}});
    }

    // The order is fixed: the caption table of the list test is indexed by it.
    static std::vector<const ReservationKind*> Kinds() {
        return {ReservationKindOf(core::page::kRoomReservations),
                ReservationKindOf(core::page::kUnitReservations),
                ReservationKindOf(core::page::kTeacherReservations)};
    }
    int Count(const ReservationKind& kind, const QString& where = "1 = 1",
              const QVariantList& params = {}) {
        return f.count(kind.reservationTable, where, params);
    }
};

TEST_F(ReservationsTest, ListMarksTheObjectsWithReservationsAndCaptionsThem) {
    // A name that repeats the label apart from case is dropped ("1A" with "1a"), and so is a
    // missing one ("T1"). The two spaces in "Ana  Novak" are expected.
    const char* captions[][2] = {
        {"R1 - Gym", "R2 - Lab"}, {"1A", "1B - First B"}, {"T1", "T2 - Ana  Novak"}};
    int k = 0;
    for (const ReservationKind* kind : Kinds()) {
        SCOPED_TRACE(kind->pageId);
        Reservations r(f.db(), *kind);
        db::Recordset list;
        r.OpenObjectList(list);
        ASSERT_EQ(list.recordCount(), 2);
        EXPECT_EQ(list.value("IDX").toInt(), 2);
        EXPECT_TRUE(list.value("SWITCH").isNull());
        EXPECT_EQ(r.ObjectCaption(list), captions[k][0]);
        list.moveNext();
        EXPECT_EQ(list.value("ID").toInt(), 1);
        EXPECT_EQ(list.value("SWITCH").toString(), "R");
        EXPECT_EQ(r.ObjectCaption(list), captions[k][1]);
        ++k;
    }
    EXPECT_EQ(ReservationKindOf(27), nullptr);
}

TEST_F(ReservationsTest, CellsMapToDayAndPeriod) {
    Reservations r(f.db(), *ReservationKindOf(core::page::kTeacherReservations));
    f.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", 5}, {"URA", 15}});
    f.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", 1}, {"URA", 0}});
    const ReservationCells cells = r.Load(1);
    int set = 0;
    // Adds up the whole grid: the seeded row and the two inserted here give 3, so a stray cell
    // would show. The row index is the period plus 1 and the column is the day, so period 3 on day
    // 2 is cells[4][2].
    for (const auto& row : cells)
        for (bool cell : row) set += cell;
    EXPECT_EQ(set, 3);
    EXPECT_TRUE(cells[1][1]);   // Monday, period 0: top left
    EXPECT_TRUE(cells[4][2]);   // Tuesday, period 3
    EXPECT_TRUE(cells[16][5]);  // Friday, period 15: bottom right
    EXPECT_EQ(r.Load(2), ReservationCells{});
    const QStringList names = r.PeriodNames();
    ASSERT_EQ(names.size(), 16);
    EXPECT_EQ(names.front(), "Hour 0");
    EXPECT_EQ(names.back(), "Hour 15");
}

TEST_F(ReservationsTest, SaveWritesOnlyTheDifferenceAndMovesTheSnapshot) {
    for (const ReservationKind* kind : Kinds()) {
        SCOPED_TRACE(kind->pageId);
        Reservations r(f.db(), *kind);
        ReservationCells snapshot = r.Load(2);
        ReservationCells cells = snapshot;
        cells[1][1] = true;
        // The result is the number of changed cells, here one insert.
        EXPECT_EQ(r.Save(2, cells, snapshot), 1);
        EXPECT_EQ(snapshot, cells);
        EXPECT_EQ(Count(*kind, QString("%1 = 2 AND DAN = 1 AND URA = 0").arg(kind->idColumn)), 1);
        // Set and cleared again before saving: nothing is written.
        cells[2][2] = true;
        cells[2][2] = false;
        EXPECT_EQ(r.Save(2, cells, snapshot), 0);
        // Cleared and saved, then set and saved again: stored again.
        cells[1][1] = false;
        // Counts 1 only because the first save moved the snapshot; against the grid first loaded,
        // the cleared cell would look unchanged and its row would stay.
        EXPECT_EQ(r.Save(2, cells, snapshot), 1);
        EXPECT_EQ(Count(*kind, QString("%1 = 2").arg(kind->idColumn)), 0);
        cells[1][1] = true;
        EXPECT_EQ(r.Save(2, cells, snapshot), 1);
        EXPECT_EQ(r.Load(2), cells);
        // The other object keeps its own.
        EXPECT_EQ(Count(*kind, QString("%1 = 1").arg(kind->idColumn)), 1);
    }
}

TEST_F(ReservationsTest, AFailingChangeRollsTheWholeSaveBack) {
    Reservations r(f.db(), *ReservationKindOf(core::page::kTeacherReservations));
    ReservationCells snapshot = r.Load(1);
    ReservationCells cells = snapshot;
    cells[4][2] = false;  // a delete that succeeds ...
    cells[9][5] = true;   // ... and an insert that fails after it
    // The trigger fires on inserts only, so the delete for cells[4][2] goes through and has to be
    // undone.
    f.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON PREPOVEDI_UCITELJEV "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Save takes the snapshot by reference, so a copy is needed to show that a failed save leaves
    // it alone.
    const ReservationCells before = snapshot;
    EXPECT_THROW(r.Save(1, cells, snapshot), db::DbError);
    EXPECT_EQ(snapshot, before);
    EXPECT_EQ(
        Count(*ReservationKindOf(core::page::kTeacherReservations), "ID_UCITELJA = 1 AND DAN = 2"),
        1);
    EXPECT_FALSE(f.db().inTransaction());
}

TEST_F(ReservationsTest, DeleteAllTakesEveryObjectOfTheKindOnly) {
    // Gives the second teacher a row too, so that deleting for one object only would leave
    // something behind.
    f.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 2}, {"DAN", 1}, {"URA", 1}});
    Reservations(f.db(), *ReservationKindOf(core::page::kTeacherReservations)).DeleteAll();
    EXPECT_EQ(Count(*ReservationKindOf(core::page::kTeacherReservations)), 0);
    EXPECT_EQ(Count(*ReservationKindOf(core::page::kRoomReservations)), 1);
    EXPECT_EQ(Count(*ReservationKindOf(core::page::kUnitReservations)), 1);
}

}  // namespace
}  // namespace dd::basicdata
