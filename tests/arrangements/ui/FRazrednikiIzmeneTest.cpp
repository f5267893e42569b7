// Page 28 "Mentors and shifts" driven from the keyboard: the caption and fields of a unit,
// the save of one row's mentor and shift (an empty mentor stores Null) returning to the same
// unit, the refused shift (empty, or typing that left its list on no row), a mentor who
// shares a label with another teacher, and a failed update that keeps the edit state.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "arrangements/ui/ArrangementPages.h"
#include "arrangements/ui/FRazrednikiIzmene.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using arrangements::FRazrednikiIzmene;
using controls::VoComboBox;
using controls::VoComndBar;

namespace {

class FRazrednikiIzmeneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        core::RememberedUnitId() = -1;
        core::current().arrangementId = plan;
        project.insert("IZMENE", {{"ID", 2}, {"OZNAKA", "B"}});
    }
    void TearDown() override {
        core::ClearTabLoaded();
        core::current().arrangementId = -1;
    }

    arrangements::MentorsAndShiftsTab* open() {
        page = driver.place(new FRazrednikiIzmene);
        driver.show(core::page::kMentorsAndShifts);
        return page->MentorsAndShifts();
    }
    void enrol(int unit, int shift, const QVariant& mentor = {}) {
        QVariantMap row{{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", plan}, {"ID_IZMENE", shift}};
        if (mentor.isValid()) row.insert("ID_RAZREDNIKA", mentor);
        project.insert("ODDELKI_V_PREDMETNIKU", row);
    }
    // The planner types into the field; Enter takes the row the list shows.
    void choose(VoComboBox* combo, const QString& text) {
        QLineEdit* edit = combo->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
            return;
        }
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // "mentor/shift" of the unit's row in the arrangement, "-" for Null.
    QString row(int unit) {
        QStringList out;
        for (const char* column : {"ID_RAZREDNIKA", "ID_IZMENE"}) {
            const QVariant v = project.db().scalar(
                QString("SELECT %1 FROM ODDELKI_V_PREDMETNIKU WHERE ID_ODDELKA = ? AND "
                        "ID_PREDMETNIKA = ?")
                    .arg(column),
                {unit, plan});
            out << (v.isNull() ? QString("-") : v.toString());
        }
        return out.join('/');
    }

    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    test::PageDriver driver;
    FRazrednikiIzmene* page = nullptr;
};

TEST_F(FRazrednikiIzmeneTest, MentorAndShiftOfOneUnitAreSavedAndTheGridStaysOnIt) {
    const int js = project.teacher("JS", "John", "", "Smith");
    const int cd = project.teacher("CD", "Carl", "", "Dean");
    const int a = project.unit("1A", "First A");
    const int b = project.unit("1B", "First B");
    enrol(a, 1, js);
    enrol(b, 2);
    const int other = project.arrangement("Old");
    project.insert(
        "ODDELKI_V_PREDMETNIKU",
        {{"ID_ODDELKA", a}, {"ID_PREDMETNIKA", other}, {"ID_IZMENE", 1}, {"ID_RAZREDNIKA", js}});
    auto* tab = open();
    EXPECT_EQ(tab->Grid()->Caption(), "Units");
    EXPECT_EQ(tab->Editor()->Caption(), "Unit:  1A - First A");
    EXPECT_EQ(tab->OddVRazpRazrednikDC()->Text(), "JS");
    EXPECT_EQ(tab->OddVRazpIzmenaDC()->Text(), "A");
    driver.grab("mentors-and-shifts");

    // Clearing the mentor stores Null; the row stays and the grid with it.
    driver.key(Qt::Key_F5);
    choose(tab->OddVRazpRazrednikDC(), "");
    driver.key(Qt::Key_F12);
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(row(a), "-/1");
    EXPECT_EQ(tab->Records().value("OZNAKA").toString(), "1A");
    EXPECT_EQ(tab->OddVRazpRazrednikDC()->Text(), "");
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU", "ID_PREDMETNIKA = ? AND ID_RAZREDNIKA = ?",
                            {other, js}),
              1);

    // The next unit: a mentor chosen by label and another shift.
    driver.key(Qt::Key_PageDown);  // the bar stays in edit state after a save
    EXPECT_EQ(core::RememberedUnitId(), b);
    EXPECT_EQ(tab->OddVRazpIzmenaDC()->Text(), "B");
    choose(tab->OddVRazpRazrednikDC(), "CD");
    choose(tab->OddVRazpIzmenaDC(), "A");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(row(b), QString("%1/%2").arg(cd).arg(1));
    EXPECT_EQ(row(a), "-/1");
    EXPECT_EQ(tab->Editor()->Caption(), "Unit:  1B - First B");

    // Shown again, the page opens on the unit last selected.
    core::ClearTabLoaded();
    driver.show(core::page::kMentorsAndShifts);
    EXPECT_EQ(tab->Records().value("OZNAKA").toString(), "1B");
}

