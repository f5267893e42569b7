#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <functional>

#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "platform/sys/Random.h"

using dd::controls::VoStatusLine;

namespace {

struct StatusLine : ::testing::Test {
    void SetUp() override {
        previous = dd::gui::setBeepObserver([this](int t) { beeps.push_back(t); });
        line.resize(400, 40);
        line.show();
    }
    void TearDown() override { dd::gui::setBeepObserver(previous); }
    QString cell(int i) const { return line.textBox(i)->Caption(); }
    int colour(int i) const { return line.textBox(i)->BackColorType(); }

    VoStatusLine line;
    std::vector<int> beeps;
    std::function<void(int)> previous;
};

}  // namespace

TEST_F(StatusLine, LayoutOfTheCells) {
    EXPECT_EQ(line.height(), 20);  // 300 twips whatever the host gave
    EXPECT_EQ(line.textBox(0)->geometry(), QRect(5, 1, 349, 18));
    EXPECT_EQ(line.textBox(1)->geometry(), QRect(356, 1, 39, 18));
    EXPECT_TRUE(line.textBox(1)->isVisible());
    EXPECT_FALSE(line.textBox(2)->isVisible());

    line.setStatusShown(true);
    EXPECT_FALSE(line.DataChangedShown());
    EXPECT_EQ(line.textBox(0)->width(), 289);  // 60 pixels narrower
    EXPECT_EQ(line.textBox(1)->geometry(), QRect(296, 1, 79, 18));
    EXPECT_EQ(line.textBox(2)->geometry(), QRect(377, 1, 19, 18));
    line.setStatus2("P");
    EXPECT_EQ(colour(2), 24);
    line.setStatus2("");
    EXPECT_EQ(colour(2), 7);

    VoStatusLine dialogLine;
    dialogLine.setDataChangedShown(false);
    dialogLine.resize(200, 20);
    dialogLine.show();
    EXPECT_EQ(dialogLine.textBox(0)->width(), 190);
    EXPECT_TRUE(dialogLine.textBox(1)->isHidden());
    dialogLine.setDataChanged(true);
    EXPECT_EQ(dialogLine.textBox(1)->Caption(), "Chg");  // computed into the hidden cell
}

TEST_F(StatusLine, MessagesWarningsAndTheirColours) {
    line.setWarningText("Bad value");
    EXPECT_EQ(cell(0), "Bad value ");
    EXPECT_EQ(colour(0), 9);
    EXPECT_TRUE(line.TextSet());
    EXPECT_EQ(beeps.size(), 1u);

    line.setWarningText("");  // empties the cell, keeps the warning colour
    EXPECT_EQ(cell(0), "");
    EXPECT_EQ(colour(0), 9);
    EXPECT_FALSE(line.TextSet());
    EXPECT_EQ(beeps.size(), 1u);

    line.setEmphasisedText("Note");
    EXPECT_EQ(colour(0), 9);
    EXPECT_EQ(beeps.size(), 1u);

    line.setText("");  // any Text resets the colour
    EXPECT_EQ(colour(0), 7);
    line.setText("Saved");
    EXPECT_EQ(cell(0), "Saved ");
    EXPECT_TRUE(line.TextSet());
}

TEST_F(StatusLine, ChangedMarkStaysWhileChangesArePending) {
    line.setDataChanged(false);  // already false: nothing
    EXPECT_EQ(colour(1), 7);
    line.setDataChanged(true);
    EXPECT_EQ(cell(1), "Chg");
    EXPECT_EQ(colour(1), 9);

    line.setText("Record saved");
    EXPECT_EQ(cell(1), "Chg");
    line.ShowProgress(5, 10, true);
    EXPECT_EQ(cell(1), "50%");
    line.ShowProgress(0, 10, true);
    EXPECT_EQ(cell(1), "Chg");
    line.ShowProgress(4, 10, false);  // a bar without percentage leaves the mark
    EXPECT_EQ(cell(1), "Chg");

    line.setDataChanged(false);
    EXPECT_EQ(cell(1), "");
    EXPECT_EQ(colour(1), 7);
    line.ShowProgress(3, 10, true);
    line.setText("x");
    EXPECT_EQ(cell(1), "");  // a percentage goes with the next message
}

TEST_F(StatusLine, ProgressBarAndPercentage) {
    struct Case {
        double value, total;
        bool shown;
        QString second;
        int width;
    } cases[] = {
        {5, 0, false, "", 0},        {-3, 10, false, "", 0},
        {12, 10, true, "100%", 347}, {5, 10, true, "50%", 174},  // 173.5 rounds to even
        {1, 3, true, "33%", 116},
    };
    for (const Case& c : cases) {
        line.ShowProgress(c.value, c.total, true);
        EXPECT_EQ(!line.progressBar()->isHidden(), c.shown) << c.value;
        EXPECT_EQ(line.TextSet(), c.shown) << c.value;
        EXPECT_EQ(cell(1), c.second) << c.value;
        if (c.shown) EXPECT_EQ(line.progressBar()->width(), c.width) << c.value;
    }
    line.ShowProgress(5, 10, false);
    EXPECT_EQ(cell(1), "");
    EXPECT_EQ(line.progressBar()->geometry().topLeft(), QPoint(6, 2));
}

