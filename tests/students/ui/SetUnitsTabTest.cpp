// The units-of-sets page (37) driven by keys: the mover's title and lists for the current
// set, moves that cancel out, a saved move, Undo, and a failing save that keeps the moves.

#include <QApplication>
#include <QLabel>

#include "controls/MoverList.h"
#include "controls/VoComndBar.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "students/ui/ElectivesWindowFixture.h"
#include "students/ui/SetUnitsTab.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::SetUnitsTab;

namespace {

class SetUnitsTabTest : public test::ElectivesWindowTest {
  protected:
    SetUnitsTab* tab() { return page->SetUnits(); }
    controls::VoMoverBox* mover() { return tab()->OddelkiNaboraMov(); }
    QStringList left() { return test::PageDriver::labels(mover()->ListLeft()); }
    QStringList right() { return test::PageDriver::labels(mover()->ListRight()); }
    int set(const QString& name) {
        return int(
            project.insert("IZBIRNI_NABORI", {{"IME", name},
                                              {"PREDPONA", name.left(2)},
                                              {"ID_TURNUSA", 1},
                                              {"ID_RAZ_PREDMETNIKA", project.arrangementId}}));
    }
    int unitRows() { return project.count("IZBIRNI_NABORI_ODDELKI"); }
};

TEST_F(SetUnitsTabTest, WithoutSetsTheMoverIsEmptyAndTitledSetsInUnits) {
    project.unit("1A");
    open(core::page::kElectiveSetUnits);
    EXPECT_EQ(tab()->OwnerGrid()->Caption(), "Elective sets");
    EXPECT_EQ(driver.bar().KeyCount(), 4);
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Sets in units");
    EXPECT_TRUE(left().isEmpty());
    EXPECT_TRUE(right().isEmpty());
}

TEST_F(SetUnitsTabTest, MovedUnitsAreWrittenOnSaveAndUndoShowsTheStoredOnes) {
    const int sport = set("Sport");
    const int a = project.unit("1A");
    project.unit("1B");
    project.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", sport}, {"ID_ODDELKA", a}});
    core::RememberedSetId() = sport;
    open(core::page::kElectiveSetUnits);
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Units with set:  Sport");
    EXPECT_EQ(tab()->Editor()->Caption(), "Selection set:  Sport");
    EXPECT_EQ(left(), QStringList{"1A"});
    EXPECT_EQ(right(), QStringList{"1B"});

    // In and back out: nothing to write.
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    driver.moveItem(mover()->ListRight(), "1B");
    driver.moveItem(mover()->ListLeft(), "1B");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(unitRows(), 1);

    // The bar stays in edit after a save. 1B in, 1A out: one row written, one deleted.
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    driver.moveItem(mover()->ListRight(), "1B");
    driver.moveItem(mover()->ListLeft(), "1A");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("IZBIRNI_NABORI_ODDELKI", "ID_IZBIRNEGA_NABORA = ? AND ID_ODDELKA <> ?",
                            {sport, a}),
              1);
    EXPECT_EQ(unitRows(), 1);
    EXPECT_EQ(left(), QStringList{"1B"});

    // Undo drops the moves.
    driver.moveItem(mover()->ListRight(), "1A");
    driver.key(Qt::Key_F11);
    EXPECT_EQ(left(), QStringList{"1B"});
    EXPECT_EQ(unitRows(), 1);
}

TEST_F(SetUnitsTabTest, AFailingSaveWritesNothingAndKeepsTheMoves) {
    const int sport = set("Sport");
    project.unit("1A");
    project.unit("1B");
    core::RememberedSetId() = sport;
    open(core::page::kElectiveSetUnits);
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON IZBIRNI_NABORI_ODDELKI "
        "WHEN NEW.ID_ODDELKA = (SELECT ID FROM ODDELKI WHERE OZNAKA = '1B') "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F5);
    driver.moveItem(mover()->ListRight(), "1A");
    driver.moveItem(mover()->ListRight(), "1B");
    driver.answerConfirm(true);  // OK of the report
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].contains("refused"));
    EXPECT_EQ(unitRows(), 0);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(left(), (QStringList{"1A", "1B"}));
}

}  // namespace

namespace {

// The mover by keys alone: Edit gives it the focus on a row shown highlighted, the arrows
// select and pass between the lists, type-ahead and Delete, Ins and Shift+Ins, and F12 writes the
// moves.
TEST_F(SetUnitsTabTest, TheMoverWorksByKeysAlone) {
    const int sport = set("Sport");
    const int a = project.unit("1A");
    for (const char* unit : {"1B", "1C"}) project.unit(unit);
    project.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", sport}, {"ID_ODDELKA", a}});
    core::RememberedSetId() = sport;
    open(core::page::kElectiveSetUnits);
    const auto focused = [this]() -> int {
        QWidget* f = QApplication::focusWidget();
        return f == mover()->ListLeft() ? 0 : f == mover()->ListRight() ? 1 : -1;
    };
    const auto selected = [this](controls::MoverList* l) {
        const int i = l->ListIndex();
        return i < 0 ? QString() : test::PageDriver::labels(l).value(i);
    };

    driver.key(Qt::Key_F5);
    ASSERT_EQ(focused(), 0);
    EXPECT_EQ(selected(mover()->ListLeft()), "1A");  // the row Ins takes, shown
    driver.key(Qt::Key_Down);                        // past the last member: the first candidate
    ASSERT_EQ(focused(), 1);
    EXPECT_EQ(selected(mover()->ListRight()), "1B");
    driver.key(Qt::Key_Down);
    driver.key(Qt::Key_Insert);  // 1C in
    EXPECT_EQ(left(), (QStringList{"1A", "1C"}));
    driver.key(Qt::Key_Left);
    ASSERT_EQ(focused(), 0);
    driver.key(Qt::Key_1);
    driver.key(Qt::Key_C);  // type-ahead
    EXPECT_EQ(selected(mover()->ListLeft()), "1C");
    driver.key(Qt::Key_Delete);
    EXPECT_EQ(selected(mover()->ListLeft()), "");
    driver.key(Qt::Key_Up);
    driver.key(Qt::Key_Insert);  // 1A out
    EXPECT_EQ(left(), QStringList{"1C"});
    driver.key(Qt::Key_Right);
    ASSERT_EQ(focused(), 1);
    driver.key(Qt::Key_Insert, Qt::ShiftModifier);  // all in
    EXPECT_EQ(left(), (QStringList{"1A", "1B", "1C"}));
    driver.key(Qt::Key_F12);
    EXPECT_EQ(unitRows(), 3);
}

}  // namespace
