#pragma once
// The automatic construction engine: everything the construction page drives, below any
// window.
//
// One Construction works on one TimetableModel (not owned) for one timetable and turn:
//   Prepare()  loads the model (blocks of difficulty 0 get nothing to place), builds the
//              frames, teacher profiles and room loads and counts the hours;
//   Construct() runs round one, then round two and round three as the options say;
//   ZapisiVBazo() stores the new lessons and deletes those taken off, in one transaction.
// The counters the page shows (TotalHours, HoursToPlace, ProgressBase, ProgressLeft and the
// third round's figures) live here, as do the page's options.
//
// The engine never waits for a user: it reports through a ConstructionSink, lets the
// message loop run through the sink's Yield, and round three stops when Stop() clears the
// running flag (the Finish key, the page closing). Random numbers come from the engine's own
// generator: seeded once from ConstructionOptions::Seed when a test or the benchmark gives
// one, otherwise from the clock each time round one starts.
//
// Round three undoes a failed displacement from a log of the changes it made (UndoLog),
// not by copying the model at every step; CopyModel keeps the copying search for
// comparison, and both give the same timetable for the same seed.
//
// Speed: the cell tests read per-day bit masks (one bit a period) of the units, teachers
// and rooms, kept beside the model: busy and reserved cells, the frame of each unit group,
// and for every room entry the periods in which at least one member is usable (from a count
// of usable members per cell). "Is this position free for this block" is then a few AND
// operations for a whole day. The masks are rebuilt from the model whenever an operation is
// entered from outside (a test or the page may have changed the model in between) and are
// kept up to date by every write the engine makes. Round one also keeps each block's count
// of free positions per day: a write marks only the blocks that share the unit, teacher or
// room, on the day written, and the next scan recounts just those days; a room group of many
// members keeps its usable members cell by cell in the order of their load
// (RoomGroupCells.h), so that a position is scored without walking the group. Round three reads
// from the masks how an attempt at a position ends whenever no random number would be drawn
// on the way, and takes lessons off and puts them back only for the others. Every decision is
// the one the plain cell-by-cell tests make, in the same order, with the same random draws.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sys/Random.h"
#include "timetable/ConstructionFrames.h"
#include "timetable/RoomGroupCells.h"
#include "timetable/TimetableLoader.h"
#include "timetable/TimetableModel.h"

namespace dd::db {
class Connection;
}

namespace dd::timetable {

enum class ThirdRoundRestore { UndoLog, CopyModel };

// The figures the third round's progress window shows (ShowThirdRoundProgress).
struct ThirdRoundProgress {
    QString SinceStart;   // elapsed since the construction began, "00:01:05"
    QString SinceChange;  // elapsed since the third round began or last placed a period
    QString Changes;      // periods placed by the third round
    QString Constructed;  // "450 / 500 = 90.00%"
};

struct ConstructionOptions {
    // "Insert a brake when the building is changed": a room in another building than a room
    // the unit uses in the period just before or after is not free for the unit.
    bool BuildingBrake = false;
    bool UseGeneralRooms = false;       // round two
    bool ContinueUntilStopped = false;  // round three
    std::optional<std::uint64_t> Seed;  // a fixed random sequence (tests, benchmark)
    ThirdRoundRestore Restore = ThirdRoundRestore::UndoLog;
};

// Where the engine reports to; every call has a default that does nothing.
class ConstructionSink {
  public:
    virtual ~ConstructionSink() = default;
    // The progress bar: value of total (UpdateStatus).
    virtual void ShowProgress(int /*value*/, int /*total*/) {}
    // Lets the message loop run (timer, Finish key, window events).
    virtual void Yield() {}
    virtual void ThirdRoundStarted() {}
    virtual void ThirdRoundEnded() {}
};

// What the preparation found.
enum class Preparation {
    Ready,           // construction can start
    NoTimetable,     // no timetable is chosen: there is nothing to construct into
    Overbooked,      // ready, but some rooms are overbooked: warn and wait for Continue
    NotEnoughData,   // the arrangement has no block
    NothingToPlace,  // every period is already placed
};

class Construction {
  public:
    Construction(dd::db::Connection& conn, TimetableModel& model, int arrangementId,
                 int timetableId, int turnId, ConstructionOptions options = {},
                 ConstructionSink* sink = nullptr);
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;

