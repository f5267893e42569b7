#include <gtest/gtest.h>

#include "platform/text/TextFit.h"

using namespace dd::text;

namespace {
// Every character is as wide as the size: "abc" at 10 pt takes 30.
double byCharacters(const QString& text, double size) {
    return static_cast<double>(text.size()) * size;
}
}  // namespace

TEST(TextFit, LeastSizeIsTwoThirdsButNeverBelowFivePoints) {
    EXPECT_DOUBLE_EQ(LeastTextSize(12), 8);
    EXPECT_DOUBLE_EQ(LeastTextSize(6), 5);
    EXPECT_DOUBLE_EQ(LeastTextSize(4), 4);  // never larger than the text's own size
}

TEST(TextFit, AWideTextShrinksDownToTheLeastSizeThenIsCutWithAnEllipsis) {
    struct Case {
        const char* text;
        double size;  // the text's own size
        double room;
        const char* drawn;
        double drawnSize;
        bool cut;
    };
    const Case cases[] = {
        {"abcd", 10, 40, "abcd", 10, false},         // fits as it is
        {"abcdef", 12, 60, "abcdef", 10, false},     // shrunk
        {"abcdef", 12, 50, "abcdef", 8.33, false},   // shrunk to near the least size, 8 pt of 12
        {"abcdefghij", 12, 40, "abcd…", 8, true},    // would need 4 pt: cut at 8 pt
        {"abcdef", 12, 7, "", 8, true},              // not even the ellipsis fits
    };
    for (const Case& c : cases) {
        const FittedText fitted = FitText(QString::fromUtf8(c.text), c.size, c.room, byCharacters);
        EXPECT_EQ(fitted.text, QString::fromUtf8(c.drawn)) << c.text << " in " << c.room;
        EXPECT_NEAR(fitted.size, c.drawnSize, 0.01) << c.text << " in " << c.room;
        EXPECT_EQ(fitted.cut, c.cut) << c.text << " in " << c.room;
        EXPECT_LE(byCharacters(fitted.text, fitted.size), c.room + 1e-9);
    }
}

TEST(TextFit, ACutNeverSplitsASurrogatePair) {
    const QString text = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + "cdef";
    // At the least size (8 pt) "ab" + the high surrogate + "…" would take 32.
    const FittedText fitted = FitText(text, 12, 33, byCharacters);
    EXPECT_TRUE(fitted.cut);
    EXPECT_EQ(fitted.text, QStringLiteral("ab") + QChar(0x2026));
}

TEST(TextFit, ATextThatFitsWholeAtTheLeastSizeIsNeverCut) {
    // Widths that shrink more slowly than the size (a fixed 10 per text, as hinting and
    // padding do): the size the first estimate gives falls below the least size, yet the text
    // fits whole at the least size.
    const TextMeasure measure = [](const QString& text, double size) {
        return 10.0 + static_cast<double>(text.size()) * size;
    };
    const FittedText fitted = FitText(QStringLiteral("abcdef"), 12, 58, measure);
    EXPECT_FALSE(fitted.cut);
    EXPECT_EQ(fitted.text, QStringLiteral("abcdef"));
    EXPECT_LE(measure(fitted.text, fitted.size), 58);
}
