#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <thread>
#include <vector>

#include "core/MGlavni.h"
#include "platform/db/DbError.h"

using namespace dd::core;

namespace {

// Records what the rules ask of the windows and answers modal windows from a script.
struct RecordingHandler : MessageHandler {
    struct Modal {
        QString text;
        int icon;
        std::vector<int> buttons;
    };
    std::vector<Modal> modals;
    std::vector<int> answers;
    QStringList progress;  // "show:<text>", "hide", "reshow", "final:<text>", "close"
    std::vector<int> beeps;
    std::vector<bool> pointer;

    int showModal(const QString& text, int icon, const std::vector<int>& buttons) override {
        modals.push_back({text, icon, buttons});
        if (answers.empty()) return static_cast<int>(buttons.size()) - 1;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void progressShow(const QString& t) override { progress << "show:" + t; }
    void progressHide() override { progress << "hide"; }
    void progressReshow() override { progress << "reshow"; }
    void progressFinal(const QString& t) override { progress << "final:" + t; }
    void progressClose() override { progress << "close"; }
    void beep(int type) override { beeps.push_back(type); }
    void setBusyPointer(bool b) override { pointer.push_back(b); }
};

struct FakeStatusLine : StatusLineTarget {
    QString text, warning;
    bool set = false, changed = false;
    int writes = 0;
    void setStatusText(const QString& t) override {
        text = t, warning.clear(), set = !t.isEmpty(), ++writes;
    }
    void setStatusWarningText(const QString& t) override {
        warning = t, set = !t.isEmpty(), ++writes;
    }
    bool statusTextSet() const override { return set; }
    void setStatusDataChanged(bool c) override { changed = c; }
};

class MessageInterface : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = setMessageHandler(&h);
        SetStatusLine(&line);
    }
    void TearDown() override {
        CloseProgressMessage();
        if (Busy()) SetBusy(false);
        ClearCurrentError();
        SetStatusLine(nullptr);
        setMessageHandler(previous_);
    }
    RecordingHandler h;
    FakeStatusLine line;
    MessageHandler* previous_ = nullptr;
};

}  // namespace

TEST(SubstituteHash, FillsFirstHashByKindOfValue) {
    struct Case {
        QString text;
        QVariant value;
        bool quote;
        QString expected;
    } cases[] = {
        {"Student # here", QString("Ana"), true, "Student  'Ana' here"},
        {"Student # here", QString("Ana"), false, "Student Ana here"},
        {"Student # here", QString(""), true, "Student  here"},
        {"Row #.", 12, true, "Row  12."},
        {"Row #.", -3, true, "Row -3."},
        {"Row #.", qint64(40000), true, "Row  40000."},
        {"Row #.", 1.5f, true, "Row  1.5."},
        {"Row #.", 1.5, true, "Row ."},         // double precision: dropped
        {"Row #.", true, true, "Row ."},        // Boolean: dropped
        {"Row #.", QVariant(), true, "Row ."},  // missing
        {"No hash", 5, true, "No hash"},
        {"# and #", QString("#x"), false, "#x and #"},  // brought in counts for the next call
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstituteHash(c.text, c.value, c.quote), c.expected) << qPrintable(c.text);
}

TEST_F(MessageInterface, EmptyTextBecomesInternalErrorWithWarningIconAndBeep) {
    EXPECT_EQ(ShowMessage(kMsgWarning, ""), 1);
    ASSERT_EQ(h.modals.size(), 1u);
    EXPECT_EQ(h.modals[0].text, "Internal error of DadadeDeziv.");
    EXPECT_EQ(h.modals[0].icon, kIconWarning);
    EXPECT_EQ(h.modals[0].buttons, std::vector<int>{32});
    EXPECT_EQ(h.beeps.size(), 1u);

    ShowMessage(kMsgInfo, "Done.");
    EXPECT_EQ(h.modals[1].icon, kIconInformation);
    EXPECT_EQ(h.beeps.size(), 1u);  // mode 0 is silent
    ShowMessage(kMsgError, "Bad.");
    EXPECT_EQ(h.modals[2].icon, kIconError);
    ShowMessage(44, "Odd.");  // unknown mode: flags 0, one OK, beep
    EXPECT_EQ(h.modals[3].icon, kIconInformation);
    EXPECT_EQ(h.beeps.size(), 3u);
}