    const ConstructionOptions& Options() const { return options_; }
    void SetOptions(const ConstructionOptions& options);
    // Reports to another sink from now on (none: to nothing).
    void SetSink(ConstructionSink* sink) { sink_ = sink ? sink : &noSink_; }

    // Loads the model and builds frames and loads (PripraviZaSestavljanje and the checks of a
    // Construct press).
    // Overlapping lessons that the load deletes are shown through report.
    Preparation Prepare(const OverlapReporter& report = {});
    // Builds frames, loads and totals on a model that is already loaded (no database read
    // but the first periods when none are given).
    void PrepareLoaded(const FirstPeriods* firstPeriods = nullptr);
    QStringList Overbooked() const { return OverbookedRooms(model_, frames_); }

    // Runs the rounds the options ask for; the counters start here.
    void Construct();
    // Starts the clock and the progress counters (the first thing Construct does); for
    // callers that run the rounds one by one.
    void Begin();

    // Round one and its parts.
    void SestaviUrnik();
    float TockeRazporeda(int block);
    int GetSteviloProstihTerminov(int block);
    int DolociDozinoBloka(int block) const;
    bool ZeTaDan(int block, int day);
    bool BlokProst(int block, int day, int period, int length);
    bool TerminProst(int block, int day, int period);
    bool ProstaSkupinaProstorov(int block, int room, int day, int period);
    bool ProsteVseSkupineProstorov(int block, int day, int period);
    bool ProstProstor(int block, int room, int day, int period);
    void RazporediTermin(int block);
    float TockeTermina(int block, int day, int period, int length);
    int NajdiProstor(int block, int room, int day, int period);
    void VpisiNovTermin(int block, int day, int period);
    void NeRazporediTermin(int block);

    // Rounds two and three.
    void UseGeneralRooms();
    void RunThirdRound();
    bool DisplaceAndPlace(int block, int level, int depth);
    bool PlaceBlockAnywhere(int block);
    bool PlaceByDisplacement(int block, int day, int period, IndexList& removed);
    bool fnBlokMozen(int block, int day, int period, int length);
    bool fnTerminMozen(int block, int day, int period);
    bool fnOdmakniBlok(int block, int day, int period, int length, IndexList& removed);
    bool fnOdmakniIzTermina(int block, int day, int period, IndexList& removed);
    bool RemoveLesson(int termin, IndexList& removed);
    bool RemoveFromRoomGroup(int group, int day, int period, int count, IndexList& removed);
    int CountFreeRooms(int group, int day, int period) const;
    int RandomMember(int n);

    // Tells a running round that the model or the frames were changed from outside between
    // two of its steps (from the sink): the cell masks are read again before the next step.
    void ModelChanged() { resync_ = true; }

    // Clears the running flag: round three ends at its next check.
    void Stop() { thirdRoundRunning_ = false; }
    bool ThirdRoundRunning() const { return thirdRoundRunning_; }

    // Stores the lessons of the run in one transaction. Throws DbError, leaving the stored
    // timetable as it was.
    void ZapisiVBazo();
    // "Constructed: 97.26%" after a successful save; empty before.
    QString ConstructedText() const;
    bool Saved() const { return saved_; }

    // The progress bar's figures (UpdateStatus).
    void UpdateStatus();
    // The progress window's figures at this moment. Elapsed times come from a monotonic
    // clock, so a run across midnight never shows a negative time.
    ThirdRoundProgress ShowThirdRoundProgress() const;

    // Counters.
    int TotalHours() const { return frames_.TotalHours; }
    int HoursToPlace() const { return frames_.HoursToPlace; }
    int ProgressBase() const { return progressBase_; }
    int ProgressLeft() const { return progressLeft_; }
    int PlacedCount() const { return placedCount_; }
    int PlacedAtThirdStart() const { return placedAtThirdStart_; }
    int Passes() const { return passes_; }
    qint64 StartTimeMs() const { return startTimeMs_; }
    qint64 LastChangeTimeMs() const { return lastChangeTimeMs_; }
    // Hours placed by this run so far (TotalHours - HoursToPlace).
    int Placed() const { return frames_.TotalHours - frames_.HoursToPlace; }

