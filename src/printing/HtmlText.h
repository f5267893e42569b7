#pragma once
// Text as it stands in the program's HTML pages. The pages are written in Windows-1250 and
// declare ISO-8859-2 (see ReportExport.h), so a character reads as itself only where both code
// pages give it the same byte; š, ž, Š and Ž take the characters whose Windows-1250 bytes are
// their ISO-8859-2 ones (core::HtmlLatin2). Every other character becomes a numeric character
// reference, which a browser shows whatever the code page: nothing turns into "?", and no
// letter reads as another (Windows-1250 "ą" is ISO-8859-2 "š").

#include <QString>

namespace dd::printing {

// text with "&", "<" and ">" escaped and every character the page could not carry as itself
// written as a character reference.
QString HtmlText(const QString& text);

}  // namespace dd::printing
