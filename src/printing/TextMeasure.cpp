/*
 * Turns values into printed text and measures texts on the report printer, so columns can be sized
 * before anything is drawn. The measures all end in one helper that sets the printer's font from a
 * text style and asks for the width. The boxed measures also drop blanks at the end and add a gap
 * on both sides, at either the style's own size or the least size. Each call leaves its font set
 * on the shared printer.
 */
#include "printing/TextMeasure.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "platform/text/TextFit.h"
#include "printing/DrawingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportPageState.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives 0.3, and the locale's decimal
// sign is kept while its group separators are taken out. Whole numbers skip the locale altogether.
QString numberText(const QVariant& v) {
    const QLocale locale;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return locale.toString(v.toDouble(), 'g', 15).remove(locale.groupSeparator());
    return QString::number(v.toLongLong());
}

double printerWidthAt(const QString& text, int textStyle, double size) {
    DrawingSurface* printer = ReportPrinter();
    // Zero stands for both no printer and no text, so callers need no check of their own.
    if (!printer || text.isEmpty()) return 0;
    const TextStyle& style = TextStyles(textStyle);
    SurfaceFont font;
    font.name = style.FontName;
    font.bold = style.Bold;
    font.size = size;
    font.italic = style.Italic;
    printer->setFont(font);
    return printer->textWidth(text);
}

// A boxed item's text at a size with the gaps it keeps from the cell's edges.
int boxedWidthAt(const QString& text, int textStyle, bool padding, double size) {
    // A blank item needs no room at all, not even its gaps.
    if (text.trimmed().isEmpty()) return 0;
    const bool centred = TextStyles(textStyle).Alignment == kAlignCenter;
    // Only padded text that is not centred keeps the current padding; centred or unpadded text
    // keeps the fixed gap of 30.
    const double gap = padding && !centred ? CurrentTextPadding() : kRightTextGap;
    const double width =
        printerWidthAt(WithoutEndBlanks(PrintForm(text).measured), textStyle, size);
    // Rounding up keeps a fraction of a twip from cutting the text: 400.2 with gaps of 30 gives
    // 460.2, so 461.
    return static_cast<int>(std::ceil(width + 2 * gap));
}

}  // namespace

PrintedText PrintForm(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return {QLocale().toString(value.toDate(), QLocale::ShortFormat),
                QLocale().toString(value.toDate(), QLocale::ShortFormat)};
    if (value.typeId() == QMetaType::QDateTime) {
        QString text = QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
        return {text, text};
    }
    if (value.typeId() == QMetaType::Bool) {
        QString text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return {text, text};
    }
    // Strings pass unchanged, so a text already in its written form can go through here again
    // without gaining blanks.
    if (!isNumber(value)) return {value.toString(), value.toString()};
    const QString digits = numberText(value);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    // The blank in front stands where a minus would: 5 is written " 5 " and -5 is written "-5 ",
    // while both are measured without blanks.
    return {(negative ? QString() : QStringLiteral(" ")) + digits + QLatin1Char(' '), digits};
}

QString WithoutEndBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    return end == text.size() ? text : text.left(end);
}

// Unlike the boxed measures, this counts blanks at the end and adds no gaps.
int MeasureTextWidth(const QString& text, int textStyle) {
    return RoundHalfEven(printerWidthAt(text, textStyle, TextStyleSize(textStyle)));
}

int MeasureBoxedItemWidth(const QString& text, int textStyle, bool padding) {
    return boxedWidthAt(text, textStyle, padding, TextStyleSize(textStyle));
}

int MeasureLeastBoxedItemWidth(const QString& text, int textStyle, bool padding) {
    // Exactly the width at the least size, rounded up: the fit rule draws a text whole at that
    // size wherever its room holds it there, measured as here. Anything over it would make a
    // line that holds its texts whole look too short for them, and cut them.
    const int width =
        boxedWidthAt(text, textStyle, padding, text::LeastTextSize(TextStyleSize(textStyle)));
    // The minimum keeps the least width from ever exceeding the full one, which a column's least
    // and need rely on.
    return std::min(MeasureBoxedItemWidth(text, textStyle, padding), width);
}

int MeasureLeastTextWidth(const QString& text, int textStyle) {
    const double size = text::LeastTextSize(TextStyleSize(textStyle));
    return static_cast<int>(std::ceil(printerWidthAt(text, textStyle, size)));
}

}  // namespace dd::printing