    const ConstructionFrames& Frames() const { return frames_; }
    ConstructionFrames& Frames() { return frames_; }
    TimetableModel& Model() { return model_; }
    dd::sys::Random& RandomGenerator() { return random_; }

  private:
    struct Snapshot;
    struct UndoEntry {
        enum Kind : std::uint8_t {
            RoomCell,
            TeacherCell,
            UnitCell,
            HoursLeft,
            LessonDay,
            LessonAppended,
            HoursToPlace,
        };
        Kind What;
        int Index;
        int Cell;
        int Old1;
        int Old2;
    };

    // Periods of a day, one bit each (bit p for period p).
    using DayMask = std::uint16_t;
    using WeekMask = std::array<DayMask, kDays>;
    static constexpr DayMask kAllPeriods = 0xFFFF;

    // What round one keeps of a block between its scans.
    struct BlockCells {
        int FirstUnit = 0;                             // the unit ZeTaDan looks at; 0 none
        float Weight = 0;                              // the block score's factor x
        std::array<std::uint8_t, kDays> DayLessons{};  // cells of FirstUnit holding this block
        std::array<std::uint8_t, kDays> DayFree{};     // free positions counted per day
        int Free = 0;                                  // their sum
        int Length = -1;                               // the lesson length they were counted for
        std::uint8_t Dirty = 0;                        // days to count again, one bit a day
        bool Pending = false;                          // its score is to be computed again
    };

    // Opens an operation: the masks are rebuilt when it comes from outside the engine.
    class CellScope {
      public:
        explicit CellScope(Construction& c) : c_(c) {
            if (c_.depth_++ == 0) c_.SyncCells();
        }
        ~CellScope() { --c_.depth_; }
        CellScope(const CellScope&) = delete;
        CellScope& operator=(const CellScope&) = delete;

      private:
        Construction& c_;
    };

