#include <gtest/gtest.h>

#include "platform/gui/DialogBackend.h"
#include "platform/gui/Twips.h"

using namespace dd::gui;

TEST(ScriptedDialogs, AnswersInOrderAndRecordsWhatWasAsked) {
    ScopedScriptedDialogs scripted;
    scripted->answerButton(1);
    scripted->answerPath(QString("/tmp/plan.plr"));
    scripted->answerPath(std::nullopt);

    MessageRequest question{MessageKind::Question, "DadadeDeziv", "Delete the unit?",
                            {"Yes", "No"}, 0, 1};
    EXPECT_EQ(dialogs().message(question), 1);
    EXPECT_EQ(dialogs().openFile({"Open", "/tmp", "", "Projects (*.plr)"}),
              std::optional<QString>("/tmp/plan.plr"));
    EXPECT_EQ(dialogs().saveFile({"Save", "/tmp", "x.csv", ""}), std::nullopt);
    // Nothing scripted any more: a message takes its default, a dialog is cancelled.
    EXPECT_EQ(dialogs().message(question), 0);
    EXPECT_EQ(dialogs().choosePrinter({{"PDF"}, "PDF"}), std::nullopt);

    ASSERT_EQ(scripted->asked().size(), 5u);
    EXPECT_EQ(scripted->asked()[1].what, ScriptedDialogBackend::Asked::OpenFile);
    EXPECT_EQ(scripted->asked()[1].file.title, "Open");
    EXPECT_EQ(scripted->messageTexts(), QStringList({"Delete the unit?", "Delete the unit?"}));
}

TEST(Twips, FifteenToAPixelRoundingHalvesToEven) {
    EXPECT_EQ(twipsToPixels(15500), 1033);
    EXPECT_EQ(twipsToPixels(22), 1);   // 1.47
    EXPECT_EQ(twipsToPixels(23), 2);   // 1.53
    EXPECT_EQ(twipsToPixels(-30), -2);
    EXPECT_EQ(pixelsToTwips(7), 105);
}
