// The infrastructure of the option database below its window: the school name (also in a
// file without its row), buildings and rooms with their own groups, and the removal of room
// groups left without rooms. Every change runs on the option connection and leaves the open
// project alone.

#include <gtest/gtest.h>

#include <utility>

#include "basicdata/Infrastructure.h"
#include "core/MBaza.h"
#include "core/Schema.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/OptionFixture.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace dd;
using basicdata::Infrastructure;
using basicdata::RoomFields;

namespace {

class InfrastructureTest : public ::testing::Test {
  protected:
    test::ProjectFixture project;
    test::OptionFixture options;
    Infrastructure infra{core::OptionConnection()};
};

TEST_F(InfrastructureTest, SchoolNameIsStoredAsTypedAndGetsItsRowWhenTheFileHasNone) {
    db::Recordset rs;
    infra.OpenSchoolRow(rs);
    ASSERT_FALSE(rs.hasCurrentRow());  // a file renewed from the template
    infra.StoreSchoolName(rs, "St. Mary's");
    EXPECT_EQ(core::ReadIniAttribute("Ime_Sole", &options.db()), "St. Mary's");

    infra.OpenSchoolRow(rs);
    infra.StoreSchoolName(rs, "O'Neil; DROP TABLE INI --");
    EXPECT_EQ(core::ReadIniAttribute("Ime_Sole", &options.db()), "O'Neil; DROP TABLE INI --");
    EXPECT_EQ(options.count("INI", "ATRIBUT = ?", {"Ime_Sole"}), 1);
    EXPECT_EQ(core::ReadIniAttribute("Ime_Sole", &project.db()), "");
}

TEST_F(InfrastructureTest, TheSaveOfTheSchoolNameRefusesAnEmptyNameAndKeepsTheStoredOneOnAFailure) {
    db::Recordset rs;
    infra.OpenSchoolRow(rs);
    infra.StoreSchoolName(rs, "Old School");
    infra.OpenSchoolRow(rs);

    const core::Outcome empty = infra.SaveSchoolName(rs, "");
    EXPECT_EQ(empty.kind, core::Outcome::Kind::Refused);
    EXPECT_EQ(empty.text, basicdata::kSchoolNameMissingText);
    EXPECT_EQ(empty.field, basicdata::kSchoolNameField);

    options.db().execute(
        "CREATE TRIGGER BROKEN BEFORE UPDATE ON INI BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(infra.SaveSchoolName(rs, "New School"), db::DbError);
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
    EXPECT_EQ(rs.value("VREDNOST").toString(), "Old School");
    options.db().execute("DROP TRIGGER BROKEN");

    EXPECT_EQ(infra.SaveSchoolName(rs, "New School").kind, core::Outcome::Kind::Saved);
    EXPECT_EQ(core::ReadIniAttribute("Ime_Sole", &options.db()), "New School");
}

TEST_F(InfrastructureTest, NewBuildingGetsAnAutonumberAndItsTextsTrimmedOrNull) {
    db::Recordset rs;
    infra.OpenBuildings(rs);
    rs.addNew();
    infra.StoreBuilding(rs, " B1 ", "");
    EXPECT_EQ(options.count("STAVBE", "OZNAKA = 'B1' AND IME IS NULL AND ID IS NOT NULL"), 1);
    EXPECT_EQ(project.count("STAVBE"), 0);
}

TEST_F(InfrastructureTest, DeletingABuildingTakesItsRoomsTheirOwnGroupsAndTheEmptiedGroups) {
    const int main = options.building("B1", "Main");
    const int annex = options.building("B2", "Annex");
    const int r1 = options.room("R1", main);
    const int r2 = options.room("R2", main);
    const int r3 = options.room("R3", annex);
    options.group("$ONLYMAIN", {r1, r2});
    options.group("$MIXED", {r2, r3});
    EXPECT_EQ(infra.RoomsInBuilding(main), 2);
    EXPECT_EQ(infra.RoomsInBuilding(annex), 1);

    infra.DeleteBuilding(main);
    EXPECT_EQ(options.labels("STAVBE"), "B2");
    EXPECT_EQ(options.labels("PROSTORI"), "R3");
    // A "$" group left with one room stays.
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$MIXED,R3");
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI", "ID_PROSTORA IN (?, ?)", {r1, r2}), 0);
}

TEST_F(InfrastructureTest, RoomIdsComeFromOneSequenceWithTheRoomGroups) {
    // An empty file: the first room gets 2, its own group 2 and the membership (2, 2).
    const int b = options.building("B1");
    db::Recordset rs;
    infra.OpenRooms(rs);
    rs.addNew();
    infra.StoreRoom(rs, {"R1", "Lab", b, true}, true);
    EXPECT_EQ(options.count("PROSTORI", "ID = 2 AND KABINET <> 0 AND ID_STAVBE = ?", {b}), 1);
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV", "ID = 2 AND OZNAKA = 'R1' AND IME = 'Lab'"), 1);
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI", "ID_PROSTORA = 2 AND ID_SKUPINE = 2"), 1);

    // The highest id is a "$" group's: the next room goes above it.
    const int group = options.group("$ALL", {2});
    infra.OpenRooms(rs);
    rs.addNew();
    infra.StoreRoom(rs, {"R2", "", b, false}, true);
    EXPECT_EQ(options.count("PROSTORI", "ID = ? AND OZNAKA = 'R2' AND KABINET = 0", {group + 1}),
              1);
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV", "ID = ? AND IME IS NULL", {group + 1}), 1);
    EXPECT_EQ(project.count("PROSTORI"), 0);
}

TEST_F(InfrastructureTest, EditingARoomRelabelsItsOwnGroupAndTheRoomListShowsTheBuilding) {
    const int b = options.building("B1");
    const int r = options.room("R1", b, "Old");
    options.db().execute("INSERT INTO PROSTORI (ID, OZNAKA) VALUES (?, ?)", {r + 10, "R0"});
    db::Recordset rs;
    infra.OpenRooms(rs);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.value("STAVBA").isNull());  // a room without a building is listed
    rs.moveNext();
    EXPECT_EQ(rs.value("STAVBA").toString(), "B1");
    infra.StoreRoom(rs, {"R9", "New", b, true}, false);
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV", "ID = ? AND OZNAKA = 'R9' AND IME = 'New'", {r}),
              1);
    EXPECT_EQ(options.count("PROSTORI", "ID = ? AND OZNAKA = 'R9' AND KABINET <> 0", {r}), 1);
    EXPECT_EQ(options.count("STAVBE"), 1);  // the joined building is not written
}

