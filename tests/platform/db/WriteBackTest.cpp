/*
 * Edits and deletes rows through a Recordset, then checks with separate SQL on the same connection
 * what reached the tables. setValue() converts the value and holds it as a pending edit; update()
 * or a cursor move writes it, and cancelUpdate() drops it. SQL run directly on the connection is
 * not seen by an open Recordset, so a test that changes rows that way calls requery() before it
 * goes on.
 */
#include <climits>
#include <limits>

#include "DbFixture.h"
#include "platform/db/DbError.h"

namespace dd::db::test {

using WriteBackTest = DbTest;

// Without a key, the row to change is found by the values it had when it was read. That is only
// sound when exactly one row matches, so no match and two matches are both errors.
TEST_F(WriteBackTest, TableWithoutKeyIsWrittenByOriginalValues) {
    Recordset rs;
    rs.open(conn, "SELECT A, B FROM PARI ORDER BY rowid");
    // The row has a null in B. SQL never finds "B = NULL" true, so both this search and the write
    // that follows have to treat null as a value that can be matched.
    ASSERT_TRUE(rs.find("A = 2 AND B = Null"));
    rs.setValue("B", "w");
    rs.update();
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM PARI WHERE A = 2 AND B = 'w'").toInt(), 1);

    // Somebody else changed the row meanwhile: the update finds nothing to change.
    rs.moveFirst();
    // The cursor still holds A = 1, B = 'x' as original values, and after this no row has them.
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
    // Both rows still hold 'd', so the refused update left no partial change behind.
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM PARI WHERE A = 7 AND B = 'd'").toInt(), 2);
}

TEST_F(WriteBackTest, JoinWritesTheTableOfTheField) {
    conn.execute(
        "CREATE TABLE UCILNICE (ID INTEGER PRIMARY KEY, ID_UCITELJA INTEGER "
        "REFERENCES UCITELJI (ID), OZNAKA VARCHAR(5))");
    // ID_UCITELJA 3 has to exist in UCITELJI already, because the foreign key is enforced.
    conn.execute("INSERT INTO UCILNICE VALUES (1, 3, 'U1')");
    Recordset rs;
    // The query selects no plain key column of either table, yet both writes below must reach the
    // right row.
    rs.open(conn,
            "SELECT R.OZNAKA AS ROOM, U.IME, U.ID || '' AS CALC FROM UCILNICE R "
            "JOIN UCITELJI U ON U.ID = R.ID_UCITELJA");
    ASSERT_EQ(rs.recordCount(), 1);
    // The field is traced through the aliases ROOM and R to the real table and column, which is
    // where an update has to go.
    EXPECT_EQ(rs.fieldInfo(0).baseTable, "UCILNICE");
    EXPECT_EQ(rs.fieldInfo(0).baseColumn, "OZNAKA");
    rs.setValue("IME", "Olga");
    rs.setValue("ROOM", "U2");
    // One update() carries both pending fields, each to its own table.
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
    // The cursor stands on the first row after open(), which is ID 2 here.
    rs.setValue("IME", "");
    rs.setValue("NORMA", QVariant());
    rs.setValue("AKTIVEN", 1);  // any non-zero number is True
    rs.update();
    EXPECT_EQ(conn.scalar("SELECT IME IS NULL FROM UCITELJI WHERE ID = 2").toInt(), 0);
    EXPECT_EQ(conn.scalar("SELECT NORMA IS NULL FROM UCITELJI WHERE ID = 2").toInt(), 1);
    // Multiplying makes the result a plain expression, without the column's declared type, so the
    // stored number shows: 1 was set and True is kept as -1.
    EXPECT_EQ(conn.scalar("SELECT AKTIVEN * 1 FROM UCITELJI WHERE ID = 2").toInt(), -1);
    rs.requery();
    EXPECT_EQ(rs.value("IME"), QVariant(QString("")));
    EXPECT_FALSE(rs.value("IME").isNull());
    EXPECT_TRUE(rs.value("NORMA").isNull());
    EXPECT_EQ(rs.value("AKTIVEN"), QVariant(true));
    // A value that the field's type cannot hold is refused before it reaches the file.
    EXPECT_THROW(rs.setValue("NORMA", "abc"), DbError);
    rs.setValue("NORMA", "7.5");
    // The text was converted by setValue(), so the pending value already reads back as the number
    // 7.5 before any update().
    EXPECT_EQ(rs.value("NORMA"), QVariant(7.5));
    rs.cancelUpdate();
}

TEST_F(WriteBackTest, DeletedRowStaysCurrentUntilTheCursorMoves) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    // The usual loop: delete every row that matches, moving on after each.
    int deleted = 0;
    // deleteCurrent() leaves the cursor on the deleted row. If it stepped on by itself, the
    // moveNext() below would skip the row after each deleted one.
    while (!rs.eof()) {
        if (rs.value("AKTIVEN").toBool()) {
            rs.deleteCurrent();
            EXPECT_THROW(rs.value("ID"), DbError);
            ++deleted;
        }
        rs.moveNext();
    }
    EXPECT_EQ(deleted, 3);
    // The count leaves out deleted rows at once, without a requery: five rows less three are two.
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM UCITELJI").toInt(), 2);
    rs.moveLast();
    rs.deleteCurrent();
    // Moving back from a deleted last row lands on the nearest row that remains, ID 3.
    rs.movePrevious();
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.deleteCurrent();
    rs.moveNext();
    // With no row left, both ends are reported at the same time.
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM UCITELJI").toInt(), 0);
}

