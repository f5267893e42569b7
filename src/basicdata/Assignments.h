#pragma once
// The assignment pages: the items assigned to an owner (left list of the mover box) and the
// items that can still be assigned (right list), and the save of the moves. Five pages edit
// four link tables:
//   TeacherRooms     UCITELJ_PROSTOR  teacher -> room (own row of SKUPINE_PROSTOROV)
//   TeacherSubjects  UCITELJ_PREDMET  teacher -> subject
//   UnitRooms        ODDELEK_PROSTOR  unit -> room (PROSTORI)
//   SubjectRooms     PREDMET_PROSTOR  subject -> room (own row of SKUPINE_PROSTOROV)
//   SubjectTeachers  UCITELJ_PREDMET  subject -> teacher
// Both lists have the columns OZNAKA and ID, ID being the item's id, so the mover box carries
// ids and two items with the same label are told apart. Room groups ("$" labels) are never
// offered; a stored pair with a group stays listed and can be removed.
//
// Helpers do not catch: a failure travels to the page's handler, which reports it.

#include <QList>
#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

enum class AssignmentKind {
    TeacherRooms,
    TeacherSubjects,
    UnitRooms,
    SubjectRooms,
    SubjectTeachers
};

class Assignments {
  public:
    Assignments(db::Connection& conn, AssignmentKind kind) : conn_(conn), kind_(kind) {}

    AssignmentKind kind() const { return kind_; }
    // The owners (teachers, units or subjects) with OZNAKA, the name columns and ID, by label.
    void openOwners(db::Recordset& rs) const;
    // The items assigned to the owner (OZNAKA, ID), by label.
    void openAssigned(db::Recordset& rs, const QVariant& ownerId) const;
    // The items not assigned to the owner (OZNAKA, ID), by label.
    void openAvailable(db::Recordset& rs, const QVariant& ownerId) const;
    // Inserts the pairs of the added items, then deletes those of the removed ones, in one
    // transaction: nothing of it remains when a statement fails.
    void save(const QVariant& ownerId, const QList<int>& added, const QList<int>& removed) const;

  private:
    db::Connection& conn_;
    AssignmentKind kind_;
};

}  // namespace dd::basicdata
