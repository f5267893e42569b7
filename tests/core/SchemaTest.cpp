// The project schema: tables, widths, settings row, unique indexes and cascading deletes.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include "core/MBaza.h"
#include "core/Schema.h"
#include "platform/db/DbError.h"
#include "platform/db/Reader.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"

using dd::db::DbError;
using dd::test::ProjectFixture;

namespace {

// Adding a table or raising the schema version means changing the numbers here; the version is
// also expected by the test that runs the sqlite3 shell.
TEST(Schema, TemplateHoldsEveryTableTheVersionRowAndTheViews) {
    ProjectFixture p;
    EXPECT_EQ(dd::core::schemaTables().size(), 46u);
    for (const auto& t : dd::core::schemaTables()) {
        EXPECT_TRUE(p.db().tableExists(t.name)) << t.name.toStdString();
    }
    // Takes no database argument: it reads from the project that the fixture has opened, so p must
    // exist first.
    EXPECT_EQ(dd::core::ReadIniAttribute("Verzija"), "19");
    EXPECT_EQ(p.count("INI"), 1);
    EXPECT_FALSE(p.db().tableExists("TMPSTEVILO"));
    // Views are looked up in sqlite_master by type, so a table of the same name would not pass.
    EXPECT_EQ(p.count("sqlite_master", "type = 'view' AND name = 'QIzberePredmeteRazporeda'"), 1);
}

// No rows are inserted here, so type and width have to come from the column declarations and not
// from stored values. SQLite itself does not enforce a declared width; it is only available to
// code that asks for definedSize.
TEST(Schema, DeclaredTypesReadBackAsFieldTypesAndSizes) {
    ProjectFixture p;
    dd::db::Recordset rs;
    dd::core::OpenRecordset(rs, "SELECT OZNAKA, KABINET, ID_STAVBE FROM PROSTORI");
    EXPECT_EQ(rs.fieldInfo(0).type, dd::db::FieldType::VarWChar);
    EXPECT_EQ(rs.fieldInfo(0).definedSize, 10);
    EXPECT_EQ(rs.fieldInfo(1).type, dd::db::FieldType::Boolean);
    EXPECT_EQ(rs.fieldInfo(2).type, dd::db::FieldType::Integer);
    dd::core::OpenRecordset(rs, "SELECT VELJA_OD FROM VELJAVNOST_URNIKA");
    EXPECT_EQ(rs.fieldInfo(0).type, dd::db::FieldType::Date);
}

// Compares the declared foreign keys with the list in both directions: a missing one and an extra
// one each fail. A new foreign key therefore needs an entry here. Columns not listed, such as
// TERMINI.ID_PROSTORA, are plain numbers to the database, and deleting what they point to leaves
// them unchanged.
TEST(Schema, EveryCascadeOfTheTemplateIsDeclaredAndNoOther) {
    ProjectFixture p;
    // parent > child.column
    const QSet<QString> expected = {
        "STAVBE>PROSTORI.ID_STAVBE",
        "PROSTORI>PROSTORI_V_SKUPINI.ID_PROSTORA",
        "PROSTORI>ODDELEK_PROSTOR.ID_PROSTORA",
        "SKUPINE_PROSTOROV>PROSTORI_V_SKUPINI.ID_SKUPINE",
        "SKUPINE_PROSTOROV>UCITELJ_PROSTOR.ID_SKUPINE_PROSTOROV",
        "SKUPINE_PROSTOROV>PREDMET_PROSTOR.ID_SKUPINE_PROSTOROV",
        "SKUPINE_PROSTOROV>RAZPORED.ID_SKUPINE_PROSTOROV",
        "ODDELKI>ODDELKI_V_SKUPINI.ID_ODDELKA",
        "ODDELKI>ODDELKI_V_PREDMETNIKU.ID_ODDELKA",
        "PREDMETI>PREDMETI_V_SKUPINI.ID_PREDMETA",
        "SKUPINE_ODDELKOV>ODDELKI_V_SKUPINI.ID_SKUPINE",
        "SKUPINE_ODDELKOV>PROGRAM_SKUPINE.ID_SKUPINE_ODDELKOV",
        "SKUPINE_ODDELKOV>RAZPORED.ID_SKUPINE_ODDELKOV",
        "SKUPINE_PREDMETOV>PREDMETI_V_SKUPINI.ID_SKUPINE",
        "SKUPINE_PREDMETOV>PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV",
        "SKUPINE_PREDMETOV>RAZPORED.ID_SKUPINE_PREDMETOV",
        "UCITELJI>RAZPORED.ID_UCITELJA",
        "UCITELJI>UCITELJ_PREDMET.ID_UCITELJA",
        "UCITELJI>UCITELJ_PROSTOR.ID_UCITELJA",
        "UCITELJI>PREPOVEDI_UCITELJEV.ID_UCITELJA",
        "TURNUSI>PREDMETI_V_PROGRAMU.ID_TURNUSA",
        "TURNUSI>RAZPORED.ID_TURNUSA",
        "TURNUSI>TERMINI.ID_TURNUSA",
        "TURNUSI>IZMENA_TURNUS.ID_TURNUSA",
        "IZMENE>IZMENA_TURNUS.ID_IZMENE",
        "TURNUSI>ODDELKI_OKVIR.ID_TURNUSA",
        "PROGRAMI>PREDMETI_V_PROGRAMU.ID_PROGRAMA",
        "PROGRAMI>PROGRAM_SKUPINE.ID_PROGRAMA",
        "PROGRAMI>RAZPORED.ID_PROGRAMA",
        "PREDMETNIKI>ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA",
        "PREDMETNIKI>PROGRAMI.ID_RAZ_PREDMETNIKA",
        "PREDMETNIKI>PROGRAM_SKUPINE.ID_PREDMETNIKA",
        "PREDMETNIKI>RAZPORED.ID_PREDMETNIKA",
        "PREDMETNIKI>URNIKI.ID_PREDMETNIKA",
        "RAZPORED>TERMINI.ID_RAZPOREDA",
        "URNIKI>TERMINI.ID_URNIKA",
        "URNIKI>VELJAVNOST_URNIKA.ID_URNIKA",
        "URNIKI>ODDELKI_OKVIR.ID_URNIKA",
        "IZBIRNI_NABORI>IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA",
        "IZBIRNI_NABORI>IZBIRNI_NABORI_ODDELKI.ID_IZBIRNEGA_NABORA",
        "IZBIRNI_PREDMETI>IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA",
        "KSV_UCENEC>KSV_UCENCI_ODDELKA.ID_UCENCA",
        "KSV_UCENEC>KSV_UCENCI_PREDMETA.ID_UCENCA",
    };
    QSet<QString> actual;
    for (const auto& t : dd::core::schemaTables()) {
        const auto rows =
            dd::db::selectRows(p.db(),
                               "SELECT \"table\" AS parent, \"from\" AS col, on_delete "
                               "FROM pragma_foreign_key_list(?)",
                               {t.name});
        for (const auto& r : rows) {
            // Checked for every key found, so a foreign key that merely blocks the deletion or
            // sets null fails even if its pair is in the list.
            EXPECT_EQ(r["on_delete"].toString(), "CASCADE");
            // For the teacher column of RAZPORED this builds "UCITELJI>RAZPORED.ID_UCITELJA".
            actual << r["parent"].toString() + ">" + t.name + "." + r["col"].toString();
        }
    }
    EXPECT_EQ(actual, expected);
}

// A small school: teacher 1 with an arrangement row, a lesson, a subject, a preferred room and
// a reservation; teacher 2 with a row of its own that must survive.
struct SmallSchool {
    // Keeps no state; the object exists only for the rows its constructor inserts. Parents come
    // before children because of the foreign keys, and the fixed IDs are what the tests delete and
    // count by.
    explicit SmallSchool(ProjectFixture& p) {
        p.seedTimeStructure();
        p.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}});
        p.insert("UCITELJI", {{"ID", 2}, {"OZNAKA", "T2"}});
        p.insert("PREDMETNIKI", {{"ID", 5}, {"IME", "A"}});
        p.insert("SKUPINE_ODDELKOV", {{"ID", 10}, {"OZNAKA", "1a"}});
        p.insert("SKUPINE_PREDMETOV", {{"ID", 20}, {"OZNAKA", "MAT"}});
        p.insert("SKUPINE_PROSTOROV", {{"ID", 30}, {"OZNAKA", "R1"}});
        p.insert("PROGRAMI", {{"ID", 40}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 5}});
        for (int teacher : {1, 2}) {
            // The two rows agree in timetable set, unit group, room group and turn, and a unique
            // index covers these together with ID_PREDMETI_V_SKUPINI. The member number therefore
            // has to differ between them; a different teacher would not be enough. No
            // PREDMETI_V_SKUPINI rows stand behind the numbers 1 and 2, as that column is not a
            // foreign key.
            p.insert("RAZPORED", {{"ID", 100 + teacher},
                                  {"ID_PREDMETNIKA", 5},
                                  {"ID_SKUPINE_ODDELKOV", 10},
                                  {"ID_PROGRAMA", 40},
                                  {"ID_SKUPINE_PREDMETOV", 20},
                                  {"ID_UCITELJA", teacher},
                                  {"ID_SKUPINE_PROSTOROV", 30},
                                  {"ID_TURNUSA", 1},
                                  {"ID_PREDMETI_V_SKUPINI", teacher}});
            p.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teacher}, {"ID_PREDMETA", 7}});
            p.insert("UCITELJ_PROSTOR", {{"ID_UCITELJA", teacher}, {"ID_SKUPINE_PROSTOROV", 30}});
            p.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", teacher}, {"DAN", 1}, {"URA", 2}});
        }
        p.insert("URNIKI", {{"ID", 50}, {"ID_PREDMETNIKA", 5}, {"IME", "U"}});
        p.insert("TERMINI", {{"ID_URNIKA", 50},
                             {"ID_RAZPOREDA", 101},
                             {"DAN", 1},
                             {"URA", 1},
                             {"TIP", "a"},
                             {"ID_TURNUSA", 1}});
        // The lesson is in turn 0 while its arrangement row 102 is in turn 1. Deleting turn 1 can
        // thus reach it only through the row, not through its own turn.
        p.insert("TERMINI", {{"ID_URNIKA", 50},
                             {"ID_RAZPOREDA", 102},
                             {"DAN", 2},
                             {"URA", 1},
                             {"TIP", "a"},
                             {"ID_TURNUSA", 0}});
        p.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 50}, {"VELJA_OD", "2024-09-02"}});
        // Unit 3 is not inserted: ID_ODDELKA is not a foreign key in this table, whereas the
        // timetable and the turn are.
        p.insert(
            "ODDELKI_OKVIR",
            {{"ID_URNIKA", 50}, {"ID_ODDELKA", 3}, {"DAN", 1}, {"ID_TURNUSA", 1}, {"PRVA_URA", 1}});
    }
};

