/*
 * Prepares text for HTML and XML files in two passes: ExportableText drops what must not be
 * written, then MarkupText escapes the rest one code point at a time. For HTML, written() consults
 * a set of characters built on first use by decoding the upper-half bytes in both code pages. The
 * result is still a QString, not yet bytes of a code page.
 */
#include "printing/HtmlText.h"

#include <iconv.h>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringView>

#include "core/TextHelpers.h"
#include "platform/text/Codepage.h"

namespace dd::printing {
namespace {

// The character of an ISO-8859-2 byte of the upper half, or 0 when it cannot be read.
char32_t fromLatin2(unsigned char byte) {
    // Naming the byte order (LE) keeps a byte order mark out of the four output bytes.
    iconv_t cd = iconv_open("UTF-32LE", "ISO-8859-2");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char in = static_cast<char>(byte);
    char out[4] = {};
    char* src = &in;
    char* dst = out;
    size_t srcLeft = 1, dstLeft = sizeof(out);
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // Anything but one whole four-byte character counts as unreadable.
    if (r == static_cast<size_t>(-1) || dstLeft != 0) return 0;
    const auto b = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(out[i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// The characters beyond ASCII whose Windows-1250 byte is their ISO-8859-2 byte as well.
const QSet<char32_t>& sameInBothCodePages() {
    static const QSet<char32_t> same = [] {
        QSet<char32_t> set;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QList<uint> cp1250 =
                text::fromCp1250(QByteArray(1, static_cast<char>(b))).toUcs4();
            // Byte 0xE8 is "č" in both code pages and goes in; 0xA5 is "Ą" in one and "Ľ" in the
            // other and stays out.
            if (cp1250.size() == 1 && cp1250[0] != '?' &&
                fromLatin2(static_cast<unsigned char>(b)) == cp1250[0])
                set.insert(cp1250[0]);
        }
        return set;
    }();
    return same;
}

bool isLatin2Letter(char32_t c) {
    return c == U'š' || c == U'ž' || c == U'Š' || c == U'Ž';
}

// What a file of the program can carry; see the header.
bool exportable(char32_t c) {
    if (c == U'\t' || c == U'\n' || c == U'\r') return true;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    // Only unpaired halves get here, as ExportableText copies whole pairs itself.
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// A character of the text as the file of the markup writes it (neither "&", "<" nor ">").
QString written(char32_t c, Markup markup) {
    const QString itself = QString::fromUcs4(&c, 1);
    if (markup == Markup::Html) {
        // The four letters are caught before the set is asked, which lacks them because their
        // bytes differ.
        if (c < 0x80 || isLatin2Letter(c)) return core::HtmlLatin2(itself);
        if (sameInBothCodePages().contains(c)) return itself;
    } else if (text::InCp1250(c)) {
        return itself;
    }
    // In HTML "€" (U+20AC) ends here as reference 8364; in XML it has already returned as itself.
    return QStringLiteral("&#%1;").arg(static_cast<uint>(c));
}

}  // namespace

QString ExportableText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (exportable(c.unicode())) {
            out += c;
        }
    }
    return out;
}

QString MarkupText(const QString& text, Markup markup) {
    const QString kept = ExportableText(text);
    QString out;
    out.reserve(kept.size());
    // toUcs4 joins a surrogate pair into one code point, so it gives one reference and not two.
    for (char32_t c : QStringView(kept).toUcs4()) {
        if (c == U'&')
            out += QStringLiteral("&amp;");
        else if (c == U'<')
            out += QStringLiteral("&lt;");
        else if (c == U'>')
            out += QStringLiteral("&gt;");
        else
            out += written(c, markup);
    }
    return out;
}

}  // namespace dd::printing
