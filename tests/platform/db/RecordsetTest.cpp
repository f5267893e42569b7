/*
 * Drives Recordset over the school tables: opening, moving, searching, filtering, sorting,
 * cloning, requerying and writing back. Positions are 1-based within the rows the filter lets
 * through, in sort order, with special values for before the first row, past the last and no rows
 * at all. An edit made with setValue stays pending until update writes it or cancelUpdate drops
 * it, and a failed update leaves it pending. Writes are also checked with SQL on the same or a
 * second connection, which shows what reached the file and not just what the recordset holds.
 */
#include <QDate>

#include "DbFixture.h"
#include "platform/db/DbError.h"

namespace dd::db::test {

namespace {

// Collects one field over the visible rows in their current filter and sort order. It moves the
// caller's cursor and leaves it at eof, so the caller has to move before reading a value again.
QVariantList column(Recordset& rs, const QString& name) {
    QVariantList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name);
    return out;
}

}  // namespace

using RecordsetTest = DbTest;

TEST_F(RecordsetTest, PositionAndCountAfterOpen) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.value("ID"), QVariant(2));
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 5);
    // One step past the last row is allowed and lands on eof. There, reading a value throws, and
    // so does a second step.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), kPosEof);
    EXPECT_THROW(rs.value("ID"), DbError);
    EXPECT_THROW(rs.moveNext(), DbError);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), kPosBof);

    Recordset empty;
    empty.open(conn, "SELECT * FROM UCITELJI WHERE ID < 0");
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    // With no rows bof and eof are both true, so the position is neither kPosBof nor kPosEof but a
    // third value.
    EXPECT_EQ(empty.absolutePosition(), kPosUnknown);
    // Metadata stays readable without a current row.
    EXPECT_EQ(empty.field("OZNAKA").definedSize(), 10);
    // Without a row isNull answers true, while value throws; code that may meet an empty result
    // can ask the field first.
    EXPECT_TRUE(empty.field("OZNAKA").isNull());
    EXPECT_THROW(empty.value("OZNAKA"), DbError);
}

TEST_F(RecordsetTest, FieldsCarryTypeSizeAndNull) {
    Recordset rs;
    rs.open(conn, "UCITELJI");  // a bare table name selects all its rows
    ASSERT_TRUE(rs.find("ID = 5"));
    EXPECT_EQ(rs.field("OZNAKA").definedSize(), 10);
    EXPECT_EQ(rs.field("OZNAKA").type(), FieldType::VarWChar);
    EXPECT_EQ(rs.field("AKTIVEN").type(), FieldType::Boolean);
    EXPECT_EQ(rs.field("NORMA").type(), FieldType::Double);
    EXPECT_EQ(rs.field("ID").type(), FieldType::Integer);
    EXPECT_TRUE(rs.fieldInfo(0).isKey);
    EXPECT_TRUE(rs.field("IME").isNull());
    EXPECT_EQ(rs.value("AKTIVEN"), QVariant(true));
    EXPECT_EQ(rs.value("ROJEN"), QVariant(QDate(1980, 1, 2)));
    EXPECT_THROW(rs.field("NIC"), DbError);
    // Like-named columns of a join are told apart by their table.
    Recordset join;
    // ID 2 pairs with the two rows where A is 1, and ID 3 with the two where A is 2; the other ids
    // find no partner. The join has four rows, and its first has ID 2.
    join.open(conn, "SELECT * FROM UCITELJI JOIN PARI ON PARI.A = UCITELJI.ID - 1 ORDER BY ID");
    ASSERT_GT(join.recordCount(), 0);
    EXPECT_EQ(join.value("PARI.A").toInt(), join.value("UCITELJI.ID").toInt() - 1);
    // Yes/No is kept as Jet keeps it, and any non-zero number reads as True.
    EXPECT_EQ(conn.scalar("SELECT AKTIVEN * 1 FROM UCITELJI WHERE ID = 2").toInt(), -1);
    conn.execute("UPDATE UCITELJI SET AKTIVEN = 1 WHERE ID = 3");
    // The UPDATE went through the connection and past the recordset, so the rows have to be read
    // again before the check.
    rs.requery();
    ASSERT_TRUE(rs.find("ID = 3"));
    EXPECT_EQ(rs.value("AKTIVEN"), QVariant(true));
}

