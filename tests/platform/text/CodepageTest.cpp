#include <gtest/gtest.h>

#include "platform/text/Codepage.h"

using namespace dd::text;

TEST(Codepage, SlovenianLettersRoundTrip) {
    const QString letters = QString::fromUtf8("čćđšžČĆĐŠŽ äöüß Ąę Łł ŘŤŮ");
    QByteArray encoded = toCp1250(letters);
    EXPECT_EQ(encoded.size(), letters.size());  // one byte a character
    EXPECT_EQ(fromCp1250(encoded), letters);
    // Known code points of windows-1250.
    EXPECT_EQ(static_cast<unsigned char>(toCp1250(QString::fromUtf8("č")).at(0)), 0xE8);
    EXPECT_EQ(static_cast<unsigned char>(toCp1250(QString::fromUtf8("Š")).at(0)), 0x8A);
    EXPECT_EQ(static_cast<unsigned char>(toCp1250(QString::fromUtf8("ž")).at(0)), 0x9E);
}

TEST(Codepage, UnmappableCharacterBecomesQuestionMark) {
    EXPECT_EQ(toCp1250(QString::fromUtf8("a€b日c")), QByteArray("a\x80" "b?c"));
    EXPECT_EQ(toCp1250(QString()), QByteArray());
}
