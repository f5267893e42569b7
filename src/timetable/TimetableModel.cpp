/*
 * Resets the model's tables to their placeholders and keeps ChangeCount in step with the
 * pending-change list.
 */
#include "timetable/TimetableModel.h"

namespace dd::timetable {

void TimetableModel::ClearTables() {
    ModelRooms.assign(1, ModelRoom{});
    ModelSingleRooms = EmptyIndexList();
    CommonRoomsGroupIndex = 0;
    CommonRoomsGroupHasMembers = false;
    ModelSubjectGroups.assign(1, QString());
    ModelUnitGroups.assign(1, ModelUnitGroup{});
    ModelUnits.assign(1, ModelUnit{});
    ModelTeachers.assign(1, ModelTeacher{});
    ModelBlocks.assign(1, ModelBlock{});
    ModelTermini.Reset();
}

int TimetableModel::AddPendingChange(PendingChange change) {
    // Changes above a lowered ChangeCount are dropped first: with 5 stored and ChangeCount 3, the
    // new one lands at 4.
    TruncatePendingChanges(ChangeCount);
    PendingChanges.push_back(std::move(change));
    ChangeCount = LastPosition(PendingChanges);
    return ChangeCount;
}

void TimetableModel::TruncatePendingChanges(int count) {
    if (count < 0) count = 0;
    // The extra element is the placeholder at 0; a count beyond the end keeps everything.
    if (count < LastPosition(PendingChanges)) PendingChanges.resize(count + 1);
    ChangeCount = LastPosition(PendingChanges);
}

TimetableModel& SharedModel() {
    // Constructed on the first call.
    static TimetableModel model;
    return model;
}

}  // namespace dd::timetable
