#pragma once
// A program folder of its own for each test of the option database and the project files:
// the template pl.opp built from the schema code, the settings file and pl.opm beside it,
// the messages recorded instead of shown and the main window's side recorded too.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "support/TempDir.h"

namespace dd::test {

struct ShownMessage {
    int mode;
    QString text;
    QVariant arg1;
    QVariant arg2;
};

class RecordingMessages : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool) override {
        shown << ShownMessage{mode & 0xff, text, arg1, arg2};
        if ((mode & 0xff) != core::kMsgQuestion) return (mode & 0xff) <= 5 ? 1 : 0;
        if (onQuestion) std::exchange(onQuestion, nullptr)();
        return answers.isEmpty() ? core::kAnswerNo : answers.takeFirst();
    }
    bool has(int mode, const QString& text) const {
        for (const ShownMessage& m : shown)
            if (m.mode == mode && m.text == text) return true;
        return false;
    }
    bool hasMode(int mode) const {
        for (const ShownMessage& m : shown)
            if (m.mode == mode) return true;
        return false;
    }
    QList<ShownMessage> shown;
    QList<int> answers;
    // Runs once when the next question is asked, before it is answered (another program
    // letting go of a file meanwhile).
    std::function<void()> onQuestion;
};

class RecordingFrame : public core::ProjectFrame {
  public:
    void EnableProjectMenus(bool open) override {
        menusOpen = open;
        if (!open) caption = "DadadeDeziv";
    }
    void SetCaption(const QString& c) override { caption = c; }
    void NapisiImeSole(const QString& name) override { schoolName = name; }
    void ResetTabGroups() override { ++tabResets; }
    bool menusOpen = false;
    QString caption;
    QString schoolName;
    int tabResets = 0;
};

// Another program writing a project through SQLite: the sqlite3 shell in a process of its own,
// its transaction begun and a row written, not yet committed.
class SqliteClient {
  public:
    ~SqliteClient() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(5000)) proc_.kill();
    }
    // Begins the transaction (begin: "BEGIN IMMEDIATE" or "BEGIN EXCLUSIVE") and runs write in
    // it; false when there is no sqlite3 shell or it did not get so far.
    bool begin(const QString& path, const QString& begin, const QString& write) {
        const QString shell = QStandardPaths::findExecutable("sqlite3");
        if (shell.isEmpty()) return false;
        proc_.start(shell, {"-batch", path});
        if (!proc_.waitForStarted(5000)) return false;
        proc_.write((begin + ";\n" + write + ";\nSELECT 'begun';\n").toUtf8());
        while (!output_.contains("begun")) {
            if (!proc_.waitForReadyRead(5000)) return false;
            output_ += proc_.readAllStandardOutput();
        }
        return true;
    }
    // Commits and ends the shell; what it reported of errors (empty: none).
    QString commit() {
        proc_.write("COMMIT;\n.quit\n");
        proc_.closeWriteChannel();
        proc_.waitForFinished(5000);
        return QString::fromUtf8(proc_.readAllStandardError()).trimmed();
    }

  private:
    QProcess proc_;
    QByteArray output_;
};

class ProjectFilesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        core::SetUpPaths(dir.path(), dir.file("userdata"), dir.path());
        core::Settings() = core::IniSettings();
        core::Project() = core::ProjectState();
        core::current() = core::CurrentContext();
        previous = core::setMessageHandler(&messages);
        core::SetProjectFrame(&frame);
        MakeDatabase(core::Paths().optionTemplatePath);
        // A file that another connection holds is reported after a short wait, not 5 s.
        busyTimeout = db::Connection::busyTimeout();
        db::Connection::setBusyTimeout(50);
    }
    void TearDown() override {
        db::Connection::setBusyTimeout(busyTimeout);
        core::ProjectConnection().close();
        core::OptionConnection().close();
        core::SetProjectFrame(nullptr);
        core::setMessageHandler(previous);
    }

    // A database of the current schema, empty but for its settings row Verzija.
    static void MakeDatabase(const QString& path) {
        db::Connection c;
        c.create(path);
        core::createProjectSchema(c);
    }
    // A project file beside the option files; returns its path.
    QString MakeProject(const QString& name) {
        const QString path = dir.file(name);
        MakeDatabase(path);
        return path;
    }
    // Runs statements on the file through a connection of their own.
    static void Exec(const QString& path, const QStringList& statements) {
        db::Connection c;
        c.open(path);
        for (const QString& s : statements) c.execute(s);
    }
    static QVariant Scalar(const QString& path, const QString& sql) {
        db::Connection c;
        c.open(path);
        return c.scalar(sql);
    }
    static QByteArray FileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Fills the database with teachers, then spoils its last page (a page of data): the file
    // still opens, and SQLite's quick check finds the damage.
    static void DamageLastPage(const QString& path) {
        {
            db::Connection c;
            c.open(path);
            db::Transaction tx(c);
            for (int i = 100; i < 400; ++i)
                c.execute("INSERT INTO UCITELJI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                          {i, QString("T%1").arg(i), QString(40, 'n')});
            tx.commit();
        }
        QByteArray bytes = FileBytes(path);
        const int page = 4096;
        ASSERT_GT(bytes.size(), 4 * page);
        bytes.replace(bytes.size() - page, page, QByteArray(page, '\xff'));
        WriteBytes(path, bytes);
    }
    // The names in the folder of path that the work of that kind left there.
    static QStringList LeftBeside(const QString& path, const QString& work) {
        const QFileInfo info(path);
        return info.absoluteDir().entryList({info.fileName() + "." + work + "-*"},
                                            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // What an interrupted work of that kind leaves beside path: its private folder holding
    // the file and its journal.
    static void LeaveStale(const QString& path, const QString& work) {
        const QString folder = path + "." + work + "-Ab12Cd";
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString file = folder + "/" + QFileInfo(path).fileName();
        WriteBytes(file, "half");
        WriteBytes(file + "-journal", "journal");
    }

    TempDir dir;
    RecordingMessages messages;
    RecordingFrame frame;
    core::MessageHandler* previous = nullptr;
    int busyTimeout = 5000;
};

}  // namespace dd::test
