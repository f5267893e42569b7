// A new project filled from another project: basic data, one arrangement, one timetable.

#include <QFile>

#include "OlderProjects.h"
#include "ProjectFilesFixture.h"
#include "core/OrphanRows.h"
#include "core/ProjectCopy.h"
#include "core/ProjectImport.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

// Two arrangements; student 1 is enrolled in both, student 2 only in arrangement 2. Room 2
// and room group 2 exist in the source alone.
const QStringList kSource = {
    "INSERT INTO INI VALUES ('Ime_Sole', 'Source school')",
    "INSERT INTO TURNUSI VALUES (0, '0'), (1, 'I'), (2, 'II')",
    "INSERT INTO IZMENE VALUES (1, 'A')",
    "INSERT INTO URE VALUES (1, '1.', 'first')",
    "INSERT INTO IZMENA_TURNUS VALUES (1, 1, 2, 2, 2, 2, 2)",
    "INSERT INTO STAVBE VALUES (1, 'S', 'School')",
    "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (1, 'R1', 1), (2, 'R2', 1)",
    "INSERT INTO SKUPINE_PROSTOROV VALUES (1, 'R1', 'R1'), (2, 'R2', 'R2')",
    "INSERT INTO PROSTORI_V_SKUPINI VALUES (1, 1), (2, 2)",
    "INSERT INTO ODDELKI VALUES (1, '1a', ''), (2, '1b', '')",
    "INSERT INTO PREPOVEDI_ODDELKOV VALUES (1, 1, 1)",
    "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (1, '1a', NULL), "
    "(2, '1b', NULL), (3, '$all', NULL), (4, '$a1', 1), (5, '$a2', 2)",
    "INSERT INTO ODDELKI_V_SKUPINI VALUES (1, 1), (2, 2), (1, 3), (2, 3), (1, 4), (2, 5)",
    "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (10, 'MAT'), (11, 'ANG')",
    "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (10, 'MAT', NULL), "
    "(11, 'ANG', NULL), (20, '$J1', 1), (21, '$J2', 2)",
    "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (40, 10, 10), "
    "(41, 11, 11), (60, 20, 11), (61, 21, 11)",
    "INSERT INTO PREDMET_PROSTOR VALUES (10, 1), (11, 2)",
    "INSERT INTO PREPOVEDI_PROSTOROV VALUES (1, 1, 1), (2, 1, 1)",
    "INSERT INTO ODDELEK_PROSTOR VALUES (1, 1), (2, 2)",
    "INSERT INTO UCITELJI (ID, OZNAKA) VALUES (1, 'T1'), (2, 'T2')",
    "INSERT INTO UCITELJ_PREDMET VALUES (1, 10), (2, 11)",
    "INSERT INTO UCITELJ_PROSTOR VALUES (1, 1), (1, 2)",
    "INSERT INTO PREPOVEDI_UCITELJEV VALUES (2, 5, 5)",
    "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1'), (2, 'A2')",
    "INSERT INTO ODDELKI_V_PREDMETNIKU (ID_ODDELKA, ID_PREDMETNIKA) VALUES (1, 1), (2, 1), (1, 2)",
    "INSERT INTO PROGRAMI (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (5, 'P5', 1), (6, 'P6', 2)",
    "INSERT INTO PROGRAM_SKUPINE VALUES (1, 5, 4), (2, 6, 5)",
    "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA) VALUES "
    "(5, 10, 1), (5, 20, 1), (6, 21, 1)",
    "INSERT INTO IZBIRNI_NABORI (ID, IME, ID_RAZ_PREDMETNIKA) VALUES (30, 'E1', 1), (31, 'E2', 2)",
    "INSERT INTO IZBIRNI_PREDMETI (ID, ID_IZBIRNEGA_NABORA, ID_PREDMETA) VALUES (300, 30, 10), "
    "(310, 31, 10)",
    "INSERT INTO IZBIRNI_NABORI_ODDELKI VALUES (30, 1), (31, 1)",
    "INSERT INTO KSV_UCENEC (ID, PRIIMEK) VALUES (1, 'Kos'), (2, 'Lah')",
    "INSERT INTO KSV_UCENCI_ODDELKA (ID, ID_UCENCA, ID_ODDELKA, ID_PREDMETNIKA) VALUES "
    "(1, 1, 1, 1), (2, 1, 1, 2), (3, 2, 2, 2)",
    "INSERT INTO KSV_UCENCI_PREDMETA (ID, ID_UCENCA, ID_PREDMETNIKA) VALUES (1, 1, 1), (2, 1, 2)",
    "INSERT INTO IZBIRNI_PREDMETI_UCENCI (ID, ID_IZBIRNEGA_PREDMETA, ID_UCENCI_ODDELKA, TIP) "
    "VALUES (1, 300, 1, 'I'), (2, 310, 2, 'I')",
    "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
    "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, ID_TURNUSA, "
    "ID_PREDMETI_V_SKUPINI) VALUES (100, 1, 4, 5, 10, 10, 1, 1, 1, 40), "
    "(101, 2, 5, 6, 21, 11, 2, 1, 1, 61)",
    "INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'U1'), (2, 1, 'U2'), (3, 2, 'U3')",
    "INSERT INTO ODDELKI_OKVIR VALUES (1, 1, 1, 1, 1), (2, 1, 1, 1, 2)",
    "INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, DAN, URA, ID_TURNUSA) VALUES "
    "(1, 1, 100, 1, 1, 1), (2, 2, 100, 2, 2, 1), (3, 3, 101, 1, 1, 1)",
    "INSERT INTO VELJAVNOST_URNIKA (ID, ID_URNIKA, VELJA_OD) VALUES (1, 2, '2026-09-01')",
    "INSERT INTO PROSTI_DNEVI (ID, DATUM_OD, DATUM_DO) VALUES (1, '2026-12-24', '2026-12-31')",
    "INSERT INTO ODSOTNOSTI_UCITELJEV (ID, ID_UCITELJA, OD_DNE) VALUES (1, 1, '2026-10-01')",
    "INSERT INTO SUPLENCE (ID, VELJA_OD, ID_TERMINA) VALUES (1, '2026-10-01', 2)",
};

