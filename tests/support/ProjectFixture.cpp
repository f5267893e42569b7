/*
 * Builds a real project database file for each test and opens it on the program's shared project
 * connection. The schema file is created first, then the current context is cleared and the
 * connection opened on it. Because connection and context are global, only one fixture can be
 * alive at a time.
 */
#include "support/ProjectFixture.h"

#include <QStringList>

#include "core/MBaza.h"
#include "core/Schema.h"

namespace dd::test {

// path_ is computed from dir_, so dir_ must stay declared before it.
ProjectFixture::ProjectFixture() : path_(dir_.file("project.plr")) {
    core::createSchemaFile(path_);
    core::current() = core::CurrentContext{};
    core::OpenConnection(core::ProjectConnection(), path_, true);
    // A test's file outlives no crash: skipping the disk flushes keeps fixtures fast.
    db().execute("PRAGMA synchronous = OFF", QVariantList{});
}

ProjectFixture::~ProjectFixture() {
    // Closed here, in the body, because dir_ removes the folder with the database file once the
    // members are destroyed.
    core::CloseConnection(core::ProjectConnection());
    core::current() = core::CurrentContext{};
}

db::Connection& ProjectFixture::db() {
    return core::ProjectConnection();
}

qint64 ProjectFixture::insert(const QString& table, const QVariantMap& values) {
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i) marks << "?";
    // keys() and values() both follow the map's key order, so each column meets its own value.
    // Table and column names are pasted in unbound, and values must not be empty.
    db().execute(QString("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, values.keys().join(", "), marks.join(", ")),
                 values.values());
    return db().lastInsertRowId();
}

int ProjectFixture::count(const QString& table, const QString& where, const QVariantList& params) {
    QString sql = "SELECT COUNT(*) FROM " + table;
    if (!where.isEmpty()) sql += " WHERE " + where;
    return db().scalar(sql, params).toInt();
}

void ProjectFixture::seedTimeStructure() {
    insert("TURNUSI", {{"ID", 0}, {"OZNAKA", "0"}});
    insert("TURNUSI", {{"ID", 1}, {"OZNAKA", "I"}});
    insert("IZMENE", {{"ID", 1}, {"OZNAKA", "A"}});
    insert("IZMENA_TURNUS", {{"ID_TURNUSA", 1},
                             {"ID_IZMENE", 1},
                             {"PRVA_URA_PON", 1},
                             {"PRVA_URA_TOR", 1},
                             {"PRVA_URA_SRE", 1},
                             {"PRVA_URA_CET", 1},
                             {"PRVA_URA_PET", 1}});
    // The upper bound is included, giving 16 rows.
    for (int p = 0; p <= 15; ++p) {
        insert("URE", {{"URA", p}, {"OZNAKA", QString::number(p)}, {"IME", QString::number(p)}});
    }
}

}  // namespace dd::test
