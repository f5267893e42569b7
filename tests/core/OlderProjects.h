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
#include <QStringList>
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

// A teacher, a room, the turns and a shift, which every older school of the tests holds.
inline const QStringList& OlderSchoolBasics() {
    static const QStringList rows = {
        "INSERT INTO TURNUSI VALUES (0, '0'), (1, 'I')",
        "INSERT INTO IZMENE VALUES (1, 'A')",
        "INSERT INTO STAVBE VALUES (1, 'S', 'School')",
        "INSERT INTO PROSTORI (ID, OZNAKA, ID_STAVBE) VALUES (1, 'R1', 1)",
        "INSERT INTO SKUPINE_PROSTOROV VALUES (1, 'R1', 'R1')",
        "INSERT INTO PROSTORI_V_SKUPINI VALUES (1, 1)",
        "INSERT INTO INI VALUES ('Ime_Sole', 'Old school')",
        "INSERT INTO UCITELJI (ID, OZNAKA, PRIIMEK) VALUES (1, 'T1', 'Novak')",
        "INSERT INTO UCITELJ_PREDMET VALUES (1, 10)",
    };
    return rows;
}

// A school of version 6 with two arrangements that share programs 5 and 6, the unit group
// "$ab" and the subject groups "$JEZ" (7, two members) and "$X" (8): program 5 is followed
// in both arrangements, program 6 only in arrangement 1. Arrangement rows 101 and 102
// differ only in the member of "$JEZ"; lesson 1 of timetable 1 (arrangement 2) is row 101.
inline const QStringList& Version6School() {
    static const QStringList rows =
        OlderSchoolBasics() +
        QStringList{
            "INSERT INTO ODDELKI VALUES (1, '1a', ''), (2, '1b', '')",
            "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (1, '1a'), (2, '1b'), (3, '$ab')",
            "INSERT INTO ODDELKI_V_SKUPINI VALUES (1, 1), (2, 2), (1, 3), (2, 3)",
            "INSERT INTO PREDMETI (ID, OZNAKA) VALUES (10, 'MAT'), (11, 'ANG'), (12, 'NEM')",
            "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (10, 'MAT'), (11, 'ANG'), (12, "
            "'NEM'), "
            "(7, '$JEZ'), (8, '$X')",
            "INSERT INTO PREDMETI_V_SKUPINI (ID, ID_SKUPINE, ID_PREDMETA) VALUES (40, 10, 10), "
            "(41, 11, 11), (42, 12, 12), (50, 7, 11), (51, 7, 12), (52, 8, 10)",
            "INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1'), (2, 'A2')",
            "INSERT INTO PROGRAMI (ID, OZNAKA) VALUES (5, 'P5'), (6, 'P6')",
            "INSERT INTO PROGRAM_SKUPINE VALUES (1, 5, 1), (2, 5, 3), (1, 6, 2)",
            "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
            "STEVILO_UR) "
            "VALUES (5, 10, 1, 4), (5, 7, 1, 3), (6, 10, 1, 2)",
            // Rows 101 and 102 differ only in the member of the "$" group.
            "INSERT INTO RAZPORED (ID, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
            "ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, ID_SKUPINE_PROSTOROV, ID_TURNUSA, "
            "ID_PREDMETI_V_SKUPINI) VALUES (100, 1, 1, 5, 10, 10, 1, 1, 1, 40), "
            "(101, 2, 3, 5, 7, 11, 1, 1, 1, 50), (102, 2, 3, 5, 7, 12, 1, 1, 1, 51)",
            "INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 2, 'U')",
            "INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, DAN, URA, ID_TURNUSA) VALUES "
            "(1, 1, 101, 1, 1, 1)",
        };
    return rows;
}

}  // namespace dd::test
