/*
 * Tests a recordset filled by hand, locale-aware ordering, and the criteria language from parsing
 * to matching. The collation locale is shared state outside any object, so the tests that sort pin
 * it with a scoped object before they compare anything. Ordering is checked along three paths,
 * localeCompare, Recordset::setSort and COLLATE LOCALE in SQL, which have to give the same list.
 * Criteria are checked at two levels: single comparisons through compareValues and likeMatch, and
 * whole texts through Criteria::parse, whose tree is read from root().
 */
#include <QLocale>
#include <algorithm>

#include "DbFixture.h"
#include "platform/db/Collation.h"
#include "platform/db/DbError.h"

namespace dd::db::test {

namespace {

// Pins the collation to a locale for one test and restores the English default.
class ScopedCollation {
  public:
    explicit ScopedCollation(const QLocale& l) { setCollationLocale(l); }
    // Sets a fixed locale, not the one found on entry: with two nested instances, the outer one's
    // locale is gone once the inner one ends.
    ~ScopedCollation() { setCollationLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

const QLocale kSlovenian(QLocale::Slovenian, QLocale::Slovenia);

}  // namespace

TEST(MemoryRecordset, SortsRanksAndFilters) {
    ScopedCollation sl(kSlovenian);
    Recordset rs;
    // Fields have to be declared before openInMemory; the last check of this test shows that
    // appendField throws on an open recordset.
    rs.appendField("IME", FieldType::VarWChar, 30);
    rs.appendField("URE", FieldType::Integer);
    rs.openInMemory();
    EXPECT_EQ(rs.recordCount(), 0);
    const std::pair<const char*, QVariant> rows[] = {
        {"čebula", 4}, {"Cvek", 12}, {"dren", 4}, {"cesta", QVariant()}, {"Žaba", 9}};
    for (const auto& [name, hours] : rows) {
        rs.addNew();
        rs.setValue("IME", QString::fromUtf8(name));
        rs.setValue("URE", hours);
        rs.update();
    }
    EXPECT_EQ(rs.recordCount(), 5);
    rs.setSort("IME");
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) names << rs.value("IME").toString();
    // In Slovene č is a letter of its own after c, so čebula follows Cvek; case is ignored, so
    // Cvek stands between two lower-case names.
    EXPECT_EQ(names, QString::fromUtf8("cesta Cvek čebula dren Žaba").split(' '));
    rs.setSort("URE desc, IME");
    QVariantList hours;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) hours << rs.value("URE");
    // Null comes last in descending order. The second key, IME, decides between the two rows with
    // 4 hours, which this list of hours cannot show.
    EXPECT_EQ(hours, (QVariantList{12, 9, 4, 4, QVariant()}));
    rs.setFilter("URE < 10");
    // 12 fails the test and Null matches no comparison, which leaves 9, 4 and 4.
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveFirst();
    rs.setValue("URE", "5");  // text to a number field is converted
    rs.update();
    EXPECT_EQ(rs.value("URE"), QVariant(5));
    // The changed value 5 still passes the filter, so the row stayed current after update and is
    // the one removed; four of the five rows are left.
    rs.deleteCurrent();
    rs.clearFilter();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_THROW(rs.appendField("X", FieldType::Integer), DbError);
}

TEST(Collation, SqlOrderFollowsLocaleIgnoringCase) {
    ScopedCollation sl(kSlovenian);
    // The first letters decide: c comes before č, whatever follows it, so the z does not matter.
    EXPECT_LT(localeCompare("cz", QString::fromUtf8("č")), 0);
    EXPECT_EQ(localeCompare("ABC", "abc"), 0);
    dd::test::TempDir tmp;
    Connection c;
    c.create(tmp.file("c.plr"));
    c.execute("CREATE TABLE T (X TEXT)");
    for (const char* x : {"dan", "Čas", "cvet", "Beseda", "čaj"})
        c.execute("INSERT INTO T VALUES (?)", {QString::fromUtf8(x)});
    QStringList order;
    for (const auto& row : selectRows(c, "SELECT X FROM T ORDER BY X COLLATE LOCALE"))
        order << row["X"].toString();
    // Both č words follow cvet, and with case ignored čaj comes before Čas because j precedes s.
    EXPECT_EQ(order, QString::fromUtf8("Beseda cvet čaj Čas dan").split(' '));
}

// A locale without a language of its own (the C or POSIX locale of a server or a container)
// sorts the school's names as Slovene does, never by code points; the SQL collation, the
// in-memory sort and localeCompare agree.
TEST(Collation, LocaleWithoutLanguageSortsAsSlovene) {
    const QStringList expected = QString::fromUtf8(
                                     "Cerar|Čeh|čuk|Dolenc|Sever|Škof|Tomc|Zupančič Črt|"
                                     "Zupančič Tadej|Žagar")
                                     .split('|');
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    // After the reversal this swap makes the input neither sorted nor exactly reversed.
    std::swap(shuffled[2], shuffled[7]);
    for (const QLocale& locale : {QLocale::c(), QLocale("C.UTF-8"), QLocale("POSIX"), kSlovenian}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Lives for one pass of the loop, so its destructor has run before the next locale is
        // pinned.
        ScopedCollation pinned(locale);

        QStringList sorted = shuffled;
        // The comparison must stay strictly below zero: a sort predicate that returned true for
        // equal names would break the ordering std::stable_sort requires.
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return localeCompare(a, b) < 0;
        });
        EXPECT_EQ(sorted, expected);

