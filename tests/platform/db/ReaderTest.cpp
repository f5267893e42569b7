#include <QDir>
#include <QFileInfo>

#include "DbFixture.h"
#include "platform/db/Reader.h"

namespace dd::db::test {
namespace {

using ReaderTest = DbTest;

QStringList Labels(Connection& conn, const QString& sql, const QVariantList& params) {
    QStringList labels;
    Reader r(conn, sql, params);
    while (r.next()) labels << r.text(0);
    return labels;
}

// How many descriptors of this process have the file open.
int OpenDescriptors(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target) ++count;
    return count;
}

const QString kAbove = QStringLiteral("SELECT OZNAKA FROM UCITELJI WHERE ID > ? ORDER BY ID");

TEST_F(ReaderTest, AStatementKeptForTheNextReaderReadsItsOwnValues) {
    EXPECT_EQ(Labels(conn, kAbove, {5}), (QStringList{"1%", "ab"}));
    EXPECT_EQ(conn.keptStatements(), 1);
    EXPECT_EQ(Labels(conn, kAbove, {2}), (QStringList{"11b", "Zl", "1%", "ab"}));
    EXPECT_EQ(conn.keptStatements(), 1);

    // A reader left in the middle of its rows hands its statement back reset.
    {
        Reader r(conn, kAbove, {0});
        ASSERT_TRUE(r.next());
    }
    EXPECT_EQ(Labels(conn, kAbove, {7}), (QStringList{"ab"}));

    // Two readers of one text at once each have a statement of their own.
    Reader outer(conn, kAbove, {5});
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(Labels(conn, kAbove, {7}), (QStringList{"ab"}));
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.text(0), "ab");
}

TEST_F(ReaderTest, AKeptStatementFollowsAChangedTable) {
    const QString all = QStringLiteral("SELECT * FROM PARI WHERE A = ?");
    { Reader r(conn, all, {3}); }
    conn.execute("ALTER TABLE PARI ADD COLUMN C VARCHAR(10)");
    conn.execute("UPDATE PARI SET C = 'z' WHERE A = 3");
    Reader r(conn, all, {3});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(2), "z");
}

TEST_F(ReaderTest, KeepsAtMostItsShareAndLetsTheFileGoOnClose) {
    for (int i = 0; i < Connection::kKeptStatements + 6; ++i)
        Labels(conn, QStringLiteral("SELECT OZNAKA FROM UCITELJI WHERE ID > ? + %1").arg(i), {0});
    EXPECT_EQ(conn.keptStatements(), Connection::kKeptStatements);
    // The statement used last is among the kept ones.
    EXPECT_EQ(Labels(conn, QStringLiteral("SELECT OZNAKA FROM UCITELJI WHERE ID > ? + %1")
                               .arg(Connection::kKeptStatements + 5),
                     {-100}),
              (QStringList{"10", "11b", "Zl", "1%", "ab"}));

    ASSERT_GE(OpenDescriptors(path), 1);
    conn.close();
    EXPECT_EQ(conn.keptStatements(), 0);
    EXPECT_EQ(OpenDescriptors(path), 0);  // no statement keeps the closed handle alive
}

TEST_F(ReaderTest, AReaderThatOutlivesItsConnectionsCloseIsNotKept) {
    auto r = std::make_unique<Reader>(conn, kAbove, QVariantList{0});
    ASSERT_TRUE(r->next());
    conn.close();
    conn.open(path);
    r.reset();
    EXPECT_EQ(conn.keptStatements(), 0);
    EXPECT_EQ(Labels(conn, kAbove, {7}), (QStringList{"ab"}));
}

}  // namespace
}  // namespace dd::db::test
