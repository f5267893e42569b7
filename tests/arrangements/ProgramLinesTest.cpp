// The rules of the page Subjects in programs without a window: what a save of a line refuses
// and writes, and what a delete refuses, asks and takes.

#include <gtest/gtest.h>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/ProgramLines.h"
#include "core/MGlavni.h"

using namespace dd;
using namespace dd::arrangements;

namespace {

// Each test gets its own project with one arrangement, one program, two subjects and a second
// turn, then passes line edits and deletions to the functions behind the page. An edit carries the
// typed texts beside the ids chosen for them. The answer is an Outcome whose kind says whether the
// action was refused, needs a question or was done, and the tests then read the tables to see that
// the rows agree with it.
class ProgramLinesTest : public ::testing::Test {
  protected:
    ProgramLinesTest() { project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}}); }
    // Texts and ids are passed separately so that a case can hold a typed text that matches no
    // entry, such as "XX" with an invalid id. Difficulty and stored turn keep their defaults
    // unless the test sets them.
    LineEdit edit(const QString& label, const QVariant& group, const QString& periods,
                  const QString& block, const QString& turn, const QVariant& turnId) {
        LineEdit e;
        e.input = {label, periods, block, turn};
        e.programId = p1;
        e.subjectGroupId = group;
        e.turnId = turnId;
        return e;
    }
    // Gives a null value when the program has no math line in that turn, which the tests use to
    // see that a line has gone. The column name is joined into the text because SQL cannot bind a
    // name as a parameter.
    QVariant stored(const QString& column, int turn) {
        return project.db().scalar("SELECT " + column +
                                       " FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ? "
                                       "AND ID_SKUPINE_PREDMETOV = ? AND ID_TURNUSA = ?",
                                   {p1, math, turn});
    }

    // Members are initialised in the order of declaration: the project must come first, and the
    // arrangement before the program that belongs to it.
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int math = project.subject("MAT");
    const int physics = project.subject("PHY");
    const int p1 = test::program(project, plan, "P1");
};

TEST_F(ProgramLinesTest, ASaveIsRefusedAtTheFieldThatStandsInTheWay) {
    // The line that the last case collides with: math in turn 0 again, typed as "mat" and reported
    // just as typed.
    test::line(project, p1, math, 0, 4);
    using F = LineField;
    // Each case breaks one rule and names the field to return to and the final message. A text
    // without an id is refused like a blank one: "XX" like "" for the subject, "IX" like "" for
    // the turn. Periods of 2 with a block of 3 are refused at the block.
    const struct {
        LineEdit edit;
        F field;
        QString shown;
    } cases[] = {
        {edit("", {}, "3", "1", "0", 0), F::SubjectGroup, kLineLabelMissingText},
        {edit("PHY", physics, "0", "1", "0", 0), F::Periods, kLinePeriodsMissingText},
        {edit("PHY", physics, "3", "1", "", {}), F::Turn, kLineTurnMissingText},
        {edit("PHY", physics, "3", "0", "0", 0), F::Block,
         "The length of block should be more than 0."},
        {edit("PHY", physics, "2", "3", "0", 0), F::Block,
         "The length of block should be less than number of periods."},
        {edit("XX", {}, "3", "1", "0", 0), F::SubjectGroup, kLineLabelMissingText},
        {edit("PHY", physics, "3", "1", "IX", {}), F::Turn, kLineTurnMissingText},
        {edit("mat", math, "3", "1", "0", 0), F::SubjectGroup,
         "Subject  'mat' already appears in turn  '0'."},
    };
    for (const auto& c : cases) {
        const core::Outcome result = SaveProgramLine(project.db(), c.edit, true);
        EXPECT_EQ(result.kind, core::Outcome::Kind::Refused) << c.shown.toStdString();
        EXPECT_EQ(result.field, int(c.field)) << c.shown.toStdString();
        // The inner call fills in the first argument and the outer one the second, so the
        // duplicate message gets 'mat' and then '0'.
        EXPECT_EQ(core::SubstituteHash(core::SubstituteHash(result.text, result.argument),
                                       result.argument2),
                  c.shown);
    }
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 1);
}

TEST_F(ProgramLinesTest, ASaveAddsOrRewritesTheLineUnderItsStoredTurn) {
    LineEdit line = edit("MAT", math, "4", "2", "0", 0);
    line.difficulty = 3;
    EXPECT_EQ(SaveProgramLine(project.db(), line, true).kind, core::Outcome::Kind::Saved);
    EXPECT_EQ(stored("STEVILO_UR", 0).toInt(), 4);
    EXPECT_EQ(stored("ZAHTEVNOST", 0).toInt(), 3);

    // A fresh edit, so the difficulty of 3 set above is not carried over.
    line = edit("MAT", math, "5", "1", "II", 2);
    // The row to rewrite is found by the turn it was stored under, 0, while turnId holds the new
    // one, 2. The line therefore moves instead of being added a second time.
    line.storedTurnId = 0;
    EXPECT_EQ(SaveProgramLine(project.db(), line, false).kind, core::Outcome::Kind::Saved);
    EXPECT_TRUE(stored("STEVILO_UR", 0).isNull());
    EXPECT_EQ(stored("STEVILO_UR", 2).toInt(), 5);
    // Null here means the difficulty was cleared, not that the row is missing: the periods read
    // just above show that it exists.
    EXPECT_TRUE(stored("ZAHTEVNOST", 2).isNull());
}

TEST_F(ProgramLinesTest, ADeleteIsRefusedWhileScheduledAndAsksWithTheArrangementsLine) {
    test::line(project, p1, math, 0, 4);
    test::line(project, p1, physics, 0, 2);
    const int row = test::programRow(project, plan, p1, math, 0, project.teacher("T1"));
    // Autumn is not a scheduled timetable, so this lesson does not block the delete; the use of
    // the line only adds a sentence to the question.
    project.lesson(project.timetable(plan, "Autumn"), row);
    auto erase = [&](int group, bool confirmed) {
        return DeleteLineOfProgram(project.db(), p1, group, 0, "MAT", "MAT - Maths", confirmed);
    };

    const core::Outcome used = erase(math, false);
    EXPECT_EQ(used.kind, core::Outcome::Kind::Ask);
    EXPECT_EQ(used.text, kConfirmLineDeletionText);
    EXPECT_EQ(used.extraLine, kLineUsedText);
    EXPECT_EQ(used.argument.toString(), "MAT - Maths");
    // Physics has no arrangement row, so its question comes without the extra sentence.
    EXPECT_EQ(erase(physics, false).extraLine, "");

    const int scheduledLesson = project.lesson(project.timetable(plan, "Spring", true), row);
    // Refused although already confirmed: a lesson in a scheduled timetable outweighs the user's
    // consent.
    const core::Outcome scheduled = erase(math, true);
    EXPECT_EQ(scheduled.kind, core::Outcome::Kind::Refused);
    EXPECT_EQ(scheduled.text, kLineScheduledText);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 2);

    // Only the lesson is removed. Spring stays scheduled, so it is the lesson and not the
    // timetable that blocks the delete.
    project.db().execute("DELETE FROM TERMINI WHERE ID = ?", {scheduledLesson});
    EXPECT_EQ(erase(math, true).kind, core::Outcome::Kind::Saved);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 1);
    EXPECT_EQ(project.count("RAZPORED"), 0);
    // The lesson in Autumn went together with the arrangement row it was placed from.
    EXPECT_EQ(project.count("TERMINI"), 0);
}

}  // namespace