        Recordset rs;
        rs.appendField("IME", FieldType::VarWChar, 30);
        rs.openInMemory();
        for (const QString& name : shuffled) {
            rs.addNew();
            rs.setValue("IME", name);
            rs.update();
        }
        rs.setSort("IME");
        QStringList inMemory;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) inMemory << rs.value("IME").toString();
        EXPECT_EQ(inMemory, expected);

        dd::test::TempDir tmp;
        Connection c;
        c.create(tmp.file("c.plr"));
        // The column's own collation is NOCASE; the COLLATE LOCALE in the ORDER BY below takes
        // precedence over it for the sort.
        c.execute("CREATE TABLE T (X VARCHAR(30) COLLATE NOCASE)");
        for (const QString& name : shuffled) c.execute("INSERT INTO T VALUES (?)", {name});
        QStringList bySql;
        for (const auto& row : selectRows(c, "SELECT X FROM T ORDER BY X COLLATE LOCALE"))
            bySql << row["X"].toString();
        EXPECT_EQ(bySql, expected);
    }
    // A locale with a language keeps its own order.
    EXPECT_EQ(collationLocaleFor(QLocale(QLocale::German, QLocale::Germany)).language(),
              QLocale::German);
}

TEST(Criteria, ComparesAsJetDoes) {
    struct Case {
        QVariant value;
        CompareOp op;
        QVariant operand;
        bool expected;
    };
    // Null is neither equal nor unequal to "x", so Eq and Ne both give false; IsNull holds for
    // Null but not for empty text. True equals -1, and a date equals its text in year-month-day
    // form.
    const Case cases[] = {
        {"Abc", CompareOp::Eq, "aBC", true},
        {"Abc", CompareOp::Lt, "abd", true},
        {"50%", CompareOp::Eq, "50%", true},
        {"500", CompareOp::Eq, "50%", false},  // "=" has no wildcards
        {"500", CompareOp::Like, "50%", true},
        {"9", CompareOp::Lt, 10, true},     // digits in text against a number: numeric
        {"9", CompareOp::Lt, "10", false},  // text against text: by characters
        {7, CompareOp::Eq, "7", true},
        {2.5, CompareOp::Gt, 2, true},
        {true, CompareOp::Eq, -1, true},
        {false, CompareOp::Eq, 0, true},
        {QVariant(), CompareOp::Eq, "x", false},
        {QVariant(), CompareOp::Ne, "x", false},
        {QVariant(), CompareOp::IsNull, QVariant(), true},
        {"", CompareOp::IsNull, QVariant(), false},
        {QDate(2014, 2, 1), CompareOp::Eq, "2014-02-01", true},
        {QDate(2014, 2, 1), CompareOp::Lt, QDate(2014, 2, 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.value.toString() + " ? " + c.operand.toString()).toStdString());
        EXPECT_EQ(compareValues(c.value, c.op, c.operand), c.expected);
    }
}

