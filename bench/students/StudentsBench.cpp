// The student import (ImportStudents, both passes) of generated files of 2,000, 5,000 and
// 20,000 students into a new project, each timed on its own fresh project, best of
// --runs runs (3 by default). Prints one line per size:
//   import <students> students <ms> ms  (<µs> µs a student)
// Target: 20,000 students under 3 s, the time a student about the same at every size.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "students/StudentImport.h"

namespace {

QByteArray StudentsFile(int students) {
    static const char* const surnames[] = {"Novak", "Horvat", "Kovačič", "Krajnc", "Zupančič",
                                           "Potočnik", "Kovač", "Mlakar", "Kos", "Vidmar"};
    static const char* const names[] = {"Ana", "Luka", "Eva", "Žan", "Nika", "Tim", "Maja",
                                        "Jakob", "Zala", "Črt"};
    QByteArray bytes = "ID;Last name;Name;Sex;Date of birth;Enrolment year;Class;Field\r\n";
    for (int i = 1; i <= students; ++i) {
        bytes += "S" + QByteArray::number(i) + ";" + surnames[i % 10] + ";" + names[i / 10 % 10] +
                 ";" + (i % 2 ? "M" : "F") + ";" + QByteArray::number(1 + i % 28) + ".3." +
                 QByteArray::number(2008 + i % 6) + ";" + QByteArray::number(19 + i % 6) + ";" +
                 QByteArray(1, char('A' + i % 5)) + ";GIM\r\n";
    }
    return bytes;
}

double ImportOnce(const QTemporaryDir& dir, int students, const QString& csv) {
    const QString project = dir.filePath(QString("students%1.plr").arg(students));
    dd::core::createSchemaFile(project);
    dd::db::Connection conn;
    conn.open(project);
    QElapsedTimer timer;
    timer.start();
    const dd::students::ImportResult r =
        dd::students::ImportStudents(conn, csv, [](const QString&) {});
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!r.outcome.stored() || r.inserted != students) {
        std::fprintf(stderr, "import of %d students failed\n", students);
        std::exit(1);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 3;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf("--runs"));
    if (at > 0 && at + 1 < args.size()) runs = std::max(1, args[at + 1].toInt());
    QTemporaryDir dir;
    for (const int students : {2000, 5000, 20000}) {
        const QString csv = dir.filePath(QString("students%1.csv").arg(students));
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(StudentsFile(students));
        f.close();
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < runs; ++i) best = std::min(best, ImportOnce(dir, students, csv));
        std::printf("import %d students %.0f ms  (%.0f us a student)\n", students, best,
                    best * 1000.0 / students);
        std::fflush(stdout);
    }
    return 0;
}