// The lesson goes in two steps: the teacher takes row 101 with it, and row 101 takes its lesson.
// TERMINI holds no reference to the teacher. Teacher 2 has the same set of rows, which shows that
// the deletion stops at the right ID.
TEST(Schema, DeletingATeacherRemovesItsRowsLessonsSubjectsRoomsAndReservations) {
    ProjectFixture p;
    SmallSchool school(p);
    p.db().execute("DELETE FROM UCITELJI WHERE ID = 1");
    for (const char* table :
         {"RAZPORED", "UCITELJ_PREDMET", "UCITELJ_PROSTOR", "PREPOVEDI_UCITELJEV"}) {
        EXPECT_EQ(p.count(table, "ID_UCITELJA = 1"), 0) << table;
        EXPECT_EQ(p.count(table, "ID_UCITELJA = 2"), 1) << table;
    }
    EXPECT_EQ(p.count("TERMINI", "ID_RAZPOREDA = 101"), 0);
    EXPECT_EQ(p.count("TERMINI", "ID_RAZPOREDA = 102"), 1);
}

TEST(Schema, DeletingATurnRemovesWhatRefersToIt) {
    ProjectFixture p;
    SmallSchool school(p);
    // SmallSchool puts nothing into this table; without a row the zero count below would prove
    // nothing.
    p.insert("PREDMETI_V_PROGRAMU",
             {{"ID_PROGRAMA", 40}, {"ID_SKUPINE_PREDMETOV", 20}, {"ID_TURNUSA", 1}});
    p.db().execute("DELETE FROM TURNUSI WHERE ID = 1");
    // Whole tables are counted, so no row of turn 0 may be in them. SmallSchool adds none, and the
    // IZMENA_TURNUS rows come from seedTimeStructure alone.
    for (const char* table :
         {"PREDMETI_V_PROGRAMU", "RAZPORED", "IZMENA_TURNUS", "ODDELKI_OKVIR"}) {
        EXPECT_EQ(p.count(table), 0) << table;
    }
    // The lessons of turn 0 went with their arrangement rows, which were of turn I.
    EXPECT_EQ(p.count("TERMINI"), 0);
    // Turn 0 is the one left.
    EXPECT_EQ(p.count("TURNUSI"), 1);
}

