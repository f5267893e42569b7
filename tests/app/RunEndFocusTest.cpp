// When a long run ends, the page takes its first key as it does when it is shown: the focus is
// back on the page's control. The construction by F5 disables the main window while it works,
// which leaves no control with the focus; once the run has ended, Space typed as the window
// system types it ticks the box the page had the focus on. The main window is the program's
// own, over a small school.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include "app/MainWindowStart.h"
#include "app/TypeAheadFixture.h"
#include "core/IniFile.h"
#include "core/MainWindowState.h"
#include "core/PageMap.h"
#include "shell/LongRun.h"
#include "shell/Navigation.h"
#include "support/ConstructionSchool.h"
#include "support/SeededProject.h"
#include "support/Typist.h"
#include "timetable/ui/FAvtomatskoTretjiKrog.h"
#include "timetable/ui/FUrnikAvtomatsko.h"

using namespace dd;

namespace {

// Units 1A and 1B of program P, each with two subjects of three hours taught by T1.
class RunEndFocusTest : public test::BusyTypeAheadBase {
  protected:
    RunEndFocusTest() { windowSize = QSize(1040, 700); }

    void seed() override {
        test::SeedConstructionSchool(*project);
        int subject = 100;
        for (int unit : {1, 2})
            for (int i = 0; i < 2; ++i) test::ConstructionSubject(*project, subject++, unit, 3);
        core::Settings().constructionOptions = {"N", "N", "N", "N", "N"};
    }

    int lessons() {
        return project->count("TERMINI", "ID_URNIKA = 1 AND ID_TURNUSA = 1 AND TIP = 'a'");
    }
};

// The construction, and the construction whose third round searches on (T1 may teach only on
// Mondays) until its window's Finish ends it: the focus in the round's window goes as the
// window hides.
TEST_F(RunEndFocusTest, TheConstructionPageTakesSpaceOnItsBoxOnceTheRunHasEnded) {
    for (const bool thirdRound : {false, true}) {
        SCOPED_TRACE(thirdRound ? "with the third round" : "without the third round");
        if (thirdRound) {
            project->db().execute("DELETE FROM TERMINI");
            for (int day = 2; day <= 5; ++day)
                for (int period = 0; period <= 15; ++period)
                    project->insert("PREPOVEDI_UCITELJEV",
                                    {{"ID_UCITELJA", 1}, {"DAN", day}, {"URA", period}});
        }
        core::Settings().constructionOptions = {"N", "N", "N", thirdRound ? "Y" : "N", "N"};
        show(core::page::kAutomatic);
        auto* page = qobject_cast<timetable::ui::FUrnikAvtomatsko*>(nav()->CurrentChildForm());
        ASSERT_NE(page, nullptr);
        auto* box = qobject_cast<QCheckBox*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << "the page shows with the focus on its first box";

        bool roundShown = false;
        QTimer finish;
        finish.setInterval(0);
        QObject::connect(&finish, &QTimer::timeout, [&] {
            if (timetable::ui::FAvtomatskoTretjiKrog* round = page->ProgressWindow()) {
                roundShown = true;
                round->Finish();
            }
        });
        finish.start();
        press(Qt::Key_F5);
        finish.stop();
        ASSERT_FALSE(shell::LongRun::Active());
        EXPECT_EQ(roundShown, thirdRound);
        EXPECT_GT(lessons(), 0) << "the construction ran";
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && page->isAncestorOf(focus)) << "the focus is in the page after the run";

        const bool ticked = box->isChecked();
        test::Typist typist(window.get());
        typist.type(Qt::Key_Space);
        ASSERT_TRUE(typist.waitDone(10000)) << "Space still waiting";
        EXPECT_NE(box->isChecked(), ticked) << "Space ticks the box";
    }
}

}  // namespace
