#pragma once
// The planner's room groups of the option database pl.opm and their nesting.
//
// A room group's label begins with "$"; its members are rooms and other "$" groups, and
// groups nest to any depth as a forest. The database keeps no nesting: PROSTORI_V_SKUPINI
// holds, for every "$" group, one row per room that it contains directly or through nested
// groups (beside the row (id, id) that ties each room to its own one-room group). The
// nesting is rebuilt in memory whenever it is needed (BuildRoomTree): for each room, its own
// group first, then the groups that hold it from the smallest to the largest (equal sizes
// by label), each group becoming the father of the one before it unless that one already
// has a father. A group's father is thus fixed by the first room, in label order, whose
// chain passes through it.
//
// The editing page works on one group at a time:
//   - FillGroupLists(group): the chain of the group and its ancestors, the members it
//     contains (its children), and the nodes it may take (the top-level nodes and the other
//     children of each ancestor; never the group, an ancestor or anything inside it), so
//     the groups stay a forest;
//   - StoreGroup: the group's row, then the lists the planner left in the mover applied to
//     the tree (ApplyListsToTree) and the memberships written (SaveGroupMembers: the group's
//     rows replaced by the rooms of its children, which are added to every ancestor too),
//     then the groups left without rooms removed, all in one transaction;
//   - DeleteGroup: the group's row (its memberships go by the cascade) and the emptied
//     groups.
// Labels are matched in the tree by comparing texts. Every value reaching SQL is bound.
// Helpers do not catch: the page reports failures.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

// A room group holds at least two members (rooms and room groups): refused otherwise.
core::Outcome CheckRoomGroupMembers(int memberCount);

// ID_OCETA of a top-level node.
inline constexpr int kTopLevel = -1;

// A node of the membership tree: a room (through its own group) or a "$" group.
struct RoomNode {
    int id = 0;              // ID of the group (a room's own group has the room's ID)
    QString label;           // OZNAKA
    int father = kTopLevel;  // ID_OCETA: the node that directly contains it
};

// One link of the chain: the current group, then its father, grandfather ... upward.
struct ChainLink {
    int id = 0;
    int father = kTopLevel;
};

class RoomGroups {
  public:
    explicit RoomGroups(db::Connection& conn) : conn_(conn) {}

    db::Connection& connection() const { return conn_; }

    // The "$" rows of SKUPINE_PROSTOROV (ID, OZNAKA, IME) ordered by label.
    void OpenGroups(db::Recordset& rs) const;
    // The id of a new group: one above the largest of SKUPINE_PROSTOROV (rooms draw from
    // the same sequence, so it never takes a room's id).
    int NextGroupId() const;
    // What the label check makes of a typed label: the leading "$", at most 10 characters.
    static QString GroupLabel(const QString& typed);

    // --- The tree -------------------------------------------------------------------------
    void BuildRoomTree();
    bool TreeBuilt() const { return built_; }
    // The nodes in label order.
    const QList<RoomNode>& Tree() const { return tree_; }

    // --- The lists of one group -----------------------------------------------------------
    // Chain, Contains and Available of the group (a new group has an id no node has).
    void FillGroupLists(int groupId);
    const QList<ChainLink>& Chain() const { return chain_; }
    const QList<RoomNode>& ContainsList() const { return contains_; }
    const QList<RoomNode>& AvailableList() const { return available_; }
    // An in-memory recordset (ID, OZNAKA) of the nodes, for a list of the mover box.
    static void OpenMemberList(db::Recordset& rs, const QList<RoomNode>& nodes);

    // --- Saving ---------------------------------------------------------------------------
    // The nodes of the contained labels get the group as father, those of the available
    // labels none; labels without a node are passed over. The lists are computed again.
    void ApplyListsToTree(int groupId, const QStringList& contains, const QStringList& available);
    // Replaces the group's membership rows by the rooms of its children (Contains) and adds
    // those rooms to each ancestor of the chain that lacks them.
    void SaveGroupMembers(int groupId) const;
    // Label and name (EmptyToNull) into the current or new row of rs (a new row gets
    // NextGroupId), the lists applied, the memberships written and the emptied groups
    // removed, in one transaction; then the tree is rebuilt. On failure nothing is written
    // and the tree stays as it was stored.
    void StoreGroup(db::Recordset& rs, const QString& label, const QString& name,
                    const QStringList& contains, const QStringList& available);

    // --- Deleting -------------------------------------------------------------------------
    // Lessons of timetables with a validity row whose arrangement row uses the group.
    int ScheduledGroupLessons(const QVariant& groupId) const;
    // The group (its memberships by the cascade), then the emptied groups, in one
    // transaction; then the tree is rebuilt.
    void DeleteGroup(const QVariant& groupId);

  private:
    int nodeIndex(int id) const;
    int nodeIndex(const QString& label) const;

    db::Connection& conn_;
    QList<RoomNode> tree_;
    bool built_ = false;
    QList<ChainLink> chain_;
    QList<RoomNode> contains_;
    QList<RoomNode> available_;
};

}  // namespace dd::basicdata