// Each test gets three files: the option database, the source project and a target that begins as
// a copy of the filled option database. Tests call the import on the last two and read the outcome
// back through Target, so what they see is what reached the file.
class ImportTest : public test::ProjectFilesFixture {
  protected:
    void SetUp() override {
        ProjectFilesFixture::SetUp();
        ASSERT_TRUE(OpenOptionDatabase());
        // Building 1, room 1 and room group 1 carry the same IDs as in the source but other labels
        // (O1 against R1), and the school name differs too. A test can therefore tell whose row it
        // reads. These rows must be in before the copy below, or the target would lack them.
        Exec(Paths().optionDbPath,
             {"INSERT INTO INI VALUES ('Ime_Sole', 'Option school')",
              "INSERT INTO STAVBE VALUES (1, 'OS', 'Option building')",
              "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (1, 'O1', 1)",
              "INSERT INTO SKUPINE_PROSTOROV VALUES (1, 'O1', 'O1')"});
        source = MakeProject("source.plr");
        Exec(source, kSource);
        target = dir.file("new.plr");
        // QFile::copy does not overwrite, so it fails if the target already exists.
        ASSERT_TRUE(QFile::copy(Paths().optionDbPath, target));
    }
    // The values of one column over the rows that sql selects, in order, comma-separated.
    QString Target(const QString& sql) {
        // The selected column must be named x, because the outer query refers to it. group_concat
        // skips NULLs, so a nullable column needs coalesce to show up in the list. It yields NULL
        // for no rows at all, which is why tests for an empty table compare count(*) with "0".
        return Scalar(target, "SELECT group_concat(x, ',') FROM (" + sql + ")").toString();
    }

    // Paths of the two project files. A test may change either file with Exec before it runs the
    // import.
    QString source;
    QString target;
};