// Only IZMENA_TURNUS refers to a shift by foreign key. The enrolment of a unit keeps its ID_IZMENE
// after the shift is gone, so whoever deletes a shift has to move its units first.
TEST(Schema, DeletingAShiftRemovesItsFirstPeriodsAndKeepsItsUnitsAndTimetables) {
    ProjectFixture p;
    SmallSchool school(p);
    const qint64 shiftB = p.insert("IZMENE", {{"OZNAKA", "B"}});
    // Both turns get a row for the new shift, which is the 2 subtracted below.
    for (int turn : {0, 1})
        p.insert("IZMENA_TURNUS", {{"ID_TURNUSA", turn},
                                   {"ID_IZMENE", shiftB},
                                   {"PRVA_URA_PON", 1},
                                   {"PRVA_URA_TOR", 1},
                                   {"PRVA_URA_SRE", 1},
                                   {"PRVA_URA_CET", 1},
                                   {"PRVA_URA_PET", 1}});
    // A unit of the shift: the page moves it to shift A itself, the database keeps it.
    p.insert("ODDELKI", {{"ID", 3}, {"OZNAKA", "1A"}});
    p.insert("ODDELKI_V_PREDMETNIKU",
             {{"ID_ODDELKA", 3}, {"ID_PREDMETNIKA", 5}, {"ID_IZMENE", shiftB}});
    // Counted after the setup and before the deletion, because seedTimeStructure may add rows of
    // its own; the test compares differences and not fixed totals.
    const int pairs = p.count("IZMENA_TURNUS");
    const int lessons = p.count("TERMINI");
    const int enrolments = p.count("ODDELKI_V_PREDMETNIKU");
    p.db().execute("DELETE FROM IZMENE WHERE ID = ?", {shiftB});
    EXPECT_EQ(p.count("IZMENA_TURNUS", "ID_IZMENE = ?", {shiftB}), 0);
    EXPECT_EQ(p.count("IZMENA_TURNUS"), pairs - 2);
    EXPECT_EQ(p.count("TERMINI"), lessons);
    EXPECT_EQ(p.count("ODDELKI_V_PREDMETNIKU"), enrolments);
}

