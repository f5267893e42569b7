/*
 * Builds the common parts of a report by appending blocks, rows, cells, lines and items to the
 * current document. The table printers work in two steps: they describe their columns and texts as
 * ColumnDemand records, which LayOutList turns into widths, and then append the cells with those
 * widths. The header builders instead put fixed side cells around a middle cell that takes what
 * the printer's width leaves. Order matters throughout, since a builder call adds to what was
 * opened last: a row needs its block, a cell its row, an item its line.
 */
#include "printing/ReportTables.h"

#include <QLocale>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/MBaza.h"
#include "core/MainWindowState.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportStyles.h"
#include "printing/TextMeasure.h"

namespace dd::printing {
namespace {

// Box styles.
constexpr int kBoxNone = 0;
constexpr int kBoxPlain = 2;
constexpr int kBoxHead = 4;
constexpr int kBoxGroupHead = 5;
// Text styles.
constexpr int kTextLeft = 0;
constexpr int kTextBoldLeft = 1;
constexpr int kTextCentre = 2;
constexpr int kTextRight = 4;
constexpr int kTextTableHead = 13;
constexpr int kTextSecondHeaderCenter = 17;
constexpr int kTextFirstHeaderLeft = 19;
constexpr int kTextFirstHeaderRight = 20;
constexpr int kTextSecondHeaderLeft = 21;

constexpr int kArrayLineHeight = 240;
constexpr int kRecordLineHeight = 210;
constexpr int kListItemsLineHeight = 270;
constexpr int kGroupSpacing = 180;
// Two of these plus 950 make up the 14950 that HeaderMiddleWidth subtracts, so the two numbers
// have to change together.
constexpr int kHeaderSideWidth = 7000;
constexpr int kSchoolLineHeight = 150;
constexpr int kTitleLineHeight = 300;
constexpr int kGridFirstWidth = 1650;
constexpr int kGridDayWidth = 1800;
constexpr int kWeekdays = 5;

const QString kProgramName = QStringLiteral("DadadeDeziv");

// A value joined to text as the old string operator joined it: numbers without blanks.
QString valueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    return PrintForm(value).measured;
}

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// Group keys compare as numbers when both are numbers; the empty start value equals the empty
// text and 0.
bool sameKey(const QVariant& previous, const QVariant& key) {
    // While previous is still the empty start value, a numeric key of 0 counts as unchanged and a
    // key of 7 as new; an empty text key matches in the last line, where both sides become empty
    // texts.
    if (!previous.isValid() && isNumeric(key)) return key.toDouble() == 0;
    if (isNumeric(previous) && isNumeric(key)) return previous.toDouble() == key.toDouble();
    return valueText(previous) == valueText(key);
}

// One entry of a formats list, or the default when the list is shorter.
int formatEntry(const QVariantList& formats, int index, int fallback) {
    // An entry that is there but isn't a number converts to 0 and doesn't take the fallback.
    if (index >= formats.size()) return fallback;
    return RoundHalfEven(formats[index].toDouble());
}

// A table's values as its cells print them.
QString cellText(const QVariant& value) {
    return PrintForm(value).measured;
}

// Borrows the caller's data and formats by reference, so it must not outlive them. layOut has to
// run before the add functions and with the same first column; until then width() reports what the
// formats ask for.
struct ArrayColumns {
    const ReportArray& data;
    const QVariantList& formats;
    int defaultStyle;
    int defaultWidth;
    std::vector<int> laidOut;  // the widths of the shown columns, from the first one
    int groupWidth = 0;        // a grouped table's caption row: the table's width

