/*
 * Builds the two lists in two steps: a vector of 1-based model indices is gathered first, then
 * rebuild() turns it into a sorted in-memory recordset. The indices come from the page mode or
 * from the pending changes in the shared model, whose count decides which. After each rebuild the
 * view is told through ListRebuilt, so that it can bind its grid to the fresh rows. The
 * FromHistory methods then put the current row back on the viewed teacher or unit.
 */
#include "board/TeacherUnitLists.h"

#include <algorithm>

#include "board/BoardView.h"

namespace dd::board {

using timetable::LastPosition;

namespace {

constexpr int kListLabelSize = 10;  // labels of teachers and units are 10 characters

// Whether a day of the week has a free period between two lessons.
bool HasGap(const timetable::DayMatrix<int>& lessons) {
    // Days 1 to 5 are looked at; the matrix's other days never make a gap.
    for (int day = 1; day <= 5; ++day) {
        bool seen = false, free = false;
        for (int period = 0; period <= kLastPeriod; ++period) {
            if (lessons(day, period) > 0) {
                // With lessons in periods 2 and 4, period 2 sets seen, the empty period 3 sets
                // free, and period 4 returns true. Empty periods before the first lesson or after
                // the last one are no gap.
                if (seen && free) return true;
                seen = true;
                free = false;
            } else if (seen) {
                free = true;
            }
        }
    }
    return false;
}

// Reduces a teacher's occupancy to its Termin numbers, so that HasGap can read it as it reads a
// unit's Occupancy.
timetable::DayMatrix<int> TeacherLessons(const timetable::ModelTeacher& t) {
    timetable::DayMatrix<int> out;
    for (int d = 0; d < timetable::kDays; ++d)
        for (int p = 0; p < timetable::kPeriods; ++p) out(d, p) = t.Occupancy(d, p).Termin;
    return out;
}

// Skips 0 and indices already in the list; the rest keep the order in which they first appear.
void AddOnce(std::vector<int>& list, int ix) {
    if (ix > 0 && std::find(list.begin(), list.end(), ix) == list.end()) list.push_back(ix);
}

}  // namespace

TeacherUnitLists::TeacherUnitLists(timetable::TimetableModel& model, BoardView& view,
                                   const BoardPageState& state)
    : m_(model), view_(view), s_(state) {}

bool TeacherUnitLists::FindIx(db::Recordset& list, int ix) {
    try {
        // The search runs forward, so a list already past its end has nothing to offer. Callers
        // get a search of the whole list because rebuild() leaves it on the first row.
        if (!list.isOpen() || list.recordCount() == 0 || list.eof()) return false;
        return list.find(db::Criteria::eq(QStringLiteral("Ix"), ix));
    } catch (const std::exception&) {
        return false;
    }
}

// A mode that none of the branches knows lists nobody.
std::vector<int> TeacherUnitLists::PageTeachers(int pageMode) const {
    std::vector<int> out;
    for (int t = 1; t <= LastPosition(m_.ModelTeachers); ++t) {
        const auto& teacher = m_.ModelTeachers[t];
        bool listed = false;
        if (pageMode == kPageAllTimetables) {
            listed = true;
        } else if (pageMode == kPageUnscheduled) {
            // Slot 0 of BlockRows is not used. One block with hours left is enough, so the loop
            // stops there.
            for (std::size_t k = 1; k < teacher.BlockRows.size() && !listed; ++k)
                listed = m_.ModelBlocks[teacher.BlockRows[k].Block].HoursLeft > 0;
        } else if (pageMode == kPageGaps) {
            listed = HasGap(TeacherLessons(teacher));
        }
        if (listed) out.push_back(t);
    }
    return out;
}

std::vector<int> TeacherUnitLists::PageUnits(int pageMode) const {
    std::vector<int> out;
    for (int u = 1; u <= LastPosition(m_.ModelUnits); ++u) {
        const auto& unit = m_.ModelUnits[u];
        bool listed = false;
        if (pageMode == kPageAllTimetables) {
            listed = true;
        } else if (pageMode == kPageUnscheduled) {
            // A unit reaches its blocks through its groups; both loops end at the first block with
            // hours left.
            for (int g = 1; g <= LastPosition(unit.UnitGroups) && !listed; ++g) {
                const auto& blocks = m_.ModelUnitGroups[unit.UnitGroups[g]].Blocks;
                for (int k = 1; k <= LastPosition(blocks) && !listed; ++k)
                    listed = m_.ModelBlocks[blocks[k]].HoursLeft > 0;
            }
        } else if (pageMode == kPageGaps) {
            listed = HasGap(unit.Occupancy);
        }
        if (listed) out.push_back(u);
    }
    return out;
}

void TeacherUnitLists::rebuild(db::Recordset& list, const std::vector<int>& indices,
                               bool teachers) {
    list.close();
    list.appendField(QStringLiteral("Ix"), db::FieldType::Integer);
    list.appendField(QStringLiteral("Oznaka"), db::FieldType::VarWChar, kListLabelSize);
    list.openInMemory();
    for (int ix : indices) {
        list.addNew();
        list.setValue(QStringLiteral("Ix"), ix);
        const QString label = teachers ? m_.ModelTeachers[ix].Label : m_.ModelUnits[ix].Label;
        // The label is cut to the width declared for the field above, so the two must change
        // together.
        list.setValue(QStringLiteral("Oznaka"), label.left(kListLabelSize));
        list.update();
    }
    // Sorting comes before moveFirst, so the current row is the first by label and not the first
    // one added.
    list.setSort(QStringLiteral("OZNAKA ASC"));
    if (list.recordCount() > 0) list.moveFirst();
}

void TeacherUnitLists::BuildLists() {
    std::vector<int> teachers, units;
    if (m_.ChangeCount > 0) {
        const auto& block = m_.ModelBlocks[NewestBlock(m_)];
        // Rows without a teacher hold 0, which is no index into ModelTeachers.
        for (std::size_t r = 1; r < block.Rows.size(); ++r)
            if (block.Rows[r].Teacher > 0) teachers.push_back(block.Rows[r].Teacher);
        const auto& members = m_.ModelUnitGroups[block.UnitGroup].Members;
        for (int k = 1; k <= LastPosition(members); ++k)
            if (members[k] > 0) units.push_back(members[k]);
    } else {
        teachers = PageTeachers(s_.PageMode);
        units = PageUnits(s_.PageMode);
    }
    rebuild(teacherList_, teachers, true);
    view_.ListRebuilt(true);
    rebuild(unitList_, units, false);
    view_.ListRebuilt(false);
    // An empty shown list has no row to name a week, so the grid is emptied as well.
    if (Shown().recordCount() == 0) view_.ClearGrid();
}

void TeacherUnitLists::BuildUnitListFromHistory(int viewedIx) {
    std::vector<int> units;
    // With no pending change all units are listed, whatever the page mode; the loop over the
    // changes then does nothing.
    if (m_.ChangeCount == 0) {
        for (int u = 1; u <= LastPosition(m_.ModelUnits); ++u) units.push_back(u);
    }
    for (int i = 1; i <= m_.ChangeCount; ++i) {
        const auto& members =
            m_.ModelUnitGroups[m_.ModelBlocks[m_.PendingChanges[i].Block].UnitGroup].Members;
        for (int k = 1; k <= LastPosition(members); ++k) AddOnce(units, members[k]);
    }
    rebuild(unitList_, units, false);
    view_.ListRebuilt(false);
    // The viewed row is restored just while the units are the shown view. A failed find leaves the
    // list past its last row, hence the move back to the first.
    if (unitList_.recordCount() > 0 && !m_.Board.TeacherView) {
        if (!FindIx(unitList_, viewedIx)) unitList_.moveFirst();
    }
}

// The mirror of BuildUnitListFromHistory: teachers come from the rows of each changed block, and
// the viewed row is restored in the teacher view.
void TeacherUnitLists::BuildTeacherListFromHistory(int viewedIx) {
    std::vector<int> teachers;
    if (m_.ChangeCount == 0) {
        for (int t = 1; t <= LastPosition(m_.ModelTeachers); ++t) teachers.push_back(t);
    }
    for (int i = 1; i <= m_.ChangeCount; ++i) {
        const auto& rows = m_.ModelBlocks[m_.PendingChanges[i].Block].Rows;
        for (std::size_t r = 1; r < rows.size(); ++r) AddOnce(teachers, rows[r].Teacher);
    }
    rebuild(teacherList_, teachers, true);
    view_.ListRebuilt(true);
    if (teacherList_.recordCount() > 0 && m_.Board.TeacherView) {
        if (!FindIx(teacherList_, viewedIx)) teacherList_.moveFirst();
    }
}

}  // namespace dd::board