TEST_F(RecordsetTest, FindWithCriteriaText) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    struct Case {
        const char* criteria;
        int from;  // 1-based start position
        SearchDirection dir;
        int expectedId;  // 0: no match
    };
    // The search includes the row it starts on: like '1*' from position 1 stays on ID 2, and from
    // position 2 it gives ID 3. For NORMA <> 20 from position 2, ID 3 holds 20 and ID 5 holds
    // Null, so both are passed over and ID 7 with 18 matches.
    const Case cases[] = {
        {"IME = 'O''Neil'", 1, SearchDirection::Forward, 3},
        {"ime = 'o''neil'", 1, SearchDirection::Forward, 3},  // text ignores case
        {"OZNAKA like '1*'", 1, SearchDirection::Forward, 2},
        {"OZNAKA like '1*'", 2, SearchDirection::Forward, 3},
        {"OZNAKA LIKE '1%'", 5, SearchDirection::Backward, 7},
        {"OZNAKA = '1%'", 1, SearchDirection::Forward, 7},  // "=" takes "%" literally
        {"OZNAKA = '1'", 1, SearchDirection::Forward, 0},
        {"OZNAKA = 10", 1, SearchDirection::Forward, 2},  // digits in text compare as numbers
        {"ID >= 5 AND NORMA < 19", 1, SearchDirection::Forward, 7},
        {"(ID = 9 OR ID = 3) AND AKTIVEN = False", 1, SearchDirection::Forward, 3},
        {"IME = Null", 1, SearchDirection::Forward, 5},
        {"IME IS NOT NULL AND ID > 3", 1, SearchDirection::Forward, 7},
        {"NORMA <> 20", 2, SearchDirection::Forward, 7},  // Null matches no comparison
        {"ROJEN = #03/15/1970#", 1, SearchDirection::Forward, 2},
        {"[PRIIMEK] like '*u*'", 5, SearchDirection::Backward, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria);
        // Each case sets its own start, because the find before it moved the cursor, possibly off
        // the rows.
        rs.setAbsolutePosition(c.from);
        const bool found = rs.find(c.criteria, 0, c.dir);
        EXPECT_EQ(found, c.expectedId != 0);
        if (found) {
            EXPECT_EQ(rs.value("ID").toInt(), c.expectedId);
        } else {
            // A failed search does not return to its starting row: it ends at eof going forward
            // and at bof going backward, so the caller must reposition before reading a value.
            EXPECT_TRUE(c.dir == SearchDirection::Forward ? rs.eof() : rs.bof());
        }
    }
    // skipRows starts past the current row.
    rs.moveFirst();
    // The current row, ID 2, matches as well; without the skip the search would stay on it.
    EXPECT_TRUE(rs.find("OZNAKA like '1*'", 1));
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    // Values kept apart from the text: a label with a quote needs no doubling.
    rs.moveFirst();
    EXPECT_TRUE(rs.find(Criteria::eq("IME", "O'Neil")));
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.moveFirst();
    // The percent sign is taken literally here. As a wildcard it would have matched label 10 on
    // the first row; only ID 7 begins with the two characters "1%".
    EXPECT_TRUE(rs.find(Criteria::startsWith("OZNAKA", "1%")));
    EXPECT_EQ(rs.value("ID").toInt(), 7);
    // A field the recordset lacks and a text that does not parse both throw, so neither is
    // mistaken for "not found".
    EXPECT_THROW(rs.find("NIC = 1"), DbError);
    EXPECT_THROW(rs.find("IME = 'open"), DbError);
}

TEST_F(RecordsetTest, BookmarkSurvivesFilterAndSort) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    rs.setFilter("AKTIVEN = True");
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.filterText(), "AKTIVEN = True");
    ASSERT_TRUE(rs.find("ID = 5"));
    // A bookmark names the row, not its position: ID 5 is second among the filtered rows 2, 5 and
    // 7, and third once all five show.
    const Bookmark b = rs.bookmark();
    // Clearing the filter puts the cursor back on the first row, so the place has to be restored
    // from the bookmark.
    rs.clearFilter();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.setBookmark(b);
    EXPECT_EQ(rs.value("ID").toInt(), 5);
    EXPECT_EQ(rs.absolutePosition(), 3);
    rs.setSort("PRIIMEK desc");
    rs.setBookmark(b);
    EXPECT_EQ(rs.absolutePosition(), 1);  // Zupan comes first
    rs.setFilter("ID = 2");
    // The row still exists but the filter hides it, and setBookmark throws for a hidden row; ask
    // isBookmarkVisible first when a filter may have changed.
    EXPECT_FALSE(rs.isBookmarkVisible(b));
    EXPECT_THROW(rs.setBookmark(b), DbError);
}

