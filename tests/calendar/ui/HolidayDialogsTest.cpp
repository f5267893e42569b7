// The holiday and changed-day dialogs driven by their keys: their captions, their refusals on
// the status line, the two presses, and what they write.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "calendar/DateEntry.h"
#include "calendar/ui/FBrisiProsteDni.h"
#include "calendar/ui/FDodajProsteDni.h"
#include "calendar/ui/FSpremeniDan.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "support/ProjectFixture.h"
#include "support/ScriptedMessages.h"

namespace dd::calendar::ui {
namespace {

// Each test seeds tables through the shared fixture, builds one of the dialogs on that database,
// opens it as the active window and works it with simulated keys. The outcome is read from two
// sides: the dialog itself (status line, focus, captions, visibility) and row counts in the
// tables. Open has to come before the first key, since the keys go to whatever widget holds the
// focus. gtest builds a fresh fixture object for each test, so the seeded rows and recorded
// messages belong to that test's own members.
QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

class HolidayDialogs : public ::testing::Test {
  protected:
    // ASSERT_TRUE needs a void function and returns only from this helper, so a window that fails
    // to activate is recorded but the calling test runs on.
    static void Open(QDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // A real key press reaches the focused child first, so the key is sent there; the dialog
    // itself takes it only when no child has the focus.
    static void Key(QDialog& dialog, Qt::Key key) {
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
    }
    // Selecting the old text first makes the typed characters replace it instead of being inserted
    // into it. The focus stays in this field, so the next Key call starts from here.
    static void Type(controls::VoText* field, const QString& text) {
        field->textBox()->setFocus();
        field->textBox()->selectAll();
        QTest::keyClicks(field->textBox(), text);
    }
    test::ProjectFixture f;
    test::ScriptedMessages messages;
};

TEST_F(HolidayDialogs, AddHolidaysChecksTheReasonFirstAndWarnsOfAbsences) {
    f.insert("PROSTI_DNEVI",
             {{"DATUM_OD", D(2024, 10, 28)}, {"DATUM_DO", D(2024, 11, 1)}, {"RAZLOG", "Autumn"}});
    f.insert("ODSOTNOSTI_UCITELJEV", {{"ID_UCITELJA", 1}, {"OD_DNE", D(2024, 11, 4)}});
    // The dates go in backwards, 4 November before 1 November, and stay that way through the test;
    // the last check expects them stored in order.
    FDodajProsteDni dialog(f.db(), D(2024, 11, 4), D(2024, 11, 1));
    Open(dialog);
    EXPECT_EQ(dialog.Podlaga()->Caption(), "Free days:");
    EXPECT_TRUE(dialog.RazlogE()->isAncestorOf(QApplication::focusWidget()));
    // Two faults now stand at once, an empty reason and an unreadable date. The refusal must name
    // the reason, which fixes the order of the checks.
    Type(dialog.VeljaOdE(), "nonsense");
    Key(dialog, Qt::Key_Insert);
    EXPECT_EQ(dialog.StatusText(), "Specify reason.");

    Type(dialog.RazlogE(), "Fair");
    Key(dialog, Qt::Key_Insert);
    EXPECT_EQ(dialog.StatusText(), "Invalid date format");
    EXPECT_TRUE(dialog.VeljaOdE()->isAncestorOf(QApplication::focusWidget()));

    Type(dialog.VeljaOdE(), DateText(D(2024, 11, 4)));
    Key(dialog, Qt::Key_Insert);  // 1 to 4 November overlaps "Autumn"
    EXPECT_EQ(dialog.StatusText(), "Prosti dnevi se prekrivajo z Autumn");

    // "Autumn" ends on 1 November, so 2 to 4 November just clears it. The interval still holds the
    // absence of the 4th, which brings the warning instead of an immediate save.
    Type(dialog.VeljaDoE(), DateText(D(2024, 11, 2)));
    Key(dialog, Qt::Key_Insert);
    EXPECT_EQ(dialog.StatusText(), "All replacements in this interval will be deleted to.");
    EXPECT_EQ(dialog.Gumb(0)->Caption(), "Delete");
    EXPECT_EQ(dialog.Gumb(0)->KeyCaption(), "F9");
    EXPECT_TRUE(dialog.RazlogE()->Locked());
    // The first press only warns: the single row is still "Autumn".
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 1);
    Key(dialog, Qt::Key_F9);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.count("ODSOTNOSTI_UCITELJEV"), 0);
    EXPECT_EQ(f.count("PROSTI_DNEVI", "RAZLOG = 'Fair' AND DATUM_OD = ? AND DATUM_DO = ?",
                      {D(2024, 11, 2), D(2024, 11, 4)}),
              1);
}

TEST_F(HolidayDialogs, AFailedAddIsReportedAndKeepsWhatWasTyped) {
    FDodajProsteDni dialog(f.db(), D(2024, 12, 23), D(2024, 12, 24));
    Open(dialog);
    // The test depends on the store failing for these sixty characters. They are set by code, not
    // typed.
    const QString longReason(60, QChar('x'));
    dialog.RazlogE()->setText(longReason);
    Key(dialog, Qt::Key_Insert);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.modes.value(0), 5);
    EXPECT_EQ(dialog.RazlogE()->Text(), longReason);
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 0);
}