TEST_F(InfrastructureTest, AFailingNewRoomLeavesNoRoomGroupOrMembership) {
    const int b = options.building("B1");
    options.room("R1", b);
    // The membership row is the last statement of the save: its failure must undo the rest.
    options.db().execute(
        "CREATE TRIGGER FAIL_GROUP BEFORE INSERT ON PROSTORI_V_SKUPINI "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
        QVariantList{});
    db::Recordset rs;
    infra.OpenRooms(rs);
    rs.addNew();
    EXPECT_THROW(infra.StoreRoom(rs, {"R2", "", b, true}, true), db::DbError);
    EXPECT_EQ(options.labels("PROSTORI"), "R1");
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "R1");
}

TEST_F(InfrastructureTest, DeletingRoomsOfAGroupKeepsItUntilItsLastRoomGoes) {
    const int b = options.building("B1");
    const int r1 = options.room("R1", b);
    const int r2 = options.room("R2", b);
    const int g = options.group("$PAIR", {r1, r2});
    infra.DeleteRoom(r1);
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$PAIR,R2");
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI", "ID_SKUPINE = ?", {g}), 1);
    infra.DeleteRoom(r2);
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV"), 0);
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI"), 0);
    EXPECT_EQ(options.labels("STAVBE"), "B1");
}

TEST_F(InfrastructureTest, AFailingDeletionLeavesTheOptionDatabaseAsItWas) {
    const int b = options.building("B1");
    const int r = options.room("R1", b);
    options.db().execute(
        "CREATE TRIGGER FAIL_DELETE BEFORE DELETE ON PROSTORI "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
        QVariantList{});
    EXPECT_THROW(infra.DeleteRoom(r), db::DbError);
    EXPECT_THROW(infra.DeleteBuilding(b), db::DbError);
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "R1");
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI"), 1);
    EXPECT_EQ(options.labels("STAVBE"), "B1");
}

}  // namespace