TEST_F(WriteBackTest, MovingSavesAPendingEdit) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    rs.setValue("IME", "Anja");
    // No update() is called; the move itself writes the edit.
    rs.moveNext();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(conn.scalar("SELECT IME FROM UCITELJI WHERE ID = 2"), QVariant("Anja"));
    // When the save fails the cursor stays on the edited row.
    rs.setValue("OZNAKA", "ZL");
    EXPECT_THROW(rs.moveNext(), DbError);
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    // The edit is still pending after the failed save, so it can be corrected or cancelled instead
    // of being lost.
    EXPECT_EQ(rs.editMode(), EditMode::InProgress);
}

TEST_F(WriteBackTest, NumbersOutsideTheFieldsRangeAreRefusedAndNothingIsWritten) {
    // SQLite would store a 64-bit number in any of these integer columns, so the narrower limits
    // of INTEGER and SMALLINT must come from the declared type.
    conn.execute(
        "CREATE TABLE ZNESKI (ID INTEGER PRIMARY KEY, LONGV INTEGER, SMALLV SMALLINT, "
        "WIDE BIGINT, REALV DOUBLE)");
    conn.execute("INSERT INTO ZNESKI VALUES (1, 10, 10, 10, 1.5)");
    struct Case {
        const char* field;
        QVariant value;
        QVariant stored;  // null: refused
    };
    // Limits are tried from both sides: LONGV takes 2147483647 and refuses 2147483648, and WIDE
    // does the same at 9223372036854775807. Infinity and NaN are refused even for the DOUBLE
    // column.
    const Case cases[] = {
        {"LONGV", "1e30", {}},
        {"LONGV", "nan", {}},
        {"LONGV", "inf", {}},
        {"LONGV", "-inf", {}},
        {"LONGV", "9223372036854775808", {}},
        {"LONGV", "2147483648", {}},
        {"LONGV", QVariant(qulonglong(18446744073709551615ull)), {}},
        {"LONGV", QVariant(std::numeric_limits<double>::quiet_NaN()), {}},
        {"LONGV", "2147483647", 2147483647},
        {"LONGV", "-2147483648", -2147483648ll},
        {"LONGV", " 12.5 ", 12},  // rounded to even, as the old platform rounds
        {"SMALLV", 32768, {}},
        {"SMALLV", "-32768", -32768},
        {"WIDE", "9223372036854775807", 9223372036854775807ll},
        {"WIDE", "9223372036854775808", {}},
        {"WIDE", 9.3e18, {}},
        {"WIDE", "-9223372036854775808", qlonglong(LLONG_MIN)},
        {"REALV", "inf", {}},
        {"REALV", "nan", {}},
        {"REALV", "1e300", 1e300},
    };
    Recordset rs;
    rs.open(conn, "SELECT * FROM ZNESKI");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString().toStdString());
        if (c.stored.isNull()) {
            try {
                rs.setValue(c.field, c.value);
                FAIL() << "accepted";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains("range")) << e.message().toStdString();
            }
            rs.cancelUpdate();
            // The refusal comes from setValue(), so the row must still hold its starting value,
            // 1.5 in REALV and 10 elsewhere.
            EXPECT_EQ(conn.scalar(QString("SELECT %1 FROM ZNESKI").arg(c.field)).toDouble(),
                      QString(c.field) == "REALV" ? 1.5 : 10.0);
            continue;
        }
        rs.setValue(c.field, c.value);
        rs.update();
        EXPECT_EQ(conn.scalar(QString("SELECT %1 FROM ZNESKI").arg(c.field)).toDouble(),
                  c.stored.toDouble());
        const QString reset = QString(c.field) == "REALV" ? "1.5" : "10";
        // The reset puts back the starting value that later refused cases compare with. It
        // bypasses the Recordset, so requery() must follow to load it.
        conn.execute(QString("UPDATE ZNESKI SET %1 = %2").arg(c.field, reset));
        rs.requery();
    }
}

}  // namespace dd::db::test
