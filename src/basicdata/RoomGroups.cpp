/*
 * Shows room groups as a tree, although the database stores flat pairs of room and group.
 * BuildRoomTree derives the nesting from the group sizes, and FillGroupLists takes from it one
 * group's chain of fathers, its direct members and the nodes it could still take in. StoreGroup
 * applies the edited lists to the tree, writes the memberships for the whole chain and then reads
 * the tree anew. The tree and the lists are shared state: BuildRoomTree has to succeed before
 * FillGroupLists gives anything but empty lists.
 */
#include "basicdata/RoomGroups.h"

#include <algorithm>

#include "basicdata/Infrastructure.h"
#include "core/MBaza.h"
#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

core::Outcome CheckRoomGroupMembers(int memberCount) {
    if (memberCount >= 2) return core::Outcome::unchanged();
    return core::Outcome::refused(
        QStringLiteral("A room group should contain at least two rooms and/or room groups."));
}

namespace {

constexpr int kLabelLength = 10;
// The width of the member lists' label column (group labels may be longer than a room's).
constexpr int kListLabelSize = 15;
const QString kLead = QStringLiteral("$");

bool inChain(const QList<ChainLink>& chain, int id) {
    return std::any_of(chain.begin(), chain.end(), [id](const ChainLink& l) { return l.id == id; });
}

}  // namespace

void RoomGroups::OpenGroups(db::Recordset& rs) const {
    core::OpenRecordset(rs,
                        "SELECT ID, OZNAKA, IME FROM SKUPINE_PROSTOROV "
                        "WHERE substr(OZNAKA, 1, 1) = ? ORDER BY OZNAKA COLLATE LOCALE",
                        QVariantList{kLead}, &conn_);
}

int RoomGroups::NextGroupId() const {
    return core::NextFreeId(conn_, "SKUPINE_PROSTOROV", "ID");
}

// An empty label stays empty instead of becoming a bare "$". The cut comes after the prefix, so
// "Laboratory" turns into "$Laboratory" and is stored as "$Laborator", 10 characters long.
QString RoomGroups::GroupLabel(const QString& typed) {
    if (typed.isEmpty()) return typed;
    const QString label = typed.startsWith(kLead) ? typed : kLead + typed;
    return label.left(kLabelLength);
}

// --- The tree -----------------------------------------------------------------------------

void RoomGroups::BuildRoomTree() {
    // The built mark is taken away before the query and set again at the end, so if the query
    // throws, FillGroupLists gives empty lists and not half a tree.
    tree_.clear();
    built_ = false;
    // Per room (a member with its own group): its own group first, then the "$" groups
    // holding it from the smallest up, equal sizes by label.
    const QList<QVariantMap> rows = db::selectRows(
        conn_,
        "SELECT M.ID_PROSTORA, M.ID_SKUPINE, G.OZNAKA, "
        "(SELECT COUNT(*) FROM PROSTORI_V_SKUPINI C WHERE C.ID_SKUPINE = G.ID) AS VELIKOST "
        "FROM PROSTORI_V_SKUPINI M "
        "JOIN SKUPINE_PROSTOROV X ON X.ID = M.ID_PROSTORA "
        "JOIN SKUPINE_PROSTOROV G ON G.ID = M.ID_SKUPINE "
        "ORDER BY X.OZNAKA COLLATE LOCALE, X.ID, substr(G.OZNAKA, 1, 1) = ?, VELIKOST, "
        "G.OZNAKA COLLATE LOCALE",
        {kLead});
    // Each room's rows climb from its own group to the largest group holding it, and each step
    // makes the next group the father of the previous one. If room 1 is in groups 1, 20 (two
    // rooms) and 30 (five rooms), 20 becomes the father of 1 and 30 the father of 20.
    int room = 0;
    int previous = 0;
    bool skipping = false;
    for (const QVariantMap& row : rows) {
        const int member = row.value("ID_PROSTORA").toInt();
        const int group = row.value("ID_SKUPINE").toInt();
        const QString label = row.value("OZNAKA").toString();
        if (member != room) {
            // A room whose first row is not its own group's is passed over with its rows.
            room = member;
            skipping = member != group;
            if (skipping) continue;
            previous = group;
            tree_.append({group, label, kTopLevel});
            continue;
        }
        // A repeated membership row must not make a group its own father.
        if (skipping || group == previous) continue;
        // A group met through an earlier room already has its node; a second one would list it
        // twice.
        if (nodeIndex(group) < 0) tree_.append({group, label, kTopLevel});
        const int below = nodeIndex(previous);
        // The first father found stays: a later room that shares the group does not move it
        // elsewhere.
        if (below >= 0 && tree_[below].father == kTopLevel) tree_[below].father = group;
        previous = group;
    }
    // Sorting can wait until the links are made because father holds an id, not a position in the
    // list.
    std::stable_sort(tree_.begin(), tree_.end(), [](const RoomNode& a, const RoomNode& b) {
        return db::localeCompare(a.label, b.label) < 0;
    });
    built_ = true;
}

