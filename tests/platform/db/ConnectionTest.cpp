#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "DbFixture.h"
#include "platform/db/DbError.h"
#include "platform/db/NamedQueries.h"

namespace dd::db::test {

using ConnectionTest = DbTest;

TEST_F(ConnectionTest, FailedTransactionLeavesFileUnchanged) {
    {
        Transaction tx(conn);
        EXPECT_EQ(conn.execute("UPDATE UCITELJI SET IME = 'x' WHERE ID > ?", {4}), 3);
        EXPECT_THROW(conn.execute("INSERT INTO UCITELJI (OZNAKA) VALUES ('ZL')"), DbError);
        // Leaving the scope without commit undoes the update above.
    }
    EXPECT_FALSE(conn.inTransaction());
    Connection other;
    other.open(path);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM UCITELJI WHERE IME = 'x'").toInt(), 0);

    // A nested transaction is a savepoint: its rollback keeps the caller's work.
    Transaction outer(conn);
    conn.execute("UPDATE UCITELJI SET IME = 'outer' WHERE ID = 2");
    {
        Transaction inner(conn);
        conn.execute("UPDATE UCITELJI SET IME = 'inner' WHERE ID = 3");
    }
    outer.commit();
    EXPECT_EQ(other.scalar("SELECT IME FROM UCITELJI WHERE ID = 2"), QVariant("outer"));
    EXPECT_EQ(other.scalar("SELECT IME FROM UCITELJI WHERE ID = 3"), QVariant("O'Neil"));
}

TEST_F(ConnectionTest, OpenReportsMissingAndDamagedFiles) {
    Connection c;
    try {
        c.open(tmp.file("none.plr"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Missing);
    }
    QFile text(tmp.file("text.plr"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is a plain text file and no database at all, but long enough.\n");
    text.close();
    try {
        c.open(text.fileName());
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DamagedFile);
    }
    EXPECT_FALSE(c.isOpen());
}

TEST_F(ConnectionTest, MissingTableOrColumnReadsAsDamagedFile) {
    Recordset rs;
    for (const char* sql : {"SELECT NIC FROM UCITELJI", "SELECT * FROM NIKJER", "NIKJER",
                            "INSERT INTO PARI (C) VALUES (1)"}) {
        SCOPED_TRACE(sql);
        try {
            rs.open(conn, sql);
            FAIL();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::DamagedFile);
            EXPECT_EQ(e.message(), "The file has incorrect structure.");
        }
    }
    EXPECT_NE(conn.lastNativeError(), 0);
    EXPECT_FALSE(rs.isOpen());
}

// A disk without room is its own failure: the engine's SQLITE_FULL, or the system's ENOSPC
// behind a file that could not be created or written. The system's error outlives the failure
// it came with, so it never turns a lock or a protected file into a full disk.
TEST(DbErrorTest, AFullDiskIsToldFromProtectionLocksAndDamage) {
    struct Case {
        int code;
        int systemErrno;
        DbError::Kind kind;
    };
    const Case cases[] = {
        {SQLITE_FULL, 0, DbError::Kind::DiskFull},
        {SQLITE_CANTOPEN, ENOSPC, DbError::Kind::DiskFull},  // the journal could not be made
        {SQLITE_IOERR_WRITE, ENOSPC, DbError::Kind::DiskFull},
        {SQLITE_IOERR_FSYNC, ENOSPC, DbError::Kind::DiskFull},
        {SQLITE_CANTOPEN, EACCES, DbError::Kind::Other},
        {SQLITE_IOERR_WRITE, EIO, DbError::Kind::Other},
        {SQLITE_BUSY, ENOSPC, DbError::Kind::Busy},
        {SQLITE_LOCKED, ENOSPC, DbError::Kind::Busy},
        {SQLITE_READONLY, ENOSPC, DbError::Kind::ReadOnly},
        {SQLITE_CORRUPT, ENOSPC, DbError::Kind::DamagedFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " errno " << c.systemErrno);
        const DbError e = DbError::fromSqlite(c.code, "failed", c.systemErrno);
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_EQ(e.isDiskFull(), c.kind == DbError::Kind::DiskFull);
        EXPECT_EQ(e.sqliteCode(), c.code);
    }
}

TEST_F(ConnectionTest, ActionStatementRunsAndLeavesRecordsetClosed) {
    Recordset rs;
    rs.open(conn, "SELECT * FROM UCITELJI");
    rs.open(conn, "DELETE FROM PARI WHERE A = ?", {1});
    rs.open(conn, "VACUUM");
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM PARI").toInt(), 3);
    EXPECT_EQ(conn.execute("UPDATE PARI SET B = 'z'"), 3);
    EXPECT_EQ(conn.execute("CREATE TABLE X (A INT)"), 0);
    EXPECT_THROW(conn.execute("SELECT * FROM PARI WHERE A = ?", {1, 2}), DbError);
}

TEST_F(ConnectionTest, NamedQueryRunsWithBoundParameters) {
    registerNamedQuery("qUciteljiOd", "SELECT * FROM UCITELJI WHERE ID >= :Od ORDER BY ID");
    Recordset rs;
    rs.open(conn, "QUCITELJIOD", QVariantMap{{"Od", 7}});  // names ignore case
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("ID").toInt(), 7);
    conn.execute("CREATE VIEW vPari AS SELECT A FROM PARI WHERE B = 'x'");
    rs.open(conn, "vPari");
    EXPECT_EQ(rs.recordCount(), 2);
}

TEST_F(ConnectionTest, AttachWithApostropheInPath) {
    const QString otherPath = tmp.file("O'Brien's school.plr");
    {
        Connection other;
        other.create(otherPath);
        other.execute(
            "CREATE TABLE PARI (A INTEGER, B VARCHAR(10)); INSERT INTO PARI VALUES (42, 'q')");
    }
    conn.attach(otherPath, "src");
    EXPECT_TRUE(conn.tableExists("pari", "src"));
    EXPECT_TRUE(conn.columnExists("PARI", "b", "src"));
    EXPECT_EQ(conn.execute("INSERT INTO PARI (A, B) SELECT A, B FROM src.PARI"), 1);
    conn.detach("src");
    EXPECT_EQ(conn.scalar("SELECT B FROM PARI WHERE A = 42"), QVariant("q"));
    EXPECT_THROW(conn.attach(otherPath, "x; DROP TABLE PARI"), DbError);
    EXPECT_THROW(conn.attach(tmp.file("none.plr"), "src"), DbError);
}

// Whoever can write into the folder may put a link under a name the program is about to
// open; a connection that refuses links writes through none of them, whichever way SQLite
// reaches the file: opened, written with VACUUM INTO, attached, or its journal beside it.
TEST_F(ConnectionTest, AConnectionThatRefusesLinksWritesThroughNone) {
    const QString own = QFileInfo(path).canonicalFilePath();
    conn.close();
    const QString secret = tmp.file("secret");  // the planner's, readable by no one else
    const QString link = tmp.file("link.plr");
    const auto plant = [](const QString& from, const QString& to) {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(from).constData()),
                  0);
    };
    struct Case {
        const char* what;
        std::function<void(Connection&)> write;
    };
    const Case cases[] = {
        {"opened", [&](Connection& c) { c.open(link, Links::Refuse); }},
        {"written with VACUUM INTO",
         [&](Connection& c) {
             c.open(own, Links::Refuse);
             c.execute("VACUUM INTO ?", {link});
         }},
        {"attached",
         [&](Connection& c) {
             c.open(own, Links::Refuse);
             c.attach(link, "other");
             c.execute("CREATE TABLE other.T (A INTEGER)");
         }},
        {"its journal",
         [&](Connection& c) {
             plant(own + "-journal", secret);
             c.open(own, Links::Refuse);
             c.execute("UPDATE UCITELJI SET IME = 'x'");
         }},
    };
    // An empty file is the one SQLite would take for a new database.
    for (const QByteArray content : {QByteArray(), QByteArray("secret")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", content " + content.toStdString());
            {
                QFile f(secret);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(content);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
            plant(link, secret);
            Connection refusing;
            EXPECT_THROW(c.write(refusing), DbError);
            refusing.close();
            QFile f(secret);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), content);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            ::unlink(QFile::encodeName(link).constData());
            ::unlink(QFile::encodeName(own + "-journal").constData());
        }
    }
    Connection plain;
    plain.open(own, Links::Refuse);
    EXPECT_EQ(plain.scalar("SELECT count(*) FROM UCITELJI WHERE IME = 'x'").toInt(), 0);
}

