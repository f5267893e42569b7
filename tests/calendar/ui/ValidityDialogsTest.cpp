// The validity dialogs on their own: what they offer when they open, what they refuse on
// their status line (and where the focus goes), and that a refusal keeps them open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <utility>

#include "calendar/DateEntry.h"
#include "calendar/ui/FBrisiVeljavnostBloka.h"
#include "calendar/ui/FDodajVeljavnost.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "support/ProjectFixture.h"
#include "support/ScriptedMessages.h"

namespace dd::calendar::ui {
namespace {

// These tests seed turns, timetables and lessons, open a validity dialog on that database and
// press its keys. Lessons are added by each test itself, because the turns found in them decide
// what the add dialog offers. A refusal is checked by the status text together with the dialog
// still being visible, a success by the closed dialog and the row it wrote. Several tests go on
// with the same dialog after a refusal, so the text left in its fields carries over to the next
// step.
QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

class ValidityDialogs : public ::testing::Test {
  protected:
    // Only turns 2 and 3 are added here; turn 1, which a test expects to see as "I", has to come
    // from seedTimeStructure. Both timetables refer to row 1 of PREDMETNIKI, so that row is
    // inserted first.
    ValidityDialogs() {
        f.seedTimeStructure();
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("TURNUSI", {{"ID", 3}, {"OZNAKA", "III"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("URNIKI", {{"ID", 5}, {"ID_PREDMETNIKA", 1}, {"IME", "T1"}});
        f.insert("URNIKI", {{"ID", 6}, {"ID_PREDMETNIKA", 1}, {"IME", "Other"}});
    }
    // Day and hour are fixed because only the timetable and the turn matter to these tests.
    void Lesson(int timetable, int turn) {
        f.insert("TERMINI",
                 {{"ID_URNIKA", timetable}, {"DAN", 1}, {"URA", 1}, {"ID_TURNUSA", turn}});
    }
    static void Open(QDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    static void Key(QDialog& dialog, Qt::Key key) {
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
    }
    // The old text is selected so that typing replaces it; the dialogs open with dates already
    // filled in.
    static void Type(controls::VoText* field, const QString& text) {
        field->textBox()->setFocus();
        field->textBox()->selectAll();
        QTest::keyClicks(field->textBox(), text);
    }
    test::ProjectFixture f;
    test::ScriptedMessages messages;
};

TEST_F(ValidityDialogs, AddIntervalOffersTheTimetablesTurnsOrRefusesAnEmptyTimetable) {
    // The only lesson has turn 0, and the timetable still counts as empty: 0 is no turn.
    Lesson(5, 0);
    {
        FDodajVeljavnost dialog(f.db(), 5, "T1", D(2024, 9, 2), D(2024, 9, 30), false);
        Open(dialog);
        EXPECT_FALSE(dialog.Gumb(0)->Enabled());
        EXPECT_EQ(dialog.StatusText(), "Time table T1 is empty.");
        EXPECT_FALSE(dialog.ZacTurnusCB()->isVisible());
        // The key must do nothing while its button is disabled, so the dialog stays and no row
        // appears.
        Key(dialog, Qt::Key_Insert);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 0);

    // The turns go in as 3, then 1, beside the 0 from above. The list must show two entries with
    // "I" first, so it is ordered and leaves 0 out.
    Lesson(5, 3);
    Lesson(5, 1);
    FDodajVeljavnost dialog(f.db(), 5, "T1", D(2024, 9, 2), D(2024, 9, 30), false);
    Open(dialog);
    EXPECT_EQ(dialog.VeljaOdE()->Text(), DateText(D(2024, 9, 2)));
    EXPECT_TRUE(dialog.ZacTurnusCB()->isVisible());
    EXPECT_EQ(dialog.ZacTurnusCB()->count(), 2);
    EXPECT_EQ(dialog.ZacTurnusCB()->currentText(), "I");
    EXPECT_EQ(dialog.SteTurCB()->currentText(), "2");
    dialog.ZacTurnusCB()->setCurrentIndex(1);
    dialog.SteTurCB()->setCurrentIndex(0);
    Key(dialog, Qt::Key_Insert);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA",
                      "ID_URNIKA = 5 AND STEVILO_TURNUSOV = 1 AND ZACETNI_TURNUS_IZMENE_A = 3"),
              1);
}

// Every label stands on the line of the field it names.
TEST_F(ValidityDialogs, AddIntervalLabelsStandOnTheirFieldsLines) {
    // Two turns are needed, since the turn boxes are offered only when there is something to
    // choose.
    Lesson(5, 1);
    Lesson(5, 2);
    FDodajVeljavnost dialog(f.db(), 5, "T1", D(2024, 9, 2), D(2024, 9, 30), false);
    Open(dialog);
    // The return type is spelled out because a QLabel* and a nullptr would not deduce to one type.
    // A missing label comes back as null and stops the test at the assertion.
    auto label = [&dialog](const QString& text) -> QWidget* {
        for (QLabel* l : dialog.findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    };
    const std::pair<const char*, QWidget*> pairs[] = {
        {"From", dialog.VeljaOdE()},
        {"To", dialog.VeljaDoE()},
        {"Start with turn", dialog.ZacTurnusCB()},
        {"Number of turns", dialog.SteTurCB()},
    };
    for (const auto& [text, field] : pairs) {
        QWidget* l = label(QString::fromLatin1(text));
        ASSERT_TRUE(l) << text;
        // Both middles are mapped to the dialog, as label and field may sit in different parents.
        // One pixel is allowed because an integer rectangle's centre is rounded when its height is
        // even.
        const int labelMiddle = l->mapTo(&dialog, l->rect().center()).y();
        const int fieldMiddle = field->mapTo(&dialog, field->rect().center()).y();
        EXPECT_LE(std::abs(labelMiddle - fieldMiddle), 1) << text;
    }
}

TEST_F(ValidityDialogs, AddIntervalRefusesBadDatesAndOverlapsAndStaysOpen) {
    Lesson(5, 1);
    f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 6},
                                   {"VELJA_OD", D(2024, 10, 1)},
                                   {"VELJA_DO", D(2024, 10, 31)},
                                   {"STEVILO_TURNUSOV", 1},
                                   {"ZACETNI_TURNUS_IZMENE_A", 1}});
    FDodajVeljavnost dialog(f.db(), 5, "T1", D(2024, 9, 2), D(2024, 9, 30), true);
    Open(dialog);
    EXPECT_FALSE(dialog.ZacTurnusCB()->isVisible());  // a single-turn project
    Type(dialog.VeljaDoE(), "31.2.");
    Key(dialog, Qt::Key_Insert);
    EXPECT_EQ(dialog.StatusText(), "Invalid date format");
    EXPECT_TRUE(dialog.VeljaDoE()->isAncestorOf(QApplication::focusWidget()));