    void SyncCells();
    // Lets the message loop run; reads the masks again when the model was changed meanwhile.
    void YieldToLoop();
    float BlockWeight(int block) const;
    float Urgency(int block, int free) const;
    int CountedFree(int block);
    // The scan of round one over a tree of block scores (ConstructionRoundOne.cpp).
    float ScanScore(int block);
    void RescoreAll();
    void Rescore(int block);
    void MarkPending(int block);
    void MarkStuck(int block, bool stuck);
    int FirstStuck() const;
    // The first block after the given one whose score rounds above best; 0 for none.
    int NextRoundingAbove(int after, long best) const;
    // The last block scoring above best; 0 for none.
    int LastAbove(long best) const;
    void MarkDay(const std::vector<std::vector<int>>& blocksOf, int index, int day);
    bool usedDay(int block, int day) const { return blockCells_[block].DayLessons[day] != 0; }
    // The periods of the day in want that could take one period of the block's lesson.
    DayMask freePeriods(int block, int day, DayMask want = kAllPeriods);
    // The periods that could take it once the lessons in them were removed.
    DayMask possiblePeriods(int block, int day) const;
    bool roomUsable(int room, int day, int period) const {
        return !((roomBusy_[room][day] | roomProhibited_[room][day]) >> period & 1);
    }
    // The buildings of the rooms that the block's units use in the periods just before and
    // after a period, as far as the building brake asks: none, one, or more than one.
    struct NearBuildings {
        int Count = 0;     // distinct buildings (counting stops at 2)
        int Building = 0;  // the one building when Count is 1
        bool Allow(int building) const {
            return building == 0 || Count == 0 || (Count == 1 && building == Building);
        }
    };
    NearBuildings nearBuildings(int block, int day, int period) const;
    // What the brake allows at the period: nothing is braked when it is off.
    NearBuildings brakeAt(int block, int day, int period) const;
    // A room usable at the cell whose building the brake allows (ProstProstor with the
    // buildings around the cell worked out once for every member of a room entry).
    bool usableNear(const NearBuildings& near, int room, int day, int period) const {
        return roomUsable(room, day, period) && near.Allow(roomBuilding_[room]);
    }
    bool groupHasFreeRoom(int block, int room, int day, int period) const;
    // The first member (position) of a room entry usable at the cell that accept takes, in
    // member order; 0 for none. A large group is read from its bits, a small one member by
    // member.
    template <class Accept>
    int firstUsableMember(int room, int day, int period, Accept accept) const {
        if (groupCells_.Kept(room))
            return groupCells_.FirstUsable(room, RoomGroupCells::Cell(day, period), accept);
        const IndexList& members = model_.ModelRooms[room].Members;
        for (int k = 1; k <= LastPosition(members); ++k) {
            if (roomUsable(members[k], day, period) && accept(k)) return k;
        }
        return 0;
    }
    bool everyRowHasRoom(int block, int day, int period);
    float positionScore(int block, int day, int period, int length);
    void enterLesson(int block, int day, int period);
    void giveUpLesson(int block);
    bool placeAnywhere(int block);
    bool displaceAndPlace(int block, int level, int depth);
    bool placeByDisplacement(int block, int day, int period, IndexList& removed);
    // Clears a position that fnBlokMozen allows and places the lesson there.
    bool clearAndPlace(int block, int day, int period, int length, IndexList& removed);
    // Clears the cells of a position and tells whether the lesson fits there now.
    bool clearPosition(int block, int day, int period, int length, IndexList& removed);
    // True when the first lesson taken off would fit nowhere once the block's lesson were
    // entered at the position, so that the last level of a search would fail for it.
    bool fitsNowhere(int block, int day, int period, int length, const IndexList& removed);
    bool sharesUnitOrTeacher(int a, int b) const;
    // How an attempt at a position would end, when the masks tell without a random draw.
    enum class Foreseen { Unknown, Fails, FirstFitsNowhere };
    Foreseen foresee(int block, int day, int period, int length, bool lastLevel);
    bool firstFitsNowhere(int block, int day, DayMask span, int termin);
    bool clearCell(int block, int day, int period, IndexList& removed);
    bool removeLesson(int termin, IndexList& removed);
    void roundOne();

    // The writes themselves, keeping the masks in step; the Set functions also log them.
    void WriteRoomCell(int room, int day, int period, OccupancyEntry value);
    void WriteTeacherCell(int teacher, int day, int period, OccupancyEntry value);
    void WriteUnitCell(int unit, int day, int period, int value);

    // Writes that round three may have to undo.
    void SetRoomCell(int room, int day, int period, OccupancyEntry value);
    void SetTeacherCell(int teacher, int day, int period, OccupancyEntry value);
    void SetUnitCell(int unit, int day, int period, int value);
    void SetHoursLeft(int block, int value);
    // Keeps the bit of a block in withHours_ in step with its hours left.
    void TrackHours(int block, int hours) {
        const std::size_t at = static_cast<std::size_t>(block) >> 6;
        if (at >= withHours_.size()) return;
        const std::uint64_t bit = std::uint64_t{1} << (block & 63);
        std::uint64_t& word = withHours_[at];
        word = hours > 0 ? word | bit : word & ~bit;
    }
    void TrackAllHours();
    void SetHoursToPlace(int value);
    void SetLessonDay(int termin, int day);
    // Appends a new lesson of the block (type "x", rows without rooms), reusing storage.
    int AppendLesson(int block, int day, int period, int rows);
    void UndoTo(std::size_t mark);

    bool BuildingBrakeAllows(int block, int room, int day, int period) const;
    void ServeRoomsOfNewLesson(int block, int termin, int day, int period);
    void GiveUp(int block, int length);
    void CheckPlacedCount();
    void SeedFromClock();

    dd::db::Connection& conn_;
    TimetableModel& model_;
    int arrangementId_;
    int timetableId_;
    int turnId_;
    ConstructionOptions options_;
    ConstructionSink* sink_;
    ConstructionSink noSink_;
    dd::sys::Random random_;
    ConstructionFrames frames_;