    int count() const { return static_cast<int>(data.size()); }
    // The first column decides the number of rows: longer columns are cut to it, and value() fills
    // shorter ones with empty values.
    int rows() const { return data.empty() ? 0 : static_cast<int>(data[0].size()); }
    int style(int i) const { return formatEntry(formats, 2 * i, defaultStyle); }
    int width(int i) const {
        // laidOut covers the last columns, so the index is shifted by the columns left out. With 4
        // columns and layOut(1) it holds 3 widths: column 1 gives 1 - (4 - 3) = 0, while the key
        // column 0 gives -1 and falls back to the formats.
        const int shown = i - (count() - static_cast<int>(laidOut.size()));
        if (shown >= 0) return laidOut[static_cast<size_t>(shown)];
        return formatEntry(formats, 2 * i + 1, defaultWidth);
    }
    // The shown columns from first on are laid out once over every row, the same for every
    // block of a grouped table, so that the columns stand under each other on every sheet; a
    // grouped table's caption rows span them.
    void layOut(int first) {
        std::vector<ColumnDemand> columns;
        for (int i = first; i < count(); ++i) {
            ColumnDemand c;
            c.want = formatEntry(formats, 2 * i + 1, defaultWidth);
            // Captions are measured in the style addCaptions prints them with, and the data below
            // in their column's style. Changing a style in one place alone would lay the columns
            // out for texts of another size.
            AddColumnText(c, cellText(value(i, 0)), kTextCentre, true, true);
            for (int k = 1; k < rows(); ++k)
                AddColumnText(c, cellText(value(i, k)), style(i), true);
            columns.push_back(c);
        }
        ColumnSpan caption;
        // Joins the same texts as the caption rows of printGroupedArray; a repeated key is simply
        // measured again. A plain table leaves this span empty.
        if (first != 0)
            for (int k = 1; k < rows(); ++k)
                AddColumnText(caption.heading, valueText(value(0, 0)) + valueText(value(0, k)),
                              kTextBoldLeft, true, true);
        laidOut = LayOutList(columns, {caption}, PageColumnRoom());
        groupWidth = SpanWidth(laidOut);
    }
    QVariant value(int i, int k) const {
        const auto& column = data[static_cast<size_t>(i)];
        return k < static_cast<int>(column.size()) ? column[static_cast<size_t>(k)] : QVariant();
    }
    void addCaptions(int first) const {
        for (int i = first; i < count(); ++i)
            AddCell(value(i, 0), kBoxHead, kTextCentre, width(i), kArrayLineHeight);
    }
    void addDataRow(int first, int k) const {
        AddRow(0, false, false, false);
        for (int i = first; i < count(); ++i)
            AddCell(value(i, k), kBoxPlain, style(i), width(i), kArrayLineHeight);
    }
};

void printPlainArray(const ArrayColumns& table) {
    AddRow(0, true, false, false);
    table.addCaptions(0);
    for (int k = 1; k < table.rows(); ++k) table.addDataRow(0, k);
}

// A key is compared with that of the current block only, so equal keys must stand next to each
// other: A, A, B gives two blocks, but A, B, A gives three.
void printGroupedArray(const ArrayColumns& table) {
    QVariant previous;  // empty: equal to "" and 0
    for (int k = 1; k < table.rows(); ++k) {
        const QVariant key = table.value(0, k);
        // Rows of an empty first key have no block to go to unless the caller made one.
        if (!sameKey(previous, key) || CurrentBlockIndex() < 0) {
            AddBlock(true, kGroupSpacing, false, 2, QString(), false);
            AddRow(0, true, false, false);
            // The key column isn't shown as a column of its own: its caption and the key are
            // joined here with nothing put between them.
            AddCell(valueText(table.value(0, 0)) + valueText(key), kBoxGroupHead, kTextBoldLeft,
                    table.groupWidth, kArrayLineHeight);
            AddRow(0, true, false, false);
            table.addCaptions(1);
            previous = key;
        }
        table.addDataRow(1, k);
    }
}

// A header cell: one line of unpadded items, repeated with the row's first column.
void addHeaderCell(const QVariant& width, int lineHeight) {
    AddColumn(kBoxNone, width, true, false);
    AddLine(lineHeight, 0);
}

void addHeaderItem(const QVariant& value, int textStyle, const QString& tag = QString()) {
    AddItem(value, textStyle, false, 0, 0, tag);
}

}  // namespace

QString PrintDateText() {
    return QLocale().toString(sys::today(), QStringLiteral("d. MMMM yyyy"));
}

