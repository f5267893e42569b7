#pragma once
// A fresh option database pl.opm for one test: made from the schema code in a temporary
// folder and opened as the program's OptionConnection(); closed again when the test ends.
// Builders insert the infrastructure rows the way the program keeps them (every room with its
// own one-room group and membership).

#include <QStringList>

#include "core/MBaza.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "support/TempDir.h"

namespace dd::test {

class OptionFixture {
  public:
    OptionFixture() {
        core::createSchemaFile(dir_.file("pl.opm"));
        core::OpenConnection(core::OptionConnection(), dir_.file("pl.opm"), true);
    }
    ~OptionFixture() { core::CloseConnection(core::OptionConnection()); }
    OptionFixture(const OptionFixture&) = delete;
    OptionFixture& operator=(const OptionFixture&) = delete;

    db::Connection& db() { return core::OptionConnection(); }

    int building(const QString& label, const QString& name = {}) {
        db().execute("INSERT INTO STAVBE (OZNAKA, IME) VALUES (?, ?)",
                     {label, core::EmptyToNull(name)});
        return int(db().lastInsertRowId());
    }
    // A room with its own group (same id, label and name) and the membership (id, id).
    int room(const QString& label, int buildingId, const QString& name = {}) {
        const int id = core::NextFreeId(db(), "PROSTORI", "ID", "SKUPINE_PROSTOROV", "ID");
        db().execute(
            "INSERT INTO PROSTORI (ID, OZNAKA, IME, KABINET, ID_STAVBE) "
            "VALUES (?, ?, ?, 0, ?)",
            {id, label, core::EmptyToNull(name), buildingId});
        db().execute("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                     {id, label, core::EmptyToNull(name)});
        member(id, id);
        return id;
    }
    // A "$" group holding the rooms.
    int group(const QString& label, const QList<int>& rooms) {
        const int id = core::NextFreeId(db(), "PROSTORI", "ID", "SKUPINE_PROSTOROV", "ID");
        db().execute("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA) VALUES (?, ?)", {id, label});
        for (int room : rooms) member(room, id);
        return id;
    }
    void member(int roomId, int groupId) {
        db().execute("INSERT INTO PROSTORI_V_SKUPINI (ID_PROSTORA, ID_SKUPINE) VALUES (?, ?)",
                     {roomId, groupId});
    }
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {}) {
        QString sql = "SELECT COUNT(*) FROM " + table;
        if (!where.isEmpty()) sql += " WHERE " + where;
        return db().scalar(sql, params).toInt();
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params);
    }
    // The labels of a table in label order, joined by ",".
    QString labels(const QString& table) {
        QStringList out;
        for (const QVariantMap& row :
             db::selectRows(db(), "SELECT OZNAKA FROM " + table + " ORDER BY OZNAKA", {}))
            out << row.value("OZNAKA").toString();
        return out.join(',');
    }

  private:
    TempDir dir_;
};

}  // namespace dd::test