TEST_F(RecordsetTest, SortOnSeveralFields) {
    Recordset rs;
    rs.open(conn, "PARI");
    rs.setSort("B desc, A");
    // Column A reads 1, 2, 1, 3, 2 both in this sort and in the unsorted order checked below, so
    // only the values of B tell the two apart.
    EXPECT_EQ(column(rs, "A"), (QVariantList{1, 2, 1, 3, 2}));
    EXPECT_EQ(column(rs, "B"), (QVariantList{"y", "y", "x", "x", QVariant()}));
    EXPECT_EQ(rs.sort(), "B desc, A");
    rs.setSort("");
    EXPECT_EQ(column(rs, "A"), (QVariantList{1, 2, 1, 3, 2}));
    EXPECT_EQ(column(rs, "B"), (QVariantList{"x", "y", "y", "x", QVariant()}));
    EXPECT_THROW(rs.setSort("C"), DbError);
}

TEST_F(RecordsetTest, CloneSharesRows) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    rs.setFilter("ID > 3");
    Recordset copy = rs.clone();
    EXPECT_EQ(copy.recordCount(), 5);  // a clone has a filter of its own
    ASSERT_TRUE(copy.find("ID = 3"));
    copy.setValue("IME", "Oona");
    // The write goes into the rows both recordsets share, so the source shows the new name without
    // a requery.
    copy.update();
    rs.clearFilter();
    ASSERT_TRUE(rs.find("ID = 3"));
    EXPECT_EQ(rs.value("IME"), QVariant("Oona"));
    copy.addNew();
    copy.setValue("OZNAKA", "NEW");
    copy.update();
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(rs.value("ID").toInt(), 3);  // the cursor kept its row
    rs.close();
    EXPECT_EQ(copy.recordCount(), 6);  // closing the source leaves the clone open
}

TEST_F(RecordsetTest, RequeryKeepsFilterAndFindsByKey) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI WHERE ID > ? ORDER BY ID", {2});
    rs.setFilter("AKTIVEN = True");
    rs.setSort("OZNAKA");
    // The query gives IDs 3, 5, 7 and 9, of which 5 and 7 are active. After the UPDATE makes 9
    // active, requery runs with the same parameter 2 and three rows pass the filter.
    EXPECT_EQ(rs.recordCount(), 2);
    conn.execute("UPDATE UCITELJI SET AKTIVEN = -1, IME = 'Changed' WHERE ID = 9");
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.filterText(), "AKTIVEN = True");
    // The sort outlives the requery too. It ignores case: by character code the capital Z of Zl
    // would come before ab.
    EXPECT_EQ(column(rs, "OZNAKA"), (QVariantList{"1%", "ab", "Zl"}));
    // column() left the cursor at eof, so the search needs a new starting row.
    rs.moveFirst();
    ASSERT_TRUE(rs.find(Criteria::eq("ID", 9)));
    EXPECT_EQ(rs.value("IME"), QVariant("Changed"));
}

