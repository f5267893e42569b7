/*
 * Checks NextId against a table made in a temporary file: the id it returns, and the DbError
 * thrown for names it cannot use.
 */
#include <gtest/gtest.h>

#include "core/NextId.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/TempDir.h"

using namespace dd::core;

TEST(NextId, OneAboveTheLargestIdAndOneForAnEmptyTable) {
    dd::test::TempDir dir;
    dd::db::Connection db;
    db.create(dir.file("ids.plr"));
    db.execute("CREATE TABLE UCITELJI (ID INTEGER PRIMARY KEY, OZNAKA TEXT)");
    EXPECT_EQ(NextId("UCITELJI", &db), 1);
    // 7 goes in before 3, so 8 follows the largest ID, not the last.
    db.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (7, 'A'), (3, 'B')");
    EXPECT_EQ(NextId("UCITELJI", &db), 8);
    EXPECT_THROW(NextId("UCITELJI; DROP TABLE UCITELJI", &db), dd::db::DbError);
    EXPECT_THROW(NextId("MISSING", &db), dd::db::DbError);
}