TEST_F(HolidayDialogs, DeleteHolidaysNamesTheHolidayAndDeletesItAlone) {
    const int id = int(f.insert(
        "PROSTI_DNEVI",
        {{"DATUM_OD", D(2024, 10, 28)}, {"DATUM_DO", D(2024, 11, 1)}, {"RAZLOG", "Autumn"}}));
    // A second holiday that must survive; with the two counts at the end it shows that one row
    // went and that it was the right one.
    f.insert("PROSTI_DNEVI",
             {{"DATUM_OD", D(2024, 12, 23)}, {"DATUM_DO", D(2025, 1, 3)}, {"RAZLOG", "Winter"}});
    FBrisiProsteDni dialog(f.db(), id, "Autumn", D(2024, 10, 28), D(2024, 11, 1));
    Open(dialog);
    EXPECT_EQ(dialog.Podlaga()->Caption(), "Delete: Autumn");
    EXPECT_EQ(dialog.VeljaOdE()->Text(), DateText(D(2024, 10, 28)));
    EXPECT_TRUE(dialog.VeljaDoE()->Locked());
    Key(dialog, Qt::Key_F9);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 1);
    EXPECT_EQ(f.count("PROSTI_DNEVI", "RAZLOG = 'Winter'"), 1);
}

TEST_F(HolidayDialogs, ChangeDayOffersTheWeekdaysAndWarnsBeforeSubstitutionsGo) {
    const QDate date = D(2024, 9, 11);  // a Wednesday
    f.insert("SUPLENCE", {{"VELJA_OD", date}, {"DAN", 3}});
    {
        FSpremeniDan dialog(f.db(), date);
        Open(dialog);
        EXPECT_EQ(dialog.Podlaga()->Caption(),
                  "Change day " + QLocale().toString(date, "dddd, dd. MM. yyyy") + " to:");
        ASSERT_EQ(dialog.Novdancb()->count(), 7);
        // Index 0 is Monday, so index i stands for weekday i + 1. Index 4, chosen further down, is
        // therefore stored as DAN = 5.
        EXPECT_EQ(dialog.Novdancb()->itemText(0), QLocale().dayName(1));
        EXPECT_EQ(dialog.Novdancb()->currentIndex(), 0);
        Key(dialog, Qt::Key_Insert);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Novdancb()->isEnabled());
        EXPECT_EQ(dialog.Gumb(0)->Caption(), "Delete");
        EXPECT_EQ(dialog.StatusText(), "All replacements in this interval will be deleted to.");
        Key(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Escape after the warning leaves both tables as they were, so the second dialog meets the
    // same substitution again.
    EXPECT_EQ(f.count("URNIK_DAN"), 0);
    EXPECT_EQ(f.count("SUPLENCE"), 1);

    FSpremeniDan dialog(f.db(), date);
    Open(dialog);
    dialog.Novdancb()->setCurrentIndex(4);  // Friday
    Key(dialog, Qt::Key_Insert);
    Key(dialog, Qt::Key_F9);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.count("SUPLENCE"), 0);
    EXPECT_EQ(f.count("URNIK_DAN", "DATUM = ? AND DAN = 5", {date}), 1);
}

}  // namespace
}  // namespace dd::calendar::ui
