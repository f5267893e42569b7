/*
 * Gives each test a newly created database file, filled before the test body runs. A derived class
 * that overrides SetUp has to call DbTest::SetUp first, because path is empty and conn has no file
 * until then.
 */
#pragma once
// A small school database in a temporary folder: teachers with a unique label, and a table
// without a key for the cases that write back by original values.

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/TempDir.h"

namespace dd::db::test {

class DbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = tmp.file("school.plr");
        conn.create(path);
        conn.execute(
            "CREATE TABLE UCITELJI (ID INTEGER PRIMARY KEY, OZNAKA VARCHAR(10) COLLATE NOCASE "
            "NOT NULL, IME VARCHAR(30), PRIIMEK VARCHAR(30), AKTIVEN BIT DEFAULT -1, ROJEN DATE, "
            "NORMA DOUBLE);"
            "CREATE UNIQUE INDEX UCITELJI_OZNAKA ON UCITELJI (OZNAKA);"
            "CREATE TABLE PARI (A INTEGER, B VARCHAR(10));");
        // The ids skip numbers, so no id equals its row's 1-based position: ID 2 stands first and
        // ID 9 fifth.
        const QVariantList teachers[] = {
            {2, "10", "Ana", "Novak", true, QDate(1970, 3, 15), 22.5},
            {3, "11b", "O'Neil", "Smith", false, QVariant(), 20.0},
            {5, "Zl", QVariant(), "Zupan", true, QDate(1980, 1, 2), QVariant()},
            {7, "1%", "Percent", "Sign", true, QVariant(), 18.0},
            {9, "ab", "Cene", "Cvetko", false, QVariant(), 0.0},
        };
        // Both insert loops share this transaction, so another connection sees the rows of the two
        // tables together or not at all.
        Transaction tx(conn);
        for (const QVariantList& t : teachers)
            conn.execute("INSERT INTO UCITELJI VALUES (?, ?, ?, ?, ?, ?, ?)", t);
        const QVariantList pairs[] = {{1, "x"}, {2, "y"}, {1, "y"}, {3, "x"}, {2, QVariant()}};
        for (const QVariantList& p : pairs) conn.execute("INSERT INTO PARI VALUES (?, ?)", p);
        tx.commit();
    }

    // Declared before conn and so destroyed after it: the connection goes first, then the folder
    // that holds its file.
    dd::test::TempDir tmp;
    QString path;
    Connection conn;
};

}  // namespace dd::db::test
