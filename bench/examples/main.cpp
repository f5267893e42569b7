// Writes an example school as a project file.
//
//   bench_examples [--size small|medium|large] [--seed N] [--scale N] --out FILE
//   bench_examples --install-example
//
// --install-example puts the medium school as "example.plr" into "TimeTables" in the
// documents folder when no such file is there yet, so a new user opens a real school.
// --scale N writes N times the grades of the size (the large school unless --size is given).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/Paths.h"
#include "examples/ExampleSchool.h"
#include "platform/db/DbError.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: bench_examples [--size small|medium|large] [--seed N] [--scale N] "
                 "--out FILE\n"
                 "       bench_examples --install-example\n");
    return 2;
}

int InstallExample() {
    dd::core::SetUpPaths(QCoreApplication::applicationDirPath());
    const QString path = dd::core::Paths().exampleProjectPath;
    if (path.isEmpty() || QFile::exists(path)) return 0;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    dd::examples::CreateExampleProject(path, dd::examples::SchoolSize::Medium, 1);
    std::printf("%s\n", qPrintable(path));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    dd::examples::SchoolSize size = dd::examples::SchoolSize::Medium;
    bool sized = false;
    std::uint64_t seed = 1;
    int scale = 1;
    QString out;
    try {
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            if (a == "--install-example") return InstallExample();
            if (i + 1 >= args.size()) return Usage();
            if (a == "--size") {
                if (!dd::examples::ParseSize(args[++i], size)) return Usage();
                sized = true;
            } else if (a == "--seed") {
                seed = args[++i].toULongLong();
            } else if (a == "--scale") {
                bool ok = false;
                scale = args[++i].toInt(&ok);
                if (!ok || scale < 1) return Usage();
            } else if (a == "--out") {
                out = args[++i];
            } else {
                return Usage();
            }
        }
        if (out.isEmpty()) return Usage();
        if (scale > 1 && !sized) size = dd::examples::SchoolSize::Large;
        const auto ids = dd::examples::CreateExampleProject(out, size, seed, scale);
        std::printf("%s: %s school x%d, %d units, seed %llu\n", qPrintable(out),
                    qPrintable(dd::examples::SizeName(size)), scale, ids.Units,
                    static_cast<unsigned long long>(seed));
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
