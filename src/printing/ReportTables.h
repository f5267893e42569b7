#pragma once
// The ready-made parts most reports are built from: tables from an array, from a recordset
// and as a two-column list with wrapped items; the standard report header, the two-line head
// of the tabular timetables, the head of one individual timetable, and the school row they
// share. All of them append to the current document with the builders of ReportDocument.h.
//
// Widths are twips. The array and recordset tables and the grouped list are lists: each is one
// table on its page's width, its columns laid out once over all its rows (LayOutList in
// printing/ColumnRoom): the widths given are what each column asks for, its texts say what it
// needs, and a column without a text takes its caption's width. A row that heads a laid-out
// table (a group's caption) asks its columns for its share first and spans them. The middle cells
// of the headers take the printable width less the two outer cells of 7000 and the margins
// (ScaleWidth - 14950), which on a narrow printer is negative: the layout draws such a cell as it
// is, and so do these builders.
//
// The builders check nothing: the tables need a current block (a header or AddBlock before
// them), except the grouped array table, which starts its own blocks.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "printing/ColumnRoom.h"

namespace dd::db {
class Recordset;
}

namespace dd::printing {

// A table given as data[column][row]; row 0 holds the column captions.
using ReportArray = std::vector<std::vector<QVariant>>;

// formats holds the text style and the width of each column (2i and 2i + 1); a missing
// entry takes defaultStyle or defaultWidth. A first column of width 0 is the group key of a
// grouped table: every new key starts a block of its own led by a caption row and the
// column captions.
void PrintArrayTable(int defaultStyle, int defaultWidth, const ReportArray& data,
                     const QVariantList& formats);
// columns holds caption, width and text style of each shown column (3i to 3i + 2); column i
// shows field i. Rows from the current record to the end; the recordset is left at its end.
void PrintRecordsetTable(db::Recordset& rs, int columnCount, const QVariantList& columns);
// Field 0 the key, field 1 one item; records of one key follow each other. Each key gets a
// row whose items cell holds its items joined with ", ", wrapped at the cell's width. Given
// the widths of a two-column list printed before it (columnsBefore), it asks for those, so
// that both stand at the same edges while its texts fit them.
void PrintGroupedList(db::Recordset& rs, const QString& keyCaption, const QString& itemsCaption,
                      int keyWidth, const std::vector<int>& columnsBefore = {});

void AddSchoolRow(const QString& text);
void AddReportHeader(const QString& reportName, const QString& subtitle, bool noContinuationMarks,
                     bool newReport, const QString& dateText);
void AddTabularHeader(const QString& title, bool noContinuationMarks);
// gridWidths: the widths of the grid's first column and of its five days (missing ones take
// the kind's widths; none at all: the kind's widths within the page's width), so that the
// grid head stands over the grid's columns; with dayColumns each day's cell names its column
// of the grid's table (SetColumnSpan).
void AddTimetableHeader(const QString& kindText, const QString& objectName,
                        const QString& firstCellText, bool newPage, const QString& middleText,
                        const std::vector<int>& gridWidths = {}, bool dayColumns = false);

// Today as the reports print it: "d. mmmm yyyy" with the month's full name in the system
// language.
QString PrintDateText();
// The width of the middle cell of the header rows.
double HeaderMiddleWidth();

}  // namespace dd::printing
