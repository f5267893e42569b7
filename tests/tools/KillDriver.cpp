// The program that the kill trials stop at random moments (tests/tools/kill_trials.sh).
//
//   kill_driver prepare OPERATION FOLDER   writes the files of one trial into FOLDER and
//                                           notes the content of the file at its final name
//                                           before (old) and after (new) the operation
//   kill_driver run OPERATION FOLDER       runs the operation as the program does it
//   kill_driver check OPERATION FOLDER     reopens the file at its final name (SQLite rolls
//                                           back what a stopped write left in its journal),
//                                           runs PRAGMA integrity_check and prints "old",
//                                           "new", "absent" or what is wrong; 0 when the
//                                           file is complete, old or new
//
// Operations: upgrade (a version-18 project), renewal (a version-18 option database),
// compaction, import-new (to a name that does not exist), import-over (over another
// project) and save (a construction storing its lessons).
//
// The content of a file is a digest of every row of every table, the rows of a table sorted
// (a compaction may renumber the rowids of tables without a key), so "old" and "new" mean
// the whole old file and the whole new one.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "core/ImportSelection.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "timetable/Construction.h"

namespace {

using dd::db::Connection;
using dd::examples::SchoolSize;

constexpr std::uint64_t kSeed = 7;

// Every question is answered Yes; messages go nowhere.
class Answers : public dd::core::MessageHandler {
  public:
    int showMessage(int mode, const QString&, const QVariant&, const QVariant&, bool) override {
        return (mode & 0xff) == dd::core::kMsgQuestion ? dd::core::kAnswerYes : 1;
    }
};

QString In(const QString& folder, const char* name) {
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// The file whose content the trial judges.
QString FinalName(const QString& op, const QString& folder) {
    if (op == "renewal") return In(folder, "pl.opm");
    if (op.startsWith("import")) return In(folder, "new.plr");
    return In(folder, "project.plr");
}

QString Digest(const QString& path) {
    Connection c;
    c.open(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto tables =
        dd::db::selectRows(c, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (const QVariantMap& t : tables) {
        const QString table = t.value("name").toString();
        QStringList rows;
        dd::db::Recordset rs;
        rs.open(c, "SELECT * FROM \"" + table + "\"");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            rows << cells.join('\x1f');
        }
        std::sort(rows.begin(), rows.end());
        hash.addData(table.toUtf8());
        hash.addData(rows.join('\x1e').toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

void SetUpProgram(const QString& folder) {
    dd::core::SetUpPaths(folder, folder, folder);
}

void MakeTemplate(const QString& folder) {
    Connection c;
    c.create(In(folder, "pl.opp"));
    dd::core::createProjectSchema(c);
    c.close();
    QFile::copy(In(folder, "pl.opp"), In(folder, "pl.opm"));
}

// A school as a project that opening leaves as it is (its seeds are all there).
void MakeSchool(const QString& path, SchoolSize size) {
    dd::examples::CreateExampleProject(path, size, kSeed);
    dd::core::OpenProject(path);
    dd::core::CloseProject();
}

void SetVersion(const QString& path, const QString& version) {
    Connection c;
    c.open(path);
    c.execute("UPDATE INI SET VREDNOST = ? WHERE ATRIBUT = 'Verzija'", {version});
}

void Prepare(const QString& op, const QString& folder) {
    QDir().mkpath(folder);
    SetUpProgram(folder);
    MakeTemplate(folder);
    dd::core::OpenOptionDatabase();
    const QString project = In(folder, "project.plr");
    if (op == "upgrade") {
        MakeSchool(project, SchoolSize::Medium);
        SetVersion(project, "18");
    } else if (op == "renewal") {
        dd::core::OptionConnection().close();
        QFile::remove(In(folder, "pl.opm"));
        MakeSchool(In(folder, "pl.opm"), SchoolSize::Medium);
        SetVersion(In(folder, "pl.opm"), "18");
    } else if (op == "compaction") {
        MakeSchool(project, SchoolSize::Medium);
        Connection c;
        c.open(project);
        c.execute("DELETE FROM TERMINI");
        c.execute("DELETE FROM PREPOVEDI_UCITELJEV");
    } else if (op == "import-new" || op == "import-over") {
        MakeSchool(In(folder, "source.plr"), SchoolSize::Medium);
        if (op == "import-over") MakeSchool(In(folder, "new.plr"), SchoolSize::Small);
    } else if (op == "save") {
        MakeSchool(project, SchoolSize::Medium);
    }
}

void RunSave(const QString& project) {
    Connection c;
    c.open(project);
    const int arrangement = c.scalar("SELECT min(ID) FROM PREDMETNIKI").toInt();
    const int timetable =
        c.scalar("SELECT min(ID) FROM URNIKI WHERE ID_PREDMETNIKA = ?", {arrangement}).toInt();
    const int turn = c.scalar("SELECT min(ID) FROM TURNUSI WHERE ID <> 0").toInt();
    dd::timetable::TimetableModel model;
    dd::timetable::ConstructionOptions options;
    options.Seed = kSeed;
    dd::timetable::Construction engine(c, model, arrangement, timetable, turn, options);
    engine.Prepare();
    engine.Construct();
    engine.ZapisiVBazo();
}

void Run(const QString& op, const QString& folder) {
    SetUpProgram(folder);
    const QString project = In(folder, "project.plr");
    if (!dd::core::OpenOptionDatabase()) throw std::runtime_error("no option database");
    if (op == "renewal") return;
    if (op == "upgrade") {
        if (!dd::core::OpenProject(project)) throw std::runtime_error("not upgraded");
    } else if (op == "compaction") {
        if (!dd::core::OpenProject(project)) throw std::runtime_error("not opened");
        dd::core::CompactProject();
    } else if (op.startsWith("import")) {
        dd::core::ImportSelection selection;
        if (!selection.OpenSource(In(folder, "source.plr"))) throw std::runtime_error("no source");
        selection.PlannerClick(1);
        selection.PlannerClick(2);
        selection.CreateProject(In(folder, "new.plr"));
    } else if (op == "save") {
        RunSave(project);
    }
}

// Notes the old and new content: the new one from a run on a copy of the folder.
void Record(const QString& op, const QString& folder) {
    const QString target = FinalName(op, folder);
    const QString old = QFileInfo::exists(target) ? Digest(target) : QStringLiteral("absent");
    const QString copy = folder + ".expect";
    QDir(copy).removeRecursively();
    QDir().mkpath(copy);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QFile::copy(QDir(folder).filePath(name), QDir(copy).filePath(name));
    Run(op, copy);
    dd::core::ProjectConnection().close();
    dd::core::OptionConnection().close();
    const QString fresh = Digest(FinalName(op, copy));
    QDir(copy).removeRecursively();
    QFile out(In(folder, "expected.txt"));
    out.open(QIODevice::WriteOnly);
    out.write((old + "\n" + fresh + "\n").toUtf8());
}

int Check(const QString& op, const QString& folder) {
    QFile in(In(folder, "expected.txt"));
    if (!in.open(QIODevice::ReadOnly)) return 2;
    const QStringList expected = QString::fromUtf8(in.readAll()).split('\n');
    const QString target = FinalName(op, folder);
    if (!QFileInfo::exists(target)) {
        const bool ok = expected.value(0) == "absent";
        std::printf("%s\n", ok ? "old" : "missing");
        return ok ? 0 : 1;
    }
    {
        Connection c;
        c.open(target);
        const QString integrity = c.scalar("PRAGMA integrity_check").toString();
        if (integrity != "ok") {
            std::printf("damaged: %s\n", qPrintable(integrity));
            return 1;
        }
    }
    const QString digest = Digest(target);
    if (digest == expected.value(0)) return std::printf("old\n"), 0;
    if (digest == expected.value(1)) return std::printf("new\n"), 0;
    std::printf("half\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kill_driver prepare|run|check OPERATION FOLDER\n");
        return 2;
    }
    Answers answers;
    dd::core::setMessageHandler(&answers);
    const QString& command = args[1];
    const QString& op = args[2];
    const QString folder = QDir(args[3]).absolutePath();
    try {
        if (command == "prepare") {
            Prepare(op, folder);
            dd::core::ProjectConnection().close();
            dd::core::OptionConnection().close();
            Record(op, folder);
            return 0;
        }
        if (command == "run") {
            Run(op, folder);
            return 0;
        }
        if (command == "check") return Check(op, folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
