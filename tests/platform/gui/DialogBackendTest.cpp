#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTemporaryDir>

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

// The program checks a typed name itself ("File # does not exist."): the open dialog must let
// a name that does not exist through, and show each filter's pattern once.
TEST(QtFileDialog, OpenLetsAMissingNameThroughWhenTheProgramChecksIt) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.plr");
    dd::gui::FileRequest request;
    request.title = "Open project";
    request.folder = dir.path();
    request.filter = "Time tables (*.plr);;All files (*.*)";
    request.mustExist = false;
    auto dialog = dd::gui::makeFileDialog(nullptr, request, false);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Time tables (*.plr)", "All files (*.*)"}));
    dialog->show();
    dialog->selectFile(missing);
    static_cast<QDialog*>(dialog.get())->accept();  // the dialog's own check runs
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{missing});

    request.mustExist = true;
    auto strict = dd::gui::makeFileDialog(nullptr, request, false);
    EXPECT_EQ(strict->fileMode(), QFileDialog::ExistingFile);
}
