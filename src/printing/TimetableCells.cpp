/*
 * Collects one object's lessons into a grid by period and day, then turns each cell into lines of
 * text. Within a cell the lessons are gathered by turn, and neighbouring turns with the same
 * arrangement row and room are printed as one group. Both cell layouts share that grouping and
 * differ only in the lines they write for an entry. The lines go to an abstract receiver, which
 * either adds them to the report document or sums their widths for a column, so measuring and
 * printing follow the same path. Lessons must be collected before a cell is written, and their
 * order matters, because only neighbours are merged.
 */
#include "printing/TimetableCells.h"

#include <algorithm>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "printing/LineTexts.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

constexpr int kFirstTurnLineHeight = 75;
constexpr int kFirstTurnOffset = 45;
constexpr int kLaterTurnLineHeight = 120;
constexpr int kOverline = 1;

// The turn line of the entry about to be printed, when every turn is shown.
void addTurnLine(CellLines& out, const QString& turns, bool firstEntry) {
    // With one turn chosen its name is not repeated in the cells; entries are still grouped as
    // before.
    if (core::current().turnId != 0) return;
    if (firstEntry) {
        out.line(kFirstTurnLineHeight, 0);
        out.text(turns, timetable::kTurn, false, kFirstTurnOffset);
    } else {
        // Later groups start with a taller line in the overline style, which sets them off from
        // the group above.
        out.line(kLaterTurnLineHeight, kOverline);
        out.text(turns, timetable::kTurn, false, 0);
    }
}

// Neighbouring entries whose first lessons share arrangement row and room are one group.
bool sameAsNext(const GridCell& cell, size_t i) {
    if (i + 1 >= cell.entries.size()) return false;
    // Taking the front is valid because CollectLesson adds a lesson line to every entry it
    // creates.
    const LessonLine& a = cell.entries[i].lines.front();
    const LessonLine& b = cell.entries[i + 1].lines.front();
    return a.arrangementRow == b.arrangementRow && a.room == b.room;
}

// One line per arrangement row: a line whose row equals the next line's is left out.
bool printedLine(const std::vector<LessonLine>& lines, size_t j) {
    // The last line of a run is the one printed: rows 7, 7, 9 print the second 7 and the 9. Equal
    // rows that are not neighbours, as in 7, 9, 7, are all printed.
    return j + 1 >= lines.size() || lines[j].arrangementRow != lines[j + 1].arrangementRow;
}

void addIndividualLines(CellLines& out, const TurnEntry& entry, const TimetableOptions& o) {
    for (size_t j = 0; j < entry.lines.size(); ++j) {
        if (!printedLine(entry.lines, j)) continue;
        const LessonLine& line = entry.lines[j];
        // The place beside the subject holds the unit when units are shown, otherwise the room,
        // whatever the rooms option says.
        const QString place = o.units ? line.unitGroup : line.room;
        const int placeStyle = o.units ? timetable::kUnit : timetable::kRoom;
        out.line(timetable::kLineHeight, 0);
        out.text(line.subject, timetable::kSubject);
        // In the normal font the teacher gets a line below, behind an empty text that fills the
        // subject's side. In the small font subject, teacher and place share one line, so the
        // column must hold the sum of all three.
        if (!o.smallFont) {
            out.text(place, placeStyle);
            if (o.teachers) {
                out.line(timetable::kLineHeight, 0);
                out.text(QString(), timetable::kTeacher);
                out.text(line.teacher, timetable::kTeacher);
            }
        } else {
            if (o.teachers) out.text(line.teacher, timetable::kTeacher);
            out.text(place, placeStyle);
        }
        // The room needs a line of its own only when the unit has taken its place above.
        if (o.rooms && o.units) {
            out.line(timetable::kLineHeight, 0);
            out.text(QString(), timetable::kTeacher);
            out.text(line.room, timetable::kRoom);
        }
    }
}

// One cell: an empty cell prints one blank line of emptyHeight; otherwise neighbouring
// entries of one group share a turn line naming all their turns, and the lines of the group's
// last entry follow it (addLines).
template <typename AddLines>
void addCellLines(CellLines& out, const GridCell& cell, int emptyHeight, AddLines addLines) {
    // The blank line gives an unused cell its height; its empty text adds nothing to a column's
    // demand.
    if (!cell.used) {
        out.line(emptyHeight, 0);
        out.text(QString(), timetable::kSubject);
        return;
    }
    QString turns;
    bool firstEntry = true;
    for (size_t i = 0; i < cell.entries.size(); ++i) {
        const TurnEntry& entry = cell.entries[i];
        if (!turns.isEmpty()) turns += ',';
        turns += entry.turn;
        // The turns gather until the group ends. If A and B match and C differs, the cell shows
        // "A,B" over the lines of B, then "C" over its own.
        if (sameAsNext(cell, i)) continue;
        addTurnLine(out, turns, firstEntry);
        addLines(entry);
        turns.clear();
        firstEntry = false;
    }
}

}  // namespace

