#pragma once
// The in-memory timetable model of one arrangement, timetable and turn.
//
// Everything the construction and the board work on lives in one TimetableModel: rooms and
// room groups, subject groups, unit groups, units, teachers, the blocks to place with their
// arrangement rows, the placed lessons (termini) with their lesson rows, and the board's
// history of pending changes. LoadTimetable (TimetableLoader.h) rebuilds it from the
// project database; nothing writes it back as a whole.
//
// Index rules, shared by every table and every list inside an entry:
// - entries stand at positions 1..n in load order, position 0 is a placeholder, and an
//   index of 0 means "none" (a row without a room, a free cell); an empty list holds only
//   position 0;
// - ModelTermini alone also has position -1, the ScratchTermin under which the board
//   carries a lesson drawn from a block's unplaced hours;
// - entries refer to each other by index, never by database id.
//
// Day-by-period matrices are flat arrays of 6 x 16 cells embedded in their entry (days 0..5,
// periods 0..15; the week uses days 1..5), so a model of a large school is a handful of
// allocations and the construction's millions of cell tests never touch the heap. Room
// groups carry matrices too, but nothing reads them: a group is asked through its Members.

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace dd::timetable {

inline constexpr int kDays = 6;      // day 0 (unused by the week) .. 5
inline constexpr int kPeriods = 16;  // periods 0 .. 15
inline constexpr int kMatrixCells = kDays * kPeriods;
inline constexpr int kWeekCells = 80;  // board cells: days 1..5 x periods 0..15

// Board cells: Monday period 0 is cell 0, Friday period 15 is cell 79.
constexpr int CellIndex(int day, int period) {
    return day * 16 + period - 16;
}
constexpr int CellDay(std::int16_t cell) {
    return cell / 16 + 1;
}
constexpr int CellPeriod(std::int16_t cell) {
    return cell & 15;
}

// True for a cell that a matrix holds (day 0..5, period 0..15).
constexpr bool InMatrix(int day, int period) {
    return day >= 0 && day < kDays && period >= 0 && period < kPeriods;
}
// True for a cell of the week (day 1..5, period 0..15).
constexpr bool InWeek(int day, int period) {
    return day >= 1 && day < kDays && period >= 0 && period < kPeriods;
}

template <class T>
class DayMatrix {
  public:
    T& operator()(int day, int period) { return cells_[day * kPeriods + period]; }
    const T& operator()(int day, int period) const { return cells_[day * kPeriods + period]; }
    void Clear() { cells_.fill(T{}); }

  private:
    std::array<T, kMatrixCells> cells_{};
};

// A lists of indices: position 0 holds the placeholder 0, entries at 1..n.
using IndexList = std::vector<int>;
inline IndexList EmptyIndexList() {
    return IndexList{0};
}

// The highest position of a list with a placeholder at 0 (0 for an empty list).
template <class List>
int LastPosition(const List& list) {
    return static_cast<int>(list.size()) - 1;
}

struct OccupancyEntry {
    int Termin = 0;  // index into ModelTermini; 0 when the cell is free
    int Row = 0;     // position in that termin's Rows
};

struct BlockRowRef {
    int Block = 0;  // index into ModelBlocks
    int Row = 0;    // position in that block's Rows
};

struct ModelRoom {
    int Id = 0;  // SKUPINE_PROSTOROV.ID; 0 at position 0 and for "--C--"
    QString Label;
    bool IsGroup = false;  // "$" groups and "--C--"
    int BuildingId = 0;
    bool Specialized = false;
    DayMatrix<bool> Prohibited;  // meaningful for single rooms (and position 0) only
    DayMatrix<OccupancyEntry> Occupancy;
    IndexList Members = EmptyIndexList();  // a single room holds itself at position 1
};

struct ModelUnitGroup {
    QString Label;
    IndexList Members = EmptyIndexList();  // indices into ModelUnits
    IndexList Blocks = EmptyIndexList();   // indices into ModelBlocks, in block order
    DayMatrix<int> Occupancy;              // termin index; 0 free
};

struct ModelUnit {
    int Id = 0;
    QString Label;
    IndexList UnitGroups = EmptyIndexList();  // position 1: the unit's own one-member group
    DayMatrix<bool> Prohibited;
    DayMatrix<int> Occupancy;  // termin index; 0 free
    QString ShiftLabel;
};

struct ModelTeacher {
    int Id = 0;
    QString Label;
    QString FullName;
    DayMatrix<OccupancyEntry> Occupancy;
    std::vector<BlockRowRef> BlockRows = std::vector<BlockRowRef>(1);  // placeholder at 0
    DayMatrix<bool> Prohibited;
};

struct ModelBlockRow {
    int ArrangementRowId = 0;  // RAZPORED.ID
    int Subject = 0;           // index into ModelSubjectGroups
    int Teacher = 0;           // index into ModelTeachers
    int Room = 0;              // index into ModelRooms of the planned room or group; 0 none
};

// Difficulty values (ZAHTEVNOST).
enum Difficulty : int {
    kNonAutomatic = 0,
    kLow = 1,
    kMedium = 2,
    kHigh = 3,
};

struct ModelBlock {
    int UnitGroup = 0;     // index into ModelUnitGroups
    int SubjectGroup = 0;  // index into ModelSubjectGroups
    int HoursLeft = 0;     // may go negative when more lessons are stored than asked for
    int HoursGivenUp = 0;
    int Hours = 0;
    int BlockLength = 0;
    int Difficulty = 0;
    bool AllTurns = false;  // the block's arrangement rows are of turn 0
    std::vector<ModelBlockRow> Rows = std::vector<ModelBlockRow>(1);  // placeholder at 0
};

struct ModelTerminRow {
    int LessonId = 0;  // TERMINI.ID; 0 while not stored
    int BlockRow = 0;  // position in the block's Rows
    int Room = 0;      // index into ModelRooms of the room in use; 0 none
};

// TIP of a stored lesson, and the mark of a lesson placed by a running construction.
inline constexpr char kTypeAutomatic = 'a';
inline constexpr char kTypeManual = 'r';
inline constexpr char kTypePermanent = 's';
inline constexpr char kTypeUnsaved = 'x';

struct ModelTermin {
    int Day = 0;  // 1..5; 0 for a termin taken off the timetable
    int Period = 0;
    char Type = 0;  // 'a', 'r', 's'; 'x' for a termin the construction has not saved yet
    int Block = 0;  // index into ModelBlocks
    std::vector<ModelTerminRow> Rows = std::vector<ModelTerminRow>(1);  // placeholder at 0
};

// ModelTermini: positions -1 (the ScratchTermin), 0 (the empty termin), then 1..n.
// Truncating keeps the storage of the termini dropped, so that a search which appends and
// drops termini again and again (the construction's third round) reuses it.
class LessonTable {
  public:
    LessonTable() { Reset(); }
    // Back to the ScratchTermin and the empty termin only.
    void Reset() {
        items_.assign(2, ModelTermin{});
        count_ = 2;
    }
    ModelTermin& operator[](int position) { return items_[position + 1]; }
    const ModelTermin& operator[](int position) const { return items_[position + 1]; }
    // The highest position; 0 when no termin is placed.
    int Last() const { return static_cast<int>(count_) - 2; }
    // Appends a termin and returns its position.
    int Append(ModelTermin termin) {
        AppendRecycled() = std::move(termin);
        return Last();
    }
    // Appends a termin at position Last() + 1 and returns it to be filled in: it holds what
    // a termin dropped from that position held, its Rows keeping their storage, or, where no
    // termin stood before, an empty termin with room for rows entries of Rows.
    ModelTermin& AppendRecycled(std::size_t rows = 1) {
        if (count_ == items_.size()) {
            std::vector<ModelTerminRow> fresh;
            fresh.reserve(std::max<std::size_t>(rows, 1));
            fresh.emplace_back();
            items_.push_back(ModelTermin{0, 0, 0, 0, std::move(fresh)});
        }
        return items_[count_++];
    }
    // Makes room for termini up to position last without moving the table again.
    void Reserve(int last) {
        if (last > 0) items_.reserve(static_cast<std::size_t>(last) + 2);
    }
    // Drops the termini above position last (never the ScratchTermin or the empty termin).
    void Truncate(int last) {
        if (last < 0) last = 0;
        if (last < Last()) count_ = static_cast<std::size_t>(last) + 2;
    }
    ModelTermin& Scratch() { return items_[0]; }

  private:
    std::vector<ModelTermin> items_;
    std::size_t count_ = 2;  // items_ in use; the rest are storage for later appends
};

inline constexpr int kScratchTermin = -1;

struct PendingChange {
    int Block = 0;   // index into ModelBlocks
    int Termin = 0;  // index into ModelTermini; -1 for a lesson from the unplaced hours
    int Day = 0;     // target day; 0 while carried or when put back to the unplaced hours
    int Period = 0;  // target period (the first of a lesson of several periods)
    char Status = kTypeManual;  // 'r' or 's': the TIP that saving writes
    bool RoomsChosen = false;
    IndexList Rooms = EmptyIndexList();  // one room index per row of the lesson
};

// What the board shows and where its commands act; the room chooser reads ActiveDay and
// ActivePeriod.
struct BoardState {
    bool TeacherView = true;
    int ViewedIndex = 0;
    int TeacherLabelMode = 0;
    int UnitLabelMode = 0;
    char PlacementType = kTypeManual;
    int CarriedPeriods = 1;
    int ActiveDay = 0;
    int ActivePeriod = 0;
    int ActiveTermin = 0;
    int ActiveBlock = 0;
    bool ShowPendingChanges = false;
};

// An overlapping lesson found while loading.
struct OverlapEntry {
    int Termin = 0;
    int Block = 0;
    int Day = 0;
    int Period = 0;
};

// One line of the room chooser: Ix 0 is "no room".
struct RoomListEntry {
    int Ix = 0;
    QString Oznaka;
};

struct TimetableModel {
    std::vector<ModelRoom> ModelRooms = std::vector<ModelRoom>(1);
    IndexList ModelSingleRooms = EmptyIndexList();  // single rooms in label order
    int CommonRoomsGroupIndex = 0;                  // position of "--C--"
    bool CommonRoomsGroupHasMembers = false;

    std::vector<QString> ModelSubjectGroups = std::vector<QString>(1);
    std::vector<ModelUnitGroup> ModelUnitGroups = std::vector<ModelUnitGroup>(1);
    std::vector<ModelUnit> ModelUnits = std::vector<ModelUnit>(1);
    std::vector<ModelTeacher> ModelTeachers = std::vector<ModelTeacher>(1);
    std::vector<ModelBlock> ModelBlocks = std::vector<ModelBlock>(1);
    LessonTable ModelTermini;

    // The board's history of moves not yet saved: positions 1..ChangeCount, newest last.
    std::vector<PendingChange> PendingChanges = std::vector<PendingChange>(1);
    int ChangeCount = 0;
    BoardState Board;

    // Set by FindObstructions when a taken room of the carried lesson is a room group;
    // cleared only by the caller.
    bool ObstructionInRoomGroup = false;

    // The overlaps that the last load found and deleted, for its report.
    std::vector<OverlapEntry> ModelOverlaps = std::vector<OverlapEntry>(1);

    // The shared room chooser list (RoomList.h), rebuilt by each FillRoomList.
    std::vector<RoomListEntry> RoomList;

    // Empties every table to its placeholder (the board state and the room list stay).
    void ClearTables();

    // Appends a pending change, making it the newest; returns its position.
    int AddPendingChange(PendingChange change);
    // Keeps the changes 1..count.
    void TruncatePendingChanges(int count);
};

// The program's one model, which the construction page and the board load and edit in turn
// (each rebuilds it from the database before it works on it).
TimetableModel& SharedModel();

}  // namespace dd::timetable
