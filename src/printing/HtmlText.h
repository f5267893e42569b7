#pragma once
// Text as it stands in the program's HTML pages and XML files: one rule for every writer of
// either, so no page or file carries what another leaves out.
//
// What no file carries: control characters (tab, line feed and return aside, DEL and U+0080
// to U+009F among them), the two code points that are no characters (U+FFFE, U+FFFF) and
// halves of a surrogate pair without their other half. A project file may hold them, XML 1.0
// has no place for them at all, and in an HTML page or a CSV line they are noise that other
// programs stumble over. They are left out (ExportableText, which the CSV export uses too).
//
// Escaping: "&", "<" and ">" become entities. Both kinds of file are written in Windows-1250.
// An HTML page declares ISO-8859-2 (see ReportExport.h), so a character reads as itself only
// where both code pages give it the same byte; š, ž, Š and Ž take the characters whose
// Windows-1250 bytes are their ISO-8859-2 ones (core::HtmlLatin2). An XML file declares
// Windows-1250 and carries every character of it as itself. Every other character becomes a
// numeric character reference, which a browser or parser reads whatever the code page:
// nothing turns into "?", and no letter reads as another (Windows-1250 "ą" is ISO-8859-2 "š").

#include <QString>

namespace dd::printing {

enum class Markup { Html, Xml };

// text without what no file carries.
QString ExportableText(const QString& text);

// text as it stands in a file of the markup: without what no file carries, escaped, and every
// character the file could not carry as itself written as a character reference.
QString MarkupText(const QString& text, Markup markup);

inline QString HtmlText(const QString& text) {
    return MarkupText(text, Markup::Html);
}
inline QString XmlText(const QString& text) {
    return MarkupText(text, Markup::Xml);
}

}  // namespace dd::printing
