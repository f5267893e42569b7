// The object lists, turn conditions and printed marks of the timetable printout page.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/IniFile.h"
#include "core/MBaza.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "printing/PrintoutSchool.h"
#include "printing/TimetablePrintouts.h"

namespace dd::printing {
namespace {

QStringList labels(db::Recordset& rs, const char* field = "Oznaka") {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(field).toString();
    return out;
}

QStringList objectList(int page) {
    db::Recordset rs;
    OpenObjectList(core::ProjectConnection(), rs, page);
    return labels(rs);
}

// Units 5a (mentor Novak) and 5b with the group 5ab; teachers NOV and KOS; rooms R1, R2.
// Turn I: MAT of 5a by NOV in R1 (rows 1); turn II: ENG of 5ab by KOS in R2 (row 2);
// turn II: ART of 5b by KOS without a room (row 3). A lesson of timetable 2 for 5b in turn I.
class PrintoutListsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s.teacher(1, "NOV", "Novak", "Ana");
        s.teacher(2, "KOS", "Kos", "Bor");
        s.teacher(3, "ZUP");
        s.unit(11, "5a", 1);
        s.unit(12, "5b");
        s.unitGroup(13, "5ab", {11, 12});
        s.unit(14, "6a");
        s.room(21, "R1");
        s.room(22, "R2");
        s.subject(31, "MAT");
        s.subject(32, "ENG");
        s.subject(33, "ART");
        s.row(1, 11, 31, 1, 1);
        s.row(2, 13, 32, 2, 2);
        s.row(3, 12, 33, 2, 2);
        s.row(4, 14, 33, 3, 1);
        l1 = s.lesson(1, 21, 1, 1, 1);
        l2 = s.lesson(2, 22, 1, 2, 2);
        l3 = s.lesson(3, 0, 2, 3, 2);
        l4 = s.lesson(4, 21, 3, 1, 1, 2);
    }

    test::PrintoutSchool s;
    int l1 = 0, l2 = 0, l3 = 0, l4 = 0;
};

TEST(TurnConditionTest, IntegerConditionsAndChosenIds) {
    EXPECT_EQ(GetPogojTurnus("TERMINI.ID_TURNUSA", 3, true), " AND TERMINI.ID_TURNUSA = 3 ");
    EXPECT_EQ(GetPogojTurnus("TERMINI.ID_TURNUSA", 3, false), " TERMINI.ID_TURNUSA = 3 ");
    EXPECT_EQ(GetPogojTurnus("TERMINI.ID_TURNUSA", 0, true), " ");
    core::current().turnId = 0;
    EXPECT_EQ(GetPogojTrenutnegaTurnusa(), " ");
    core::current().turnId = 2;
    EXPECT_EQ(GetPogojTrenutnegaTurnusa(), " And TERMINI.ID_TURNUSA = 2 ");
    core::current().turnId = -1;

    // Element 0 is a placeholder and never counts as chosen.
    struct Case {
        qint64 value;
        ChosenIds ids;
        bool chosen;
    };
    for (const Case& c : {Case{0, {0}, false}, Case{0, {0, 5}, false}, Case{5, {0, 7, 5}, true},
                          Case{6, {0, 7, 5}, false}, Case{5, {}, false}}) {
        EXPECT_EQ(JeNaListi(c.value, c.ids), c.chosen) << c.value;
    }
}

TEST_F(PrintoutListsTest, ListsFollowTheCurrentTurn) {
    struct Case {
        int page;
        int turn;
        QStringList expected;
    };
    const Case cases[] = {
        {kPageUnits, 0, {"5a", "5b"}},  // 6a has lessons only in the other timetable
        {kPageUnits, 1, {"5a"}},
        {kPageUnits, 2, {"5a", "5b"}},  // the group 5ab brings 5a in
        {kPageTabularUnits, 2, {"5a", "5b"}},
        {kPageTeachers, 0, {"KOS", "NOV"}},
        {kPageTeachers, 1, {"NOV"}},
        {kPageTabularTeachers, 2, {"KOS"}},
        {kPageRooms, 0, {"R1", "R2"}},
        {kPageRooms, 2, {"R2"}},
        {kPageTabularRooms, 1, {"R1"}},
        {kPageRooms, 3, {}},
    };
    for (const Case& c : cases) {
        test::PrintoutSchool::setTurn(c.turn);
        EXPECT_EQ(objectList(c.page), c.expected) << "page " << c.page << " turn " << c.turn;
    }
}

