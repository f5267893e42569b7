// Copies between files, the schema version, backups and the teacher-count column.

#include <QFileInfo>

#include "ProjectFilesFixture.h"
#include "core/ProjectCopy.h"
#include "core/ProjectImport.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

// The source is kept as a path, because CopyTable attaches the file by itself, while the target is
// a connection open for the whole test. Tests that need an open source make their own connection
// to that path.
class ProjectCopyTest : public test::ProjectFilesFixture {
  protected:
    void SetUp() override {
        ProjectFilesFixture::SetUp();
        source = MakeProject("source.plr");
        target.open(MakeProject("target.plr"));
    }
    // Gives the first value of the query as text, so counts are compared with strings such as "2".
    QString Concat(const QString& sql) { return target.scalar(sql).toString(); }

    QString source;
    db::Connection target;
};

TEST_F(ProjectCopyTest, SchemaVersionOfTheSettingsRow) {
    struct Case {
        const char* value;  // nullptr: no row
        int version;
    };
    // A missing row, a text that is no number and an empty text all count as version 1. Spaces
    // around the number are ignored, and 7.6 is rounded to 8, not cut to 7.
    for (const Case& c : {Case{nullptr, 1}, Case{"abc", 1}, Case{"", 1}, Case{"18", 18},
                          Case{" 19 ", 19}, Case{"7.6", 8}}) {
        target.execute("DELETE FROM INI WHERE ATRIBUT = 'Verzija'");
        if (c.value) target.execute("INSERT INTO INI VALUES ('Verzija', ?)", {QString(c.value)});
        EXPECT_EQ(SchemaVersion(target), c.version) << (c.value ? c.value : "no row");
    }
}

TEST_F(ProjectCopyTest, MoveToBackupTakesTheFirstFreeName) {
    const QString x = dir.file("x.plr");
    for (const QString& name : {x, x + ".bak", x + ".bak1"}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file holds its own name, so its content tells afterwards which file was moved and
        // that the older backups were left alone.
        f.write(name.toUtf8());
    }
    EXPECT_EQ(MoveToBackup(x), x + ".bak2");
    EXPECT_FALSE(QFileInfo::exists(x));
    EXPECT_EQ(FileBytes(x + ".bak2"), x.toUtf8());
    EXPECT_EQ(FileBytes(x + ".bak"), (x + ".bak").toUtf8());
    EXPECT_THROW(MoveToBackup(dir.file("none.plr")), db::DbError);
}

TEST_F(ProjectCopyTest, TeacherCountColumnIsAddedWithTheNumberOfTeachers) {
    target.execute("ALTER TABLE IZBIRNI_PREDMETI DROP COLUMN STEVILO_UCITELJEV");
    target.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    // The pairs are teacher and subject: subject 7 has three teachers, 8 has one and 9 has none,
    // which gives 3,1,0 below.
    target.execute("INSERT INTO UCITELJ_PREDMET VALUES (1, 7), (2, 7), (3, 7), (1, 8)");
    target.execute("INSERT INTO IZBIRNI_PREDMETI (ID, ID_PREDMETA) VALUES (1, 7), (2, 8), (3, 9)");
    EnsureTeacherCountColumn(target);
    // The inner query puts the rows in order of ID for group_concat. It skips nulls, so the last 0
    // also proves that a subject without teachers gets a number.
    EXPECT_EQ(Concat("SELECT group_concat(STEVILO_UCITELJEV, ',') FROM "
                     "(SELECT * FROM IZBIRNI_PREDMETI ORDER BY ID)"),
              "3,1,0");
    // Present: nothing changes.
    target.execute("UPDATE IZBIRNI_PREDMETI SET STEVILO_UCITELJEV = 5");
    // 5 is none of the counts 3, 1 and 0, so counting again would be noticed.
    EnsureTeacherCountColumn(target);
    EXPECT_EQ(Concat("SELECT group_concat(DISTINCT STEVILO_UCITELJEV) FROM IZBIRNI_PREDMETI"), "5");
}

TEST_F(ProjectCopyTest, CopyTableReplacesTheTableOrLeavesItAsItWas) {
    Exec(source, {"INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (1, 'A', 'a'), (2, 'B', 'b')"});
    target.execute("INSERT INTO STAVBE (ID, OZNAKA, IME) VALUES (9, 'Z', 'z')");

    // The value 2 is bound to the question mark. The true empties the table first, so building 9
    // goes and 2B is all that remains.
    EXPECT_TRUE(CopyTable("STAVBE", source, target, "WHERE ID = ?", true, CopyFailure::Skip, {2}));
    EXPECT_EQ(Concat("SELECT group_concat(ID || OZNAKA) FROM STAVBE"), "2B");
    // With false the rows are added to those present: 1 joins 2.
    EXPECT_TRUE(CopyTable("STAVBE", source, target, "WHERE ID = 1", false));
    EXPECT_EQ(Concat("SELECT group_concat(ID) FROM (SELECT ID FROM STAVBE ORDER BY ID)"), "1,2");

    // A duplicate key refuses the whole statement: the deletion is undone as well.
    EXPECT_FALSE(CopyTable("STAVBE", source, target, QString(), false));
    EXPECT_EQ(Concat("SELECT count(*) FROM STAVBE"), "2");
    // A source without the target's columns (an older file) copies nothing.
    Exec(source, {"ALTER TABLE STAVBE DROP COLUMN IME"});
    // This call would empty the table first, yet both rows are still there after the failure.
    EXPECT_FALSE(CopyTable("STAVBE", source, target));
    EXPECT_EQ(Concat("SELECT count(*) FROM STAVBE"), "2");
    // The same failure as above, raised as an exception because the caller asks for Throw; by
    // default it is just the result false.
    EXPECT_THROW(CopyTable("STAVBE", source, target, {}, true, CopyFailure::Throw), db::DbError);
    EXPECT_FALSE(CopyTable("STAVBE", dir.file("missing.plr"), target));
    // The name is refused as a whole, so the second statement hidden in it does not run and INI
    // survives.
    EXPECT_FALSE(CopyTable("STAVBE; DROP TABLE INI", source, target));
    EXPECT_TRUE(target.tableExists("INI"));
    // The source is attached only while the copy runs.
    EXPECT_EQ(target.scalar("SELECT count(*) FROM pragma_database_list").toInt(), 1);
}

