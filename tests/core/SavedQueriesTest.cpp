// The saved queries of the template, against a small school of one date.

#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include "core/MBaza.h"
#include "core/SavedQueries.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"

using dd::core::OpenRecordset;
using dd::db::Recordset;
using dd::test::ProjectFixture;

namespace {

// The day of week matters as much as the date: lessons are stored by DAN, absences by OD_DNE, so
// day() has to pass DAN 1 together with this Monday. A new date here needs the matching IzbranDan
// there.
const QDate kDate(2024, 9, 2);  // a Monday
// Carries the rows that queries for kDate must leave out.
const QDate kOtherDate(2024, 9, 3);

// Units 1a (1) and 1b (2); unit groups 11 = {1a}, 12 = {1b}, 13 = {1a, 1b}; timetable 50.
// Lessons on Monday in turn I: L1 of 11 at period 1, L2 of 12 at period 1 (no room), L3 of 13
// at period 2; L4 on Tuesday; L5 in turn 0. Unit 1a is absent at period 1 to 2 on the date.
class DayLessons : public ::testing::Test {
  protected:
    // Inserts run from parent to child, because rows such as TERMINI and RAZPORED refer to their
    // parents by foreign key. The turns come from seedTimeStructure, so it has to run before the
    // rows that name turn 0 or 1.
    void SetUp() override {
        p.seedTimeStructure();
        p.insert("PREDMETNIKI", {{"ID", 5}, {"IME", "A"}});
        p.insert("URNIKI", {{"ID", 50}, {"ID_PREDMETNIKA", 5}, {"IME", "U"}});
        p.insert("ODDELKI", {{"ID", 1}, {"OZNAKA", "1a"}});
        p.insert("ODDELKI", {{"ID", 2}, {"OZNAKA", "1b"}});
        for (int g : {11, 12, 13}) p.insert("SKUPINE_ODDELKOV", {{"ID", g}, {"OZNAKA", g}});
        // Group 13 gets both units, which is what separates "one unit absent" from "all units
        // absent". Naming std::pair in the first element lets the type of the braced list be
        // deduced; the other pairs then convert to it.
        for (auto [unit, group] : {std::pair{1, 11}, {2, 12}, {1, 13}, {2, 13}}) {
            p.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", group}});
        }
        for (int g : {21, 22, 23}) p.insert("SKUPINE_PREDMETOV", {{"ID", g}, {"OZNAKA", g}});
        // One number t ties each row together: t = 2 gives arrangement row 102 with unit group 12,
        // teacher 2, subject 72 and subject group 22. The tests rely on this when they read a
        // teacher or a group back from a lesson. Subjects 71 to 73 get no PREDMETI row, which
        // works because RAZPORED.ID_PREDMETA is not a foreign key.
        for (int t : {1, 2, 3}) {
            p.insert("UCITELJI", {{"ID", t}, {"OZNAKA", QString("T%1").arg(t)}});
            p.insert("RAZPORED", {{"ID", 100 + t},
                                  {"ID_PREDMETNIKA", 5},
                                  {"ID_SKUPINE_ODDELKOV", 10 + t},
                                  {"ID_UCITELJA", t},
                                  {"ID_PREDMETA", 70 + t},
                                  {"ID_SKUPINE_PREDMETOV", 20 + t},
                                  {"ID_TURNUSA", 1}});
        }
        // Only the three lessons that some query should return keep their IDs.
        l1 = lesson(101, 1, 1, 1, 30);
        l2 = lesson(102, 1, 1, 1, QVariant());
        l3 = lesson(103, 1, 2, 1, 31);
        // This lesson and the next drop their IDs, as they must stay out of the results. The
        // Tuesday one differs from L1 only in its day. The one in turn 0 lies at period 3, beyond
        // the absence at 1 to 2, so nothing but its turn can exclude it.
        lesson(101, 2, 1, 1, 30);
        lesson(101, 1, 3, 0, 30);
        p.insert("ODSOTNOSTI_ODDELKOV",
                 {{"ID_ODDELKA", 1}, {"OD_DNE", kDate}, {"OD_URE", 1}, {"DO_URE", 2}});
        // Unit 1b is absent at periods 0 to 15, but on the other date. A query that ignored the
        // date of an absence would lose L2 and L3 through this row.
        p.insert("ODSOTNOSTI_ODDELKOV",
                 {{"ID_ODDELKA", 2}, {"OD_DNE", kOtherDate}, {"OD_URE", 0}, {"DO_URE", 15}});
    }

