#pragma once
// Code pages: the exports declare windows-1250 (Central European), so text is written in
// it. Conversion goes through iconv; a character the code page lacks becomes "?".

#include <QByteArray>
#include <QString>

namespace dd::text {

QByteArray toCp1250(const QString& s);
QString fromCp1250(const QByteArray& bytes);
// True when the code page holds the character (every ASCII character does).
bool InCp1250(char32_t codePoint);

}  // namespace dd::text
