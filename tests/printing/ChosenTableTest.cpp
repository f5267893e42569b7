// The table of chosen ids: what it holds of a page's list, a second one alive beside the
// first, what is left when it goes, and a project opened read-only.

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Reader.h"
#include "printing/ChosenTable.h"
#include "support/ProjectFixture.h"

namespace dd::printing {
namespace {

QList<qint64> idsIn(db::Connection& conn, const QString& table) {
    QList<qint64> ids;
    db::Reader r(conn, "SELECT ID FROM " + table + " ORDER BY ID", QVariantList{});
    while (r.next()) ids << r.toInt(0);
    return ids;
}

TEST(ChosenTableTest, HoldsTheChosenIdsOnceEachAndIsEmptiedWhenItGoes) {
    dd::test::ProjectFixture project;
    db::Connection& conn = project.db();
    QString first;
    {
        // Element 0 is the page's placeholder; an id chosen twice is one row.
        const ChosenTable units(conn, QVector<int>{0, 12, 5, 12});
        first = units.name();
        EXPECT_EQ(units.size(), 2);
        EXPECT_EQ(idsIn(conn, first), (QList<qint64>{5, 12}));
        {
            // A record source built inside another keeps the outer one's ids.
            const ChosenTable students(conn, QStringList{"", "7", " 8 "});
            EXPECT_NE(students.name(), first);
            EXPECT_EQ(idsIn(conn, students.name()), (QList<qint64>{7, 8}));
            EXPECT_EQ(idsIn(conn, first), (QList<qint64>{5, 12}));
        }
        const ChosenTable none(conn, QVector<int>{0});
        EXPECT_EQ(none.size(), 0);
        EXPECT_EQ(idsIn(conn, none.name()), QList<qint64>{});
    }
    EXPECT_EQ(idsIn(conn, first), QList<qint64>{});
    // Nothing of it is in the project file.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM main.sqlite_master WHERE name LIKE 'IZBRANI%'")
                  .toInt(),
              0);
    const ChosenTable again(conn, QVector<int>{0, 3});
    EXPECT_EQ(again.name(), first);
    EXPECT_EQ(idsIn(conn, again.name()), QList<qint64>{3});
}

TEST(ChosenTableTest, AProjectOpenedReadOnlyTakesItToo) {
    dd::test::ProjectFixture project;
    db::Connection reader;
    reader.openReadOnly(project.path());
    const ChosenTable chosen(reader, QVector<int>{0, 4, 2});
    EXPECT_EQ(idsIn(reader, chosen.name()), (QList<qint64>{2, 4}));
}

}  // namespace
}  // namespace dd::printing