int RoomGroups::nodeIndex(int id) const {
    for (int i = 0; i < tree_.size(); ++i)
        if (tree_[i].id == id) return i;
    return -1;
}

int RoomGroups::nodeIndex(const QString& label) const {
    for (int i = 0; i < tree_.size(); ++i)
        if (tree_[i].label == label) return i;
    return -1;
}

// --- The lists ----------------------------------------------------------------------------

void RoomGroups::FillGroupLists(int groupId) {
    chain_.clear();
    contains_.clear();
    available_.clear();
    if (!built_) return;
    // A group not yet saved has no node: its chain is the group alone.
    for (int id = groupId; id != kTopLevel && !inChain(chain_, id);) {
        // Climbs from the group to the top level. With 20 inside 30 the chain becomes (20, 30),
        // (30, top level). The inChain test in the loop head ends the climb should the fathers
        // ever form a circle.
        const int at = nodeIndex(id);
        const int father = at >= 0 ? tree_[at].father : kTopLevel;
        chain_.append({id, father});
        id = father;
    }
    for (const RoomNode& node : tree_) {
        if (node.father == groupId) contains_.append(node);
        if (inChain(chain_, node.id)) continue;
        // A node is offered when it lies beside the group or beside one of its fathers. With 20
        // inside 30, these are the other children of 30 and the top-level nodes; 30 itself is in
        // the chain and already passed over, and members of unrelated groups have a father that no
        // link shares.
        const bool sibling = std::any_of(chain_.begin(), chain_.end(), [&](const ChainLink& l) {
            return l.father == node.father;
        });
        if (sibling) available_.append(node);
    }
}

void RoomGroups::OpenMemberList(db::Recordset& rs, const QList<RoomNode>& nodes) {
    rs.close();
    rs.appendField(QStringLiteral("ID"), db::FieldType::Integer);
    rs.appendField(QStringLiteral("OZNAKA"), db::FieldType::VarWChar, kListLabelSize);
    rs.openInMemory();
    for (const RoomNode& node : nodes) {
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), node.id);
        rs.setValue(QStringLiteral("OZNAKA"), node.label);
        rs.update();
    }
    if (rs.recordCount() > 0) rs.moveFirst();
}

// --- Saving -------------------------------------------------------------------------------

void RoomGroups::ApplyListsToTree(int groupId, const QStringList& contains,
                                  const QStringList& available) {
    // Labels without a node are ignored. The new fathers exist just in memory; FillGroupLists
    // below turns them into the chain_ and contains_ that SaveGroupMembers reads.
    for (const QString& label : contains)
        if (const int at = nodeIndex(label); at >= 0) tree_[at].father = groupId;
    for (const QString& label : available)
        if (const int at = nodeIndex(label); at >= 0) tree_[at].father = kTopLevel;
    FillGroupLists(groupId);
}