// The arrangement rows belong to the PREDMETNIKI row and not to the timetable, so both survive,
// and another timetable can still be built from them.
TEST(Schema, DeletingATimetableRemovesItsLessonsValidityAndFrames) {
    ProjectFixture p;
    SmallSchool school(p);
    p.db().execute("DELETE FROM URNIKI WHERE ID = 50");
    for (const char* table : {"TERMINI", "VELJAVNOST_URNIKA", "ODDELKI_OKVIR"}) {
        EXPECT_EQ(p.count(table), 0) << table;
    }
    EXPECT_EQ(p.count("RAZPORED"), 2);
}

// Two rows for one table: the first must be accepted, the second is refused or accepted as the
// flag says. The rows name only the columns that matter for the index and leave the others to
// their defaults.
struct UniqueCase {
    const char* table;
    QVariantMap first;
    QVariantMap second;
    bool refused;
};

TEST(Schema, UniqueIndexesRefuseDuplicatesAsTheGenericFailure) {
    // Several labels are compared without regard to case, as "ab" against "AB" shows. A timetable
    // name is unique only within its PREDMETNIKI row: "U" may appear under 5 and under 6. The
    // second RAZPORED row adds a teacher and is still refused, so the teacher is not part of that
    // key. The cases with false matter equally, because an index added on those labels would
    // refuse data that the program allows.
    const std::vector<UniqueCase> cases = {
        {"PROSTORI", {{"OZNAKA", "R1"}}, {{"OZNAKA", "R1"}}, true},
        {"PROSTORI", {{"OZNAKA", "ab"}}, {{"OZNAKA", "AB"}}, true},
        {"STAVBE", {{"OZNAKA", "B"}}, {{"OZNAKA", "B"}}, true},
        {"SKUPINE_PROSTOROV", {{"OZNAKA", "G"}}, {{"OZNAKA", "g"}}, true},
        {"ODDELKI", {{"OZNAKA", "1a"}}, {{"OZNAKA", "1A"}}, true},
        {"PREDMETI", {{"OZNAKA", "MAT"}}, {{"OZNAKA", "MAT"}}, true},
        {"PREDMETNIKI", {{"IME", "Year"}}, {{"IME", "year"}}, true},
        {"URNIKI",
         {{"ID_PREDMETNIKA", 5}, {"IME", "U"}},
         {{"ID_PREDMETNIKA", 5}, {"IME", "U"}},
         true},
        {"URNIKI",
         {{"ID_PREDMETNIKA", 5}, {"IME", "U"}},
         {{"ID_PREDMETNIKA", 6}, {"IME", "U"}},
         false},
        {"PREDMETI_V_PROGRAMU",
         {{"ID_PROGRAMA", 40}, {"ID_SKUPINE_PREDMETOV", 20}, {"ID_TURNUSA", 1}},
         {{"ID_PROGRAMA", 40}, {"ID_SKUPINE_PREDMETOV", 20}, {"ID_TURNUSA", 1}},
         true},
        {"RAZPORED",
         {{"ID_PREDMETNIKA", 5},
          {"ID_SKUPINE_ODDELKOV", 10},
          {"ID_PREDMETI_V_SKUPINI", 3},
          {"ID_SKUPINE_PROSTOROV", 30},
          {"ID_TURNUSA", 1}},
         {{"ID_PREDMETNIKA", 5},
          {"ID_SKUPINE_ODDELKOV", 10},
          {"ID_PREDMETI_V_SKUPINI", 3},
          {"ID_SKUPINE_PROSTOROV", 30},
          {"ID_TURNUSA", 1},
          {"ID_UCITELJA", 2}},
         true},
        // Unit and subject group labels repeat across arrangements.
        {"SKUPINE_ODDELKOV",
         {{"OZNAKA", "$A"}, {"ID_RAZ_PREDMETNIKA", 5}},
         {{"OZNAKA", "$A"}, {"ID_RAZ_PREDMETNIKA", 6}},
         false},
        {"SKUPINE_PREDMETOV", {{"OZNAKA", "$S"}}, {{"OZNAKA", "$S"}}, false},
        {"UCITELJI", {{"OZNAKA", "T"}}, {{"OZNAKA", "T"}}, false},
    };
    // Every case starts from a new project, so neither rows nor failures carry over.
    for (const auto& c : cases) {
        // QVariantMap is sorted by key, so first() is the value of the alphabetically first
        // column, such as 5 from ID_PREDMETNIKA for URNIKI.
        SCOPED_TRACE(std::string(c.table) + " " + c.second.first().toString().toStdString());
        ProjectFixture p;
        SmallSchool school(p);
        // The timetable case with parent 6 needs this row, or the insert would fail on the foreign
        // key and not on the index.
        p.insert("PREDMETNIKI", {{"ID", 6}, {"IME", "B"}});
        // SmallSchool already holds rows equal to some of the first ones, such as timetable "U"
        // under 5. Emptying the table leaves c.first as the only row the second can collide with.
        // The parents in other tables stay, so the foreign keys of the new rows are still met.
        p.db().execute("DELETE FROM " + QString(c.table));
        p.insert(c.table, c.first);
        if (!c.refused) {
            EXPECT_NO_THROW(p.insert(c.table, c.second));
            continue;
        }
        try {
            p.insert(c.table, c.second);
            // Records the failure without throwing, so the handler below does not see it and the
            // remaining cases still run.
            ADD_FAILURE() << "duplicate accepted";
        } catch (const DbError& e) {
            // Callers may test either way, so both must hold: the general kind of the error and
            // the native code that tells a duplicate from other failures.
            EXPECT_TRUE(e.isGenericFailure());
            EXPECT_EQ(e.nativeError(), dd::db::kNativeDuplicate);
        }
    }
}

