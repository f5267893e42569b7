#pragma once
// Project files of older schema versions, for the tests of the upgrade and the copies.
//
// A file of version v holds the current schema less what later versions added: the tables
// and columns below appeared in the version named beside them. Before version 7 programs and
// the "$" groups were shared by every arrangement (they name none), unit groups named their
// arrangement from version 9, elective sets and subjects came with version 8 and students
// with version 9; up to version 10 the number of periods belonged to the elective set, and
// label prefixes of elective sets came with version 13. Older files carry no unique indexes
// on labels, so a file may hold what the current schema refuses. No saved-query views.

#include <QString>
#include <map>
#include <vector>

#include "core/Schema.h"
#include "platform/db/Connection.h"

namespace dd::test {

inline int TableSince(const QString& table) {
    static const std::map<QString, int> since{
        {"IZBIRNI_NABORI", 8},          {"IZBIRNI_PREDMETI", 8},
        {"IZBIRNI_NABORI_ODDELKI", 8},  {"KSV_UCENEC", 9},
        {"KSV_UCENCI_ODDELKA", 9},      {"KSV_UCENCI_PREDMETA", 9},
        {"IZBIRNI_PREDMETI_UCENCI", 9}, {"ODDELEK_PROSTOR", 16},
    };
    const auto it = since.find(table);
    return it == since.end() ? 1 : it->second;
}

inline int ColumnSince(const QString& table, const QString& column) {
    static const std::map<QString, int> since{
        {"PROGRAMI.ID_RAZ_PREDMETNIKA", 7},
        {"PROGRAMI.ID_IZBIRNEGA_NABORA", 9},
        {"PROGRAMI.ID_STAR", 7},
        {"SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA", 7},
        {"SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA", 9},
        {"SKUPINE_PREDMETOV.ID_STAR", 7},
        {"SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA", 9},
        {"SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA", 9},
        {"SKUPINE_ODDELKOV.ID_STAR", 7},
        {"PREDMETI_V_SKUPINI.ID_STAR", 7},
        {"PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA", 9},
        {"PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI", 9},
        {"RAZPORED.ID_ORIG", 7},
        {"UCITELJI.VMESNOIME", 9},
        {"IZBIRNI_PREDMETI.ID_STAR", 10},
        {"IZBIRNI_PREDMETI.STEVILO_UR", 11},
        {"IZBIRNI_NABORI.PREDPONA", 13},
        {"IZBIRNI_NABORI.ID_STAR", 10},
    };
    const auto it = since.find(table + "." + column);
    return it == since.end() ? 1 : it->second;
}

// Writes a file of that schema version at path, empty but for its settings row Verzija.
inline void CreateOlderProject(const QString& path, int version) {
    db::Connection c;
    c.create(path);
    db::Transaction tx(c);
    for (const core::TableDef& full : core::schemaTables()) {
        if (TableSince(full.name) > version) continue;
        core::TableDef t{full.name, {}, full.primaryKey, {}};
        for (const core::ColumnDef& col : full.columns)
            if (ColumnSince(t.name, col.name) <= version) t.columns.push_back(col);
        for (const core::ForeignKeyDef& fk : full.cascades)
            if (t.column(fk.column) && TableSince(fk.parentTable) <= version)
                t.cascades.push_back(fk);
        c.execute(core::createTableSql(t));
    }
    c.execute("INSERT INTO INI (ATRIBUT, VREDNOST) VALUES ('Verzija', ?)",
              {QString::number(version)});
    tx.commit();
}

}  // namespace dd::test
