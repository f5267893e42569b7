#pragma once
// The sheets of a table whose first column stands at the left of every sheet (a tabular
// timetable), read back from a recording surface that printed the current report document,
// for checks of sheets that go on beside each other: the width each sheet leaves unused at
// the right, what the first column after the left one needs (its widest line of texts at
// full size), whether a text stands in a box without fill (a lesson: heads are filled), and
// the first and last texts of the sheet's top row of heads beside the left column (the days,
// a cut one without its ellipsis). Needs are measured as the layout measures them, on the
// report printer, so read right after printing.

#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "support/PrintedRoom.h"

namespace dd::test {

struct SheetRoom {
    int unused = 0;
    int firstNeed = -1;  // -1: no column after the left one
    bool lesson = false;
    QString firstHead;
    QString lastHead;
};

inline std::map<int, SheetRoom> ReadPrintedSheets(printing::RecordingSurface& out) {
    using namespace printed_room;
    using Op = printing::RecordingSurface::Op;
    const QChar ellipsis(0x2026);
    // What a text printed needs at full size: the least of the document's texts it prints
    // (a cut one: of those it begins).
    std::map<QString, int> needs;
    forEachDocumentText([&](const printing::ReportItem& item, const QString& text) {
        const int n = printing::MeasureBoxedItemWidth(text, item.TextStyle, item.Padding);
        const auto known = needs.find(text);
        needs[text] = known == needs.end() ? n : std::min(known->second, n);
    });
    const auto needOf = [&](QString text) {
        text = text.trimmed();
        if (!text.endsWith(ellipsis)) return needs.count(text) ? needs[text] : 0;
        const QString prefix = text.chopped(1).trimmed();
        int need = 0;
        for (auto it = needs.lower_bound(prefix); it != needs.end() && it->first.startsWith(prefix);
             ++it)
            if (it->first != prefix) need = need == 0 ? it->second : std::min(need, it->second);
        return need;
    };
    const std::vector<Op> texts = out.texts();
    const std::vector<Op> boxes = out.boxes();
    std::map<int, std::vector<const Op*>> boxesOf;
    std::map<int, std::vector<const Op*>> textsOf;
    for (const Op& b : boxes) boxesOf[b.sheet].push_back(&b);
    for (const Op& t : texts)
        if (!t.text.trimmed().isEmpty()) textsOf[t.sheet].push_back(&t);
    std::map<int, SheetRoom> sheets;
    for (const auto& [number, onSheet] : boxesOf) {
        SheetRoom& sheet = sheets[number];
        double rightmost = 0;
        for (const Op* b : onSheet) rightmost = std::max(rightmost, b->x2);
        sheet.unused = static_cast<int>(
            std::max(0.0, std::floor(out.scaleWidth()) - printing::kRowLeft - rightmost));
        std::vector<int> columnOfBox;
        const std::vector<Column> columns = columnsOf(onSheet, columnOfBox);
        const auto left = std::find_if(columns.begin(), columns.end(), [](const Column& c) {
            return !c.spanning && std::abs(c.x1 - printing::kRowLeft) <= 1;
        });
        // The texts of each box, by the smallest box that holds a text's start.
        std::map<size_t, std::vector<const Op*>> textsIn;
        for (const Op* t : textsOf[number]) {
            const Op* found = nullptr;
            size_t index = 0;
            for (size_t b = 0; b < onSheet.size(); ++b) {
                const Op& box = *onSheet[b];
                if (t->x1 < box.x1 - 1 || t->x1 >= box.x2 || t->y1 < box.y1 || t->y1 >= box.y2)
                    continue;
                if (!found || box.x2 - box.x1 < found->x2 - found->x1) {
                    found = &box;
                    index = b;
                }
            }
            if (found) textsIn[index].push_back(t);
        }
        int headTop = 1000000;
        if (left != columns.end())
            for (const Op* b : onSheet)
                if (b->fill != printing::kNoFill && b->x1 >= left->x2 - 1)
                    headTop = std::min(headTop, edge(b->y1));
        int firstX = 1000000;
        int lastX = -1;
        for (const auto& [index, inBox] : textsIn) {
            const Op& box = *onSheet[index];
            if (box.fill == printing::kNoFill) sheet.lesson = true;
            const Column& column = columns[static_cast<size_t>(columnOfBox[index])];
            if (left != columns.end() && !column.spanning && std::abs(column.x1 - left->x2) <= 1)
                for (const Op* t : inBox) {
                    int line = 0;  // the texts of its line in its box stand beside it
                    for (const Op* o : inBox)
                        if (std::abs(o->y1 - t->y1) < kSameLine) line += needOf(o->text);
                    sheet.firstNeed = std::max(sheet.firstNeed, line);
                }
            if (box.fill == printing::kNoFill || edge(box.y1) != headTop || left == columns.end() ||
                box.x1 < left->x2 - 1)
                continue;
            QString head = inBox.front()->text.trimmed();
            if (head.endsWith(ellipsis)) head = head.chopped(1).trimmed();
            if (box.x1 < firstX) {
                firstX = edge(box.x1);
                sheet.firstHead = head;
            }
            if (box.x1 > lastX) {
                lastX = edge(box.x1);
                sheet.lastHead = head;
            }
        }
    }
    return sheets;
}

}  // namespace dd::test
