// The copy dialogs driven by their keys on a small project: what they refuse on their
// status line, what they ask, what they write and what becomes current.

#include <gtest/gtest.h>

#include <QTest>

#include "controls/VoComboBox.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "support/ProjectFixture.h"
#include "timetable/TurnCopy.h"
#include "timetable/ui/FKopirajTurnus.h"
#include "timetable/ui/FKopirajUrnik.h"

namespace dd::timetable::ui {
namespace {

// Sends real key presses to the two copy dialogs over a seeded project database and checks the
// status line, the stored rows and the current selection. The fixture puts a recording message
// handler in place, seeds the rows and sets the global core::current(), which the dialogs read and
// change. Questions are answered by the handler from a flag, so a test decides beforehand how the
// next one ends. Failures are provoked by database triggers created after the seeding.
class Answers : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        // Keeps the low byte, so the list can be compared with constants such as
        // core::kMsgCurrentError whatever the higher bits of mode carry.
        modes << (mode & 0xff);
        return core::MessageHandler::showMessage(mode, text, arg1, arg2, quote);
    }
    int showModal(const QString& text, int, const std::vector<int>& buttons) override {
        asked << text;
        askedButtons = buttons;
        // 0 lets the turn copy go ahead and 1 stops it. confirm starts as false, so a test has to
        // opt in before data may be deleted.
        return confirm ? 0 : 1;
    }
    void beep(int) override {}
    QList<int> modes;
    QStringList asked;
    std::vector<int> askedButtons;
    bool confirm = false;
};

// Timetable 1 "T" of arrangement 1 with a lesson of unit 1A in turn I; turns I and II.
class CopyDialogs : public ::testing::Test {
  protected:
    CopyDialogs() {
        previous = core::setMessageHandler(&answers);
        f.seedTimeStructure();
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("ODDELKI", {{"ID", 1}, {"OZNAKA", "1A"}});
        f.insert("SKUPINE_ODDELKOV", {{"ID", 1}, {"OZNAKA", "1A"}});
        f.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", 1}, {"ID_SKUPINE", 1}});
        f.insert("PREDMETI", {{"ID", 100}, {"OZNAKA", "MAT"}});
        f.insert("SKUPINE_PREDMETOV", {{"ID", 100}, {"OZNAKA", "MAT"}});
        f.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}});
        f.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T"}});
        // The id is kept because Lesson writes it into ID_RAZPOREDA of the lessons it adds. The
        // assignment itself has turn 0, while the lesson placed from it below is in turn 1.
        row = static_cast<int>(f.insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                                                     {"ID_SKUPINE_ODDELKOV", 1},
                                                     {"ID_SKUPINE_PREDMETOV", 100},
                                                     {"ID_PREDMETA", 100},
                                                     {"ID_UCITELJA", 1},
                                                     {"ID_TURNUSA", 0}}));
        Lesson(1, 3, 1);
        // The order is arrangement id and name, timetable id and name, turn id and label. The
        // value is global and the tests change it, so it is set anew for each one.
        core::current() = {1, "Main", 1, "T", 1, "I"};
    }
    // The body runs before the members are destroyed, so the global handler no longer points at
    // answers when that goes away.
    ~CopyDialogs() override { core::setMessageHandler(previous); }

    void Lesson(int day, int period, int turn) {
        f.insert("TERMINI", {{"ID_URNIKA", 1},
                             {"ID_RAZPOREDA", row},
                             {"DAN", day},
                             {"URA", period},
                             {"TIP", "a"},
                             {"ID_TURNUSA", turn}});
    }
    static QString Status(controls::VoStatusLine* line) { return line->textBox(0)->Caption(); }
    // The window has to be active because QApplication::focusWidget() is null without an active
    // window. A failed ASSERT here returns from Open, not from the calling test.
    static void Open(QDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // The key goes to the child that has the focus, as a user's would, and climbs to the dialog if
    // the child leaves it unhandled. Without such a child the dialog gets it directly.
    static void Key(QDialog& dialog, Qt::Key key) {
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
    }

    test::ProjectFixture f;
    Answers answers;
    core::MessageHandler* previous = nullptr;
    int row = 0;
};

