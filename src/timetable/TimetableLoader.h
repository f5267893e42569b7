#pragma once
// Loading the timetable model of the current arrangement, timetable and turn from the
// project database.
//
// Every table is read once, forward, in one transaction: the entities by one query each in
// ascending id, whose ids become positions through a flat index (or the bisection of
// IdMapSearch where the ids are too sparse for one); the blocks and lessons from the
// arrangement rows, their program lines and their lessons, joined in memory and taken in
// the order of unit group, subject group, turn, day and period, so that blocks and termini
// are recognised by a change of key from one row to the next, never by searching.
//
// Each load repairs what it finds: a program row without difficulty becomes "Medium" (in
// every arrangement), and stored lessons that overlap (two lessons of one unit group, unit,
// room or teacher in one cell) are deleted, the later one of each pair with all its rows,
// after which the load runs again until a pass finds none. The repairs are committed with
// the load, and the planner is then told in Slovenian which lessons went.
//
// Stored rows that the model cannot hold (a day or period outside the matrices, an id that
// is no longer in the project, a room group where a room is expected) are skipped with a
// warning; they are never used as matrix indexes and never deleted.

#include <QString>
#include <QStringList>
#include <functional>

#include "timetable/TimetableModel.h"

namespace dd::db {
class Connection;
}

namespace dd::timetable {

struct LoadContext {
    int ArrangementId = -1;
    int TimetableId = -1;
    int TurnId = -1;
    // Day abbreviations 0..7 ("", "MON", ...) for the overlap report; empty: the program's
    // own from the regional settings. A day without an entry is written as its number.
    QStringList DayAbbreviations;
};

struct LoadResult {
    int Passes = 0;         // how many times the tables were read
    QString OverlapReport;  // empty when no lesson overlapped
    QStringList Warnings;   // stored rows that were skipped
};

// Shows the overlap report to the planner and returns when it was acknowledged.
using OverlapReporter = std::function<void(const QString& text)>;

// Rebuilds every table of the model. skipWeight0 (the construction) gives blocks of
// difficulty 0 nothing to place; false (the board) gives every block its full hours.
// The pending changes and the board state are left as they are. Database failures throw
// dd::db::DbError and end the load.
LoadResult LoadTimetable(db::Connection& conn, TimetableModel& m, const LoadContext& context,
                         bool skipWeight0, const OverlapReporter& report = {});

// The id lookups of loading, over maps whose positions 1..n hold ascending ids.
// IdMapSearch: the position of id, or -1. IdMapScanFrom: the position of id among
// start..last, or 0 when it is not there.
int IdMapSearch(const std::vector<int>& map, int id);
int IdMapScanFrom(const std::vector<int>& map, int id, int start);

// The report text for the overlaps at positions 1..n (labels of their unit groups).
QString OverlapReportText(const TimetableModel& m, const QStringList& dayAbbreviations);

}  // namespace dd::timetable