double HeaderMiddleWidth() {
    return PrinterScaleWidth() - 14950;
}

void PrintArrayTable(int defaultStyle, int defaultWidth, const ReportArray& data,
                     const QVariantList& formats) {
    ArrayColumns table{data, formats, defaultStyle, defaultWidth, {}};
    if (table.count() == 0) return;
    // Has to be asked before layOut, while width(0) still comes from the formats. A missing width
    // entry takes defaultWidth, so a defaultWidth of 0 selects the grouped table too.
    if (table.width(0) != 0) {
        table.layOut(0);
        printPlainArray(table);
    } else {
        table.layOut(1);
        printGroupedArray(table);
    }
}

void PrintRecordsetTable(db::Recordset& rs, int columnCount, const QVariantList& columns) {
    // A missing entry becomes an empty value, which means an empty caption, a wanted width of 0
    // and text style 0.
    const auto entry = [&](int index) {
        return index < columns.size() ? columns[index] : QVariant();
    };
    const auto style = [&](int i) { return RoundHalfEven(entry(3 * i + 2).toDouble()); };
    // The records are read first: the columns are laid out for every text they hold.
    std::vector<QVariantList> records;
    if (core::HasRecords(rs)) {
        if (rs.bof()) rs.moveFirst();
        for (; !rs.eof(); rs.moveNext()) {
            // The texts are copied because the widths must be known before the first cell is
            // added, and by then the recordset has been read to its end.
            QVariantList values;
            for (int i = 0; i < columnCount; ++i) values << core::FieldText(rs.field(i));
            records.push_back(values);
        }
    }
    std::vector<ColumnDemand> demands;
    for (int i = 0; i < columnCount; ++i) {
        ColumnDemand c;
        c.want = RoundHalfEven(entry(3 * i + 1).toDouble());
        AddColumnText(c, entry(3 * i).toString(), kTextTableHead, true, true);
        for (const QVariantList& values : records)
            AddColumnText(c, cellText(values[i]), style(i), true);
        demands.push_back(c);
    }
    const std::vector<int> widths = LayOutList(demands, {}, PageColumnRoom());
    AddRow(0, true, false, false);
    for (int i = 0; i < columnCount; ++i)
        AddCell(entry(3 * i), kBoxHead, kTextTableHead, widths[static_cast<size_t>(i)],
                kRecordLineHeight);
    for (const QVariantList& values : records) {
        AddRow(0, false, false, false);
        for (int i = 0; i < columnCount; ++i)
            AddCell(values[i], kBoxPlain, style(i), widths[static_cast<size_t>(i)],
                    kRecordLineHeight);
    }
}

