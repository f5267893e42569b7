// The student import (ImportStudents, both passes) of generated files of 2,000, 5,000 and
// 20,000 students into a new project, each timed on its own fresh project, best of
// --runs runs (3 by default), beside the insertion of the same students' rows into a fresh
// project in one transaction with one prepared statement: the least that any import of them
// costs. Prints one line per size:
//   import <students> students <ms> ms  (<µs> µs a student)  insert <ms> ms  ratio <r>
// Target: the import of 20,000 students within five times the insertion of its rows (ratio at
// most 5), the time a student about the same at every size.

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Reader.h"
#include "students/StudentImport.h"

namespace {

// One generated student: the file's values, which are also the stored ones.
struct Student {
    QString id, lastName, name, sex, birth, year, unitClass;
};

std::vector<Student> Students(int count) {
    static const char* const surnames[] = {"Novak", "Horvat", "Kovačič", "Krajnc", "Zupančič",
                                           "Potočnik", "Kovač", "Mlakar", "Kos", "Vidmar"};
    static const char* const names[] = {"Ana", "Luka", "Eva", "Žan", "Nika", "Tim", "Maja",
                                        "Jakob", "Zala", "Črt"};
    std::vector<Student> students;
    students.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        students.push_back({"S" + QString::number(i), QString::fromUtf8(surnames[i % 10]),
                            QString::fromUtf8(names[i / 10 % 10]), i % 2 ? "M" : "F",
                            QString("%1.3.%2").arg(1 + i % 28).arg(2008 + i % 6),
                            QString::number(19 + i % 6), QString(QChar('A' + i % 5))});
    }
    return students;
}

QByteArray StudentsFile(const std::vector<Student>& students) {
    QString text = "ID;Last name;Name;Sex;Date of birth;Enrolment year;Class;Field\r\n";
    for (const Student& s : students)
        text += QStringList{s.id, s.lastName, s.name, s.sex, s.birth, s.year, s.unitClass, "GIM"}
                    .join(';') +
                "\r\n";
    return text.toUtf8();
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

// The same rows as the import stores them, written with one statement prepared once, in one
// transaction.
double InsertOnce(const QTemporaryDir& dir, const std::vector<Student>& students) {
    const QString project = dir.filePath(QString("insert%1.plr").arg(students.size()));
    dd::core::createSchemaFile(project);
    dd::db::Connection conn;
    conn.open(project);
    QElapsedTimer timer;
    timer.start();
    dd::db::Transaction t(conn);
    std::optional<dd::db::Reader> insert;
    for (const Student& s : students) {
        const QVariantMap row{{"Oznaka", s.id},
                              {"Priimek", s.lastName},
                              {"Ime", s.name},
                              {"Spol", s.sex == "F" ? "Z" : "M"},
                              {"Datum", QDate::fromString(s.birth, "d.M.yyyy")},
                              {"Leto", 2000 + s.year.toInt()},
                              {"Paralelka", s.unitClass},
                              {"Usmeritev", "GIM"}};
        if (insert)
            insert->rerun(row);
        else
            insert.emplace(conn,
                           "INSERT INTO KSV_UCENEC (OZNAKA, PRIIMEK, IME, SPOL, DATUMROJSTVA, "
                           "LETOVPISA, PARALELKA, USMERITEV) VALUES (:Oznaka, :Priimek, :Ime, "
                           ":Spol, :Datum, :Leto, :Paralelka, :Usmeritev)",
                           row);
        insert->next();
    }
    insert.reset();
    t.commit();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 3;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf("--runs"));
    if (at > 0 && at + 1 < args.size()) runs = std::max(1, args[at + 1].toInt());
    QTemporaryDir dir;
    for (const int count : {2000, 5000, 20000}) {
        const std::vector<Student> students = Students(count);
        const QString csv = dir.filePath(QString("students%1.csv").arg(count));
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(StudentsFile(students));
        f.close();
        double best = std::numeric_limits<double>::max();
        double insert = std::numeric_limits<double>::max();
        for (int i = 0; i < runs; ++i) {
            best = std::min(best, ImportOnce(dir, count, csv));
            insert = std::min(insert, InsertOnce(dir, students));
        }
        std::printf("import %d students %.0f ms  (%.0f us a student)  insert %.0f ms  ratio %.1f\n",
                    count, best, best * 1000.0 / count, insert, best / insert);
        std::fflush(stdout);
    }
    return 0;
}