// Basic data alone: -1 stands for no arrangement and no timetable. The target must end up with the
// source's shifts, units, subjects and teachers but keep its own rooms and school name.
TEST_F(ImportTest, BasicDataWithTheRoomsOfTheOptionDatabase) {
    bool asked = false;
    const ImportResult result =
        ImportFromProject(source, target, kImportBasicData, -1, -1, [&](const ImportLosses&) {
            // Returning true means a wrongly asked question would not stop the import; only the
            // flag gives it away.
            asked = true;
            return true;
        });
    // What stays behind is told, not asked: the planner ticked no arrangement.
    EXPECT_FALSE(asked);
    EXPECT_TRUE(result.completed);
    // Four link rows name room 2 or room group 2: (2, 1, 1) in PREPOVEDI_PROSTOROV, (11, 2) in
    // PREDMET_PROSTOR, (2, 2) in ODDELEK_PROSTOR and (1, 2) in UCITELJ_PROSTOR. That is one row
    // per table, hence a 1 at the end of each line. The whole list is compared, so an additional
    // line or another order fails as well.
    EXPECT_EQ(result.losses.lines(),
              QStringList({"Room reservations whose room is not in the option database: 1",
                           "Rooms of subjects whose room group is not in the option database: 1",
                           "Rooms of units whose room is not in the option database: 1",
                           "Preferred rooms of teachers whose room group is not in the option "
                           "database: 1"}));
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM TURNUSI ORDER BY ID"), "0,I,II");
    EXPECT_EQ(Target("SELECT PRVA_URA_PON AS x FROM IZMENA_TURNUS"), "2");
    EXPECT_EQ(Target("SELECT IME AS x FROM URE"), "first");
    // Unit groups 4 and 5 name an arrangement in ID_RAZ_PREDMETNIKA and stay behind; groups 1 to 3
    // have NULL there and count as basic data.
    EXPECT_EQ(Target("SELECT ID AS x FROM SKUPINE_ODDELKOV ORDER BY ID"), "1,2,3");
    // Of the six membership rows, (1, 4) and (2, 5) belong to the groups left out, which leaves
    // four.
    EXPECT_EQ(Target("SELECT count(*) AS x FROM ODDELKI_V_SKUPINI"), "4");
    // Subject groups 20 and 21 are tied to arrangements 1 and 2, so only 10 and 11 come over.
    EXPECT_EQ(Target("SELECT ID AS x FROM SKUPINE_PREDMETOV ORDER BY ID"), "10,11");
    EXPECT_EQ(Target("SELECT ID AS x FROM UCITELJI ORDER BY ID"), "1,2");
    EXPECT_EQ(Target("SELECT count(*) AS x FROM PREPOVEDI_UCITELJEV"), "1");
    EXPECT_EQ(Target("SELECT count(*) AS x FROM PREPOVEDI_ODDELKOV"), "1");
    // Links to the room and room group that the option database lacks are dropped.
    EXPECT_EQ(Target("SELECT ID_SKUPINE_PROSTOROV AS x FROM UCITELJ_PROSTOR"), "1");
    EXPECT_EQ(Target("SELECT ID_PREDMETA AS x FROM PREDMET_PROSTOR"), "10");
    EXPECT_EQ(Target("SELECT ID_PROSTORA AS x FROM PREPOVEDI_PROSTOROV"), "1");
    EXPECT_EQ(Target("SELECT ID_ODDELKA AS x FROM ODDELEK_PROSTOR"), "1");
    // The room keeps the option database's label O1 although the source has an R1 under the same
    // ID. Links that were brought over, such as the one of subject 10, now point at the option
    // database's rooms by ID.
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM PROSTORI"), "O1");
    EXPECT_EQ(Target("SELECT VREDNOST AS x FROM INI WHERE ATRIBUT = 'Ime_Sole'"), "Option school");
    // The source has rows in all five tables, so a zero here shows that they were held back.
    for (const char* table : {"PREDMETNIKI", "PROGRAMI", "KSV_UCENEC", "URNIKI", "RAZPORED"})
        EXPECT_EQ(Target(QString("SELECT count(*) AS x FROM %1").arg(table)), "0") << table;
}

