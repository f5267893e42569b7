// The construction page driven by F5 on a small school: the options, the Construct and
// Continue protocol, the run with its save, the third round's progress window and the melody.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "controls/VoCheckBox.h"
#include "platform/gui/MSistFun.h"
#include "controls/VoComndBar.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "core/PageMap.h"
#include "support/ProjectFixture.h"
#include "support/StatusTexts.h"
#include "support/TempDir.h"
#include "timetable/ui/FAvtomatskoTretjiKrog.h"
#include "timetable/ui/FUrnikAvtomatsko.h"
#include "timetable/ui/Melody.h"

namespace dd::timetable::ui {
namespace {

const int kF5 = gui::VirtualKeyFromQt(Qt::Key_F5);

class Messages : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        modes << (mode & 0xff);
        return core::MessageHandler::showMessage(mode, text, arg1, arg2, quote);
    }
    int showModal(const QString&, int, const std::vector<int>&) override { return 0; }
    void beep(int) override {}
    QList<int> modes;
};

using test::StatusTexts;

// One building with room R; units 1A and 1B; teachers T1 and T2; timetable 1 of arrangement 1
// in turn I. Subjects are added by each test: Subject(unit, hours, teacher, room).
class ConstructionPage : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = core::setMessageHandler(&messages);
        f.seedTimeStructure();
        f.insert("STAVBE", {{"ID", 1}, {"OZNAKA", "A"}});
        f.insert("PROSTORI", {{"ID", 10}, {"OZNAKA", "R"}, {"KABINET", 0}, {"ID_STAVBE", 1}});
        f.insert("SKUPINE_PROSTOROV", {{"ID", 10}, {"OZNAKA", "R"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("PROGRAMI", {{"ID", 1}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 1}});
        f.insert("IZMENE", {{"ID", 2}, {"OZNAKA", "B"}});
        for (int u : {1, 2}) {
            const QString label = u == 1 ? "1A" : "1B";
            f.insert("ODDELKI", {{"ID", u}, {"OZNAKA", label}});
            f.insert("SKUPINE_ODDELKOV", {{"ID", u}, {"OZNAKA", label}});
            f.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u}, {"ID_SKUPINE", u}});
            f.insert("SKUPINE_ODDELKOV",
                     {{"ID", 30 + u}, {"OZNAKA", "$" + label}, {"ID_RAZ_PREDMETNIKA", 1}});
            f.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u}, {"ID_SKUPINE", 30 + u}});
            f.insert("ODDELKI_V_PREDMETNIKU",
                     {{"ID_ODDELKA", u}, {"ID_PREDMETNIKA", 1}, {"ID_IZMENE", 1}});
        }
        f.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}});
        f.insert("UCITELJI", {{"ID", 2}, {"OZNAKA", "T2"}});
        f.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T"}});
        core::current() = {1, "Main", 1, "T", 1, "I"};
        core::Settings().constructionOptions = {"N", "N", "N", "N", "N"};
        core::ClearTabLoaded();
        core::SetThirdRoundRunning(false);

        controls::SetCommandBar(&bar);
        host.resize(15000 / 15, 9400 / 15);
        bar.setParent(&host);
        bar.setGeometry(0, 7800 / 15, host.width(), 1270 / 15);
        page = new FUrnikAvtomatsko(&host);
        page->setGeometry(0, 0, host.width(), 7800 / 15);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override {
        delete page;
        controls::SetCommandBar(nullptr);
        core::setMessageHandler(previous);
        core::SetThirdRoundRunning(false);
    }

    // A subject of its own for the unit with the weekly hours, taught in the room group.
    void Subject(int unit, int hours, int teacher, const QVariant& room = {}) {
        const int id = 100 + subjects++;
        f.insert("PREDMETI", {{"ID", id}, {"OZNAKA", QString("S%1").arg(id)}});
        f.insert("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", QString("S%1").arg(id)}});
        f.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", 1},
                                         {"ID_SKUPINE_PREDMETOV", id},
                                         {"ID_TURNUSA", 0},
                                         {"STEVILO_UR", hours},
                                         {"DOLZINA_TERMINA", 1},
                                         {"ZAHTEVNOST", 2}});
        f.insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                              {"ID_SKUPINE_ODDELKOV", 30 + unit},
                              {"ID_PROGRAMA", 1},
                              {"ID_SKUPINE_PREDMETOV", id},
                              {"ID_PREDMETA", id},
                              {"ID_UCITELJA", teacher},
                              {"ID_SKUPINE_PROSTOROV", room},
                              {"ID_TURNUSA", 0}});
    }
    void Show() { page->PrikaziForm(46); }
    void HardSchool();
    void F5() {
        int key = kF5;
        bar.ProcessKey(key, 0);
    }
    QString Status() const { return bar.StatusLine()->textBox(0)->Caption().trimmed(); }
    QString Key() const { return bar.Button(0)->Caption(); }
    int Lessons() { return f.count("TERMINI", "ID_URNIKA = 1 AND ID_TURNUSA = 1 AND TIP = 'a'"); }
    void Grab(const QString& name) {
        if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
            host.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/" + name + ".png");
    }

    test::ProjectFixture f;
    Messages messages;
    core::MessageHandler* previous = nullptr;
    QWidget host;
    controls::VoComndBar bar;
    FUrnikAvtomatsko* page = nullptr;
    int subjects = 0;
};

