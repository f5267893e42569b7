// Validity intervals below the dialogs: adding with the overlap test, deleting one row, and
// unscheduling an interval with its four cuts and the re-anchored start turn; the two presses
// before substitutions go, and the transaction that keeps both tables whole.

#include <gtest/gtest.h>

#include <QLocale>

#include "calendar/AnswerOf.h"
#include "calendar/DateEntry.h"
#include "calendar/Validity.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"

namespace dd::calendar {
namespace {

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

struct Row {
    int timetable;
    QDate from, to;
    int count, start;
    bool operator==(const Row&) const = default;
};
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.timetable << " " << qPrintable(r.from.toString(Qt::ISODate)) << ".."
        << qPrintable(r.to.toString(Qt::ISODate)) << " n=" << r.count << " start=" << r.start;
}

// Turns I (1), II (2), III (3); timetables "Autumn" (5) and "Spring" (6) of arrangement 1.
class ValidityTest : public ::testing::Test {
  protected:
    ValidityTest() {
        f.insert("TURNUSI", {{"ID", 0}, {"OZNAKA", "0"}});
        f.insert("TURNUSI", {{"ID", 1}, {"OZNAKA", "I"}});
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("URNIKI", {{"ID", 5}, {"ID_PREDMETNIKA", 1}, {"IME", "Autumn"}});
        f.insert("URNIKI", {{"ID", 6}, {"ID_PREDMETNIKA", 1}, {"IME", "Spring"}});
    }
    int Validity(int timetable, const QDate& from, const QDate& to, int count = 2, int start = 1) {
        return int(f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", timetable},
                                                  {"VELJA_OD", from},
                                                  {"VELJA_DO", to},
                                                  {"STEVILO_TURNUSOV", count},
                                                  {"ZACETNI_TURNUS_IZMENE_A", start}}));
    }
    void Substitution(const QDate& d) { f.insert("SUPLENCE", {{"VELJA_OD", d}, {"DAN", 1}}); }
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        db::Recordset rs;
        rs.open(f.db(), "SELECT * FROM VELJAVNOST_URNIKA ORDER BY VELJA_OD");
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rs.value("ID_URNIKA").toInt(), rs.value("VELJA_OD").toDate(),
                            rs.value("VELJA_DO").toDate(), rs.value("STEVILO_TURNUSOV").toInt(),
                            rs.value("ZACETNI_TURNUS_IZMENE_A").toInt()});
        return rows;
    }
    TurnList Turns() { return ReadTurnList(f.db()); }
    test::ProjectFixture f;
};

TEST(DateEntryTest, ReadsTheShortFormAndTakesABackwardIntervalForwards) {
    const QDate d = D(2024, 9, 4);
    EXPECT_EQ(DateFromText(DateText(d)), d);
    EXPECT_EQ(DateFromText("2024-09-04"), d);
    EXPECT_EQ(DateFromText(QLocale().toString(d, QLocale()
                                                     .dateFormat(QLocale::ShortFormat)
                                                     .replace("yyyy", "yy")
                                                     .replace("yy", "yyyy"))),
              d);
    EXPECT_EQ(DateFromText("no date"), std::nullopt);
    EXPECT_EQ(DateFromText(""), std::nullopt);

    const TypedInterval backwards = DateInterval(DateText(D(2024, 9, 20)), DateText(d));
    ASSERT_TRUE(backwards.range);
    EXPECT_EQ(backwards.range->from, d);
    EXPECT_EQ(backwards.range->to, D(2024, 9, 20));
    EXPECT_EQ(DateInterval("x", "y").invalid, DateField::From);
    EXPECT_EQ(DateInterval(DateText(d), "y").invalid, DateField::To);
}

TEST_F(ValidityTest, AddingRefusesAnOverlapWithAnyTimetableButNotATouchingRow) {
    Validity(6, D(2024, 9, 2), D(2024, 9, 30));
    const struct {
        DateRange range;
        bool refused;
    } cases[] = {
        {{D(2024, 8, 20), D(2024, 9, 2)}, true},   // reaches its first day
        {{D(2024, 9, 30), D(2024, 10, 5)}, true},  // from its last day
        {{D(2024, 9, 10), D(2024, 9, 12)}, true},  // inside it
        {{D(2024, 8, 1), D(2024, 10, 31)}, true},  // around it
        {{D(2024, 10, 1), D(2024, 10, 31)}, false}, {{D(2024, 8, 1), D(2024, 9, 1)}, false},
    };
    for (const auto& c : cases) {
        const core::Outcome r = AddValidity(f.db(), {5, c.range, 1, 2});
        EXPECT_EQ(test::AnswerOf(r) == "refused", c.refused) << qPrintable(c.range.from.toString());
        if (c.refused) EXPECT_EQ(r.text, " Veljavnost se prekriva z urnikom Spring");
    }
    EXPECT_EQ(Rows(), (std::vector<Row>{{5, D(2024, 8, 1), D(2024, 9, 1), 2, 1},
                                        {6, D(2024, 9, 2), D(2024, 9, 30), 2, 1},
                                        {5, D(2024, 10, 1), D(2024, 10, 31), 2, 1}}));
}