    int progressBase_ = 0;
    int progressLeft_ = 0;
    int placedCount_ = 0;
    int placedAtThirdStart_ = 0;
    int passes_ = 0;
    qint64 startTimeMs_ = 0;
    qint64 lastChangeTimeMs_ = 0;
    bool thirdRoundRunning_ = false;

    bool saved_ = false;
    bool journaling_ = false;
    std::vector<UndoEntry> undo_;

    // The cell masks (see the top of this file), indexed like the model's tables.
    int depth_ = 0;
    bool resync_ = false;
    bool countsLive_ = false;  // round one's free-position counts are being kept
    std::vector<WeekMask> unitBusy_, unitProhibited_, teacherBusy_, teacherProhibited_;
    std::vector<WeekMask> roomBusy_, roomProhibited_, roomFree_, groupFrame_;
    std::vector<int> roomBuilding_;  // the building of each room entry, for the brake
    std::vector<std::array<std::uint16_t, kMatrixCells>> roomFreeCount_;  // usable members
    // room -> the entries it is a member of, with its position among their members
    std::vector<std::vector<std::pair<int, int>>> roomEntriesOf_;
    RoomGroupCells groupCells_;  // the usable members of each room group, cell by cell
    std::vector<std::vector<int>> unitBlocks_, teacherBlocks_;
    std::vector<std::vector<int>> roomBlocks_;   // room -> blocks asking about it
    std::vector<std::vector<int>> groupBlocks_;  // room entry -> blocks asking only about it
    std::vector<std::array<int, kDays>> unitDifficulty_;  // periods 1..15 of each day
    std::vector<BlockCells> blockCells_;
    std::vector<float> scoreTree_;  // leaves scoreLeaves_ + block; a node holds the larger child
    int scoreLeaves_ = 1;
    std::vector<std::uint64_t> stuck_;  // blocks scoring -1, one bit each
    int stuckCount_ = 0;
    std::vector<int> pending_;  // blocks to score again before the next scan
    bool rescore_ = true;       // every block is to be scored again
    // Storage reused by the searches instead of allocating in their loops.
    std::vector<int> taken_;
    std::vector<char> served_, serveServed_;
    std::vector<std::pair<int, int>> demand_;
    std::vector<IndexList> removedAt_;
    std::vector<int> waiting_;  // blocks with hours left at the start of a pass
    // Blocks with hours left, one bit each, so that a pass of round three finds them without
    // reading every block of the model.
    std::vector<std::uint64_t> withHours_;
};

// An elapsed time as hours, minutes and seconds with the locale's separator.
QString ElapsedText(qint64 ms);

// The status-line texts of a run.
inline constexpr const char* kTextNoTimetable =
    "No timetable is chosen: choose one in Edit, Time tables, Selection.";
inline constexpr const char* kTextNotEnoughData =
    "Not enough data was entered in the arrangement to construct timetable.";
inline constexpr const char* kTextNothingToPlace =
    "There is no unassigned subjects in the timetable";
inline constexpr const char* kTextOverbooked = "Overbooked rooms: ";
inline constexpr const char* kTextSaving = "Saving data ...";
inline constexpr const char* kTextFinished = "Automatic construction is finished.";

// The status-line warning of a preparation; empty when construction may start at once.
QString PreparationText(Preparation preparation, const QStringList& overbooked);

// The arithmetic of the rounds, exposed for tests.
// Round to a whole number, a half to the even neighbour.
long RoundHalfEven(double value);
// The progress bar's total: ProgressBase x 44.1 / 43, a half to even.
int ProgressTotal(int progressBase);
// The share placed, as the status line shows it: "Constructed: 97.26%".
QString ConstructedPercentText(int totalHours, int hoursToPlace);
// The length of a block's next lesson from its weekly periods, hours left and block length,
// never longer than the hours left.
int LessonLength(int hours, int hoursLeft, int blockLength);
// (rnd x 765436) Mod n + 1, Mod rounding first (a half to even).
int RandomMemberOf(double rnd, int n);

}  // namespace dd::timetable
