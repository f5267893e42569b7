/*
 * Reads and changes the links between two kinds of basic records, such as teachers and their
 * subjects. Each AssignmentKind selects one LinkTable, and the methods build their SQL from its
 * names, while the ids are bound as parameters. An owner from openOwners is passed to openAssigned
 * and openAvailable, and save writes the difference.
 */
#include "basicdata/Assignments.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

namespace {

// One link table seen from its owner: every name here is a constant of this file.
struct LinkTable {
    const char* owners;  // the owner list
    const char* table;   // the link table
    const char* ownerColumn;
    const char* itemColumn;
    const char* itemTable;  // where the items' labels live
    bool skipGroups;        // "$" labels are never offered
};

// The kind is the index into the array, so the entries must stand in the order of the enum's
// values. UCITELJ_PREDMET appears twice with its columns exchanged, once seen from the teacher and
// once from the subject.
const LinkTable& linkOf(AssignmentKind kind) {
    static const char* const teachers =
        "SELECT OZNAKA, IME, VMESNOIME, PRIIMEK, ID FROM UCITELJI ORDER BY OZNAKA COLLATE LOCALE";
    static const char* const subjects =
        "SELECT OZNAKA, IME, ID, KABINETNI FROM PREDMETI ORDER BY OZNAKA COLLATE LOCALE";
    static const LinkTable tables[] = {
        {teachers, "UCITELJ_PROSTOR", "ID_UCITELJA", "ID_SKUPINE_PROSTOROV", "SKUPINE_PROSTOROV",
         true},
        {teachers, "UCITELJ_PREDMET", "ID_UCITELJA", "ID_PREDMETA", "PREDMETI", true},
        {"SELECT ID, OZNAKA, IME FROM ODDELKI ORDER BY OZNAKA COLLATE LOCALE", "ODDELEK_PROSTOR",
         "ID_ODDELKA", "ID_PROSTORA", "PROSTORI", false},
        {subjects, "PREDMET_PROSTOR", "ID_PREDMETA", "ID_SKUPINE_PROSTOROV", "SKUPINE_PROSTOROV",
         true},
        {subjects, "UCITELJ_PREDMET", "ID_PREDMETA", "ID_UCITELJA", "UCITELJI", false},
    };
    return tables[static_cast<int>(kind)];
}

}  // namespace

void Assignments::openOwners(db::Recordset& rs) const {
    core::OpenRecordset(rs, QString::fromLatin1(linkOf(kind_).owners), &conn_);
}

void Assignments::openAssigned(db::Recordset& rs, const QVariant& ownerId) const {
    const LinkTable& l = linkOf(kind_);
    // For teachers and subjects this joins PREDMETI to UCITELJ_PREDMET on ID_PREDMETA and filters
    // by ID_UCITELJA. The id decides the order of equal labels.
    core::OpenRecordset(rs,
                        QStringLiteral("SELECT I.OZNAKA, I.ID FROM %1 I JOIN %2 L ON L.%3 = I.ID "
                                       "WHERE L.%4 = ? ORDER BY I.OZNAKA COLLATE LOCALE, I.ID")
                            .arg(l.itemTable, l.table, l.itemColumn, l.ownerColumn),
                        QVariantList{ownerId}, &conn_);
}

void Assignments::openAvailable(db::Recordset& rs, const QVariant& ownerId) const {
    const LinkTable& l = linkOf(kind_);
    const QString groups = l.skipGroups ? QStringLiteral(" AND I.OZNAKA NOT LIKE '$%'") : QString();
    // Links with a NULL item are left out of the subquery, because a single NULL there would make
    // NOT IN reject every row.
    core::OpenRecordset(rs,
                        QStringLiteral("SELECT I.OZNAKA, I.ID FROM %1 I WHERE I.ID NOT IN "
                                       "(SELECT %3 FROM %2 WHERE %4 = ? AND %3 IS NOT NULL)%5 "
                                       "ORDER BY I.OZNAKA COLLATE LOCALE, I.ID")
                            .arg(l.itemTable, l.table, l.itemColumn, l.ownerColumn, groups),
                        QVariantList{ownerId}, &conn_);
}

void Assignments::save(const QVariant& ownerId, const QList<int>& added,
                       const QList<int>& removed) const {
    const LinkTable& l = linkOf(kind_);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                               .arg(l.table, l.ownerColumn, l.itemColumn);
    const QString remove = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                               .arg(l.table, l.ownerColumn, l.itemColumn);
    // One transaction holds both loops and is committed after the last statement, so the added and
    // removed links take effect together.
    db::Transaction transaction(conn_);
    for (int item : added) conn_.execute(insert, {ownerId, item});
    for (int item : removed) conn_.execute(remove, {ownerId, item});
    transaction.commit();
}

}  // namespace dd::basicdata