TEST_F(PrintoutListsTest, TeacherListShowsLabelsAndCarriesFullNames) {
    db::Recordset rs;
    OpenObjectList(core::ProjectConnection(), rs, kPageTeachers);
    EXPECT_EQ(labels(rs, "UCITELJ"), (QStringList{"Bor  Kos", "Ana  Novak"}));  // no middle name
    EXPECT_EQ(labels(rs, "id"), (QStringList{"2", "1"}));
}

TEST_F(PrintoutListsTest, StudentsAndFreeStudentUnits) {
    s.student(41, "S1", 11, "Horvat", "Eva");
    s.student(42, "S2", 12);
    EXPECT_EQ(objectList(kPageStudents), (QStringList{"5a Horvat Eva", "5b S2"}));
    test::PrintoutSchool::setTurn(1);
    EXPECT_EQ(objectList(kPageStudents), (QStringList{"5a Horvat Eva"}));
    // Free students: only units with students in the current arrangement.
    test::PrintoutSchool::setTurn(0);
    s.project.db().execute("DELETE FROM KSV_UCENCI_ODDELKA WHERE ID_UCENCA = 42");
    EXPECT_EQ(objectList(kPageFreeStudents), (QStringList{"5a"}));
}

TEST_F(PrintoutListsTest, ReservationListsHoldObjectsWithReservations) {
    s.project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 3}, {"DAN", 1}, {"URA", 0}});
    s.project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 3}, {"DAN", 2}, {"URA", 0}});
    s.project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", 2}, {"URA", 0}});
    s.project.insert("PREPOVEDI_PROSTOROV", {{"ID_PROSTORA", 22}, {"DAN", 2}, {"URA", 0}});
    EXPECT_EQ(objectList(kPageTeacherReservations), (QStringList{"NOV", "ZUP"}));
    EXPECT_EQ(objectList(kPageRoomReservations), (QStringList{"R2"}));
    EXPECT_EQ(objectList(kPageUnitReservations), QStringList{});
}

TEST_F(PrintoutListsTest, MarksOfUnitsTeachersAndRooms) {
    // Units, all turns: 5b's lessons are its own ART and the ENG of 5ab, which 5a shares.
    OznaciNatisnjene(s.project.db(), kPageUnits, {0, 12});
    EXPECT_EQ(s.marked("ODDELEK_NASTISNJEN"), 2);
    EXPECT_EQ(s.marked("ODDELEK_NASTISNJEN", "ID = ?", {l2}), 1);
    EXPECT_EQ(s.marked("ODDELEK_NASTISNJEN", "ID = ?", {l4}), 0);  // other timetable

    // Teachers, turn II only: KOS's lessons of turn II, none of NOV's.
    test::PrintoutSchool::setTurn(2);
    OznaciNatisnjene(s.project.db(), kPageTeachers, {0, 2, 1});
    EXPECT_EQ(s.marked("UCITELJ_NATISNJEN"), 2);
    EXPECT_EQ(s.marked("UCITELJ_NATISNJEN", "ID = ?", {l1}), 0);

    // Rooms, turn I: every lesson of the timetable held in R1 in turn I.
    test::PrintoutSchool::setTurn(1);
    OznaciNatisnjene(s.project.db(), kPageRooms, {0, 21, 22});
    EXPECT_EQ(s.marked("PROSTOR_NATISNJEN"), 1);
    EXPECT_EQ(s.marked("PROSTOR_NATISNJEN", "ID = ?", {l1}), 1);

    // Other kinds mark nothing.
    for (int page : {kPageStudents, kPageTabularUnits, kPageFreeStudents, kPageRoomReservations})
        OznaciNatisnjene(s.project.db(), page, {0, 11, 12, 1, 2, 21, 22});
    EXPECT_EQ(s.project.count("TERMINI",
                              "ODDELEK_NASTISNJEN + UCITELJ_NATISNJEN + "
                              "PROSTOR_NATISNJEN > 0"),
              3);
}