    // Returns the ID of the new TERMINI row. An invalid QVariant as room is stored as null, which
    // is how L2 comes to have no room. Room numbers 30 and 31 need no PROSTORI row, since
    // TERMINI.ID_PROSTORA is not a foreign key.
    qint64 lesson(int row, int day, int period, int turn, const QVariant& room) {
        return p.insert("TERMINI", {{"ID_URNIKA", 50},
                                    {"ID_RAZPOREDA", row},
                                    {"DAN", day},
                                    {"URA", period},
                                    {"TIP", "a"},
                                    {"ID_TURNUSA", turn},
                                    {"ID_PROSTORA", room}});
    }

    // The keys are the parameter names used inside the saved queries. A caller can pass another
    // timetable, such as -1 for none, or add further keys to the returned map, as the test of one
    // unit does with IzbranOddelek.
    QVariantMap day(int timetable = 50) const {
        return {
            {"Datum", kDate}, {"IzbranDan", 1}, {"IzbranUrnik", timetable}, {"IzbranTurnus", 1}};
    }

    // Walks the whole recordset and leaves it at the end, so a test that reads values afterwards
    // has to reposition first. A set hides order and repeated values; where the number of rows
    // matters, the tests compare recordCount() as well.
    static QSet<qint64> ids(Recordset& rs, const char* field = "ID") {
        QSet<qint64> out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(field).toLongLong();
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so rows inserted by one test are not
    // seen by the next.
    ProjectFixture p;
    qint64 l1 = 0, l2 = 0, l3 = 0;
};

// L1 goes because group 11 consists of unit 1a alone, absent at period 1. L3 at period 2 stays: 1a
// is absent from group 13 too, but 1b is present. The other two lessons fail on day and on turn.
TEST_F(DayLessons, QTerminiPULeavesOutLessonsWhoseUnitsAreAllAbsent) {
    Recordset rs;
    OpenRecordset(rs, "QTerminiPU", day());
    EXPECT_EQ(ids(rs), (QSet<qint64>{l2, l3}));
    rs.moveFirst();
    // find() positions the recordset on L2, and the values below are read from that row. Its null
    // room has to come through as null and must not cost the lesson its place in the result.
    ASSERT_TRUE(rs.find(dd::db::Criteria::eq("ID", l2)));
    EXPECT_EQ(rs.value("URA").toInt(), 1);
    EXPECT_EQ(rs.value("ID_UCITELJA").toInt(), 2);
    EXPECT_TRUE(rs.value("ID_PROSTORA").isNull());
}

TEST_F(DayLessons, QTerminiPUTakesItsParametersInTheirDeclaredOrder) {
    Recordset rs;
    // A list binds by position: date, day, timetable, turn. These are the values day() gives by
    // name, so the result has to be the same. Changing the order of the declared parameters in the
    // query breaks callers that pass a list.
    OpenRecordset(rs, "QTerminiPU", QVariantList{kDate, 1, 50, 1});
    EXPECT_EQ(ids(rs), (QSet<qint64>{l2, l3}));
}

// Timetable -1 matches no URNIKI row. Both queries must then open normally and be empty, not fail.
TEST_F(DayLessons, NoTimetableGivesNoLessons) {
    Recordset rs;
    for (const char* query : {"QTerminiPU", "QTerminiO"}) {
        // The same recordset is opened again for the second query; the tests reuse one in this way
        // throughout.
        OpenRecordset(rs, query, day(-1));
        EXPECT_FALSE(dd::core::HasRecords(rs)) << query;
    }
}

// Absences play no part in this query: L1 is listed although its only unit is away.
TEST_F(DayLessons, QTerminiOListsEveryLessonOfTheDateByUnitGroup) {
    Recordset rs;
    OpenRecordset(rs, "QTerminiO", day());
    EXPECT_EQ(ids(rs, "ID_SKUPINE_ODDELKOV"), (QSet<qint64>{11, 12, 13}));
    // The set above cannot show a wrongly included Tuesday or turn 0 lesson, because both belong
    // to group 11, which is in it already. The row count would show it as 4 or 5.
    EXPECT_EQ(rs.recordCount(), 3);
}

// Unit 2 reaches L2 through group 12 and L3 through group 13. Here the absence of the chosen unit
// alone decides. For unit 1, L3 is dropped although 1b attends it, whereas QTerminiPU keeps that
// lesson.
TEST_F(DayLessons, QTerminiPUOSGivesTheUnitsLessonsOutsideItsAbsence) {
    Recordset rs;
    QVariantMap params = day();
    params["IzbranOddelek"] = 2;
    OpenRecordset(rs, "QTerminiPUOS", params);
    EXPECT_EQ(ids(rs), (QSet<qint64>{l2, l3}));
    rs.moveFirst();
    // Readers of this query fetch columns by name, so a renamed or dropped column has to fail
    // here.
    for (const char* column : {"ID", "URA", "ID_UCITELJA", "ID_PROSTORA", "ID_PREDMETA",
                               "ID_SKUPINE_PREDMETOV", "ID_SKUPINE_ODDELKOV"}) {
        EXPECT_TRUE(rs.hasField(column)) << column;
    }
    params["IzbranOddelek"] = 1;  // absent at periods 1 and 2: L1 and L3 are both left out
    OpenRecordset(rs, "QTerminiPUOS", params);
    EXPECT_FALSE(dd::core::HasRecords(rs));
}

// Each table gets a row on kDate and one on the other date, except the room absences, which have
// only the former. The unit absences are those of SetUp. Teacher 1 is absent twice on the date, at
// 1 to 2 and 5 to 6, and both rows must be returned, not one per teacher.
TEST_F(DayLessons, AbsenceAndSubstitutionQueriesSelectTheRowsOfTheDate) {
    p.insert("ODSOTNOSTI_UCITELJEV",
             {{"ID_UCITELJA", 1}, {"OD_DNE", kDate}, {"OD_URE", 1}, {"DO_URE", 2}});
    p.insert("ODSOTNOSTI_UCITELJEV",
             {{"ID_UCITELJA", 1}, {"OD_DNE", kDate}, {"OD_URE", 5}, {"DO_URE", 6}});
    p.insert("ODSOTNOSTI_UCITELJEV",
             {{"ID_UCITELJA", 2}, {"OD_DNE", kOtherDate}, {"OD_URE", 1}, {"DO_URE", 1}});
    p.insert("ODSOTNOSTI_PROSTOROV",
             {{"ID_PROSTORA", 30}, {"OD_DNE", kDate}, {"OD_URE", 3}, {"DO_URE", 4}});
    p.insert("SUPLENCE", {{"VELJA_OD", kDate}, {"ID_TERMINA", l2}, {"ID_UCITELJA", 3}});
    p.insert("SUPLENCE", {{"VELJA_OD", kOtherDate}, {"ID_TERMINA", l3}, {"ID_UCITELJA", 3}});
    // The distinct values expected in one column; the column is chosen so that a row of the wrong
    // date would change the set.
    struct Case {
        const char* query;
        const char* column;
        QSet<qint64> values;
    };
    const std::vector<Case> cases = {
        {"OdsotnostiUciteljev", "OD_URE", {1, 5}},
        {"OdsotnostiProstorov", "ID_PROSTORA", {30}},
        {"OdsotnostiOddelkov", "ID_ODDELKA", {1}},
        {"SuplenceDan", "ID_TERMINA", {l2}},
    };
    Recordset rs;
    for (const auto& c : cases) {
        OpenRecordset(rs, c.query, QVariantMap{{"Datum", kDate}});
        EXPECT_EQ(ids(rs, c.column), c.values) << c.query;
    }
    // The set {1, 5} would also fit a result with repeated rows; the count rules that out.
    OpenRecordset(rs, "OdsotnostiUciteljev", QVariantMap{{"Datum", kDate}});
    EXPECT_EQ(rs.recordCount(), 2);
}

// Both saved queries take Datum, and one parameter map serves the whole statement. The joined name
// is once spelled QterminiPU, so it has to be recognised regardless of case. The expected rows, as
// teacher, URA, OD_URE, are (1, null, null), (2, 1, 4) and (3, 2, null).
TEST_F(DayLessons, SavedQueriesJoinInsideOtherSqlLikeTables) {
    p.insert("ODSOTNOSTI_UCITELJEV",
             {{"ID_UCITELJA", 2}, {"OD_DNE", kDate}, {"OD_URE", 4}, {"DO_URE", 5}});
    Recordset rs;
    OpenRecordset(rs,
                  "SELECT UCITELJI.ID, QTerminiPU.URA, OdsotnostiUciteljev.OD_URE "
                  "FROM (UCITELJI LEFT JOIN OdsotnostiUciteljev "
                  "ON UCITELJI.ID = OdsotnostiUciteljev.ID_UCITELJA) "
                  "LEFT JOIN QterminiPU ON UCITELJI.ID = QTerminiPU.ID_UCITELJA "
                  "ORDER BY UCITELJI.ID, URA, OD_URE",
                  day());
    // Three teachers with at most one lesson and one absence each give three rows; the left joins
    // keep teacher 1, who has neither.
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_TRUE(rs.value("URA").isNull());  // teacher 1's only lesson has no unit present
    rs.moveNext();
    EXPECT_EQ(rs.value("URA").toInt(), 1);
    EXPECT_EQ(rs.value("OD_URE").toInt(), 4);
}

// Compares text only and runs nothing, so tables A and X need not exist and no project is opened.
TEST(SavedQueries, ExpansionReplacesOnlyTableReferences) {
    const QString pu = "(" + dd::core::savedQuerySql("QTerminiPU") + ")";
    const QString puos = "(" + dd::core::savedQuerySql("QTerminiPUOS") + ")";
    struct Case {
        QString sql;
        QString expanded;
    };
    // A reference without an alias gets its own name as alias, so that QTerminiPUOS.URA still
    // resolves; an alias already there is kept, with or without AS. ORDER, INNER and WHERE after
    // the name must not be taken for an alias. A reference counts after FROM, an opening bracket
    // or a comma. Names match whole: QTerminiPUOS is not QTerminiPU plus a rest, and QTerminiPUX
    // stays as it is. A bare name outside a table position is left alone too.
    const std::vector<Case> cases = {
        {"SELECT * FROM QTerminiPU ORDER BY ID_UCITELJA",
         "SELECT * FROM " + pu + " AS QTerminiPU ORDER BY ID_UCITELJA"},
        {"SELECT Q.URA FROM [QTerminiPU] AS Q", "SELECT Q.URA FROM " + pu + " AS Q"},
        {"SELECT Q.URA FROM QTerminiPU Q", "SELECT Q.URA FROM " + pu + " Q"},
        {"SELECT QTerminiPUOS.URA FROM ((QTerminiPUOS INNER JOIN X ON 1)",
         "SELECT QTerminiPUOS.URA FROM ((" + puos + " AS QTerminiPUOS INNER JOIN X ON 1)"},
        {"SELECT * FROM A, QTerminiPU WHERE 1",
         "SELECT * FROM A, " + pu + " AS QTerminiPU WHERE 1"},
        {"SELECT * FROM QTerminiPUX", "SELECT * FROM QTerminiPUX"},
        {"QTerminiPU", "QTerminiPU"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dd::core::expandSavedQueries(c.sql), c.expanded) << c.sql.toStdString();
    }
}

// The link is found along a chain: member, subject group 20, its elective program 40, that
// program's set 1, and in the set the entry with the same subject. Subject 7 ends at entry 9.
// Subject 8 is not in the set, so its member keeps null.
TEST(SavedQueries, UpdateIDIzbirnegaLinksElectiveMembersAndReturnsNoRows) {
    ProjectFixture p;
    p.insert("PREDMETI", {{"ID", 7}, {"OZNAKA", "MAT"}});
    p.insert("PREDMETI", {{"ID", 8}, {"OZNAKA", "ANG"}});
    p.insert("IZBIRNI_NABORI", {{"ID", 1}, {"IME", "Set"}});
    p.insert("IZBIRNI_PREDMETI", {{"ID", 9}, {"ID_IZBIRNEGA_NABORA", 1}, {"ID_PREDMETA", 7}});
    p.insert("PROGRAMI", {{"ID", 40}, {"OZNAKA", "E"}, {"ID_IZBIRNEGA_NABORA", 1}});
    p.insert("SKUPINE_PREDMETOV", {{"ID", 20}, {"OZNAKA", "$E1"}, {"ID_IZBIRNEGA_PROGRAMA", 40}});
    const qint64 math = p.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PREDMETA", 7}});
    const qint64 other = p.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PREDMETA", 8}});
    Recordset rs;
    // This saved query changes data, yet it is opened like any other; the update must be done by
    // the time the call returns, and the recordset is left without rows.
    OpenRecordset(rs, "UpdateIDIzbirnega");
    EXPECT_FALSE(dd::core::HasRecords(rs));
    // Reads the column straight from the table, independent of the recordset.
    auto link = [&](qint64 id) {
        return p.db().scalar("SELECT ID_IZBIRNEGA_PREDMETA FROM PREDMETI_V_SKUPINI WHERE ID = ?",
                             {id});
    };
    EXPECT_EQ(link(math).toInt(), 9);
    EXPECT_TRUE(link(other).isNull());
}

// Unit 1a in the general unit group 10 (program 40) and the elective group 14 (program 41).
// Program 40 takes the arrangement group $S (MAT member 61 with a teacher, ANG member 62) and
// the general group of FIZ (member 63); program 41 takes FIZ.
TEST(SavedQueries, QIzberePredmeteRazporedaPutsRowsWithoutTeacherFirst) {
    ProjectFixture p;
    p.seedTimeStructure();
    p.insert("PREDMETNIKI", {{"ID", 5}, {"IME", "A"}});
    p.insert("ODDELKI", {{"ID", 1}, {"OZNAKA", "1a"}});
    p.insert("SKUPINE_ODDELKOV", {{"ID", 10}, {"OZNAKA", "1a"}});
    // Only this unit group names an elective program, and its row is the one expected with type
    // "I"; group 10 gives "N". Program 41 is inserted further down, which works because this
    // column is not a foreign key.
    p.insert(
        "SKUPINE_ODDELKOV",
        {{"ID", 14}, {"OZNAKA", "$E"}, {"ID_RAZ_PREDMETNIKA", 5}, {"ID_IZBIRNEGA_PROGRAMA", 41}});
    for (int g : {10, 14}) p.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", 1}, {"ID_SKUPINE", g}});
    // The program has to exist before PROGRAM_SKUPINE refers to it. Program 40 is joined to group
    // 10, program 41 to group 14.
    for (int prog : {40, 41}) {
        p.insert("PROGRAMI", {{"ID", prog}, {"OZNAKA", prog}, {"ID_RAZ_PREDMETNIKA", 5}});
        p.insert("PROGRAM_SKUPINE", {{"ID_PREDMETNIKA", 5},
                                     {"ID_PROGRAMA", prog},
                                     {"ID_SKUPINE_ODDELKOV", prog == 40 ? 10 : 14}});
    }
    p.insert("SKUPINE_PREDMETOV", {{"ID", 20}, {"OZNAKA", "$S"}, {"ID_RAZ_PREDMETNIKA", 5}});
    p.insert("SKUPINE_PREDMETOV", {{"ID", 21}, {"OZNAKA", "FIZ"}});
    p.insert("PREDMETI", {{"ID", 7}, {"OZNAKA", "MAT"}});
    p.insert("PREDMETI", {{"ID", 8}, {"OZNAKA", "ANG"}});
    p.insert("PREDMETI", {{"ID", 9}, {"OZNAKA", "FIZ"}});
    p.insert("PREDMETI_V_SKUPINI", {{"ID", 61}, {"ID_SKUPINE", 20}, {"ID_PREDMETA", 7}});
    p.insert("PREDMETI_V_SKUPINI", {{"ID", 62}, {"ID_SKUPINE", 20}, {"ID_PREDMETA", 8}});
    p.insert("PREDMETI_V_SKUPINI", {{"ID", 63}, {"ID_SKUPINE", 21}, {"ID_PREDMETA", 9}});
    // Program 40 yields members 61, 62 and 63, program 41 yields 63 again: four rows in all.
    for (auto [prog, group] : {std::pair{40, 20}, {40, 21}, {41, 21}}) {
        p.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", prog},
                                         {"ID_SKUPINE_PREDMETOV", group},
                                         {"ID_TURNUSA", 1},
                                         {"STEVILO_UR", 3},
                                         {"DOLZINA_TERMINA", 1},
                                         {"ZAHTEVNOST", 2}});
    }
    p.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}, {"PRIIMEK", "Novak"}, {"IME", "Ana"}});
    p.insert("SKUPINE_PROSTOROV", {{"ID", 30}, {"OZNAKA", "R1"}});
    // The only arrangement row. It belongs to member 61 and supplies the teacher and the room; the
    // other three rows of the result have none.
    p.insert("RAZPORED", {{"ID", 101},
                          {"ID_PREDMETNIKA", 5},
                          {"ID_SKUPINE_ODDELKOV", 10},
                          {"ID_PROGRAMA", 40},
                          {"ID_SKUPINE_PREDMETOV", 20},
                          {"ID_PREDMETA", 7},
                          {"ID_UCITELJA", 1},
                          {"ID_SKUPINE_PROSTOROV", 30},
                          {"ID_TURNUSA", 1},
                          {"ID_PREDMETI_V_SKUPINI", 61}});

    Recordset rs;
    OpenRecordset(rs, "SELECT * FROM QIzberePredmeteRazporeda");
    // Names and positions are both fixed, so a column added in the middle of the query fails here.
    const QStringList columns = {"SKUPINA",
                                 "OZNAKA",
                                 "OZNAKA_UCITELJA",
                                 "UCITELJ",
                                 "PROSTOR",
                                 "ID_SKUPINE_ODDELKOV",
                                 "ID",
                                 "ID_PROGRAMA",
                                 "ID_SKUPINE_PREDMETOV",
                                 "ID_PREDMETA",
                                 "ID_UCITELJA",
                                 "ID_SKUPINE_PROSTOROV",
                                 "ID_TURNUSA",
                                 "ID_PREDMETNIKA",
                                 "ST_UR",
                                 "DOL_TER",
                                 "ZAH",
                                 "Oboje",
                                 "TURNUS",
                                 "SKUPAJZ",
                                 "ID_SKUPAJZ",
                                 "ID_ODDELKA",
                                 "ID_PREDMETI_V_SKUPINI",
                                 "TipIzbirnosti",
                                 "ID_NADREJENEGA_PREDMETA_V_SKUPINI"};
    // An assertion that stops the test, since the loop below indexes the list by field number.
    ASSERT_EQ(rs.fieldCount(), columns.size());
    for (int i = 0; i < rs.fieldCount(); ++i) EXPECT_EQ(rs.fieldInfo(i).name, columns[i]);

    // member, type of the unit group
    const std::vector<std::pair<int, QString>> order = {{63, "N"}, {62, "N"}, {63, "I"}, {61, "N"}};
    ASSERT_EQ(rs.recordCount(), int(order.size()));
    rs.moveFirst();
    for (const auto& [member, type] : order) {
        EXPECT_EQ(rs.value("ID_PREDMETI_V_SKUPINI").toInt(), member);
        EXPECT_EQ(rs.value("TipIzbirnosti").toString(), type);
        rs.moveNext();
    }
    // The first row is member 63 of the general unit group. Without an arrangement row its ID,
    // teacher and room are null, but the row itself must still be there.
    rs.moveFirst();
    for (const char* column : {"ID", "ID_UCITELJA", "OZNAKA_UCITELJA", "PROSTOR"}) {
        EXPECT_TRUE(rs.value(column).isNull()) << column;
    }
    EXPECT_EQ(rs.value("SKUPINA").toString(), "");
    // The last row is member 61 with arrangement row 101. UCITELJ joins PRIIMEK and IME with a
    // space, and Oboje joins the 3 of STEVILO_UR and the 1 of DOLZINA_TERMINA as "3/1".
    rs.moveLast();
    EXPECT_EQ(rs.value("ID").toInt(), 101);
    EXPECT_EQ(rs.value("UCITELJ").toString(), "Novak Ana");
    EXPECT_EQ(rs.value("PROSTOR").toString(), "R1");
    EXPECT_EQ(rs.value("SKUPINA").toString(), "$S");
    EXPECT_EQ(rs.value("SKUPAJZ").toString(), "");
    EXPECT_EQ(rs.value("Oboje").toString(), "3/1");
    EXPECT_EQ(rs.value("TURNUS").toString(), "I");
    EXPECT_EQ(rs.value("ST_UR").toInt(), 3);
}

}  // namespace