// Arrangement 1 is imported with its programs, electives, students and rows, on top of the basic
// data. Nearly every table of the source also has a row of arrangement 2, so a filter missing from
// one table shows up as an additional ID.
TEST_F(ImportTest, OneArrangementWithOnlyItsStudentsAndNoTimetable) {
    ImportFromProject(source, target, kImportArrangement, 1, -1);
    EXPECT_EQ(Target("SELECT ID AS x FROM PREDMETNIKI"), "1");
    EXPECT_EQ(Target("SELECT count(*) AS x FROM ODDELKI_V_PREDMETNIKU"), "2");
    EXPECT_EQ(Target("SELECT ID AS x FROM PROGRAMI"), "5");
    // Joining text to NULL gives NULL in SQL, and group_concat would then drop groups 1 to 3
    // unnoticed; coalesce writes them as "1:-". Group 4 keeps its link to arrangement 1, and group
    // 5 belongs to arrangement 2.
    EXPECT_EQ(Target("SELECT ID || ':' || coalesce(ID_RAZ_PREDMETNIKA, '-') AS x "
                     "FROM SKUPINE_ODDELKOV ORDER BY ID"),
              "1:-,2:-,3:-,4:1");
    // Group 3 holds both units and so appears twice. The membership (2, 5) is absent along with
    // its group.
    EXPECT_EQ(Target("SELECT ID_SKUPINE AS x FROM ODDELKI_V_SKUPINI ORDER BY 1"), "1,2,3,3,4");
    EXPECT_EQ(Target("SELECT ID AS x FROM SKUPINE_PREDMETOV ORDER BY ID"), "10,11,20");
    // Rows 40 and 41 belong to the general groups 10 and 11, and 60 to group 20 of this
    // arrangement. Row 61 has the same subject as 60 but sits in group 21 of the other
    // arrangement.
    EXPECT_EQ(Target("SELECT ID AS x FROM PREDMETI_V_SKUPINI ORDER BY ID"), "40,41,60");
    EXPECT_EQ(Target("SELECT ID_PROGRAMA || '/' || ID_SKUPINE_ODDELKOV AS x FROM PROGRAM_SKUPINE"),
              "5/4");
    EXPECT_EQ(Target("SELECT ID_SKUPINE_PREDMETOV AS x FROM PREDMETI_V_PROGRAMU ORDER BY 1"),
              "10,20");
    EXPECT_EQ(Target("SELECT ID AS x FROM IZBIRNI_NABORI"), "30");
    // Both elective sets offer subject 10, so the choice must follow the set: 300 is in set 30,
    // while 310 is in set 31 of arrangement 2.
    EXPECT_EQ(Target("SELECT ID AS x FROM IZBIRNI_PREDMETI"), "300");
    EXPECT_EQ(Target("SELECT ID_IZBIRNEGA_NABORA AS x FROM IZBIRNI_NABORI_ODDELKI"), "30");
    // Student 1 comes with the rows of this arrangement only; student 2 stays behind.
    EXPECT_EQ(Target("SELECT ID AS x FROM KSV_UCENEC"), "1");
    // Student 1 is enrolled in unit 1 twice, by row 1 for arrangement 1 and by row 2 for
    // arrangement 2. Picking rows by student alone would bring both.
    EXPECT_EQ(Target("SELECT ID AS x FROM KSV_UCENCI_ODDELKA"), "1");
    EXPECT_EQ(Target("SELECT ID AS x FROM KSV_UCENCI_PREDMETA"), "1");
    // Choice 2 names elective 310 and enrolment 2, neither of which comes over, so copying it
    // would leave it pointing at nothing.
    EXPECT_EQ(Target("SELECT ID AS x FROM IZBIRNI_PREDMETI_UCENCI"), "1");
    EXPECT_EQ(Target("SELECT ID AS x FROM RAZPORED"), "100");
    // No timetable was chosen, so arrangement 1 arrives without U1 and U2, which both belong to
    // it.
    for (const char* table : {"URNIKI", "ODDELKI_OKVIR", "TERMINI", "VELJAVNOST_URNIKA"})
        EXPECT_EQ(Target(QString("SELECT count(*) AS x FROM %1").arg(table)), "0") << table;
}

