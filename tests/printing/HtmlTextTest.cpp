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

// HTML and XML texts follow one rule: neither carries control characters (tab and line ends
// aside), U+FFFE, U+FFFF or half a surrogate pair; both escape markup. They differ only in
// the characters their code page carries as themselves.
TEST(HtmlTextTest, HtmlAndXmlLeaveOutWhatNoFileCarries) {
    const QString smile = QString::fromUtf8("\U0001F600");
    struct Case {
        QString text;
        QString html;
        QString xml;
    };
    const Case cases[] = {
        {QString::fromUtf8("No\x01vak\x1F"), "Novak", "Novak"},
        {QString::fromUtf8("a\x7F\xC2\x85\xC2\x9F b"), "a b", "a b"},
        {QString("x") + QChar(0xFFFE) + QChar(0xFFFF) + "y", "xy", "xy"},
        {QString("x") + QChar(0xD800) + "y" + QChar(0xDC00) + smile, "xy&#128512;",
         "xy&#128512;"},
        {"a\tb\r\nc", "a\tb\r\nc", "a\tb\r\nc"},
        {"A & B <1>", "A &amp; B &lt;1&gt;", "A &amp; B &lt;1&gt;"},
        {QString::fromUtf8("šą日"), QString(QChar(0x0105)) + "&#261;&#26085;",
         QString::fromUtf8("šą&#26085;")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlText(c.text), c.html) << qPrintable(c.text);
        EXPECT_EQ(XmlText(c.text), c.xml) << qPrintable(c.text);
        EXPECT_EQ(MarkupText(c.text, Markup::Html), c.html);
    }
    EXPECT_EQ(ExportableText(QString::fromUtf8("a\x01&<b")), "a&<b");
}

}  // namespace
}  // namespace dd::printing