TEST_F(ValidityTest, TheTurnsOfATimetableAreThoseOfItsLessonsWithoutTurnZero) {
    f.insert("TURNUSI", {{"ID", 3}, {"OZNAKA", "III"}});
    for (const int turn : {0, 3, 1, 3})
        f.insert("TERMINI", {{"ID_URNIKA", 5}, {"DAN", 1}, {"URA", 1}, {"ID_TURNUSA", turn}});
    f.insert("TERMINI", {{"ID_URNIKA", 6}, {"DAN", 1}, {"URA", 1}, {"ID_TURNUSA", 2}});
    const std::vector<TurnEntry> turns = TimetableTurns(f.db(), 5);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].label, "I");
    EXPECT_EQ(turns[1].id, 3);
    f.insert("URNIKI", {{"ID", 7}, {"ID_PREDMETNIKA", 1}, {"IME", "Empty"}});
    f.insert("TERMINI", {{"ID_URNIKA", 7}, {"DAN", 1}, {"URA", 1}, {"ID_TURNUSA", 0}});
    EXPECT_TRUE(TimetableTurns(f.db(), 7).empty());
    EXPECT_EQ(TimetableEmptyText("T1"), "Time table T1 is empty.");
}

TEST_F(ValidityTest, DeletingARowWithSubstitutionsTakesTwoPresses) {
    const int id = Validity(5, D(2024, 9, 2), D(2024, 9, 30));
    Substitution(D(2024, 9, 10));
    Substitution(D(2024, 10, 1));  // outside the row's own dates
    const core::Outcome first = DeleteValidity(f.db(), id, false);
    EXPECT_EQ(test::AnswerOf(first), "warned");
    EXPECT_EQ(first.text, "All replacements in this interval will be deleted to.");
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 1);
    EXPECT_EQ(f.count("SUPLENCE"), 2);

    EXPECT_EQ(test::AnswerOf(DeleteValidity(f.db(), id, true)), "done");
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 0);
    EXPECT_EQ(f.count("SUPLENCE"), 1);
    EXPECT_EQ(test::AnswerOf(DeleteValidity(f.db(), id, false)), "nothing");

    const int plain = Validity(5, D(2025, 1, 6), D(2025, 1, 31));
    EXPECT_EQ(test::AnswerOf(DeleteValidity(f.db(), plain, false)), "done");
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 0);
}

// Four rows of two timetables against one cut: inside, head, tail, split.
TEST_F(ValidityTest, UnschedulingCutsEveryRowThatReachesIntoTheInterval) {
    Validity(5, D(2024, 9, 2), D(2024, 9, 13));    // tail: ends inside
    Validity(6, D(2024, 9, 16), D(2024, 9, 20));   // inside
    Validity(5, D(2024, 9, 23), D(2024, 10, 31));  // head: starts inside
    const core::Outcome r =
        UnscheduleInterval(f.db(), {D(2024, 9, 10), D(2024, 9, 25)}, false, Turns());
    EXPECT_EQ(test::AnswerOf(r), "done");
    // The head keeps its later part from 26 September, which lay in its first week (turn I).
    EXPECT_EQ(Rows(), (std::vector<Row>{{5, D(2024, 9, 2), D(2024, 9, 9), 2, 1},
                                        {5, D(2024, 9, 26), D(2024, 10, 31), 2, 1}}));

    EXPECT_EQ(UnscheduleInterval(f.db(), {D(2025, 1, 1), D(2025, 1, 2)}, false, Turns()).text,
              "No timetable is scheduled for the given interval");
}

TEST_F(ValidityTest, ASplitLeavesTwoRowsAndTheLaterStartsWithTheTurnOfItsFirstDay) {
    // I, II; from Wednesday 2024-09-04 with two turns from I; unschedule 10 to 13 September.
    Validity(5, D(2024, 9, 4), D(2025, 6, 20), 2, 1);
    UnscheduleInterval(f.db(), {D(2024, 9, 10), D(2024, 9, 13)}, false, Turns());
    EXPECT_EQ(Rows(), (std::vector<Row>{{5, D(2024, 9, 4), D(2024, 9, 9), 2, 1},
                                        {5, D(2024, 9, 14), D(2025, 6, 20), 2, 2}}));
    // The days keep their turns on both sides of the cut.
    const DayResolver days(f.db());
    EXPECT_EQ(days.resolve(D(2024, 9, 14)).turn->label, "II");
    EXPECT_EQ(days.resolve(D(2024, 9, 16)).turn->label, "I");
    EXPECT_EQ(days.resolve(D(2024, 9, 9)).turn->label, "II");
}