TEST_F(ConstructionPage, ShowsTheOptionsAndConstructWithTheBrakeOnlyForSeveralBuildings) {
    core::Settings().constructionOptions = {"N", "Y", "Y", "N", "N"};
    Show();
    EXPECT_EQ(page->AvtoCon()->Caption(), "Automatic");
    EXPECT_EQ(page->Kabineti()->Caption(), "Use free general purpose rooms");
    EXPECT_EQ(page->TretjiKrog()->Caption(),
              "At the end of the first cycle continue until stopped.");
    EXPECT_EQ(Key(), "Construct");
    EXPECT_EQ(bar.Button(0)->KeyCaption(), "F5");
    EXPECT_TRUE(page->Selitev()->isHidden());
    EXPECT_EQ(page->Selitev()->Value(), 0);
    EXPECT_EQ(page->Kabineti()->Value(), 1);
    EXPECT_EQ(page->TretjiKrog()->Value(), 0);
    EXPECT_EQ(core::Settings().constructionOptions[1], "Y");  // the stored flag stays
    Grab("construction-page");
    // Enter moves on from option to option.
    page->Kabineti()->check()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(page->TretjiKrog()->isAncestorOf(QApplication::focusWidget()));

    // A click of the planner mirrors the box into the settings.
    const auto click = [](controls::VoCheckBox* box) {
        QTest::mouseClick(box->check(), Qt::LeftButton, {}, QPoint(8, box->check()->height() / 2));
    };
    click(page->TretjiKrog());
    EXPECT_EQ(core::Settings().constructionOptions[3], "Y");
    click(page->Kabineti());
    EXPECT_EQ(core::Settings().constructionOptions[2], "N");

    f.insert("STAVBE", {{"ID", 2}, {"OZNAKA", "B"}});
    Show();
    EXPECT_FALSE(page->Selitev()->isHidden());
    EXPECT_EQ(page->Selitev()->Value(), 1);
    EXPECT_EQ(page->Selitev()->Caption(), "Insert a brake when the building is changed");
}

TEST_F(ConstructionPage, ConstructsSavesAndReportsTheShareWithF5) {
    Subject(1, 4, 1);
    Subject(2, 3, 2, 10);
    Show();
    StatusTexts shown;
    core::SetStatusLine(&shown);
    F5();
    core::SetStatusLine(bar.StatusLine());
    EXPECT_EQ(Lessons(), 7);
    EXPECT_EQ(shown.texts, QStringList({"Saving data ...", "Constructed: 100%"}));
    EXPECT_TRUE(page->SestavljenoL()->isVisible());
    EXPECT_EQ(page->SestavljenoL()->text(), "Automatic construction is finished.");
    EXPECT_EQ(page->PressCount(), 0);
    EXPECT_EQ(Key(), "Construct");
    EXPECT_FALSE(core::Busy());
    EXPECT_TRUE(messages.modes.isEmpty());  // no melody file and no player: nothing to say
    Grab("construction-finished");

    // Everything is placed now.
    F5();
    EXPECT_EQ(Status(), "There is no unassigned subjects in the timetable");
    EXPECT_EQ(page->PressCount(), 0);
    EXPECT_FALSE(page->SestavljenoL()->isVisible());
}

