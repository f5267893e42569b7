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

// Calls fn(item, text) for every item of the current document that has a text.
template <typename Fn>
void forEachDocumentText(Fn fn) {
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows)
            for (const printing::ReportColumn& cell : row.Columns)
                for (const printing::ReportLine& line : cell.Lines)
                    for (const printing::ReportItem& item : line.Items) {
                        const QString text = itemText(item);
                        if (!text.isEmpty()) fn(item, text);
                    }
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

// What was drawn, read back sheet by sheet: each text with what it needs at its full size, the
// box it stands in and its column, and each sheet's tables found from its boxes' edges.
struct PrintedText {
    bool cut = false;
    bool smaller = false;
    int need = -1;  // -1: no text of the document reads so
    int box = -1;   // among the boxes of its sheet
    int lineNeed = 0;
    double drawn = 0;  // its width as drawn
};
struct PrintedSheet {
    std::vector<const printing::RecordingSurface::Op*> boxes;
    std::vector<printed_room::Column> columns;  // needs measured over the texts in them
    std::vector<int> columnOfBox;
    std::vector<size_t> texts;  // among PrintedLayout::texts
    double rightmost = 0;       // the right edge of its rightmost box
};
struct PrintedLayout {
    double width = 0;
    double height = 0;
    std::vector<printing::RecordingSurface::Op> texts;
    std::vector<printing::RecordingSurface::Op> boxes;
    std::vector<PrintedText> read;  // by text
    std::map<int, PrintedSheet> sheets;
    QHash<QString, std::vector<printed_room::DocItem>> items;  // the document's texts
    QSet<QString> whole;
    QStringList cutPrefixes;
    // The width a sheet leaves unused at the right of its tables.
    double unused(int sheet) const {
        const auto found = sheets.find(sheet);
        const double right = found == sheets.end() ? 0 : found->second.rightmost;
        return std::max(0.0, std::floor(width) - printing::kRowLeft - right);
    }
};

inline PrintedLayout ReadPrintedLayout(printing::RecordingSurface& out) {
    using namespace printed_room;
    PrintedLayout layout;
    const QChar ellipsis(0x2026);
    forEachDocumentText([&](const printing::ReportItem& item, const QString& text) {
        std::vector<DocItem>& kinds = layout.items[text];
        const DocItem kind{item.TextStyle, item.Padding};
        if (std::none_of(kinds.begin(), kinds.end(), [&](const DocItem& k) {
                return k.style == kind.style && k.padding == kind.padding;
            }))
            kinds.push_back(kind);
    });
    layout.width = out.scaleWidth();
    layout.height = out.scaleHeight();
    layout.texts = out.texts();
    layout.boxes = out.boxes();
    for (const Op& b : layout.boxes) {
        PrintedSheet& sheet = layout.sheets[b.sheet];
        sheet.rightmost = std::max(sheet.rightmost, b.x2);
        sheet.boxes.push_back(&b);
    }
    const auto drawnWidth = [&out](const Op& t) {
        out.setFont(t.font);
        return out.textWidth(t.text);
    };
    // Each text of the document is measured once, however often it is drawn.
    QHash<QString, std::pair<int, int>> measured;  // need and least size
    const auto needOf = [&layout, &measured](const QString& key, int& leastSize) {
        if (const auto found = measured.constFind(key); found != measured.constEnd()) {
            leastSize = found->second;
            return found->first;
        }
        int need = -1;
        for (const DocItem& item : layout.items.value(key)) {
            const int n = printing::MeasureBoxedItemWidth(key, item.style, item.padding);
            need = need < 0 ? n : std::min(need, n);
            const int size = printing::TextStyleSize(item.style);
            leastSize = leastSize == 0 ? size : std::min(leastSize, size);
        }
        measured.insert(key, {need, leastSize});
        return need;
    };
    QHash<QString, int> cutNeeds;  // by the part of the text left before the ellipsis
    layout.read.resize(layout.texts.size());
    for (size_t i = 0; i < layout.texts.size(); ++i) {
        const Op& t = layout.texts[i];
        const QString text = t.text.trimmed();
        if (text.isEmpty()) continue;
        layout.sheets[t.sheet].texts.push_back(i);
        PrintedText& r = layout.read[i];
        r.drawn = drawnWidth(t);
        r.cut = text.endsWith(ellipsis);
        const QString prefix = r.cut ? text.chopped(1).trimmed() : text;
        int leastSize = 0;
        if (!r.cut) {
            layout.whole.insert(text);
            r.need = needOf(text, leastSize);
        } else if (const auto known = cutNeeds.constFind(prefix); known != cutNeeds.constEnd()) {
            r.need = *known;
        } else {
            layout.cutPrefixes << prefix;
            // A cut text needs what the least of the texts it may have been needs.
            for (auto it = layout.items.cbegin(); it != layout.items.cend(); ++it) {
                if (!it.key().startsWith(prefix) || it.key() == prefix) continue;
                int least = 0;
                const int n = needOf(it.key(), least);
                r.need = r.need < 0 ? n : std::min(r.need, n);
            }
            cutNeeds.insert(prefix, r.need);
        }
        r.smaller = !r.cut && r.need >= 0 && t.font.size + 0.01 < leastSize;
    }
    for (auto& [number, sheet] : layout.sheets) {
        (void)number;
        // The smallest box that holds a text's start.
        for (size_t i : sheet.texts) {
            const Op& t = layout.texts[i];
            const Op* found = nullptr;
            for (size_t b = 0; b < sheet.boxes.size(); ++b) {
                const Op& box = *sheet.boxes[b];
                if (t.x1 < box.x1 - 1 || t.x1 >= box.x2 || t.y1 < box.y1 || t.y1 >= box.y2)
                    continue;
                if (!found || box.x2 - box.x1 < found->x2 - found->x1) {
                    found = &box;
                    layout.read[i].box = static_cast<int>(b);
                }
            }
        }
        // The texts of its line in its box stand beside it: the line needs them all. A text
        // made smaller stands in the middle of its line, a little below the others' tops.
        for (size_t i : sheet.texts) {
            PrintedText& r = layout.read[i];
            if (r.box < 0) continue;
            for (size_t j : sheet.texts) {
                const PrintedText& o = layout.read[j];
                if (o.box == r.box && std::abs(layout.texts[j].y1 - layout.texts[i].y1) < kSameLine)
                    r.lineNeed += o.need >= 0 ? o.need : static_cast<int>(o.drawn);
            }
        }
        sheet.columns = columnsOf(sheet.boxes, sheet.columnOfBox);
        for (size_t i : sheet.texts) {
            const PrintedText& r = layout.read[i];
            if (r.box < 0) continue;
            Column& c = sheet.columns[static_cast<size_t>(sheet.columnOfBox[size_t(r.box)])];
            c.need = std::max(c.need, r.lineNeed);
        }
    }
    return layout;
}