// The items of a key are gathered in pending and written as one text per line. The text grows
// while it fits, and is written when the next item doesn't fit, when the key changes, and after
// the last record.
void PrintGroupedList(db::Recordset& rs, const QString& keyCaption, const QString& itemsCaption,
                      int keyWidth, const std::vector<int>& columnsBefore) {
    // The records are read first: the key column is laid out for its keys beside the items
    // column, which wraps its items and so needs only its widest item whole.
    std::vector<std::pair<QString, QString>> records;
    if (core::HasRecords(rs)) {
        if (rs.bof()) rs.moveFirst();
        for (; !rs.eof(); rs.moveNext())
            records.emplace_back(valueText(core::FieldText(rs.field(0))),
                                 valueText(core::FieldText(rs.field(1))));
    }
    ColumnDemand keys;
    keys.want = keyWidth;
    ColumnDemand items;
    // Leaves 800 twips for the margins: with a printable width of 11900 and a keyWidth of 2000 the
    // items column asks for 9100.
    items.want = RoundHalfEven(PrinterScaleWidth() - 800 - keyWidth);
    if (columnsBefore.size() == 2) {
        keys.want = columnsBefore[0];
        items.want = columnsBefore[1];
    }
    AddColumnText(keys, keyCaption, kTextTableHead, true, true);
    AddColumnText(items, itemsCaption, kTextTableHead, true, true);
    for (const auto& [key, item] : records) {
        AddColumnText(keys, key, kTextLeft, true);
        AddColumnText(items, item, kTextLeft, true);
    }
    const std::vector<int> widths = LayOutList({keys, items}, {}, PageColumnRoom());
    keyWidth = widths[0];
    const int itemsWidth = widths[1];
    AddRow(0, true, false, false);
    AddCell(keyCaption, kBoxHead, kTextTableHead, keyWidth, kRecordLineHeight);
    AddCell(itemsCaption, kBoxHead, kTextTableHead, itemsWidth, kRecordLineHeight);
    // Without this return the addPending at the end would put an empty item into the caption cell
    // of the items column.
    if (records.empty()) return;
    // Padding is taken off on both sides: a column of 3000 with the normal padding of 90 leaves
    // 2820. This agrees with addPending, which adds its items as padded ones.
    const int room = itemsWidth - 2 * CurrentTextPadding();
    const auto addPending = [](const QString& text) { AddItem(text, kTextLeft, true, 0, 0); };
    // A flag, not a key text, starts the first row, so that no key can pass for "no row yet".
    bool first = true;
    QString previous;
    QString pending;
    for (const auto& [key, item] : records) {
        if (first || key != previous) {
            // Has to come before AddRow, because the text belongs to the line still open in the
            // previous key's row.
            if (!pending.isEmpty()) addPending(pending);
            AddRow(0, false, false, false);
            AddCell(key, kBoxPlain, kTextLeft, keyWidth, kRecordLineHeight);
            AddColumn(kBoxPlain, itemsWidth, false, false);
            AddLine(kListItemsLineHeight, 0);
            pending.clear();
            previous = key;
            first = false;
        }
        const QString candidate = pending.isEmpty() ? item : pending + ", " + item;
        // When "A, B" fits and "A, B, C" doesn't, the line gets "A, B", a new line is opened and C
        // waits in pending, so no comma is left at the end of a full line.
        if (MeasureTextWidth(candidate, kTextLeft) > room) {
            addPending(pending);
            pending = item;
            AddLine(kListItemsLineHeight, 0);
        } else {
            pending = candidate;
        }
    }
    addPending(pending);
}

void AddSchoolRow(const QString& text) {
    AddRow(0, false, false, false);
    addHeaderCell(kHeaderSideWidth, kSchoolLineHeight);
    addHeaderItem(core::Project().schoolName, kTextFirstHeaderLeft, QStringLiteral("SchoolName"));
    addHeaderCell(HeaderMiddleWidth(), kSchoolLineHeight);
    addHeaderItem(text, kTextFirstHeaderRight);
    addHeaderCell(kHeaderSideWidth, kSchoolLineHeight);
    addHeaderItem(kProgramName + " " + core::VersionText(), kTextFirstHeaderRight,
                  QStringLiteral("CreatedBy"));
}

// Serves the first header of a report and later ones alike. A later one doesn't call BeginReport,
// so noContinuationMarks has no effect there; it starts its block on a new page and shows the
// title in the plain style 19 instead of the bold 21.
void AddReportHeader(const QString& reportName, const QString& subtitle, bool noContinuationMarks,
                     bool newReport, const QString& dateText) {
    if (newReport) BeginReport(false, noContinuationMarks);
    AddBlock(true, 0, !newReport, 3, QString(), false);
    AddSchoolRow(QString());
    AddRow(0, false, false, false);
    const int titleStyle = newReport ? kTextSecondHeaderLeft : kTextFirstHeaderLeft;
    addHeaderCell(kHeaderSideWidth, kTitleLineHeight);
    addHeaderItem(reportName, titleStyle, QStringLiteral("ReportName"));
    if (!dateText.isEmpty()) addHeaderItem(dateText, titleStyle, QStringLiteral("Date"));
    addHeaderCell(HeaderMiddleWidth(), kTitleLineHeight);
    addHeaderItem(subtitle, kTextSecondHeaderCenter);
    addHeaderCell(kHeaderSideWidth, kTitleLineHeight);
    addHeaderItem(PrintDateText(), kTextRight, QStringLiteral("PrintDate"));
}