    // The interval becomes 2 September to 1 October and shares just one day with "Other", so the
    // end days count as part of a validity.
    Type(dialog.VeljaDoE(), DateText(D(2024, 10, 1)));
    Key(dialog, Qt::Key_Insert);
    EXPECT_EQ(dialog.StatusText(), "Veljavnost se prekriva z urnikom Other");
    EXPECT_TRUE(dialog.isVisible());

    Type(dialog.VeljaOdE(), DateText(D(2024, 9, 30)));  // backwards, touching
    Type(dialog.VeljaDoE(), DateText(D(2024, 9, 2)));
    Key(dialog, Qt::Key_Insert);
    EXPECT_FALSE(dialog.isVisible());
    // 30 September lies next to "Other", which starts on 1 October, and adjoining intervals are
    // accepted. The swapped dates are stored in order.
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA", "VELJA_OD = ? AND VELJA_DO = ?",
                      {D(2024, 9, 2), D(2024, 9, 30)}),
              1);
}

TEST_F(ValidityDialogs, UnscheduleSaysWhenNothingIsScheduledAndAFailureKeepsTheDialog) {
    FBrisiVeljavnostBloka dialog(f.db(), D(2024, 9, 2), D(2024, 9, 6), ReadTurnList(f.db()));
    Open(dialog);
    Key(dialog, Qt::Key_F11);
    EXPECT_EQ(dialog.StatusText(), "No timetable is scheduled for the given interval");
    EXPECT_TRUE(dialog.isVisible());

    // With this table gone the next press runs into a database error. The validity inserted below
    // gets it past the earlier refusal that nothing is scheduled.
    f.db().execute("DROP TABLE SUPLENCE");
    f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 5},
                                   {"VELJA_OD", D(2024, 9, 2)},
                                   {"VELJA_DO", D(2024, 9, 30)},
                                   {"STEVILO_TURNUSOV", 1},
                                   {"ZACETNI_TURNUS_IZMENE_A", 1}});
    Key(dialog, Qt::Key_F11);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.modes.value(0), 5);
    // The interval 2 to 6 September covers the start of the stored validity, so the unchanged
    // start date shows that the failure left no partial change.
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA", "VELJA_OD = ?", {D(2024, 9, 2)}), 1);
}

}  // namespace
}  // namespace dd::calendar::ui