// Timetable 2 of arrangement 1 is chosen. Timetable 1 shares that arrangement, so rows must be
// picked by timetable and not only by arrangement.
TEST_F(ImportTest, OneTimetableWithoutCalendarAbsencesOrSubstitutions) {
    const ImportResult result = ImportFromProject(source, target, kImportWithTimetable, 1, 2);
    // The other arrangement's programs, subjects and lessons were not chosen: no loss.
    EXPECT_FALSE(result.losses.anyAsked()) << result.losses.lines().join('\n').toStdString();
    EXPECT_EQ(Target("SELECT ID AS x FROM URNIKI"), "2");
    // The first frame row holds nothing but ones, so a 2 can only come from the second row.
    EXPECT_EQ(Target("SELECT PRVA_URA AS x FROM ODDELKI_OKVIR"), "2");
    // Lessons 1 and 2 place the same arrangement row 100, in timetables 1 and 2. Only the
    // timetable tells them apart.
    EXPECT_EQ(Target("SELECT ID AS x FROM TERMINI"), "2");
    // The validity row names timetable 2 and the substitution names lesson 2, both of which were
    // imported. These tables must stay empty even so: having its parent in the target is not
    // enough for such a row to be taken along.
    for (const char* table :
         {"VELJAVNOST_URNIKA", "PROSTI_DNEVI", "ODSOTNOSTI_UCITELJEV", "SUPLENCE"})
        EXPECT_EQ(Target(QString("SELECT count(*) AS x FROM %1").arg(table)), "0") << table;
}

// Arrangement rows whose room group the option database lacks cannot come across, and
// neither can their lessons: the planner is asked, and No leaves the new project untouched.
TEST_F(ImportTest, ArrangementRowsOfMissingRoomGroupsAreCountedAndAskedFor) {
    // With no room groups in the target, arrangement row 100 loses its group 1, and lesson 1 of
    // timetable 1 then loses row 100. Row 101 names group 1 too but belongs to arrangement 2, so
    // both counts are 1.
    Exec(target, {"DELETE FROM SKUPINE_PROSTOROV"});
    const QString before = Target("SELECT OZNAKA AS x FROM TURNUSI");
    QStringList seen;
    // The refusal has to come first. It leaves the target as it was, so the second pass starts
    // from the same state; the other way round, the checks for an untouched target would meet a
    // filled one.
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        // Without this, a second pass that never asked would still match the lines left from the
        // first.
        seen.clear();
        const ImportResult result = ImportFromProject(source, target, kImportWithTimetable, 1, 1,
                                                      [&](const ImportLosses& losses) {
                                                          seen = losses.lines();
                                                          return goOn;
                                                      });
        EXPECT_EQ(result.completed, goOn);
        // The result reports the same losses that the question showed, also when the answer was
        // No.
        EXPECT_EQ(result.losses.lines(), seen);
        EXPECT_TRUE(
            seen.contains("Arrangement rows whose room group is not in the option database: 1"));
        EXPECT_TRUE(seen.contains("Lessons whose arrangement row could not be brought over: 1"));
        if (!goOn) {
            EXPECT_EQ(Target("SELECT OZNAKA AS x FROM TURNUSI"), before);
            EXPECT_EQ(Target("SELECT count(*) AS x FROM ODDELKI"), "0");
        }
    }
    // After the Yes, the row without a room group is gone, yet timetable 1 itself is there: it
    // names the arrangement and no room group.
    EXPECT_EQ(Target("SELECT count(*) AS x FROM RAZPORED"), "0");
    EXPECT_EQ(Target("SELECT ID AS x FROM URNIKI"), "1");
}

// The source's arrangement tables are empty here, and the import must still complete and bring the
// single unit.
TEST_F(ImportTest, SourceWithoutArrangementsGivesBasicDataOnly) {
    const QString bare = MakeProject("bare.plr");
    Exec(bare, {"INSERT INTO ODDELKI VALUES (1, '1a', '')",
                "INSERT INTO TURNUSI VALUES (0, '0'), (1, 'I')"});
    ImportFromProject(bare, target, kImportBasicData, -1, -1);
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM ODDELKI"), "1a");
    EXPECT_EQ(Target("SELECT count(*) AS x FROM PREDMETNIKI"), "0");
}

TEST_F(ImportTest, AFailedCopyLeavesTheNewProjectAsItWas) {
    // A label the target refuses twice is no missing column: the import fails whole.
    Exec(source,
         {"DROP INDEX PREDMETI_OZNAKA", "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (12, 'mat')"});
    // The labels are read before the import rather than written into the test, so the check holds
    // whatever shifts a new option database begins with.
    const QString before = Target("SELECT OZNAKA AS x FROM TURNUSI");
    // Dropping the index let the source hold both MAT and mat. The target still has its index,
    // which treats the two as one label, so the copy breaks off with a database error.
    EXPECT_THROW(ImportFromProject(source, target, kImportArrangement, 1, -1), db::DbError);
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM TURNUSI"), before);
    // Units are checked as well as subjects: the tables copied without trouble must be undone
    // together with the one that failed.
    EXPECT_EQ(Target("SELECT count(*) AS x FROM ODDELKI"), "0");
    EXPECT_EQ(Target("SELECT count(*) AS x FROM PREDMETI"), "0");
}