// An empty shift is refused; a refused key leaves the text that stood, and leaving the field
// takes the one shift that text begins.
TEST_F(FRazrednikiIzmeneTest, AnEmptyShiftIsRefusedAndAShiftBegunIsTaken) {
    const int a = project.unit("1A", "First A");
    enrol(a, 2);
    auto* tab = open();
    const struct {
        QString typed;
        const char* status;
        const char* stored;
    } cases[] = {{QString(), "Shift should not be empty.", "-/2"},
                 {QStringLiteral("X"), "", "-/1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        driver.key(Qt::Key_F5);
        choose(tab->OddVRazpIzmenaDC(), "A");
        QLineEdit* edit = tab->OddVRazpIzmenaDC()->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        if (c.typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, c.typed);  // no shift begins with X: the key is taken back
        tab->OddVRazpRazrednikDC()->inner()->textBox()->setFocus();
        driver.key(Qt::Key_F12);
        EXPECT_EQ(driver.status(), c.status);
        EXPECT_EQ(row(a), c.stored);
        if (driver.state() == VoComndBar::kEdit) driver.key(Qt::Key_Escape);
    }
    EXPECT_EQ(tab->OddVRazpIzmenaDC()->Text(), "A");
}

// Two teachers labelled "AB": the unit keeps its own mentor when only its shift changes.
TEST_F(FRazrednikiIzmeneTest, TheMentorIsKeptByIdWhenTeachersShareALabel) {
    const int ann = project.teacher("AB", "Ann", "", "Brown");
    const int zoe = project.teacher("AB", "Zoe", "", "Young");
    const int a = project.unit("1A");
    const int b = project.unit("1B");
    enrol(a, 1, zoe);
    enrol(b, 1, ann);
    core::RememberedUnitId() = a;
    auto* tab = open();
    EXPECT_EQ(tab->OddVRazpRazrednikDC()->Text(), "AB");
    driver.key(Qt::Key_F5);
    choose(tab->OddVRazpIzmenaDC(), "B");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(row(a), QString("%1/%2").arg(zoe).arg(2));
    EXPECT_EQ(row(b), QString("%1/%2").arg(ann).arg(1));
}

TEST_F(FRazrednikiIzmeneTest, AFailedUpdateIsReportedAndKeepsTheEditState) {
    const int a = project.unit("1A");
    enrol(a, 1);
    auto* tab = open();
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ODDELKI_V_PREDMETNIKU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F5);
    choose(tab->OddVRazpIzmenaDC(), "B");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(tab->OddVRazpIzmenaDC()->Text(), "B");
    EXPECT_EQ(row(a), "-/1");
}

TEST_F(FRazrednikiIzmeneTest, ThePageMapOpensTheWindowForPage28) {
    arrangements::RegisterArrangementPages();
    const core::PageRow* pageRow = core::PageRowOf(core::page::kMentorsAndShifts);
    ASSERT_NE(pageRow, nullptr);
    std::unique_ptr<QWidget> window(shell::CreatePageWindow(pageRow->window, nullptr));
    EXPECT_NE(qobject_cast<FRazrednikiIzmene*>(window.get()), nullptr);
}

}  // namespace
