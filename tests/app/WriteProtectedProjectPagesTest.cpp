// A project without write permission, opened as the planner opens it: he is asked whether to
// open it read-only, and then a record saved by the page's keys (F5, a letter, F12) is refused
// saying why, the file unchanged to the byte, whoever runs the program (root in CI, whom the
// system lets write anything).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QTest>

#include "app/ProgramPagesFixture.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/OpenProject.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "platform/gui/DialogBackend.h"
#include "shell/MessageWindows.h"

using namespace dd;

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WriteProtectedProjectPagesTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        project.subject("MAT", "Mathematics");
        core::CloseConnection(core::ProjectConnection());
        ASSERT_EQ(::chmod(QFile::encodeName(project.path()).constData(), 0444), 0);
        ASSERT_TRUE(openNavigation(1040, 700));
    }
    void TearDown() override {
        NavigationFixture::TearDown();
        core::CloseProject();
        core::Project() = core::ProjectState();
    }

    // The program's message windows over the scripted dialogs, which record what was said.
    gui::ScopedScriptedDialogs dialogs;
    shell::ui::MessageWindows messageWindows;
};

TEST_F(WriteProtectedProjectPagesTest, OpensReadOnlyAfterAQuestionAndASaveSaysWhyWritingNothing) {
    const QString path = project.path();
    const QByteArray before = Bytes(path);
    dialogs->answerButton(0);  // Yes
    ASSERT_TRUE(core::OpenProject(path));
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts()[0].toStdString(),
              ("File  '" + path +
               "' is write protected.\r\n\r\nDo you want to open project  'project.plr' "
               "read-only?")
                  .toStdString());
    EXPECT_TRUE(core::Project().readOnly);

    // Edit, Elementary data, Subjects (Ctrl+3); edit the subject, a letter, save.
    ASSERT_TRUE(showPage(core::page::kSubjects));
    key(Qt::Key_F5);
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "x");
    key(Qt::Key_F12);

    const QStringList said = dialogs->messageTexts();
    ASSERT_EQ(said.size(), 2) << said.join("|").toStdString();
    EXPECT_EQ(said[1].toStdString(),
              core::SubstituteHash(QString::fromLatin1(core::kWriteProtectedProjectText), path)
                  .toStdString());
    EXPECT_TRUE(Bytes(path) == before) << "the file was written";
    EXPECT_EQ(core::ProjectConnection().scalar("SELECT group_concat(OZNAKA) FROM PREDMETI"),
              QVariant("MAT"));
}

}  // namespace