TEST_F(ConstructionPage, OverbookedRoomsWaitForContinueUntilThePageIsShownAgain) {
    Subject(1, 10, 1, 10);
    Subject(2, 10, 2, 10);
    Show();
    F5();
    EXPECT_EQ(Status(), "Overbooked rooms: R");
    EXPECT_EQ(Key(), "Continue");
    EXPECT_EQ(page->PressCount(), 1);
    EXPECT_EQ(Lessons(), 0);

    Show();  // leaving and returning discards the prepared run
    EXPECT_EQ(Key(), "Construct");
    EXPECT_EQ(page->PressCount(), 0);
    F5();
    EXPECT_EQ(Status(), "Overbooked rooms: R");
    F5();  // Continue
    EXPECT_GT(Lessons(), 0);
    EXPECT_TRUE(Status().startsWith("Constructed: "));
    EXPECT_EQ(Key(), "Construct");
}

TEST_F(ConstructionPage, RefusesWithoutDataAndOnAScheduledTimetable) {
    Show();
    F5();
    EXPECT_EQ(Status(), "Not enough data was entered in the arrangement to construct timetable.");
    EXPECT_EQ(page->PressCount(), 0);

    Subject(1, 2, 1);
    f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 1}, {"VELJA_OD", "2026-09-01"}});
    Show();
    EXPECT_EQ(Status(),
              "The timetable is already scheduled. The construction of timetables is disabled.");
    EXPECT_FALSE(bar.Button(0)->Enabled());
    F5();
    EXPECT_EQ(Lessons(), 0);
}

// F5 without a chosen timetable (an arrangement made current that has none) is refused before
// the run begins, saying what to choose; a run whose save fails (its timetable removed
// meanwhile) is told as a failure, and neither leaves a word of a run on the status line.
TEST_F(ConstructionPage, ARunWithoutATimetableIsRefusedAndAFailedOneLeavesNoStatusBehind) {
    struct Case {
        const char* what;
        int timetableId;
        QString status;  // after the press
        bool failureTold;
    };
    const Case cases[] = {
        {"no timetable chosen", -1,
         "No timetable is chosen: choose one in Edit, Time tables, Selection.", false},
        {"a timetable removed meanwhile", 7, "", true},
    };
    Subject(1, 3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::current().timetableId = c.timetableId;
        Show();
        messages.modes.clear();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : page, Qt::Key_F5);
        EXPECT_EQ(Status().toStdString(), c.status.toStdString());
        EXPECT_EQ(messages.modes.contains(core::kMsgCurrentError) ||
                      messages.modes.contains(core::kMsgError),
                  c.failureTold)
            << messages.modes.size();
        EXPECT_EQ(page->PressCount(), 0);
        EXPECT_EQ(Key(), "Construct");
        EXPECT_EQ(f.count("TERMINI", "TIP = 'a'"), 0) << "nothing was saved";
        EXPECT_TRUE(page->isEnabled());
    }
}

// T1 may teach only on Monday: most of his fifteen hours in 1A and 1B cannot be placed, and
// round three searches on until it is stopped.
void ConstructionPage::HardSchool() {
    for (int day = 2; day <= 5; ++day)
        for (int period = 0; period <= 15; ++period)
            f.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", day}, {"URA", period}});
    Subject(1, 5, 1);
    Subject(2, 5, 1);
    Subject(1, 5, 1);
    core::Settings().constructionOptions = {"N", "N", "N", "Y", "N"};
    Show();
}