void RoomGroups::SaveGroupMembers(int groupId) const {
    // Only this group's own pairs are cleared. Its fathers can gain rooms below but lose none, so
    // a room taken out of 20 still belongs to the surrounding 30.
    conn_.execute("DELETE FROM PROSTORI_V_SKUPINI WHERE ID_SKUPINE = ?", {groupId});
    for (const RoomNode& child : contains_) {
        // A room's own row (c, c), or one row per room of a group.
        const QList<QVariantMap> rooms = db::selectRows(
            conn_, "SELECT ID_PROSTORA FROM PROSTORI_V_SKUPINI WHERE ID_SKUPINE = ?", {child.id});
        for (const QVariantMap& room : rooms) {
            const QVariant roomId = room.value("ID_PROSTORA");
            // Each room is entered for the group and for all its fathers, which keeps the
            // memberships flat. A member group with rooms 1 and 2 under the chain 20, 30 gives (1,
            // 20), (1, 30), (2, 20) and (2, 30); pairs that a father already holds are skipped by
            // NOT EXISTS.
            for (const ChainLink& link : chain_) {
                conn_.execute(
                    "INSERT INTO PROSTORI_V_SKUPINI (ID_PROSTORA, ID_SKUPINE) SELECT ?, ? "
                    "WHERE NOT EXISTS (SELECT 1 FROM PROSTORI_V_SKUPINI "
                    "WHERE ID_PROSTORA = ? AND ID_SKUPINE = ?)",
                    {roomId, link.id, roomId, link.id});
            }
        }
    }
}

void RoomGroups::StoreGroup(db::Recordset& rs, const QString& label, const QString& name,
                            const QStringList& contains, const QStringList& available) {
    // ApplyListsToTree changes the tree before the commit, so a copy is kept for the case that a
    // later statement throws.
    const QList<RoomNode> stored = tree_;
    try {
        db::Transaction transaction(conn_);
        // An id already set on the new row is kept; a fresh one is looked up only while it is
        // Null.
        if (rs.editMode() == db::EditMode::Add && rs.value("ID").isNull())
            rs.setValue("ID", NextGroupId());
        const int id = rs.value("ID").toInt();
        rs.setValue("OZNAKA", core::EmptyToNull(label));
        rs.setValue("IME", core::EmptyToNull(name));
        // The group's row is written before its memberships, which refer to its id.
        rs.update();
        ApplyListsToTree(id, contains, available);
        SaveGroupMembers(id);
        // A group stored without a single room would be deleted here as well, so the caller checks
        // the member count beforehand.
        Infrastructure(conn_).RemoveEmptyRoomGroups();
        transaction.commit();
    } catch (...) {
        // Nothing was written: the planner's lists apply again at the next try.
        tree_ = stored;
        // These lists came from the changed tree; FillGroupLists has to run again before they are
        // used.
        chain_.clear();
        contains_.clear();
        available_.clear();
        throw;
    }
    // Stands outside the try because the group is committed by now: a failure while reading must
    // not bring the old tree back.
    BuildRoomTree();
}

// --- Deleting -----------------------------------------------------------------------------

int RoomGroups::ScheduledGroupLessons(const QVariant& groupId) const {
    // The joins are inner ones: a TERMINI row counts only if its RAZPORED row names this group and
    // its ID_URNIKA is found in both URNIKI and VELJAVNOST_URNIKA.
    return conn_
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA "
            "JOIN URNIKI U ON U.ID = T.ID_URNIKA "
            "JOIN VELJAVNOST_URNIKA V ON V.ID_URNIKA = T.ID_URNIKA "
            "WHERE R.ID_SKUPINE_PROSTOROV = ?",
            {groupId})
        .toInt();
}

// Does not look at ScheduledGroupLessons itself; whether a group in use may go is for the caller
// to decide.
void RoomGroups::DeleteGroup(const QVariant& groupId) {
    db::Transaction transaction(conn_);
    conn_.execute("DELETE FROM SKUPINE_PROSTOROV WHERE ID = ?", {groupId});
    Infrastructure(conn_).RemoveEmptyRoomGroups();
    transaction.commit();
    // The nesting closes up on reading: if 20 stood between room 1 and group 30, room 1 now comes
    // directly under 30.
    BuildRoomTree();
}

}  // namespace dd::basicdata
