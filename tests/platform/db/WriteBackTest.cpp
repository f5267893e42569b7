#include "DbFixture.h"
#include "platform/db/DbError.h"

namespace dd::db::test {

using WriteBackTest = DbTest;

TEST_F(WriteBackTest, TableWithoutKeyIsWrittenByOriginalValues) {
    Recordset rs;
    rs.open(conn, "SELECT A, B FROM PARI ORDER BY rowid");
    ASSERT_TRUE(rs.find("A = 2 AND B = Null"));
    rs.setValue("B", "w");
    rs.update();
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM PARI WHERE A = 2 AND B = 'w'").toInt(), 1);

    // Somebody else changed the row meanwhile: the update finds nothing to change.
    rs.moveFirst();
    conn.execute("UPDATE PARI SET B = 'gone' WHERE A = 1 AND B = 'x'");
    rs.setValue("A", 100);
    try {
        rs.update();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::RowMissing);
    }
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM PARI WHERE A = 100").toInt(), 0);
    rs.cancelUpdate();

    // Two rows equal in every value: changing one of them must not change both.
    conn.execute("INSERT INTO PARI VALUES (7, 'd'); INSERT INTO PARI VALUES (7, 'd')");
    rs.requery();
    ASSERT_TRUE(rs.find("A = 7"));
    rs.setValue("B", "e");
    EXPECT_THROW(rs.update(), DbError);
    rs.cancelUpdate();
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM PARI WHERE A = 7 AND B = 'd'").toInt(), 2);
}

TEST_F(WriteBackTest, JoinWritesTheTableOfTheField) {
    conn.execute(
        "CREATE TABLE UCILNICE (ID INTEGER PRIMARY KEY, ID_UCITELJA INTEGER "
        "REFERENCES UCITELJI (ID), OZNAKA VARCHAR(5))");
    conn.execute("INSERT INTO UCILNICE VALUES (1, 3, 'U1')");
    Recordset rs;
    rs.open(conn,
            "SELECT R.OZNAKA AS ROOM, U.IME, U.ID || '' AS CALC FROM UCILNICE R "
            "JOIN UCITELJI U ON U.ID = R.ID_UCITELJA");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.fieldInfo(0).baseTable, "UCILNICE");
    EXPECT_EQ(rs.fieldInfo(0).baseColumn, "OZNAKA");
    rs.setValue("IME", "Olga");
    rs.setValue("ROOM", "U2");
    rs.update();
    EXPECT_EQ(conn.scalar("SELECT IME FROM UCITELJI WHERE ID = 3"), QVariant("Olga"));
    EXPECT_EQ(conn.scalar("SELECT OZNAKA FROM UCILNICE WHERE ID = 1"), QVariant("U2"));
    rs.setValue("CALC", "9");
    EXPECT_THROW(rs.update(), DbError);  // an expression has no column to go to
    rs.cancelUpdate();
    // A foreign key is enforced on every connection.
    EXPECT_THROW(conn.execute("INSERT INTO UCILNICE VALUES (2, 99, 'U9')"), DbError);
}

TEST_F(WriteBackTest, NullAndEmptyTextStayApart) {
    Recordset rs;
    rs.open(conn, "SELECT ID, IME, NORMA, AKTIVEN FROM UCITELJI ORDER BY ID");
    rs.setValue("IME", "");
    rs.setValue("NORMA", QVariant());
    rs.setValue("AKTIVEN", 1);  // any non-zero number is True
    rs.update();
    EXPECT_EQ(conn.scalar("SELECT IME IS NULL FROM UCITELJI WHERE ID = 2").toInt(), 0);
    EXPECT_EQ(conn.scalar("SELECT NORMA IS NULL FROM UCITELJI WHERE ID = 2").toInt(), 1);
    EXPECT_EQ(conn.scalar("SELECT AKTIVEN * 1 FROM UCITELJI WHERE ID = 2").toInt(), -1);
    rs.requery();
    EXPECT_EQ(rs.value("IME"), QVariant(QString("")));
    EXPECT_FALSE(rs.value("IME").isNull());
    EXPECT_TRUE(rs.value("NORMA").isNull());
    EXPECT_EQ(rs.value("AKTIVEN"), QVariant(true));
    // A value that the field's type cannot hold is refused before it reaches the file.
    EXPECT_THROW(rs.setValue("NORMA", "abc"), DbError);
    rs.setValue("NORMA", "7.5");
    EXPECT_EQ(rs.value("NORMA"), QVariant(7.5));
    rs.cancelUpdate();
}

TEST_F(WriteBackTest, DeletedRowStaysCurrentUntilTheCursorMoves) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    // The usual loop: delete every row that matches, moving on after each.
    int deleted = 0;
    while (!rs.eof()) {
        if (rs.value("AKTIVEN").toBool()) {
            rs.deleteCurrent();
            EXPECT_THROW(rs.value("ID"), DbError);
            ++deleted;
        }
        rs.moveNext();
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM UCITELJI").toInt(), 2);
    rs.moveLast();
    rs.deleteCurrent();
    rs.movePrevious();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.deleteCurrent();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM UCITELJI").toInt(), 0);
}

TEST_F(WriteBackTest, MovingSavesAPendingEdit) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    rs.setValue("IME", "Anja");
    rs.moveNext();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(conn.scalar("SELECT IME FROM UCITELJI WHERE ID = 2"), QVariant("Anja"));
    // When the save fails the cursor stays on the edited row.
    rs.setValue("OZNAKA", "ZL");
    EXPECT_THROW(rs.moveNext(), DbError);
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    EXPECT_EQ(rs.editMode(), EditMode::InProgress);
}

}  // namespace dd::db::test
