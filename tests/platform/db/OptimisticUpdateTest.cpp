// Two connections on one file stand for two programs on one project: a save writes only while
// the stored row is still the one its recordset read, and a write after the file was replaced
// or on a connection opened for reading names the file and the reason.

#include <QFile>

#include "DbFixture.h"
#include "platform/db/DbError.h"

namespace dd::db::test {

class OptimisticUpdateTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        other.open(path);
        mine.open(conn, "SELECT * FROM UCITELJI ORDER BY ID");
        ASSERT_TRUE(mine.find("OZNAKA = 'ab'"));
    }
    QVariant stored(const QString& column) {
        return conn.scalar("SELECT " + column + " FROM UCITELJI WHERE ID = 9");
    }
    // A page's save: every field of the editor goes into the row, changed or not.
    void saveAll(const QString& name, const QString& lastName) {
        mine.setValue("OZNAKA", "ab");
        mine.setValue("IME", name);
        mine.setValue("PRIIMEK", lastName);
        mine.setValue("AKTIVEN", false);
        mine.setValue("NORMA", 0.0);
        mine.update();
    }
    DbError::Kind refusedKind(const std::function<void()>& save) {
        try {
            save();
        } catch (const DbError& e) {
            EXPECT_EQ(e.path(), path);
            return e.kind();
        }
        ADD_FAILURE() << "the save went through";
        return DbError::Kind::Other;
    }

    Connection other;
    Recordset mine;
};

TEST_F(OptimisticUpdateTest, ASaveOverAChangedRowIsRefusedAndLosesNothing) {
    // The other program stores a new first name after this one read the row.
    other.execute("UPDATE UCITELJI SET IME = 'Aname' WHERE ID = 9");
    EXPECT_EQ(refusedKind([&] { saveAll("Cene", "Novak"); }), DbError::Kind::RowMissing);
    EXPECT_EQ(stored("IME"), QVariant("Aname"));
    EXPECT_EQ(stored("PRIIMEK"), QVariant("Cvetko"));
    // The edit stays pending until dropped; the requery shows the stored row, which saves.
    EXPECT_EQ(mine.editMode(), EditMode::InProgress);
    mine.cancelUpdate();
    mine.requery();
    ASSERT_TRUE(mine.find("ID = 9"));
    EXPECT_EQ(mine.value("IME"), QVariant("Aname"));
    saveAll("Aname", "Novak");
    EXPECT_EQ(stored("IME"), QVariant("Aname"));
    EXPECT_EQ(stored("PRIIMEK"), QVariant("Novak"));
}

TEST_F(OptimisticUpdateTest, OnlyTheChangedColumnsAreCompared) {
    // A column this save does not write may change meanwhile; one it writes may not, whatever
    // its type, and a row deleted meanwhile is as good as changed.
    const struct {
        const char* otherChange;
        const char* column;
        QVariant value;
        bool refused;
    } cases[] = {
        {"UPDATE UCITELJI SET ROJEN = '1999-09-09' WHERE ID = 9", "PRIIMEK", "Novak", false},
        {"UPDATE UCITELJI SET PRIIMEK = 'CVETKO' WHERE ID = 9", "PRIIMEK", "Novak", true},
        {"UPDATE UCITELJI SET AKTIVEN = -1 WHERE ID = 9", "AKTIVEN", true, true},
        {"UPDATE UCITELJI SET NORMA = 0.5 WHERE ID = 9", "NORMA", 1.0, true},
        {"UPDATE UCITELJI SET ROJEN = '1999-09-09' WHERE ID = 9", "ROJEN", QDate(2000, 1, 1), true},
        {"DELETE FROM UCITELJI WHERE ID = 9", "IME", "X", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherChange);
        conn.execute("DELETE FROM UCITELJI WHERE ID = 9");
        conn.execute("INSERT INTO UCITELJI VALUES (9, 'ab', 'Cene', 'Cvetko', 0, NULL, 0.0)");
        mine.requery();
        ASSERT_TRUE(mine.find("ID = 9"));
        other.execute(c.otherChange);
        mine.setValue(c.column, c.value);
        if (c.refused) {
            EXPECT_EQ(refusedKind([&] { mine.update(); }), DbError::Kind::RowMissing);
            mine.cancelUpdate();
        } else {
            mine.update();
            EXPECT_EQ(stored(c.column), c.value);
            EXPECT_EQ(stored("ROJEN"), QVariant(QDate(1999, 9, 9)));
        }
    }
}

TEST_F(OptimisticUpdateTest, ARowSavedTwiceWithoutARequeryComparesWithWhatItWrote) {
    // The values kept after a save are those the file holds, not the typed ones.
    mine.setValue("NORMA", "2.50");
    mine.setValue("AKTIVEN", 5);
    mine.setValue("ROJEN", QDate(2001, 2, 3));
    mine.setValue("IME", "  Cene ");
    mine.update();
    Recordset clone = mine.clone();
    ASSERT_TRUE(clone.find("ID = 9"));
    for (const char* column : {"NORMA", "AKTIVEN", "ROJEN", "IME"})
        clone.setValue(column, mine.value(column));
    clone.update();
    saveAll("Cene", "Cvetko");
    EXPECT_EQ(stored("IME"), QVariant("Cene"));
}

TEST_F(OptimisticUpdateTest, WritesAfterTheFileWasReplacedOrOpenedForReadingNameTheFile) {
    Connection reader;
    reader.openReadOnly(path);
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_EQ(refusedKind([&] { reader.execute("UPDATE UCITELJI SET IME = 'x'"); }),
              DbError::Kind::ReadOnlyOpen);
    EXPECT_EQ(reader.scalar("SELECT IME FROM UCITELJI WHERE ID = 9"), QVariant("Cene"));

    // A compaction puts a new file in the old one's place; the old connection still reads
    // the file it opened, but may not write it.
    const QString compacted = tmp.file("compacted.plr");
    other.execute("VACUUM INTO ?", {compacted});
    other.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(compacted, path));
    EXPECT_EQ(refusedKind([&] { saveAll("Cene", "Novak"); }), DbError::Kind::Replaced);
    other.open(path);
    EXPECT_EQ(other.scalar("SELECT PRIIMEK FROM UCITELJI WHERE ID = 9"), QVariant("Cvetko"));
}

}  // namespace dd::db::test