namespace {

// The import: the source's school name decides whether a file holds an infrastructure, the
// option database is never its own source, and the copy brings the rows with their ids.
TEST_F(InfrastructureTest, ImportSourceIsCheckedAndItsInfrastructureReplacesTheOptions) {
    test::TempDir dir;
    const QString sourcePath = dir.file("old.plr");
    core::createSchemaFile(sourcePath);
    db::Connection source;
    source.open(sourcePath);
    EXPECT_FALSE(basicdata::ImportSourceSchoolName(source).has_value());
    core::WriteIniAttribute("Ime_Sole", "Old School", &source);
    EXPECT_EQ(basicdata::ImportSourceSchoolName(source).value_or(""), "Old School");
    source.execute("INSERT INTO STAVBE (ID, OZNAKA) VALUES (7, 'S7')", QVariantList{});
    source.execute("INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (9, 'R9', 7)",
                   QVariantList{});
    source.close();

    options.room("R1", options.building("B1"));
    core::WriteIniAttribute("Druga", "kept", &options.db());
    // The default norms are settings of pl.opm, not of the infrastructure: the source's stay
    // behind, and pl.opm keeps its own (an absent one stays absent).
    core::WriteIniAttribute("Privzet normativ max", "30", &options.db());
    core::WriteIniAttribute("Verzija", "18", &options.db());
    {
        db::Connection again;
        again.open(sourcePath);
        core::WriteIniAttribute("Privzet normativ max", "22", &again);
        core::WriteIniAttribute("Privzet normativ min", "11", &again);
    }
    infra.ImportFrom(sourcePath);
    EXPECT_EQ(options.labels("STAVBE"), "S7");
    EXPECT_EQ(options.count("PROSTORI", "ID = 9 AND ID_STAVBE = 7"), 1);
    EXPECT_EQ(core::ReadIniAttribute("Ime_Sole", &options.db()), "Old School");
    EXPECT_EQ(core::ReadIniAttribute("Verzija", &options.db()), "19");
    EXPECT_EQ(core::ReadIniAttribute("Druga", &options.db()), "kept");
    EXPECT_EQ(core::ReadIniAttribute("Privzet normativ max", &options.db()), "30");
    EXPECT_EQ(options.count("INI", "ATRIBUT = 'Privzet normativ min'"), 0);
}

// F7's rule: pl.opm itself (said as such, though it holds a school) and a file without a school
// name are refused with the path, a valid source is asked about by its school name, and only
// the confirmed answer copies.
TEST_F(InfrastructureTest, ImportIsRefusedAskedAndCopiedOnlyWhenConfirmed) {
    using Kind = core::Outcome::Kind;
    test::TempDir dir;
    const QString empty = dir.file("empty.plr");
    core::createSchemaFile(empty);
    const QString valid = dir.file("valid.plr");
    core::createSchemaFile(valid);
    {
        db::Connection source;
        source.open(valid);
        core::WriteIniAttribute("Ime_Sole", "Old School", &source);
        source.execute("INSERT INTO STAVBE (ID, OZNAKA) VALUES (7, 'S7')", QVariantList{});
    }
    options.building("B1");

    const std::pair<QString, const char*> refusals[] = {
        {options.db().path(), basicdata::kImportItselfText},
        {empty, basicdata::kNoInfrastructureText}};
    for (const auto& [path, text] : refusals) {
        SCOPED_TRACE(path.toStdString());
        for (const bool confirmed : {false, true}) {
            const core::Outcome refused = infra.Import(path, confirmed);
            EXPECT_EQ(refused.kind, Kind::Refused);
            EXPECT_EQ(refused.text, text);
            EXPECT_EQ(refused.argument.toString(), path);
        }
    }
    const core::Outcome asked = infra.Import(valid, false);
    EXPECT_EQ(asked.kind, Kind::Ask);
    EXPECT_EQ(asked.argument.toString(), "Old School");
    EXPECT_EQ(options.labels("STAVBE"), "B1");

    EXPECT_EQ(infra.Import(valid, true).kind, Kind::Saved);
    EXPECT_EQ(options.labels("STAVBE"), "S7");
}

TEST(InfrastructureImportTest, TheSameFileIsRecognisedThroughAnotherPath) {
    test::TempDir dir;
    const QString path = dir.file("pl.opm");
    core::createSchemaFile(path);
    EXPECT_TRUE(basicdata::SameFile(path, dir.path() + "/./pl.opm"));
    EXPECT_FALSE(basicdata::SameFile(path, dir.file("other.plr")));
    EXPECT_FALSE(basicdata::SameFile(dir.file("missing"), dir.file("missing")));
}

}  // namespace