// OLD_SET plays a table created before the column existed, with one row in it. SQLite refuses to
// add a NOT NULL column without a default that is not null, so the generated statement has to
// carry both parts, and the row present must read 0 afterwards.
TEST(Schema, ALateNotNullColumnIsAddedWithDefaultZeroToRowsAlreadyPresent) {
    ProjectFixture p;
    p.db().execute("CREATE TABLE OLD_SET (ID INTEGER PRIMARY KEY, ID_PREDMETA INTEGER)");
    p.db().execute("INSERT INTO OLD_SET (ID, ID_PREDMETA) VALUES (1, 7)");
    const QString sql = dd::core::addColumnSql("IZBIRNI_PREDMETI", "STEVILO_UCITELJEV");
    EXPECT_TRUE(sql.contains("NOT NULL")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("DEFAULT 0")) << sql.toStdString();
    // The statement is made for IZBIRNI_PREDMETI, which has the column already, so the table name
    // is exchanged. replace() changes the string it is called on, hence the copy of the const sql.
    p.db().execute(QString(sql).replace("IZBIRNI_PREDMETI", "OLD_SET"));
    EXPECT_EQ(p.db().scalar("SELECT STEVILO_UCITELJEV FROM OLD_SET").toInt(), 0);
    // An unknown column gives an empty string, which callers can test before running anything.
    EXPECT_TRUE(dd::core::addColumnSql("IZBIRNI_PREDMETI", "NO_SUCH").isEmpty());
}

