#pragma once
// The report document: the one in-memory description of the report being built, laid out,
// previewed, printed or exported.
//
// There is exactly one current document, owned by the engine. Callers never hold it: they
// start it with BeginReport and append to it top-down with the builders below, each of which
// appends to the last element of the level above (a row to the last block, a cell to the
// last row, and so on). Earlier elements cannot be reached again through the builders. The
// layout and the exports read the finished document through CurrentReport() as often as
// they like; the next BeginReport discards it.
//
// Rows are not a grid: every row carries its own cells with their own widths, every cell its
// own lines, every line its own items, so rows of any shape follow each other in one block.
// Lengths are twips of the printer's printable area.

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "printing/SheetTable.h"

namespace dd::printing {

struct ReportItem {
    int TextStyle = 0;
    bool Padding = false;
    int Width = 0;  // 0: the items of the line share the cell's width
    QVariant Value;
    int VerticalOffset = 0;  // drawn this far above the line's top
    QString XmlTag;
};

struct ReportLine {
    int LineStyle = 0;
    int Height = 0;
    std::vector<ReportItem> Items;
    QString XmlTag;
};

struct ReportColumn {
    int BoxStyle = 0;
    bool RepeatFirstColumn = false;  // read on a row's first cell only
    bool PageBreakBefore = false;
    int Width = 0;
    // The columns of its block's SheetTable the cell stands over (-1: none), so that the
    // layout gives it their widths on the sheets of its page.
    int FirstColumn = -1;
    int ColumnCount = 0;
    std::vector<ReportLine> Lines;
    QString XmlTag;
};

struct ReportRow {
    bool NewTable = false;
    bool RepeatAsHeader = false;
    int TopOffset = 0;
    // Running text (the directions of a form): the row is as high as its lines say, without
    // the gaps that set a table's cells off above and below their text, so that the line
    // heights a builder gives are the distances of the printed lines.
    bool RunningText = false;
    bool Border = false;
    std::vector<ReportColumn> Columns;
    QString XmlTag;
};

struct ReportBlock {
    QString Name;
    bool KeepTogether = false;
    int HeaderRows = -1;  // highest row index that may repeat on a continuation page
    bool NewPage = false;
    int SpacingAfter = 0;
    bool Border = false;
    std::vector<ReportRow> Rows;
    QString XmlTag;
    // A table whose sheets the layout plans from the rows each page shows (a tabular or an
    // individual timetable); its cells' widths are then those of the whole table.
    std::shared_ptr<const SheetTable> Sheets;
};

struct ReportDocument {
    bool FooterOn = false;
    bool NoContinuationMarks = false;
    QString FooterLeft;
    QString FooterRight;
    std::vector<ReportBlock> Blocks;
};

// The current document (empty before the first BeginReport).
const ReportDocument& CurrentReport();
// Changes with every builder call, so that what is derived from the document (the layout's
// page plan) can tell whether it still describes it.
long ReportRevision();

// Builder position: the index of the last element of each level, -1 when the level is empty.
int CurrentBlockIndex();
int CurrentRowIndex();
int CurrentColumnIndex();
int CurrentLineIndex();
int CurrentItemIndex();

void BeginReport(bool footerOn, bool noContinuationMarks);
// Gives the document's memory back once its run is over: the current document is empty.
void ReleaseReport();
void SetPageFooter(const QString& leftText, const QString& rightText);
void AddBlock(bool keepTogether, int spacingAfter, bool newPage, int headerRows,
              const QString& name, bool border, const QString& xmlTag = QString());
void AddRow(int topOffset, bool repeatAsHeader, bool newTable, bool border,
            const QString& xmlTag = QString());
// A row of running text: no top offset, no flags, as high as its tallest cell.
void AddRunningTextRow(const QString& xmlTag = QString());
// width is rounded to a whole number, halves to the even neighbour.
void AddColumn(int boxStyle, const QVariant& width, bool repeatFirstColumn, bool pageBreakBefore,
               const QString& xmlTag = QString());
// The last block's table planned by its pages, and the columns of it the last cell stands over.
void SetBlockSheets(std::shared_ptr<const SheetTable> table);
void SetColumnSpan(int firstColumn, int columnCount);
void AddLine(int height, int lineStyle, const QString& xmlTag = QString());
// textStyle is rounded to a whole number like a width.
void AddItem(const QVariant& value, const QVariant& textStyle, bool padding, int width,
             int verticalOffset, const QString& xmlTag = QString());
// A one-line, one-item cell: a padded item sharing the cell's width.
void AddCell(const QVariant& value, int boxStyle, int textStyle, int width, int lineHeight,
             const QString& itemTag = QString());

// Halves go to the even neighbour, as every conversion of a length to whole twips does.
int RoundHalfEven(double value);

}  // namespace dd::printing