// --- Cells --------------------------------------------------------------------------------------

void UseTimetableFont(bool small) {
    if (small)
        UseSmallFont();
    else
        UseNormalFont();
}

QString PeriodText(const QStringList& texts, int period) {
    return period >= 0 && period < texts.size() ? texts[period] : QString();
}

void DocumentLines::line(int height, int lineStyle) {
    AddLine(height, lineStyle);
}

void DocumentLines::text(const QString& value, int style, bool padding, int offset) {
    AddItem(value, style, padding, 0, offset);
}

void ColumnTexts::line(int, int) {
    // A new line starts its sums at zero, while the column keeps the widest line so far. Call this
    // before the first text of every line.
    need_ = least_ = 0;
}

void ColumnTexts::text(const QString& value, int style, bool padding, int) {
    if (value.trimmed().isEmpty()) return;
    // Texts of 300 and 200 on one line need 500; a following line of 400 leaves the column at 500.
    // Each text brings its own gaps into the sum.
    need_ += MeasureBoxedItemWidth(value, style, padding);
    least_ += MeasureLeastBoxedItemWidth(value, style, padding);
    column_.need = std::max(column_.need, need_);
    column_.least = std::max(column_.least, least_);
    // Set only by a text that is not blank, so a column of empty cells stays without content.
    column_.content = true;
}

void CollectLesson(CellGrid& grid, const LessonRow& row) {
    // The grid has 16 periods and 6 days with day 0 unused, so a row outside these bounds is
    // dropped before it can index past the arrays.
    if (row.period < 0 || row.period > timetable::kLastPeriod || row.day < 1 || row.day > 5) return;
    GridCell& cell = grid[row.period][row.day];
    auto entry = std::find_if(cell.entries.begin(), cell.entries.end(),
                              [&](const TurnEntry& e) { return e.turn == row.turn; });
    if (entry == cell.entries.end()) {
        cell.entries.push_back(TurnEntry{});
        // Adding an entry may move the vector's storage, so the iterator is taken afresh.
        entry = cell.entries.end() - 1;
    }
    cell.used = true;
    // Every row of a turn overwrites this, so the entry ends with the group of its last lesson.
    entry->subjectGroup = row.subjectGroup;
    entry->turn = row.turn;
    entry->lines.push_back({row.unitGroup, row.subject, row.room, row.teacher, row.arrangementRow});
}

void AddIndividualCellLines(CellLines& out, const GridCell& cell, const TimetableOptions& o) {
    addCellLines(out, cell, timetable::kLineHeight, [&](const TurnEntry& entry) {
        // Only a group whose name starts with '$' gets a heading line, and the name is printed
        // with that sign.
        if (o.subjectGroups && entry.subjectGroup.startsWith('$')) {
            out.line(timetable::kLineHeight, 0);
            out.text(entry.subjectGroup, timetable::kGroup);
            out.text(QString(), timetable::kSubject);
        }
        addIndividualLines(out, entry, o);
    });
}

void AddTabularCellLines(CellLines& out, const GridCell& cell, const TimetableOptions& o,
                         int lineHeight) {
    addCellLines(out, cell, lineHeight, [&](const TurnEntry& entry) {
        // With subjects switched off, a single lesson shows its subject where the group would
        // stand; several lessons show the group's name instead. The count is of collected lines,
        // so two lines of one arrangement row already count as several.
        if (entry.lines.size() == 1 && !o.subjects && o.subjectGroups) {
            out.line(timetable::kLineHeight, 0);
            out.text(entry.lines.front().subject, timetable::kSubject);
            out.text(QString(), timetable::kSubject);
        } else if (entry.lines.size() > 1 && o.subjectGroups) {
            out.line(timetable::kLineHeight, 0);
            out.text(entry.subjectGroup, timetable::kGroup);
            out.text(QString(), timetable::kSubject);
        }
        for (size_t j = 0; j < entry.lines.size(); ++j) {
            if (!printedLine(entry.lines, j)) continue;
            const LessonLine& line = entry.lines[j];
            const std::pair<bool, std::pair<QString, int>> parts[] = {
                {o.subjects, {line.subject, timetable::kSubject}},
                {o.units, {line.unitGroup, timetable::kUnit}},
                {o.teachers, {line.teacher, timetable::kTeacher}},
                {o.rooms, {line.room, timetable::kRoom}},
            };
            for (const auto& [on, part] : parts) {
                if (!on) continue;
                // Each chosen part takes a line even when its text is empty, so the lesson's
                // height depends on the options and not on its data.
                out.line(lineHeight, 0);
                out.text(part.first, part.second);
            }
        }
    });
}

}  // namespace dd::printing