// The searches of the reports, the absence pages, the substitution planner and the student
// import find their rows through an index, not by reading the whole table.
TEST(Schema, SearchesByDateLessonAndObjectUseAnIndex) {
    ProjectFixture p;
    // Each statement has the shape of a search, with made-up values. They match no rows and need
    // none: EXPLAIN QUERY PLAN describes the access path without running the statement.
    const char* searches[] = {
        "SELECT ID FROM SUPLENCE WHERE VELJA_OD >= '2026-09-01' AND VELJA_OD <= '2026-09-30'",
        "SELECT ID FROM SUPLENCE WHERE ID_TERMINA = 5 AND VELJA_OD = '2026-09-07'",
        "SELECT ID FROM SUPLENCE WHERE ID_UCITELJA = 5 AND VELJA_OD >= '2026-09-01'",
        "SELECT ID FROM SUPLENCE WHERE ID_SKUPINE_ODDELKOV = 5 AND VELJA_OD = '2026-09-07'",
        "SELECT ID FROM SUPLENCE WHERE ID_PROSTORA = 5 AND VELJA_OD = '2026-09-07'",
        "SELECT ID FROM ODSOTNOSTI_UCITELJEV WHERE OD_DNE = '2026-09-07'",
        "SELECT ID FROM ODSOTNOSTI_UCITELJEV WHERE ID_UCITELJA = 5 AND OD_DNE = '2026-09-07'",
        "SELECT ID FROM ODSOTNOSTI_ODDELKOV WHERE OD_DNE BETWEEN '2026-09-01' AND '2026-09-30'",
        "SELECT ID FROM ODSOTNOSTI_ODDELKOV WHERE ID_ODDELKA = 5 AND OD_DNE = '2026-09-07'",
        "SELECT ID FROM ODSOTNOSTI_PROSTOROV WHERE OD_DNE = '2026-09-07'",
        "SELECT ID FROM ODSOTNOSTI_PROSTOROV WHERE ID_PROSTORA = 5 AND OD_DNE = '2026-09-07'",
        "SELECT ID FROM TERMINI WHERE ID_URNIKA = 1 AND ID_TURNUSA = 1 AND DAN = 2",
        "SELECT ID FROM TERMINI WHERE ID_PROSTORA = 5",
        "SELECT ID FROM URNIK_DAN WHERE DATUM = '2026-09-05'",
        "SELECT ID FROM KSV_UCENEC WHERE OZNAKA = 'S1'",
        "SELECT 1 FROM PREPOVEDI_PROSTOROV WHERE ID_PROSTORA = 5 AND DAN = 1 AND URA = 3",
        "SELECT 1 FROM PREPOVEDI_ODDELKOV WHERE ID_ODDELKA = 5 AND DAN = 1 AND URA = 3",
    };
    for (const char* sql : searches) {
        QStringList plan;
        // The plan gives one row per step, and its column 3 is the readable text, such as "SEARCH
        // SUPLENCE USING INDEX ...".
        dd::db::Reader r(p.db(), QString("EXPLAIN QUERY PLAN ") + sql, QVariantMap{});
        while (r.next()) plan << r.text(3);
        // "USING " alone is not enough, since SQLite also reports a full pass over an index as
        // "SCAN ... USING COVERING INDEX". Both checks together demand that the index narrows the
        // search.
        EXPECT_TRUE(plan.join(' ').contains("USING ")) << sql << ": " << plan.join(' ').toStdString();
        EXPECT_FALSE(plan.join(' ').contains("SCAN ")) << sql << ": " << plan.join(' ').toStdString();
    }
}

// The template has to work without the program: the shell knows only SQLite's own functions and
// collations, so a view that relied on one registered by the program would fail here.
TEST(Schema, GeneratedTemplateOpensInThePlainShell) {
    const QString opp = QString(DADA_PROGRAM_DIR) + "/pl.opp";
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    // Both the generated file and the shell are optional on a build machine, so their absence
    // skips the test and does not fail it.
    if (!QFile::exists(opp) || shell.isEmpty()) GTEST_SKIP() << "no pl.opp or sqlite3";
    QProcess proc;
    // Opened read-only, so the test cannot alter the template. The two statements print one line
    // each.
    proc.start(shell, {"-readonly", opp,
                       "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'; "
                       "SELECT COUNT(*) FROM QIzberePredmeteRazporeda;"});
    // Also false when the shell could not be started; without a finished process the exit code and
    // output below mean nothing.
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    // The version comes first, then 0, because the template has no arrangements for the view to
    // list. trimmed() removes the last line break of the shell.
    EXPECT_EQ(QString::fromUtf8(proc.readAllStandardOutput()).trimmed(), "19\n0");
}

}  // namespace
