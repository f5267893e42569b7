#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// A name typed without an extension in a save dialog gets the extension of the file type
// chosen there, in the dialog itself and in the scripted one alike; a name with one, and the
// type of any file, keep the name as typed.
TEST(QtFileDialog, SaveGivesANameTypedWithoutExtensionThatOfTheTypeChosen) {
    QTemporaryDir dir;
    dd::gui::FileRequest request;
    request.title = "Export data to ...";
    request.folder = dir.path();
    request.filter =
        "Comma delimited files (*.csv);;Html files (*.html);;XML files "
        "(*.xml);;All files (*.*)";
    request.mustExist = false;
    request.confirmOverwrite = false;
    const struct {
        const char* typed;
        int downs;  // presses of Down on the type box, from its first type
        const char* chosen;
    } cases[] = {{"zz", 2, "zz.xml"},
                 {"r_e_html", 1, "r_e_html.html"},
                 {"plain", 0, "plain.csv"},
                 {"any", 3, "any"},
                 {"named.txt", 2, "named.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(types && name);
            for (int i = 0; i < c.downs; ++i) QTest::keyClick(types, Qt::Key_Down);
            name->clear();
            QTest::keyClicks(name, c.typed);
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) dialog->reject();
        });
        QtDialogBackend qt;
        EXPECT_EQ(qt.saveFile(request), std::optional<QString>(dir.filePath(c.chosen)));

        ScopedScriptedDialogs scripted;
        scripted->chooseFilter(c.downs);
        scripted->answerPath(dir.filePath(c.typed));
        EXPECT_EQ(dialogs().saveFile(request), std::optional<QString>(dir.filePath(c.chosen)));
    }
}
