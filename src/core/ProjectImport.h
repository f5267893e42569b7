#pragma once
// Copies of a project's data into another file: the upgrade of an older project into a fresh
// copy of the option database, and a new project made from parts of another project.
//
// The source file is attached to the target connection (ATTACH DATABASE ? AS src, the path
// bound) and every table travels inside the target's transaction, so an operation either
// completes or leaves the target as it found it. Schema versions differ in their tables and
// columns: a table the source lacks is left out, a column it lacks keeps the target's
// default, and a statement that names something the source lacks is skipped. Rows that the
// target refuses by its keys and relations (a duplicate, a parent that was not copied) are
// left out on purpose: that is how one arrangement's rows are taken from a file that holds
// several, and how room links drop rooms that the option database does not know. A new
// project's import counts every such row that was not left out by the planner's choice
// (ImportLosses), so that nothing is lost without a word. Any other failure reaches the
// caller as a DbError and undoes the whole operation.
//
// The caller attaches the source first when it wraps several copies in a transaction of its
// own (SourceAttachment, ProjectCopy.h): SQLite attaches no file inside a transaction.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/OrphanRows.h"

namespace dd::db {
class Connection;
}

namespace dd::core {

// The arrangement selector: every arrangement, or an arrangement id.
inline constexpr int kAllArrangements = -1;
// The timetable selector: every timetable with the calendar, absences and substitutions;
// a timetable id (0 or more) copies that timetable alone; kNoTimetable copies none.
inline constexpr int kAllTimetables = -1;
inline constexpr int kNoTimetable = -2;

// What a new project takes from another one besides its time structure and basic data.
enum ImportMode : int {
    kImportBasicData = 0,     // no arrangement, no student
    kImportArrangement = 1,   // one arrangement with its students, no timetable
    kImportWithTimetable = 2  // one arrangement and one of its timetables
};

// What a whole-table copy does with source rows that name rows the target lacks (a room
// membership of a deleted group; OrphanRows.h), which the target's relations refuse: the
// table is copied without them. At the end of the operation, by default, the operation is
// undone and OrphanRowsError names every such row, with advice (what the planner can do) as
// its last line; with leaveOut the operation stands and they are added to leftOut (when
// given). A new project's import counts them as losses instead.
struct OrphanCopy {
    bool leaveOut = false;
    OrphanRows* leftOut = nullptr;
    QString advice;
};

// The school name, default norms, buildings, rooms and room groups (strict: only what the
// source lacks is left out). Without withDefaultNorms the target keeps its own norm rows.
void CopySchoolAndRoomsStrict(db::Connection& target, bool withDefaultNorms = true,
                              const OrphanCopy& orphans = {});
// Turns, shifts, periods and first periods.
void CopyTimeStructureStrict(db::Connection& target, const OrphanCopy& orphans = {});

// Units, subjects, teachers, their general groups, reservations and room links; in an
// upgrade (importMode false) also the students. source is the source file's own connection,
// read for its schema version; the rows travel through the attachment of sourcePath.
void CopyBasicData(const QString& sourcePath, db::Connection& source, db::Connection& target,
                   bool importMode);

// Arrangements with their programs, groups, elective sets, students and arrangement rows,
// and the timetables that the selector asks for. Files older than version 7, whose programs
// and "$" groups all arrangements shared, get a copy of them per arrangement numbered
// old id + 1000 x arrangement id, and what no arrangement uses is removed afterwards.
void CopyArrangements(const QString& sourcePath, db::Connection& source, db::Connection& target,
                      int arrangement, int timetable);

// Which settings rows CopyInfrastructure carries besides Verzija.
enum class InfrastructureSettings {
    SchoolAndNorms,  // Ime_Sole and the two default norms (the renewal of pl.opm)
    SchoolOnly       // Ime_Sole alone (the import into pl.opm keeps every other row)
};
// The school-and-rooms set and the time structure (as CopySchoolAndRooms and
// CopyTimeStructure of ProjectCopy.h, strict), then Verzija "19" in the target, in one
// transaction: a table or column that an older source lacks is left out, any other failure
// throws DbError and changes nothing. Source rows that name rows the source lacks (a room
// without its building) are left out and added to leftOut when it is given; without it they
// refuse the copy (OrphanRowsError, which names them and tells the planner to compact that
// project, which offers to remove them).
void CopyInfrastructure(const QString& sourcePath, db::Connection& target,
                        InfrastructureSettings settings = InfrastructureSettings::SchoolAndNorms,
                        OrphanRows* leftOut = nullptr);

// Everything of the project at sourcePath into target (a fresh copy of the option database),
// ending with Verzija "19": the upgrade's copy. All or nothing.
void CopyOlderProject(const QString& sourcePath, db::Connection& source, db::Connection& target,
                      const OrphanCopy& orphans = {});

// Why rows of a new project's import did not come across.
enum class LossReason {
    NotInOptionDatabase,  // they name a building, room or room group the option database lacks
    ParentLost,           // they name a row that itself could not come across
    NotInSource,          // they name a row the source project lacks
    Duplicate,            // the new project holds a row with their key already
    Refused,              // the new project refuses them otherwise
};

// Rows of one table that did not come across, for one reason.
struct ImportLoss {
    QString table;
    QString parentTable;  // the table of the row they name (empty for Duplicate, Refused)
    LossReason reason = LossReason::Refused;
    int rows = 0;
    bool asked = false;  // rows of the arrangement or timetable the planner ticked
};

// What an import could not bring over, per table and reason. Rows of other arrangements and
// timetables, which the planner did not choose, are not losses.
class ImportLosses {
  public:
    void add(const QString& table, const QString& parentTable, LossReason reason, int rows,
             bool asked);
    bool isEmpty() const { return losses_.isEmpty(); }
    bool anyAsked() const;
    const QList<ImportLoss>& items() const { return losses_; }
    // One line a table and reason: "Arrangement rows whose room group is not in the option
    // database: 322".
    QStringList lines() const;

  private:
    QList<ImportLoss> losses_;
};

// Asked before the import commits when rows the planner ticked cannot come across: true goes
// on without them, false leaves the new project as it was.
using ImportLossCheck = std::function<bool(const ImportLosses&)>;

struct ImportResult {
    bool completed = true;  // false: the check said no and nothing was written
    ImportLosses losses;
};

// Fills the new project at targetPath (already a copy of the option database) from the
// project at sourcePath: the time structure and basic data, and with kImportArrangement or
// kImportWithTimetable the arrangement (and timetable) chosen. All or nothing; throws
// DbError (a file that does not open has been reported already). Rows that cannot come
// across are counted; when rows of the arrangement or timetable are among them, goOn
// decides (none given: go on).
ImportResult ImportFromProject(const QString& sourcePath, const QString& targetPath, int mode,
                               int arrangement, int timetable, const ImportLossCheck& goOn = {});
// The same into the new project open on target (a copy of the option database in memory,
// which the files layer writes when it is complete: FileAside.h).
ImportResult ImportFromProject(const QString& sourcePath, db::Connection& target, int mode,
                               int arrangement, int timetable, const ImportLossCheck& goOn = {});

}  // namespace dd::core