// With a message on the line the bar fills the room right of its last letter, a resize
// keeps it there; the end of a progress display takes the bar and its percentage and leaves
// the message and what the second cell shows for the data.
TEST_F(StatusLine, TheBarStandsRightOfTheMessageAndEndsWithoutTakingIt) {
    line.setText("Wait");
    dd::controls::VoLabel* message = line.textBox(0);
    const int textEnd = message->x() + message->captionRect().left() +
                        int(std::ceil(message->drawnCaption().width));
    ASSERT_GT(textEnd, 6);
    line.ShowProgress(10, 10, true);
    EXPECT_EQ(line.progressBar()->x(), textEnd);
    EXPECT_EQ(line.progressBar()->x() + line.progressBar()->width(),
              message->x() + message->width() - 1)
        << "a full bar ends where the empty one would";
    line.resize(500, 40);
    EXPECT_EQ(line.progressBar()->x(), textEnd);

    struct Case {
        const char* before;  // what the second cell shows before the progress
        bool percent;
        QString after;
    };
    const Case cases[] = {{"", true, ""}, {"Chg", true, "Chg"}, {"Chg", false, "Chg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        line.setDataChanged(QString(c.before) == "Chg");
        line.setText("Wait");
        line.ShowProgress(1, 2, c.percent);
        line.endProgress();
        EXPECT_TRUE(line.progressBar()->isHidden());
        EXPECT_EQ(cell(0), "Wait ");
        EXPECT_EQ(cell(1), c.after);
    }
    line.setStatus1("board");
    line.endProgress();
    EXPECT_EQ(cell(1), "board") << "no percentage: the second cell is not the progress's";
}

TEST_F(StatusLine, BusyIndicatorDrawsAFreshRowOfDigits) {
    dd::sys::random().seed(7);
    line.setWarningText("w");
    line.ShowDelam();
    const QString row = cell(0);
    EXPECT_EQ(row.size(), 240);
    EXPECT_TRUE(QRegularExpression("^([01] ){120}$").match(row).hasMatch());
    EXPECT_EQ(cell(1), row.left(4));
    EXPECT_EQ(colour(0), 9);  // colour untouched
    EXPECT_TRUE(line.TextSet());
    line.ShowDelam();
    EXPECT_NE(cell(0), row);
}

TEST_F(StatusLine, MessageInterfaceReachesTheSharedLine) {
    dd::core::SetStatusLine(&line);
    line.setDataChanged(true);
    dd::core::ShowMessage(dd::core::kMsgStatusWarning, "Label # is taken.", QString("1A"));
    EXPECT_EQ(cell(0), "Label  '1A' is taken. ");
    EXPECT_EQ(colour(0), 9);
    EXPECT_EQ(cell(1), "Chg");  // a message does not remove the mark
    dd::core::ClearStatusText();
    EXPECT_EQ(cell(0), "");
    EXPECT_EQ(colour(0), 7);
    EXPECT_FALSE(line.TextSet());
    dd::core::SetStatusDataChanged(false);
    EXPECT_EQ(cell(1), "");
    dd::core::SetStatusLine(nullptr);
}

// A standing warning is not written over for its time, by a text, a warning or a clearing; the
// last of them shows once the time is up, and with none told it stays. A progress bar lays
// itself beside it.
TEST_F(StatusLine, AStandingWarningStandsItsTimeAndTheLastTextToldFollows) {
    struct Case {
        const char* what;
        std::function<void()> told;
        QString after;
    };
    const Case cases[] = {
        {"a text", [&] { line.setText("Printing page 3 of 9"); }, "Printing page 3 of 9 "},
        {"texts, the last one wins",
         [&] {
             line.setText("Printing page 3 of 9");
             line.setWarningText("Printing was stopped.");
         },
         "Printing was stopped. "},
        {"a clearing", [&] { line.setText(QString()); }, ""},
        {"nothing", [] {}, "Wait. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line.setStandingWarningText("Wait.", 300);
        c.told();
        line.ShowProgress(1, 2, false);
        EXPECT_EQ(cell(0), "Wait. ");
        EXPECT_TRUE(line.progressBar()->isVisible()) << "the bar stands beside it";
        EXPECT_EQ(line.keepsBack(), QString(c.what) != "nothing");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !line.keepsBack() && cell(0) == c.after; }, 2000))
            << cell(0).toStdString();
    }
}
