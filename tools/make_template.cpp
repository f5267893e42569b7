// Writes the template pl.opp: the empty project database of the current schema.
//
// Usage: dada_make_template <path>
// The file is written beside its final name and renamed at the end, so an interrupted
// build never leaves a half-written template.

#include <QString>
#include <cstdio>

#include "core/Schema.h"
#include "platform/db/DbError.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path of pl.opp>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    try {
        dd::core::createSchemaFile(path);
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
