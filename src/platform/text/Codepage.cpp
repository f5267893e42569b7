#include "platform/text/Codepage.h"

#include <iconv.h>

#include <QList>
#include <algorithm>
#include <cstring>

#include <cerrno>
#include <stdexcept>

namespace dd::text {
namespace {

// Converts in with iconv from one code to another; an unconvertible input character is
// replaced by replacement and skipped (inputStep bytes in the source encoding).
QByteArray convert(const QByteArray& in, const char* from, const char* to, char replacement,
                   size_t inputStep) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buf[4096];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof(buf);
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace one character and go on.
        out.append(replacement);
        size_t skip = std::min(inputStep, srcLeft);
        src += skip;
        srcLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

}  // namespace

QByteArray toCp1250(const QString& s) {
    // UTF-32 in, so one unconvertible character is exactly four bytes to skip.
    QByteArray utf32;
    const QList<uint> ucs4 = s.toUcs4();
    utf32.resize(ucs4.size() * 4);
    // An empty text has no buffer to copy from (memcpy must not get a null pointer).
    if (!ucs4.isEmpty()) memcpy(utf32.data(), ucs4.constData(), utf32.size());
    return convert(utf32, "UTF-32LE", "WINDOWS-1250", '?', 4);
}

QString fromCp1250(const QByteArray& bytes) {
    return QString::fromUtf8(convert(bytes, "WINDOWS-1250", "UTF-8", '?', 1));
}

bool InCp1250(char32_t codePoint) {
    if (codePoint < 0x80) return true;
    // The upper half of the code page, read once; its undefined bytes come back as "?".
    static const QList<uint> upper = [] {
        QByteArray bytes;
        for (int b = 0x80; b <= 0xFF; ++b) bytes.append(static_cast<char>(b));
        QList<uint> points = fromCp1250(bytes).toUcs4();
        points.removeAll(uint('?'));
        return points;
    }();
    return upper.contains(static_cast<uint>(codePoint));
}

}  // namespace dd::text
