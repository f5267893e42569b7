#pragma once
// What a print owes the room of its paper, read back from a recording surface that printed the
// current report document:
// - no text in a box is made smaller or cut while its box, with the other texts of its line,
//   and the width its sheet leaves unused at the right could hold it at its full size;
// - no text in a box is made smaller or cut while another column of its table on its sheet is
//   wider than that column's own texts need (cutBesideSpare): a table's columns are the boxes
//   of one left and right edge in a run of rows that touch each other; a box over several of
//   them (a day's head over its periods) is no column, and the width its text needs beyond
//   theirs is no spare of theirs;
// - nothing is drawn past the printable area;
// - every text of the document is printed, whole or cut, somewhere.
// A cut text ends with an ellipsis; a smaller one is drawn below its style's size. Needs are
// measured as the layout measures them, on the report printer, so check right after printing.

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "printing/LineTexts.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportBands.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"

namespace dd::test {

struct PrintedRoom {
    QStringList cutWithRoom;     // texts made smaller or cut that the room could hold
    QStringList cutBesideSpare;  // texts made smaller or cut beside a column with spare width
    QStringList pastArea;        // texts and boxes past the printable area
    QStringList missing;         // texts of the document printed nowhere
};

namespace printed_room {

using Op = printing::RecordingSurface::Op;

struct DocItem {
    int style;
    bool padding;
};

inline QString itemText(const printing::ReportItem& item) {
    if (!item.Value.isValid() || item.Value.isNull()) return QString();
    return printing::PrintForm(item.Value).written.trimmed();
}

// A column of a table on a sheet: its edges, the widest need of its lines, and whether a box
// of the table spans it with others.
struct Column {
    int table = 0;
    int x1 = 0;
    int x2 = 0;
    int need = 0;
    bool spanning = false;
    int spare() const { return x2 - x1 - need; }
};

// Texts of one line start this close to each other; the next line's start further down.
inline constexpr double kSameLine = 60;

inline int edge(double x) {
    return static_cast<int>(std::lround(x));
}

// The columns of the boxes of one sheet, and for each box the index of its column.
inline std::vector<Column> columnsOf(const std::vector<const Op*>& boxes,
                                     std::vector<int>& columnOfBox) {
    // Tables: runs of rows (boxes of one top and bottom) that touch each other.
    std::vector<std::pair<int, int>> rows;
    for (const Op* b : boxes) rows.push_back({edge(b->y1), edge(b->y2)});
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::map<std::pair<int, int>, int> tableOfRow;
    int table = 0;
    int bottom = -1000000;
    for (const auto& row : rows) {
        if (row.first > bottom + 1) ++table;
        bottom = std::max(bottom, row.second);
        tableOfRow[row] = table;
    }
    std::vector<Column> columns;
    columnOfBox.assign(boxes.size(), -1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Op* b = boxes[i];
        const Column c{tableOfRow[{edge(b->y1), edge(b->y2)}], edge(b->x1), edge(b->x2)};
        auto found = std::find_if(columns.begin(), columns.end(), [&](const Column& o) {
            return o.table == c.table && o.x1 == c.x1 && o.x2 == c.x2;
        });
        if (found == columns.end()) found = columns.insert(columns.end(), c);
        columnOfBox[i] = static_cast<int>(found - columns.begin());
    }
    for (Column& c : columns) {
        int inside = 0;
        for (const Column& o : columns)
            if (&o != &c && o.table == c.table && o.x1 >= c.x1 - 1 && o.x2 <= c.x2 + 1) ++inside;
        c.spanning = inside >= 2;
    }
    return columns;
}

}  // namespace printed_room

inline PrintedRoom CheckPrintedRoom(printing::RecordingSurface& out) {
    using namespace printed_room;
    PrintedRoom result;
    const QChar ellipsis(0x2026);
    QHash<QString, std::vector<DocItem>> items;
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows)
            for (const printing::ReportColumn& cell : row.Columns)
                for (const printing::ReportLine& line : cell.Lines)
                    for (const printing::ReportItem& item : line.Items) {
                        const QString text = itemText(item);
                        if (!text.isEmpty()) items[text].push_back({item.TextStyle, item.Padding});
                    }
    const double width = out.scaleWidth();
    const double height = out.scaleHeight();
    const std::vector<Op> texts = out.texts();
    const std::vector<Op> boxes = out.boxes();
    std::map<int, double> rightmost;
    std::map<int, std::vector<const Op*>> boxesOf;
    for (const Op& b : boxes) {
        rightmost[b.sheet] = std::max(rightmost[b.sheet], b.x2);
        boxesOf[b.sheet].push_back(&b);
        if (b.x1 < -1 || b.x2 > width + 1 || b.y1 < -1 || b.y2 > height + 1)
            result.pastArea << QString("box %1,%2-%3,%4 on sheet %5")
                                   .arg(b.x1)
                                   .arg(b.y1)
                                   .arg(b.x2)
                                   .arg(b.y2)
                                   .arg(b.sheet);
    }
    const auto drawnWidth = [&out](const Op& t) {
        out.setFont(t.font);
        return out.textWidth(t.text);
    };
    // Each text's need at full size: the least of the texts of the document it prints.
    QSet<QString> whole;
    QStringList cutPrefixes;
    struct Read {
        bool cut = false;
        bool smaller = false;
        int need = -1;
        int box = -1;  // among the boxes of its sheet
        int lineNeed = 0;
    };
    std::vector<Read> read(texts.size());
    std::map<int, std::vector<size_t>> textsOf;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Op& t = texts[i];
        const QString text = t.text.trimmed();
        if (text.isEmpty()) continue;
        textsOf[t.sheet].push_back(i);
        const double right = t.x1 + drawnWidth(t);
        if (t.x1 < -1 || right > width + 1 || t.y1 < -1 || t.y1 > height)
            result.pastArea << QString("\"%1\" at %2,%3 on sheet %4")
                                   .arg(text)
                                   .arg(t.x1)
                                   .arg(t.y1)
                                   .arg(t.sheet);
        Read& r = read[i];
        r.cut = text.endsWith(ellipsis);
        const QString prefix = r.cut ? text.chopped(1).trimmed() : text;
        if (r.cut)
            cutPrefixes << prefix;
        else
            whole.insert(text);
        int leastSize = 0;
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            if (r.cut ? !(it.key().startsWith(prefix) && it.key() != prefix) : it.key() != text)
                continue;
            for (const DocItem& item : it.value()) {
                const int n = printing::MeasureBoxedItemWidth(it.key(), item.style, item.padding);
                r.need = r.need < 0 ? n : std::min(r.need, n);
                const int size = printing::TextStyleSize(item.style);
                leastSize = leastSize == 0 ? size : std::min(leastSize, size);
            }
            if (!r.cut) break;
        }
        r.smaller = !r.cut && r.need >= 0 && t.font.size + 0.01 < leastSize;
    }
    for (const auto& [sheet, onSheet] : textsOf) {
        const std::vector<const Op*>& sheetBoxes = boxesOf[sheet];
        // The smallest box that holds a text's start.
        for (size_t i : onSheet) {
            const Op& t = texts[i];
            const Op* found = nullptr;
            for (size_t b = 0; b < sheetBoxes.size(); ++b) {
                const Op& box = *sheetBoxes[b];
                if (t.x1 < box.x1 - 1 || t.x1 >= box.x2 || t.y1 < box.y1 || t.y1 >= box.y2)
                    continue;
                if (!found || box.x2 - box.x1 < found->x2 - found->x1) {
                    found = &box;
                    read[i].box = static_cast<int>(b);
                }
            }
        }
        // The texts of its line in its box stand beside it: the line needs them all. A text
        // made smaller stands in the middle of its line, a little below the others' tops.
        for (size_t i : onSheet) {
            if (read[i].box < 0) continue;
            for (size_t j : onSheet)
                if (read[j].box == read[i].box && std::abs(texts[j].y1 - texts[i].y1) < kSameLine)
                    read[i].lineNeed += read[j].need >= 0 ? read[j].need
                                                          : static_cast<int>(drawnWidth(texts[j]));
        }
        std::vector<int> columnOfBox;
        std::vector<Column> columns = columnsOf(sheetBoxes, columnOfBox);
        for (size_t i : onSheet)
            if (read[i].box >= 0) {
                Column& c = columns[static_cast<size_t>(columnOfBox[size_t(read[i].box)])];
                c.need = std::max(c.need, read[i].lineNeed);
            }
        // What a box over several columns needs beyond their own needs is theirs to give.
        for (const Column& span : columns) {
            if (!span.spanning) continue;
            int needs = 0, spare = 0, count = 0;
            for (const Column& c : columns)
                if (!c.spanning && c.table == span.table && c.x1 >= span.x1 - 1 &&
                    c.x2 <= span.x2 + 1) {
                    needs += c.need;
                    spare += std::max(0, c.spare());
                    ++count;
                }
            if (spare <= span.need - needs + count)
                for (Column& c : columns)
                    if (!c.spanning && c.table == span.table && c.x1 >= span.x1 - 1 &&
                        c.x2 <= span.x2 + 1)
                        c.need = std::max(c.need, c.x2 - c.x1);
        }
        const double unused = std::max(0.0, std::floor(width) - printing::kRowLeft - rightmost[sheet]);
        for (size_t i : onSheet) {
            const Op& t = texts[i];
            const Read& r = read[i];
            if (r.need < 0 || !(r.cut || r.smaller) || r.box < 0) continue;
            const Op& box = *sheetBoxes[size_t(r.box)];
            const int own = columnOfBox[size_t(r.box)];
            const QString what = QString("\"%1\" (%2) with its line needs %3, has %4")
                                     .arg(t.text.trimmed())
                                     .arg(r.cut ? "cut" : "smaller")
                                     .arg(r.lineNeed)
                                     .arg(box.x2 - box.x1);
            if (r.lineNeed <= box.x2 - box.x1 + unused - 1)
                result.cutWithRoom << what + QString(" with %1 unused on sheet %2")
                                                 .arg(unused)
                                                 .arg(sheet);
            for (size_t c = 0; c < columns.size(); ++c) {
                const Column& other = columns[c];
                if (static_cast<int>(c) == own || other.spanning ||
                    other.table != columns[size_t(own)].table || other.spare() <= 1)
                    continue;
                result.cutBesideSpare << what + QString(" beside a column at %1-%2 with %3 "
                                                        "spare on sheet %4")
                                                    .arg(other.x1)
                                                    .arg(other.x2)
                                                    .arg(other.spare())
                                                    .arg(sheet);
                break;
            }
        }
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (whole.contains(it.key())) continue;
        const bool printedCut =
            std::any_of(cutPrefixes.begin(), cutPrefixes.end(),
                        [&](const QString& p) { return it.key().startsWith(p); });
        if (!printedCut) result.missing << it.key();
    }
    return result;
}

}  // namespace dd::test