// Source and target are the same path. The call must throw before it changes anything, so the file
// is read again and must still have both arrangements.
TEST_F(ImportTest, SourceCannotBeItsOwnTarget) {
    EXPECT_THROW(ImportFromProject(source, source, kImportBasicData, -1, -1), db::DbError);
    EXPECT_EQ(Scalar(source, "SELECT count(*) FROM PREDMETNIKI").toInt(), 2);
}

// An older file format is read by the same call. Arrangement 2 and timetable 1 are taken from it,
// and the results must have the shape of the current tables.
TEST_F(ImportTest, OneArrangementOfAVersion6File) {
    const QString six = dir.file("six.plr");
    test::CreateOlderProject(six, 6);
    Exec(six, test::Version6School());
    // Room group 1 of the old school is group 1 of the option database ("O1") as well.
    ImportFromProject(six, target, kImportWithTimetable, 2, 1);
    EXPECT_EQ(Target("SELECT ID AS x FROM PROGRAMI"), "2005");
    EXPECT_EQ(Target("SELECT ID AS x FROM SKUPINE_PREDMETOV ORDER BY ID"), "10,11,12,2007");
    EXPECT_EQ(Target("SELECT ID AS x FROM SKUPINE_ODDELKOV ORDER BY ID"), "1,2,2003");
    // The join follows each row's ID_PREDMETI_V_SKUPINI to the group and subject it stands for, so
    // "101:2007/11" means row 101 teaches subject 11 within group 2007. A row whose link leads
    // nowhere would drop out of the join and shorten the list.
    EXPECT_EQ(Target("SELECT R.ID || ':' || M.ID_SKUPINE || '/' || M.ID_PREDMETA AS x FROM "
                     "RAZPORED R JOIN PREDMETI_V_SKUPINI M ON M.ID = R.ID_PREDMETI_V_SKUPINI "
                     "ORDER BY R.ID"),
              "101:2007/11,102:2007/12");
    EXPECT_EQ(Target("SELECT ID_RAZPOREDA AS x FROM TERMINI"), "101");
}

// The unit groups are inserted without naming an arrangement, so their owner has to be found
// through the programs. PROGRAM_SKUPINE ties group 3 to program 5 of arrangement 1, and group 4 to
// program 6 of arrangement 2.
TEST_F(ImportTest, UnitGroupsOfAVersion8ArrangementAreThoseItsProgramsUse) {
    const QString eight = dir.file("eight.plr");
    test::CreateOlderProject(eight, 8);
    Exec(eight, test::OlderSchoolBasics() +
                    QStringList{
                        "INSERT INTO ODDELKI VALUES (1, '1a', ''), (2, '1b', '')",
                        "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (1, '1a'), (2, '1b'), "
                        "(3, '$ab'), "
                        "(4, '$cd')",
                        "INSERT INTO ODDELKI_V_SKUPINI VALUES (1, 1), (2, 2), (1, 3), (2, 4)",
                        "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1'), (2, 'A2')",
                        "INSERT INTO PROGRAMI (ID, OZNAKA, ID_RAZ_PREDMETNIKA) VALUES (5, 'P5', "
                        "1), (6, 'P6', 2)",
                        "INSERT INTO PROGRAM_SKUPINE VALUES (1, 5, 3), (2, 6, 4)",
                    });
    ImportFromProject(eight, target, kImportArrangement, 1, -1);
    // Group 3 arrives with arrangement 1 filled in, worked out from program 5. Group 4 is used
    // only by the other arrangement's program and stays behind.
    EXPECT_EQ(Target("SELECT ID || ':' || coalesce(ID_RAZ_PREDMETNIKA, '-') AS x "
                     "FROM SKUPINE_ODDELKOV ORDER BY ID"),
              "1:-,2:-,3:1");
    EXPECT_EQ(Target("SELECT ID_SKUPINE AS x FROM ODDELKI_V_SKUPINI ORDER BY 1"), "1,2,3");
    EXPECT_EQ(Target("SELECT ID_PROGRAMA || '/' || ID_SKUPINE_ODDELKOV AS x FROM PROGRAM_SKUPINE"),
              "5/3");
}