// A copy built in memory and written as bytes is the source as a file: every commit (those
// still in a write-ahead log too), its page size, user version, application id and encoding,
// the header of a file with a rollback journal, no free pages; what is written into the copy
// in memory afterwards is in it, and SQLite opens the bytes as a whole database.
TEST_F(ConnectionTest, ACompactedCopyInMemoryIsTheSourceAsAFile) {
    conn.close();
    const QString source = tmp.file("wal.plr");
    Connection wal;
    wal.create(source);
    wal.execute("PRAGMA page_size=8192");
    wal.execute("PRAGMA encoding='UTF-16le'");
    wal.execute("PRAGMA user_version=19");
    wal.execute("PRAGMA application_id=1234567");
    wal.execute("PRAGMA journal_mode=WAL");
    wal.execute("PRAGMA wal_autocheckpoint=0");
    wal.execute("CREATE TABLE T (A TEXT)");
    wal.execute("INSERT INTO T SELECT hex(zeroblob(2000)) FROM (SELECT 1 UNION SELECT 2)");
    wal.execute("DELETE FROM T WHERE rowid = 1");
    wal.execute("INSERT INTO T VALUES ('last')");  // in the log alone
    Connection memory;
    memory.create(":memory:");
    copyCompacted(wal, memory);
    memory.execute("INSERT INTO T VALUES ('afterwards')");
    const QByteArray image = serializeDatabase(memory);
    ASSERT_GT(image.size(), 100);
    EXPECT_EQ(int(image[18]), 1) << "a write-ahead log's header";
    EXPECT_EQ(int(image[19]), 1) << "a write-ahead log's header";
    const QString copy = tmp.file("copy.plr");
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
    }
    Connection c;
    c.openReadOnly(copy);
    EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(c.scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(c.scalar("PRAGMA page_size").toInt(), 8192);
    EXPECT_EQ(c.scalar("PRAGMA encoding").toString(), "UTF-16le");
    EXPECT_EQ(c.scalar("PRAGMA user_version").toInt(), 19);
    EXPECT_EQ(c.scalar("PRAGMA application_id").toInt(), 1234567);
    EXPECT_EQ(c.scalar("PRAGMA freelist_count").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT group_concat(length(A), ',') FROM T").toString(), "4000,4,10");
    EXPECT_FALSE(QFileInfo::exists(copy + "-wal"));
}

}  // namespace dd::db::test

