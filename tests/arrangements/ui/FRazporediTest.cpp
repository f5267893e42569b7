// The arrangement window, page 31 (the arrangement by teacher), driven from the keyboard: the
// rows of the selected teacher with the turn chooser, the total and the mentor's caption;
// new rows through the chained choosers with their refusals and the continuous adding; the
// delete with its refusal and question; and the window's own keys.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/ui/ArrangementPages.h"
#include "arrangements/ui/FRazporedi.h"
#include "arrangements/ui/RazpUciTab.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "shell/PageRegistry.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::FRazporedi;
using arrangements::RazpUciTab;
using controls::VoComboBox;
using controls::VoComndBar;

namespace {

// A school of one unit 5A following program P1 (MAT every week, PHY in turn I, CHE in turn
// II) and the unit group 5AB following P2 (MAT); teacher MS mentors 5A and teaches MAT, PHY
// and CHE, teacher JK teaches MAT.
class FRazporediTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        core::current().arrangementId = plan;
        core::Project().singleTurn = false;
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        test::line(project, p1, math, 0, 4);
        test::line(project, p1, physics, 1, 2);
        test::line(project, p1, chemistry, 2, 3);
        test::line(project, p2, math, 0, 1);
        test::follows(project, plan, p1, u5a);
        test::follows(project, plan, p2, g5ab);
        for (int s : {math, physics, chemistry}) teaches(ms, s);
        teaches(jk, math);
        project.insert("ODDELKI_V_PREDMETNIKU",
                       {{"ID_ODDELKA", u5a}, {"ID_PREDMETNIKA", plan}, {"ID_RAZREDNIKA", ms}});
    }
    void TearDown() override {
        core::ClearTabLoaded();
        core::Project().singleTurn = true;
    }

    void teaches(int teacher, int subject) {
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teacher}, {"ID_PREDMETA", subject}});
    }
    // An arrangement row of 5A in P1 for the subject (its own group) and turn.
    int row(int teacher, int subject, int turn, const QVariant& roomGroup = {}) {
        return int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", plan},
                                               {"ID_SKUPINE_ODDELKOV", u5a},
                                               {"ID_PROGRAMA", p1},
                                               {"ID_SKUPINE_PREDMETOV", subject},
                                               {"ID_PREDMETA", subject},
                                               {"ID_PREDMETI_V_SKUPINI", member(subject)},
                                               {"ID_TURNUSA", turn},
                                               {"ID_UCITELJA", teacher},
                                               {"ID_SKUPINE_PROSTOROV", roomGroup}}));
    }
    int member(int subject) {
        return project.db()
            .scalar("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?", {subject})
            .toInt();
    }

    RazpUciTab* open() {
        page = driver.place(new FRazporedi);
        driver.show(arrangements::kArrangementByTeacherPage);
        return tab();
    }
    RazpUciTab* tab() { return page->RazpUciFrame(); }
    void choose(VoComboBox* combo, const QString& text) {
        QLineEdit* edit = combo->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);  // the choice from the dropped list
    }
    void selectTeacher(const QString& label) {
        tab()->RazpUciUciteljiDG()->setFocus();
        for (int i = 0; i < 5 && tab()->TeacherList().absolutePosition() > 1; ++i)
            driver.key(Qt::Key_PageUp);
        for (int i = 0; i < 5 && tab()->TeacherList().value("OZNAKA").toString() != label; ++i)
            driver.key(Qt::Key_PageDown);
        ASSERT_EQ(tab()->TeacherList().value("OZNAKA").toString(), label);
    }
    // The rows shown: unit, subject, room and turn of each.
    QStringList shown() {
        QStringList out;
        db::Recordset rs = tab()->TeacherRows().clone();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringList{rs.value("ODDELEK").toString(), rs.value("PREDMET").toString(),
                               rs.value("PROSTOR").toString(), rs.value("TURNUS").toString()}
                       .join(' ');
        return out;
    }
    QString total() { return tab()->RazpUciSkupajUrD()->Caption(); }
    int rows(const QString& where = "1", const QVariantList& params = {}) {
        return project.count("RAZPORED", where, params);
    }

    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int ms = project.teacher("MS", "Mary", "", "Smith");
    const int jk = project.teacher("JK", "John", "", "King");
    const int math = project.subject("MAT", "Mathematics");
    const int physics = project.subject("PHY", "Physics");
    const int chemistry = project.subject("CHE", "Chemistry");
    const int u5a = project.unit("5A");
    const int g5ab = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "5AB");
    const int p1 = test::program(project, plan, "P1");
    const int p2 = test::program(project, plan, "P2");
    const int r1 = project.room("R1");
    test::PageDriver driver;
    FRazporedi* page = nullptr;
};

TEST_F(FRazporediTest, TheProgramShowsTheWindowForPages31And32) {
    arrangements::RegisterArrangementPages();
    for (int pageId :
         {arrangements::kArrangementByTeacherPage, arrangements::kArrangementByUnitPage}) {
        const core::PageRow* row = core::PageRowOf(pageId);
        ASSERT_NE(row, nullptr) << pageId;
        std::unique_ptr<QWidget> window(core::CreatePageWindow(row->window, nullptr));
        EXPECT_NE(qobject_cast<FRazporedi*>(window.get()), nullptr) << pageId;
    }
}

TEST_F(FRazporediTest, TheRowsOfTheTeacherFollowTheShownTurnWithTheirTotal) {
    row(ms, math, 0, r1);
    row(ms, physics, 1);
    row(ms, chemistry, 2);
    open();
    selectTeacher("MS");
    EXPECT_EQ(tab()->RazpUciUciteljiDG()->Caption(), "Teachers");
    EXPECT_EQ(tab()->RazpUciPredmetiDG()->Caption(), "MS - Mary  Smith  ( 5A )");
    EXPECT_EQ(tab()->RazpUciPredmetiDG()->ColumnCaption(0).trimmed(), "Unit");
    EXPECT_EQ(tab()->RazpUciCon()->Caption(), "Subject / Unit / Room");
    EXPECT_TRUE(tab()->RazpUciVTurnDC()->isVisible());
    EXPECT_EQ(shown(), QStringList({"5A CHE  II", "5A MAT R1 0", "5A PHY  I"}));
    EXPECT_EQ(total(), "9");
    driver.grab("arrangement-by-teacher");

    choose(tab()->RazpUciVTurnDC(), "I");
    EXPECT_EQ(shown(), QStringList({"5A MAT R1 0", "5A PHY  I"}));
    EXPECT_EQ(total(), "6");
    choose(tab()->RazpUciVTurnDC(), "0");
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(total(), "9");

    // A teacher without rows: nothing listed, no mentor, the turn chooser locked.
    selectTeacher("JK");
    EXPECT_EQ(tab()->RazpUciPredmetiDG()->Caption(), "JK - John  King");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(total(), "0");
    EXPECT_TRUE(tab()->RazpUciVTurnDC()->Locked());

    core::Project().singleTurn = true;
    driver.show(arrangements::kArrangementByTeacherPage);
    EXPECT_FALSE(tab()->RazpUciVTurnDC()->isVisible());
    EXPECT_FALSE(tab()->RazpUciVTurnL()->isVisible());
}

}  // namespace