// Begins a report itself, so it has to be called before any other part is added. Each of its two
// rows is a single cell whose facts are joined into one text, held apart by runs of blanks.
void AddTabularHeader(const QString& title, bool noContinuationMarks) {
    const core::CurrentContext& context = core::current();
    const QString turnText =
        context.turnId != 0 ? " - " + QStringLiteral("Turn").toLower() + " " + context.turnLabel
                            : QString();
    BeginReport(false, noContinuationMarks);
    AddBlock(true, 0, false, 3, QString(), false);
    AddRow(0, false, false, false);
    addHeaderCell(kHeaderSideWidth, kSchoolLineHeight);
    addHeaderItem(kProgramName + " " + core::VersionText() + QString(5, QLatin1Char(' ')) +
                      core::Project().projectFileName + ", " + PrintDateText(),
                  kTextFirstHeaderLeft);
    AddRow(0, false, false, false);
    addHeaderCell(kHeaderSideWidth, kTitleLineHeight);
    addHeaderItem(title + turnText + QString(8, QLatin1Char(' ')) + core::Project().schoolName,
                  kTextSecondHeaderLeft);
}

void AddTimetableHeader(const QString& kindText, const QString& objectName,
                        const QString& firstCellText, bool newPage, const QString& middleText,
                        const std::vector<int>& gridWidths, bool dayColumns) {
    // Without the grid's widths (a printout with nothing to show) the grid head takes the
    // kind's widths where the page holds them, and shares the page's width where it does not
    // (without a printer it keeps them).
    std::vector<int> widths = gridWidths;
    if (widths.empty() && PageColumnRoom() > 0) {
        std::vector<ColumnDemand> columns(kWeekdays + 1);
        for (int i = 0; i <= kWeekdays; ++i) {
            ColumnDemand& c = columns[static_cast<size_t>(i)];
            c.want = i == 0 ? kGridFirstWidth : kGridDayWidth;
            // Marks the column as filled although the grid is empty, because a column without a
            // text would take its caption's width instead of the wanted one.
            c.content = true;
            AddColumnText(c, i == 0 ? firstCellText : core::DayNames(i), kTextTableHead, true);
        }
        widths = LayOutList(columns, {}, PageColumnRoom());
    }
    const auto gridWidth = [&](int i) {
        // A list that is too short is completed here: given two widths, the first column and day 1
        // use them and days 2 to 5 take 1800.
        if (i < static_cast<int>(widths.size())) return widths[static_cast<size_t>(i)];
        return i == 0 ? kGridFirstWidth : kGridDayWidth;
    };
    AddBlock(true, 300, newPage, 3, objectName, false);
    AddSchoolRow(QString());
    AddRow(0, false, false, false);
    addHeaderCell(kHeaderSideWidth, kTitleLineHeight);
    addHeaderItem(kindText + objectName, kTextSecondHeaderLeft);
    addHeaderCell(HeaderMiddleWidth(), kTitleLineHeight);
    addHeaderItem(middleText, kTextSecondHeaderCenter);
    addHeaderCell(kHeaderSideWidth, kTitleLineHeight);
    addHeaderItem(PrintDateText(), kTextRight);
    // The grid head: repeated on continuation pages and opening its own table in HTML.
    AddRow(0, true, true, false);
    AddColumn(kBoxHead, gridWidth(0), true, false);
    AddLine(kArrayLineHeight, 0);
    AddItem(firstCellText, kTextTableHead, true, 0, 0);
    for (int day = 1; day <= kWeekdays; ++day) {
        AddCell(core::DayNames(day), kBoxHead, kTextTableHead, gridWidth(day), kRecordLineHeight);
        // Applies to the cell just added, so it must follow AddCell. Day columns count from 0
        // without the grid's first column: day 1 names column 0 and day 5 column 4.
        if (dayColumns) SetColumnSpan(day - 1, 1);
    }
}

}  // namespace dd::printing