TEST_F(ValidityTest, UnschedulingTheFirstDaysReanchorsAndAGoneStartTurnCountsAsTheFirst) {
    f.insert("TURNUSI", {{"ID", 3}, {"OZNAKA", "III"}});
    // I, II, III; from Monday 2024-09-02 with two turns from I: I, II, I, II by weeks.
    Validity(5, D(2024, 9, 2), D(2024, 12, 20), 2, 1);
    Validity(6, D(2025, 1, 6), D(2025, 3, 28), 2, 9);  // start turn 9 is gone
    UnscheduleInterval(f.db(), {D(2024, 9, 2), D(2024, 9, 13)}, false, Turns());
    UnscheduleInterval(f.db(), {D(2025, 1, 1), D(2025, 1, 12)}, false, Turns());
    EXPECT_EQ(Rows(), (std::vector<Row>{{5, D(2024, 9, 14), D(2024, 12, 20), 2, 2},
                                        {6, D(2025, 1, 13), D(2025, 3, 28), 2, 2}}));
}

// A range given backwards schedules, finds, warns of and cuts the same days as the forward
// one: unscheduling 20 back to 5 December splits the row around it into two disjoint rows.
TEST_F(ValidityTest, ARangeGivenBackwardsCountsAsTheForwardOne) {
    // From Wednesday 2100-12-01 with two turns from I.
    EXPECT_EQ(test::AnswerOf(AddValidity(f.db(), {5, {D(2100, 12, 31), D(2100, 12, 1)}, 1, 2})),
              "done");
    EXPECT_EQ(test::AnswerOf(AddValidity(f.db(), {6, {D(2100, 12, 15), D(2100, 12, 10)}, 1, 2})),
              "refused");
    Substitution(D(2100, 12, 10));
    Substitution(D(2100, 12, 21));  // outside the cut
    const DateRange backwards{D(2100, 12, 20), D(2100, 12, 5)};
    EXPECT_EQ(SubstitutionsIn(f.db(), backwards), 1);
    EXPECT_EQ(OverlappingValidities(f.db(), backwards).size(), 1u);
    EXPECT_EQ(test::AnswerOf(UnscheduleInterval(f.db(), backwards, false, Turns())), "warned");
    EXPECT_EQ(test::AnswerOf(UnscheduleInterval(f.db(), backwards, true, Turns())), "done");
    EXPECT_EQ(f.count("SUPLENCE"), 1);
    // 21 December lies in the fourth week of the row: turn II.
    EXPECT_EQ(Rows(), (std::vector<Row>{{5, D(2100, 12, 1), D(2100, 12, 4), 2, 1},
                                        {5, D(2100, 12, 21), D(2100, 12, 31), 2, 2}}));
}

TEST_F(ValidityTest, SubstitutionsInTheIntervalGoOnlyOnTheSecondPress) {
    Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    Substitution(D(2024, 9, 11));
    Substitution(D(2024, 9, 20));  // outside the interval
    const DateRange range{D(2024, 9, 9), D(2024, 9, 13)};
    const core::Outcome first = UnscheduleInterval(f.db(), range, false, Turns());
    EXPECT_EQ(test::AnswerOf(first), "warned");
    EXPECT_EQ(f.count("SUPLENCE"), 2);
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 1);
    EXPECT_EQ(test::AnswerOf(UnscheduleInterval(f.db(), range, true, Turns())), "done");
    EXPECT_EQ(f.count("SUPLENCE"), 1);
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 2);
}

TEST_F(ValidityTest, AFailedCutLeavesSubstitutionsAndValidityAsTheyWere) {
    Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    Substitution(D(2024, 9, 11));
    // The earlier piece of the split is inserted last; make that insert fail.
    f.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON VELJAVNOST_URNIKA BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(UnscheduleInterval(f.db(), {D(2024, 9, 9), D(2024, 9, 13)}, true, Turns()),
                 db::DbError);
    EXPECT_EQ(f.count("SUPLENCE"), 1);
    EXPECT_EQ(Rows(), (std::vector<Row>{{5, D(2024, 9, 2), D(2024, 12, 20), 2, 1}}));
}

}  // namespace
}  // namespace dd::calendar
