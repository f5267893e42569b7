#pragma once
// Code pages: the exports declare windows-1250 (Central European), so text is written in
// it. Conversion goes through iconv; a character the code page lacks becomes "?".

#include <QByteArray>
#include <QString>

namespace dd::text {

QByteArray toCp1250(const QString& s);
QString fromCp1250(const QByteArray& bytes);

}  // namespace dd::text