TEST_F(MessageInterface, QuestionAnswersSixForYesSevenOtherwise) {
    h.answers = {0, 1};
    EXPECT_EQ(ShowMessage(kMsgQuestion, "Delete #?", QString("1A")), kAnswerYes);
    EXPECT_EQ(ShowMessage(kMsgQuestion, "Delete?"), kAnswerNo);
    EXPECT_EQ(ShowMessage(kMsgQuestion, "Delete?"), kAnswerNo);  // closed otherwise: last button
    EXPECT_EQ(h.modals[0].text, "Delete  '1A'?");
    EXPECT_EQ(h.modals[0].buttons, (std::vector<int>{46, 47}));
    EXPECT_EQ(h.modals[0].icon, kIconWarning);
}

TEST_F(MessageInterface, StatusWarningFillsBothHashesAndDropsMissingOne) {
    const QString text = "Student # in row # is already in the database.";
    EXPECT_EQ(ShowMessage(kMsgStatusWarning, text, QString("Ana"), 12), 0);
    EXPECT_EQ(line.warning, "Student  'Ana' in row  12 is already in the database.");
    ShowMessage(kMsgStatusWarning, text, QString("Ana"), 12, false);
    EXPECT_EQ(line.warning, "Student Ana in row  12 is already in the database.");
    ShowMessage(kMsgStatusWarning, text, QString("Ana"));
    EXPECT_EQ(line.warning, "Student  'Ana' in row  is already in the database.");
    ShowMessage(kMsgStatusWarning, "Row #.", 12, QString("extra"));  // nothing for arg2 to fill
    EXPECT_EQ(line.warning, "Row  12.");
    ShowMessage(kMsgStatus, "Saved.");
    EXPECT_EQ(line.text, "Saved.");
    EXPECT_TRUE(h.modals.empty());

    EXPECT_EQ(ShowMessage(kMsgStatusWarning, ""), 0);  // clears the line
    EXPECT_FALSE(line.set);
    EXPECT_EQ(line.text, "");
}

TEST_F(MessageInterface, OwnKeysAnswerWithTheChosenIndex) {
    SetBusy(true);
    h.answers = {2};
    EXPECT_EQ(ShowMessageWithButtons("Which one?", kIconWarning, {46, 50, 47}), 2);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(h.modals[0].buttons, (std::vector<int>{46, 50, 47}));
}

TEST_F(MessageInterface, StatusProceduresDoNothingBeforeTheCommandBarIsPlaced) {
    SetStatusLine(nullptr);
    EXPECT_EQ(ShowMessage(kMsgStatus, "x"), 0);
    EXPECT_EQ(ShowMessage(kMsgStatusWarning, ""), 0);
    SetStatusDataChanged(true);
    SetCommandBarDataChanged();
    EXPECT_EQ(line.writes, 0);
}

TEST_F(MessageInterface, AnyMessageEndsTheBusyState) {
    SetBusy(true);
    EXPECT_TRUE(Busy());
    ShowMessage(kMsgStatus, "Working");
    EXPECT_FALSE(Busy());
    EXPECT_EQ(h.pointer, (std::vector<bool>{true, false}));
}