// "t" is refused although the stored name is "T", so the comparison ignores case, and three blanks
// count as an empty name. After a refusal the dialog stays open with the focus back in the name
// field.
TEST_F(CopyDialogs, TimetableCopyRefusesEmptyAndUsedNamesOnItsStatusLine) {
    FKopirajUrnik dialog(f.db(), "T", "T");
    Open(dialog);
    EXPECT_EQ(dialog.IzUrnikaE()->Text(), "T");
    EXPECT_EQ(dialog.UrnikImeE()->Text(), "T");
    const struct {
        const char* name;
        const char* warning;
    } cases[] = {{"t", "Time table with same name already exists."},
                 {"   ", "Name should not be empty."}};
    for (const auto& c : cases) {
        dialog.UrnikImeE()->setText(c.name);
        Key(dialog, Qt::Key_F7);
        EXPECT_EQ(Status(dialog.StatusLine()).trimmed(), c.warning);
        EXPECT_TRUE(dialog.isVisible());
        // The focus lies in an editor inside the compound control, hence the ancestor test instead
        // of a comparison with the control.
        EXPECT_TRUE(dialog.UrnikImeE()->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(f.count("URNIKI"), 1);
    EXPECT_EQ(core::current().timetableId, 1);
}

TEST_F(CopyDialogs, TimetableCopyMakesTheCopyCurrentAndCancelChangesNothing) {
    {
        FKopirajUrnik dialog(f.db(), "T", "T");
        Open(dialog);
        Key(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Written());
    }
    EXPECT_EQ(f.count("URNIKI"), 1);
    EXPECT_EQ(core::current().timetableId, 1);

    FKopirajUrnik dialog(f.db(), "T", "T");
    Open(dialog);
    // The blanks around the name are trimmed before it is stored; the checks below look for
    // 'Winter' without them.
    dialog.UrnikImeE()->setText(" Winter ");
    Key(dialog, Qt::Key_Return);  // Enter moves on and copies nothing
    EXPECT_TRUE(dialog.isVisible());
    Key(dialog, Qt::Key_F7);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Written());
    const int id = core::current().timetableId;
    EXPECT_NE(id, 1);
    EXPECT_EQ(core::current().timetableName, "Winter");
    EXPECT_EQ(f.count("URNIKI", "ID = ? AND IME = 'Winter'", {id}), 1);
    // Timetable 1 has one lesson, so its copy must have exactly one under the new id.
    EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = ?", {id}), 1);
}

// The trigger spares timetable 1 and fires at the first lesson written for a copy. That no second
// URNIKI row is found afterwards shows that a failed copy leaves no half-made timetable.
TEST_F(CopyDialogs, AFailedTimetableCopyIsReportedAndKeepsTheCurrentTimetable) {
    f.db().execute(
        "CREATE TRIGGER fail AFTER INSERT ON TERMINI WHEN NEW.ID_URNIKA <> 1 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    FKopirajUrnik dialog(f.db(), "T", "T");
    Open(dialog);
    dialog.UrnikImeE()->setText("Winter");
    Key(dialog, Qt::Key_F7);
    EXPECT_TRUE(answers.modes.contains(core::kMsgCurrentError));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.count("URNIKI"), 1);
    EXPECT_EQ(core::current().timetableId, 1);
    // The busy state has to be released on the error path too, not just after a successful copy.
    EXPECT_FALSE(core::Busy());
}

// One dialog goes through three presses of F8: without a target it refuses, with a declined
// question it keeps the lessons of turn II, and with a confirmed one it replaces them and closes.
TEST_F(CopyDialogs, TurnCopyNeedsATargetAndConfirmsDeletion) {
    Lesson(2, 5, 2);  // turn II has a lesson
    FKopirajTurnus dialog(f.db(), "I");
    Open(dialog);
    EXPECT_EQ(dialog.IzTurnusaE()->Text(), "I");
    EXPECT_EQ(dialog.Turns().recordCount(), 1);  // neither 0 nor the current turn

    Key(dialog, Qt::Key_F8);
    EXPECT_EQ(Status(dialog.StatusLine()).trimmed(), "The target turn is not selected.");
    EXPECT_TRUE(dialog.isVisible());

    dialog.TurnusDC()->setText("II");
    Key(dialog, Qt::Key_F8);
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked[0], "All data in turn  'II' will be deleted.\r\nConfirm deletion.");
    EXPECT_EQ(answers.askedButtons, (std::vector<int>{8, 31}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.count("TERMINI", "ID_TURNUSA = 2 AND DAN = 2"), 1);
    EXPECT_EQ(core::current().turnId, 1);

    answers.confirm = true;
    // Cleared first, so that the 1 read back below can come only from this copy.
    SetSourceTurnId(-1);
    Key(dialog, Qt::Key_F8);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(core::current().turnId, 2);
    EXPECT_EQ(core::current().turnLabel, "II");
    EXPECT_EQ(SourceTurnId(), 1);
    // The old lesson on day 2 is gone and the one from turn I, day 1 period 3, has taken its
    // place: one row in total.
    EXPECT_EQ(f.count("TERMINI", "ID_TURNUSA = 2"), 1);
    EXPECT_EQ(f.count("TERMINI", "ID_TURNUSA = 2 AND DAN = 1 AND URA = 3"), 1);
}

// Turn II starts an hour later: the lesson at Monday 15 would fall past the day there.
TEST_F(CopyDialogs, TurnCopyTellsHowManyLessonsItLeftOut) {
    f.insert("IZMENA_TURNUS", {{"ID_TURNUSA", 2}, {"ID_IZMENE", 1}, {"PRVA_URA_PON", 2}});
    Lesson(1, 15, 1);
    // Of the two lessons in turn I, the one at period 3 still fits and is copied, while the one at
    // 15 does not, which gives the "1 of 2" below.
    FKopirajTurnus dialog(f.db(), "I");
    Open(dialog);
    dialog.TurnusDC()->setText("II");
    Key(dialog, Qt::Key_F8);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.count("TERMINI", "ID_TURNUSA = 2"), 1);
    // Turn II was empty, so no deletion was asked about; the single entry is the report after the
    // copy. The handler answers it with 1, and the copy stands all the same.
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked[0],
              "1 of 2 lessons were not copied: at their new period the day ends, or their "
              "teacher or room is reserved or already taken. They stay unscheduled in the "
              "target turn.");
    EXPECT_EQ(core::current().turnId, 2);
}

