// The dialog "Unschedule subjects" by its keys through its entry point: how its rows spread,
// its answer and the option remembered from one showing to the next, also after Cancel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/IniFile.h"
#include "timetable/ui/FBrisanjeUrnikaOddelka.h"

namespace dd::timetable::ui {
namespace {

// Drives the unschedule dialog in two ways. The layout test builds it directly and reads labels,
// texts and positions, while the answer test goes through AskUnschedule and presses keys in the
// running dialog. Both start with the stored deletion option at "N", since the settings object is
// shared by the whole process and a value left by one test would reach the next. Ask can act on a
// modal dialog because a timer started beforehand fires inside the dialog's own event loop.
class UnscheduleDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = core::Settings().timetableDeletionOption;
        core::Settings().timetableDeletionOption = QStringLiteral("N");
    }
    void TearDown() override { core::Settings().timetableDeletionOption = saved; }
    // Opens the dialog through its entry point; act runs on it once it is shown.
    UnscheduleAnswer Ask(const QStringList& texts, bool teacherView,
                         std::function<void(FBrisanjeUrnikaOddelka&)> act) {
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<FBrisanjeUrnikaOddelka*>(QApplication::activeModalWidget());
            // Until the dialog is the active modal widget the cast gives null, and the next tick
            // tries again.
            if (!d) return;
            // Stopped before act runs, so that a tick during act cannot call it a second time on
            // the same dialog.
            poll.stop();
            act(*d);
        });
        poll.start();
        // Blocks until the dialog closes, so act must close it; poll and act are captured by
        // reference and outlive the call.
        return AskUnschedule(texts, teacherView);
    }

    QString saved;
};

TEST_F(UnscheduleDialog, ThreeTextsSpreadOverFourSlotsAndAFourthRowNamesUnitOrTeacher) {
    FBrisanjeUrnikaOddelka d;
    EXPECT_EQ(d.windowTitle(), "Unschedule subjects");
    EXPECT_EQ(d.Gumb(0)->Caption(), "Delete");
    EXPECT_EQ(d.Gumb(0)->KeyCaption(), "F10");
    EXPECT_EQ(d.Gumb(1)->Caption(), "Cancel");
    EXPECT_EQ(d.StatusLine()->textBox(0)->Caption().trimmed(), "You cannot undo deletion!");
    EXPECT_EQ(d.IStalno()->text(), "Unschedule permanent subjects");

    d.NapolniTekste({"Main", "T1", "I"}, false);
    // Children of a hidden window are never visible, so the checks on row 3 mean something only
    // once the dialog is shown.
    d.show();
    EXPECT_EQ(d.Label(0)->text(), "Arrangement:");
    EXPECT_EQ(d.Label(1)->text(), "Time table:");
    EXPECT_EQ(d.Label(2)->text(), "Turn:");
    EXPECT_EQ(d.Tekst(1)->text(), "T1");
    EXPECT_FALSE(d.Label(3)->isVisible());
    EXPECT_FALSE(d.Tekst(3)->isVisible());
    const int gapOfThree = d.Tekst(1)->y() - d.Tekst(0)->y();
    EXPECT_GT(gapOfThree, 0);
    EXPECT_NEAR(d.Tekst(2)->y() - d.Tekst(1)->y(), gapOfThree, 1);  // whole pixels
    EXPECT_LE(d.Tekst(2)->geometry().bottom(), d.Tekst(0)->parentWidget()->height());

    for (const bool teacher : {false, true}) {
        d.NapolniTekste({"Main", "T1", "I", "1A"}, teacher);
        EXPECT_TRUE(d.Tekst(3)->isVisible());
        EXPECT_EQ(d.Tekst(3)->text(), "1A");
        EXPECT_EQ(d.Label(3)->text(), teacher ? "Teacher:" : "Unit:");
    }
    // Four rows share the same height: they stand closer.
    EXPECT_LT(d.Tekst(1)->y() - d.Tekst(0)->y(), gapOfThree);
    EXPECT_LE(d.Tekst(3)->geometry().bottom(), d.Tekst(0)->parentWidget()->height());
}

TEST_F(UnscheduleDialog, TheAnswerFollowsTheKeyAndTheOptionIsRememberedEvenWhenCancelled) {
    // The tick differs from the remembered state in every case: "N" is ticked and cancelled,
    // leaving "Y"; that is unticked and confirmed, leaving "N"; that is ticked and confirmed,
    // leaving "Y".
    const struct {
        Qt::Key key;
        bool tick;
        bool confirmed;
        bool permanent;
    } cases[] = {{Qt::Key_Escape, true, false, false},
                 {Qt::Key_F10, false, true, false},
                 {Qt::Key_F10, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << c.tick);
        bool startedTicked = !c.tick;
        const UnscheduleAnswer answer = Ask({"Main", "T1", "I"}, false, [&](auto& d) {
            startedTicked = d.IStalno()->isChecked();
            // A click toggles the box, so it is made only when the state differs.
            if (d.IStalno()->isChecked() != c.tick) d.IStalno()->click();
            QTest::keyClick(&d, c.key);
        });
        EXPECT_EQ(answer.confirmed, c.confirmed);
        // After Escape this is false although the box was ticked; only the stored option keeps the
        // tick.
        EXPECT_EQ(answer.includePermanent, c.permanent);
        EXPECT_EQ(core::Settings().timetableDeletionOption, c.tick ? "Y" : "N");
        // Each showing starts as the previous one was left.
        if (&c != cases) EXPECT_EQ(startedTicked, (&c - 1)->tick);
    }
}

}  // namespace
}  // namespace dd::timetable::ui