TEST_F(ImportTest, InfrastructureCopyIsWholeOrNothing) {
    // The target plays the option database here. The connection stays open while Target reads the
    // file separately, so only committed changes are seen.
    db::Connection options;
    options.open(target);
    // An older source without the building names still hands over its rooms.
    const QString older = MakeProject("older.plr");
    // Dropping the label index also makes room for the second building "b" further down, which the
    // source itself would otherwise refuse.
    Exec(older, {"DROP INDEX STAVBE_OZNAKA", "ALTER TABLE STAVBE DROP COLUMN IME",
                 "INSERT INTO STAVBE (ID, OZNAKA) VALUES (3, 'B')",
                 "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (5, 'R5', 3)"});
    CopyInfrastructure(older, options);
    // "B-" is label B with a NULL name, the column the source lacks. The option building OS is
    // gone, so the copy replaces the old rows instead of adding to them.
    EXPECT_EQ(Target("SELECT OZNAKA || coalesce(IME, '-') AS x FROM STAVBE"), "B-");
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM PROSTORI"), "R5");
    // Two buildings of one label cannot both enter: nothing changes.
    Exec(older, {"INSERT INTO STAVBE (ID, OZNAKA) VALUES (4, 'b')"});
    EXPECT_THROW(CopyInfrastructure(older, options), db::DbError);
    // The rows of the first copy are still there, so clearing the old rows is undone together with
    // the failed insert.
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM STAVBE"), "B");
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM PROSTORI"), "R5");
}

// The infrastructure import into the option database refuses a source whose rows name rows
// it lacks, naming them and what the planner can do; nothing changes.
TEST_F(ImportTest, InfrastructureOfASourceWithRowsNamingMissingRowsIsRefusedNamingThem) {
    db::Connection options;
    options.open(target);
    const QString broken = MakeProject("broken.plr");
    // SQLite would reject room 6, which names the absent building 9, while foreign keys are
    // enforced. Room 5 is sound and must not appear in the message, hence "1 row: 6".
    Exec(broken, {"PRAGMA foreign_keys = OFF", "INSERT INTO STAVBE (ID, OZNAKA) VALUES (3, 'B')",
                  "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (5, 'R5', 3), (6, 'R6', 9)"});
    try {
        CopyInfrastructure(broken, options, InfrastructureSettings::SchoolOnly);
        // Reached only if nothing was thrown. Without it the test would pass in silence, as the
        // checks on the message sit in the handler.
        ADD_FAILURE() << "copied";
    } catch (const OrphanRowsError& e) {
        EXPECT_EQ(e.message(),
                  "Rooms (PROSTORI, 1 row: 6) name a building that does not exist.\r\nThey break the "
                  "relations of the file broken.plr. Open it and compact it (Compact/repair "
                  "current project), which offers to remove them; then try again.");
    }
    // Room 5 could have been copied by itself, but the refusal covers the whole source.
    EXPECT_EQ(Target("SELECT OZNAKA AS x FROM PROSTORI"), "O1");
}

// A new project from another one leaves out the source's rows that name rows it lacks and
// counts them, as it counts every row that cannot come across.
TEST_F(ImportTest, RowsNamingRowsTheSourceLacksAreLeftOutAndCounted) {
    // Unit 77 does not exist, so this membership of group 1 can only be stored with enforcement
    // off.
    Exec(source, {"PRAGMA foreign_keys = OFF",
                  "INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (77, 1)"});
    const ImportResult result = ImportFromProject(source, target, kImportBasicData, -1, -1);
    EXPECT_TRUE(result.completed);
    // The list also holds the room losses of an ordinary basic import, so this looks for one line
    // and does not compare the whole.
    EXPECT_TRUE(result.losses.lines().contains(
        "Units in groups whose unit is missing in the source project: 1"))
        << result.losses.lines().join('\n').toStdString();
    // The same four memberships as without the stray row.
    EXPECT_EQ(Target("SELECT count(*) AS x FROM ODDELKI_V_SKUPINI"), "4");
}

}  // namespace
}  // namespace dd::core