TEST_F(PrintoutListsTest, MarksOfARunAreSetWholeOrNotAtAll) {
    s.project.db().execute(
        QString("CREATE TRIGGER refuse BEFORE UPDATE ON TERMINI WHEN NEW.ID = %1 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(l3));
    EXPECT_THROW(OznaciNatisnjene(s.project.db(), kPageUnits, {0, 11, 12}), db::DbError);
    EXPECT_EQ(s.marked("ODDELEK_NASTISNJEN"), 0);
}

// However many objects a print holds, the marks of one kind are one statement.
TEST_F(PrintoutListsTest, MarksOfAPrintAreOneStatementPerKind) {
    int updates = 0;
    const auto noted = [](unsigned, void* count, void* p, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
        if (sql && QByteArray(sql).startsWith("UPDATE TERMINI")) ++*static_cast<int*>(count);
        return 0;
    };
    sqlite3* db = s.project.db().handle();
    for (int page : {kPageUnits, kPageTeachers, kPageRooms}) {
        updates = 0;
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, noted, &updates);
        OznaciNatisnjene(s.project.db(), page, {0, 11, 12, 1, 2, 21, 22, 11});
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        EXPECT_EQ(updates, 1) << page;
    }
}

TEST_F(PrintoutListsTest, UnprintedObjectsAreThoseWithUnmarkedLessons) {
    auto unprinted = [](int page) {
        db::Recordset rs;
        OpenUnprintedObjects(core::ProjectConnection(), rs, page);
        return labels(rs, "ID");
    };
    EXPECT_EQ(unprinted(kPageUnits), (QStringList{"11", "12"}));
    OznaciNatisnjene(s.project.db(), kPageUnits, {0, 11});
    // 5b keeps its ART lesson unmarked; the ENG of 5ab counts as printed for both.
    EXPECT_EQ(unprinted(kPageUnits), (QStringList{"12"}));
    OznaciNatisnjene(s.project.db(), kPageUnits, {0, 12});
    EXPECT_EQ(unprinted(kPageUnits), QStringList{});

    EXPECT_EQ(unprinted(kPageTeachers), (QStringList{"2", "1"}));
    // The lesson without a room gives a row without id.
    EXPECT_EQ(unprinted(kPageRooms), (QStringList{"", "21", "22"}));
}

TEST(PrintoutOptionsTest, PeriodTextsAndOptionElements) {
    test::PrintoutSchool s;
    s.project.db().execute("UPDATE URE SET IME = NULL, OZNAKA = '1.' WHERE URA = 1");
    s.project.db().execute("UPDATE URE SET IME = 'First' WHERE URA = 0");
    QStringList names, labels;
    ReadPeriodTexts(s.project.db(), names, labels);
    ASSERT_EQ(names.size(), 16);
    EXPECT_EQ(names[0], "First");
    EXPECT_EQ(names[1], "1.");
    EXPECT_EQ(labels[1], "1.");

    core::Settings().tabularRoomsOptions = QStringList();
    EXPECT_EQ(OptionValue(kPageTabularRooms, 6), "N");
    StoreOption(kPageTabularRooms, 6, "7");
    EXPECT_EQ(core::Settings().tabularRoomsOptions.size(), 7);
    EXPECT_EQ(OptionValue(kPageTabularRooms, 6), "7");
    EXPECT_EQ(OptionArray(kPageRoomReservations), nullptr);
}

}  // namespace
}  // namespace dd::printing
