// The fuzz target of the student import: any bytes, taken as the content of the file the
// planner chose, go through the reading of its records, the header and both passes into an
// empty project held in memory. A finding is a crash, a sanitizer's report, an exception
// that the import lets out, an import that says it added a number of students the register
// does not hold, or a value stored longer than the import keeps of it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "students/StudentImport.h"

namespace {

dd::db::Connection& project() {
    static dd::db::Connection* conn = [] {
        auto* c = new dd::db::Connection;
        c->create(QStringLiteral(":memory:"));
        dd::core::createProjectSchema(*c);
        return c;
    }();
    return *conn;
}

// The condition that finds a value of the register longer than the import keeps.
QString tooLongCondition() {
    using namespace dd::students;
    return QStringLiteral(
               "length(OZNAKA) > %1 OR length(IME) > %2 OR length(VMESNOIME) > %2 OR "
               "length(PRIIMEK) > %2 OR length(PARALELKA) > %3 OR length(USMERITEV) > %3 OR "
               "length(SPOL) > 1")
        .arg(kImportLabelLength)
        .arg(kImportNameLength)
        .arg(kImportCodeLength);
}

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "student import: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dd::db::Connection& conn = project();
    static const QString tooLong = tooLongCondition();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const dd::students::CsvRecords file = dd::students::CsvRecordsOf(bytes);
    if (file.error) return 0;
    const dd::students::ImportResult r = dd::students::ImportCsvRecords(conn, file.records, {});
    const int stored = conn.scalar(QStringLiteral("SELECT count(*) FROM KSV_UCENEC")).toInt();
    if (stored != r.inserted) finding("the count said differs from the rows stored");
    if (stored > 0 && !r.outcome.stored()) finding("rows stored by an import that failed");
    if (conn.scalar("SELECT count(*) FROM KSV_UCENEC WHERE " + tooLong).toInt() > 0)
        finding("a value longer than the import keeps");
    conn.execute(QStringLiteral("DELETE FROM KSV_UCENEC"));
    return 0;
}