namespace dd::db::test {

// The guard is asked before a write creates the journal of the connection's file and again at
// the commit, a statement of its own included, once each per transaction however many rows it
// writes. One that throws refuses the write: before the journal, nothing is created beside the
// file; at the commit (a protection set meanwhile), the commit becomes a rollback. Either way its
// exception, of its own type, is the statement's failure. A temporary table, which is no write
// of the file, is not judged.
TEST_F(ConnectionTest, AWriteGuardJudgesEveryCommitOfTheFileAndItsRefusalRollsBack) {
    struct Refusal : DbError {
        Refusal() : DbError(Kind::ReadOnly, "refused") {}
    };
    int asked = 0;
    int allowed = 1000;  // the guard lets this many writes through, then refuses
    conn.setWriteGuard([&](const Connection& c) {
        EXPECT_EQ(c.path(), path);
        if (++asked > allowed) throw Refusal();
    });
    conn.execute("UPDATE UCITELJI SET IME = 'a' WHERE ID = 2");
    {
        Transaction tx(conn);
        for (int id = 2; id < 5; ++id)
            conn.execute("UPDATE UCITELJI SET IME = 'b' WHERE ID = ?", {id});
        tx.commit();
    }
    conn.execute("CREATE TEMP TABLE T (X)");
    conn.execute("INSERT INTO T VALUES (1)");
    EXPECT_EQ(asked, 4);

    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    allowed = asked;
    EXPECT_THROW(conn.execute("UPDATE UCITELJI SET IME = 'c' WHERE ID = 2"), Refusal);
    {
        Transaction tx(conn);
        EXPECT_THROW(conn.execute("DELETE FROM UCITELJI WHERE ID = 3"), Refusal);
    }
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    {
        // The journal made, the commit refused.
        allowed = asked + 1;
        Transaction tx(conn);
        conn.execute("DELETE FROM UCITELJI WHERE ID = 3");
        EXPECT_THROW(tx.commit(), Refusal);
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(conn.scalar("SELECT group_concat(IME) FROM UCITELJI WHERE ID IN (2, 3)"),
              QVariant("b,b"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before) << "the file was written";
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    EXPECT_NO_THROW(conn.execute("INSERT INTO T VALUES (2)"));
    conn.setWriteGuard(nullptr);
}

}  // namespace dd::db::test
