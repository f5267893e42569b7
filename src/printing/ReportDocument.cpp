/*
 * Holds the one current report and builds it from front to back. Each Add function appends to the
 * last element of the level above, so calls must run block, row, column, line, item, and an
 * element can no longer be extended once a sibling follows it. The revision rises with every
 * change and is never set back, not even by a new report, so a plan made from the document can be
 * matched to it.
 */
#include "printing/ReportDocument.h"

#include <cmath>
#include <utility>

#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

// The builders refuse quietly when the level above does not exist: a caller's slip then
// loses one element instead of writing outside the document.
struct Builder {
    ReportDocument doc;
    long revision = 0;
};

Builder& builder() {
    static Builder b;
    return b;
}

// The pointer refers into a vector, so it must be fetched afresh after anything is appended to
// that level.
ReportBlock* lastBlock() {
    auto& blocks = builder().doc.Blocks;
    return blocks.empty() ? nullptr : &blocks.back();
}

// Each lookup goes through the one above it. Right after AddBlock there is thus no last row,
// column or line, even if the block before has some.
ReportRow* lastRow() {
    ReportBlock* block = lastBlock();
    return block && !block->Rows.empty() ? &block->Rows.back() : nullptr;
}

ReportColumn* lastColumn() {
    ReportRow* row = lastRow();
    return row && !row->Columns.empty() ? &row->Columns.back() : nullptr;
}

ReportLine* lastLine() {
    ReportColumn* column = lastColumn();
    return column && !column->Lines.empty() ? &column->Lines.back() : nullptr;
}

// Every builder changes the document: what was derived from it (its page plan) is stale.
void changed() {
    ++builder().revision;
}

// An empty list gives -1, the same answer the index functions give when the level above is
// missing.
template <typename T>
int lastIndex(const std::vector<T>& list) {
    return static_cast<int>(list.size()) - 1;
}

int wholeNumber(const QVariant& v) {
    // A value that does not convert to a number counts as 0.
    return RoundHalfEven(v.toDouble());
}

}  // namespace

int RoundHalfEven(double value) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    return static_cast<int>(std::nearbyint(value));
}

const ReportDocument& CurrentReport() {
    return builder().doc;
}

// Compare it for equality only: it also rises when an Add function finds no parent and adds
// nothing, and AddCell raises it by three.
long ReportRevision() {
    return builder().revision;
}

int CurrentBlockIndex() {
    return lastIndex(builder().doc.Blocks);
}

int CurrentRowIndex() {
    ReportBlock* block = lastBlock();
    return block ? lastIndex(block->Rows) : -1;
}

int CurrentColumnIndex() {
    ReportRow* row = lastRow();
    return row ? lastIndex(row->Columns) : -1;
}

int CurrentLineIndex() {
    ReportColumn* column = lastColumn();
    return column ? lastIndex(column->Lines) : -1;
}

int CurrentItemIndex() {
    ReportLine* line = lastLine();
    return line ? lastIndex(line->Items) : -1;
}

void BeginReport(bool footerOn, bool noContinuationMarks) {
    changed();
    ReportDocument fresh;
    fresh.FooterOn = footerOn;
    fresh.NoContinuationMarks = noContinuationMarks;
    // Only the document is replaced; the revision beside it goes on counting.
    builder().doc = std::move(fresh);
    ResetTextPadding();
}

void ReleaseReport() {
    changed();
    builder().doc = ReportDocument{};
}

// Switches the footer on even if BeginReport was told to leave it off. It must come after
// BeginReport, which starts from a fresh document and would drop these texts.
void SetPageFooter(const QString& leftText, const QString& rightText) {
    changed();
    ReportDocument& doc = builder().doc;
    doc.FooterOn = true;
    doc.FooterLeft = leftText;
    doc.FooterRight = rightText;
}

void AddBlock(bool keepTogether, int spacingAfter, bool newPage, int headerRows,
              const QString& name, bool border, const QString& xmlTag) {
    changed();
    ReportBlock block;
    block.KeepTogether = keepTogether;
    block.SpacingAfter = spacingAfter;
    block.NewPage = newPage;
    block.HeaderRows = headerRows;
    block.Name = name;
    block.Border = border;
    block.XmlTag = xmlTag;
    builder().doc.Blocks.push_back(std::move(block));
}

void AddRow(int topOffset, bool repeatAsHeader, bool newTable, bool border, const QString& xmlTag) {
    changed();
    ReportBlock* block = lastBlock();
    if (!block) return;
    ReportRow row;
    row.TopOffset = topOffset;
    row.RepeatAsHeader = repeatAsHeader;
    row.NewTable = newTable;
    row.Border = border;
    row.XmlTag = xmlTag;
    block->Rows.push_back(std::move(row));
}

void AddRunningTextRow(const QString& xmlTag) {
    AddRow(0, false, false, false, xmlTag);
    // Without a block AddRow adds nothing, so there may be no row to mark.
    if (ReportRow* row = lastRow()) row->RunningText = true;
}

void AddColumn(int boxStyle, const QVariant& width, bool repeatFirstColumn, bool pageBreakBefore,
               const QString& xmlTag) {
    changed();
    ReportRow* row = lastRow();
    if (!row) return;
    ReportColumn column;
    column.BoxStyle = boxStyle;
    // A fractional width is rounded here, so 1250.5 is stored as 1250 and later sums of widths
    // stay whole numbers.
    column.Width = wholeNumber(width);
    column.RepeatFirstColumn = repeatFirstColumn;
    column.PageBreakBefore = pageBreakBefore;
    column.XmlTag = xmlTag;
    row->Columns.push_back(std::move(column));
}

// Applies to the block added last and shares ownership of the table with the caller. Unlike the
// Add functions, it leaves the revision alone when there is no block.
void SetBlockSheets(std::shared_ptr<const SheetTable> table) {
    ReportBlock* block = lastBlock();
    if (!block) return;
    block->Sheets = std::move(table);
    changed();
}

// Must follow the AddColumn of the cell it describes, before the next cell is added.
void SetColumnSpan(int firstColumn, int columnCount) {
    ReportColumn* column = lastColumn();
    if (!column) return;
    column->FirstColumn = firstColumn;
    column->ColumnCount = columnCount;
    changed();
}

void AddLine(int height, int lineStyle, const QString& xmlTag) {
    changed();
    ReportColumn* column = lastColumn();
    if (!column) return;
    ReportLine line;
    line.Height = height;
    line.LineStyle = lineStyle;
    line.XmlTag = xmlTag;
    column->Lines.push_back(std::move(line));
}

void AddItem(const QVariant& value, const QVariant& textStyle, bool padding, int width,
             int verticalOffset, const QString& xmlTag) {
    changed();
    ReportLine* line = lastLine();
    if (!line) return;
    ReportItem item;
    // The value is kept as the variant it came in, while the style is reduced to a whole number.
    item.Value = value;
    item.TextStyle = wholeNumber(textStyle);
    item.Padding = padding;
    item.Width = width;
    item.VerticalOffset = verticalOffset;
    item.XmlTag = xmlTag;
    line->Items.push_back(std::move(item));
}

void AddCell(const QVariant& value, int boxStyle, int textStyle, int width, int lineHeight,
             const QString& itemTag) {
    // The order matters, as each call fills what the one before appended. Without a row all three
    // add nothing, so no part of the cell can land in an earlier one.
    AddColumn(boxStyle, width, false, false, QString());
    AddLine(lineHeight, 0, QString());
    AddItem(value, textStyle, true, 0, 0, itemTag);
}

}  // namespace dd::printing
