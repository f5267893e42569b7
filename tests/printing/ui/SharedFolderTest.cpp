// Every file the planner names, written into a folder that every user may write into and that
// has the sticky bit (/tmp): the exports (CSV, XML, HTML, the HTML report with its style sheet),
// the timetable site's frame set and the PDF. A neighbour's symbolic link there is never
// followed, whatever it leads to; the planner's own link is, and the question before a file is
// written over names where it leads.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "core/FileAside.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportExport.h"
#include "printing/TimetableBuilder.h"
#include "printing/ui/PrintoutPageFixture.h"
#include "support/Neighbour.h"
#include "support/Scoped.h"
#include "support/TempDir.h"

namespace dd::printing::test {
namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class SharedFolderTest : public PrintoutPageFixture {
  protected:
    // The messages shown so far as the planner reads them.
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < messages.texts.size(); ++i)
            out << core::SubstituteHash(
                core::SubstituteHash(messages.texts[i], messages.args[i], false),
                messages.details[i], false);
        return out;
    }
    void clearMessages() {
        messages.texts.clear();
        messages.args.clear();
        messages.details.clear();
    }
    bool told(const QString& text) const {
        for (const QString& message : shown())
            if (message.contains(text)) return true;
        return false;
    }
};

// One writer of a file the planner names, run on a name.
struct Writer {
    const char* name;
    const char* extension;
    std::function<void(const QString& path)> write;
};

TEST_F(SharedFolderTest, NoWriterFollowsANeighboursLinkInASharedFolder) {
    const QString why = dd::test::NoNeighbour();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    dd::test::TempDir dir;
    gui::ScopedScriptedDialogs dialogs;
    const dd::test::ScopedProgramPaths companions(DADA_PROGRAM_DIR);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString shared = dir.file("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString his = shared + "/his.txt";
    ASSERT_TRUE(dd::test::AsNeighbour("printf his > \"$1\" && chmod 0666 \"$1\"", {his}));
    const QString project = dir.file("example.plr");  // the planner's, readable by no one else
    Write(project, "the planner's project");
    ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0600), 0);

    school.setTurn(1);
    show(kPageUnits);
    choose(11);
    PrintUnitTimetables(PrintoutOptions(), {0, 11});
    const QList<Writer> writers = {
        {"CSV", ".csv", [](const QString& path) { ExportCsv(path); }},
        {"XML", ".xml", [](const QString& path) { ExportXml(path); }},
        {"HTML", ".html", [](const QString& path) { ExportHtml(path); }},
        {"HTML report", ".htm", [](const QString& path) { ExportHtmlReport(path); }},
        {"site", ".html",
         [&](const QString& path) {
             dialogs->answerPath(path);
             key(Qt::Key_F11);
         }},
        {"PDF", ".pdf",
         [&](const QString& path) {
             dialogs->answerPath(path);
             PrintDocument();
         }},
    };
    for (const Writer& writer : writers) {
        for (const QString& leadsTo : {his, project}) {
            const QString link = shared + "/" + writer.name + "-" +
                                 QFileInfo(leadsTo).baseName() + writer.extension;
            SCOPED_TRACE(link.toStdString());
            ASSERT_TRUE(dd::test::AsNeighbour("ln -s \"$1\" \"$2\"", {leadsTo, link}));
            clearMessages();
            writer.write(link);
            EXPECT_TRUE(told("The file " + link +
                             " was not written: it is a link of another user in a shared folder."))
                << shown().join(" | ").toStdString();
            EXPECT_FALSE(told("already exists")) << "asked to replace it";
            EXPECT_EQ(Bytes(his), "his");
            EXPECT_EQ(Bytes(project), "the planner's project");
            EXPECT_TRUE(QFileInfo(link).isSymLink());
        }
    }
    // Nothing was written beside the links either, nor beside what they lead to.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 13);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"example.plr", "shared"}));

    // The planner's own link there is followed; the question before the file it leads to is
    // written over names that file. No leaves it as it is.
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString mine = dir.file(QString("mine-") + writer.name + writer.extension);
        const QString link = shared + "/my-" + writer.name + writer.extension;
        Write(mine, "old");
        ASSERT_TRUE(QFile::link(mine, link));
        clearMessages();
        messages.answers = {core::kAnswerYes};
        writer.write(link);
        EXPECT_NE(Bytes(mine), "old");
        const bool asks = writer.name == QString("site") || writer.name == QString("PDF");
        if (asks) {
            EXPECT_TRUE(told(mine + " already exists. Do you want to replace it?"))
                << shown().join(" | ").toStdString();
        }
    }
}

}  // namespace
}  // namespace dd::printing::test
