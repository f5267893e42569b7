/*
 * Checks the file dialog helper and the window helpers without a user. Answers are queued on a
 * scripted dialog backend in the order the dialogs will ask for them, and each request is recorded
 * so that its filter, file name and message can be compared afterwards. The other test moves and
 * hides real widgets.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "core/MGlavni.h"
#include "shell/MessageWindows.h"
#include "shell/WindowHelpers.h"
#include "platform/gui/DialogBackend.h"

using namespace dd::shell::ui;
using dd::gui::ScopedScriptedDialogs;
using Asked = dd::gui::ScriptedDialogBackend::Asked;

TEST(FileDialog, OpenInsistsOnAnExistingFileAndSaveAsksBeforeOverwriting) {
    MessageWindows windows;
    ScopedScriptedDialogs scripted;
    QTemporaryDir dir;
    const QString existing = dir.filePath("school.plr");
    // An empty file is enough, since only its existence counts.
    QFile(existing).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath("none.plr");

    scripted->answerPath(std::nullopt);
    // An empty answer stands for Cancel, and the result is then an empty string.
    EXPECT_EQ(FileDialog(kFileOpen, "Open", dir.path(), "", "Projects|*.plr"), "");
    EXPECT_EQ(scripted->asked()[0].file.filter, "Projects (*.plr)");
    // A description that names its pattern shows it once.
    scripted->clear();
    scripted->answerPath(std::nullopt);
    FileDialog(kFileOpen, "Open", dir.path(), "", kProjectFileFilter);
    EXPECT_EQ(scripted->asked()[0].file.filter, "Time tables (*.plr);;All files (*.*)");

    // Drops the recorded requests, so that the indexes below start at 0 again.
    scripted->clear();
    // A missing file brings the warning, and after OK the dialog opens again, so three answers are
    // used up in turn. The message names the file without its folder.
    scripted->answerPath(missing);
    scripted->answerButton(0);  // OK on the warning
    scripted->answerPath(existing);
    EXPECT_EQ(FileDialog(kFileOpen, "Open", dir.path(), "", ""), existing);
    EXPECT_EQ(scripted->messageTexts(), QStringList({"File  'none.plr' does not exist."}));

    scripted->clear();
    scripted->answerPath(existing);
    scripted->answerButton(1);  // No: the dialog opens again with the same name
    scripted->answerPath(std::nullopt);
    EXPECT_EQ(FileDialog(kFileSave, "Save", dir.path(), "new.plr", ""), "");
    ASSERT_EQ(scripted->asked().size(), 3u);
    EXPECT_EQ(scripted->asked()[0].file.fileName, "new.plr");
    EXPECT_EQ(scripted->asked()[1].message.text,
              "The project with this name already exists. Do you want to overwrite it?");
    EXPECT_EQ(scripted->asked()[2].what, Asked::SaveFile);
    // The reopened dialog offers the name just chosen, not the new.plr it was first called with.
    EXPECT_EQ(scripted->asked()[2].file.fileName, "school.plr");

    scripted->clear();
    // Saving under a name that does not exist asks nothing more, so a single answer is enough.
    scripted->answerPath(missing);
    EXPECT_EQ(FileDialog(kFileSave, "Save", dir.path(), "", ""), missing);
}

TEST(WindowHelpers, CentreOnTheMainWindowNeverNegative) {
    QWidget main, form;
    main.setGeometry(0, 0, 400, 300);
    form.resize(600, 100);
    SetMainWindow(&main);
    CenterOnMainWindow(&form);
    // Centring would give (400 - 600) / 2 = -100, which is raised to 0. With a width of 200 the
    // offset is (400 - 200) / 2 = 100.
    EXPECT_EQ(form.frameGeometry().x(), 0);
    form.resize(200, 100);
    CenterOnMainWindow(&form);
    EXPECT_EQ(form.frameGeometry().x(), main.frameGeometry().x() + 100);
    // The main window is a local of this test, so the helper must not keep its address.
    SetMainWindow(nullptr);

    QWidget a, b;
    // True hides both controls and false shows them.
    ShowTurnControls(&a, &b, true);
    EXPECT_TRUE(a.isHidden() && b.isHidden());
    ShowTurnControls(&a, &b, false);
    EXPECT_FALSE(a.isHidden() || b.isHidden());
}
