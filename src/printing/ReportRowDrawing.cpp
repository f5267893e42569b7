#include "printing/ReportRowDrawing.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "printing/PreviewView.h"
#include "printing/ReportLayout.h"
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

QString numberText(const QVariant& v) {
    const QLocale locale;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return locale.toString(v.toDouble(), 'g', 15).remove(locale.groupSeparator());
    return QString::number(v.toLongLong());
}

// The preview draws fonts at its zoom while positions stay in printer twips.
double fontScale() {
    if (PageState().PreviewMode != 1) return 1.0;
    PreviewView* view = PreviewWindow();
    return view ? view->zoom() : 1.0;
}

DrawingSurface* target() {
    return PageState().OutputTarget;
}

int innerGap(const ReportRow& row) {
    return row.RunningText ? 0 : kRowInnerGap;
}

// The place of cell k in one of the two passes of a row.
enum class Pass { Boxes, Contents };

struct RowDrawer {
    const ReportRow& row;
    int top;
    int bottom;
    Pass pass;

    int width(int k) const { return row.Columns[static_cast<size_t>(k)].Width; }

    void place(int k, int x) const {
        const ReportColumn& cell = row.Columns[static_cast<size_t>(k)];
        if (pass == Pass::Boxes) {
            if (cell.BoxStyle != 0) DrawCellBox(x, top, x + cell.Width, bottom, cell.BoxStyle);
            return;
        }
        int y = top + row.TopOffset + innerGap(row);
        DrawCell(cell, x, y, false);
    }

    void run() const {
        const ReportPageState& st = PageState();
        const double scaleWidth = PrinterScaleWidth();
        const int count = static_cast<int>(row.Columns.size());
        int x = kRowLeft;
        int hp = 1;
        for (int i = 0; i <= count; ++i) {
            const bool isCell = i < count;
            if (isCell && row.Columns[static_cast<size_t>(i)].PageBreakBefore) {
                x = kRowLeft;
                ++hp;
                if (row.Columns[0].RepeatFirstColumn) {
                    if (hp == st.HorizontalPage) place(0, x);
                    x += width(0);
                }
            } else if (x > scaleWidth && i > 0) {
                x = RoundHalfEven(x - scaleWidth + kBandOverlap);
                ++hp;
                if (hp == st.HorizontalPage) {
                    if (x - width(i - 1) > 0 && i > 1)
                        place(i - 2, x - width(i - 1) - width(i - 2));
                    place(i - 1, x - width(i - 1));
                }
            }
            if (!isCell) continue;
            if (hp == st.HorizontalPage) place(i, x);
            x += width(i);
        }
    }
};

int rowBottom(const ReportRow& row, int y) {
    const int contentTop = y + row.TopOffset;
    int bottom = contentTop;
    for (const ReportColumn& cell : row.Columns) {
        int height = 0;
        for (const ReportLine& line : cell.Lines) height += line.Height;
        bottom = std::max(bottom, contentTop + innerGap(row) + height);
    }
    return bottom + innerGap(row);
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
    if (!isNumber(value)) return {value.toString(), value.toString()};
    const QString digits = numberText(value);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    return {(negative ? QString() : QStringLiteral(" ")) + digits + QLatin1Char(' '), digits};
}

void DrawRow(const ReportRow& row, int& y, int pageCounter, bool measureOnly) {
    const int bottom = rowBottom(row, y);
    if (measureOnly || pageCounter != PageState().PageNumber || !target() || row.Columns.empty()) {
        y = bottom;
        return;
    }
    RowDrawer{row, y, bottom, Pass::Boxes}.run();
    RowDrawer{row, y, bottom, Pass::Contents}.run();
    y = bottom;
}

void CountHorizontalPages() {
    ReportPageState& st = PageState();
    const double scaleWidth = PrinterScaleWidth();
    for (const ReportBlock& block : CurrentReport().Blocks) {
        for (const ReportRow& row : block.Rows) {
            if (row.Columns.empty()) continue;
            const ReportColumn& first = row.Columns[0];
            int k = 1;
            int x = kRowLeft;
            for (const ReportColumn& cell : row.Columns) {
                if (cell.PageBreakBefore) {
                    ++k;
                    x = kRowLeft + (first.RepeatFirstColumn ? first.Width : 0);
                    st.HorizontalPageCount = std::max(st.HorizontalPageCount, k);
                }
                x += cell.Width;
                if (x > scaleWidth) {
                    ++k;
                    st.HorizontalPageCount = std::max(st.HorizontalPageCount, k);
                    x = RoundHalfEven(x - scaleWidth + kBandOverlap);
                }
            }
        }
    }
}

void DrawCell(const ReportColumn& cell, int x, int& y, bool measureOnly) {
    for (const ReportLine& line : cell.Lines) DrawCellLine(cell, line, x, y, measureOnly);
}