TEST_F(RecordsetTest, AddNewUpdateReachesAnotherConnection) {
    Recordset rs;
    rs.open(conn, "SELECT ID, OZNAKA, IME, AKTIVEN, ROJEN FROM UCITELJI ORDER BY ID");
    rs.addNew();
    EXPECT_EQ(rs.editMode(), EditMode::Add);
    rs.setValue("OZNAKA", "NOV");
    rs.setValue("ROJEN", QDate(1991, 7, 4));
    // AKTIVEN was not set, yet it shows its default below, so an unset column is left to the
    // engine and not written as Null. IME has no default and does end up Null.
    rs.update();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.recordCount(), 6);
    // The highest stored id is 9, and SQLite gives a new row one more than that.
    EXPECT_EQ(rs.value("ID").toInt(), 10);           // the engine's id shows
    EXPECT_EQ(rs.value("AKTIVEN"), QVariant(true));  // and the column default
    EXPECT_TRUE(rs.value("IME").isNull());

    // A second connection sees only committed data, so finding the row there shows that update
    // finished its write.
    Connection other;
    other.open(path);
    const auto rows =
        selectRows(other, "SELECT OZNAKA, ROJEN, AKTIVEN FROM UCITELJI WHERE ID = ?", {10});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["OZNAKA"], QVariant("NOV"));
    EXPECT_EQ(rows[0]["ROJEN"], QVariant(QDate(1991, 7, 4)));
    // Joining the values inside SQL shows their stored form, ISO text for the date and -1 for
    // True, before any conversion to QDate or bool.
    EXPECT_EQ(other.scalar("SELECT ROJEN || '/' || AKTIVEN FROM UCITELJI WHERE ID = 10"),
              QVariant("1991-07-04/-1"));

    // Editing and deleting write back by key.
    rs.setValue("IME", "Nika");
    EXPECT_EQ(rs.editMode(), EditMode::InProgress);
    rs.update();
    EXPECT_EQ(other.scalar("SELECT IME FROM UCITELJI WHERE ID = 10"), QVariant("Nika"));
    // Deletion reaches the file at once; no update call follows it.
    rs.deleteCurrent();
    EXPECT_EQ(other.scalar("SELECT count(*) FROM UCITELJI WHERE ID = 10").toInt(), 0);
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(RecordsetTest, DuplicateLabelIsGenericFailure) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    ASSERT_TRUE(rs.find("ID = 3"));
    rs.setValue("OZNAKA", "AB");  // "ab" exists: labels ignore case
    try {
        rs.update();
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isDuplicate());
        EXPECT_TRUE(e.isGenericFailure());
        EXPECT_EQ(e.number(), kGenericFailure);
        EXPECT_EQ(e.nativeError(), -105121349);
    }
    // The connection keeps the number of its last error after the exception has been handled.
    EXPECT_EQ(conn.lastNativeError(), -105121349);
    // The edit stays pending, so the page can fix it or cancel.
    EXPECT_EQ(rs.editMode(), EditMode::InProgress);
    EXPECT_EQ(rs.value("OZNAKA"), QVariant("AB"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("OZNAKA"), QVariant("11b"));
    EXPECT_EQ(conn.scalar("SELECT OZNAKA FROM UCITELJI WHERE ID = 3"), QVariant("11b"));

    rs.addNew();
    rs.setValue("OZNAKA", "10");
    // A refused insert keeps the new row pending in Add mode; cancelUpdate then removes it, which
    // brings the count back to five.
    EXPECT_THROW(rs.update(), DbError);
    EXPECT_EQ(rs.editMode(), EditMode::Add);
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("ID").toInt(), 3);  // back on the row current before addNew
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST_F(RecordsetTest, ListenersHearMovesAndWritesAndRowsReadWithoutMoving) {
    Recordset rs;
    std::vector<RecordsetEvent> heard;
    // The listener holds a reference to heard, which is declared after rs and therefore destroyed
    // before it; removeListener below ends that link while both still exist.
    const int id = rs.addListener([&](RecordsetEvent e) { heard.push_back(e); });
    rs.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
    EXPECT_FALSE(heard.empty());  // the listener stays with the variable across open()
    heard.clear();
    rs.moveNext();
    rs.find("ID = 9");
    rs.setValue("IME", "Cvetka");
    // One event comes from moveNext and one from find.
    EXPECT_EQ(heard.size(), 2u);  // a pending edit is no move
    rs.update();
    EXPECT_EQ(heard.back(), RecordsetEvent::Written);

    const int ime = rs.fieldIndex("IME");
    // valueAt takes a 1-based position, not an id: position 2 is the row with ID 3.
    EXPECT_EQ(rs.valueAt(2, ime), QVariant("O'Neil"));
    EXPECT_EQ(rs.valueAt(5, ime), QVariant("Cvetka"));
    EXPECT_EQ(rs.positionOf(rs.bookmarkAt(3)), 3);
    EXPECT_EQ(rs.absolutePosition(), 5);  // reading rows did not move the cursor
    // Five rows are visible, so position 6 is out of range and throws instead of giving Null.
    EXPECT_THROW(rs.valueAt(6, ime), DbError);

    rs.removeListener(id);
    heard.clear();
    rs.moveFirst();
    EXPECT_TRUE(heard.empty());
}

}  // namespace dd::db::test
