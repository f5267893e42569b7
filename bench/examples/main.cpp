// Writes an example school as a project file.
//
//   bench_examples [--size small|medium|large] [--seed N] [--scale N] --out FILE
//
// --scale N writes N times the grades of the size (the large school unless --size is given).
// The example a new user opens is installed by tools/examples (dada_install_example).

#include <QCoreApplication>
#include <cstdio>

#include "examples/ExampleSchool.h"
#include "platform/db/DbError.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: bench_examples [--size small|medium|large] [--seed N] [--scale N] "
                 "--out FILE\n");
    return 2;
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
