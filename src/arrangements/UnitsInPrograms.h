#pragma once
// What the pages "Units in programs" and "Programs in units" read and write: which general
// unit groups follow a program of the current arrangement (rows of PROGRAM_SKUPINE), which
// programs a unit's own group follows, what may still join, the tests before a pairing is
// taken away, and the save of the planner's moves.
//
// A general unit group is one that belongs to no arrangement and to no elective program
// (ID_RAZ_PREDMETNIKA and ID_IZBIRNEGA_PROGRAMA empty): the units' own one-member groups and
// any other group of units. A unit may follow a program through one group only, so a group
// that shares a member unit with a group already in the program is not offered.
//
// Deleting a pairing takes its arrangement rows and their lessons by the database's cascades.
// Helpers do not catch: a failure travels to the page's handler, which reports it.

#include <QStringList>
#include <QVariant>
#include <QVector>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The general unit groups that follow the program in the arrangement (ID_SKUPINE_ODDELKOV,
// SKUPINA), ordered by label.
void OpenProgramUnitGroups(db::Recordset& rs, db::Connection& conn, int arrangementId,
                           const QVariant& programId);
// The general unit groups that may join a program whose left list holds groupIds
// (ID_SKUPINE_ODDELKOV, SKUPINA, ID_RAZ_PREDMETNIKA), ordered by label: every group sharing
// a member unit with one of groupIds is withheld. A group without members withholds nothing
// and is never withheld.
void OpenAvailableUnitGroups(db::Recordset& rs, db::Connection& conn, const QVector<int>& groupIds);
// Lessons, in timetables with a validity, of the arrangement rows of the pairing; a Null
// programId stands for every program the group follows.
int ScheduledPairingLessons(db::Connection& conn, int arrangementId, const QVariant& programId,
                            const QVariant& groupId);
// Whether arrangement rows hang on the pairing (a Null programId: on any of the group's).
bool PairingHasArrangementRows(db::Connection& conn, int arrangementId, const QVariant& programId,
                               const QVariant& groupId);
// What a pairing about to leave takes away: a unit from a program, or a program from a unit.
enum class PairingRemoval { Unit, Program };
// The test before a pairing leaves (a Null programId: every program of the group): refused
// when its arrangement rows have scheduled lessons, asked (confirmed: agreed) when it has
// arrangement rows at all.
core::Outcome CheckPairingRemoval(db::Connection& conn, int arrangementId,
                                  const QVariant& programId, const QVariant& groupId,
                                  PairingRemoval removal, bool confirmed);
// Adds a pairing per id of added and deletes the pairing per id of removed, in that order and
// in one transaction (ids as the mover keeps them, in text).
void SaveProgramUnitGroups(db::Connection& conn, int arrangementId, const QVariant& programId,
                           const QStringList& added, const QStringList& removed);

// --- A unit's programs --------------------------------------------------------------------
// A program counts here when at least one of its lines names a general subject group.

// The ordinary programs that the unit's own group follows in the arrangement (ID_PROGRAMA,
// OZNAKA_PROGRAMA, IME), each once, ordered by label. A Null unit gives none.
void OpenUnitPrograms(db::Recordset& rs, db::Connection& conn, int arrangementId,
                      const QVariant& unitId);
// The programs of the arrangement that the unit may join (ID_PROGRAMA, OZNAKA_PROGRAMA),
// ordered by label: those followed by at least one general unit group, less every ordinary
// program that a group containing the unit already follows in the arrangement.
void OpenAvailablePrograms(db::Recordset& rs, db::Connection& conn, int arrangementId,
                           const QVariant& unitId);
// Adds the unit's own group to each program of added and takes it out of each program of
// removed, in one transaction (program ids as the mover keeps them, in text).
void SaveUnitPrograms(db::Connection& conn, int arrangementId, const QVariant& unitId,
                      const QStringList& added, const QStringList& removed);

}  // namespace dd::arrangements
