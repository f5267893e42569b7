#pragma once
// What a print owes the room of its paper, read back from a recording surface that printed the
// current report document:
// - no text in a box is made smaller or cut while its box, with the other texts of its line,
//   and the width its sheet leaves unused at the right could hold it at its full size;
// - nothing is drawn past the printable area;
// - every text of the document is printed, whole or cut, somewhere;
// - no text is made smaller or cut while another cell of its row stands in a column (the
//   boxes of one left and right edge, over the whole print) wider than that column's texts
//   need: the columns share the room by need (printing/ColumnRoom).
// A cut text ends with an ellipsis; a smaller one is drawn below its style's size. Needs are
// measured as the layout measures them, on the report printer, so check right after printing.

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "printing/LineTexts.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportBands.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"

namespace dd::test {

struct PrintedRoom {
    QStringList cutWithRoom;  // texts made smaller or cut that the room could hold
    QStringList pastArea;     // texts and boxes past the printable area
    QStringList missing;      // texts of the document printed nowhere
    QStringList cutBesideSpare;  // texts made smaller or cut beside a column with spare width
};

namespace printed_room {

struct DocItem {
    int style;
    bool padding;
};

inline QString itemText(const printing::ReportItem& item) {
    if (!item.Value.isValid() || item.Value.isNull()) return QString();
    return printing::PrintForm(item.Value).written.trimmed();
}

}  // namespace printed_room

inline PrintedRoom CheckPrintedRoom(printing::RecordingSurface& out) {
    using printing::RecordingSurface;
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
    const std::vector<RecordingSurface::Op> texts = out.texts();
    const std::vector<RecordingSurface::Op> boxes = out.boxes();
    std::map<int, double> rightmost;
    for (const RecordingSurface::Op& b : boxes) {
        rightmost[b.sheet] = std::max(rightmost[b.sheet], b.x2);
        if (b.x1 < -1 || b.x2 > width + 1 || b.y1 < -1 || b.y2 > height + 1)
            result.pastArea << QString("box %1,%2-%3,%4 on sheet %5")
                                   .arg(b.x1)
                                   .arg(b.y1)
                                   .arg(b.x2)
                                   .arg(b.y2)
                                   .arg(b.sheet);
    }
    const auto drawnWidth = [&out](const RecordingSurface::Op& t) {
        out.setFont(t.font);
        return out.textWidth(t.text);
    };
    // The smallest box that holds a text's start.
    const auto boxOf = [&boxes](const RecordingSurface::Op& t) -> const RecordingSurface::Op* {
        const RecordingSurface::Op* found = nullptr;
        for (const RecordingSurface::Op& b : boxes) {
            if (b.sheet != t.sheet || t.x1 < b.x1 - 1 || t.x1 >= b.x2 || t.y1 < b.y1 ||
                t.y1 >= b.y2)
                continue;
            if (!found || b.x2 - b.x1 < found->x2 - found->x1) found = &b;
        }
        return found;
    };
    // Each text's need at full size: the least of the texts of the document it prints.
    QSet<QString> whole;
    QStringList cutPrefixes;
    struct Read {
        bool cut = false;
        bool smaller = false;
        int need = -1;
    };
    std::vector<Read> read(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const RecordingSurface::Op& t = texts[i];
        const QString text = t.text.trimmed();
        if (text.isEmpty()) continue;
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
    for (size_t i = 0; i < texts.size(); ++i) {
        const RecordingSurface::Op& t = texts[i];
        const Read& r = read[i];
        if (r.need < 0 || !(r.cut || r.smaller)) continue;
        const RecordingSurface::Op* box = boxOf(t);
        if (!box) continue;
        // The texts of its line in its box stand beside it: the line needs them all.
        int lineNeed = 0;
        for (size_t j = 0; j < texts.size(); ++j) {
            const RecordingSurface::Op& o = texts[j];
            if (o.sheet != t.sheet || std::abs(o.y1 - t.y1) >= 1 || o.x1 < box->x1 - 1 ||
                o.x1 >= box->x2 || o.text.trimmed().isEmpty())
                continue;
            lineNeed += read[j].need >= 0 ? read[j].need : static_cast<int>(drawnWidth(o));
        }
        const double unused =
            std::max(0.0, std::floor(width) - printing::kRowLeft - rightmost[t.sheet]);
        const double room = box->x2 - box->x1 + unused;
        if (lineNeed <= room - 1)
            result.cutWithRoom << QString(
                                      "\"%1\" (%2) with its line needs %3, has %4 with %5 "
                                      "unused on sheet %6")
                                      .arg(t.text.trimmed())
                                      .arg(r.cut ? "cut" : "smaller")
                                      .arg(lineNeed)
                                      .arg(box->x2 - box->x1)
                                      .arg(unused)
                                      .arg(t.sheet);
    }
    // A column's need: the widest of the lines its boxes hold, each line the needs of its
    // texts together. Worked out only where a text was made smaller or cut.
    const auto columnKey = [](const RecordingSurface::Op& b) {
        return std::make_pair(std::lround(b.x1), std::lround(b.x2));
    };
    std::map<std::pair<long, long>, double> columnNeed;
    const bool anyShort = std::any_of(read.begin(), read.end(), [](const Read& r) {
        return r.need >= 0 && (r.cut || r.smaller);
    });
    if (anyShort) {
        std::map<std::tuple<const RecordingSurface::Op*, long>, double> lineNeed;
        for (size_t j = 0; j < texts.size(); ++j) {
            const RecordingSurface::Op& o = texts[j];
            if (o.text.trimmed().isEmpty()) continue;
            const RecordingSurface::Op* box = boxOf(o);
            if (!box) continue;
            lineNeed[{box, std::lround(o.y1)}] += read[j].need >= 0 ? read[j].need : drawnWidth(o);
        }
        for (const auto& [line, need] : lineNeed) {
            double& n = columnNeed[columnKey(*std::get<0>(line))];
            n = std::max(n, need);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const RecordingSurface::Op& t = texts[i];
        const Read& r = read[i];
        if (r.need < 0 || !(r.cut || r.smaller)) continue;
        const RecordingSurface::Op* box = boxOf(t);
        if (!box) continue;
        for (const RecordingSurface::Op& b : boxes) {
            const bool sameRow = b.sheet == t.sheet && b.y1 < box->y2 - 1 && b.y2 > box->y1 + 1;
            const bool beside = b.x2 <= box->x1 + 1 || b.x1 >= box->x2 - 1;
            if (!sameRow || !beside) continue;
            const auto need = columnNeed.find(columnKey(b));
            const double spare = b.x2 - b.x1 - (need == columnNeed.end() ? 0 : need->second);
            if (spare <= 2) continue;
            result.cutBesideSpare << QString(
                                         "\"%1\" (%2) beside a column %3-%4 with %5 spare on "
                                         "sheet %6")
                                         .arg(t.text.trimmed())
                                         .arg(r.cut ? "cut" : "smaller")
                                         .arg(b.x1)
                                         .arg(b.x2)
                                         .arg(spare)
                                         .arg(t.sheet);
            break;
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