TEST_F(MessageInterface, ScopedBusyEndsOnEveryWayOut) {
    try {
        ScopedBusy busy;
        EXPECT_TRUE(Busy());
        throw std::runtime_error("failed");
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(Busy());
    EXPECT_EQ(h.pointer, (std::vector<bool>{true, false}));
}

TEST_F(MessageInterface, ConfirmActionRestoresBusyOnlyWhenConfirmed) {
    const QString t1 = "Confirm deletion of turn #.";
    const QString t2 = "It will be deleted from all programs, arrangements, and timetables.";
    SetBusy(true);
    h.answers = {0};
    EXPECT_TRUE(ConfirmAction(t1, t2, QString("II"), CommandId::Delete));
    EXPECT_TRUE(Busy());
    EXPECT_EQ(h.modals[0].text, "Confirm deletion of turn  'II'.\r\n" + t2);
    EXPECT_EQ(h.modals[0].buttons,
              (std::vector<int>{ToInt(CommandId::Delete), ToInt(CommandId::Cancel)}));
    EXPECT_EQ(h.modals[0].icon, kIconWarning);

    h.answers = {1};
    EXPECT_FALSE(ConfirmAction(t1, "", QString("II"), CommandId::Delete));
    EXPECT_FALSE(Busy());
    EXPECT_EQ(h.modals[1].text, "Confirm deletion of turn  'II'.");
    EXPECT_EQ(ConfirmAction("", t2, {}, CommandId::Delete), false);  // closed: last button
    EXPECT_EQ(h.modals[2].text, t2);
}

TEST_F(MessageInterface, CurrentErrorModeMapsFileErrorsAndAppendsOthers) {
    SetCurrentError(kErrFileNotFound, "File not found");
    ShowMessage(kMsgCurrentError, "", QString("/tmp/a.plr"));
    EXPECT_EQ(h.modals.back().text, "File  '/tmp/a.plr' does not exist.");
    EXPECT_EQ(h.modals.back().icon, kIconWarning);

    SetCurrentError(kErrWriteProtected, "Permission denied");
    ShowMessage(kMsgCurrentError, "", QString("x"));
    EXPECT_EQ(h.modals.back().text,
              "File  'x' is write protected.\r\nRemove protection and try again.");

    // A full disk names the file the error knows, as a write-protected one does.
    dd::db::DbError full(dd::db::DbError::Kind::DiskFull, "database or disk is full", 13);
    full.setPath("/s/p.plr");
    ReportError(full);
    EXPECT_EQ(h.modals.back().text,
              "The disk of file  '/s/p.plr' is full.\r\nFree some space and try again.");
    EXPECT_EQ(h.modals.back().icon, kIconWarning);

    ReportError(dd::db::DbError(dd::db::DbError::Kind::DamagedFile, "damaged"));
    EXPECT_EQ(h.modals.back().text, "The file has incorrect structure.");
    EXPECT_EQ(h.modals.back().icon, kIconWarning);

    // A "#" in the description is not substituted.
    SetCurrentError(3265, "Item # not found");
    ShowMessage(kMsgCurrentError, "", QString("p"));
    EXPECT_EQ(h.modals.back().text, "Internal error of DadadeDeziv.\r\nItem # not found (3265)");
    EXPECT_EQ(h.modals.back().icon, kIconError);
}

TEST_F(MessageInterface, ProgressWindowLifecycle) {
    EXPECT_EQ(ShowMessage(kMsgCloseProgress, "Nothing open"), 0);  // no window: nothing
    EXPECT_TRUE(h.progress.isEmpty());

    ShowMessage(kMsgProgress, "Creating project #", QString("demo"));
    ShowMessage(kMsgProgress, "Copying");
    EXPECT_EQ(h.progress, QStringList({"show:Creating project  'demo' ...", "show:Copying ..."}));
    EXPECT_TRUE(ProgressOpen());

    ShowMessage(kMsgStatusWarning, "careful");  // status warning leaves it open
    EXPECT_TRUE(ProgressOpen());
    ShowMessage(kMsgStatus + kKeepProgress, "kept");
    EXPECT_TRUE(ProgressOpen());
    EXPECT_EQ(h.progress.mid(2), QStringList({"hide", "reshow"}));
    ShowMessage(kMsgStatus, "closes");
    EXPECT_FALSE(ProgressOpen());
    EXPECT_EQ(h.progress.last(), "close");

    ShowMessage(kMsgProgress, "Again");
    ShowMessage(kMsgCloseProgress, "");
    EXPECT_FALSE(ProgressOpen());

    h.progress.clear();
    ShowMessage(kMsgProgress, "Exporting");
    EXPECT_EQ(ShowMessage(kMsgCloseProgress, "Exported # rows.", 100), 0);
    EXPECT_EQ(h.progress,
              QStringList({"show:Exporting ...", "final:Exported  100 rows.", "close"}));
    EXPECT_EQ(h.beeps.back(), 3);  // the error sound
    EXPECT_FALSE(ProgressOpen());
}

// DoEvents runs the event loop at most once in kDoEventsIntervalMs: a loop that yields after
// every step gets an event delivered about once an interval, never after every call, and an
// event posted before a pause is delivered at the first call after it.
TEST(DoEventsTest, RunsTheEventLoopAtMostOnceAnInterval) {
    QObject target;
    int passes = 0;  // one event waits at a time, so each pass delivers one
    bool waiting = false;
    const auto post = [&] {
        if (waiting) return;
        waiting = true;
        QMetaObject::invokeMethod(
            &target,
            [&] {
                waiting = false;
                ++passes;
            },
            Qt::QueuedConnection);
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(kDoEventsIntervalMs + 5));
    ASSERT_TRUE(DoEventsDue());
    post();
    DoEvents();
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(waiting);

    QElapsedTimer clock;
    clock.start();
    const int calls = 2000;
    for (int i = 0; i < calls; ++i) {
        post();
        DoEvents();
    }
    const qint64 intervals = clock.elapsed() / kDoEventsIntervalMs + 1;
    EXPECT_LE(passes - 1, intervals);
    EXPECT_LT(passes, calls);

    std::this_thread::sleep_for(std::chrono::milliseconds(kDoEventsIntervalMs + 5));
    EXPECT_TRUE(DoEventsDue());
    post();
    const int before = passes;
    DoEvents();
    EXPECT_EQ(passes, before + 1);  // the first call after a pause runs the loop
}

namespace {

// Keeps the types of the events it receives, in order.
struct EventLog : QObject {
    std::vector<QEvent::Type> seen;
    bool event(QEvent* e) override {
        if (e->type() >= QEvent::MouseButtonPress && e->type() <= QEvent::KeyRelease)
            seen.push_back(e->type());
        return QObject::event(e);
    }
};

// A long run whose judge has every key wait; none reaches it here, as the events are sent to
// an object that is no window.
struct LongRunSwitch : RunInput {
    explicit LongRunSwitch(bool on) {
        if (on) SetLongRun(this);
    }
    ~LongRunSwitch() override { SetLongRun(nullptr); }
    Verdict judge(QObject*, QEvent*) override { return Verdict::Waits; }
};

}  // namespace

// Outside a long run a pass keeps the planner's input waiting, in the order typed, and lets
// everything else run; inside one it hands the input on. Either way an object closed by
// something the pass let run is deleted only once the caller is back in the event loop.
TEST(DoEventsTest, APassOutsideALongRunKeepsInputAndDeletionsForLater) {
    const std::vector<QEvent::Type> typed = {QEvent::KeyPress, QEvent::KeyRelease,
                                             QEvent::MouseButtonPress, QEvent::KeyPress};
    for (const bool longRun : {false, true}) {
        SCOPED_TRACE(longRun ? "inside a long run" : "outside a long run");
        QCoreApplication::sendPostedEvents();
        EventLog log;
        for (QEvent::Type type : typed) QCoreApplication::postEvent(&log, new QEvent(type));
        bool timerRan = false;
        QTimer::singleShot(0, [&] { timerRan = true; });
        auto* closed = new QObject;
        QPointer<QObject> watch(closed);
        QMetaObject::invokeMethod(
            closed, [closed] { closed->deleteLater(); }, Qt::QueuedConnection);

        LongRunSwitch run(longRun);
        DoEventsNow();
        EXPECT_TRUE(timerRan);
        EXPECT_EQ(log.seen, longRun ? typed : std::vector<QEvent::Type>{});
        EXPECT_TRUE(watch) << "deleted inside the pass";

        // Back in the event loop, what waited acts in order, one event a turn, and the closed
        // object goes.
        for (size_t turn = 0; turn <= typed.size(); ++turn) QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(log.seen, typed);
        EXPECT_FALSE(watch);
    }
}

// A modal window's own loop, entered from a pass, takes its input as ever.
TEST(DoEventsTest, AModalLoopInsideAPassTakesInput) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kDoEventsIntervalMs + 5));
    EventLog log;
    QTimer::singleShot(0, [&] {
        QEventLoop modal;
        QCoreApplication::postEvent(&log, new QEvent(QEvent::KeyPress));
        QTimer::singleShot(20, &modal, &QEventLoop::quit);
        modal.exec();
    });
    DoEventsNow();
    EXPECT_EQ(log.seen, std::vector<QEvent::Type>{QEvent::KeyPress});
}