TEST_F(ProjectCopyTest, CopyTableRowsDropsOnlyTheRowsTheTargetRefuses) {
    db::Connection src;
    src.open(source);
    src.execute("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (1, 'I')");
    src.execute("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA) VALUES (1, 'G1'), (2, 'G2')");
    src.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (1, 't')");
    // Teacher 1 is tied to room groups 1 and 2, but the target has just group 2. The row naming
    // group 1 is refused and the other one still arrives.
    src.execute("INSERT INTO UCITELJ_PROSTOR VALUES (1, 1), (1, 2)");
    src.execute("ALTER TABLE UCITELJ_PROSTOR ADD EXTRA INT");  // a column the target lacks
    target.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (1, 't')");
    target.execute("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA) VALUES (2, 'G2')");

    EXPECT_TRUE(CopyTableRows("UCITELJ_PROSTOR", src, target));
    EXPECT_EQ(Concat("SELECT group_concat(ID_SKUPINE_PROSTOROV) FROM UCITELJ_PROSTOR"), "2");

    src.execute(
        "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, ID_RAZ_PREDMETNIKA) "
        "VALUES (1, 'u', 4), (2, '$g', 4)");
    src.execute("ALTER TABLE SKUPINE_ODDELKOV RENAME COLUMN OZNAKA TO Oznaka");  // older spelling
    // The condition drops "$g", and the named column receives the null given here in place of the
    // source's 4.
    EXPECT_TRUE(CopyTableRows("SKUPINE_ODDELKOV", src, target, "WHERE OZNAKA NOT LIKE ?",
                              "ID_RAZ_PREDMETNIKA", QVariant(), true, {"$%"}));
    // Joining a null to a text gives null in SQL, so coalesce spells it out: ID 1, label u and
    // null make "1unull".
    EXPECT_EQ(Concat("SELECT group_concat(ID || OZNAKA || coalesce(ID_RAZ_PREDMETNIKA, 'null')) "
                     "FROM SKUPINE_ODDELKOV"),
              "1unull");
    EXPECT_FALSE(CopyTableRows("NO_SUCH_TABLE", src, target));
}

TEST_F(ProjectCopyTest, InfrastructureCarriesSchoolRoomsAndTimeStructure) {
    Exec(source, {"INSERT INTO INI VALUES ('Ime_Sole', 'South'), ('Privzet normativ min', '9')",
                  "INSERT INTO STAVBE (ID, OZNAKA) VALUES (1, 'S')",
                  "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (4, 'R4', 1)",
                  "INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA) VALUES (4, 'R4')",
                  "INSERT INTO PROSTORI_V_SKUPINI VALUES (4, 4)",
                  "INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0'), (1, 'I')",
                  "INSERT INTO IZMENE (ID, OZNAKA) VALUES (3, 'C')",
                  "INSERT INTO URE (URA, OZNAKA, IME) VALUES (0, '0', 'early')",
                  "INSERT INTO IZMENA_TURNUS VALUES (1, 3, 2, 2, 2, 2, 2)",
                  "UPDATE INI SET VREDNOST = '12' WHERE ATRIBUT = 'Verzija'"});
    // The target starts with values of its own for the settings, the building and the version, so
    // the checks can tell replaced from merely added.
    target.execute("INSERT INTO INI VALUES ('Ime_Sole', 'North'), ('Privzet normativ max', '40')");
    target.execute("INSERT INTO STAVBE (ID, OZNAKA) VALUES (7, 'N')");
    target.execute("UPDATE INI SET VREDNOST = '3' WHERE ATRIBUT = 'Verzija'");
    CopyInfrastructure(source, target);
    EXPECT_EQ(ReadIniAttribute("Ime_Sole", &target), "South");
    EXPECT_EQ(ReadIniAttribute("Privzet normativ max", &target), "");  // absent in the source
    EXPECT_EQ(ReadIniAttribute("Privzet normativ min", &target), "9");
    // The source said 12 and the target 3; the result is the current version and comes from
    // neither.
    EXPECT_EQ(ReadIniAttribute("Verzija", &target), "19");
    EXPECT_EQ(Concat("SELECT group_concat(OZNAKA) FROM STAVBE"), "S");
    EXPECT_EQ(Concat("SELECT ID_STAVBE FROM PROSTORI"), "1");
    EXPECT_EQ(Concat("SELECT count(*) FROM PROSTORI_V_SKUPINI"), "1");
    EXPECT_EQ(Concat("SELECT IME FROM URE"), "early");
    // Turn 1, shift 3 and a PRVA_URA_PET of 2, joined to "132".
    EXPECT_EQ(Concat("SELECT ID_TURNUSA || ID_IZMENE || PRVA_URA_PET FROM IZMENA_TURNUS"), "132");
}

}  // namespace
}  // namespace dd::core
