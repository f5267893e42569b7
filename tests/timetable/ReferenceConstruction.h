#pragma once
// The construction rounds as they were first written, kept to check the engine against:
// every block's free positions are recounted over all cells after every step, every cell
// test reads the model's matrices one cell at a time, and round three undoes a failed
// displacement from a log of its writes. It decides exactly as the engine must, only much
// more slowly; the comparison test runs both on the same model and seed and wants the same
// lessons, in the same order, in the same cells and rooms.
//
// It works on a model and frames that the engine prepared (a copy of them), reports to a
// ConstructionSink as the engine does and never touches the database.

#include <cstdint>
#include <vector>

#include "platform/sys/Random.h"
#include "timetable/Construction.h"

namespace dd::timetable::test {

class ReferenceConstruction {
  public:
    ReferenceConstruction(TimetableModel& model, ConstructionFrames& frames, bool buildingBrake,
                          std::uint64_t seed, ConstructionSink* sink);

    void Begin();
    void SestaviUrnik();
    void UseGeneralRooms();
    void RunThirdRound();

    // Clears the running flag, as the Finish key does.
    void Stop() { thirdRoundRunning_ = false; }

    int ProgressLeft() const { return progressLeft_; }
    int Passes() const { return passes_; }
    int HoursToPlace() const { return frames_.HoursToPlace; }

  private:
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
    struct Options {
        bool BuildingBrake = false;
        bool Seed = true;
    };

    float TockeRazporeda(int block);
    int GetSteviloProstihTerminov(int block);
    int DolociDozinoBloka(int block) const;
    bool ZeTaDan(int block, int day) const;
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
    bool DisplaceAndPlace(int block, int level, int depth);
    bool PlaceBlockAnywhere(int block);
    bool PlaceByDisplacement(int block, int day, int period, IndexList& removed);
    bool fnBlokMozen(int block, int day, int period, int length) const;
    bool fnTerminMozen(int block, int day, int period) const;
    bool fnOdmakniBlok(int block, int day, int period, int length, IndexList& removed);
    bool fnOdmakniIzTermina(int block, int day, int period, IndexList& removed);
    bool RemoveLesson(int termin, IndexList& removed);
    bool RemoveFromRoomGroup(int group, int day, int period, int count, IndexList& removed);
    int CountFreeRooms(int group, int day, int period) const;
    int RandomMember(int n);
    void UpdateStatus();
    int Placed() const { return frames_.TotalHours - frames_.HoursToPlace; }

    void SetRoomCell(int room, int day, int period, OccupancyEntry value);
    void SetTeacherCell(int teacher, int day, int period, OccupancyEntry value);
    void SetUnitCell(int unit, int day, int period, int value);
    void SetHoursLeft(int block, int value);
    void SetHoursToPlace(int value);
    void SetLessonDay(int termin, int day);
    int AppendLesson(ModelTermin termin);
    void UndoTo(std::size_t mark);

    bool TeacherFarApart(int teacher, int day, int period) const;
    bool BuildingBrakeAllows(int block, int room, int day, int period) const;
    bool RoomUsable(int room, int day, int period) const;
    void ServeRoomsOfNewLesson(int block, int termin, int day, int period);
    void GiveUp(int block, int length);
    void CheckPlacedCount();
    void SeedFromClock() {}

    TimetableModel& model_;
    ConstructionFrames& frames_;
    Options options_;
    ConstructionSink* sink_;
    dd::sys::Random random_;

    int progressBase_ = 0;
    int progressLeft_ = 0;
    int placedCount_ = 0;
    int placedAtThirdStart_ = 0;
    int passes_ = 0;
    long startTimeMs_ = 0;
    long lastChangeTimeMs_ = 0;
    bool thirdRoundRunning_ = false;
    bool journaling_ = false;
    std::vector<UndoEntry> undo_;
};

}  // namespace dd::timetable::test
