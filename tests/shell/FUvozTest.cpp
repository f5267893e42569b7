// The page of a new project made from another project, with the dialogs scripted.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>

#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoText.h"
#include "core/ProjectFilesFixture.h"
#include "core/WriteTarget.h"
#include "platform/gui/DialogBackend.h"
#include "shell/FUvoz.h"
#include "support/Neighbour.h"

namespace dd::shell {
namespace {

class FUvozTest : public test::ProjectFilesFixture {
  protected:
    void SetUp() override {
        ProjectFilesFixture::SetUp();
        ASSERT_TRUE(core::OpenOptionDatabase());
    }
    // A source of exactly length characters with two arrangements, the first with a timetable.
    QString Source(int length) {
        const QString folder = dir.file("sub");
        QDir().mkpath(folder);
        const int nameLength = length - folder.size() - 1;
        const QString path = folder + "/" + QString(nameLength - 4, 'p') + ".plr";
        MakeDatabase(path);
        Exec(path, {"INSERT INTO ODDELKI VALUES (1, '1a', '')",
                    "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1'), (2, 'A2')",
                    "INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'U1')"});
        return path;
    }
    // A click of the planner: the box has the focus when its check is clicked.
    static void Click(controls::VoCheckBox* box) {
        box->setFocus(Qt::MouseFocusReason);
        box->check()->click();
    }
    gui::ScopedScriptedDialogs dialogs;
};

TEST_F(FUvozTest, ShowingThePageAsksForTheSourceAndListsItsArrangements) {
    const QString source = Source(90);
    ASSERT_EQ(source.size(), 90);
    dialogs->answerPath(source);
    FUvoz page;
    page.PrikaziForm(-1);
    QApplication::setActiveWindow(&page);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(dialogs->asked()[0].what, gui::ScriptedDialogBackend::Asked::OpenFile);
    EXPECT_EQ(page.pathField()->Text(), "..." + source.right(80));
    // The planner sees the whole shortened path, "..." included.
    EXPECT_GT(page.pathField()->width(),
              QFontMetrics(page.pathField()->font()).horizontalAdvance(page.pathField()->Text()));
    EXPECT_EQ(page.box(0)->Caption(),
              "Elementary data (buildings, rooms, subjects, units, teachers, programs) without "
              "students");
    EXPECT_EQ(page.box(0)->Value(), 1);
    EXPECT_TRUE(page.box(0)->Locked());
    EXPECT_FALSE(page.box(1)->Locked());
    EXPECT_TRUE(page.box(2)->Locked());
    EXPECT_TRUE(page.list(1)->isHidden());
    EXPECT_EQ(page.list(1)->Text(), "A1");

    Click(page.box(1));
    EXPECT_EQ(page.box(1)->Value(), 1);
    EXPECT_FALSE(page.list(1)->isHidden());
    EXPECT_FALSE(page.list(1)->Locked());  // two arrangements
    EXPECT_TRUE(page.list(1)->TabStop());
    EXPECT_FALSE(page.box(2)->Locked());
    Click(page.box(2));
    EXPECT_FALSE(page.list(2)->isHidden());
    EXPECT_EQ(page.list(2)->Text(), "U1");
    EXPECT_TRUE(page.list(2)->Locked());  // one timetable
    EXPECT_EQ(page.selection().Mode(), 2);

    Click(page.box(1));
    EXPECT_EQ(page.box(2)->Value(), 0);
    EXPECT_TRUE(page.box(2)->Locked());
    EXPECT_TRUE(page.list(1)->isHidden() && page.list(2)->isHidden());
    // A locked box takes no click.
    Click(page.box(2));
    EXPECT_EQ(page.box(2)->Value(), 0);
}

TEST_F(FUvozTest, SaveWritesTheNewProjectAndRefusesTheSourceItself) {
    const QString source = Source(60);
    dialogs->answerPath(source);
    FUvoz page;
    page.PrikaziForm(-1);
    dialogs->answerPath(source);
    messages.answers = {core::kAnswerYes};  // the save dialog's question about the existing file
    page.UvoziUrnik();
    EXPECT_TRUE(messages.has(core::kMsgWarning, "A project cannot be written over the file #."));
    EXPECT_FALSE(core::ProjectConnection().isOpen());

    const QString made = dir.file("made.plr");
    dialogs->answerPath(made);
    page.UvoziUrnik();
    EXPECT_EQ(dialogs->asked().back().what, gui::ScriptedDialogBackend::Asked::SaveFile);
    ASSERT_TRUE(core::ProjectConnection().isOpen());
    EXPECT_EQ(core::ProjectConnection().scalar("SELECT OZNAKA FROM ODDELKI").toString(), "1a");
    EXPECT_EQ(core::ProjectConnection().scalar("SELECT count(*) FROM PREDMETNIKI").toInt(), 0);
    EXPECT_EQ(core::Project().projectPath(), made);
}

// A new project at a neighbour's link in a shared sticky folder, whether it leads to a project
// of the planner's or nowhere, is refused naming the link before anything is asked; the file
// behind it stays as it was and no project is made.
TEST_F(FUvozTest, ANeighboursLinkInASharedFolderIsRefusedBeforeAnyQuestion) {
    const QString why = test::NoNeighbour();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString mine = MakeProject("mine.plr");
    const QByteArray before = FileBytes(mine);
    dialogs->answerPath(Source(60));
    FUvoz page;
    page.PrikaziForm(-1);
    for (const QString& target : {mine, dir.file("none.plr")}) {
        SCOPED_TRACE(target.toStdString());
        const QString link = test::NeighboursLinkInASharedFolder(
            dir.file("shared"), QFileInfo(target).fileName(), target);
        ASSERT_FALSE(link.isEmpty());
        messages.shown.clear();
        messages.answers = {core::kAnswerYes, core::kAnswerYes};
        dialogs->answerPath(link);
        page.UvoziUrnik();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].mode, core::kMsgWarning);
        EXPECT_EQ(messages.shown[0].text,
                  QString::fromLatin1(core::kOthersLinkText).replace('#', link));
        EXPECT_EQ(FileBytes(mine), before);
        EXPECT_FALSE(QFileInfo::exists(dir.file("none.plr")));
        EXPECT_FALSE(core::ProjectConnection().isOpen());
    }
}

// The boxes stand on the frame in its colour, not as pale stripes of their own.
TEST_F(FUvozTest, BoxesTakeTheColourOfTheirFrame) {
    dialogs->answerPath(Source(60));
    FUvoz page;
    page.resize(1100, 500);
    page.PrikaziForm(-1);
    const QImage shot = page.grab().toImage();
    const QWidget* frame = page.box(0)->parentWidget();
    const QColor frameColour = shot.pixelColor(frame->mapTo(&page, QPoint(4, frame->height() - 4)));
    for (int i = 0; i < 3; ++i) {
        const controls::VoCheckBox* box = page.box(i);
        // Right of the caption, inside the box.
        const QPoint inside = box->mapTo(&page, QPoint(box->width() - 3, box->height() / 2));
        EXPECT_EQ(shot.pixelColor(inside).name(), frameColour.name()) << "box " << i;
    }
}

}  // namespace
}  // namespace dd::shell
