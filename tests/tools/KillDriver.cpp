// The program that the kill trials stop at random moments (tests/tools/kill_trials.sh).
//
//   kill_driver prepare OPERATION FOLDER   writes the files of one trial into FOLDER and
//                                           notes what the file at its final name holds before
//                                           (old) and after (new) the operation, and whether
//                                           the operation puts a new file in its place; fails
//                                           when the two could not be told apart
//   kill_driver mark OPERATION FOLDER      notes the identity of the file at its final name in
//                                           a trial's copy of the folder, before the run
//   kill_driver run OPERATION FOLDER       runs the operation as the program does it and
//                                           prints "placed" and the moment (microseconds of the
//                                           wall clock) a new file took the final name, when
//                                           one did: the script times the trials by it
//   kill_driver check OPERATION FOLDER     reopens the file at its final name (SQLite rolls
//                                           back what a stopped write left in its journal),
//                                           runs PRAGMA integrity_check and prints "old",
//                                           "new" or what is wrong; 0 when the file is
//                                           complete and the whole old or the whole new one
//
// Operations: upgrade (a version-18 project), renewal (a version-18 option database),
// compaction (a project with free pages), import-new (to a name that does not exist),
// import-over (over another project), save (a construction storing its lessons), students
// (the import of 5,000 students from a file into a school), electives (the automatic
// assignment's groups written over the groups of an earlier run), pdf (a long report
// printed on the PDF printer over a PDF of the same name) and settings (pl.INI saved at the
// end of a run over the settings of an earlier one).
//
// The content of a file is a digest of every row of every table, the rows of a table sorted
// (a compaction may renumber the rowids of tables without a key), of its schema and of its
// size in pages and free pages, so a compaction, which keeps every row, still changes it.
// The identity of a file is its inode: an operation that builds the file aside and renames
// it into place leaves a new one, a write in place the same one. A trial's outcome must
// agree on both: old content in the old file, new content in the file the operation leaves.
//
// A PDF carries the time it was written, so a new one is told by its form instead: a whole
// PDF (its header, its end mark and a cross-reference table where the trailer says) with the
// number of pages of an undisturbed run; the old one by the digest of its bytes. The settings
// file is told by the digest of its bytes, old and new.

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>

#include "ElectiveSchool.h"
#include "core/ImportSelection.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/gui/Fonts.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ui/PrinterSurface.h"
#include "students/ElectiveAssignment.h"
#include "students/ElectiveGroupWriter.h"
#include "students/StudentImport.h"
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
    if (op == "pdf") return In(folder, "report.pdf");
    if (op == "settings") return In(folder, "pl.INI");
    if (op.startsWith("import")) return In(folder, "new.plr");
    return In(folder, "project.plr");
}

// Watches the file at the final name while a run goes on, from a thread of its own, and notes
// the moment its identity (device and inode) first changes. Timed inside the run, the moment
// is that of the rename itself: a watcher outside, which sees the file only while the run
// lasts and slows it with a poll of its own, sees an operation that ends at its rename (the
// settings) late or never, and then took the whole run for it.
class PlacementWatch {
  public:
    explicit PlacementWatch(const QString& path)
        : path_(QFile::encodeName(path)), before_(Identity()), thread_([this] { Watch(); }) {}
    ~PlacementWatch() { stop(); }
    PlacementWatch(const PlacementWatch&) = delete;
    PlacementWatch& operator=(const PlacementWatch&) = delete;

    // Ends the watch; the moment of the change in microseconds of the wall clock, 0: none.
    long long stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return placed_;
    }

  private:
    struct Id {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator!=(const Id& other) const {
            return device != other.device || inode != other.inode;
        }
    };
    Id Identity() const {
        struct stat st {};
        if (::stat(path_.constData(), &st) != 0) return {};
        return {st.st_dev, st.st_ino};
    }
    void Look() {
        if (placed_ == 0 && Identity() != before_)
            placed_ = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    }
    void Watch() {
        while (!stop_ && placed_ == 0) {
            Look();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        Look();
    }

    QByteArray path_;
    Id before_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> placed_{0};
    std::thread thread_;
};

// --- The PDF ----------------------------------------------------------------------------

