/*
 * Resolves the model's indexes into labels and sets them in fixed-width columns. Lists in the
 * model start at position 1, so loops run from 1 to LastPosition, and index 0 stands for none.
 * Functions about the lesson in hand read the newest entry, PendingChanges[ChangeCount], while
 * UnscheduledCount and FreeRoomsText also look at earlier ones. UnscheduledLine and BlockOfLine
 * form a pair that shares one width for the block index.
 */
#include "board/BoardLists.h"

#include <algorithm>

#include "core/Tables.h"
#include "platform/db/Collation.h"
#include "timetable/Occupancy.h"
#include "timetable/RoomList.h"

namespace dd::board {

using namespace dd::timetable;

namespace {

// A label column holds the longest label of a teacher, unit, subject or room whole, and a
// blank keeps it apart from the next column (a longer group label is cut, never glued on).
constexpr int kLabelWidth = 10;
constexpr int kCountWidth = 2;
constexpr int kUnscheduledOriginWidth = 9;  // "Unschedul", the history's origin of a new lesson
constexpr int kBlockLengthWidth = 40;  // keeps the block index out of sight
constexpr int kBlockIndexWidth = 10;
const QString kUnscheduled = QStringLiteral("Unscheduled");

QString Pad(const QVariant& value, int width, bool padRight = true) {
    return PadText(value, width, padRight);
}

QString LabelColumn(const QString& label) {
    return Pad(label, kLabelWidth) + QLatin1Char(' ');
}

// A row number outside the block gives one shared empty row; it is static so that the returned
// reference stays valid.
const ModelBlockRow& BlockRowOf(const TimetableModel& m, int block, int row) {
    static const ModelBlockRow kNone;
    const auto& rows = m.ModelBlocks[block].Rows;
    return row >= 1 && row <= LastPosition(rows) ? rows[row] : kNone;
}

// When a change holds fewer rooms than the lesson has rows, the missing ones count as 0, for which
// RowLine prints no room.
int RoomAt(const IndexList& rooms, int i) {
    return i >= 1 && i <= LastPosition(rooms) ? rooms[i] : 0;
}

QStringList UnitLabels(const TimetableModel& m, int block) {
    QStringList labels;
    const IndexList& units = m.ModelUnitGroups[m.ModelBlocks[block].UnitGroup].Members;
    for (int k = 1; k <= LastPosition(units); ++k) {
        if (units[k] > 0) labels << m.ModelUnits[units[k]].Label;
    }
    return labels;
}

// The rows of a placed lesson: subject and teacher of the block row, the room in use.
QStringList LessonRowLines(const TimetableModel& m, int termin) {
    QStringList lines;
    const ModelTermin& t = m.ModelTermini[termin];
    for (int r = 1; r <= LastPosition(t.Rows); ++r) {
        lines << RowLine(m, BlockRowOf(m, t.Block, t.Rows[r].BlockRow), t.Rows[r].Room);
    }
    return lines;
}

}  // namespace

int UnscheduledCount(const TimetableModel& m, int block) {
    int count = m.ModelBlocks[block].HoursLeft;
    if (m.ChangeCount > 0) {
        const PendingChange& first = m.PendingChanges[1];
        // The scratch termin marks a lesson taken from the unscheduled list, whose periods are
        // still counted in HoursLeft: 4 left with 2 carried shows 2.
        if (first.Block == block && first.Termin == kScratchTermin) {
            count -= m.Board.CarriedPeriods;
        }
    }
    // Slot 0 is read here when the history is empty, so PendingChanges must hold at least one
    // entry.
    const PendingChange& last = m.PendingChanges[m.ChangeCount];
    // Day is 0 for a lesson still in hand as well as for one put back; ShowPendingChanges, set by
    // PlaceCarried once the chain waits, tells the two apart.
    if (m.ChangeCount > 1 && last.Block == block && last.Day == 0 && m.Board.ShowPendingChanges) {
        count += 1;
    }
    return count;
}

QString UnscheduledLine(const TimetableModel& m, int block) {
    const int count = UnscheduledCount(m, block);
    if (count <= 0) return {};
    const ModelBlock& b = m.ModelBlocks[block];
    const QString unitGroup =
        m.Board.TeacherView ? m.ModelUnitGroups[b.UnitGroup].Label : QString();
    // The widths add up to 75 characters: two label columns of 11, count 2, slash 1, block length
    // 40, block index 10. The unit view leaves the first column blank, which keeps the others in
    // place.
    return LabelColumn(unitGroup) + LabelColumn(m.ModelSubjectGroups[b.SubjectGroup]) +
           Pad(count, kCountWidth, false) + QStringLiteral("/") +
           Pad(b.BlockLength, kBlockLengthWidth) + Pad(block, kBlockIndexWidth, false);
}

int BlockOfLine(const QString& line) {
    return line.right(kBlockIndexWidth).trimmed().toInt();
}

QString ShownPartOfLine(const QString& line) {
    // QString::left returns the whole string for a negative length, so the lower bound of 0 keeps
    // a line shorter than 10 characters from being shown complete.
    const QString shown = line.left(std::max(0, int(line.size()) - kBlockIndexWidth));
    // Trailing blanks alone are cut, because leading ones can be the blank group column of the
    // unit view.
    int end = int(shown.size());
    while (end > 0 && shown.at(end - 1) == QLatin1Char(' ')) --end;
    return shown.left(end);
}

std::vector<int> UnscheduledBlocks(const TimetableModel& m) {
    std::vector<int> blocks;
    const int viewed = m.Board.ViewedIndex;
    if (viewed <= 0) return blocks;
    if (m.Board.TeacherView) {
        const auto& rows = m.ModelTeachers[viewed].BlockRows;
        for (int k = 1; k <= LastPosition(rows); ++k) blocks.push_back(rows[k].Block);
        return blocks;
    }
    const IndexList& groups = m.ModelUnits[viewed].UnitGroups;
    for (int g = 1; g <= LastPosition(groups); ++g) {
        const IndexList& own = m.ModelUnitGroups[groups[g]].Blocks;
        for (int k = 1; k <= LastPosition(own); ++k) blocks.push_back(own[k]);
    }
    return blocks;
}

// Stepping past equal lines keeps them in the order they were added: B goes to position 3 in A, B,
// B, D. The list must already be sorted by the same comparison.
int SortedPosition(const QStringList& sorted, const QString& line) {
    int i = 0;
    while (i < sorted.size() && db::localeCompare(sorted[i], line) <= 0) ++i;
    return i;
}

QString RowLine(const TimetableModel& m, const ModelBlockRow& row, int room) {
    QString line =
        LabelColumn(m.ModelSubjectGroups[row.Subject]) + LabelColumn(m.ModelTeachers[row.Teacher].Label);
    if (room > 0) line += m.ModelRooms[room].Label;
    return line;
}

QStringList LessonInHandLines(const TimetableModel& m) {
    QStringList lines;
    if (m.ChangeCount < 1) return lines;
    const PendingChange& c = m.PendingChanges[m.ChangeCount];
    if (c.Block <= 0) return lines;
    if (c.Termin != 0) {
        const auto& rows = m.ModelTermini[c.Termin].Rows;
        for (int i = 1; i <= LastPosition(rows); ++i) {
            // Position i picks the room, since the change's rooms run parallel to the termin's
            // rows; BlockRow picks the subject and teacher.
            lines << RowLine(m, BlockRowOf(m, c.Block, rows[i].BlockRow), RoomAt(c.Rooms, i));
        }
        return lines;
    }
    const auto& rows = m.ModelBlocks[c.Block].Rows;
    for (int i = 1; i <= LastPosition(rows); ++i) {
        lines << RowLine(m, rows[i], RoomAt(c.Rooms, i));
    }
    return lines;
}

QString HistoryPickUpLine(const TimetableModel& m) {
    if (m.ChangeCount < 1) return {};
    const PendingChange& c = m.PendingChanges[m.ChangeCount];
    QString origin;
    if (c.Termin > 0) {
        // Where the lesson was taken from: its stored place, or where the previous move of
        // the chain put the lesson that displaced it.
        const bool first = m.ChangeCount == 1;
        // PickUp writes the target cell into the current change before it adds the next, so the
        // previous entry names the cell this lesson was taken from.
        const int day =
            first ? m.ModelTermini[c.Termin].Day : m.PendingChanges[m.ChangeCount - 1].Day;
        const int period =
            first ? m.ModelTermini[c.Termin].Period : m.PendingChanges[m.ChangeCount - 1].Period;
        origin = Pad(core::DayAbbreviations(day), 4) + Pad(period, 2) + QStringLiteral(" ");
    } else {
        // A blank after the cut word keeps it apart from the unit ("Unschedul 1A").
        origin = Pad(kUnscheduled.left(10), kUnscheduledOriginWidth) + QStringLiteral(" ");
    }
    const ModelBlock& b = m.ModelBlocks[c.Block];
    return origin + LabelColumn(m.ModelUnitGroups[b.UnitGroup].Label) +
           m.ModelSubjectGroups[b.SubjectGroup];
}

QString HistoryPlacementLine(const TimetableModel& m) {
    if (m.ChangeCount < 1) return {};
    const PendingChange& c = m.PendingChanges[m.ChangeCount];
    // Both results are 7 characters wide: 3 for the day, 3 for the period and a blank, or the word
    // cut to "Unsched".
    if (c.Day > 0) {
        return Pad(core::DayAbbreviations(c.Day), 3) + Pad(c.Period, 3, false) +
               QStringLiteral(" ");
    }
    return kUnscheduled.left(7);
}

SidePanelContent CellContent(TimetableModel& m, int day, int period, int termin,
                             bool hideSpecialized) {
    // The empty list still has slot 0, so the first entry added lands at position 1, where the
    // loop below begins.
    IndexList lessons = EmptyIndexList();
    if (m.ChangeCount > 0) {
        const bool inGroup = m.ObstructionInRoomGroup;
        FindObstructions(m, day, period, lessons);
        m.ObstructionInRoomGroup = inGroup;  // the panel only looks
    } else if (termin != 0) {
        lessons.push_back(termin);
    }
    SidePanelContent content;
    for (int k = 1; k <= LastPosition(lessons); ++k) {
        const int t = lessons[k];
        content.Units << UnitLabels(m, m.ModelTermini[t].Block);
        content.Rows << LessonRowLines(m, t);
    }
    content.FreeRooms = FreeRoomsText(m, day, period, hideSpecialized);
    return content;
}

SidePanelContent UnscheduledBlockContent(const TimetableModel& m, int block) {
    SidePanelContent content;
    if (block <= 0) return content;
    content.Units = UnitLabels(m, block);
    const auto& rows = m.ModelBlocks[block].Rows;
    for (int r = 1; r <= LastPosition(rows); ++r) {
        content.Rows << RowLine(m, rows[r], rows[r].Room);
    }
    return content;
}

QString FreeRoomsText(const TimetableModel& m, int day, int period, bool hideSpecialized) {
    if (!InWeek(day, period)) return {};
    QStringList free;
    for (int k = 1; k <= LastPosition(m.ModelSingleRooms); ++k) {
        const int r = m.ModelSingleRooms[k];
        const ModelRoom& room = m.ModelRooms[r];
        int occupant = room.Occupancy(day, period).Termin;
        bool isFree = !room.Prohibited(day, period) && occupant == 0;
        if (hideSpecialized && room.Specialized) isFree = false;
        // Replaying the history frees a room whose lesson a change moved away, without
        // looking at the reservation or the box again.
        for (int j = 1; j <= m.ChangeCount; ++j) {
            // isFree and occupant carry over from change to change, so the order matters: if
            // change 1 moves termin 12 out, the room can become free, and change 2 can then fill
            // it again.
            if (isFree || m.PendingChanges[j].Termin == occupant) {
                RoomFreeAfterChange(m, r, day, period, j, isFree, occupant);
            }
        }
        if (isFree) free << room.Label;
    }
    return free.join(QLatin1Char(' '));
}

}  // namespace dd::board