// Three ways to end without a copy: no current timetable, Esc, and a database error. The blocks
// destroy their dialog before the next one opens.
TEST_F(CopyDialogs, TurnCopyRefusalsFailuresAndCancelLeaveTheCurrentTurn) {
    // -1 stands for no current timetable; the dialog must refuse on its status line and write
    // nothing.
    core::current().timetableId = -1;
    {
        FKopirajTurnus dialog(f.db(), "I");
        Open(dialog);
        dialog.TurnusDC()->setText("II");
        Key(dialog, Qt::Key_F8);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(Status(dialog.StatusLine()).trimmed().isEmpty());
        EXPECT_EQ(f.count("TERMINI", "ID_TURNUSA = 2"), 0);
    }
    core::current().timetableId = 1;
    {
        FKopirajTurnus dialog(f.db(), "I");
        Open(dialog);
        dialog.TurnusDC()->setText("II");
        Key(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(core::current().turnId, 1);
    }
    f.db().execute(
        "CREATE TRIGGER fail AFTER INSERT ON TERMINI WHEN NEW.ID_TURNUSA = 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    FKopirajTurnus dialog(f.db(), "I");
    Open(dialog);
    dialog.TurnusDC()->setText("II");
    Key(dialog, Qt::Key_F8);
    EXPECT_TRUE(answers.modes.contains(core::kMsgCurrentError));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(core::current().turnId, 1);
    EXPECT_EQ(core::current().turnLabel, "I");
    // The failed copy must not leave frame rows of the target turn behind either.
    EXPECT_EQ(f.count("ODDELKI_OKVIR"), 0);
    EXPECT_FALSE(core::Busy());
}

}  // namespace
}  // namespace dd::timetable::ui