// A list of students as the report pages print it: a heading row repeated on every page
// and the footer; rows many pages long.
void PrintStudentList(const QString& path, int rows) {
    using namespace dd::printing;
    dd::gui::installFontSubstitutions();
    InitReportStyles();
    UseNormalFont();
    PrinterSurface pdf(kPdfPrinterName);
    SetReportPrinter(&pdf);
    BeginReport(false, false);
    SetPageFooter("school.plr", "Students");
    AddBlock(false, 0, false, 0, "", false);
    AddRow(0, true, false, false);
    for (const char* caption : {"Student", "ID", "Enrolment year", "Class"})
        AddCell(QString::fromLatin1(caption), 4, 13, 2000, 210);
    for (int i = 1; i <= rows; ++i) {
        AddRow(0, false, false, false);
        AddCell(QString("Novak Ana %1").arg(i), 2, 0, 2000, 210);
        AddCell(QString("K%1").arg(i), 2, 4, 2000, 210);
        AddCell(2020 + i % 5, 2, 4, 2000, 210);
        AddCell(QString(QChar('A' + i % 4)), 2, 0, 2000, 210);
    }
    pdf.setOutputFile(path);
    PageState().PageCount = 0;
    const bool printed = PrintDocument();
    SetReportPrinter(nullptr);
    if (!printed) throw std::runtime_error("the PDF was not printed");
}

QByteArray ReadAll(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString BytesDigest(const QString& path) {
    return QString::fromLatin1(
        QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1).toHex());
}

// The pages of a whole PDF, or -1 when the file is not one: it begins with its header, ends
// with its end mark, and the trailer's offset leads to the cross-reference table.
int PdfPages(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF")) return -1;
    const qsizetype at = bytes.lastIndexOf("startxref");
    if (at < 0) return -1;
    bool ok = false;
    const qsizetype xref =
        bytes.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= bytes.size() || bytes.mid(xref, 4) != "xref") return -1;
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"));
}

constexpr int kOldRows = 40;
constexpr int kNewRows = 6000;

