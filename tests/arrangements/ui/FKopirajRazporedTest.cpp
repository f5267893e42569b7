/*
 * Drives the dialog that copies an arrangement with simulated keys, then checks the option ticks,
 * the status line, the database rows and the ids in core::current(). The fixture seeds one small
 * arrangement and swaps in a message handler that records boxes instead of showing them. Tests
 * that need a timetable add it before the dialog is built, because the dialog decides from the
 * data which options to offer. Keys go to whichever widget has the focus, so a dialog has to be
 * shown and active before the typing helpers are used.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "arrangements/ui/FKopirajRazpored.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "support/ProjectFixture.h"

namespace dd::arrangements {
namespace {

using O = CopyOption;

// Stands in for the message boxes, which would otherwise wait for a user. It answers 1 to every
// message and keeps the low byte of the mode, so a test can compare the kind of message without
// the higher flag bits.
class Recorded : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant&, const QVariant&,
                    bool) override {
        modes << (mode & 0xff);
        texts << text;
        return 1;
    }
    QList<int> modes;
    QStringList texts;
};

// Arrangement 1 "Autumn" (current) with one unit enrolled and one arrangement row; with
// timetables it has the timetable "Main" with one lesson.
class CopyDialog : public ::testing::Test {
  protected:
    test::ProjectFixture f;
    Recorded messages;
    // The handler is process-wide, so the one found at SetUp is put back in TearDown, before
    // messages is destroyed.
    core::MessageHandler* previous = nullptr;

    void SetUp() override {
        previous = core::setMessageHandler(&messages);
        f.seedTimeStructure();
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Autumn"}});
        f.insert("ODDELKI", {{"ID", 2}, {"OZNAKA", "1A"}});
        f.insert("SKUPINE_ODDELKOV", {{"ID", 2}, {"OZNAKA", "1A"}});
        f.insert("PREDMETI", {{"ID", 3}, {"OZNAKA", "MAT"}});
        f.insert("SKUPINE_PREDMETOV", {{"ID", 3}, {"OZNAKA", "MAT"}});
        f.insert("PREDMETI_V_SKUPINI", {{"ID", 4}, {"ID_SKUPINE", 3}, {"ID_PREDMETA", 3}});
        f.insert("UCITELJI", {{"ID", 5}, {"OZNAKA", "T1"}});
        f.insert(
            "ODDELKI_V_PREDMETNIKU",
            {{"ID_ODDELKA", 2}, {"ID_PREDMETNIKA", 1}, {"ID_RAZREDNIKA", 5}, {"ID_IZMENE", 1}});
        f.insert("PROGRAMI", {{"ID", 6}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 1}});
        // This row ties the seed together: arrangement 1, unit group 2, program 6, subject 3 and
        // teacher 5. AddTimetable hangs its lesson on id 7.
        f.insert("RAZPORED", {{"ID", 7},
                              {"ID_PREDMETNIKA", 1},
                              {"ID_SKUPINE_ODDELKOV", 2},
                              {"ID_PROGRAMA", 6},
                              {"ID_PREDMETI_V_SKUPINI", 4},
                              {"ID_SKUPINE_PREDMETOV", 3},
                              {"ID_PREDMETA", 3},
                              {"ID_UCITELJA", 5},
                              {"ID_TURNUSA", 0}});
        core::current().arrangementId = 1;
        core::current().arrangementName = "Autumn";
        // Set even where no URNIKI row 8 exists. The value is a marker: a successful copy must
        // replace it with -1, while Esc or a failed copy must leave it at 8.
        core::current().timetableId = 8;
        core::current().turnId = 1;
    }
    void TearDown() override { core::setMessageHandler(previous); }

    void AddTimetable() {
        f.insert("URNIKI", {{"ID", 8}, {"ID_PREDMETNIKA", 1}, {"IME", "Main"}});
        f.insert("TERMINI", {{"ID_URNIKA", 8},
                             {"ID_RAZPOREDA", 7},
                             {"DAN", 1},
                             {"URA", 1},
                             {"TIP", "a"},
                             {"ID_TURNUSA", 0}});
    }

    // Focused() has a widget to return only once the window is active, hence the wait. A failed
    // ASSERT here leaves this helper, not the calling test.
    static void Show(FKopirajRazpored& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static void Key(int key) { QTest::keyClick(Focused(), static_cast<Qt::Key>(key)); }
    static void Type(FKopirajRazpored& d, const QString& text) {
        d.nameField()->textBox()->setFocus();
        QTest::keyClicks(d.nameField()->textBox(), text);
    }
    // Gives one digit per option in the order of the list below, so "001010" means that Programs
    // and Arrangement are ticked.
    static QString Ticks(const FKopirajRazpored& d) {
        QString s;
        for (O o : {O::Mentors, O::StudentsOfUnits, O::Programs, O::Selections, O::Arrangement,
                    O::Timetables})
            s += d.option(o)->Value() ? '1' : '0';
        return s;
    }
    // Gives a box the focus along the chain (Enter from the name field) and toggles it.
    static void Toggle(FKopirajRazpored& d, O which) {
        d.nameField()->textBox()->setFocus();
        // The enum value doubles as the position in the focus chain: the option with value 0 takes
        // one Enter from the name field, the one with value 5 takes six. The ASSERT below catches
        // an enum order that no longer matches the chain.
        for (int i = 0; i <= static_cast<int>(which); ++i) Key(Qt::Key_Return);
        ASSERT_EQ(Focused(), d.option(which)->check());
        Key(Qt::Key_Space);
    }
};

TEST_F(CopyDialog, OpensWithTheDefaultsAndTheTimetableOptionOnlyWhenThereAreTimetables) {
    // The order matters: the timetable added in the second pass stays in the database, so the pass
    // without timetables has to come first.
    for (bool timetables : {false, true}) {
        SCOPED_TRACE(timetables);
        if (timetables) AddTimetable();
        FKopirajRazpored d(nullptr, f.db(), "Autumn");
        Show(d);
        EXPECT_EQ(d.windowTitle(), "Copy arrangement");
        EXPECT_EQ(d.sourceField()->Text(), "Autumn");
        EXPECT_TRUE(d.sourceField()->Locked());
        EXPECT_EQ(Focused(), d.nameField()->textBox());
        EXPECT_EQ(d.nameField()->MaxLength(), 50);
        EXPECT_EQ(Ticks(d), "001010");
        EXPECT_EQ(d.option(O::Timetables)->isVisible(), timetables);
        EXPECT_EQ(d.option(O::Arrangement)->Tag(), timetables ? "M" : "L");
        EXPECT_EQ(d.Gumb(0)->Caption(), "Copy");
        EXPECT_EQ(d.Gumb(1)->KeyCaption(), "Esc");
    }
}

TEST_F(CopyDialog, OptionRulesFollowTheKeyboard) {
    AddTimetable();
    FKopirajRazpored d(nullptr, f.db(), "Autumn");
    Show(d);
    // Timetables goes on top of the default 001010. Unticking Programs then clears Arrangement and
    // Timetables with it, and ticking Selections brings StudentsOfUnits and Programs along.
    Toggle(d, O::Timetables);
    EXPECT_EQ(Ticks(d), "001011");
    Toggle(d, O::Programs);
    EXPECT_EQ(Ticks(d), "000000");
    Toggle(d, O::Selections);
    EXPECT_EQ(Ticks(d), "011100");
    // Unticking StudentsOfUnits takes Selections away but leaves Programs, which lets Arrangement
    // be ticked next without changing anything else. Mentors neither needs nor alters another
    // option.
    Toggle(d, O::StudentsOfUnits);
    EXPECT_EQ(Ticks(d), "001000");
    Toggle(d, O::Arrangement);
    EXPECT_EQ(Ticks(d), "001010");
    Toggle(d, O::Mentors);
    EXPECT_EQ(Ticks(d), "101010");
    // Enter from the last option goes round to the name.
    d.option(O::Timetables)->check()->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), d.nameField()->textBox());
}

TEST_F(CopyDialog, RefusedNamesStayOnTheStatusLineWithTheDialogOpen) {
    // Blanks count as an empty name, and the comparison with existing names ignores case, so
    // "aUTUMN" collides with "Autumn".
    const struct {
        const char* typed;
        const char* warning;
    } cases[] = {{"", "Name should not be empty."},
                 {"   ", "Name should not be empty."},
                 {"aUTUMN", "This name is already used."}};
    for (const auto& c : cases) {
        FKopirajRazpored d(nullptr, f.db(), "Autumn");
        Show(d);
        Type(d, c.typed);
        Key(Qt::Key_F7);
        EXPECT_TRUE(d.isVisible()) << c.typed;
        EXPECT_FALSE(d.Written());
        EXPECT_EQ(d.StatusLine()->textBox(0)->Caption().trimmed(), c.warning);
        EXPECT_EQ(Focused(), d.nameField()->textBox());
    }
    EXPECT_EQ(f.count("PREDMETNIKI"), 1);
    EXPECT_EQ(core::current().arrangementId, 1);
}

TEST_F(CopyDialog, F7CopiesWhatIsTickedAndMakesTheCopyCurrent) {
    FKopirajRazpored d(nullptr, f.db(), "Autumn");
    Show(d);
    // The apostrophe checks that the name reaches the database unchanged and does not break the
    // SQL text.
    Type(d, "Winter's");
    Toggle(d, O::Mentors);
    Toggle(d, O::Programs);  // leaves enrolments only
    Key(Qt::Key_F7);
    EXPECT_TRUE(d.Written());
    EXPECT_FALSE(d.isVisible());
    const int n = f.db().scalar("SELECT ID FROM PREDMETNIKI WHERE IME = ?", {"Winter's"}).toInt();
    // A missing row reads as 0 and the source has id 1, so a value above 1 proves that a new
    // arrangement was found.
    ASSERT_GT(n, 1);
    // Teacher 5 is carried over because Mentors was ticked. The enrolment itself is copied
    // although Programs is off.
    EXPECT_EQ(f.count("ODDELKI_V_PREDMETNIKU", "ID_PREDMETNIKA = ? AND ID_RAZREDNIKA = 5", {n}), 1);
    EXPECT_EQ(f.count("PROGRAMI", "ID_RAZ_PREDMETNIKA = ?", {n}), 0);
    EXPECT_EQ(core::current().arrangementId, n);
    // No timetable was copied, so the old timetable and turn ids must not stay current beside the
    // new arrangement.
    EXPECT_EQ(core::current().timetableId, -1);
    EXPECT_EQ(core::current().turnId, -1);
    EXPECT_TRUE(messages.modes.isEmpty());
}

TEST_F(CopyDialog, AFailedCopyIsReportedAndChangesNothing) {
    AddTimetable();
    // Lessons are written only if Timetables is ticked, which it is not by default, so the test
    // toggles it to reach this trigger.
    f.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON TERMINI BEGIN SELECT RAISE(ABORT, 'refused'); END");
    FKopirajRazpored d(nullptr, f.db(), "Autumn");
    Show(d);
    Type(d, "Winter");
    Toggle(d, O::Timetables);
    Key(Qt::Key_F7);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Written());
    ASSERT_EQ(messages.modes, QList<int>({core::kMsgCurrentError}));
    // One row in each table shows that whatever the copy had inserted before the refusal was
    // rolled back.
    EXPECT_EQ(f.count("PREDMETNIKI"), 1);
    EXPECT_EQ(f.count("RAZPORED"), 1);
    EXPECT_EQ(core::current().arrangementId, 1);
    EXPECT_EQ(core::current().timetableId, 8);
    EXPECT_EQ(Ticks(d), "001011");
}

TEST_F(CopyDialog, EscClosesWithoutTouchingAnythingAndRestoresTheBarsTracking) {
    controls::VoComndBar bar;
    controls::SetCommandBar(&bar);
    bool tracking = true;
    // The dialog call below blocks in its own event loop, so the keys are queued beforehand and
    // run once it is open. The Esc at the end is what lets that call return.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FKopirajRazpored*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // tracking starts as true, so the check after the call also fails if this lambda never got
        // this far.
        tracking = !bar.ShowChangeDisabled();
        Type(*d, "Winter");
        QTest::keyClick(d->nameField()->textBox(), Qt::Key_Escape);
    });
    EXPECT_FALSE(ShowCopyArrangementDialog(nullptr, f.db(), "Autumn"));
    EXPECT_FALSE(tracking);
    EXPECT_FALSE(bar.ShowChangeDisabled());
    // bar is a local object, so the global pointer to it is cleared before it goes out of scope.
    controls::SetCommandBar(nullptr);
    EXPECT_EQ(f.count("PREDMETNIKI"), 1);
    EXPECT_EQ(core::current().arrangementId, 1);
    EXPECT_EQ(core::current().timetableId, 8);
}

}  // namespace
}  // namespace dd::arrangements