TEST(Criteria, LikePatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool expected;
    };
    // A star or percent sign matches any run of characters, even an empty one, while "_" and "?"
    // stand only for themselves. For "aaab" against "*ab" the star has to take "aa", so a matcher
    // that settles for the first "a" must be able to go back and try again.
    const Case cases[] = {
        {"1a", "1*", true},   {"a1", "1*", false},   {"ABC", "a%c", true},  {"abc", "a_c", false},
        {"a_c", "a_c", true}, {"abc", "a?c", false}, {"a?c", "A?C", true},  {"", "*", true},
        {"xay", "*a*", true}, {"aaab", "*ab", true}, {"ab", "ab*c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " like " + c.pattern);
        EXPECT_EQ(likeMatch(c.text, c.pattern), c.expected);
    }
}

TEST(Criteria, ParsesAndRejects) {
    EXPECT_TRUE(Criteria::parse("  ").isEmpty());
    // The right side has to be a literal, so A = B is refused. Null is refused with "<", although
    // the recordset tests use it with "=".
    for (const char* bad :
         {"A =", "= 5", "A = 'x", "A = 5 AND", "(A = 5", "A ! 5", "A = B", "A < Null", "[A = 5"}) {
        SCOPED_TRACE(bad);
        try {
            Criteria::parse(bad);
            // Reached only when parse did not throw. FAIL returns from the test function, so the
            // first bad text that parses ends the test and the remaining ones are not tried.
            FAIL();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Usage);
        }
    }
    // Brackets allow a space in the field name, a doubled quote stands for one quote, the
    // lower-case "or" is recognised, and the minus sign belongs to the number.
    const Criteria c = Criteria::parse("[Moj Predmet] = 'It''s' or X <> -2.5");
    ASSERT_NE(c.root(), nullptr);
    EXPECT_EQ(c.root()->kind, Criteria::Node::Kind::Or);
    EXPECT_EQ(c.root()->left->field, "Moj Predmet");
    EXPECT_EQ(c.root()->left->value, QVariant("It's"));
    EXPECT_EQ(c.root()->right->value.toDouble(), -2.5);
}

TEST(Criteria, DeepNestingIsRefusedWithAClearErrorInsteadOfExhaustingTheStack) {
    // Puts the condition in depth pairs of parentheses: a depth of 2 gives ((A = 1)).
    const auto nested = [](int depth) {
        return QString(depth, '(') + "A = 1" + QString(depth, ')');
    };
    // The limit is inclusive: exactly kMaxCriteriaDepth levels parse, and one more is refused
    // below.
    EXPECT_NE(Criteria::parse(nested(kMaxCriteriaDepth)).root(), nullptr);
    for (const QString& text :
         {nested(kMaxCriteriaDepth + 1), nested(100000), QString(100000, '(')}) {
        try {
            Criteria::parse(text);
            FAIL();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Usage);
            EXPECT_TRUE(e.message().contains("parentheses")) << e.message().toStdString();
        }
    }
    // A long chain of conditions is one level of the tree each; it is capped the same way.
    QStringList many;
    // The "<=" makes one condition more than the limit. Removing the last one leaves exactly
    // kMaxCriteriaConditions, which has to parse.
    for (int i = 0; i <= kMaxCriteriaConditions; ++i) many << "A = 1";
    EXPECT_THROW(Criteria::parse(many.join(" OR ")), DbError);
    many.removeLast();
    EXPECT_NE(Criteria::parse(many.join(" AND ")).root(), nullptr);
}

}  // namespace dd::db::test