QString Digest(const QString& path) {
    Connection c;
    c.open(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList schema;
    for (const QVariantMap& o :
         dd::db::selectRows(c, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name"))
        schema << o.value("type").toString() + ' ' + o.value("name").toString() + ' ' +
                      o.value("sql").toString();
    hash.addData(schema.join('\x1e').toUtf8());
    hash.addData(QString("pages %1, free %2")
                     .arg(c.scalar("PRAGMA page_count").toLongLong())
                     .arg(c.scalar("PRAGMA freelist_count").toLongLong())
                     .toUtf8());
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

// The trial's run takes the teachers into account; the earlier run, which leaves the groups
// it replaces, did not, so the two write-outs differ.
void RunElectives(const QString& project, bool useTeachers = true) {
    Connection c;
    c.open(project);
    const int arrangement = c.scalar("SELECT min(ID) FROM PREDMETNIKI").toInt();
    dd::students::AssignmentOptions options;
    options.UseTeachers = useTeachers;
    dd::students::ElectiveAssignment run(options);
    if (const dd::core::Outcome load = run.LoadAssignmentData(c, arrangement); load.refused())
        throw std::runtime_error(load.text.toStdString());
    run.RunPhases();
    dd::students::ReplaceElectiveGroups(c, arrangement, run);
}

// Settings that differ from the defaults in every section, told apart by mark: what a planner
// changed in a run and the program saves at its end.
void SaveSettings(const QString& mark, int id) {
    using namespace dd::core;
    IniSettings s;
    for (size_t i = 0; i < s.folders.size(); ++i)
        s.folders[i] = QString("/home/planner/%1/folder %2").arg(mark).arg(i);
    s.magnification = {id % 2 ? 1.25f : 0.75f, 1.5f};
    for (QStringList* options :
         {&s.individualUnitsOptions, &s.individualStudentsOptions, &s.individualTeachersOptions,
          &s.freeStudentsOptions, &s.individualRoomsOptions, &s.tabularUnitsOptions,
          &s.tabularRoomsOptions, &s.tabularTeachersOptions, &s.constructionOptions})
        (*options)[id % options->size()] = QStringLiteral("Y");
    SaveIni(s, IniCurrentIds{id, id + 1, id + 2});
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
        // Rows deleted after the project was filled leave free pages, which the compaction
        // takes out: the compacted file is smaller and replaces the project.
        MakeSchool(project, SchoolSize::Medium);
        Connection c;
        c.open(project);
        dd::db::Transaction tx(c);
        for (int day = 1; day <= 5; ++day)
            for (int period = 0; period < 16; ++period)
                c.execute(
                    "INSERT INTO PREPOVEDI_UCITELJEV (ID_UCITELJA, DAN, URA) "
                    "SELECT ID, ?, ? FROM UCITELJI",
                    {day, period});
        tx.commit();
        c.execute("DELETE FROM PREPOVEDI_UCITELJEV");
        if (c.scalar("PRAGMA freelist_count").toLongLong() == 0)
            throw std::runtime_error("the project to compact has no free pages");
    } else if (op == "import-new" || op == "import-over") {
        MakeSchool(In(folder, "source.plr"), SchoolSize::Medium);
        if (op == "import-over") MakeSchool(In(folder, "new.plr"), SchoolSize::Small);
    } else if (op == "save") {
        MakeSchool(project, SchoolSize::Medium);
    } else if (op == "students") {
        MakeSchool(project, SchoolSize::Medium);
        QFile csv(In(folder, "students.csv"));
        if (!csv.open(QIODevice::WriteOnly)) throw std::runtime_error("students.csv not written");
        csv.write("ID;Last name;Name;Sex;Enrolment year;Class\n");
        for (int i = 1; i <= 5000; ++i)
            csv.write("K" + QByteArray::number(i) + ";Novak;Ana;" + (i % 2 ? "M" : "F") + ";" +
                      QByteArray::number(20 + i % 5) + ";" + QByteArray(1, char('A' + i % 4)) +
                      "\n");
    } else if (op == "electives") {
        // The groups of a first run are there; the trial's run replaces them.
        dd::bench::WriteElectiveSchool(project, 1500, kSeed);
        RunElectives(project, false);
    } else if (op == "settings") {
        dd::core::WriteIniSection(QStringLiteral("[recent files]"), {project});
        SaveSettings(QStringLiteral("earlier"), 1);
    } else if (op == "pdf") {
        // A good PDF of a shorter list has the name the trial's run prints to.
        PrintStudentList(FinalName(op, folder), kOldRows);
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
    if (op == "pdf") {
        PrintStudentList(FinalName(op, folder), kNewRows);
        return;
    }
    SetUpProgram(folder);
    if (op == "settings") {
        // As the program ends: the settings read at its start, changed, written back.
        dd::core::LoadIni();
        SaveSettings(QStringLiteral("later"), 2);
        return;
    }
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
    } else if (op == "students") {
        Connection c;
        c.open(project);
        const auto result = dd::students::ImportStudents(c, In(folder, "students.csv"), {});
        if (!result.outcome.stored()) throw std::runtime_error("students not imported");
    } else if (op == "electives") {
        RunElectives(project);
    }
}

// The identity of a file: its inode, or "absent".
QString Identity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("absent");
    return QString::number(static_cast<qulonglong>(st.st_ino));
}

// What the trial expects, in expected.txt: the old content, the new content and whether the
// operation leaves a new file at the final name ("replaces") or writes in place ("in place").
struct Expected {
    QString old, fresh;
    bool replaces = false;
};

// Notes the old and new content: the new one from a run on a copy of the folder.
void Record(const QString& op, const QString& folder) {
    const QString target = FinalName(op, folder);
    const bool pdf = op == "pdf";
    const bool bytes = pdf || op == "settings";
    Expected e;
    e.old = !QFileInfo::exists(target) ? QStringLiteral("absent")
            : bytes                    ? BytesDigest(target)
                                       : Digest(target);
    const QString copy = folder + ".expect";
    QDir(copy).removeRecursively();
    QDir().mkpath(copy);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QFile::copy(QDir(folder).filePath(name), QDir(copy).filePath(name));
    const QString before = Identity(FinalName(op, copy));
    Run(op, copy);
    dd::core::ProjectConnection().close();
    dd::core::OptionConnection().close();
    e.fresh = pdf     ? QString::number(PdfPages(FinalName(op, copy)))
              : bytes ? BytesDigest(FinalName(op, copy))
                      : Digest(FinalName(op, copy));
    if (pdf && e.fresh.toInt() < 2 * PdfPages(target))
        throw std::runtime_error("the new PDF is not a whole and longer one");
    e.replaces = Identity(FinalName(op, copy)) != before;
    QDir(copy).removeRecursively();
    // A trial whose two outcomes look alike proves nothing: the harness fails instead.
    if (e.old == e.fresh)
        throw std::runtime_error("the old and the new file cannot be told apart by content");
    QFile out(In(folder, "expected.txt"));
    out.open(QIODevice::WriteOnly);
    out.write(
        (e.old + "\n" + e.fresh + "\n" + (e.replaces ? "replaces" : "in place") + "\n").toUtf8());
}

void Mark(const QString& op, const QString& folder) {
    QFile out(In(folder, "identity.txt"));
    if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error("identity.txt not written");
    out.write((Identity(FinalName(op, folder)) + "\n").toUtf8());
}

QStringList ReadLines(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(in.readAll()).split('\n');
}

// A stopped run may leave the folder it built its file in; what it may never leave is a file
// being built outside such a folder (a private folder of the user's, mode 0700), where a
// neighbour could reach its name. The name of what it left, or empty.
QString ExposedLeftover(const QString& folder) {
    const QRegularExpression built(QStringLiteral("\\.[a-z]+-[A-Za-z0-9]{6}(-journal)?$"));
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot)) {
        if (!built.match(name).hasMatch()) continue;
        struct stat st {};
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        if (::lstat(path.constData(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700)
            return name;
    }
    return QString();
}

int Check(const QString& op, const QString& folder) {
    const QString exposed = ExposedLeftover(folder);
    if (!exposed.isEmpty()) {
        std::printf("a file being built left outside a private folder: %s\n", qPrintable(exposed));
        return 1;
    }
    const QStringList expected = ReadLines(In(folder, "expected.txt"));
    const QStringList marked = ReadLines(In(folder, "identity.txt"));
    if (expected.size() < 3 || marked.isEmpty()) {
        std::printf("the trial's notes are missing\n");
        return 2;
    }
    Expected e{expected[0], expected[1], expected[2] == "replaces"};
    const QString original = marked[0];
    const QString target = FinalName(op, folder);
    const QString identity = Identity(target);
    if (identity == "absent") {
        const bool ok = e.old == "absent";
        std::printf("%s\n", ok ? "old" : "missing");
        return ok ? 0 : 1;
    }
    if (op == "settings") {
        const bool sameFile = identity == original;
        const QString digest = BytesDigest(target);
        if (digest == e.old && sameFile) return std::printf("old\n"), 0;
        if (digest == e.fresh && sameFile != e.replaces) return std::printf("new\n"), 0;
        if (digest == e.old || digest == e.fresh)
            return std::printf("the %s content in the %s file\n", digest == e.old ? "old" : "new",
                               sameFile ? "old" : "new"),
                   1;
        return std::printf("a mix of the old and the new settings\n"), 1;
    }
    if (op == "pdf") {
        const bool sameFile = identity == original;
        if (BytesDigest(target) == e.old)
            return sameFile ? (std::printf("old\n"), 0)
                            : (std::printf("the old content in another file\n"), 1);
        const int pages = PdfPages(target);
        if (pages < 0) return std::printf("half\n"), 1;
        if (QString::number(pages) != e.fresh) return std::printf("a PDF of %d pages\n", pages), 1;
        if (sameFile == e.replaces) return std::printf("the new PDF in the old file\n"), 1;
        return std::printf("new\n"), 0;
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
    const bool sameFile = identity == original;
    if (digest == e.old) {
        if (sameFile) return std::printf("old\n"), 0;
        std::printf("the old content in another file\n");
        return 1;
    }
    if (digest == e.fresh) {
        if (sameFile != e.replaces) return std::printf("new\n"), 0;
        std::printf("the new content %s\n",
                    sameFile ? "written into the old file" : "in a new file");
        return 1;
    }
    std::printf("half\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Printing needs fonts, so the PDF's runs are a GUI application (offscreen).
    const bool gui = argc > 2 && std::string_view(argv[2]) == "pdf" &&
                     (std::string_view(argv[1]) == "prepare" || std::string_view(argv[1]) == "run");
    std::unique_ptr<QCoreApplication> app = gui ? std::make_unique<QApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = app->arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kill_driver prepare|mark|run|check OPERATION FOLDER\n");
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
        if (command == "mark") {
            Mark(op, folder);
            return 0;
        }
        if (command == "run") {
            PlacementWatch watch(FinalName(op, folder));
            Run(op, folder);
            if (const long long placed = watch.stop()) std::printf("placed %lld\n", placed);
            return 0;
        }
        if (command == "check") return Check(op, folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