TEST_F(ConstructionPage, RoundThreeShowsItsWindowUntilFinish) {
    HardSchool();

    bool seen = false;
    // The rounds let the message loop run: the check waits for the third round's window,
    // which lets the loop run as soon as it is shown.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, page, [&] {
        FAvtomatskoTretjiKrog* window = page->ProgressWindow();
        if (!window || seen) return;
        seen = true;
        watch.stop();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->DrugiKrogFrame()->Caption(), "Construct until finished or stopped");
        EXPECT_EQ(window->Caption(0)->Caption(), "Time since the start:");
        EXPECT_EQ(window->Caption(1)->Caption(), "Time since the last change:");
        EXPECT_EQ(window->Caption(2)->Caption(), "Number of changes:");
        EXPECT_EQ(window->Caption(3)->Caption(), "Constructed: ");
        EXPECT_EQ(window->Gumb()->Caption(), "Finish");
        EXPECT_EQ(window->NaslovL(2)->text(), "DadadeDeziv");
        EXPECT_TRUE(core::ThirdRoundRunning());  // the main window refuses to close
        EXPECT_FALSE(page->isEnabled());
        EXPECT_TRUE(page->Timer1()->isActive());
        EXPECT_EQ(page->Timer1()->interval(), 200);
        QTest::qWait(450);
        EXPECT_GE(page->WheelCell(), 1);
        EXPECT_EQ(window->ShownCell(), page->WheelCell());
        EXPECT_TRUE(window->Value(3)->Caption().contains(" / 15 = "));
        if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
            host.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/third-round.png");
        window->setFocus();
        QTest::keyClick(window, Qt::Key_F5);
        QTest::keyClick(window, Qt::Key_F5);  // twice does no harm
    });
    watch.start();
    F5();
    EXPECT_TRUE(seen);
    EXPECT_EQ(page->ProgressWindow(), nullptr);
    EXPECT_FALSE(core::ThirdRoundRunning());
    EXPECT_FALSE(page->Timer1()->isActive());
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(Status().startsWith("Constructed: "));
    EXPECT_GT(Lessons(), 0);
}

// The page keeps its progress window between runs: each run shows it from the wheel's first
// cell with no figures of the run before.
TEST_F(ConstructionPage, EveryRunShowsRoundThreesWindowFromItsStart) {
    HardSchool();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        bool seen = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, page, [&] {
            FAvtomatskoTretjiKrog* window = page->ProgressWindow();
            if (!window || seen) return;
            seen = true;
            watch.stop();
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->ShownCell(), 0);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(window->Value(i)->Caption(), "");
            QTest::qWait(450);  // the timer fills the figures and turns the wheel
            EXPECT_GE(window->ShownCell(), 1);
            EXPECT_FALSE(window->Value(3)->Caption().isEmpty());
            QTest::keyClick(window, Qt::Key_F5);
        });
        watch.start();
        F5();
        EXPECT_TRUE(seen);
        EXPECT_EQ(page->ProgressWindow(), nullptr);
        EXPECT_TRUE(page->isEnabled());
    }
}

// A round three that is over before the event loop runs again has shown nothing, and one
// that ran longer has taken down what it showed: either way the page stands as before.
TEST_F(ConstructionPage, AQuickRoundThreeLeavesThePageAsItWas) {
    Subject(1, 4, 1);
    Subject(2, 3, 2, 10);
    core::Settings().constructionOptions = {"N", "N", "N", "Y", "N"};
    Show();
    bool seen = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, page, [&] { seen = seen || page->ProgressWindow(); });
    watch.start();
    core::DoEventsNow();
    F5();
    watch.stop();
    EXPECT_EQ(Lessons(), 7);
    EXPECT_TRUE(Status().startsWith("Constructed: "));
    EXPECT_EQ(page->ProgressWindow(), nullptr);
    EXPECT_FALSE(core::ThirdRoundRunning());
    EXPECT_FALSE(page->Timer1()->isActive());
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (!seen) EXPECT_EQ(page->findChildren<FAvtomatskoTretjiKrog*>().size(), 0);
}

TEST_F(ConstructionPage, ClosingThePageEndsRoundThreeAndTheRunSaves) {
    HardSchool();
    bool refused = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, page, [&] {
        if (!page->ProgressWindow()) return;
        watch.stop();
        // The run is still on the stack: the page stays until it has saved.
        refused = !page->close();
    });
    watch.start();
    F5();
    EXPECT_TRUE(refused);
    EXPECT_EQ(page->ProgressWindow(), nullptr);
    EXPECT_FALSE(core::ThirdRoundRunning());
    EXPECT_GT(Lessons(), 0);
}

TEST_F(ConstructionPage, TheMelodyPlaysAfterARunAndStopsWhenThePageIsLeft) {
    test::TempDir folder;
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QFile melody(QString::fromLatin1(kMelodyFile));
    ASSERT_TRUE(melody.open(QIODevice::WriteOnly));
    melody.close();
    Melody::SetPlayer("sh", {"-c", "sleep 30"});
    Subject(1, 2, 1);
    Show();
    F5();
    EXPECT_TRUE(page->Music()->Playing());
    page->hide();
    EXPECT_FALSE(page->Music()->Playing());
    Melody::SetPlayer({}, {});
    QDir::setCurrent(before);
}

}  // namespace
}  // namespace dd::timetable::ui

