/*
 * Converts text to windows-1250 and back, and asks which characters that code page holds. The
 * letters are written directly in the literals, so the source must be read as UTF-8.
 */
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
    // The euro sign is byte 0x80. The literal is split after it because b and c are hex digits and
    // would be taken into the escape.
    EXPECT_EQ(toCp1250(QString::fromUtf8("a€b日c")), QByteArray("a\x80" "b?c"));
    EXPECT_EQ(toCp1250(QString()), QByteArray());
}

TEST(Codepage, InCp1250TellsWhichCharactersTheCodePageHolds) {
    // '?' counts as held although it also replaces unmappable characters.
    for (char32_t held : {U'a', U'?', U'\x7f', U'č', U'Ž', U'€', U'ß', U'„'})
        EXPECT_TRUE(InCp1250(held)) << static_cast<unsigned>(held);
    // 0x81 and 0x98 are undefined in the code page; the others lie outside it.
    for (char32_t missing : {U'\x81', U'\x98', U'日', U'ø', U'Ω', U'\U0001F600'})
        EXPECT_FALSE(InCp1250(missing)) << static_cast<unsigned>(missing);
}
