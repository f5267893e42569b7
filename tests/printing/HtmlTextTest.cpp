// Text in the program's HTML pages: escaped, and every letter readable on a page written in
// Windows-1250 that a browser takes as ISO-8859-2.

#include <gtest/gtest.h>
#include <QString>

#include "platform/text/Codepage.h"
#include "printing/HtmlText.h"

namespace dd::printing {
namespace {

TEST(HtmlTextTest, EscapesMarkupAndWritesWhatTheCodePagesCannotCarryAsReferences) {
    struct Case {
        const char* text;
        const char* html;
    };
    const Case cases[] = {
        {"A & B <1>", "A &amp; B &lt;1&gt;"},
        {"&amp;", "&amp;amp;"},
        {"Ivanov Иван", "Ivanov &#1048;&#1074;&#1072;&#1085;"},
        {"Ωmega 😀", "&#937;mega &#128512;"},
        // Letters both code pages give the same byte stand as themselves.
        {"čćđ Čé ö ß", "čćđ Čé ö ß"},
        // Windows-1250 has these, but ISO-8859-2 reads their bytes as other letters.
        {"ąľś €", "&#261;&#318;&#347; &#8364;"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(HtmlText(text), QString::fromUtf8(c.html)) << c.text;
        EXPECT_FALSE(text::toCp1250(HtmlText(text)).contains('?')) << c.text;
    }
    // š, ž, Š and Ž take the Windows-1250 characters whose bytes are their ISO-8859-2 ones.
    EXPECT_EQ(text::toCp1250(HtmlText(QString::fromUtf8("šžŠŽ"))), QByteArray("\xB9\xBE\xA9\xAE"));
}

}  // namespace
}  // namespace dd::printing