void DrawCellLine(const ReportColumn& cell, const ReportLine& line, int x, int& y,
                  bool measureOnly) {
    DrawingSurface* out = target();
    if (!measureOnly && out) {
        const LineStyle& style = LineStyles(line.LineStyle);
        if (line.LineStyle > 0 && line.LineStyle < kLineStyleCount && style.Visible)
            out->drawLine(x, y, x + cell.Width, y, style.Color, PenStyle::Dotted, 1);
        int share = 0;
        if (!line.Items.empty() && line.Items[0].Width == 0)
            share = RoundHalfEven(static_cast<double>(cell.Width) /
                                  static_cast<double>(line.Items.size()));
        // Text in a cell with a box stays inside the box: it never runs into the next column.
        const CellSpan span{x, x + cell.Width};
        const CellSpan* within = cell.BoxStyle > 0 ? &span : nullptr;
        int itemX = x;
        for (const ReportItem& item : line.Items)
            drawItemInCell(item, itemX, y, share, false, within);
    }
    y += line.Height;
}

void SetItemFont(int textStyle) {
    DrawingSurface* out = target();
    if (!out) return;
    const TextStyle& style = TextStyles(textStyle);
    SurfaceFont font;
    font.name = style.FontName;
    font.bold = style.Bold;
    font.size = TextStyleSize(textStyle) * fontScale();
    font.italic = style.Italic;
    out->setFont(font);
    out->setForeColor(style.ForeColor);
}

void DrawItem(const ReportItem& item, int& x, int y, int shareWidth, bool raiseByTextHeight) {
    drawItemInCell(item, x, y, shareWidth, raiseByTextHeight, nullptr);
}

namespace {

// The width the text of an item may take without leaving its cell: from where its alignment
// puts it to the cell's edge, keeping the gap the engine keeps inside an item (the padding
// for a padded item, else the gap of an unpadded right-aligned text); a centred text keeps
// that gap on both sides of its centre.
double roomInCell(const ReportItem& item, int alignment, int x, int w, const CellSpan& cell) {
    const int padding = CurrentTextPadding();
    const double gap = item.Padding && alignment != kAlignCenter ? padding : kRightTextGap;
    switch (alignment) {
        case kAlignRight:
            return x + w - gap - (cell.left + gap);
        case kAlignCenter: {
            const double centre = x + w / 2.0;
            return 2.0 * (std::min(centre - cell.left, cell.right - centre) - gap);
        }
        default:
            return cell.right - gap - (x + (item.Padding ? padding : 0));
    }
}

// Sets a font small enough for the text to take no more than room; returns its width then.
double fitFont(DrawingSurface& out, int textStyle, const QString& text, double width, double room) {
    const TextStyle& style = TextStyles(textStyle);
    SurfaceFont font;
    font.name = style.FontName;
    font.bold = style.Bold;
    font.italic = style.Italic;
    font.size = TextStyleSize(textStyle) * fontScale();
    // Widths follow the size closely; a few rounds absorb what they do not.
    for (int round = 0; round < 4 && width > room; ++round) {
        font.size *= room / width * (round == 0 ? 1.0 : 0.99);
        out.setFont(font);
        width = out.textWidth(text);
    }
    return width;
}

}  // namespace

void drawItemInCell(const ReportItem& item, int& x, int y, int shareWidth, bool raiseByTextHeight,
                    const CellSpan* cell) {
    const int w = shareWidth != 0 ? shareWidth : item.Width;
    DrawingSurface* out = target();
    if (!out) {
        x += w;
        return;
    }
    SetItemFont(item.TextStyle);
    const TextStyle& style = TextStyles(item.TextStyle);
    const PrintedText text = PrintForm(item.Value);
    double textWidth = out->textWidth(text.measured);
    double lowered = 0;  // a fitted text stands in the middle of the line its size took
    if (cell) {
        const double room = roomInCell(item, style.Alignment, x, w, *cell);
        if (textWidth > room && room > 0) {
            const double height = out->textHeight(QStringLiteral("X"));
            textWidth = fitFont(*out, item.TextStyle, text.measured, textWidth, room);
            lowered = (height - out->textHeight(QStringLiteral("X"))) / 2.0;
        }
    }
    const int padding = CurrentTextPadding();
    double left = 0;
    switch (style.Alignment) {
        case kAlignRight:
            left = x + w - (item.Padding ? padding : kRightTextGap) - textWidth;
            break;
        case kAlignCenter:
            left = x + (w - textWidth) / 2.0;
            break;
        default:
            left = x + (item.Padding ? padding : 0);
            break;
    }
    double top = y + lowered;
    if (raiseByTextHeight) top -= out->textHeight(QStringLiteral("X"));
    top -= item.VerticalOffset;
    out->drawText(RoundHalfEven(left), top, text.written);
    x += w;
}

void DrawCellBox(int x1, int y1, int x2, int y2, int boxStyle) {
    DrawingSurface* out = target();
    if (!out || boxStyle <= 0 || boxStyle >= kBoxStyleCount) return;
    const CellBoxStyle& style = BoxStyles(boxStyle);
    out->drawBox(x1, y1, x2, y2, style.BorderColor, style.FillColor, style.DrawWidth);
}

int MeasureTextWidth(const QString& text, int textStyle) {
    DrawingSurface* printer = ReportPrinter();
    if (!printer || text.isEmpty()) return 0;
    const TextStyle& style = TextStyles(textStyle);
    SurfaceFont font;
    font.name = style.FontName;
    font.bold = style.Bold;
    font.size = TextStyleSize(textStyle);
    font.italic = style.Italic;
    printer->setFont(font);
    return RoundHalfEven(printer->textWidth(text));
}

}  // namespace dd::printing
