// The page "Starting periods" driven by the command bar's keys: what it shows for a unit and
// what Save writes for the current timetable and turn.

#include <gtest/gtest.h>

#include <QTest>

#include <QLineEdit>

#include "controls/VoCBText.h"
#include "platform/gui/MSistFun.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "support/ProjectFixture.h"
#include "timetable/ui/FUrnikPrveUre.h"

namespace dd::timetable::ui {
namespace {

const int kF5 = gui::VirtualKeyFromQt(Qt::Key_F5);
const int kF11 = gui::VirtualKeyFromQt(Qt::Key_F11);
const int kF12 = gui::VirtualKeyFromQt(Qt::Key_F12);
const int kPgDn = gui::VirtualKeyFromQt(Qt::Key_PageDown);

class Quiet : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        modes << (mode & 0xff);
        return core::MessageHandler::showMessage(mode, text, arg1, arg2, quote);
    }
    void beep(int) override {}
    QList<int> modes;
};

// Units 1A (id 1, no rows) and 1B (id 2, rows of turn I in timetable 1 on every day); the
// periods 0 to 15 labelled by their number, but period 3 labelled "3'".
class FirstPeriodsPage : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = core::setMessageHandler(&messages);
        f.seedTimeStructure();
        f.db().execute("UPDATE URE SET OZNAKA = '3''' WHERE URA = 3");
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("ODDELKI", {{"ID", 1}, {"OZNAKA", "1A"}, {"IME", "First A"}});
        f.insert("ODDELKI", {{"ID", 2}, {"OZNAKA", "1B"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T"}});
        for (int day = 1; day <= 5; ++day) Row(2, 1, day, day == 2 ? 3 : 2);
        core::current() = {1, "Main", 1, "T", 1, "I"};
        core::ClearTabLoaded();

        controls::SetCommandBar(&bar);
        host.resize(15000 / 15, 9400 / 15);
        bar.setParent(&host);
        bar.setGeometry(0, 7800 / 15, host.width(), 1270 / 15);
        page = new FUrnikPrveUre(&host);
        page->setGeometry(0, 0, host.width(), 7800 / 15);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        page->PrikaziForm(45);
    }
    void TearDown() override {
        delete page;
        controls::SetCommandBar(nullptr);
        core::setMessageHandler(previous);
    }
    void Row(int unit, int turn, int day, int period) {
        f.insert("ODDELKI_OKVIR", {{"ID_URNIKA", 1},
                                   {"ID_ODDELKA", unit},
                                   {"DAN", day},
                                   {"ID_TURNUSA", turn},
                                   {"PRVA_URA", period}});
    }
    void Key(int code) { bar.ProcessKey(code, 0); }
    // Types into a day's list and takes the entry with Enter, as the planner does; an empty
    // text empties the list's text.
    void Type(int day, const QString& text) {
        QLineEdit* edit = page->Day(day)->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
        if (!text.isEmpty()) QTest::keyClick(edit, Qt::Key_Return);  // takes the entry
        // The window system gives the activation back once the dropped list is gone; the
        // offscreen platform leaves it with the closed list.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&host);
        (void)QTest::qWaitForWindowActive(&host);
    }
    QStringList Shown() const {
        QStringList out;
        for (int i = 0; i < FUrnikPrveUre::kDays; ++i) out << page->Day(i)->Text();
        return out;
    }
    // The stored first periods of the unit, Monday to Friday ("-" for none).
    QStringList Stored(int unit, int turn) {
        QStringList out;
        for (int day = 1; day <= 5; ++day) {
            const QVariant v = f.db().scalar(
                "SELECT PRVA_URA FROM ODDELKI_OKVIR WHERE ID_URNIKA = 1 AND ID_ODDELKA = ? AND "
                "ID_TURNUSA = ? AND DAN = ?",
                {unit, turn, day});
            out << (v.isNull() ? QString("-") : v.toString());
        }
        return out;
    }
    QString Status() const { return bar.StatusLine()->textBox(0)->Caption().trimmed(); }

    test::ProjectFixture f;
    Quiet messages;
    core::MessageHandler* previous = nullptr;
    QWidget host;
    controls::VoComndBar bar;
    FUrnikPrveUre* page = nullptr;
};

TEST_F(FirstPeriodsPage, AUnitWithoutRowsShowsOneAndSaveInsertsFiveRows) {
    EXPECT_EQ(page->PUraCon()->Caption(), "Unit:  1A - First A");
    EXPECT_EQ(page->DayLabel(0)->Caption(), core::DayNames(1) + ":");
    EXPECT_EQ(Shown(), QStringList({"1", "1", "1", "1", "1"}));
    if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
        host.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/first-periods.png");
    Key(kF5);
    ASSERT_EQ(bar.State(), controls::VoComndBar::kEdit);
    Type(1, "3'");  // a label with an apostrophe
    Key(kF12);
    EXPECT_EQ(Stored(1, 1), QStringList({"1", "3", "1", "1", "1"}));
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_ODDELKA = 1"), 5);
    EXPECT_TRUE(messages.modes.isEmpty());
}

TEST_F(FirstPeriodsPage, AUnitWithRowsShowsThemAndSaveUpdatesWithoutAdding) {
    Key(kPgDn);
    EXPECT_EQ(Shown(), QStringList({"2", "3'", "2", "2", "2"}));
    Key(kF5);
    Type(4, "5");
    Key(kF12);
    EXPECT_EQ(Stored(2, 1), QStringList({"2", "3", "2", "2", "5"}));
    EXPECT_EQ(f.count("ODDELKI_OKVIR"), 5);

    // Another turn shows and writes its own rows.
    core::current().turnId = 2;
    page->PrikaziForm(45);
    Key(kPgDn);
    EXPECT_EQ(Shown(), QStringList({"1", "1", "1", "1", "1"}));
    Key(kF5);
    Type(0, "1");
    Key(kF12);
    EXPECT_EQ(Stored(2, 2), QStringList({"1", "1", "1", "1", "1"}));
    EXPECT_EQ(Stored(2, 1), QStringList({"2", "3", "2", "2", "5"}));
}

TEST_F(FirstPeriodsPage, EmptyOrUnknownDaysRefuseTheSaveAndWriteNothing) {
    Key(kF5);
    Type(2, "");
    Key(kF12);
    EXPECT_EQ(Status(), "Label should not be empty.");
    EXPECT_TRUE(page->Day(2)->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_ODDELKA = 1"), 0);

    // Where period 1 has another label, the days showing "1" are no period: nothing is
    // written, not even the days before.
    f.db().execute("UPDATE URE SET OZNAKA = '1st' WHERE URA = 1");
    Type(2, "2");
    Key(kF12);
    EXPECT_EQ(Status(), "There is no period with the label  '1'.");
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_ODDELKA = 1"), 0);

    Key(kF11);  // Undo shows the stored days again
    EXPECT_EQ(Shown(), QStringList({"1", "1", "1", "1", "1"}));
}

}  // namespace
}  // namespace dd::timetable::ui
