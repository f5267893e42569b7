// The chosen objects put in the order of their text: labels, missing rows, equal texts,
// long texts and the empty choice.

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "reports/SortedSelection.h"
#include "support/SeededProject.h"

namespace dd::reports {
namespace {

// Runs SortirajListo against the database of a seeded project and compares the id list, and the
// optional text list, that it fills. A choice is a list of ids as strings with an empty entry in
// front, and the results keep that entry at index 0. The texts stand index by index beside the
// sorted ids.
class SortedSelectionTest : public ::testing::Test {
  protected:
    QString unit(const QString& label) { return QString::number(project.unit(label)); }
    test::SeededProject project;
};

// The leading digits decide the order here, so the result differs from both the order of insertion
// and the order of the choice.
TEST_F(SortedSelectionTest, ChosenUnitsComeBackInTheOrderOfTheirLabels) {
    const QString a = unit("3A"), b = unit("1b"), c = unit("2C");
    QStringList sorted, texts;
    SortirajListo(project.db(), sorted, {"", a, b, c}, "ODDELKI", "ID", "OZNAKA", &texts);
    EXPECT_EQ(sorted, (QStringList{"", b, c, a}));
    EXPECT_EQ(texts, (QStringList{"", "1b", "2C", "3A"}));
}

TEST_F(SortedSelectionTest, AnIdWithoutARowComesFirstWithAnEmptyText) {
    const QString a = unit("1A");
    QStringList sorted, texts;
    // No row has the id 9999, so its text is empty and sorts before "1A", although it was chosen
    // after it.
    SortirajListo(project.db(), sorted, {"", a, "9999"}, "ODDELKI", "ID", "OZNAKA", &texts);
    EXPECT_EQ(sorted, (QStringList{"", "9999", a}));
    EXPECT_EQ(texts, (QStringList{"", "", "1A"}));
}

TEST_F(SortedSelectionTest, EqualTextsKeepTheOrderOfTheChoiceAndBothStay) {
    const int t1 = project.teacher("T1", "Ana", "", "Novak");
    const int t2 = project.teacher("T2", "Ana", "", "Novak");
    const int t3 = project.teacher("T3", "Ana", "", "Kos");
    QStringList sorted;
    // t2 is chosen before t1 although it was inserted later, so the expected t2, t1 shows that the
    // choice breaks the tie, not the id.
    SortirajListo(project.db(), sorted,
                  {"", QString::number(t2), QString::number(t1), QString::number(t3)}, "UCITELJI",
                  "ID", "PRIIMEK || ' ' || IME");
    EXPECT_EQ(sorted,
              (QStringList{"", QString::number(t3), QString::number(t2), QString::number(t1)}));
}

TEST_F(SortedSelectionTest, LongTextsAreComparedWhole) {
    // The names differ only in their 51st character; comparing just the first 50 would tie them
    // and leave late before early.
    const QString stem(50, 'x');
    const int late = project.subject("S1", stem + "b");
    const int early = project.subject("S2", stem + "a");
    QStringList sorted, texts;
    SortirajListo(project.db(), sorted, {"", QString::number(late), QString::number(early)},
                  "PREDMETI", "ID", "IME", &texts);
    EXPECT_EQ(sorted, (QStringList{"", QString::number(early), QString::number(late)}));
    EXPECT_EQ(texts[2], stem + "b");
}

TEST_F(SortedSelectionTest, AnEmptyChoiceRunsNoQueryAndAFailingLookupTravels) {
    // The stale entries must be gone afterwards: the lists are replaced, not appended to.
    QStringList sorted{"stale"}, texts{"stale"};
    // The table does not exist: any query would throw.
    SortirajListo(project.db(), sorted, {""}, "NO_SUCH_TABLE", "ID", "X", &texts);
    EXPECT_EQ(sorted, QStringList{""});
    EXPECT_EQ(texts, QStringList{""});
    // Even a choice without the empty entry in front gives a result that has it.
    SortirajListo(project.db(), sorted, {}, "NO_SUCH_TABLE", "ID", "X");
    EXPECT_EQ(sorted, QStringList{""});

    // A real id makes the lookup run, so the unknown column raises the error.
    EXPECT_THROW(
        SortirajListo(project.db(), sorted, {"", unit("1A")}, "ODDELKI", "ID", "NO_SUCH_COLUMN"),
        db::DbError);
}

}  // namespace
}  // namespace dd::reports