inline PrintedRoom CheckPrintedRoom(const PrintedLayout& layout) {
    using namespace printed_room;
    PrintedRoom result;
    const double width = layout.width;
    const double height = layout.height;
    for (const Op& b : layout.boxes)
        if (b.x1 < -1 || b.x2 > width + 1 || b.y1 < -1 || b.y2 > height + 1)
            result.pastArea << QString("box %1,%2-%3,%4 on sheet %5")
                                   .arg(b.x1)
                                   .arg(b.y1)
                                   .arg(b.x2)
                                   .arg(b.y2)
                                   .arg(b.sheet);
    for (const auto& [number, sheet] : layout.sheets) {
        for (size_t i : sheet.texts) {
            const Op& t = layout.texts[i];
            if (t.x1 < -1 || t.x1 + layout.read[i].drawn > width + 1 || t.y1 < -1 || t.y1 > height)
                result.pastArea << QString("\"%1\" at %2,%3 on sheet %4")
                                       .arg(t.text.trimmed())
                                       .arg(t.x1)
                                       .arg(t.y1)
                                       .arg(number);
        }
        std::vector<Column> columns = sheet.columns;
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
        const double unused = layout.unused(number);
        for (size_t i : sheet.texts) {
            const Op& t = layout.texts[i];
            const PrintedText& r = layout.read[i];
            if (r.need < 0 || !(r.cut || r.smaller) || r.box < 0) continue;
            const Op& box = *sheet.boxes[size_t(r.box)];
            const int own = sheet.columnOfBox[size_t(r.box)];
            const QString what = QString("\"%1\" (%2) with its line needs %3, has %4")
                                     .arg(t.text.trimmed())
                                     .arg(r.cut ? "cut" : "smaller")
                                     .arg(r.lineNeed)
                                     .arg(box.x2 - box.x1);
            if (r.lineNeed <= box.x2 - box.x1 + unused - 1)
                result.cutWithRoom
                    << what + QString(" with %1 unused on sheet %2").arg(unused).arg(number);
            for (size_t c = 0; c < columns.size(); ++c) {
                const Column& other = columns[c];
                if (static_cast<int>(c) == own || other.spanning ||
                    other.table != columns[size_t(own)].table || other.spare() <= 1)
                    continue;
                result.cutBesideSpare << what + QString(
                                                    " beside a column at %1-%2 with %3 "
                                                    "spare on sheet %4")
                                                    .arg(other.x1)
                                                    .arg(other.x2)
                                                    .arg(other.spare())
                                                    .arg(number);
                break;
            }
        }
    }
    for (auto it = layout.items.cbegin(); it != layout.items.cend(); ++it) {
        if (layout.whole.contains(it.key())) continue;
        const bool printedCut =
            std::any_of(layout.cutPrefixes.begin(), layout.cutPrefixes.end(),
                        [&](const QString& p) { return it.key().startsWith(p); });
        if (!printedCut) result.missing << it.key();
    }
    return result;
}

inline PrintedRoom CheckPrintedRoom(printing::RecordingSurface& out) {
    return CheckPrintedRoom(ReadPrintedLayout(out));
}

}  // namespace dd::test
